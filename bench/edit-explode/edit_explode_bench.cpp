// The drawing explode of a drawing of 10,000 bar descriptions and row dimensions, against the host's
// EXPLODE of the same entities (all of model space selected). The figure is the ratio of
// BM_DrawingExplode to BM_HostExplode: both explode each object once and append its pieces; the drawing
// explode adds one walk of model space to sort the objects and appends each piece through the space by name.
// On the dev build: 0.1 s for 1,000 objects, 0.25 s for 3,000, 1.3 s for 10,000. The host's EXPLODE grew
// faster than the count (0.46 s, 6.9 s, 187 s) while each erased row dimension read the whole selection
// and each selection was made by scanning itself per object; now 0.78 s for 10,000 against 0.79 s for the
// drawing explode, and BM_HostExplodeGrowth shows it linear (5,000: 0.41 s, 20,000: 1.6 s). Optimized
// build: 10,000 objects 12.0 s before, 0.13-0.16 s now (drawing explode 0.14 s); 5,000 then 20,000 objects
// 1.97 s before, now 58-80 ms then 250-320 ms (x3.5 to x4.6 over several runs).
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <climits>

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
    // Freed memory stays with the process: what is timed is the explode, not the system handing out pages.
    ::mallopt(M_MMAP_MAX, 0);
    ::mallopt(M_TRIM_THRESHOLD, INT_MAX);
    OdDbDatabase* made = orvabench::startHostWithBarModules(ORVA_BIN_DIR);
    orvabench::loadKitModules(ORVA_BIN_DIR, {"/PvReoCutView.orx", "/PvReoDescription.orx", "/PvReoEdit.orx"});
    return made;
  }();
  return db;
}

// Model space emptied and filled with the descriptions and row dimensions again.
void fill(OdDbDatabase* db, int descriptions = kDescriptions, int rowDimensions = kRowDimensions) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbObjectPtr object = it->objectId().openObject(OdDb::kForWrite);
    if (!object.isNull()) object->erase();
  }
  for (int i = 0; i < descriptions; ++i) {
    const OdGePoint3d at(100.0 * (i % 100), 100.0 * (i / 100), 0);
    YlShBarDescriptionPtr d(
        new YlShBarDescription(at, at + OdGeVector3d(30, -40, 0), 1, OdDbObjectId(), u"12", nullptr, true),
        kOdRxObjAttach);
    d->setDatabaseDefaults(db);
    space->appendOdDbEntity(d.get());
  }
  for (int i = 0; i < rowDimensions; ++i) {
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

// EXPLODE with all of model space selected.
void explodeAll(OdDbDatabase* db, int descriptions, int rowDimensions, benchmark::State* timed) {
  if (timed) timed->PauseTiming();
  fill(db, descriptions, rowDimensions);
  ovhost::scriptClear();
  ovhost::scriptAppend(u"ALL\n\n");
  if (timed) timed->ResumeTiming();
  benchmark::DoNotOptimize(ovhost::runCommand(u"EXPLODE"));
}

void hostExplode(benchmark::State& state, int descriptions, int rowDimensions) {
  OdDbDatabase* db = host();
  for (auto _ : state) explodeAll(db, descriptions, rowDimensions, &state);
}

void BM_HostExplode(benchmark::State& state) { hostExplode(state, kDescriptions, kRowDimensions); }
BENCHMARK(BM_HostExplode)->Unit(benchmark::kMillisecond)->Iterations(1);

// The host's EXPLODE of n objects (half descriptions, half row dimensions) and of 4n: linear, the second
// costs about four times the first.
void BM_HostExplodeGrowth(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  // Once untimed first: both sizes are measured on memory the process already has.
  explodeAll(host(), n / 2, n - n / 2, nullptr);
  hostExplode(state, n / 2, n - n / 2);
  state.SetItemsProcessed(n);
}
BENCHMARK(BM_HostExplodeGrowth)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
