// Counting the bars of one mark placed in 100 formwork cuts of 1,000 references each (getNumBars, which
// opens every cut, its formwork and every reference) against a loop that only opens the same 100,000
// references. The figure is the ratio of BM_OpenReferences to BM_CountBars; the count should cost at most
// twice the bare opens.
#include <benchmark/benchmark.h>

#include <vector>

#include "DbDatabase.h"
#include "OdaKit.h"
#include "PvReoDbObjectPointer.h"
#include "RxDynamicLinker.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "bench_bar_classes.h"

namespace {

constexpr int kCuts = 100;
constexpr int kReferencesPerCut = 1000;
constexpr double kFormworkCount = 2.0;

// The definition stays open for the whole run and is declared after db, so it is let go before the
// database is destroyed.
struct Scene {
  OdDbDatabasePtr db;
  YlRcBarDefinitionPtr definition;
  std::vector<OdDbObjectId> references;
};

// Builds the scene once, outside the timed loops: one definition, one formwork shared by all cuts,
// and 100,000 references that all name that definition.
Scene& scene() {
  static Scene s = [] {
    orvabench::startFormworkBars();
    Scene made;
    made.db = OdDbDatabase::create();
    YlRcBarVertexArray v;
    v.append(new YlRcBarVertex(OdGePoint3d(0, 0, 0), OdGeVector3d(), 0.0, false));
    v.append(new YlRcBarVertex(OdGePoint3d(1, 0, 0), OdGeVector3d(), 0.0, false));
    made.definition = YlRcBarDefinitionPtr(
        new YlRcBarDefinition(&v, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(), OdGeVector3d(), nullptr,
                              nullptr, 0.0, 0.0, 0.012, u"B500B", 0.01, 0.01, 0.01, u"1", 0, -1, true, -1, 0, u"21",
                              -1.0, -1.0),
        kOdRxObjAttach);
    const OdDbObjectId definitionId = made.db->addOdDbObject(made.definition.get());
    YlRcFormworkPtr formwork = YlRcFormwork::createObject();
    formwork->setCount(kFormworkCount);
    const OdDbObjectId formworkId = made.db->addOdDbObject(formwork.get());
    // Lets go of the formwork once its id is known, so the scene does not hold it open while the
    // count opens it by id.
    formwork.release();
    for (int c = 0; c < kCuts; ++c) {
      OdSmartPtr<YlRcFormworkCut> cut(new YlRcFormworkCut(u"A"), kOdRxObjAttach);
      const OdDbObjectId cutId = made.db->addOdDbObject(cut.get());
      cut->setFormworkId(formworkId);
      // Each cut gets its 1,000 ids in one append, while the flat list in the scene collects them
      // across all cuts for the bare-open loop.
      OdArray<OdDbObjectId> ids;
      for (int r = 0; r < kReferencesPerCut; ++r) {
        YlRcBarReferencePtr bar = YlRcBarReference::createObject();
        bar->barDefinitionId = definitionId;
        ids.append(made.db->addOdDbObject(bar.get()));
        made.references.push_back(ids.last());
      }
      cut->appendBarReference(ids);
      made.definition->appendFormworkCut(cutId);
    }
    // Write access is needed up to the last appendFormworkCut and given up here, before any count
    // runs.
    made.definition->downgradeOpen();
    return made;
  }();
  return s;
}

void BM_CountBars(benchmark::State& state) {
  Scene& s = scene();
  // Each reference counts once per formwork piece: 2 x 100 x 1,000 = 200,000 bars. Whole numbers
  // of this size are exact in a double, so the plain comparison below is sound.
  const double expected = kFormworkCount * kCuts * kReferencesPerCut;
  for (auto _ : state) {
    double count = 0.0;
    if (s.definition->getNumBars(static_cast<Mobrel::TextSymbol>(5), count, nullptr) != 0 || count != expected)
      state.SkipWithError("the count is wrong");
    benchmark::DoNotOptimize(count);
  }
  // Items are the 100,000 references visited, not the 200,000 bars counted, which keeps the rate
  // comparable with BM_OpenReferences.
  state.SetItemsProcessed(state.iterations() * kCuts * kReferencesPerCut);
  state.SetLabel("peer BM_OpenReferences");
}
BENCHMARK(BM_CountBars)->Unit(benchmark::kMillisecond);

void BM_OpenReferences(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    int opened = 0;
    for (const OdDbObjectId& id : s.references) {
      // The pointer lives for one pass, so the time covers closing each reference as well as
      // opening it. Status 0 means it opened.
      PvReoDbObjectPointer<YlRcBarReference> reference(id, OdDb::kForRead);
      opened += reference.openStatus() == 0 ? 1 : 0;
    }
    if (opened != kCuts * kReferencesPerCut) state.SkipWithError("a reference did not open");
    benchmark::DoNotOptimize(opened);
  }
  state.SetItemsProcessed(state.iterations() * kCuts * kReferencesPerCut);
}
BENCHMARK(BM_OpenReferences)->Unit(benchmark::kMillisecond);

}  // namespace
