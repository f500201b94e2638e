/*
 * Supplies small vector helpers that tolerate degenerate picks, and passes finished covers and
 * vertices to the shared GlobalStruct in the order given. Meets keeps a failure flag across calls,
 * so a generator can chain constructions and test failed() once at the end.
 */
#include "ShapeRows.h"

#include "BarVectors.h"
#include "PvReoBarMessages.h"

namespace shape_rows {

OdGePoint3d Pick(int i) { return TheGlobalStruct().refPoints[i]; }

OdGeVector3d Unit(OdGeVector3d v) {
  OdGeVector3d out;
  return SafeUnitVector(out, v);
}

OdGeVector3d Turned(OdGeVector3d v, double angle) { return v.rotateBy(angle, OdGeVector3d::kZAxis); }

// The length of onto cancels out: (3,4) onto (2,0) has square 4 and dot product 6, giving (3,0).
OdGeVector3d Projected(const OdGeVector3d& v, const OdGeVector3d& onto) {
  const double square = onto.dotProduct(onto);
  return square == 0.0 ? OdGeVector3d() : onto * (onto.dotProduct(v) / square);
}

double AngleFromX(const OdGeVector3d& x, const OdGeVector3d& y) { return x.angleTo(y, OdGeVector3d::kZAxis); }

OdGePoint3d Meets::operator()(const OdGePoint3d& p, const OdGeVector3d& u, const OdGePoint3d& q,
                              const OdGeVector3d& v) {
  OdGePoint3d result;
  if (m_failed) return result;
  if (!MeetLines(p, u, q, v, result)) {
    m_failed = true;
    ShowMessageById(5303, 48);
    return OdGePoint3d();
  }
  return result;
}

void AppendCovers(std::initializer_list<Cover> covers) {
  for (const Cover& c : covers) AppendCover(c.direction, c.distance);
}

void AppendVertices(const OdGePoint3d* points, int count) {
  GlobalStruct& g = TheGlobalStruct();
  for (int i = 0; i < count; ++i) g.vertices.append(points[i]);
}

}  // namespace shape_rows
