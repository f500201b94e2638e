// The row dimension's own texts: their angle, what each says (counts, spacings, totals), where each goes
// (centred in its stretch, above or in the line, on the far side when its neighbours do not fit, along the
// arc), their drawing, and the text parameters a line description on the dimension asks for.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CallFunctions.h"
#include "DescTextHelpers.h"
#include "DimensionSupport.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLine3d.h"
#include "GiCommonDraw.h"
#include "GiGeometry.h"
#include "GiSubEntityTraits.h"
#include "MeasureTextSize.h"
#include "TZDataBarDraw.h"
#include "UnitsAndInputs.h"
#include "YlRcBarCut.h"
#include "YlShBarRowDimension.h"
#include "win/text.h"

namespace {

// Both are returned by getDimTextParams: the first when a description has no gap on this
// dimension, the second when an index lies outside the separate bar cuts.
constexpr Orva::ErrorStatus kNothingToWorkOn = 353;
constexpr Orva::ErrorStatus kBeyondTheBars = 21;

OdGeVector3d project(const OdGeVector3d& a, const OdGeVector3d& b) { return ProjectVectorOnDirection(a, b); }

// The dimension-text form of a stored value, without trailing zeros when `trimmed`.
std::u16string displayStored(double stored, bool trimmed) {
  // Zeroed, so the text is empty rather than undefined if the formatting writes nothing.
  char16_t buffer[Mobrel::kDescTextSize] = {};
  UnitsAndInputs units;
  units.rozmerTextuKotyProNacteni(&stored, buffer);
  if (trimmed) TrimTrailingZeros(buffer);
  return buffer;
}
std::u16string displayLength(double length, bool trimmed) { return displayStored(storageValue(length), trimmed); }

// Cuts at kDescTextSize including the terminator; the caller's buffer must hold that many
// characters.
void copyOut(char16_t* text, const std::u16string& value) { lstrcpynW(text, value.c_str(), Mobrel::kDescTextSize); }

// The measured box of a text: width and corners.
struct TextBox {
  // The low corner need not be at the insertion point. With low.x 2 and high.x 12 the width is 10
  // but the middle lies at 7, hence the centring below uses low.x plus half the width.
  OdGePoint3d low, high;
  double width() const { return high.x - low.x; }
};
TextBox measure(const OdGiTextStyle& style, const char16_t* text, bool keepBlanks) {
  TextBox box;
  OdGePoint2d size;
  MeasureTextSize(size, style, text, keepBlanks, -1, false, &box.low, &box.high);
  return box;
}

// The angle from the X axis to v about Z, 0 for a zero vector.
double angleOf(OdGeVector3d v) {
  v.z = 0.0;
  return v.isZeroLength() ? 0.0 : OdGeVector3d::kXAxis.angleTo(v, OdGeVector3d::kZAxis);
}


}  // namespace

// ---- side flags ----

OdInt32 YlShBarRowDimension::TextSides::next(double stretch, double width) {
  // Gives 0 for the normal side and 1 for the far side. A text exactly as wide as its stretch
  // counts as not fitting. Four tight texts in a row get 0, 1, 0, 1. The caller must set prevText
  // after each stretch, since the run is recognised from it.
  if (stretch > width) {
    prevTight = false;
    return 0;
  }
  // In a run of texts that do not fit, the first stays and the others alternate.
  OdInt32 flag = 0;
  // A stretch without text, or one whose text fitted, ends the run, and the next tight text starts
  // again on the normal side.
  if (prevText && prevTight) {
    flag = toggle ? 0 : 1;
    toggle = !toggle;
  } else {
    toggle = false;
  }
  prevTight = true;
  return flag;
}

// ---- angle ----

void YlShBarRowDimension::calculateTextAngle() {
  // Stores its result in textAngle, which the building and drawing of the texts read afterwards,
  // so it has to run before them.
  double angle = angleOf(getDirVecSum());
  correctTextAngle(angle);
  textAngle = angle;
}

// The dimension's own descDimParallel setting chooses between the angle of the dimension and that
// of the bars.
double YlShBarRowDimension::getDescTextAngle(int first, int last) { return getDescTextAngle(descDimParallel, first, last); }

// The range is ignored. Rows and direction types other than 2 use the stored vectors; separate
// bars with type 2 take the angle from the dimension lines or the bar points.
double YlShBarRowDimension::getDescTextAngle(bool parallel, int, int) {
  if (isARow || dimDirType != 2) {
    if (parallel) {
      calculateTextAngle();
      return textAngle;
    }
    // Without a usable bar direction the last calculated text angle is returned, not 0.
    if (barExtentVecs.isEmpty() || barExtentVecs[0].isZeroLength()) return textAngle;
    return angleOf(barExtentVecs[0]);
  }
  if (parallel) {
    // A chain that ends where it began has no overall direction, so it counts as horizontal, like
    // an empty one.
    if (dpDimLineParams.isEmpty() || dpDimLineParams[0].start.isEqualTo(dpDimLineParams.last().end)) return 0.0;
    return angleOf(dpDimLineParams.last().end - dpDimLineParams[0].start);
  }
  // Points with a negative barIndex are not bars and are passed over; the first bar with a
  // direction decides.
  for (const RowDimBarPoint& p : dimTempPar.points)
    if (p.barIndex >= 0 && !p.barDir.isZeroLength()) return angleOf(p.barDir);
  return 0.0;
}

// ---- contents ----

std::u16string YlShBarRowDimension::allBarsText(double length) const { return displayLength(length, false); }

// Counts the spacings between two anchors and gives the bar they start from. Anchors at bars 2 and
// 6 give count 4 and first 2. If the first anchor is neither at its bar nor with the previous one,
// that becomes 3 and 3. For an anchor index out of range both outputs keep their old values.
void YlShBarRowDimension::anchorCount(unsigned a, unsigned b, OdInt32& count, OdInt32& first) const {
  if (a >= subDimAnchors.length() || b >= subDimAnchors.length()) return;
  const SubDimAnchor& from = subDimAnchors[a];
  const SubDimAnchor& to = subDimAnchors[b];
  // An anchor before the first bar has index -1 and is counted from bar 0, while first still
  // receives -1.
  count = to.barIndex - std::max(from.barIndex, 0);
  first = from.barIndex;
  if (!from.atBar && !from.withPrevious) {
    --count;
    ++first;
  }
  if (to.withPrevious && !to.atBar) --count;
}

// count and first are in and out: a case that sets neither goes on with the values of the
// preceding segment, so the caller must keep them from call to call. The text is the length alone,
// the count with the spacing, or these with their total, depending on dimTextStyle.
std::u16string YlShBarRowDimension::segmentText(unsigned i, bool carrying, double length,
                                                const OdArray<OdInt32>& segments, OdInt32& count, OdInt32& first) {
  const unsigned anchors = subDimAnchors.length();
  if (descType == 8 || descType == 9) {
    const unsigned q = dimFirstAndLastDist || dimFirstAndLast || lastDescribedBar > 2 ? 1 : 2;
    if (carrying) {
      // A segment was joined to this one, so the count runs from the anchor before the joined part
      // to the one after this segment.
      if (i >= 1) anchorCount(i - 1, i + 1, count, first);
    } else if (i + q < anchors) {
      anchorCount(i, i + 1, count, first);
    }
  } else if (dimTextStyle <= 1) {
    anchorCount(i, i + 1, count, first);
  } else {
    // A dimensioned bounce ahead of the first bar takes the first vector but has no entry in
    // segments, so the index is shifted by one. With segments {0, 2, 4}, i = 0 is then the bounce
    // with count 1, i = 1 covers bars 0 to 2 and i = 2 covers bars 2 to 4.
    const bool bounceFirst = appendBounces(false) && includeFirstBounce() && anchors > 0 && subDimAnchors[0].barIndex == -1;
    const OdInt32 k = static_cast<OdInt32>(i) - (bounceFirst ? 1 : 0);
    if (k < 0) {
      count = 1;
      if (!segments.isEmpty()) first = segments[0];
    } else if (k + 1 < static_cast<OdInt32>(segments.length())) {
      count = segments[k + 1] - segments[k];
      first = segments[k];
    } else {
      count = 1;
    }
  }
  // No spacing follows the last described bar; what is left there is the closing bounce, so its
  // own length is shown.
  if (lastDescribedBar == first && appendBounces(false)) return displayLength(lastBounceVec.length() * metricFactor, true);
  double spacing = 0.0;
  // first may be -1 for an anchor ahead of the bars, and the unsigned parameter could not take
  // that.
  calculateOneDist(static_cast<OdUInt32>(std::max(first, 0)), spacing);
  const std::u16string shown = displayLength(spacing, true);
  // One spacing needs no multiplication, and styles up to 1 show only the length.
  if (dimTextStyle <= 1 || count < 2) return displayLength(length, true);
  std::u16string text = win::utf8ToUtf16(std::to_string(count)) + u"x" + shown;
  if (dimTextStyle == 2) return text;
  // The total of the spacing as shown, not of the stretch.
  UnitsAndInputs units;
  const double unitFactor = units.getDimUnitFactor();
  // The shown text is read back as a number and divided by the unit factor to return to a stored
  // value. Three spacings displayed as 167 add up to 501, even if the stretch itself measures 500,
  // so the printed product agrees with its factors. A zero factor is replaced by 1.
  const double total = count * std::atof(win::utf16ToUtf8(shown).c_str()) / (unitFactor != 0.0 ? unitFactor : 1.0);
  return text + u"=" + displayStored(total, true);
}

// ---- building ----

bool YlShBarRowDimension::calculateTexts(const OdArray<OdInt32>& segments, const OdGePoint3dArray& starts,
                                         OdGeVector3dArray dimVecs, OdGeCircArc3d arc) {
  // Without segments the previous texts are left as they were.
  if (segmentVecs.isEmpty()) return false;
  // The angle is renewed even when no text is drawn, because the early return comes only after it.
  calculateTextAngle();
  if (!drawTextDim()) return true;
  // The style has to be ready before the builders below, which measure each text with it to centre
  // it.
  makeTextStyle();
  // strings, textVecs and textOtherSide are parallel lists matched by index when drawing, so they
  // are emptied together.
  removeAllStrings();
  textVecs.clear();
  textOtherSide.clear();
  if (dimAllBars)
    calculateTextsAllBars(segments, starts, dimVecs, arc);
  else
    calculateTextsSomeBars(segments, starts, dimVecs, arc);
  if (!textAbove) {
    segmentTextVecs.clear();
    // normal() cannot work on a zero vector, so a missing direction is kept as it is and gives
    // zero widths.
    const OdGeVector3d d = realDirVec.isZeroLength() ? realDirVec : realDirVec.normal();
    for (int j = 0; j < strings.length(); ++j) {
      // A null string still appends a zero vector, which keeps the entries in step with strings.
      const char16_t* text = strings.partAt(j).getString();
      segmentTextVecs.append(d * (text ? measure(textStyle, text, true).width() : 0.0));
    }
  }
  return true;
}

// Adds the string and its position together so that the two lists stay the same length. The side
// flag is appended separately by the callers, once for each text. The position is relative to the
// start of the first dimension line.
void YlShBarRowDimension::appendText(const std::u16string& text, double angle, const OdGeVector3d& at) {
  DescString part(text.c_str(), 0);
  part.setAngle(angle);
  appendString(part);
  textVecs.append(at);
}

bool YlShBarRowDimension::calculateTextsAllBars(const OdArray<OdInt32>&, const OdGePoint3dArray&, OdGeVector3dArray,
                                                OdGeCircArc3d) {
  OdGeVector3dArray vectors;
  OdArray<OdInt32> kinds;
  if (!calcVecArray(vectors, kinds)) return false;
  TextSides sides;
  OdGeVector3d run;
  for (unsigned i = 0; i < vectors.length(); ++i) {
    // Unless the dimension is regular, only the part along its direction counts, both for the
    // shown length and for the advance of run.
    const OdGeVector3d v = isRegular ? vectors[i] : project(vectors[i], realDirVec);
    if (i < kinds.length() && kinds[i] != 0) {
      const std::u16string text = allBarsText(v.length() * metricFactor);
      const TextBox box = measure(textStyle, text.c_str(), false);
      // Vector from the insertion point to the middle of the text, turned with it. Subtracting it
      // from the middle of the stretch places the text so that the two middles meet.
      OdGeVector3d centre(box.low.x + box.width() / 2.0, 0.0, 0.0);
      centre.rotateBy(textAngle, OdGeVector3d::kZAxis);
      // The fit is judged in drawing units, before metricFactor, because the text box is measured
      // in those too.
      textOtherSide.append(sides.next(v.length(), box.width()));
      appendText(text, textAngle, run + v / 2.0 - centre);
      sides.prevText = true;
    } else {
      sides.prevText = false;
    }
    // Stretches without text advance the chain as well; otherwise later texts would slide back.
    run += v;
  }
  return true;
}

bool YlShBarRowDimension::calculateTextsSomeBars(const OdArray<OdInt32>& segments, const OdGePoint3dArray& starts,
                                                 OdGeVector3dArray dimVecs, OdGeCircArc3d arc) {
  const bool arcForm = drawStraightArc();
  TextSides sides;
  OdGeVector3d run, carry, carried;
  bool carrying = false;
  // These live outside the loop because segmentText may leave them unchanged and then relies on
  // the preceding values.
  OdInt32 count = 1, first = firstDescribedBar;
  for (unsigned i = 0; i < segmentVecs.length(); ++i) {
    const OdGeVector3d& segment = segmentVecs[i];
    if (i + 2 < subDimAnchors.length()) {
      const SubDimAnchor& m = subDimAnchors[i + 1];
      // The anchor between this segment and the next is dropped when it sits at a bar that is not
      // an outer one; for an anchor ahead of the bars, the first described bar must not be outer
      // either. The segment then gets no text and its length is carried into the next. The last
      // segment is never carried on, as none follows to take it.
      const bool merge = !outerIndices.contains(m.barIndex) && m.atBar &&
                         (m.barIndex >= 0 || !outerIndices.contains(firstDescribedBar));
      if (merge) {
        carry = isRegular ? segment : project(segment, realDirVec);
        carrying = true;
        sides.prevText = sides.prevTight = false;
        carried += carry;
        continue;
      }
    }
    const OdGeVector3d v = isRegular ? segment : project(segment, realDirVec);
    const OdGeVector3d along = project(segment, realDirVec);
    double stretch = (v.length() + carry.length()) * metricFactor;
    // On an arc the shown length follows the curve instead of the sum of the straight vectors.
    if (arcForm && !starts.isEmpty()) stretch = arcMeasure(starts[0], carried, carry, along, arc) * metricFactor;
    const std::u16string text = segmentText(i, carrying, stretch, segments, count, first);
    double width = 0.0;
    if (!arcForm) {
      const TextBox box = measure(textStyle, text.c_str(), false);
      width = box.width();
      double angle = textAngle;
      // Segments of a regular dimension may each run in their own direction, so each text gets its
      // own angle instead of the common one.
      if (isRegular) {
        angle = angleOf(segment);
        correctTextAngle(angle);
      }
      OdGeVector3d centre(box.low.x + width / 2.0, 0.0, 0.0);
      centre.rotateBy(angle, OdGeVector3d::kZAxis);
      appendText(text, angle, run + (v + carry) / 2.0 - centre);
    } else {
      OdGeVector3d g = calculateTextVecArc(run + (along + carry) / 2.0, starts, dimVecs, arc);
      // The length of textVecs is the index of the text about to be added. The grip offset goes in
      // here, before the angle is taken, so that the text turns to its moved place; drawTexts
      // leaves the offset out for a regular arc.
      if (textVecs.length() < textOffsets.length()) g += textOffsets[textVecs.length()];
      // A quarter turn from the radius gives the tangent. At the top of the arc the radius is at
      // 90 degrees and m is 180, which the turn below brings to 0, a level text.
      double m = (starts.isEmpty() ? 0.0 : angleOf(starts[0] + g - arc.center())) + M_PI / 2.0;
      // Past 300.5 degrees the text moves out by its height; between 120.5 and 300.5 it turns to read.
      if (m > 5.244714402242961 && !g.isZeroLength()) g += g.normal() * textHeight;
      if (m > 2.103121748653167 && m < 5.244714402242961) m -= M_PI;
      appendText(text, m, g);
    }
    // In arc form width is still 0, so a text over a segment of any length stays on the normal
    // side.
    textOtherSide.append(sides.next(segment.length(), width));
    run += v + carry;
    // The carried part has been used by this text and must not lengthen the next one.
    carry = OdGeVector3d();
    carrying = false;
    sides.prevText = true;
  }
  (void)dimVecs;
  return true;
}

// ---- arc form ----

bool YlShBarRowDimension::selectTheRightPoint(double&, const OdGeCircArc3d& arc, const OdGeVector3d&, OdGePoint3d& point,
                                              const OdGePoint3d& other, FindPoint) const {
  // Keeps point if it lies on the arc, otherwise takes other if that lies on the arc or is nearer
  // to one of its ends. The answer is returned in point; the result is true in every case and the
  // angle argument is not written.
  const OdGePoint3d c = arc.center();
  OdGeVector3d s = arc.startPoint() - c, t = arc.endPoint() - c;
  double sweep = angleAboutZ(s, t);
  // The ends are swapped if needed so that the sweep runs counterclockwise from s and is at most
  // half a turn, which lets one comparison tell whether a point is on the arc.
  if (sweep > M_PI) {
    std::swap(s, t);
    sweep = 2.0 * M_PI - sweep;
  }
  const double aP = angleAboutZ(s, point - c), aQ = angleAboutZ(s, other - c);
  if (sweep >= aP) return true;
  // Angular distance to the nearer end. With a sweep of 90 degrees, a point at 200 is 110 away and
  // one at 350 only 10, so the second is chosen.
  auto nearness = [&](double a) { return std::min(a - sweep, 2.0 * M_PI - a); };
  if (sweep >= aQ || nearness(aQ) < nearness(aP)) point = other;
  return true;
}

// Carries a point along the extension line direction onto the circle of the arc. Without a
// direction or a hit it gives the fallback.
OdGePoint3d YlShBarRowDimension::arcHit(const OdGePoint3d& through, const OdGeCircArc3d& arc, const OdGePoint3d& fallback,
                                        FindPoint which) const {
  const OdGeVector3d e = extLineVec * extLineRatio;
  if (e.isZeroLength()) return fallback;
  int hits = 0;
  OdGePoint3d p, q;
  // The full circle is used so that a line passing just beyond an end of the arc still meets it;
  // the choice between two hits is made against the arc itself.
  OdGeCircArc3d circle(arc.center(), arc.normal(), arc.radius());
  if (!circle.intersectWith(OdGeLine3d(through, e), hits, p, q) || hits == 0) return fallback;
  if (hits > 1) {
    double angle = 0.0;
    selectTheRightPoint(angle, arc, e, p, q, which);
  }
  return p;
}

// Carries the start, middle and end of the stretch onto the arc and measures the arc through the
// three points.
double YlShBarRowDimension::arcMeasure(const OdGePoint3d& start, const OdGeVector3d& carried, const OdGeVector3d& carry,
                                       const OdGeVector3d& along, const OdGeCircArc3d& arc) const {
  // A line that misses the arc keeps the point it went through.
  const OdGePoint3d from = start + carried - carry;
  // The start is where the last carried segment begins, so the measure covers that segment
  // together with the current one.
  const OdGePoint3d a = arcHit(from, arc, from, kStart);
  const OdGePoint3d end = start + carried + along;
  const OdGePoint3d middle = from + (end - from) / 2.0;
  const OdGePoint3d m = arcHit(middle, arc, middle, kMiddle);
  const OdGePoint3d b = arcHit(end, arc, end, kEnd);
  // Three points define an arc only if they are distinct; otherwise the straight distance is
  // returned.
  if (a.isEqualTo(m) || m.isEqualTo(b) || a.isEqualTo(b)) return a.distanceTo(b);
  const OdGeCircArc3d piece(a, m, b);
  // The angles are in radians, so radius times their difference is the length: radius 2 over a
  // quarter turn gives about 3.14.
  return piece.radius() * std::fabs(piece.endAng() - piece.startAng());
}

// The result is relative to starts[0], like the other entries of textVecs, and drawTexts adds that
// point back.
OdGeVector3d YlShBarRowDimension::calculateTextVecArc(const OdGeVector3d& along, const OdGePoint3dArray& starts,
                                                      const OdGeVector3dArray&, const OdGeCircArc3d& arc) const {
  if (starts.isEmpty()) return along;
  const OdGePoint3d c = arc.center();
  OdGeVector3d s = starts[0] - c, t = starts.last() - c;
  double sweep = angleAboutZ(s, t);
  if (sweep > M_PI) {
    std::swap(s, t);
    sweep = 2.0 * M_PI - sweep;
  }
  const OdGeVector3d e = extLineVec * extLineRatio;
  const OdGePoint3d through = starts[0] + along;
  if (e.isZeroLength()) return along;
  int hits = 0;
  OdGePoint3d p, q;
  OdGeCircArc3d circle(c, arc.normal(), arc.radius());
  // A line that misses the arc leaves the text where the chain puts it.
  if (!circle.intersectWith(OdGeLine3d(through, e), hits, p, q) || hits == 0) return along;
  // The second hit is taken only if it lies between the first and last start points, seen from the
  // centre; otherwise the first one stands.
  if (hits > 1 && angleAboutZ(s, q - c) <= sweep) p = q;
  return p - starts[0];
}

// ---- drawing ----

void YlShBarRowDimension::drawTexts(OdGiCommonDraw* draw, const OdGePoint3dArray& starts,
                                    const OdGeVector3dArray& dimVecs) {
  if (!drawTextDim() || starts.isEmpty()) return;
  OdGeVector3d shift, far, half;
  // Three alternative displacements: shift for the normal side, far for the other side, and half
  // for a text in the line.
  getTextShiftVectors(shift, &far, &half);
  const OdGeVector3d byDefault = OdGeVector3d(OdGeVector3d::kXAxis).rotateBy(textAngle, OdGeVector3d::kZAxis);
  draw->subEntityTraits().setColor(textColor);
  const bool arcForm = drawStraightArc();
  // In arc form the positions already lie on the arc, so the first dimension vector is not added.
  const OdGeVector3d base = arcForm || dimVecs.isEmpty() ? OdGeVector3d() : dimVecs[0];
  // Limited by the shorter list, so a string without a position is not drawn.
  const unsigned count = std::min(static_cast<unsigned>(strings.length()), textVecs.length());
  for (unsigned i = 0; i < count; ++i) {
    const DescString& part = strings.partAt(static_cast<int>(i));
    const char16_t* text = part.getString();
    if (!text) continue;
    const OdGeVector3d direction =
        isRegular ? OdGeVector3d(OdGeVector3d::kXAxis).rotateBy(part.getAngle(), OdGeVector3d::kZAxis) : byDefault;
    OdGePoint3d position = starts[0] + base + textVecs[i];
    if (textAbove) {
      const OdGeVector3d offset = isRegular && arcForm ? OdGeVector3d() : i < textOffsets.length() ? textOffsets[i] : OdGeVector3d();
      const bool otherSide = i < textOtherSide.length() && textOtherSide[i] == 1;
      position += (otherSide ? far : shift) + offset;
    } else {
      // In the line: no grip offset.
      position += half;
    }
    draw->rawGeometry().text(position, OdGeVector3d::kZAxis, direction, text, -1, false, &textStyle);
  }
}

// The steps must keep this order: the segments feed calculateSubdimensions, and the starts,
// dimension vectors and arc from getDimDrawParams feed calculateTexts. eOk is returned even if no
// texts could be built.
Orva::ErrorStatus YlShBarRowDimension::refreshTexts() {
  assertWriteEnabled();
  dimPoints.clear();
  OdArray<OdInt32> segments;
  OdGeDoubleArray distances;
  calculateSegments(segments, &distances, true, false);
  calculateSubdimensions(segments, CallGetDataBarDraw(), false);
  OdArray<bool> drawn;
  OdGePoint3dArray starts;
  OdGeVector3dArray extVecs, dimVecs;
  OdGeCircArc3d arc;
  getDimDrawParams(drawn, starts, extVecs, dimVecs, arc, true);
  calculateTexts(segments, starts, dimVecs, arc);
  return eOk;
}

// ---- a line description's text ----

Orva::ErrorStatus YlShBarRowDimension::getDimTextParams(const OdDbObjectId& description, OdInt32 first, OdInt32 last,
                                                        const OdGiTextStyle*& style, OdDbObjectId&, char16_t* text,
                                                        double& height) const {
  assertReadEnabled();
  KeepFiledWhileRead keep(*this);
  if (!description.isNull()) {
    // For a description the passed range is replaced: its place in descIds gives, through
    // descOrder, the ordinal of a gap, and the walk supplies the bars of that gap. With a null id
    // the passed range is used.
    unsigned k = 0;
    if (!descIds.find(description, k)) return kNothingToWorkOn;
    YlShBarRowDimensionIterator walk(const_cast<YlShBarRowDimension*>(this), false);
    if (k >= descOrder.length() || !walk.goTo(descOrder[k])) return kNothingToWorkOn;
    walk.currentRange(first, last, true);
  }
  OdGePoint3d p, q;
  if (barIds.isEmpty()) return eNullObjectId;
  if (isARow) {
    OdDbObjectPtr holder;
    const OdResult status = openForRead(barIds[0], holder);
    if (status != eOk) return status;
    const YlRcBarRowCut* row = YlRcBarRowCut::cast(holder).get();
    if (!row) return eNotThatKindOfClass;
    const RowBars bars(*row);
    // If either bar is not placed, both points stay at the origin and the length is 0.
    if (bars.has(first) && bars.has(last)) {
      p = bars.position(first);
      q = bars.position(last);
    }
  } else {
    // Only the dimensioned cuts: an index outside them is no bar.
    if (first < 0 || last < 0 || static_cast<unsigned>(first) >= barIds.length() ||
        static_cast<unsigned>(last) >= barIds.length())
      return kBeyondTheBars;
    OdDbObjectPtr a, b;
    OdResult status = openForRead(barIds[first], a);
    if (status != eOk) return status;
    if ((status = openForRead(barIds[last], b)) != eOk) return status;
    const YlRcBarCut* ca = YlRcBarCut::cast(a).get();
    const YlRcBarCut* cb = YlRcBarCut::cast(b).get();
    if (!ca || !cb) return eNotThatKindOfClass;
    p = ca->getTransMatrix() * OdGePoint3d::kOrigin;
    q = cb->getTransMatrix() * OdGePoint3d::kOrigin;
  }
  const double stored = storageValue(p.distanceTo(q));
  const std::u16string whole = displayStored(stored, true);
  std::u16string out;
  // First equal to last has no spacing to share: its length alone.
  if (dimTextStyle == 1 || (dimTextStyle >= 2 && first == last)) {
    out = whole;
  } else if (dimTextStyle >= 2) {
    // Spaces, not bars: 2 to 6 with a length shown as 800 gives "4 x 200" in style 2 and "4 x 200
    // = 800" from style 3.
    const int spaces = last - first;
    out = win::utf8ToUtf16(std::to_string(spaces)) + u" x " + displayStored(stored / spaces, true);
    if (dimTextStyle >= 3) out += u" = " + whole;
  }
  copyOut(text, out);
  const_cast<YlShBarRowDimension*>(this)->makeTextStyle();
  // The caller receives a pointer to this dimension's own member, valid only as long as the
  // dimension lives and changed by the next makeTextStyle.
  style = &textStyle;
  height = textShift;
  return eOk;
}

// ---- the gap walk ----

bool YlShBarRowDimensionIterator::next() {
  // A gap lies between placements cursor and cursor + 1, so the last possible position is count -
  // 2. Success moves cursor and raises step by one, however many gaps were passed over; failure
  // leaves both unchanged. With placements {0, 4, 5, 9}, if passOver skips the gap from 4 to 5, a
  // step from the first gap lands on 5 to 9.
  const OdInt32 count = static_cast<OdInt32>(placements.length());
  if (cursor >= count - 2) return false;
  const OdInt32 was = cursor;
  ++cursor;
  while (cursor < count - 2 && passOver(cursor)) ++cursor;
  // A segment break is taken when it is the last position.
  if (placements[cursor + 1] - placements[cursor] != 1) {
    ++step;
    return true;
  }
  // A gap of a single spacing is not accepted, and the cursor returns to where it stood.
  cursor = was;
  return false;
}

bool YlShBarRowDimensionIterator::atLast() const {
  // A copy takes the trial step, so the walk itself does not move.
  YlShBarRowDimensionIterator probe(*this);
  return !probe.next();
}

bool YlShBarRowDimensionIterator::atFirst() const {
  YlShBarRowDimensionIterator probe(*this);
  return !probe.previous();
}

// Without a valid gap both ends become -1. Inwards, an end that is not itself part of the range is
// left out: placements 4 and 9 of kinds 1 and -1 give 5 to 8.
void YlShBarRowDimensionIterator::currentRange(int& first, int& last, bool inwards) const {
  if (placements.length() < 2 || cursor < 0 || static_cast<unsigned>(cursor) + 1 >= placements.length()) {
    first = last = -1;
    return;
  }
  first = placements[cursor];
  last = placements[cursor + 1];
  if (!inwards) return;
  // A placement without a recorded kind counts as 0 and is not moved.
  auto kind = [&](OdInt32 at) { return static_cast<unsigned>(at) < placementKinds.length() ? placementKinds[at] : 0; };
  if (kind(cursor) == 1) ++first;
  if (kind(cursor + 1) == -1) --last;
}

bool YlShBarRowDimensionIterator::isEmpty() const { return placements.length() < 2; }

// Starts over from the first gap and steps forward, so the earlier position is lost. On failure
// the walk stays at the last gap it reached.
bool YlShBarRowDimensionIterator::goTo(int ordinal) {
  first();
  while (step < ordinal)
    if (!next()) return false;
  return true;
}

// Marks a gap with 1 when it spans fewer than two spacings or its own index is in segments,
// otherwise with 0. Placements {0, 1, 5} with no segments give 1 and 0.
void YlShBarRowDimensionIterator::markGaps() {
  gapKinds.clear();
  for (unsigned i = 0; i + 1 < placements.length(); ++i)
    gapKinds.append(placements[i + 1] - placements[i] < 2 || segments.contains(static_cast<OdInt32>(i)) ? 1 : 0);
}

// The value must lie strictly between two neighbouring lines: for {0, 4, 9}, 6 gives 4, 9 and
// index 1, while 4 itself fits nowhere. On false the outputs keep what they held, and the last
// parameter is not used.
bool YlShBarRowDimension::fitBetweenLines(const OdArray<OdInt32>& lines, int value, int& lower, int& upper, int& index,
                                          int&) const {
  for (unsigned i = 0; i + 1 < lines.length(); ++i)
    if (lines[i] < value && value < lines[i + 1]) {
      lower = lines[i];
      upper = lines[i + 1];
      index = static_cast<int>(i);
      return true;
    }
  return false;
}
