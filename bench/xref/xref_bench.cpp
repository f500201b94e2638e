// Reloading an external reference of 100,000 lines against opening that drawing: a reload reads the file
// the same way and adds only the dependent records, so its peer is the kit's own OPEN of the drawing
// (odDbReadFile); scripts/bench.sh prints the ratio (expected within 1.5).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "../bench_drawing.h"
#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbXRefMan.h"

namespace {
constexpr int kLines = 100000;

const std::string& planFile() {
  static const std::string path = [] {
    std::string p = "/tmp/orva_bench_xref_" + std::to_string(::getpid()) + "_plan.dwg";
    OdDbDatabasePtr plan = OdDbDatabase::create();
    OdDbBlockTableRecordPtr ms = plan->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    for (int i = 0; i < kLines; ++i) orvabench::appendLine(plan, ms, i * 0.5);
    ms.release();
    odDbWriteFile(plan, OdString(p.c_str()));
    // Its own copy of the name: the static being made here is gone when exit handlers run.
    static const std::string* const written = new std::string(p);
    std::atexit([] { std::remove(written->c_str()); });
    return p;
  }();
  return path;
}

void BM_OpenDrawing(benchmark::State& state) {
  const OdString path(planFile().c_str());
  odDbReadFile(path);  // warm: the steady cost is timed
  for (auto _ : state) {
    OdDbDatabasePtr db = odDbReadFile(path);
    benchmark::DoNotOptimize(db.get());
  }
}

void BM_ReloadReference(benchmark::State& state) {
  OdDbDatabasePtr sheet = OdDbDatabase::create();
  OdDbBlockTableRecordPtr block = OdDbXRefManExt::addNewXRefDefBlock(sheet, OdString(planFile().c_str()),
                                                                     OdString(u"plan"), false);
  if (OdDbXRefMan::load(block) != eOk) {
    state.SkipWithError("the reference does not load");
    return;
  }
  for (auto _ : state) {
    OdDbXRefMan::unload(block);
    OdDbXRefMan::load(block);
    benchmark::DoNotOptimize(block->xrefDatabase());
  }
  state.SetLabel("peer BM_OpenDrawing");
}
}  // namespace

BENCHMARK(BM_OpenDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReloadReference)->Unit(benchmark::kMillisecond);
