// The row cut following its row, its definition and its view, moved, and copied with its dimensions.
#include <functional>
#include <string>

#include "BarCutEditing.h"
#include "BarGeometry.h"
#include "DbSymbolTable.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbIdMapping.h"
#include "DbMemoryFiler.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarRowReference.h"
#include "YlRcCutView.h"
#include "YlRcDocData.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlShBarRowDimension.h"

namespace {

// Keeps a row cut in step with the objects it depends on, and copies it together with its
// dimensions and descriptions. A notice from a definition, a row or a view makes notifyChange
// reload each bar's placement and its in-cut flag, rebuild the cut points and then tell the
// dependants. subDeepClone files the cut into a new object, enters the pair in the id map and only
// then clones what hangs on it. The two meet in justCloned: set before the clone joins the
// database, it makes notifyChange return at once.
bool isWholeElementMove(const std::u16string& command) {
  return command == u"MOVE" || command == u"DROPGEOM" || command == u"ROTATE";
}

// The entry must point at an OdDbObject; null, or an object of another class, gives null. The
// smart pointer made by the cast is gone on return, so the raw pointer is good only while the
// sender of the notice keeps the object open.
YlRcFormworkCut* formworkCutOf(void* entry) {
  return entry ? YlRcFormworkCut::cast(static_cast<OdDbObject*>(entry)).get() : nullptr;
}

// Each entity of the list that opens for write and is not among the left-out ids is told of the cut.
void tellEach(const OdArray<OdDbObjectId>* ids, const OdDbObject* cut,
              const std::function<bool(const OdDbObjectId&)>& leftOut) {
  if (!ids) return;
  // The loop walks a copy of the list, so a dependant that edits the cut's list while being told
  // does not upset the iteration.
  for (const OdDbObjectId& id : OdArray<OdDbObjectId>(*ids)) {
    if (leftOut(id)) continue;
    OdDbObjectPtr object;
    if (id.openObject(object, OdDb::kForWrite) != eOk) continue;
    if (YlTzEntity* dependant = YlTzEntity::cast(object).get()) dependant->notifyChange(cut, nullptr);
  }
}

}  // namespace

void YlRcBarRowCut::notifyChange(const OdDbObject* changed, const OdArray<void*>* data) {
  assertWriteEnabled();
  if (!changed || changed->objectId().isNull() || justCloned) return;
  // What the first entry points at depends on the sender: a formwork cut from a definition or a
  // row, a change record from a view. It may only be cast once the class of the sender is known.
  void* first = data && !data->isEmpty() ? (*data)[0] : nullptr;
  const bool definition = changed->isKindOf(YlRcBarDefinition::desc());
  if (definition && first) {
    if (YlRcFormworkCut* cut = formworkCutOf(first)) {
      // An id already set is kept; the sender's formwork cut fills it only when there is none yet.
      if (!formCutId.isValid()) formCutId = cut->objectId();
      if (setCutPointArray(-1, cut) == 0) setDraw();
    }
  }
  const YlRcBarRowReference* changedRow = YlRcBarRowReference::cast(changed).get();
  const YlRcCutView* changedView = YlRcCutView::cast(changed).get();
  if (!changedRow && !definition && !changedView) return;

  std::u16string command;
  bool wholeModel = false, moveLike = false;
  OdDbObjectPtr held;
  const YlRcBarRowReference* row = changedRow;
  if (changedView) {
    // A view hands on the change record of the row; a notice without one says nothing.
    const auto* record = static_cast<const DocIdArraysItem*>(first);
    if (!record) return;
    command = record->getText() ? std::u16string(record->getText()) : std::u16string(u"\x01");
    wholeModel = record->wholeModel;
    if (record->referenceId.openObject(held, OdDb::kForRead) == eOk) row = YlRcBarRowReference::cast(held).get();
  } else {
    command = BarCutEditing::RunningCommand();
    if (changedRow) {
      wholeModel = YlRcFormwork::isSelectWholeModel();
    } else {
      // A definition's notice does not bring the row, so it is opened through refId. The pointer
      // held keeps it open for as long as row is used.
      if (refId.openObject(held, OdDb::kForRead) != eOk) return;
      row = YlRcBarRowReference::cast(held).get();
      if (!row) return;
    }
  }
  if (row) {
    // With the whole model selected, COPY and MIRROR leave this cut untouched, and a move or
    // rotation keeps the present choice of bars. A definition change or modify flag 1 skips this
    // and tests each bar against the view's depth.
    if (!definition && row->getModifyFlag() != 1 && wholeModel) {
      if (command == u"COPY" || command == u"MIRROR") return;
      moveLike = isWholeElementMove(command);
    }
    defId = row->getBarDefinitionId();
    if (changedView && !formCutId.isValid()) formCutId = row->getFormworkCutId();
    const int n = row->getNrBar(false);
    // The list holds one entry per bar, so 5 entries no longer fit a row of 6 and are dropped; an
    // empty list means that all bars are shown. A negative count is taken as 0, since the cast to
    // unsigned would make it huge.
    if (!m_visibility.isEmpty() && m_visibility.length() != static_cast<unsigned>(n < 0 ? 0 : n))
      m_visibility.clear();
    if (n <= 0) return;
    OdDbObjectPtr viewHolder;
    const YlRcCutView* view = changedView;
    OdArray<OdGeMatrix3d> matrices;
    OdArray<bool> inCut;
    // The new lists are built aside and assigned after the loop. A return from inside it, when the
    // view does not open, leaves the old matrices and flags in place.
    matrices.reserve(n);
    inCut.reserve(n);
    bool aligned = false;
    for (int i = 0; i < n; ++i) {
      OdGeMatrix3d placement;
      row->getMatrix(i, placement);
      // A bar beyond the end of the old list counts as not in the cut.
      const bool was = static_cast<unsigned>(i) < m_inCut.length() && m_inCut[i];
      bool in = false;
      if (moveLike) {
        in = was;
        // Only the first kept bar aligns the planes: with old flags 0, 1, 1, bar 1 pairs its old
        // matrix with its new placement and bar 2 just keeps its flag.
        if (was && !aligned) {
          // The drawing stays in the view: the planes follow the first bar kept.
          barMatTransForm = m_matrices[i];
          alignWithBar(placement);
          aligned = true;
        }
      } else {
        // The view is opened at the first bar that needs it and reused for the rest; viewHolder
        // keeps it open through the loop.
        if (!view) {
          if (cutViewId.openObject(viewHolder, OdDb::kForRead) != eOk) return;
          view = YlRcCutView::cast(viewHolder).get();
          if (!view) return;
        }
        bool parallel = false;
        try {
          in = view->isBarInDepth(placement.inverse(), OdDbObjectPtr(const_cast<YlRcBarRowReference*>(row)), parallel);
        } catch (const OdError&) {
          in = false;  // a degenerate placement reaches nowhere
        }
      }
      matrices.append(placement);
      inCut.append(in);
    }
    m_matrices = matrices;
    m_placementsFromRow = true;
    m_inCut = inCut;
    // Index 0 exists because n is above zero here. The old matrix set for the alignment gives way
    // to the new placement of the first bar.
    barMatTransForm = m_matrices[0];
    YlRcFormworkCut* cut = nullptr;
    if (changedRow && data && data->length() == 2) cut = formworkCutOf(first);
    if (cut && !formCutId.isValid()) formCutId = cut->objectId();
    if (setCutPointArray(-1, cut) == 0) setDraw();
  } else if (!changedView) {
    // A view's notice goes on to the dependants even when its row could not be opened; any other
    // sender ends here.
    return;
  }
  // The descriptions and dimensions follow, but not a copy's, and the dimensions not a move of whole
  // elements, which moves them itself; nor while the cut's own move moves the row: the move tells them.
  if (justCloned || m_movingBar || BarCutEditing::IsCopyCommand(command)) return;
  const auto leftOut = BarCutEditing::MovedWithCut(objectId(), changedRow ? command : std::u16string());
  if (descIdArr && !descIdArr->isEmpty()) tellEach(descIdArr, this, leftOut);
  if (!(command == u"MOVE" && wholeModel && !definition) && dimIdArr && !dimIdArr->isEmpty())
    tellEach(dimIdArr, this, leftOut);
}

OdDbObjectPtr YlRcBarRowCut::subDeepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const {
  assertReadEnabled();
  const PickfirstOrPreviousSelection selected;
  OdDbIdPair known(objectId());
  // A cut already paired in the map gives null, so a second request in the same operation makes no
  // second copy.
  if (idMap.compute(known) && !known.value().isNull()) return OdDbObjectPtr();
  YlRcBarRowCutPtr clone = YlRcBarRowCut::cast(isA()->create());
  if (clone.isNull() || !owner || !owner->database()) return OdDbObjectPtr();
  clone->justCloned = true;
  // The command copies the selected bar, and the bar of a selected element goes with the element's copy.
  const auto isSelected = [&](const OdDbObjectId& id) { return selected.contains(id); };
  clone->barCopiedWithIt = selected.contains(refId) || BarCutEditing::ElementSelected(refId, isSelected);
  const OdDb::DeepCloneType context = idMap.deepCloneContext();
  clone->clonedByInsert = context == OdDb::kDcExplode || context == OdDb::kDcInsert;
  OdDbObjectId cloneId;
  if (OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(owner).get()) {
    if (!block->isWriteEnabled()) block->upgradeOpen();
    cloneId = block->appendOdDbEntity(clone.get());
  } else if (OdDbBlockTable::cast(owner).get()) {
    cloneId = owner->database()->addOdDbObject(clone.get());
  } else {
    if (isPrimary) return OdDbObjectPtr();
    cloneId = owner->database()->addOdDbObject(clone.get(), owner->objectId());
    clone->setOwnerId(owner->objectId());
  }
  OdDbDeepCloneFilerPtr filer = OdDbDeepCloneFiler::createObject(idMap);
  filer->setFilerType(OdDb::kDeepCloneFiler);
  filer->setDatabase(database());
  // The order matters: the fields are written, the filer goes back to its start, and the clone
  // reads them from there.
  dwgOutFields(filer.get());
  filer->rewind();
  clone->dwgInFields(filer.get());
  // Taken over after the read, so that dwgInFields cannot overwrite it.
  clone->takeComputedState(*this);
  // The ids just read still name the source objects; the mark stands until the id translation has
  // replaced them.
  clone->setOdDbObjectIdsInFlux();
  // The pair is entered before anything else is cloned, so a dependant that leads back to this cut
  // finds it in the map.
  idMap.assign(OdDbIdPair(objectId(), cloneId, true, isPrimary, true));
  OdDbObjectId ownedId;
  while (filer->getNextOwnedObject(ownedId)) {
    if (ownedId.isNull()) continue;
    OdDbObjectPtr owned;
    if (ownedId.openObject(owned, OdDb::kForRead) == eOk) owned->deepClone(idMap, clone.get(), isPrimary);
  }
  // The dimensions come along and describe the copy in place of this cut.
  for (const OdDbObjectId& id : dimIdArr ? OdArray<OdDbObjectId>(*dimIdArr) : OdArray<OdDbObjectId>()) {
    if (id.isNull()) continue;
    OdDbIdPair pair(id);
    // A dimension the command has cloned already is not cloned twice.
    if (idMap.compute(pair) && !pair.value().isNull()) continue;
    OdDbObjectPtr dimension;
    if (id.openObject(dimension, OdDb::kForRead) != eOk) continue;
    OdDbObjectPtr copy = dimension->deepClone(idMap, owner, true);
    YlShBarRowDimension* rowDimension = YlShBarRowDimension::cast(copy).get();
    if (!rowDimension) continue;
    OdDbObjectIdArray described;
    rowDimension->getDescribedBars(described);
    bool replaced = false;
    // A described list of A, this cut, B becomes A, the clone, B; the other bars stay as they are.
    for (OdDbObjectId& bar : described)
      if (bar == objectId()) {
        bar = cloneId;
        replaced = true;
      }
    if (replaced) {
      if (!rowDimension->isWriteEnabled()) rowDimension->upgradeOpen();
      rowDimension->setDescribedBars(described);
    }
  }
  for (const OdDbObjectId& id : descIdArr ? OdArray<OdDbObjectId>(*descIdArr) : OdArray<OdDbObjectId>()) {
    // A selected description is left to the command, which copies it itself.
    if (id.isNull() || selected.contains(id)) continue;
    OdDbIdPair pair(id);
    if (idMap.compute(pair) && !pair.value().isNull()) continue;
    OdDbObjectPtr description;
    if (id.openObject(description, OdDb::kForRead) != eOk) continue;
    description->deepClone(idMap, owner, true);
  }
  return OdDbObjectPtr(clone.get());
}
