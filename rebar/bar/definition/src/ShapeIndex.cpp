#include "ShapeIndex.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "DbDatabase.h"
#include "DefinitionInternal.h"
#include "EqualShapes.h"
#include "OdError.h"
#include "RxObjectImpl.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarDefinition.h"

namespace {

// isEqualTo takes diameters and lengths as equal within 1e-10. Buckets a hundred times wider hold two
// values so close in one bucket or in two next to each other; a value no bucket can hold (not a finite
// number, or too large to count buckets of) goes with every lookup, as the comparison would let it pass.
constexpr double kBucket = 1e-8;
constexpr double kLargest = 1e9;
constexpr int64_t kAny = std::numeric_limits<int64_t>::min();

int64_t bucketOf(double value) {
  if (!std::isfinite(value) || std::fabs(value) > kLargest) return kAny;
  return static_cast<int64_t>(std::floor(value / kBucket));
}

// What isEqualTo compares first: the vertex count exactly, the diameter and the length within tolerance.
struct Key {
  int32_t vertices = 0;
  int64_t diameter = kAny, length = kAny;
  bool operator==(const Key& o) const {
    return vertices == o.vertices && diameter == o.diameter && length == o.length;
  }
};

struct KeyHash {
  size_t operator()(const Key& k) const {
    size_t h = std::hash<int64_t>()(k.diameter);
    h ^= std::hash<int64_t>()(k.length) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h ^ (std::hash<int32_t>()(k.vertices) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
  }
};

// A length the definition works out from its own fields alone, so that it changes only with a write of
// the definition. A running-metre mark's comes from the bars of the drawing and a free-length mark's from
// its formwork cuts; a plain bar not rounded yet is rounded by the first read of its solved points.
bool lengthIsItsOwn(const YlRcBarDefinition& d) {
  if (d.isKindOf(YlRcBarBaseDefinition::desc()) || d.isFreeLengthItem()) return false;
  return d.getVertNr() < 2 || !d.getSegLengths().isEmpty() || bardef::isRingFamily(d);
}

Key keyOf(const YlRcBarDefinition& d) {
  Key k;
  k.vertices = d.getVertNr();
  k.diameter = bucketOf(d.getBarDiameter());
  if (lengthIsItsOwn(d)) k.length = bucketOf(d.getLength(true, true, false, 0));
  return k;
}

// The kit's sorted walk of a dictionary: by name regardless of case, then by case.
bool walkedBefore(const OdString& a, const OdString& b) {
  const int c = a.iCompare(b.c_str());
  return c != 0 ? c < 0 : a.compare(b.c_str()) < 0;
}

// Entries by the name they were filed under when last read, in the walk's order (a dictionary's names
// differ regardless of case, so the order is total).
struct WalkOrder {
  bool operator()(const std::pair<OdString, OdDbStub*>& a, const std::pair<OdString, OdDbStub*>& b) const {
    if (walkedBefore(a.first, b.first)) return true;
    if (walkedBefore(b.first, a.first)) return false;
    return std::less<OdDbStub*>()(a.second, b.second);
  }
};
using Named = std::set<std::pair<OdString, OdDbStub*>, WalkOrder>;

// One drawing's index: every definition seen in the bar dictionary or heard of since, by the key it had
// when last read. An entry may be stale in its membership (removed from the dictionary, erased): every
// answer checks each one. Any open for write, close of a write, append, erase or undo of a definition
// has it read again at the next question, and one still open for write (or just appended) is read again
// at every question while it stays so, as its fields may change before its close tells.
class ShapeWatch : public OdDbDatabaseReactor {
public:
  void objectAppended(const OdDbDatabase*, const OdDbObject* o) override { note(o); }
  void objectUnAppended(const OdDbDatabase*, const OdDbObject* o) override { note(o); }
  void objectReAppended(const OdDbDatabase*, const OdDbObject* o) override { note(o); }
  void objectOpenedForModify(const OdDbDatabase*, const OdDbObject* o) override { note(o); }
  void objectModified(const OdDbDatabase*, const OdDbObject* o) override { note(o); }
  void objectErased(const OdDbDatabase*, const OdDbObject* o, bool) override { note(o); }
  void goodbye(const OdDbDatabase* db) override;

  // Yard definitions are filed in a dictionary of their own.
  void note(const OdDbObject* o) {
    if (!dynamic_cast<const YlRcBarDefinition*>(o)) return;
    OdRxClass* yard = bardef::classNamed(u"YlRcBarYardDefinition");
    if (!yard || !o->isKindOf(yard)) later(o->objectId());
  }

  void later(const OdDbObjectId& id) {
    if (!id.isNull() && pendingSet.insert(id.stub()).second) pending.push_back(id);
  }

  // Files the definition under its key and its name in the dictionary now; one that cannot be read now
  // keeps its old key and is read again next time. An erased one goes (an unerase tells).
  void read(const OdDbObjectId& id, const OdDbDictionary& bars) {
    OdDbObjectPtr object;
    if (id.openObject(object, OdDb::kForRead) != eOk || object.isNull()) {
      if (id.isErased()) forget(id.stub());
      else later(id);
      return;
    }
    const YlRcBarDefinition* d = dynamic_cast<const YlRcBarDefinition*>(object.get());
    if (!d) {
      forget(id.stub());
      return;
    }
    Key key;
    try {
      key = keyOf(*d);
    } catch (const OdError&) {
      key = Key{d->getVertNr(), kAny, kAny};
    }
    file(id, key);
    name(id.stub(), bars.nameAt(id), d->isFreeLengthItem(), d->isKindOf(YlRcBarBaseDefinition::desc()));
    if (object->isWriteEnabled() || object->isNewObject()) later(id);
  }

  // A mark is renamed in the dictionary by a write of its definition, which has it read again.
  void name(OdDbStub* stub, const OdString& filedAs, bool freeLength, bool runningMetre) {
    unname(stub);
    if (filedAs.isEmpty()) return;
    names.emplace(stub, filedAs);
    byName[bardef::kAllMarks].emplace(filedAs, stub);
    if (freeLength) byName[bardef::kFreeLengthMarks].emplace(filedAs, stub);
    if (runningMetre) byName[bardef::kRunningMetreMarks].emplace(filedAs, stub);
  }

  void unname(OdDbStub* stub) {
    auto found = names.find(stub);
    if (found == names.end()) return;
    for (Named& order : byName) order.erase({found->second, stub});
    names.erase(found);
  }

  void file(const OdDbObjectId& id, const Key& key) {
    auto found = entries.find(id.stub());
    if (found != entries.end()) {
      if (found->second == key) return;
      unfile(id.stub(), found->second);
      found->second = key;
    } else {
      entries.emplace(id.stub(), key);
    }
    buckets[key].insert(id.stub());
  }

  void unfile(OdDbStub* stub, const Key& key) {
    auto bucket = buckets.find(key);
    if (bucket == buckets.end()) return;
    bucket->second.erase(stub);
    if (bucket->second.empty()) buckets.erase(bucket);
  }

  void forget(OdDbStub* stub) {
    auto found = entries.find(stub);
    if (found == entries.end()) return;
    unfile(stub, found->second);
    entries.erase(found);
    unname(stub);
  }

  void readPending(const OdDbDictionary& bars) {
    std::vector<OdDbObjectId> now;
    now.swap(pending);
    pendingSet.clear();
    for (const OdDbObjectId& id : now) read(id, bars);
  }

  // One walk of the dictionary, the first time the drawing is asked about, or when its bar dictionary is
  // another object than the one walked.
  void walk(const OdDbDictionary& bars) {
    entries.clear();
    buckets.clear();
    names.clear();
    for (Named& order : byName) order.clear();
    pending.clear();
    pendingSet.clear();
    dictionary = bars.objectId();
    for (OdDbDictionaryIteratorPtr it = bars.newIterator(OdRx::kDictCollated); !it->done(); it->next())
      read(it->objectId(), bars);
  }

  // The live entries filed under the key's vertex count, its diameter's bucket or a next one (or any),
  // and the lengths given, in the walk's order.
  void candidates(const YlRcBarDefinition& probe, const Key& key, std::initializer_list<int64_t> lengths,
                  const OdDbDictionary& bars, std::vector<OdDbObjectId>& out) {
    std::vector<std::pair<OdString, OdDbObjectId>> found;
    for (int64_t d : {key.diameter - 1, key.diameter, key.diameter + 1, kAny})
      for (int64_t l : lengths) {
        auto bucket = buckets.find(Key{key.vertices, d, l});
        if (bucket == buckets.end()) continue;
        for (OdDbStub* stub : bucket->second) {
          const OdDbObjectId id(stub);
          if (id.isErased()) continue;
          OdString name = bars.nameAt(id);
          if (!name.isEmpty()) found.emplace_back(std::move(name), id);
        }
      }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return walkedBefore(a.first, b.first); });
    out.clear();
    out.reserve(found.size());
    for (const auto& entry : found) out.push_back(entry.second);
    // The probe is open with its caller, who may file it next: it is read once that is done.
    later(probe.objectId());
  }

  // Hands f the entries of the kind in the walk's order from the first after `after`
  // (from the start when empty) until f takes one; whether it did. Each is checked to be still filed
  // under its name; when one is not, it is read again and, unless f took one, the walk starts over
  // after f is told so (again).
  template <class F, class G>
  bool walkNamed(const OdDbDictionary& bars, bardef::MarkKind kind, const OdString& after, F f, G again) {
    for (;;) {
      const Named& order = byName[kind];
      std::vector<OdDbObjectId> moved;
      auto it = after.isEmpty() ? order.begin() : order.upper_bound({after, nullptr});
      // The entry of that very name sorts after (name, null): it is passed over.
      while (it != order.end() && !after.isEmpty() && !walkedBefore(after, it->first)) ++it;
      bool taken = false;
      for (; it != order.end() && !taken; ++it) {
        const OdDbObjectId id(it->second);
        if (id.isErased()) continue;
        if (bars.nameAt(id) != it->first) moved.push_back(id);
        else taken = f(id);
      }
      for (const OdDbObjectId& id : moved) {
        read(id, bars);
        // One that could not be read is left out until it can.
        auto found = names.find(id.stub());
        if (found != names.end() && bars.nameAt(id) != found->second) unname(id.stub());
      }
      if (taken || moved.empty()) return taken;
      again();
    }
  }

  // Whether the dictionary files a definition besides the one given: the first of those known that is
  // still an entry answers.
  bool filesAnother(const OdDbDictionary& bars, const OdDbObjectId& self) const {
    for (const auto& entry : entries) {
      const OdDbObjectId id(entry.first);
      if (id != self && !id.isErased() && bars.has(id)) return true;
    }
    return false;
  }

  OdDbDatabase* database = nullptr;
  OdDbObjectId dictionary;
  std::unordered_map<OdDbStub*, Key> entries;
  std::unordered_map<Key, std::unordered_set<OdDbStub*>, KeyHash> buckets;
  std::unordered_map<OdDbStub*, OdString> names;
  Named byName[3];  // by MarkKind
  std::vector<OdDbObjectId> pending;
  std::unordered_set<OdDbStub*> pendingSet;
};

// Never destroyed: the plug-in's unload may run from an exit handler after the statics are gone.
std::vector<OdSmartPtr<ShapeWatch>>& watches() {
  static auto* all = new std::vector<OdSmartPtr<ShapeWatch>>;
  return *all;
}

void ShapeWatch::goodbye(const OdDbDatabase* db) {
  // The database tells its reactors from a copy of its list, which keeps this one alive meanwhile.
  std::vector<OdSmartPtr<ShapeWatch>>& all = watches();
  for (auto it = all.begin(); it != all.end(); ++it)
    if (it->get() == this && database == db) {
      database = nullptr;
      all.erase(it);
      return;
    }
}

ShapeWatch* watchOf(OdDbDatabase* db, const OdDbDictionary& bars) {
  for (const OdSmartPtr<ShapeWatch>& watch : watches())
    if (watch->database == db) {
      if (watch->dictionary != bars.objectId()) watch->walk(bars);
      return watch.get();
    }
  OdSmartPtr<ShapeWatch> watch = OdRxObjectImpl<ShapeWatch>::createObject();
  watch->database = db;
  watch->walk(bars);
  db->addReactor(watch.get());
  watches().push_back(watch);
  return watch.get();
}

}  // namespace

void StopWatchingEqualShapes() {
  std::vector<OdSmartPtr<ShapeWatch>> all;
  all.swap(watches());
  for (const OdSmartPtr<ShapeWatch>& watch : all)
    if (watch->database) watch->database->removeReactor(watch.get());
}

bool bardef::FilesAnotherDefinition(const OdDbDictionary& bars, const OdDbObjectId& self) {
  OdDbDatabase* db = bars.database();
  if (!db) return false;
  try {
    ShapeWatch* watch = watchOf(db, bars);
    watch->readPending(bars);
    return watch->filesAnother(bars, self);
  } catch (const OdError&) {
    return false;
  }
}

bool bardef::EqualShapeCandidates(const YlRcBarDefinition& probe, const OdDbDictionary& bars,
                                  std::vector<OdDbObjectId>& out) {
  OdDbDatabase* db = bars.database();
  if (!db || probe.isKindOf(YlRcBarBaseDefinition::desc()) || probe.isFreeLengthItem()) return false;
  Key key;
  key.vertices = probe.getVertNr();
  key.diameter = bucketOf(probe.getBarDiameter());
  key.length = bucketOf(probe.getLength(true, true, false, 0));
  if (key.diameter == kAny || key.length == kAny) return false;
  try {
    ShapeWatch* watch = watchOf(db, bars);
    watch->readPending(bars);
    watch->candidates(probe, key, {key.length - 1, key.length, key.length + 1, kAny}, bars, out);
  } catch (const OdError&) {
    return false;
  }
  return true;
}

namespace {
// Runs ask on the drawing's index, brought up to date; false when it cannot be asked.
template <class F>
bool askIndex(const OdDbDictionary& bars, F ask) {
  OdDbDatabase* db = bars.database();
  if (!db) return false;
  try {
    ShapeWatch* watch = watchOf(db, bars);
    watch->readPending(bars);
    ask(*watch);
  } catch (const OdError&) {
    return false;
  }
  return true;
}
}  // namespace

bool bardef::MarksInWalk(const OdDbDictionary& bars, MarkKind kind, std::vector<OdDbObjectId>& out) {
  return askIndex(bars, [&](ShapeWatch& watch) {
    out.clear();
    watch.walkNamed(
        bars, kind, OdString(),
        [&](const OdDbObjectId& id) {
          out.push_back(id);
          return false;
        },
        [&] { out.clear(); });
  });
}

bool bardef::NextInWalk(const OdDbDictionary& bars, const OdString& after,
                        const std::function<bool(const OdDbObjectId&)>& accept, OdDbObjectId& out) {
  return askIndex(bars, [&](ShapeWatch& watch) {
    out = OdDbObjectId();
    watch.walkNamed(
        bars, kAllMarks, after,
        [&](const OdDbObjectId& id) {
          if (!accept(id)) return false;
          out = id;
          return true;
        },
        [] {});
  });
}
