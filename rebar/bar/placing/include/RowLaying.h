// Laying rows along a line or a path: what the laying flows of the cut insertion share with the row
// commands.
#pragma once

#include "PolylineLineIntersection.h"

#include "DbPolyline.h"
#include "Ge/GePlane.h"
#include "Ge/GePoint3dArray.h"
#include "OdString.h"
#include "PvReoBarApi.h"

class OdDbLine;
class OdDbPolyline;
class OdDbObjectId;
class OdGeExtents3d;
class YlRcBarReference;
class YlRcBarRowReference;
struct CKladeniData;


// The polyline projected along the direction at secondAngle onto the plane through its first vertex whose
// normal is at firstAngle (both from the current UCS's X axis about axis; a zero axis is the UCS normal),
// arcs by their chords, as far as it keeps the way of its first segment: result is the projection in the
// plane of axis, and the source loses as many end vertices as the projection dropped. 0 done (also for a
// null source, result unchanged), the kit's error status, or 5 for a segment neither line nor arc.
PVREOBAR_API int32_t ProjectPolylineToPlane(OdDbPolylinePtr source, double firstAngle, double secondAngle,
                                            OdDbPolylinePtr& result, OdGeVector3d axis);

// The distances of a laying along a line, the solved record's spacings taken along the line (divided by
// the sine of inclined bars): a gap from a previous row first when withGap, the first spacing, the
// regular ones, the last. The row's old distances go; copy's angle is re-based.
void AppendLaidDistances(YlRcBarRowReference& row, CKladeniData& copy, bool withGap);

// The length of a row whose count and spacing fix it: the edge distances and every spacing.
double RowLengthOfRecord(const CKladeniData& record);

// An angle above a right angle and up to three right angles turned half round, then brought into
// [0, 2pi): a direction folded into the right half.
double FoldIntoRightHalf(double angle);

// A prompt of the placing commands: the numbered text after a line break.
OdString PlacingPrompt(int32_t id);

// The solved spacings (regular, smallest, largest, first, last) against the design limits, the answers
// kept in the input record; false at the first the user refuses.
PVREOBAR_API bool ConfirmSolvedSpacings(CKladeniData& in, const CKladeniData& out);

// A bar laid in a plan cut lies in the cut's plane, which is a face of the element: the move along the
// element's depth that puts it into its layer. The layer is the element's plan level that the bar names,
// else the plan's current level, else the bottom layer at the drawing's minimum cover for the bar's
// diameter (a level measures from the top face when its first flag is set, to the bar's surface when its
// second is). Zero for a cut of another type, a bar off the cut's plane or an element of no depth.
PVREOBAR_API OdGeVector3d PlanLayerShift(OdDbObjectId element, OdDbObjectId cut, const YlRcBarReference& bar);

// A bar drawn in the front or side cut of an element made in that view lies in the cut's plane, which is a
// face of the element: the move along the element's depth that puts its axis the drawing's minimum cover
// for its diameter and half the diameter inside that face. Zero for a cut of another type, a cut's plane
// inside the element (a section), a bar off the plane, an element of no depth, or a row line `along` that
// runs across the depth (the line then places the bars).
PVREOBAR_API OdGeVector3d FaceCoverShift(OdDbObjectId element, OdDbObjectId cut, const YlRcBarReference& bar,
                                         const OdGeVector3d& along);
