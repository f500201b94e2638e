// Shape type 11 ("T1"): a cranked bar with a hook, the upper leg on the side of P3 and the lower one
// along the line P1 P2, joined by an inclined leg.
#include <cmath>

#include "Ge/GeVector3dArray.h"
#include "GlobalStruct.h"
#include "ShapeHub.h"
#include "ShapeTypesBent.h"

// Each row fixes some of the five vertices from covers or leg lengths and finds the others by
// intersecting lines. V[0] to V[1] is the hook, V[1] to V[2] the upper leg, V[2] to V[3] the
// inclined leg and V[3] to V[4] the lower leg.
bool SolveType11(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 14)) return false;
  const ShapeValues v(work);
  const double s = v.s, h = v.h, d = v.d;
  const double* D = v.D;
  double* L = v.L;
  // L[4] is left out because it is an angle in radians, which the scale must not change.
  for (int i : {0, 1, 2, 3, 5, 6, 7}) L[i] *= s;
  L[0] -= h;
  L[7] -= h;

  const OdGePoint3d P1 = RefPoint(0), P2 = RefPoint(1), P3 = RefPoint(2);
  const ShapeFrame f = StandardShapeFrame(P1, P2, P3);
  const OdGeVector3d x = f.x, y = f.y;
  const double w = f.w;
  // The inclined leg: x turned towards y by pi - L[4].
  const double alpha = x.angleTo(y, OdGeVector3d::kZAxis);
  OdGeVector3d r = x;
  // An alpha above pi means y lies clockwise of x, so the turn changes sign: L[4] = pi/4 turns x
  // by 135 degrees one way or the other.
  r.rotateBy(alpha > M_PI ? L[4] - M_PI : M_PI - L[4], OdGeVector3d::kZAxis);

  const double off0 = AxisOffset(D[0], d), off1 = AxisOffset(D[1], d), off3 = AxisOffset(D[3], d);
  const OdGePoint3d byCovers = P1 + x * D[0] + y * (w - off3);
  const OdGePoint3d byHeight = P1 + x * D[0] + y * L[2];
  const OdGePoint3d fromP3 = P3 + x * L[5] - y * off3;
  const OdGePoint3d end = P2 + y * off1 - x * D[2];
  const OdGePoint3d lower = P2 + y * off1;
  // Half way between the two leg axes: w = 500 with both offsets 35 gives 35 + 430 / 2 = 250 above
  // the line P1 P2.
  const OdGePoint3d mid = P1 + x * L[6] + y * (off1 + (w - off1 - off3) / 2.0);

  OdGePoint3d V[5];
  bool ok = true;
  switch (work.shapeRow) {
    case 0:
      V[1] = byCovers;
      V[2] = V[1] + x * L[0];
      V[4] = end;
      ok = MeetOrWarn(V[2], r, V[4], x, V[3]);
      break;
    case 1:
      V[1] = byCovers;
      V[4] = end;
      V[3] = V[4] - x * L[3];
      ok = MeetOrWarn(V[3], r, V[1], x, V[2]);
      break;
    case 2:
      V[2] = fromP3;
      V[1] = V[2] - x * L[0];
      ok = MeetOrWarn(V[2], r, lower, x, V[3]);
      V[4] = V[3] + x * L[3];
      break;
    case 3:
      V[1] = byCovers;
      V[4] = end;
      ok = MeetOrWarn(mid, r, V[1], x, V[2]) && MeetOrWarn(mid, r, V[4], x, V[3]);
      break;
    case 4:
      V[1] = byCovers;
      V[2] = V[1] + x * L[0];
      V[4] = end;
      V[3] = V[4] - x * L[3];
      // Both ends of the inclined leg are already fixed in this row, so no lines are met and L[4]
      // has no effect.
      break;
    case 5:
      V[1] = byCovers;
      V[2] = V[1] + x * L[0];
      ok = MeetOrWarn(V[2], r, lower, x, V[3]);
      V[4] = V[3] + x * L[3];
      break;
    case 6:
      V[1] = byCovers;
      V[2] = V[1] + x * L[0];
      // Meeting along y instead of r makes L[1] the run of the inclined leg along x, and the angle
      // L[4] is not used.
      ok = MeetOrWarn(V[2] + x * L[1], y, lower, x, V[3]);
      V[4] = V[3] + x * L[3];
      break;
    case 7:
      V[1] = byHeight;
      V[2] = V[1] + x * L[0];
      V[4] = end;
      ok = MeetOrWarn(V[2] + x * L[1], y, V[4], x, V[3]);
      break;
    case 8:
      V[1] = byHeight;
      V[4] = end;
      V[3] = V[4] - x * L[3];
      ok = MeetOrWarn(V[1], x, V[3] - x * L[1], y, V[2]);
      break;
    case 9:
      V[1] = byHeight;
      V[4] = end;
      V[3] = V[4] - x * L[3];
      ok = MeetOrWarn(V[1], x, V[3], r, V[2]);
      break;
    case 10:
      V[4] = end;
      V[3] = V[4] - x * L[3];
      ok = MeetOrWarn(P3 - y * off3, x, V[3], r, V[2]);
      // V[1] is measured back from V[2], so it has to follow the meet.
      V[1] = V[2] - x * L[0];
      break;
    case 11:
      V[2] = fromP3;
      V[1] = V[2] - x * L[0];
      ok = MeetOrWarn(V[2] + x * L[1], y, lower, x, V[3]);
      V[4] = V[3] + x * L[3];
      break;
    case 12:
    case 13:
      V[2] = fromP3;
      V[1] = V[2] - x * L[0];
      ok = MeetOrWarn(lower, x, V[2], r, V[3]);
      V[4] = work.shapeRow == 12 ? V[3] + x * L[3] : end;
      break;
    default:  // 14
      V[1] = byCovers;
      ok = MeetOrWarn(mid, r, V[1], x, V[2]) && MeetOrWarn(mid, r, lower, x, V[3]);
      V[4] = V[3] + x * L[3];
      break;
  }
  if (!ok) return false;
  // Every row has set V[1] by now; the hook runs from it against y, towards the lower leg's side.
  V[0] = V[1] - y * L[7];

  const int row = work.shapeRow;
  // The excluded rows place V[1] back from V[2] by L[0], so D[0] plays no part in them.
  AppendCoverIf(!RowIn(row, {2, 10, 11, 12, 13}), -x, off0);
  AppendCoverIf(!RowIn(row, {7, 8, 9}), y, off3);
  // The inclined leg has no cover, but its zero entry keeps the covers in step with the segments.
  AppendNoCover();
  AppendCover(-y, off1);
  // These are exactly the rows whose V[4] is the point end, set by D[2]. Dividing by s undoes the
  // hub's scaling.
  if (RowIn(row, {0, 1, 3, 4, 7, 8, 9, 10, 13})) work.endCover = D[2] / s;
  AppendVertices(V, 5);
  SetShapeCode(u"T1", 9);
  return true;
}
