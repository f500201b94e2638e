#include "BarsInNoCut.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "OdError.h"
#include "PvReoDbObjectPointer.h"
#include "RxObjectImpl.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"

namespace {

bool inNoCut(const YlRcBarReference* bar) { return bar->getFormworkCutId().isNull(); }

// The bars whose own erase is telling their cut and mark now, innermost last.
thread_local std::vector<OdDbStub*> g_going;

bool going(OdDbStub* id) { return std::find(g_going.begin(), g_going.end(), id) != g_going.end(); }

// An open that fails only because the object is open elsewhere: it is asked about again.
bool unsettled(int status) {
  return status != eOk && status != eWasErased && status != eWasPermanentlyErased && status != eNullObjectId &&
         status != eNotThatKindOfClass && status != eInvalidInput;
}

// One drawing's index: the bars seen naming no cut, by the definition they named then, and the others by
// the cut they named then. An entry may be stale (the bar since erased, moved into a cut, to another cut or
// mark); every answer checks each one, and every change that can make a bar one of these adds it again. A
// bar just appended is noted apart: its fields are set after the append, so it is sorted at the next
// question.
class NoCutWatch : public OdDbDatabaseReactor {
public:
  void objectAppended(const OdDbDatabase*, const OdDbObject* object) override {
    if (!YlRcBarReference::cast(object).isNull()) appended.push_back(object->objectId());
  }
  void objectReAppended(const OdDbDatabase*, const OdDbObject* object) override { note(object); }
  void objectModified(const OdDbDatabase*, const OdDbObject* object) override {
    written(object);
    note(object);
  }
  // A bar open for write may name another cut or definition before its close tells: it is read again
  // while it stays open (an erase or an undo opens it for write too).
  void objectOpenedForModify(const OdDbDatabase*, const OdDbObject* object) override {
    if (YlRcBarReference::cast(object).isNull()) return;
    written(object);
    writing.insert(object->objectId().stub());
  }
  void objectErased(const OdDbDatabase*, const OdDbObject* object, bool erasing) override {
    if (!erasing) note(object);
  }
  void goodbye(const OdDbDatabase* db) override;

  // Only bars of model space, as the first walk sees them: a copy in a block or on paper goes with no mark.
  // A cut whose list may have changed (undo gives a list back without its bars changing) is looked at again.
  void note(const OdDbObject* object) {
    const YlRcBarReference* bar = YlRcBarReference::cast(object).get();
    if (!bar) {
      if (!YlRcFormworkCut::cast(object).isNull()) {
        const auto found = byCut.find(object->objectId());
        if (found != byCut.end()) found->second.changed = true;
      }
      return;
    }
    if (!database || bar->ownerId() != database->getModelSpaceId()) return;
    try {
      if (inNoCut(bar)) {
        byDefinition[bar->getBarDefinitionId()].insert(bar->objectId());
      } else {
        CutBars& named = byCut[bar->getFormworkCutId()];
        named.bars.insert(bar->objectId());
        named.byDefinition[bar->getBarDefinitionId()].insert(bar->objectId());
        named.changed = true;
      }
    } catch (const OdError&) {
    }
  }

  // A bar still being made or written may change its fields yet, and its first close tells nobody: it is
  // asked about again next time rather than filed under the fields of the moment. One open for write (its
  // open told nobody when this index was made after it) is read again at every answer while it stays open.
  void sort(const OdDbObjectId& id) {
    PvReoDbObjectPointer<YlRcBarReference> bar(id, OdDb::kForRead);
    if (bar.openStatus() == eOk) {
      if (bar.object()->isWriteEnabled()) writing.insert(id.stub());
      if (bar.object()->isNewObject() || bar.object()->isWriteEnabled()) appended.push_back(id);
      else note(bar.object());
    } else if (unsettled(bar.openStatus())) {
      appended.push_back(id);
    }
  }

  void sortAppended() {
    std::vector<OdDbObjectId> waiting;
    waiting.swap(appended);
    for (const OdDbObjectId& id : waiting) sort(id);
  }

  // Files the bars open for write now that name no cut under the definition they name now: their close
  // has not told yet.
  void noteWritingInNoCut() {
    stillWriting();
    for (OdDbStub* id : writing) {
      PvReoDbObjectPointer<YlRcBarReference> bar(OdDbObjectId(id), OdDb::kForRead);
      try {
        if (bar.openStatus() == eOk && inNoCut(bar.object()) && bar.object()->ownerId() == database->getModelSpaceId())
          byDefinition[bar.object()->getBarDefinitionId()].insert(id);
      } catch (const OdError&) {
      }
    }
  }

  void barsOf(const OdDbObjectId& definition, OdArray<OdDbObjectId>& bars) {
    sortAppended();
    noteWritingInNoCut();
    answerOf(definition, bars);
  }

  // The live bars of the definition in no cut, once those appended and written are noted; stale entries go.
  void answerOf(const OdDbObjectId& definition, OdArray<OdDbObjectId>& bars) {
    const auto found = byDefinition.find(definition);
    if (found == byDefinition.end()) return;
    std::unordered_set<OdDbStub*>& ids = found->second;
    for (auto it = ids.begin(); it != ids.end();) {
      const OdDbObjectId id(*it);
      PvReoDbObjectPointer<YlRcBarReference> bar(id, OdDb::kForRead);
      bool mine = false;
      try {
        mine = bar.openStatus() == eOk && inNoCut(bar.object()) && bar.object()->getBarDefinitionId() == definition;
      } catch (const OdError&) {
      }
      if (mine) {
        if (!going(*it)) bars.append(id);
        ++it;
      } else if (unsettled(bar.openStatus())) {
        ++it;
      } else {
        it = ids.erase(it);
      }
    }
    if (ids.empty()) byDefinition.erase(found);
  }

  // What a bar seen naming the cut is to it now.
  enum class Named { kUnlisted, kListed, kGone, kUnsettled };
  static Named namedBy(const YlRcFormworkCut* cut, OdDbStub* id) {
    if (cut->holdsReference(OdDbObjectId(id))) return Named::kListed;
    PvReoDbObjectPointer<YlRcBarReference> bar(OdDbObjectId(id), OdDb::kForRead);
    if (unsettled(bar.openStatus())) return Named::kUnsettled;
    try {
      if (bar.openStatus() == eOk && bar.object()->getFormworkCutId() == cut->objectId()) return Named::kUnlisted;
    } catch (const OdError&) {
    }
    return Named::kGone;  // erased, or naming another cut since
  }

  // The live bars naming the cut that its list leaves out. A cut that has not changed, nor a bar named it
  // since it was last looked at, answers from what it answered then (each checked again): the bars listed
  // are not gone through at every table update. Stale entries go.
  void unlistedOf(const YlRcFormworkCut* cut, OdArray<OdDbObjectId>& bars) {
    sortAppended();
    const auto found = byCut.find(cut->objectId());
    if (found == byCut.end()) return;
    CutBars& named = found->second;
    if (!named.changed) {
      std::vector<OdDbStub*> still;
      for (OdDbStub* id : named.unlisted)
        if (namedBy(cut, id) == Named::kUnlisted) {
          if (!going(id)) bars.append(OdDbObjectId(id));
          still.push_back(id);
        }
      named.unlisted.swap(still);
      return;
    }
    named.unlisted.clear();
    named.changed = false;
    for (auto it = named.bars.begin(); it != named.bars.end();) {
      const Named now = namedBy(cut, *it);
      if (now == Named::kGone) {
        it = named.bars.erase(it);
        continue;
      }
      if (now == Named::kUnlisted) {
        if (!going(*it)) bars.append(OdDbObjectId(*it));
        named.unlisted.push_back(*it);
      }
      // One that cannot be asked now is asked again next time.
      if (now == Named::kUnsettled) named.changed = true;
      ++it;
    }
    if (named.bars.empty()) byCut.erase(found);
  }

  static bool openForWrite(OdDbStub* id) {
    PvReoDbObjectPointer<YlRcBarReference> bar(OdDbObjectId(id), OdDb::kForRead, true);
    return bar.openStatus() == eOk && bar.object()->isWriteEnabled();
  }

  // Only the bars opened for write that are still open stay noted as written.
  void stillWriting() {
    for (auto it = writing.begin(); it != writing.end();) it = openForWrite(*it) ? std::next(it) : writing.erase(it);
  }

  // The live bars naming the cut and the definition that its list leaves out, from the bars seen naming
  // both and those open for write now (their close has not told yet): a mark's erase asks for its own
  // without going through every bar of its cut. Stale entries go.
  void unlistedOf(const YlRcFormworkCut* cut, const OdDbObjectId& definition, OdArray<OdDbObjectId>& bars) {
    sortAppended();
    stillWriting();
    CutBars& named = byCut[cut->objectId()];
    for (OdDbStub* id : writing) {
      PvReoDbObjectPointer<YlRcBarReference> bar(OdDbObjectId(id), OdDb::kForRead);
      try {
        if (bar.openStatus() == eOk && bar.object()->getFormworkCutId() == cut->objectId() &&
            bar.object()->getBarDefinitionId() == definition && bar.object()->ownerId() == database->getModelSpaceId())
          named.byDefinition[definition].insert(id);
      } catch (const OdError&) {
      }
    }
    const auto mine = named.byDefinition.find(definition);
    if (mine == named.byDefinition.end()) {
      if (named.bars.empty() && named.byDefinition.empty()) byCut.erase(cut->objectId());
      return;
    }
    std::unordered_set<OdDbStub*>& ids = mine->second;
    for (auto it = ids.begin(); it != ids.end();) {
      const Named now = namedBy(cut, *it);
      bool stays = now == Named::kListed || now == Named::kUnsettled;
      if (now == Named::kUnlisted) {
        PvReoDbObjectPointer<YlRcBarReference> bar(OdDbObjectId(*it), OdDb::kForRead);
        try {
          stays = bar.openStatus() == eOk && bar.object()->getBarDefinitionId() == definition;
        } catch (const OdError&) {
        }
        if (stays && !going(*it)) bars.append(OdDbObjectId(*it));
      }
      it = stays ? std::next(it) : ids.erase(it);
    }
    if (ids.empty()) named.byDefinition.erase(mine);
  }

  // The references the cut lists by the definition each named when last read, in the list's order, erased
  // ones too; one that did not read as a bar is asked of every definition. Made in one walk of the list
  // at the second question while the list stays the same (its revision; the first walks the list as
  // before, which costs less than making this) and kept while it does: a listed bar written since is
  // read again before the next answer, so each answer holds every listed bar that names the definition now.
  struct Listed {
    uint64_t revision = 0, askedAt = 0;
    bool made = false;
    std::vector<OdDbStub*> ids;
    std::vector<OdDbStub*> definitionAt;  // null: not read as a bar
    std::unordered_map<OdDbStub*, std::vector<unsigned>> positions;  // by definition, in the list's order
    std::vector<unsigned> reread;
  };

  // A list with more bars to read again than it holds is read anew when next asked for: a session of
  // commands over its bars keeps no growing backlog.
  void written(const OdDbObject* object) {
    if (listedIn.empty() || YlRcBarReference::cast(object).isNull()) return;
    std::vector<OdDbStub*> anew;
    const auto [from, to] = listedIn.equal_range(object->objectId().stub());
    for (auto it = from; it != to; ++it) {
      const auto list = listed.find(it->second.first);
      if (list == listed.end()) continue;
      list->second.reread.push_back(it->second.second);
      if (list->second.reread.size() > list->second.ids.size()) anew.push_back(list->first);
    }
    for (OdDbStub* cut : anew) forget(cut, listed[cut]);
  }

  // The definition the bar names now; `open` tells whether it is open for write (its close not told yet).
  static OdDbStub* definitionOf(OdDbStub* id, bool* open = nullptr) {
    PvReoDbObjectPointer<YlRcBarReference> bar(OdDbObjectId(id), OdDb::kForRead, true);
    if (open) *open = false;
    try {
      if (bar.openStatus() == eOk) {
        if (open) *open = bar.object()->isWriteEnabled();
        return bar.object()->getBarDefinitionId().stub();
      }
    } catch (const OdError&) {
    }
    return nullptr;
  }

  void forget(OdDbStub* cut, Listed& list) {
    for (OdDbStub* id : list.ids) {
      auto [it, to] = listedIn.equal_range(id);
      while (it != to) it = it->second.first == cut ? listedIn.erase(it) : std::next(it);
    }
    list = Listed();
  }

  // The cut's kept reading, null at the first question after a change of its list.
  Listed* listedOf(const YlRcFormworkCut* cut) {
    OdDbStub* key = cut->objectId().stub();
    Listed& list = listed[key];
    const uint64_t revision = cut->listRevision();
    if (list.made && list.revision == revision) {
      std::vector<unsigned> again;
      again.swap(list.reread);
      for (unsigned position : again) {
        bool open = false;
        OdDbStub* now = definitionOf(list.ids[position], &open);
        if (open) list.reread.push_back(position);
        OdDbStub* was = list.definitionAt[position];
        if (was == now) continue;
        std::vector<unsigned>& old = list.positions[was];
        old.erase(std::lower_bound(old.begin(), old.end(), position));
        if (old.empty()) list.positions.erase(was);
        std::vector<unsigned>& mine = list.positions[now];
        mine.insert(std::lower_bound(mine.begin(), mine.end(), position), position);
        list.definitionAt[position] = now;
      }
      return &list;
    }
    const bool again = list.askedAt == revision;
    forget(key, list);
    list.askedAt = revision;
    if (!again) return nullptr;
    list.made = true;
    list.revision = revision;
    const uint32_t n = cut->lengthReference();
    list.ids.reserve(n);
    list.definitionAt.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
      OdDbStub* id = (*cut)(i).stub();
      list.ids.push_back(id);
      listedIn.emplace(id, std::make_pair(key, i));
      // A bar open for write now sends no notice before its close: read again at every answer meanwhile.
      bool open = false;
      OdDbStub* definition = definitionOf(id, &open);
      if (open) list.reread.push_back(i);
      list.definitionAt.push_back(definition);
      list.positions[definition].push_back(i);
    }
    return &list;
  }

  // The listed references that may be the definition's (see Listed), in the list's order; false when the
  // caller is to walk the list.
  bool listedMaybeOf(const YlRcFormworkCut* cut, const OdDbObjectId& definition, OdArray<OdDbObjectId>& ids) {
    Listed* kept = listedOf(cut);
    if (!kept) return false;
    Listed& list = *kept;
    const auto mine = list.positions.find(definition.stub());
    const auto unread = list.positions.find(nullptr);
    std::vector<unsigned> both;
    if (mine != list.positions.end()) both = mine->second;
    if (unread != list.positions.end() && !definition.isNull()) {
      both.insert(both.end(), unread->second.begin(), unread->second.end());
      std::inplace_merge(both.begin(), both.end() - unread->second.size(), both.end());
    }
    for (unsigned position : both) ids.append(OdDbObjectId(list.ids[position]));
    return true;
  }

  OdDbDatabase* database = nullptr;
  std::unordered_map<OdDbStub*, std::unordered_set<OdDbStub*>> byDefinition;
  // The bars seen naming a cut (also by the definition they named then), and those of them its list left
  // out when it was last looked at.
  struct CutBars {
    std::unordered_set<OdDbStub*> bars;
    std::unordered_map<OdDbStub*, std::unordered_set<OdDbStub*>> byDefinition;
    std::vector<OdDbStub*> unlisted;
    bool changed = true;
  };
  std::unordered_map<OdDbStub*, Listed> listed;
  // Bars opened for write, some closed since (see stillWriting).
  std::unordered_set<OdDbStub*> writing;
  // Where the kept lists hold a bar: the cut and the place.
  std::unordered_multimap<OdDbStub*, std::pair<OdDbStub*, unsigned>> listedIn;
  std::unordered_map<OdDbStub*, CutBars> byCut;
  std::vector<OdDbObjectId> appended;
  // The bars each erased definition took along, for its un-erase.
  std::unordered_map<OdDbStub*, std::vector<OdDbObjectId>> taken;
};

// What an answer appended from the index, in handle order: a table that counts them numbers their marks
// alike from one run to the next.
void inHandleOrder(OdArray<OdDbObjectId>& bars, unsigned from) {
  if (bars.size() - from > 1)
    std::sort(bars.begin() + from, bars.end(),
              [](const OdDbObjectId& a, const OdDbObjectId& b) { return a.getHandle() < b.getHandle(); });
}

std::vector<OdSmartPtr<NoCutWatch>>& watches() {
  static std::vector<OdSmartPtr<NoCutWatch>> all;
  return all;
}

void NoCutWatch::goodbye(const OdDbDatabase* db) {
  // The database tells its reactors from a copy of its list, which keeps this one alive meanwhile.
  std::vector<OdSmartPtr<NoCutWatch>>& all = watches();
  for (auto it = all.begin(); it != all.end(); ++it)
    if (it->get() == this && database == db) {
      database = nullptr;
      all.erase(it);
      return;
    }
}

// The drawing's index, made by one walk of model space the first time it is asked for.
NoCutWatch* watchOf(OdDbDatabase* db) {
  if (!db) return nullptr;
  for (const OdSmartPtr<NoCutWatch>& watch : watches())
    if (watch->database == db) return watch.get();
  OdSmartPtr<NoCutWatch> watch = OdRxObjectImpl<NoCutWatch>::createObject();
  watch->database = db;
  try {
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForRead));
    if (!space.isNull())
      for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) watch->sort(it->objectId());
  } catch (const OdError&) {
    return nullptr;
  }
  db->addReactor(watch.get());
  watches().push_back(watch);
  return watch.get();
}

}  // namespace

void BarsInNoCut(const OdDbObjectId& definition, OdArray<OdDbObjectId>& bars) {
  OdDbDatabase* db = definition.database();
  if (NoCutWatch* watch = watchOf(db)) watch->barsOf(definition, bars);
}

void AllBarsInNoCut(OdDbDatabase* db, OdArray<OdDbObjectId>& bars) {
  NoCutWatch* watch = watchOf(db);
  if (!watch) return;
  watch->sortAppended();
  watch->noteWritingInNoCut();
  // answerOf drops the definitions left without a bar: their ids are taken first.
  std::vector<OdDbStub*> definitions;
  definitions.reserve(watch->byDefinition.size());
  for (const auto& entry : watch->byDefinition) definitions.push_back(entry.first);
  const unsigned from = bars.size();
  for (OdDbStub* definition : definitions) watch->answerOf(OdDbObjectId(definition), bars);
  inHandleOrder(bars, from);
}

void BarsUnlistedByCut(const YlRcFormworkCut* cut, OdArray<OdDbObjectId>& bars) {
  if (!cut || cut->objectId().isNull()) return;
  NoCutWatch* watch = watchOf(cut->database());
  if (!watch) return;
  const unsigned from = bars.size();
  watch->unlistedOf(cut, bars);
  inHandleOrder(bars, from);
}

void BarsOfUnlistedByCut(const YlRcFormworkCut* cut, const OdDbObjectId& definition, OdArray<OdDbObjectId>& bars) {
  if (!cut || cut->objectId().isNull()) return;
  NoCutWatch* watch = watchOf(cut->database());
  if (!watch) return;
  const unsigned from = bars.size();
  watch->unlistedOf(cut, definition, bars);
  inHandleOrder(bars, from);
}

bool ListedMaybeOf(const YlRcFormworkCut* cut, const OdDbObjectId& definition, OdArray<OdDbObjectId>& ids) {
  if (!cut || cut->objectId().isNull()) return false;
  NoCutWatch* watch = watchOf(cut->database());
  if (!watch) return false;
  return watch->listedMaybeOf(cut, definition, ids);
}

namespace {

// BarsUnlistedByCut of the cut by its id, or BarsOfUnlistedByCut when a definition is given; a cut open for
// write elsewhere is read as it stands.
void unlistedByCut(const OdDbObjectId& id, OdArray<OdDbObjectId>& bars, const OdDbObjectId& definition = {}) {
  const auto ask = [&](const YlRcFormworkCut* cut) {
    if (definition.isNull()) BarsUnlistedByCut(cut, bars);
    else BarsOfUnlistedByCut(cut, definition, bars);
  };
  PvReoDbObjectPointer<YlRcFormworkCut> cut(id, OdDb::kForRead);
  if (cut.openStatus() == eOk) {
    ask(cut.object());
    return;
  }
  PvReoDbObjectPointer<YlRcFormworkCut> notified(id, OdDb::kForNotify);
  if (notified.openStatus() == eOk) ask(notified.object());
}

}  // namespace

void BarsNoListHolds(YlRcBarDefinition* definition, OdArray<OdDbObjectId>& bars) {
  if (!definition) return;
  const OdDbObjectId id = definition->objectId();
  BarsInNoCut(id, bars);
  OdArray<OdDbObjectId> cuts, unlisted;
  definition->getFormworkCut(&cuts);
  for (const OdDbObjectId& cutId : cuts) unlistedByCut(cutId, unlisted, id);
  if (unlisted.empty()) return;
  // The caller may hold every listed bar of the mark already: a set, not a search per bar.
  std::unordered_set<OdDbStub*> taken;
  for (const OdDbObjectId& barId : bars) taken.insert(barId.stub());
  for (const OdDbObjectId& barId : unlisted)
    if (taken.insert(barId.stub()).second) bars.append(barId);
}

void ElementBars(YlRcFormwork* element, OdArray<OdDbObjectId>& ids) {
  ids.clear();
  if (!element) return;
  element->getBarReferences(ids);
  OdArray<OdDbObjectId> cuts, unlisted;
  element->getCutsByLife(cuts, nullptr);
  for (const OdDbObjectId& id : cuts) unlistedByCut(id, unlisted);
  if (unlisted.empty()) return;
  // A bar that names one cut of the element and is listed by another is among ids already.
  std::unordered_set<OdDbStub*> taken;
  for (const OdDbObjectId& id : ids) taken.insert(id.stub());
  for (const OdDbObjectId& id : unlisted)
    if (taken.insert(id.stub()).second) ids.append(id);
}

void EraseBarsInNoCut(YlRcBarDefinition* definition, bool erasing) {
  const OdDbObjectId id = definition->objectId();
  NoCutWatch* watch = watchOf(definition->database());
  if (id.isNull() || !watch) return;
  if (erasing) {
    OdArray<OdDbObjectId> bars;
    BarsNoListHolds(definition, bars);
    // Filed once every bar went: a bar's erase may erase this mark again (a yard going with its last bar),
    // which comes back here for the same mark.
    std::vector<OdDbObjectId> took;
    for (const OdDbObjectId& barId : bars) {
      // As through a cut: a bar that cannot be opened for write (a locked layer) is passed over.
      PvReoDbObjectPointer<YlRcBarReference> bar(barId, OdDb::kForWrite);
      if (bar.openStatus() == eOk && bar.object()->erase(true) == eOk) took.push_back(barId);
    }
    if (!took.empty()) {
      std::vector<OdDbObjectId>& all = watch->taken[id];
      all.insert(all.end(), took.begin(), took.end());
    }
    return;
  }
  const auto found = watch->taken.find(id);
  if (found == watch->taken.end()) return;
  const std::vector<OdDbObjectId> took = std::move(found->second);
  watch->taken.erase(found);
  for (const OdDbObjectId& barId : took) {
    PvReoDbObjectPointer<YlRcBarReference> bar(barId, OdDb::kForWrite, true);
    if (bar.openStatus() != eOk || !bar.object()->isErased()) continue;
    if (bar.object()->getBarDefinitionId() == id) bar.object()->erase(false);
  }
}

BarErasing::BarErasing(const OdDbObjectId& bar) : stub(bar.stub()) {
  if (stub) g_going.push_back(stub);
}

BarErasing::~BarErasing() {
  if (!stub) return;
  const auto at = std::find(g_going.rbegin(), g_going.rend(), stub);
  if (at != g_going.rend()) g_going.erase(std::next(at).base());
}

void StopWatchingBarsInNoCut() {
  std::vector<OdSmartPtr<NoCutWatch>> all;
  all.swap(watches());
  for (const OdSmartPtr<NoCutWatch>& watch : all)
    if (watch->database) watch->database->removeReactor(watch.get());
}
