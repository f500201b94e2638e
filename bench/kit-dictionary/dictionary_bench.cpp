// Removing every entry of a dictionary, one by one in the order they were set and by name, against the
// peer of setting them. No removal moves the entries after it: at 4x the entries, at most 4.5x the time.
// Each round has a drawing of its own: one drawing for all rounds would hold every earlier round's erased
// records and undo, so the larger case would run in a heap grown by the rounds before it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbXrecord.h"
#include "OdaKit.h"

namespace {

void start() {
  static bool started = [] {
    odInitialize(nullptr);
    return true;
  }();
  (void)started;
}

std::vector<OdString> names(int64_t n) {
  std::vector<OdString> out;
  for (int64_t i = 0; i < n; ++i) out.emplace_back(OdString(u"ENTRY_") + OdString(std::to_string(i).c_str()));
  return out;
}

// A dictionary of the drawing's named objects holding n records.
OdDbDictionaryPtr filled(OdDbDatabase* db, const std::vector<OdString>& keys) {
  OdDbDictionaryPtr nod = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
  OdDbDictionaryPtr dict = OdDbDictionary::createObject();
  static int serial = 0;
  nod->setAt(OdString(u"BENCH_") + OdString(std::to_string(++serial).c_str()), dict);
  for (const OdString& key : keys) dict->setAt(key, OdDbXrecord::createObject());
  return dict;
}

void BM_RemoveEveryEntry(benchmark::State& state) {
  start();
  OdDbDatabasePtr db;
  const std::vector<OdString> keys = names(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    db = OdDbDatabase::create();
    OdDbDictionaryPtr dict = filled(db, keys);
    dict->getAt(keys.front());  // the lookups' index made, as a first removal would make it
    state.ResumeTiming();
    for (const OdString& key : keys) dict->remove(key);
    state.PauseTiming();
    if (dict->numEntries() != 0) state.SkipWithError("entries left");
    dict->erase();
    state.ResumeTiming();
  }
  state.SetLabel("peer BM_SetEveryEntry");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RemoveEveryEntry)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The peer: the same entries set into an empty dictionary.
void BM_SetEveryEntry(benchmark::State& state) {
  start();
  OdDbDatabasePtr db;
  const std::vector<OdString> keys = names(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    db = OdDbDatabase::create();
    OdDbDictionaryPtr dict = filled(db, {});
    state.ResumeTiming();
    for (const OdString& key : keys) dict->setAt(key, OdDbXrecord::createObject());
    state.PauseTiming();
    dict->erase();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SetEveryEntry)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
