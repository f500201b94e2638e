// Drawing 10,000 placed bars that share 100 marks, through the bars (each opens its definition and hands
// it its frame) against calling the 100 definitions' drawing directly with the same frames. The figure is
// the ratio of BM_DrawDefinitionsDirectly to BM_DrawReferences; the bar layer should cost at most 1.3 times
// the definitions' own drawing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "DbDatabase.h"
#include "GiRecorder.h"
#include "OdaKit.h"
#include "RxDynamicLinker.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"

namespace {

// Draws the same placed bars into a recorder in two ways and times each. Both benchmarks call
// scene() ahead of their loops; its first call starts the kit, solves and stores the definitions
// and builds the references, so setup stays out of the timings. One loop goes through the
// references, the other takes each reference's frame and calls barDraw on the definition itself.
// Reference i belongs to definition i % kDefinitions in both, which keeps the two loads equal.
constexpr int kDefinitions = 100;
constexpr int kReferences = 10000;

// Members are destroyed in reverse order, so the references and definitions are let go before the
// database.
struct Scene {
  OdDbDatabasePtr db;
  std::vector<YlRcBarDefinitionPtr> definitions;
  std::vector<YlRcBarReferencePtr> references;
};

Scene& scene() {
  static Scene s = [] {
    odInitialize(nullptr);
    // detach() gives up the smart pointer without releasing the module, so it stays loaded for the
    // rest of the run.
    odrxDynamicLinker()->loadModule(OdString(u"PvReoBase.orx"), false).detach();
    YlRcBarDefinition::rxInit();
    YlRcBarReference::rxInit();
    Scene made;
    made.db = OdDbDatabase::create();
    std::vector<OdDbObjectId> ids;
    for (int i = 0; i < kDefinitions; ++i) {
      // Widths run from 0.30 to 1.29, so no two definitions share a shape.
      const double w = 0.3 + 0.01 * i;
      YlRcBarVertexArray v;
      const double pts[5][2] = {{0, 0}, {w, 0}, {w, 0.4}, {0, 0.4}, {0, 0.1}};
      for (int k = 0; k < 5; ++k)
        v.append(new YlRcBarVertex(OdGePoint3d(pts[k][0], pts[k][1], 0), OdGeVector3d(), 0.0, false, false, 0.04));
      YlRcBarDefinitionPtr d(new YlRcBarDefinition(&v, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(),
                                                   OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, 0.012, u"B500B", 0.01,
                                                   0.01, 0.01, u"1", 0, -2, true, -1, 0, u"99", 4.0, 7.0),
                             kOdRxObjAttach);
      d->solveBar(true, false);
      ids.push_back(made.db->addOdDbObject(d.get()));
      made.definitions.push_back(d);
    }
    for (int i = 0; i < kReferences; ++i) {
      // x = (cos a, sin a) and y = (-sin a, cos a) stay perpendicular unit vectors at every angle,
      // right-handed with z.
      const double a = 0.001 * i;
      // Integer division lays the bars out in rows of 100: i = 257 stands at x = 5700, y = 1000.
      YlRcBarReferencePtr r(new YlRcBarReference(OdGePoint3d(100.0 * (i % 100), 500.0 * (i / 100), 0),
                                                 OdGeVector3d(std::cos(a), std::sin(a), 0),
                                                 OdGeVector3d(-std::sin(a), std::cos(a), 0), OdGeVector3d::kZAxis,
                                                 OdDbObjectId(), ids[static_cast<size_t>(i % kDefinitions)],
                                                 YlRcCoverArray(), 1.0),
                            kOdRxObjAttach);
      made.references.push_back(r);
    }
    return made;
  }();
  return s;
}

void BM_DrawReferences(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    OdGiRecorder recorder;
    for (const YlRcBarReferencePtr& r : s.references) r->subViewportDraw(recorder.viewportDraw());
    benchmark::DoNotOptimize(recorder.records().size());
  }
  state.SetItemsProcessed(state.iterations() * kReferences);
  state.SetLabel("peer BM_DrawDefinitionsDirectly");
}
BENCHMARK(BM_DrawReferences)->Unit(benchmark::kMillisecond);

void BM_DrawDefinitionsDirectly(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    // A new recorder for each pass keeps records from piling up over the iterations.
    OdGiRecorder recorder;
    for (size_t i = 0; i < s.references.size(); ++i) {
      const YlRcBarReference* r = s.references[i].get();
      // barDraw takes the counter by address, so it starts again at 1 for every bar.
      int counter = 1;
      s.definitions[i % kDefinitions]->barDraw(recorder.viewportDraw(), r->insPoint, r->xAxis, r->yAxis, r->normal,
                                               &counter, -1, r->tempScale);
    }
    benchmark::DoNotOptimize(recorder.records().size());
  }
  state.SetItemsProcessed(state.iterations() * kReferences);
}
BENCHMARK(BM_DrawDefinitionsDirectly)->Unit(benchmark::kMillisecond);

}  // namespace
