// Solving a plain definition of a helix laid every 10 degrees, at 3,601 and at four times as many
// vertices (100 and 400 turns), with 16 isolines. The figure is the ratio of the larger solve to the
// smaller one: every step of the solve walks the vertices once, so four times the vertices should cost at
// most 4.5 times the time. The rounded form lies against an outer face and rounds each segment to 1 mm,
// the arcs to 5 mm and the total to 10 mm, which lifts the rest of the helix after every segment. The
// spiral widens at every vertex, so no two of its segments are alike.
#include <benchmark/benchmark.h>

#include <cmath>

#include "OdaKit.h"
#include "RxDynamicLinker.h"
#include "YlRcBarDefinition.h"

namespace {

constexpr int kIsolines = 16;
constexpr double kPi = 3.141592653589793;

YlRcBarDefinitionPtr makeHelix(int turns, bool rounded, bool widening = false) {
  static bool started = false;
  if (!started) {
    odInitialize(nullptr);
    odrxDynamicLinker()->loadModule(OdString(u"PvReoBase.orx"), false).detach();
    YlRcBarDefinition::rxInit();
    started = true;
  }
  const int n = turns * 36 + 1;
  YlRcBarVertexArray helix;
  for (int i = 0; i < n; ++i) {
    const double a = i * kPi / 18.0;
    // The rounded helix lies against a face on the outside: its segments end at the face.
    const OdGeVector3d out = rounded ? OdGeVector3d(std::cos(a), std::sin(a), 0.0) * 0.03 : OdGeVector3d();
    const double radius = widening ? 0.3 + 0.0001 * i : 0.3;
    helix.append(new YlRcBarVertex(OdGePoint3d(radius * std::cos(a), radius * std::sin(a), 0.1 * i / 36.0), out,
                                   rounded ? 0.03 : 0.0));
  }
  const double step = rounded ? 0.001 : 0.0;
  YlRcBarDefinitionPtr plain(new YlRcBarDefinition(&helix, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(),
                                                   OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, 0.012, u"B500B",
                                                   rounded ? 0.01 : 0.0, step, rounded ? 0.005 : 0.0, u"1", 0, -2,
                                                   false, -1, 0, u"P", 4.0, 7.0),
                             kOdRxObjAttach);
  plain->nrIsolines = kIsolines;
  return plain;
}

void solve(benchmark::State& state, bool rounded, bool widening = false) {
  YlRcBarDefinitionPtr plain = makeHelix(static_cast<int>(state.range(0)), rounded, widening);
  for (auto _ : state) benchmark::DoNotOptimize(plain->solveBar(false, false));
  state.SetItemsProcessed(state.iterations() * plain->getVertNr());
}

void BM_SolveHelix(benchmark::State& state) { solve(state, false); }
BENCHMARK(BM_SolveHelix)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

void BM_SolveRoundedHelix(benchmark::State& state) { solve(state, true); }
BENCHMARK(BM_SolveRoundedHelix)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

void BM_SolveSpiral(benchmark::State& state) { solve(state, false, true); }
BENCHMARK(BM_SolveSpiral)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

}  // namespace
