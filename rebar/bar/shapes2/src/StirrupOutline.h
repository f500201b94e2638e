// What the stirrup generators share beyond the hub's routines: the picked outline read as a rectangle
// with the axis distances of its covers and its four standard corners, the sizes after the
// outer-dimension allowance, crossings that warn the user when lines do not meet, and the cover entries
// of sides that a row may or may not fit to the outline.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "BarDialogParams.h"
#include "Ge/GePoint3d.h"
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

// The cover entry of a segment: the side's direction and axis distance where the row fits it to the
// outline, else the zero entry.
void Entry(bool fitted, const OdGeVector3d& direction, double axisDistance);

}  // namespace stirrup
