// Non-uniform rational B-splines in space: evaluation after de Boor and Cox, interpolation of fit
// points by a global linear solve.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Ge/GeNurbCurve3d.h"
#include "GeInternal.h"

using odge::fail;

namespace {

// The knot span holding u for n control points of degree p (u clamped into the parameter range).
int findSpan(int n, int p, double u, const OdGeKnotVector& U) {
  if (u >= U[n]) {
    int s = n - 1;
    while (s > p && U[s] == U[s + 1]) --s;  // last non-empty span
    return s;
  }
  if (u <= U[p]) {
    int s = p;
    while (s < n - 1 && U[s] == U[s + 1]) ++s;  // first non-empty span
    return s;
  }
  int low = p, high = n;
  int mid = (low + high) / 2;
  while (u < U[mid] || u >= U[mid + 1]) {
    if (u < U[mid]) high = mid; else low = mid;
    mid = (low + high) / 2;
  }
  return mid;
}

// Values and derivatives up to order nd of the p + 1 basis functions non-zero on the span:
// ders[k][j] is the k-th derivative of N(span - p + j).
void basisDerivatives(int span, double u, int p, int nd, const OdGeKnotVector& U, std::vector<std::vector<double>>& ders) {
  std::vector<std::vector<double>> ndu(p + 1, std::vector<double>(p + 1, 0.0));
  std::vector<double> left(p + 1), right(p + 1);
  ndu[0][0] = 1.0;
  for (int j = 1; j <= p; ++j) {
    left[j] = u - U[span + 1 - j];
    right[j] = U[span + j] - u;
    double saved = 0.0;
    for (int r = 0; r < j; ++r) {
      ndu[j][r] = right[r + 1] + left[j - r];
      const double temp = ndu[r][j - 1] / ndu[j][r];
      ndu[r][j] = saved + right[r + 1] * temp;
      saved = left[j - r] * temp;
    }
    ndu[j][j] = saved;
  }
  ders.assign(nd + 1, std::vector<double>(p + 1, 0.0));
  for (int j = 0; j <= p; ++j) ders[0][j] = ndu[j][p];
  std::vector<std::vector<double>> a(2, std::vector<double>(p + 1, 0.0));
  for (int r = 0; r <= p; ++r) {
    int s1 = 0, s2 = 1;
    a[0][0] = 1.0;
    for (int k = 1; k <= std::min(nd, p); ++k) {
      double d = 0.0;
      const int rk = r - k, pk = p - k;
      if (r >= k) {
        a[s2][0] = a[s1][0] / ndu[pk + 1][rk];
        d = a[s2][0] * ndu[rk][pk];
      }
      const int j1 = (rk >= -1) ? 1 : -rk;
      const int j2 = (r - 1 <= pk) ? k - 1 : p - r;
      for (int j = j1; j <= j2; ++j) {
        a[s2][j] = (a[s1][j] - a[s1][j - 1]) / ndu[pk + 1][rk + j];
        d += a[s2][j] * ndu[rk + j][pk];
      }
      if (r <= pk) {
        a[s2][k] = -a[s1][k - 1] / ndu[pk + 1][r];
        d += a[s2][k] * ndu[r][pk];
      }
      ders[k][r] = d;
      std::swap(s1, s2);
    }
  }
  int f = p;
  for (int k = 1; k <= std::min(nd, p); ++k) {
    for (int j = 0; j <= p; ++j) ders[k][j] *= f;
    f *= (p - k);
  }
}

double binomial(int n, int k) {
  double r = 1.0;
  for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
  return r;
}

void validate(int degree, const OdGeKnotVector& knots, int numCtrl, int numWeights) {
  if (degree < 1 || numCtrl < degree + 1 || knots.length() != numCtrl + degree + 1 || !knots.isValid())
    fail(eInvalidInput);
  if (!(knots[numCtrl] > knots[degree])) fail(eInvalidInput);
  if (numWeights != 0 && numWeights != numCtrl) fail(eInvalidInput);
}

// Solves a x = b for several right-hand sides by elimination with partial pivoting; false when
// the matrix is singular.
bool solve(std::vector<std::vector<double>>& a, std::vector<std::vector<double>>& b) {
  const int n = (int)a.size();
  for (int c = 0; c < n; ++c) {
    int p = c;
    for (int r = c + 1; r < n; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
    if (std::fabs(a[p][c]) < 1e-14) return false;
    std::swap(a[p], a[c]);
    std::swap(b[p], b[c]);
    for (int r = c + 1; r < n; ++r) {
      const double f = a[r][c] / a[c][c];
      if (f == 0.0) continue;
      for (int j = c; j < n; ++j) a[r][j] -= f * a[c][j];
      for (size_t j = 0; j < b[r].size(); ++j) b[r][j] -= f * b[c][j];
    }
  }
  for (int r = n - 1; r >= 0; --r) {
    for (size_t j = 0; j < b[r].size(); ++j) {
      double s = b[r][j];
      for (int c = r + 1; c < n; ++c) s -= a[r][c] * b[c][j];
      b[r][j] = s / a[r][r];
    }
  }
  return true;
}

constexpr int kDim = 3;

OdGeVector3d fromArray(const std::vector<double>& v) {
  OdGeVector3d r;
  for (int i = 0; i < kDim; ++i) r[i] = v[i];
  return r;
}

}  // namespace

OdGeNurbCurve3d::OdGeNurbCurve3d() = default;

OdGeNurbCurve3d::OdGeNurbCurve3d(int degree, const OdGeKnotVector& knots, const OdGePoint3dArray& controlPoints,
                                 bool isPeriodic) {
  set(degree, knots, controlPoints, OdGeDoubleArray(), isPeriodic);
}

OdGeNurbCurve3d::OdGeNurbCurve3d(int degree, const OdGeKnotVector& knots, const OdGePoint3dArray& controlPoints,
                                 const OdGeDoubleArray& weights, bool isPeriodic) {
  set(degree, knots, controlPoints, weights, isPeriodic);
}

OdGeNurbCurve3d::OdGeNurbCurve3d(const OdGePoint3dArray& fitPoints, const OdGeVector3d& startTangent,
                                 const OdGeVector3d& endTangent, bool startTangentDefined, bool endTangentDefined,
                                 const OdGeTol& fitTolerance) {
  setFitData(fitPoints, startTangentDefined ? startTangent : OdGeVector3d(),
             endTangentDefined ? endTangent : OdGeVector3d(), fitTolerance);
}

OdGeNurbCurve3d::OdGeNurbCurve3d(const OdGePoint3dArray& fitPoints, const OdGeTol& fitTolerance) {
  setFitData(fitPoints, OdGeVector3d(), OdGeVector3d(), fitTolerance);
}

OdGeNurbCurve3d& OdGeNurbCurve3d::set(int degree, const OdGeKnotVector& knots, const OdGePoint3dArray& controlPoints,
                                      const OdGeDoubleArray& weights, bool isPeriodic) {
  validate(degree, knots, (int)controlPoints.size(), (int)weights.size());
  for (unsigned i = 0; i < weights.size(); ++i)
    if (!(weights[i] > 0.0)) fail(eInvalidInput);
  m_degree = degree;
  m_knots = knots;
  m_controlPoints = controlPoints;
  m_weights = weights;
  m_periodic = isPeriodic;
  m_trimmed = false;
  m_fitPoints.clear();
  m_startTangent = m_endTangent = OdGeVector3d();
  return *this;
}

OdGeNurbCurve3d& OdGeNurbCurve3d::setFitData(const OdGePoint3dArray& fitPoints, const OdGeVector3d& startTangent,
                                             const OdGeVector3d& endTangent, const OdGeTol& fitTolerance) {
  const int m = (int)fitPoints.size();
  if (m < 2) fail(eInvalidInput);
  // Chord-length parameters.
  std::vector<double> ub(m, 0.0);
  for (int k = 1; k < m; ++k) {
    const double d = fitPoints[k].distanceTo(fitPoints[k - 1]);
    if (!(d > 0.0)) fail(eInvalidInput);
    ub[k] = ub[k - 1] + d;
  }
  const bool hasStart = !startTangent.isZeroLength(OdGeTol(0.0));
  const bool hasEnd = !endTangent.isZeroLength(OdGeTol(0.0));
  // Parameter list with the derivative conditions' parameters repeated; it yields the knots by
  // averaging and keeps the system solvable.
  std::vector<double> t;
  t.push_back(ub[0]);
  if (hasStart) t.push_back(ub[0]);
  for (int k = 1; k < m - 1; ++k) t.push_back(ub[k]);
  if (hasEnd) t.push_back(ub[m - 1]);
  t.push_back(ub[m - 1]);
  const int n = (int)t.size();  // control points
  const int p = std::min(3, n - 1);
  std::vector<double> knots;
  for (int i = 0; i <= p; ++i) knots.push_back(t.front());
  for (int j = 1; j <= n - p - 1; ++j) {
    double s = 0.0;
    for (int i = j; i < j + p; ++i) s += t[i];
    knots.push_back(s / p);
  }
  for (int i = 0; i <= p; ++i) knots.push_back(t.back());
  const OdGeKnotVector kv((int)knots.size(), knots.data());

  std::vector<std::vector<double>> a(n, std::vector<double>(n, 0.0)), b(n, std::vector<double>(kDim, 0.0));
  std::vector<std::vector<double>> ders;
  int row = 0;
  auto addRow = [&](double u, int order, const OdGeVector3d& value) {
    const int span = findSpan(n, p, u, kv);
    basisDerivatives(span, u, p, order, kv, ders);
    for (int j = 0; j <= p; ++j) a[row][span - p + j] = ders[order][j];
    for (int i = 0; i < kDim; ++i) b[row][i] = value[i];
    ++row;
  };
  addRow(ub[0], 0, fitPoints[0].asVector());
  if (hasStart) addRow(ub[0], 1, startTangent.normal(OdGeTol(0.0)));
  for (int k = 1; k < m - 1; ++k) addRow(ub[k], 0, fitPoints[k].asVector());
  if (hasEnd) addRow(ub[m - 1], 1, endTangent.normal(OdGeTol(0.0)));
  addRow(ub[m - 1], 0, fitPoints[m - 1].asVector());
  if (!solve(a, b)) fail(eInvalidInput);

  OdGePoint3dArray ctrl;
  for (int i = 0; i < n; ++i) ctrl.append(fromArray(b[i]).asPoint());
  set(p, kv, ctrl, OdGeDoubleArray(), false);
  m_fitPoints = fitPoints;
  m_startTangent = startTangent;
  m_endTangent = endTangent;
  m_fitTol = fitTolerance;
  return *this;
}

OdGePoint3d OdGeNurbCurve3d::controlPointAt(int index) const {
  if (index < 0 || index >= numControlPoints()) fail(eInvalidIndex);
  return m_controlPoints[index];
}

OdGeNurbCurve3d& OdGeNurbCurve3d::setControlPointAt(int index, const OdGePoint3d& point) {
  if (index < 0 || index >= numControlPoints()) fail(eInvalidIndex);
  m_controlPoints[index] = point;
  m_fitPoints.clear();
  return *this;
}

double OdGeNurbCurve3d::weightAt(int index) const {
  if (index < 0 || index >= numControlPoints()) fail(eInvalidIndex);
  return m_weights.isEmpty() ? 1.0 : m_weights[index];
}

OdGeNurbCurve3d& OdGeNurbCurve3d::setWeightAt(int index, double weight) {
  if (index < 0 || index >= numControlPoints()) fail(eInvalidIndex);
  if (!(weight > 0.0)) fail(eInvalidInput);
  if (m_weights.isEmpty()) m_weights.resize(numControlPoints(), 1.0);
  m_weights[index] = weight;
  m_fitPoints.clear();
  return *this;
}

double OdGeNurbCurve3d::knotAt(int index) const {
  if (index < 0 || index >= numKnots()) fail(eInvalidIndex);
  return m_knots[index];
}

void OdGeNurbCurve3d::getDefinitionData(int& degree, bool& rational, bool& periodic, OdGeKnotVector& knots,
                                        OdGePoint3dArray& controlPoints, OdGeDoubleArray& weights) const {
  degree = m_degree;
  rational = isRational();
  periodic = m_periodic;
  knots = m_knots;
  controlPoints = m_controlPoints;
  weights = m_weights;
}

bool OdGeNurbCurve3d::getFitPointAt(int index, OdGePoint3d& point) const {
  if (index < 0 || index >= numFitPoints()) return false;
  point = m_fitPoints[index];
  return true;
}

bool OdGeNurbCurve3d::getFitTangents(OdGeVector3d& startTangent, OdGeVector3d& endTangent) const {
  if (!hasFitData()) return false;
  startTangent = m_startTangent;
  endTangent = m_endTangent;
  return true;
}

bool OdGeNurbCurve3d::getFitData(OdGePoint3dArray& fitPoints, OdGeTol& fitTolerance, bool& tangentsExist,
                                 OdGeVector3d& startTangent, OdGeVector3d& endTangent) const {
  if (!hasFitData()) return false;
  fitPoints = m_fitPoints;
  fitTolerance = m_fitTol;
  tangentsExist = !m_startTangent.isZeroLength(OdGeTol(0.0)) || !m_endTangent.isZeroLength(OdGeTol(0.0));
  startTangent = m_startTangent;
  endTangent = m_endTangent;
  return true;
}

OdGePoint3d OdGeNurbCurve3d::evalPoint(double param) const {
  OdGeVector3dArray d;
  return evalPoint(param, 0, d);
}

OdGePoint3d OdGeNurbCurve3d::evalPoint(double param, int numDeriv, OdGeVector3dArray& derivatives) const {
  derivatives.clear();
  const int n = numControlPoints(), p = m_degree;
  if (n == 0) fail(eDegenerateGeometry);
  const double u = std::clamp(param, m_knots[p], m_knots[n]);
  const int span = findSpan(n, p, u, m_knots);
  std::vector<std::vector<double>> ders;
  basisDerivatives(span, u, p, numDeriv, m_knots, ders);
  // Derivatives of the homogeneous curve (w P, w), then of the rational one.
  std::vector<OdGeVector3d> aw(numDeriv + 1);
  std::vector<double> w(numDeriv + 1, 0.0);
  for (int k = 0; k <= numDeriv; ++k) {
    if (k > p) continue;
    for (int j = 0; j <= p; ++j) {
      const int idx = span - p + j;
      const double wt = m_weights.isEmpty() ? 1.0 : m_weights[idx];
      aw[k] += m_controlPoints[idx].asVector() * (ders[k][j] * wt);
      w[k] += ders[k][j] * wt;
    }
  }
  std::vector<OdGeVector3d> c(numDeriv + 1);
  for (int k = 0; k <= numDeriv; ++k) {
    OdGeVector3d v = aw[k];
    for (int i = 1; i <= k; ++i) v -= c[k - i] * (binomial(k, i) * w[i]);
    c[k] = v / w[0];
  }
  for (int k = 1; k <= numDeriv; ++k) derivatives.append(c[k]);
  return c[0].asPoint();
}

void OdGeNurbCurve3d::getInterval(OdGeInterval& interval) const {
  if (m_trimmed) {
    interval.set(m_trimLower, m_trimUpper);
    return;
  }
  if (numControlPoints() == 0) {
    interval.set(0.0, 0.0);
    return;
  }
  interval.set(m_knots[m_degree], m_knots[numControlPoints()]);
}

bool OdGeNurbCurve3d::setInterval(const OdGeInterval& interval) {
  if (!interval.isBounded()) return false;
  m_trimmed = true;
  m_trimLower = interval.lowerBound();
  m_trimUpper = interval.upperBound();
  return true;
}

OdGeNurbCurve3d& OdGeNurbCurve3d::reverseParam() {
  if (m_trimmed) {
    // The same stretch of curve on the mirrored knots.
    const double sum = m_knots.startParam() + m_knots.endParam();
    const double lo = sum - m_trimUpper;
    m_trimUpper = sum - m_trimLower;
    m_trimLower = lo;
  }
  const int n = numControlPoints();
  if (n == 0) return *this;
  OdGePoint3dArray ctrl;
  OdGeDoubleArray w;
  for (int i = n - 1; i >= 0; --i) {
    ctrl.append(m_controlPoints[i]);
    if (!m_weights.isEmpty()) w.append(m_weights[i]);
  }
  m_controlPoints = ctrl;
  m_weights = w;
  m_knots.reverse();
  if (hasFitData()) {
    OdGePoint3dArray f;
    for (int i = numFitPoints() - 1; i >= 0; --i) f.append(m_fitPoints[i]);
    m_fitPoints = f;
    const OdGeVector3d s = m_startTangent;
    m_startTangent = -m_endTangent;
    m_endTangent = -s;
  }
  return *this;
}

bool OdGeNurbCurve3d::isEqualTo(const OdGeEntity3d& other, const OdGeTol& tol) const {
  if (other.type() != type()) return false;
  const auto& o = static_cast<const OdGeNurbCurve3d&>(other);
  if (m_degree != o.m_degree || numControlPoints() != o.numControlPoints() || !m_knots.isEqualTo(o.m_knots))
    return false;
  for (int i = 0; i < numControlPoints(); ++i)
    if (!m_controlPoints[i].isEqualTo(o.m_controlPoints[i], tol) ||
        std::fabs(weightAt(i) - o.weightAt(i)) > tol.equalVector())
      return false;
  return true;
}

OdGeNurbCurve3d& OdGeNurbCurve3d::transformBy(const OdGeMatrix3d& m) {
  for (unsigned i = 0; i < m_controlPoints.size(); ++i) m_controlPoints[i].transformBy(m);
  for (unsigned i = 0; i < m_fitPoints.size(); ++i) m_fitPoints[i].transformBy(m);
  m_startTangent.transformBy(m);
  m_endTangent.transformBy(m);
  return *this;
}
