// The in-plane path of the row dimension: separate bar cuts seen with their whole shape are measured
// across them, from one point record per bar to extension-line, dimension-line and text records.
#include <cmath>
#include <string>

#include "DescTextHelpers.h"
#include "GiCommonDraw.h"
#include "GiGeometry.h"
#include "GiSubEntityTraits.h"
#include "DimensionSupport.h"
#include "Ge/GeCircArc2d.h"
#include "Ge/GeLine2d.h"
#include "Ge/GeLineSeg2d.h"
#include "MeasureTextSize.h"
#include "UnitsAndInputs.h"
#include "YlRcBarVertex.h"
#include "YlShBarRowDimension.h"
#include "win/text.h"

namespace {

// Measures a row of separately cut bars seen in their plane and draws it as extension lines,
// marks, dimension lines and texts. One point record per bar is gathered in dimTempPar, the points
// where the spacing changes are marked, and the drawing parameters are built from these records.
// The draw methods only read those parameters, so the points have to be filled first, then the
// draw records built, then drawn. The text calculation also handles records marked as bounces at
// either end of the row, although the filling here marks none.
OdGePoint2d flat2d(const OdGePoint3d& p) { return OdGePoint2d(p.x, p.y); }

// How far the foot point lies from the bar's first segment, in the plane. The arc is taken by the
// magnitude of its bulge: a clockwise arc has a negative one.
double distanceToFirstSegment(const RowDimBarPoint& r) {
  const OdGePoint2d foot = flat2d(r.footPoint), a = flat2d(r.segStart), b = flat2d(r.segEnd);
  if (a.isEqualTo(b)) return a.distanceTo(foot);
  // Up to a bulge of 0.001 the segment counts as straight, with the same limit as in
  // crossingOfFirstSegment, so that the distance and the crossing refer to the same shape.
  if (std::fabs(r.segBulge) > 0.001) return OdGeCircArc2d(a, b, r.segBulge, false).distanceTo(foot);
  return OdGeLineSeg2d(a, b).distanceTo(foot);
}

// Where the dimension line, through `through` along `along`, crosses the bar's first segment: on its arc
// (the crossing nearer `through`), or on the line of a straight segment, also beyond its ends. False
// when it does not, or without a segment.
bool crossingOfFirstSegment(const RowDimBarPoint& r, const OdGePoint2d& through, const OdGeVector2d& along,
                            OdGePoint2d& at) {
  const OdGePoint2d a = flat2d(r.segStart), b = flat2d(r.segEnd);
  // A bar with a single vertex has equal segment ends: there is nothing to cross, and the caller
  // falls back to the foot of the perpendicular.
  if (a.isEqualTo(b) || along.isZeroLength()) return false;
  const OdGeLine2d line(through, along);
  if (std::fabs(r.segBulge) <= 0.001) return OdGeLine2d(a, b - a).intersectWith(line, at);
  int count = 0;
  OdGePoint2d p1, p2;
  if (!OdGeCircArc2d(a, b, r.segBulge, false).intersectWith(line, count, p1, p2) || count < 1) return false;
  at = count > 1 && p2.distanceTo(through) < p1.distanceTo(through) ? p2 : p1;
  return true;
}

}  // namespace

// Appends one record for each described bar that opens as a cut. Others are skipped, so an index
// into points is not a bar number; barIndex keeps that link. Without an in-plane view or insert
// points, active stays false and the old points are left as they were.
void YlShBarRowDimension::DP_fillPoints() {
  dimTempPar.active = false;
  if (!inPlane() || insertPoints.isEmpty()) return;
  dimTempPar.active = true;
  dimTempPar.measureDir = realDirVec;
  dimTempPar.points.clear();
  // The dimension line: through the point at the extension vector from the first bar, across that vector.
  const OdGePoint3d through = insertPoints.first() + extLineVec * extLineRatio;
  // A quarter turn to the left of extLineVec: (0, 1) becomes (-1, 0), so the dimension line runs
  // square to the extension lines.
  const OdGeVector2d along(-extLineVec.y, extLineVec.x);
  for (OdInt32 i = firstDescribedBar; i <= lastDescribedBar && i < static_cast<OdInt32>(barIds.length()); ++i) {
    OdDbObjectPtr holder;
    if (i < 0 || barIds[i].openObject(holder, OdDb::kForNotify) != eOk) continue;
    const YlRcBarCut* cut = YlRcBarCut::cast(holder).get();
    if (!cut) continue;
    RowDimBarPoint r;
    r.barIndex = i;
    r.isExcept = exceptIndices.contains(i);
    r.barPosition = cut->getTransMatrix() * OdGePoint3d::kOrigin;
    if (const YlRcBarVertexArray* shape = cut->getVertices()) {
      if (shape->length() > 0) {
        r.segStart = shape->getAt(0)->axisPoint;
        r.segEnd = shape->length() > 1 ? shape->getAt(1)->axisPoint : r.segStart;
        if (shape->getAt(0)->arcStart) r.segBulge = shape->getAt(0)->fillet;
        r.segStart.z = r.segEnd.z = 0.0;
      }
    }
    // Each foot where the dimension line crosses its bar, so that the feet stand on one line also over
    // arcs; the bar's direction taken there. A bar the line does not cross keeps the foot of the
    // perpendicular from the line's point.
    OdGePoint2d crossing;
    const bool crosses = crossingOfFirstSegment(r, flat2d(through), along, crossing);
    const OdGePoint3d asked = crosses ? OdGePoint3d(crossing.x, crossing.y, 0.0) : through;
    OdGePoint3d foot;
    OdGeVector3d direction;
    // Zero means a foot was found. On any other result footPoint and barDir keep their initial
    // values, but the record is still appended, so the bar keeps its place in the spacing, which
    // is worked out from barPosition.
    if (cut->intersectPerpWith(asked, foot, direction) == 0) {
      r.footPoint = crosses ? asked : foot;
      r.barDir = direction;
    }
    dimTempPar.points.append(r);
  }
  DP_markSegmentEnds();
}

// Marks the points where the spacing changes by comparing each gap with the one before. Bars at 0,
// 100, 200, 350 and 500 have gaps of 100, 100, 150 and 150, so the bar at 200 closes one segment
// and opens the next. The first and last points are ends in any case.
void YlShBarRowDimension::DP_markSegmentEnds() {
  OdArray<RowDimBarPoint>& points = dimTempPar.points;
  if (points.isEmpty()) return;
  points.first().isSegmentEnd = points.first().isRowEnd = true;
  points.last().isSegmentEnd = points.last().isRowEnd = true;
  dimTempPar.firstPoint = points.first().footPoint;
  dimTempPar.lastPoint = points.last().footPoint;
  const OdGeVector3d chain = dimTempPar.lastPoint - dimTempPar.firstPoint;
  // A row whose end feet coincide has no direction; the zero vector is kept, as it cannot be
  // normalised.
  dimTempPar.chainDir = chain.isZeroLength() ? chain : chain.normal();

  const double tol = GetDisplayTolerance();
  const OdGeVector3d& along = dimTempPar.measureDir;
  OdGePoint3d ref = points[0].barPosition;
  int previous = -1;
  double previousDistance = 0.0;
  for (unsigned k = 1; k < points.length(); ++k) {
    OdGeVector3d v = points[k].barPosition - ref;
    // Only the part along the measuring direction counts, so bars shifted sideways against each
    // other are still compared by their spacing.
    if (!along.isZeroLength()) v = ProjectVectorOnDirection(v, along);
    const double d = v.length();
    if (d < tol) continue;  // stands where the reference stands
    // There is nothing to compare the first gap with, hence the test on previous.
    if (previous >= 0 && std::fabs(d - previousDistance) >= tol) points[previous].isSegmentEnd = true;
    previousDistance = d;
    previous = static_cast<int>(k);
    ref = points[k].barPosition;
  }
}

// Replaces all draw records with ones made from the current points. Besides the segment ends,
// types 0 to 5 take every bar when dimAllBars is set, types 6, 7, 10 and 11 take excepted bars
// only with dimAllBars, and types 8 and 9 take them regardless. Any other type gets no extension
// lines.
void YlShBarRowDimension::DP_buildDrawRecords() {
  const double tol = GetDisplayTolerance();
  dpExtLineParams.clear();
  const OdArray<RowDimBarPoint>& points = dimTempPar.points;
  for (const RowDimBarPoint& r : points) {
    bool chosen = false;
    if (descType >= 0 && descType <= 5)
      chosen = dimAllBars || r.isSegmentEnd;
    else if (descType == 6 || descType == 7 || descType == 10 || descType == 11)
      chosen = r.isSegmentEnd || (dimAllBars && r.isExcept);
    else if (descType == 8 || descType == 9)
      chosen = r.isSegmentEnd || r.isExcept;
    if (!chosen) continue;
    RowDimExtLineParam e;
    // DP_drawExtLines reads 2 as the outer mark, 1 as the inner mark and 0 as no mark on that
    // side.
    e.inMark = e.outMark = r.isSegmentEnd ? 2 : 1;
    e.footPoint = r.footPoint;
    e.inMarkDir = dimTempPar.chainDir;
    e.outMarkDir = -dimTempPar.chainDir;
    double len = extLineLen;
    if (extLinesAlways) {
      e.hasExtLine = true;
    } else {
      // The line stops minBounce short of the bar and is dropped when nothing visible would
      // remain. With minBounce 5 and extLineLen 20, a foot 12 away gets a length of 7, while one
      // 40 away would get 35 and is cut to 20 below.
      const double g = distanceToFirstSegment(r);
      e.hasExtLine = g > tol + minBounce;
      if (e.hasExtLine) len = g - minBounce;
    }
    if (len > extLineLen) len = extLineLen;
    // The line begins len behind the foot and ends overLen past it.
    e.extLineStart = r.footPoint - r.barDir * len;
    e.extLineSpan = r.barDir * (len + overLen);
    dpExtLineParams.append(e);
  }
  if (!dpExtLineParams.isEmpty()) {
    // The outermost records carry a mark on one side only. A sole record is both first and last;
    // the later assignments win and leave it inMark 2 and outMark 0. Suppression comes after
    // extLinesAlways and so overrides it.
    dpExtLineParams.first().inMark = 0;
    dpExtLineParams.first().outMark = 2;
    if (suppressFirst) dpExtLineParams.first().hasExtLine = false;
    dpExtLineParams.last().inMark = 2;
    dpExtLineParams.last().outMark = 0;
    if (suppressLast) dpExtLineParams.last().hasExtLine = false;
  }
  dpDimLineParams.clear();
  const RowDimBarPoint* previous = nullptr;
  for (const RowDimBarPoint& r : points) {
    // Excepted bars split the dimension line whatever descType is, and each piece starts where the
    // one before ended.
    if (!r.isSegmentEnd && !r.isExcept) continue;
    if (previous) dpDimLineParams.append(RowDimLineParam{previous->footPoint, r.footPoint});
    previous = &r;
  }
  // DP_calcText appends without clearing, so the old texts have to go first.
  dpTextParams.clear();
  DP_calcText();
}

// Lists the point indices to measure between, then writes a text for each neighbouring pair. head
// and tail settle what a bounce at an end does: it gets a text of its own, it becomes the outer
// limit of the end text, or it is passed over.
void YlShBarRowDimension::DP_calcText() {
  const OdArray<RowDimBarPoint>& points = dimTempPar.points;
  const int count = static_cast<int>(points.length());
  if (count < 2) return;
  const bool both = dimFirstAndLast && dimFirstAndLastDist;
  const bool plain = !dimAllBars && !dimFirstAndLast;
  const int last = count - 1;
  OdArray<int> head, tail;
  if (!points[0].isBounce) head = {0};
  else if (both) head = {0, 1};
  else if (plain) head = {0};
  else head = {1};
  if (!points[last].isBounce) tail = {last};
  else if (both) tail = {last - 1, last};
  else if (plain) tail = {last};
  else tail = {last - 1};

  const int s = head.last(), e = tail.first();
  OdArray<int> bounds({s});
  // A point beside a bounce is the row's end bar and thus a segment end; taking it as a bound
  // would split a span that is meant to start at the bounce. k stays strictly between s and e, so
  // both neighbours exist.
  for (int k = s + 1; k < e; ++k)
    if (!points[k - 1].isBounce && !points[k + 1].isBounce && points[k].isSegmentEnd) bounds.append(k);
  bounds.append(e);

  OdArray<int> indices = head;
  for (unsigned p = 0; p + 1 < bounds.length(); ++p) {
    const int a = bounds[p], b = bounds[p + 1];
    if (dimAllBars)
      for (int k = a + 1; k < b; ++k) {
        if (descType >= 0 && descType <= 5) indices.append(k);
        else if ((descType == 6 || descType == 7 || descType == 10 || descType == 11) && points[k].isVisible)
          indices.append(k);
      }
    // The last bound is also the first entry of tail and is added from there; bounds 0, 2 and 4
    // without dimAllBars give the indices 0, 2 and 4.
    if (p + 2 < bounds.length()) indices.append(b);
  }
  for (const int t : tail) indices.append(t);

  UnitsAndInputs units;
  auto value = [&](int p, int q) {
    OdGeVector3d v = points[q].barPosition - points[p].barPosition;
    if (!isRegular && !dimTempPar.measureDir.isZeroLength()) v = ProjectVectorOnDirection(v, dimTempPar.measureDir);
    double stored = storageValue(v.length() * metricFactor);
    char16_t buffer[Mobrel::kDescTextSize] = {};
    units.rozmerTextuKotyProNacteni(&stored, buffer);
    return std::u16string(buffer);
  };
  for (unsigned i = 0; i + 1 < indices.length(); ++i) {
    const int a = indices[i], b = indices[i + 1];
    if (a < 0 || b < 0 || a >= count || b >= count) continue;
    std::u16string text;
    int from = a, to = b;
    if (!dimAllBars) {
      // Bounces are stepped over inwards, since they are not bars and must not count as a spacing.
      // For five bars 150 apart n is 4: style 2 gives 4x150 and style 3 gives 4x150=600, with the
      // first gap standing for all of them.
      const int a2 = points[a].isBounce ? a + 1 : a, b2 = points[b].isBounce ? b - 1 : b;
      const int n = b2 - a2;
      if (dimTextStyle == 1) {
        text = value(a, b);
      } else if ((dimTextStyle == 2 || dimTextStyle == 3) && n > 0 && a2 + 1 < count) {
        text = win::utf8ToUtf16(std::to_string(n)) + u"x" + value(a2, a2 + 1);
        if (dimTextStyle == 3) text += u"=" + value(a2, b2);
        from = a2;
        to = b2;
      }
    } else if (b - a == 1) {
      // Only direct neighbours get a text here; where a bar between them was left out of indices,
      // the gap stays without one.
      text = value(a, b);
    }
    if (text.empty()) continue;
    RowDimTextParam record;
    record.fromIndex = from;
    record.toIndex = to;
    record.direction = dimTempPar.chainDir;
    OdGePoint2d size;
    OdGePoint3d low, high;
    MeasureTextSize(size, textStyle, text.c_str(), true, -1, false, &low, &high);
    record.boxMin = OdGePoint2d(low.x, low.y);
    record.boxMax = OdGePoint2d(high.x, high.y);
    record.text = text.c_str();
    if (DP_placeText(record)) dpTextParams.append(record);
  }
}

// Centres the text between the feet of its two points. Equal indices are refused; they occur when
// a single bar stands between two bounces.
bool YlShBarRowDimension::DP_placeText(RowDimTextParam& t) const {
  const int count = static_cast<int>(dimTempPar.points.length());
  if (t.fromIndex == t.toIndex || t.fromIndex < 0 || t.toIndex < 0 || t.fromIndex >= count || t.toIndex >= count)
    return false;
  const OdGePoint3d& p = dimTempPar.points[t.fromIndex].footPoint;
  const OdGePoint3d mid = p + (dimTempPar.points[t.toIndex].footPoint - p) / 2.0;
  const double angle = angleAboutZ(OdGeVector3d::kXAxis, t.direction);
  // The limits lie half a turn apart, so one of two opposite directions is turned round and the
  // text reads alike whichever way the row runs: a chain along negative X, at about 3.14, is
  // written along positive X.
  if (angle > 2.103121748653167 && angle < 5.244714402242961) t.direction = -t.direction;
  OdGeVector3d up = -t.direction.crossProduct(OdGeVector3d::kZAxis);
  if (!up.isZeroLength()) up.normalize();
  // The measured box need not start at zero: from 2 to 42 the shift is 22, which leaves 20 on
  // either side of the middle.
  t.position = mid - t.direction * (t.boxMin.x + 0.5 * (t.boxMax.x - t.boxMin.x));
  if (textAbove)
    t.position += up * textShift;
  else
    t.position -= up * (0.5 * textHeight);
  return true;
}

// ---- drawing ----

void YlShBarRowDimension::DP_drawTexts(OdGiCommonDraw* draw) const {
  OdGiSubEntityTraits& traits = draw->subEntityTraits();
  const OdUInt16 was = traits.color();
  traits.setColor(textColor);
  for (unsigned i = 0; i < dpTextParams.length(); ++i) {
    const RowDimTextParam& t = dpTextParams[i];
    if (t.text.isEmpty()) continue;
    // Offsets belong to texts by index; texts past the end of that list stay where they were
    // calculated.
    const OdGePoint3d at = i < textOffsets.length() ? t.position + textOffsets[i] : t.position;
    draw->rawGeometry().text(at, OdGeVector3d::kZAxis, t.direction, t.text.c_str(), -1, false, &textStyle);
  }
  traits.setColor(was);
}

void YlShBarRowDimension::DP_drawExtLines(OdGiCommonDraw* draw) const {
  auto kind = [&](OdInt32 selector) { return selector == 1 ? innerMark : selector == 2 ? outerMark : 0; };
  // Arrows and ticks face their own side of the point; a circle or a dot stands once for both.
  auto sided = [](OdInt32 k) { return k >= 1 && k <= 3; };
  for (const RowDimExtLineParam& e : dpExtLineParams) {
    const OdInt32 a = kind(e.inMark), b = kind(e.outMark);
    // If only one side has a sided mark, the other side's circle or dot is not drawn. Marks do not
    // depend on hasExtLine, so a suppressed extension line still leaves its mark.
    if (sided(a) || sided(b)) {
      if (sided(a)) drawMark(draw, e.footPoint, e.inMarkDir, a, false);
      if (sided(b)) drawMark(draw, e.footPoint, e.outMarkDir, b, false);
    } else if (a != 0) {
      drawMark(draw, e.footPoint, e.inMarkDir, a, false);
    } else if (b != 0) {
      drawMark(draw, e.footPoint, e.outMarkDir, b, false);
    }
  }
  OdGiSubEntityTraits& traits = draw->subEntityTraits();
  const OdUInt16 was = traits.color();
  traits.setColor(extLineColor);
  for (const RowDimExtLineParam& e : dpExtLineParams) {
    if (!e.hasExtLine || e.extLineSpan.isZeroLength()) continue;
    const OdGePoint3d line[2] = {e.extLineStart, e.extLineStart + e.extLineSpan};
    draw->rawGeometry().polyline(2, line);
  }
  traits.setColor(was);
}

void YlShBarRowDimension::DP_drawDimLines(OdGiCommonDraw* draw) const {
  OdGiSubEntityTraits& traits = draw->subEntityTraits();
  const OdUInt16 was = traits.color();
  traits.setColor(dimLineColor);
  for (const RowDimLineParam& l : dpDimLineParams) {
    if (l.start.isEqualTo(l.end)) continue;
    const OdGePoint3d line[2] = {l.start, l.end};
    draw->rawGeometry().polyline(2, line);
  }
  traits.setColor(was);
}
