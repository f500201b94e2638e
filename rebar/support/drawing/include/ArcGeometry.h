// Arcs and bulges of bar polylines: conversions between arcs and bulges (the tangent of a quarter of the
// included angle, positive counter-clockwise), characteristic points of arcs and point sets, and the
// transformation carrying one local frame onto another.
#pragma once

#include <cstdint>

#include "Ge/GeCircArc2d.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLineSeg2d.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"
#include "OdResult.h"

class OdDbPolyline;

using PointList = OdArray<OdGePoint3d>;
using BulgeList = OdArray<double>;
using PointIdList = OdArray<uint32_t>;

// Rotates the source frame onto the target about `axis` through the target origin (after moving the
// origins together), and mirrors in the plane of the target x direction and the axis when the side
// vectors would end up on opposite sides of it.
void FrameToFrameMatrix(const OdGePoint3d& sourceOrigin, const OdGeVector3d& sourceX, const OdGeVector3d& sourceSide,
                        const OdGePoint3d& targetOrigin, const OdGeVector3d& targetX, const OdGeVector3d& targetSide,
                        const OdGeVector3d& axis, OdGeMatrix3d& matrix);
// The same matching under the name the bar plug-ins use: the source point and tangent carried onto the
// target point and tangent about `axis`, the sides kept on one side of the plane of tangent and axis.
inline void MatchPointTangentFrame(const OdGePoint3d& sourcePoint, const OdGeVector3d& sourceTangent,
                                   const OdGeVector3d& sourceSide, const OdGePoint3d& targetPoint,
                                   const OdGeVector3d& targetTangent, const OdGeVector3d& targetSide,
                                   const OdGeVector3d& axis, OdGeMatrix3d& matrix) {
    FrameToFrameMatrix(sourcePoint, sourceTangent, sourceSide, targetPoint, targetTangent, targetSide, axis, matrix);
}
// The bulge of the arc start-middle-end, its sense taken in the host's current construction plane;
// 0 for points on one line.
double PlanBulgeThroughPoints(const OdGePoint3d& start, const OdGePoint3d& middle, const OdGePoint3d& end);
// The bulge of the arc start-middle-end, negative when it turns clockwise about `normal`; 0 for
// coincident or collinear points.
double BulgeThroughPoints(const OdGePoint3d& start, const OdGePoint3d& middle, const OdGePoint3d& end,
                          const OdGeVector3d& normal);
// The arc of a polyline segment (built in plan, its middle at the mean height of the ends): eOk, or
// eInvalidInput when no arc can be built (zero bulge, coincident ends).
OdResult ArcFromBulge(const OdGePoint3d& start, const OdGePoint3d& end, double bulge, OdGeCircArc3d& arc);
// The two points farthest apart (the first such pair found); false only for an empty list.
bool FarthestVertexPair(const PointList& points, int& firstIndex, OdGePoint3d& first, int& secondIndex,
                        OdGePoint3d& second);
// The farthest pair of a polyline's vertices with, for each, its adjacent segment of the smallest bulge.
// False unless there is one bulge per segment and both points got a segment.
bool FarthestPairSegments(const PointList& points, const BulgeList& bulges, int& firstSegment, OdGePoint3d& first,
                          int& secondSegment, OdGePoint3d& second);
// The middle point of the arc; throws the kit's invalid-index error when it cannot be sampled.
void GetCurveMidPoint(OdGeCircArc3d arc, OdGePoint3d& midPoint);
void GetPolylineVertices(const OdDbPolyline* polyline, PointList& points, BulgeList& bulges);
void GetLineVertices(const OdGeLineSeg3d& line, PointList& points, BulgeList& bulges);
// The tangent at the point, turned to point away from the arc (so at either end it leads outwards);
// eNoTangent when the point is not on the arc.
OdResult ArcOutwardTangent(const OdGeCircArc3d& arc, const OdGePoint3d& point, OdGeVector3d& direction);
// Where the tangent at an end point meets the line from the centre through the arc's middle.
OdResult ArcTangentCornerPoint(OdGeCircArc3d arc, const OdGePoint3d& endPoint, OdGePoint3d& corner);
// True when b is below the larger of a and c.
bool IsBelowLarger(double a, double b, double c);
// False when x lies on the segment a-b; otherwise the nearer and the farther end (b on a tie).
bool OrderEndsByPoint(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& x, OdGePoint3d& nearer,
                      OdGePoint3d& farther);
// A chain of the extreme points of two point sets; each output point carries the id of its source point.
bool MergeExtremePoints(const PointList& a, const PointIdList& aIds, const PointList& b, const PointIdList& bIds,
                        PointList& out, PointIdList& outIds);
// Moves p to where the line through c parallel to p-a meets the line through d parallel to p-b;
// eChangeRefused (p unchanged) when they do not meet.
OdResult IntersectParallelLines(const OdGePoint3d& a, OdGePoint3d& p, const OdGePoint3d& b, const OdGePoint3d& c,
                                const OdGePoint3d& d);
bool ClosestPointOnArc2d(const OdGeCircArc2d& arc, const OdGePoint2d& point, OdGePoint2d& closest,
                         OdGeVector2d& direction);
bool ClosestPointOnSegment2d(const OdGeLineSeg2d& segment, const OdGePoint2d& point, OdGePoint2d& closest,
                             OdGeVector2d& direction);
// Brings the angles of an arc into start <= end <= start + 2π, end >= 0, start <= 2π by whole turns, in
// constant time; false, and both unchanged, when either is not finite.
bool AlignArcAngles(double& start, double& end);
// The arc through start, middle and end as n + 1 points at equal angle steps from start to end, n the
// integer part of 2 + 30 x sweep / 2 pi (so 3 to 33 points), appended; three points in a line are
// appended as they are.
void TessellateArcThroughPoints(const OdGePoint3d& start, const OdGePoint3d& middle, const OdGePoint3d& end,
                                OdArray<OdGePoint3d>& points);
