// What one new bar description in a cut view points at: the picked bar cuts and row cuts, one attach
// point on each described bar and, for a row cut, the bar's index in the row. Also the queries the cut
// description commands share: a cut's orientation code, an item number, the first segment of a cut's bar,
// the guard that the drawing holds cuts.
#pragma once

#include <cstdint>

#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "OdArray.h"
#include "PvReoDescriptionApi.h"

class OdDbObject;
class YlRcBarCut;
struct DescDialogData;

class PVREODESCRIPTION_API CBubbleCreator {
public:
  CBubbleCreator();
  virtual ~CBubbleCreator();

  // Appends the entry unless one with the same cut and bar index is held. Always true.
  bool add(const OdDbObjectId& id, const OdGePoint3d& point, int32_t bar);
  bool addAll(const OdDbObjectId& id, const OdArray<OdGePoint3d>& points, const OdArray<int32_t>& bars);
  bool firstAttach(OdGePoint3d& point, int32_t& bar) const;
  // The placement of the first entry's bar, from a scout of its cut.
  bool firstBarMatrix(OdGeMatrix3d& matrix) const;
  // An attach point for each chosen bar, carried over from the first entry's: onto the bar of a row cut,
  // to the nearest outline point of any other cut. Pairs already held and cuts that do not open are
  // skipped; false without a first entry or when its cut has no usable first segment.
  bool collectAttachPoints(const OdDbObjectIdArray& ids, const OdArray<int32_t>& bars);
  // Places the description through the jig once: the first cut's item mark in the bubble, the dialog's
  // mask (upper, a backslash, lower) outside, a reference line to every entry (repeats of a cut's first
  // outline point dropped). Its suppress flag comes from the dialog's record and the cuts learn of it. False when
  // done already, without entries, without a positive item number, or when the user cancelled.
  bool createDescription(const OdDbObjectId& layer1, const OdDbObjectId& layer2, const OdDbObjectId& layer3,
                         const OdDbObjectId& layer4, const DescDialogData& params, OdDbObjectId* id,
                         bool solveIntersections);
  // The created description to `id`; false, `id` untouched, until one was placed.
  bool getDescriptionId(OdDbObjectId& id) const;

  bool done = false;
  OdDbObjectIdArray objectIds;
  OdArray<OdGePoint3d> attachPoints;
  OdArray<int32_t> barIndexes;  // -1 for a single bar cut
  OdDbObjectId descriptionId;
};

// 1 or 2 for a single cut whose bar is perpendicular or parallel to the drawing's Z, 4 or 5 for a row
// cut whose placed bars all are, 3 otherwise. Always true.
PVREODESCRIPTION_API bool GetRowCutOrientation(int32_t& code, const YlRcBarCut* cut);
// The object's item mark read as a number; 8 when it is not positive.
PVREODESCRIPTION_API int32_t GetItemNumber(OdDbObject* entity, int32_t& number);
// The first segment of the cut's bar past its start anchor, z = 0. False when the definition does not
// open, or (with text 5621 shown) the bar has fewer than two vertices.
PVREODESCRIPTION_API bool GetFirstBarSegment(const YlRcBarCut* cut, OdGePoint3d& start, OdGePoint3d& end,
                                             bool& isArc);
// Whether model space holds a bar cut (exactly that class) or a row cut, as asked: 1 found, 0 none, -1
// (text 5621 shown) when model space cannot be read. An entity that cannot be read shows 5621 and ends
// the walk.
PVREODESCRIPTION_API int32_t ModelSpaceHasCuts(bool barCuts, bool rowCuts);
// The same, telling the user with text 5625 when there are none.
PVREODESCRIPTION_API int32_t RequireCutsInDrawing(bool barCuts, bool rowCuts);
