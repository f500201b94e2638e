/*
 * Defines the shared constants and the default tolerance, and computes the unit normal of a closed
 * polygon from its vertices.
 */
#include "Ge/GeGbl.h"

#include <cmath>

#include "Ge/GeCalculateNormal.h"
#include "Ge/GeMatrix2d.h"
#include "Ge/GeMatrix3d.h"

OdGeTol OdGeContext::gTol;

const OdGeVector2d OdGeVector2d::kIdentity(0.0, 0.0);
const OdGeVector2d OdGeVector2d::kXAxis(1.0, 0.0);
const OdGeVector2d OdGeVector2d::kYAxis(0.0, 1.0);
const OdGePoint2d OdGePoint2d::kOrigin(0.0, 0.0);

const OdGeVector3d OdGeVector3d::kIdentity(0.0, 0.0, 0.0);
const OdGeVector3d OdGeVector3d::kXAxis(1.0, 0.0, 0.0);
const OdGeVector3d OdGeVector3d::kYAxis(0.0, 1.0, 0.0);
const OdGeVector3d OdGeVector3d::kZAxis(0.0, 0.0, 1.0);
const OdGePoint3d OdGePoint3d::kOrigin(0.0, 0.0, 0.0);

const OdGeScale3d OdGeScale3d::kIdentity(1.0, 1.0, 1.0);
const OdGeMatrix2d OdGeMatrix2d::kIdentity;
const OdGeMatrix3d OdGeMatrix3d::kIdentity;

OdGe::ErrorCondition geCalculateNormal(const OdGePoint3dArray& points, OdGeVector3d* normal, const OdGeTol& tol) {
  const unsigned n = points.size();
  if (n < 3) return OdGe::kDegenerateGeometry;
  OdGeVector3d sum(0, 0, 0);
  for (unsigned i = 0; i < n; ++i) {
    const OdGePoint3d& a = points[i];
    const OdGePoint3d& b = points[(i + 1) % n];
    // Newell's method: each component gathers twice the area projected along that axis, so concave
    // outlines and collinear corners cause no trouble. The unit square (0,0), (1,0), (1,1), (0,1)
    // gives z = 2, pointing up for counterclockwise order.
    sum.x += (a.y - b.y) * (a.z + b.z);
    sum.y += (a.z - b.z) * (a.x + b.x);
    sum.z += (a.x - b.x) * (a.y + b.y);
  }
  const double length = sum.length();
  // Written as a negated test so that a NaN length is refused too.
  if (!(length > tol.equalVector())) return OdGe::kDegenerateGeometry;
  sum /= length;
  for (unsigned i = 1; i < n; ++i)
    if (std::fabs((points[i] - points[0]).dotProduct(sum)) > tol.equalPoint()) return OdGe::kNonCoplanarGeometry;
  if (normal) *normal = sum;
  return OdGe::kOk;
}
