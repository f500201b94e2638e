// Shape types 3 (open U) and 4 (U with a flange at the top of each leg) in the section of the standard
// frame: bottom face P1P2, side faces through P1 and P2, top face through P3.
#include "CallFunctions.h"
#include "ShapeRows.h"
#include "ShapeTypesCranked.h"

using namespace shape_rows;

namespace {

// How a row of type 3 places the ends of its legs and the far bottom corner.
enum class Leg3 { Cover, Length, TopAbove };
struct Row3 {
  Leg3 start;       // V0: D[3] under the top face, or the first leg's length
  bool cornerByCover;  // V2: at the cover of the side face through P2, or the bottom's length
  Leg3 end;         // V3: D[3] under the top face, the second leg's length, or D[3] under the top from V2
};
constexpr Row3 kRows3[] = {
    {Leg3::Cover, true, Leg3::Cover},   {Leg3::Length, false, Leg3::Length},
    {Leg3::Length, true, Leg3::Cover},  {Leg3::Cover, true, Leg3::Length},
    {Leg3::Length, true, Leg3::Length}, {Leg3::Cover, false, Leg3::TopAbove},
    {Leg3::Length, false, Leg3::TopAbove}, {Leg3::Cover, false, Leg3::Length},
};

// How a row of type 4 places the top of the first leg, the far bottom corner and the top of the second
// leg, and which entered values it then clears.
enum class Top4 { Cover, Length, FromBottom };
struct Row4 {
  Top4 first;          // V1: under the top face, or the first leg's length
  bool cornerByCover;  // V3: at the cover of the side face through P2, or the bottom's length
  Top4 second;         // V4: under the top face, the second leg's length, or under the top at V2 + L[2]
  bool clearL1, clearL3, clearD2, clearD3;
};
constexpr Row4 kRows4[] = {
    {Top4::Cover, true, Top4::Cover, true, true, false, false},
    {Top4::Length, false, Top4::Length, false, false, true, false},
    {Top4::Length, true, Top4::Cover, false, true, false, false},
    {Top4::Cover, true, Top4::Length, true, false, false, false},
    {Top4::Length, true, Top4::Length, false, false, false, true},
    {Top4::Cover, false, Top4::FromBottom, true, true, true, false},
    {Top4::Length, false, Top4::FromBottom, false, true, true, false},
    {Top4::Cover, false, Top4::Length, true, false, true, false},
};

}  // namespace

bool SolveType3(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 7)) return false;
  const ShapeValues v(work);
  const double s = v.s, h = v.h, d = v.d;
  const double* D = v.D;
  double* L = v.L;
  L[0] = (L[0] - h) * s;
  L[1] = (L[1] - 2.0 * h) * s;
  L[2] = (L[2] - h) * s;
  const ShapeFrame f = StandardShapeFrame(Pick(0), Pick(1), Pick(2));
  const double off0 = AxisOffset(D[0], d), off1 = AxisOffset(D[1], d), off2 = AxisOffset(D[2], d);
  const OdGePoint3d P1 = Pick(0), P2 = Pick(1);
  const Row3& row = kRows3[work.shapeRow];

  OdGePoint3d V[4];
  V[1] = P1 + f.x * off0 + f.y * off1;
  V[0] = row.start == Leg3::Cover ? P1 + f.x * off0 + f.y * (f.w - D[3]) : V[1] + f.y * L[0];
  V[2] = row.cornerByCover ? P2 - f.x * off2 + f.y * off1 : V[1] + f.x * L[1];
  switch (row.end) {
    case Leg3::Cover: V[3] = P2 - f.x * off2 + f.y * (f.w - D[3]); break;
    case Leg3::Length: V[3] = V[2] + f.y * L[2]; break;
    case Leg3::TopAbove: V[3] = V[2] + f.y * (f.w - off1 - D[3]); break;
  }
  AppendVertices(V, 4);
  AppendCovers({{-f.x, off0}, {-f.y, off1}, row.cornerByCover ? Cover{f.x, off2} : Cover{}});
  if (row.start == Leg3::Cover) work.startCover = D[3] / s;
  if (row.end != Leg3::Length) work.endCover = D[3] / s;
  SetShapeCode(u"A3", 3);
  return true;
}

bool SolveType4(BarDialogParams& work) {
  if (!ShapeRowInRange(work, 7)) return false;
  const ShapeValues v(work);
  const double s = v.s, h = v.h, d = v.d;
  double* D = work.shapeDims;
  double* L = v.L;
  L[0] = (L[0] - h) * s;
  L[1] = (L[1] - 2.0 * h) * s;
  L[2] = (L[2] - 2.0 * h) * s;
  L[3] = (L[3] - 2.0 * h) * s;
  L[4] = (L[4] - h) * s;
  const ShapeFrame f = StandardShapeFrame(Pick(0), Pick(1), Pick(2));
  const double off0 = AxisOffset(D[0], d), off1 = AxisOffset(D[1], d), off2 = AxisOffset(D[2], d);
  const double top = f.w - AxisOffset(D[3], d);
  const OdGePoint3d P1 = Pick(0), P2 = Pick(1);
  const Row4& row = kRows4[work.shapeRow];

  OdGePoint3d V[6];
  V[2] = P1 + f.x * off0 + f.y * off1;
  V[1] = row.first == Top4::Cover ? P1 + f.x * off0 + f.y * top : V[2] + f.y * L[1];
  V[3] = row.cornerByCover ? P2 - f.x * off2 + f.y * off1 : V[2] + f.x * L[2];
  switch (row.second) {
    case Top4::Cover: V[4] = P2 - f.x * off2 + f.y * top; break;
    case Top4::Length: V[4] = V[3] + f.y * L[3]; break;
    case Top4::FromBottom: V[4] = P1 + f.x * (off0 + L[2]) + f.y * top; break;
  }
  V[0] = V[1] + f.x * L[0];
  V[5] = V[4] - f.x * L[4];
  if (row.clearL1) L[1] = 0.0;
  if (row.clearL3) L[3] = 0.0;
  if (row.clearD2) D[2] = 0.0;
  if (row.clearD3) D[3] = 0.0;

  // A flange lying on the top face (its leg not given by length) carries the top cover; so does a leg of
  // length 0, which the exact comparisons keep.
  AppendVertices(V, 6);
  AppendCovers({L[1] == 0.0 ? Cover{f.y, AxisOffset(D[3], d)} : Cover{},
                {-f.x, off0},
                {-f.y, off1},
                D[2] != 0.0 ? Cover{f.x, AxisOffset(D[2], d)} : Cover{},
                L[3] == 0.0 ? Cover{f.y, AxisOffset(D[3], d)} : Cover{}});
  SetShapeCode(u"A4", 4);
  // Flanges that reach or pass each other.
  if (V[0].distanceTo(V[1]) + V[4].distanceTo(V[5]) >= V[2].distanceTo(V[3])) {
    CallMsgBoxById(6400, 48);
    return false;
  }
  return true;
}

namespace {
const Registration kSlots{{3, SolveType3}, {4, SolveType4}};
}  // namespace
