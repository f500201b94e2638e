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
#include "YlRcBarCut.h"
#include "YlShBarRowDimension.h"

namespace {

const double kZeroTol = 1e-5;
// An arrowhead's wings make 15 degrees with its shaft.
const double kTan15 = 0.2679491924311227;

OdGeVector3d project(const OdGeVector3d& a, const OdGeVector3d& b) { return ProjectVectorOnDirection(a, b); }
bool isZero(const OdGeVector3d& v) { return v.length() <= kZeroTol; }
OdGeVector3d unit(const OdGeVector3d& v) { return v.isZeroLength() ? v : v.normal(); }
// The vector shortened by `by` along itself (its length no less than `by`).
OdGeVector3d shortened(const OdGeVector3d& v, double by) {
  const double length = v.length();
  return length > 0.0 ? v * ((length - by) / length) : v;
}
// The angle from `from` to `to` about Z, in [0, 2 pi).
double angleAboutZ(const OdGeVector3d& from, const OdGeVector3d& to) {
  double a = std::atan2(to.y, to.x) - std::atan2(from.y, from.x);
  while (a < 0.0) a += 2.0 * M_PI;
  while (a >= 2.0 * M_PI) a -= 2.0 * M_PI;
  return a;
}

}  // namespace

// ---- boundary marks ----

void YlShBarRowDimension::drawMark(OdGiCommonDraw* draw, const OdGePoint3d& point, const OdGeVector3d& direction,
                                   OdInt32 kind, bool secondMark) const {
  if (!draw) return;
  const OdGeVector3d u = unit(direction);
  OdGiSubEntityTraits& traits = draw->subEntityTraits();
  traits.setColor(markColor);
  OdGiGeometry& geometry = draw->rawGeometry();
  const double size = markSize;
  const OdGeVector3d n = TurnLeftAboutZ(u);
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
      const OdGeVector3d v = (u * (std::sqrt(2.0) * size / 2.0)).rotateBy(M_PI / 4.0, OdGeVector3d::kZAxis);
      const OdGePoint3d stroke[2] = {point - v, point + v};
      geometry.polyline(2, stroke);
      break;
    }
    default:
      break;
  }
}

// ---- draw parameters ----

bool YlShBarRowDimension::prepareForDraw(bool dragging) {
  if (segmentVecs.isEmpty()) return false;
  if (calculate() != eOk) return false;
  // During a drag the chain is recalculated, not rebuilt.
  return dragging || reorganize(false);
}

void YlShBarRowDimension::getDimDrawParams(OdArray<bool>& drawn, OdGePoint3dArray& starts, OdGeVector3dArray& extVecs,
                                           OdGeVector3dArray& dimVecs, OdGeCircArc3d& arc, bool fullCircle) {
  tameExtLineVector();
  if (drawStraightArc())
    getDimDrawParamsArc(drawn, starts, extVecs, dimVecs, arc, fullCircle);
  else
    getDimDrawParamsStraight(drawn, starts, extVecs, dimVecs);
}

namespace {

// What the straight and the arc form share of one point before their forms part.
struct PointReach {
  OdGeVector3d g;  // from the bar point to the dimension line, along the extension lines
  bool towards = false;
  double h = 0.0;
  bool drawn = false;
  OdGeVector3d unitG;
};

PointReach reachOf(const OdGePoint3d& B, const OdGePoint3d& P, const OdGeVector3d& V, const OdGeVector3d& E,
                   const OdGeVector3d& d, double minBounce) {
  PointReach r;
  r.g = project(B - P, E);
  const OdGeVector3d c = r.g - V;
  r.towards = !isZero(V) && V.dotProduct(project(r.g, V)) > 0.0;
  r.h = r.towards ? c.length() : r.g.length();
  const double across = project(r.g, d).length();
  r.drawn = r.towards ? (r.h > minBounce && across > V.length()) : across > minBounce;
  r.unitG = unit(r.g);
  return r;
}

// Appends the parameters of one point; with `align`, its far end and dimension point are first brought
// across the chain onto the lines of the first point's.
struct PointsOut {
  OdArray<bool>& drawn;
  OdGePoint3dArray& starts;
  OdGeVector3dArray& extVecs;
  OdGeVector3dArray& dimVecs;
  const OdGeVector3d& along;
  double overLen;
  OdGePoint3d S0;
  OdGeVector3d A0, D0;

  void add(unsigned i, bool flag, const OdGePoint3d& S, OdGeVector3d A, OdGeVector3d D, bool align) {
    if (align) {
      const OdGeVector3d farOff = (S + A) - (S0 + A0);
      A -= farOff - project(farOff, along);
      const OdGeVector3d dimOff = (S + D) - (S0 + D0);
      D -= dimOff - project(dimOff, along);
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

void YlShBarRowDimension::getDimDrawParamsStraight(OdArray<bool>& drawn, OdGePoint3dArray& starts,
                                                   OdGeVector3dArray& extVecs, OdGeVector3dArray& dimVecs) {
  if (insertPoints.isEmpty()) return;
  const OdGeVector3d E = extLineVec * extLineRatio;
  const OdGePoint3d B = insertPoints[0] + E;
  const OdGeVector3d d = calculateExtDir();
  const bool lineKind = descType == 1 || descType == 5;
  const bool testKind = lineKind && dimAllBars;
  const unsigned first = starts.length();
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
      if (r.h >= L + minBounce || testKind || extLinesAlways) {
        A = r.unitG * L;
        // All extension lines on the side of the first one.
        if (extLinesAlways && i > 0 && A.dotProduct(out.A0) < 0.0) {
          A = -A;
          r.unitG = -r.unitG;
        }
        S = P + r.g - r.unitG * extLineLen;
        if (r.towards) S += V - project(V, extLineVec);
        if (lineKind && i > 0) S = out.S0 + project(S - out.S0, realDirVec);
      } else {
        const OdGePoint3d O = r.towards ? P + V : P;
        const OdGeVector3d t = project(B - O, d);
        if (t.length() > minBounce) {
          S = O + r.unitG * minBounce;
          A = project(r.unitG * (overLen + t.length() - minBounce), extLineVec);
        } else {
          S = O + t;
          A = project(r.unitG * overLen, extLineVec);
        }
      }
      if (A.length() < overLen && !A.isZeroLength()) A = A.normal() * overLen;
      D = shortened(A, overLen);
    } else {
      A = D = project(E, d);
    }
    if (i == 0 && includeFirstBounce() && (isRegular || !appendBounces(false)) && !dimAllBars && !segmentVecs.isEmpty())
      S += firstBounceVec;
    out.add(i, flag, S, A, D, i > 0 && (!isRegular || testKind));
  }
  if (count == 0 || isRegular || dimAllBars || !appendBounces(false)) return;
  const double tolerance = GetDisplayTolerance();
  if (includeFirstBounce() && firstBounceVec.length() > tolerance) {
    const bool f = drawn[first];
    const OdGePoint3d s = starts[first] + firstBounceVec;
    const OdGeVector3d a = extVecs[first], dv = dimVecs[first];
    drawn.insertAt(first, f);
    starts.insertAt(first, s);
    extVecs.insertAt(first, a);
    dimVecs.insertAt(first, dv);
  }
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
  calculateBarExtrems(corner, other, firstDescribedBar);
  const RowBars bars(*row);
  auto at = [&](OdInt32 k) { return flatPoint(bars.matrix(k) * corner); };
  first = at(firstDescribedBar);
  middle = at((firstDescribedBar + lastDescribedBar) / 2);
  last = at(lastDescribedBar);
  return true;
}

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

void YlShBarRowDimension::getDimDrawParamsArc(OdArray<bool>& drawn, OdGePoint3dArray& starts,
                                              OdGeVector3dArray& extVecs, OdGeVector3dArray& dimVecs,
                                              OdGeCircArc3d& arc, bool fullCircle) {
  OdGeCircArc3d barArc;
  OdGePoint3d firstBar, middleBar, lastBar;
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
    const OdInt32 slot = firstDescribedBar + static_cast<OdInt32>(i);
    const bool hidden = slot >= 0 && static_cast<unsigned>(slot) < visibilityArray.length() && visibilityArray[slot];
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
  const double t0 = barArc.paramOf(firstBar), t1 = barArc.paramOf(lastBar);
  dimArcMidPoint = arc.evalPoint((t0 + t1) / 2.0);
  // The reference direction of the arcs is kept when they are made full circles.
  if (fullCircle) {
    arc.setAngles(0.0, 2.0 * M_PI);
    barArc.setAngles(0.0, 2.0 * M_PI);
  }
  OdGeVector3d f = arc.evalPoint(t0) - arc.center(), h = arc.evalPoint(t1) - arc.center();
  double span = angleAboutZ(f, h);
  if (span > M_PI) {
    std::swap(f, h);
    span = 2.0 * M_PI - span;
  }
  // Each dimension point onto the dimension arc, at the crossing within its span.
  OdGePoint3d p1, p2;
  int found = 0;
  for (unsigned i = first; i < starts.length(); ++i) {
    const OdGeVector3d along = isZero(dimVecs[i]) ? extLineVec : dimVecs[i];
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
    if (found > 1 && a1 > span) {
      const double a2 = angleAboutZ(f, p2 - arc.center());
      if (a2 <= span)
        chosen = p2;
      else {
        auto nearness = [&](double a) { return std::min(a - span, 2.0 * M_PI - a); };
        chosen = nearness(a2) < nearness(a1) ? p2 : p1;
      }
    }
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

void YlShBarRowDimension::getLinePointsStraight(OdGePoint3dArray& points, const OdGePoint3dArray& starts,
                                                const OdGeVector3dArray& dimVecs, bool withMiddle,
                                                bool withExtStarts) const {
  if (starts.isEmpty() || dimVecs.isEmpty()) return;
  OdGeVector3d sum = calculateDirVector();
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

Orva::ErrorStatus YlShBarRowDimension::getPoints(OdGePoint3dArray& points, bool withMiddle, bool withTexts,
                                                 bool withExtStarts) const {
  // The draw parameters are working members: reckoning them does not change what the dimension is.
  YlShBarRowDimension* self = const_cast<YlShBarRowDimension*>(this);
  if (!isARow && dimDirType == 2) {
    if (withMiddle && !dpDimLineParams.isEmpty()) {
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
  OdGeVector3d shift, far;
  getTextShiftVectors(shift, &far);
  const bool arcForm = drawStraightArc();
  for (unsigned j = 0; j < textVecs.length(); ++j) {
    OdGePoint3d low, high;
    const char16_t* text = j < static_cast<unsigned>(strings.length()) ? strings.partAt(static_cast<int>(j)).getString() : nullptr;
    if (text) {
      OdGePoint2d size;
      MeasureTextSize(size, textStyle, text, true, -1, false, &low, &high);
    }
    OdGeVector3d centre(low.x + (high.x - low.x) / 2.0, (high.y - low.y) / 2.0, 0.0);
    centre.rotateBy(textAngle, OdGeVector3d::kZAxis);
    const bool otherSide = j < textOtherSide.length() && textOtherSide[j] != 0;
    OdGePoint3d p = starts[0] + (otherSide ? far : shift) + textVecs[j] + centre;
    if (!arcForm) {
      p += dimVecs[0];
      if (j < textOffsets.length()) p += textOffsets[j];
    }
    points.append(p);
  }
  return eOk;
}
