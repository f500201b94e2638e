#include "FormworkCloneList.h"

#include <map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "BarGeometry.h"
#include "FormworkClone.h"
#include "FormworkCommand.h"

namespace {

// Only the host's main thread uses the store. It is never destroyed: the editor reactor may still be told
// of drawings that close while the process ends, after the module's statics are gone.
std::map<OdDbDatabase*, OdArray<OdDbObjectId>>& store() {
  static auto* lists = new std::map<OdDbDatabase*, OdArray<OdDbObjectId>>();
  return *lists;
}

// Each drawing's list as a set, made again whenever the list's length changed: the list only grows until
// it is emptied, and emptying drops the set (the next list may be as long and hold other ids).
struct Indexed {
  unsigned length = 0;
  std::unordered_set<OdDbStub*> ids;
};
std::map<OdDbDatabase*, Indexed>& indexes() {
  static auto* sets = new std::map<OdDbDatabase*, Indexed>();
  return *sets;
}

// The copies of each mapping whose translation has not begun, with their sources and the drawing they were
// copied into. An aborted clone drops its entry; one never translated leaves it until a mapping at the same
// address is translated or aborted, which takes none of its copies: its own pairs name other ones.
struct Awaiting {
  const OdDbDatabase* destination = nullptr;
  std::vector<std::pair<OdDbObjectId, OdDbObjectId>> copies;  // source, copy
};
std::map<const OdDbIdMapping*, Awaiting>& awaiting() {
  static auto* copies = new std::map<const OdDbIdMapping*, Awaiting>();
  return *copies;
}

}  // namespace

OdArray<OdDbObjectId>& CloneList(OdDbDatabase* database) { return store()[database]; }

bool HasCloneList(OdDbDatabase* database) { return store().count(database) != 0; }

void RemoveCloneList(OdDbDatabase* database) {
  store().erase(database);
  indexes().erase(database);
}

void AddIdOnce(OdArray<OdDbObjectId>& ids, const OdDbObjectId& id) {
  if (id.isValid() && !ids.contains(id)) ids.append(id);
}

void ClearCloneList(OdDbDatabase* database) {
  auto it = store().find(database);
  if (it != store().end()) it->second.clear();
  indexes().erase(database);
}

void AwaitTranslation(const OdDbIdMapping& clone, const OdDbObjectId& source, const OdDbObjectId& copy) {
  Awaiting& entry = awaiting()[&clone];
  // What an earlier mapping at this address left went into another drawing: it is no copy of this clone.
  if (entry.destination != clone.destDb()) entry = Awaiting{clone.destDb(), {}};
  entry.copies.emplace_back(source, copy);
}

OdArray<OdDbObjectId> TakeAwaiting(const OdDbIdMapping& clone) {
  OdArray<OdDbObjectId> copies;
  auto it = awaiting().find(&clone);
  if (it == awaiting().end()) return copies;
  const Awaiting entry = std::move(it->second);
  awaiting().erase(it);
  // Only the pointers are compared: an earlier clone's copy may lie in a drawing closed since.
  if (entry.destination != clone.destDb()) return copies;
  for (const auto& [source, copy] : entry.copies) {
    OdDbIdPair pair(source);
    if (clone.compute(pair) && pair.isCloned() && pair.value() == copy) copies.append(copy);
  }
  return copies;
}

void GetCloneListOrSelection(OdArray<OdDbObjectId>& ids, OdDbDatabase* database) {
  ids.clear();
  auto it = store().find(database);
  if (it != store().end()) ids = it->second;
  if (ids.isEmpty()) GetPickfirstOrPreviousIds(ids);
}

CloneListOrSelection::CloneListOrSelection(OdDbDatabase* database, const OdDbIdMapping& clone)
    : m_database(database), m_scriptClone(ActiveCommandNames().isEmpty() ? &clone : nullptr) {}

bool CloneListOrSelection::contains(const OdDbObjectId& id) const {
  if (m_scriptClone) return HasValidClone(*m_scriptClone, id);
  auto it = store().find(m_database);
  if (it == store().end() || it->second.isEmpty()) return PickfirstOrPreviousSelection().contains(id);
  Indexed& index = indexes()[m_database];
  if (index.length != it->second.length() || index.ids.empty()) {
    index.ids.clear();
    for (const OdDbObjectId& listed : it->second) index.ids.insert(listed.stub());
    index.length = it->second.length();
  }
  return index.ids.count(id.stub()) != 0;
}
