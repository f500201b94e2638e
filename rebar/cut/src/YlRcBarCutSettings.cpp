// What the cut views and the descriptions set on a bar cut and ask of it beyond its geometry: its bar's
// mark, its formwork, how it is drawn, where it is laid out, and whether it is shown.
#include "PvReoDbObjectPointer.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcCutView.h"

// Returns -1 when the definition can't be opened, so a caller can tell that from an item number.
OdInt32 YlRcBarCut::getNrItem() const {
  PvReoDbObjectPointer<YlRcBarDefinition> definition(getDefId(), OdDb::kForRead);
  return definition.openStatus() == eOk ? definition.object()->getNrItemInt() : -1;
}

// The id is nulled first, so a view that can't be opened leaves the caller with a null id and not
// a stale one.
void YlRcBarCut::getFormworkId(OdDbObjectId& id) const {
  id = OdDbObjectId();
  PvReoDbObjectPointer<YlRcCutView> view(cutViewId, OdDb::kForRead);
  if (view.openStatus() == eOk) view.object()->getFormworkId(id);
}

// Changes nothing in the cut: it answers for the definition passed in, and a definition that can't
// be opened counts as not visible.
bool YlRcBarCut::SetVisibilityFromDef(OdDbObjectId definitionId) const {
  PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForRead);
  return definition.openStatus() == eOk && definition.object()->get2DVisibility() != OdDb::kInvisible;
}

void YlRcBarCut::setDraw(double scale, const OdGePoint3d& viewOrigin, const OdGeVector3d& viewX,
                         const OdGeVector3d& viewY, const OdGeVector3d& viewZ, const OdGePoint3d& modelOrigin,
                         const OdGeVector3d& modelX, const OdGeVector3d& modelY, const OdGeVector3d& modelZ) {
  recordGraphicsModified(true);
  // Row -1 with no formwork cut computes a single bar and lets the cut find its plane itself. On
  // failure both matrices keep their former values.
  if (setCutPointArray(-1, nullptr) != 0) return;
  setScaleMatrix(scale);
  setCutMatrix(viewOrigin, viewX, viewY, viewZ, modelOrigin, modelX, modelY, modelZ);
  // Has to come last: it applies cutMatrix and the scale to the vertices just computed, and
  // replaces each arc's middle vertex by a bulge, so it needs fresh vertices every time.
  setDraw();
}

void YlRcBarCut::setProjectStyle(const YlRcCutView* view) {
  if (view) {
    view->getProjectStyle(trueWidth, drawCutType, drawCutDiameter, drawCutChoice, drawCutChoice2);
    return;
  }
  PvReoDbObjectPointer<YlRcCutView> own(cutViewId, OdDb::kForRead);
  // Without a view to ask, the five style values stay as they were.
  if (own.openStatus() != eOk) return;
  own.object()->getProjectStyle(trueWidth, drawCutType, drawCutDiameter, drawCutChoice, drawCutChoice2);
}

void YlRcBarCut::setProjectStyle(bool width, Mobrel::TzDrawCutType type, Mobrel::TzDrawCutDiameter diameter,
                                 Mobrel::TzDrawCutChoice choice, Mobrel::TzDrawCutChoice choice2) {
  trueWidth = width;
  drawCutType = type;
  drawCutDiameter = diameter;
  drawCutChoice = choice;
  drawCutChoice2 = choice2;
}

void YlRcBarCut::setDrawingVisibility(bool visible) {
  assertWriteEnabled();
  drawingVisibility = visibleFlag = visible;
  setVisibility(visible ? OdDb::kVisible : OdDb::kInvisible, true);
  // The descriptions hear of it with a null first entry and the value.
  bool value = visible;
  // The entries point at a local, so they hold only during the notifications.
  OdArray<void*> data;
  data.append(nullptr);
  data.append(&value);
  // A copy, so a description that changes the cut's list while being notified can't disturb the
  // loop.
  const OdArray<OdDbObjectId> descriptions = descIdArr ? *descIdArr : OdArray<OdDbObjectId>();
  for (const OdDbObjectId& id : descriptions) {
    OdDbObjectPtr object;
    if (id.openObject(object, OdDb::kForWrite) != eOk) continue;
    if (YlTzEntity* description = YlTzEntity::cast(object).get()) description->notifyChange(this, &data);
  }
}

OdResult YlRcBarCut::subSetVisibility(OdDb::Visibility visibility, bool doSubents) {
  assertWriteEnabled();
  return OdDbEntity::subSetVisibility(visibility, doSubents);
}

OdResult YlRcBarCut::subOpen(OdDb::OpenMode mode) { return OdDbEntity::subOpen(mode); }
