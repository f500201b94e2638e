// The drawing explode of a drawing of 10,000 bar descriptions and row dimensions, against the host's
// EXPLODE of the same entities (all of model space selected). The figure is the ratio of
// BM_DrawingExplode to BM_HostExplode: both explode each object once and append its pieces; the drawing
// explode adds one walk of model space to sort the objects and appends each piece through the space by name.
// On the dev build: 0.1 s for 1,000 objects, 0.25 s for 3,000, 1.3 s for 10,000; the host's EXPLODE grows
// faster than the count (0.46 s, 6.9 s, 187 s), so the ratio falls with the drawing's size (about 1/140 at
// 10,000).
#include <benchmark/benchmark.h>

#include "DbBlockTableRecord.h"
#include "EditCommands.h"
#include "HostScript.h"
#include "YlShBarDescription.h"
#include "YlShBarRowDimension.h"
#include "bench_host.h"

namespace {

constexpr int kDescriptions = 5000;
constexpr int kRowDimensions = 5000;

OdDbDatabase* host() {
  static OdDbDatabase* db = [] {
    OdDbDatabase* made = orvabench::startHostWithBarModules(ORVA_BIN_DIR);
    orvabench::loadKitModules(ORVA_BIN_DIR, {"/PvReoCutView.orx", "/PvReoDescription.orx", "/PvReoEdit.orx"});
    return made;
  }();
  return db;
}

// Model space emptied and filled with the descriptions and row dimensions again.
void fill(OdDbDatabase* db) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbObjectPtr object = it->objectId().openObject(OdDb::kForWrite);
    if (!object.isNull()) object->erase();
  }
  for (int i = 0; i < kDescriptions; ++i) {
    const OdGePoint3d at(100.0 * (i % 100), 100.0 * (i / 100), 0);
    YlShBarDescriptionPtr d(
        new YlShBarDescription(at, at + OdGeVector3d(30, -40, 0), 1, OdDbObjectId(), u"12", nullptr, true),
        kOdRxObjAttach);
    d->setDatabaseDefaults(db);
    space->appendOdDbEntity(d.get());
  }
  for (int i = 0; i < kRowDimensions; ++i) {
    YlShBarRowDimensionPtr r = YlShBarRowDimension::createObject();
    r->setDatabaseDefaults(db);
    space->appendOdDbEntity(r.get());
  }
}

void BM_DrawingExplode(benchmark::State& state) {
  OdDbDatabase* db = host();
  for (auto _ : state) {
    state.PauseTiming();
    fill(db);
    state.ResumeTiming();
    const ExplodeCounts counts = ExplodeDrawing();
    benchmark::DoNotOptimize(counts.pieces);
  }
}
BENCHMARK(BM_DrawingExplode)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_HostExplode(benchmark::State& state) {
  OdDbDatabase* db = host();
  for (auto _ : state) {
    state.PauseTiming();
    fill(db);
    ovhost::scriptClear();
    ovhost::scriptAppend(u"ALL\n\n");
    state.ResumeTiming();
    benchmark::DoNotOptimize(ovhost::runCommand(u"EXPLODE"));
  }
}
BENCHMARK(BM_HostExplode)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
