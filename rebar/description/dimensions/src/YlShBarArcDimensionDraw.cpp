// The arc row dimension's texts, extension lines, drawing, grips and snaps, marking and descriptions.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>

#include "CallFunctions.h"
#include "DbArc.h"
#include "DescTextHelpers.h"
#include "DimensionSupport.h"
#include "DrawingHelpers.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GeLine3d.h"
#include "GiCommonDraw.h"
#include "GiGeometry.h"
#include "GiSubEntityTraits.h"
#include "GiWorldDraw.h"
#include "MeasureTextSize.h"
#include "OvEd.h"
#include "PvReoBarMessages.h"
#include "UnitsAndInputs.h"
#include "YlRcBarCut.h"
#include "YlShBarArcDescription.h"
#include "YlShBarArcDimension.h"
#include "win/text.h"

namespace {

// The outer indices to look up, once per pass (a record read back need not keep them in order).
struct Outer {
  // calculateSubdimensions can list the first described bar twice; the set folds such duplicates,
  // so repeats do not affect has().
  std::set<OdInt32> indices;
  explicit Outer(const OdArray<OdInt32>& list) : indices(list.begin(), list.end()) {}
  bool has(OdInt32 index) const { return indices.count(index) != 0; }
};

// Non-zero statuses mean failure, as callers test against 0. subGetGripPoints and
// subMoveGripPointsAt pass them on through a plain cast to OdResult.
constexpr Orva::ErrorStatus kCannotWork = 4;
constexpr Orva::ErrorStatus kNoSegments = 147;
constexpr Orva::ErrorStatus kNothingToWorkOn = 353;

// Where the ray from `center` through `through` meets the circle of `r` about it.
bool rayHit(const OdGePoint3d& center, const OdGePoint3d& through, double r, OdGePoint3d& hit) {
  // The offset is flattened, so the hit keeps the centre's z. With the centre at (0,0), a point at
  // (3,4) and r = 10 the hit is (6,8). A point on the centre gives no direction, and the negated
  // test on r also turns away a NaN; in both cases hit is left as it was.
  const OdGeVector3d d = flatVector(through - center);
  if (d.isZeroLength() || !(r > 0.0)) return false;
  hit = center + d.normal() * r;
  return true;
}
bool rayHitAlong(const OdGePoint3d& center, const OdGeVector3d& along, double r, OdGePoint3d& hit) {
  return rayHit(center, center + along, r, hit);
}

// The vector is taken by value because rotateBy changes it in place; the caller's vector stays as
// it is.
OdGeVector3d turned(OdGeVector3d v, double angle) { return v.rotateBy(angle, OdGeVector3d::kZAxis); }
OdGeVector3d unitOr(const OdGeVector3d& v) { return v.isZeroLength() ? v : v.normal(); }

std::u16string formatted(double stored, bool trimmed) {
  char16_t buffer[Mobrel::kDescTextSize] = {};
  UnitsAndInputs units;
  units.rozmerTextuKotyProNacteni(&stored, buffer);
  if (trimmed) TrimTrailingZeros(buffer);
  return buffer;
}

std::u16string decimal(OdInt32 n) { return win::utf8ToUtf16(std::to_string(n)); }

// The crossing of the lines through a1-a2 and b1-b2, flat.
bool cross(const OdGePoint3d& a1, const OdGePoint3d& a2, const OdGePoint3d& b1, const OdGePoint3d& b2,
           OdGePoint3d& at) {
  // Two equal points define no line, so they are refused before a line is built. The lines are
  // unbounded, so the crossing may lie well outside both point pairs, as it does for bars that
  // stop short of the row centre.
  if (a1.isEqualTo(a2) || b1.isEqualTo(b2)) return false;
  if (!OdGeLine3d(a1, a2).intersectWith(OdGeLine3d(b1, b2), at)) return false;
  at.z = 0.0;
  return true;
}

}  // namespace

// ---- texts ----

bool YlShBarArcDimension::calculateTexts(const OdArray<OdInt32>&, OdGePoint3dArray* points) {
  // Works in two modes. Without points it replaces the stored strings and textVecs, which
  // commonDraw reads by the same index. With points it appends the text centres for grips and
  // extents and leaves the stored texts alone. The segments argument is not used: insertPoints,
  // barExtentVecs and subDimAnchors must already be built by calculateSubdimensions.
  if (insertPoints.isEmpty() || barExtentVecs.isEmpty()) return false;
  OdGePoint3d prevNear = insertPoints[0];
  OdGePoint3d prevFar = prevNear + barExtentVecs[0];
  const double r = getCutRadius();
  if (!points) {
    textVecs.clear();
    removeAllStrings();
  }
  // ratedDist chooses where along the bar the spacing is measured: 0 is the near end, 1 the
  // middle, any other value the far end. The arc length grows with the distance from the centre,
  // so this choice changes the printed number.
  OdGePoint3d rated;
  switch (ratedDist) {
    case 0: rated = prevNear; break;
    case 1: rated = prevNear + (prevFar - prevNear) / 2.0; break;
    default: rated = prevFar; break;
  }
  // The radius is brought to storage units here, so the lengths derived from it are already in the
  // units that formatted() expects.
  const double rm = storageValue(rated.distanceTo(rowCenter));
  UnitsAndInputs units;
  double zero = 1e-5;
  units.rozmerProNacteni(&zero, nullptr, -1, 0);
  const OdGeTol tol(zero, zero);

  const Outer outer(outerIndices);
  OdInt32 count = 0;
  unsigned t = 0;
  // The three arrays run in parallel, one entry per sub-dimension; the shortest bounds the loop so
  // that no index runs past an end.
  const unsigned n = std::min(insertPoints.length(), std::min(barExtentVecs.length(), subDimAnchors.length()));
  for (unsigned j = 1; j < n; ++j) {
    const OdInt32 index = subDimAnchors[j].barIndex;
    // A sub-dimension at a bar that is not outer gets no text of its own. Its bar steps stay in
    // count and prevNear and prevFar do not move, so the next text covers the joined span. With
    // anchors at bars 0, 4 and 6, and 4 not outer, count goes 4, then 6, and one text spans bars 0
    // to 6.
    if (!outer.has(index) && subDimAnchors[j].atBar && (index >= 0 || !outer.has(firstDescribedBar))) {
      count += index - subDimAnchors[j - 1].barIndex;
      continue;
    }
    const OdGePoint3d near = insertPoints[j], far = near + barExtentVecs[j];
    OdGeVector3d u = prevFar - prevNear, w = far - near;
    // A bar seen as a point has no direction of its own, so the ray from the row centre to it is
    // used for the angle.
    if (u.isZeroLength(tol)) u = prevFar - rowCenter;
    if (w.isZeroLength(tol)) w = far - rowCenter;
    const double alpha = calculateAngle(u, w);
    OdGePoint3d p;
    // alpha carries the sign of the row's sense, so turning by half of it lands between the two
    // bars whichever way the row runs.
    if (!rayHitAlong(rowCenter, turned(u, alpha / 2.0), r, p)) return false;
    OdGeVector3d radial = p - rowCenter;
    radial += radial.normal() * textShift;

    const double length = std::fabs(rm * alpha);
    count += index - subDimAnchors[j - 1].barIndex;
    prevNear = near;
    prevFar = far;
    // Two sub-dimensions of one bar (anchors read back from a drawing) span no space: no text there.
    if (count <= 0) {
      count = 0;
      continue;
    }
    // A text with no offset yet stands where the arc puts it; the grip edit that moves it gives it one.
    const OdGeVector3d offset = t < textOffsets.length() ? textOffsets[t] : OdGeVector3d();
    // The spacing is the mean over the span. Six spaces on a length of 1200 give 6x200 in style 2
    // and 6x200=1200 in the default style, while style 1 shows the length alone; the exact digits
    // depend on the unit formatting.
    const double spacing = length / count;
    std::u16string text;
    if (dimTextStyle == 1)
      text = formatted(length, false);
    else if (dimTextStyle == 2)
      text = decimal(count) + u"x" + formatted(spacing, true);
    else
      text = decimal(count) + u"x" + formatted(spacing, true) + u"=" + formatted(count * spacing, true);

    OdGePoint2d size;
    OdGePoint3d low, high;
    MeasureTextSize(size, textStyle, text.c_str(), true, -1, false, &low, &high);
    if (points) {
      // The point lies half a text height further out than the text's base, with the user's offset
      // included, so that a grip sits on the text.
      points->append(rowCenter + radial + offset + radial.normal() * textHeight / 2.0);
    } else {
      // g starts as the tangent direction at the text and is then turned by half turns to keep the
      // text readable. Below the centre the radial angle is 3π/2, so g = 2π: the text moves out by
      // its height and both subtractions bring g to 0. Above the centre g = π, and only the last
      // test applies, again giving 0. The test that moves the text must come first, while g is
      // still unreduced.
      double g = angleAboutZ(OdGeVector3d::kXAxis, radial + offset) + M_PI / 2.0;
      if (g > 5.244714402242961) radial += radial.normal() * textHeight;
      if (g > 3.2288591161895095) g -= M_PI;
      if (g > 2.103121748653167) g -= M_PI;
      // Shifts the start back along the text direction by the middle of its measured width, so the
      // text is centred on the radial. The user's offset is not part of textVecs; commonDraw adds
      // it.
      radial -= turned(OdGeVector3d(low.x + 0.5 * (high.x - low.x), 0, 0), g);
      textVecs.append(radial);
      DescString part(text.c_str(), 0);
      part.setAngle(g);
      appendString(part);
    }
    count = 0;
    // t counts texts, not sub-dimensions, so textOffsets, textVecs and the strings share one index
    // even where a sub-dimension was passed over.
    ++t;
  }
  return true;
}

// ---- extension lines and marks ----

void YlShBarArcDimension::GetArcStartTangent(const OdGePoint3d& first, const OdGePoint3d& second,
                                             const OdGePoint3d& center, OdGeVector3d& tangent, bool& ccw) {
  // Gives the unit tangent at first that points towards second by the shorter way round. For a =
  // (1,0) and b = (0,1) the angle is π/2, so a is turned by +π/4 and projected on (0,1), which
  // gives (0,1) and ccw = true. An angle above π turns the other way.
  OdGeVector3d a = flatVector(first - center);
  const OdGeVector3d b = flatVector(second - center);
  OdGeVector3d t;
  if (angleAboutZ(a, b) > M_PI) {
    t = turned(a, -0.7853981633974483);
    ccw = false;
  } else {
    t = turned(a, 0.7853981633974483);
    ccw = true;
  }
  tangent = unitOr(ProjectVectorOnDirection(t, turned(a, M_PI / 2.0)));
}

bool YlShBarArcDimension::calculateParams(double& r, OdGePoint3dArray& ext, bool& drawn, OdArray<bool>& outer,
                                          OdGeVector3d& tangent, bool& ccw) const {
  // Produces two ext points and one outer flag per sub-dimension, so sub-dimension i owns ext[2i]
  // and ext[2i+1]. commonDraw and getSubDimEnts both index by that rule. On false the outputs may
  // be partly filled and must not be used.
  const unsigned n = dimPoints.length();
  if (n < 2 || insertPoints.isEmpty()) return false;
  r = getCutRadius();
  const OdGeVector3d d0 = dimPoints[1] - dimPoints[0];
  unsigned k = 2;
  // Looks for the first bar not parallel to the first one, since a parallel bar may not tell which
  // way the row turns. If there is none, the last bar is used: with 8 points k runs to 8 and is
  // set back to 6.
  for (; k + 1 < n; k += 2)
    if (!(dimPoints[k + 1] - dimPoints[k]).isParallelTo(d0)) break;
  if (k >= n - 1) k = n - 2;
  GetArcStartTangent(insertPoints[0], dimPoints[k + 1], rowCenter, tangent, ccw);

  const unsigned subs = std::min(insertPoints.length(), barExtentVecs.length());
  // These distances come from the first bar alone, so the sub-dimensions are handled alike: lines
  // from the near ends when the circle lies inside them, from the far ends when it lies outside,
  // and none when the circle runs through the bars.
  const double dNear = insertPoints[0].distanceTo(rowCenter);
  const double dFar = (insertPoints[0] + barExtentVecs[0]).distanceTo(rowCenter);
  ext.clear();
  outer.clear();
  const Outer outerSet(outerIndices);
  for (unsigned i = 0; i < subs; ++i) {
    const OdGePoint3d near = insertPoints[i], far = near + barExtentVecs[i];
    OdGePoint3d p, start;
    if (dNear > r + minBounce) {
      if (!rayHit(rowCenter, near, r, p)) return false;
      start = near;
      drawn = true;
    } else if (dFar < r - minBounce) {
      if (!rayHit(rowCenter, far, r, p)) return false;
      start = far;
      drawn = true;
    } else {
      // No line is drawn here, but the pair is still needed: commonDraw projects its first point
      // on the circle for the mark.
      ext.append(far);
      ext.append(near);
      drawn = false;
    }
    if (drawn) {
      const OdGeVector3d d = unitOr(p - start);
      // The line starts minBounce off the bar, is cut to extLineLen and then runs overLen past the
      // circle. At 100 from the circle with values 5, 30 and 3, the start moves to 95, then to 30,
      // and the line ends up 33 long. p must be extended last, because the cut is measured to the
      // circle.
      start += d * minBounce;
      if (start.distanceTo(p) > extLineLen) start = p - d * extLineLen;
      p += d * overLen;
      ext.append(start);
      ext.append(p);
    }
    outer.append(i < subDimAnchors.length() && outerSet.has(subDimAnchors[i].barIndex));
  }
  return true;
}

// ---- drawing ----

bool YlShBarArcDimension::subWorldDraw(OdGiWorldDraw* draw) const {
  assertReadEnabled();
  // commonDraw rewrites members such as textVecs although this method is const, so keep has to
  // live until it returns.
  KeepFiledWhileRead keep(*this);
  const_cast<YlShBarArcDimension*>(this)->commonDraw(draw, false);
  return true;
}

void YlShBarArcDimension::renewChain() {
  assertWriteEnabled();
  // Does nothing for a dimension that is not in a database yet.
  if (!objectId().isNull()) reorganize(false);
}

void YlShBarArcDimension::saveAs(OdGiWorldDraw* draw, int) const { subWorldDraw(draw); }

void YlShBarArcDimension::commonDraw(OdGiCommonDraw* draw, bool onLayer) {
  if (!draw) return;
  try {
    // The look is the dimension's own (read from the settings when it was made, then set on it and
    // filed): a draw does not read the settings over it.
    if (ovedIsDragging()) {
      // While dragging, the sub-dimensions already built are kept and just the texts are laid out
      // again; otherwise the whole chain is rebuilt from the bars.
      OdArray<OdInt32> segments;
      calculateSegments(segments, nullptr, true, false);
      calculateTexts(segments);
    } else {
      reorganize(false);
    }
    double r = 0.0;
    OdGePoint3dArray ext;
    bool drawn = false;
    OdArray<bool> outer;
    OdGeVector3d tangent;
    bool ccw = false;
    if (!calculateParams(r, ext, drawn, outer, tangent, ccw)) return;
    if (onLayer && !layerId().isNull()) draw->subEntityTraits().setLayer(layerId());

    OdGePoint3d first, last;
    OdGeVector3d firstRadial;
    for (unsigned k = 0; k + 1 < ext.length(); k += 2) {
      OdGePoint3d m;
      // Projects the pair's first point on the circle again, because the second one may already
      // lie overLen beyond it.
      if (!rayHit(rowCenter, ext[k], r, m)) continue;
      const unsigned sub = k / 2;
      const OdInt32 kind = sub < outer.length() && outer[sub] ? outerMark : innerMark;
      if (k == 0) {
        first = last = m;
        drawMark(draw, m, -tangent, kind, false);
        firstRadial = m - rowCenter;
      } else {
        last = m;
        // The tangent is known at the first point; turning it by the angle between the radials
        // gives the tangent at m.
        const OdGeVector3d dir = turned(tangent, calculateAngle(firstRadial, m - rowCenter));
        drawMark(draw, m, dir, kind, false);
        // A point between two spans gets a second mark facing the opposite way for kinds 1 to 3;
        // the last point closes one span and gets a single mark.
        if (k + 2 < ext.length() && kind >= 1 && kind <= 3) drawMark(draw, m, -dir, kind, true);
      }
      if (drawn) {
        const OdGePoint3d line[2] = {ext[k], ext[k + 1]};
        draw->rawGeometry().polyline(2, line);
      }
    }
    const OdGeVector3d a = first - rowCenter, b = last - rowCenter;
    const double alpha = calculateAngle(a, b);
    // The arc is swept in the positive sense about Z. For a negative alpha, such as -π/2, it
    // starts at the last point instead and sweeps π/2, which covers the same piece of the circle.
    if (alpha >= 0.0)
      draw->rawGeometry().circularArc(rowCenter, r, OdGeVector3d::kZAxis, a, alpha);
    else
      draw->rawGeometry().circularArc(rowCenter, r, OdGeVector3d::kZAxis, b, -alpha);

    if (drawTextDim()) {
      draw->subEntityTraits().setColor(textColor);
      // Strings and vectors are filled together by calculateTexts; the smaller count guards
      // against a mismatch between them. A text without a stored offset is drawn with a zero one.
      const unsigned count = std::min(static_cast<unsigned>(stringCount()), textVecs.length());
      for (unsigned i = 0; i < count; ++i) {
        const DescString& part = strings.partAt(static_cast<int>(i));
        const char16_t* text = part.getString();
        if (!text) continue;
        const OdGeVector3d offset = i < textOffsets.length() ? textOffsets[i] : OdGeVector3d();
        draw->rawGeometry().text(rowCenter + textVecs[i] + offset, OdGeVector3d::kZAxis,
                                 turned(OdGeVector3d::kXAxis, part.getAngle()), text, -1, false, &textStyle);
      }
    }
  } catch (...) {
    // The exception ends here, so the drawing stops at that point while subWorldDraw still returns
    // true.
    ShowMessageText(u"Exception in YlShBarRowDimension::commonDraw", 16);
  }
}

// ---- grip and snap points ----

Orva::ErrorStatus YlShBarArcDimension::getThreePoints(OdGePoint3d& first, OdGePoint3d& middle, OdGePoint3d& last) const {
  // Needs at least one bar between the first and the last, otherwise the three points could not be
  // distinct. The middle index is rounded down: bars 3 to 8 give 5.
  if (!isARow || lastDescribedBar - firstDescribedBar <= 1 || barIds.isEmpty()) return kCannotWork;
  OdDbObjectPtr holder;
  OdResult status = openForRead(barIds[0], holder);
  if (status != eOk) return status;
  const YlRcBarRowCut* row = YlRcBarRowCut::cast(holder).get();
  if (!row) return eNotThatKindOfClass;
  OdGePoint3d lo, hi;
  const Orva::ErrorStatus extremes = calculateBarExtrems(lo, hi, firstDescribedBar);
  if (extremes != 0) return extremes;
  const RowBars bars(*row);
  const OdInt32 mid = (firstDescribedBar + lastDescribedBar) / 2;
  if (!bars.has(firstDescribedBar) || !bars.has(mid) || !bars.has(lastDescribedBar)) return kCannotWork;
  first = flatPoint(bars.matrix(firstDescribedBar) * hi);
  middle = flatPoint(bars.matrix(mid) * hi);
  last = flatPoint(bars.matrix(lastDescribedBar) * hi);
  return 0;
}

Orva::ErrorStatus YlShBarArcDimension::getPoints(OdGePoint3dArray& points, bool withMiddle, bool withTexts) {
  // The centre is worked out afresh from the sub-dimensions instead of taking rowCenter. Every
  // failure returns before anything is appended, so the caller's array is then unchanged.
  if (insertPoints.isEmpty() || barExtentVecs.length() < insertPoints.length()) return kCannotWork;
  const unsigned n = insertPoints.length();
  OdGePoint3d a = insertPoints[0], a2 = a + barExtentVecs[0];
  OdGePoint3d b = insertPoints[n - 1], b2 = b + barExtentVecs[n - 1];
  OdGePoint3d c;
  if ((a.isEqualTo(a2) || b.isEqualTo(b2)) && lastDescribedBar - firstDescribedBar > 1) {
    OdGePoint3d d;
    if (getThreePoints(a, d, b) != 0) return kCannotWork;
    // When the end bars are seen as points, their axes say nothing about the centre. It is found
    // where the perpendicular bisectors of first-middle and last-middle cross, as for a circle
    // through three points.
    const OdGeLine3d ad(a + (d - a) / 2.0, turned(d - a, M_PI / 2.0));
    const OdGeLine3d bd(b + (d - b) / 2.0, turned(d - b, M_PI / 2.0));
    if ((d - a).isZeroLength() || (d - b).isZeroLength() || !ad.intersectWith(bd, c)) return kCannotWork;
    a2 = a;
    b2 = b;
  } else if (!cross(a, a2, b, b2, c)) {
    // Parallel end bars, as in a half circle, do not cross, so the bar of the middle sub-dimension
    // is paired with the first.
    const OdGePoint3d m = insertPoints[n / 2];
    if (!cross(a, a2, m, m + barExtentVecs[n / 2], c)) return kCannotWork;
  }
  c.z = 0.0;
  // Rays go through the end of the bar that lies further from the centre, where the direction is
  // better defined than close to it.
  const bool farSide = a.distanceTo(c) < a2.distanceTo(c);
  const double r = getCutRadius();
  OdGePoint3d s, e;
  if (!rayHit(c, farSide ? a2 : a, r, s) || !rayHit(c, farSide ? b2 : b, r, e)) return kCannotWork;
  const OdGeVector3d v = s - c;
  // The order is fixed: middle, start, end, then the texts. subMoveGripPointsAt depends on it,
  // taking indices 0 to 2 as points on the arc and 3 onwards as texts.
  if (withMiddle) points.append(c + turned(v, calculateAngle(v, e - c) / 2.0));
  points.append(s);
  points.append(e);
  if (withTexts) {
    OdArray<OdInt32> segments;
    calculateSegments(segments, nullptr, false, false);
    OdGePoint3dArray texts;
    calculateTexts(segments, &texts);
    if (drawTextDim()) points.append(texts);
  }
  return 0;
}

OdResult YlShBarArcDimension::subGetGripPoints(OdGePoint3dArray& points) const {
  assertReadEnabled();
  KeepFiledWhileRead keep(*this);
  const Orva::ErrorStatus status = const_cast<YlShBarArcDimension*>(this)->getPoints(points, true, true);
  return static_cast<OdResult>(status);
}

OdResult YlShBarArcDimension::subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  assertWriteEnabled();
  OdGePoint3dArray grips;
  const Orva::ErrorStatus status = getPoints(grips, true, true);
  if (status != 0) return static_cast<OdResult>(status);
  if (indices.isEmpty()) return eOk;
  // Just the first index of the list is acted on, and an index outside the grips is ignored with
  // eOk.
  const int g = indices[0];
  if (g < 0 || static_cast<unsigned>(g) >= grips.length()) return eOk;
  if (g > 2) {
    // Grip 3 is text 0. Zero offsets are added until the entry exists, so texts that were not
    // moved keep their computed place.
    const unsigned text = static_cast<unsigned>(g - 3);
    while (textOffsets.length() <= text) textOffsets.append(OdGeVector3d());
    textOffsets[text] += offset;
  } else {
    // Dragging any of the three arc grips sets the radius to the new distance from rowCenter: a
    // grip at 500 pulled straight out by 50 gives 550. setCutRadius carries the attached
    // descriptions along.
    setCutRadius(rowCenter.distanceTo(grips[g] + offset));
  }
  return eOk;
}

OdResult YlShBarArcDimension::subGetOsnapPoints(OdDb::OsnapMode mode, OdGsMarker, const OdGePoint3d&,
                                                const OdGePoint3d&, const OdGeMatrix3d&, OdGePoint3dArray& points,
                                                OdIntArray&) const {
  assertReadEnabled();
  KeepFiledWhileRead keep(*this);
  if (mode == OdDb::kOsModeEnd) return static_cast<OdResult>(const_cast<YlShBarArcDimension*>(this)->getPoints(points, false, false));
  if (mode == OdDb::kOsModeCen) points.append(rowCenter);
  return eOk;
}

OdResult YlShBarArcDimension::subTransformBy(const OdGeMatrix3d&) {
  assertWriteEnabled();
  // The matrix is not applied, because the points and the centre are derived from the bars by
  // calculatePoints.
  return eOk;
}

OdResult YlShBarArcDimension::subGetGeomExtents(OdGeExtents3d& extents) const {
  assertReadEnabled();
  KeepFiledWhileRead keep(*this);
  OdGePoint3dArray points;
  // If getPoints fails, the array is empty and the extents stay as passed in.
  const_cast<YlShBarArcDimension*>(this)->getPoints(points, true, true);
  for (const OdGePoint3d& p : points) extents.addPoint(p);
  return eOk;
}

// ---- marking a range ----

Orva::ErrorStatus YlShBarArcDimension::getSubDimEnts(bool, int a, int b, OdDbObjectIdArray& ids) {
  double r = 0.0;
  OdGePoint3dArray ext;
  bool drawn = false;
  OdArray<bool> outer;
  OdGeVector3d tangent;
  bool ccw = false;
  if (!calculateParams(r, ext, drawn, outer, tangent, ccw)) return kNothingToWorkOn;
  OdArray<OdInt32> segments;
  calculateSegments(segments, nullptr, false, false);
  int ia = -1, ib = -1;
  OdInt32 prev = -1;
  // Picks the segment entry nearest to the bar, with prev as the entry before. For segments 0, 4,
  // 10 the bar 6 takes position 1, since 10 is 4 away and 4 is 2 away; bar 7 is a tie and takes
  // position 2. The segments must ascend for this to hold.
  auto find = [&](OdInt32 value, int position, OdInt32 entry, int& found) {
    if (entry == value)
      found = position;
    else if (entry > value)
      found = (entry - value) > (value - prev) && position > 0 ? position - 1 : position;
  };
  for (unsigned i = 0; i < segments.length() && ib < 0; ++i) {
    const OdInt32 entry = segments[i];
    if (ia < 0) find(a, static_cast<int>(i), entry, ia);
    if (ia >= 0 && ib < 0) find(b, static_cast<int>(i), entry, ib);
    prev = entry;
  }
  // A bar beyond the last segment bar has no sub-dimension to mark.
  if (ia < 0 || ib < 0 || static_cast<unsigned>(2 * ib + 1) >= ext.length()) return kNoSegments;
  OdGePoint3d p, q;
  if (!rayHit(rowCenter, ext[2 * ia + 1], r, p) || !rayHit(rowCenter, ext[2 * ib + 1], r, q)) return kNoSegments;
  const double startAngle = angleAboutZ(OdGeVector3d::kXAxis, p - rowCenter);
  const double endAngle = angleAboutZ(OdGeVector3d::kXAxis, q - rowCenter);
  OdDbArcPtr arc = OdDbArc::createObject();
  arc->setCenter(rowCenter);
  arc->setRadius(r);
  if (ccw) {
    arc->setNormal(OdGeVector3d::kZAxis);
    arc->setStartAngle(startAngle);
    arc->setEndAngle(endAngle);
  } else {
    // With the normal reversed, the arc's own X axis points along world -X and its angles run the
    // other way, so a world angle t becomes π - t: 0 becomes π, and π/2 stays π/2.
    arc->setNormal(-OdGeVector3d::kZAxis);
    arc->setStartAngle(M_PI - startAngle);
    arc->setEndAngle(M_PI - endAngle);
  }
  ids.append(appendMarking(arc.get()));
  // ext[1] lies on the first sub-dimension's radial, where tangent is valid; both arrows take
  // their direction by turning it from there.
  const OdGeVector3d r0 = ext[1] - rowCenter;
  ids.append(createArrowSolid(p, -turned(tangent, calculateAngle(r0, p - rowCenter))));
  ids.append(createArrowSolid(q, turned(tangent, calculateAngle(r0, q - rowCenter))));
  return 0;
}

// ---- descriptions ----

void YlShBarArcDimension::descAttachment(DescAttachType& type, OdGePoint3d&, OdGeVector3d&, OdGeVector3d&, OdInt32,
                                         OdInt32, bool, bool, bool&) {
  // The type alone is set. autoPlaceOneDesc goes on only when it is DescAttachStraightArc.
  type = DescAttachStraightArc;
}

// Returns the point on the dimension circle midway between two bars. Failure is reported as the
// origin, with no separate status.
OdGePoint3d YlShBarArcDimension::getPointBetween(int a, int b) const {
  const OdGePoint3d origin = OdGePoint3d::kOrigin;
  if (insertPoints.isEmpty()) return origin;
  // Each described bar owns two points: with 5 as the first bar, bar 7 starts at index 4.
  const int ka = 2 * (a - firstDescribedBar), kb = 2 * (b - firstDescribedBar);
  // Bars outside the described range have no points.
  if (ka < 0 || kb < 0 || static_cast<unsigned>(std::max(ka, kb)) + 1 >= dimPoints.length()) return origin;
  const OdGePoint3d a1 = dimPoints[ka], a2 = dimPoints[ka + 1], b1 = dimPoints[kb], b2 = dimPoints[kb + 1];
  OdGePoint3d x;
  if (!cross(a1, a2, b1, b2, x)) {
    const unsigned n = insertPoints.length();
    if (barExtentVecs.length() <= n / 2) return origin;
    const OdGePoint3d m = insertPoints[n / 2];
    if (!cross(a1, a2, m, m + barExtentVecs[n / 2], x)) return origin;
  }
  const bool farSide = a1.distanceTo(x) < a2.distanceTo(x);
  const double r = getCutRadius();
  OdGePoint3d s, e;
  if (!rayHit(x, farSide ? a2 : a1, r, s) || !rayHit(x, farSide ? b2 : b1, r, e)) return origin;
  return x + turned(s - x, calculateAngle(s - x, e - x) / 2.0);
}

Orva::ErrorStatus YlShBarArcDimension::autoPlaceOneDesc(
    OdInt32 a, OdInt32 b, const char16_t* outerMask1, const char16_t* outerMask2, bool fromStart, bool toEnd,
    OdDbObjectId& descId, const OdDbObjectId& layer1, const OdDbObjectId& layer2, const OdDbObjectId& layer3,
    const OdDbObjectId& layer4, OdInt32 order, const OdGeVector3d&, double, const OdGeVector3d&,
    const OdGeVector3d&, bool, const OdGePoint3d&, const OdGePoint3d&) {
  assertWriteEnabled();
  DescAttachType type = DescAttachDimLine;
  OdGePoint3d point;
  OdGeVector3d ext, span;
  bool onBar = false;
  descAttachment(type, point, ext, span, a, b, fromStart, toEnd, onBar);
  if (type != DescAttachStraightArc) return kCannotWork;
  YlShBarArcDescriptionPtr description = YlShBarArcDescription::createObject();
  description->setDescObjectId(objectId());
  description->setAngle(angleAboutZ(OdGeVector3d::kXAxis, ext));
  description->addInnerText(u"&I");
  if (outerMask1 && *outerMask1) description->addOuterText(outerMask1);
  if (outerMask2 && *outerMask2) description->addOuterText(outerMask2);
  // The description is measured at the origin first, because its height decides how far from the
  // arc it is placed.
  description->setInsertPoint(OdGePoint3d::kOrigin);
  double width = 0.0, height = 0.0;
  description->getDescExtents(width, height);
  // getPointBetween reads dimPoints and rowCenter, so both are brought up to date before it is
  // called.
  reorganize(false);
  const OdGeVector3d v = getPointBetween(a, b) - rowCenter;
  // Pushes the description outwards by one and a half of its height: an arc point 500 from the
  // centre and a height of 20 give 530.
  description->setInsertPoint(rowCenter + unitOr(v) * (v.length() + 1.5 * height));
  description->setLayers(layer1, layer2, layer3, layer4);
  description->setFirstLastBar(a, b);
  const int appended = AppendEntityToSpace(description.get(), descId, u"*Model_Space", 1);
  if (appended != 0) return appended;
  // The id is registered only after the append has succeeded, since the append is what fills it.
  appendDescId(descId, order);
  return 0;
}

bool YlShBarArcDimension::getOrientationParams(const OdGePoint3d&, OdGePoint3d& center, OdGePoint3d& first,
                                               OdGePoint3d& middle, OdGePoint3d& last, bool& sense) const {
  assertReadEnabled();
  center = rowCenter;
  sense = isClockwise();
  // Without points yet, the rays through the sub-dimensions' near ends.
  OdGePoint3d throughFirst, throughLast;
  if (dimPoints.length() >= 2) {
    throughFirst = dimPoints[1];
    throughLast = dimPoints.last();
  } else if (!insertPoints.isEmpty()) {
    throughFirst = insertPoints.first();
    throughLast = insertPoints.last();
  }
  // A ray without a direction falls back to the centre, so the outputs are set in every case and
  // the method returns true.
  if (!rayHit(rowCenter, throughFirst, radius, first)) first = rowCenter;
  if (!rayHit(rowCenter, throughLast, radius, last)) last = rowCenter;
  middle = rowCenter + turned(first - rowCenter, calculateAngle(first - rowCenter, last - rowCenter) / 2.0);
  return true;
}

bool YlShBarArcDimension::getDroopPoints(int bar, OdGePoint3d& p, OdGePoint3d& q) const {
  assertReadEnabled();
  // Selects the bar's far end, the second of its two points. A bar before the described range
  // gives k below 1 and is refused.
  const int k = 2 * (bar - firstDescribedBar) + 1;
  if (k < 1 || static_cast<unsigned>(k) >= dimPoints.length()) return false;
  OdGePoint3d hit;
  if (!rayHit(rowCenter, dimPoints[k], radius, hit)) return false;
  p = hit;
  // The radial turned by a right angle makes q lie on the tangent at p, one radius away from it.
  q = hit + turned(hit - rowCenter, M_PI / 2.0);
  return true;
}

Orva::ErrorStatus YlShBarArcDimension::getDistAmongBars(const OdDbObjectId&, int a, int b, char16_t* text, bool) {
  OdGePoint3d lo, hi;
  // The distance is taken between the middle bar and the one after it: for a = 2 and b = 7 these
  // are bars 4 and 5.
  const int m = (a + b) / 2;
  const Orva::ErrorStatus extremes = calculateBarExtrems(lo, hi, m);
  if (extremes != 0) return extremes;
  if (barIds.isEmpty()) return eNullObjectId;
  OdDbObjectPtr holder;
  const OdResult status = openForRead(barIds[0], holder);
  if (status != eOk) return status;
  const YlRcBarCut* cut = YlRcBarCut::cast(holder).get();
  if (!cut) return eNotThatKindOfClass;
  const YlRcBarRowCut* row = YlRcBarRowCut::cast(holder).get();
  OdGeMatrix3d m1 = cut->getCutMatrix(), m2 = cut->getCutMatrix();
  if (row) {
    const RowBars bars(*row);
    m1 = bars.matrix(m);
    m2 = bars.matrix(m + 1);
  }
  OdGePoint3d s1 = flatPoint(m1 * lo), e1 = flatPoint(m1 * hi), s2 = flatPoint(m2 * lo), e2 = flatPoint(m2 * hi);
  if (s1.distanceTo(e1) < 1e-4 || s2.distanceTo(e2) < 1e-4) return kNoSegments;
  OdGePoint3d x;
  // Parallel bars meet nowhere: no arc to measure along.
  if (!cross(s1, e1, s2, e2, x)) return kCannotWork;
  // After the swaps both bars run from the crossing outwards, so angleTo gives the angle they open
  // by, not its supplement.
  if (e1.distanceTo(x) < s1.distanceTo(x)) std::swap(s1, e1);
  if (e2.distanceTo(x) < s2.distanceTo(x)) std::swap(s2, e2);
  const double theta = (e1 - s1).angleTo(e2 - s2);
  double d;
  // With theta = 0.1, a near end at 1000 and a far end at 1400 from the crossing, the result is
  // 100, 120 or 140.
  switch (ratedDist) {
    case 0: d = theta * s1.distanceTo(x); break;
    case 1: d = theta * (s1 + (e1 - s1) / 2.0).distanceTo(x); break;
    default: d = theta * e1.distanceTo(x); break;
  }
  char buffer[128];
  // Dividing by metricFactor takes the cut's scale out before the value is turned into storage
  // units.
  std::snprintf(buffer, sizeof buffer, "%f", storageValue(d / metricFactor));
  // The caller's buffer must hold kDescTextSize characters; longer text is cut to that size with
  // its terminator.
  lstrcpynW(text, win::utf8ToUtf16(buffer).c_str(), Mobrel::kDescTextSize);
  return 0;
}
