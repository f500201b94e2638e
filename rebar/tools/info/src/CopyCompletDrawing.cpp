// The complete copy of a concrete element. One deep clone takes the formwork and its cut views (the
// classes know the command by CMDNAMES and leave their bars out); the bars of each formwork cut are then
// copied one object at a time; at the end every copy re-points its links through the one mapping that
// knows each pair. Failures skip the object at hand and go on: nothing already copied is taken back.
#include "CopyCompletDrawing.h"

#include "BarGeometry.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbEntity.h"
#include "DrawingHelpers.h"
#include "Ge/GePlane.h"
#include "Ge/GeTol.h"
#include "OvEd.h"
#include "OvHost.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcBarSummary.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcKeywordArray.h"
#include "YlShBarDescription.h"
#include "YlShBarRowDimension.h"
#include "YlShDescription.h"
#include "YlShRefLine.h"
#include "sds.h"

#include <unordered_map>

namespace {

constexpr char16_t kModelSpace[] = u"*Model_Space";

OdDbDatabase* workingDatabase() {
  OdDbHostAppServices* services = oddbHostAppServices();
  return services ? services->workingDatabase() : nullptr;
}

OdString prompt(int32_t id) {
  OdString text;
  GetTextById(text, id);
  return OdString(u"\n") + text;
}

// A plane moved by the displacement: its point moved, its normal kept.
OdGePlane moved(const OdGePlane& plane, const OdGeMatrix3d& displacement) {
  return OdGePlane(displacement * plane.pointOnPlane(), plane.normal());
}

void recordCloned(OdDbIdMapping& mapping, const OdDbObjectId& source, const OdDbObjectId& copy) {
  mapping.assign(OdDbIdPair(source, copy, true));
}

bool holdsAtAll(const OdDbIdMapping& mapping, const OdDbObjectId& id) {
  OdDbIdPair pair(id);
  return mapping.compute(pair);
}

bool holdsCloned(const OdDbIdMapping& mapping, const OdDbObjectId& id) {
  OdDbIdPair pair(id);
  return mapping.compute(pair) && pair.isCloned();
}

// The pairs of the mapping in its order, taken before a pass that adds pairs or opens objects.
std::vector<OdDbIdPair> clonedPairs(const OdDbIdMapping& mapping) {
  std::vector<OdDbIdPair> pairs;
  OdDbIdMappingIterPtr it = mapping.newIterator();
  for (it->start(); !it->done(); it->next()) {
    OdDbIdPair pair;
    if (it->getMap(pair) && pair.isCloned()) pairs.push_back(pair);
  }
  return pairs;
}

// Every line of the description's leaders.
template <class F>
void forEachLeader(YlShDescription* description, F f) {
  YlShRefLineNodeArray& nodes = description->refLineNodes();
  for (OdInt32 n = 0; n < nodes.lengthRefLineNode(); ++n) {
    YlShRefLineNode* node = nodes.refLineNode(n);
    for (OdInt32 i = 0; node && i < node->length(); ++i)
      if (YlShRefLine* line = node->lineAt(i)) f(*line);
  }
}

// A copied description moved with its leaders. Its own move takes along only the leaders whose bars are
// selected (a move of the label alone keeps them on the bars): here the bars are copied too, so every
// leader goes with the label, whatever the selection before the command held.
OdResult moveWithLeaders(YlShDescription* description, const OdGeMatrix3d& displacement) {
  std::vector<OdGePoint3dArray> leaders;
  forEachLeader(description, [&](YlShRefLine& line) {
    leaders.emplace_back();
    line.getPoints(leaders.back());
  });
  const OdResult moved = description->transformBy(displacement);
  size_t at = 0;
  forEachLeader(description, [&](YlShRefLine& line) {
    if (at >= leaders.size()) return;
    const OdGePoint3dArray& points = leaders[at++];
    if (static_cast<OdInt32>(points.size()) != line.numPoints()) return;
    for (OdInt32 i = 0; i < line.numPoints(); ++i) line.setPoint(i, displacement * points[i]);
  });
  return moved;
}

// A copy made outside the database, appended to the model space with its close; null when that failed
// (the copy goes with its last reference).
OdDbObjectId appendCopy(OdDbEntity* copy) {
  OdDbObjectId id;
  if (AppendEntityToSpace(copy, id, kModelSpace, 1) != 0) return OdDbObjectId();
  return id;
}

// The cut views of the formwork, none when it does not open.
OdArray<OdDbObjectId> cutViewsOf(const OdDbObjectId& formworkId) {
  OdArray<OdDbObjectId> views;
  PvReoDbObjectPointer<YlRcFormwork> formwork(formworkId, OdDb::kForRead);
  if (formwork.openStatus() == eOk) formwork.object()->getCutViews(views);
  return views;
}

// One row dimension deep-cloned into the owner with what comes with it (its descriptions, not its
// schemes), every pair of that clone added to the mapping and each cloned object placed by class; the
// schemes of the cloned dimensions copied once each (they draw themselves again from their marks).
void copyDimension(const OdDbObjectId& dimensionId, const OdDbObjectId& owner, const OdGeMatrix3d& displacement,
                   OdDbIdMapping& mapping) {
  OdDbDatabase* db = workingDatabase();
  if (!db) return;
  OdDbIdMapping own(OdDb::kDcObjects);
  OdDbObjectIdArray one;
  one.append(dimensionId);
  db->deepCloneObjects(one, owner, own);
  OdDbObjectIdArray schemes;
  OdDbIdMappingIterPtr it = own.newIterator();
  for (it->start(); !it->done(); it->next()) {
    OdDbIdPair pair;
    if (!it->getMap(pair)) continue;
    // A pair of the clone that only names an object (not cloned) never hides a copy made before.
    if (pair.isCloned() || !holdsCloned(mapping, pair.key())) mapping.assign(pair);
    if (!pair.isCloned()) continue;
    {
      PvReoDbObjectPointer<YlShBarRowDimension> source(pair.key(), OdDb::kForRead);
      if (source.openStatus() == eOk) source.object()->getSchemeIdArray(schemes);
    }
    PvReoDbObjectPointer<OdDbEntity> copy(pair.value(), OdDb::kForWrite);
    if (copy.openStatus() != eOk) continue;
    OdDbEntity* entity = copy.object();
    entity->assertWriteEnabled();
    if (entity->isKindOf(YlShBarRowDimension::desc())) {
      TransformDimensionInsertPoints(entity, displacement);
    } else if (YlShBarDescription* description = YlShBarDescription::cast(entity).get()) {
      description->setIsCloned(false);
      moveWithLeaders(description, displacement);
    } else if (entity->isKindOf(YlRcBarSummary::desc())) {
      entity->transformBy(displacement);
    }
  }
  for (const OdDbObjectId& schemeId : schemes) {
    if (holdsAtAll(mapping, schemeId)) continue;
    PvReoDbObjectPointer<YlRcBarSummary> scheme(schemeId, OdDb::kForRead);
    if (scheme.openStatus() != eOk) continue;
    YlRcBarSummaryPtr copy = YlRcBarSummary::cast(scheme.object()->clone());
    if (copy.isNull()) continue;
    copy->setInvalidFlag(2);
    const OdDbObjectId copyId = appendCopy(copy.get());
    if (!copyId.isNull()) recordCloned(mapping, schemeId, copyId);
  }
}

// The source bar cut copied for the copied reference: its matrices and planes moved, its descriptions
// copied unless copied already, its dimensions deep-cloned unless the mapping knows them. The copy's id,
// null when a step failed.
OdDbObjectId copyBarCut(const OdDbObjectId& sourceId, const OdDbObjectId& owner, const OdGeMatrix3d& displacement,
                        const OdGeMatrix3d& inverse, OdDbIdMapping& mapping) {
  OdArray<OdDbObjectId> descriptions, dimensions;
  OdDbObjectId copyId;
  {
    PvReoDbObjectPointer<YlRcBarCut> source(sourceId, OdDb::kForRead);
    if (source.openStatus() != eOk) return OdDbObjectId();
    const YlRcBarCut* cut = source.object();
    const OdGeMatrix3d c = cut->getCutMatrix();
    const OdGeMatrix3d f = cut->getBarMatTransForm();
    const OdGePlane cutPlane = cut->getCutPlane();
    const OdGePlane depthPlane = cut->getDepthPlane();
    if (const OdArray<OdDbObjectId>* ids = cut->getDescIdArr()) descriptions = *ids;
    if (const OdArray<OdDbObjectId>* ids = cut->getDimIdArr()) dimensions = *ids;
    OdArray<void*> transforms;
    const YlRcBarRowCut* row = YlRcBarRowCut::cast(cut).get();
    if (row) row->getTransMatrixArray(transforms);

    YlRcBarCutPtr copy = YlRcBarCut::cast(cut->clone());
    if (copy.isNull()) return OdDbObjectId();
    copy->setCutMatrixC(displacement * c * inverse);
    copy->setFormMatrix(displacement * f);
    copy->setCutPlane(moved(cutPlane, displacement));
    copy->setDepthPlane(moved(depthPlane, displacement));
    if (YlRcBarRowCut* rowCopy = YlRcBarRowCut::cast(copy.get()).get()) {
      std::vector<OdGeMatrix3d> placed(transforms.size());
      OdArray<void*> given;
      for (unsigned i = 0; i < transforms.size(); ++i) {
        if (!transforms[i]) {
          given.append(nullptr);
          continue;
        }
        placed[i] = displacement * *static_cast<const OdGeMatrix3d*>(transforms[i]);
        given.append(&placed[i]);
      }
      // The row cut keeps copies of its own.
      rowCopy->setCMatrixArray(given);
    }
    copyId = appendCopy(copy.get());
    if (copyId.isNull()) return OdDbObjectId();
  }
  recordCloned(mapping, sourceId, copyId);

  for (const OdDbObjectId& descriptionId : descriptions) {
    if (holdsCloned(mapping, descriptionId)) continue;
    PvReoDbObjectPointer<YlShDescription> description(descriptionId, OdDb::kForRead);
    if (description.openStatus() != eOk) continue;
    OdSmartPtr<YlShDescription> copy = YlShDescription::cast(description.object()->clone());
    if (copy.isNull() || moveWithLeaders(copy.get(), displacement) != eOk) continue;
    const OdDbObjectId id = appendCopy(copy.get());
    if (!id.isNull()) recordCloned(mapping, descriptionId, id);
  }
  for (const OdDbObjectId& dimensionId : dimensions)
    if (!holdsAtAll(mapping, dimensionId)) copyDimension(dimensionId, owner, displacement, mapping);
  return copyId;
}

// The copied view lists the copies of its source's bar cuts, in the source's order. The clone of the view
// could list none: the bar cuts are copied after it. A view whose copied bars it does not list is never
// told of them, so a copied bar that changes its mark would leave its cut showing the old one.
void listCopiedBarCuts(YlRcCutView* view, const OdDbObjectId& sourceId, const OdDbIdMapping& mapping) {
  OdArray<OdDbObjectId> sourceCuts;
  {
    PvReoDbObjectPointer<YlRcCutView> source(sourceId, OdDb::kForRead);
    if (source.openStatus() != eOk) return;
    source.object()->getBarCutsId(sourceCuts);
  }
  view->releaseBarCutId();
  for (const OdDbObjectId& id : MapClonedIds(sourceCuts, mapping))
    if (!id.isNull()) view->appendBarCutId(id);
}

// The final pass: each copy re-points its links through the mapping, by the first class it is.
void translateCopy(OdDbEntity* entity, const OdDbObjectId& sourceId, OdDbIdMapping& mapping) {
  if (YlRcCutView* view = YlRcCutView::cast(entity).get()) {
    view->xlateCopyAll(mapping);
    listCopiedBarCuts(view, sourceId, mapping);
  } else if (YlRcBarCut* cut = YlRcBarCut::cast(entity).get()) {
    cut->xlateCopyAll(mapping);
  } else if (YlShDescription* description = YlShDescription::cast(entity).get()) {
    description->xlateCopyAll(mapping);
    description->setIsCloned(false);
  } else if (YlShBarRowDimension* dimension = YlShBarRowDimension::cast(entity).get()) {
    dimension->xlateCopyAll(mapping);
  } else if (YlRcBarSummary* scheme = YlRcBarSummary::cast(entity).get()) {
    scheme->xlateCopyAll(mapping);
  }
}

}  // namespace

OdDbObjectId FindClonedId(const OdDbObjectId& id, const OdDbIdMapping& mapping) {
  // The mapping holds one pair per source: its look-up answers what a walk to the first match would.
  OdDbIdPair pair(id);
  if (!mapping.compute(pair) || !pair.isCloned()) return OdDbObjectId();
  return pair.value();
}

OdArray<OdDbObjectId> MapClonedIds(const OdArray<OdDbObjectId>& ids, const OdDbIdMapping& mapping) {
  OdArray<OdDbObjectId> mapped;
  mapped.reserve(ids.size());
  for (const OdDbObjectId& id : ids) mapped.append(FindClonedId(id, mapping));
  return mapped;
}

OdArray<OdDbObjectId> SelectCutsOfReference(const OdArray<OdDbObjectId>& barCuts, const OdDbObjectId& referenceId) {
  OdArray<OdDbObjectId> selected;
  for (const OdDbObjectId& id : barCuts) {
    PvReoDbObjectPointer<YlRcBarCut> cut(id, OdDb::kForRead);
    if (cut.openStatus() == eOk && cut.object()->getRefId() == referenceId) selected.append(id);
  }
  return selected;
}

void TransformDimensionInsertPoints(OdDbEntity* entity, const OdGeMatrix3d& matrix) {
  if (YlShBarRowDimension* dimension = YlShBarRowDimension::cast(entity).get()) {
    const OdGeMatrix3d copy = matrix;
    dimension->transInsertPoints(copy);
  }
}

int CopyFormworkCutBars(const OdDbObjectId& sourceCut, const OdDbObjectId& copyCut, const OdGeMatrix3d& displacement,
                        OdDbIdMapping& mapping) {
  OdArray<OdDbObjectId> references;
  OdDbObjectId formworkId, owner;
  {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(sourceCut, OdDb::kForRead);
    if (cut.openStatus() == eOk) {
      cut.object()->getReferenceIdArray(references);
      formworkId = cut.object()->getFormworkId();
      owner = cut.object()->ownerId();
    }
  }
  OdArray<OdDbObjectId> views = cutViewsOf(formworkId);
  OdArray<OdDbObjectId> barCuts;
  for (const OdDbObjectId& viewId : views) {
    PvReoDbObjectPointer<YlRcCutView> view(viewId, OdDb::kForRead);
    if (view.openStatus() != eOk) continue;
    OdArray<OdDbObjectId> ids;
    view.object()->getBarCutsId(ids);
    barCuts.append(ids);
  }
  // Copies of views that found their way into the source's list go out of it again.
  const OdArray<OdDbObjectId> copies = MapClonedIds(views, mapping);
  {
    PvReoDbObjectPointer<YlRcFormwork> formwork(formworkId, OdDb::kForWrite);
    if (formwork.openStatus() == eOk) {
      for (const OdDbObjectId& id : copies)
        if (!id.isNull()) formwork.object()->removeCutView(id);
      formwork.object()->getCutViews(views);
    }
  }
  for (const OdDbObjectId& viewId : views) {
    OdGePlane cutPlane, depthPlane;
    {
      PvReoDbObjectPointer<YlRcCutView> view(viewId, OdDb::kForRead);
      if (view.openStatus() != eOk) continue;
      cutPlane = view.object()->getCutPlane();
      depthPlane = view.object()->getCutDepthPlane();
    }
    PvReoDbObjectPointer<YlRcCutView> copy(FindClonedId(viewId, mapping), OdDb::kForWrite);
    if (copy.openStatus() != eOk) continue;
    copy.object()->assertWriteEnabled();
    copy.object()->setCutPlane(moved(cutPlane, displacement));
    copy.object()->setCutDepthPlane(moved(depthPlane, displacement));
    copy.object()->setTransCutPlanes(false);
  }

  OdGeMatrix3d inverse;
  SafeInverse(inverse, displacement, OdGeTol(1e-10, 1e-10));
  // The cuts of each reference as a selection over the list would give them, found in one walk: a walk
  // of the whole list for each reference would cost the square of the element's bars.
  std::unordered_map<OdDbStub*, OdArray<OdDbObjectId>> cutsByReference;
  const OdArray<OdDbObjectId> kNone;
  for (const OdDbObjectId& id : barCuts) {
    PvReoDbObjectPointer<YlRcBarCut> cut(id, OdDb::kForRead);
    if (cut.openStatus() == eOk) cutsByReference[static_cast<OdDbStub*>(cut.object()->getRefId())].append(id);
  }
  for (const OdDbObjectId& referenceId : references) {
    YlRcBarReferencePtr copy;
    {
      PvReoDbObjectPointer<YlRcBarReference> source(referenceId, OdDb::kForRead);
      if (source.openStatus() != eOk) continue;
      copy = YlRcBarReference::cast(source.object()->clone());
    }
    if (copy.isNull()) continue;
    const OdDbObjectId definitionId = copy->getBarDefinitionId();
    OdArray<OdDbObjectId> copiedCuts;
    const auto shown = cutsByReference.find(static_cast<OdDbStub*>(referenceId));
    const OdArray<OdDbObjectId>& selected = shown == cutsByReference.end() ? kNone : shown->second;
    for (const OdDbObjectId& cutId : selected) {
      const OdDbObjectId copied = copyBarCut(cutId, owner, displacement, inverse, mapping);
      if (!copied.isNull()) copiedCuts.append(copied);
    }
    {
      PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForWrite);
      if (definition.openStatus() == eOk) definition.object()->appendFormworkCut(copyCut);
    }
    copy->emptyBarCutIdArr();
    for (const OdDbObjectId& id : copiedCuts) copy->appendBarCutId(id);
    copy->setFormworkCutId(copyCut);
    // The close of the appended reference makes its bar cuts name it.
    const OdDbObjectId copyId = appendCopy(copy.get());
    copy.release();
    if (copyId.isNull()) continue;
    recordCloned(mapping, referenceId, copyId);
    {
      PvReoDbObjectPointer<YlRcFormworkCut> cut(copyCut, OdDb::kForWrite);
      if (cut.openStatus() == eOk) cut.object()->appendBarReference(copyId);
    }
    PvReoDbObjectPointer<YlRcBarReference> reference(copyId, OdDb::kForWrite);
    if (reference.openStatus() == eOk) reference.object()->transformBy(displacement);
  }
  return 0;
}

void CopyFormworkDrawing(const OdDbObjectId& cutViewId, OdString basePrompt, OdString secondPrompt) {
  OdDbObjectId owner, formworkId;
  {
    PvReoDbObjectPointer<YlRcCutView> view(cutViewId, OdDb::kForRead);
    if (view.openStatus() != eOk) return;
    owner = view.object()->ownerId();
    formworkId = view.object()->getFormworkId();
  }
  sds_point base = {0, 0, 0}, second = {0, 0, 0};
  if (sds_getpoint(nullptr, basePrompt.c_str(), base) != RTNORM) return;
  if (sds_getpoint(base, secondPrompt.c_str(), second) != RTNORM) return;
  // Only in the plane: the copy keeps its source's heights.
  OdGeMatrix3d displacement;
  displacement.setToTranslation(OdGeVector3d(second[0] - base[0], second[1] - base[1], 0.0));

  OdDbObjectIdArray clones;
  OdArray<OdDbObjectId> leftOut;
  if (!formworkId.isNull()) clones.append(formworkId);
  if (!cutViewId.isNull()) clones.append(cutViewId);
  {
    PvReoDbObjectPointer<YlRcFormwork> formwork(formworkId, OdDb::kForRead);
    if (formwork.openStatus() == eOk) {
      OdArray<OdDbObjectId> views;
      formwork.object()->getCutViews(views);
      for (const OdDbObjectId& id : views) {
        if (id == cutViewId) continue;
        if (!id.isNull() && !id.isErased())
          clones.append(id);
        else
          leftOut.append(id);
      }
    }
  }
  OdDbDatabase* db = workingDatabase();
  if (!db) return;
  OdDbIdMappingPtr mapping = OdDbIdMapping::createObject(OdDb::kDcObjects);
  db->deepCloneObjects(clones, owner, *mapping, false);
  // The copied formwork keeps its whole list of views: one left out of the copy would still be named
  // there, so the copy would list a view of the source.
  if (!leftOut.isEmpty()) {
    PvReoDbObjectPointer<YlRcFormwork> copy(FindClonedId(formworkId, *mapping), OdDb::kForWrite);
    if (copy.openStatus() == eOk)
      for (const OdDbObjectId& id : leftOut) copy.object()->removeCutView(id);
  }

  std::vector<std::pair<OdDbObjectId, OdDbObjectId>> formworkCuts;
  for (const OdDbIdPair& pair : clonedPairs(*mapping)) {
    OdArray<OdDbObjectId> references;
    {
      PvReoDbObjectPointer<OdDbEntity> source(pair.key(), OdDb::kForRead);
      if (source.openStatus() == eOk)
        if (const YlRcFormworkCut* cut = YlRcFormworkCut::cast(source.object()).get()) cut->getReferenceIdArray(references);
    }
    {
      PvReoDbObjectPointer<OdDbEntity> copy(pair.value(), OdDb::kForWrite);
      if (copy.openStatus() == eOk && !copy.object()->isKindOf(YlRcBarReference::desc()) &&
          !copy.object()->isKindOf(YlRcBarCut::desc()))
        copy.object()->transformBy(displacement);
    }
    if (!references.isEmpty()) formworkCuts.emplace_back(pair.key(), pair.value());
  }
  for (const auto& [source, copy] : formworkCuts) CopyFormworkCutBars(source, copy, displacement, *mapping);

  for (const OdDbIdPair& pair : clonedPairs(*mapping)) {
    PvReoDbObjectPointer<OdDbEntity> copy(pair.value(), OdDb::kForWrite);
    if (copy.openStatus() == eOk) translateCopy(copy.object(), pair.key(), *mapping);
  }
  // The copied bar cuts computed where they now lie, then each copied view's frame taken from its content:
  // a view that lists bar cuts takes that frame at its next drawing, which no undo records, so the copy is
  // left as it will be drawn.
  for (const OdDbIdPair& pair : clonedPairs(*mapping)) {
    PvReoDbObjectPointer<YlRcBarCut> cut(pair.value(), OdDb::kForWrite);
    if (cut.openStatus() == eOk) cut.object()->notifyChange(nullptr, nullptr);
  }
  for (const OdDbIdPair& pair : clonedPairs(*mapping)) {
    PvReoDbObjectPointer<YlRcCutView> view(pair.value(), OdDb::kForWrite);
    if (view.openStatus() != eOk) continue;
    view.object()->assertWriteEnabled();
    view.object()->updateExtents(false);
  }
  // The copied descriptions laid out over the copied bars, last, once every link names a copy: a copy
  // keeps its source's layout (its attach segments where the source's lie) until a draw, which files the
  // new one outside any step, so a save before a draw wrote the old one and U left the new one.
  for (const OdDbIdPair& pair : clonedPairs(*mapping)) {
    PvReoDbObjectPointer<YlShBarDescription> description(pair.value(), OdDb::kForWrite);
    if (description.openStatus() == eOk) description.object()->followBars();
  }
}

extern "C" PVREOINFO_API void CopyCompletDrawing_cmd() {
  // Nothing may leave through the loader's forwarder: a kit error ends the command as a failed step does.
  try {
    const OdString pickPrompt = prompt(6637), basePrompt = prompt(6047), secondPrompt = prompt(6048);
    sds_name picked = {0, 0};
    sds_point at = {0, 0, 0};
    if (sds_entsel(pickPrompt.c_str(), picked, at) != RTNORM) return;
    OdDbObjectId id;
    if (ovdbGetObjectId(id, picked) != eOk) return;
    {
      PvReoDbObjectPointer<YlRcCutView> view(id, OdDb::kForRead);
      if (view.openStatus() != eOk) return;
    }
    CopyFormworkDrawing(id, basePrompt, secondPrompt);
  } catch (...) {
  }
}
