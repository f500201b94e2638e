// Shape type 10 ("E2"): two straight legs joined by an arc, each leg parallel to a pair of picked points.
#include "Ge/GeVector3dArray.h"
#include "GlobalStruct.h"
#include "ShapeHub.h"
#include "ShapeTypesBent.h"

namespace {

// Which pair carries each leg and how each end is placed, by row.
struct Row10 {
  bool startFromP5;   // start leg along P5 P6 (else P1 P2)
  int endPair;        // 0 P3 P4, 1 P7 P8, 2 only P4 with the end leg square to the start leg
  bool startByCover;  // V0 at D[0] along the start line (else L[2] before V1)
  int endBy;          // 0 D[3] along the end line, 1 L[3] after V3, 2 D[3] back along the end line
};

constexpr Row10 kRows[16] = {
    {false, 0, true, 0},  {false, 1, true, 0},  {true, 1, true, 0},   {true, 0, true, 0},
    {false, 0, false, 0}, {false, 2, true, 1},  {false, 0, false, 1}, {false, 1, false, 2},
    {false, 1, true, 1},  {false, 1, false, 1}, {true, 1, false, 0},  {true, 1, true, 1},
    {true, 1, false, 1},  {true, 0, false, 0},  {true, 0, true, 1},   {true, 0, false, 1}};

}  // namespace

bool SolveType10(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 15)) return false;
  const Row10& row = kRows[work.shapeRow];
  const ShapeValues v(work);
  const double s = v.s, d = v.d;
  const double* D = v.D;
  double* L = v.L;
  for (int i = 0; i < 4; ++i) L[i] *= s;

  const OdGeVector3d a = row.startFromP5 ? UnitOf(RefPoint(5) - RefPoint(4)) : UnitOf(RefPoint(1) - RefPoint(0));
  OdGeVector3d b;
  OdGePoint3d endBase;
  switch (row.endPair) {
    case 0:
      b = UnitOf(RefPoint(2) - RefPoint(3));
      endBase = RefPoint(3) + a * AxisOffset(D[2], d);
      break;
    case 1:
      b = UnitOf(RefPoint(6) - RefPoint(7));
      endBase = RefPoint(7) - a * AxisOffset(D[5], d);
      break;
    default:
      b = UnitPerpendicular(a);
      endBase = RefPoint(3) - a * AxisOffset(D[2], d);
      break;
  }
  const OdGePoint3d startBase = row.startFromP5 ? RefPoint(4) - b * AxisOffset(D[4], d)
                                                : RefPoint(0) + b * AxisOffset(D[1], d);

  OdGePoint3d V[5];
  if (!MeetOrWarn(startBase, a, endBase - a * L[0], b, V[1]) ||
      !MeetOrWarn(endBase, b, startBase - b * L[0], a, V[3]))
    return false;
  OdGePoint3d centre;
  if (!MeetOrWarn(V[1], UnitPerpendicular(a), V[3], UnitPerpendicular(b), centre)) return false;
  // The middle of the shorter arc from V1 to V3, whichever way the legs turn and however far.
  const OdGeVector3d middle = UnitOf(UnitOf(V[1] - centre) + UnitOf(V[3] - centre));
  V[2] = centre + middle * (V[3] - centre).length();

  V[0] = row.startByCover ? startBase + a * D[0] : V[1] - a * L[2];
  if (row.endBy == 0)
    V[4] = endBase + b * D[3];
  else if (row.endBy == 1)
    V[4] = V[3] - b * L[3];
  else
    V[4] = endBase - b * D[3];
  if (row.startByCover) work.startCover = D[0] / s;
  if (row.endBy != 1) work.endCover = D[3] / s;

  const OdGeVector3d startSide = row.startFromP5 ? b : -b;
  const double startOffset = row.startFromP5 ? AxisOffset(D[4], d) : AxisOffset(D[1], d);
  AppendCover(startSide, startOffset);
  AppendCover(startSide, startOffset);
  AppendNoCover();
  if (row.endPair == 1)
    AppendCover(a, AxisOffset(D[5], d));
  else
    AppendCover(-a, AxisOffset(D[2], d));
  AppendVertices(V, 5);
  TheGlobalStruct().arcIndices.append(1);
  SetShapeCode(u"E2", 8);
  return true;
}
