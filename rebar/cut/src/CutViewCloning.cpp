// Copying cut views: a copied view takes its title, scale label, marks and element text along even when
// they were not selected, and is linked to the copies of its bar cuts, 2D formwork cuts and texts with a
// cut name of its own; copied marks and descriptions are linked to what they show.
#include <vector>

#include "DbIdMapping.h"
#include "DbText.h"
#include "KindOf.h"
#include "OdError.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarCut.h"
#include "YlRcCutView.h"
#include "YlRcCutViewMark.h"
#include "YlRcCutViewReactors.h"
#include "YlShBarDescription.h"
#include "YlShBarRowDimension.h"

namespace {

// The copy the mapping holds for the id; null when it is not copied.
OdDbObjectId cloneOf(const OdDbIdMapping& idMap, const OdDbObjectId& id) {
  if (id.isNull()) return OdDbObjectId();
  OdDbIdPair pair(id);
  if (!idMap.compute(pair)) return OdDbObjectId();
  return pair.value();
}

// Copies an object the mapping holds no copy of into the owner.
void cloneInto(const OdDbObjectId& id, OdDbObject* owner, OdDbIdMapping& idMap) {
  if (!id.isValid() || !cloneOf(idMap, id).isNull()) return;
  OdDbObjectPtr object;
  if (id.openObject(object, OdDb::kForRead) != eOk) return;
  object->deepClone(idMap, owner, true);
}

void cloneMarkInto(const OdDbObjectId& id, OdDbObject* owner, OdDbIdMapping& idMap) {
  if (!id.isValid() || !cloneOf(idMap, id).isNull()) return;
  PvReoDbObjectPointer<YlRcCutViewMark> mark(id, OdDb::kForRead);
  if (mark.openStatus() != eOk) return;
  mark.object()->deepClone(idMap, owner, true);
}

void completeClonedView(const OdDbObjectId& cloneId, const OdDbObjectId& cloneOwnerId, OdDbIdMapping& idMap) {
  OdDbObjectId textId, scaleId, ownerMarkId, elementId, formworkId, viewOwnerId;
  OdArray<OdDbObjectId> cutLines;
  {
    PvReoDbObjectPointer<YlRcCutView> view(cloneId, OdDb::kForRead);
    if (view.openStatus() != eOk) return;
    // Still the ids of the source view's objects.
    textId = view.object()->getTextId();
    scaleId = view.object()->getScaleId();
    ownerMarkId = view.object()->getCutOwnerMark();
    view.object()->getCutLineIds(cutLines);
    view.object()->getDrawElement(nullptr, 0, elementId);
    formworkId = view.object()->getFormworkId();
    viewOwnerId = view.object()->ownerId();
    if (!cloneOf(idMap, formworkId).isNull()) {
      view.object()->upgradeOpen();
      view.object()->setTransCutPlanes(true);
    }
  }
  const OdDbObjectId ownerClone = cloneOf(idMap, viewOwnerId);
  const OdDbObjectId targetId = ownerClone.isNull() ? cloneOwnerId : ownerClone;
  OdDbObjectPtr target;
  if (targetId.openObject(target, OdDb::kForWrite) != eOk) return;

  if (ownerMarkId.isValid()) {
    cloneMarkInto(ownerMarkId, target.get(), idMap);
    OdDbObjectId markOwnerView;
    {
      PvReoDbObjectPointer<YlRcCutViewMark> mark(ownerMarkId, OdDb::kForRead);
      if (mark.openStatus() == eOk) markOwnerView = mark.object()->getMarkOwnerId();
    }
    OdDbIdPair ownerPair(markOwnerView);
    const OdDbObjectId markClone = cloneOf(idMap, ownerMarkId);
    // The copied mark stays where it was drawn, in the view it was drawn in: its next move is not its own.
    if (!idMap.compute(ownerPair) && !markClone.isNull()) {
      PvReoDbObjectPointer<YlRcCutViewMark> clone(markClone, OdDb::kForRead);
      if (clone.openStatus() == eOk) clone.object()->setMarkNoTransformBy(true);
    }
  }
  for (const OdDbObjectId& id : cutLines) cloneMarkInto(id, target.get(), idMap);
  cloneInto(textId, target.get(), idMap);
  cloneInto(scaleId, target.get(), idMap);
  cloneInto(elementId, target.get(), idMap);
}

// The copy of a description lists only the copied cuts; the copied cuts list the copy.
void linkClonedDescription(YlShBarDescription* clone, const CloneCounterparts& counterparts) {
  const OdDbObjectId sourceId = counterparts.lookup(clone->objectId());
  OdDbObjectIdArray described, notCopied;
  {
    PvReoDbObjectPointer<YlShBarDescription> source(sourceId, OdDb::kForRead);
    if (source.openStatus() == eOk) {
      source.object()->getDescObjects(described, true);
      source.object()->upgradeOpen();
      source.object()->transformBy(OdGeMatrix3d::kIdentity);
    }
  }
  if (described.length() > 1) {
    for (const OdDbObjectId& id : described) {
      bool listed = false;
      {
        PvReoDbObjectPointer<YlRcBarCut> cut(id, OdDb::kForRead);
        if (cut.openStatus() != eOk) continue;
        const OdArray<OdDbObjectId>* descriptions = cut.object()->getDescIdArr();
        listed = descriptions && descriptions->contains(sourceId);
      }
      if (!listed) continue;
      const OdDbObjectId cutClone = counterparts.lookup(id);
      if (cutClone.isNull()) {
        notCopied.append(id);
        continue;
      }
      PvReoDbObjectPointer<YlRcBarCut> copy(cutClone, OdDb::kForWrite);
      if (copy.openStatus() != eOk) continue;
      const OdArray<OdDbObjectId>* descriptions = copy.object()->getDescIdArr();
      if (!descriptions || !descriptions->contains(clone->objectId())) copy.object()->appendBarDescId(clone->objectId());
    }
  }
  clone->removeLinesOnClone(notCopied);
  clone->setIsCloned(false);
}

}  // namespace

CloneCounterparts::CloneCounterparts(const OdDbIdMapping& idMap) : m_map(idMap) {
  const std::vector<OdDbIdPair>& pairs = idMap.pairs();
  m_byKey.reserve(pairs.size());
  m_byValue.reserve(pairs.size());
  // A stub named again keeps its first place.
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    m_byKey.insert(Slot{pairs[i].key().stub(), i});
    m_byValue.insert(Slot{pairs[i].value().stub(), i});
  }
}

OdDbObjectId CloneCounterparts::lookup(const OdDbObjectId& id) const {
  if (id.isNull()) return OdDbObjectId();
  const Slot* key = m_byKey.find(id.stub());
  const Slot* value = m_byValue.find(id.stub());
  const std::vector<OdDbIdPair>& pairs = m_map.pairs();
  // The first pair naming the id answers, as a walk over the pairs would.
  if (key && (!value || key->at <= value->at)) return key->at < pairs.size() ? pairs[key->at].value() : OdDbObjectId();
  if (value && value->at < pairs.size()) return pairs[value->at].key();
  return OdDbObjectId();
}

OdDbObjectId lookupCloneCounterpart(const OdDbObjectId& id, const OdDbIdMapping& idMap) {
  if (id.isNull()) return OdDbObjectId();
  for (const OdDbIdPair& pair : idMap.pairs()) {
    if (pair.key() == id) return pair.value();
    if (pair.value() == id) return pair.key();
  }
  return OdDbObjectId();
}

void fixClonedCutView(YlRcCutView* clone, const CloneCounterparts& counterparts) {
  if (!clone || clone->objectId().isNull()) return;
  const OdDbObjectId sourceId = counterparts.lookup(clone->objectId());
  if (sourceId.isNull()) return;
  PvReoDbObjectPointer<YlRcCutView> source(sourceId, OdDb::kForRead);
  if (source.openStatus() != eOk) return;
  YlRcCutView* from = source.object();

  clone->releaseBarCutId();
  OdArray<OdDbObjectId> ids;
  from->getBarCutsId(ids);
  for (const OdDbObjectId& id : ids) {
    // A cut not copied with the view has no counterpart, which the list passes over.
    const OdDbObjectId copy = counterparts.lookup(id);
    clone->appendBarCutId(copy);
    // Opened for write only when the copy does not yet name the view as copied with it: the view's copying
    // and the translation of its ids leave every cut copied with it so.
    PvReoDbObjectPointer<YlRcBarCut> cut(copy, OdDb::kForRead);
    if (cut.openStatus() != eOk) continue;
    if (cut.object()->getCutViewId() == clone->objectId() && cut.object()->getIsCutViewCloned() == 1) continue;
    try {
      cut.object()->upgradeOpen();
    } catch (const OdError&) {
      continue;  // as a copy that does not open for write
    }
    cut.object()->setCutViewId(clone->objectId());
    cut.object()->setIsCutViewCloned(1);
  }
  OdArray<OdDbObjectId> sourceCuts, cloneCuts;
  from->getFormworkCuts2d(sourceCuts);
  clone->getFormworkCuts2d(cloneCuts);
  if (!sourceCuts.isEmpty() && cloneCuts.isEmpty())
    for (const OdDbObjectId& id : sourceCuts) clone->appendCutCuts2d(counterparts.lookup(id));
  clone->setTextId(counterparts.lookup(from->getTextId()));
  clone->setScaleId(counterparts.lookup(from->getScaleId()));
  clone->removeOwnerLine();
  clone->appendOwnerLine(counterparts.lookup(from->getCutOwnerMark()));
  for (OdArray<OdDbObjectId> lines;;) {
    clone->getCutLineIds(lines);
    if (lines.isEmpty()) break;
    clone->removeCutLine(0);
  }
  OdArray<OdDbObjectId> lines;
  from->getCutLineIds(lines);
  for (const OdDbObjectId& id : lines) clone->appendCutLine(counterparts.lookup(id));
  OdChar element[100] = {0};
  OdDbObjectId elementId;
  if (from->getDrawElement(element, 100, elementId) == 0)
    clone->setDrawElement(element, counterparts.lookup(elementId));
}

namespace {

// A drawing brought in (inserted, or a reference bound) brings no bar cuts (a cut never goes into another
// drawing): its row dimensions come without bars, and go with their descriptions in the insert's own step.
// Left in, the next command to draw erased them in its step, a REGEN among them, and its U gave back
// dimensions that draw nothing. A drawing written out (WBLOCK) is left without them the same way: else its
// first draw after it is opened erased them.
// A description's leaders to what stayed behind go, as they go when their cut does: kept, each led to no
// object. A description whose every described object stayed behind goes too: kept, it showed its masks
// unfilled ("&I") and its first draw laid it out anew, outside any step.
void dropDimensionsLeftWithoutBars(const OdDbIdMapping& idMap) {
  for (const OdDbIdPair& pair : idMap.pairs()) {
    if (!pair.isCloned() || pair.value().isNull()) continue;
    PvReoDbObjectPointer<YlShBarRowDimension> dimension(pair.value(), OdDb::kForRead);
    if (dimension.openStatus() != eOk) continue;
    dimension.object()->upgradeOpen();
    dimension.object()->eraseWhenBarsGone();
  }
  const auto describesSome = [](const YlShBarDescription* description) {
    OdDbObjectIdArray described;
    description->getDescObjects(described, false);
    for (const OdDbObjectId& id : described)
      if (!id.isNull() && !id.isErased()) return true;
    return false;
  };
  for (const OdDbIdPair& pair : idMap.pairs()) {
    if (!pair.isCloned() || pair.value().isNull()) continue;
    PvReoDbObjectPointer<YlShBarDescription> copy(pair.value(), OdDb::kForRead);
    if (copy.openStatus() != eOk) continue;
    {
      // One that described nothing where it came from stays so, as there.
      PvReoDbObjectPointer<YlShBarDescription> source(pair.key(), OdDb::kForRead);
      if (source.openStatus() != eOk || !describesSome(source.object())) continue;
    }
    copy.object()->upgradeOpen();
    // The leaders to the cuts and dimensions left behind lead nowhere: they go, and the copy with the last.
    copy.object()->refLineNodes().removeOrphanLines();
    if (!describesSome(copy.object())) copy.object()->erase();
  }
}

}  // namespace

void YlRcCutViewEditorReactor::beginDeepCloneXlation(OdDbIdMapping& idMap, OdResult*) {
  if (!idMap.origDb() || !idMap.destDb()) return;
  // The lists first: copying more objects adds pairs to the mapping.
  std::vector<OdDbObjectId> views, viewOwners, cuts;
  for (const OdDbIdPair& pair : idMap.pairs()) {
    OdDbObjectPtr source;
    if (pair.key().openObject(source, OdDb::kForRead) != eOk) continue;
    if (source->isKindOf(YlRcCutView::desc())) {
      OdDbObjectPtr clone;
      if (pair.value().openObject(clone, OdDb::kForRead) != eOk) continue;
      views.push_back(pair.value());
      viewOwners.push_back(clone->ownerId());
    } else if (source->isKindOf(YlRcBarCut::desc()) && !pair.value().isNull()) {
      cuts.push_back(pair.value());
    }
  }
  for (std::size_t i = 0; i < views.size(); ++i) completeClonedView(views[i], viewOwners[i], idMap);
  // The cuts' common owner is opened once for them all; each copy is opened for read, and opens itself for
  // write where it changes.
  OdDbObjectId openOwnerId;
  OdDbObjectPtr owner;
  for (const OdDbObjectId& id : cuts) {
    PvReoDbObjectPointer<YlRcBarCut> copy(id, OdDb::kForRead);
    if (copy.openStatus() != eOk) continue;
    const OdDbObjectId ownerClone = cloneOf(idMap, copy.object()->ownerId());
    const OdDbObjectId ownerId = ownerClone.isNull() ? copy.object()->ownerId() : ownerClone;
    if (ownerId != openOwnerId || owner.isNull()) {
      owner.release();
      openOwnerId = ownerId;
      if (ownerId.openObject(owner, OdDb::kForWrite) != eOk) continue;
    }
    copy.object()->otherDeepClone(owner.get(), idMap, true);
  }
}

void YlRcCutViewEditorReactor::endDeepClone(OdDbIdMapping& idMap) {
  // An insert of a drawing, and a reference bound into the drawing, bring objects of another drawing; a
  // drawing written out takes them into another one.
  const OdDb::DeepCloneType context = idMap.deepCloneContext();
  if (context == OdDb::kDcInsert || context == OdDb::kDcXrefBind || context == OdDb::kDcWblock ||
      context == OdDb::kDcWblkObjects)
    return dropDimensionsLeftWithoutBars(idMap);
  if (idMap.duplicateRecordCloning() != OdDb::kDrcNotApplicable) return;
  const CloneCounterparts counterparts(idMap);
  std::vector<OdDbObjectId> clones;
  for (const OdDbIdPair& pair : idMap.pairs())
    if (!pair.value().isNull() && pair.isOwnerXlated()) clones.push_back(pair.value());
  // The copied views are named in turn after the heaviest name: model space is walked once per copy.
  bool named = false, walked = false;
  OdString highest;
  for (const OdDbObjectId& id : clones) {
    OdDbObjectPtr object;
    if (id.openObject(object, OdDb::kForRead) != eOk || !KindOf<OdDbEntity>(object.get())) continue;
    if (YlRcBarRowCut* row = KindOf<YlRcBarRowCut>(object.get())) {
      if (row->getClonedFromSum()) {
        row->upgradeOpen();
        row->setClonedFromSum(false);
      }
    }
    if (YlRcCutView* view = KindOf<YlRcCutView>(object.get())) {
      view->upgradeOpen();
      fixClonedCutView(view, counterparts);
      if (!named) highest = YlRcCutView::highestCutName(walked), named = true;
      view->setCutName(YlRcCutView::nextCutName(highest, walked));
      view->setCutDescName(view->getCutName());
      // Its copied mark shows the new name now: left to the view's draw, the renaming was a step of whatever
      // drew next, which U then took back in place of the copy.
      if (!counterparts.lookup(view->getCutOwnerMark()).isNull()) {
        PvReoDbObjectPointer<YlRcCutViewMark> mark(view->getCutOwnerMark(), OdDb::kForWrite);
        if (mark.openStatus() == eOk) mark.object()->setText(view->getCutName());
      }
      view->downgradeOpen();
      OdChar description[100] = {0}, name[100] = {0};
      view->getCutDescription(description);
      view->getCutDescriptionName(name);
      PvReoDbObjectPointer<OdDbText> title(view->getTextId(), OdDb::kForWrite);
      if (title.openStatus() == eOk)
        title.object()->setTextString(OdString(description) + OdString(u" ") + OdString(name));
    }
    if (YlRcCutViewMark* mark = KindOf<YlRcCutViewMark>(object.get())) {
      (void)mark;
      OdDbObjectId ownerView;
      {
        PvReoDbObjectPointer<YlRcCutViewMark> source(counterparts.lookup(id), OdDb::kForRead);
        if (source.openStatus() == eOk) ownerView = source.object()->getMarkOwnerId();
      }
      // The view the source mark was drawn in shows the copy too, in its own space only: a mark copied into
      // a block (BLOCK of the view made from it) listed by a model-space view would go with that view's erase.
      // A view copied along lists the copy itself; listed by the source as well, the copy went with the
      // source's erase (MIRROR that erases its sources).
      bool sameSpace = false;
      if (counterparts.lookup(ownerView).isNull()) {
        PvReoDbObjectPointer<YlRcCutView> view(ownerView, OdDb::kForRead);
        sameSpace = view.openStatus() == eOk && view.object()->ownerId() == object->ownerId();
      }
      if (sameSpace) {
        PvReoDbObjectPointer<YlRcCutView> view(ownerView, OdDb::kForWrite);
        if (view.openStatus() == eOk) view.object()->appendCutLine(id);
      }
    }
    if (YlShBarDescription* description = KindOf<YlShBarDescription>(object.get())) {
      description->upgradeOpen();
      linkClonedDescription(description, counterparts);
    }
  }
}
