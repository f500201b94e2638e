// The pieces of a dimension as its kinds build them: lines, arcs, arrowheads and the text, with the
// variables in force (DIMSCALE scales the sizes).
#pragma once

#include "DbDimension.h"

struct OdDbDimension::Pieces {
  Pieces(const OdDbDimension& dimension, OdRxObjectPtrArray& pieces);
  void line(const OdGePoint3d& a, const OdGePoint3d& b, const OdCmColor& colour);
  void arc(const OdGePoint3d& center, double radius, double start, double end);
  // which: 1 or 2 (the dimension's arrows), 0 (the leader's, DIMLDRBLK).
  void arrow(const OdGePoint3d& tip, const OdGeVector3d& outward, int which);
  void text(const OdGePoint3d& at);
  void linear(const OdGePoint3d& p1, const OdGePoint3d& p2, const OdGePoint3d& a, const OdGePoint3d& b,
              OdGePoint3d& textAt);
  void angular(const OdGePoint3d& center, const OdGeVector3d& ray1, double length1, const OdGeVector3d& ray2,
               double length2, double radius, OdGePoint3d& textAt);
  void centerMark(const OdGePoint3d& center, double circleRadius);

  const OdDbDimension& d;
  OdRxObjectPtrArray& out;
  const double s;  // DIMSCALE (1 when not above 0)
  OdGeVector3d textDirection;  // along the dimension line; zero: horizontal
};
