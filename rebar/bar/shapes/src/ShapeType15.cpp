// Shape type 15 ("T5"): a leg along the line P1 P2 with end legs pointing to opposite sides.
#include "Ge/GeVector3dArray.h"
#include "GlobalStruct.h"
#include "ShapeHub.h"
#include "ShapeTypesBent.h"

bool SolveType15(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 5)) return false;
  const ShapeValues v(work);
  const double s = v.s, h = v.h, d = v.d;
  const double* D = v.D;
  double* L = v.L;
  L[0] -= h;
  L[1] -= 2.0 * h;
  L[2] -= h;
  for (int i = 0; i < 4; ++i) L[i] *= s;

  const OdGePoint3d P1 = RefPoint(0), P2 = RefPoint(1);
  const double span = (P2 - P1).length();
  const ShapeFrame f = StandardShapeFrame(P1, P2, RefPoint(2));
  const OdGeVector3d x = f.x, y = f.y;
  const double off0 = AxisOffset(D[0], d), off1 = AxisOffset(D[1], d), off2 = AxisOffset(D[2], d);

  const int row = work.shapeRow;
  OdGePoint3d V[4];
  if (row <= 3) {
    V[1] = P1 + x * off0 + y * off1;
    V[2] = V[1] + x * (row <= 1 ? span - off2 - off0 : L[1]);
    if (row == 0 || row == 2)
      V[3] = V[2] - y * L[2];
    else if (row == 1)
      V[3] = P2 - x * off2 - y * L[3];
    else
      V[3] = P2 - x * (span - off0 - L[1]) - y * L[3];
  } else if (row == 4) {
    // This row lays the leg at the start cover from the line, yet records the leg's own cover below.
    if (!MeetOrWarn(P2 - x * off2, y, P1 + y * off0, x, V[2])) return false;
    V[1] = V[2] - x * L[1];
    V[3] = V[2] - y * L[3];
  } else {
    V[3] = P2 - x * off2 - y * L[3];
    if (!MeetOrWarn(P1 + y * off1, x, V[3], y, V[2])) return false;
    V[1] = V[2] - x * L[1];
  }
  V[0] = V[1] + y * L[0];

  AppendCoverIf(row <= 3, -x, off0);
  AppendCover(-y, off1);
  AppendCoverIf(row != 2 && row != 3, x, off2);
  AppendVertices(V, 4);
  SetShapeCode(u"T5", 13);
  return true;
}
