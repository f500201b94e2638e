// What a row dimension draws from: the boundary marks at its dimension points, and the draw parameters of
// each point (where its extension line starts, where it meets the dimension line, how far it runs past and
// whether it is drawn), in the straight and the arc form, with the characteristic points taken from them.
#include <cmath>

#include "DescTextHelpers.h"
#include "DimensionSupport.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLine3d.h"
#include "GiCommonDraw.h"
#include "GiGeometry.h"
#include "GiSubEntityTraits.h"
#include "MeasureTextSize.h"
#include "OdError.h"
#include "OvEd.h"
#include "PvReoBarMessages.h"
#include "GiWorldDraw.h"
#include "YlRcBarCut.h"
#include "YlRcDocData.h"
#include "YlShBarRowDimension.h"

namespace {

// An absolute length, used by `isZero`. The `isZeroLength` calls elsewhere go by the geometry
// library's own tolerance, so the two tests can disagree on very short vectors.
const double kZeroTol = 1e-5;
// An arrowhead's wings make 15 degrees with its shaft.
const double kTan15 = 0.2679491924311227;

OdGeVector3d project(const OdGeVector3d& a, const OdGeVector3d& b) { return ProjectVectorOnDirection(a, b); }
bool isZero(const OdGeVector3d& v) { return v.length() <= kZeroTol; }
// A zero vector has no direction to normalise, so it passes through unchanged and products with it
// stay zero.
OdGeVector3d unit(const OdGeVector3d& v) { return v.isZeroLength() ? v : v.normal(); }
// The vector shortened by `by` along itself (its length no less than `by`).
OdGeVector3d shortened(const OdGeVector3d& v, double by) {
  // Scaling keeps the direction: a vector of length 10 shortened by 3 is multiplied by 0.7. A `by`
  // above the length would make the factor negative and turn the vector round, which is why
  // callers stretch short vectors to `overLen` first.
  const double length = v.length();
  return length > 0.0 ? v * ((length - by) / length) : v;
}

}  // namespace

// ---- boundary marks ----

void YlShBarRowDimension::drawMark(OdGiCommonDraw* draw, const OdGePoint3d& point, const OdGeVector3d& direction,
                                   OdInt32 kind, bool secondMark) const {
  // `point` is the tip of an arrow and `direction` the way it points, so the wings lie behind the
  // tip. Passing the opposite direction moves the wings to the other side of the same point, and
  // the callers use this to choose the segment a mark lies in.
  if (!draw) return;
  const OdGeVector3d u = unit(direction);
  OdGiSubEntityTraits& traits = draw->subEntityTraits();
  traits.setColor(markColor);
  OdGiGeometry& geometry = draw->rawGeometry();
  const double size = markSize;
  const OdGeVector3d n = TurnLeftAboutZ(u);
  // With a size of 10, the wing ends lie 10 behind the tip and about 2.68 to either side of the
  // shaft.
  const OdGePoint3d left = point - u * size + n * (size * kTan15);
  const OdGePoint3d right = point - u * size - n * (size * kTan15);
  switch (kind) {
    case Mobrel::HalfArrow: {
      const OdGePoint3d stroke[2] = {point, left};
      geometry.polyline(2, stroke);
      break;
    }
    case Mobrel::OpenArrow: {
      const OdGePoint3d strokes[3] = {left, point, right};
      geometry.polyline(3, strokes);
      break;
    }
    case Mobrel::FilledArrow: {
      const OdGePoint3d head[3] = {left, point, right};
      // The traits are shared with whatever is drawn next, so the fill type is put back after the
      // head.
      const OdGiFillType fill = traits.fillType();
      traits.setFillType(kOdGiFillAlways);
      geometry.polygon(3, head);
      traits.setFillType(fill);
      break;
    }
    case Mobrel::Circle:
      // One circle per point: the reversed call of an inner point adds none.
      if (!secondMark) geometry.circle(point, size / 2.0, OdGeVector3d::kZAxis);
      break;
    case Mobrel::Dot:
      if (!secondMark) {
        const OdGiFillType fill = traits.fillType();
        traits.setFillType(kOdGiFillAlways);
        geometry.circle(point, size / 2.0, OdGeVector3d::kZAxis);
        traits.setFillType(fill);
      }
      break;
    case Mobrel::Tick: {
      // Half the stroke, turned by 45 degrees. For a size of 10 its length is 7.07, so with `u`
      // along x it becomes (5, 5) and the tick runs from (-5, -5) to (5, 5) about the point.
      const OdGeVector3d v = (u * (std::sqrt(2.0) * size / 2.0)).rotateBy(M_PI / 4.0, OdGeVector3d::kZAxis);
      const OdGePoint3d stroke[2] = {point - v, point + v};
      geometry.polyline(2, stroke);
      break;
    }
    // Kinds without a case, such as `NoMark`, draw nothing, though the colour has been set by
    // then.
    default:
      break;
  }
}

// ---- draw parameters ----

bool YlShBarRowDimension::prepareForDraw(bool dragging) {
  // Without segments there is no chain to draw, and false makes `reckonForDraw` stop before
  // anything is laid out.
  if (segmentVecs.isEmpty()) return false;
  // During a drag the chain is recalculated, not rebuilt. A rebuild calculates after fitting the range
  // (nothing the fitting reads is calculated), so ahead of it only whether the calculation can go.
  if (dragging || measuredCutStatus() != eOk) return calculate() == eOk && dragging;
  return reorganize(false);
}

// The four arrays are appended to, not cleared, and stay parallel: one index means the same point
// in each of them. `arc` and `fullCircle` matter to the arc form alone; the straight form leaves
// `arc` as it came.
void YlShBarRowDimension::getDimDrawParams(OdArray<bool>& drawn, OdGePoint3dArray& starts, OdGeVector3dArray& extVecs,
                                           OdGeVector3dArray& dimVecs, OdGeCircArc3d& arc, bool fullCircle) {
  // Done before either form runs, because both derive the dimension line's offset from
  // `extLineVec`.
  tameExtLineVector();
  if (drawStraightArc())
    getDimDrawParamsArc(drawn, starts, extVecs, dimVecs, arc, fullCircle);
  else
    getDimDrawParamsStraight(drawn, starts, extVecs, dimVecs);
  if (inPlane()) DP_buildDrawRecords();
}

namespace {

// What the straight and the arc form share of one point before their forms part.
struct PointReach {
  OdGeVector3d g;  // from the bar point to the dimension line, along the extension lines
  // True when the bar's extent points to the same side as the dimension line, so that the
  // extension line has to begin beyond that extent.
  bool towards = false;
  // The free distance up to the dimension line: from the end of the extent when `towards` is set,
  // otherwise from the bar point itself.
  double h = 0.0;
  // Whether the distances alone justify an extension line. The callers can still force one.
  bool drawn = false;
  OdGeVector3d unitG;
};

// Works out one point's distance to the dimension line. With `g` = (0, 100) and an extent of (0,
// 20), `towards` is true and `h` is 80. With an extent of (0, -20) the extent points away, and `h`
// stays 100.
PointReach reachOf(const OdGePoint3d& B, const OdGePoint3d& P, const OdGeVector3d& V, const OdGeVector3d& E,
                   const OdGeVector3d& d, double minBounce) {
  PointReach r;
  r.g = project(B - P, E);
  const OdGeVector3d c = r.g - V;
  r.towards = !isZero(V) && V.dotProduct(project(r.g, V)) > 0.0;
  r.h = r.towards ? c.length() : r.g.length();
  const double across = project(r.g, d).length();
  // With the extent in the way, the line must both exceed `minBounce` and reach past the extent
  // measured along `d`. Otherwise exceeding `minBounce` along `d` is enough.
  r.drawn = r.towards ? (r.h > minBounce && across > V.length()) : across > minBounce;
  r.unitG = unit(r.g);
  return r;
}

// Appends the parameters of one point; with `align`, its far end and dimension point are first brought
// across the chain onto the lines of the first point's.
struct PointsOut {
  // References to the caller's arrays, so each `add` writes straight into the results.
  OdArray<bool>& drawn;
  OdGePoint3dArray& starts;
  OdGeVector3dArray& extVecs;
  OdGeVector3dArray& dimVecs;
  const OdGeVector3d& along;
  double overLen;
  // The first point's start, extension vector and dimension vector, kept as the reference for
  // later points. They are set when index 0 is added, so the points must be added in order, and
  // `align` makes sense only after the first.
  OdGePoint3d S0;
  OdGeVector3d A0, D0;

  void add(unsigned i, bool flag, const OdGePoint3d& S, OdGeVector3d A, OdGeVector3d D, bool align) {
    if (align) {
      // Only the offset across the chain is removed; the spacing along it stays. With `along` on x
      // and a far end lying (30, 3) from the first one's, `A` loses (0, 3) and the two ends come
      // level.
      const OdGeVector3d farOff = (S + A) - (S0 + A0);
      A -= farOff - project(farOff, along);
      const OdGeVector3d dimOff = (S + D) - (S0 + D0);
      D -= dimOff - project(dimOff, along);
      // The far end and the dimension point are corrected separately, which can lengthen the
      // overshoot between them, so it is cut back to `overLen`.
      if ((A - D).length() > overLen) A = D + unit(A - D) * overLen;
    }
    if (i == 0) {
      S0 = S;
      A0 = A;
      D0 = D;
    }
    drawn.append(flag);
    starts.append(S);
    extVecs.append(A);
    dimVecs.append(D);
  }
};

}  // namespace

// For each point this finds a start `S`, a vector `A` to the far end of the extension line and a
// vector `D` to the dimension line. `S + D` is the dimension point, and `A` runs past it by
// `overLen`.
void YlShBarRowDimension::getDimDrawParamsStraight(OdArray<bool>& drawn, OdGePoint3dArray& starts,
                                                   OdGeVector3dArray& extVecs, OdGeVector3dArray& dimVecs) {
  if (insertPoints.isEmpty()) return;
  const OdGeVector3d E = extLineVec * extLineRatio;
  // One point of the dimension line, reached from the first bar point. The distances of all the
  // other points are measured to the line through it.
  const OdGePoint3d B = insertPoints[0] + E;
  const OdGeVector3d d = calculateExtDir();
  const bool lineKind = descType == 1 || descType == 5;
  const bool testKind = lineKind && dimAllBars;
  // The arrays may already hold entries, so the bounce entries further down are placed relative to
  // this index and not to zero.
  const unsigned first = starts.length();
  // The shorter array sets the count, so neither is read past its end.
  const unsigned count = std::min(barExtentVecs.length(), insertPoints.length());
  PointsOut out{drawn, starts, extVecs, dimVecs, realDirVec, overLen};
  for (unsigned i = 0; i < count; ++i) {
    const OdGePoint3d& P = insertPoints[i];
    const OdGeVector3d& V = barExtentVecs[i];
    PointReach r = reachOf(B, P, V, E, d, minBounce);
    const bool flag = r.drawn || testKind || extLinesAlways;
    OdGePoint3d S = P;
    OdGeVector3d A, D;
    if (flag) {
      const double L = extLineLen + overLen;
      // With enough room the extension line has its fixed length and hangs from the dimension
      // line. With less room it has to begin near the bar, and its length follows from the
      // distance left.
      if (r.h >= L + minBounce || testKind || extLinesAlways) {
        A = r.unitG * L;
        // All extension lines on the side of the first one.
        if (extLinesAlways && i > 0 && A.dotProduct(out.A0) < 0.0) {
          A = -A;
          r.unitG = -r.unitG;
        }
        // Measured back from the dimension line. With `extLineLen` 30 and `overLen` 5, `A` is 35
        // long, the start lies 30 before the line, and `D`, shortened by 5, ends exactly on it.
        // Negating `unitG` together with `A` keeps this true on the other side.
        S = P + r.g - r.unitG * extLineLen;
        // Only the part of the extent across the extension line is added, so the start moves
        // sideways but keeps its distance from the dimension line.
        if (r.towards) S += V - project(V, extLineVec);
        // Puts the start on the line through the first start along the chain, so that the
        // extension lines begin level with each other.
        if (lineKind && i > 0) S = out.S0 + project(S - out.S0, realDirVec);
      } else {
        // The short form starts from the bar's edge on the side of the dimension line, which is
        // the end of the extent when that points there.
        const OdGePoint3d O = r.towards ? P + V : P;
        const OdGeVector3d t = project(B - O, d);
        // Where the directions agree, a distance of 20 with `minBounce` 2 and `overLen` 5 gives a
        // start 2 off the edge and a vector of 23. `D` is then 18, and 2 + 18 reaches the line
        // again.
        if (t.length() > minBounce) {
          S = O + r.unitG * minBounce;
          A = project(r.unitG * (overLen + t.length() - minBounce), extLineVec);
        } else {
          // Too close for a gap: the start is put on the dimension line itself and only the
          // overshoot remains, so `D` shrinks to zero.
          S = O + t;
          A = project(r.unitG * overLen, extLineVec);
        }
      }
      // The projection may have left less than `overLen`. Stretching it first keeps `shortened`
      // from turning the vector round.
      if (A.length() < overLen && !A.isZeroLength()) A = A.normal() * overLen;
      D = shortened(A, overLen);
    } else {
      // No extension line is wanted here, but the point still needs a dimension vector, since the
      // dimension line, marks and texts are placed by it.
      A = D = project(E, d);
    }
    // The first bounce moves the first start only when it gets no point of its own. An irregular
    // chain with appended bounces gets that extra point after the loop instead, so the bounce is
    // not counted twice.
    if (i == 0 && includeFirstBounce() && (isRegular || !appendBounces(false)) && !dimAllBars && !segmentVecs.isEmpty())
      S += firstBounceVec;
    out.add(i, flag, S, A, D, i > 0 && (!isRegular || testKind));
  }
  // What follows adds separate points for the bounces, which only an irregular chain with appended
  // bounces has, and not one that dimensions all its bars.
  if (count == 0 || isRegular || dimAllBars || !appendBounces(false)) return;
  const double tolerance = GetDisplayTolerance();
  if (includeFirstBounce() && firstBounceVec.length() > tolerance) {
    // The values are copied before inserting, because an insert may move the storage they are read
    // from. The new point shares the flag and both vectors of its neighbour and differs only in
    // its start.
    const bool f = drawn[first];
    const OdGePoint3d s = starts[first] + firstBounceVec;
    const OdGeVector3d a = extVecs[first], dv = dimVecs[first];
    drawn.insertAt(first, f);
    starts.insertAt(first, s);
    extVecs.insertAt(first, a);
    dimVecs.insertAt(first, dv);
  }
  // Looked at after the first bounce's insert. The append takes `last()`, which that insert at the
  // front has not changed.
  if (includeLastBounce() && lastBounceVec.length() > tolerance) {
    const bool f = drawn.last();
    const OdGePoint3d s = starts.last() + lastBounceVec;
    const OdGeVector3d a = extVecs.last(), dv = dimVecs.last();
    drawn.append(f);
    starts.append(s);
    extVecs.append(a);
    dimVecs.append(dv);
  }
}

bool YlShBarRowDimension::calculateArcPoints(OdGePoint3d& first, OdGePoint3d& middle, OdGePoint3d& last) const {
  if (!isARow) return true;
  if (barIds.isEmpty()) return false;
  OdDbObjectPtr holder;
  if (openForRead(barIds[0], holder) != eOk) return false;
  const YlRcBarRowCut* row = YlRcBarRowCut::cast(holder).get();
  if (!row) return false;
  OdGePoint3d corner, other;
  // One corner of the first described bar serves for all three points. Each bar's own matrix
  // carries it into place, so the points correspond to each other from bar to bar.
  calculateBarExtrems(corner, other, firstDescribedBar);
  const RowBars bars(*row);
  auto at = [&](OdInt32 k) { return flatPoint(bars.matrix(k) * corner); };
  first = at(firstDescribedBar);
  // Whole-number division: for bars 2 to 7 the middle is bar 4. It need not be the exact centre,
  // as any bar between the ends fixes the same circle when the bars lie on one.
  middle = at((firstDescribedBar + lastDescribedBar) / 2);
  last = at(lastDescribedBar);
  return true;
}

// Gives the arc through the bars and the dimension arc derived from it. The pointer results are
// optional, and a null one is skipped.
void YlShBarRowDimension::calculateArc(OdGeCircArc3d& dimArc, OdGeCircArc3d* barArc, OdGePoint3d* first,
                                       OdGePoint3d* middle, OdGePoint3d* last) const {
  OdGePoint3d a, b, c;
  calculateArcPoints(a, b, c);
  OdGeCircArc3d bars;
  bars.set(a, b, c);
  if (barArc) *barArc = bars;
  if (first) *first = a;
  if (middle) *middle = b;
  if (last) *last = c;
  const OdGeVector3d E = extLineVec * extLineRatio;
  // The bar arc moved by the dimension line's offset: not a concentric arc.
  dimArc.set(flatPoint(a + E), flatPoint(b + E), flatPoint(c + E));
}

// Same layout of starts and vectors as the straight form, but the starts are afterwards shifted so
// that each dimension point lies on the dimension arc.
void YlShBarRowDimension::getDimDrawParamsArc(OdArray<bool>& drawn, OdGePoint3dArray& starts,
                                              OdGeVector3dArray& extVecs, OdGeVector3dArray& dimVecs,
                                              OdGeCircArc3d& arc, bool fullCircle) {
  OdGeCircArc3d barArc;
  OdGePoint3d firstBar, middleBar, lastBar;
  // Runs before the empty check, so the caller's `arc` is set even when there are no points to
  // add.
  calculateArc(arc, &barArc, &firstBar, &middleBar, &lastBar);
  if (insertPoints.isEmpty()) return;
  const OdGeVector3d E = extLineVec * extLineRatio;
  const OdGePoint3d B = insertPoints[0] + E;
  const OdGeVector3d d = calculateExtDir();
  const bool testKind = (descType == 1 || descType == 5) && dimAllBars;
  const unsigned first = starts.length();
  const unsigned count = std::min(barExtentVecs.length(), insertPoints.length());
  PointsOut out{drawn, starts, extVecs, dimVecs, realDirVec, overLen};
  for (unsigned i = 0; i < count; ++i) {
    const OdGePoint3d& P = insertPoints[i];
    const OdGeVector3d& V = barExtentVecs[i];
    const PointReach r = reachOf(B, P, V, E, d, minBounce);
    // `visibilityArray` is indexed by bar number, while the loop counts from the first described
    // bar: with that bar at 3, point 2 looks at entry 5. A slot outside the array counts as not
    // hidden.
    const OdInt32 slot = firstDescribedBar + static_cast<OdInt32>(i);
    const bool hidden = slot >= 0 && static_cast<unsigned>(slot) < visibilityArray.length() && visibilityArray[slot];
    // A hidden bar only loses the line that `testKind` would have forced. If its distances justify
    // one, it is still drawn.
    const bool flag = r.drawn || (testKind && !hidden);
    OdGePoint3d S = P;
    OdGeVector3d A, D;
    if (flag) {
      const double L = extLineLen + overLen;
      if (r.h >= L + minBounce || testKind) {
        A = r.unitG * L;
        S = P + r.g - r.unitG * extLineLen;
        if (r.towards) S += V - project(V, extLineVec);
      } else {
        // The short form leaves a gap of `minBounce` after the bar point, or after the end of the
        // extent when that lies towards the dimension line.
        S = P + r.unitG * minBounce;
        if (r.towards) S += V;
        // The extension line always ends `overLen` past the dimension point.
        A = project((P + r.g + extLineVec * overLen) - S, extLineVec);
      }
      if (A.length() < overLen && !A.isZeroLength()) A = A.normal() * overLen;
      D = shortened(A, overLen);
    } else {
      A = D = project(E, d);
    }
    if (i == 0 && includeFirstBounce() && !dimAllBars && !segmentVecs.isEmpty()) S += firstBounceVec;
    if (i + 1 == count && includeLastBounce() && !appendBounces(false)) S += lastBounceVec;
    out.add(i, flag, S, A, D, i > 0 && (!isRegular || testKind));
  }
  // The dimension arc is the bar arc moved, so a parameter found on one marks the same place on
  // the other. Both are read before the arcs may be opened to full circles; ends at 0 and 1.2 put
  // the middle at 0.6.
  const double t0 = barArc.paramOf(firstBar), t1 = barArc.paramOf(lastBar);
  dimArcMidPoint = arc.evalPoint((t0 + t1) / 2.0);
  // The reference direction of the arcs is kept when they are made full circles.
  if (fullCircle) {
    arc.setAngles(0.0, 2.0 * M_PI);
    barArc.setAngles(0.0, 2.0 * M_PI);
  }
  OdGeVector3d f = arc.evalPoint(t0) - arc.center(), h = arc.evalPoint(t1) - arc.center();
  double span = angleAboutZ(f, h);
  // Keeps the smaller of the two angles between the ends. An angle of 270 degrees from `f` to `h`
  // becomes 90 degrees measured from `h`, hence the swap along with the new span.
  if (span > M_PI) {
    std::swap(f, h);
    span = 2.0 * M_PI - span;
  }
  // Each dimension point onto the dimension arc, at the crossing within its span.
  OdGePoint3d p1, p2;
  // Declared outside the loop on purpose, together with `p1` and `p2`: they carry the last
  // crossings over to a point whose own line misses the circle.
  int found = 0;
  for (unsigned i = first; i < starts.length(); ++i) {
    // A zero dimension vector gives no line to intersect, so the extension direction stands in for
    // it.
    const OdGeVector3d along = isZero(dimVecs[i]) ? extLineVec : dimVecs[i];
    // A whole circle whatever `fullCircle` says, so crossings beyond the ends of the arc are found
    // too and can be weighed below.
    OdGeCircArc3d circle(arc.center(), arc.normal(), arc.radius());
    int numInt = 0;
    OdGePoint3d q1, q2;
    if (circle.intersectWith(OdGeLine3d(starts[i], along), numInt, q1, q2) && numInt > 0) {
      found = numInt;
      p1 = q1;
      p2 = q2;
    }
    // A line that misses the circle takes the crossings of the point before.
    if (found == 0) continue;
    OdGePoint3d chosen = p1;
    const double a1 = angleAboutZ(f, p1 - arc.center());
    // The second crossing is looked at only when the first lies outside the span, so the first
    // wins if both are inside.
    if (found > 1 && a1 > span) {
      const double a2 = angleAboutZ(f, p2 - arc.center());
      if (a2 <= span)
        chosen = p2;
      else {
        // How far an angle lies outside the span, past its end or before its start. With a span of
        // 90 degrees, 100 and 350 degrees are both 10 away.
        auto nearness = [&](double a) { return std::min(a - span, 2.0 * M_PI - a); };
        chosen = nearness(a2) < nearness(a1) ? p2 : p1;
      }
    }
    // Moves the start and leaves the vectors alone. `starts[i] + dimVecs[i]` now lands on the arc,
    // and the extension line keeps its length and overshoot.
    starts[i] = chosen - dimVecs[i];
  }
}

void YlShBarRowDimension::getLinePoints(OdGePoint3dArray& points, const OdGePoint3dArray& starts,
                                        const OdGeVector3dArray& dimVecs, bool withMiddle, bool withExtStarts) const {
  if (drawStraightArc())
    getLinePointsArc(points, starts, dimVecs, withMiddle, withExtStarts);
  else
    getLinePointsStraight(points, starts, dimVecs, withMiddle, withExtStarts);
}

// The order of the points is fixed: the middle if asked for, the two ends of the dimension line,
// then the two extension starts if asked for. A caller has to count by the same flags.
void YlShBarRowDimension::getLinePointsStraight(OdGePoint3dArray& points, const OdGePoint3dArray& starts,
                                                const OdGeVector3dArray& dimVecs, bool withMiddle,
                                                bool withExtStarts) const {
  if (starts.isEmpty() || dimVecs.isEmpty()) return;
  OdGeVector3d sum = calculateDirVector();
  // The sum of an irregular chain can lean away from the dimension line, so only its part along
  // the line is used.
  if (!isRegular) sum = project(sum, realDirVec);
  const OdGePoint3d q = starts[0] + dimVecs[0];
  if (withMiddle) points.append(q + sum / 2.0);
  points.append(q);
  points.append(q + sum);
  if (withExtStarts) {
    points.append(starts[0]);
    points.append(starts[0] + sum);
  }
}

// Same order of points as the straight form. The middle is the `dimArcMidPoint` member, so
// `getDimDrawParamsArc` must have run before.
void YlShBarRowDimension::getLinePointsArc(OdGePoint3dArray& points, const OdGePoint3dArray& starts,
                                           const OdGeVector3dArray& dimVecs, bool withMiddle,
                                           bool withExtStarts) const {
  if (starts.isEmpty() || dimVecs.isEmpty()) return;
  if (withMiddle) points.append(dimArcMidPoint);
  points.append(starts[0] + dimVecs[0]);
  points.append(starts.last() + dimVecs[std::min(starts.length(), dimVecs.length()) - 1]);
  if (withExtStarts) {
    points.append(starts[0]);
    points.append(starts.last());
  }
}

// A const query that nevertheless recalculates through `self`, with `keep` held for the whole
// call. Points are appended after whatever the array already holds.
Orva::ErrorStatus YlShBarRowDimension::getPoints(OdGePoint3dArray& points, bool withMiddle, bool withTexts,
                                                 bool withExtStarts) const {
  KeepFiledWhileRead keep(*this);
  YlShBarRowDimension* self = const_cast<YlShBarRowDimension*>(this);
  // This form takes its points from the stored `dpDimLineParams` and `dpTextParams` and
  // recalculates nothing here, so it returns what was last built.
  if (!isARow && dimDirType == 2) {
    if (withMiddle && !dpDimLineParams.isEmpty()) {
      // The middle of the middle piece, not of the whole line: with three pieces it is piece 1,
      // and with two also piece 1.
      const RowDimLineParam& line = dpDimLineParams[dpDimLineParams.length() / 2];
      points.append(line.start + (line.end - line.start) / 2.0);
    }
    if (!dpDimLineParams.isEmpty()) {
      points.append(dpDimLineParams[0].start);
      points.append(dpDimLineParams.last().end);
    }
    if (withTexts)
      for (unsigned i = 0; i < dpTextParams.length(); ++i)
        points.append(i < textOffsets.length() ? dpTextParams[i].position + textOffsets[i] : dpTextParams[i].position);
    return eOk;
  }
  OdArray<bool> drawn;
  OdGePoint3dArray starts;
  OdGeVector3dArray extVecs, dimVecs;
  OdGeCircArc3d arc;
  self->getDimDrawParams(drawn, starts, extVecs, dimVecs, arc, true);
  if (starts.isEmpty() || dimVecs.isEmpty()) return eOk;
  getLinePoints(points, starts, dimVecs, withMiddle, withExtStarts);
  if (!withTexts || !drawTextDim()) return eOk;
  // Measured in the style the texts are drawn in: asked before any draw, the style is not made yet.
  self->makeTextStyle();
  OdGeVector3d shift, far;
  // Two shifts are fetched at once, since each text picks one of them by its entry in
  // `textOtherSide`.
  getTextShiftVectors(shift, &far);
  const bool arcForm = drawStraightArc();
  for (unsigned j = 0; j < textVecs.length(); ++j) {
    OdGePoint3d low, high;
    const char16_t* text = j < static_cast<unsigned>(strings.length()) ? strings.partAt(static_cast<int>(j)).getString() : nullptr;
    if (text) {
      OdGePoint2d size;
      MeasureTextSize(size, textStyle, text, true, -1, false, &low, &high);
    }
    // From the text's insertion point to the centre of its box, before rotation. A text without a
    // string has both corners at zero, so its point falls on the insertion point.
    OdGeVector3d centre(low.x + (high.x - low.x) / 2.0, (high.y - low.y) / 2.0, 0.0);
    centre.rotateBy(textAngle, OdGeVector3d::kZAxis);
    const bool otherSide = j < textOtherSide.length() && textOtherSide[j] != 0;
    OdGePoint3d p = starts[0] + (otherSide ? far : shift) + textVecs[j] + centre;
    // In the straight form the text vectors are counted from the first dimension point, hence
    // `dimVecs[0]`, and the text's own offset is added. The arc form takes neither.
    if (!arcForm) {
      p += dimVecs[0];
      if (j < textOffsets.length()) p += textOffsets[j];
    }
    points.append(p);
  }
  return eOk;
}

// ---- drawing ----

bool YlShBarRowDimension::subWorldDraw(OdGiWorldDraw* draw) const {
  assertReadEnabled();
  KeepFiledWhileRead keep(*this);
  const_cast<YlShBarRowDimension*>(this)->commonDraw(draw, false);
  // True tells the drawing framework that the picture is complete and no separate drawing per
  // viewport is needed.
  return true;
}

// Shared by drawing and exploding. The bars are checked first, then everything is calculated, and
// only then is anything drawn, so a failed check or calculation leaves no partial picture.
// Exceptions are reported here and do not reach the caller.
void YlShBarRowDimension::commonDraw(OdGiCommonDraw* draw, bool explode) {
  if (!draw) return;
  try {
    // What the draw finds to set right waits for the command's end, in its step: a draw writes nothing.
    // Not from a save's picture, nor from an explode, which leaves the dimension to the command.
    const bool noting = !objectId().isNull() && !explode && draw->regenType() != kOdGiSaveWorldDrawForProxy;
    // A dimension without an object id is not in a database yet, so the check of its bars is
    // passed over and it is drawn as it is.
    if (!objectId().isNull()) {
      bool eraseDimension = false;
      if (barCutIsValid(eraseDimension) != eOk) {
        // A dimension whose bars are gone goes with them.
        if (eraseDimension && noting && !isErased()) NoteDimensionWithoutBars(objectId());
        return;
      }
    }
    OdArray<bool> drawn;
    OdGePoint3dArray starts;
    OdGeVector3dArray extVecs, dimVecs;
    OdGeCircArc3d arc;
    // Cleared before the calculation and again after the note, so that an id found in one draw is
    // not reported by another.
    viewWithGoneCuts = OdDbObjectId();
    const bool reckoned = reckonForDraw(drawn, starts, extVecs, dimVecs, arc, true);
    if (noting && !viewWithGoneCuts.isNull()) NoteGoneCutsOfView(viewWithGoneCuts);
    viewWithGoneCuts = OdDbObjectId();
    if (!reckoned) return;
    OdGiSubEntityTraits& traits = draw->subEntityTraits();
    traits.setSelectionMarker(1);
    // Exploded pieces land on the dimension's layer.
    if (explode && !layerId().isNull()) traits.setLayer(layerId());
    if (isARow || dimDirType != 2) {
      // The texts go first: the arc form of the dimension line sets no colour of its own and takes
      // the one they leave.
      drawTexts(draw, starts, dimVecs);
      drawDimLines(draw, starts, dimVecs);
      drawExtLinesAndMarks(draw, starts, dimVecs, extVecs, drawn, arc);
    } else {
      DP_drawTexts(draw);
      DP_drawExtLines(draw);
      DP_drawDimLines(draw);
    }
  } catch (...) {
    ShowMessageText(u"Exception in YlShBarRowDimension::commonDraw", 16);
  }
}

// Does all the calculation of a draw without drawing. `regather` chooses between gathering the
// identical rows again and merely recalculating. The segments come before the texts, which are
// laid out from them.
bool YlShBarRowDimension::reckonForDraw(OdArray<bool>& drawn, OdGePoint3dArray& starts, OdGeVector3dArray& extVecs,
                                        OdGeVector3dArray& dimVecs, OdGeCircArc3d& arc, bool regather) {
  if (!prepareForDraw(ovedIsDragging() != 0)) return false;
  // Must come before the draw parameters, because both forms line up their points along
  // `realDirVec`.
  calculateRealDirVec();
  getDimDrawParams(drawn, starts, extVecs, dimVecs, arc, true);
  const std::u16string command = runningCommand();
  const bool copying = command == u"COPY" || command == u"MIRROR" || command == u"ARRAY";
  // While one of these copying commands runs, a dimension without schemes skips both the gathering
  // and the recalculation. One with schemes goes through them as usual.
  if (!copying || !schemeIds.isEmpty()) {
    if (!regather) {
      calculate();
    } else {
      // Rows that need regathering while the dimension is only open for read stay as they are for this draw.
      try {
        addIdenticalRowsPub();
      } catch (const OdError&) {
      }
    }
  }
  OdArray<OdInt32> segments;
  OdGeDoubleArray distances;
  calculateSegments(segments, &distances, true, false);
  calculateTexts(segments, starts, dimVecs, arc);
  return true;
}

// The writing counterpart of the note made in `commonDraw`. It checks the bars again at the time
// of the call and erases only if they call for it and the dimension is not already erased.
void YlShBarRowDimension::eraseWhenBarsGone() {
  assertWriteEnabled();
  bool eraseDimension = false;
  if (!objectId().isNull() && !isErased() && barCutIsValid(eraseDimension) != eOk && eraseDimension) erase();
}

// Runs the same calculation as a draw for its effect on the members. The local arrays and the arc
// are only needed to make the call and are dropped.
void YlShBarRowDimension::renewChain() {
  assertWriteEnabled();
  bool eraseDimension = false;
  if (objectId().isNull() || barCutIsValid(eraseDimension) != eOk) return;
  OdArray<bool> drawn;
  OdGePoint3dArray starts;
  OdGeVector3dArray extVecs, dimVecs;
  OdGeCircArc3d arc;
  // The rows stay as the draws that follow leave them: gathered by the edits of the rows alone.
  reckonForDraw(drawn, starts, extVecs, dimVecs, arc, false);
}

void YlShBarRowDimension::drawDimLines(OdGiCommonDraw* draw, const OdGePoint3dArray& starts,
                                       const OdGeVector3dArray& dimVecs) {
  if (starts.isEmpty() || dimVecs.isEmpty()) return;
  if (drawStraightArc())
    drawDimLinesArc(draw, starts, dimVecs);
  else
    drawDimLinesStraight(draw, starts, dimVecs);
}

// With the text above, the pieces are joined into one polyline. Otherwise each segment is drawn by
// itself, so that gaps can be left for the texts.
void YlShBarRowDimension::drawDimLinesStraight(OdGiCommonDraw* draw, const OdGePoint3dArray& starts,
                                               const OdGeVector3dArray& dimVecs) {
  draw->subEntityTraits().setColor(dimLineColor);
  const OdGePoint3d base = starts[0] + dimVecs[0];
  OdGePoint3d run = base;
  OdGePoint3dArray line;
  line.append(base);
  for (const OdGeVector3d& s : segmentVecs) {
    const OdGePoint3d next = run + (isRegular ? s : project(s, realDirVec));
    if (!textAbove) {
      const OdGePoint3d piece[2] = {run, next};
      drawDimLineSegment(piece, draw, base);
    } else if (!next.isEqualTo(line.last())) {
      line.append(next);
    }
    run = next;
  }
  if (!textAbove || line.length() < 2) return;
  // `dimPoints` only supplies the differences from bar to bar. They are added up from the first
  // dimension point, so the line copies the shape of the steps at its own distance.
  if (steppedRow && isRegular && dimPoints.length() >= 2) {
    // Along the steps of the bars.
    OdGePoint3dArray steps;
    OdGePoint3d p = line[0];
    steps.append(p);
    for (unsigned j = 0; j + 1 < dimPoints.length(); ++j) steps.append(p += dimPoints[j + 1] - dimPoints[j]);
    // The last step is repeated once past the last bar before the line goes to its end. For points
    // a, b, c the offsets from the start are 0, b - a, c - a and c - a + (c - b).
    steps.append(p += dimPoints.last() - dimPoints[dimPoints.length() - 2]);
    steps.append(line.last());
    draw->rawGeometry().polyline(static_cast<OdInt32>(steps.length()), steps.asArrayPtr());
    return;
  }
  draw->rawGeometry().polyline(static_cast<OdInt32>(line.length()), line.asArrayPtr());
}

void YlShBarRowDimension::drawDimLineSegment(const OdGePoint3d points[2], OdGiCommonDraw* draw,
                                             const OdGePoint3d& base) {
  const OdGePoint3d S = points[0], E = points[1];
  if (S.isEqualTo(E)) return;
  const OdGeVector3d along = E - S;
  const OdGeVector3d n = TurnLeftAboutZ(S - E).normal();
  // Where the line through `p` across the segment cuts it: 0 at S, 1 at E.
  auto at = [&](const OdGePoint3d& p) {
    const OdGeVector3d w = p - S;
    // Ratio of two cross products with the normal, so a distance across the segment drops out.
    // From S = (0, 0) to E = (100, 0), the point (40, 7) gives 0.4. The divisor is not zero, since
    // equal ends have returned already.
    return (w.x * n.y - w.y * n.x) / (along.x * n.y - along.y * n.x);
  };
  const bool withWidths = drawTextDim();
  OdArray<ParamPair> gaps;
  for (unsigned i = 0; i < textVecs.length(); ++i) {
    // Text vectors count from the start of the whole chain, not of this segment, so every text is
    // tested against every segment.
    const OdGePoint3d from = base + textVecs[i];
    // A text without its width leaves no gap.
    if (withWidths && i >= segmentTextVecs.length()) continue;
    // When no texts are drawn, both ends coincide and the gap has no width: the line is split at
    // that place but nothing is left out.
    const double a = at(from), b = withWidths ? at(from + segmentTextVecs[i]) : a;
    // Entirely before or entirely after this segment, so the text concerns another one.
    if ((a < 0.0 && b < 0.0) || (a > 1.0 && b > 1.0)) continue;
    // A text across the whole segment leaves no line.
    if ((a < 0.0 && b > 1.0) || (b < 0.0 && a > 1.0)) return;
    gaps.append(ParamPair{std::min(a, b), std::max(a, b)});
  }
  OdGiGeometry& geometry = draw->rawGeometry();
  auto piece = [&](const OdGePoint3d& p, const OdGePoint3d& q) {
    const OdGePoint3d line[2] = {p, q};
    geometry.polyline(2, line);
  };
  if (gaps.isEmpty()) {
    piece(S, E);
    return;
  }
  // The pieces between gaps are found by comparing neighbours, which works only in ascending
  // order.
  SortParamPairs(gaps);
  auto point = [&](double t) { return S + along * t; };
  // On a segment of 100, gaps from 0.2 to 0.4 and 0.6 to 0.7 leave pieces from 0 to 20, 40 to 60
  // and 70 to 100. A gap that begins at or before 0 leaves no first piece.
  if (gaps[0].first > 0.0) piece(S, point(gaps[0].first));
  bool reachesEnd = false;
  for (unsigned k = 0; k < gaps.length(); ++k) {
    if (gaps[k].first >= 1.0 || gaps[k].second >= 1.0) reachesEnd = true;
    if (k + 1 < gaps.length() && gaps[k + 1].first > gaps[k].second) piece(point(gaps[k].second), point(gaps[k + 1].first));
  }
  if (!reachesEnd) piece(point(gaps.last().second), E);
}

void YlShBarRowDimension::drawDimLinesArc(OdGiCommonDraw* draw, const OdGePoint3dArray& starts,
                                          const OdGeVector3dArray& dimVecs) {
  // In the colour the texts left.
  const unsigned last = std::min(starts.length(), dimVecs.length()) - 1;
  // Drawn through three points, so it relies on `dimArcMidPoint` from the latest arc calculation
  // to bend to the right side. The simple arc type draws the curve alone, without chord or sector.
  draw->rawGeometry().circularArc(starts[0] + dimVecs[0], dimArcMidPoint, starts[last] + dimVecs[last],
                                  kOdGiArcSimple);
}

void YlShBarRowDimension::drawExtLinesAndMarks(OdGiCommonDraw* draw, const OdGePoint3dArray& starts,
                                               const OdGeVector3dArray& dimVecs, const OdGeVector3dArray& extVecs,
                                               const OdArray<bool>& drawn, const OdGeCircArc3d& arc) {
  if (drawStraightArc())
    drawExtLinesAndMarksArc(draw, starts, dimVecs, extVecs, drawn, arc);
  else
    drawExtLinesAndMarksStraight(draw, starts, dimVecs, extVecs, drawn);
}

namespace {

// The kinds that are turned outwards when a segment is too short. `HalfArrow` is not one of them,
// although `isArrow` gives it the same room.
bool isArrowPair(OdInt32 kind) { return kind == Mobrel::OpenArrow || kind == Mobrel::FilledArrow; }
// A range test, so it depends on the arrow kinds standing next to each other in the enumeration,
// from `HalfArrow` to `FilledArrow`.
bool isArrow(OdInt32 kind) { return kind >= Mobrel::HalfArrow && kind <= Mobrel::FilledArrow; }
// The length below which a segment leaves no room for the marks at its ends.
double roomFactor(OdInt32 kind) { return isArrow(kind) ? 2.0 : 1.5; }

}  // namespace

// Walks the chain point by point, placing the marks of each point and then its extension line. A
// chain of n segments has n + 1 points. The mark choice at one point depends on flags left by the
// points before, so the order matters.
void YlShBarRowDimension::drawExtLinesAndMarksStraight(OdGiCommonDraw* draw, const OdGePoint3dArray& startPoints,
                                                       const OdGeVector3dArray& dimVectors,
                                                       const OdGeVector3dArray& extVectors,
                                                       const OdArray<bool>& drawn) {
  // Copies, because the special cases below split segments and insert points, and the members must
  // keep their values.
  OdGePoint3dArray P = startPoints;
  OdGeVector3dArray Dv = dimVectors, Ev = extVectors, s = segmentVecs;
  if (P.isEmpty() || Dv.isEmpty() || Ev.isEmpty()) return;
  OdArray<OdInt32> marks;
  getOuterMarkArray(marks);
  const OdArray<OdInt32> endMarks({outerMark, innerMark, outerMark});
  // An excepted end bar: its bounce becomes a stretch of its own.
  const bool twoBars = lastDescribedBar == firstDescribedBar + 1;
  const bool endShown = !visibilityArray.isEmpty() && (visibilityArray[0] || visibilityArray.last());
  if (!s.isEmpty() && !twoBars && endShown && exceptIndices.length() == 1 &&
      (exceptIndices[0] == firstDescribedBar || exceptIndices[0] == lastDescribedBar)) {
    const OdGeVector3d s0 = s[0];
    s.removeAt(0);
    if (exceptIndices[0] == firstDescribedBar) {
      // The two new stretches add up to the one removed, so the chain keeps its length. With `s0`
      // 100 and a bounce of -20 along it, they are 20 and 80.
      s.append(-firstBounceVec);
      s.append(s0 + firstBounceVec);
      // The first point is doubled and its copy moved back by the bounce, which gives the new
      // stretch a point at each end.
      P.insertAt(0, P[0]);
      if (P.length() > 1) P[1] -= firstBounceVec;
      Dv.insertAt(0, Dv[0]);
    } else {
      s.append(s0 - lastBounceVec);
      s.append(lastBounceVec);
      P.append(P.last());
      Dv.append(Dv.last());
    }
    marks = endMarks;
    Ev.append(Ev[0]);
  } else if (!s.isEmpty() && twoBars && !exceptIndices.isEmpty() && visibilityArray.contains(1)) {
    const bool atFirst = visibilityArray[0] == 1;
    // When the first and last bars are dimensioned, the bounce counts as zero, and the splits
    // below leave the segment lengths as they were.
    const OdGeVector3d m = dimFirstAndLast ? OdGeVector3d() : (atFirst ? firstBounceVec : lastBounceVec);
    const OdGeVector3d s0 = s[0];
    marks = endMarks;
    if (atFirst && dimFirstAndLastDist) {
      // The bounce goes in front as its own stretch and is taken off the following one, so the
      // total is unchanged.
      s.insertAt(0, -m);
      if (s.length() > 1) s[1] += m;
      for (int k = 0; k < 4; ++k) marks.append(outerMark);
      Ev.append(Ev[0]);
    } else if (dimFirstAndLastDist) {
      if (s.length() < 2) {
        s[0] -= m;
        s.append(m);
      } else {
        s.insertAt(s.length() - 2, m);
      }
      Ev.append(Ev[0]);
    } else {
      s.removeAt(0);
      s.append(atFirst ? -m : s0 - m);
      s.append(atFirst ? s0 + m : m);
    }
  }
  const unsigned n = s.length();
  const bool testKind = (descType == 1 || descType == 5) && dimAllBars;
  // A mark kind the list lacks draws no mark.
  auto kindAt = [&](unsigned k) -> OdInt32 { return k == 0 ? outerMark : k < marks.length() ? marks[k] : Mobrel::NoMark; };
  auto onLine = [&](const OdGeVector3d& v) { return isRegular ? v : project(v, realDirVec); };
  // True only when the length matches the room to within 1e-6, not for everything shorter. For a
  // mark size of 2.5 the room is 5 for arrows and 3.75 for other kinds.
  auto equalsRoom = [&](const OdGeVector3d& v, OdInt32 kind) {
    return std::fabs(v.length() - roomFactor(kind) * markSize) < 1e-6;
  };
  const OdGePoint3d firstDimPoint = P[0] + Dv[0];
  // `X` starts the extension line, `R` is the base that `Dv` and `Ev` are measured from, `D` is
  // the dimension point and `M` the place of the mark.
  OdGePoint3d X, R, D, M;
  OdGeVector3d u, firstDir;
  bool firstFlipped = false, firstStroke = false;
  OdGiSubEntityTraits& traits = draw->subEntityTraits();
  for (unsigned k = 0; k <= n; ++k) {
    const OdInt32 kind = kindAt(k);
    if (k == 0) {
      X = R = P[0];
      D = R + Dv[0];
      // Against the chain, so the first arrow's tip touches the end of the line and its wings lie
      // inside the first segment. A zero first segment gives no direction, and the next one is
      // tried.
      if (n > 0) u = -onLine(s[0]);
      if (u.isZeroLength() && n > 1) u = -onLine(s[1]);
      const bool isShort = n > 0 && equalsRoom(s[0], kindAt(1));
      // No room for two arrows inside the first segment: this one is turned so that its wings lie
      // outside, and the flag tells the next point to keep its own wings out as well.
      if (isArrowPair(kind) && isShort) {
        u = -u;
        firstFlipped = firstStroke = true;
      }
      M = D;
      if (n == 2 && !isShort && equalsRoom(s[1], kind)) u = -u;
      drawMark(draw, M, u, kind, false);
      firstDir = u;
    } else {
      const OdGeVector3d& step = s[k - 1];
      if (isARow) {
        // A regular chain is walked by its segments, and so is any chain once the start points run
        // out. Otherwise each point has its own start and vector.
        const bool alongSegments = (isRegular && !testKind) || k >= P.length();
        if (alongSegments) {
          X += step;
          R += step;
          D = R + Dv[0];
        } else {
          X = R = P[k];
          D = R + (k < Dv.length() ? Dv[k] : Dv[0]);
        }
        if (k == n && includeLastBounce() && !appendBounces(false)) {
          D += lastBounceVec;
          X += lastBounceVec;
          R += lastBounceVec;
        }
      } else {
        X += project(step, realDirVec);
        R += project(step, realDirVec);
        D = R + Dv[0];
      }
      if (dimAllBars) {
        M = D;
        u = onLine(step);
      } else if (!isRegular) {
        // Irregular points may lie off the line, so the mark is put on the line through the first
        // dimension point.
        M = firstDimPoint + project(D - firstDimPoint, realDirVec);
        u = project(step, realDirVec);
      } else {
        M = D;
        u = step;
      }
      // A zero step has no direction for the mark, so that of the whole chain is used.
      if (u.isZeroLength()) u = project(calculateDirVector(), realDirVec);
      if (k == n) {
        double sign = equalsRoom(s[n - 1], kind) ? -1.0 : 1.0;
        // With two segments the outer marks are made to face opposite ways, whatever the room test
        // has given.
        if (n == 2 && firstDir.dotProduct(u * sign) > 0.0) sign = -sign;
        drawMark(draw, M, u * sign, kind, false);
      } else {
        const double room = roomFactor(kindAt(k + 1)) * markSize;
        const bool isShort = s[k].length() - room < 1e-6 || step.length() - room < 1e-6;
        // `u` lays the wings in the segment before the point and `-u` in the one after. When only
        // one arrow fits, it goes into the longer of the two neighbours.
        const double sigma = isShort && step.length() < s[k].length() ? -1.0 : 1.0;
        if (k == 1 && firstFlipped) {
          drawMark(draw, M, -u, kind, false);
          firstFlipped = false;
        } else if (isShort && isArrowPair(kind)) {
          drawMark(draw, M, u * sigma, kind, true);
          firstFlipped = true;
        } else {
          // The usual inner point: one mark for the segment on each side. Flagging the second one
          // keeps circles and dots from being drawn twice.
          drawMark(draw, M, -u, kind, false);
          drawMark(draw, M, u, kind, true);
        }
      }
    }
    if (firstStroke) {
      // The dimension line continues outwards past the turned first arrows.
      traits.setColor(dimLineColor);
      const OdGePoint3d stroke[2] = {M, M - unit(getDirVecSum()) * (1.5 * markSize)};
      draw->rawGeometry().polyline(2, stroke);
      firstStroke = false;
    }
    traits.setColor(extLineColor);
    bool flag = false;
    if (testKind) {
      if (k >= drawn.length()) break;
      flag = drawn[k];
    } else if (!drawn.isEmpty()) {
      // The points of a regular chain share the first flag; an irregular one has its own for each
      // point, as far as the list goes.
      flag = isRegular || k >= drawn.length() ? drawn[0] : drawn[k];
    }
    if (!flag || (k == 0 && suppressFirst) || (k == n && suppressLast)) continue;
    // The extension vectors follow the same sharing: one per bar for `testKind`, the first for a
    // regular chain or one that is not a row, otherwise one per point.
    const unsigned e = testKind ? k : (isRegular || !isARow) ? 0 : k;
    if (e >= Ev.length()) break;
    const OdGePoint3d end = R + Ev[e];
    if (!X.isEqualTo(end)) {
      const OdGePoint3d line[2] = {X, end};
      draw->rawGeometry().polyline(2, line);
    }
  }
}

// The counterpart for arcs. Marks are turned to the tangent, and `segmentVecs` is used as it
// stands, without the splitting of end bars that the straight form does.
void YlShBarRowDimension::drawExtLinesAndMarksArc(OdGiCommonDraw* draw, const OdGePoint3dArray& P,
                                                  const OdGeVector3dArray& Dv, const OdGeVector3dArray& Ev,
                                                  const OdArray<bool>& drawn, const OdGeCircArc3d& arc) {
  if (P.isEmpty() || Dv.isEmpty() || Ev.isEmpty()) return;
  const OdGeVector3dArray& s = segmentVecs;
  const unsigned n = s.length();
  OdArray<OdInt32> marks;
  getOuterMarkArray(marks);
  auto kindAt = [&](unsigned k) -> OdInt32 { return k == 0 ? outerMark : k < marks.length() ? marks[k] : Mobrel::NoMark; };
  // Unlike the test in the straight form, this also counts everything shorter than the room.
  auto isShort = [&](const OdGeVector3d& v, OdInt32 nextKind) {
    return v.length() - roomFactor(nextKind) * markSize < 1e-6;
  };
  const bool testKind = (descType == 1 || descType == 5) && dimAllBars;
  OdGePoint3d X, R, D, M;
  // `previousOutward` remembers that the mark before was placed on account of a short segment, and
  // `firstFlipped` alternates the side along a run of them. The two stroke flags ask for one
  // outward line each.
  bool previousOutward = false, firstFlipped = false, firstStroke = false, lastStroke = false;
  OdGiSubEntityTraits& traits = draw->subEntityTraits();
  for (unsigned k = 0; k <= n; ++k) {
    const OdInt32 kind = kindAt(k);
    if (k == 0) {
      X = R = P[0];
      D = R + Dv[0];
    } else if ((!isRegular || testKind) && k < P.length()) {
      X = R = P[k];
      D = R + (k < Dv.length() ? Dv[k] : Dv[0]);
    } else {
      X += s[k - 1];
      R += s[k - 1];
      D = R + Dv[0];
    }
    M = D;
    OdGeVector3d u;
    if (k == 0) {
      if (n > 0) u = -(isRegular ? s[0] : project(s[0], realDirVec));
    } else {
      u = dimAllBars && !isRegular ? project(s[k - 1], realDirVec) : s[k - 1];
      if (u.isZeroLength()) u = project(calculateDirVector(), realDirVec);
    }
    // Along the arc at the mark.
    const OdGeVector3d tangent = arc.normal().crossProduct(M - arc.center());
    // The segment is a chord, so only its part along the tangent is kept. This lets the mark
    // follow the curve and still face the same way along the chain.
    u = project(u, tangent);
    if (k == 0) {
      if (n > 0 && isShort(s[0], kindAt(1)) && isArrowPair(kind)) {
        u = -u;
        firstFlipped = previousOutward = firstStroke = true;
      }
      drawMark(draw, M, u, kind, false);
    } else if (k == n) {
      // The last arrow is turned outwards only if its neighbour is also an open or filled arrow
      // and the last segment is short.
      if (isArrowPair(kind) && isArrowPair(kindAt(k - 1)) && isShort(s[n - 1], kind)) {
        u = -u;
        lastStroke = true;
      }
      drawMark(draw, M, u, kind, false);
    } else {
      const bool shortAfter = isShort(s[k], kindAt(k + 1));
      if (k == 1 && firstFlipped) {
        drawMark(draw, M, -u, kind, false);
        firstFlipped = false;
        previousOutward = shortAfter;
      } else if (shortAfter && isArrowPair(kind)) {
        // In a run of short segments each inner point gets one arrow, and the flags decide on
        // which side. The first of the run lays its wings back into the longer segment before it.
        if (!previousOutward) {
          drawMark(draw, M, u, kind, true);
          firstFlipped = true;
        } else if (firstFlipped) {
          if (k + 1 == n && isArrowPair(kindAt(n)) && s[k].length() <= 2.0 * markSize)
            drawMark(draw, M, u, kind, false);
          else
            drawMark(draw, M, -u, kind, true);
          firstFlipped = false;
        } else {
          drawMark(draw, M, -u, kind, true);
          firstFlipped = true;
        }
        previousOutward = true;
      } else {
        drawMark(draw, M, -u, kind, false);
        // The segment before gets its mark only if it was not too short; after a short one the
        // wings would not fit there.
        if (!previousOutward) drawMark(draw, M, u, kind, true);
        previousOutward = false;
      }
    }
    if (firstStroke || lastStroke) {
      traits.setColor(dimLineColor);
      // Outwards at either end: against the chain at the first point, along it at the last.
      const OdGeVector3d w = unit(getDirVecSum()) * (firstStroke ? -1.0 : 1.0);
      const OdGePoint3d stroke[2] = {M, M + w * (1.5 * markSize)};
      draw->rawGeometry().polyline(2, stroke);
      firstStroke = lastStroke = false;
    }
    traits.setColor(extLineColor);
    const unsigned e = testKind ? k : isRegular ? 0 : k;
    // A point without a line or without its own entries is passed over, and the walk goes on so
    // that the later marks are still drawn.
    if (e >= drawn.length() || !drawn[e] || e >= Ev.length()) continue;
    if ((k == 0 && suppressFirst) || (k == n && suppressLast)) continue;
    const OdGePoint3d end = R + Ev[e];
    if (!X.isEqualTo(end)) {
      const OdGePoint3d line[2] = {X, end};
      draw->rawGeometry().polyline(2, line);
    }
  }
}
