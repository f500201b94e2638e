// An affine transformation of space: a 4x4 matrix acting on column vectors (p' = M * p), the
// translation in the last column. M1 * M2 applies M2 first.
#pragma once

#include "Ge/GePoint3d.h"
#include "Ge/GeScale3d.h"

class OdGeLine3d;
class OdGePlanarEnt;

class ORVA_KIT_API OdGeMatrix3d {
public:
  constexpr OdGeMatrix3d() : entry{{1.0, 0.0, 0.0, 0.0}, {0.0, 1.0, 0.0, 0.0}, {0.0, 0.0, 1.0, 0.0}, {0.0, 0.0, 0.0, 1.0}} {}

  static const OdGeMatrix3d kIdentity;

  OdGeMatrix3d& setToIdentity() { return *this = OdGeMatrix3d(); }
  OdGeMatrix3d operator*(const OdGeMatrix3d& m) const;
  OdGeMatrix3d& operator*=(const OdGeMatrix3d& m);
  OdGeMatrix3d& preMultBy(const OdGeMatrix3d& left);
  OdGeMatrix3d& postMultBy(const OdGeMatrix3d& right);
  OdGeMatrix3d& setToProduct(const OdGeMatrix3d& a, const OdGeMatrix3d& b);

  // A singular matrix (determinant zero after scaling by its largest entry) throws
  // OdError(eDegenerateGeometry); the matrix is then left unchanged.
  OdGeMatrix3d& invert();
  OdGeMatrix3d inverse() const;
  // |det| <= tol.equalPoint().
  bool isSingular(const OdGeTol& tol = OdGeContext::gTol) const;
  OdGeMatrix3d& transposeIt();
  OdGeMatrix3d transpose() const;
  double det() const;
  bool isEqualTo(const OdGeMatrix3d& m, const OdGeTol& tol = OdGeContext::gTol) const;
  bool operator==(const OdGeMatrix3d& m) const { return isEqualTo(m); }
  bool operator!=(const OdGeMatrix3d& m) const { return !isEqualTo(m); }
  // The three axis columns are perpendicular and of one length (rotations, mirrorings, uniform scale).
  bool isUniScaledOrtho(const OdGeTol& tol = OdGeContext::gTol) const;
  // The three axis columns are perpendicular.
  bool isScaledOrtho(const OdGeTol& tol = OdGeContext::gTol) const;
  // The largest length of the three axis columns.
  double scale() const;
  // Scale factor of the 3x3 part that a uniform scaling would have: the cube root of |det|.
  double norm() const;

  OdGeMatrix3d& setTranslation(const OdGeVector3d& v) {
    entry[0][3] = v.x;
    entry[1][3] = v.y;
    entry[2][3] = v.z;
    return *this;
  }
  OdGeVector3d translation() const { return OdGeVector3d(entry[0][3], entry[1][3], entry[2][3]); }

  // The matrix whose columns are the axes and the origin: it maps world coordinates given in that
  // system to world points.
  OdGeMatrix3d& setCoordSystem(const OdGePoint3d& origin, const OdGeVector3d& xAxis, const OdGeVector3d& yAxis,
                               const OdGeVector3d& zAxis);
  void getCoordSystem(OdGePoint3d& origin, OdGeVector3d& xAxis, OdGeVector3d& yAxis, OdGeVector3d& zAxis) const;
  OdGePoint3d getCsOrigin() const { return OdGePoint3d(entry[0][3], entry[1][3], entry[2][3]); }
  OdGeVector3d getCsXAxis() const { return OdGeVector3d(entry[0][0], entry[1][0], entry[2][0]); }
  OdGeVector3d getCsYAxis() const { return OdGeVector3d(entry[0][1], entry[1][1], entry[2][1]); }
  OdGeVector3d getCsZAxis() const { return OdGeVector3d(entry[0][2], entry[1][2], entry[2][2]); }

  OdGeMatrix3d& setToTranslation(const OdGeVector3d& v) { return setToIdentity().setTranslation(v); }
  // Rotation by angle about the axis through center, counter-clockwise seen from the axis tip.
  // A zero-length axis throws OdError(eDegenerateGeometry).
  OdGeMatrix3d& setToRotation(double angle, const OdGeVector3d& axis, const OdGePoint3d& center = OdGePoint3d::kOrigin);
  OdGeMatrix3d& setToScaling(double scale, const OdGePoint3d& center = OdGePoint3d::kOrigin);
  OdGeMatrix3d& setToScaling(const OdGeScale3d& scale, const OdGePoint3d& center = OdGePoint3d::kOrigin);
  OdGeMatrix3d& setToMirroring(const OdGePlanarEnt& plane);
  OdGeMatrix3d& setToMirroring(const OdGePoint3d& point);
  OdGeMatrix3d& setToMirroring(const OdGeLine3d& line);
  // Parallel projection onto the plane along dir (dir parallel to the plane throws).
  OdGeMatrix3d& setToProjection(const OdGePlanarEnt& plane, const OdGeVector3d& dir);
  // Maps the from-frame onto the to-frame: fromOrigin goes to toOrigin and each from-axis to the
  // matching to-axis, = toCoordSystem * inverse(fromCoordSystem). The axes need not be unit or
  // perpendicular; a from-frame whose axes are linearly dependent throws OdError(eDegenerateGeometry).
  OdGeMatrix3d& setToAlignCoordSys(const OdGePoint3d& fromOrigin, const OdGeVector3d& fromXAxis,
                                   const OdGeVector3d& fromYAxis, const OdGeVector3d& fromZAxis,
                                   const OdGePoint3d& toOrigin, const OdGeVector3d& toXAxis,
                                   const OdGeVector3d& toYAxis, const OdGeVector3d& toZAxis);
  // Plane systems: the plane's frame is (origin, first axis, second axis, normal). For a bare normal
  // the origin is the world origin and the first axis is normal.perpVector() (arbitrary-axis rule),
  // the second normal x first. planeToWorld maps plane coordinates to world; worldToPlane inverts it.
  // A zero normal throws OdError(eDegenerateGeometry).
  OdGeMatrix3d& setToPlaneToWorld(const OdGeVector3d& normal);
  OdGeMatrix3d& setToPlaneToWorld(const OdGePlanarEnt& plane);
  OdGeMatrix3d& setToWorldToPlane(const OdGeVector3d& normal);
  OdGeMatrix3d& setToWorldToPlane(const OdGePlanarEnt& plane);

  static OdGeMatrix3d translation(const OdGeVector3d& v) { return OdGeMatrix3d().setToTranslation(v); }
  static OdGeMatrix3d rotation(double angle, const OdGeVector3d& axis, const OdGePoint3d& center = OdGePoint3d::kOrigin);
  static OdGeMatrix3d scaling(double scale, const OdGePoint3d& center = OdGePoint3d::kOrigin);
  static OdGeMatrix3d scaling(const OdGeScale3d& scale, const OdGePoint3d& center = OdGePoint3d::kOrigin);
  static OdGeMatrix3d mirroring(const OdGePlanarEnt& plane);
  static OdGeMatrix3d mirroring(const OdGePoint3d& point);
  static OdGeMatrix3d mirroring(const OdGeLine3d& line);
  static OdGeMatrix3d projection(const OdGePlanarEnt& plane, const OdGeVector3d& dir);
  static OdGeMatrix3d alignCoordSys(const OdGePoint3d& fromOrigin, const OdGeVector3d& fromXAxis,
                                    const OdGeVector3d& fromYAxis, const OdGeVector3d& fromZAxis,
                                    const OdGePoint3d& toOrigin, const OdGeVector3d& toXAxis,
                                    const OdGeVector3d& toYAxis, const OdGeVector3d& toZAxis);
  static OdGeMatrix3d planeToWorld(const OdGeVector3d& normal);
  static OdGeMatrix3d planeToWorld(const OdGePlanarEnt& plane);
  static OdGeMatrix3d worldToPlane(const OdGeVector3d& normal);
  static OdGeMatrix3d worldToPlane(const OdGePlanarEnt& plane);

  double operator()(unsigned int row, unsigned int column) const { return entry[row][column]; }
  double& operator()(unsigned int row, unsigned int column) { return entry[row][column]; }

  double entry[4][4];
};

// ---- the products of points and vectors, here where the matrix is complete ----

inline OdGeVector3d& OdGeVector3d::setToProduct(const OdGeMatrix3d& m, const OdGeVector3d& v) {
  const double xx = m.entry[0][0] * v.x + m.entry[0][1] * v.y + m.entry[0][2] * v.z;
  const double yy = m.entry[1][0] * v.x + m.entry[1][1] * v.y + m.entry[1][2] * v.z;
  const double zz = m.entry[2][0] * v.x + m.entry[2][1] * v.y + m.entry[2][2] * v.z;
  return set(xx, yy, zz);
}
inline OdGeVector3d& OdGeVector3d::transformBy(const OdGeMatrix3d& m) { return setToProduct(m, *this); }
inline OdGeVector3d operator*(const OdGeMatrix3d& m, const OdGeVector3d& v) { return OdGeVector3d().setToProduct(m, v); }
inline OdGePoint3d OdGeVector3d::asPoint() const { return OdGePoint3d(x, y, z); }

inline OdGePoint3d& OdGePoint3d::setToProduct(const OdGeMatrix3d& m, const OdGePoint3d& p) {
  const double xx = m.entry[0][0] * p.x + m.entry[0][1] * p.y + m.entry[0][2] * p.z + m.entry[0][3];
  const double yy = m.entry[1][0] * p.x + m.entry[1][1] * p.y + m.entry[1][2] * p.z + m.entry[1][3];
  const double zz = m.entry[2][0] * p.x + m.entry[2][1] * p.y + m.entry[2][2] * p.z + m.entry[2][3];
  const double w = m.entry[3][0] * p.x + m.entry[3][1] * p.y + m.entry[3][2] * p.z + m.entry[3][3];
  if (w == 1.0) return set(xx, yy, zz);
  return setHomogeneous(xx, yy, zz, w);
}
inline OdGePoint3d& OdGePoint3d::transformBy(const OdGeMatrix3d& m) { return setToProduct(m, *this); }
inline OdGePoint3d operator*(const OdGeMatrix3d& m, const OdGePoint3d& p) { return OdGePoint3d().setToProduct(m, p); }
