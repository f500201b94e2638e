// findName in a drawing of 100,000 entities, 1,000 of them formworks: it prunes the name list against the
// formworks of model space, so it walks model space once. Against that one walk (each entity opened for
// read and asked for its class), it should stay within twice its time.
#include <benchmark/benchmark.h>

#include <string>

#include "../bench_host.h"
#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "YlRcFormwork.h"

namespace {

constexpr int kEntities = 100000, kFormworks = 1000;

struct Drawing {
  Drawing() {
    OdDbDatabase* db = orvabench::startHostWithBarModules(ORVA_BIN_DIR);
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    for (int i = 0; i < kEntities; ++i) {
      if (i % (kEntities / kFormworks) == 0) {
        const std::string name = "W" + std::to_string(i / (kEntities / kFormworks) + 1);
        YlRcFormworkPtr f(new YlRcFormwork(0.3, std::u16string(name.begin(), name.end()).c_str()), kOdRxObjAttach);
        space->appendOdDbEntity(f.get());
      } else {
        OdDbLinePtr line = OdDbLine::createObject();
        line->setEndPoint(OdGePoint3d(i, 1, 0));
        space->appendOdDbEntity(line.get());
      }
    }
    modelSpace = db->getModelSpaceId();
  }
  OdDbObjectId modelSpace;
};

Drawing& drawing() {
  static Drawing d;
  return d;
}

void BM_ModelSpaceWalk(benchmark::State& state) {
  const OdDbObjectId space = drawing().modelSpace;
  for (auto _ : state) {
    int formworks = 0;
    OdDbBlockTableRecordPtr ms = space.safeOpenObject();
    for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step()) {
      OdDbObjectPtr object = it->objectId().openObject();
      if (!object.isNull() && object->isKindOf(YlRcFormwork::desc())) ++formworks;
    }
    benchmark::DoNotOptimize(formworks);
  }
  state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_ModelSpaceWalk)->Unit(benchmark::kMillisecond);

void BM_FindName(benchmark::State& state) {
  drawing();
  state.SetLabel("peer BM_ModelSpaceWalk");
  for (auto _ : state) benchmark::DoNotOptimize(YlRcFormwork::findName(u"W500"));
  state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_FindName)->Unit(benchmark::kMillisecond);

}  // namespace
