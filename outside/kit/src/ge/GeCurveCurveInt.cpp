// Intersections of two arbitrary curves.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "Ge/GeCurveCurveInt2d.h"
#include "Ge/GeCurveCurveInt3d.h"
#include "Ge/GeNurbCurve2d.h"
#include "Ge/GeNurbCurve3d.h"
#include "Ge/GePlane.h"
#include "Ge/GePolyline3d.h"
#include "GeArcTools.h"
#include "GeCurveParts.h"
#include "GeLift.h"

using odge::fail;

namespace {

struct Hit {
  OdGePoint3d point;
  double p1, p2;
};

// Selects the method in intersect: exact formulas for lines and circles, a conic solver once an
// ellipse is involved, a split into parts, or the numeric search for the rest.
enum class Kind { Linear, Circ, Ellip, Pieces, Other };

Kind kindOf(const OdGeCurve3d& c) {
  if (c.isKindOf(OdGe::kLinearEnt3d)) return Kind::Linear;
  if (c.type() == OdGe::kCircArc3d) return Kind::Circ;
  if (c.type() == OdGe::kEllipArc3d) return Kind::Ellip;
  if (odge::hasParts(c)) return Kind::Pieces;
  return Kind::Other;
}

// Lets conicConic treat circles and ellipses alike. The argument must be one of the two, as the
// second cast is unchecked.
OdGeEllipArc3d asEllipse(const OdGeCurve3d& c) {
  if (c.type() == OdGe::kCircArc3d) return OdGeEllipArc3d(static_cast<const OdGeCircArc3d&>(c));
  return static_cast<const OdGeEllipArc3d&>(c);
}

// Keeps p when it lies on the bounded arc (within tol); key receives its parameter there.
bool onConic(const OdGeEllipArc3d& e, const OdGePoint3d& p, const OdGeTol& tol, double& key) {
  // Only the angle is tested here, not the distance to the conic, so p must already lie on the
  // full curve. Dividing by the radii maps the ellipse to a unit circle, whose angle is the
  // ellipse's parameter.
  const OdGeVector3d d = p - e.center();
  const double u = e.majorRadius() > 0.0 ? d.dotProduct(e.majorAxis()) / e.majorRadius() : 0.0;
  const double v = e.minorRadius() > 0.0 ? d.dotProduct(e.minorAxis()) / e.minorRadius() : 0.0;
  // The point tolerance is turned into an angle using the larger radius. Having the tolerance
  // itself in the maximum keeps the slack at 1 radian or less for tiny conics.
  const double slack = tol.equalPoint() / std::max({e.majorRadius(), e.minorRadius(), tol.equalPoint()});
  return odge::angleOnArc(std::atan2(v, u), e.startAng(), e.endAng(), slack, key);
}

OdGeEllipArc3d fullOf(const OdGeEllipArc3d& e) {
  OdGeEllipArc3d f(e);
  // Relies on equal angles being taken as a full turn.
  f.setAngles(0.0, 0.0);
  return f;
}

// Points common to two conics (circles, ellipses and their arcs).
void conicConic(const OdGeEllipArc3d& e1, const OdGeEllipArc3d& e2, const OdGeTol& tol, std::vector<OdGePoint3d>& out) {
  // The equations below divide by all four radii, so a conic collapsed to a segment or a point
  // yields nothing.
  if (!(e1.majorRadius() > 0.0 && e1.minorRadius() > 0.0 && e2.majorRadius() > 0.0 && e2.minorRadius() > 0.0)) return;
  const double eps = tol.equalPoint();
  const OdGeVector3d n1 = e1.normal(), n2 = e2.normal();
  // The search runs on the full conics, and the arc limits are applied once at the end by onConic.
  const OdGeEllipArc3d f1 = fullOf(e1), f2 = fullOf(e2);
  std::vector<OdGePoint3d> cand;
  if (n1.crossProduct(n2).length() <= tol.equalVector()) {
    if (std::fabs((e2.center() - e1.center()).dotProduct(n1)) > eps) return;
    // Roots of the second conic's implicit equation along the first conic's parameter.
    auto g = [&](double t) {
      const OdGeVector3d d = f1.evalPoint(t) - e2.center();
      const double u = d.dotProduct(e2.majorAxis()) / e2.majorRadius();
      const double v = d.dotProduct(e2.minorAxis()) / e2.minorRadius();
      // Zero on the second conic, negative inside and positive outside. A point at twice the major
      // radius along the major axis gives 4 - 1 = 3. The value is not a distance.
      return u * u + v * v - 1.0;
    };
    // Sampling in steps of half a degree brackets the roots. The array holds one value more than
    // there are steps, so that each step can read both of its ends.
    const int n = 720;
    std::vector<double> val(n + 1);
    double maxAbs = 0.0;
    for (int i = 0; i <= n; ++i) {
      val[i] = g(odge::k2Pi * i / n);
      maxAbs = std::max(maxAbs, std::fabs(val[i]));
    }
    if (maxAbs <= 1e-12) return;  // the same conic: no isolated points
    for (int i = 0; i < n; ++i) {
      double a = odge::k2Pi * i / n, b = odge::k2Pi * (i + 1) / n;
      double fa = val[i], fb = val[i + 1];
      // A root exactly on a sample is taken at the start of its step. The next condition leaves
      // out fb == 0, so the same root is not also taken from the step before.
      if (fa == 0.0) {
        cand.push_back(f1.evalPoint(a));
        continue;
      }
      if ((fa < 0.0) != (fb < 0.0) && fb != 0.0) {
        // Halving keeps the sign change between a and b. Eighty rounds shrink half a degree to
        // below what a double can resolve.
        for (int it = 0; it < 80; ++it) {
          const double m = 0.5 * (a + b), fm = g(m);
          if ((fm < 0.0) == (fa < 0.0)) { a = m; fa = fm; } else { b = m; }
        }
        cand.push_back(f1.evalPoint(0.5 * (a + b)));
      } else if (std::fabs(val[i]) <= std::fabs(val[(i + n - 1) % n]) && std::fabs(val[i]) <= std::fabs(val[i + 1])) {
        // A local minimum of |g| without a sign change: a touching point when it comes within tol.
        double lo = odge::k2Pi * (i - 1) / n, hi = b;
        // Each round drops the third next to the larger value, leaving two thirds of the bracket.
        for (int it = 0; it < 100; ++it) {
          const double m1 = lo + (hi - lo) / 3.0, m2 = hi - (hi - lo) / 3.0;
          if (std::fabs(g(m1)) < std::fabs(g(m2))) hi = m2; else lo = m1;
        }
        const OdGePoint3d p = f1.evalPoint(0.5 * (lo + hi));
        // Measured as a true distance, since g has no length unit to compare with the tolerance.
        if (f2.distanceTo(p) <= eps) cand.push_back(p);
      }
    }
  } else {
    OdGePlane pl1(e1.center(), n1), pl2(e2.center(), n2);
    OdGeLine3d common;
    if (!pl1.intersectWith(pl2, common, tol)) return;
    int num;
    OdGePoint3d a, b;
    // In crossing planes a common point must lie on the line shared by both, so the first conic is
    // cut with that line and the results are checked against the second.
    f1.intersectWith(common, num, a, b, tol);
    if (num > 0 && f2.distanceTo(a) <= eps) cand.push_back(a);
    if (num > 1 && f2.distanceTo(b) <= eps) cand.push_back(b);
  }
  for (const OdGePoint3d& p : cand) {
    double k;
    // A candidate must lie within both arcs. The key is not used here, because set computes the
    // parameters later.
    if (onConic(e1, p, tol, k) && onConic(e2, p, tol, k)) out.push_back(p);
  }
}

// Sampled search refined by Gauss-Newton on |C1(s) - C2(t)|^2, for curves without a closed form.
void numeric(const OdGeCurve3d& c1, const OdGeCurve3d& c2, const OdGeTol& tol, std::vector<OdGePoint3d>& out) {
  OdGeInterval i1, i2;
  c1.getInterval(i1);
  c2.getInterval(i2);
  // The sampling needs finite ends, so a line or ray paired with a curve that has no closed form
  // is refused.
  if (!i1.isBounded() || !i2.isBounded()) fail(eNotApplicable);
  const int n = 200;
  auto sample = [n](const OdGeCurve3d& c, const OdGeInterval& iv, std::vector<double>& t, std::vector<OdGePoint3d>& p) {
    for (int i = 0; i <= n; ++i) {
      t.push_back(iv.lowerBound() + (iv.upperBound() - iv.lowerBound()) * i / n);
      p.push_back(c.evalPoint(t.back()));
    }
  };
  std::vector<double> t1, t2;
  std::vector<OdGePoint3d> p1, p2;
  sample(c1, i1, t1, p1);
  sample(c2, i2, t2, p2);
  // Every chord of one curve is paired with every chord of the other. Pairs that come close supply
  // starting values for the refinement.
  for (int i = 0; i < n; ++i) {
    const OdGeLineSeg3d s1(p1[i], p1[i + 1]);
    const double l1 = p1[i].distanceTo(p1[i + 1]);
    for (int j = 0; j < n; ++j) {
      const double l2 = p2[j].distanceTo(p2[j + 1]);
      // Cheap rejection by the distance of the segments' boxes.
      const double reach = 0.5 * (l1 + l2) + 10.0 * tol.equalPoint();
      // By the triangle inequality, chords whose start points are further apart than this cannot
      // come within reach of each other.
      if (p1[i].distanceTo(p2[j]) > l1 + l2 + reach) continue;
      const OdGeLineSeg3d s2(p2[j], p2[j + 1]);
      // An estimate of the closest approach: from the middle of s1 to the nearest point of s2,
      // back to s1, and once more to s2. It need not be exact, as it only seeds the iteration.
      const double a = s1.paramOf(s2.closestPointTo(s1.evalPoint(0.5)));
      const double b = s2.paramOf(s1.evalPoint(a));
      if (s1.evalPoint(a).distanceTo(s2.evalPoint(b)) > reach) continue;
      // The chord fractions become curve parameters. A step from 2.0 to 2.1 with a = 0.5 starts at
      // 2.05.
      double s = t1[i] + (t1[i + 1] - t1[i]) * a, t = t2[j] + (t2[j + 1] - t2[j]) * b;
      OdGeVector3dArray d1, d2;
      for (int it = 0; it < 50; ++it) {
        const OdGePoint3d q1 = c1.evalPoint(s, 1, d1), q2 = c2.evalPoint(t, 1, d2);
        const OdGeVector3d r = q1 - q2;
        // Normal equations of the 2-parameter least squares step.
        const double a11 = d1[0].dotProduct(d1[0]), a12 = -d1[0].dotProduct(d2[0]), a22 = d2[0].dotProduct(d2[0]);
        const double b1 = -r.dotProduct(d1[0]), b2 = r.dotProduct(d2[0]);
        const double det = a11 * a22 - a12 * a12;
        // The determinant vanishes when the tangents are parallel or a derivative is zero. The
        // iteration then stops, and the current pair is still tested below.
        if (std::fabs(det) < 1e-300) break;
        const double ds = (b1 * a22 - a12 * b2) / det, dt = (a11 * b2 - a12 * b1) / det;
        // Clamping keeps the evaluation inside both curves and lets a crossing at an end point be
        // found.
        s = std::clamp(s + ds, i1.lowerBound(), i1.upperBound());
        t = std::clamp(t + dt, i2.lowerBound(), i2.upperBound());
        if (std::fabs(ds) + std::fabs(dt) < 1e-15) break;
      }
      const OdGePoint3d q1 = c1.evalPoint(s), q2 = c2.evalPoint(t);
      // Convergence alone is not enough, since the closest approach may leave a gap. Neighbouring
      // chord pairs can reach the same crossing, and set merges these repeats.
      if (q1.distanceTo(q2) <= tol.equalPoint()) out.push_back(q1 + (q2 - q1) * 0.5);
    }
  }
}

// Declared ahead because viaParts and intersect call each other.
void intersect(const OdGeCurve3d& c1, const OdGeCurve3d& c2, const OdGeTol& tol, std::vector<OdGePoint3d>& out);

// A curve made of parts: each part is intersected on its own.
void viaParts(const OdGeCurve3d& whole, const OdGeCurve3d& other, bool wholeFirst, const OdGeTol& tol,
              std::vector<OdGePoint3d>& out) {
  std::vector<odge::CurvePart> parts;
  odge::getParts(whole, parts);
  for (const odge::CurvePart& part : parts) {
    // The operands keep their order, so the first curve passed down still comes from the first
    // curve of the caller.
    if (wholeFirst) intersect(*part.curve, other, tol, out);
    else intersect(other, *part.curve, tol, out);
  }
}

// Appends the common points without sorting them or removing repeats, which is left to set. Curves
// made of parts are split first, so the later branches see single curves only. When both are
// split, each part of the first meets each part of the second.
void intersect(const OdGeCurve3d& c1, const OdGeCurve3d& c2, const OdGeTol& tol, std::vector<OdGePoint3d>& out) {
  const Kind k1 = kindOf(c1), k2 = kindOf(c2);
  if (k1 == Kind::Pieces) return viaParts(c1, c2, true, tol, out);
  if (k2 == Kind::Pieces) return viaParts(c2, c1, false, tol, out);
  int num = 0;
  OdGePoint3d a, b;
  if (k1 == Kind::Linear && k2 == Kind::Linear) {
    if (static_cast<const OdGeLinearEnt3d&>(c1).intersectWith(static_cast<const OdGeLinearEnt3d&>(c2), a, tol))
      out.push_back(a);
    return;
  }
  // The line may be either operand, while the arc methods take it as their argument, so the two
  // are sorted out first. Swapping is harmless because only points are returned.
  if (k1 == Kind::Linear || k2 == Kind::Linear) {
    const auto& line = static_cast<const OdGeLinearEnt3d&>(k1 == Kind::Linear ? c1 : c2);
    const OdGeCurve3d& other = (k1 == Kind::Linear) ? c2 : c1;
    const Kind ko = (k1 == Kind::Linear) ? k2 : k1;
    if (ko == Kind::Circ) static_cast<const OdGeCircArc3d&>(other).intersectWith(line, num, a, b, tol);
    else if (ko == Kind::Ellip) static_cast<const OdGeEllipArc3d&>(other).intersectWith(line, num, a, b, tol);
    else return numeric(c1, c2, tol, out);
    if (num > 0) out.push_back(a);
    if (num > 1) out.push_back(b);
    return;
  }
  // Two circles use their own closed formula. A pair with at least one ellipse goes to conicConic,
  // which can find more than two points.
  if (k1 == Kind::Circ && k2 == Kind::Circ) {
    static_cast<const OdGeCircArc3d&>(c1).intersectWith(static_cast<const OdGeCircArc3d&>(c2), num, a, b, tol);
    if (num > 0) out.push_back(a);
    if (num > 1) out.push_back(b);
    return;
  }
  if ((k1 == Kind::Circ || k1 == Kind::Ellip) && (k2 == Kind::Circ || k2 == Kind::Ellip))
    return conicConic(asEllipse(c1), asEllipse(c2), tol, out);
  numeric(c1, c2, tol, out);
}

}  // namespace

// ---- OdGeCurveCurveInt3d ----

OdGeCurveCurveInt3d::OdGeCurveCurveInt3d(const OdGeCurve3d& curve1, const OdGeCurve3d& curve2, const OdGeTol& tol) {
  set(curve1, curve2, tol);
}

// Collects the raw points, keys them by their parameter on curve1, sorts and merges them, then
// looks up the parameter on curve2. The three arrays are filled together, so one index refers to
// the same intersection in each, in order along curve1.
OdGeCurveCurveInt3d& OdGeCurveCurveInt3d::set(const OdGeCurve3d& curve1, const OdGeCurve3d& curve2, const OdGeTol& tol) {
  m_tol = tol;
  std::vector<OdGePoint3d> found;
  intersect(curve1, curve2, tol, found);
  std::vector<odge::IntPoint> pts;
  for (const OdGePoint3d& p : found) pts.push_back({p, curve1.paramOf(p, tol)});
  odge::sortAndMerge(pts, tol.equalPoint());
  // The old results are dropped only after the search, so an error raised by it leaves the earlier
  // points in place, though m_tol is already the new one.
  m_points.clear();
  m_params1.clear();
  m_params2.clear();
  for (const odge::IntPoint& p : pts) {
    m_points.append(p.point);
    m_params1.append(p.key);
    m_params2.append(curve2.paramOf(p.point, tol));
  }
  return *this;
}

OdGePoint3d OdGeCurveCurveInt3d::intPoint(int index) const {
  if (index < 0 || index >= numIntPoints()) fail(eInvalidIndex);
  return m_points[index];
}

void OdGeCurveCurveInt3d::getIntParams(int index, double& param1, double& param2) const {
  if (index < 0 || index >= numIntPoints()) fail(eInvalidIndex);
  param1 = m_params1[index];
  param2 = m_params2[index];
}

// ---- OdGeCurveCurveInt2d ----

OdGeCurveCurveInt2d::OdGeCurveCurveInt2d(const OdGeCurve2d& curve1, const OdGeCurve2d& curve2, const OdGeTol& tol) {
  set(curve1, curve2, tol);
}

// Lifts both curves into space, lets the spatial class do the work and drops the points back into
// the plane. The parameters are taken over unchanged, which relies on a lifted curve keeping its
// parametrization. Order and merging also come from the spatial result.
OdGeCurveCurveInt2d& OdGeCurveCurveInt2d::set(const OdGeCurve2d& curve1, const OdGeCurve2d& curve2, const OdGeTol& tol) {
  m_tol = tol;
  // The lifted curves are temporary and are freed when the method ends, so only points and numbers
  // are kept from them.
  const std::unique_ptr<OdGeCurve3d> c1 = odge::liftCurve(curve1), c2 = odge::liftCurve(curve2);
  const OdGeCurveCurveInt3d spatial(*c1, *c2, tol);
  m_points.clear();
  m_params1.clear();
  m_params2.clear();
  for (int i = 0; i < spatial.numIntPoints(); ++i) {
    double a, b;
    spatial.getIntParams(i, a, b);
    m_points.append(odge::drop(spatial.intPoint(i)));
    m_params1.append(a);
    m_params2.append(b);
  }
  return *this;
}

OdGePoint2d OdGeCurveCurveInt2d::intPoint(int index) const {
  if (index < 0 || index >= numIntPoints()) fail(eInvalidIndex);
  return m_points[index];
}

// The index is checked before either output is written, so both keep their values when it is out
// of range.
void OdGeCurveCurveInt2d::getIntParams(int index, double& param1, double& param2) const {
  if (index < 0 || index >= numIntPoints()) fail(eInvalidIndex);
  param1 = m_params1[index];
  param2 = m_params2[index];
}
