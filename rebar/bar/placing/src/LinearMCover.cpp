// Placing a running-metre bar across the depth of the element: the callbacks of the placing dialogs that
// ask for the bar's end points, its angle in the cover and the 3D preview.
#include <cmath>

#include "BarBridges.h"
#include "BarModelSpace.h"
#include "CallFunctions.h"
#include "YlRcKeywordArray.h"
#include "sds.h"
#include "BarGeometry.h"
#include "BarPlacingCallbacks.h"
#include "ProcAddress.h"
#include "TZBarLinearM.h"
#include "YlRcBarReference.h"
#include "YlRcFormworkCut.h"
#include "win/module.h"

double TZBarLinearM::computeBarAngle() const {
  const OdGeVector3d normal = OdGeVector3d(cutNormal).transformBy(cutToCut2d);
  OdGeVector3d x, y;
  getPickXAxis(x);
  getPickYAxis(y);
  double angle = std::atan2(normal.dotProduct(y), normal.dotProduct(x));
  NormalizeAngle(angle);
  // The bar lies across the normal's half-turn: keep it in the right half of the plane.
  if (angle > OdaPI2 && angle <= 3 * OdaPI2) angle += OdaPI;
  NormalizeAngle(angle);
  return angle;
}

double TZBarLinearM::coverAngle(uint8_t side, uint8_t depth, bool& flipped) const {
  double angle = barAngle + OdaPI;
  // A cut looking along the world Y axis shows the element from its other face.
  flipped = cutNormal.isParallelTo(OdGeVector3d::kYAxis) && depth == 0;
  if (flipped) angle -= OdaPI;
  if (side == 1) angle += OdaPI;
  NormalizeAngle(angle);
  return angle;
}

bool TZBarLinearM::insertInCover(double distance, uint8_t pick, uint8_t* side, uint8_t depth, CKladeniBmData*) {
  // The interactive placing needs a pick of the bar in a parallel cut and the drag of the bar's copy,
  // which this module does not offer yet: nothing moves.
  if (pick || !side) return false;
  OdGeVector3d x, normal;
  getPickXAxis(x);
  getPickNormal(normal);
  bool flipped = false;
  const double angle = coverAngle(*side, depth, flipped);
  const OdGeVector3d face = OdGeVector3d(x).rotateBy(barAngle + OdaPI, normal);
  const OdGeVector3d along = OdGeVector3d(x).rotateBy(angle, normal);
  OdGeVector3d offset = along * distance * pickScale;
  if (depth == 0)
    offset += face * coverOffset * pickScale;
  else if (*side == 1)
    offset += face * elementDepth * pickScale;
  offset.transformBy(cut2dToCut);
  if (depth != 0 && extentPoints.size() >= 2) {
    const OdGePlane facePlane(extentPoints[flipped ? 1 : 0], cutNormal);
    offset = (startPoint.project(facePlane, cutNormal) + offset) - startPoint;
  }
  OdDbObjectPtr object;
  if (!placedBarId.isNull() && placedBarId.openObject(object, OdDb::kForWrite) == eOk)
    if (YlRcBarReference* bar = YlRcBarReference::cast(object).get()) {
      const OdGePlane through(startPoint, cutNormal);
      bar->setInsPoint(bar->getInsPoint(-1).project(through, cutNormal));
      bar->transformBy(OdGeMatrix3d::translation(offset));
    }
  if (basePoint != startPoint) offset -= basePoint - startPoint;
  placementShift = offset;
  return true;
}

bool TZBarLinearM::barEndPoints(OdGePoint3d& first, OdGePoint3d& last) const {
  OdDbObjectPtr object;
  if (placedBarId.isNull() || placedBarId.openObject(object, OdDb::kForRead) != eOk) return false;
  const YlRcBarReference* bar = YlRcBarReference::cast(object).get();
  if (!bar) return false;
  OdGePoint3dArray points;
  if (bar->getEndPoints(points, true, -1) != 0 || points.isEmpty()) return false;
  first = points.first();
  last = points.last();
  return true;
}

bool TZBarLinearM::showPreview() const {
  OdDbObjectPtr object;
  if (formworkCutId.isNull() || formworkCutId.openObject(object, OdDb::kForRead) != eOk) return false;
  const YlRcFormworkCut* cut = YlRcFormworkCut::cast(object).get();
  if (!cut) return false;
  OdGePoint3d origin;
  OdGeVector3d x, y, z;
  cut->getCoordSystem(origin, x, y, z);
  OdDbObjectIdArray ids;
  ids.append(formworkCutId);
  ids.append(placedBarId);
  OdArray<int32_t> kinds;
  kinds.append(PreviewKind::kAcrossPlane);
  kinds.append(PreviewKind::kObject);
  OdArray<const char16_t*> names;
  names.append(cut->getName());
  names.append(u"");
  HMODULE viewer = LoadLibraryW(u"PvReoViewEx.orx");
  if (!viewer) return false;
  ReadObjectsFunction read = GetProcAs<ReadObjectsFunction>(viewer, "ReadObjects");
  if (read) read(&ids, &names, &kinds, nullptr, &x, &y, &z, 2);
  FreeLibrary(viewer);
  return read != nullptr;
}

bool TZBarLinearM::getDistFromRefPoint(uint8_t& side, double& distance) {
  OdString prompt;
  GetTextById(prompt, 5553);
  prompt = OdString(u"\n") + prompt;
  OdGePoint3d reference;
  for (;;) {
    sds_initget(RSG_NONULL, nullptr);
    sds_point picked = {0, 0, 0};
    if (sds_getpoint(nullptr, prompt.c_str(), picked) != RTNORM) return false;
    // A point of the picked bar's 2D cut, or of the element's cut, in the current UCS.
    if (inCut2d) {
      reference = cut2dOrigin + cut2dXAxis * picked[0] + cut2dYAxis * picked[1];
      reference.transformBy(cut2dToCut);
    } else {
      reference = elementOrigin + elementXAxis * picked[0] + elementYAxis * picked[1];
    }
    const double depth = depthStartPlane.signedDistanceTo(reference);
    if (depth >= 0.0 && depth <= elementDepth) break;
    CallMsgBoxById(5556, 48);
  }
  OdGeVector3d normal;
  getPickNormal(normal);
  auto foot = [&](uint8_t face) {
    OdGePoint3d point = (face == 1 ? depthStartPlane : depthEndPlane).closestPointTo(reference);
    if (inCut2d) point.transformBy(cutToCut2d);
    return point;
  };
  OdGePoint3d shown = reference;
  if (inCut2d) shown.transformBy(cutToCut2d);
  YlRcKeywordArray keywords(5233, 5234);
  OdString keywordPrompt, initGet;
  keywords.getPrompt(keywordPrompt, 5232, true);
  keywords.getInitGetString(initGet);
  for (;;) {
    const OdDbObjectId marker = AppendArrowMarkerBetween(foot(side), shown, normal, 0, 1, 3, tempLayerId);
    sds_initget(RSG_NONULL | RSG_NOZERO | RSG_NONEG, initGet.c_str());
    double typed = 0.0;
    const int status = sds_getdist(nullptr, keywordPrompt.c_str(), &typed);
    EraseObjectById(marker, true);
    if (status == RTKWORD) {
      side = side == 1 ? 0 : 1;
      continue;
    }
    if (status != RTNORM) return false;
    typed /= pickScale;
    const double fromEnd = -depthEndPlane.signedDistanceTo(reference);
    if (side == 1) {
      distance = elementDepth - fromEnd + typed;
      coverOffset = elementDepth;
    } else {
      distance = fromEnd + typed;
    }
    return true;
  }
}

extern "C" {

int32_t GetEndPoints(double* first, double* last) {
  if (!activeLinearM || !first || !last) return 0;
  OdGePoint3d a, b;
  if (!activeLinearM->barEndPoints(a, b)) return 0;
  first[0] = a.x, first[1] = a.y, first[2] = a.z;
  last[0] = b.x, last[1] = b.y, last[2] = b.z;
  return 1;
}

int32_t InsertInCoverBM(double distance, uint8_t pick, uint8_t* side, uint8_t depth, CKladeniBmData* record) {
  return activeLinearM && activeLinearM->insertInCover(distance, pick, side, depth, record) ? 1 : 0;
}

int32_t GetGlFormwork5() { return activeLinearM && activeLinearM->showPreview() ? 1 : 0; }

}  // extern "C"
