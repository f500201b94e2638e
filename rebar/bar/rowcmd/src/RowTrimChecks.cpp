/*
 * Reads where bars and bar cuts lie, finds the formwork behind a cut, tilts a path and moves bars
 * to another definition. isBarSeenEdgeOn takes a bar's matrix straight from the bar but goes
 * through getCutBarMatrix for a cut. findCutFormwork also leaves the view's id and scale in
 * members, so a call changes more than its output argument. Objects are opened through scoped
 * pointers whose status is tested before use.
 */
#include <cmath>
#include <string>

#include "BarGeometry.h"
#include "CallFunctions.h"
#include "OdaCommon.h"
#include "OdError.h"
#include "PvReoDbObjectPointer.h"
#include "TZBarRowInsert.h"
#include "YlRcBarCut.h"
#include "YlRcBarReference.h"
#include "YlRcCutView.h"
#include "YlRcFormworkCut2d.h"

// For a row cut the first non-null transform is applied first and the cut matrix after it. A row
// cut without one gives false and leaves matrix as it was.
bool TZBarRowInsert::getCutBarMatrix(const YlRcBarCut* cut, OdGeMatrix3d& matrix) {
  if (!cut) return false;
  if (const YlRcBarRowCut* rowCut = YlRcBarRowCut::cast(cut).get()) {
    OdArray<const OdGeMatrix3d*> transforms;
    rowCut->getTransMatrixArray(transforms);
    for (const OdGeMatrix3d* t : transforms)
      if (t) {
        matrix = rowCut->getCutMatrix() * *t;
        return true;
      }
    return false;
  }
  matrix = cut->getTransMatrix();
  return true;
}

bool TZBarRowInsert::isBarSeenEdgeOn(OdDbObjectId id) {
  PvReoDbObjectPointer<OdDbEntity> entity(id, OdDb::kForRead);
  if (entity.openStatus() != 0) return false;
  OdGeMatrix3d matrix;
  if (YlRcBarReference* bar = YlRcBarReference::cast(entity.object()).get()) {
    bar->getMatrix(0, matrix);
  } else if (YlRcBarCut* cut = YlRcBarCut::cast(entity.object()).get()) {
    if (!getCutBarMatrix(cut, matrix)) return false;
  }
  const OdGeVector3d barZ = OdGeVector3d(OdGeVector3d::kZAxis).transformBy(matrix);
  OdGeVector3d ucsZ;
  CurrentUcsNormal(ucsZ);
  // A bar Z axis of (1,0,0) against a UCS normal of (0,0,1) gives true; (0,0,1) against the same
  // normal gives false.
  return barZ.isPerpendicularTo(ucsZ, OdGeTol(1e-5, 1e-5));
}

// cut must not be null. If no listed 2D cut opens with a 3D cut, the result is still true and
// formworkCut2d keeps the value the caller gave it.
bool TZBarRowInsert::findCutFormwork(const YlRcBarCut* cut, OdDbObjectId& formworkCut2d) {
  OdArray<OdDbObjectId> views;
  cut->getCutViewId(views);
  if (views.isEmpty()) {
    CallMsgBoxById(5409, 48);
    return false;
  }
  cutViewId = views[0];
  OdArray<OdDbObjectId> cuts2d;
  OdDbObjectId element;
  {
    PvReoDbObjectPointer<YlRcCutView> view(cutViewId, OdDb::kForRead);
    if (view.openStatus() != 0) {
      const std::u16string text = std::u16string(u"-> Failed: acdbOpenAcDbEntity(") +
                                  OdError(static_cast<OdResult>(view.openStatus())).description().c_str() + u").\n";
      DebugTrace(text.c_str());
      return false;
    }
    pickScale = cutViewScale = view.object()->getScaleFactor();
    view.object()->getFormworkCuts2d(cuts2d);
    view.object()->getFormworkId(element);
  }
  if (cuts2d.isEmpty()) {
    CallMsgBoxById(5423, 48);
    return false;
  }
  if (CallGetActualFormwork() != element) CallSetActualElementById(element);
  for (const OdDbObjectId& id : cuts2d) {
    PvReoDbObjectPointer<YlRcFormworkCut2d> image(id, OdDb::kForRead);
    if (image.openStatus() == 0 && !image.object()->get3dCut().isNull()) {
      formworkCut2d = id;
      break;
    }
  }
  return true;
}

int TZBarRowInsert::turnPathAboutChord(OdDbPolyline* path, const OdGeVector3d& direction) {
  if (!path || path->numVerts() < 2) return 0;
  const OdGeVector3d normal = path->normal();
  if (direction.isPerpendicularTo(normal)) return 0;
  OdGePoint3d first, last;
  path->getPointAt(0, first);
  path->getPointAt(path->numVerts() - 1, last);
  const OdGeVector3d chord = last - first;
  if (chord.isZeroLength()) return 0;
  // Turning the normal on by a quarter turn less that angle leaves it across the direction, so the
  // turned plane holds the direction.
  const double angle = direction.angleTo(normal, chord) - OdaPI2;
  // With the chord along X and both direction and normal along Z, the angle is 0 - 90 degrees, so
  // the path turns by +90 degrees and its normal ends on -Y, across Z.
  path->transformBy(OdGeMatrix3d::rotation(-angle, chord, first));
  return 0;
}

OdDbObjectIdArray& TZBarRowInsert::reassignDefinition(OdDbObjectIdArray& result, const OdDbObjectIdArray& ids,
                                                      OdDbObjectId excluded, OdDbObjectId newDefinition,
                                                      const OdGeMatrix3d* first, const OdGeMatrix3d& second,
                                                      bool flag) {
  // Collected apart from result so that a caller may pass one array as both ids and result. The
  // excluded id and bars that fail to open are left out.
  OdDbObjectIdArray kept;
  for (const OdDbObjectId& id : ids) {
    if (id == excluded) continue;
    PvReoDbObjectPointer<YlRcBarReference> bar(id, OdDb::kForWrite);
    if (bar.openStatus() != 0) continue;
    bar.object()->setBarDefinitionId(newDefinition, flag);
    if (first) bar.object()->alignRefByMatrix(*first, nullptr, &second);
    kept.append(id);
  }
  result = kept;
  return result;
}
