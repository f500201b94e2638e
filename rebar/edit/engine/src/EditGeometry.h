// Plane geometry of the edit engine: bar end frames, arc tangents and the joints of moved segments.
#pragma once

#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"

namespace editgeo {

// The unit vector, or the zero vector for one too short to have a direction.
OdGeVector3d UnitOrZero(const OdGeVector3d& v);
// The centre of the circle through three points; false when they lie on one line.
bool CircleCentre(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c, OdGePoint3d& centre);
// The vector projected onto the tangent at `at` of the arc through at, b, c; unchanged without an arc.
OdGeVector3d ProjectOnArcTangent(const OdGeVector3d& v, const OdGePoint3d& at, const OdGePoint3d& b,
                                 const OdGePoint3d& c);
// The frame of a bar end as a matrix of vectors: x along the tangent, y the side of the bar's next vertex
// (perpendicular to x about Z), z = x cross y.
OdGeMatrix3d EndFrame(const OdGeVector3d& tangent, const OdGeVector3d& side);
// Where the lines through a0, a1 and b0, b1 meet; false for parallel or skew lines.
bool IntersectLines(const OdGePoint3d& a0, const OdGePoint3d& a1, const OdGePoint3d& b0, const OdGePoint3d& b1,
                    OdGePoint3d& at);
// The points where the line through l0, l1 meets the circle (centre, radius, in the plane of normal).
int IntersectLineCircle(const OdGePoint3d& l0, const OdGePoint3d& l1, const OdGePoint3d& centre, double radius,
                        OdGePoint3d out[2]);
// The points where two coplanar circles meet.
int IntersectCircles(const OdGePoint3d& c1, double r1, const OdGePoint3d& c2, double r2, const OdGeVector3d& normal,
                     OdGePoint3d out[2]);

}  // namespace editgeo
