// The texts that dimension a built scheme: a length per straight segment, arc and measured bend, a radius
// text with its strokes or a mandrel-diameter mark per arc and rounded bend, and the length of each hook;
// and the per-text, per-mark and per-segment lists that keep the user's edits across rebuilds.
#include <cmath>
#include <memory>

#include "FreeLenData.h"
#include "MaskCodes.h"
#include "ObliqueDirections.h"
#include "SchemeAngles.h"
#include "SchemeSubRecords.h"
#include "SegmentTexts.h"
#include "UnitsAndInputs.h"
#include "YlRcBarSummary.h"
#include "YlRcBarVertex.h"

namespace {
constexpr double kHalfPi = 1.5707963267948966;
// The base plug-in's dimension texts, terminator included.
constexpr int kValueChars = 260;
// A mask expanded with its length codes (ExpandLengthCodes).
constexpr int kMaskTextChars = 300;

// The radius of the arc of that bulge over the chord, with the sign that puts its centre on the left of p1
// to p2 (the side of the centre of a counter-clockwise arc shorter than a half circle).
double SignedArcRadius(const OdGePoint3d& p1, const OdGePoint3d& p2, double bulge) {
  const double chord = p1.distanceTo(p2);
  const double radius = chord * (1.0 + bulge * bulge) / (4.0 * std::fabs(bulge));
  return (bulge > 0.0) == (std::fabs(bulge) <= 1.0) ? radius : -radius;
}

// The mandrel-diameter mark of the arc p1-p2 of that bulge; none for a straight segment.
std::unique_ptr<arcDiamData> DiameterMark(const OdGePoint3d& p1, const OdGePoint3d& p2, double bulge,
                                          double drawnDiameter, const OdGePoint2d& textSize, double gap,
                                          OdGePoint3d& position, OdGeVector3d& direction) {
  if (std::fabs(bulge) <= 1e-6) return nullptr;
  return MakeArcDiameterData(p1, p2, SignedArcRadius(p1, p2, bulge), drawnDiameter, textSize, gap, &position,
                             &direction);
}
}  // namespace

arcDiamData* YlRcBarSummary::getArcDiamDesc(const OdGePoint3d& p1, const OdGePoint3d& p2, double bulge,
                                            double drawnDiameter, const OdGePoint2d& textSize, double gap,
                                            OdGePoint3d& textPosition, OdGeVector3d& textDirection, int) {
  return DiameterMark(p1, p2, bulge, drawnDiameter, textSize, gap, textPosition, textDirection).release();
}

void YlRcBarSummary::computeDescriptionArc(const OdGePoint3d& p1, const OdGePoint3d& p2, double bulge, double radius,
                                           const char16_t* text, int) {
  arcPosition(p1, p2, bulge, radius, text, false);
}

void YlRcBarSummary::roundSegLength(const double& step, double& value) const {
  if (step > 1e-6) value = static_cast<long long>(value / step + 0.5) * step;
}

double YlRcBarSummary::barDiamDraw(UnitsAndInputs& units) const {
  return drawDiameter ? def2Scheme.scale() * barDiameter * units.getUnitFactor() : 0.0;
}

void YlRcBarSummary::computeDescription(bool roundArcs, bool bends, const OdArray<double>& lengths,
                                        const OdArray<double>& arcRadii, const OdArray<double>& bendRadii,
                                        double rounding) {
  UnitsAndInputs units;
  const double u = units.getUnitFactor();
  const double s = def2Scheme.scale();
  const unsigned n = vertices.size();
  unsigned first = 0, end = n > 0 ? n - 1 : 0, k = 0, needed = 2;
  // The hook texts: along the leg of each hook, the hook's shown length and the 0 of its bend.
  auto hookText = [&](unsigned leg, unsigned legEnd, unsigned bendEnd, unsigned at) {
    if (at + 1 >= lengths.size()) return;
    PlaceSegmentText(units, vertices[leg], vertices[legEnd], vertices[bendEnd], readingDirection,
                     lengths[at] + lengths[at + 1], textStyle, textGap, textColour, texts, textPositions,
                     textDirections, textColours, textStyles);
  };
  if (hasStartAnchor) {
    if (n >= 3) hookText(0, 1, 2, 0);
    first += 2;
    k += 2;
    needed += 2;
  }
  if (hasEndAnchor) {
    end = end >= 2 ? end - 2 : 0;
    needed += 2;
  }
  if (n < needed) return;
  // The segment's length as a dimension text; none for a segment the lengths do not reach.
  char16_t value[kValueChars];
  auto lengthText = [&](unsigned at) -> const char16_t* {
    if (at >= lengths.size()) return nullptr;
    double length = lengths[at];
    value[0] = u'\0';
    units.rozmerTextuKotyProNacteni(&length, value);
    value[kValueChars - 1] = u'\0';
    return value;
  };
  // The centre of the arc of that radius (stored units) over p1-p2, with cos(2 atan(bulge)).
  auto centreOf = [&](const OdGePoint3d& p1, const OdGePoint3d& p2, double bulge, double radius,
                      double halfAngleCosine) {
    OdGeVector3d q = OdGeVector3d::kZAxis.crossProduct(UnitOrZero(p2 - p1));
    if (bulge < 0.0) q = -q;
    const OdGePoint3d middle((p1.x + p2.x) / 2.0, (p1.y + p2.y) / 2.0, 0.0);
    return middle + q * (radius * halfAngleCosine * s * u);
  };
  // A radius text placed at p1 towards the centre, and the strokes of its mark when there is one.
  auto radiusText = [&](const OdGePoint3d& p1, const OdGePoint3d& p2, double bulge, double radius, double shown,
                        arcRoundData* mark, double halfAngleCosine) {
    char16_t text[kMaskTextChars];
    ExpandLengthCodes(units, text, radiusMask, shown);
    const OdGePoint3d centre = centreOf(p1, p2, bulge, radius, halfAngleCosine);
    const OdGePoint2d size = radiusPosition(centre, p1, p2, text);
    if (!mark) return;
    mark->firstPoint = p1;
    mark->secondPoint = p2;
    mark->targetPoint = centre;
    mark->minLength = size.x + 2.0 * textGap;
    mark->setLength(mark->minLength);
  };
  // A mandrel mark with its diameter text.
  auto diameterText = [&](double diameter, auto makeMark) {
    char16_t text[kMaskTextChars];
    ExpandLengthCodes(units, text, diameterMask, diameter);
    OdGePoint3d position;
    OdGeVector3d direction;
    std::unique_ptr<arcDiamData> mark(makeMark(measureText(text), position, direction));
    if (!mark) return;
    arcDiameterMarks.append(mark.release());
    appendText(text, position, direction);
  };

  unsigned a = 0, j = 0, b = 0, c = 0;
  double bendRadius = 0.0;
  for (unsigned l = first; l < end; ++l) {
    const OdGePoint3d& p1 = vertices[l];
    const OdGePoint3d& p2 = vertices[l + 1];
    const double bulge = bulges[l];
    const bool inner = first < l && l < end - 1;
    // cos(2 atan(bulge)), which an arc's or a bend's length text and its radius text both place by.
    double cosine = 0.0;
    bool cosineKnown = false;
    auto halfAngleCosine = [&] {
      if (!cosineKnown) {
        cosine = std::cos(2.0 * std::atan(bulge));
        cosineKnown = true;
      }
      return cosine;
    };
    std::unique_ptr<char16_t[]> freeText;
    auto segmentText = [&]() -> const char16_t* {
      if (freeLengthData) freeText = freeLengthData->rangeText(&units, 3, static_cast<int>(c));
      return freeText ? freeText.get() : nullptr;
    };
    switch (vertexFlags[l]) {
      case kStraight: {
        const char16_t* text = segmentText();
        if (!text) text = fromBaseDefinition ? u"lx" : lengthText(k);
        if (text) {
          if (windingSense == 2) {
            linearPosition(p1, p2, text, nullptr);
          } else {
            // Outside the bent shape: to the right of a counter-clockwise one.
            OdGeVector3d side = (p2 - p1).crossProduct(OdGeVector3d::kZAxis);
            if (windingSense == 0) side = -side;
            linearPosition(p1, p2, text, &side);
          }
        }
        ++k;
        if (inner) ++j;
        ++c;
        break;
      }
      case kArc: {
        const char16_t* text = segmentText();
        if (!text) text = lengthText(k);
        if (a < arcRadii.size()) {
          const double radius = arcRadii[a];
          if (text) computeDescriptionArc(p1, p2, bulge, radius * u, text, static_cast<int>(a));
          if (arcDescriptionType != 0) {
            const double drawn = barDiamDraw(units);
            diameterText(2.0 * radius - barDiameter, [&](const OdGePoint2d& size, OdGePoint3d& at, OdGeVector3d& dir) {
              return getArcDiamDesc(p1, p2, bulge, drawn, size, textGap, at, dir, static_cast<int>(a));
            });
          } else {
            radiusText(p1, p2, bulge, radius, radius, a < arcMarks.size() ? arcMarks[a] : nullptr, halfAngleCosine());
          }
        }
        ++k;
        ++a;
        if (inner) ++j;
        ++c;
        break;
      }
      case kBend: {
        if (j < bendRadii.size()) bendRadius = bendRadii[j];
        if (bends) {
          if (const char16_t* text = lengthText(k))
            arcPosition(p1, p2, bulge, bendRadius * u, text, false, halfAngleCosine());
          ++k;
        }
        if (roundArcs) {
          if (arcDescriptionType != 0) {
            double diameter = 2.0 * bendRadius - barDiameter;
            roundSegLength(rounding, diameter);
            const double drawn = barDiamDraw(units);
            diameterText(diameter, [&](const OdGePoint2d& size, OdGePoint3d& at, OdGeVector3d& dir) {
              return DiameterMark(p1, p2, bulge, drawn, size, textGap, at, dir).release();
            });
          } else {
            double shown = bendRadius;
            roundSegLength(rounding, shown);
            radiusText(p1, p2, bulge, bendRadius, shown, b < bendMarks.size() ? bendMarks[b] : nullptr,
                       halfAngleCosine());
          }
          ++b;
        }
        break;
      }
      default:
        break;
    }
  }
  if (hasEndAnchor && n >= 3) hookText(n - 1, n - 2, n - 3, k);
}

void YlRcBarSummary::arcRoundPrepare(bool roundArcs) {
  unsigned arcs = 0, roundedBends = 0;
  if (arcDescriptionType == 0) {
    for (OdInt32 flag : vertexFlags) {
      if (flag == kArc) ++arcs;
      if (flag == kBend) ++roundedBends;
    }
    if (!roundArcs) roundedBends = 0;
  }
  for (auto [list, count] : {std::pair{&arcMarks, arcs}, std::pair{&bendMarks, roundedBends}}) {
    if (list->size() == count) continue;
    for (arcRoundData* mark : *list) delete mark;
    list->clear();
    for (unsigned i = 0; i < count; ++i) list->append(new arcRoundData);
  }
}

void YlRcBarSummary::restoreSegParam() {
  const unsigned t = texts.size();
  if (textOffsets.size() != t) {
    for (OdGeMatrix3d* m : textOffsets) delete m;
    textOffsets.clear();
    for (unsigned i = 0; i < t; ++i) textOffsets.append(new OdGeMatrix3d);
  }
  if (textFlags.size() != t) {
    textFlags.clear();
    textFlags.resize(t, 0);
  }
}

void YlRcBarSummary::obliquePrepare() {
  const unsigned segments = vertices.isEmpty() ? 0 : vertices.size() - 1;
  if (obliqueDirections.size() != segments) {
    for (ObliqueSegmentData* record : obliqueDirections) delete record;
    obliqueDirections.clear();
    if (describeOblique)
      FindObliqueSegments(vertices, bulges, readingDirection, obliqueDirections, openStartCount > 0,
                          openEndCount > 0);
    else
      MakeDefaultObliqueData(static_cast<int>(segments), obliqueDirections);
  } else if (invalidFlags & kInvalidOblique) {
    // A direction the user changed: the segment is oblique to it unless it runs along or across it.
    for (unsigned i = 0; i < obliqueDirections.size(); ++i) {
      ObliqueSegmentData* record = obliqueDirections[i];
      if (!record || !(record->flags & 2)) continue;
      record->flags &= ~2;
      const OdGeVector3d e = vertices[i + 1] - vertices[i];
      const double x = std::fmod(e.angleTo(record->direction), kHalfPi);
      if (!(vertexFlags[i] & kStraight) || x < 0.01 || std::fabs(kHalfPi - x) < 0.01) {
        record->flags &= ~1;
      } else {
        record->flags |= 1;
        if (e.dotProduct(record->direction) < 0.0) record->direction = -record->direction;
      }
    }
  }
  if (freeLengthData)
    for (unsigned i = 0; i < obliqueDirections.size(); ++i)
      freeLengthData->setObliqueFlag(static_cast<int>(i), obliqueDirections[i] && (obliqueDirections[i]->flags & 1));
}
