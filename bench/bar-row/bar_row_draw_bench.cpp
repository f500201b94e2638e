// Drawing a row of 2,000 bars into the kit's recorder (one entity: frames computed along the path, each
// bar handed to the definition's drawing) against drawing 2,000 single bar references of the same
// definition at the same frames. The figure is the ratio of BM_DrawRow to BM_DrawSingleReferences (shown
// on the latter's line); the row should cost at most 1.5 times the single bars.
#include <benchmark/benchmark.h>

#include <vector>

#include "DbDatabase.h"
#include "GiRecorder.h"
#include "OdaKit.h"
#include "RxDynamicLinker.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarRowReference.h"

namespace {

constexpr int kBars = 2000;
constexpr double kSpacing = 100.0;

struct Scene {
  OdDbDatabasePtr db;
  YlRcBarRowReferencePtr row;
  std::vector<YlRcBarReferencePtr> singles;
};

Scene& scene() {
  static Scene s = [] {
    odInitialize(nullptr);
    odrxDynamicLinker()->loadModule(OdString(u"PvReoBase.orx"), false).detach();
    YlRcBarDefinition::rxInit();
    YlRcBarReference::rxInit();
    YlRcBarRowReference::rxInit();
    Scene made;
    made.db = OdDbDatabase::create();
    // A stirrup-like shape of five vertices, as the single-reference benchmark draws.
    YlRcBarVertexArray v;
    const double pts[5][2] = {{0, 0}, {0.3, 0}, {0.3, 0.4}, {0, 0.4}, {0, 0.1}};
    for (const auto& p : pts)
      v.append(new YlRcBarVertex(OdGePoint3d(p[0], p[1], 0), OdGeVector3d(), 0.0, false, false, 0.04));
    YlRcBarDefinitionPtr d(new YlRcBarDefinition(&v, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(),
                                                 OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, 0.012, u"B500B", 0.01,
                                                 0.01, 0.01, u"1", 0, -2, true, -1, 0, u"99", 4.0, 7.0),
                           kOdRxObjAttach);
    d->solveBar(true, false);
    const OdDbObjectId def = made.db->addOdDbObject(d.get());

    made.row = YlRcBarRowReference::createObject();
    made.row->barDefinitionId = def;
    OdGePoint3dArray path;
    OdGeDoubleArray bulges;
    path.append(OdGePoint3d(0, 0, 0));
    path.append(OdGePoint3d(kSpacing * kBars, 0, 0));
    bulges.append(0.0);
    bulges.append(0.0);
    // The bars stand across the path: their plane is normal to it.
    made.row->createPoly(path, bulges, OdGeVector3d::kXAxis, OdGeVector3d::kZAxis);
    made.row->angleInsert = -1.0;
    made.row->prvOds = kSpacing / 2;
    made.row->posOds = kSpacing / 2;
    made.row->appendDist(kBars - 1, kSpacing);
    // The single bars at the frames the row gives its bars.
    for (int k = 0; k < kBars; ++k) {
      OdGeMatrix3d frame;
      made.row->getMatrix(k, frame);
      YlRcBarReferencePtr r(new YlRcBarReference(frame.getCsOrigin(), frame.getCsXAxis(), frame.getCsYAxis(),
                                                 frame.getCsZAxis(), OdDbObjectId(), def, YlRcCoverArray(), 1.0),
                            kOdRxObjAttach);
      made.singles.push_back(r);
    }
    return made;
  }();
  return s;
}

void BM_DrawRow(benchmark::State& state) {
  Scene& s = scene();
  size_t drawn = 0;
  for (auto _ : state) {
    OdGiRecorder recorder;
    s.row->subViewportDraw(recorder.viewportDraw());
    drawn = recorder.records().size();
    benchmark::DoNotOptimize(drawn);
  }
  if (drawn == 0) state.SkipWithError("the row drew nothing");
  state.SetItemsProcessed(state.iterations() * kBars);
}
BENCHMARK(BM_DrawRow)->Unit(benchmark::kMillisecond);

void BM_DrawSingleReferences(benchmark::State& state) {
  Scene& s = scene();
  size_t drawn = 0;
  for (auto _ : state) {
    OdGiRecorder recorder;
    for (const YlRcBarReferencePtr& r : s.singles) r->subViewportDraw(recorder.viewportDraw());
    drawn = recorder.records().size();
    benchmark::DoNotOptimize(drawn);
  }
  if (drawn == 0) state.SkipWithError("the single bars drew nothing");
  state.SetLabel("peer BM_DrawRow");
  state.SetItemsProcessed(state.iterations() * kBars);
}
BENCHMARK(BM_DrawSingleReferences)->Unit(benchmark::kMillisecond);

}  // namespace
