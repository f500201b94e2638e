// The bars of the tangential commands: closed rings with a lap, or arcs with laps where a ring (or a
// sector arc) outgrows the longest bar, each placed at its ring with a reference into the field's cut.
#include <algorithm>
#include <cmath>
#include <memory>

#include "BarDialogParams.h"
#include "BarDialogUtils.h"
#include "BarModelSpace.h"
#include "BarPolylines.h"
#include "BarSheetRecords.h"
#include "CallFunctions.h"
#include "DbPolyline.h"
#include "DefinitionFactory.h"
#include "FieldDialogs.h"
#include "InsertRecords.h"
#include "PvReoDbObjectPointer.h"
#include "TZBarInsert.h"
#include "TZBarTangential.h"
#include "TZDataBar.h"
#include "TZDataConcrete.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcBarVertex.h"
#include "win/text.h"

// Plans and places the bars of the tangential rings, with layRings as the entry that turns the
// solved radii into either full rings or sector arcs. The two plan methods are const and only fill
// a list of RingBar entries; the two lay methods then create a definition and a reference for each
// entry. Every angle in a plan is relative to contactAngle, which the create methods add when they
// place a bar. Sector arcs also need the preview outlines in ringOutlines, so these must be drawn
// first. Both create methods finish in appendRingReference, which records what was made.
YLRC_KIT_HEAP_OPERATORS_DEFINE(YlRcBarDefinitionRing)

namespace {

constexpr int kNoFit = 5;
constexpr int32_t kTextLongestBarWithinLap = 6648;
constexpr int kFailed = -5001;
constexpr double kPi = 3.14159265358979323846;

// Corrects by one turn at most, so the sum passed in must lie between -2 pi and 4 pi. An angle of
// 7.0 becomes about 0.717, and -1.0 becomes about 5.283.
double Normalized(double angle) {
  if (angle >= 2.0 * kPi) angle -= 2.0 * kPi;
  if (angle < 0.0) angle += 2.0 * kPi;
  return angle;
}

// Results 1 and 2 both mean the bar can be used; 0 and negative codes mean failure. The difference
// between 1 and 2 matters only in appendRingReference.
bool Made(int result) { return result == 1 || result == 2; }

}  // namespace

// Cuts each ring into n equal pieces, with n taken from the outermost ring and kept for the
// others, then joins pieces where a smaller ring lets several fit into one bar. Returns 0 with the
// bars appended, kRetryWhole when no ring needs cutting, or kNoFit.
int TZBarTangential::planFullRings(std::vector<double> radii, std::vector<RingBar>& bars) const {
  const TangentialLayingData& t = *tangentialRecord;
  const double s = viewScale();
  const double lap = t.minOverlap * s;
  const double maximum = t.maxLength * s;
  if (radii.empty()) return 0;
  // The radii may come in either order, depending on the laying. The outermost ring must be first,
  // because it sets the piece count and the stagger unit.
  if (radii.back() > radii.front()) std::reverse(radii.begin(), radii.end());
  const double r0 = radii.front();
  const double usable = maximum - lap;
  // A longest bar not above the lap cuts no piece.
  if (!(usable > 0.0)) return kNoFit;
  const double c0 = 2.0 * kPi * r0;
  if (c0 <= usable) return kRetryWhole;
  // Each piece gives one lap away to its neighbour, so only usable counts towards the
  // circumference. With a longest bar of 12000, a lap of 500 and a radius of 3000, 18850 / 11500
  // gives 2 pieces of about 9925 each.
  const int n = static_cast<int>(std::ceil(c0 / usable));
  const int stagger = t.minCount;
  // The stagger is a fraction of the outermost ring's piece angle and is used as the same angle on
  // all rings. A stagger of 1 moves every second ring by half a piece; 2 moves the rings by 0, 1
  // and 2 thirds in turn.
  const double unit = ((c0 / n + lap) / r0) / (stagger + 1);
  for (size_t ring = 0; ring < radii.size(); ++ring) {
    const double r = radii[ring];
    const double length = 2.0 * kPi * r / n + lap;
    const double pieceAngle = length / r, lapAngle = lap / r;
    double shift = 0.0;
    if (stagger == 1 && ring % 2 == 1) shift = unit;
    if (stagger == 2) shift = static_cast<double>(ring % 3) * unit;
    std::vector<double> starts;
    // Starting half a lap early centres the first lap on the contact direction. Successive starts
    // are one piece less one lap apart.
    for (int k = 0; k < n; ++k) starts.push_back(-lapAngle / 2.0 + k * (pieceAngle - lapAngle) + shift);
    const int h = static_cast<int>((maximum - lap) / (length - lap));
    // The number of whole pieces a longest bar holds. Joining them saves l - 1 laps, so the joined
    // bar stays within the maximum. In the example above, a ring of radius 1000 has pieces of
    // about 3642, which gives l = 3.
    const int l = static_cast<int>(maximum / length);
    if (h < 2 || l < 2) {
      for (int k = 0; k < n; ++k) bars.push_back({r, length, starts[k], false, RingBar::kNoAnswer});
      continue;
    }
    const double joined = length * l - (l - 1) * lap;
    // When one bar takes in all n pieces there is no starts[l] to read, and no second bar to step
    // to.
    const double step = l < n ? starts[l] - starts[0] : 0.0;
    double start = starts[0];
    double covered = joined - lap;
    double remaining = 2.0 * kPi * r - joined;
    std::vector<RingBar> ringBars;
    // Before each pass, covered already includes the bar about to be added. With n = 4 and l = 2
    // the loop adds two bars, and the closing piece below comes out exactly one lap long, which
    // createRingArc leaves out.
    while (remaining > -lap) {
      ringBars.push_back({r, joined, start, false, RingBar::kNoAnswer});
      start += step;
      covered += joined - lap;
      remaining = 2.0 * kPi * r - covered;
    }
    // Taking joined back out of covered leaves what the added bars really cover, so this is the
    // rest of the circumference plus one lap. If the loop added nothing, it is the whole
    // circumference plus a lap.
    ringBars.push_back({r, 2.0 * kPi * r - (covered - joined), start, false, RingBar::kNoAnswer});
    // A ring that needs just one bar becomes a closed ring, unless create asks for arcs. It
    // carries its own answer of 1 instead of kNoAnswer.
    if (ringBars.size() == 1 && !t.create) {
      ringBars[0].closed = true;
      ringBars[0].answer = 1;
    }
    bars.insert(bars.end(), ringBars.begin(), ringBars.end());
  }
  return 0;
}

// Works like planFullRings on an open arc: n pieces share n - 1 laps, and shifted rings get a
// short piece at each end. The longer of the two outlines decides whether cutting is needed, so
// the order of the outlines does not matter.
int TZBarTangential::planSectorArcs(std::vector<double> radii, double firstOutline, double lastOutline,
                                    std::vector<RingBar>& bars) const {
  const TangentialLayingData& t = *tangentialRecord;
  const double s = viewScale();
  const double lap = t.minOverlap * s;
  const double maximum = t.maxLength * s;
  if (radii.empty()) return 0;
  if (radii.back() > radii.front()) std::reverse(radii.begin(), radii.end());
  const double r0 = radii.front();
  const double cover1 = placeRecord ? placeRecord->extraCover1 : 0.0;
  const double cover2 = placeRecord ? placeRecord->extraCover2 : 0.0;
  const double lmax = std::max(firstOutline, lastOutline);
  const double startDistance = (reversed ? cover2 : cover1) * s;
  const double endDistance = (reversed ? cover1 : cover2) * s;
  const double sectorAngle = lmax / r0, startOffset = startDistance / r0;
  if (lmax <= maximum) return kRetryWhole;
  if (!(maximum - lap > 0.0)) return kNoFit;
  // The last piece has no neighbour to lap with, hence one lap off the length. An arc of 20000
  // with a longest bar of 12000 and a lap of 500 gives 19500 / 11500, so 2 pieces.
  const int n = static_cast<int>(std::ceil((lmax - lap) / (maximum - lap)));
  const int stagger = t.minCount;
  int counter = 1;
  for (size_t ring = 0; ring < radii.size(); ++ring) {
    const double r = radii[ring];
    const double arc = sectorAngle * r - startDistance - endDistance;
    const double piece = (arc - lap) / n + lap;
    std::vector<double> starts, lengths;
    for (int k = 0; k < n; ++k) {
      starts.push_back(startOffset + k * (piece - lap) / r);
      lengths.push_back(piece);
    }
    // The outermost ring is never shifted. From the next ring on, counter runs through shifted and
    // unshifted rings: 1, 0, 1 for a stagger of 1, and 1, 2, 0 for the other values.
    if (stagger != 0 && ring > 0) {
      const double base = ((arc - n * lap) / n + lap / 2.0) / r;
      const double unit = base / (stagger + 1);
      const double lapAngle = lap / r;
      double shift = 0.0, closing = 0.0;
      if (stagger == 1) {
        if (counter == 1) shift = unit;
        counter = counter == 1 ? 0 : 1;
        closing = r * (shift + lapAngle);
      } else {
        if (counter == 1) {
          shift = unit;
          closing = r * (2.0 * unit + lapAngle);
          counter = 2;
        } else if (counter == 2) {
          shift = 2.0 * unit;
          closing = r * (unit + lapAngle);
          counter = 0;
        } else {
          counter = 1;
        }
      }
      if (shift != 0.0) {
        // An open arc cannot simply be turned as a ring can, since its start would be left bare. A
        // short piece fills the gap up to the shifted pieces and the closing piece ends the arc.
        lengths[0] = r * (shift + lapAngle);
        lengths.push_back(closing);
        // The first start is doubled so that the short piece keeps the original one while all the
        // later starts move by the shift. Starts and lengths then both hold n + 1 entries.
        starts.insert(starts.begin(), starts[0]);
        for (size_t k = 1; k < starts.size(); ++k) starts[k] += shift;
      }
    }
    size_t k = 0;
    while (k < lengths.size()) {
      // Neighbours are joined in pairs only, and the joined bar saves one lap. With a maximum of
      // 12000 and a lap of 500, 3000 and 6000 become one bar of 8500, while 6000 and 6500 stay
      // apart because 12000 is not below the maximum.
      if (k + 1 < lengths.size() && lengths[k] + lengths[k + 1] - lap < maximum) {
        bars.push_back({r, lengths[k] + lengths[k + 1] - lap, starts[k], false, RingBar::kNoAnswer});
        k += 2;
      } else {
        bars.push_back({r, lengths[k], starts[k], false, RingBar::kNoAnswer});
        k += 1;
      }
    }
  }
  return 0;
}

int TZBarTangential::layRings(int32_t answer) {
  const std::vector<double> radii = ringRadii();
  return segmentMode ? laySectorArcs(radii) : layFullRings(radii, answer);
}

int TZBarTangential::layFullRings(const std::vector<double>& radii, int32_t answer) {
  TangentialLayingData& t = *tangentialRecord;
  const double lap = t.minOverlap * viewScale();
  int32_t slot = answer;
  // One arc per ring runs once round plus a lap, starting half a lap early so that the lap is
  // centred on the contact direction.
  if (t.unlimited && t.create) {
    for (double r : radii) createRingArc(r, 2.0 * kPi * r + lap, -lap / (2.0 * r), &slot);
    return 0;
  }
  if (t.unlimited) {
    // Spreads the laps of successive rings evenly: a minCount of 2 gives 0, 120 and 240 degrees,
    // then 0 again. A minCount of 0 gives a full turn, which is reduced to no step at all.
    double step = 2.0 * kPi / (t.minCount + 1);
    if (step >= 2.0 * kPi) step -= 2.0 * kPi;
    int i = 0;
    for (double r : radii) {
      if (!Made(createClosedRing(r, step * i, &slot))) return kNoFit;
      i = i == t.minCount ? 0 : i + 1;
    }
    return 0;
  }
  std::vector<RingBar> bars;
  const int planned = planFullRings(radii, bars);
  if (planned == kRetryWhole) {
    // The flag must be set before the call, since the unlimited branches return before any
    // planning; without it the two methods would call each other without end. It stays set in the
    // record afterwards.
    t.unlimited = 1;
    return layRings(1);
  }
  if (planned == kNoFit) CallMsgBoxById(kTextLongestBarWithinLap, 48);
  if (planned != 0) return planned;
  for (const RingBar& bar : bars) {
    int32_t one = bar.answer;
    const int made = bar.closed ? createClosedRing(bar.radius, bar.start, &one)
                                : createRingArc(bar.radius, bar.length, bar.start, nullptr);
    if (!Made(made)) return kNoFit;
  }
  return 0;
}

int TZBarTangential::laySectorArcs(const std::vector<double>& radii) {
  TangentialLayingData& t = *tangentialRecord;
  // The arc lengths are measured on the preview outlines, so nothing can be laid before they are
  // drawn. Outline i must belong to radius i.
  if (ringOutlines.isEmpty()) return kNoFit;
  auto outlineLength = [this](unsigned index) {
    double length = 0.0;
    if (index >= ringOutlines.length()) return length;
    PvReoDbObjectPointer<OdDbPolyline> outline(ringOutlines[index], OdDb::kForRead);
    if (outline.openStatus() == eOk) PolylineLength(outline.object(), length);
    return length;
  };
  if (t.unlimited) {
    for (size_t i = 0; i < radii.size(); ++i) {
      if (i >= ringOutlines.length()) break;
      const OdDbObjectId id = ringOutlines[static_cast<unsigned>(i)];
      double length = 0.0;
      {
        PvReoDbObjectPointer<OdDbPolyline> outline(id, OdDb::kForRead);
        if (outline.openStatus() != eOk) continue;
        PolylineLength(outline.object(), length);
      }
      // The contact angle is that of the last preview outline drawn; the covers trim each ring by a
      // length, not an angle, so each arc starts where its own outline does.
      double own = contactAngle;
      outlineStartAngle(id, own);
      // createRingArc adds contactAngle again, so it is taken off here and the bar lands at its
      // own angle. If the outline gives no angle, own still equals contactAngle and the offset is
      // 0.
      if (!Made(createRingArc(radii[i], length, own - contactAngle, nullptr))) return kNoFit;
    }
    return 0;
  }
  std::vector<RingBar> bars;
  const int planned = planSectorArcs(radii, outlineLength(0), outlineLength(ringOutlines.length() - 1), bars);
  if (planned == kRetryWhole) {
    t.unlimited = 1;
    return layRings(1);
  }
  if (planned == kNoFit) CallMsgBoxById(kTextLongestBarWithinLap, 48);
  if (planned != 0) return planned;
  for (const RingBar& bar : bars)
    if (!Made(createRingArc(bar.radius, bar.length, bar.start, nullptr))) return kNoFit;
  return 0;
}

// Makes a ring definition and places it about the centre. Returns 0 if no definition was made,
// otherwise the result of the definition or kFailed from the reference.
int TZBarTangential::createClosedRing(double radius, double angle, int32_t* answer) {
  const TangentialLayingData& t = *tangentialRecord;
  int32_t mark = OfferedMark();
  std::u16string markText = win::format(u"%d", mark);
  const double s = viewScale() != 0.0 ? viewScale() : 1.0;
  const double diameter = StoredLength(unitsAndInputs, t.diameter);
  const double rounding = StoredLength(unitsAndInputs, 0.05);
  const double ringDiameter = StoredLength(unitsAndInputs, 2.0 * radius / s);
  const std::u16string steel = FixedText(t.steelClass, 50) + u"," + FixedText(t.secondSteelClass, 50);
  const double ringAngle = 2.0 * kPi + t.minOverlap / radius;
  // Must live until the definition is built, because settings may point to it.
  const TZDataBar defaults;
  const TZDataBar* settings = CallGetDataBar();
  if (!settings) settings = &defaults;
  auto* ring = new YlRcBarDefinitionRing(
      ringDiameter, OdGeMatrix3d::kIdentity, 0.0, ringAngle, static_cast<TZBar::TzCoverDirType>(-1),
      static_cast<TZBar::TzCoverDirType>(-1), nullptr, nullptr, 0.0, 0.0, diameter, steel.c_str(), rounding,
      markText.c_str(), 35, 1, true, RoundTypeFromDialog(-1), RoundAnchorTypeFromDialog(true, true), u"TT12",
      settings->BarTo20Loop, settings->BarUp20Loop);
  OdGeMatrix3d matrix;
  const int result = AppendBarDefinition(ring, mark, &mark, answer, answer, answer, &matrix, true, false, false);
  if (!Made(result)) return 0;
  // The append can hand back another mark than the one offered, and the definition is looked up by
  // this text.
  markText = win::format(u"%d", mark);
  newDefinitionId = OdDbObjectId();
  if (GetBarDefinitionIdByName(markText.c_str(), newDefinitionId) != 0 || newDefinitionId.isNull()) return result;
  const YlRcCoverArray covers = DefinitionCovers(newDefinitionId);

  const double x = Normalized(angle - t.minOverlap / (2.0 * radius) + contactAngle);
  const OdGeVector3d normal = activeNormal();
  const OdGeVector3d xAxis = (-activeXAxis()).rotateBy(x, normal);
  const OdGeVector3d yAxis = activeYAxis().rotateBy(x, normal);
  // Attaching takes over the reference count that the new object starts with; a plain assignment
  // would add a second one and the object would never be freed.
  YlRcBarReferencePtr reference(
      new YlRcBarReference(centre, xAxis, yAxis, normal, elementCutId, newDefinitionId, covers, viewScale()),
      kOdRxObjAttach);
  return appendRingReference(reference.get(), 1.0, result);
}

// Shared last step of both create methods. The layer and the transformation into the cut are
// applied before the reference is appended, and a failed append erases it again.
int TZBarTangential::appendRingReference(YlRcBarReference* reference, double scale, int result) {
  if (!barLayerId.isNull()) reference->setLayer(barLayerId, true);
  reference->transformByMatrix(viewToCut, scale);
  // Cleared so that the id of the previous ring cannot pass for a successful append.
  newReferenceId = OdDbObjectId();
  if (reference->appendBarReference(reference, newReferenceId) != 0 || newReferenceId.isNull()) {
    reference->erase(true);
    return kFailed;
  }
  createdReferences.append(newReferenceId);
  // Only result 1 puts the definition on the list that setRadArcData works through; with result 2
  // just the reference is recorded.
  if (result == 1) createdDefinitions.append(newDefinitionId);
  return result;
}

// Builds the arc in its own flat frame, in stored units, starting at the origin with the centre at
// (0, big), then places that start on the ring. The length sets the angle, so a length beyond the
// circumference runs into a lap.
int TZBarTangential::createRingArc(double radius, double length, double startAngle, int32_t* answer) {
  const TangentialLayingData& t = *tangentialRecord;
  const double lap = t.minOverlap * viewScale();
  // A piece hardly longer than its lap covers nothing new. It counts as made, so that the callers
  // carry on with the next bar.
  if (length <= lap || std::fabs(length - lap) < t.diameter) return 1;
  int32_t mark = OfferedMark();
  const double u = unitsAndInputs.getUnitFactor() != 0.0 ? unitsAndInputs.getUnitFactor() : 1.0;
  const double s = viewScale() != 0.0 ? viewScale() : 1.0;
  const double big = radius / u / s;
  const double arcAngle = length / u / s / big;
  const OdGePoint3d arcCentre(0.0, big, 0.0);
  // Three points define one arc, but not a full circle, whose ends coincide. A near full turn is
  // therefore split into two arcs over five points.
  const int steps = arcAngle >= 2.0 * kPi - 0.01 ? 4 : 2;
  OdGePoint3dArray points;
  points.append(OdGePoint3d::kOrigin);
  OdGeVector3d spoke(0.0, -big, 0.0);
  for (int i = 0; i < steps; ++i) {
    spoke.rotateBy(arcAngle / steps, OdGeVector3d::kZAxis);
    points.append(arcCentre + spoke);
  }
  const OdGeVector3d toSecond = points[1] - OdGePoint3d::kOrigin;
  // The angle from the tangent at the start to the first chord, which is half the angle of the
  // first step. A half circle has steps of 90 degrees, so this is 45 degrees.
  const double directionAngle = std::atan2(toSecond.y, toSecond.x);
  YlRcBarVertexArray vertices;
  for (unsigned i = 0; i < points.length(); ++i) {
    // Marks the first vertex of each three-point arc: vertex 0 of three, or vertices 0 and 2 of
    // five.
    const bool arcStart = (i == 0 || i == 2) && i + 2 < points.length();
    vertices.append(new YlRcBarVertex(points[i], points[i] - arcCentre, 0.0, arcStart));
  }
  YlRcBarAnchor start(OdGeVector3d::kIdentity, 0, 0.0, 0.0, 0.0, 0.0);
  YlRcBarAnchor end(OdGeVector3d::kIdentity, 0, 0.0, 0.0, 0.0, 0.0);
  TZDataConcrete concrete;
  CallGetConcreteSettings(concrete);
  OdGeVector3d coverStart = -OdGeVector3d::kXAxis, coverEnd = OdGeVector3d::kXAxis;
  const std::u16string steel = FixedText(t.steelClass, 50) + u"," + FixedText(t.secondSteelClass, 50);
  int32_t roundType = RoundTypeFromDialog(-1), anchorRoundType = RoundAnchorTypeFromDialog(true, true);
  const int result = CreateBarDefinition(mark, &mark, &vertices, &coverStart, &coverEnd, &start, &end, 0.0, 0.0,
                                         StoredLength(unitsAndInputs, t.diameter), steel.c_str(), 0.05, 0.05, 0.05,
                                         0, -1, true, false, u"TT6", -1.0, -1.0, 0, answer, answer, &roundType,
                                         &anchorRoundType, true, false, false);
  if (!Made(result)) return 0;
  const std::u16string markText = win::format(u"%d", mark);
  newDefinitionId = OdDbObjectId();
  if (GetBarDefinitionIdByName(markText.c_str(), newDefinitionId) != 0 || newDefinitionId.isNull()) return result;
  const YlRcCoverArray covers = DefinitionCovers(newDefinitionId);

  const double x = Normalized(startAngle + contactAngle);
  const OdGeVector3d normal = activeNormal();
  OdGeVector3d xAxis = activeXAxis().rotateBy(x, normal);
  OdGeVector3d yAxis = activeYAxis().rotateBy(x, normal);
  // Has to be taken while xAxis still points from the centre to the start of the bar; the turns
  // below change it.
  const OdGePoint3d at = centre + xAxis.normal() * radius;
  // A quarter turn leads from the spoke to the tangent, and directionAngle from there to the first
  // chord. For a half circle that makes 135 degrees in all.
  xAxis.rotateBy(kPi / 2.0 + directionAngle, normal);
  yAxis.rotateBy(kPi / 2.0 + directionAngle, normal);
  YlRcBarReferencePtr reference(
      new YlRcBarReference(at, xAxis, yAxis, normal, elementCutId, newDefinitionId, covers, 1.0), kOdRxObjAttach);
  return appendRingReference(reference.get(), 0.0, result);
}

// Reaches only the definitions recorded with result 1, so it has an effect only after the rings
// have been laid.
void TZBarTangential::setRadArcData(const BarDialogParams* record) {
  ApplyBarDialogRounding(unitsAndInputs, record, createdDefinitions);
}
