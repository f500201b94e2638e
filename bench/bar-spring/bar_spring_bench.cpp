// Solving a spring of 100 turns (3,601 vertices) with 16 isolines: the helix laid every 10 degrees and its
// tube sections carried along it, against solving a plain definition with the same vertices and
// isolines. The figure is the ratio of BM_SolvePlain to BM_SolveSpring; the spring should cost at most
// twice the plain definition.
#include <benchmark/benchmark.h>

#include "OdaKit.h"
#include "RxDynamicLinker.h"
#include "YlRcBarDefinitionRing.h"

namespace {

constexpr int kIsolines = 16;

YlRcBarDefinitionSpringPtr makeSpring() {
  static bool started = false;
  if (!started) {
    odInitialize(nullptr);
    odrxDynamicLinker()->loadModule(OdString(u"PvReoBase.orx"), false).detach();
    YlRcBarDefinition::rxInit();
    YlRcBarDefinitionRing::rxInit();
    YlRcBarDefinitionSpring::rxInit();
    started = true;
  }
  OdArray<double> pitches, dists;
  pitches.append(0.1);
  dists.append(10.0);
  YlRcBarDefinitionSpringPtr spring(
      new YlRcBarDefinitionSpring(&pitches, &dists, OdGeMatrix3d::kIdentity, 0.3, 0, OdGeVector3d(), OdGeVector3d(),
                                  0.0, 0.0, 0.0, 0.012, u"B500B", 0.0, u"1", 0, -2, false, -1, u"S", 4.0, 7.0),
      kOdRxObjAttach);
  spring->nrIsolines = kIsolines;
  return spring;
}

void BM_SolveSpring(benchmark::State& state) {
  YlRcBarDefinitionSpringPtr spring = makeSpring();
  for (auto _ : state) benchmark::DoNotOptimize(spring->solveBar(false, false));
  state.SetItemsProcessed(state.iterations() * spring->getVertNr());
  state.SetLabel("peer BM_SolvePlain");
}
BENCHMARK(BM_SolveSpring)->Unit(benchmark::kMillisecond);

void BM_SolvePlain(benchmark::State& state) {
  YlRcBarDefinitionSpringPtr spring = makeSpring();
  spring->solveBar(false, false);
  YlRcBarVertexArray helix;
  for (int i = 0; i < spring->getVertNr(); ++i)
    helix.append(new YlRcBarVertex(spring->vertices->getAt(i)->point, OdGeVector3d(), 0.0));
  YlRcBarDefinitionPtr plain(new YlRcBarDefinition(&helix, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(),
                                                   OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, 0.012, u"B500B", 0.0,
                                                   0.0, 0.0, u"1", 0, -2, false, -1, 0, u"P", 4.0, 7.0),
                             kOdRxObjAttach);
  plain->nrIsolines = kIsolines;
  for (auto _ : state) benchmark::DoNotOptimize(plain->solveBar(false, false));
  state.SetItemsProcessed(state.iterations() * plain->getVertNr());
}
BENCHMARK(BM_SolvePlain)->Unit(benchmark::kMillisecond);

}  // namespace
