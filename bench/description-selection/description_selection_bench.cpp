// The described bars of a selection of row cuts of 50 bars each (2,000 and 4,000 cuts, 100,000 and
// 200,000 pairs), the set given without points so that every bar is taken, against a loop that opens the
// same cuts and reads their placement lists and writes nothing. The figures: the ratio of
// BM_CollectSelectedBars to BM_OpenCuts, and the time of twice the cuts against once (linear: no pair is
// compared with every other, the lists grow by doubling).
#include <benchmark/benchmark.h>

#include <vector>

#include "CollectSelectedBars.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "OvEd.h"
#include "RxDynamicLinker.h"
#include "YlRcBarCut.h"
#include "../bench_host.h"
#include "sds.h"
#include "win/text.h"

namespace {

constexpr int kBars = 50;

struct Scene {
  OdDbDatabase* db = nullptr;
  std::vector<OdDbObjectId> cuts;
};

Scene& scene() {
  static Scene s = [] {
    Scene made;
    made.db = orvabench::startHostWithBarModules(ORVA_BIN_DIR);
    orvabench::loadKitModules(ORVA_BIN_DIR, {"/PvReoCutView.orx", "/PvReoDescription.orx"});
    OdDbBlockTableRecordPtr space = made.db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    for (int i = 0; i < 4000; ++i) {
      YlRcBarRowCutPtr cut = YlRcBarRowCut::createObject();
      OdArray<OdGeMatrix3d> placements;
      OdArray<bool> inCut;
      for (int b = 0; b < kBars; ++b) {
        placements.append(OdGeMatrix3d::translation(OdGeVector3d(100.0 * b, 1000.0 * i, 0)));
        inCut.append(true);
      }
      cut->setTransMatrixArray(placements, inCut);
      made.cuts.push_back(space->appendOdDbEntity(cut.get()));
    }
    return made;
  }();
  return s;
}

// The set of the first `count` cuts, as a selection without points gives it.
void setOf(int count, sds_name set) {
  set[0] = set[1] = 0;
  for (int i = 0; i < count; ++i) {
    sds_name entity;
    ovdbGetSdsName(entity, scene().cuts[size_t(i)]);
    sds_ssadd(entity, i == 0 ? nullptr : set, set);
  }
}

void BM_CollectSelectedBars(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  scene();
  sds_name set;
  setOf(count, set);
  for (auto _ : state) {
    OdDbObjectIdArray ids;
    OdArray<int32_t> bars;
    if (!CollectSelectedBars(set, ids, bars, nullptr) || ids.size() != unsigned(count * kBars))
      state.SkipWithError("bars missing");
    benchmark::DoNotOptimize(ids.size());
  }
  sds_ssfree(set);
  state.SetItemsProcessed(state.iterations() * count * kBars);
}
BENCHMARK(BM_CollectSelectedBars)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_OpenCuts(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Scene& s = scene();
  for (auto _ : state) {
    long present = 0;
    for (int i = 0; i < count; ++i) {
      OdDbObjectPtr object = s.cuts[size_t(i)].openObject();
      OdArray<const OdGeMatrix3d*> placements;
      YlRcBarRowCut::cast(object)->getTransMatrixArray(placements);
      for (const OdGeMatrix3d* p : placements) present += p ? 1 : 0;
    }
    if (present != long(count) * kBars) state.SkipWithError("bars missing");
    benchmark::DoNotOptimize(present);
  }
  state.SetLabel("peer BM_CollectSelectedBars");
  state.SetItemsProcessed(state.iterations() * count * kBars);
}
BENCHMARK(BM_OpenCuts)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
