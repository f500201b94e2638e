// The catalogue's bars with arcs, hooks and stirrups: shape types 10, 11, 12, 13, 15, 16, 17, 18, 19 and 20.
// Each sits in its slot of the hub from the moment the module is loaded.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "BarDialogParams.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "PvReoBarApi.h"

PVREOBAR_API bool SolveType10(BarDialogParams& work);
PVREOBAR_API bool SolveType11(BarDialogParams& work);
PVREOBAR_API bool SolveType12(BarDialogParams& work);
// The three forms of type 12, called by SolveType12 once it has fixed the inner sides.
PVREOBAR_API bool SolveType12Circle(BarDialogParams& work);
PVREOBAR_API bool SolveType12Wide(BarDialogParams& work);
PVREOBAR_API bool SolveType12Tall(BarDialogParams& work);
PVREOBAR_API bool SolveType13(BarDialogParams& work);
PVREOBAR_API bool SolveType15(BarDialogParams& work);
PVREOBAR_API bool SolveType16(BarDialogParams& work);
PVREOBAR_API bool SolveType17(BarDialogParams& work);
PVREOBAR_API bool SolveType18(BarDialogParams& work);
PVREOBAR_API bool SolveType19(BarDialogParams& work);
PVREOBAR_API bool SolveType20(BarDialogParams& work);

// ---- what these generators share
// Reference point Pi+1 of the work area (i counted from 0).
OdGePoint3d RefPoint(int i);
// Appends the points to the work area's vertices in order.
void AppendVertices(const OdGePoint3d* points, int count);
// MeetLines, with the catalogue's box (text 5303) when the lines do not meet.
bool MeetOrWarn(const OdGePoint3d& p, const OdGeVector3d& u, const OdGePoint3d& q,
                const OdGeVector3d& v, OdGePoint3d& result);
// The unit vector of v (zero stays zero), taken by value.
OdGeVector3d UnitOf(OdGeVector3d v);
// v turned by +90 degrees about Z, made a unit vector (zero stays zero).
OdGeVector3d UnitPerpendicular(const OdGeVector3d& v);
// The length of the part of v along the direction (the distance of a point from a line).
double LengthAlong(const OdGeVector3d& v, const OdGeVector3d& direction);
// A cover entry for the segment just ended, or no cover when the segment has none.
void AppendCoverIf(bool covered, const OdGeVector3d& direction, double distance);
// The row is one of the listed rows.
bool RowIn(int32_t row, std::initializer_list<int32_t> rows);
