// The self-contained in-plane operations: pieces of the in-plane calculation that take the cut matrix,
// the bar placements and the visibility as arguments instead of reading them from the cuts.
#include <cmath>
#include <vector>

#include "Ge/GeMatrix3d.h"
#include "YlShBarRowDimension.h"

namespace {

bool finite(const OdGeVector3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

OdGePoint3d flat(OdGePoint3d p) {
  p.z = 0.0;
  return p;
}

OdGePoint3d projectOnLine(const OdGePoint3d& p, const OdGePoint3d& base, const OdGeVector3d& unit) {
  return base + unit * (p - base).dotProduct(unit);
}

bool sameWay(const OdGeVector3d& a, const OdGeVector3d& b) { return a.dotProduct(b) > 0.0; }

// Parameter along a–b (in the plane) where it meets the segment p–q; false when it does not.
bool meetParam(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& p, const OdGePoint3d& q,
               double& t, OdGePoint3d& at) {
  const double rx = b.x - a.x, ry = b.y - a.y, sx = q.x - p.x, sy = q.y - p.y;
  const double denom = rx * sy - ry * sx;
  if (std::fabs(denom) < 1e-12) return false;
  const double wx = p.x - a.x, wy = p.y - a.y;
  const double ta = (wx * sy - wy * sx) / denom, tb = (wx * ry - wy * rx) / denom;
  const double eps = 1e-12;
  if (ta < -eps || ta > 1.0 + eps || tb < -eps || tb > 1.0 + eps) return false;
  t = ta;
  at = a + (b - a) * ta;
  return true;
}

struct Interval {
  double from, to;
};

// Removes [cutFrom, cutTo] from every interval; intervals shorter than the tolerance vanish.
void subtract(std::vector<Interval>& list, double cutFrom, double cutTo) {
  const double tol = 1e-12;
  std::vector<Interval> out;
  for (const Interval& i : list) {
    if (cutTo <= i.from + tol || cutFrom >= i.to - tol) {
      out.push_back(i);
      continue;
    }
    if (cutFrom > i.from + tol) out.push_back({i.from, cutFrom});
    if (cutTo < i.to - tol) out.push_back({cutTo, i.to});
  }
  list.swap(out);
}

}  // namespace

bool YlShBarRowDimension::DP_getExtLineDir(const RowDimExtLineParam& line, OdGeVector3d& dir) const {
  if (line.extLineSpan.isZeroLength()) return false;
  OdGeVector3d d = line.extLineSpan.normal();
  const OdGePoint3d start = line.extLineStart;
  const OdGePoint3d p1 = projectOnLine(line.barExtremeA, start, d);
  const OdGePoint3d p2 = projectOnLine(line.barExtremeB, start, d);
  double s = 0.0;
  if (p1.isEqualTo(p2)) {
    s = (p1 - start).length();
    if (sameWay(d, start - p1)) d = -d;
  } else {
    const double span = (p1 - p2).length(), s1 = (p1 - start).length(), s2 = (p2 - start).length();
    if (s2 <= s1) {
      if (sameWay(d, p2 - p1)) d = -d;
      s = s2;
    } else {
      if (!sameWay(d, p2 - p1)) d = -d;
      s = s1;
    }
    if (s1 + s2 <= span + 1e-10) {
      // The dimension point lies between the bar's extremes: the bar itself leads there.
      dir = d;
      return false;
    }
  }
  dir = d;
  return s > minBounce + extLineLen;
}

void YlShBarRowDimension::DP_calcDimLine() {
  dpDimLineParams.clear();
  if (dimTempPar.points.length() < 2) return;
  const OdGeVector3d offset = extLineVec * extLineRatio;
  const OdGePoint3d a = dimTempPar.firstPoint + offset, b = dimTempPar.lastPoint + offset;
  if (a.isEqualTo(b)) return;
  RowDimLineParam piece;
  if (textAbove) {
    piece.start = a;
    piece.end = b;
    dpDimLineParams.append(piece);
    return;
  }
  std::vector<Interval> open{{0.0, 1.0}};
  for (const RowDimTextParam& text : dpTextParams) {
    if (open.empty()) break;
    const OdGeVector3d up = OdGeVector3d(text.direction).rotateBy(M_PI / 2.0, OdGeVector3d::kZAxis);
    const OdGePoint3d leftLow = text.position + up * text.boxMin.y, leftHigh = text.position + up * text.boxMax.y;
    const OdGeVector3d across = text.direction * text.boxMax.x;
    double t1 = 0.0, t2 = 0.0;
    OdGePoint3d m1, m2;
    if (!meetParam(a, b, leftLow, leftHigh, t1, m1)) continue;
    if (!meetParam(a, b, leftLow + across, leftHigh + across, t2, m2)) continue;
    if (m1.isEqualTo(m2)) continue;
    subtract(open, std::min(t1, t2), std::max(t1, t2));
  }
  for (const Interval& i : open) {
    piece.start = a + (b - a) * i.from;
    piece.end = a + (b - a) * i.to;
    dpDimLineParams.append(piece);
  }
}

void YlShBarRowDimension::DP_setExtLineVec(const OdGeVector3d& vec, double ratio) {
  assertWriteEnabled();
  if (!finite(vec) || !std::isfinite(ratio) || vec.isZeroLength()) return;
  extLineVec = vec.normal();
  extLineRatio = ratio;
}

bool YlShBarRowDimension::DP_calcExtLineVec(const OdGeVector3d& vec, const OdGeMatrix3d& cut,
                                            const OdArray<const OdGeMatrix3d*>& transforms,
                                            const OdArray<OdGeMatrix3d>& /*matrices*/,
                                            const OdArray<OdInt32>& indices) {
  assertWriteEnabled();
  extLineVec = OdGeVector3d::kXAxis;
  extLineRatio = 1.0;
  if (indices.isEmpty()) return false;
  const OdInt32 first = indices[0];
  if (first < 0 || static_cast<OdUInt32>(first) >= transforms.length() || !transforms[first]) return false;
  const OdGeMatrix3d firstMatrix = cut * *transforms[first];
  const OdGePoint3d p0 = flat(firstMatrix * OdGePoint3d::kOrigin);
  OdGePoint3d p = OdGePoint3d::kOrigin;
  // The first following bar that stands apart from the first one; the origin when there is none.
  for (OdUInt32 k = 1; k < indices.length(); ++k) {
    const OdInt32 i = indices[k];
    if (i < 0 || static_cast<OdUInt32>(i) >= transforms.length() || !transforms[i]) continue;
    p = flat((cut * *transforms[i]) * OdGePoint3d::kOrigin);
    if (!p.isEqualTo(p0)) break;
  }
  p = flat(p + vec);
  if (dimDirection) {
    OdGeVector3d x = firstMatrix * OdGeVector3d::kXAxis;
    if (x.isParallelTo(OdGeVector3d::kZAxis)) x = firstMatrix * OdGeVector3d::kYAxis;
    x.z = 0.0;
    if (!x.isZeroLength()) extLineVec = x.normal();
  } else if (!p.isEqualTo(p0)) {
    extLineVec = (p - p0).normal().rotateBy(-M_PI / 2.0, OdGeVector3d::kZAxis);
  }
  return true;
}

bool YlShBarRowDimension::DP_calculatePoints(const OdGeVector3d& toCutPoint, const OdGeMatrix3d& cut,
                                             const OdArray<const OdGeMatrix3d*>& transforms,
                                             const OdArray<OdInt32>& visibility) {
  auto visible = [&](OdInt32 i) { return i >= 0 && static_cast<OdUInt32>(i) < visibility.length() ? visibility[i] : 1; };
  auto has = [&](OdInt32 i) { return static_cast<OdUInt32>(i) < transforms.length() && transforms[i]; };
  if (isARow) {
    for (OdInt32 k = 0; k <= lastDescribedBar - firstDescribedBar; ++k) visibilityArray.append(visible(k));
    for (OdInt32 i = firstDescribedBar; i >= 0 && i <= lastDescribedBar && has(i); ++i)
      dimPoints.append((cut * *transforms[i]) * OdGePoint3d::kOrigin + toCutPoint);
  } else {
    for (OdInt32 i = firstDescribedBar; i >= 0 && i <= lastDescribedBar && has(i); ++i) {
      visibilityArray.append(visible(i));
      dimPoints.append((cut * *transforms[i]) * OdGePoint3d::kOrigin);
    }
  }
  return true;
}
