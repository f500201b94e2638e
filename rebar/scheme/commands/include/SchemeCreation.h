// The schemes of the collected placements made and laid out without overlap: each of the class its
// definition needs, on the scheme layer, in the drawing and its definition's list, with its bubble, in the
// primary row (from PrimPoint along PrimDir) or the secondary one (from SecPoint across it). A scheme made
// from a cut lies across the row level with its bar; one made from an element sits on the row line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"
#include "PvReoBarSummaryApi.h"
#include "SchemeRecords.h"

class PlacementList;
class TZDataItemingBar;
class YlRcBarDefinition;
class YlRcBarSummary;

// One placed scheme of a row: its corner and its extents across and along the row.
struct RowOccupant {
  OdGePoint3d corner;
  double across = 0.0;
  double along = 0.0;
};
using RowOccupancy = std::vector<RowOccupant>;

// 0, or 167 when a key-word layer cannot be made (nothing is made then). Marks whose scheme is refused
// (a text met a zero segment) are named in one message (text 5933).
PVREOBARSUMMARY_API int32_t CreateAndPlaceSchemes(PlacementList& plan, PlacementList& elevation, PlacementList& other,
                                                  PlacementList& elements, const SchemeData& data,
                                                  const SchemeSettings& settings, const SchemeLineSettings& lines,
                                                  TZDataItemingBar* itemSettings);
// A new scheme of the definition's exact class (a ring or spring built with the matrix's scale alone), by
// layer; null when it cannot be made.
PVREOBARSUMMARY_API YlRcBarSummary* NewSchemeForDefinition(const YlRcBarDefinition* definition,
                                                           const SchemeSettings& settings,
                                                           const SchemeLineSettings& lines,
                                                           const SchemePlacement& placement,
                                                           const OdGeMatrix3d& matrix, const OdDbObjectId& textStyle,
                                                           const OdDbObjectId& linetype,
                                                           const OdDbObjectId& obliqueTextStyle,
                                                           const OdDbObjectId& obliqueLinetype, int listIndex);
// The direction the scheme's bar runs in the drawing plane (unit, or zero).
PVREOBARSUMMARY_API OdGeVector3d GetSchemeDirection(const YlRcBarDefinition* definition, const OdGeMatrix3d& matrix,
                                                    int listIndex);
// First fit along u from q of a scheme across/along big among the occupants of its band across the row.
PVREOBARSUMMARY_API double FindRowGap(const RowOccupancy& row, const OdGePoint3d& q, const OdGeVector3d& u,
                                      const OdGeVector3d& w, double across, double along);
// 0, or 9 when it cannot be recorded.
PVREOBARSUMMARY_API int AddRowOccupant(RowOccupancy& row, const OdGePoint3d& corner, double across, double along);
// The marks of the definitions that open, each followed by one blank; empty when none.
PVREOBARSUMMARY_API std::u16string JoinMarkNames(const OdArray<OdDbObjectId>& definitions);
// Text 5933 with the marks as its one text argument when its conversions take one text, else the text as
// it stands followed by the marks.
PVREOBARSUMMARY_API std::u16string RefusedMarksMessage(const std::u16string& pattern, const std::u16string& marks);
