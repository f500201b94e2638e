// Numerical defaults of the curve operations, built on evalPoint and its derivatives.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "Ge/GeCurve2d.h"
#include "Ge/GeLine2d.h"
#include "GeInternal.h"

namespace {

// Samples used to bracket the nearest point before Newton refinement.
constexpr int kNearestSamples = 128;

bool boundedRange(const OdGeCurve2d& c, double& lo, double& hi) {
  OdGeInterval iv;
  c.getInterval(iv);
  if (!iv.isBounded()) return false;
  lo = iv.lowerBound();
  hi = iv.upperBound();
  return true;
}

// |C'(t)| integrated over [a, b] by 5-point Gauss-Legendre.
double gaussSpeed(const OdGeCurve2d& c, double a, double b) {
  static const double x[5] = {0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640, 0.9061798459386640};
  static const double w[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665, 0.2369268850561891,
                              0.2369268850561891};
  const double h = 0.5 * (b - a), m = 0.5 * (a + b);
  OdGeVector2dArray d;
  double s = 0.0;
  for (int i = 0; i < 5; ++i) {
    c.evalPoint(m + h * x[i], 1, d);
    s += w[i] * d[0].length();
  }
  return s * h;
}

double adaptiveLength(const OdGeCurve2d& c, double a, double b, double whole, double tol, int depth) {
  const double m = 0.5 * (a + b);
  const double left = gaussSpeed(c, a, m), right = gaussSpeed(c, m, b);
  if (depth >= 30 || std::fabs(left + right - whole) <= tol) return left + right;
  return adaptiveLength(c, a, m, left, 0.5 * tol, depth + 1) + adaptiveLength(c, m, b, right, 0.5 * tol, depth + 1);
}

}  // namespace

void OdGeCurve2d::getInterval(OdGeInterval& interval, OdGePoint2d& start, OdGePoint2d& end) const {
  getInterval(interval);
  if (interval.isBoundedBelow()) start = evalPoint(interval.lowerBound());
  if (interval.isBoundedAbove()) end = evalPoint(interval.upperBound());
}

bool OdGeCurve2d::setInterval(const OdGeInterval&) { return false; }

double OdGeCurve2d::paramOf(const OdGePoint2d& point, const OdGeTol& tol) const {
  double lo, hi;
  if (!boundedRange(*this, lo, hi)) odge::fail(eNotApplicable);
  if (hi <= lo) return lo;
  // Coarse search, then Newton on f(t) = (C(t) - P) . C'(t) around the best few samples.
  double bestT = lo, bestD = std::numeric_limits<double>::max();
  const double step = (hi - lo) / kNearestSamples;
  for (int i = 0; i <= kNearestSamples; ++i) {
    const double t = (i == kNearestSamples) ? hi : lo + step * i;
    const double d = evalPoint(t).distanceTo(point);
    if (d < bestD) { bestD = d; bestT = t; }
  }
  double t = bestT;
  OdGeVector2dArray der;
  for (int it = 0; it < 50; ++it) {
    const OdGePoint2d p = evalPoint(t, 2, der);
    const OdGeVector2d r = p - point;
    const double f = r.dotProduct(der[0]);
    const double df = der[0].dotProduct(der[0]) + r.dotProduct(der[1]);
    if (df <= 0.0) break;
    double nt = t - f / df;
    // Keep the step inside the bracket around the best sample.
    nt = std::clamp(nt, std::max(lo, bestT - step), std::min(hi, bestT + step));
    if (std::fabs(nt - t) <= 1e-15 * std::max(1.0, std::fabs(t))) { t = nt; break; }
    t = nt;
  }
  if (evalPoint(t).distanceTo(point) > bestD) t = bestT;
  return t;
}

OdGePoint2d OdGeCurve2d::closestPointTo(const OdGePoint2d& point, const OdGeTol& tol) const {
  return evalPoint(paramOf(point, tol));
}

double OdGeCurve2d::distanceTo(const OdGePoint2d& point, const OdGeTol& tol) const {
  return closestPointTo(point, tol).distanceTo(point);
}

bool OdGeCurve2d::isOn(const OdGePoint2d& point, const OdGeTol& tol) const {
  return distanceTo(point, tol) <= tol.equalPoint();
}

bool OdGeCurve2d::isOn(const OdGePoint2d& point, double& param, const OdGeTol& tol) const {
  const double t = paramOf(point, tol);
  if (evalPoint(t).distanceTo(point) > tol.equalPoint()) return false;
  param = t;
  return true;
}

double OdGeCurve2d::length(double fromParam, double toParam, double tol) const {
  double a = std::min(fromParam, toParam), b = std::max(fromParam, toParam);
  if (a == b) return 0.0;
  // Split into a few pieces first so the error estimate sees the whole curve.
  const int pieces = 8;
  const double h = (b - a) / pieces;
  double est[pieces], whole = 0.0;
  for (int i = 0; i < pieces; ++i) {
    const double s = a + h * i, e = (i == pieces - 1) ? b : s + h;
    whole += est[i] = gaussSpeed(*this, s, e);
  }
  // An absolute tolerance alone would never be met on long curves in double precision.
  const double eps = std::max(tol, 1e-13 * whole) / pieces;
  double sum = 0.0;
  for (int i = 0; i < pieces; ++i) {
    const double s = a + h * i, e = (i == pieces - 1) ? b : s + h;
    sum += adaptiveLength(*this, s, e, est[i], eps, 0);
  }
  return sum;
}

double OdGeCurve2d::length() const {
  OdGeInterval iv;
  getInterval(iv);
  if (!iv.isBounded()) return 0.0;
  return length(iv.lowerBound(), iv.upperBound());
}

double OdGeCurve2d::paramAtLength(double datumParam, double len, bool posParamDir, double tol) const {
  OdGeInterval iv;
  getInterval(iv);
  if (len <= 0.0) return datumParam;
  // Bisection on the monotone arc length, bracketed by the interval's bound in that direction.
  double bound;
  if (posParamDir) {
    if (!iv.isBoundedAbove()) odge::fail(eNotApplicable);
    bound = iv.upperBound();
    if (bound <= datumParam || length(datumParam, bound, tol) <= len) return std::max(bound, datumParam);
  } else {
    if (!iv.isBoundedBelow()) odge::fail(eNotApplicable);
    bound = iv.lowerBound();
    if (bound >= datumParam || length(bound, datumParam, tol) <= len) return std::min(bound, datumParam);
  }
  double a = datumParam, b = bound;
  for (int it = 0; it < 200; ++it) {
    const double m = 0.5 * (a + b);
    const double l = length(datumParam, m, tol);
    if (std::fabs(l - len) <= std::max(tol, 1e-14)) return m;
    if (l < len) a = m; else b = m;
    if (std::fabs(b - a) <= 1e-15 * std::max(1.0, std::fabs(m))) return m;
  }
  return 0.5 * (a + b);
}

bool OdGeCurve2d::hasStartPoint(OdGePoint2d& start) const {
  OdGeInterval iv;
  getInterval(iv);
  if (!iv.isBoundedBelow()) return false;
  start = evalPoint(iv.lowerBound());
  return true;
}

bool OdGeCurve2d::hasEndPoint(OdGePoint2d& end) const {
  OdGeInterval iv;
  getInterval(iv);
  if (!iv.isBoundedAbove()) return false;
  end = evalPoint(iv.upperBound());
  return true;
}

bool OdGeCurve2d::isClosed(const OdGeTol& tol) const {
  OdGePoint2d s, e;
  return hasStartPoint(s) && hasEndPoint(e) && s.isEqualTo(e, tol);
}

bool OdGeCurve2d::tangent(const OdGePoint2d& point, OdGeLine2d& line, const OdGeTol& tol) const {
  double t;
  if (!isOn(point, t, tol)) return false;
  OdGeVector2dArray d;
  evalPoint(t, 1, d);
  if (d[0].isZeroLength(tol)) return false;
  line.set(point, d[0]);
  return true;
}

void OdGeCurve2d::getSamplePoints(int numSample, OdGePoint2dArray& points) const {
  points.clear();
  double lo, hi;
  if (numSample <= 0 || !boundedRange(*this, lo, hi)) return;
  if (numSample == 1) {
    points.append(evalPoint(lo));
    return;
  }
  for (int i = 0; i < numSample; ++i) {
    const double t = (i == numSample - 1) ? hi : lo + (hi - lo) * i / (numSample - 1);
    points.append(evalPoint(t));
  }
}

void OdGeCurve2d::getSamplePoints(double fromParam, double toParam, double approxEps, OdGePoint2dArray& points,
                                  OdGeDoubleArray* params) const {
  points.clear();
  if (params) params->clear();
  if (fromParam > toParam) return;
  auto add = [&](double t) {
    points.append(evalPoint(t));
    if (params) params->append(t);
  };
  if (!(approxEps > 0.0)) {
    const int n = (toParam > fromParam) ? 20 : 0;
    add(fromParam);
    for (int i = 1; i < n; ++i) add(fromParam + (toParam - fromParam) * i / n);
    if (n > 0) add(toParam);
    return;
  }
  // Halve steps while a chord misses the curve's middle by more than approxEps.
  add(fromParam);
  if (toParam == fromParam) return;
  struct Span { double a, b; int depth; };
  std::vector<Span> stack{{fromParam, toParam, 0}};
  while (!stack.empty()) {
    const Span s = stack.back();
    stack.pop_back();
    const double m = 0.5 * (s.a + s.b);
    const OdGePoint2d pa = evalPoint(s.a), pb = evalPoint(s.b), pm = evalPoint(m);
    const OdGePoint2d chordMid = pa + (pb - pa) * 0.5;
    // Always split once so that a curve symmetric about its chord middle is not missed.
    if (s.depth < 12 && (s.depth < 1 || pm.distanceTo(chordMid) > approxEps)) {
      stack.push_back({m, s.b, s.depth + 1});
      stack.push_back({s.a, m, s.depth + 1});
    } else {
      add(s.b);
    }
  }
}

OdGeBoundBlock2d OdGeCurve2d::boundBlock() const {
  double lo, hi;
  if (!boundedRange(*this, lo, hi)) odge::fail(eNotApplicable);
  OdGePoint2d p = evalPoint(lo);
  OdGeBoundBlock2d box(p, p);
  const int n = 256;
  for (int i = 1; i <= n; ++i) box.extend(evalPoint(i == n ? hi : lo + (hi - lo) * i / n));
  return box;
}
