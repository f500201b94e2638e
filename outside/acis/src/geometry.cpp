// The kernel's geometry values: tolerances, points, vectors, matrices, transforms, intervals, and the
// equations of surfaces and curves.
#include <algorithm>
#include <cmath>

#include "internal.h"

// Supplies the arithmetic that the rest of the kernel's geometry rests on. Points and vectors are
// treated as rows, so a transform stands on the right and works as p * affine * scaling +
// translation. The equation classes build on that product: apply() moves an equation in place,
// closest() drops a point onto a surface, and eval_position() and param() go between a curve's
// parameter and its points. Lengths are judged against SPAresabs and matrix entries against
// SPAresnor.
double SPAresabs = 1e-6;
double SPAresnor = 1e-10;

bool is_zero(double v) { return std::fabs(v) < SPAresabs; }
// The bound belongs to this test and not to is_zero, so a value is exactly one of zero, positive
// and negative: 1e-6 is positive, 0.9e-6 is zero.
bool is_positive(double v) { return v >= SPAresabs; }
bool is_negative(double v) { return v <= -SPAresabs; }
bool is_equal(double a, double b) { return std::fabs(a - b) < SPAresabs; }

double SPAvector::len() const { return std::sqrt(len_sq()); }

// Scales the components to length one. A zero vector has no direction and stays zero, so a caller
// that needs a true direction must test for it.
SPAunit_vector::SPAunit_vector(double x, double y, double z) : SPAvector(x, y, z) {
  double l = len();
  if (l > 0.0)
    for (double& c : m_c) c /= l;
}

SPAvector operator-(const SPAposition& a, const SPAposition& b) { return {a.x() - b.x(), a.y() - b.y(), a.z() - b.z()}; }
SPAposition operator+(const SPAposition& p, const SPAvector& v) { return {p.x() + v.x(), p.y() + v.y(), p.z() + v.z()}; }
SPAposition operator-(const SPAposition& p, const SPAvector& v) { return {p.x() - v.x(), p.y() - v.y(), p.z() - v.z()}; }
SPAvector operator+(const SPAvector& a, const SPAvector& b) { return {a.x() + b.x(), a.y() + b.y(), a.z() + b.z()}; }
SPAvector operator-(const SPAvector& a, const SPAvector& b) { return {a.x() - b.x(), a.y() - b.y(), a.z() - b.z()}; }
SPAvector operator-(const SPAvector& v) { return {-v.x(), -v.y(), -v.z()}; }
SPAvector operator*(double s, const SPAvector& v) { return {s * v.x(), s * v.y(), s * v.z()}; }
SPAvector operator*(const SPAvector& v, double s) { return s * v; }
SPAvector operator/(const SPAvector& v, double s) { return {v.x() / s, v.y() / s, v.z() / s}; }
double operator%(const SPAvector& a, const SPAvector& b) { return a.x() * b.x() + a.y() * b.y() + a.z() * b.z(); }
// Takes the position as the vector from the origin, which gives its signed distance along a unit
// v.
double operator%(const SPAposition& p, const SPAvector& v) { return p.x() * v.x() + p.y() * v.y() + p.z() * v.z(); }
// Between two vectors * is the cross product and % the dot product; swapping the operands of *
// turns the sign.
SPAvector operator*(const SPAvector& a, const SPAvector& b) {
  return {a.y() * b.z() - a.z() * b.y(), a.z() * b.x() - a.x() * b.z(), a.x() * b.y() - a.y() * b.x()};
}
SPAunit_vector normalise(const SPAvector& v) { return SPAunit_vector(v.x(), v.y(), v.z()); }
// Equality within a tolerance is not transitive: points at 0, 0.6e-6 and 1.2e-6 on a line are
// equal in neighbouring pairs, but the outer two differ.
bool operator==(const SPAposition& a, const SPAposition& b) { return (a - b).len() < SPAresabs; }

namespace {
double sineBetween(const SPAvector& a, const SPAvector& b) {
  double la = a.len(), lb = b.len();
  // A zero vector has no direction; a sine of one makes the parallel tests fail for a tolerance
  // below one.
  if (la == 0.0 || lb == 0.0) return 1.0;
  return (a * b).len() / (la * lb);
}
}  // namespace

// The sine alone cannot tell a direction from its opposite, so the sign of the dot product decides
// between parallel and antiparallel.
bool parallel(const SPAvector& a, const SPAvector& b, double tol) { return sineBetween(a, b) <= tol && a % b > 0.0; }
bool antiparallel(const SPAvector& a, const SPAvector& b, double tol) { return sineBetween(a, b) <= tol && a % b < 0.0; }
bool biparallel(const SPAvector& a, const SPAvector& b, double tol) { return sineBetween(a, b) <= tol; }
bool perpendicular(const SPAvector& a, const SPAvector& b, double tol) {
  double la = a.len(), lb = b.len();
  // Unlike sineBetween, which answers with a number, the zero vector is refused here before the
  // division by its length.
  if (la == 0.0 || lb == 0.0) return false;
  return std::fabs(a % b) / (la * lb) <= tol;
}

SPAmatrix::SPAmatrix() : m_rows{SPAvector(1, 0, 0), SPAvector(0, 1, 0), SPAvector(0, 0, 1)} {}
SPAmatrix::SPAmatrix(const SPAvector& r0, const SPAvector& r1, const SPAvector& r2) : m_rows{r0, r1, r2} {}
SPAvector SPAmatrix::column(int j) const { return {element(0, j), element(1, j), element(2, j)}; }
// The triple product of the rows; negative for a matrix that mirrors.
double SPAmatrix::determinant() const { return m_rows[0] % (m_rows[1] * m_rows[2]); }
SPAmatrix SPAmatrix::transpose() const { return SPAmatrix(column(0), column(1), column(2)); }
SPAmatrix SPAmatrix::inverse() const {
  double d = determinant();
  // Just an exact zero is refused; a nearly singular matrix is still inverted and gives very large
  // entries.
  if (d == 0.0) sys_error(ACIS_DEGENERATE);
  // Columns of the inverse are the cross products of rows over the determinant.
  SPAvector c0 = m_rows[1] * m_rows[2], c1 = m_rows[2] * m_rows[0], c2 = m_rows[0] * m_rows[1];
  // The constructor takes rows while c0, c1 and c2 are columns, hence the transpose.
  return SPAmatrix(c0 / d, c1 / d, c2 / d).transpose();
}
bool SPAmatrix::is_identity() const {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (std::fabs(element(i, j) - (i == j ? 1.0 : 0.0)) > SPAresnor) return false;
  return true;
}
SPAmatrix operator*(const SPAmatrix& a, const SPAmatrix& b) {
  SPAmatrix r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double s = 0;
      for (int k = 0; k < 3; ++k) s += a.element(i, k) * b.element(k, j);
      r.set_element(i, j, s);
    }
  return r;
}
SPAmatrix operator*(double s, const SPAmatrix& m) { return SPAmatrix(s * m.row(0), s * m.row(1), s * m.row(2)); }
// The row vector stands on the left, so a component of the result is v against a column of m. The
// product v * (a * b) therefore applies a first.
SPAvector operator*(const SPAvector& v, const SPAmatrix& m) {
  return {v % m.column(0), v % m.column(1), v % m.column(2)};
}

SPAtransf::SPAtransf() = default;
// Scaling and translation must match exactly and the matrix within SPAresnor, so a very small move
// is still a move.
bool SPAtransf::identity() const {
  return m_scaling == 1.0 && m_translation.len_sq() == 0.0 && m_affine.is_identity();
}
// Puts a transform together from its parts. The flags are stored as given and not worked out from
// the matrix, so the caller must know them.
SPAtransf restore_transf(const SPAmatrix& affine, const SPAvector& translation, double scaling, bool rotate,
                         bool reflect, bool shear) {
  SPAtransf t;
  t.m_affine = affine;
  t.m_translation = translation;
  t.m_scaling = scaling;
  t.m_rotate = rotate;
  t.m_reflect = reflect;
  t.m_shear = shear;
  return t;
}
SPAtransf SPAtransf::inverse() const {
  SPAmatrix inv = m_affine.inverse();
  // p' = p A s + t  =>  p = (p' - t) A^-1 / s
  SPAvector tr = -((m_translation * inv) / m_scaling);
  return restore_transf(inv, tr, 1.0 / m_scaling, m_rotate, m_reflect, m_shear);
}
SPAtransf translate_transf(const SPAvector& v) { return restore_transf(SPAmatrix(), v, 1.0, false, false, false); }
SPAtransf scale_transf(double s) { return restore_transf(SPAmatrix(), SPAvector(), s, false, false, false); }
// Builds the rotation by Rodrigues' formula about an axis through the origin. For a quarter turn
// about z, c = 0 and s = 1 make the first row (0, 1, 0), so the x axis goes to y.
SPAtransf rotate_transf(double angle, const SPAvector& axis) {
  SPAunit_vector a = normalise(axis);
  double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
  double x = a.x(), y = a.y(), z = a.z();
  // Column-vector rotation R; rows of the kernel's matrix are R's columns.
  SPAmatrix r(SPAvector(t * x * x + c, t * x * y + s * z, t * x * z - s * y),
              SPAvector(t * x * y - s * z, t * y * y + c, t * y * z + s * x),
              SPAvector(t * x * z + s * y, t * y * z - s * x, t * z * z + c));
  return restore_transf(r, SPAvector(), 1.0, true, false, false);
}
// The product applies a first and then b.
SPAtransf operator*(const SPAtransf& a, const SPAtransf& b) {
  // p a b = ((p A sa + ta) B sb + tb)
  SPAmatrix m = a.affine() * b.affine();
  // The translation of a is itself turned and scaled by b, while b's own is added as it is.
  SPAvector tr = (a.translation() * b.affine()) * b.scaling() + b.translation();
  // Two reflections cancel, so that flag is an exclusive or; rotation and shear stay set once
  // either side has them.
  return restore_transf(m, tr, a.scaling() * b.scaling(), a.rotate() || b.rotate(), a.reflect() != b.reflect(),
                        a.shear() || b.shear());
}
SPAposition operator*(const SPAposition& p, const SPAtransf& t) {
  SPAvector v(p.x(), p.y(), p.z());
  SPAvector r = (v * t.affine()) * t.scaling() + t.translation();
  return {r.x(), r.y(), r.z()};
}
// A vector is a difference of positions, so the translation drops out while the scaling stays.
SPAvector operator*(const SPAvector& v, const SPAtransf& t) { return (v * t.affine()) * t.scaling(); }
// A null transform stands for the identity.
SPAposition operator*(const SPAposition& p, const SPAtransf* t) { return t ? p * *t : p; }

// An unbounded side is not tested, and the tolerance widens the interval at its finite ends.
bool SPAinterval::contains(double v, double tol) const {
  if (bounded_below() && v < m_low - tol) return false;
  if (bounded_above() && v > m_high + tol) return false;
  return true;
}
// Negation swaps the ends: [2, 5] becomes [-5, -2], and an interval bounded below by 2 becomes one
// bounded above by -2.
SPAinterval operator-(const SPAinterval& i) {
  interval_type t = i.type();
  if (t == interval_finite_below) t = interval_finite_above;
  else if (t == interval_finite_above) t = interval_finite_below;
  return SPAinterval(t, -i.end_pt(), -i.start_pt());
}

SPAposition SPAbox::mid() const {
  return {0.5 * (m_low.x() + m_high.x()), 0.5 * (m_low.y() + m_high.y()), 0.5 * (m_low.z() + m_high.z())};
}

// Shifts the value by whole periods into [low, low + period), taking just the start of the range.
// With low 0 and period 10, 23 gives k = 2 and 3, and -3 gives k = -1 and 7. A period of zero or
// less leaves the value alone.
double reduce_to_range(const SPAinterval& range, double period, double value) {
  if (period <= 0.0) return value;
  double low = range.start_pt();
  double k = std::floor((value - low) / period);
  double r = value - k * period;
  // Rounding can land on the upper end: -1e-20 with period 10 gives k = -1 and a sum of exactly
  // 10, which this brings back to 0.
  if (r >= low + period) r -= period;
  return r;
}

// Equations.

bool surface::test_point(const SPAposition& p, double tol) const { return (closest(p) - p).len() <= tol; }

void plane::apply(const SPAtransf& t) {
  root_point = root_point * t;
  SPAvector n = normal * t.affine();
  normal = normalise(t.reflect() ? n : n);
  // A zero u_deriv means that no u direction was set, and it stays so.
  if (u_deriv.len_sq() > 0) u_deriv = u_deriv * t;
}
// Takes away the part of p - root_point along the normal; this counts on the normal having length
// one.
SPAposition plane::closest(const SPAposition& p) const { return p - ((p - root_point) % normal) * normal; }

namespace {
// The major axis holds the radius as its length, so it takes the scaling, while the normal uses
// the affine part and is made a unit again.
void applyEllipse(ellipse_def& e, const SPAtransf& t) {
  e.centre = e.centre * t;
  e.major_axis = e.major_axis * t;
  e.normal = normalise(e.normal * t.affine());
}
}  // namespace

void cone::apply(const SPAtransf& t) { applyEllipse(base, t); }
SPAposition cone::closest(const SPAposition& p) const {
  // Circular cones only; an elliptic one is answered by its circular companion.
  SPAvector axis = base.normal;
  SPAvector d = p - base.centre;
  double h = d % axis;
  // Splits d into its height h along the axis and the part across it.
  SPAvector radial = d - h * axis;
  double r0 = base.major_axis.len();
  double rl = radial.len();
  if (sine_angle == 0.0) {
    if (rl == 0.0) return p;
    return base.centre + h * axis + (r0 / rl) * radial;
  }
  // Generator through the base point in the radial direction.
  SPAvector u = rl > 0.0 ? radial / rl : SPAvector(base.major_axis / r0);
  SPAvector g = cosine_angle * axis + sine_angle * u;  // along the side, radius growing with h when sine > 0
  SPAposition q0 = base.centre + r0 * u;
  // The generator g has length one when sine and cosine belong to one angle, so the dot product is
  // the distance along it.
  double s = (p - q0) % g;
  return q0 + s * g;
}

// The radius takes the scaling; the two directions take the affine part alone and stay units.
void sphere::apply(const SPAtransf& t) {
  centre = centre * t;
  radius *= t.scaling();
  uv_oridir = normalise(uv_oridir * t.affine());
  pole_dir = normalise(pole_dir * t.affine());
}
SPAposition sphere::closest(const SPAposition& p) const {
  SPAvector d = p - centre;
  double l = d.len();
  // From the centre each point of the sphere is equally near, so the one at uv_oridir is given.
  if (l == 0.0) return centre + radius * uv_oridir;
  return centre + (radius / l) * d;
}

void torus::apply(const SPAtransf& t) {
  centre = centre * t;
  major_radius *= t.scaling();
  minor_radius *= t.scaling();
  normal = normalise(normal * t.affine());
  uv_oridir = normalise(uv_oridir * t.affine());
}
// Goes first to the circle of tube centres, nearest to p, and then out from there by the minor
// radius.
SPAposition torus::closest(const SPAposition& p) const {
  SPAvector d = p - centre;
  SPAvector radial = d - (d % normal) * normal;
  double rl = radial.len();
  // On the axis no radial direction exists, and uv_oridir takes its place.
  SPAvector u = rl > 0.0 ? radial / rl : SPAvector(uv_oridir);
  SPAposition ring = centre + major_radius * u;
  SPAvector e = p - ring;
  double el = e.len();
  if (el == 0.0) return ring + minor_radius * u;
  return ring + (minor_radius / el) * e;
}

ellipse::ellipse(const SPAposition& c, const SPAunit_vector& n, const SPAvector& major, double ratio)
    : centre(c), normal(n), major_axis(major), radius_ratio(ratio) {}
void ellipse::apply(const SPAtransf& t) {
  centre = centre * t;
  major_axis = major_axis * t;
  normal = normalise(normal * t.affine());
}
SPAposition ellipse::eval_position(double t) const {
  SPAvector minor = (normal * major_axis) * radius_ratio;
  return centre + std::cos(t) * major_axis + std::sin(t) * minor;
}
SPAvector ellipse::eval_deriv(double t) const {
  SPAvector minor = (normal * major_axis) * radius_ratio;
  return -std::sin(t) * major_axis + std::cos(t) * minor;
}
// Undoes eval_position: dividing by the squared axis lengths turns the ellipse into a unit circle,
// whose angle atan2 gives within -pi to pi. A point off the curve gets the angle of its scaled
// projection.
double ellipse::param(const SPAposition& p) const {
  SPAvector d = p - centre;
  SPAvector minor = (normal * major_axis) * radius_ratio;
  double a = d % major_axis / major_axis.len_sq();
  double b = minor.len_sq() > 0 ? d % minor / minor.len_sq() : 0.0;
  return std::atan2(b, a);
}

void straight::apply(const SPAtransf& t) {
  root_point = root_point * t;
  // Normalising keeps the parameter a length, so after a scaling by 2 the point once at t = 5 is
  // at t = 10; copyTree scales the ranges of straight edges to match.
  direction = normalise(direction * t);
}
SPAposition straight::eval_position(double t) const { return root_point + t * direction; }
SPAvector straight::eval_deriv(double) const { return direction; }
double straight::param(const SPAposition& p) const { return (p - root_point) % direction; }
