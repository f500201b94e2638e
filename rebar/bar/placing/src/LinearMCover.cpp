// Placing a running-metre bar across the depth of the element: the callbacks of the placing dialogs that
// ask for the bar's end points, its angle in the cover and the 3D preview.
#include <cmath>

#include "BarBridges.h"
#include "BarCommandState.h"
#include "BarJigs.h"
#include "BarPicks.h"
#include "CKladeniBmData.h"
#include "OvEd.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut2d.h"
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

// The cut's normal is carried into the picked 2D cut and measured against the pick axes there.
// insertInCover stores the result in barAngle, from which coverAngle derives its directions.
double TZBarLinearM::computeBarAngle() const {
  const OdGeVector3d normal = OdGeVector3d(cutNormal).transformBy(cutToCut2d);
  OdGeVector3d x, y;
  getPickXAxis(x);
  getPickYAxis(y);
  double angle = std::atan2(normal.dotProduct(y), normal.dotProduct(x));
  // atan2 can return a negative angle, so it is brought into one turn before the half-turn test. A
  // normal at -90 degrees becomes 270, then 450 and finally 90, the same as one at +90.
  NormalizeAngle(angle);
  // The bar lies across the normal's half-turn: keep it in the right half of the plane.
  if (angle > OdaPI2 && angle <= 3 * OdaPI2) angle += OdaPI;
  NormalizeAngle(angle);
  return angle;
}

// Starts opposite to barAngle and adds half a turn for a flipped cut and another for side 1, so
// the two cancel out. With barAngle 0, side 0 gives 180 degrees and side 1 gives 0; a flipped cut
// swaps these results.
double TZBarLinearM::coverAngle(uint8_t side, uint8_t depth, bool& flipped) const {
  double angle = barAngle + OdaPI;
  // A cut looking along the world Y axis shows the element from its other face.
  flipped = cutNormal.isParallelTo(OdGeVector3d::kYAxis) && depth == 0;
  if (flipped) angle -= OdaPI;
  if (side == 1) angle += OdaPI;
  NormalizeAngle(angle);
  return angle;
}

namespace {

typedef void (*SetActiveFocusFunction)(HWND window);

// The picked bar's cut must lie parallel to the plane the running-metre bars are placed in.
bool IsParallelToWorkPlane(const OdGePlanarEnt& plane) {
  // This is handed over as a plain function pointer, so the plane comes from the global command
  // object; without one nothing matches. Opposite normals count as parallel too.
  if (!activeLinearM) return false;
  return plane.normal().isParallelTo(activeLinearM->workPlane.normal(), OdGeTol(1e-5, 1e-5));
}

void MoveBar(OdDbObjectId id, const OdGeVector3d& offset) {
  OdDbObjectPtr object;
  if (id.isNull() || id.openObject(object, OdDb::kForWrite) != eOk) return;
  if (YlRcBarReference* bar = YlRcBarReference::cast(object).get()) bar->transformBy(OdGeMatrix3d::translation(offset));
}

}  // namespace

bool TZBarLinearM::pickCoverBar(OdDbObjectId& barId, OdDbObjectId& cut2dId) {
  const bool parallel = HasElementCutParallelToPlane(formworkId, workPlane, &IsParallelToWorkPlane, 1);
  int status = 353;
  // Status 353 keeps the loop going: from the picker it leads to the element's own view, and from
  // there back to the picker. Without a parallel cut there is no picker to return to, so 353
  // becomes 5 and the pick fails.
  while (status == 353) {
    if (parallel) {
      status = PickBarInPlane(workPlane, barId, cut2dId, &IsParallelToWorkPlane, pickScale, 1);
      if (status != 353) break;
    }
    // What an abandoned pick left is wiped, because a valid barId selects the 2D cut branch below
    // and pickScale enters later lengths.
    barId = cut2dId = OdDbObjectId();
    pickScale = 1.0;
    status = EnsureElementVisible(setViewDll, formworkId, parallel ? 1 : 0);
    if (status == 353 && !parallel) status = 5;
  }
  if (status != 0) return false;
  cutToCut2d = cut2dToCut = OdGeMatrix3d::kIdentity;
  if (barId.isValid()) {
    inCut2d = 1;
    OdDbObjectPtr cut2dObject, cutObject;
    if (cut2dId.openObject(cut2dObject, OdDb::kForRead) != eOk) return false;
    const YlRcFormworkCut2d* cut2d = YlRcFormworkCut2d::cast(cut2dObject).get();
    if (!cut2d || cut2d->get3dCut().openObject(cutObject, OdDb::kForRead) != eOk) return false;
    const YlRcFormworkCut* cut = YlRcFormworkCut::cast(cutObject).get();
    if (!cut) return false;
    cut->getCoordSystem(elementOrigin, elementXAxis, elementYAxis, elementNormal);
    cut2d->getCoordSys(cut2dOrigin, cut2dXAxis, cut2dYAxis, cut2dNormal);
    ovedSetCurrentUCS(OdGeMatrix3d().setCoordSystem(cut2dOrigin, cut2dXAxis, cut2dYAxis, cut2dNormal));
    // The product works from right to left: align first, then scale about the 2D cut's origin.
    // With pickScale 2, a point 100 along elementXAxis lands 200 along cut2dXAxis.
    cutToCut2d = OdGeMatrix3d::scaling(pickScale, cut2dOrigin) *
                 OdGeMatrix3d::alignCoordSys(elementOrigin, elementXAxis, elementYAxis, elementNormal, cut2dOrigin,
                                             cut2dXAxis, cut2dYAxis, cut2dNormal);
    // This is the inverse: alignment puts cut2dOrigin on elementOrigin, so scaling by 1 /
    // pickScale about that point takes the 200 back to 100. The two matrices must change together,
    // and pickScale must not be 0.
    cut2dToCut = OdGeMatrix3d::scaling(1.0 / pickScale, elementOrigin) *
                 OdGeMatrix3d::alignCoordSys(cut2dOrigin, cut2dXAxis, cut2dYAxis, cut2dNormal, elementOrigin,
                                             elementXAxis, elementYAxis, elementNormal);
    cut2dPlane.set(cut2dOrigin, cut2dXAxis, cut2dYAxis);
    if (layingRecord) {
      layingRecord->pickedBarId = barId;
      layingRecord->cut2dId = cut2dId;
    }
  } else {
    OdDbObjectPtr object;
    if (formworkId.openObject(object, OdDb::kForWrite) == eOk)
      if (YlRcFormwork* element = YlRcFormwork::cast(object).get()) element->setActualCut(formworkCutId, Formwork::kViewCut);
  }
  if (inCut2d != 1) {
    const uint16_t colour = 1;
    AppendXline(&guideLineIds[0], endPoint, cutNormal, &colour, tempLayerId);
    AppendXline(&guideLineIds[1], startPoint, cutNormal, &colour, tempLayerId);
  }
  return true;
}

// With pick set, the user picks a bar and drags the new one; with pick 0, the distance is applied
// at once, using the barAngle, pickScale and matrices already stored. Only the drag can change
// side. placementShift records the displacement for the next call.
bool TZBarLinearM::insertInCover(double distance, uint8_t pick, uint8_t* side, uint8_t depth,
                                 CKladeniBmData* record) {
  if (!side) return false;
  if (pick) {
    OdDbObjectId barId, cut2dId;
    if (!pickCoverBar(barId, cut2dId)) return false;
    if (record) {
      record->pickedBarId = barId;
      if (cut2dId.isValid()) record->cut2dId = cut2dId;
    }
    barAngle = computeBarAngle();
    if (barEditDll)
      if (SetActiveFocusFunction focus = GetProcAs<SetActiveFocusFunction>(barEditDll, "SetActiveFocus"))
        focus(static_cast<HWND>(sds_getviewhwnd()));
  }
  OdGeVector3d x, normal;
  getPickXAxis(x);
  getPickNormal(normal);
  bool flipped = false;
  double angle = coverAngle(*side, depth, flipped);
  // face ignores side and flipped, whereas along follows them. With barAngle 0 and no flip, face
  // points to 180 degrees, and along points to 180 for side 0 but to 0 for side 1.
  const OdGeVector3d face = OdGeVector3d(x).rotateBy(barAngle + OdaPI, normal);
  const OdGeVector3d along = OdGeVector3d(x).rotateBy(angle, normal);
  OdGeVector3d offset = along * distance * pickScale;
  const OdGePoint3d mappedEnd = OdGePoint3d(endPoint).transformBy(cutToCut2d);
  int status = RTNORM;
  if (pick) {
    const OdGeVector3d cross = OdGeVector3d(x).rotateBy(angle - OdaPI2, normal);
    double markerAngle = angle;
    if (inCut2d) markerAngle += OdGeVector3d::kXAxis.angleTo(cut2dXAxis, OdGeVector3d::kZAxis);
    NormalizeAngle(markerAngle);
    OdGePoint3d markerPoint = mappedEnd;
    if (depth == 0)
      markerPoint += face * coverOffset * pickScale;
    else if (*side == 1)
      markerPoint += face * elementDepth * pickScale;
    const OdDbObjectId marker = AppendArrowMarker(markerPoint, normal, markerAngle, 1, 0, tempLayerId);
    TZBarJigK jig(mappedEnd, offset, along, cross);
    jig.setMarkerId(marker);
    const double before = angle;
    OdGeVector3d moved;
    status = DragNewBarReference(jig, placedBarId, normal, cutToCut2d, directionSign, angle, moved,
                                 inCut2d ? pickScale : 1.0);
    EraseObjectById(marker, true);
    const bool turned = angle != before;
    if (status == RTNORM) {
      if (turned) {
        *side = *side == 1 ? 0 : 1;
        offset = -offset;
      }
      moved.transformBy(cut2dToCut);
      // The bar already stands at placementShift, so only the difference is applied: going from 30
      // to 50 moves it by 20.
      MoveBar(placedBarId, moved - placementShift);
      placementShift = moved;
      offset.transformBy(cut2dToCut);
      // What the drag adds to the entered distance becomes the cover offset. With both in one
      // direction, 80 dragged and 30 entered give 50.
      coverOffset = (moved - offset).length();
    } else if (status == RTNONE) {
      // Without a dragged point the bar stays put unless it was turned; then it goes to the
      // entered distance on the other side, and coverOffset keeps its value.
      if (turned) {
        offset = -offset;
        offset.transformBy(cut2dToCut);
        MoveBar(placedBarId, offset - placementShift);
        placementShift = offset;
        *side = *side == 1 ? 0 : 1;
      }
      status = RTNORM;
    }
    return status == RTNORM;
  }
  // For a non-zero depth the distance counts inwards from the chosen face. With elementDepth 200,
  // distance 30 and pickScale 1, side 0 gives 30 along face, and side 1 gives 200 - 30 = 170.
  if (depth == 0)
    offset += face * coverOffset * pickScale;
  else if (*side == 1)
    offset += face * elementDepth * pickScale;
  offset.transformBy(cut2dToCut);
  // Here the offset has to count from the plane through an extent point, so the way from
  // startPoint to that plane along cutNormal is added.
  if (depth != 0 && extentPoints.size() >= 2) {
    const OdGePlane facePlane(extentPoints[flipped ? 1 : 0], cutNormal);
    offset = (startPoint.project(facePlane, cutNormal) + offset) - startPoint;
  }
  OdDbObjectPtr object;
  if (!placedBarId.isNull() && placedBarId.openObject(object, OdDb::kForWrite) == eOk)
    if (YlRcBarReference* bar = YlRcBarReference::cast(object).get()) {
      const OdGePlane through(startPoint, cutNormal);
      // Projecting the insertion point onto the plane through startPoint removes earlier movement
      // along cutNormal, so a new distance replaces the old one instead of adding to it.
      bar->setInsPoint(bar->getInsPoint(-1).project(through, cutNormal));
      bar->transformBy(OdGeMatrix3d::translation(offset));
    }
  // placementShift is kept relative to basePoint: with startPoint at 0, basePoint at 10 and an
  // offset of 30 in the same direction, 20 is stored. A later drag subtracts this value.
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
  // The three arrays run in parallel, the cut first and the bar second. The cut's name is passed
  // as a pointer, so object keeps the cut open until the viewer has read it.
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
    // sds_initget holds for the next input call only, so it is repeated on each pass.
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
    // Distances are entered at the scale of the 2D cut, while the planes and elementDepth are not
    // scaled: with pickScale 2, 50 becomes 25.
    typed /= pickScale;
    const double fromEnd = -depthEndPlane.signedDistanceTo(reference);
    // With elementDepth 200, a reference 140 from the end plane and 25 typed, side 1 gives 200 -
    // 140 + 25 = 85 and sets coverOffset to 200. The other side gives 165 and leaves coverOffset
    // alone.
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
  // Both arrays need room for three doubles and are written only on success.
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
