// Moving a bar cut: the cut follows its cut view when the view moves with it; otherwise the motion is
// carried into the model and moves the bar itself, and the cut's descriptions and dimensions follow.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "BarGeometry.h"
#include "YlRcBarCut.h"
#include "YlRcBarReference.h"
#include "YlRcCutView.h"
#include "sds.h"

namespace {

constexpr int kRtNorm = 5100;

// The running command's name in capitals; empty when none runs.
std::u16string runningCommand() {
  sds_resbuf value{};
  if (sds_getvar(u"CMDNAMES", &value) != kRtNorm || value.restype != RTSTR || !value.resval.rstring) return {};
  std::u16string name(value.resval.rstring);
  free(value.resval.rstring);
  for (char16_t& c : name)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return name;
}

// A matrix that cannot be inverted stands for its own inverse.
OdGeMatrix3d inverseOrSelf(const OdGeMatrix3d& m) { return InverseOrCopy(m, OdGeTol(1e-10)); }

bool isFormworkCut2d(const OdDbObject* object) {
  for (const OdRxClass* c = object->isA(); c; c = c->myParent())
    if (c->name() == OdString(u"YlRcFormworkCut2d")) return true;
  return false;
}

}  // namespace

OdResult YlRcBarCut::transformBy(const OdGeMatrix3d& xform, bool withView, bool force, bool& outWithView) {
  assertWriteEnabled();
  const std::u16string command = runningCommand();
  OdDbObjectIdArray selected;
  GetPickfirstOrPreviousIds(selected);
  // The view moves its cuts itself.
  if (command == u"MOVE" && selected.contains(cutViewId) && !withView) return eOk;
  OdDbObjectIdArray moving;
  if (withView)
    moving.append(cutViewId);
  else
    moving = selected;
  // A lone cut, or one moved with its view, is never scaled.
  if (moving.length() == 1 && std::fabs(std::fabs(xform.scale()) - 1.0) > 1e-8) {
    justCloned = clonedByInsert = false;
    return eNotApplicable;
  }
  drawDiameter *= xform.scale();
  moving.remove(objectId());
  outWithView = false;
  for (unsigned i = 0; i < moving.length() && !outWithView; ++i) {
    OdDbObjectPtr object;
    if (moving[i].openObject(object, OdDb::kForRead) != eOk) continue;
    if (YlRcCutView::cast(object).get() || isFormworkCut2d(object.get())) {
      outWithView = true;
      cutMatrix = xform * cutMatrix;
    }
  }
  if (clonedByInsert) {
    // A copy made by an explode or an insert carries its bar and view along with the motion.
    barMatTransForm = xform * barMatTransForm;
    cutMatrix = xform * cutMatrix * inverseOrSelf(xform);
    cutPlane.transformBy(xform);
  } else if (!outWithView) {
    // The same motion in the model.
    const OdGeMatrix3d inModel = inverseOrSelf(cutMatrix) * xform * cutMatrix;
    // A copy's bar is the source's unless it was copied along, and then the command moves it: a copy moves
    // only its own placements. A bar that is itself selected moves with the command too.
    const bool copying = justCloned || command == u"COPY" || command == u"MIRROR" || command == u"ARRAY" ||
                         command == u"YLRCCOPYALL" || isOdDbObjectIdsInFlux();
    bool barMoved = false;
    if (!copying && !selected.contains(refId) && (!objectId().isNull() || force)) {
      OdDbObjectPtr object;
      if (refId.openObject(object, OdDb::kForWrite) == eOk)
        if (OdDbEntity* reference = OdDbEntity::cast(object).get()) barMoved = reference->transformBy(inModel) == eOk;
    }
    if (!barMoved && objectId().isNull() && !force) barMatTransForm = inModel * barMatTransForm;
    refreshPlacements(inModel, barMoved);
  }
  // The descriptions and dimensions left out of the command follow the moved cut; a copy's are the
  // source's. A row cut tells them once more and drops its copy flags in its own transform.
  const bool tell = !selected.contains(cutViewId) && !objectId().isNull() && !isOdDbObjectIdsInFlux() &&
                    !justCloned;
  if (tell) tellMoved(selected, &xform);
  if (YlRcBarRowCut::cast(this).get()) return eOk;
  if (tell) tellMoved(selected, nullptr);
  justCloned = clonedByInsert = false;
  return eOk;
}

// A single cut shows its bar where the cut moved it.
void YlRcBarCut::refreshPlacements(const OdGeMatrix3d&, bool barMoved) {
  if (!barMoved) return;
  OdDbObjectPtr object;
  if (refId.openObject(object, OdDb::kForRead) != eOk) return;
  OdGeMatrix3d placement;
  if (const YlRcBarReference* reference = YlRcBarReference::cast(object).get())
    if (reference->getMatrix(0, placement) == 0) barMatTransForm = placement;
}

OdResult YlRcBarCut::subTransformBy(const OdGeMatrix3d& xform) {
  bool movedWithView = false;
  return transformBy(xform, false, false, movedWithView);
}

void YlRcBarCut::tellWhereNow() {
  if (objectId().isNull() || isOdDbObjectIdsInFlux() || justCloned) return;
  OdDbObjectIdArray selected;
  GetPickfirstOrPreviousIds(selected);
  if (!selected.contains(cutViewId)) tellMoved(selected, nullptr);
}

void YlRcBarCut::tellMoved(const OdDbObjectIdArray& selected, const OdGeMatrix3d* xform) {
  OdArray<void*> motion;
  if (xform) motion.append(const_cast<OdGeMatrix3d*>(xform));
  const bool wasTelling = m_telling;
  m_telling = true;
  for (const OdArray<OdDbObjectId>* ids : {descIdArr, dimIdArr})
    for (const OdDbObjectId& id : ids ? OdArray<OdDbObjectId>(*ids) : OdArray<OdDbObjectId>()) {
      if (selected.contains(id)) continue;
      OdDbObjectPtr object;
      if (id.openObject(object, OdDb::kForWrite) != eOk) continue;
      if (YlTzEntity* dependant = YlTzEntity::cast(object).get()) dependant->notifyChange(this, &motion);
    }
  m_telling = wasTelling;
  if (!xform) m_toldOfMove = true;
}

OdResult YlRcBarRowCut::subTransformBy(const OdGeMatrix3d& xform) {
  assertWriteEnabled();
  if (!database()) {
    // The copy a drag moves keeps the motion for the cuts of its bars as drawn.
    bool shown = m_visibility.isEmpty();
    for (OdInt32 state : m_visibility) shown = shown || state != 0;
    if (shown) m_pendingTransform = std::make_unique<OdGeMatrix3d>(xform);
    return eOk;
  }
  bool movedWithView = false;
  const OdResult status = transformBy(xform, false, true, movedWithView);
  m_pendingTransform.reset();
  if (status == eOk) tellWhereNow();
  justCloned = clonedByInsert = false;
  return status;
}

void YlRcBarRowCut::refreshPlacements(const OdGeMatrix3d& inModel, bool) {
  for (OdGeMatrix3d& m : m_matrices) m = inModel * m;
}
