// Intervals, extents and bounding blocks.
#include <algorithm>
#include <cmath>
#include <limits>

#include "Ge/GeBoundBlock2d.h"
#include "Ge/GeBoundBlock3d.h"
#include "Ge/GeExtents2d.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GeInterval.h"

namespace {
constexpr double kBig = std::numeric_limits<double>::max();
}

// ---- OdGeInterval ----

OdGeInterval::OdGeInterval(double lower, double upper, double tol) : m_tol(tol) { set(lower, upper); }

OdGeInterval::OdGeInterval(bool boundedBelow, double bound, double tol) : m_tol(tol) { set(boundedBelow, bound); }

double OdGeInterval::length() const { return isBounded() ? m_upper - m_lower : -1.0; }

OdGeInterval& OdGeInterval::set(double lower, double upper) {
  m_lower = std::min(lower, upper);
  m_upper = std::max(lower, upper);
  m_boundedBelow = m_boundedAbove = true;
  return *this;
}

OdGeInterval& OdGeInterval::set(bool boundedBelow, double bound) {
  m_boundedBelow = boundedBelow;
  m_boundedAbove = !boundedBelow;
  m_lower = boundedBelow ? bound : 0.0;
  m_upper = boundedBelow ? 0.0 : bound;
  return *this;
}

OdGeInterval& OdGeInterval::set() {
  m_boundedBelow = m_boundedAbove = false;
  m_lower = m_upper = 0.0;
  return *this;
}

OdGeInterval& OdGeInterval::setLower(double lower) {
  m_lower = lower;
  m_boundedBelow = true;
  return *this;
}

OdGeInterval& OdGeInterval::setUpper(double upper) {
  m_upper = upper;
  m_boundedAbove = true;
  return *this;
}

bool OdGeInterval::isSingleton() const { return isBounded() && m_upper - m_lower <= m_tol; }

bool OdGeInterval::contains(double value) const {
  if (m_boundedBelow && value < m_lower - m_tol) return false;
  if (m_boundedAbove && value > m_upper + m_tol) return false;
  return true;
}

bool OdGeInterval::contains(const OdGeInterval& other) const {
  if (m_boundedBelow && (!other.m_boundedBelow || other.m_lower < m_lower - m_tol)) return false;
  if (m_boundedAbove && (!other.m_boundedAbove || other.m_upper > m_upper + m_tol)) return false;
  return true;
}

bool OdGeInterval::isEqualAtLower(double value) const { return m_boundedBelow && std::fabs(value - m_lower) <= m_tol; }
bool OdGeInterval::isEqualAtUpper(double value) const { return m_boundedAbove && std::fabs(value - m_upper) <= m_tol; }

bool OdGeInterval::intersectWith(const OdGeInterval& other, OdGeInterval& result) const {
  const bool below = m_boundedBelow || other.m_boundedBelow;
  const bool above = m_boundedAbove || other.m_boundedAbove;
  double lo = -kBig, hi = kBig;
  if (m_boundedBelow) lo = m_lower;
  if (other.m_boundedBelow) lo = std::max(lo, other.m_lower);
  if (m_boundedAbove) hi = m_upper;
  if (other.m_boundedAbove) hi = std::min(hi, other.m_upper);
  if (below && above && lo > hi + m_tol) return false;
  result = OdGeInterval(m_tol);
  if (below) result.setLower(lo);
  if (above) result.setUpper(std::max(hi, lo));
  return true;
}

bool OdGeInterval::operator==(const OdGeInterval& other) const {
  if (m_boundedBelow != other.m_boundedBelow || m_boundedAbove != other.m_boundedAbove) return false;
  if (m_boundedBelow && std::fabs(m_lower - other.m_lower) > m_tol) return false;
  if (m_boundedAbove && std::fabs(m_upper - other.m_upper) > m_tol) return false;
  return true;
}

// ---- OdGeExtents2d / 3d ----

const OdGeExtents2d OdGeExtents2d::kInvalid;
const OdGeExtents3d OdGeExtents3d::kInvalid;

OdGeExtents2d::OdGeExtents2d(const OdGePoint2d& minPoint, const OdGePoint2d& maxPoint) : m_min(minPoint), m_max(maxPoint) {}

void OdGeExtents2d::comparingSet(const OdGePoint2d& a, const OdGePoint2d& b) {
  m_min.set(std::min(a.x, b.x), std::min(a.y, b.y));
  m_max.set(std::max(a.x, b.x), std::max(a.y, b.y));
}

OdGeExtents2d& OdGeExtents2d::addPoint(const OdGePoint2d& p) {
  m_min.set(std::min(m_min.x, p.x), std::min(m_min.y, p.y));
  m_max.set(std::max(m_max.x, p.x), std::max(m_max.y, p.y));
  return *this;
}

OdGeExtents2d& OdGeExtents2d::addExt(const OdGeExtents2d& e) {
  if (e.isValidExtents()) {
    addPoint(e.m_min);
    addPoint(e.m_max);
  }
  return *this;
}

bool OdGeExtents2d::isValidExtents() const { return m_min.x <= m_max.x && m_min.y <= m_max.y; }

bool OdGeExtents2d::contains(const OdGePoint2d& p, const OdGeTol& tol) const {
  const double t = tol.equalPoint();
  return p.x >= m_min.x - t && p.x <= m_max.x + t && p.y >= m_min.y - t && p.y <= m_max.y + t;
}

bool OdGeExtents2d::isDisjoint(const OdGeExtents2d& e, const OdGeTol& tol) const {
  const double t = tol.equalPoint();
  return e.m_min.x > m_max.x + t || e.m_max.x < m_min.x - t || e.m_min.y > m_max.y + t || e.m_max.y < m_min.y - t;
}

OdGePoint2d OdGeExtents2d::center() const { return m_min + (m_max - m_min) * 0.5; }

void OdGeExtents2d::transformBy(const OdGeMatrix2d& m) {
  if (!isValidExtents()) return;
  const OdGePoint2d a = m_min, b = m_max;
  *this = OdGeExtents2d();
  for (int i = 0; i < 4; ++i) addPoint(m * OdGePoint2d((i & 1) ? b.x : a.x, (i & 2) ? b.y : a.y));
}

void OdGeExtents2d::expandBy(const OdGeVector2d& v) {
  addPoint(m_min + v);
  addPoint(m_max + v);
}

OdGeExtents3d::OdGeExtents3d(const OdGePoint3d& minPoint, const OdGePoint3d& maxPoint) : m_min(minPoint), m_max(maxPoint) {}

void OdGeExtents3d::comparingSet(const OdGePoint3d& a, const OdGePoint3d& b) {
  m_min.set(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
  m_max.set(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
}

OdGeExtents3d& OdGeExtents3d::addPoint(const OdGePoint3d& p) {
  m_min.set(std::min(m_min.x, p.x), std::min(m_min.y, p.y), std::min(m_min.z, p.z));
  m_max.set(std::max(m_max.x, p.x), std::max(m_max.y, p.y), std::max(m_max.z, p.z));
  return *this;
}

OdGeExtents3d& OdGeExtents3d::addExt(const OdGeExtents3d& e) {
  if (e.isValidExtents()) {
    addPoint(e.m_min);
    addPoint(e.m_max);
  }
  return *this;
}

bool OdGeExtents3d::isValidExtents() const {
  return m_min.x <= m_max.x && m_min.y <= m_max.y && m_min.z <= m_max.z;
}

bool OdGeExtents3d::contains(const OdGePoint3d& p, const OdGeTol& tol) const {
  const double t = tol.equalPoint();
  return p.x >= m_min.x - t && p.x <= m_max.x + t && p.y >= m_min.y - t && p.y <= m_max.y + t &&
         p.z >= m_min.z - t && p.z <= m_max.z + t;
}

bool OdGeExtents3d::isDisjoint(const OdGeExtents3d& e, const OdGeTol& tol) const {
  const double t = tol.equalPoint();
  return e.m_min.x > m_max.x + t || e.m_max.x < m_min.x - t || e.m_min.y > m_max.y + t || e.m_max.y < m_min.y - t ||
         e.m_min.z > m_max.z + t || e.m_max.z < m_min.z - t;
}

OdGePoint3d OdGeExtents3d::center() const { return m_min + (m_max - m_min) * 0.5; }

void OdGeExtents3d::transformBy(const OdGeMatrix3d& m) {
  if (!isValidExtents()) return;
  const OdGePoint3d a = m_min, b = m_max;
  *this = OdGeExtents3d();
  for (int i = 0; i < 8; ++i)
    addPoint(m * OdGePoint3d((i & 1) ? b.x : a.x, (i & 2) ? b.y : a.y, (i & 4) ? b.z : a.z));
}

void OdGeExtents3d::expandBy(const OdGeVector3d& v) {
  addPoint(m_min + v);
  addPoint(m_max + v);
}

// ---- OdGeBoundBlock3d ----

OdGeBoundBlock3d::OdGeBoundBlock3d() { set(OdGePoint3d(), OdGePoint3d()); }

OdGeBoundBlock3d::OdGeBoundBlock3d(const OdGePoint3d& p1, const OdGePoint3d& p2) { set(p1, p2); }

OdGeBoundBlock3d::OdGeBoundBlock3d(const OdGePoint3d& base, const OdGeVector3d& d1, const OdGeVector3d& d2,
                                   const OdGeVector3d& d3) {
  set(base, d1, d2, d3);
}

OdGeBoundBlock3d& OdGeBoundBlock3d::set(const OdGePoint3d& p1, const OdGePoint3d& p2) {
  OdGeExtents3d e;
  e.comparingSet(p1, p2);
  m_base = e.minPoint();
  const OdGeVector3d d = e.diagonal();
  m_dir[0].set(d.x, 0.0, 0.0);
  m_dir[1].set(0.0, d.y, 0.0);
  m_dir[2].set(0.0, 0.0, d.z);
  m_isBox = true;
  return *this;
}

OdGeBoundBlock3d& OdGeBoundBlock3d::set(const OdGePoint3d& base, const OdGeVector3d& d1, const OdGeVector3d& d2,
                                        const OdGeVector3d& d3) {
  m_base = base;
  m_dir[0] = d1;
  m_dir[1] = d2;
  m_dir[2] = d3;
  m_isBox = false;
  return *this;
}

void OdGeBoundBlock3d::get(OdGePoint3d& base, OdGeVector3d& d1, OdGeVector3d& d2, OdGeVector3d& d3) const {
  base = m_base;
  d1 = m_dir[0];
  d2 = m_dir[1];
  d3 = m_dir[2];
}

void OdGeBoundBlock3d::getMinMaxPoints(OdGePoint3d& minPoint, OdGePoint3d& maxPoint) const {
  OdGeExtents3d e;
  for (int i = 0; i < 8; ++i)
    e.addPoint(m_base + ((i & 1) ? m_dir[0] : OdGeVector3d()) + ((i & 2) ? m_dir[1] : OdGeVector3d()) +
               ((i & 4) ? m_dir[2] : OdGeVector3d()));
  minPoint = e.minPoint();
  maxPoint = e.maxPoint();
}

OdGePoint3d OdGeBoundBlock3d::minPoint() const {
  OdGePoint3d a, b;
  getMinMaxPoints(a, b);
  return a;
}

OdGePoint3d OdGeBoundBlock3d::maxPoint() const {
  OdGePoint3d a, b;
  getMinMaxPoints(a, b);
  return b;
}

OdGePoint3d OdGeBoundBlock3d::center() const { return m_base + (m_dir[0] + m_dir[1] + m_dir[2]) * 0.5; }

OdGeBoundBlock3d& OdGeBoundBlock3d::setToBox(bool toBox) {
  if (toBox && !m_isBox) {
    OdGePoint3d a, b;
    getMinMaxPoints(a, b);
    set(a, b);
  }
  if (!toBox) m_isBox = false;
  return *this;
}

OdGeBoundBlock3d& OdGeBoundBlock3d::extend(const OdGePoint3d& point) {
  OdGePoint3d a, b;
  getMinMaxPoints(a, b);
  OdGeExtents3d e(a, b);
  e.addPoint(point);
  return set(e.minPoint(), e.maxPoint());
}

OdGeBoundBlock3d& OdGeBoundBlock3d::swell(double distance) {
  OdGePoint3d a, b;
  getMinMaxPoints(a, b);
  const OdGeVector3d d(distance, distance, distance);
  return set(a - d, b + d);
}

OdGeBoundBlock3d& OdGeBoundBlock3d::transformBy(const OdGeMatrix3d& m) {
  const bool wasBox = m_isBox;
  const OdGePoint3d base = m * m_base;
  for (OdGeVector3d& d : m_dir) d.transformBy(m);
  m_base = base;
  m_isBox = false;
  if (wasBox) setToBox(true);
  return *this;
}

bool OdGeBoundBlock3d::contains(const OdGePoint3d& point, const OdGeTol& tol) const {
  if (m_isBox) {
    OdGePoint3d a, b;
    getMinMaxPoints(a, b);
    return OdGeExtents3d(a, b).contains(point, tol);
  }
  // Coordinates of the point in the block's own (possibly skew) frame.
  OdGeMatrix3d frame;
  frame.setCoordSystem(m_base, m_dir[0], m_dir[1], m_dir[2]);
  if (frame.isSingular(OdGeTol(0.0))) return false;
  const OdGePoint3d local = frame.inverse() * point;
  for (int i = 0; i < 3; ++i) {
    const double slack = tol.equalPoint() / std::max(m_dir[i].length(), tol.equalPoint());
    if (local[i] < -slack || local[i] > 1.0 + slack) return false;
  }
  return true;
}

bool OdGeBoundBlock3d::isDisjoint(const OdGeBoundBlock3d& block, const OdGeTol& tol) const {
  OdGePoint3d a, b, c, d;
  getMinMaxPoints(a, b);
  block.getMinMaxPoints(c, d);
  return OdGeExtents3d(a, b).isDisjoint(OdGeExtents3d(c, d), tol);
}

// ---- OdGeBoundBlock2d ----

OdGeBoundBlock2d::OdGeBoundBlock2d() { set(OdGePoint2d(), OdGePoint2d()); }

OdGeBoundBlock2d::OdGeBoundBlock2d(const OdGePoint2d& p1, const OdGePoint2d& p2) { set(p1, p2); }

OdGeBoundBlock2d::OdGeBoundBlock2d(const OdGePoint2d& base, const OdGeVector2d& d1, const OdGeVector2d& d2) {
  set(base, d1, d2);
}

OdGeBoundBlock2d& OdGeBoundBlock2d::set(const OdGePoint2d& p1, const OdGePoint2d& p2) {
  OdGeExtents2d e;
  e.comparingSet(p1, p2);
  m_base = e.minPoint();
  const OdGeVector2d d = e.diagonal();
  m_dir[0].set(d.x, 0.0);
  m_dir[1].set(0.0, d.y);
  m_isBox = true;
  return *this;
}

OdGeBoundBlock2d& OdGeBoundBlock2d::set(const OdGePoint2d& base, const OdGeVector2d& d1, const OdGeVector2d& d2) {
  m_base = base;
  m_dir[0] = d1;
  m_dir[1] = d2;
  m_isBox = false;
  return *this;
}

void OdGeBoundBlock2d::get(OdGePoint2d& base, OdGeVector2d& d1, OdGeVector2d& d2) const {
  base = m_base;
  d1 = m_dir[0];
  d2 = m_dir[1];
}

void OdGeBoundBlock2d::getMinMaxPoints(OdGePoint2d& minPoint, OdGePoint2d& maxPoint) const {
  OdGeExtents2d e;
  for (int i = 0; i < 4; ++i)
    e.addPoint(m_base + ((i & 1) ? m_dir[0] : OdGeVector2d()) + ((i & 2) ? m_dir[1] : OdGeVector2d()));
  minPoint = e.minPoint();
  maxPoint = e.maxPoint();
}

OdGePoint2d OdGeBoundBlock2d::minPoint() const {
  OdGePoint2d a, b;
  getMinMaxPoints(a, b);
  return a;
}

OdGePoint2d OdGeBoundBlock2d::maxPoint() const {
  OdGePoint2d a, b;
  getMinMaxPoints(a, b);
  return b;
}

OdGePoint2d OdGeBoundBlock2d::center() const { return m_base + (m_dir[0] + m_dir[1]) * 0.5; }

OdGeBoundBlock2d& OdGeBoundBlock2d::setToBox(bool toBox) {
  if (toBox && !m_isBox) {
    OdGePoint2d a, b;
    getMinMaxPoints(a, b);
    set(a, b);
  }
  if (!toBox) m_isBox = false;
  return *this;
}

OdGeBoundBlock2d& OdGeBoundBlock2d::extend(const OdGePoint2d& point) {
  OdGePoint2d a, b;
  getMinMaxPoints(a, b);
  OdGeExtents2d e(a, b);
  e.addPoint(point);
  return set(e.minPoint(), e.maxPoint());
}

OdGeBoundBlock2d& OdGeBoundBlock2d::swell(double distance) {
  OdGePoint2d a, b;
  getMinMaxPoints(a, b);
  const OdGeVector2d d(distance, distance);
  return set(a - d, b + d);
}

OdGeBoundBlock2d& OdGeBoundBlock2d::transformBy(const OdGeMatrix2d& m) {
  const bool wasBox = m_isBox;
  const OdGePoint2d base = m * m_base;
  for (OdGeVector2d& d : m_dir) d.transformBy(m);
  m_base = base;
  m_isBox = false;
  if (wasBox) setToBox(true);
  return *this;
}

bool OdGeBoundBlock2d::contains(const OdGePoint2d& point, const OdGeTol& tol) const {
  if (m_isBox) {
    OdGePoint2d a, b;
    getMinMaxPoints(a, b);
    return OdGeExtents2d(a, b).contains(point, tol);
  }
  OdGeMatrix2d frame;
  frame.setCoordSystem(m_base, m_dir[0], m_dir[1]);
  if (frame.isSingular(OdGeTol(0.0))) return false;
  const OdGePoint2d local = frame.inverse() * point;
  for (int i = 0; i < 2; ++i) {
    const double slack = tol.equalPoint() / std::max(m_dir[i].length(), tol.equalPoint());
    if (local[i] < -slack || local[i] > 1.0 + slack) return false;
  }
  return true;
}

bool OdGeBoundBlock2d::isDisjoint(const OdGeBoundBlock2d& block, const OdGeTol& tol) const {
  OdGePoint2d a, b, c, d;
  getMinMaxPoints(a, b);
  block.getMinMaxPoints(c, d);
  return OdGeExtents2d(a, b).isDisjoint(OdGeExtents2d(c, d), tol);
}
