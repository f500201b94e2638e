/*
 * Projects a bar outline from space onto the drawing plane for a view given by elevation and
 * azimuth. The view rotation is combined with a base matrix, then points are transformed and
 * flattened to z = 0 and arcs are replaced by projected records. Fillets at the bends are worked
 * out from the points in space, so they have to be found before the shared projection step
 * overwrites those points. The axis builders produce world-to-local matrices from segment
 * directions.
 */
#include "SpatialProjection.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "Ge/GeCircArc3d.h"
#include "OdError.h"
#include "SchemeAngles.h"
#include "SpatialArcData.h"
#include "UnitsAndInputs.h"

namespace {
constexpr double kPi = 3.141592653589793;

// Shorter vectors have no dependable direction and are not used as axes.
bool Counts(const OdGeVector3d& v) { return v.length() > 1e-6; }

void SetWorldToLocal(OdGeMatrix3d& matrix, const OdGeVector3d& x, const OdGeVector3d& y, const OdGeVector3d& z) {
  matrix.setCoordSystem(OdGePoint3d::kOrigin, x, y, z);
  // The coordinate system maps local to world. Transposing inverts it, which holds for
  // perpendicular unit axes and an origin at zero.
  matrix.transposeIt();
}

OdGePoint3d Flat(OdGePoint3d p) {
  p.z = 0.0;
  return p;
}
OdGeVector3d Flat(OdGeVector3d v) {
  v.z = 0.0;
  return v;
}

// Everything but the fillet items: the matrix, the points, the bulges and the arcs.
void Project(const OdGeMatrix3d& m, OdGePoint3dArray& points, OdArray<double>& bulges, OdArray<OdGeCircArc3d*>& arcs,
             OdArray<SpatialArcData*>& projected, bool& mirror) {
  // The sign of the plan part tells whether the XY plane is seen from behind. A half turn about X,
  // with diagonal (1, -1, -1), sets mirror although its full determinant is +1, so the bulges
  // below keep their sign.
  mirror = m.entry[0][0] * m.entry[1][1] - m.entry[1][0] * m.entry[0][1] < 0.0;
  for (OdGePoint3d& p : points) p = Flat(p.transformBy(m));
  if (m.det() < 0.0)
    for (double& b : bulges) b = -b;
  for (OdGeCircArc3d* arc : arcs) {
    SpatialArcData* record = nullptr;
    if (arc) {
      try {
        arc->transformBy(m);
        record = new (std::nothrow) SpatialArcData;
        if (record) record->fromProjectedArc(*arc);
      } catch (const OdError&) {
        delete record;
        record = nullptr;
      }
    }
    // A null is appended too when an arc is missing or fails, so that entry i still belongs to arc
    // i. The source arcs are owned here: each is freed and the list emptied.
    projected.append(record);
    delete arc;
  }
  arcs.clear();
}

OdGeMatrix3d ProjectionOf(const OdGeMatrix3d& base, double elevation, double azimuth) {
  OdGeMatrix3d m;
  ProjectionMatrix(base, elevation, azimuth, m);
  return m;
}
}  // namespace

void SpatialOrientationMatrix(int32_t shape, const OdGePoint3dArray& points, OdGeMatrix3d& matrix) {
  // Set first, so that too few points, another shape or unusable directions leave the identity.
  matrix.setToIdentity();
  if (points.size() < 5) return;
  const OdGeVector3d d10 = points[1] - points[0], d21 = points[2] - points[1], d32 = points[3] - points[2];
  switch (shape) {
    case 37: BuildAxesMatrix(matrix, d32, d10, d21); break;
    case 42:
    case 48:
    case 51: BuildAxesMatrix(matrix, d32, d21, d10); break;
    case 54:
    case 57: BuildAxesMatrixFromY(matrix, d10, d32, d21); break;
    default: break;
  }
}

// Two usable directions are enough. The first usable pair, in the order x-y, x-z, y-z, is kept,
// and the remaining axis is recomputed as the right-handed cross product whatever was passed for
// it. With fewer than two it returns false and leaves the matrix alone.
bool BuildAxesMatrix(OdGeMatrix3d& matrix, OdGeVector3d x, OdGeVector3d y, OdGeVector3d z) {
  if (Counts(x) && Counts(y)) {
    x.normalize();
    y.normalize();
    z = x.crossProduct(y);
  } else if (Counts(x) && Counts(z)) {
    x.normalize();
    z.normalize();
    y = z.crossProduct(x);
  } else if (Counts(y) && Counts(z)) {
    y.normalize();
    z.normalize();
    x = y.crossProduct(z);
  } else {
    return false;
  }
  SetWorldToLocal(matrix, x, y, z);
  return true;
}

bool BuildAxesMatrixFromY(OdGeMatrix3d& matrix, OdGeVector3d x, OdGeVector3d y, OdGeVector3d z) {
  if (!Counts(y)) return false;
  y.normalize();
  if (Counts(x)) {
    x.normalize();
    z = x.crossProduct(y);
  } else {
    // Without a usable x, the z passed in serves to choose between two world axes and is not used
    // itself.
    z = std::fabs(z.z) > 1e-6 ? OdGeVector3d::kZAxis : OdGeVector3d::kYAxis;
    x = y.crossProduct(z);
  }
  SetWorldToLocal(matrix, x, y, z);
  return true;
}

void ProjectionMatrix(const OdGeMatrix3d& base, double elevation, double azimuth, OdGeMatrix3d& matrix) {
  const OdGeVector3d q(std::cos(elevation) * std::cos(azimuth), std::cos(elevation) * std::sin(azimuth),
                       std::sin(elevation));
  // For a view straight along Z there is no horizontal axis to turn about. The matrix passed in is
  // then multiplied with base as it stands, so it must hold a valid value on entry.
  if (!q.isParallelTo(OdGeVector3d::kZAxis)) {
    const OdGeVector3d p = q.crossProduct(OdGeVector3d::kZAxis).normal();
    const double d = q.angleTo(OdGeVector3d::kZAxis, p);
    // The first turn brings the view direction onto Z; the second, 270 degrees less the azimuth,
    // makes the world's Z point up the drawing.
    matrix = OdGeMatrix3d::rotation(4.71238898038469 - azimuth, OdGeVector3d::kZAxis) * OdGeMatrix3d::rotation(d, p);
  }
  matrix = matrix * base;
}

void ProjectSchemeGeometry(const OdGeMatrix3d& base, double elevation, double azimuth, OdGePoint3dArray& points,
                           OdArray<double>& bulges, OdArray<OdGeCircArc3d*>& arcs,
                           OdArray<SpatialArcData*>& projected, bool& mirror) {
  Project(ProjectionOf(base, elevation, azimuth), points, bulges, arcs, projected, mirror);
}

void ProjectSpatialScheme(const OdGeMatrix3d& base, double elevation, double azimuth, double scale,
                          OdGePoint3dArray& points, OdArray<double>& bulges, const OdArray<int32_t>& kinds,
                          const OdArray<double>& radii, OdArray<OdGeCircArc3d*>& arcs,
                          OdArray<SpatialArcData*>& projected, OdArray<FilletItem>& fillets, bool& mirror) {
  const OdGeMatrix3d m = ProjectionOf(base, elevation, azimuth);
  const unsigned n = points.size();
  if (n > 2) {
    UnitsAndInputs units;
    const double unitFactor = units.getUnitFactor();
    OdGeTol tol;
    SetScaledTolerance(tol, unitFactor);
    auto kind = [&](unsigned i) { return i < kinds.size() ? kinds[i] : 0; };
    // Inner points only, since a bend needs a segment on both sides; radii[i - 1] belongs to point
    // i.
    for (unsigned i = 1; i + 1 < n && i - 1 < radii.size(); ++i) {
      if (kind(i) == 2 || kind(i - 1) == 2) continue;
      double u = radii[i - 1] * scale * unitFactor;
      const OdGeVector3d d = points[i - 1] - points[i], e = points[i + 1] - points[i];
      const OdGeVector3d normal = d.crossProduct(e);
      // The tangent length of the bend; collinear segments keep the radius.
      if (!normal.isZeroLength()) u *= std::tan(std::fabs((d.angleTo(e, normal) - kPi) / 2.0));
      if (d.isZeroLength() || e.isZeroLength()) continue;
      const OdGeVector3d ud = d.normal(), ue = e.normal();
      // Measured in space, where the radius is true, and then projected. The cut stops at the far
      // end of a segment shorter than it.
      const OdGePoint3d start = Flat((points[i] + ud * std::min(u, d.length())).transformBy(m));
      const OdGePoint3d end = Flat((points[i] + ue * std::min(u, e.length())).transformBy(m));
      double bulge = 0.0;
      if (ProjectedBendBulge(start, Flat(OdGeVector3d(ud).transformBy(m)), end, Flat(OdGeVector3d(ue).transformBy(m)),
                             tol, bulge))
        fillets.append(FilletItem{static_cast<int32_t>(i), start, end, bulge});
    }
  }
  Project(m, points, bulges, arcs, projected, mirror);
}

bool ProjectedBendBulge(const OdGePoint3d& start, const OdGeVector3d& startDirection, const OdGePoint3d& end,
                        const OdGeVector3d& endDirection, const OdGeTol& tol, double& bulge) {
  const OdGeVector3d c = end - start;
  if (c.isZeroLength(tol) || startDirection.isZeroLength(tol) || endDirection.isZeroLength(tol)) return false;
  // The chord along +Y: the start at (0, -k), the end at (0, k).
  const double turn = c.angleTo(OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
  OdGeVector3d r = OdGeVector3d(startDirection).rotateBy(turn, OdGeVector3d::kZAxis);
  OdGeVector3d s = OdGeVector3d(endDirection).rotateBy(turn, OdGeVector3d::kZAxis);
  const double k = c.length() / 2.0;
  if (!(r.x * s.x > 0.0) || r.isParallelTo(s, tol) || std::fabs(r.y + s.y) < tol.equalPoint()) return false;
  const double x0 = std::fabs(k * (r.x - s.x) / (r.y + s.y));
  // The circle about (x0, 0) passes through both chord ends, and its height over half the chord is
  // the bulge. With k = 3 and x0 = 4, rho is 5 and the bulge 1/3; it is never negative.
  const double rho = std::sqrt(x0 * x0 + k * k);
  bulge = std::fabs((rho - x0) / k);
  return true;
}
