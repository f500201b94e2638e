// The explorer's storages over a drawing of 10,000 layers and 10,000 blocks: ids, counts, names and
// lookups by name, each against the kit's own table walk or getAt (the peer in its label). A storage adds
// its checks (listable blocks, true names) to the kit's work; a lookup is never a walk of the table.
#include <benchmark/benchmark.h>

#include "BlockTableStorage.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbSymbolTable.h"
#include "OdaKit.h"
#include "OrvaRecordsStorage.h"

namespace {

constexpr int kRecords = 10000;

OdDbDatabase* drawing() {
  static OdDbDatabasePtr db = [] {
    odInitialize(nullptr);
    OdDbDatabasePtr made = OdDbDatabase::create();
    OdDbLayerTablePtr layers = made->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTablePtr blocks = made->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    for (int i = 0; i < kRecords; ++i) {
      OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
      layer->setName(OdString().format(u"LAYER%d", i));
      layers->add(layer);
      OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
      block->setName(OdString().format(u"BLOCK%d", i));
      blocks->add(block);
    }
    return made;
  }();
  return db.get();
}

void BM_StorageLayerIds(benchmark::State& state) {
  SymbolTableStorage storage(drawing(), 0, drawing()->getLayerTableId());
  OdDbObjectIdArray ids;
  for (auto _ : state) benchmark::DoNotOptimize(storage.getRecordIds(ids));
  state.SetItemsProcessed(state.iterations() * kRecords);
  state.SetLabel("peer BM_KitLayerWalk");
}
BENCHMARK(BM_StorageLayerIds);

void BM_KitLayerWalk(benchmark::State& state) {
  OdDbSymbolTablePtr table = drawing()->getLayerTableId().safeOpenObject();
  OdDbObjectIdArray ids;
  for (auto _ : state) {
    ids.clear();
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) ids.append(it->getRecordId());
    benchmark::DoNotOptimize(ids.size());
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_KitLayerWalk);

void BM_StorageLayerCount(benchmark::State& state) {
  SymbolTableStorage storage(drawing(), 0, drawing()->getLayerTableId());
  for (auto _ : state) benchmark::DoNotOptimize(storage.getRecordCount());
  state.SetLabel("peer BM_KitLayerWalk");
}
BENCHMARK(BM_StorageLayerCount);

void BM_StorageLayerLookup(benchmark::State& state) {
  SymbolTableStorage storage(drawing(), 0, drawing()->getLayerTableId());
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(storage.getRecordId(OdString().format(u"LAYER%d", (i++ * 7919) % kRecords)));
  state.SetLabel("peer BM_KitGetAt");
}
BENCHMARK(BM_StorageLayerLookup);

void BM_KitGetAt(benchmark::State& state) {
  OdDbSymbolTablePtr table = drawing()->getLayerTableId().safeOpenObject();
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(table->getAt(OdString().format(u"LAYER%d", (i++ * 7919) % kRecords)));
}
BENCHMARK(BM_KitGetAt);

// Blocks: every record is opened to see whether it is listed, as the kit's walk with an open of each does.
void BM_StorageBlockIds(benchmark::State& state) {
  BlockTableStorage storage(drawing(), 6, drawing()->getBlockTableId());
  OdDbObjectIdArray ids;
  for (auto _ : state) benchmark::DoNotOptimize(storage.getRecordIds(ids));
  state.SetItemsProcessed(state.iterations() * kRecords);
  state.SetLabel("peer BM_KitBlockWalkOpening");
}
BENCHMARK(BM_StorageBlockIds);

void BM_KitBlockWalkOpening(benchmark::State& state) {
  OdDbSymbolTablePtr table = drawing()->getBlockTableId().safeOpenObject();
  OdDbObjectIdArray ids;
  for (auto _ : state) {
    ids.clear();
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
      OdDbBlockTableRecordPtr record = it->getRecordId().safeOpenObject();
      if (!record->isLayout()) ids.append(it->getRecordId());
    }
    benchmark::DoNotOptimize(ids.size());
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_KitBlockWalkOpening);

void BM_StorageBlockNames(benchmark::State& state) {
  BlockTableStorage storage(drawing(), 6, drawing()->getBlockTableId());
  OdDbObjectIdArray ids;
  storage.getRecordIds(ids);
  for (auto _ : state)
    for (const OdDbObjectId& id : ids) benchmark::DoNotOptimize(GetBlockDisplayName(id));
  state.SetItemsProcessed(state.iterations() * int64_t(ids.size()));
  state.SetLabel("peer BM_KitBlockNames");
}
BENCHMARK(BM_StorageBlockNames);

void BM_KitBlockNames(benchmark::State& state) {
  OdDbSymbolTablePtr table = drawing()->getBlockTableId().safeOpenObject();
  OdDbObjectIdArray ids;
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) ids.append(it->getRecordId());
  for (auto _ : state)
    for (const OdDbObjectId& id : ids) {
      OdDbSymbolTableRecordPtr record = id.safeOpenObject();
      benchmark::DoNotOptimize(record->getName());
    }
  state.SetItemsProcessed(state.iterations() * int64_t(ids.size()));
}
BENCHMARK(BM_KitBlockNames);

void BM_StorageBlockLookup(benchmark::State& state) {
  BlockTableStorage storage(drawing(), 6, drawing()->getBlockTableId());
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(storage.getRecordId(OdString().format(u"BLOCK%d", (i++ * 7919) % kRecords)));
  state.SetLabel("peer BM_KitBlockGetAt");
}
BENCHMARK(BM_StorageBlockLookup);

void BM_KitBlockGetAt(benchmark::State& state) {
  OdDbSymbolTablePtr table = drawing()->getBlockTableId().safeOpenObject();
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(table->getAt(OdString().format(u"BLOCK%d", (i++ * 7919) % kRecords)));
}
BENCHMARK(BM_KitBlockGetAt);

}  // namespace
