/*
 * Loads the frame of the laying cut, then asks for a trimming path in that cut and for the end of
 * the bar span to trim. The two steps share their results through members, so the plane must be
 * loaded before the path is picked. The picked path is kept in tempPolylines[6] and a working copy
 * of the row's polyline in tempPolylines[3]; a path that fails the crossing check is asked for
 * again.
 */
#include "BarModelSpace.h"
#include "BarPolylines.h"
#include "CallFunctions.h"
#include "OdString.h"
#include "OvView.h"
#include "PvReoDbObjectPointer.h"
#include "TZBarRowInsert.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"
#include "YlRcKeywordArray.h"
#include "sds.h"

namespace {

constexpr int kDone = 5100;
constexpr int kFailed = -5001;

OdString textById(int32_t id) {
  OdString text;
  GetTextById(text, id);
  return text;
}

OdString withBreak(int32_t id) { return OdString(u"\n") + textById(id); }

}  // namespace

// Returns 0 on success or the open status of the object that failed, not the kDone and kFailed
// codes used by pickTrimPath.
int TZBarRowInsert::loadReferencePlane(OdDbObjectId formworkCut2d) {
  elementId = CallGetActualFormwork();
  OdDbObjectId cut3d;
  if (barPicked) {
    {
      PvReoDbObjectPointer<YlRcFormworkCut2d> image(formworkCut2d, OdDb::kForRead);
      if (image.openStatus() != 0) return image.openStatus();
      cutViewId = image.object()->getCutViewId();
      cut3d = image.object()->get3dCut();
    }
    PvReoDbObjectPointer<YlRcCutView> view(cutViewId, OdDb::kForRead);
    // A view that cannot be opened is no failure: both scales keep their earlier values.
    if (view.openStatus() == 0) pickScale = cutViewScale = view.object()->getScaleFactor();
  } else {
    PvReoDbObjectPointer<YlRcFormwork> element(elementId, OdDb::kForRead);
    if (element.openStatus() != 0) return element.openStatus();
    cut3d = element.object()->getActualCut();
    pickedViewToCut = cutToPickedView = OdGeMatrix3d::kIdentity;
  }
  PvReoDbObjectPointer<YlRcFormworkCut> cut(cut3d, OdDb::kForRead);
  if (cut.openStatus() != 0) return cut.openStatus();
  cut.object()->getCoordSystem(layingCutOrigin, layingCutXAxis, layingCutYAxis, layingCutNormal);
  // Maps the cut's frame onto the world axes: layingCutOrigin goes to (0, 0, 0) and a point one
  // layingCutXAxis away from it to (1, 0, 0).
  layingCutToAxes = OdGeMatrix3d::alignCoordSys(layingCutOrigin, layingCutXAxis, layingCutYAxis, layingCutNormal,
                                                OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                                OdGeVector3d::kZAxis);
  layingCutPlane = OdGePlane(layingCutOrigin, layingCutNormal);
  return 0;
}

int TZBarRowInsert::pickTrimPath(OdGePoint3d& cutEnd, int32_t&, bool) {
  const OdString firstPrompt = withBreak(5365), curvePrompt = withBreak(5366);
  for (;;) {
    OdDbObjectId pathId;
    OdGePoint3dArray points;
    OdArray<double> bulges;
    uint8_t curvePicked = 0;
    const int input = inputRowPath(firstPrompt.c_str(), curvePrompt.c_str(), nullptr, layingCutNormal, pathId, points,
                                   bulges, curvePicked, pathAngle, 0, 0);
    if (input != kDone) {
      EraseObjectById(pathId, true);
      return kFailed;
    }
    OdDbPolylinePtr picked;
    const int copied = CopyPolylineById(pathId, picked);
    // Erased before the copy is checked, so the drawn path leaves the drawing on failure as well.
    EraseObjectById(pathId, true);
    if (copied != 0 || picked.isNull()) return kFailed;
    picked->transformBy(pickedViewToCut);
    if (tempPolylines[6]) tempPolylines[6]->release();
    tempPolylines[6] = picked.detach();

    if (!getBarSpan(pathPoints[0], pathPoints[1], pathPoints[2], pathPoints[3])) return kFailed;
    if (pathPoints[0].distanceTo(pathPoints[1]) == 0.0) return kFailed;
    OdGePoint3d markers[2] = {pathPoints[0], pathPoints[1]};
    for (OdGePoint3d& m : markers) m.transformBy(cutToPickedView);
    // The end nearer to pathPoints[5] is offered first: distances of 800 from end 0 and 300 from
    // end 1 propose 1, and a tie proposes 0.
    int proposed = pathPoints[1].distanceTo(pathPoints[5]) < pathPoints[0].distanceTo(pathPoints[5]) ? 1 : 0;
    const OdGeVector3d markerNormal = barPicked ? pickedViewZAxis : layingCutNormal;
    OdDbObjectId marker = AppendCrossMarker(markers[proposed], markerNormal, 1, false, tempLayerId);
    ovRedrawAll();

    const OdString keywords = textById(51), prompt = withBreak(5364), accept = textById(5291),
                   flip = textById(5292);
    OdString answer;
    do {
      // Keywords set by sds_initget hold for the next input call alone, so they are set again on
      // each pass.
      sds_initget(0, keywords.c_str());
      char16_t typed[20] = {0};
      const int status = sds_getkword(prompt.c_str(), typed, 20);
      if (status == RTNORM) {
        char16_t read[100] = {0};
        if (sds_getinput(read, 100) != RTNORM) {
          EraseObjectById(marker, true);
          return kFailed;
        }
        answer = read;
        if (answer.iCompare(flip.c_str()) == 0) {
          EraseObjectById(marker, true);
          proposed = 1 - proposed;
          marker = AppendCrossMarker(markers[proposed], markerNormal, 1, false, tempLayerId);
          ovRedrawAll();
        }
      } else if (status == RTNONE) {
        EraseObjectById(marker, true);
        marker = OdDbObjectId();
        // Enter counts as accepting the proposed end, which also ends the loop; the id was cleared
        // so that the erase below does not repeat this one.
        answer = accept;
      } else {
        EraseObjectById(marker, true);
        return status;
      }
    } while (answer.iCompare(flip.c_str()) == 0);
    EraseObjectById(marker, true);
    cutEnd = pathPoints[proposed];

    OdDbPolylinePtr rowCopy;
    if (!tempPolylines[0] || CopyPolyline(tempPolylines[0], rowCopy) != 0 || rowCopy.isNull()) return kFailed;
    if (tempPolylines[3]) tempPolylines[3]->release();
    tempPolylines[3] = rowCopy.detach();
    // A non-zero result starts over with a new path; cancelling the path input then leaves the
    // loop with kFailed.
    if (checkPathCrossing(tempPolylines[3]) == 0) return kDone;
  }
}
