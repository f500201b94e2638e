#include "SpatialRules.h"

#include "BarDialogUtils.h"
#include "BarGeometry.h"
#include "BarVectors.h"

namespace spatial {

double Axis(const ShapeValues& values, int i) { return AxisOffset(values.D[i], values.d); }

SpatialSizes::SpatialSizes(BarDialogParams& work, int halvesA, int halvesB, int halvesC)
    : values(work), A(Size(values, 0, halvesA)), B(Size(values, 1, halvesB)), C(Size(values, 2, halvesC)) {
  for (int i = 0; i < 6; ++i) a[i] = Axis(values, i);
}

OdGeVector3d Edge(const OdGePoint3d& from, const OdGePoint3d& to) { return Unit(to - from); }

OdGeVector3d Left(const OdGeVector3d& u) {
  OdGeVector3d n;
  PerpendicularVector(n, u);
  return n;
}

OdGeVector3d Right(const OdGeVector3d& u) { return PerpendicularVectorCW(u); }

OdGeVector3d Onto(const OdGeVector3d& v, const OdGeVector3d& n) { return ProjectVectorOnto(v, n); }

}  // namespace spatial
