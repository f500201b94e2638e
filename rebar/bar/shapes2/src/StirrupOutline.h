// What the stirrup generators share beyond the hub's routines: the picked outline read as a rectangle
// with the axis distances of its covers and its four standard corners, the sizes after the
// outer-dimension allowance, crossings that warn the user when lines do not meet, and the cover entries
// of sides that a row may or may not fit to the outline.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "BarDialogParams.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3dArray.h"  // before GlobalStruct.h, which uses it
#include "Ge/GeVector3d.h"
#include "ShapeHub.h"

namespace stirrup {

// Picked point i of the work area.
OdGePoint3d P(int i);
// The vertices, in order, to the work area.
void AppendVertices(std::initializer_list<OdGePoint3d> points);

// Size i of the record less `halves` half diameters when the values are outer dimensions, as a drawing
// length.
double Size(const ShapeValues& values, int i, int halves);

bool RowIn(int32_t row, std::initializer_list<int32_t> rows);

// The rectangle of a base line o-q and a point of the top side: u along the base, v across it towards the
// top, H the height of the top over the base, W the length of the base; a[i] the axis distance of cover i
// (covers 0 left, 1 bottom, 2 right, 3 top, 4 the top of a left part) and the standard corners of the bar
// axis inside it.
struct Outline {
  Outline(const ShapeValues& values, const OdGePoint3d& o, const OdGePoint3d& q, const OdGePoint3d& top);
  OdGeVector3d u;
  OdGeVector3d v;
  double H = 0.0;
  double W = 0.0;
  double a[5] = {};
  OdGePoint3d BL, BR, TL, TR;
};

// The unit normal of a side along `side` that points to the side of `inside`; zero for a zero side.
OdGeVector3d InwardNormal(const OdGeVector3d& side, const OdGeVector3d& inside);
// The unit vector of v, zero for a zero vector.
OdGeVector3d Unit(OdGeVector3d v);

// The crossing of the line through p along d with the line through q along e. When there is none the user
// is told that the shape cannot be made (text 5303) and the answer is false.
bool Meet(const OdGePoint3d& p, const OdGeVector3d& d, const OdGePoint3d& q, const OdGeVector3d& e,
          OdGePoint3d& result);
// Tells the user that a point of the shape does not exist (text 5303).
void WarnNoPoint();

// The corners of a bar on a four-point outline: P0 and P1 the bottom corners, P2 the top of the left side,
// P3 of the right side. The sides need not be square to the bottom; nL and nR are their unit normals into
// the outline. Rows: 0 all four sides; 1 the bottom left corner with A (the top left corner that far left
// of it), B (height), C (bottom width) and D (the top right corner that far right of the bottom right
// one); 2 the sides and B; 3 the left side, the top through P2 on the left and through P3 on the right,
// and C; 4 the left side, B, C, and the right side parallel to the picked one; 5 the left side, B, C and
// D; 6 the left side, the top through P2, C and D. `dFromLeft` measures D's line from the bottom left
// corner (C + D) instead of from the bottom right one. False, with the user told, when two lines do not
// meet.
struct SlopedCorners {
  OdGePoint3d BL, BR, TL, TR;
  OdGeVector3d nL, nR;
};
bool SlopedOutlineCorners(const Outline& o, int32_t row, double A, double B, double C, double D, bool dFromLeft,
                          SlopedCorners& c);

// The cover entry of a segment: the side's direction and axis distance where the row fits it to the
// outline, else the zero entry.
void Entry(bool fitted, const OdGeVector3d& direction, double axisDistance);

}  // namespace stirrup
