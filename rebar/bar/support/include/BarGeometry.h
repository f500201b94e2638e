// Geometry shared by the bar commands, the rows and the jigs: intersections of polylines with lines and
// planes, tangents, bulge and arc conversions, angles, planes and axes, small entity makers, the host arc
// bridge, the jig input conversions and the stretching of an arc by its grips. Angles are radians from
// the X axis counter-clockwise about Z; a bulge is tan(included angle / 4), positive counter-clockwise.
#pragma once

#include <cstdint>

#include "Db3dPolyline.h"
#include "DbCircle.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "Ge/GeCircArc2d.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLineSeg2d.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GeLinearEnt3d.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePlanarEnt.h"
#include "Ge/GePlane.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeTol.h"
#include "Ge/GeVector3d.h"
#include "KeepsShapes.h"
#include "OdArray.h"
#include "OvGe.h"
#include "PvReoBarApi.h"

// ---- intersections
// The first segment of the polyline that meets the line decides: a straight segment as its infinite
// line (one point), an arc segment as it is (one or two points, their number in count when asked).
PVREOBAR_API bool IntersectPolylineWithLine(const OdGeLinearEnt3d& line, const OdDbPolyline* polyline,
                                            OdGePoint3d& point, OdGePoint3d& secondPoint, int* count = nullptr);
// The same on the polyline of an id, opened for read (erased ones too); false when it does not open.
PVREOBAR_API bool IntersectPolylineIdWithLine(const OdGeLinearEnt3d& line, const OdDbObjectId& polylineId,
                                              OdGePoint3d& point, OdGePoint3d& secondPoint);
// Every segment as above, all points appended; of two points on one arc the one nearer to its start first.
PVREOBAR_API bool IntersectPolylineWithLineAll(const OdGeLinearEnt3d& line, const OdDbPolyline* polyline,
                                               OdGePoint3dArray& points);
// The first bounded segment that the line meets seen along the polyline's normal; the point lies on the line.
PVREOBAR_API bool IntersectLineWithPolyline(const OdGeLinearEnt3d& line, const OdDbPolyline* polyline,
                                            OdGePoint3d& point);
// A 3D polyline or a lightweight polyline against a plane; with extend an end vertex within 0.1 of the
// plane (the first, then the last) gives its projection when no segment meets it.
PVREOBAR_API bool IntersectCurveWithPlane(const OdDbEntity* curve, const OdGePlane& plane, OdGePoint3d& point,
                                          OdGePoint3d& secondPoint, int& count, bool extend);
// With extend the first (atStart) or the last segment is taken as an infinite line.
PVREOBAR_API bool IntersectPolylineWithPlane(const OdDb3dPolyline* polyline, const OdGePlane& plane,
                                             OdGePoint3d& point, bool atStart, bool extend);
// Appends where each bounded segment between successive points meets the plane; false for fewer than two.
PVREOBAR_API bool IntersectPointChainWithPlane(const OdGePoint3dArray& points, const OdGePlane& plane,
                                               OdGePoint3dArray& result);
// The crossing of the line through the point along the direction with the plane; the point itself when
// there is none.
PVREOBAR_API void IntersectLineWithPlane(OdGePoint3d& result, const OdGePlanarEnt& plane,
                                         const OdGeVector3d& direction, const OdGePoint3d& point);

// ---- tangents and bulges
// The direction of travel at a point of the polyline: 0, or 149 when the point is on no segment.
PVREOBAR_API int PolylineTangentAtPoint(const OdDbPolyline* polyline, const OdGePoint3d& point,
                                        OdGeVector3d& direction);
// The bulge of the arc about centre from start to end that leaves start in the direction tangentAngle;
// toUcs first converts the three points from world to user coordinates.
PVREOBAR_API void BulgeFromArcPoints(OdGePoint3d start, OdGePoint3d end, OdGePoint3d centre, double tangentAngle,
                                     double& bulge, bool toUcs);
// The bulge of the arc from start to end that leaves start in the direction tangentAngle; 0 (a straight
// segment) when the direction runs along the chord and no such arc exists.
PVREOBAR_API void TangentArcBulge(const OdGePoint3d& start, const OdGePoint3d& end, double tangentAngle,
                                  double& bulge);
// The direction of travel at the start (or end) of a bulged segment; the centre is written for a
// non-zero bulge.
PVREOBAR_API double BulgeTangentAngle(const OdGePoint3d& start, const OdGePoint3d& end, double bulge, bool atStart,
                                      OdGePoint3d& centre);
// The reverse of the arc's tangent direction at the point; false when the point is not on the arc.
PVREOBAR_API bool ArcTangentAtPoint(OdGeVector3d& direction, const OdGeCircArc3d& arc, const OdGePoint3d& point,
                                    double tolerance);
// True when the point (in the polyline's own coordinates) lies on the segment, its ends included.
PVREOBAR_API bool IsPointOnPolylineSegment(const OdDbPolyline* polyline, unsigned int segment,
                                           const OdGePoint3d& point, double tolerance);
// The same question asked of one segment for many points: the segment is read from the polyline once.
class PVREOBAR_API PolylineSegmentTest {
public:
  PolylineSegmentTest(const OdDbPolyline* polyline, unsigned int segment, double tolerance);
  bool contains(const OdGePoint3d& point) const;

private:
  enum class Kind { kNone, kLine, kArc, kPoint } kind = Kind::kNone;
  OdGeTol tol;
  OdGeLineSeg2d line;
  OdGeCircArc2d arc;
  OdGePoint2d vertex;
  // The segment's box grown past the tolerance: a point outside it cannot be on the segment.
  OdGePoint2d low, high;
  bool boxed = false;
};

// ---- angles, tolerances, planes
// One step into [0, 2π): 2π or more loses 2π, a negative angle gains 2π.
PVREOBAR_API double NormalizeAngle(double& angle);
PVREOBAR_API bool IsNearlyEqual(double a, double b, double tolerance);
PVREOBAR_API bool AreNearlyEqual(double a, double b, double tolerance);
// Point and vector tolerance 1e-5.
PVREOBAR_API OdGeTol GetDefaultTol();
// The normal of the plane the points span (or of P - Q and the chord, or of the view direction and the
// chord); false for fewer than two points or points that leave the plane.
PVREOBAR_API bool PlaneFromPointsOrView(const OdGePoint3d& p, const OdGePoint3d& q, const OdGePoint3dArray& points,
                                        bool useView, OdGeVector3d& normal, double pointTolerance);
PVREOBAR_API OdGeVector3d& CurrentUcsNormal(OdGeVector3d& normal);
// X along the crossing of the XY plane with the plane of n (n turned to y <= 0 first), Y = X x n; the
// world axes (and n = Z) when n is along Z.
PVREOBAR_API void AxesFromNormal(OdGeVector3d& xAxis, OdGeVector3d& yAxis, OdGeVector3d& normal);
// The rotation about the axis through the centre; the matrix is left as it was for a zero axis.
PVREOBAR_API void MakeRotationMatrix(OdGeMatrix3d& matrix, double angle, const OdGeVector3d& axis,
                                     const OdGePoint3d& centre);
// onto x ((onto . v) / (onto . onto)); onto must not be zero.
PVREOBAR_API OdGeVector3d ProjectVectorOnto(const OdGeVector3d& v, const OdGeVector3d& onto);

// ---- new entities outside any database, owned by the caller
PVREOBAR_API OdDb3dPolylinePtr Create3dPolyline(OdDb::Poly3dType type, const OdGePoint3dArray& points);
PVREOBAR_API OdDbLinePtr CreateLine(const OdGePoint3d& start, const OdGePoint3d& end);
PVREOBAR_API OdDbCirclePtr CreateCircle(const OdGePoint3d& centre, const OdGeVector3d& normal, double radius);
// A segment from the line's start to its end; never null (allocation failures throw).
PVREOBAR_API OdGeLineSeg3d* CreateLineSegFromLine(const OdDbLine* line);

// ---- host services
// The ids of the pickfirst selection, or of the previous selection set when that gives none; what the
// array held is replaced, and it stays empty when there is no previous set.
PVREOBAR_API void GetPickfirstOrPreviousIds(OdDbObjectIdArray& ids);
// The same selection asked about single ids, without copying it: objects told of a change (a transform,
// an erase) ask this once each, so that a command on a large selection stays linear. The host's
// selection is read once per change of it; each answer costs constant time on average.
class PVREOBAR_API PickfirstOrPreviousSelection {
public:
  // Whether the id is in the array GetPickfirstOrPreviousIds gives now.
  bool contains(const OdDbObjectId& id) const;
  // Whether it is there after the first entry (the array's find gives a place above 0).
  bool containsAfterFirst(const OdDbObjectId& id) const;
  // The only entry; a null id when there are none or more than one.
  OdDbObjectId single() const;
  // From here on this one answers as an empty selection.
  void clear() { m_none = true; }
  // From here on this one answers only from a pick-first set (objects gripped now), as an empty selection
  // when the host gives the previous set: while no command runs, that is whatever an earlier command left.
  void keepPickfirstOnly() { m_pickfirstOnly = true; }
  // Whether it answers as an empty selection.
  bool none() const;

private:
  bool m_none = false, m_pickfirstOnly = false;
};
// The plug-in's error trace hook.
PVREOBAR_API void DebugTrace(const char16_t* text);
// The last text the trace hook got, and forgetting it (for tests).
PVREOBAR_API const char16_t* LastDebugTrace();
PVREOBAR_API void ClearDebugTrace();
PVREOBAR_API OvGeCircArc3d MakeOvArcThroughPoints(const OdGePoint3d& first, const OdGePoint3d& second,
                                                  const OdGePoint3d& third);
PVREOBAR_API OdGePoint3d GetOvArcCenter(const OvGeCircArc3d& arc);
PVREOBAR_API OdGeVector3d GetOvArcNormal(const OvGeCircArc3d& arc);
PVREOBAR_API OdGeVector3d GetOvArcRefVec(const OvGeCircArc3d& arc);
// The module's jig input-control bits and cursor types in the host's terms.
PVREOBAR_API int ConvertJigInputControls(int moduleFlags);
PVREOBAR_API int ConvertJigCursorType(int moduleType);

// ---- grips
// Moves the arc start-middle-end for the grip displacements: one end dragged keeps the tangent at the
// other end, the middle scales the arc about the meeting point of its end tangents, both ends move it.
PVREOBAR_API void StretchArcGrips(OdGePoint3d& start, OdGePoint3d& middle, OdGePoint3d& end, OdGeVector3d& startMove,
                                  OdGeVector3d& middleMove, OdGeVector3d& endMove);

// ---- editing commands
class OvApDocManager;
class OvApDocument;
// The inverse of m, or m unchanged when |det m| is below the tolerance's equal-point value.
PVREOBAR_API OdGeMatrix3d& SafeInverse(OdGeMatrix3d& out, const OdGeMatrix3d& m, const OdGeTol& tol);
// Takes (mode 0) or gives back (mode 1) the host's write lock of the document (null: the current one of the
// current manager) for the running command: until it is given back, or the command ends, other commands
// cannot write to it. 0, or the host's answer (eLockViolation while another command holds it).
PVREOBAR_API int32_t LockDocument(OvApDocManager* manager, OvApDocument* document, int32_t mode);
