// The self-contained in-plane operations: pieces of the in-plane calculation that take the cut matrix,
// the bar placements and the visibility as arguments instead of reading them from the cuts.
#include <cmath>
#include <vector>

#include "Ge/GeMatrix3d.h"
#include "BarFromDrawing.h"
#include "DbPolyline.h"
#include "DescTextHelpers.h"
#include "DimensionSupport.h"
#include "PvReoBarMessages.h"
#include "RowCutBarPoint.h"
#include "YlRcBarCut.h"
#include "YlRcBarRowReference.h"
#include "UnitsAndInputs.h"
#include "YlShBarRowDimension.h"

namespace {

// Recalculates the in-plane dimension of a bar row whenever it is drawn. The draw entry takes
// matrices, placements and visibility from the first bar's cut, resets the derived members, and
// fills point records, extension lines, texts and dimension lines in that order, because later
// steps read what earlier ones left in the members. Bounces, which are offsets beyond the row's
// end bars, travel along as extra point records at the ends. Apart from that sequence, other
// operations set the extension-line vector or collect dimension points from arguments.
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
  // Solved with plane cross products. For a–b from (0, 0) to (10, 0) and p–q from (4, -1) to (4,
  // 1), denom is 20, ta is 0.4 and tb is 0.5, so they meet at (4, 0). A denom near zero means
  // parallel or zero-length input.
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
    // A cut that merely touches an interval leaves it whole. Otherwise up to two pieces remain:
    // [0, 1] without [0.4, 0.6] becomes [0, 0.4] and [0.6, 1].
    if (cutTo <= i.from + tol || cutFrom >= i.to - tol) {
      out.push_back(i);
      continue;
    }
    if (cutFrom > i.from + tol) out.push_back({i.from, cutFrom});
    if (cutTo < i.to - tol) out.push_back({cutTo, i.to});
  }
  list.swap(out);
}

// The circle through three points in the plane; false when they stand in a line.
bool circleThrough(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c, OdGePoint3d& centre,
                   double& radius) {
  // Four times the signed area of the triangle, so it vanishes for points in a line or coinciding.
  // The sign, which depends on the order of the points, cancels in the divisions below.
  const double d = 2.0 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
  if (std::fabs(d) < 1e-12) return false;
  const double a2 = a.x * a.x + a.y * a.y, b2 = b.x * b.x + b.y * b.y, c2 = c.x * c.x + c.y * c.y;
  centre = OdGePoint3d((a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d,
                       (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d, 0.0);
  radius = std::hypot(a.x - centre.x, a.y - centre.y);
  return radius > 1e-12;
}

}  // namespace

// Turns the line's direction towards the bar and tells whether the bar is far enough away to need
// the line. Both bar extremes are projected on the line and the nearer one decides. With extremes
// at 50 and 200 from the start, minBounce 5 and extLineLen 20, the distance 50 exceeds 25 and the
// line is needed. On a zero span dir is left untouched.
bool YlShBarRowDimension::DP_getExtLineDir(const RowDimExtLineParam& line, OdGeVector3d& dir) const {
  if (line.extLineSpan.isZeroLength()) return false;
  OdGeVector3d d = line.extLineSpan.normal();
  const OdGePoint3d start = line.extLineStart;
  const OdGePoint3d p1 = projectOnLine(line.barExtremeA, start, d);
  const OdGePoint3d p2 = projectOnLine(line.barExtremeB, start, d);
  double s = 0.0;
  // Both extremes fall on one point when the bar stands square to the line; the direction then
  // simply has to lead from the start to that point.
  if (p1.isEqualTo(p2)) {
    s = (p1 - start).length();
    if (sameWay(d, start - p1)) d = -d;
  } else {
    const double span = (p1 - p2).length(), s1 = (p1 - start).length(), s2 = (p2 - start).length();
    // The second extreme is the nearer one, so the way to the bar is from p2 towards p1; the other
    // branch mirrors this.
    if (s2 <= s1) {
      if (sameWay(d, p2 - p1)) d = -d;
      s = s2;
    } else {
      if (!sameWay(d, p2 - p1)) d = -d;
      s = s1;
    }
    // The two distances add up to the span only when the start lies between the projections:
    // extremes at -30 and 100 give 30 + 100 = 130. Outside it the sum is larger.
    if (s1 + s2 <= span + 1e-10) {
      // The dimension point lies between the bar's extremes: the bar itself leads there.
      dir = d;
      return false;
    }
  }
  dir = d;
  return s > minBounce + extLineLen;
}

// Builds the dimension line between the first and last points, shifted by the extension vector.
// Unless the text stands above it, the line is opened where texts cross it, so dpTextParams has to
// be filled beforehand.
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
    // rotateBy turns the vector in place, so it works on a copy of the record's direction.
    const OdGeVector3d up = OdGeVector3d(text.direction).rotateBy(M_PI / 2.0, OdGeVector3d::kZAxis);
    const OdGePoint3d leftLow = text.position + up * text.boxMin.y, leftHigh = text.position + up * text.boxMax.y;
    const OdGeVector3d across = text.direction * text.boxMax.x;
    double t1 = 0.0, t2 = 0.0;
    OdGePoint3d m1, m2;
    // Both upright edges of the text box have to meet the line; a text lying clear of it or
    // reaching over its end cuts nothing.
    if (!meetParam(a, b, leftLow, leftHigh, t1, m1)) continue;
    if (!meetParam(a, b, leftLow + across, leftHigh + across, t2, m2)) continue;
    if (m1.isEqualTo(m2)) continue;
    // The text may run against the line, since DP_placeText can turn it round, and then t1 is the
    // larger value.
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
  // Unusable input leaves the previous vector and ratio in force.
  if (!finite(vec) || !std::isfinite(ratio) || vec.isZeroLength()) return;
  // Only the direction of vec is kept; the distance to the dimension line is carried by ratio
  // alone, so (0, 5) with ratio 2 gives an offset of (0, 2).
  extLineVec = vec.normal();
  extLineRatio = ratio;
}

// Derives the extension-line vector from the bar placements. The X axis and ratio 1 are set first
// and remain in force when the first bar has no matrix or no direction can be found.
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
    // A first bar whose X axis points along the view has no direction in the plane, so its Y axis
    // is taken instead.
    if (x.isParallelTo(OdGeVector3d::kZAxis)) x = firstMatrix * OdGeVector3d::kYAxis;
    x.z = 0.0;
    if (!x.isZeroLength()) extLineVec = x.normal();
  } else if (!p.isEqualTo(p0)) {
    // Square to the row, a quarter turn clockwise: a row running along (1, 0) gives (0, -1). vec
    // was added to the second point only, so it tilts the row direction as well.
    extLineVec = (p - p0).normal().rotateBy(-M_PI / 2.0, OdGeVector3d::kZAxis);
  }
  return true;
}

// Collects the bar positions and visibility flags. It appends, so both arrays have to be empty
// beforehand to hold a single set. The position loops end at the first bar without a matrix
// instead of passing over it, and a flag outside the visibility list counts as 1.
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

// Chooses which points get an extension line and with which marks. The end points are written
// first and the inner ones after them, so the records do not stand in row order.
void YlShBarRowDimension::DP_calcExtLine() {
  dpExtLineParams.clear();
  const OdArray<RowDimBarPoint>& points = dimTempPar.points;
  if (points.isEmpty()) return;
  // Whether the bounces get lines of their own. With one spacing text per segment and
  // dimFirstAndLast off, the lines at the bounces replace those of the end bars; with
  // dimFirstAndLast and dimFirstAndLastDist both set, bounce and end bar each get one.
  const bool bounceMode = (dimAllBars || dimTextStyle == 3) ? (dimFirstAndLast && dimFirstAndLastDist)
                                                            : (!dimFirstAndLast || dimFirstAndLastDist);
  const bool withEnds = dimAllBars || dimFirstAndLast || !bounceMode;
  OdGeVector3d dir = dimTempPar.chainDir;
  // The marks need a direction from the first point to the last, while chainDir may run against
  // the order of the bars.
  if (dir.dotProduct(points.last().segStart - points.first().segStart) < 0.0) dir = -dir;

  auto write = [&](const RowDimBarPoint& r, OdInt32 inMark, OdInt32 outMark) {
    RowDimExtLineParam e;
    e.inMark = inMark;
    e.outMark = outMark;
    e.footPoint = r.segStart + extLineVec * extLineRatio;
    e.inMarkDir = dir;
    e.outMarkDir = -dir;
    e.barExtremeA = r.segStart;
    e.barExtremeB = r.segEnd;
    // First guess: from the dimension line back along the extension-line vector; the bar's extremes
    // then settle the way and whether the line is needed.
    OdGeVector3d d = extLineVec.isZeroLength() ? OdGeVector3d() : -extLineVec.normal();
    e.extLineStart = e.footPoint - d * overLen;
    e.extLineSpan = d * (overLen + extLineLen);
    // The call has to stand before extLinesAlways: the other way round the short circuit would
    // skip it, and d would keep the first guess instead of the way to the bar. Start and span are
    // then written again with the settled d.
    e.hasExtLine = DP_getExtLineDir(e, d) || extLinesAlways;
    e.extLineStart = e.footPoint - d * overLen;
    e.extLineSpan = d * (overLen + extLineLen);
    dpExtLineParams.append(e);
  };

  bool firstBounce = false, lastBounce = false;
  if (bounceMode) {
    if (points.first().isBounce) {
      write(points.first(), 0, 2);
      firstBounce = true;
    }
    if (points.length() > 1 && points.last().isBounce) {
      write(points.last(), 2, 0);
      lastBounce = true;
    }
  }
  std::vector<OdUInt32> bars, ends;
  for (OdUInt32 k = 0; k < points.length(); ++k) {
    if (points[k].isBounce) continue;
    bars.push_back(k);
    if (points[k].isSegmentEnd) ends.push_back(k);
  }
  if (bars.empty()) return;
  // An end bar with a bounce beyond it has a dimension on both sides and gets two outer marks;
  // without one its outward side stays empty.
  if (withEnds || !firstBounce) write(points[bars.front()], firstBounce ? 2 : 0, 2);
  // The size test keeps a sole bar from being written twice.
  if ((withEnds || !lastBounce) && bars.size() > 1) write(points[bars.back()], 2, lastBounce ? 2 : 0);
  auto chosen = [&](const RowDimBarPoint& r) {
    switch (descType) {
      case 6: case 7: case 10: case 11: return dimAllBars && r.isVisible;
      case 8: case 9: return r.isVisible || r.isExcept;
      case 0: case 1: case 2: case 3: case 4: case 5: return dimAllBars;
      default: return false;
    }
  };
  // Walks from one segment end to the next. With ends 0, 2 and 4, bars 1 and 3 get inner marks if
  // chosen and bar 2 gets outer marks on both sides; bar 4 was written above.
  for (size_t e = 1; e < ends.size(); ++e) {
    for (OdUInt32 k = ends[e - 1] + 1; k < ends[e]; ++k)
      if (!points[k].isBounce && chosen(points[k])) write(points[k], 1, 1);
    if (ends[e] != bars.back()) write(points[ends[e]], 2, 2);
  }
}

void YlShBarRowDimension::DP_recalcBounds(const OdGeMatrix3d& /*cut*/, const OdArray<const OdGeMatrix3d*>& transforms) {
  if (isARow) fitDescribedRange(transforms);
}

// Fills the point records of a row: real bars first, then the spacing breaks, then the bounces.
// Bars without a matrix or extremes are left out, so indices into points and bar numbers may
// differ. With no bar left it returns before firstPoint and lastPoint are set.
void YlShBarRowDimension::DP_initDimPtsTempParam(const OdGeVector3d& toCutPoint, const OdGeMatrix3d& cut,
                                                 const OdArray<const OdGeMatrix3d*>& transforms,
                                                 const OdArray<OdInt32>& visibility) {
  OdArray<RowDimBarPoint>& points = dimTempPar.points;
  points.clear();
  const OdInt32 count = static_cast<OdInt32>(transforms.length());
  for (OdInt32 i = firstDescribedBar; i >= 0 && i < count && i <= lastDescribedBar; ++i) {
    if (!transforms[i]) continue;
    const OdGeMatrix3d m = cut * *transforms[i];
    OdGePoint3d a, b;
    if (calculateBarExtrems(a, b, i) != eOk) continue;
    RowDimBarPoint r;
    r.barIndex = i;
    r.barPosition = m * OdGePoint3d::kOrigin + toCutPoint;
    r.segStart = flat(m * a);
    r.segEnd = flat(m * b);
    // Measured against the whole row and not the described range, so a partly described row may
    // have no row end among its points.
    r.isRowEnd = i == 0 || i + 1 == count;
    r.isVisible = static_cast<OdUInt32>(i) >= visibility.length() || visibility[i] != 0;
    r.isExcept = exceptIndices.contains(i);
    points.append(r);
  }
  dimTempPar.chainDir = dimTempPar.measureDir = realDirVec;
  if (points.isEmpty()) return;
  points.first().isSegmentEnd = points.last().isSegmentEnd = true;

  // Spacing breaks: along the arc through the first, middle and last bar when drawn as an arc (no
  // breaks without one), else straight, along the dimension direction unless regular.
  const bool arc = drawStraightArc();
  OdGePoint3d centre;
  double radius = 0.0;
  const bool measurable = !arc || (points.length() > 2 && circleThrough(points.first().barPosition,
                                                                        points[points.length() / 2].barPosition,
                                                                        points.last().barPosition, centre, radius));
  if (measurable) {
    auto distance = [&](const OdGePoint3d& from, const OdGePoint3d& to) {
      if (arc) {
        const OdGeVector3d u(from.x - centre.x, from.y - centre.y, 0.0), v(to.x - centre.x, to.y - centre.y, 0.0);
        // Arc length as radius times angle: 0.2 between two bars on a radius of 1000 gives 200.
        return radius * u.angleTo(v);
      }
      OdGeVector3d d = to - from;
      if (!isRegular && !realDirVec.isZeroLength()) d = ProjectVectorOnDirection(d, realDirVec);
      return d.length();
    };
    const double tol = GetDisplayTolerance();
    OdUInt32 ref = 0, previous = 0;
    double previousDistance = 0.0;
    for (OdUInt32 k = 1; k < points.length(); ++k) {
      const double d = distance(points[ref].barPosition, points[k].barPosition);
      // The first gap only sets the measure for the next one. From then on, a gap that differs
      // marks the bar where the old spacing stops.
      if (k > 1) {
        if (d < tol) continue;
        if (std::fabs(d - previousDistance) >= tol) points[previous].isSegmentEnd = true;
      }
      previousDistance = d;
      previous = ref = k;
    }
  }

  // Bounces are added only after the search for breaks, otherwise their distance would count as a
  // bar spacing. Each is a copy of the end bar, moved by its vector, and inherits the segment-end
  // flag. A bounce put in front shifts the later indices by one.
  if (!firstBounceVec.isZeroLength()) {
    RowDimBarPoint r = points.first();
    r.isBounce = true;
    r.barPosition += firstBounceVec;
    r.segStart += firstBounceVec;
    points.insertAt(0, r);
  }
  if (!lastBounceVec.isZeroLength()) {
    RowDimBarPoint r = points.last();
    r.isBounce = true;
    r.barPosition += lastBounceVec;
    r.segStart += lastBounceVec;
    points.append(r);
  }
  // Taken after the insertions, so that the dimension line reaches out to the bounces.
  dimTempPar.firstPoint = points.first().segStart;
  dimTempPar.lastPoint = points.last().segStart;
}

// Turns the distances at the ends of the row into vectors from the end bars. A vector is set only
// where the described range reaches that end of the row; the other keeps its value, which
// DP_reorganize has zeroed before.
void YlShBarRowDimension::DP_getBounces(OdInt32 count, double first, double last, const OdDbPolyline* polyline,
                                        const OdGeMatrix3d& cut) {
  if (!polyline || polyline->numVerts() < 2) return;
  const unsigned n = polyline->numVerts();
  auto bounce = [&](double length, unsigned from, unsigned towards, double bulge, const OdDbObjectId& id,
                    OdInt32 bar) {
    // Real lengths are brought to the scale of the cut, the inverse of what DP_calcText does: with
    // a metricFactor of 2, 50 becomes 25 here and is written as 50 again.
    if (metricFactor != 0.0) length /= metricFactor;
    OdGePoint3d p0, p1;
    polyline->getPointAt(from, p0);
    polyline->getPointAt(towards, p1);
    p0 = cut * p0;
    p1 = cut * p1;
    if (bulge != 0.0) {
      const OdGeCircArc3d arc = ArcFromBulgeAndNormal(flat(p0), flat(p1), bulge, OdGeVector3d::kZAxis);
      const OdGePoint3d q = arc.closestPointTo(flat(GetRowCutBarPointById(id, bar)));
      OdGeVector3d v = q - arc.center();
      if (v.isZeroLength()) return OdGeVector3d();
      // On an arc the length is laid off along the curve as an angle, 50 on a radius of 500 being
      // 0.1, and the result is the chord between the two points. A bar at the centre has no radius
      // and gives a zero vector.
      const double turn = length / v.length();
      v.rotateBy(bulge > 0.0 ? -turn : turn, arc.normal());
      return OdGeVector3d(q - (arc.center() + v));
    }
    // On a straight segment the vector points outwards, from the inner vertex to the end one.
    OdGeVector3d v = p0 - p1;
    if (!v.isZeroLength()) v.normalize();
    v *= length;
    v.z = 0.0;
    return v;
  };
  if (firstDescribedBar == 0 && !barIds.isEmpty())
    firstBounceVec = bounce(first, 0, 1, polyline->getBulgeAt(0), barIds.first(), 0);
  // The far end is measured on the last segment, taken backwards (its bulge turned round), from the row's
  // last bar: on a curved row bar 0 lies elsewhere on the arc.
  if (count == lastDescribedBar + 1 && !barIds.isEmpty())
    lastBounceVec = bounce(last, n - 1, n - 2, -polyline->getBulgeAt(n - 2), barIds.last(), count - 1);
  // Brings the bounces to the same measuring direction as the bar spacings, which is why
  // realDirVec has to be set before this method is called.
  if (!isRegular && !realDirVec.isZeroLength()) {
    firstBounceVec = ProjectVectorOnDirection(firstBounceVec, realDirVec);
    lastBounceVec = ProjectVectorOnDirection(lastBounceVec, realDirVec);
  }
}

// Reads everything from the first bar's cut and rebuilds the records. It returns false before
// touching any member when that bar cannot be opened or is no cut. The pointers cut and row refer
// to the object in holder, which has to stay open until the end.
bool YlShBarRowDimension::DP_reorganize() {
  if (barIds.isEmpty()) return false;
  OdDbObjectPtr holder;
  if (barIds.first().openObject(holder, OdDb::kForNotify) != eOk) return false;
  const YlRcBarCut* cut = YlRcBarCut::cast(holder).get();
  if (!cut) return false;
  const OdGeMatrix3d C = cut->getCutMatrix(), T = cut->getTransMatrix(), S = cut->getScaleMatrix();
  OdArray<OdInt32> visibility;
  OdArray<const OdGeMatrix3d*> transforms;
  OdGeVector3d toCutPoint;
  // The placements come from a row cut only. For any other cut transforms stays empty, so no
  // points and no draw records result.
  if (const YlRcBarRowCut* row = YlRcBarRowCut::cast(holder).get()) {
    if (const OdArray<OdInt32>* v = row->getBarVisibility()) visibility = *v;
    row->getTransMatrixArray(transforms);
    toCutPoint = row->getTransVecToCutPnt();
  }
  double first = 0.0, last = 0.0;
  OdInt32 count = 0;
  OdSmartPtr<OdDbPolyline> polyline;
  OdDbObjectPtr referenceHolder;
  if (cut->getRefId().openObject(referenceHolder, OdDb::kForNotify) == eOk)
    if (YlRcBarRowReference* reference = YlRcBarRowReference::cast(referenceHolder).get()) {
      first = reference->getPrvOds(false);
      last = reference->getPosOds(false);
      count = reference->getNrBar(false);
      polyline = reference->getPoly();
    }

  metricFactor = 1.0;
  firstBounceVec = lastBounceVec = OdGeVector3d();
  dimPoints.clear();
  visibilityArray.clear();
  segmentVecs.clear();
  outerIndices.clear();
  barExtentVecs.clear();
  insertPoints.clear();
  subDimAnchors.clear();
  lastBarIsLast = false;
  makeTextStyle();
  const OdGeVector3d unitX = S * OdGeVector3d::kXAxis;
  // Undoes the scale of the cut: if S shrinks the X axis to 0.5, the factor is 2. It has to be
  // known before the bounces and the texts are calculated, as both use it.
  if (!unitX.isZeroLength()) metricFactor = 1.0 / unitX.length();
  const OdInt32 placed = static_cast<OdInt32>(transforms.length());
  // Compared before DP_recalcBounds gets to fit the described range to the placements.
  if (isARow) lastBarIsLast = placed == lastDescribedBar + 1;
  getContainsB();
  DP_recalcBounds(C, transforms);
  OdGeVector3d dir = OdGeVector3d::kZAxis;
  if (isARow)
    dir = RowBars(C, transforms).along(firstDescribedBar, lastDescribedBar);
  else
    dir = T * dir;
  realDirVec = dir;
  if (isARow) DP_getBounces(count, first, last, polyline.get(), C);
  dimTempPar.points.clear();
  dpTextParams.clear();
  dpExtLineParams.clear();
  dpDimLineParams.clear();
  // The order matters: extension lines and texts need the finished points, and the dimension line
  // needs the texts it has to make room for.
  DP_initDimPtsTempParam(toCutPoint, C, transforms, visibility);
  DP_calcExtLine();
  DP_calcText();
  DP_calcDimLine();
  return true;
}

// Recalculates on each draw and ignores the result, so when DP_reorganize gives up early the
// existing records are drawn. Exceptions end here with a message instead of reaching the caller;
// what was drawn before one stays.
void YlShBarRowDimension::DP_commonDraw(OdGiCommonDraw* draw) {
  try {
    DP_reorganize();
    DP_drawExtLines(draw);
    DP_drawTexts(draw);
    DP_drawDimLines(draw);
  } catch (...) {
    ShowMessageText(u"Exception in YlShBarRowDimension::commonDraw", 16);
  }
}
