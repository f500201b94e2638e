// A large rebar drawing against its exploded plain twin (bench/rebar_drawing.h makes both).
//
// Each step is measured on both, at a quarter of the drawing (25,000 bars) and the whole (100,000 bars):
// open, draw everything into the picture's recorder (what PNGOUT paints), the grips of every entity, save,
// and the memory the open drawing holds. Each plain benchmark names its rebar one as its peer, so the ratio
// scripts/bench.sh prints is rebar / plain: open, draw and save are to stay within 1.5, grips within 2, the
// memory (memory_ratio) within 1.5; the whole drawing is to cost at most 4.5 times the quarter. The save
// of the rebar drawing with its proxy graphics is also measured against the same save without them (the
// graphics may cost at most as much as the rest of the save: a ratio of 2).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <climits>
#include <map>
#include <vector>

#include "../rebar_drawing.h"
#include "OvPicture.h"

namespace {

// Freed memory stays in the process (as bench/kit-scale keeps it), so that what is timed is the kit's work.
const bool kKeepMemory = ::mallopt(M_MMAP_MAX, 0) && ::mallopt(M_TRIM_THRESHOLD, INT_MAX);

using namespace orvabench::rebardrawing;

size_t heapInUse() { return mallinfo2().uordblks; }

// An open drawing of `bars` bars, rebar or plain, kept for the benchmarks that draw, grip and save it;
// with the heap its open took.
struct Opened {
  OdDbDatabasePtr db;
  double heldMB = 0.0;
};

Opened& opened(int bars, bool rebar) {
  static std::map<std::pair<int, bool>, Opened> open;
  auto found = open.find({bars, rebar});
  if (found != open.end()) return found->second;
  const std::vector<OdUInt8>& file = rebar ? images(bars).rebar : images(bars).plain;
  Opened& o = open[{bars, rebar}];
  const size_t before = heapInUse();
  o.db = odDbLoadDrawing(file.data(), file.size());
  o.heldMB = static_cast<double>(heapInUse() - before) / 1e6;
  return o;
}

void measureOpen(benchmark::State& state, bool rebar) {
  const int bars = static_cast<int>(state.range(0));
  const std::vector<OdUInt8>& file = rebar ? images(bars).rebar : images(bars).plain;
  const double held = opened(bars, rebar).heldMB;
  for (auto _ : state) {
    OdDbDatabasePtr db = odDbLoadDrawing(file.data(), file.size());
    benchmark::DoNotOptimize(db.get());
    state.PauseTiming();
    db.release();  // its freeing is not the open's
    state.ResumeTiming();
  }
  state.counters["held_MB"] = held;
  state.counters["bytes"] = static_cast<double>(file.size());
  if (!rebar) {
    state.counters["memory_ratio"] = opened(bars, true).heldMB / held;
    state.SetLabel("peer BM_OpenRebar");
  }
}

void measureDraw(benchmark::State& state, bool rebar) {
  OdDbDatabase* db = opened(static_cast<int>(state.range(0)), rebar).db.get();
  oddbHostAppServices()->setWorkingDatabase(db);
  size_t primitives = 0;
  for (auto _ : state) {
    ovhost::PictureScene scene = ovhost::collectPicture(db, db->getModelSpaceId(), 0xFFFFFF);
    primitives = scene.primitives.size();
    benchmark::DoNotOptimize(scene.drawn);
  }
  state.counters["primitives"] = static_cast<double>(primitives);
  if (!rebar) state.SetLabel("peer BM_DrawRebar");
}

void measureGrips(benchmark::State& state, bool rebar) {
  OdDbDatabase* db = opened(static_cast<int>(state.range(0)), rebar).db.get();
  oddbHostAppServices()->setWorkingDatabase(db);
  size_t total = 0;
  for (auto _ : state) {
    total = 0;
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    OdGePoint3dArray grips;
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      grips.clear();
      if (it->entity()->getGripPoints(grips) == eOk) total += grips.size();
    }
    benchmark::DoNotOptimize(total);
  }
  state.counters["grips"] = static_cast<double>(total);
  if (!rebar) state.SetLabel("peer BM_GripsRebar");
}

void measureSave(benchmark::State& state, bool rebar, OdInt16 proxyGraphics) {
  OdDbDatabase* db = opened(static_cast<int>(state.range(0)), rebar).db.get();
  oddbHostAppServices()->setWorkingDatabase(db);
  odDbSetProxyGraphics(db, proxyGraphics);
  std::size_t bytes = 0;
  for (auto _ : state) bytes = odDbSaveDrawing(db).size();
  odDbSetProxyGraphics(db, 1);
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_OpenRebar(benchmark::State& state) { measureOpen(state, true); }
void BM_OpenPlain(benchmark::State& state) { measureOpen(state, false); }
void BM_DrawRebar(benchmark::State& state) { measureDraw(state, true); }
void BM_DrawPlain(benchmark::State& state) { measureDraw(state, false); }
void BM_GripsRebar(benchmark::State& state) { measureGrips(state, true); }
void BM_GripsPlain(benchmark::State& state) { measureGrips(state, false); }
void BM_SaveRebar(benchmark::State& state) { measureSave(state, true, 1); }
void BM_SavePlain(benchmark::State& state) {
  measureSave(state, false, 1);
  state.SetLabel("peer BM_SaveRebar");
}
// The rebar drawing saved without proxy graphics: BM_SaveRebar's ratio to it is what the graphics cost.
void BM_SaveRebarWithoutGraphics(benchmark::State& state) {
  measureSave(state, true, 0);
  state.SetLabel("peer BM_SaveRebar");
}

#define REBAR_BENCH(name) BENCHMARK(name)->Arg(kQuarter)->Arg(kWhole)->Unit(benchmark::kMillisecond)
REBAR_BENCH(BM_OpenRebar);
REBAR_BENCH(BM_OpenPlain);
REBAR_BENCH(BM_DrawRebar);
REBAR_BENCH(BM_DrawPlain);
REBAR_BENCH(BM_GripsRebar);
REBAR_BENCH(BM_GripsPlain);
REBAR_BENCH(BM_SaveRebar);
REBAR_BENCH(BM_SavePlain);
REBAR_BENCH(BM_SaveRebarWithoutGraphics);

}  // namespace
