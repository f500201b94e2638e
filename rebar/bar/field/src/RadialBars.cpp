// The rings of the radial command in the drawing: each ring's first bar turned into place, its definition
// made from a straight bar, and the ring laid as a row around the first outline.
#include <memory>

#include "BarGeometry.h"
#include "CKladeniData.h"
#include "CallFunctions.h"
#include "FieldDialogs.h"
#include "InsertRecords.h"
#include "BarSheetRecords.h"
#include "PvReoDbObjectPointer.h"
#include "TZBarRadial.h"
#include "TZBarRowInsert.h"
#include "TZDataBar.h"
#include "win/text.h"

namespace {
constexpr int kFailed = -5001;
constexpr int kCancelled = 353;
constexpr int kTooDense = 5010;
constexpr int kExclamation = 0x30;
constexpr double kPi = 3.14159265358979323846;
}  // namespace

std::u16string TZBarRadial::nameText() const {
  return FixedText(radialRecord->steelClass, 50) + u"," + FixedText(radialRecord->secondSteelClass, 50);
}

void TZBarRadial::fillPlacingRecords() {
  const RadialLayingData& r = *radialRecord;
  const double diameter = StoredLength(unitsAndInputs, r.diameter);
  CKladeniData& l = *layingRecord;
  l.mainWindow = r.mainWindow;
  l.layingKind = 0;
  l.style = r.style;
  l.flags = 0;
  l.modify = 0;
  l.minDistance = r.minDistance;
  l.maxDistance = r.maxDistance;
  // Half a spacing at both ends of the closed ring: its last bar stays a spacing short of the first.
  l.firstDistance = l.lastDistance = r.minDistance / 2.0;
  l.diameter = diameter;
  l.scale = r.scale;
  l.fieldKind = 2;
  FieldPlaceData& p = *placeRecord;
  p.layingType = 0;
  p.style = r.style;
  p.flags = 0;
  p.distanceChoice = 0;
  p.distances[1] = r.minDistance;
  p.distances[2] = r.maxDistance;
  p.axis1 = p.axis2 = r.minDistance / 2.0;
  p.diameter = diameter;
  p.pickScale = r.scale;
  p.layout = 2;
}

void TZBarRadial::setRingBar(double angle, double spacing, double startRadius, double endRadius) {
  ringRotation = OdGeMatrix3d::kIdentity;
  MakeRotationMatrix(ringRotation, angle, activeNormal(), centre);
  firstBarEnd = baseBarEnd;
  firstBarEnd.transformBy(ringRotation);
  firstBarStart = baseBarStart;
  firstBarStart.transformBy(ringRotation);
  const OdGeVector3d w = (firstBarStart - firstBarEnd).normal();
  firstBarEnd = centre + w * startRadius;
  firstBarStart = centre + w * endRadius;
  radialRecord->minDistance = spacing / lengthFactor;
  // The outline keeps the turn: the turns of successive rings add up on it and on the row path copied from it.
  turnFirstOutline(ringRotation);
}

void TZBarRadial::turnFirstOutline(const OdGeMatrix3d& turn) {
  if (outlineIds.isEmpty()) return;
  PvReoDbObjectPointer<OdDbCurve> outline(outlineIds[0], OdDb::kForWrite, true);
  if (outline.openStatus() != 0) return;
  outline.object()->transformBy(turn);
  OdGePoint3d corner;
  if (outline.object()->getStartPoint(corner) == 0) firstCorner = corner;
}

int TZBarRadial::layRing(double endCover, double startCover, OdDbObjectId& viewId, OdDbObjectId& cutId,
                         bool first) {
  delete layingRecord;
  layingRecord = new CKladeniData();
  delete placeRecord;
  placeRecord = new FieldPlaceData();
  fillPlacingRecords();
  std::u16string mark = win::format(u"%d", OfferedMark());
  delete layingRecord2;
  layingRecord2 = new CKladeniData();
  newDefinitionId = OdDbObjectId();
  const int made = layStraightBar(2, endCover, startCover, radialRecord->diameter, nameText(), mark, true);
  if (made != 1 && made != 2) return kLaid;
  layingPath.release();
  if (outlineIds.isEmpty() || CopyPolylineById(outlineIds[0], layingPath) != 0 || layingPath.isNull())
    return kFailed;
  const int rows = layBarsInRows(layingRecord, layingRecord2, true);
  if (rows == kCancelled) return kBack;
  if (rows != 0) return kFailed;
  if (!makeCutThroughBars(viewId, cutId, first)) return kFailed;
  createdIds.append(newRowId);
  if (made == 1) createdDefinitionIds.append(newDefinitionId);
  ringEndInsets.append(firstBarEndInset);
  ringStartInsets.append(firstBarStartInset);
  return kLaid;
}

int TZBarRadial::layRings(double firstRadius, double secondRadius, OdDbObjectId& viewId, OdDbObjectId& cutId,
                          double& innerRadius) {
  const RadialLayingData& r = *radialRecord;
  const double unit = unitsAndInputs.getUnitFactor() != 0.0 ? unitsAndInputs.getUnitFactor() : 1.0;
  const double maxLength = CallReadMaxLength(StoredLength(unitsAndInputs, r.diameter) * 1000.0) * unit * lengthFactor;
  const TZDataBar defaults;
  const TZDataBar* settings = CallGetDataBar();
  if (!settings) settings = &defaults;
  RadialPlan plan;
  if (planRings(firstRadius, secondRadius, maxLength, settings->MinLenSectBar * unit * lengthFactor, plan) != 0) {
    CallMsgBoxById(kTooDense, kExclamation);
    return kBack;
  }
  innerRadius = innerBarRadius = plan.innerBarRadius;
  firstRingSpacing = plan.firstSpacing;
  if (plan.single) {
    radialRecord->minDistance = plan.firstSpacing / lengthFactor;
    return layRing(r.middleCover, r.edgeCover, viewId, cutId, true);
  }
  // With the inner circle picked first the rings' bars lie on the radius opposite the outline's start: the
  // outline is turned half a turn once, so that the row path starts on the bars' radius and its offset
  // through the bar's middle is the radial distance, as with the outer circle first.
  if (baseBarStart.distanceTo(centre) < baseBarEnd.distanceTo(centre)) {
    OdGeMatrix3d halfTurn;
    MakeRotationMatrix(halfTurn, kPi, activeNormal(), centre);
    turnFirstOutline(halfTurn);
  }
  for (size_t i = 0; i < plan.rings.size(); ++i) {
    const RadialRing& ring = plan.rings[i];
    setRingBar(ring.offset, ring.startSpacing, ring.startRadius - ring.endCover * lengthFactor, ring.endRadius);
    const int result = layRing(ring.endCover, ring.startCover, viewId, cutId, i == 0);
    if (result != kLaid) return result;
  }
  return kLaid;
}
