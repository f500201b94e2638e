// The slots of the bent catalogue bars and the few pieces of geometry they share.
#include "ShapeTypesBent.h"

#include "BarGeometry.h"
#include "BarVectors.h"
#include "Ge/GeVector3dArray.h"
#include "GlobalStruct.h"
#include "PvReoBarMessages.h"
#include "ShapeHub.h"

namespace {

// The hub's table holds the first catalogue types; these join it when the module is loaded.
const bool registered = [] {
  SetShapeGenerator(10, SolveType10);
  SetShapeGenerator(11, SolveType11);
  SetShapeGenerator(12, SolveType12);
  SetShapeGenerator(13, SolveType13);
  SetShapeGenerator(15, SolveType15);
  SetShapeGenerator(16, SolveType16);
  SetShapeGenerator(17, SolveType17);
  SetShapeGenerator(18, SolveType18);
  SetShapeGenerator(19, SolveType19);
  SetShapeGenerator(20, SolveType20);
  return true;
}();

}  // namespace

OdGePoint3d RefPoint(int i) { return TheGlobalStruct().refPoints[i]; }

void AppendVertices(const OdGePoint3d* points, int count) {
  GlobalStruct& g = TheGlobalStruct();
  for (int i = 0; i < count; ++i) g.vertices.append(points[i]);
}

bool MeetOrWarn(const OdGePoint3d& p, const OdGeVector3d& u, const OdGePoint3d& q, const OdGeVector3d& v,
                OdGePoint3d& result) {
  if (MeetLines(p, u, q, v, result)) return true;
  ShowMessageById(5303, 48);
  return false;
}

OdGeVector3d UnitOf(OdGeVector3d v) {
  OdGeVector3d unit;
  return SafeUnitVector(unit, v);
}

OdGeVector3d UnitPerpendicular(const OdGeVector3d& v) {
  OdGeVector3d turned;
  PerpendicularVector(turned, v);
  return UnitOf(turned);
}

double LengthAlong(const OdGeVector3d& v, const OdGeVector3d& direction) {
  // A zero direction (coincident picks) has nothing to project onto.
  if (direction.isZeroLength()) return 0.0;
  return ProjectVectorOnto(v, direction).length();
}

bool RowIn(int32_t row, std::initializer_list<int32_t> rows) {
  for (int32_t r : rows)
    if (r == row) return true;
  return false;
}

void AppendCoverIf(bool covered, const OdGeVector3d& direction, double distance) {
  if (covered)
    AppendCover(direction, distance);
  else
    AppendNoCover();
}
