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

}  // namespace spatial
