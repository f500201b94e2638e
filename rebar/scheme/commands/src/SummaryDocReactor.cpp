// The document reactor: the notes of each document, and the update that, once a command has given back
// the drawing's write lock, invalidates, repairs, hands on or erases the schemes its edits touched, and
// rebuilds those it marked, in the command's step.
#include <algorithm>
#include <set>
#include <unordered_set>
#include <utility>

#include "BarsInNoCut.h"
#include "DbBlockTableRecord.h"
#include "DbHostAppServices.h"
#include "DbDictionary.h"
#include "DbSymbolTable.h"
#include "OdError.h"
#include "PvReoDbObjectPointer.h"
#include "SummaryReactors.h"
#include "UndoRedoCommand.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcBarSummaryCut.h"
#include "YlRcBarYardDefinition.h"
#include "YlRcFormwork.h"

namespace {
OdDbObjectId idOf(const OdDbObjectId& id) { return id; }
}  // namespace

int SummaryIdList::add(const OdDbObjectId& id) {
  if (!id.isValid() || contains(id)) return -1;
  m_ids.append(id);
  m_index.appended(m_ids, id);
  return int(m_ids.size()) - 1;
}

bool SummaryIdList::contains(const OdDbObjectId& id) const { return m_index.find(m_ids, id, idOf) >= 0; }

void SummaryIdList::clear() { m_ids.clear(); }

namespace {

constexpr OdUInt32 kKindMask = 0xF;
constexpr OdUInt32 kPlacedKind = 1;  // a scheme of placed references

template <class T>
using Open = PvReoDbObjectPointer<T>;

bool isPlacedKind(const YlRcBarSummary* scheme) { return (scheme->getSchemeType() & kKindMask) == kPlacedKind; }

// Each step takes its list over: what gets noted meanwhile waits for the next update.
OdArray<OdDbObjectId> takeOver(SummaryIdList& list) {
  OdArray<OdDbObjectId> copy = list.ids();
  if (!copy.isEmpty()) list.clear();
  return copy;
}

void appendAll(SummaryIdList& to, const OdArray<OdDbObjectId>* ids) {
  if (ids)
    for (const OdDbObjectId& id : *ids) to.add(id);
}

// The update rebuilds each scheme it marks once all its notes are worked off (`rebuildMarked`).
void markInvalid(YlRcBarSummary* scheme, OdUInt32 flags, SummaryIdList& marked) {
  marked.add(scheme->objectId());
  scheme->setInvalidFlag(flags);
}

void invalidate(const OdDbObjectId& schemeId, OdUInt32 flags, SummaryIdList& marked) {
  Open<YlRcBarSummary> scheme(schemeId, OdDb::kForWrite);
  if (scheme.object()) markInvalid(scheme.object(), flags, marked);
}

// As invalidate, and a scheme all of whose bars went to another definition follows them now, so that the
// command's step holds the move and the follow together: left to the next draw, the follow is a step of its
// own, which U takes back and the draw after it makes again.
void invalidateAndFollow(const OdDbObjectId& schemeId, OdUInt32 flags, SummaryIdList& marked) {
  Open<YlRcBarSummary> scheme(schemeId, OdDb::kForWrite);
  YlRcBarSummary* s = scheme.object();
  if (!s) return;
  markInvalid(s, flags, marked);
  if (s->rebuildRelinks()) s->referenceModify();
}

// The schemes of the block, at a cut or not.
void appendSchemesOf(OdDbBlockTableRecord* block, OdArray<OdDbObjectId>& schemes) {
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr entity = it->entity();
    if (!entity.isNull() && entity->isKindOf(YlRcBarSummary::desc())) schemes.append(it->objectId());
  }
}

class Update {
public:
  Update(OdDbDatabase* database, YlRcSummaryDocData& notes) : m_db(database), m_notes(notes) {}

  // A drawing just read: its elements listed, then each of its schemes, in every block, rebuilt where it was
  // filed invalid and its bubble laid out (`settleRead`).
  void settleRead() {
    m_notes.formworksScanned = true;
    scanModelSpace();
    OdArray<OdDbObjectId> schemes;
    Open<OdDbSymbolTable> blocks(m_db->getBlockTableId(), OdDb::kForRead);
    if (!blocks.object()) return;
    for (OdDbSymbolTableIteratorPtr b = blocks.object()->newIterator(); !b->done(); b->step()) {
      OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(b->getRecord().get());
      if (!block.isNull()) appendSchemesOf(block.get(), schemes);
    }
    for (const OdDbObjectId& id : schemes) {
      try {
        Open<YlRcBarSummary> scheme(id, OdDb::kForWrite);
        if (scheme.object()) scheme.object()->settleRead();
      } catch (const OdError&) {
      }
    }
  }

  // Every scheme of model space marked for its texts and geometry and built again (the settings its texts
  // are written in changed).
  void rebuildAll() {
    m_notes.formworksScanned = true;
    scanModelSpace();
    OdArray<OdDbObjectId> schemes;
    {
      Open<OdDbBlockTableRecord> space(m_db->getModelSpaceId(), OdDb::kForRead);
      if (!space.object()) return;
      appendSchemesOf(space.object(), schemes);
    }
    for (const OdDbObjectId& id : schemes)
      invalidate(id, YlRcBarSummary::kInvalidTexts | YlRcBarSummary::kInvalidGeometry, m_marked);
    rebuildMarked();
  }

  void run() {
    m_notes.formworksScanned = true;
    scanModelSpace();
    collectDefinitions();
    repairUnlisted();
    erasedSchemes();
    takeOver(m_notes.erasedReferences);  // their effect comes through the reference records
    restoredReferences();
    referenceRecords();
    erasedDefinitions();
    modifiedDefinitions();
    modifiedReferences();
    modifiedFormworks();
    rebuildMarked();
  }

private:
  void scanModelSpace() {
    Open<OdDbBlockTableRecord> space(m_db->getModelSpaceId(), OdDb::kForRead);
    if (!space.object()) return;
    for (OdDbObjectIteratorPtr it = space.object()->newIterator(true, true); !it->done(); it->step(true, true)) {
      OdDbEntityPtr entity = it->entity();
      if (entity.isNull()) continue;
      if (entity->isKindOf(YlRcFormwork::desc())) m_notes.formworks.add(it->objectId());
      else if (entity->isKindOf(YlRcBarSummary::desc()) && entity->isA() != YlRcBarSummaryCut::desc())
        m_spaceSchemes.add(it->objectId());
    }
  }

  void collectDefinitions() {
    Open<OdDbDictionary> named(m_db->getNamedObjectsDictionaryId(), OdDb::kForRead);
    if (!named.object()) return;
    Open<OdDbDictionary> bars(named.object()->getAt(OdString(YlRcBarDefinition::m_barDefDictName)), OdDb::kForRead);
    if (!bars.object()) return;
    OdArray<OdDbObjectId> definitions;
    for (OdDbDictionaryIteratorPtr it = bars.object()->newIterator(OdRx::kDictSorted); !it->done(); it->next()) {
      Open<YlRcBarDefinition> definition(it->objectId(), OdDb::kForRead);
      if (definition.object()) definitions.append(it->objectId());
    }
    for (const OdDbObjectId& id : definitions) {
      Open<YlRcBarDefinition> definition(id, OdDb::kForRead);
      if (!definition.object()) continue;
      const OdArray<OdDbObjectId>* schemes = definition.object()->getBarSummary();
      if (!schemes) continue;
      appendAll(m_listed, schemes);
      if (definition.object()->getCountOverwrite()) appendAll(m_countSchemes, schemes);
    }
  }

  // A scheme in model space its definition does not list (a copy, an undone erase) joins the list.
  void repairUnlisted() {
    for (const OdDbObjectId& id : m_spaceSchemes.ids()) {
      if (m_listed.contains(id)) continue;
      OdDbObjectId definitionId;
      {
        Open<YlRcBarSummary> scheme(id, OdDb::kForRead);
        if (!scheme.object()) continue;
        definitionId = scheme.object()->getBarDefId();
      }
      Open<YlRcBarDefinition> definition(definitionId, OdDb::kForWrite);
      if (!definition.object() || !definition.object()->getBarSummary()) continue;
      definition.object()->appendBarSummary(id);
      if (definition.object()->getCountOverwrite()) m_countSchemes.add(id);
    }
  }

  // An erased scheme leaves its definition's list; when it was the main scheme, the next scheme of placed
  // references of the same definition becomes the main one.
  void erasedSchemes() {
    for (const OdDbObjectId& id : takeOver(m_notes.erasedSchemes)) {
      OdDbObjectId definitionId;
      bool wasMain = false;
      {
        Open<YlRcBarSummary> scheme(id, OdDb::kForRead, true);
        if (!scheme.object()) continue;
        definitionId = scheme.object()->getBarDefId();
        wasMain = isPlacedKind(scheme.object()) && !scheme.object()->getExtended();
      }
      OdArray<OdDbObjectId> candidates;
      {
        Open<YlRcBarDefinition> definition(definitionId, OdDb::kForWrite);
        if (!definition.object()) continue;
        YlRcBarDefinition* d = definition.object();
        d->removeBarSummary(id);
        const OdArray<OdDbObjectId>* list = d->getBarSummary();
        for (unsigned n = list ? list->size() : 0; n > 0 && d->removeBarSummary(id) == 0; --n) {
        }
        list = d->getBarSummary();
        for (unsigned n = list ? list->size() : 0; n > 0 && d->removeBarSummary(OdDbObjectId()) == 0; --n) {
        }
        list = d->getBarSummary();
        if (wasMain && list) candidates = *list;
      }
      for (const OdDbObjectId& candidate : candidates) {
        Open<YlRcBarSummary> scheme(candidate, OdDb::kForWrite);
        YlRcBarSummary* s = scheme.object();
        if (!s || s->getBarDefId() != definitionId || !isPlacedKind(s)) continue;
        s->setExtended(false);
        markInvalid(s, YlRcBarSummary::kInvalidTexts, m_marked);
        break;
      }
    }
  }

  // References brought back (OOPS): each scheme gets back what their erase took from it, the latest
  // update first, so that every reference finds its place in the list again.
  void restoredReferences() {
    std::set<unsigned> orders;
    for (const OdDbObjectId& id : takeOver(m_notes.unerasedReferences)) {
      auto found = m_notes.dropped.find(id);
      if (found == m_notes.dropped.end()) continue;
      if (!id.isErased()) orders.insert(found->second.begin(), found->second.end());
      m_notes.dropped.erase(found);
    }
    for (auto order = orders.rbegin(); order != orders.rend(); ++order) {
      auto drop = m_notes.drops.find(*order);
      if (drop == m_notes.drops.end()) continue;
      giveBack(drop->second);
      m_notes.drops.erase(drop);
    }
  }

  // One pass over the scheme's list: what the update put in goes, and each reference it took that is back
  // takes its old index again.
  void giveBack(const SummaryDropped& drop) {
    Open<YlRcBarSummary> scheme(drop.scheme, OdDb::kForWrite, true);
    YlRcBarSummary* s = scheme.object();
    if (!s || (s->isErased() && !drop.erasedHere)) return;
    if (s->isErased()) {
      s->erase(false);
      Open<YlRcBarDefinition> definition(s->getBarDefId(), OdDb::kForWrite);
      const OdArray<OdDbObjectId>* listed = definition.object() ? definition.object()->getBarSummary() : nullptr;
      if (listed && !listed->contains(drop.scheme)) definition.object()->appendBarSummary(drop.scheme);
    }
    OdArray<OdDbObjectId> references;
    s->getRfrSet(references);
    const std::unordered_set<OdDbStub*> added(drop.added.begin(), drop.added.end());
    std::unordered_set<OdDbStub*> present;
    OdArray<OdDbObjectId> kept(references.size(), -100);
    for (const OdDbObjectId& id : references)
      if (!added.count(id)) {
        kept.append(id);
        present.insert(id);
      }
    OdArray<OdDbObjectId> result(kept.size() + unsigned(drop.taken.size()), -100);
    unsigned next = 0;
    for (const auto& [index, id] : drop.taken) {
      if (!id.isValid() || id.isErased() || !present.insert(id).second) continue;
      while (next < kept.size() && result.size() < index) result.append(kept[next++]);
      result.append(id);
    }
    while (next < kept.size()) result.append(kept[next++]);
    s->setRfrSet(result);
    s->setExtended(drop.extended);
    markInvalid(s, YlRcBarSummary::kInvalidTexts, m_marked);
  }

  // A scheme's state before the update's first drop from it, and the erased references that dropped.
  struct Touched {
    OdArray<OdDbObjectId> before;
    bool extended = false;
    bool erasedHere = false;
    SummaryIdList keys;
  };

  unsigned keep(SummaryDropped&& drop, const OdArray<OdDbObjectId>& keys) {
    const unsigned order = ++m_notes.dropCount;
    m_notes.drops[order] = std::move(drop);
    for (const OdDbObjectId& key : keys) m_notes.dropped[key].push_back(order);
    return order;
  }

  // What the update took from the scheme: the list before against the list now, each once.
  void keepTouched(const OdDbObjectId& id, const Touched& touched) {
    OdArray<OdDbObjectId> after;
    {
      Open<YlRcBarSummary> scheme(id, OdDb::kForRead, true);
      if (!scheme.object()) return;
      scheme.object()->getRfrSet(after);
    }
    const std::unordered_set<OdDbStub*> was(touched.before.begin(), touched.before.end());
    const std::unordered_set<OdDbStub*> now(after.begin(), after.end());
    SummaryDropped drop;
    drop.scheme = id;
    drop.extended = touched.extended;
    drop.erasedHere = touched.erasedHere;
    for (unsigned i = 0; i < touched.before.size(); ++i)
      if (!now.count(touched.before[i])) drop.taken.emplace_back(i, touched.before[i]);
    for (const OdDbObjectId& reference : after)
      if (!was.count(reference)) drop.added.push_back(reference);
    if (!drop.taken.empty() || !drop.added.empty() || drop.erasedHere) keep(std::move(drop), touched.keys.ids());
  }

  // Erased references and rows: the schemes of their definitions let them go; a main scheme left without
  // references hands its role to another scheme of its definition that still has some, and a scheme left
  // with nothing to show goes. What each scheme lost is kept for the references' return.
  void referenceRecords() {
    if (m_notes.references.empty()) return;
    const std::map<OdDbObjectId, YlRcSummaryRefData> records = m_notes.references;
    std::map<OdDbObjectId, SummaryIdList> emptied;
    std::map<OdDbObjectId, SummaryIdList> keysOf;  // the erased references of each definition
    std::map<OdDbObjectId, Touched> touched;
    for (const auto& [key, record] : records) {
      if (!record.erased) continue;
      m_notes.dropped.erase(key);
      OdDbObjectId definitionId;
      {
        Open<YlRcBarReference> reference(key, OdDb::kForRead, true);
        if (!reference.object()) continue;
        definitionId = reference.object()->getBarDefinitionId();
      }
      OdArray<OdDbObjectId> schemes;
      {
        Open<YlRcBarDefinition> definition(definitionId, OdDb::kForRead, true);
        if (!definition.object()) continue;
        if (const OdArray<OdDbObjectId>* list = definition.object()->getBarSummary()) schemes = *list;
      }
      keysOf[definitionId].add(key);
      for (const OdDbObjectId& id : schemes) {
        Open<YlRcBarSummary> scheme(id, OdDb::kForWrite);
        YlRcBarSummary* s = scheme.object();
        if (!s) continue;
        auto [entry, first] = touched.try_emplace(id);
        Touched& t = entry->second;
        if (first) {
          t.extended = s->getExtended();
          s->getRfrSet(t.before);
        }
        t.keys.add(key);
        if (isPlacedKind(s) &&
            s->rfrWasErased(key, record.explodedIds.ids(), record.memberIds.ids()) == 1)
          emptied[definitionId].add(id);
      }
    }
    // The follow and the count read every reference of the scheme: once per scheme, after all the drops,
    // not once per erased bar.
    for (auto& [id, t] : touched) {
      {
        Open<YlRcBarSummary> scheme(id, OdDb::kForWrite);
        if (YlRcBarSummary* s = scheme.object()) {
          s->referenceModify();
          bool allElements = false;
          if (s->shouldBeErased(allElements) && !allElements) {
            s->erase(true);
            t.erasedHere = true;
          }
        }
      }
      keepTouched(id, t);
    }
    for (const auto& [definitionId, schemes] : emptied) {
      OdArray<OdDbObjectId> list;
      {
        Open<YlRcBarDefinition> definition(definitionId, OdDb::kForWrite);
        if (!definition.object() || !definition.object()->getBarSummary()) continue;
        list = *definition.object()->getBarSummary();
      }
      bool handedOn = false;
      for (const OdDbObjectId& id : list) {
        if (!id.isValid() || schemes.contains(id)) continue;
        Open<YlRcBarSummary> scheme(id, OdDb::kForWrite);
        if (!scheme.object() || !isPlacedKind(scheme.object())) continue;
        SummaryDropped drop;
        drop.scheme = id;
        drop.extended = scheme.object()->getExtended();
        keep(std::move(drop), keysOf[definitionId].ids());
        scheme.object()->setExtended(false);
        handedOn = true;
        break;
      }
      if (!handedOn) continue;
      for (const OdDbObjectId& id : schemes.ids()) {
        Open<YlRcBarSummary> scheme(id, OdDb::kForWrite);
        if (scheme.object() && isPlacedKind(scheme.object())) scheme.object()->setExtended(true);
      }
    }
    m_notes.references.clear();
  }

  void erasedDefinitions() {
    for (const OdDbObjectId& id : takeOver(m_notes.erasedDefinitions)) {
      Open<YlRcBarDefinition> definition(id, OdDb::kForRead, true);
      if (!definition.object()) continue;
      const OdArray<OdDbObjectId> schemes =
          definition.object()->getBarSummary() ? *definition.object()->getBarSummary() : OdArray<OdDbObjectId>();
      for (const OdDbObjectId& schemeId : schemes) {
        Open<YlRcBarSummary> scheme(schemeId, OdDb::kForWrite);
        if (!scheme.object()) continue;
        scheme.object()->defWasErased(definition.object());
        m_marked.add(schemeId);
      }
    }
  }

  // A changed definition rebuilds its schemes (a yard definition those of its base); a listed scheme that
  // shows another definition leaves the list.
  void modifiedDefinitions() {
    OdArray<OdDbObjectId> ids = takeOver(m_notes.modifiedDefinitions);
    for (OdDbObjectId& id : ids) {
      Open<YlRcBarYardDefinition> yard(id, OdDb::kForRead);
      if (yard.object()) id = yard.object()->resolvedBaseId();
    }
    for (const OdDbObjectId& id : ids) {
      OdArray<OdDbObjectId> schemes;
      {
        Open<YlRcBarDefinition> definition(id, OdDb::kForRead);
        if (!definition.object() || !definition.object()->getBarSummary()) continue;
        schemes = *definition.object()->getBarSummary();
      }
      OdArray<OdDbObjectId> foreign;
      for (const OdDbObjectId& schemeId : schemes) {
        Open<YlRcBarSummary> scheme(schemeId, OdDb::kForWrite);
        if (!scheme.object()) continue;
        if (scheme.object()->getBarDefId() == id)
          markInvalid(scheme.object(),
                      YlRcBarSummary::kInvalidTexts | YlRcBarSummary::kInvalidGeometry |
                          YlRcBarSummary::kInvalidReplaced,
                      m_marked);
        else
          foreign.append(schemeId);
      }
      if (foreign.isEmpty()) continue;
      Open<YlRcBarDefinition> definition(id, OdDb::kForWrite);
      if (definition.object())
        for (const OdDbObjectId& schemeId : foreign) definition.object()->removeBarSummary(schemeId);
    }
  }

  // The schemes of a reference's definition, and of the one it came from, count again (and follow it).
  // Each scheme once, after all the moves: the follow reads every reference of the scheme, which per moved
  // bar would cost the square of a mark's bars.
  void modifiedReferences() {
    SummaryIdList definitions;
    for (const OdDbObjectId& id : takeOver(m_notes.modifiedReferences)) {
      Open<YlRcBarReference> reference(id, OdDb::kForRead);
      if (!reference.object()) continue;
      definitions.add(reference.object()->getBarDefinitionId());
      definitions.add(reference.object()->getOldBarDefinitionId());
    }
    SummaryIdList schemes;
    for (const OdDbObjectId& definitionId : definitions.ids()) {
      Open<YlRcBarDefinition> definition(definitionId, OdDb::kForRead);
      appendAll(schemes, definition.object() ? definition.object()->getBarSummary() : nullptr);
    }
    for (const OdDbObjectId& schemeId : schemes.ids())
      invalidateAndFollow(schemeId, YlRcBarSummary::kInvalidTexts, m_marked);
  }

  // The counts of the element's bars changed: their schemes, and those of definitions with a count of their
  // own, count again.
  void modifiedFormworks() {
    const OdArray<OdDbObjectId> formworks = takeOver(m_notes.modifiedFormworks);
    if (formworks.isEmpty()) return;
    SummaryIdList definitions;
    for (const OdDbObjectId& id : formworks) {
      OdArray<OdDbObjectId> references;
      {
        Open<YlRcFormwork> formwork(id, OdDb::kForRead);
        if (!formwork.object()) continue;
        ElementBars(formwork.object(), references);
      }
      for (const OdDbObjectId& referenceId : references) {
        Open<YlRcBarReference> reference(referenceId, OdDb::kForRead);
        if (reference.object()) definitions.add(reference.object()->getBarDefinitionId());
      }
    }
    OdArray<OdDbObjectId> schemes;
    for (const OdDbObjectId& id : definitions.ids()) {
      Open<YlRcBarDefinition> definition(id, OdDb::kForRead);
      if (definition.object() && definition.object()->getBarSummary())
        schemes.append(*definition.object()->getBarSummary());
    }
    for (const OdDbObjectId& id : schemes) invalidate(id, YlRcBarSummary::kInvalidTexts, m_marked);
    for (const OdDbObjectId& id : m_countSchemes.ids()) invalidate(id, YlRcBarSummary::kInvalidTexts, m_marked);
  }

  // What the update marked is rebuilt here, in the step of the command whose notes it works off: left to the
  // next draw, the rebuild would be a write outside any step (a picture, a save's graphics, the first
  // draw after OPEN of a drawing saved so), which the draw could only make unrecorded. After all the
  // marks, so that a scheme marked twice, or moved to another mark meanwhile, is built once, as it ends.
  // A scheme that cannot be built now (no bars to show, a drawing refusing the write) stays marked for
  // its draw.
  void rebuildMarked() {
    for (const OdDbObjectId& id : m_marked.ids()) {
      try {
        Open<YlRcBarSummary> scheme(id, OdDb::kForWrite);
        if (scheme.object()) scheme.object()->upgradeInvalidParts();
      } catch (const OdError&) {
      }
    }
  }

  OdDbDatabase* m_db;
  YlRcSummaryDocData& m_notes;
  SummaryIdList m_spaceSchemes;
  SummaryIdList m_listed;
  SummaryIdList m_countSchemes;
  SummaryIdList m_marked;  // the schemes this update marked invalid
};

}  // namespace

YlRcSummaryDocData* YlRcSummaryDocReactor::getDocData(OvApDocument* document) {
  return document ? &m_data[document] : nullptr;
}

YlRcSummaryDocData* YlRcSummaryDocReactor::findDocData(OvApDocument* document) const {
  auto it = m_data.find(document);
  return it == m_data.end() ? nullptr : const_cast<YlRcSummaryDocData*>(&it->second);
}

void YlRcSummaryDocReactor::documentLockModeWillChange(OvApDocument* document, OvApDocument::LockMode myCurrentMode,
                                                       OvApDocument::LockMode myNewMode, OvApDocument::LockMode,
                                                       const char16_t* globalCommandName) {
  if (myCurrentMode != OvApDocument::kWrite || myNewMode != OvApDocument::kNotLocked) return;
  if (!document || !document->database()) return;
  const std::u16string name = globalCommandName ? globalCommandName : u"";
  if (name.empty() || name[0] != u'#' || name == u"#PARTIALREGEN") return;
  if (IsUndoRedoCommandStr(OdString(name.substr(1)))) return;
  updateSchemes(document);
  // A command or automation block edits drawings whose lock it never takes (a block run inside a command,
  // a write into a drawing in the background): their schemes follow now, in its step there, or a picture
  // of one or a switch to it shows them as they were until its next command. A drawing whose own command
  // still holds its write lock follows as that gives it back; a block's are all its own.
  const bool block = name == u"#AUTOMATION";
  OvApDocManager* documents = ovDocManagerPtr();
  const OdArray<OdDbDatabase*> attached = SummaryAttachedDatabases();
  for (OdDbDatabase* other : attached) {
    if (other == document->database()) continue;
    OvApDocument* owner = documents ? documents->document(other) : nullptr;
    if (!block && owner && (owner->lockMode() & (OvApDocument::kWrite | OvApDocument::kXWrite)) != 0) continue;
    updatePending(other);
  }
}

void YlRcSummaryDocReactor::updatePending(OdDbDatabase* database) {
  OvApDocManager* documents = ovDocManagerPtr();
  OvApDocument* document = documents && database ? documents->document(database) : nullptr;
  const YlRcSummaryDocData* notes = findDocData(document);
  if (!notes || !notes->pending()) return;
  // As the working drawing, as a command's update runs.
  OdDbHostAppServices* services = oddbHostAppServices();
  OdDbDatabase* working = services->workingDatabase();
  services->setWorkingDatabase(database);
  updateSchemes(document);
  services->setWorkingDatabase(working);
}

bool YlRcSummaryDocData::pending() const {
  return !modifiedDefinitions.empty() || !modifiedReferences.empty() || !modifiedFormworks.empty() ||
         !erasedDefinitions.empty() || !erasedReferences.empty() || !erasedSchemes.empty() || !references.empty() ||
         !unerasedReferences.empty();
}

void YlRcSummaryDocReactor::updateSchemes(OvApDocument* document) {
  OdDbDatabase* database = document ? document->database() : nullptr;
  if (!database) return;
  try {
    Update(database, *getDocData(document)).run();
  } catch (const OdError&) {
    // An update that meets a broken drawing stops there; the next one starts afresh.
  }
}

void changeDocSchemes() {
  OdDbDatabase* database = oddbHostAppServices()->workingDatabase();
  OvApDocManager* documents = ovDocManagerPtr();
  OvApDocument* document = documents && database ? documents->document(database) : nullptr;
  YlRcSummaryDocReactor* reactor = SummaryDocReactor();
  if (!reactor || !document) return;
  try {
    Update(database, *reactor->getDocData(document)).rebuildAll();
  } catch (const OdError&) {
    // A broken drawing keeps its schemes as they stand; their next update builds them.
  }
}

// Before the drawing gets its reactor, so that nothing of this is noted for the first command, and with undo
// off: it is the drawing as it opens. Left to later, the first draw, a save's graphics or a picture would
// rebuild the schemes outside any step, and before the first update would count them over no elements.
void YlRcSummaryDocReactor::settleRead(OvApDocument* document) {
  OdDbDatabase* database = document ? document->database() : nullptr;
  if (!database) return;
  YlRcSummaryDocData& notes = *getDocData(document);
  if (notes.readSettled) return;
  notes.readSettled = true;
  const bool wasOff = database->undoRecordingDisabled();
  database->disableUndoRecording(true);
  try {
    Update(database, notes).settleRead();
  } catch (...) {
    // A broken drawing is left as read (undo recording as it was); the updates and draws take it from there.
  }
  database->disableUndoRecording(wasOff);
}

// The base plug-in's PvReoUnloadDwg, told before this, detaches the working drawing, which is another one
// when a drawing closes that is not current: the closing one is detached here (its database goes), and the
// working one gets its reactor back.
void YlRcSummaryDocReactor::documentToBeDestroyed(OvApDocument* document) {
  OdDbDatabase* closing = document ? document->database() : nullptr;
  if (closing) {
    DetachSummaryDatabase(closing);
    OdDbDatabase* working = oddbHostAppServices()->workingDatabase();
    OvApDocManager* documents = ovDocManagerPtr();
    if (working && working != closing && documents && documents->document(working)) AttachWorkingSummaryDatabase();
  }
  m_data.erase(document);
}
