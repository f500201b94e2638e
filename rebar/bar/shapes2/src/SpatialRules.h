// What the spatial generators share beyond the stirrups' routines: the picked points are points of the
// plan, directions in the plan come from them, and whatever leaves the plan is an offset along the world
// Z axis.
#pragma once

#include "StirrupOutline.h"

namespace spatial {

using namespace stirrup;

inline const OdGeVector3d kZ = OdGeVector3d::kZAxis;

// The axis distance of cover i.
double Axis(const ShapeValues& values, int i);

// A, B and C less their halves of the outer-dimension allowance, as drawing lengths, and the axis
// distances of the first six covers.
struct SpatialSizes {
  SpatialSizes(BarDialogParams& work, int halvesA, int halvesB, int halvesC);
  const ShapeValues values;
  double A, B, C;
  double a[6];
};
// The unit vector from `from` to `to`; zero for equal points.
OdGeVector3d Edge(const OdGePoint3d& from, const OdGePoint3d& to);
// u turned a quarter turn about Z: to the left (+90 degrees) or to the right (-90 degrees).
OdGeVector3d Left(const OdGeVector3d& u);
OdGeVector3d Right(const OdGeVector3d& u);
// The projection of v onto the direction n.
OdGeVector3d Onto(const OdGeVector3d& v, const OdGeVector3d& n);

// The vertices, the first segments of their arcs, the shape code and number to the work area.
void AppendShape(std::initializer_list<OdGePoint3d> vertices, std::initializer_list<int32_t> arcStarts,
                 const char16_t* code, int32_t number);

// The points where the circle about c with the normal `normal` and the radius r meets the line through p
// along d, in the kit's order; their count, 0 when they miss or the kit refuses the circle or the line.
int CircleMeetsLine(const OdGePoint3d& c, const OdGeVector3d& normal, double r, const OdGePoint3d& p,
                    const OdGeVector3d& d, OdGePoint3d points[2]);
// v turned by `angle` about `axis` (right-handed). The kit refuses a zero axis: then the user is told that
// the point does not exist (text 5303) and the answer is false.
bool Turn(OdGeVector3d& v, double angle, const OdGeVector3d& axis);
// The point of a quarter bend halfway between its ends a and b, on the circle of radius r about m.
OdGePoint3d BendMiddle(const OdGePoint3d& m, const OdGePoint3d& a, const OdGePoint3d& b, double r);

}  // namespace spatial
