// Shape type 9 (code "C3"): a symmetric cranked bar with a raised middle between two legs near P1P2.
#include "BarVectors.h"
#include "ShapeRows.h"
#include "ShapeTypesCranked.h"

using namespace shape_rows;

bool SolveType9(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 15)) return false;
  const ShapeValues values(work);
  const double s = values.s, h = values.h, d = values.d;
  const double* D = values.D;
  double* L = values.L;
  L[0] = (L[0] - h) * s;
  L[1] *= s;
  L[2] = (L[2] - 2.0 * h) * s;
  L[3] = (L[3] - h) * s;
  L[4] *= s;
  L[6] = (L[6] - h) * s;  // the angle L[5] stays as entered

  const int row = work.shapeRow;
  const OdGePoint3d P1 = Pick(0), P2 = Pick(1);
  // Rows that place the middle under the face through P3 (or write its cover) take y from P3; the others
  // turn x by +90 degrees.
  const bool fromP3 = Rows{0, 1, 4, 5}.has(row);
  OdGeVector3d x, y;
  double w = 0.0;
  if (fromP3) {
    const ShapeFrame f = StandardShapeFrame(P1, P2, Pick(2));
    x = f.x, y = f.y, w = f.w;
  } else {
    x = Unit(P2 - P1);
    OdGeVector3d n;
    y = Unit(PerpendicularVector(n, x));
  }
  const double t = AngleFromX(x, y) > kPi ? -1.0 : 1.0;
  const OdGeVector3d b1 = Turned(x, t * L[5]), b2 = Turned(x, t * (kPi - L[5]));
  // A middle of length L[3] centred on P1P2.
  if (Rows{3, 4, 5, 11, 12, 13, 14, 15}.has(row)) L[6] = (L[3] - P2.distanceTo(P1)) / 2.0;
  const double off0 = AxisOffset(D[0], d), off1 = AxisOffset(D[1], d);
  const double level = Rows{0, 1}.has(row) ? w - off1 : off0 + L[2];
  const OdGePoint3d legs = P1 + y * off0;  // a point of the legs' line B

  Meets meet;
  OdGePoint3d V[6];
  if (Rows{7, 10, 11, 14}.has(row)) {
    V[1] = P1 - x * (L[6] + L[1]) + y * off0;
    V[4] = P2 + x * (L[6] + L[1]) + y * off0;
    V[2] = meet(V[1] + x * L[1], y, V[1], b1);
    V[3] = meet(V[4] - x * L[1], y, V[4], b2);
  } else {
    V[2] = P1 - x * L[6] + y * level;
    // Row 2 measures both ends of the middle from P1.
    V[3] = (row == 2 ? P1 : P2) + x * L[6] + y * level;
    if (Rows{3, 6, 9, 13}.has(row)) {
      V[1] = meet(V[2] - x * L[1], y, legs, x);
      V[4] = meet(V[3] + x * L[1], y, legs, x);
    } else {
      V[1] = meet(V[2], b1, legs, x);
      V[4] = meet(V[3], b2, legs, x);
    }
  }
  if (meet.failed()) return false;
  // The leg and half of its slope together measure L[4].
  if (Rows{1, 2, 5, 9, 10, 13, 14, 15}.has(row)) L[0] = L[4] - V[2].distanceTo(V[1]) / 2.0;
  V[0] = V[1] - x * L[0];
  V[5] = V[4] + x * L[0];

  const Cover leg{-y, off0};
  AppendCovers({leg, {}, fromP3 ? Cover{y, off1} : Cover{}, {}, leg});
  AppendVertices(V, 6);
  SetShapeCode(u"C3", 7);
  return true;
}

namespace {
const Registration kSlots{{9, SolveType9}};
}  // namespace
