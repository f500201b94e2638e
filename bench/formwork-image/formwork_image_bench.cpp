// Drawing 1,000 2D formwork cuts, each the picture of a cut of 20 shapes made afresh from its cut at every
// drawing (the cut opened, its shapes copied through their graphic blocks, carried and scaled), against
// drawing the 1,000 cuts' shapes themselves.
#include <benchmark/benchmark.h>

#include "../bench_host.h"
#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "GiRecorder.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"

namespace {

constexpr int kCuts = 1000, kShapes = 20;

struct Drawing {
  Drawing() {
    db = orvabench::startHostWithBarModules(ORVA_BIN_DIR);
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    for (int c = 0; c < kCuts; ++c) {
      YlRcFormworkCutPtr cut(new YlRcFormworkCut(u"A-A", CutType::kPlan), kOdRxObjAttach);
      for (int s = 0; s < kShapes; ++s) {
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(OdGePoint3d(c * 2000.0 + s * 50.0, 0, 0));
        line->setEndPoint(OdGePoint3d(c * 2000.0 + s * 50.0 + 40.0, 400, 0));
        cut->appendEntity(line.get());
      }
      cuts.append(space->appendOdDbEntity(cut.get()));
      YlRcFormworkCut2dPtr image(new YlRcFormworkCut2d(cuts.last(), 0.02), kOdRxObjAttach);
      image->setCoordSys(OdGePoint3d(c * 50.0, -1000, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                         OdGeVector3d::kZAxis);
      images.append(space->appendOdDbEntity(image.get()));
    }
  }
  OdDbDatabase* db = nullptr;
  OdDbObjectIdArray cuts, images;
};

Drawing& drawing() {
  static Drawing d;
  return d;
}

void drawAll(benchmark::State& state, const OdDbObjectIdArray& ids) {
  OdGiRecorder recorder;
  recorder.setDatabase(drawing().db);
  for (auto _ : state) {
    recorder.clear();
    for (const OdDbObjectId& id : ids) recorder.draw(OdDbEntity::cast(id.openObject()).get());
    benchmark::DoNotOptimize(recorder.records().size());
  }
  state.SetItemsProcessed(state.iterations() * ids.size());
}

void BM_DrawTheCutsShapes(benchmark::State& state) { drawAll(state, drawing().cuts); }
BENCHMARK(BM_DrawTheCutsShapes)->Unit(benchmark::kMillisecond);

void BM_DrawTheirPictures(benchmark::State& state) {
  state.SetLabel("peer BM_DrawTheCutsShapes");
  drawAll(state, drawing().images);
}
BENCHMARK(BM_DrawTheirPictures)->Unit(benchmark::kMillisecond);

}  // namespace
