// Affine transformations of the plane and of space.
#include <algorithm>
#include <cmath>

#include "Ge/GeLine3d.h"
#include "Ge/GeMatrix2d.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePlanarEnt.h"
#include "GeInternal.h"

using odge::fail;

namespace {

// In-place Gauss-Jordan inversion with partial pivoting of an n x n row-major matrix. A pivot that
// is zero relative to the largest entry means the matrix is singular: false, a unchanged.
template <int N>
bool invertInPlace(double (&a)[N][N]) {
  // The elimination runs on copies, m being reduced to the identity while inv turns into the
  // inverse. That is what leaves a intact when a pivot fails half way.
  double m[N][N], inv[N][N];
  double big = 0.0;
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N; ++j) {
      m[i][j] = a[i][j];
      inv[i][j] = (i == j) ? 1.0 : 0.0;
      big = std::max(big, std::fabs(a[i][j]));
    }
  if (big == 0.0 || !std::isfinite(big)) return false;
  // The bound grows with the largest entry, offsets included. An offset of 1e15 makes it 10, so a
  // linear part with unit pivots is refused; OdGeMatrix3d::invert() then falls back on
  // invertAffine().
  const double eps = big * 1e-14;
  for (int c = 0; c < N; ++c) {
    int p = c;
    // Taking the largest entry left in the column as pivot keeps the row factors at or below 1 for
    // the rows beneath, which limits rounding error.
    for (int r = c + 1; r < N; ++r)
      if (std::fabs(m[r][c]) > std::fabs(m[p][c])) p = r;
    if (std::fabs(m[p][c]) <= eps) return false;
    if (p != c)
      for (int j = 0; j < N; ++j) {
        std::swap(m[p][j], m[c][j]);
        std::swap(inv[p][j], inv[c][j]);
      }
    // A copy is needed because the loop turns m[c][c] itself into 1 at j == c.
    const double d = m[c][c];
    for (int j = 0; j < N; ++j) {
      m[c][j] /= d;
      inv[c][j] /= d;
    }
    for (int r = 0; r < N; ++r) {
      if (r == c || m[r][c] == 0.0) continue;
      // Copied for the same reason: the loop clears m[r][c] on its way through the row.
      const double f = m[r][c];
      for (int j = 0; j < N; ++j) {
        m[r][j] -= f * m[c][j];
        inv[r][j] -= f * inv[c][j];
      }
    }
  }
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N; ++j) a[i][j] = inv[i][j];
  return true;
}

// A pure translation (the rest exactly the identity, the offsets finite and well below the singularity
// bound of invertInPlace) inverts to the negated offsets; the elimination would give the very same numbers
// (0 - t, never -0), so the answers do not depend on which path ran. False leaves a unchanged.
bool invertTranslation(double (&a)[4][4]) {
  // Covers the three linear columns of all four rows, so a bottom row other than 0, 0, 0 is
  // refused here as well.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j)
      if (a[i][j] != (i == j ? 1.0 : 0.0)) return false;
  if (a[3][3] != 1.0) return false;
  // The negated comparison turns NaN away. Below 1e13 the bound of invertInPlace stays under 0.1,
  // so the unit pivots would have passed there too.
  for (int i = 0; i < 3; ++i)
    if (!(std::fabs(a[i][3]) < 1e13)) return false;
  double t[3];
  // The offsets are saved before the next loop resets the whole matrix.
  for (int i = 0; i < 3; ++i) t[i] = 0.0 - a[i][3];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) a[i][j] = (i == j) ? 1.0 : 0.0;
  for (int i = 0; i < 3; ++i) a[i][3] = t[i];
  return true;
}

// Reduces a copy to triangular form and multiplies the pivots. Each row swap flips the sign: the
// rows (0,1), (1,0) need one swap and give -1. Only an exactly zero pivot ends it early;
// tolerances are left to the callers.
template <int N>
double determinant(const double (&a)[N][N]) {
  double m[N][N];
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N; ++j) m[i][j] = a[i][j];
  double det = 1.0;
  for (int c = 0; c < N; ++c) {
    int p = c;
    for (int r = c + 1; r < N; ++r)
      if (std::fabs(m[r][c]) > std::fabs(m[p][c])) p = r;
    if (m[p][c] == 0.0) return 0.0;
    if (p != c) {
      for (int j = 0; j < N; ++j) std::swap(m[p][j], m[c][j]);
      det = -det;
    }
    det *= m[c][c];
    for (int r = c + 1; r < N; ++r) {
      const double f = m[r][c] / m[c][c];
      for (int j = c; j < N; ++j) m[r][j] -= f * m[c][j];
    }
  }
  return det;
}

// out must not be a or b. Each entry sums its products from 0 in the order k = 0..N-1; the rows of b
// are walked whole, so the compiler can take several entries of a row at once.
template <int N>
void multiplyInto(double (&out)[N][N], const double (&a)[N][N], const double (&b)[N][N]) {
  for (int i = 0; i < N; ++i) {
    for (int j = 0; j < N; ++j) out[i][j] = 0.0;
    for (int k = 0; k < N; ++k) {
      const double f = a[i][k];
      for (int j = 0; j < N; ++j) out[i][j] += f * b[k][j];
    }
  }
}

// Goes through a temporary, so out may be the same array as a or b. preMultBy() and postMultBy()
// depend on this, since they write to the entries they read.
template <int N>
void multiply(double (&out)[N][N], const double (&a)[N][N], const double (&b)[N][N]) {
  double r[N][N];
  multiplyInto(r, a, b);
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N; ++j) out[i][j] = r[i][j];
}

}  // namespace

// ---- OdGeMatrix2d ----

OdGeMatrix2d& OdGeMatrix2d::setToIdentity() { return *this = OdGeMatrix2d(); }

// Offsets sit in the last column and points are multiplied from the right, so the product applies
// m first and this matrix second. The result is a fresh object, which lets multiplyInto write to
// it directly.
OdGeMatrix2d OdGeMatrix2d::operator*(const OdGeMatrix2d& m) const {
  OdGeMatrix2d r;
  multiplyInto(r.entry, entry, m.entry);
  return r;
}

OdGeMatrix2d& OdGeMatrix2d::operator*=(const OdGeMatrix2d& m) { return postMultBy(m); }
// With the multiplication order above, left takes effect after the present transformation, while
// postMultBy() makes its argument act before it.
OdGeMatrix2d& OdGeMatrix2d::preMultBy(const OdGeMatrix2d& left) { multiply(entry, left.entry, entry); return *this; }
OdGeMatrix2d& OdGeMatrix2d::postMultBy(const OdGeMatrix2d& right) { multiply(entry, entry, right.entry); return *this; }

OdGeMatrix2d& OdGeMatrix2d::setToProduct(const OdGeMatrix2d& a, const OdGeMatrix2d& b) {
  multiply(entry, a.entry, b.entry);
  return *this;
}

// Throws eDegenerateGeometry for a singular matrix, whose entries then stay as they were.
OdGeMatrix2d& OdGeMatrix2d::invert() {
  if (!invertInPlace(entry)) fail(eDegenerateGeometry);
  return *this;
}

OdGeMatrix2d OdGeMatrix2d::inverse() const { return OdGeMatrix2d(*this).invert(); }

// An absolute bound on the determinant, unlike the relative pivot test of invert(). The two can
// disagree: scaling by 0.001 has a determinant of only 1e-6 but inverts without difficulty.
bool OdGeMatrix2d::isSingular(const OdGeTol& tol) const { return std::fabs(det()) <= tol.equalPoint(); }

OdGeMatrix2d& OdGeMatrix2d::transposeIt() {
  // Visits only the entries above the diagonal; going over all of them would swap each pair twice
  // and change nothing.
  for (int i = 0; i < 3; ++i)
    for (int j = i + 1; j < 3; ++j) std::swap(entry[i][j], entry[j][i]);
  return *this;
}

OdGeMatrix2d OdGeMatrix2d::transpose() const { return OdGeMatrix2d(*this).transposeIt(); }
double OdGeMatrix2d::det() const { return determinant(entry); }

bool OdGeMatrix2d::isEqualTo(const OdGeMatrix2d& m, const OdGeTol& tol) const {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (std::fabs(entry[i][j] - m.entry[i][j]) > tol.equalVector()) return false;
  return true;
}

// True for rotation, mirroring and uniform scaling in combination. Both tests are relative to the
// axis lengths, so the size of the scale does not matter, and the offsets and bottom row are not
// looked at.
bool OdGeMatrix2d::isUniScaledOrtho(const OdGeTol& tol) const {
  const OdGeVector2d a(entry[0][0], entry[1][0]), b(entry[0][1], entry[1][1]);
  const double la = a.length(), lb = b.length();
  if (la <= tol.equalVector() || lb <= tol.equalVector()) return false;
  return std::fabs(la - lb) <= tol.equalVector() * std::max(la, lb) &&
         std::fabs(a.dotProduct(b)) <= tol.equalVector() * la * lb;
}

// The length of the longer axis column, hence positive even for a mirroring.
double OdGeMatrix2d::scale() const {
  return std::max(std::hypot(entry[0][0], entry[1][0]), std::hypot(entry[0][1], entry[1][1]));
}

// Replaces the offsets and keeps the linear part, whereas setToTranslation() resets everything
// else to the identity.
OdGeMatrix2d& OdGeMatrix2d::setTranslation(const OdGeVector2d& v) {
  entry[0][2] = v.x;
  entry[1][2] = v.y;
  return *this;
}

OdGeVector2d OdGeMatrix2d::translation() const { return OdGeVector2d(entry[0][2], entry[1][2]); }

// The axes become the columns, so local (1,0) lands on o + xa. They are neither normalised nor
// checked for being independent, which matters to callers that invert the result.
OdGeMatrix2d& OdGeMatrix2d::setCoordSystem(const OdGePoint2d& o, const OdGeVector2d& xa, const OdGeVector2d& ya) {
  setToIdentity();
  entry[0][0] = xa.x; entry[1][0] = xa.y;
  entry[0][1] = ya.x; entry[1][1] = ya.y;
  entry[0][2] = o.x;  entry[1][2] = o.y;
  return *this;
}

void OdGeMatrix2d::getCoordSystem(OdGePoint2d& o, OdGeVector2d& xa, OdGeVector2d& ya) const {
  xa.set(entry[0][0], entry[1][0]);
  ya.set(entry[0][1], entry[1][1]);
  o.set(entry[0][2], entry[1][2]);
}

OdGeMatrix2d& OdGeMatrix2d::setToTranslation(const OdGeVector2d& v) { return setToIdentity().setTranslation(v); }

OdGeMatrix2d& OdGeMatrix2d::setToRotation(double angle, const OdGePoint2d& c) {
  const double co = std::cos(angle), si = std::sin(angle);
  setToIdentity();
  entry[0][0] = co; entry[0][1] = -si;
  entry[1][0] = si; entry[1][1] = co;
  // Keeps the centre fixed: t = c - R c.
  entry[0][2] = c.x - (co * c.x - si * c.y);
  // A quarter turn about (1,0) gives the offsets 1 - 0 = 1 and 0 - 1 = -1, so (2,0) goes to (1,1)
  // and the centre stays put.
  entry[1][2] = c.y - (si * c.x + co * c.y);
  return *this;
}

OdGeMatrix2d& OdGeMatrix2d::setToScaling(double s, const OdGePoint2d& c) {
  setToIdentity();
  entry[0][0] = s;
  entry[1][1] = s;
  // Solves s * c + t = c for the offset. With s = 2 and c.x = 3 it is -3: x = 3 stays at 3 and x =
  // 4 moves to 5.
  entry[0][2] = c.x * (1.0 - s);
  entry[1][2] = c.y * (1.0 - s);
  return *this;
}

// In the plane this is the same as a half turn about p, so orientation is kept; mirroring in a
// line reverses it.
OdGeMatrix2d& OdGeMatrix2d::setToMirroring(const OdGePoint2d& p) { return setToScaling(-1.0, p); }

OdGeMatrix2d& OdGeMatrix2d::setToMirroring(const OdGePoint2d& p, const OdGeVector2d& dir) {
  const OdGeVector2d u = dir.normal(OdGeTol(0.0));
  setToIdentity();
  // Householder reflection across the line: 2 u u^T - I.
  entry[0][0] = 2.0 * u.x * u.x - 1.0; entry[0][1] = 2.0 * u.x * u.y;
  // For the direction (1,1) both diagonal entries become 0 and the others 1, which swaps x and y.
  // The formula holds only for a unit u.
  entry[1][0] = 2.0 * u.x * u.y;       entry[1][1] = 2.0 * u.y * u.y - 1.0;
  // Keeps p fixed. It reads the linear entries, so it has to follow them.
  entry[0][2] = p.x - (entry[0][0] * p.x + entry[0][1] * p.y);
  entry[1][2] = p.y - (entry[1][0] * p.x + entry[1][1] * p.y);
  return *this;
}

// The inverse of the source frame turns a point into local coordinates, and the target frame
// places those in its own axes. Throws through inverse() when fx and fy are parallel or zero,
// while the target axes may be anything.
OdGeMatrix2d& OdGeMatrix2d::setToAlignCoordSys(const OdGePoint2d& fo, const OdGeVector2d& fx, const OdGeVector2d& fy,
                                               const OdGePoint2d& to, const OdGeVector2d& tx, const OdGeVector2d& ty) {
  OdGeMatrix2d from, dest;
  from.setCoordSystem(fo, fx, fy);
  dest.setCoordSystem(to, tx, ty);
  return *this = dest * from.inverse();
}

// The static forms run the matching setter on a new matrix, so rules and exceptions are those of
// the setter.
OdGeMatrix2d OdGeMatrix2d::translation(const OdGeVector2d& v) { return OdGeMatrix2d().setToTranslation(v); }
OdGeMatrix2d OdGeMatrix2d::rotation(double a, const OdGePoint2d& c) { return OdGeMatrix2d().setToRotation(a, c); }
OdGeMatrix2d OdGeMatrix2d::scaling(double s, const OdGePoint2d& c) { return OdGeMatrix2d().setToScaling(s, c); }
OdGeMatrix2d OdGeMatrix2d::mirroring(const OdGePoint2d& p) { return OdGeMatrix2d().setToMirroring(p); }
OdGeMatrix2d OdGeMatrix2d::mirroring(const OdGePoint2d& p, const OdGeVector2d& d) {
  return OdGeMatrix2d().setToMirroring(p, d);
}
OdGeMatrix2d OdGeMatrix2d::alignCoordSys(const OdGePoint2d& fo, const OdGeVector2d& fx, const OdGeVector2d& fy,
                                         const OdGePoint2d& to, const OdGeVector2d& tx, const OdGeVector2d& ty) {
  return OdGeMatrix2d().setToAlignCoordSys(fo, fx, fy, to, tx, ty);
}

// ---- OdGeMatrix3d ----

OdGeMatrix3d OdGeMatrix3d::operator*(const OdGeMatrix3d& m) const {
  OdGeMatrix3d r;
  multiplyInto(r.entry, entry, m.entry);
  return r;
}

OdGeMatrix3d& OdGeMatrix3d::operator*=(const OdGeMatrix3d& m) { return postMultBy(m); }
OdGeMatrix3d& OdGeMatrix3d::preMultBy(const OdGeMatrix3d& left) { multiply(entry, left.entry, entry); return *this; }
OdGeMatrix3d& OdGeMatrix3d::postMultBy(const OdGeMatrix3d& right) { multiply(entry, entry, right.entry); return *this; }

// Either argument may be this matrix, because multiply() finishes the product before storing it.
OdGeMatrix3d& OdGeMatrix3d::setToProduct(const OdGeMatrix3d& a, const OdGeMatrix3d& b) {
  multiply(entry, a.entry, b.entry);
  return *this;
}

// An affine matrix whose offsets dwarf its linear part (a point lifted to 1e99 and back) is judged singular
// by the elimination's bound, which scales with every entry: its inverse is that of the linear part, the
// offsets carried through it. Only what the elimination refused takes this path, so no answer changes.
static bool invertAffine(double (&a)[4][4]) {
  // The formula below holds only for an exact affine bottom row, so a projective matrix is
  // refused.
  if (a[3][0] != 0.0 || a[3][1] != 0.0 || a[3][2] != 0.0 || a[3][3] != 1.0) return false;
  double linear[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) linear[i][j] = a[i][j];
  // Without the offsets the pivot bound is measured against the linear entries alone.
  if (!invertInPlace(linear)) return false;
  double t[3];
  // From x' = L x + t follows x = L^-1 x' - L^-1 t, so the new offset is -L^-1 t. All three are
  // computed before the old offsets are overwritten.
  for (int i = 0; i < 3; ++i) t[i] = -(linear[i][0] * a[0][3] + linear[i][1] * a[1][3] + linear[i][2] * a[2][3]);
  for (int i = 0; i < 3; ++i) {
    if (!std::isfinite(t[i])) return false;
    for (int j = 0; j < 3; ++j) a[i][j] = linear[i][j];
    a[i][3] = t[i];
  }
  return true;
}

// Tries the exact translation shortcut, then the general elimination, then the affine fallback.
// The last step needs the original entries, which it gets because invertInPlace() leaves them
// alone when it returns false.
OdGeMatrix3d& OdGeMatrix3d::invert() {
  if (invertTranslation(entry)) return *this;
  if (!invertInPlace(entry) && !invertAffine(entry)) fail(eDegenerateGeometry);
  return *this;
}

OdGeMatrix3d OdGeMatrix3d::inverse() const { return OdGeMatrix3d(*this).invert(); }

// Like the 2D test, an absolute bound on the determinant and not the criterion that invert()
// applies.
bool OdGeMatrix3d::isSingular(const OdGeTol& tol) const { return std::fabs(det()) <= tol.equalPoint(); }

OdGeMatrix3d& OdGeMatrix3d::transposeIt() {
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) std::swap(entry[i][j], entry[j][i]);
  return *this;
}

OdGeMatrix3d OdGeMatrix3d::transpose() const { return OdGeMatrix3d(*this).transposeIt(); }
double OdGeMatrix3d::det() const { return determinant(entry); }

bool OdGeMatrix3d::isEqualTo(const OdGeMatrix3d& m, const OdGeTol& tol) const {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (std::fabs(entry[i][j] - m.entry[i][j]) > tol.equalVector()) return false;
  return true;
}

// Asks for three non-zero, mutually perpendicular axes. Their lengths may differ and a left-handed
// frame passes as well; isUniScaledOrtho() adds the demand for equal lengths.
bool OdGeMatrix3d::isScaledOrtho(const OdGeTol& tol) const {
  const OdGeVector3d a = getCsXAxis(), b = getCsYAxis(), c = getCsZAxis();
  const double la = a.length(), lb = b.length(), lc = c.length();
  const double e = tol.equalVector();
  if (la <= e || lb <= e || lc <= e) return false;
  return std::fabs(a.dotProduct(b)) <= e * la * lb && std::fabs(b.dotProduct(c)) <= e * lb * lc &&
         std::fabs(a.dotProduct(c)) <= e * la * lc;
}

bool OdGeMatrix3d::isUniScaledOrtho(const OdGeTol& tol) const {
  if (!isScaledOrtho(tol)) return false;
  const double la = getCsXAxis().length(), lb = getCsYAxis().length(), lc = getCsZAxis().length();
  const double m = std::max({la, lb, lc});
  // Scaled by the longest axis, so the lengths are compared relative to their size.
  const double e = tol.equalVector() * m;
  return std::fabs(la - lb) <= e && std::fabs(lb - lc) <= e && std::fabs(la - lc) <= e;
}

double OdGeMatrix3d::scale() const {
  return std::max({getCsXAxis().length(), getCsYAxis().length(), getCsZAxis().length()});
}

// The cube root of the volume factor, a mean scale rather than the largest one. Scaling by (1, 1,
// 8) gives norm() = 2 but scale() = 8.
double OdGeMatrix3d::norm() const {
  double m[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[i][j] = entry[i][j];
  return std::cbrt(std::fabs(determinant(m)));
}

// The axes are stored as columns just as given; perpendicularity and handedness are up to the
// caller.
OdGeMatrix3d& OdGeMatrix3d::setCoordSystem(const OdGePoint3d& o, const OdGeVector3d& xa, const OdGeVector3d& ya,
                                           const OdGeVector3d& za) {
  setToIdentity();
  for (int i = 0; i < 3; ++i) {
    entry[i][0] = xa[i];
    entry[i][1] = ya[i];
    entry[i][2] = za[i];
    entry[i][3] = o[i];
  }
  return *this;
}

void OdGeMatrix3d::getCoordSystem(OdGePoint3d& o, OdGeVector3d& xa, OdGeVector3d& ya, OdGeVector3d& za) const {
  o = getCsOrigin();
  xa = getCsXAxis();
  ya = getCsYAxis();
  za = getCsZAxis();
}

OdGeMatrix3d& OdGeMatrix3d::setToRotation(double angle, const OdGeVector3d& axis, const OdGePoint3d& c) {
  const OdGeVector3d k = axis.normal(OdGeTol(0.0));
  const double co = std::cos(angle), si = std::sin(angle), t = 1.0 - co;
  setToIdentity();
  // Rodrigues' formula, cos * I + (1 - cos) * k k^T + sin * [k]x, valid for a unit axis. For k =
  // (0,0,1) it reduces to the plane rotation, counterclockwise when seen from the tip of the axis.
  entry[0][0] = t * k.x * k.x + co;       entry[0][1] = t * k.x * k.y - si * k.z; entry[0][2] = t * k.x * k.z + si * k.y;
  entry[1][0] = t * k.x * k.y + si * k.z; entry[1][1] = t * k.y * k.y + co;       entry[1][2] = t * k.y * k.z - si * k.x;
  entry[2][0] = t * k.x * k.z - si * k.y; entry[2][1] = t * k.y * k.z + si * k.x; entry[2][2] = t * k.z * k.z + co;
  // The offset c - R c holds the centre, and with it the whole axis through c, in place. It uses
  // the finished linear part.
  for (int i = 0; i < 3; ++i)
    entry[i][3] = c[i] - (entry[i][0] * c.x + entry[i][1] * c.y + entry[i][2] * c.z);
  return *this;
}

OdGeMatrix3d& OdGeMatrix3d::setToScaling(double s, const OdGePoint3d& c) {
  return setToScaling(OdGeScale3d(s), c);
}

// Each axis is scaled on its own about c. A factor of 1 leaves that coordinate and its offset
// untouched, and a factor of 0 flattens it onto c and makes the matrix singular.
OdGeMatrix3d& OdGeMatrix3d::setToScaling(const OdGeScale3d& s, const OdGePoint3d& c) {
  setToIdentity();
  for (int i = 0; i < 3; ++i) {
    entry[i][i] = s[i];
    entry[i][3] = c[i] * (1.0 - s[i]);
  }
  return *this;
}

OdGeMatrix3d& OdGeMatrix3d::setToMirroring(const OdGePlanarEnt& plane) {
  const OdGeVector3d n = plane.normal();
  const OdGePoint3d p = plane.pointOnPlane();
  setToIdentity();
  // Householder reflection I - 2 n n^T about a plane through p.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) entry[i][j] = (i == j ? 1.0 : 0.0) - 2.0 * n[i] * n[j];
  // For the plane z = 5 with normal (0,0,1) the z entry is -1 and the offset 5 + 5 = 10, so z = 7
  // is sent to 3 while z = 5 stays.
  for (int i = 0; i < 3; ++i)
    entry[i][3] = p[i] - (entry[i][0] * p.x + entry[i][1] * p.y + entry[i][2] * p.z);
  return *this;
}

// In space this reverses handedness, as three axes change sign. The mirroring in a line below does
// not, being a rotation.
OdGeMatrix3d& OdGeMatrix3d::setToMirroring(const OdGePoint3d& p) { return setToScaling(-1.0, p); }

OdGeMatrix3d& OdGeMatrix3d::setToMirroring(const OdGeLine3d& line) {
  // A half turn about the line.
  return setToRotation(odge::kPi, line.direction(), line.pointOnLine());
}

OdGeMatrix3d& OdGeMatrix3d::setToProjection(const OdGePlanarEnt& plane, const OdGeVector3d& dir) {
  const OdGeVector3d n = plane.normal();
  const double dn = dir.dotProduct(n);
  const double len = dir.length();
  // A direction lying in the plane would never reach it, and dn is a divisor below. The comparison
  // is relative to the length of dir, with the global tolerance because the method takes none.
  if (len == 0.0 || std::fabs(dn) <= OdGeContext::gTol.equalVector() * len) fail(eInvalidInput);
  const OdGePoint3d p = plane.pointOnPlane();
  const double pn = p.asVector().dotProduct(n);
  // x' = x - dir * ((x - p).n / dir.n)
  setToIdentity();
  // For the plane z = 2 and the direction (1,0,1), dn is 1 and pn is 2: x' = x - z + 2 and z' = 2,
  // so (5,0,6) lands on (1,0,2). The length of dir cancels out.
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) entry[i][j] -= dir[i] * n[j] / dn;
    entry[i][3] = dir[i] * pn / dn;
  }
  return *this;
}

// Works like the 2D version: into the source frame, then out through the target frame. The three
// source axes must be independent or inverse() throws.
OdGeMatrix3d& OdGeMatrix3d::setToAlignCoordSys(const OdGePoint3d& fo, const OdGeVector3d& fx, const OdGeVector3d& fy,
                                               const OdGeVector3d& fz, const OdGePoint3d& to, const OdGeVector3d& tx,
                                               const OdGeVector3d& ty, const OdGeVector3d& tz) {
  OdGeMatrix3d from, dest;
  from.setCoordSystem(fo, fx, fy, fz);
  dest.setCoordSystem(to, tx, ty, tz);
  return *this = dest * from.inverse();
}

OdGeMatrix3d& OdGeMatrix3d::setToPlaneToWorld(const OdGeVector3d& normal) {
  const OdGeVector3d n = normal.normal(OdGeTol(0.0));
  // Any perpendicular would do for the X axis; perpVector() settles which one. Taking n x u for Y
  // makes the frame right-handed, with n as its Z axis.
  const OdGeVector3d u = n.perpVector();
  return setCoordSystem(OdGePoint3d::kOrigin, u, n.crossProduct(u), n);
}

// Uses the plane's own origin and axes, so the result can differ from the normal-only overload
// even for the same normal.
OdGeMatrix3d& OdGeMatrix3d::setToPlaneToWorld(const OdGePlanarEnt& plane) {
  OdGePoint3d o;
  OdGeVector3d u, v;
  plane.getCoordSystem(o, u, v);
  return setCoordSystem(o, u, v, plane.normal());
}

OdGeMatrix3d& OdGeMatrix3d::setToWorldToPlane(const OdGeVector3d& normal) {
  // The plane frame is orthonormal: its inverse is its transpose.
  return setToPlaneToWorld(normal).transposeIt();
}

OdGeMatrix3d& OdGeMatrix3d::setToWorldToPlane(const OdGePlanarEnt& plane) {
  // This frame carries the plane's origin, so it takes a full inversion instead of a transpose.
  return setToPlaneToWorld(plane).invert();
}

OdGeMatrix3d OdGeMatrix3d::rotation(double a, const OdGeVector3d& axis, const OdGePoint3d& c) {
  return OdGeMatrix3d().setToRotation(a, axis, c);
}
OdGeMatrix3d OdGeMatrix3d::scaling(double s, const OdGePoint3d& c) { return OdGeMatrix3d().setToScaling(s, c); }
OdGeMatrix3d OdGeMatrix3d::scaling(const OdGeScale3d& s, const OdGePoint3d& c) { return OdGeMatrix3d().setToScaling(s, c); }
OdGeMatrix3d OdGeMatrix3d::mirroring(const OdGePlanarEnt& plane) { return OdGeMatrix3d().setToMirroring(plane); }
OdGeMatrix3d OdGeMatrix3d::mirroring(const OdGePoint3d& p) { return OdGeMatrix3d().setToMirroring(p); }
OdGeMatrix3d OdGeMatrix3d::mirroring(const OdGeLine3d& line) { return OdGeMatrix3d().setToMirroring(line); }
OdGeMatrix3d OdGeMatrix3d::projection(const OdGePlanarEnt& plane, const OdGeVector3d& dir) {
  return OdGeMatrix3d().setToProjection(plane, dir);
}
OdGeMatrix3d OdGeMatrix3d::alignCoordSys(const OdGePoint3d& fo, const OdGeVector3d& fx, const OdGeVector3d& fy,
                                         const OdGeVector3d& fz, const OdGePoint3d& to, const OdGeVector3d& tx,
                                         const OdGeVector3d& ty, const OdGeVector3d& tz) {
  return OdGeMatrix3d().setToAlignCoordSys(fo, fx, fy, fz, to, tx, ty, tz);
}
OdGeMatrix3d OdGeMatrix3d::planeToWorld(const OdGeVector3d& n) { return OdGeMatrix3d().setToPlaneToWorld(n); }
OdGeMatrix3d OdGeMatrix3d::planeToWorld(const OdGePlanarEnt& p) { return OdGeMatrix3d().setToPlaneToWorld(p); }
OdGeMatrix3d OdGeMatrix3d::worldToPlane(const OdGeVector3d& n) { return OdGeMatrix3d().setToWorldToPlane(n); }
OdGeMatrix3d OdGeMatrix3d::worldToPlane(const OdGePlanarEnt& p) { return OdGeMatrix3d().setToWorldToPlane(p); }

// ---- OdGeScale3d ----

bool OdGeScale3d::isEqualTo(const OdGeScale3d& s, const OdGeTol& tol) const {
  // Compares factor by factor with an absolute tolerance, regardless of how large the factors are.
  return std::fabs(sx - s.sx) <= tol.equalVector() && std::fabs(sy - s.sy) <= tol.equalVector() &&
         std::fabs(sz - s.sz) <= tol.equalVector();
}

// Overwrites m completely; nothing of its former content is combined with the scaling.
void OdGeScale3d::getMatrix(OdGeMatrix3d& m) const { m.setToScaling(*this); }
