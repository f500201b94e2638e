// Building the schemes of 10,000 placings of one bent bar of ten vertices with a hook at each end (the
// fill, rounded bends, hooks, texts and marks) against reading the definition's own vertices as often.
// The figure is the ratio of BM_CreateSchemes to BM_DefinitionVertices.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "RxDynamicLinker.h"
#include "SchemeRecords.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarSummary.h"
#include "bench_host.h"

namespace {

constexpr int kSchemes = 10000;

YlRcBarDefinitionPtr BentBar() {
  static bool started = false;
  if (!started) {
    orvabench::startHostWithBarModules(ORVA_BIN_DIR);
    odrxDynamicLinker()->loadModule(OdString(u"PvReoBarSummary.orx"), false).detach();
    started = true;
  }
  YlRcBarVertexArray points;
  for (int i = 0; i < 10; ++i)
    points.append(new YlRcBarVertex(OdGePoint3d(0.3 * i, (i % 2) * 0.4, 0), OdGeVector3d(), 0.0, false, false, 0.08));
  YlRcBarAnchor hook(OdGeVector3d(0, 1, 0), 1, 4.0, 0.0, 0.1, 5.0);
  YlRcBarDefinitionPtr bar(new YlRcBarDefinition(&points, OdGeMatrix3d::kIdentity, OdGePoint3d(0, 1, 0), OdGeVector3d(),
                                                 OdGeVector3d(), &hook, &hook, 0.0, 0.0, 0.02, u"B500B", 0.005, 0.005,
                                                 0.005, u"1", 0, -1, true, -1, 0, u"Z", -1.0, -1.0),
                           kOdRxObjAttach);
  return bar;
}

void BM_CreateSchemes(benchmark::State& state) {
  YlRcBarDefinitionPtr bar = BentBar();
  SchemeSettings settings;
  settings.MinDiam = 0.01;
  settings.DescArc = true;
  const SchemeLineSettings lines;
  const SchemePlacement placing;
  std::vector<YlRcBarSummaryPtr> schemes;
  for (int i = 0; i < kSchemes; ++i) {
    schemes.emplace_back(new YlRcBarSummary(&settings, &lines, &placing,
                                            OdGeMatrix3d::translation(OdGeVector3d(0, 1000.0 * i, 0)), OdDbObjectId(),
                                            OdDbObjectId(), OdDbObjectId(), OdDbObjectId()),
                         kOdRxObjAttach);
    schemes.back()->setTempDef(bar.get());
  }
  for (auto _ : state)
    for (YlRcBarSummaryPtr& scheme : schemes) benchmark::DoNotOptimize(scheme->createScheme());
  state.SetItemsProcessed(state.iterations() * kSchemes);
  state.SetLabel("peer BM_DefinitionVertices");
  for (YlRcBarSummaryPtr& scheme : schemes) scheme->setTempDef(nullptr);
}
BENCHMARK(BM_CreateSchemes)->Unit(benchmark::kMillisecond);

void BM_DefinitionVertices(benchmark::State& state) {
  YlRcBarDefinitionPtr bar = BentBar();
  for (auto _ : state)
    for (int i = 0; i < kSchemes; ++i) {
      YlRcBarVertexArray vertices;
      benchmark::DoNotOptimize(bar->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr));
    }
  state.SetItemsProcessed(state.iterations() * kSchemes);
}
BENCHMARK(BM_DefinitionVertices)->Unit(benchmark::kMillisecond);

}  // namespace
