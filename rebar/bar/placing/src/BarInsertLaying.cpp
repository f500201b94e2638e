// Laying the placed marks out: the laying dialog's exchange, laying copies one by one along a direction
// in the cut, and moving the laying from the change-of-laying dialog while it goes on.
#include <cmath>
#include <memory>

#include "BarCommandState.h"
#include "BarDefinitionQueries.h"
#include "BarGeometry.h"
#include "BarJigs.h"
#include "BarModelSpace.h"
#include "BarPicks.h"
#include "BarBridges.h"
#include "CKladeniData.h"
#include "CallFunctions.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "OvEd.h"
#include "ProcAddress.h"
#include "PvReoDbObjectPointer.h"
#include "BarInsertCommon.h"
#include "TZBarInsert.h"
#include "TZConcreteLayer.h"
#include "BarUnits.h"
#include "DrawingHelpers.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"
#include "YlRcKeywordArray.h"
#include "sds.h"

namespace {

using namespace barinsert;

constexpr double kPi = 3.14159265358979323846;
constexpr int kPickAgain = 353;
constexpr int kPickCancelled = 5;

// Answers of the laying dialog.
constexpr int32_t kLayingOk = 1;
constexpr int32_t kLayingCancel = 2;
constexpr int32_t kLayingReopen = 3;
constexpr int32_t kLayingPlace = 14;
constexpr int32_t kLayingFailed = -1;

// Answers of the change-of-laying dialog.
constexpr int32_t kChangePickPoint = 25;
constexpr int32_t kChangeDragPoint = 26;
constexpr int32_t kChangeInCut = 27;

constexpr int kLayingPointText = 5224;
constexpr int kLayingAngleText = 5226;
constexpr int kAgainstBarText = 5207;
constexpr double kSquareTol = 1e-6;

double Normalized(double angle) {
  NormalizeAngle(angle);
  return angle;
}

// The vector is taken by copy because rotateBy turns its object in place.
OdGeVector3d Turned(OdGeVector3d v, double angle, const OdGeVector3d& axis) { return v.rotateBy(angle, axis); }

OdDbDatabase* Database() { return oddbHostAppServices()->workingDatabase(); }

// Clearing the id keeps the clean-up after a loop from holding on to a marker that is already
// erased.
void EraseMarker(OdDbObjectId& id) {
  EraseObjectById(id, true);
  id = OdDbObjectId();
}

}  // namespace

void TZBarInsert::makeCutImageUcsCurrent(OdDbObjectId cut2d) const {
  PvReoDbObjectPointer<YlRcFormworkCut2d> image(cut2d, OdDb::kForRead);
  if (image.openStatus() == 0) image.object()->setUcs();
}

// With a bar picked in an image the laying is shown there, so the element's active cut is left
// alone and the call counts as done.
bool TZBarInsert::activateCut() {
  if (barPicked) return true;
  PvReoDbObjectPointer<YlRcFormwork> element(elementId, OdDb::kForWrite);
  if (element.openStatus() != 0) return false;
  return element.object()->setActualCut(cutId, Formwork::kViewCut);
}

// The previews are moved from the image into the cut's frame before the cut takes them over. The
// result speaks for the hand-over alone.
bool TZBarInsert::movePreviewsIntoCut() {
  for (const OdDbObjectId& id : previewReferenceIds) {
    PvReoDbObjectPointer<YlRcBarReference> reference(id, OdDb::kForWrite);
    if (reference.openStatus() == 0) reference.object()->transformByMatrix(viewToCut, 1.0);
  }
  return AppendIdsToFormworkCut(cutId, previewReferenceIds) == 0;
}

// Works in three phases: the previews go into the cut, the user picks where the laying is shown,
// then the laying dialog repeats until an answer ends it. Previews serve each round and are erased
// on leaving the dialog with OK or cancel, or once bars have been laid one by one.
void TZBarInsert::runLayingDialog() {
  // Every way out (the bar pick cancelled, a laying that cannot be framed) gives the user back the view
  // and the UCS the command found: the placement left the cut image's UCS current.
  const struct GiveBack {
    TZBarInsert& insert;
    ~GiveBack() { insert.restoreViewAndUcs(); }
  } giveBack{*this};
  kladeniProc = insertDllHandle ? GetProcAs<DialogFunction>(insertDllHandle, "Kladeni") : nullptr;
  if (!kladeniProc) return;
  if (inCutView && !movePreviewsIntoCut()) {
    // The previews are in the cut's frame already but the cut does not know them: they go, as when the
    // pick below is cancelled.
    EraseObjects(previewReferenceIds, true);
    return;
  }

  barPicked = false;
  const bool pickTest = HasElementCutParallelToPlane(elementId, cutPlane, nullptr, 0);
  OdDbObjectId pickedCut2d;
  int status = kPickAgain;
  // Without a parallel cut to pick in, the loop goes straight to making the element visible, and a
  // repeat request from there becomes a cancel, which prevents an endless loop. With one, the same
  // request leads back to the pick.
  while (status == kPickAgain) {
    if (pickTest) {
      if (planViewPicked && !inCutView) restoreViewAndUcs();
      status = PickBarInPlane(cutPlane, pickedBarId, pickedCut2d, nullptr, pickScale, 0);
    }
    if (status == kPickAgain) {
      // A view other than a cut image is used, so no id from an earlier round may remain and
      // lengths are not scaled.
      pickedBarId = pickedCut2d = OdDbObjectId();
      pickScale = 1.0;
      status = EnsureElementVisible(setViewDllHandle, elementId, pickTest ? 1 : 0);
      if (status == kPickAgain && !pickTest) status = kPickCancelled;
    } else if (status == 0) {
      makeCutImageUcsCurrent(pickedCut2d);
    }
  }
  if (status != 0) {
    EraseObjects(previewReferenceIds, true);
    return;
  }

  auto record = std::make_unique<CKladeniData>();
  record->mainWindow = static_cast<HWND>(MainWindow());
  record->diameter = barDiameter;
  record->scale = pickScale;
  barPicked = !pickedBarId.isNull();
  record->barPicked = barPicked ? 1 : 0;
  record->spatialShape = spatialMarks ? 1 : 0;
  // Rounds change the base point and the laying vector, so the values in the cut's frame are kept
  // and each placing starts from them again.
  const OdGePoint3d keptBase = basePoint;
  const OdGeVector3d keptVector = layingVector;
  OdDbObjectIdArray laid;

  int32_t result = kLayingReopen;
  // The dialog returns only while the answer is the reopen one. A placing answer left unchanged
  // after laying one by one therefore ends the command.
  while (result == kLayingReopen) {
    result = kladeniProc(record.get());
    if (result == kLayingOk) {
      EraseObjects(previewReferenceIds, true);
    } else if (result == kLayingCancel || result == kLayingFailed) {
      EraseObjects(laid, true);
      EraseObjects(placedReferenceIds, true);
      for (const OdDbObjectId& cut : arcLayingObjectIds) EraseFormworkCut(cut);
      // Without a cut image a placing round may have made another cut active, so the one from the
      // start is put back.
      if (cut2dId.isNull()) {
        PvReoDbObjectPointer<YlRcFormwork> element(elementId, OdDb::kForWrite);
        if (element.openStatus() == 0) element.object()->setActualCut(activeCutId, Formwork::kViewCut);
      }
      EraseObjects(previewReferenceIds, true);
    } else if (result == kLayingPlace) {
      // A null layer tells relock below that nothing was unlocked, as when the dialog gives no
      // layer name.
      layerId = OdDbObjectId();
      int32_t wasLocked = 0;
      if (record->layerName[0]) {
        char16_t name[std::size(CKladeniData{}.layerName) + 1] = {};
        std::copy(std::begin(record->layerName), std::end(record->layerName), name);
        TZConcreteLayer layers;
        layerId = layers.makeConcreteLayer(name, 2, 0, nullptr);
        if (layerId.isNull()) break;
        CallCheckLockLayer(Database(), layerId, 1, wasLocked);
        for (const OdDbObjectId& id : previewReferenceIds) {
          PvReoDbObjectPointer<YlRcBarReference> reference(id, OdDb::kForWrite);
          if (reference.openStatus() != 0) continue;
          reference.object()->setVisibility(OdDb::kInvisible, true);
          reference.object()->setLayer(layerId, true);
        }
      }
      // Only a layer unlocked above is locked again.
      auto relock = [&] {
        if (!layerId.isNull()) CallCheckLockLayer(Database(), layerId, 0, wasLocked);
      };
      // This comes before the two transforms below, which need the matrix of the view chosen in
      // this round.
      if (computeViewMatrices(pickedCut2d, &record->cutIndex) != 0) {
        relock();
        return;
      }
      basePoint = keptBase;
      layingVector = keptVector;
      basePoint.transformBy(cutToPickedView);
      layingVector.transformBy(cutToPickedView);
      if (record->layingKind == 0) {
        const int laidStatus = layOneByOne(record.get(), laid);
        if (laidStatus == kStatusNormal && !laid.isEmpty()) record->barsPlaced = 1;
        // Laid copies replace the previews. With nothing laid and no regular finish the previews
        // are still needed, so they stay and the dialog opens again.
        if (laidStatus == kStatusNone || !laid.isEmpty())
          EraseObjects(previewReferenceIds, true);
        else
          result = kLayingReopen;
      } else if (record->layingKind == 1 || record->layingKind == 2) {
        const int laidStatus = record->layingKind == 1 ? layRow(*record) : layAlongArc(*record);
        // Rows made from the previews carry them now; the previews themselves stop drawing.
        if (record->layingKind == 1 || laidStatus == kStatusNormal) {
          activateCut();
          for (const OdDbObjectId& id : previewReferenceIds) {
            PvReoDbObjectPointer<YlRcBarReference> reference(id, OdDb::kForWrite);
            if (reference.openStatus() == 0) reference.object()->set3D2DVisibility(OdDb::kVisible, true);
          }
          if (!placedReferenceIds.isEmpty()) record->barsPlaced = 1;
        }
        result = kLayingReopen;
      } else {
        result = kLayingReopen;
      }
      relock();
    }
  }
}

// Sets secondPoint and layingAngle besides its two outputs. Enter at the point prompt takes the
// base point, and Enter at the angle prompt takes the cut normal's direction; a cancel at the
// angle leaves secondPoint already changed.
int TZBarInsert::pickLayingPoint(OdGeVector3d& direction, bool& parallel, int32_t inputBits) {
  OdGeVector3d normal;
  getLayingNormal(normal);
  const OdGeMatrix3d& toLocal = barPicked ? pickedViewToAxes : layingCutToAxes;
  const OdGeMatrix3d& toDrawing = barPicked ? axesToPickedView : axesToLayingCut;

  OdDbObjectId cross = AppendCrossMarker(basePoint, normal, 1, false, temporaryLayerId);
  sds_initget(inputBits, nullptr);
  sds_point picked = {0, 0, 0};
  int status = sds_getpoint(nullptr, Prompt(kLayingPointText).c_str(), picked);
  EraseMarker(cross);
  // The base point goes through the local axes so that its height can be dropped and the point
  // lies in the laying plane.
  if (status == RTNONE) {
    OdGePoint3d p = basePoint;
    p.transformBy(toLocal);
    p.z = 0.0;
    secondPoint = p.transformBy(toDrawing);
  } else if (status == RTNORM) {
    OdGePoint3d p(picked[0], picked[1], 0.0);
    secondPoint = p.transformBy(toDrawing).orthoProject(OdGePlane(basePoint, normal));
  } else {
    return status;
  }

  OdGeVector3d n;
  getCutNormalInView(n);
  // m runs along the cut as seen in this view, square to the cut's normal.
  const OdGeVector3d m = Turned(n, kPi / 2, normal);
  // The picked point is brought onto the line through the base point along the cut normal. With
  // that normal along y, base (0,0) and a pick at (30,50), the angle is asked for from (0,50).
  const OdGePoint3d at = secondPoint.orthoProject(OdGePlane(basePoint, m));
  cross = AppendCrossMarker(at, normal, 1, false, temporaryLayerId);
  sds_initget(0, nullptr);
  OdGePoint3d local = at;
  local.transformBy(toLocal);
  const sds_point from = {local.x, local.y, local.z};
  double angle = 0.0;
  status = sds_getangle(from, Prompt(kLayingAngleText).c_str(), &angle);
  EraseMarker(cross);
  // Enter is not a failure here and passes on to the default angle below.
  if (status == RTCAN || status == RTERROR) return status;
  OdGePlane plane;
  getLayingPlane(plane);
  if (status == RTNONE) {
    // The cut normal's direction, folded into the right half.
    angle = n.angleOnPlane(plane);
    if (angle > kPi / 2 && angle <= 3 * kPi / 2) angle += kPi;
  }
  layingAngle = Normalized(angle);
  OdGeVector3d axis;
  getLayingXAxis(axis);
  direction = Turned(axis, layingAngle, normal);
  // A direction along the cut never meets a plane parallel to it, so the caller must know before
  // it intersects the two.
  parallel = direction.isParallelTo(m);
  return kStatusNormal;
}

// The concrete lies between the cut's plane and its depth. A laying point on the cut's own face (an element
// made in front view lays its bars from the face its plan cut starts at) stands the first bar off into the
// depth, a point on the far face back towards the plane: either way the bar lies inside with its cover.
OdGeVector3d TZBarInsert::towardsConcrete(const OdGeVector3d& normal) const {
  OdGeVector3d depth;
  {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForRead);
    if (cut.openStatus() != 0) return normal;
    cut.object()->getCutDepth(depth);
  }
  // A cut without a finite depth has no middle to aim at, so the given normal stands.
  if (depth.isZeroLength() || !std::isfinite(depth.length())) return normal;
  depth.transformBy(cutToPickedView);
  const OdGePoint3d middle = OdGePoint3d(cutOrigin).transformBy(cutToPickedView) + depth / 2.0;
  // With a depth of 200 along the normal, a base on the cut's plane sees the middle 100 ahead and
  // keeps the normal; a base on the far face sees it 100 behind and reverses it.
  return (middle - basePoint).dotProduct(normal) < 0.0 ? -normal : normal;
}

// Finds how far a spatial bar stands off on either side, measured from its insertion point in the
// picked view. It may also clear spatialMarks, so callers test that flag again before they use the
// offsets.
bool TZBarInsert::spatialOffsets(const CKladeniData* record, const OdGeVector3d& normal, const OdGeVector3d& direction,
                                 OdGeVector3d& startOffset, OdGeVector3d& endOffset) {
  TypeShapeId shape = 0;
  {
    PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForRead);
    if (definition.openStatus() != 0) return false;
    shape = definition.object()->getTypeShape();
  }
  // Such a definition is laid like a planar one; success is reported with the offsets untouched,
  // and the caller falls back to the plain distance.
  if (!IsSpatialShapeDefinition(definitionId) || shape == 40) {
    spatialMarks = false;
    return true;
  }
  if (previewReferenceIds.isEmpty()) return false;
  OdGePoint3d insertion;
  OdGeExtents3d extents;
  {
    PvReoDbObjectPointer<YlRcBarReference> preview(previewReferenceIds[0], OdDb::kForRead);
    if (preview.openStatus() != 0) return false;
    insertion = preview.object()->getInsPoint(0);
    preview.object()->getGeomExtents(extents);
  }
  insertion.transformBy(cutToPickedView);
  extents.transformBy(cutToPickedView);
  startOffset = endOffset = OdGeVector3d();
  // The distances below are multiplied by d, so it must have unit length; a zero direction is
  // passed through, not divided.
  const OdGeVector3d d = direction.isZeroLength() ? direction : direction.normal();
  // Removes the part along the view normal, then weights the rest by the size of d's components.
  // For d along y only the y part remains, whatever the sign of d.
  auto restrict = [&](const OdGeVector3d& v) {
    const OdGeVector3d p = v.orthoProject(normal);
    return OdGeVector3d(p.x * std::fabs(d.x), p.y * std::fabs(d.y), p.z * std::fabs(d.z));
  };
  const OdGePoint3d low = extents.minPoint(), high = extents.maxPoint();
  if (record->firstKind == 0 && shape != 41) {
    // The distance is measured from the middle of the extents. With d along y, a middle 40 above
    // the insertion point and a distance of 50, the offsets are -10 and 90.
    const OdGeVector3d c = restrict(low + (high - low) / 2.0 - insertion);
    startOffset = c - record->firstDistance * d;
    endOffset = c + record->firstDistance * d;
  } else if (record->firstKind == 1) {
    // The cover is measured from the outer faces. For y from -20 to 80 about the insertion point
    // and a cover of 30, d along +y gives -50 and 110.
    const OdGeVector3d a = restrict(low - insertion), b = restrict(high - insertion), e = restrict(low - high);
    // With d reversed the high face comes first: the same bar then starts at 110 and ends at -50.
    if (e.dotProduct(d) > 0) {
      startOffset = b - record->firstCover * d;
      endOffset = a + record->firstCover * d;
    } else {
      startOffset = a - record->firstCover * d;
      endOffset = b + record->firstCover * d;
    }
  }
  return true;
}

// Picks the line, works out the first stand-off, then drags copies until the user finishes. Laid
// bars are added to the list, and the returned status tells the dialog loop whether the laying was
// completed; an error comes back before the first copy.
int TZBarInsert::layOneByOne(CKladeniData* record, OdDbObjectIdArray& laid) {
  for (const OdDbObjectId& id : previewReferenceIds) {
    OdDbObjectId definition;
    {
      PvReoDbObjectPointer<YlRcBarReference> preview(id, OdDb::kForRead);
      if (preview.openStatus() == 0) definition = preview.object()->getBarDefinitionId();
    }
    // The mark laid shows in 2D: a hidden one would hide its schemes and its cuts in every cut view.
    PvReoDbObjectPointer<YlRcBarDefinition> bar(definition, OdDb::kForWrite);
    if (bar.openStatus() == 0) bar.object()->set2DVisibility(OdDb::kVisible);
  }
  OdGeVector3d dir;
  bool parallel = false;
  if (pickLayingPoint(dir, parallel, 0) != kStatusNormal) return kStatusError;

  OdGeVector3d n, normal;
  getCutNormalInView(n);
  getLayingNormal(normal);
  // The base point slides along the laying line onto the plane through the picked point, so the
  // direction from the base stays as chosen.
  if (!parallel) {
    const OdGePoint3d from = basePoint;
    IntersectLineWithPlane(basePoint, OdGePlane(secondPoint, n), dir, from);
  }
  OdGePlane plane;
  getLayingPlane(plane);
  // The arrow's angle is kept apart from the direction vector, so both must be reversed together.
  double arrowAngle = Normalized(n.angleOnPlane(plane));
  // The copies are dragged between two planes, one square to the laying line and one square to the
  // cut normal; these are their normals.
  const OdGeVector3d dirSquare = Turned(dir, kPi / 2, normal);
  OdGeVector3d nSquare = Turned(n, kPi / 2, normal);
  OdGeVector3d offsetDirection = towardsConcrete(n), startOffset, endOffset;
  if (!offsetDirection.isCodirectionalTo(n)) arrowAngle = Normalized(arrowAngle + kPi);
  if (spatialMarks && !spatialOffsets(record, normal, offsetDirection, startOffset, endOffset)) return kStatusError;
  // At a quarter or three-quarter turn the laying line runs along the cut, and standing off along
  // the cut normal would not fit it.
  const double square = Normalized(n.angleTo(dir, normal));
  if (std::fabs(square - kPi / 2) < kSquareTol || std::fabs(square - 3 * kPi / 2) < kSquareTol) {
    offsetDirection.rotateBy(-kPi / 2, normal);
    // Making the components positive gives the turned direction one fixed sense, whichever side
    // the concrete lay on.
    offsetDirection.set(std::fabs(offsetDirection.x), std::fabs(offsetDirection.y), std::fabs(offsetDirection.z));
    // The offsets found above belong to the old direction and have to be worked out again for the
    // turned one.
    if (spatialMarks && !spatialOffsets(record, normal, offsetDirection, startOffset, endOffset)) return kStatusError;
    nSquare.rotateBy(kPi / 2, normal);
  }
  // The sign puts the first bar against the offset direction: a distance of 50 with the direction
  // along y gives a vector of -50 in y.
  OdGeVector3d startVector = spatialMarks ? startOffset : -record->firstDistance * offsetDirection;

  int count = 0;
  sds_printf(u"\n");
  int code = kStatusKeyword;
  OdDbObjectId line;
  auto eraseMarkers = [&] {
    EraseMarker(line);
    EraseMarker(markerId);
  };
  const uint16_t red = 1;
  // The keyword status and anything below it go round again, while the none and normal statuses
  // lie above it and end the loop.
  while (code <= kStatusKeyword) {
    AppendXline(&line, basePoint, dir, &red, temporaryLayerId);
    markerId = AppendArrowMarker(basePoint, normal, arrowAngle, 1, 0, temporaryLayerId);
    // The jig is built anew each round, so a changed base point, vector or count takes effect with
    // the next copy.
    TZBarJigC jig(offsetDirection, startVector, layingVector, basePoint, normal, startOffset, endOffset, spatialMarks,
                  count);
    jig.setMarkerId(markerId);
    bool flipped = false;
    const int dragged = DragBarReferenceCopies(jig, previewReferenceIds, dirSquare, nSquare, cutToPickedView,
                                               pickScale, pickedBarId, laid, count, flipped);
    // A flip made during the drag is carried into later rounds; otherwise the next copy would
    // start on the old side.
    if (flipped) {
      arrowAngle = Normalized(arrowAngle + kPi);
      startVector = -startVector;
    }
    eraseMarkers();
    switch (dragged) {
      case kStatusNormal:
        ++count;
        code = kStatusKeyword;
        break;
      case -5005:
        // A group that could not be set against a bar completely ends the laying, with the normal
        // status.
        if (layAgainstBar(dirSquare, laid)) ++count;
        else code = kStatusNormal;
        break;
      case -5006: {
        // The change of laying: the previews wait on the laying line, visible, for the moved laying.
        OdGeVector3d axis;
        getLayingXAxis(axis);
        axis.rotateBy(layingAngle, normal);
        for (const OdDbObjectId& id : previewReferenceIds) {
          PvReoDbObjectPointer<YlRcBarReference> preview(id, OdDb::kForWrite);
          if (preview.openStatus() != 0) continue;
          OdGePoint3d moved;
          // The previews are brought along the laying line to the plane through the base point, so
          // the change starts from where the laying stands now.
          IntersectLineWithPlane(moved, OdGePlane(basePoint, n), axis, preview.object()->getInsPoint(0));
          preview.object()->setInsPoint(moved);
          preview.object()->set3D2DVisibility(OdDb::kVisible, true);
        }
        // Taken before the dialog, because a drag moves the base point and the laying vector has
        // to grow by the same amount.
        const OdGePoint3d before = basePoint;
        int32_t answer = 0;
        if (runChangeOfLaying(laid, answer) == kStatusNormal) {
          if (answer == kChangeDragPoint) {
            layingVector += basePoint - before;
          } else if (answer == kChangePickPoint) {
            // A new pick sets secondPoint and the angle but leaves the base point, which is now
            // slid along the new line as at the start.
            getLayingXAxis(axis);
            axis.rotateBy(layingAngle, normal);
            const OdGePoint3d from = basePoint;
            IntersectLineWithPlane(basePoint, OdGePlane(secondPoint, n), axis, from);
          }
        }
        // Any value at or below the keyword status continues the laying, even when the change
        // itself was cancelled.
        code = -5006;
        break;
      }
      case -5008: code = kStatusKeyword; break;
      case kStatusNone: code = kStatusNone; break;
      default: code = kStatusNormal; break;  // the end keyword, a cancelled or a failed drag
    }
  }
  eraseMarkers();
  return code;
}

// The answer and the status are separate results: the answer says which change was chosen, the
// status whether it went through. The caller updates its vectors only when the status is normal.
int TZBarInsert::runChangeOfLaying(const OdDbObjectIdArray& laid, int32_t& answer) {
  zmenaVKladeniProc =
      insertDllHandle ? GetProcAs<ChangeOfLayingFunction>(insertDllHandle, "ZmenaVKladeni") : nullptr;
  if (!zmenaVKladeniProc) return kStatusError;
  uint8_t followUp = 0;
  answer = zmenaVKladeniProc(static_cast<HWND>(MainWindow()), markList, &followUp);
  switch (answer) {
    case kChangePickPoint: {
      OdGeVector3d direction;
      bool parallel = false;
      // Enter is refused here, so a change must name a new point.
      return pickLayingPoint(direction, parallel, RSG_NONULL);
    }
    case kChangeDragPoint: return dragLayingPoint();
    case kChangeInCut: {
      // The state is set around the move and taken back whatever its outcome.
      SetEntitiesState(laid, 1);
      const int moved = moveLayingInCut();
      SetEntitiesState(laid, 0);
      return moved;
    }
    default: return kStatusError;
  }
}

// The point is dragged in the plane the laying is picked in, which holds the laying line: the line crosses the
// placement cut, so a drag in the cut's own plane could only move the point off the line, a move the copies
// do not follow (each is put back on the line less the laying vector).
int TZBarInsert::dragLayingPoint() {
  OdGeVector3d normal;
  getLayingNormal(normal);
  OdDbObjectId cross = AppendCrossMarker(basePoint, normal, 1, false, temporaryLayerId);
  TZBarJigE jig;
  OdGePoint3d p = basePoint;
  // The drag works on a copy, so a cancel leaves the base point in place. On success the caller
  // adds the difference to the laying vector.
  const int status = DragCrossMarkerInPlane(jig, normal, normal, p);
  if (status == kStatusNormal) basePoint = p;
  EraseMarker(cross);
  return status;
}

// Lets the user drag the point in the placement cut and carries the move back to the picked view.
// The view's UCS or active cut is switched for the drag and put back after it.
int TZBarInsert::moveLayingInCut() {
  OdGePoint3d p = basePoint;
  OdGePoint3d reference;
  OdDbObjectId previousCut;
  OvSavedUcs previousUcs;
  if (inCutView) {
    {
      PvReoDbObjectPointer<YlRcFormworkCut2d> image(cut2dId, OdDb::kForRead);
      if (image.openStatus() != 0) return kStatusError;
    }
    previousUcs = ovedSaveUCS();
    makeCutImageUcsCurrent(cut2dId);
    reference = viewOrigin;
    // The base point lives in the picked view, so it goes through the cut to reach the placement
    // image.
    p.transformBy(pickedViewToCut).transformBy(cutToView);
  } else {
    PvReoDbObjectPointer<YlRcFormwork> element(elementId, OdDb::kForWrite);
    if (element.openStatus() != 0) return kStatusError;
    // Remembered before it is replaced, as the laying may be shown in a different cut.
    previousCut = element.object()->getActualCut();
    element.object()->setActualCut(cutId, Formwork::kViewCut);
    reference = cutOrigin;
  }
  OdGePlane plane;
  getPlacementPlane(plane);
  OdGeVector3d normal;
  getPlacementNormal(normal);
  p = p.orthoProject(plane);
  // Both ends of the move are taken from the view into the picked view the same way: the laying moves
  // by what was dragged, whatever the scale and turn between the two.
  const auto inPickedView = [&](const OdGePoint3d& at) {
    // The reference point drops out when two offsets are subtracted; what remains is the dragged
    // vector alone.
    OdGeVector3d offset = at - reference;
    return offset.transformBy(viewToCut).transformBy(cutToPickedView);
  };
  const OdGeVector3d startOffset = inPickedView(p);

  OdDbObjectId cross = AppendCrossMarker(basePoint, normal, 1, false, temporaryLayerId);
  TZBarJigE jig;
  int status = DragCrossMarker(jig, normal, p);
  if (status == kStatusNormal) {
    const OdGeVector3d move = inPickedView(p.orthoProject(plane)) - startOffset;
    // The base point and the laying vector change by the same amount, so their difference stays
    // the same. The caller must not add this move again.
    layingVector += move;
    basePoint += move;
  }
  if (inCutView && pickedCut2dId.isNull()) {
    // No bar was picked in an image: the laying goes on in the UCS it had.
    ovedRestoreUCS(previousUcs);
  } else if (inCutView) {
    PvReoDbObjectPointer<YlRcFormworkCut2d> image(pickedCut2dId, OdDb::kForRead);
    if (image.openStatus() != 0) status = kStatusError;
    else makeCutImageUcsCurrent(pickedCut2dId);
  } else {
    PvReoDbObjectPointer<YlRcFormwork> element(elementId, OdDb::kForWrite);
    if (element.openStatus() != 0) status = kStatusError;
    else element.object()->setActualCut(previousCut, Formwork::kViewCut);
  }
  EraseMarker(cross);
  return status;
}

namespace {

// The picked bar's polyline: the definition's vertices in drawing units carried by the member's matrix,
// an arc (its vertex and the two after it) as one point, and the last vertex.
bool PickedBarPolyline(const YlRcBarReference* reference, const YlRcBarDefinition* definition, int32_t member,
                       OdGePoint3dArray& points) {
  // Fails when fewer than two points result, so a caller can count on at least one segment.
  YlRcBarVertexArray vertices;
  if (const_cast<YlRcBarDefinition*>(definition)->getVertices(vertices, nullptr, nullptr, nullptr, nullptr,
                                                               nullptr) != 0)
    return false;
  ScaleBarVertices(vertices, true);
  OdGeMatrix3d matrix;
  if (reference->getMatrix(definition, member, matrix) != 0) return false;
  const int count = static_cast<int>(vertices.length());
  // With five vertices and an arc starting at index 1, the loop takes vertices 0 and 1 and jumps
  // to 4, which the line after it adds as the end.
  for (int i = 0; i + 1 < count; i += vertices.getAt(i)->arcStart ? 3 : 1)
    points.append(OdGePoint3d(vertices.getAt(i)->point).transformBy(matrix));
  if (count > 0) points.append(OdGePoint3d(vertices.getAt(count - 1)->point).transformBy(matrix));
  return points.size() >= 2;
}

// The point moved along the direction onto the plane; false when the direction runs along the plane.
bool ProjectAlong(const OdGePoint3d& point, const OdGePlane& plane, const OdGeVector3d& direction, OdGePoint3d& out) {
  // Both vectors are compared at unit length, so the limit does not depend on how long the
  // direction is.
  if (direction.isZeroLength() || std::fabs(direction.normal().dotProduct(plane.normal())) < 1e-10) return false;
  out = point.project(plane, direction);
  return true;
}

}  // namespace

// Finds the point of the picked bar to lay against. For a bar it is a segment end, chosen by the
// marker and the nearness of the pick; for a bar's cut it is the vertex near the pick. Outputs may
// be partly written when the result is false.
bool TZBarInsert::barAnchor(OdDbObjectId picked, int32_t marker, const OdGePoint3d& at, OdGePoint3d& anchor,
                            double& diameter) const {
  OdDbObjectPtr object;
  if (picked.openObject(object, OdDb::kForRead) != eOk) return false;
  if (const YlRcBarReference* reference = YlRcBarReference::cast(object).get()) {
    PvReoDbObjectPointer<YlRcBarDefinition> definition(reference->getBarDefinitionId(), OdDb::kForRead);
    if (definition.openStatus() != 0) return false;
    const int32_t segments = definition.object()->getSegNr();
    if (segments <= 0 || marker < 1) return false;
    OdGePoint3dArray points;
    // Markers run from 1 through the members in turn: with 3 segments, marker 5 means member 1,
    // segment 1.
    if (!PickedBarPolyline(reference, definition.object(), (marker - 1) / segments, points)) return false;
    const int segment = (marker - 1) % segments;
    // Segments lie between neighbouring points, so the last one's index is two less than the
    // number of points.
    const int last = static_cast<int>(points.size()) - 2;
    if (segment > last) return false;
    diameter = definition.object()->getBarDiameter() * UnitScaleFactor(true);
    // The range test comes before the points are read, so asking for a neighbour past either end
    // yields false.
    auto alongCut = [&](int i) { return i >= 0 && i <= last && (points[i + 1] - points[i]).isPerpendicularTo(cutNormal); };
    const OdGePoint3d& p = points[segment];
    const OdGePoint3d& q = points[segment + 1];
    const bool pNearer = p.distanceTo(at) < q.distanceTo(at);
    if (alongCut(segment)) {
      anchor = pNearer ? p : q;
      return true;
    }
    // A segment through the cut: the end where the bar turns into the cut's plane.
    if (last == 0) return false;
    // An end segment's outer point has no neighbour to turn into, so a pick nearer to it is
    // refused.
    if (segment == 0) {
      if (pNearer) return false;
      anchor = q;
      return alongCut(1);
    }
    if (segment == last) {
      if (!pNearer) return false;
      anchor = p;
      return alongCut(last - 1);
    }
    if (!pNearer) {
      anchor = q;
      return alongCut(segment + 1);
    }
    anchor = p;
    return alongCut(segment - 1);
  }
  if (const YlRcBarCut* cut = YlRcBarCut::cast(object).get()) {
    // The pick goes in as the starting value and is replaced by the vertex near it.
    anchor = at;
    if (cut->getNearVertex(anchor) != 0) return false;
    PvReoDbObjectPointer<YlRcBarDefinition> definition(cut->getDefId(), OdDb::kForRead);
    if (definition.openStatus() != 0) return false;
    diameter = definition.object()->getBarDiameter() * UnitScaleFactor(true);
    return true;
  }
  return false;
}

// Works in two steps: one visible copy is dragged to the wanted side of the picked bar, then its
// move is applied to copies of the whole group. The previews themselves stay where they are for
// the next round.
bool TZBarInsert::layAgainstBar(const OdGeVector3d& dirSquare, OdDbObjectIdArray& laid) {
  OdDbObjectId picked;
  int32_t marker = 0;
  OdGePoint3d at;
  if (PickEntityWithMarker(Prompt(kAgainstBarText).c_str(), picked, marker, OdDbObjectId(), &at, nullptr) != 0)
    return false;
  OdGePoint3d anchor;
  double pickedDiameter = 0.0;
  if (!barAnchor(picked, marker, at, anchor, pickedDiameter) || previewReferenceIds.isEmpty()) return false;

  OdGeVector3d normal;
  getLayingNormal(normal);
  OdGeVector3d dirView = cutXAxis, nView = cutNormal;
  dirView.transformBy(cutToPickedView);
  nView.transformBy(cutToPickedView);
  const OdGeVector3d nSide = Turned(nView, kPi / 2, normal);

  // A visible copy of the first preview stands for the group while the side is chosen.
  OdDbObjectId copyId;
  {
    PvReoDbObjectPointer<YlRcBarReference> first(previewReferenceIds[0], OdDb::kForRead);
    if (first.openStatus() != 0) return false;
    YlRcBarReferencePtr copy(new YlRcBarReference(*first.object(), 1.0), kOdRxObjAttach);
    copy->set3D2DVisibility(OdDb::kVisible, true);
    // Without a picked bar the cut's frame and the view's are the same, so the copy needs no
    // transform.
    if (barPicked) copy->transformByMatrix(cutToPickedView, 1.0);
    if (AppendEntityToSpace(copy.get(), copyId, u"*Model_Space", 1) != kAppendOk) return false;
  }
  OdGePoint3d insertion, onSide;
  {
    PvReoDbObjectPointer<YlRcBarReference> copy(copyId, OdDb::kForWrite);
    if (copy.openStatus() != 0) return false;
    insertion = copy.object()->getInsPoint(0);
    // The anchor is carried square to the cut normal onto the plane through the insertion point,
    // so the copy stays on its laying line.
    if (!ProjectAlong(anchor, OdGePlane(insertion, dirSquare), nSide, onSide)) {
      copy.object()->erase(true);
      return false;
    }
    // Keeps the copy's own height along the view normal, which the anchor may not share.
    onSide = onSide.orthoProject(OdGePlane(insertion, normal));
    copy.object()->setInsPoint(onSide);
  }
  // Two bars touch when their axes are half of each diameter apart: 12 and 20 with a factor of 1
  // give 16.
  const double touch = barDiameter * UnitScaleFactor(true) / 2.0 + pickedDiameter / 2.0;
  // The normal carries the view's scale, so it is brought to unit length before the distance is
  // applied.
  const OdGeVector3d across = nView.isZeroLength() ? nView : nView.normal() * touch;
  TZBarJigD jig;
  const OdGePlane anchorPlane(anchor, dirSquare);
  if (!ProjectAlong(anchor + across, anchorPlane, nSide, jig.m_p1) ||
      !ProjectAlong(anchor - across, anchorPlane, nSide, jig.m_p2)) {
    EraseObjectById(copyId, true);
    return false;
  }
  jig.m_base = anchor;
  // Holds the copy's distance from the anchor, so the drag can work with points at the picked bar.
  jig.m_shift = onSide - anchor;
  SetEntitiesState(previewReferenceIds, 1);
  const int dragged = DragBarReferenceStep(jig, copyId, onSide, dirView);
  SetEntitiesState(previewReferenceIds, 0);
  OdGePoint3d placed = onSide;
  {
    // The result is read before the copy is erased on the next step.
    PvReoDbObjectPointer<YlRcBarReference> copy(copyId, OdDb::kForRead);
    if (copy.openStatus() == 0) placed = copy.object()->getInsPoint(0);
  }
  EraseObjectById(copyId, true);
  if (dragged != kStatusNormal) return false;

  // Height along the view normal is left out, then the move is turned into the cut's frame, where
  // the previews lie.
  OdGeVector3d move = (placed - insertion).orthoProject(normal);
  move.transformBy(pickedViewToCut);
  // One failure does not stop the rest: bars that were appended stay in the list, so a later
  // cancel erases them too, and the false result ends the laying.
  bool all = true;
  for (const OdDbObjectId& id : previewReferenceIds) {
    YlRcBarReferencePtr copy;
    OdDbObjectId cut;
    {
      PvReoDbObjectPointer<YlRcBarReference> preview(id, OdDb::kForRead);
      if (preview.openStatus() != 0) {
        all = false;
        continue;
      }
      copy.attach(new YlRcBarReference(*preview.object(), 1.0));
      cut = preview.object()->getFormworkCutId();
    }
    copy->setInsPoint(copy->getInsPoint(0) + move);
    // The copy goes to the cut its preview belongs to, after it has been moved.
    const OdDbObjectId newId = AppendToFormworkCut(cut, copy.get());
    if (newId.isNull()) all = false;
    else laid.append(newId);
  }
  return all;
}
