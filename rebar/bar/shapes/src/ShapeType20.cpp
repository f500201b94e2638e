// Shape type 20 ("T10"): a loop closed by a half circle, with two legs pointing away from each other.
#include "Ge/GeVector3dArray.h"
#include "GlobalStruct.h"
#include "ShapeHub.h"
#include "ShapeTypesBent.h"

bool SolveType20(BarDialogParams& work) {
  // One construction for every row: the row is not read.
  const ShapeValues v(work);
  const double s = v.s, h = v.h, d = v.d;
  const double* D = v.D;
  double* L = v.L;
  const OdGePoint3d P1 = RefPoint(0), P2 = RefPoint(1);
  const OdGeVector3d x = UnitOf(P2 - P1);
  const OdGeVector3d m = UnitPerpendicular(x);
  for (int i = 0; i < 3; ++i) L[i] = (L[i] - h) * s;
  const double off0 = AxisOffset(D[0], d);
  const double half = L[1] / 2.0;

  OdGePoint3d V[7];
  V[1] = P1 - m * half + x * off0;
  V[0] = V[1] - m * L[0];
  V[5] = P1 + m * half + x * off0;
  V[6] = V[5] + m * L[0];
  OdGePoint3d centre;
  // Coincident P1 and P2 leave no line to meet.
  if (!MeetOrWarn(P1, x, P2 + x * (L[2] - half), m, centre)) return false;
  V[2] = centre - m * half;
  V[3] = centre + x * half;
  V[4] = centre + m * half;

  AppendCover(-x, off0);
  for (int i = 0; i < 4; ++i) AppendNoCover();
  AppendCover(-x, off0);
  AppendVertices(V, 7);
  TheGlobalStruct().arcIndices.append(2);
  SetShapeCode(u"T10", 18);
  return true;
}
