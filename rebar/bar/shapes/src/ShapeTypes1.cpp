// Shape types 1 (straight), 2 (L), 14 (cranked) and 200 (straight from the definition of mark "0").
#include <cmath>

#include "BarGeometry.h"
#include "BarVectors.h"
#include "Ge/GeLine3d.h"
#include "GlobalStruct.h"
#include "PvReoBarMessages.h"
#include "PvReoDbObjectPointer.h"
#include "ShapeHub.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"

namespace {

// Zero-based: P(0) is the pick that the comments call P1.
OdGePoint3d P(int i) { return TheGlobalStruct().refPoints[i]; }
void Append(const OdGePoint3d& p) { TheGlobalStruct().vertices.append(p); }

}  // namespace

// Runs parallel to P1 P2 at the side cover, from the start cover to the end cover in row 0 or over
// the length L[0] in row 1. D[0] and D[2] are measured along the bar to its ends, so they do not
// pass through AxisOffset as the side cover does: 4000 between the picks and 25 at each end give a
// bar of 3950.
bool SolveType1(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 1)) return false;
  const ShapeValues v(work);
  const double s = v.s, d = v.d;
  const double* D = v.D;
  double* L = v.L;
  L[0] *= s;
  const ShapeFrame f = StandardShapeFrame(P(0), P(1), P(2));
  const double off1 = AxisOffset(D[1], d);
  const OdGePoint3d v0 = P(0) + f.x * D[0] + f.y * off1;
  const OdGePoint3d v1 = work.shapeRow == 0 ? P(1) - f.x * D[2] + f.y * off1 : v0 + f.x * L[0];
  Append(v0);
  Append(v1);
  AppendCover(-f.y, off1);
  work.startCover = D[0] / s;
  if (work.shapeRow == 0) work.endCover = D[2] / s;
  SetShapeCode(u"A1", 1);
  return true;
}

// Both legs hang on the corner v1, which lies at both side covers; each free end is then placed by
// a cover or by its leg's length, independently of the other.
bool SolveType2(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 3)) return false;
  const ShapeValues v(work);
  const double s = v.s, h = v.h, d = v.d;
  const double* D = v.D;
  double* L = v.L;
  L[0] = (L[0] - h) * s;
  L[1] = (L[1] - h) * s;
  const ShapeFrame f = StandardShapeFrame(P(0), P(1), P(2));
  const double off0 = AxisOffset(D[0], d);
  const double off1 = AxisOffset(D[1], d);
  const OdGePoint3d v1 = P(0) + f.x * off0 + f.y * off1;
  // Rows 0 and 2 start inside the face through P3, rows 0 and 3 end inside the face through P2.
  const bool startByCover = work.shapeRow == 0 || work.shapeRow == 2;
  const bool endByCover = work.shapeRow == 0 || work.shapeRow == 3;
  // By cover, the end is measured from P1 and not from v1: f.w = 500, D[3] = 25 and off1 = 30
  // leave a leg of 445.
  const OdGePoint3d v0 = startByCover ? P(0) + f.x * off0 + f.y * (f.w - D[3]) : v1 + f.y * L[0];
  const OdGePoint3d v2 = endByCover ? P(1) + f.y * off1 - f.x * D[2] : v1 + f.x * L[1];
  Append(v0);
  Append(v1);
  Append(v2);
  AppendCover(-f.x, off0);
  AppendCover(-f.y, off1);
  if (startByCover) work.startCover = D[3] / s;
  if (endByCover) work.endCover = D[2] / s;
  SetShapeCode(u"A2", 2);
  return true;
}

// Row 2 walks forward from the start cover through the lengths and needs no meet. Rows 0 and 1 fix
// V[2] on the line through P2 and work back to V[1] and V[0].
bool SolveType14(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 2)) return false;
  const ShapeValues v(work);
  const double s = v.s, h = v.h, d = v.d;
  const double* D = v.D;
  double* L = v.L;
  for (int i = 0; i < 4; ++i) L[i] *= s;
  L[3] -= 2.0 * h;
  OdGeVector3d x;
  OdGeVector3d u;
  OdGeVector3d along = P(1) - P(0);
  OdGeVector3d slope = P(2) - P(1);
  SafeUnitVector(x, along);
  SafeUnitVector(u, slope);
  const double off1 = AxisOffset(D[1], d);
  OdGePoint3d V[4];
  if (work.shapeRow == 2) {
    V[0] = P(0) + x * D[0] + u * off1;
    V[1] = V[0] + x * L[0];
    V[2] = V[1] + u * L[3] + x * L[1];
  } else {
    // The step x * D[0] only slides the point along the line that is met next, so both rows get
    // the same V[2]: with off1 = 30 and L[3] = 100 it is 130 from P2 along u.
    const OdGePoint3d through =
        work.shapeRow == 0 ? P(0) + x * D[0] + u * off1 + u * L[3] : P(0) + u * (off1 + L[3]);
    if (!MeetLines(P(1), u, through, x, V[2])) {
      ShowMessageById(5303, 48);
      return false;
    }
    V[1] = V[2] - x * L[1] - u * L[3];
    V[0] = work.shapeRow == 0 ? P(0) + x * D[0] + u * off1 : V[1] - x * L[0];
  }
  V[3] = V[2] + x * L[2];
  for (const OdGePoint3d& p : V) Append(p);
  AppendCover(-u, off1);
  AppendNoCover();
  AppendNoCover();
  if (work.shapeRow != 1) work.startCover = D[0] / s;
  SetShapeCode(u"T4", 12);
  return true;
}

// Takes the first two stored vertices of the definition unchanged and ignores later ones; the
// dimensions move no point and only go into the recorded covers.
bool SolveType200(BarDialogParams& work) {
  GlobalStruct& g = TheGlobalStruct();
  OdDbObjectId id;
  if (GetBarDefinitionIdByName(u"0", id, nullptr) != eOk) {
    DebugTrace(u"Error getting bar definition id");
    return false;
  }
  PvReoDbObjectPointer<YlRcBarDefinition> definition(id, OdDb::kForRead);
  if (definition.openStatus() != eOk) {
    DebugTrace(u"Cannot open object");
    return false;
  }
  YlRcBarVertexArray stored;
  definition.object()->getVertices(stored, nullptr, nullptr, nullptr, nullptr, nullptr);
  // A definition of fewer than two vertices has no bar to take.
  if (stored.length() < 2) return false;
  const double s = g.scaleFactor;
  const double* D = work.shapeDims;
  OdGeVector3d t = OdGeVector3d::kXAxis;
  t.rotateBy(D[12], OdGeVector3d::kZAxis);
  Append(stored.getAt(0)->point);
  Append(stored.getAt(1)->point);
  AppendCover(-t, AxisOffset(D[1], work.diameter));
  work.startCover = D[0] / s;
  work.endCover = D[2] / s;
  SetShapeCode(u"A1", 1);
  return true;
}
