// Shape type 16 ("T6"): a bar bent to one circular arc, concentric with an arc picked in the drawing.
#include "Ge/GeCircArc3d.h"
#include "Ge/GeVector3dArray.h"
#include "GlobalStruct.h"
#include "OdError.h"
#include "PvReoBarMessages.h"
#include "ShapeHub.h"
#include "ShapeTypesBent.h"

namespace {

// The parameters of V0, V1 and V2 on the working arc.
struct ArcParams {
  double t0, tm, t2;
};

// Gets the parameters of the two bar ends from the row's covers and lengths, and the middle as
// their mean. Distances become parameters through paramAtLength, so k must already have its
// working radius: 475 along a radius of 950 is 0.5 rad. L[1] is added or subtracted directly,
// because the parameter of a circular arc is itself an angle.
ArcParams ParamsOfRow(int32_t row, const OdGeCircArc3d& k, double s0, double e0, const double* D,
                      const double* L) {
  const double tol = OdGeContext::gTol.equalPoint();
  auto fwd = [&](double t, double len) { return k.paramAtLength(t, len, true, tol); };
  auto back = [&](double t, double len) { return k.paramAtLength(t, len, false, tol); };
  ArcParams p{};
  switch (row) {
    case 0: case 4: case 9:
      p.t0 = back(e0, D[0]);
      p.t2 = fwd(s0, D[3]);
      break;
    case 1: case 5:
      p.t0 = back(e0, D[0]);
      p.t2 = back(p.t0, L[2]);
      break;
    case 2: case 6:
      p.t2 = fwd(s0, D[3]);
      p.t0 = fwd(p.t2, L[2]);
      break;
    case 3:
      p.t0 = fwd(e0, L[3]);
      p.t2 = fwd(s0, D[3]);
      break;
    case 7:
      p.t0 = back(e0, D[0]);
      p.t2 = p.t0 - L[1];
      break;
    case 8:
      p.t2 = fwd(s0, D[3]);
      p.t0 = p.t2 + L[1];
      break;
    case 10:
      p.t0 = fwd(e0, L[3]);
      p.t2 = p.t0 - L[1];
      break;
    case 11:
      p.t0 = fwd(e0, L[3]);
      p.t2 = back(p.t0, L[2]);
      break;
    case 12:
      p.t2 = back(e0, D[0]);
      p.t0 = p.t2 - L[1];
      p.tm = p.t0 + (p.t2 - p.t0) / 2.0;
      return p;
    default:  // 13
      p.t0 = back(s0, D[3]);
      p.t2 = p.t0 + L[1];
      p.tm = p.t0 + (p.t2 - p.t0) / 2.0;
      return p;
  }
  // Rows 0 to 11 run from the higher parameter down to the lower while the covers leave room: t0 =
  // 2.0 and t2 = 0.4 give 1.2.
  p.tm = p.t2 + (p.t0 - p.t2) / 2.0;
  return p;
}

}  // namespace

// Builds the working arc k, lets ParamsOfRow place the bar on it, and records three points as one
// arc. k comes from three picks on a drawn arc or, for rows 3, 10 and 11, from P8 as centre with
// the distance to P7 as radius.
bool SolveType16(BarDialogParams& work) {
  // Rows 14 to 16 have no construction: they are refused like any other row outside the table.
  if (!ShapeRowInRange(work, 13)) return false;
  const ShapeValues v(work);
  const double s = v.s, d = v.d;
  const double* D = v.D;
  double* L = v.L;
  for (int i = 0; i < 4; ++i) L[i] *= s;  // L[1] is an angle, scaled all the same

  const int32_t row = work.shapeRow;
  const bool inside = RowIn(row, {0, 1, 2, 7, 8, 9});
  const bool onP8 = RowIn(row, {3, 10, 11});
  const double off1 = AxisOffset(D[1], d), off2 = AxisOffset(D[2], d);
  OdGeCircArc3d k;
  double s0 = 0.0, e0 = 0.0;
  OdGePoint3d V[3];
  try {
    if (onP8) {
      const OdGePoint3d P8 = RefPoint(7);
      s0 = OdGeVector3d::kXAxis.angleTo(RefPoint(2) - P8);
      e0 = OdGeVector3d::kXAxis.angleTo(RefPoint(6) - P8);
      k.set(P8, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, (RefPoint(6) - P8).length(), s0, e0);
    } else {
      // Collinear or coincident picks and a working radius below zero make the kit throw.
      const int first = inside ? 0 : 3;
      k.set(RefPoint(first), RefPoint(first + 1), RefPoint(first + 2));
      const double R = k.radius();
      // The bar runs off1 inside the first picked arc or off2 outside the second: R = 1000 with
      // off1 = 30 gives 970. Row 9 keeps the picked centre and angles but takes the entered
      // radius.
      k.setRadius(row == 9 ? L[0] : inside ? R - off1 : R + off2);
      s0 = k.startAng();
      e0 = k.endAng();
    }
    const ArcParams p = ParamsOfRow(row, k, s0, e0, D, L);
    V[0] = k.evalPoint(p.t0);
    V[1] = k.evalPoint(p.tm);
    V[2] = k.evalPoint(p.t2);
  } catch (const OdError&) {
    ShowMessageById(5303, 48);
    return false;
  }

  const OdGePoint3d c = k.center();
  if (onP8 || row == 9) {
    // The radius came from P7 or from L[0], not from a cover, so neither segment has one to
    // record.
    AppendNoCover();
    AppendNoCover();
  } else if (inside) {
    AppendCover(UnitOf(V[0] - c), off1);
    AppendCover(UnitOf(V[1] - c), off1);
  } else {
    AppendCover(UnitOf(c - V[0]), off2);
    AppendCover(UnitOf(c - V[1]), off2);
  }
  if (RowIn(row, {0, 1, 4, 5, 7, 9, 12})) work.startCover = D[0] / s;
  if (RowIn(row, {0, 2, 3, 4, 6, 8, 9, 13})) work.endCover = D[3] / s;
  TheGlobalStruct().arcIndices.append(0);
  AppendVertices(V, 3);
  SetShapeCode(u"T6", 14);
  return true;
}
