// The length texts beside a scheme's segments and the two projection texts of an oblique segment, placed
// outside the shape, reading from left to right as far as they can, clear of their line.
//
// The texts go to five parallel lists the caller owns (and an optional flag list): the text (a copy made
// here with new[], for the owner to free with delete[]: FreeSchemeTexts), the start of its baseline, its
// unit direction, the caller's colour index and the caller's text style (not owned). Flag bit 0: the text
// was moved out by its height.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Ge/GePoint3d.h"
#include "Ge/GePoint3dArray.h"
#include "Ge/GeVector3d.h"
#include "Ge/GeVector3dArray.h"
#include "GiTextStyle.h"
#include "OdArray.h"
#include "PvReoBarSummaryApi.h"

class UnitsAndInputs;
class freeLenData;
struct ObliqueSegmentData;
struct ObliqueTextRecord;

typedef OdArray<char16_t*> SchemeTextList;
typedef OdArray<int32_t> SchemeColourList;
typedef OdArray<const OdGiTextStyle*> SchemeStyleList;
typedef OdArray<int32_t> SchemeFlagList;

// Frees every text of the list and empties it.
PVREOBARSUMMARY_API void FreeSchemeTexts(SchemeTextList& texts);

// A text's own copy (new[], null when there is no room). While a SchemeTextReuse lives on this thread, the
// copies are made in the buffers of the texts it took, in their order, each where it fits.
PVREOBARSUMMARY_API char16_t* CopySchemeText(const char16_t* text, size_t length);

// Takes a list's texts (the list is emptied) for the copies made while it lives, so that a rebuild whose
// texts are those of the build before makes no heap copy each; frees those not used when it ends.
class PVREOBARSUMMARY_API SchemeTextReuse {
public:
  explicit SchemeTextReuse(SchemeTextList& texts);
  ~SchemeTextReuse();
  SchemeTextReuse(const SchemeTextReuse&) = delete;
  SchemeTextReuse& operator=(const SchemeTextReuse&) = delete;

private:
  friend char16_t* CopySchemeText(const char16_t* text, size_t length);
  SchemeTextList m_spare;
  unsigned m_next = 0;
  SchemeTextReuse* m_outer;
};

// The length text of segment P0-P1, whose next point is P2, at the offset on the side away from the next
// segment; the value as a dimension text.
PVREOBARSUMMARY_API void PlaceSegmentText(UnitsAndInputs& units, const OdGePoint3d& p0, const OdGePoint3d& p1,
                                          const OdGePoint3d& p2, const OdGeVector3d& readingDirection, double value,
                                          const OdGiTextStyle& style, double offset, int32_t colour,
                                          SchemeTextList& texts, OdGePoint3dArray& positions,
                                          OdGeVector3dArray& directions, SchemeColourList& colours,
                                          SchemeStyleList& styles, SchemeFlagList* flags = nullptr);

// One oblique text record and its two texts per oblique segment (bit 0 of its per-segment record): the
// segment's value split along and across the record's direction, corrected by the bar diameter when the
// lengths are not measured to the axis; the free-length labels of the segment's legs when they are given.
// Nothing unless there are more points than per-segment records; a segment without a value gets nothing.
PVREOBARSUMMARY_API void BuildObliqueTexts(UnitsAndInputs& units, const OdArray<double>& values,
                                           const OdGePoint3dArray& points,
                                           const OdArray<ObliqueSegmentData*>& obliques,
                                           OdArray<ObliqueTextRecord*>& records, const OdGeVector3d& readingDirection,
                                           const OdGiTextStyle& style, double offset, int32_t colour,
                                           SchemeTextList& texts, OdGePoint3dArray& positions,
                                           OdGeVector3dArray& directions, SchemeColourList& colours,
                                           SchemeStyleList& styles, bool measuredToAxis, double barDiameter,
                                           SchemeFlagList* flags = nullptr, const freeLenData* freeLengths = nullptr);

// The angle between u and v, v reversed when they do not point the same way: 0 to pi/2.
PVREOBARSUMMARY_API double AxisAngle(const OdGeVector3d& u, const OdGeVector3d& v);
