// Opening a drawing of 10,000 bar definitions of eight vertices each (one arc), which are solved as they
// are read, against opening the same drawing without the plug-in's classes, when every definition stays a
// proxy that keeps its bytes. The figure is the ratio of BM_OpenWithDefinitions to BM_OpenAsProxies;
// reading, solving and rounding the definitions should cost at most four times keeping them as proxies.
#include <benchmark/benchmark.h>

#include <vector>

#include "DbDatabase.h"
#include "DbFile.h"
#include "OdaKit.h"
#include "RxDynamicLinker.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"

namespace {

constexpr int kDefinitions = 10000;

void registerClasses() {
  YlRcBarDefinition::rxInit();
  YlRcBarItemsDef::rxInit();
}

void unregisterClasses() {
  YlRcBarItemsDef::rxUninit();
  YlRcBarDefinition::rxUninit();
}

std::vector<OdUInt8> makeImage() {
  odInitialize(nullptr);
  odrxDynamicLinker()->loadModule(OdString(u"PvReoBase.orx"), false).detach();
  registerClasses();
  OdDbDatabasePtr db = OdDbDatabase::create();
  YlRcBarItems items(db.get());
  for (int i = 0; i < kDefinitions; ++i) {
    const double w = 0.3 + 0.001 * (i % 500);
    YlRcBarVertexArray v;
    const double pts[8][2] = {{0, 0}, {w, 0}, {w, 0.4}, {w + 0.1, 0.5}, {w + 0.2, 0.4},
                              {w + 0.2, 0.8}, {0.1, 0.8}, {0.1, 0.2}};
    for (int k = 0; k < 8; ++k)
      v.append(new YlRcBarVertex(OdGePoint3d(pts[k][0], pts[k][1], 0), OdGeVector3d(), 0.0, k == 2, false, 0.04));
    YlRcBarDefinitionPtr d(new YlRcBarDefinition(&v, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(),
                                                 OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, 0.012, u"B500B", 0.01,
                                                 0.01, 0.01, u"1", 0, -2, true, -1, 0, u"99", 4.0, 7.0),
                           kOdRxObjAttach);
    d->solveBar(true, false);
    OdDbObjectId id;
    items.mergeDef(d.get(), id);
  }
  return odDbSaveDrawing(db.get());
}

const std::vector<OdUInt8>& image() {
  static const std::vector<OdUInt8> bytes = makeImage();
  return bytes;
}

void BM_OpenWithDefinitions(benchmark::State& state) {
  const std::vector<OdUInt8>& bytes = image();
  for (auto _ : state) benchmark::DoNotOptimize(odDbLoadDrawing(bytes.data(), bytes.size()));
  state.SetItemsProcessed(state.iterations() * kDefinitions);
}
BENCHMARK(BM_OpenWithDefinitions)->Unit(benchmark::kMillisecond);

void BM_OpenAsProxies(benchmark::State& state) {
  const std::vector<OdUInt8>& bytes = image();
  unregisterClasses();
  for (auto _ : state) benchmark::DoNotOptimize(odDbLoadDrawing(bytes.data(), bytes.size()));
  registerClasses();
  state.SetItemsProcessed(state.iterations() * kDefinitions);
}
BENCHMARK(BM_OpenAsProxies)->Unit(benchmark::kMillisecond);

}  // namespace
