// How many bars each described bar of a description stands for: in a cut view, bars of one mark seen
// end-on at one spot (in other cuts, or in one row cut) lie on top of each other and one description
// line names them all.
#pragma once

#include <cstdint>

#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "OdArray.h"
#include "PvReoDescriptionApi.h"
#include "YlTzEntity.h"

class OdDbObject;

// The index of the first present bar of a row cut's placements (a non-null entry); false when none is.
PVREODESCRIPTION_API bool FirstPresentBar(const OdArray<const OdGeMatrix3d*>& transforms, int32_t& index);

// The bars standing where bar `barIndex` of the cut stands (-1: the bar of a single cut; an absent bar
// of a row: its first present one), in the cut's own row and in the other cuts of its definition in its
// cut view; the ids of those other cuts are appended to `counted`, the bar's point in the view (elevation
// 0) goes to `position`. 63 when the cut is not in exactly one cut view, else the result of a failed open.
PVREODESCRIPTION_API Orva::ErrorStatus CountCoincidentBars(int32_t& count, const OdDbObjectId& cutId, int32_t barIndex,
                                                           OdDbObjectIdArray& counted, OdGePoint3d& position);

// The counts of a description's described bars (parallel lists of cuts and bar indexes): one count per
// new place into `counts` when given, the common count (0 once two differ, 1 with nothing counted) into
// `common`. A cut already counted under another bar is counted again only with `countEachPart`. When
// `pointCount` (the description's attach points) does not match, the counts are regrouped by bar index.
// False when a count failed; what was counted so far stays. `object` is not looked at.
PVREODESCRIPTION_API bool CountDescribedBars(const OdDbObject* object, uint32_t& common, const OdDbObjectIdArray& cutIds,
                                             const OdArray<OdInt32>& barIndexes, OdArray<int32_t>* counts,
                                             bool countEachPart, int32_t pointCount);
