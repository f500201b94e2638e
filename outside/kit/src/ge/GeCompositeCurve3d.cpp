// Chains of curves in space.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "Ge/GeCompositeCurve3d.h"
#include "GeInternal.h"

using odge::fail;

// The chain takes over the pointers, as described at setCurveList.
OdGeCompositeCurve3d::OdGeCompositeCurve3d(const OdArray<OdGeCurve3d*>& curves) { setCurveList(curves); }

OdGeCompositeCurve3d::OdGeCompositeCurve3d(const OdGeCompositeCurve3d& source) : OdGeCurve3d(source) {
  *this = source;
}

// Copies are deep because each chain deletes its own members, so two chains must not share a
// pointer. They are made before clear, so the old members are still there if a copy fails.
OdGeCompositeCurve3d& OdGeCompositeCurve3d::operator=(const OdGeCompositeCurve3d& source) {
  if (this == &source) return *this;
  OdArray<OdGeCurve3d*> copies;
  for (unsigned i = 0; i < source.m_curves.size(); ++i) copies.append(source.m_curves[i]->copy());
  clear();
  m_curves = copies;
  updateOffsets();
  return *this;
}

OdGeCompositeCurve3d::~OdGeCompositeCurve3d() { clear(); }

// The chain owns its curves, so they are deleted here. Pointers and references given out by
// getCurveList and curveAt are invalid afterwards.
void OdGeCompositeCurve3d::clear() {
  for (unsigned i = 0; i < m_curves.size(); ++i) delete m_curves[i];
  m_curves.clear();
  m_offsets.clear();
}

// Lays the members' intervals end to end from 0, giving one more offset than there are curves.
// Intervals [0,2] and [5,8] give offsets 0, 2, 5. It must run after every change to m_curves,
// because the parameter conversions, length and getInterval read these values.
void OdGeCompositeCurve3d::updateOffsets() {
  m_offsets.clear();
  double at = 0.0;
  for (unsigned i = 0; i < m_curves.size(); ++i) {
    OdGeInterval iv;
    m_curves[i]->getInterval(iv);
    m_offsets.append(at);
    at += iv.upperBound() - iv.lowerBound();
  }
  m_offsets.append(at);
}

// Ownership of the passed curves moves here even on failure: if one is null or unbounded, the
// whole list is deleted before the error is raised. Each pointer must therefore appear once, and
// must not be a curve this chain already holds, since clear deletes those. Bounded intervals are
// needed for the offsets to be finite.
OdGeCompositeCurve3d& OdGeCompositeCurve3d::setCurveList(const OdArray<OdGeCurve3d*>& curves) {
  bool valid = true;
  for (unsigned i = 0; i < curves.size(); ++i) {
    OdGeInterval iv;
    if (curves[i]) curves[i]->getInterval(iv);
    if (!curves[i] || !iv.isBounded()) valid = false;
  }
  if (!valid) {
    for (unsigned i = 0; i < curves.size(); ++i) delete curves[i];
    fail(eInvalidInput);
  }
  clear();
  m_curves = curves;
  updateOffsets();
  return *this;
}

// Hands out the chain's own pointers, not copies, so the caller must not delete them.
void OdGeCompositeCurve3d::getCurveList(OdArray<const OdGeCurve3d*>& curves) const {
  curves.clear();
  for (unsigned i = 0; i < m_curves.size(); ++i) curves.append(m_curves[i]);
}

const OdGeCurve3d& OdGeCompositeCurve3d::curveAt(int index) const {
  if (index < 0 || index >= numCurves()) fail(eInvalidIndex);
  return *m_curves[index];
}

// Finds the member by its offsets and shifts the parameter into that member's interval. With
// intervals [0,2] and [5,8], the global 3 gives segment 1 and local 5 + (3 - 2) = 6. A joint
// belongs to the later member, so 2 gives segment 1 and local 5. Values outside the chain are not
// clamped but run on past the first or last member.
double OdGeCompositeCurve3d::globalToLocalParam(double param, int& segNum) const {
  const int n = numCurves();
  if (n == 0) fail(eDegenerateGeometry);
  segNum = 0;
  while (segNum < n - 1 && param >= m_offsets[segNum + 1]) ++segNum;
  OdGeInterval iv;
  m_curves[segNum]->getInterval(iv);
  return iv.lowerBound() + (param - m_offsets[segNum]);
}

// The reverse shift of globalToLocalParam: segment 1 with local 6 gives 2 + (6 - 5) = 3 in the
// same example.
double OdGeCompositeCurve3d::localToGlobalParam(double param, int segNum) const {
  if (segNum < 0 || segNum >= numCurves()) fail(eInvalidIndex);
  OdGeInterval iv;
  m_curves[segNum]->getInterval(iv);
  return m_offsets[segNum] + (param - iv.lowerBound());
}

OdGePoint3d OdGeCompositeCurve3d::evalPoint(double param) const {
  int i;
  const double local = globalToLocalParam(param, i);
  return m_curves[i]->evalPoint(local);
}

// Local and global parameters differ by a constant shift only, so the member's derivatives hold
// for the chain without scaling.
OdGePoint3d OdGeCompositeCurve3d::evalPoint(double param, int numDeriv, OdGeVector3dArray& derivatives) const {
  int i;
  const double local = globalToLocalParam(param, i);
  return m_curves[i]->evalPoint(local, numDeriv, derivatives);
}

double OdGeCompositeCurve3d::paramOf(const OdGePoint3d& point, const OdGeTol& tol) const {
  if (m_curves.isEmpty()) fail(eDegenerateGeometry);
  // The negative distance marks that no member has been measured yet. With equal distances the
  // earlier member is kept.
  double best = 0.0, bestD = -1.0;
  for (int i = 0; i < numCurves(); ++i) {
    const double t = m_curves[i]->paramOf(point, tol);
    const double d = m_curves[i]->evalPoint(t).distanceTo(point);
    if (bestD < 0.0 || d < bestD) {
      bestD = d;
      best = localToGlobalParam(t, i);
    }
  }
  return best;
}

OdGePoint3d OdGeCompositeCurve3d::closestPointTo(const OdGePoint3d& point, const OdGeTol& tol) const {
  return evalPoint(paramOf(point, tol));
}

// Clips the range to each member's share of the global parameter and adds up the pieces. From 1 to
// 3 with offsets 0, 2, 5, the first member gives 1 to 2 and the second 2 to 3, which is 5 to 6 in
// its interval [5,8]. The order of the two ends does not matter, and any part outside the chain
// adds nothing.
double OdGeCompositeCurve3d::length(double fromParam, double toParam, double tol) const {
  const double a = std::min(fromParam, toParam), b = std::max(fromParam, toParam);
  double sum = 0.0;
  for (int i = 0; i < numCurves(); ++i) {
    const double s = std::max(a, m_offsets[i]), e = std::min(b, m_offsets[i + 1]);
    if (e <= s) continue;
    OdGeInterval iv;
    m_curves[i]->getInterval(iv);
    sum += m_curves[i]->length(iv.lowerBound() + (s - m_offsets[i]), iv.lowerBound() + (e - m_offsets[i]), tol);
  }
  return sum;
}

void OdGeCompositeCurve3d::getInterval(OdGeInterval& interval) const {
  // The last offset is the total parameter length. A chain that never had its offsets built
  // reports the interval from 0 to 0.
  interval.set(0.0, m_offsets.isEmpty() ? 0.0 : m_offsets[m_offsets.size() - 1]);
}

// Both the order and each member's direction have to turn, or the members would no longer join end
// to start. The offsets change with the order: parameter lengths 2 and 3 give 0, 2, 5 before and
// 0, 3, 5 after.
OdGeCompositeCurve3d& OdGeCompositeCurve3d::reverseParam() {
  m_curves.reverse();
  for (unsigned i = 0; i < m_curves.size(); ++i) m_curves[i]->reverseParam();
  updateOffsets();
  return *this;
}

OdGeBoundBlock3d OdGeCompositeCurve3d::boundBlock() const {
  if (m_curves.isEmpty()) fail(eDegenerateGeometry);
  OdGeBoundBlock3d box = m_curves[0]->boundBlock();
  for (int i = 1; i < numCurves(); ++i) {
    const OdGeBoundBlock3d b = m_curves[i]->boundBlock();
    // The two opposite corners are enough to make the box cover the whole of the member's box.
    box.extend(b.minPoint());
    box.extend(b.maxPoint());
  }
  return box;
}

// Members are compared pairwise in order, so the same path split at other places counts as
// different.
bool OdGeCompositeCurve3d::isEqualTo(const OdGeEntity3d& other, const OdGeTol& tol) const {
  if (other.type() != type()) return false;
  const auto& o = static_cast<const OdGeCompositeCurve3d&>(other);
  if (o.numCurves() != numCurves()) return false;
  for (int i = 0; i < numCurves(); ++i)
    if (!m_curves[i]->isEqualTo(*o.m_curves[i], tol)) return false;
  return true;
}

OdGeCompositeCurve3d& OdGeCompositeCurve3d::transformBy(const OdGeMatrix3d& m) {
  // Transform copies first so that a member refusing the matrix leaves the chain as it was.
  std::vector<std::unique_ptr<OdGeCurve3d>> moved;
  for (unsigned i = 0; i < m_curves.size(); ++i) {
    moved.emplace_back(m_curves[i]->copy());
    moved.back()->transformBy(m);
  }
  // By now all copies have been transformed, and release passes each one to the chain so that it
  // is not deleted twice.
  for (unsigned i = 0; i < m_curves.size(); ++i) {
    delete m_curves[i];
    m_curves[i] = moved[i].release();
  }
  // A member's interval may have changed with the matrix, so the offsets are built again.
  updateOffsets();
  return *this;
}
