// The field's bar placed into the cover while its bar dialog is open, the bar's angles turned into the
// bar's own frame, and the two picks of the placing and level dialogs: an edge's cover and a distance
// from a face of the element.
#include <cmath>

#include "BarGeometry.h"
#include "BarJigs.h"
#include "BarModelSpace.h"
#include "BarSheetRecords.h"
#include "CallFunctions.h"
#include "OvEd.h"
#include "ProcAddress.h"
#include "TZBarField.h"
#include "YlRcBarReference.h"
#include "YlRcKeywordArray.h"
#include "sds.h"
#include "win/module.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kDone = 5100;
constexpr int kNone = 5000;

using SetActiveFocusFunction = void (*)(HWND window);

double Normalized(double angle) {
  NormalizeAngle(angle);
  return angle;
}

// A cut looking along world Y shows the element from its other face.
bool LooksAlongWorldY(const OdGeVector3d& normal) { return normal.isParallelTo(OdGeVector3d::kYAxis); }

}  // namespace

// Works out where the bar line lands inside the cover and returns 1 when a position was found, 0
// when a pick or the drag ended otherwise. With pickFirst 1 the user picks a cut and drags the
// bar; otherwise the position is computed from cover, side and depthMode alone. Both ways leave
// the shift in moveVector, which runBarDialog later applies to the bar references.
int TZBarField::insertInCover(double cover, uint8_t pickFirst, OdGePoint3d& startOut, OdGePoint3d& endOut,
                              OdGeVector3d& axisOut, double& angle, uint8_t& side, uint8_t depthMode,
                              BarSheetCall* start) {
  if (pickFirst == 1) {
    OdDbObjectId viewId, cut2dId;
    if (!pickCutForBars(viewId, cut2dId)) return 0;
    if (start) {
      start->cutViewId = viewId;
      start->secondId = cut2dId;
    }
    barAngle = getReadableAngle();
    if (barEditDll)
      if (auto focus = GetProcAs<SetActiveFocusFunction>(barEditDll, "SetActiveFocus"))
        focus(static_cast<HWND>(sds_getviewhwnd()));
  }
  const OdGeVector3d x = displayXAxis(), normal = displayNormal();
  const OdGeVector3d reference = OdGeVector3d(x).rotateBy(barAngle + kPi, normal).normal();

  // The raw angle is barAngle plus half a turn, taken back for a cut along world Y in depthMode 0,
  // and turned once more for side 1. With barAngle 0, depthMode 0 and another cut direction, side
  // 0 gives pi and side 1 gives 2 pi before normalizing.
  double a = barAngle + kPi;
  if (LooksAlongWorldY(cutFrame.z) && depthMode == 0) a -= kPi;
  if (side == 1) a += kPi;
  angle = Normalized(a);

  {
    // axisOut keeps the caller's value when there is no row or it does not open as a bar
    // reference.
    OdDbObjectPtr object;
    if (!newRowId.isNull() && newRowId.openObject(object, OdDb::kForRead) == eOk)
      if (const YlRcBarReference* bar = YlRcBarReference::cast(object).get()) axisOut = bar->getAxis(OdGeVector3d::kZAxis);
  }

  const OdGeVector3d along = OdGeVector3d(x).rotateBy(angle, normal);
  // From here until the transform by pickedViewToCut, offsets are in picked view units, so real
  // lengths such as cover and deltaY are multiplied by pickedViewScale.
  OdGeVector3d offset = along * cover * pickedViewScale;
  const OdGePoint3d viewStart = OdGePoint3d(firstBarStartInset).transformBy(cutToPickedView);
  const OdGePoint3d viewEnd = OdGePoint3d(firstBarEndInset).transformBy(cutToPickedView);
  // The offset from the bar line to the cover line: the kept distance, or the whole depth from the far side.
  const auto toCoverLine = [&]() {
    if (depthMode == 0) return reference * deltaY * pickedViewScale;
    if (side == 1) return reference * elementDepth * pickedViewScale;
    return OdGeVector3d();
  };

  if (pickFirst == 1) {
    double markerAngle = angle;
    if (viewPicked == 1) markerAngle = Normalized(OdGeVector3d::kXAxis.angleTo(pickedViewFrame.x, OdGeVector3d::kZAxis) + angle);
    const OdGePoint3d base = viewStart + toCoverLine();
    const OdDbObjectId marker = AppendArrowMarker(base, normal, markerAngle, 1, 0, tempLayerId);
    TZBarJigK jig(base, offset, along, OdGeVector3d(x).rotateBy(angle - kPi / 2.0, normal));
    jig.setMarkerId(marker);
    // DragNewBarReference can change the angle, and comparing it with this copy is how a turn of
    // the bar to the other side is noticed.
    const double before = angle;
    OdGeVector3d moved;
    int status = DragNewBarReference(jig, newRowId, normal, cutToPickedView, sideFlag, angle, moved,
                                     viewPicked == 1 ? pickedViewScale : 1.0);
    EraseObjectById(marker, true);
    const bool turned = angle != before;
    if (status == kDone) {
      // A turned bar has its cover on the opposite side, so both the side and the cover offset
      // flip before deltaY is measured.
      if (turned) {
        side = side == 1 ? 0 : 1;
        offset = -offset;
      }
      const OdGeVector3d total = moved + reference * deltaY * pickedViewScale;
      // Removing the cover offset leaves the distance of the cover line, scaled back to real
      // units. With scale 0.5, cover 30 and deltaY 100, a drag that moved exactly by the cover
      // offset of 15 leaves a vector of length 50, and 50 / 0.5 gives 100 again.
      deltaY = (total - offset).length() / pickedViewScale;
      startOut = (viewStart + total).transformBy(pickedViewToCut);
      endOut = (viewEnd + total).transformBy(pickedViewToCut);
      moveVector = OdGeVector3d(total).transformBy(pickedViewToCut);
      // A length has no sign, so the side of the cut plane decides it. The test needs startOut
      // already in cut coordinates, and a cut along world Y reads the sign the other way round.
      const double d = cutPlane.signedDistanceTo(startOut);
      const bool alongY = LooksAlongWorldY(cutFrame.z);
      if ((d > 0.0 && !alongY) || (d < 0.0 && alongY)) deltaY = -deltaY;
    } else if (status == kNone) {
      // Ending the drag with kNone accepts the bar as offered: the dragged vector is not used and
      // the call still reports success.
      status = kDone;
      if (turned) {
        offset = -offset;
        side = side == 1 ? 0 : 1;
        offset += toCoverLine();
        moveVector = OdGeVector3d(offset).transformBy(pickedViewToCut);
      }
      startOut = (viewStart + offset).transformBy(pickedViewToCut);
      endOut = (viewEnd + offset).transformBy(pickedViewToCut);
    }
    return status == kDone ? 1 : 0;
  }

  offset += toCoverLine();
  // Leaves the view units: firstBarStartInset and firstBarEndInset, to which the offset is added
  // next, are in cut coordinates.
  offset.transformBy(pickedViewToCut);
  if (depthMode == 1 && !extents.isEmpty()) {
    // Both ends are first dropped onto the plane through the first extents corner. The offset is
    // then taken again from the start point, so that moveVector includes this projection as well.
    const OdGePlane face(extents.first(), cutFrame.z);
    startOut = firstBarStartInset.orthoProject(face) + offset;
    endOut = firstBarEndInset.orthoProject(face) + offset;
    offset = startOut - firstBarStartInset;
  } else {
    startOut = firstBarStartInset + offset;
    endOut = firstBarEndInset + offset;
  }
  // The bars still stand where the line was when runBarDialog saved it, so a later shift of the
  // line is added to their move. With the saved start at 0, the start now at 10 and an offset of
  // 5, the move becomes 15.
  if (barLineStartSaved != firstBarStartInset) offset -= barLineStartSaved - firstBarStartInset;
  moveVector = offset;
  return 1;
}

// Each angle is turned into a direction in the shown cut, carried through the inverse of the bar's
// matrix and measured again from X about Z. If the cut frame equals the world axes and the bar is
// turned by 30 degrees about Z, 90 degrees becomes 60. Without a readable bar the three angles
// stay unchanged.
void TZBarField::convertBarAngles(double& first, double& second, double& third) const {
  OdDbObjectPtr object;
  if (newRowId.isNull() || newRowId.openObject(object, OdDb::kForRead) != eOk) return;
  const YlRcBarReference* bar = YlRcBarReference::cast(object).get();
  if (!bar) return;
  OdGeMatrix3d matrix;
  bar->getMatrix(0, matrix);
  // A singular frame has no inverse: it is used as it is.
  const OdGeMatrix3d turn = std::fabs(matrix.det()) < 1e-10 ? matrix : matrix.inverse();
  for (double* angle : {&first, &second, &third}) {
    OdGeVector3d v = OdGeVector3d(shownCutFrame.x).rotateBy(*angle, shownCutFrame.z);
    v.transformBy(turn);
    *angle = OdGeVector3d::kXAxis.angleTo(v, OdGeVector3d::kZAxis);
  }
}

// Asks a new cover for one edge and stores it in edgeCovers; on false neither value nor edgeCovers
// has changed.
bool TZBarField::pickCoverOrDrop(int32_t edge, uint8_t drop, double& value) {
  OdDbObjectId id;
  OdGePoint3d point;
  OdGeVector3d direction, normal;
  double cover = 0.0, diameter = 0.0;
  if (!getEdgeData(edge, id, point, direction, cover, normal, diameter)) return false;
  // Without drop the user sees and types the distance to the bar axis, and half the diameter is
  // taken off again afterwards. Cover 25 with diameter 12 is offered as 31, and an answer of 41 is
  // stored as 35.
  if (drop == 0) cover += diameter / 2.0;
  OdGeMatrix3d ucs;
  ovedGetCurrentUCS(ucs);
  const double markerAngle = OdGeVector3d::kXAxis.angleTo(OdGeVector3d(direction).transformBy(ucs.inverse()),
                                                          OdGeVector3d::kZAxis);
  const auto highlight = [&](bool on) {
    OdDbObjectPtr object;
    if (id.openObject(object, OdDb::kForRead) != eOk) return false;
    if (OdDbEntity* entity = OdDbEntity::cast(object).get()) on ? entity->highlight() : entity->unhighlight();
    return true;
  };
  if (!highlight(true)) return false;
  sds_printf(u"\n");
  OdString prompt;
  GetTextById(prompt, drop ? 5378 : 5397);
  const OdDbObjectId marker = AppendArrowMarker(point, normal, markerAngle, 2, 1, tempLayerId);
  // Edges 1 and 3, the straight ends in the order of pickSectorOutline, refuse a negative
  // distance. The flags hold only for the next input call, so they are set just before it.
  if (edge == 1 || edge == 3) sds_initget(RSG_NONEG, nullptr);
  double answer = cover;
  double scale = lengthFactor;
  const int status = unitsAndInputs.tzGetDistScale(&answer, &scale, prompt.c_str(), nullptr, cover);
  // The marker and the highlight are removed before the status is looked at, so a cancelled input
  // leaves neither behind.
  EraseObjectById(marker, true);
  highlight(false);
  if (status != kDone) return false;
  value = drop ? answer : answer - diameter / 2.0;
  edgeCovers[edge] = value;
  return true;
}

bool TZBarField::pickDistanceFromFace(uint8_t& face, double& distance) {
  OdString prompt;
  GetTextById(prompt, 5553);
  prompt = OdString(u"\n") + prompt;
  OdGePoint3d picked;
  for (;;) {
    sds_initget(RSG_NONULL, nullptr);
    sds_point p = {0, 0, 0};
    if (sds_getpoint(nullptr, prompt.c_str(), p) != RTNORM) return false;
    if (viewPicked == 1)
      picked = (pickedViewFrame.origin + pickedViewFrame.x * p[0] + pickedViewFrame.y * p[1]).transformBy(pickedViewToCut);
    else
      picked = shownCutFrame.origin + shownCutFrame.x * p[0] + shownCutFrame.y * p[1];
    // Only a point within the element's depth ends the loop; on any other the message appears and
    // the point is asked again.
    const double depth = nearPlane.signedDistanceTo(picked);
    if (depth >= 0.0 && depth <= elementDepth) break;
    CallMsgBoxById(5556, 48);
  }
  const auto shown = [&](OdGePoint3d point) {
    if (viewPicked == 1) point.transformBy(cutToPickedView);
    return point;
  };
  const auto facePoint = [&]() { return shown((face == 1 ? nearPlane : farPlane).closestPointTo(picked)); };
  YlRcKeywordArray keywords(5233, 5234);
  OdString keywordPrompt, initGet;
  keywords.getPrompt(keywordPrompt, 5232, true);
  keywords.getInitGetString(initGet);
  // The face keyword flips between nearPlane (1) and farPlane (0), and the arrow is drawn again
  // from the new face before the next question.
  for (;;) {
    const OdDbObjectId marker = AppendArrowMarkerBetween(facePoint(), shown(picked), displayNormal(), 0, 1, 3, tempLayerId);
    sds_initget(RSG_NONULL | RSG_NOZERO | RSG_NONEG, initGet.c_str());
    double typed = 0.0;
    const int status = sds_getdist(nullptr, keywordPrompt.c_str(), &typed);
    EraseObjectById(marker, true);
    if (status == RTKWORD) {
      face = face == 1 ? 0 : 1;
      continue;
    }
    if (status != RTNORM) return false;
    typed /= pickedViewScale;
    // h is the depth of the point measured back from the far plane. With elementDepth 300, h 200
    // and 20 typed, face 1 gives 300 - 200 + 20 = 120 and the other face gives 220.
    const double h = -farPlane.signedDistanceTo(picked);
    if (face == 1) {
      distance = elementDepth - h + typed;
      deltaY = elementDepth;
    } else {
      distance = h + typed;
    }
    return true;
  }
}
