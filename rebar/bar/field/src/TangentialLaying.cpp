// Where the rings of a tangential laying lie: the two solves (one spacing, or distance groups fitted
// into the annulus), the radius list, the preview outlines, the row dialog's recalculation and the
// re-pick of the two radii.
#include <algorithm>
#include <cmath>

#include "BarGeometry.h"
#include "BarInputJigs.h"
#include "BarModelSpace.h"
#include "BarPolylines.h"
#include "BarSheetRecords.h"
#include "CKladeniData.h"
#include "CallFunctions.h"
#include "DrawingHelpers.h"
#include "InsertRecords.h"
#include "OvEd.h"
#include "PvReoDbObjectPointer.h"
#include "TZBarRowInsert.h"
#include "TZBarTangential.h"
#include "YlRcKeywordArray.h"

namespace {

// Solves where the rings lie between innerRadius and outerRadius and shows them as preview
// outlines. getRowSetting drives a recalculation: it solves by one spacing or by distance groups,
// redraws the outlines and brings the second record back to its stored scale. ringRadii derives
// the radii from the solved records. Drawing a sector outline also sets contactAngle and reversed,
// which outlineStartAngle and the placing of the bars rely on, so the outlines must be drawn
// before bars are laid.
constexpr int kDone = 5100;
constexpr int kNone = 5000;
constexpr int kFailed = -5001;
constexpr int kNoFit = 5;
constexpr int kBackToDialog = 353;
constexpr double kPi = 3.14159265358979323846;

// Gives the angle from one vector to the other, counter-clockwise about the normal, from 0 up to a
// full turn. The two vectors need no unit length, as both arguments of atan2 grow with them alike.
// From X to -Y about Z, atan2 gives -90 degrees and the result is 270.
double AngleAbout(const OdGeVector3d& from, const OdGeVector3d& to, const OdGeVector3d& normal) {
  double a = std::atan2(from.crossProduct(to).dotProduct(normal.normal()), from.dotProduct(to));
  return a < 0.0 ? a + 2.0 * kPi : a;
}

}  // namespace

// Lengths are solved at drawing scale, except for style 3, where the record stays as it is and the
// path length is divided by the scale instead. Only first is scaled back here; getRowSetting does
// that for second after drawing.
int TZBarTangential::solveEvenLaying(CKladeniData* first, CKladeniData* second) {
  if (!first || !second) return kNoFit;
  const double s = viewScale();
  const bool perMetre = first->style == 3;
  if (!perMetre) first->scaleLengths(s);
  double length = 0.0;
  if (!layingPath.isNull()) PolylineLength(layingPath.get(), length);
  first->length = perMetre && s != 0.0 ? length / s : length;
  // The rings need the solved record only: the ring radii follow from it, not from bar positions (the
  // field's edges would be offsets of the radial first bar through a point on itself).
  const int result = first->solveLaying(*second, false) == 1 ? 0 : kNoFit;
  if (!perMetre && s != 0.0) first->scaleLengths(1.0 / s);
  return result;
}

// Here spacing holds the number of distance groups, not a length. Style 0 fits the groups to the
// annulus, while other styles keep the count already in the record; fewer than two bars give
// kNoFit.
int TZBarTangential::solveGroupLaying(CKladeniData* first, CKladeniData* second) {
  if (!first || !second || !tangentialRecord) return kNoFit;
  // Groups without a positive last distance would never fill the annulus.
  const TangentialLayingData& t = *tangentialRecord;
  const int groups = static_cast<int>(t.spacing);
  if (groups < 1 || !t.distances || !t.distanceCounts || !(t.distances[groups - 1] > 0.0)) {
    CallMsgBoxById(5202, 48);
    return kBackToDialog;
  }
  const double s = viewScale();
  first->scaleLengths(s);
  if (first->style == 0) fitDistanceGroups(first, second);
  int result = kNoFit;
  if (first->countBars >= 2.0) {
    const double half = first->diameter / 2.0 * s;
    first->firstCover = first->firstDistance - half;
    first->lastCover = first->lastDistance - half;
    *second = *first;
    result = 0;
  }
  if (s != 0.0) first->scaleLengths(1.0 / s);
  return result;
}

// Walks outwards from the inner radius, cutting the group counts where the annulus ends or raising
// the last one until it is full. The counts are changed in tangentialRecord itself. The caller
// must have checked the arrays and the last distance, since the filling loop ends only with a
// positive one.
int TZBarTangential::fitDistanceGroups(CKladeniData* first, CKladeniData*) {
  TangentialLayingData& t = *tangentialRecord;
  const double s = viewScale();
  first->countBars = 0.0;
  double position = innerRadius;
  // The walk always starts inside, even when the distances count from the outer edge. Only the
  // width of the annulus matters for the fit, so the offset of the chosen side is enough, and
  // ringRadii does the mirroring.
  const double offset = (t.distanceSide ? t.lastAxis : t.firstAxis) * s;
  first->firstDistance = offset;
  if (outerRadius > innerRadius + offset) {
    first->countBars = 1.0;
    position = innerRadius + offset;
  }
  const int groups = std::max(0, static_cast<int>(t.spacing));
  bool fitted = true;
  for (int g = 0; g < groups && fitted; ++g) {
    const double distance = t.distances[g] * s;
    const int32_t count = t.distanceCounts[g];
    for (int32_t k = 0; k < count; ++k) {
      // A bar exactly on the outer radius does not fit. With radii 1000 and 2000, an offset of 50
      // and groups of 3 x 200 and 3 x 150, the bars reach 1950; the next would be at 2100, so the
      // last count drops to 2.
      if (!(position + distance < outerRadius)) {
        t.distanceCounts[g] = k;
        for (int later = g + 1; later < groups; ++later) t.distanceCounts[later] = 0;
        fitted = false;
        break;
      }
      first->countBars += 1.0;
      position += distance;
    }
  }
  if (fitted && groups > 0) {
    const double distance = t.distances[groups - 1] * s;
    // If all groups fit, the last distance repeats into the remaining space. Groups of 2 x 200 and
    // 1 x 100 in the same annulus end at 1550, and four more bars bring the last count to 5.
    while (outerRadius > position + distance) {
      ++t.distanceCounts[groups - 1];
      first->countBars += 1.0;
      position += distance;
    }
  }
  first->lastDistance = outerRadius - position;
  first->length = outerRadius - innerRadius;
  return kDone;
}

// Even layings come back from the inside out. Group layings start at the side their distances
// count from, so they run inwards when distanceSide is set. Missing records give an empty list.
std::vector<double> TZBarTangential::ringRadii() const {
  std::vector<double> radii;
  if (!layingRecord2 || !tangentialRecord) return radii;
  const CKladeniData& l = *layingRecord2;
  const TangentialLayingData& t = *tangentialRecord;
  const double s = viewScale();
  if (evenLaying()) {
    const int count = static_cast<int>(l.countBars);
    double r = outerRadius;
    for (int k = 0; k < count; ++k) {
      double step = l.cenDistance;
      if (k == 0)
        step = l.lastDistance;
      else if (k == count - 1)
        step = l.firstSpacing;
      else if (k == 1)
        step = count < 4 ? l.firstSpacing : l.lastSpacing;
      r -= step * s;
      radii.push_back(r);
    }
    // The steps were taken from the outer edge inwards. Turning the list round matches the order
    // in which drawRingOutlines draws an even laying, and the sector arcs pair radii and outlines
    // by index.
    std::reverse(radii.begin(), radii.end());
    return radii;
  }
  const bool outside = t.distanceSide != 0;
  // With an outer radius of 2000, a first distance of 50 and one group of 2 x 200 counted from
  // outside, the radii are 1950, 1750 and 1550.
  double r = outside ? outerRadius - l.firstDistance * s : innerRadius + l.firstDistance * s;
  radii.push_back(r);
  const int groups = std::max(0, static_cast<int>(t.spacing));
  for (int g = 0; g < groups && t.distances && t.distanceCounts; ++g)
    for (int32_t k = 0; k < t.distanceCounts[g]; ++k) {
      r += outside ? -t.distances[g] * s : t.distances[g] * s;
      radii.push_back(r);
    }
  return radii;
}

int TZBarTangential::drawRingOutlines(CKladeniData* second) {
  // The previous preview is erased first, so repeated recalculations do not pile up outlines and
  // the ids again start at the first ring.
  for (const OdDbObjectId& id : ringOutlines) EraseObjectById(id, true);
  ringOutlines.clear();
  if (evenLaying()) {
    if (second) {
      // A style 3 record was solved in unscaled lengths and is scaled here; the others are still
      // at drawing scale at this point of getRowSetting.
      const double s = second->style == 3 ? viewScale() : 1.0;
      const int count = static_cast<int>(second->countBars);
      double r = innerRadius;
      for (int i = 0; i < count; ++i) {
        double step = second->cenDistance;
        if (i == 0)
          step = second->firstDistance;
        else if (i == 1)
          step = second->firstSpacing;
        else if (i == count - 1)
          step = second->lastSpacing;
        r += step * s;
        drawRingOutline(r);
      }
    }
  } else {
    for (double r : ringRadii()) drawRingOutline(r);
  }
  ovedUpdateDisplay();
  return 1;
}

// Draws a full circle, or in segment mode the first element outline moved to the radius and
// shortened by the covers. Any failure returns without adding an id.
void TZBarTangential::drawRingOutline(double radius) {
  OdDbPolylinePtr outline;
  const OdGeVector3d normal = activeNormal();
  if (!segmentMode) {
    const OdGeVector3d x = activeXAxis().normal();
    OdGePoint3dArray points;
    points.append(centre + x * radius);
    points.append(centre - x * radius);
    OdGeDoubleArray bulges;
    // A bulge is the tangent of a quarter of the arc's angle, so 1 stands for a half circle. The
    // second bulge takes effect only once the polyline is closed.
    bulges.append(1.0);
    bulges.append(1.0);
    if (MakePolylineFromPoints(points, &bulges, normal, outline) != 0 || outline.isNull()) return;
    outline->setClosed(true);
  } else {
    if (outlineIds.isEmpty()) return;
    OdGePoint3dArray points;
    OdGeDoubleArray bulges;
    {
      PvReoDbObjectPointer<OdDbPolyline> arc(outlineIds[0], OdDb::kForRead, true);
      if (arc.openStatus() != eOk) return;
      for (unsigned i = 0; i < arc.object()->numVerts(); ++i) {
        OdGePoint3d p;
        arc.object()->getPointAt(i, p);
        OdGeVector3d v = p - centre;
        if (v.isZeroLength()) return;
        // Each vertex moves along its own spoke, so the angle between vertices stays the same and
        // the bulges can be copied unchanged. A vertex on the centre has no spoke, which ends the
        // drawing.
        points.append(centre + v.normal() * radius);
        bulges.append(arc.object()->getBulgeAt(i));
      }
    }
    if (points.length() < 2) return;
    OdDbPolylinePtr moved;
    if (MakePolylineFromPoints(points, &bulges, normal, moved) != 0 || moved.isNull()) return;
    double length = 0.0;
    PolylineLength(moved.get(), length);
    const double s = viewScale();
    const double cover1 = placeRecord ? placeRecord->extraCover1 * s : 0.0;
    const double cover2 = placeRecord ? placeRecord->extraCover2 * s : 0.0;
    OdGePoint3d from, to;
    // The covers are lengths along the moved arc, so the same cover takes a larger angle off a
    // small ring than off a large one.
    if (moved->getPointAtDist(cover1, from) != eOk || moved->getPointAtDist(length - cover2, to) != eOk) return;
    points[0] = from;
    points[points.length() - 1] = to;
    const OdGeVector3d x = activeXAxis();
    const double startAngle = AngleAbout(x, from - centre, normal);
    const double endAngle = AngleAbout(x, to - centre, normal);
    double direction = startAngle + kPi / 2.0;
    // A negative bulge runs clockwise. Bars are laid counter-clockwise, so the end of such an
    // outline becomes the contact angle, and the tangent at its start points the other way.
    if (bulges[0] < 0.0) {
      contactAngle = endAngle;
      reversed = 1;
      direction = startAngle - kPi / 2.0;
    } else {
      contactAngle = startAngle;
    }
    double bulge = bulges[0];
    // Trimming has reduced the angle of the arc, so the copied bulge would now curve too much and
    // must be worked out again.
    BulgeFromArcPoints(points[0], points[points.length() - 1], centre, direction, bulge, true);
    bulges[0] = bulge;
    if (MakePolylineFromPoints(points, &bulges, normal, outline) != 0 || outline.isNull()) return;
  }
  outline->setConstantWidth(outlineWidth);
  if (!barLayerId.isNull()) outline->setLayer(barLayerId, true);
  OdDbObjectId id;
  if (AppendEntityToSpace(outline.get(), id, u"*Model_Space", 1) == kAppendOk && !id.isNull()) ringOutlines.append(id);
}

// Reads the angle at which a bar on this outline begins. For a reversed outline that is its last
// vertex. On failure the angle is left untouched, which lets the caller preset a fallback.
bool TZBarTangential::outlineStartAngle(OdDbObjectId outlineId, double& angle) const {
  PvReoDbObjectPointer<OdDbPolyline> outline(outlineId, OdDb::kForRead);
  if (outline.openStatus() != eOk || outline.object()->numVerts() < 2) return false;
  OdGePoint3d start;
  outline.object()->getPointAt(reversed ? outline.object()->numVerts() - 1 : 0, start);
  if (start.isEqualTo(centre)) return false;
  angle = AngleAbout(activeXAxis(), start - centre, activeNormal());
  return true;
}

int TZBarTangential::getRowSetting(CKladeniData* first, CKladeniData* second) {
  if (!first || !second) return kNoFit;
  int result = 0;
  if (evenLaying()) {
    // The open row dialog holds the diameter in drawing units; the spacing check reads the record's as
    // stored. Taken as it stands, 8 mm would count as 8 m and every spacing would be below the minimum.
    {
      const StoredDiameter stored(*first);
      TZBarRowInsert rows;
      result = rows.confirmBarSpacing(second->cenDistance, *first, 1);
    }
    if (result == 0) result = solveEvenLaying(first, second);
  } else {
    result = solveGroupLaying(first, second);
  }
  // The outlines are drawn before second is scaled back, because drawRingOutlines expects the
  // lengths as the solve left them. After a failed solve the earlier preview stays.
  if (result == 0) drawRingOutlines(second);
  if (first->style != 3 && viewScale() != 0.0) second->scaleLengths(1.0 / viewScale());
  return result;
}

int TZBarTangential::pickRadii() {
  TZBarTangential* command = current;
  if (!command) return kFailed;
  const OdGePoint3d base = WcsToUcs(command->centre);
  // Both answers are collected here first, so cancelling the second prompt leaves both radii of
  // the command unchanged. An empty answer keeps the present value.
  double radii[2] = {command->innerRadius, command->outerRadius};
  const int texts[2] = {5021, 5022};
  for (int i = 0; i < 2; ++i) {
    OdString text;
    GetTextById(text, texts[i]);
    const OdString prompt = OdString(u"\n") + text;
    double value = radii[i];
    double scale = command->viewScale();
    const int answer = command->unitsAndInputs.tzGetDistScale(&value, &scale, prompt.c_str(), &base, radii[i]);
    if (answer == kDone)
      radii[i] = value;
    else if (answer != kNone)
      return kFailed;
  }
  command->innerRadius = radii[0];
  command->outerRadius = radii[1];
  return kDone;
}
