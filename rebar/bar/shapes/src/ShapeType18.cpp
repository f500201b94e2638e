// Shape type 18 ("T8"): a hairpin with a hook; a half circle turns the main leg back into the return leg.
#include <cmath>

#include "Ge/GeVector3dArray.h"
#include "GlobalStruct.h"
#include "ShapeHub.h"
#include "ShapeTypesBent.h"

// Builds six vertices from the corner V[1] near P1: a hook along m, the main leg along e, the half
// circle V[2] to V[4] and the return leg. The row places the circle's centre: off2 and a radius
// short of P3, level with P2, or L[1] from P1.
bool SolveType18(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 2)) return false;
  const ShapeValues v(work);
  const double s = v.s, h = v.h, d = v.d;
  const double* D = v.D;
  double* L = v.L;
  L[0] = (L[0] - h) * s;
  L[1] = (L[1] - h) * s;
  L[2] *= s;
  L[3] = (L[3] - 2.0 * h) * s;

  const int32_t row = work.shapeRow;
  const OdGePoint3d P1 = RefPoint(0), P2 = RefPoint(1), P3 = RefPoint(2);
  const OdGeVector3d e = UnitOf((row == 0 ? P3 : P2) - P1);
  const OdGeVector3d m = UnitPerpendicular(e);
  const double off0 = AxisOffset(D[0], d), off1 = AxisOffset(D[1], d), off2 = AxisOffset(D[2], d);
  const double r = L[3] / 2.0;

  OdGePoint3d V[6];
  V[1] = P1 + e * off0 + m * off1;
  V[0] = V[1] + m * L[0];
  const OdGePoint3d across = row == 0 ? P3 - e * (off2 + std::fabs(L[3]) / 2.0) : row == 1 ? P2 : P1 + e * L[1];
  OdGePoint3d centre;
  if (!MeetOrWarn(P1 + m * (off1 + r), e, across, m, centre)) return false;
  V[2] = centre - m * r;
  // The absolute value keeps the apex pointing along e when a negative L[3] turns the return leg
  // towards -m: off1 = 30 and r = -100 put V[2] at 30 and V[4] at -170.
  V[3] = centre + e * std::fabs(r);
  V[4] = centre + m * r;
  V[5] = V[4] - e * L[2];

  AppendCover(-e, off0);
  AppendCover(-m, off1);
  AppendCover(-m, off1);
  AppendCoverIf(row == 0, e, off2);
  AppendNoCover();
  AppendVertices(V, 6);
  TheGlobalStruct().arcIndices.append(2);
  SetShapeCode(u"T8", 16);
  return true;
}
