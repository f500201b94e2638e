// A bar reference as an entity of the drawing: closing, erasing, copying, transforming and the
// notifications that keep its formwork cut, definition, bar cuts and cut views in step with it.
#include <cmath>

#include "BarGeometry.h"
#include "BarsInNoCut.h"
#include "BarModelSpace.h"
#include "BarUnits.h"
#include "CutPlacesGone.h"
#include "DbSymbolTable.h"
#include "DbBlockTableRecord.h"
#include "DbIdMapping.h"
#include "DbMemoryFiler.h"
#include "OdError.h"
#include "OvEd.h"
#include "OvHost.h"
#include "PvReoDbObjectPointer.h"
#include "RxDictionary.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlShLine.h"
#include "YlShPolyline.h"
#include "sds.h"

namespace {

constexpr int kRtNorm = 5100;
constexpr double kTwoPi = 6.28318530717958647692;

// The host's CMDNAMES; empty while no command runs, and when it cannot be read.
OdString activeCommands() {
  sds_resbuf value{};
  if (sds_getvar(u"CMDNAMES", &value) != kRtNorm || value.restype != RTSTR || !value.resval.rstring) return OdString();
  const OdString commands(value.resval.rstring);
  free(value.resval.rstring);
  return commands;
}

// The host's active command compared with name (without regard to case when asked).
bool activeCommandIs(const char16_t* name, bool ignoreCase) {
  const OdString command = activeCommands();
  return ignoreCase ? command.iCompare(OdString(name)) == 0 : command == OdString(name);
}

OdGeVector3d unitOrSame(const OdGeVector3d& v) { return v.isZeroLength() ? v : v.normal(); }

// Runs f on every bar cut of the list that opens for write (erased ones too when asked).
template <class F>
void forEachBarCut(const OdArray<OdDbObjectId>* cuts, F f, bool openErased = false) {
  if (!cuts) return;
  const OdArray<OdDbObjectId> ids = *cuts;
  for (const OdDbObjectId& id : ids) {
    PvReoDbObjectPointer<YlRcBarCut> cut(id, OdDb::kForWrite, openErased);
    if (cut.openStatus() == eOk) f(cut.object());
  }
}

// While set, the kit's own property setters of a reference leave the bar cuts alone.
thread_local bool g_ownPropertiesOnly = false;

}  // namespace

// ---- listing and description

void YlRcBarReference::subList() const {
  OdDbEntity::subList();
  ovPrintf(u"\n----------------------------- YlRcBarReference -----------------------------");
  PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead);
  if (def.openStatus() == eOk) def.object()->listBar();
}

Orva::ErrorStatus YlRcBarReference::getDescString(Mobrel::TextSymbol code, char16_t*& text) {
  PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead);
  if (def.openStatus() != eOk) return def.openStatus();
  return def.object()->getDescString(code, text);
}

// A bar placed in no cut is still shown on screen, so readers without the plug-ins get it as well.
void YlRcBarReference::saveAs(OdGiWorldDraw* worldDraw, int) const {
  PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead);
  if (def.openStatus() != eOk) return;
  OdGeVector3d x = xAxis, y = yAxis;
  if (objectId().isNull() && insAngle != 0.0 && !normal.isZeroLength()) {
    x.rotateBy(insAngle, normal);
    y.rotateBy(insAngle, normal);
  }
  int counter = 1;
  def.object()->barDraw(worldDraw, insPoint, x, y, normal, &counter, -1, 1.0);
}

// ---- life cycle

OdResult YlRcBarReference::subOpen(OdDb::OpenMode mode) {
  if (mode == OdDb::kForWrite) m_revision.bump();
  return OdDbEntity::subOpen(mode);
}

void YlRcBarReference::subClose() {
  if (isWriteEnabled()) m_revision.bump();
  // The sections shown in cut views name this reference again after a change; not after an undo or redo,
  // which restores each cut from its own record.
  const bool restoring = isUndoing() || (database() && database()->isUndoing());
  if (isWriteEnabled() && isModified() && barCutArray && !restoring) {
    for (unsigned i = 0; i < barCutArray->size();) {
      if ((*barCutArray)[i].isNull()) barCutArray->removeAt(i);
      else ++i;
    }
    const OdDbObjectId self = objectId();
    for (const OdDbObjectId& id : OdArray<OdDbObjectId>(*barCutArray)) {
      PvReoDbObjectPointer<YlRcBarCut> cut(id, OdDb::kForRead);
      if (cut.openStatus() != eOk || cut.object()->getRefId() == self) continue;
      cut.object()->upgradeOpen();
      cut.object()->setRefId(self);
    }
  }
  OdDbEntity::subClose();
}

OdResult YlRcBarReference::subErase(bool erasing) {
  // An undo or redo restores the formwork cut, the definition and the bar cuts from their own records:
  // told now, they would change unrecorded (a cut that never listed this reference would list it).
  if (isUndoing() || (database() && database()->isUndoing())) return OdDbEntity::subErase(erasing);
  // A mark going with this bar (its last live one) neither erases it again nor brings it back with the mark.
  const BarErasing going(erasing ? objectId() : OdDbObjectId());
  {
    // A cut that is already open elsewhere is erasing this reference itself and is passed over.
    PvReoDbObjectPointer<YlRcFormworkCut> cut(formworkCutId, OdDb::kForWrite);
    if (cut.openStatus() == eOk && cut.object()->numRefs() < 3) cut.object()->notifyErase(this, erasing);
  }
  {
    // Brought back (OOPS of its cut), the bar tells its definition even when that went meanwhile with the
    // last live bar naming it: the definition decides whether it comes back too.
    PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForWrite, !erasing);
    if (def.openStatus() == eOk) def.object()->notifyErase(this, erasing);
  }
  // Brought back, the bar brings back the cuts that went with it (it still lists them): left erased, the
  // views would lay new ones beside them.
  forEachBarCut(barCutArray, [&](YlRcBarCut* cut) { cut->notifyErase(this, erasing); }, !erasing);
  return OdDbEntity::subErase(erasing);
}

OdResult YlRcBarReference::audit(OdDbAuditInfo* info) { return OdDbEntity::audit(info); }

OdResult YlRcBarReference::subExplode(OdRxObjectPtrArray&) const { return eNotApplicable; }

OdDbObjectPtr YlRcBarReference::subWblockClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const {
  OdDbObjectPtr made = OdDbEntity::subWblockClone(idMap, owner, isPrimary);
  // Bar cuts never go along: listing the source's, the copy's close would make them name it, from the
  // source drawing into the other one (or away from the source bar).
  YlRcBarReference* copy = YlRcBarReference::cast(made).get();
  if (copy && copy->isWriteEnabled()) copy->emptyBarCutIdArr();
  return made;
}

OdDbObjectPtr YlRcBarReference::subDeepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const {
  assertReadEnabled();
  OdDbIdPair known(objectId());
  if (idMap.compute(known) && known.isCloned() && known.value().isValid()) return OdDbObjectPtr();
  YlRcBarReferencePtr clone = YlRcBarReference::cast(isA()->create());
  if (clone.isNull() || !owner) return OdDbObjectPtr();
  OdDbObjectId cloneId;
  if (OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(owner).get()) {
    try {
      if (!block->isWriteEnabled()) block->upgradeOpen();
      cloneId = block->appendOdDbEntity(clone.get());
    } catch (const OdError&) {
      cloneId = OdDbObjectId::kNull;
    }
    if (cloneId.isNull()) {
      // The clone never reached the drawing: it goes, and so does the copy.
      ovPrintf(u"-> Failed: AcDbBlockTableRecord::appendOdDbEntity(%s).\n", orvaErrorStatusText(eNullObjectId));
      return OdDbObjectPtr();
    }
  } else if (OdDbBlockTable::cast(owner).get()) {
    cloneId = owner->database()->addOdDbObject(clone.get());
  } else {
    if (isPrimary) return OdDbObjectPtr();
    cloneId = owner->database()->addOdDbObject(clone.get(), owner->objectId());
  }
  OdDbDeepCloneFilerPtr filer = OdDbDeepCloneFiler::createObject(idMap);
  filer->setFilerType(OdDb::kDeepCloneFiler);
  filer->setDatabase(database());
  dwgOutFields(filer.get());
  filer->rewind();
  clone->dwgInFields(filer.get());
  const OdDb::DeepCloneType context = idMap.deepCloneContext();
  if (context != OdDb::kDcExplode && context != OdDb::kDcInsert) clone->emptyBarCutIdArr();
  idMap.assign(OdDbIdPair(objectId(), cloneId, true, isPrimary, true));
  OdDbObjectId ownedId;
  while (filer->getNextOwnedObject(ownedId)) {
    OdDbObjectPtr owned = ownedId.openObject(OdDb::kForRead);
    if (!owned.isNull()) owned->deepClone(idMap, clone.get(), false);
  }
  // A copy made without its formwork cut is placed in the same cut; a bar placed in no cut has none to
  // join, and its copy is a bar in no cut as well. The cut goes along when it is picked or already copied
  // in this clone (an element picked copies its cuts): joined to the source's cut as well, the copy would
  // move with it. A copy made into another space (BLOCK) joins no cut there: listed by the source's cut,
  // it would be counted by the element's schedule and its yard while it lives only in the block.
  OdDbIdPair cutCopy(formworkCutId);
  const bool cutCopied = !formworkCutId.isNull() && idMap.compute(cutCopy) && cutCopy.isCloned();
  bool cutGoesAlong = cutCopied;
  if (!cutGoesAlong && !formworkCutId.isNull() && !activeCommands().isEmpty()) {
    // Picked, or its element picked (the bar may come first in the pick order). A script's copy (no
    // command runs) has no pick: the selection is an earlier command's, so the cut goes along only when
    // this clone copied it already.
    const PickfirstOrPreviousSelection picked;
    cutGoesAlong = picked.contains(formworkCutId);
    PvReoDbObjectPointer<YlRcFormworkCut> cut(formworkCutId, OdDb::kForRead);
    if (!cutGoesAlong && cut.openStatus() == eOk) cutGoesAlong = picked.contains(cut.object()->getFormworkId());
  }
  if (!formworkCutId.isNull() && !cutGoesAlong && owner->objectId() == ownerId()) {
    const Orva::ErrorStatus status = const_cast<YlRcBarReference*>(this)->appendBarReference(clone.get());
    if (status != 0) {
      // A copy outside every cut would be left half made (its bar cuts get no frame): it goes again, and
      // nothing copied after it may take it for the copy.
      ovPrintf(u"-> Failed: YlRcFormworkCut::appendBarReference(%s).\n", orvaErrorStatusText(status));
      idMap.del(objectId());
      clone->erase(true);
      return OdDbObjectPtr();
    }
  } else {
    // Copied along with its cut after the cut (a bar cut copies its bar once the picked objects are
    // copied): the cut's copy kept only the references picked, and unlisted there this copy would be
    // missed by the schedules and left behind by the erase of the cut's copy.
    if (cutCopied && cutCopy.value().isValid()) {
      PvReoDbObjectPointer<YlRcFormworkCut> copy(cutCopy.value(), OdDb::kForWrite);
      if (copy.openStatus() == eOk) copy.object()->listReferenceCopy(objectId(), cloneId);
    }
    if (context == OdDb::kDcCopy && cloneId.database() == database() &&
        owner->objectId() == database()->getModelSpaceId()) {
      // No cut takes in a copy made along with its cut or in no cut, so none tells its definition: told
      // here, a yard counts it as a placed bar, as it counts a copy that joins its original's cut. Only in
      // model space: a copy in a block goes with no mark.
      PvReoDbObjectPointer<YlRcBarDefinition> def(clone->getBarDefinitionId(), OdDb::kForWrite);
      if (def.openStatus() == eOk) def.object()->notifyAppend(clone.get());
    }
  }
  return OdDbObjectPtr(clone.get());
}

void YlRcBarReference::copyFrom(const OdRxObject* source) {
  OdDbEntity::copyFrom(source);
  // The source's cuts name the source: listed here too, this copy's first close after a change would take
  // them over, and its erase would erase them.
  emptyBarCutIdArr();
}

Orva::ErrorStatus YlRcBarReference::appendBarReference(OdDbObject* reference) {
  PvReoDbObjectPointer<YlRcFormworkCut> cut(formworkCutId, OdDb::kForWrite);
  if (cut.openStatus() != eOk) return cut.openStatus();
  return cut.object()->appendBarReference(reference);
}

Orva::ErrorStatus YlRcBarReference::appendBarReference(OdDbObject* reference, OdDbObjectId& id) {
  PvReoDbObjectPointer<YlRcFormworkCut> cut(formworkCutId, OdDb::kForWrite);
  if (cut.openStatus() != eOk) return cut.openStatus();
  return cut.object()->appendBarReference(reference, id);
}

// ---- notifications

void YlRcBarReference::notifyErase(const OdDbObject* erased, bool erasing) {
  if (!erased) return;
  const OdDbObjectId id = erased->objectId();
  if (erased->isKindOf(YlRcBarCut::desc())) {
    if (id.isNull()) return;
    const bool upgrade = !isWriteEnabled();
    if (upgrade) upgradeOpen();
    assertWriteEnabled();
    if (!barCutArray) barCutArray = new OdArray<OdDbObjectId>;
    OdArray<OdDbObjectId>::size_type at = 0;
    if (erasing && barCutArray->find(id, at)) {
      if (!m_cutsGoneAt) m_cutsGoneAt = std::make_unique<CutPlacesGone>();
      m_cutsGoneAt->note(id, at, m_cutsGoneAt->newBatch());
      barCutArray->removeAt(at);
    }
    if (!erasing && !barCutArray->contains(id)) {
      if (m_cutsGoneAt)
        m_cutsGoneAt->putBack(*barCutArray, OdArray<OdDbObjectId>({id}));
      else
        barCutArray->append(id);
    }
    if (upgrade) downgradeOpen();
    return;
  }
  const bool ownDefinition = erased->isKindOf(YlRcBarDefinition::desc()) && id == barDefinitionId;
  const bool ownCut = erased->isKindOf(YlRcFormworkCut::desc()) && id == formworkCutId;
  if (!ownDefinition && !ownCut) return;
  const bool upgrade = !isWriteEnabled();
  if (upgrade) upgradeOpen();
  erase(erasing);
  if (upgrade) downgradeOpen();
}

void YlRcBarReference::notifyChange(const OdDbObject* changed, const OdArray<void*>* data) {
  if (!changed) return;
  const YlRcFormworkCut* cut = YlRcFormworkCut::cast(changed).get();
  if (!data) {
    // The cut has just taken this reference in: the definition learns of it.
    if (!cut) return;
    PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForWrite);
    if (def.openStatus() == eOk) def.object()->notifyAppend(this);
    return;
  }
  modifyFlag = 0;
  const bool upgrade = !isWriteEnabled();
  if (upgrade) upgradeOpen();
  if (cut) {
    const int32_t flag = cut->getModifyFlag();
    if (flag != 0) assertWriteEnabled();
    if (flag & YlRcFormworkCut::kMoved) {
      const OdGeMatrix3d move = cut->getModifyMatrix();
      if (!activeCommandIs(u"COPYCLIP", false) && !move.isEqualTo(OdGeMatrix3d::kIdentity)) transformBy(move);
    } else if ((flag & (YlRcFormworkCut::kGripped | YlRcFormworkCut::kStretched)) && cut->length() == data->size()) {
      for (uint32_t i = 0; i < cut->length(); ++i) {
        const YlShEntity* now = (*cut)[i];
        const auto* before = static_cast<const YlShEntity*>((*data)[i]);
        const YlShLine* newLine = YlShLine::cast(now).get();
        const YlShLine* oldLine = YlShLine::cast(before).get();
        if (newLine && oldLine) {
          modifyEdgeCut(cut, newLine->startPoint(), newLine->endPoint(), oldLine->startPoint(), oldLine->endPoint());
          continue;
        }
        const YlShPolyline* newPoly = YlShPolyline::cast(now).get();
        const YlShPolyline* oldPoly = YlShPolyline::cast(before).get();
        if (newPoly && oldPoly) modifyEdgeCut(cut, newPoly->CreatePolyPtr(), oldPoly->CreatePolyPtr());
      }
    }
    if (flag != 0) barCutChange(changed, false);
  } else if (const YlRcBarCut* barCut = YlRcBarCut::cast(changed).get()) {
    assertWriteEnabled();
    setPropertiesFrom(barCut, true);
  }
  if (upgrade) downgradeOpen();
}

Orva::ErrorStatus YlRcBarReference::barCutChange(const OdDbObject* changed, bool cuts) {
  if (objectId().isNull()) return 0;
  if (!cuts) {
    adaptBarCutFromRef(OdDbObjectId::kNull);
    return fwCutChange(changed);
  }
  OdArray<void*> data;
  data.append(const_cast<OdDbObject*>(changed));
  forEachBarCut(barCutArray, [&](YlRcBarCut* cut) { cut->notifyChange(this, &data); });
  return 0;
}

Orva::ErrorStatus YlRcBarReference::fwCutChange(const OdDbObject*) { return 0; }

Orva::ErrorStatus YlRcBarReference::adaptBarCutFromRef(OdDbObjectId cutViewId) {
  PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead);
  if (def.openStatus() != eOk) return def.openStatus();
  OdArray<OdDbObjectId> cuts;
  def.object()->getFormworkCut(&cuts);
  if (cuts.isEmpty() && !formworkCutId.isNull()) {
    def.object()->upgradeOpen();
    def.object()->appendFormworkCut(formworkCutId);
    def.object()->downgradeOpen();
    def.object()->getFormworkCut(&cuts);
  }
  OdDbObjectId formworkId;
  getFormworkId(formworkId);
  for (const OdDbObjectId& cutId : cuts) {
    if (cutId != formworkCutId) continue;
    PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForRead);
    if (cut.openStatus() != eOk) continue;
    PvReoDbObjectPointer<YlRcFormwork> formwork(cut.object()->getFormworkId(), OdDb::kForRead);
    if (formwork.openStatus() != eOk) continue;
    OdArray<OdDbObjectId> views;
    if (!cutViewId.isNull())
      views.append(cutViewId);
    else
      formwork.object()->getCutViews(views);
    OdDbObjectId self = objectId();
    OdArray<void*> data;
    data.append(cut.object());
    data.append(&self);
    for (const OdDbObjectId& viewId : views) {
      PvReoDbObjectPointer<YlRcCutView> view(viewId, OdDb::kForWrite);
      if (view.openStatus() != eOk) continue;
      OdDbObjectId viewFormwork;
      view.object()->getFormworkId(viewFormwork);
      if (viewFormwork == formworkId) view.object()->notifyChange(def.object(), &data);
    }
  }
  return 0;
}

// ---- properties

void YlRcBarReference::setPropertiesFrom(const OdDbEntity* source, bool doSubents) {
  if (source && source->isKindOf(YlRcBarCut::desc()))
    forEachBarCut(barCutArray, [&](YlRcBarCut* cut) { cut->setPropertiesFrom(source, doSubents); });
  g_ownPropertiesOnly = true;
  try {
    OdDbEntity::setPropertiesFrom(source, doSubents);
  } catch (...) {
    g_ownPropertiesOnly = false;
    throw;
  }
  g_ownPropertiesOnly = false;
}

void YlRcBarReference::setColor(const OdCmColor& color, bool doSubents) {
  if (!g_ownPropertiesOnly) forEachBarCut(barCutArray, [&](YlRcBarCut* cut) { cut->setColor(color, doSubents); });
  OdDbEntity::setColor(color, doSubents);
}

void YlRcBarReference::setColorIndex(OdUInt16 colorIndex, bool doSubents) {
  if (!g_ownPropertiesOnly)
    forEachBarCut(barCutArray, [&](YlRcBarCut* cut) { cut->setColorIndex(colorIndex, doSubents); });
  OdDbEntity::setColorIndex(colorIndex, doSubents);
}

void YlRcBarReference::setLayer(const OdDbObjectId& layerId, bool doSubents) {
  if (!g_ownPropertiesOnly) forEachBarCut(barCutArray, [&](YlRcBarCut* cut) { cut->setLayer(layerId, doSubents); });
  OdDbEntity::setLayer(layerId, doSubents);
}

void YlRcBarReference::setLayer(const OdString& layerName, bool doSubents) {
  if (!g_ownPropertiesOnly) forEachBarCut(barCutArray, [&](YlRcBarCut* cut) { cut->setLayer(layerName, doSubents); });
  OdDbEntity::setLayer(layerName, doSubents);
}

void YlRcBarReference::setLinetype(const OdDbObjectId& linetypeId, bool doSubents) {
  if (!g_ownPropertiesOnly)
    forEachBarCut(barCutArray, [&](YlRcBarCut* cut) { cut->setLinetype(linetypeId, doSubents); });
  OdDbEntity::setLinetype(linetypeId, doSubents);
}

void YlRcBarReference::setLinetype(const OdString& linetypeName, bool doSubents) {
  if (!g_ownPropertiesOnly)
    forEachBarCut(barCutArray, [&](YlRcBarCut* cut) { cut->setLinetype(linetypeName, doSubents); });
  OdDbEntity::setLinetype(linetypeName, doSubents);
}

void YlRcBarReference::setLinetypeScale(double scale, bool doSubents) {
  if (!g_ownPropertiesOnly)
    forEachBarCut(barCutArray, [&](YlRcBarCut* cut) { cut->setLinetypeScale(scale, doSubents); });
  OdDbEntity::setLinetypeScale(scale, doSubents);
}

OdResult YlRcBarReference::subSetVisibility(OdDb::Visibility visibility, bool doSubents) {
  return OdDbEntity::subSetVisibility(visibility, doSubents);
}

OdResult YlRcBarReference::set3D2DVisibility(OdDb::Visibility visibility, bool doSubents) {
  OdDbObjectId formworkId;
  getFormworkId(formworkId);
  PvReoDbObjectPointer<YlRcFormwork> formwork(formworkId, OdDb::kForRead);
  if (formwork.openStatus() != eOk) return eOk;
  if (formwork.object()->visibility() == OdDb::kVisible) setVisibility(visibility, doSubents);
  return OdDbEntity::subSetVisibility(visibility, doSubents);
}

void YlRcBarReference::getFormworkId(OdDbObjectId& id) const {
  if (formworkCutId.isNull()) return;  // a bar placed in no cut; a failed open is costly
  PvReoDbObjectPointer<YlRcFormworkCut> cut(formworkCutId, OdDb::kForRead);
  if (cut.openStatus() == eOk) {
    id = cut.object()->getFormworkId();
    return;
  }
  if (!formworkCutId.isValid()) return;
  PvReoDbObjectPointer<YlRcFormworkCut> notified(formworkCutId, OdDb::kForNotify);
  if (notified.openStatus() == eOk) id = notified.object()->getFormworkId();
}

// ---- transformations

OdResult YlRcBarReference::subTransformBy(const OdGeMatrix3d& xform) {
  // Axes normalised one by one after a non-uniform scaling or a shear would no longer be perpendicular:
  // a frame no bar can have, its length and weight then not the ones drawn.
  if (!KeepsShapes(xform)) return eNotApplicable;
  // Only a change of the drawing's units may scale bars.
  if (ScalesUniformly(xform) && !activeCommandIs(u"AECDWGUNITSSETUP", true)) return static_cast<OdResult>(3);
  assertWriteEnabled();
  modifyFlag = 0;
  xAxis = unitOrSame(xform * xAxis);
  yAxis = unitOrSame(xform * yAxis);
  normal = unitOrSame(xform * normal);
  insPoint.transformBy(xform);
  // A row keeps its own sections in step.
  OdRxClass* row = OdRxClass::cast(odrxClassDictionary()->getAt(OdString(u"YlRcBarRowReference"))).get();
  if (!row || !isKindOf(row)) barCutChange(nullptr, false);
  return eOk;
}

Orva::ErrorStatus YlRcBarReference::transformByMatrix(const OdGeMatrix3d& matrix, double scale) {
  xAxis = unitOrSame(matrix * xAxis);
  yAxis = unitOrSame(matrix * yAxis);
  normal = unitOrSame(matrix * normal);
  insPoint.transformBy(matrix);
  if (scale != 0.0) tempScale = scale;
  return 0;
}

void YlRcBarReference::rotateBy(double angle, const OdGeVector3d& axis, const OdGePoint3d& centre) {
  assertWriteEnabled();
  if (axis.isZeroLength()) return;
  insPoint.rotateBy(angle, axis, centre);
  xAxis.rotateBy(angle, axis);
  yAxis.rotateBy(angle, axis);
  normal.rotateBy(angle, axis);
}

void YlRcBarReference::rotateBy(double angle, const OdGeVector3d& axis, const OdGePoint3d& point,
                                const OdGePoint3d& centre, bool apply) {
  assertWriteEnabled();
  OdGeVector3d ucsNormal;
  CurrentUcsNormal(ucsNormal);
  if (ucsNormal.isParallelTo(axis) && !ucsNormal.isCodirectionalTo(axis)) angle = kTwoPi - angle;
  insPoint = point;
  if (!axis.isZeroLength()) insPoint.rotateBy(angle, axis, centre);
  baseNormal = axis;
  setInsAngle(angle, apply);
}

Orva::ErrorStatus YlRcBarReference::moveReference(const OdArray<OdDbObjectId>& ids, const OdGeVector3dArray& offsets,
                                                  const OdGeVector3d& move, OdDbObjectId definitionId) {
  for (unsigned k = 0; 2 * k < ids.size() && k < offsets.size(); ++k) {
    const OdDbObjectId id = ids[2 * k];
    if (id == objectId()) {
      if (definitionId.isValid()) setBarDefinitionId(definitionId, false);
      if (offsets[k].isZeroLength()) continue;
      OdGeMatrix3d placement;
      getMatrix(-1, placement);
      insPoint += placement * offsets[k];
      continue;
    }
    PvReoDbObjectPointer<YlRcBarReference> other(id, OdDb::kForWrite);
    if (other.openStatus() != eOk) break;
    YlRcBarReference* r = other.object();
    if (definitionId.isValid()) r->setBarDefinitionId(definitionId, false);
    const OdGePoint3d at = r->getInsPoint(-1);
    r->transformPoly(OdGeMatrix3d::translation(move), false);
    OdGeMatrix3d placement;
    r->getMatrix(-1, placement);
    r->setInsPoint(at + placement * offsets[k]);
  }
  return 0;
}

void YlRcBarReference::setUcs(int32_t) {
  OdGeMatrix3d placement;
  getMatrix(0, placement);
  ovedSetCurrentUCS(placement);
}

Orva::ErrorStatus YlRcBarReference::alignRefByMatrix(const OdGeMatrix3d& matrix, const YlRcBarDefinition* definition,
                                                     const OdGeMatrix3d* baseChange) {
  OdGeMatrix3d placement;
  OdGePoint3d origin;
  OdGeVector3d x, y, z;
  getMatrix(-1, placement, &origin, &x, &y, &z);
  OdGeMatrix3d r = OdGeMatrix3d::alignCoordSys(origin, x, y, z, OdGePoint3d::kOrigin, OdGeVector3d::kXAxis,
                                               OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
  r = matrix * r;
  OdGeMatrix3d base;
  if (definition) {
    base = definition->getBaseMatrix();
  } else {
    PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead);
    if (def.openStatus() != eOk) return def.openStatus();
    base = def.object()->getBaseMatrix();
  }
  if (baseChange) {
    OdGeMatrix3d inverse;
    OdGeTol tol;
    tol.setEqualPoint(1e-10);
    base = base * SafeInverse(inverse, *baseChange, tol);
  }
  r = base.inverse() * r;
  r = r.inverse();
  OdGePoint3d o;
  OdGeVector3d nx, ny, nz;
  r.getCoordSystem(o, nx, ny, nz);
  setCoordSystem(nx, ny, nz, true);
  if (baseChange && !baseChange->isEqualTo(OdGeMatrix3d::kIdentity)) {
    // Only the shift between the definitions' frames (storage units) moves the bar: the placement's own
    // origin is in drawing units and stays.
    OdGeVector3d t = r.translation() - origin.asVector();
    if (t.length() > 0.0) {
      t *= UnitScaleFactor(true);
      subTransformBy(OdGeMatrix3d::translation(t));
    }
  }
  return 0;
}

Orva::ErrorStatus YlRcBarReference::movePoly(const OdGeVector3d&, bool) { return 0; }
Orva::ErrorStatus YlRcBarReference::transformPoly(const OdGeMatrix3d&, bool) { return 0; }
