// Evaluation of description masks for a described object: the shown text of a mask, the text of a list of
// bar cuts grouped by kind, the table of a mask's codes with their values that the mask-filling dialog
// edits, and the rewriting of a mask from the edited table.
#pragma once

#include <cstddef>
#include <cstdint>

#include "DbObjectId.h"
#include "FillMaskExchange.h"
#include "Ge/GePoint3d.h"
#include "OdArray.h"
#include "PvReoDescriptionApi.h"
#include "YlTzEntity.h"

class DescString;
class OdDbObject;
class YlRcBarCut;
class YlShDescription;

// Where a value stands in a built text: first and last character.
struct MaskValueSpan {
  int32_t code;
  int32_t unitDigit;
  int32_t start;
  int32_t end;
};

// While one stands with `quiet` set, what the texts made find to set right (the rows of a row dimension) is
// not noted for the command's end: a save draws every description for its picture, and its end would
// change the drawing it has just written.
class PVREODESCRIPTION_API FindingsNotNoted {
public:
  explicit FindingsNotNoted(bool quiet);
  ~FindingsNotNoted();
  FindingsNotNoted(const FindingsNotNoted&) = delete;
  FindingsNotNoted& operator=(const FindingsNotNoted&) = delete;

private:
  bool m_quiet;
};

// Appends the mask evaluated for `object` to `out` (a C-heap text, made when absent). With a description,
// the codes the object does not answer are asked of it. `following` marks a text after the first.
PVREODESCRIPTION_API void BuildMaskText(const char16_t* mask, char16_t*& out, OdDbObject* object,
                                        YlShDescription* description, OdArray<MaskValueSpan>* spans, bool following);
// As BuildMaskText on the opened object; a null id or an object that does not open gives the mask itself.
PVREODESCRIPTION_API void BuildMaskTextForId(const char16_t* mask, char16_t*& out, const OdDbObjectId& id,
                                             YlShDescription* description, OdArray<MaskValueSpan>* spans,
                                             bool following);
// The mask over a list of bar cuts: equal cuts grouped, their counts and bars per metre summed, the groups
// joined by " + ".
PVREODESCRIPTION_API void MakeCutListText(const char16_t* mask, char16_t*& out, const OdDbObjectIdArray& cuts,
                                          YlShDescription* description);
// Appends a record per code of the mask (per unanswered code only, when asked).
PVREODESCRIPTION_API void FillMaskTable(bool onlyUnanswered, const char16_t* mask, OdArray<FillMaskExchange>& records,
                                        OdDbObject* object, YlShDescription* description);
PVREODESCRIPTION_API void FillMaskTableForId(bool onlyUnanswered, const char16_t* mask,
                                             OdArray<FillMaskExchange>& records, const OdDbObjectId& id,
                                             YlShDescription* description);
// The mask with each code whose record is in use replaced by the record's value; a new C-heap text.
PVREODESCRIPTION_API char16_t* ApplyMaskTable(const OdArray<FillMaskExchange>& records, const char16_t* mask);
PVREODESCRIPTION_API void ApplyMaskTableToString(DescString& text, const OdArray<FillMaskExchange>& records);
// The mark of the cut's bar definition (of its base for a yard definition) into `buffer` (kDescTextSize
// units); 4 when a definition does not open.
PVREODESCRIPTION_API Orva::ErrorStatus GetCutMark(const YlRcBarCut* cut, char16_t* buffer);
// Drops every point nearer than 1e-5 to an earlier one; the number left.
PVREODESCRIPTION_API int RemoveDuplicatePoints(OdGePoint3dArray& points);
// The bar count of a cut from the counts per described place: without parts "3x2", "3" or the sum,
// with parts the runs of equal counts joined by "+"; the total, or "?" with parts, when there are none.
PVREODESCRIPTION_API OdString FormatCutCounts(const OdArray<int32_t>& counts, int32_t total, bool perPart);
