// The cut view following the drawing: a bar definition whose bar lies in one of its formwork cuts, its
// formwork cut moved, its cut line mark moved, the bar references a command changed, and its bar cuts and
// 2D formwork cuts erased or brought back.
#include <unordered_set>

#include "BarCutEditing.h"
#include "BarGeometry.h"
#include "BarCutSupport.h"
#include "CallFunctions.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcCutView.h"
#include "YlRcCutViewMark.h"
#include "YlRcDocData.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"

namespace {

void freeMatrices(OdArray<void*>& matrices) {
  for (void* m : matrices) delete static_cast<OdGeMatrix3d*>(m);
  matrices.clear();
}

bool isGone(const OdDbObjectId& id) { return !id.isValid() || id.isErased(); }

// The live cuts of the reference that name the view follow the reference's change record; false when it
// has none.
bool followUnlistedCuts(YlRcCutView* view, const OdDbObjectId& referenceId, DocIdArraysItem& record) {
  OdArray<OdDbObjectId> cuts;
  {
    PvReoDbObjectPointer<YlRcBarReference> reference(referenceId, OdDb::kForRead);
    if (reference.openStatus() != eOk) return false;
    cuts = reference.object()->getBarCutArray();
  }
  bool found = false;
  for (const OdDbObjectId& id : cuts) {
    // Read first: a cut of another view is no business of this one, and opened for write it would record
    // an undo copy and a modification that never happened.
    PvReoDbObjectPointer<YlRcBarCut> bar(id, OdDb::kForRead);
    if (bar.openStatus() != eOk || bar.object()->getCutViewId() != view->objectId()) continue;
    bar.object()->upgradeOpen();
    found = true;
    OdArray<void*> list;
    list.append(&record);
    bar.object()->notifyChange(view, &list);
  }
  return found;
}

// Sets the flag for the time of one notification.
struct Updating {
  explicit Updating(int& flag) : flag(flag) { flag = 1; }
  ~Updating() { flag = 0; }
  int& flag;
};

}  // namespace

void YlRcCutView::styleNewBarCut(YlRcBarCut* cut) const {
  // A cut of a piece of an exploded row is drawn as the row cut was drawn in this view.
  if (const RowCutExplodeStyles* styles = rowCutExplodeStyles) {
    for (unsigned i = 0; i < styles->viewIds.size(); ++i) {
      if (styles->viewIds[i] != objectId()) continue;
      if (i < styles->types.size() && i < styles->diameters.size() && i < styles->choices.size() &&
          i < styles->choices2.size()) {
        cut->setProjectStyle(m_projection, static_cast<Mobrel::TzDrawCutType>(styles->types[i]),
                             static_cast<Mobrel::TzDrawCutDiameter>(styles->diameters[i]),
                             static_cast<Mobrel::TzDrawCutChoice>(styles->choices[i]),
                             static_cast<Mobrel::TzDrawCutChoice>(styles->choices2[i]));
        return;
      }
    }
  }
  cut->setProjectStyle(m_projection, static_cast<Mobrel::TzDrawCutType>(m_drawStyle[0]),
                       static_cast<Mobrel::TzDrawCutDiameter>(m_drawStyle[1]),
                       static_cast<Mobrel::TzDrawCutChoice>(m_drawStyle[2]),
                       static_cast<Mobrel::TzDrawCutChoice>(m_drawStyle[3]));
}

bool YlRcCutView::placeInView(YlRcBarCut* cut, const YlRcFormworkCut* known) {
  OdGePoint3d o;
  OdGeVector3d x, y, z;
  const OdDbObjectId reference = m_formworkCutIds.isEmpty() ? m_formworkCutId : m_formworkCutIds[0];
  if (known && known->objectId() == reference) {
    known->getCoordSystem(o, x, y, z);
  } else if (referenceFrame(o, x, y, z, false) != eOk) {
    // Without its reference cut the view cannot tell where the cut goes: it stays where it is.
    return false;
  }
  cut->setInsPoint(m_origin);
  cut->setDraw(m_scaleFactor, m_origin + m_insertVec, m_axes[0], m_axes[1], OdGeVector3d::kZAxis, o, x, y, z);
  return true;
}

void YlRcCutView::purgeFormworkCuts() {
  const OdArray<OdDbObjectId> before = m_formworkCutIds;
  const OdArray<OdGeVector3d> translations = m_translations;
  OdArray<OdDbObjectId> kept;
  for (const OdDbObjectId& id : before)
    if (!isGone(id)) kept.append(id);
  if (kept.size() == before.size() || kept.isEmpty()) {
    m_formworkCutIds = kept;
    return;
  }
  m_formworkCutIds = kept;
  // A new reference: the content stays where it was drawn.
  m_translations.clear();
  if (m_formworkCutIds.size() > 1) setRefFormworkCut();
  for (const OdDbObjectId& id : OdArray<OdDbObjectId>(m_formworkCutIds)) setTransVectors(id);
  OdArray<OdDbObjectId>::size_type at = 0;
  if (before.find(m_formworkCutIds[0], at) && at < translations.size()) m_origin += translations[at] * m_scaleFactor;
}

void YlRcCutView::notifyChange(const OdDbObject* changed, const OdArray<void*>* data) {
  if (isOdDbObjectIdsInFlux() || BarCutEditing::RunningCommand() == u"YLRCCOPYALL") return;
  assertWriteEnabled();
  if (!changed || m_updating == 1) return;
  if (const YlRcBarDefinition* definition = YlRcBarDefinition::cast(changed).get()) {
    if (data && data->size() == 2 && (*data)[0] && (*data)[1]) definitionChanged(definition, *data);
  } else if (const YlRcFormworkCut* cut = YlRcFormworkCut::cast(changed).get()) {
    formworkCutChanged(cut);
  } else if (const YlRcCutViewMark* mark = YlRcCutViewMark::cast(changed).get()) {
    if (data && data->size() >= 2 && (*data)[0] && (*data)[1])
      markMovedTo(mark, *static_cast<const OdGePlane*>((*data)[0]), *static_cast<const OdGeVector3d*>((*data)[1]));
  }
}

Orva::ErrorStatus YlRcCutView::markMovedTo(const YlRcCutViewMark* mark, const OdGePlane& plane,
                                           const OdGeVector3d& depth) {
  if (isOdDbObjectIdsInFlux() || BarCutEditing::RunningCommand() == u"YLRCCOPYALL") return 0;
  assertWriteEnabled();
  if (!mark || m_updating == 1 || mark->getMarkNoTransformBy()) return 0;
  return markMoved(plane, depth);
}

void YlRcCutView::definitionChanged(const YlRcBarDefinition*, const OdArray<void*>& data) {
  const YlRcFormworkCut* cut = static_cast<const YlRcFormworkCut*>(data[0]);
  const OdDbObjectId referenceId = *static_cast<const OdDbObjectId*>(data[1]);
  m_changedFormworkCut = cut;
  // Only the cuts the view has hear of it: a bar new in the depth gets its cut when the command ends
  // (notifyChange of the change record), not at every notice of a command still editing it. A bar reference
  // names its cuts: those of this view are told, without a walk of all the view's cuts for each moved bar.
  // A reference that lists no cut at all (a drawing whose links are not made) has the view's whole list
  // walked, as before.
  OdArray<OdDbObjectId> ofReference;
  {
    PvReoDbObjectPointer<YlRcBarReference> reference(referenceId, OdDb::kForRead);
    if (reference.openStatus() == eOk) ofReference = reference.object()->getBarCutArray();
  }
  if (m_barCutIds) {
    for (const OdDbObjectId& id : ofReference) {
      if (isGone(id)) continue;
      Updating updating(m_updating);
      PvReoDbObjectPointer<YlRcBarCut> bar(id, OdDb::kForWrite);
      if (bar.openStatus() != eOk || bar.object()->getCutViewId() != objectId() ||
          bar.object()->getRefId() != referenceId)
        continue;
      PvReoDbObjectPointer<OdDbEntity> reference(referenceId, OdDb::kForRead);
      if (reference.openStatus() == eOk) bar.object()->notifyChange(reference.object(), &data);
    }
  }
  if (ofReference.isEmpty() && m_barCutIds) {
    OdArray<OdDbObjectId> gone;
    for (const OdDbObjectId& id : OdArray<OdDbObjectId>(*m_barCutIds)) {
      if (isGone(id)) {
        gone.append(id);
        continue;
      }
      Updating updating(m_updating);
      PvReoDbObjectPointer<YlRcBarCut> bar(id, OdDb::kForWrite);
      if (bar.openStatus() != eOk || bar.object()->getRefId() != referenceId) continue;
      PvReoDbObjectPointer<OdDbEntity> reference(referenceId, OdDb::kForRead);
      if (reference.openStatus() == eOk) bar.object()->notifyChange(reference.object(), &data);
    }
    removeBarCutIds(gone);
  }
  m_changedFormworkCut = nullptr;
}

void YlRcCutView::formworkCutChanged(const YlRcFormworkCut* cut) {
  for (const OdDbObjectId& id : OdArray<OdDbObjectId>(m_formworkCut2dIds)) {
    PvReoDbObjectPointer<YlRcFormworkCut2d> image(id, OdDb::kForWrite);
    if (image.openStatus() == eOk && !image.object()->isOdDbObjectIdsInFlux()) image.object()->notifyChange(this, nullptr);
  }
  if (cut->objectId() != m_formworkCutId) return;
  const int32_t modified = cut->getModifyFlag();
  if (!(modified & 1) && !(modified & 8)) {
    // Not moved by a command (put back by undo, or changed in place): the planes stay, and the frame kept is
    // the cut's as it stands. Undo may read the view while its cut still stands moved; from the frame kept
    // then, the next move of the cut would leave the planes behind.
    makeTransMatrix(const_cast<YlRcFormworkCut*>(cut));
    return;
  }
  // Bars refuse a plain scaling (SCALE; only a units change scales them): the cut stays on the bars it
  // cuts, or carried off with the scaled formwork cut it would catch others, or none. The cut's new frame
  // is still taken, for the next change to carry the planes from.
  if ((modified & 8) && ScalesUniformly(cut->getModifyMatrix()) &&
      BarCutEditing::RunningCommand() != u"AECDWGUNITSSETUP") {
    makeTransMatrix(const_cast<YlRcFormworkCut*>(cut));
    return;
  }
  if ((modified & 8) && ScalesUniformly(cut->getModifyMatrix())) {
    // A units change scales the bars with their formwork cut: the planes and the depth take the same
    // scaling, or the cut's offset and depth would keep their old lengths in the new units.
    const OdGeMatrix3d scaling = cut->getModifyMatrix();
    m_cutPlane.transformBy(scaling);
    m_depthPlane.transformBy(scaling);
    m_depthView.transformBy(scaling);
    makeTransMatrix(const_cast<YlRcFormworkCut*>(cut));
    keepPlanesAsRead();
    return;
  }
  carryPlanesTo(cut);
}

void YlRcCutView::carryPlanesTo(const YlRcFormworkCut* cut) {
  // The cut keeps its place against the formwork cut that moved.
  const OdGeMatrix3d back = m_cutFrame.inverse();
  m_cutPlane.transformBy(back);
  m_depthPlane.transformBy(back);
  m_depthView.transformBy(back);
  makeTransMatrix(const_cast<YlRcFormworkCut*>(cut));
  m_cutPlane.transformBy(m_cutFrame);
  m_depthPlane.transformBy(m_cutFrame);
  m_depthView.transformBy(m_cutFrame);
  keepPlanesAsRead();
}

Orva::ErrorStatus YlRcCutView::markMoved(const OdGePlane& plane, const OdGeVector3d& depth) {
  // Decided before anything changes: a cut refused (nothing caught, or declined by the user) leaves the
  // view and its bar cuts as they were, the new planes given back. A view whose element does not open still
  // takes the mark's planes.
  const KeptPlanes was = keptPlanes();
  m_cutPlane = plane;
  m_depthView = depth;
  solveDepthPlane();
  // The bar cuts whose bars the new cut no longer catches go; the others follow it.
  OdArray<OdDbObjectId> dropped, kept;
  if (m_barCutIds) {
    for (const OdDbObjectId& id : OdArray<OdDbObjectId>(*m_barCutIds)) {
      PvReoDbObjectPointer<YlRcBarCut> bar(id, OdDb::kForRead);
      if (bar.openStatus() != eOk) continue;
      OdArray<void*> matrices;
      bool row = false, parallel = true;
      const bool caught = testBarRef(bar.object()->getRefId(), matrices, row, parallel);
      freeMatrices(matrices);
      (caught ? kept : dropped).append(id);
    }
  }
  const Orva::ErrorStatus status = setCutWithout(OdGePlane(m_cutPlane), OdGeVector3d(m_depthView), true, dropped);
  if (status == 363 || status == 364) {
    putPlanesBack(was);
    return status;
  }
  for (const OdDbObjectId& id : dropped) {
    PvReoDbObjectPointer<YlRcBarCut> bar(id, OdDb::kForWrite);
    if (bar.openStatus() == eOk) bar.object()->preEraseWholeCut(true);
  }
  removeBarCutIds(dropped);
  for (const OdDbObjectId& id : kept) {
    PvReoDbObjectPointer<YlRcBarCut> bar(id, OdDb::kForWrite);
    if (bar.openStatus() != eOk) continue;
    bar.object()->setCutPlane(m_cutPlane);
    bar.object()->setDepthPlane(m_depthPlane);
    const OdDbObjectId referenceId = bar.object()->getRefId();
    PvReoDbObjectPointer<YlRcBarReference> reference(referenceId, OdDb::kForRead);
    if (reference.openStatus() != eOk) {
      DebugTrace(u"Can't open barReference (READ)");
      continue;
    }
    // A row cut hears of its row reference as a row cut, a single cut of its reference.
    bar.object()->notifyChange(reference.object(), nullptr);
  }
  const bool grip = BarCutEditing::RunningCommand().compare(0, 4, u"GRIP") == 0;
  if (!m_barCutIds) return 0;
  for (const OdDbObjectId& id : OdArray<OdDbObjectId>(*m_barCutIds)) {
    PvReoDbObjectPointer<YlRcBarCut> bar(id, OdDb::kForWrite);
    if (bar.openStatus() != eOk) continue;
    OdInt32 type = 0, diameter = 0, choice = 0, choice2 = 0;
    bar.object()->getDrawingParams(type, diameter, choice, choice2);
    // A grip edit of the mark keeps each cut's own type.
    bar.object()->setProjectStyle(m_projection, static_cast<Mobrel::TzDrawCutType>(grip ? type : m_drawStyle[0]),
                                  static_cast<Mobrel::TzDrawCutDiameter>(m_drawStyle[1]),
                                  static_cast<Mobrel::TzDrawCutChoice>(m_drawStyle[2]),
                                  static_cast<Mobrel::TzDrawCutChoice>(m_drawStyle[3]));
    placeInView(bar.object(), nullptr);
    for (const OdArray<OdDbObjectId>* list : {bar.object()->getDescIdArr(), bar.object()->getDimIdArr()}) {
      if (!list) continue;
      for (const OdDbObjectId& linked : OdArray<OdDbObjectId>(*list)) {
        PvReoDbObjectPointer<YlTzEntity> entity(linked, OdDb::kForWrite);
        if (entity.openStatus() == eOk) entity.object()->notifyChange(bar.object(), nullptr);
      }
    }
  }
  return 0;
}

void YlRcCutView::notifyChange(YlRcDocData& changes) {
  changes.dropCopyAllChanges();
  followChanges(changes, nullptr);
}

void YlRcCutView::notifyChange(YlRcDocData& changes, const std::vector<unsigned>& mine) {
  followChanges(changes, &mine);
}

void YlRcCutView::followChanges(YlRcDocData& changes, const std::vector<unsigned>* mine) {
  OdArray<DocIdArraysItem>& records = changes.barReferenceChanges;
  // An erased view follows nothing: the cuts that went with it stay listed, to come back with it (OOPS).
  if (records.isEmpty() || isErased()) return;
  assertWriteEnabled();
  Updating updating(m_updating);
  bool row = false, parallel = true;
  OdArray<OdDbObjectId> made, toErase;
  // The references of the view's cuts, asked once per record; the cuts gone leave the list in one pass
  // after the walk (ERASE of everything takes 100,000 out).
  std::unordered_set<OdDbStub*> seen;
  // A bar computed afresh that no longer reaches into the depth leaves the view, as one of the view's element
  // that comes in gets its cut: the cut goes in the command's own step, and what described it only with it,
  // so U brings back what stood. A cut carried along with its moved element, or left as it was under a copy,
  // keeps its place.
  auto leftTheDepth = [this](const OdDbObjectId& referenceId, const DocIdArraysItem& record) {
    // A view not cut yet has no depth to judge by.
    if (m_depthView.isZeroLength()) return false;
    {
      PvReoDbObjectPointer<YlRcBarReference> reference(referenceId, OdDb::kForRead);
      if (reference.openStatus() != eOk || !BarCutEditing::RecomputedBy(record, *reference.object())) return false;
      OdDbObjectId formworkId;
      reference.object()->getFormworkId(formworkId);
      if (formworkId != m_formworkId) return false;
      PvReoDbObjectPointer<YlRcFormworkCut> cut(reference.object()->getFormworkCutId(), OdDb::kForRead);
      if (cut.openStatus() != eOk) return false;
    }
    OdArray<void*> matrices;
    bool row = false, parallel = true;
    const bool caught = testBarRef(referenceId, matrices, row, parallel);
    freeMatrices(matrices);
    return !caught;
  };
  if (m_barCutIds) {
    OdArray<OdDbObjectId> gone;
    for (const OdDbObjectId& id : OdArray<OdDbObjectId>(*m_barCutIds)) {
      if (isGone(id)) {
        gone.append(id);
        continue;
      }
      int index = -1;
      OdDbObjectId referenceId;
      {
        // Read: only the cuts of changed bars are written, the others would each record an undo copy and a
        // modification that never happened, at every change of any bar the view shows.
        PvReoDbObjectPointer<YlRcBarCut> bar(id, OdDb::kForRead, true);
        if (bar.openStatus() == eWasErased) {
          gone.append(id);
          continue;
        }
        if (bar.openStatus() != eOk) continue;
        referenceId = bar.object()->getRefId();
        seen.insert(static_cast<OdDbStub*>(referenceId));
        bool relink = false;
        {
          PvReoDbObjectPointer<YlRcBarReference> reference(referenceId, OdDb::kForRead);
          if (reference.openStatus() == eOk)
            relink = !reference.object()->getBarCutArray().contains(id);
          else if (reference.openStatus() == eWasErased)
            toErase.append(id);
        }
        if (relink) {
          PvReoDbObjectPointer<YlRcBarReference> reference(referenceId, OdDb::kForWrite);
          if (reference.openStatus() == eOk) reference.object()->appendBarCutIdSimple(id);
        }
        int found = 0;
        if (changes.findBarReferenceChange(referenceId, found)) index = found;
      }
      if (index < 0) continue;
      // A cut that cannot be written now (open for notify, its layer locked) is skipped, not the whole walk.
      PvReoDbObjectPointer<YlRcBarCut> changed(id, OdDb::kForWrite, true);
      if (changed.openStatus() != eOk) continue;
      OdArray<void*> list;
      list.append(&records[index]);
      changed.object()->notifyChange(this, &list);
      if (leftTheDepth(referenceId, records[index])) toErase.append(id);
    }
    removeBarCutIds(gone);
  }
  YlRcCutView* view = this;
  const unsigned walked = mine ? static_cast<unsigned>(mine->size()) : records.size();
  for (unsigned k = 0; k < walked; ++k) {
    const unsigned r = mine ? (*mine)[k] : k;
    if (r >= records.size()) continue;
    const DocIdArraysItem record = records[r];
    const OdDbObjectId referenceId = record.referenceId;
    if (seen.count(static_cast<OdDbStub*>(referenceId))) continue;
    // A cut of this view brought back with its bar (OOPS) is listed again only when its restore is told,
    // after this: it follows the bar as a listed one, and the bar gets no second cut here.
    if (followUnlistedCuts(view, referenceId, records[r])) continue;
    OdDbObjectId definitionId, formworkId, cutId;
    {
      PvReoDbObjectPointer<YlRcBarReference> reference(referenceId, OdDb::kForRead);
      // A view cuts the bars of its own space only: a bar copied into a block (BLOCK of it with its
      // element's cut) still names the element, but a cut of it here would be a stray in the model whose
      // erase takes the block's bar along.
      if (reference.openStatus() == eOk && reference.object()->ownerId() != ownerId()) continue;
      if (reference.openStatus() == eOk) {
        definitionId = reference.object()->getBarDefinitionId();
        reference.object()->getFormworkId(formworkId);
        cutId = reference.object()->getFormworkCutId();
      }
    }
    if (formworkId != m_formworkId) continue;
    PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForRead);
    if (cut.openStatus() != eOk) continue;
    // Whether this record's cut lies in the depth, for this record alone.
    bool inDepth = false;
    if (isCutParallelInDepth(cut.object())) {
      inDepth = true;
      if (cutId.isValid() && !m_formworkCutIds.contains(cutId)) m_formworkCutIds.append(cutId);
    }
    OdArray<void*> matrices;
    const bool caught = testBarRef(referenceId, matrices, row, parallel);
    PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForRead);
    if (!caught || definition.openStatus() != eOk) {
      freeMatrices(matrices);
      continue;
    }
    OdDbObjectId id;
    appendBarRef(referenceId, definition.object(), cutId, matrices, row, parallel, inDepth, &id);
    if (id.isValid()) made.append(id);
  }
  purgeFormworkCuts();
  for (const OdDbObjectId& id : made) {
    PvReoDbObjectPointer<YlRcBarCut> bar(id, OdDb::kForWrite);
    if (bar.openStatus() != eOk) continue;
    styleNewBarCut(bar.object());
    placeInView(bar.object(), nullptr);
  }
  OdArray<OdDbObjectId> erasedCuts;
  for (const OdDbObjectId& id : toErase) {
    PvReoDbObjectPointer<YlRcBarCut> bar(id, OdDb::kForWrite);
    if (bar.openStatus() != eOk) continue;
    bar.object()->erase(true);
    erasedCuts.append(id);
    DocIdPairItem erased(id);
    erased.erased = true;
    changes.eraseRecords.addBarCutErase(erased);
  }
  removeBarCutIds(erasedCuts);
}

void YlRcCutView::noteOwnCutOf(const YlRcFormworkCut2d* image) {
  if (!m_tempFormworkCutId.isNull() || !m_ownCutOfErasedImage.isNull()) return;
  PvReoDbObjectPointer<YlRcFormworkCut> cut(image->get3dCut(), OdDb::kForRead);
  if (cut.openStatus() == eOk && cut.object()->isTempCut()) m_ownCutOfErasedImage = cut.object()->objectId();
}

void YlRcCutView::notifyErase(const OdDbObject* erased, bool erasing) {
  if (!erased) return;
  const bool bar = erased->isKindOf(YlRcBarCut::desc());
  if (!bar && !erased->isKindOf(YlRcFormworkCut2d::desc())) return;
  const OdDbObjectId id = erased->objectId();
  const OdArray<OdDbObjectId>* list = bar ? m_barCutIds : &m_formworkCut2dIds;
  OdArray<OdDbObjectId>::size_type at = 0;
  const bool listed = list && list->find(id, at);
  if (erasing == !listed) return;
  const bool upgraded = !isWriteEnabled();
  if (upgraded) upgradeOpen();
  if (bar && !m_barCutIds) m_barCutIds = new OdArray<OdDbObjectId>;
  OdArray<OdDbObjectId>& own = bar ? *m_barCutIds : m_formworkCut2dIds;
  if (erasing) {
    if (bar) m_barCutsGoneAt.note(id, at, m_barCutsGoneAt.newBatch());
    else noteOwnCutOf(static_cast<const YlRcFormworkCut2d*>(erased));
    own.removeAt(at);
  } else if (bar) {
    putBackBarCuts(own, OdArray<OdDbObjectId>({id}));
  } else {
    own.append(id);
  }
  if (upgraded) downgradeOpen();
}

void YlRcCutView::notifyEraseAll(const OdArray<OdDbObjectId>& ids, const OdArray<bool>& erasing) {
  // Per list: the ids to take out (their first entry) and those to bring back once.
  std::unordered_set<OdDbStub*> out[2];
  OdArray<OdDbObjectId> back[2];
  const unsigned n = std::min(ids.length(), erasing.length());
  for (unsigned i = 0; i < n; ++i) {
    OdDbObjectPtr entry;
    if (ids[i].openObject(entry, OdDb::kForRead, true) != eOk) continue;
    const bool bar = entry->isKindOf(YlRcBarCut::desc());
    if (!bar && !entry->isKindOf(YlRcFormworkCut2d::desc())) continue;
    if (erasing[i])
      out[bar].insert(static_cast<OdDbStub*>(ids[i]));
    else
      back[bar].append(ids[i]);
  }
  for (int bar = 0; bar < 2; ++bar) {
    if (out[bar].empty() && back[bar].isEmpty()) continue;
    const OdArray<OdDbObjectId>* list = bar ? m_barCutIds : &m_formworkCut2dIds;
    OdArray<OdDbObjectId> kept;
    std::unordered_set<OdDbStub*> listed, taken;
    bool changed = false;
    if (list) {
      kept.reserve(list->length());
      const unsigned batch = m_barCutsGoneAt.newBatch();
      for (unsigned i = 0; i < list->length(); ++i) {
        const OdDbObjectId& id = (*list)[i];
        OdDbStub* key = static_cast<OdDbStub*>(id);
        if (out[bar].count(key) && taken.insert(key).second) {
          if (bar) m_barCutsGoneAt.note(id, i, batch);
          changed = true;
          continue;
        }
        kept.append(id);
        listed.insert(key);
      }
    }
    OdArray<OdDbObjectId> returning;
    for (const OdDbObjectId& id : back[bar])
      if (listed.insert(static_cast<OdDbStub*>(id)).second) returning.append(id), changed = true;
    if (bar)
      putBackBarCuts(kept, returning);
    else
      kept.append(returning);
    if (!changed) continue;
    const bool upgraded = !isWriteEnabled();
    if (upgraded) upgradeOpen();
    if (bar && !m_barCutIds) m_barCutIds = new OdArray<OdDbObjectId>;
    (bar ? *m_barCutIds : m_formworkCut2dIds) = kept;
    if (upgraded) downgradeOpen();
  }
}
