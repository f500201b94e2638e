// What the change record of a document does when a command ends: the descriptions of changed bar cuts
// follow them; the definitions keep their formwork cut lists; the noted views take the bar reference
// changes; a bar whose cut the user erased alone goes; and whoever shows an erased or restored cut is told.
#include <algorithm>
#include <iterator>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "PvReoDbObjectPointer.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcCutView.h"
#include "YlRcDocData.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlShBarDescription.h"
#include "YlShBarRowDimension.h"

namespace {

// Raises the record's update count for a scope.
struct Updating {
  explicit Updating(YlRcDocData& data) : data(data) { data.beginUpdate(); }
  ~Updating() { data.endUpdate(); }
  YlRcDocData& data;
};

// The definitions the references of each formwork cut point at, read once per pass: asked of the cut per
// changed bar, every listed cut opened all its references each time (a MOVE of an element cost the square
// of its bars). Nothing in the pass changes which references a cut holds or their definitions.
class DefinitionsInCuts {
public:
  bool holds(const OdDbObjectId& cutId, const OdDbObjectId& definitionId) {
    auto found = m_of.find(cutId.stub());
    if (found == m_of.end()) {
      std::unordered_set<OdDbStub*> definitions;
      PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForRead);
      if (cut.openStatus() == eOk) {
        OdArray<OdDbObjectId> references;
        cut.object()->getReferenceIdArray(references);
        for (const OdDbObjectId& id : references) {
          PvReoDbObjectPointer<YlRcBarReference> reference(id, OdDb::kForRead);
          if (reference.openStatus() == eOk) definitions.insert(reference.object()->getBarDefinitionId().stub());
        }
      }
      found = m_of.emplace(cutId.stub(), std::move(definitions)).first;
    }
    return found->second.count(definitionId.stub()) != 0;
  }

private:
  std::unordered_map<OdDbStub*, std::unordered_set<OdDbStub*>> m_of;
};

// The definition keeps the formwork cuts its references lie in: the reference's cut is added, and a cut no
// reference of the definition lies in any more leaves the list.
void keepFormworkCutList(const DocIdArraysItem& change, DefinitionsInCuts& inCuts) {
  OdDbObjectId definitionId, cutId;
  bool erased = false;
  {
    PvReoDbObjectPointer<YlRcBarReference> reference(change.referenceId, OdDb::kForRead, true);
    if (reference.openStatus() != eOk) return;
    definitionId = reference.object()->getBarDefinitionId();
    cutId = reference.object()->getFormworkCutId();
    erased = reference.object()->isErased();
  }
  if (!definitionId.isValid() || !cutId.isValid()) return;
  OdArray<OdDbObjectId> cuts;
  {
    PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForRead);
    if (definition.openStatus() != eOk) return;
    definition.object()->getFormworkCut(&cuts);
  }
  OdArray<OdDbObjectId> stale;
  // An erased bar lies in no cut any more: its cut is never listed again, only the stale ones go.
  if (cuts.contains(cutId) || erased) {
    for (const OdDbObjectId& id : cuts)
      if (!inCuts.holds(id, definitionId)) stale.append(id);
    if (stale.isEmpty()) return;
  }
  PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForWrite);
  if (definition.openStatus() != eOk) return;
  if (stale.isEmpty())
    definition.object()->appendFormworkCut(cutId);
  else
    for (const OdDbObjectId& id : stale) definition.object()->removeFormworkCut(id);
}

// The records each noted view may take up beyond the cuts it lists, found once per processing run: those of
// its element's bars and of bars with a cut naming it. Handed every record, each view of a MOVE or ERASE of
// many bars of many elements opened every bar of the drawing's changes, views times records.
class RecordsOfViews {
public:
  explicit RecordsOfViews(const OdArray<DocIdArraysItem>& records) {
    for (unsigned i = 0; i < records.length(); ++i) {
      OdDbObjectId formworkId;
      OdArray<OdDbObjectId> cuts;
      {
        // A bar that does not open (erased) is no view's to take up.
        PvReoDbObjectPointer<YlRcBarReference> reference(records[i].referenceId, OdDb::kForRead);
        if (reference.openStatus() != eOk) continue;
        reference.object()->getFormworkId(formworkId);
        cuts = reference.object()->getBarCutArray();
      }
      note(m_ofElement, formworkId, i);
      for (const OdDbObjectId& id : cuts) {
        PvReoDbObjectPointer<YlRcBarCut> cut(id, OdDb::kForRead);
        if (cut.openStatus() == eOk) note(m_ofView, cut.object()->getCutViewId(), i);
      }
    }
  }

  // Ascending, each record once.
  std::vector<unsigned> of(const YlRcCutView& view) const {
    const std::vector<unsigned>& element = listOf(m_ofElement, view.getFormworkId());
    const std::vector<unsigned>& naming = listOf(m_ofView, view.objectId());
    std::vector<unsigned> mine;
    mine.reserve(element.size() + naming.size());
    std::set_union(element.begin(), element.end(), naming.begin(), naming.end(), std::back_inserter(mine));
    return mine;
  }

private:
  using Lists = std::unordered_map<OdDbStub*, std::vector<unsigned>>;
  static void note(Lists& lists, const OdDbObjectId& key, unsigned record) {
    std::vector<unsigned>& list = lists[key.stub()];
    if (list.empty() || list.back() != record) list.push_back(record);
  }
  static const std::vector<unsigned>& listOf(const Lists& lists, const OdDbObjectId& key) {
    static const std::vector<unsigned> none;
    const auto found = lists.find(key.stub());
    return found == lists.end() ? none : found->second;
  }
  Lists m_ofElement, m_ofView;
};

}  // namespace

bool YlRcDocData::selectWholeModel() {
  if (!wholeModelKnown) {
    wholeModel = YlRcFormwork::isSelectWholeModel();
    wholeModelKnown = true;
  }
  return wholeModel;
}

bool YlRcDocData::selectWholeElement(const OdDbObjectId& formworkId) {
  if (!selectWholeModel()) return false;
  const auto known = wholeElements.find(formworkId.stub());
  if (known != wholeElements.end()) return known->second;
  const bool whole = YlRcFormwork::isSelectWholeElement(formworkId);
  wholeElements.emplace(formworkId.stub(), whole);
  return whole;
}

void YlRcDocData::actualizeBarCutDescriptions() {
  Updating updating(*this);
  const OdArray<OdDbObjectId> cuts = modifiedBarCuts;
  // Laid out once each, after every changed cut has moved its lines: laid out per cut, a description over k
  // moved cuts was laid out k times. One over an erased cut waits for the erase to be told (after this): its
  // lines stand until then, and a layout now would count that cut's bars.
  std::vector<OdDbObjectId> toLayOut;
  std::unordered_set<OdDbStub*> noted, overErased;
  const auto note = [&](const OdDbObjectId& description) {
    if (noted.insert(description.stub()).second) toLayOut.push_back(description);
  };
  for (const OdDbObjectId& id : cuts) {
    OdArray<OdDbObjectId> descriptions, dimensions;
    bool erased = false;
    {
      PvReoDbObjectPointer<YlRcBarCut> cut(id, OdDb::kForRead, true);
      if (cut.openStatus() != eOk) continue;
      erased = cut.object()->isErased();
      if (cut.object()->getDescIdArr()) descriptions = *cut.object()->getDescIdArr();
      // An erased cut's dimensions are told of it later; what they show then is theirs to lay out.
      if (cut.object()->getDimIdArr() && !erased) dimensions = *cut.object()->getDimIdArr();
    }
    for (const OdDbObjectId& descriptionId : descriptions) {
      PvReoDbObjectPointer<YlRcBarCut> cut(id, OdDb::kForRead, true);
      // Asked for read first: another kind of description is not opened for write.
      PvReoDbObjectPointer<YlShBarDescription> description(descriptionId, OdDb::kForRead, true);
      if (cut.openStatus() != eOk || description.openStatus() != eOk) continue;
      description.object()->upgradeOpen();
      description.object()->postActualize(cut.object());
      if (erased) overErased.insert(descriptionId.stub());
      note(descriptionId);
    }
    // The descriptions of the cut's row dimensions show its bars too.
    for (const OdDbObjectId& dimensionId : dimensions) {
      OdDbObjectIdArray ofDimension;
      {
        PvReoDbObjectPointer<YlShBarRowDimension> dimension(dimensionId, OdDb::kForRead);
        if (dimension.openStatus() != eOk) continue;
        dimension.object()->getDescIdArray(ofDimension);
      }
      for (const OdDbObjectId& descriptionId : ofDimension) note(descriptionId);
    }
  }
  // Laid out now, in the command's step.
  for (const OdDbObjectId& descriptionId : toLayOut) {
    if (overErased.count(descriptionId.stub())) continue;
    PvReoDbObjectPointer<YlShBarDescription> description(descriptionId, OdDb::kForRead);
    if (description.openStatus() != eOk) continue;
    description.object()->upgradeOpen();
    description.object()->followBars();
  }
  modifiedBarCuts.clear();
}

void YlRcDocData::processChanges() {
  Updating updating(*this);
  {
    DefinitionsInCuts inCuts;
    for (const DocIdArraysItem& change : OdArray<DocIdArraysItem>(barReferenceChanges))
      keepFormworkCutList(change, inCuts);
  }

  if (!cutViewsToUpdate.isEmpty()) {
    dropCopyAllChanges();
    const RecordsOfViews ofViews(barReferenceChanges);
    for (const OdDbObjectId& id : OdArray<OdDbObjectId>(cutViewsToUpdate)) {
      PvReoDbObjectPointer<YlRcCutView> view(id, OdDb::kForWrite, true);
      if (view.openStatus() == eOk) view.object()->notifyChange(*this, ofViews.of(*view.object()));
    }
  }
  cutViewsToUpdate.clear();
  barReferenceChanges.clear();

  DocEraseRecords& records = eraseRecords;
  // A cut erased by itself with ERASE takes its bar along, and brought back by OOPS brings it back; any
  // other erase or restore is only told.
  OdArray<OdDbObjectId> referencesToRestore;
  for (unsigned i = 0; i < records.erasedBarCuts.length(); ++i) {
    DocIdPairItem& record = records.erasedBarCuts[i];
    PvReoDbObjectPointer<YlRcBarCut> cut(record.objectId, OdDb::kForRead, true);
    if (cut.openStatus() != eOk) continue;
    const OdDbObjectId referenceId = cut.object()->getRefId();
    record.cutViewId = cut.object()->getCutViewId();
    if (!record.erased && record.compareText(u"OOPS") == 0 && referenceId.isErased())
      referencesToRestore.append(referenceId);
    if (records.hasErasedCutView(record.cutViewId) || record.compareText(u"ERASE") != 0)
      records.addBarReferenceNote(referenceId, record.objectId, record.erased);
    else
      records.addBarReferenceToErase(referenceId);
  }
  for (const OdDbObjectId& id : OdArray<OdDbObjectId>(records.barReferencesToErase)) {
    OdArray<OdDbObjectId> cuts;
    {
      PvReoDbObjectPointer<YlRcBarReference> reference(id, OdDb::kForRead);
      if (reference.openStatus() != eOk) continue;
      cuts = reference.object()->getBarCutArray();
    }
    for (const OdDbObjectId& cut : cuts)
      if (cut.isValid()) records.addBarCutErase(DocIdPairItem(cut));
  }
  // A bar brought back brings back its cuts in the other views, which then get back what went with them.
  for (const OdDbObjectId& id : referencesToRestore) {
    OdArray<OdDbObjectId> cuts;
    {
      PvReoDbObjectPointer<YlRcBarReference> reference(id, OdDb::kForRead, true);
      if (reference.openStatus() != eOk) continue;
      cuts = reference.object()->getBarCutArray();
    }
    for (const OdDbObjectId& cut : cuts) {
      if (!cut.isValid() || !cut.isErased()) continue;
      DocIdPairItem restored(cut);
      restored.setText(u"OOPS");
      restored.erased = false;
      records.addBarCutErase(restored);
    }
  }

  // Which record each erased cut has, looked up by the descriptions and dimensions of each.
  std::unordered_map<OdDbStub*, unsigned> recordOf;
  for (unsigned i = 0; i < records.erasedBarCuts.length(); ++i)
    recordOf.emplace(records.erasedBarCuts[i].objectId.stub(), i);
  auto noteDescribed = [&](const OdDbObjectId& owner, const OdDbObjectIdArray& described) {
    for (const OdDbObjectId& id : described) {
      const auto found = recordOf.find(id.stub());
      if (found != recordOf.end())
        records.addDescriptionNote(owner, id, records.erasedBarCuts[found->second].erased);
    }
  };
  for (unsigned i = 0; i < records.erasedBarCuts.length(); ++i) {
    DocIdPairItem& record = records.erasedBarCuts[i];
    OdArray<OdDbObjectId> descriptions, dimensions;
    {
      PvReoDbObjectPointer<YlRcBarCut> cut(record.objectId, OdDb::kForRead, true);
      if (cut.openStatus() != eOk) continue;
      record.cutViewId = cut.object()->getCutViewId();
      if (cut.object()->getDescIdArr()) descriptions = *cut.object()->getDescIdArr();
      if (cut.object()->getDimIdArr()) dimensions = *cut.object()->getDimIdArr();
    }
    // A restored cut brings back what went with it: those are erased themselves, and opened so.
    const bool restored = !record.erased;
    for (const OdDbObjectId& id : descriptions) {
      OdDbObjectIdArray described;
      {
        PvReoDbObjectPointer<YlShBarDescription> description(id, OdDb::kForRead, restored);
        if (description.openStatus() != eOk) continue;
        description.object()->getDescObjects(described, false);
      }
      noteDescribed(id, described);
      // Its lines to the cut went with the erase: the description the cut still lists gets them back.
      if (restored) records.addDescriptionNote(id, record.objectId, false);
    }
    for (const OdDbObjectId& id : dimensions) {
      OdDbObjectIdArray described;
      {
        PvReoDbObjectPointer<YlShBarRowDimension> dimension(id, OdDb::kForRead, restored);
        if (dimension.openStatus() != eOk) continue;
        dimension.object()->getDescObjects(described);
      }
      noteDescribed(id, described);
      // What a dimension describes are its descriptions: the cut it measures is told directly.
      records.addDescriptionNote(id, record.objectId, record.erased);
    }
    if (!records.hasErasedCutView(record.cutViewId))
      records.addCutViewNote(record.cutViewId, record.objectId, record.erased);
  }

  for (const OdDbObjectId& id : referencesToRestore) {
    PvReoDbObjectPointer<YlRcBarReference> reference(id, OdDb::kForWrite, true);
    if (reference.openStatus() == eOk && reference.object()->isErased()) reference.object()->erase(false);
  }
  // Erased, a cut dropped its preparation; brought back by OOPS it is prepared afresh, with its bar back.
  for (const DocIdPairItem& record : records.erasedBarCuts) {
    if (record.erased || record.compareText(u"OOPS") != 0) continue;
    PvReoDbObjectPointer<YlRcBarCut> cut(record.objectId, OdDb::kForWrite);
    if (cut.openStatus() == eOk) cut.object()->refreshCut(nullptr);
  }
  // The bars go, and their cuts with them, before the descriptions hear of it: told of a cut still there,
  // a description that goes would take itself off the cut's list and not come back with it.
  for (const OdDbObjectId& id : records.barReferencesToErase) {
    PvReoDbObjectPointer<YlRcBarReference> reference(id, OdDb::kForWrite, true);
    if (reference.openStatus() == eOk) reference.object()->erase(true);
  }
  for (const DocIdListItem& note : records.descriptionNotes) note.notifyOwner();
  for (const DocIdListItem& note : records.barReferenceNotes) note.notifyOwner();
  for (const DocIdListItem& note : records.cutViewNotes) note.notifyOwner();
  // Views back catch up with what their own cuts did meanwhile, and their cuts with what their bars did.
  for (const OdDbObjectId& id : OdArray<OdDbObjectId>(records.erasedCutViews)) {
    PvReoDbObjectPointer<YlRcCutView> view(id, OdDb::kForRead);
    if (view.openStatus() == eOk) view.object()->followOwnCutMovedWhileErased();
  }
  for (const DocIdPairItem& record : records.erasedBarCuts) {
    if (record.erased || !records.hasErasedCutView(record.cutViewId)) continue;
    PvReoDbObjectPointer<YlRcBarCut> cut(record.objectId, OdDb::kForRead);
    if (cut.openStatus() == eOk) cut.object()->followBarChangedWhileErased();
  }

  records = DocEraseRecords();
  closeOpenedObjects();
  forgetSelectWholeModel();
}
