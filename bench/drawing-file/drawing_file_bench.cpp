// Saving and opening a drawing of 100,000 entities (50,000 lines and 50,000 four-vertex polylines) in
// the kit's container, and writing it as DXF, compared against ezdxf (Debian's python3-ezdxf) writing the
// same entities as DXF: BM_EzdxfWriteDxf times only ezdxf's own work (building the document and saving
// it, measured inside the Python process, interpreter start excluded). The figure is the ratio of
// BM_SaveDrawing (and BM_SaveDxf) to BM_EzdxfWriteDxf.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "../bench_drawing.h"
#include "DbFile.h"

namespace {

// Freed memory stays in the process, so that the repeated runs time the kit rather than the system
// handing out fresh pages (as bench/kit-scale does).
const bool kKeepMemory = ::mallopt(M_MMAP_MAX, 0) && ::mallopt(M_TRIM_THRESHOLD, INT_MAX);

constexpr int kPairs = 50000;

OdDbDatabasePtr makeDrawing() {
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  for (int i = 0; i < kPairs; ++i) {
    orvabench::appendLine(db, ms, i * 0.5);
    orvabench::appendPolyline(db, ms, i * 0.5);
  }
  return db;
}

OdDbDatabase* drawing() {
  static OdDbDatabasePtr db = makeDrawing();
  return db.get();
}

void BM_SaveDrawing(benchmark::State& state) {
  OdDbDatabase* db = drawing();
  std::size_t bytes = 0;
  for (auto _ : state) bytes = odDbSaveDrawing(db).size();
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetItemsProcessed(state.iterations() * 2 * kPairs);
  state.SetLabel("peer BM_EzdxfWriteDxf");
}
BENCHMARK(BM_SaveDrawing)->Unit(benchmark::kMillisecond);

void BM_OpenDrawing(benchmark::State& state) {
  std::vector<OdUInt8> image = odDbSaveDrawing(drawing());
  for (auto _ : state) {
    OdDbDatabasePtr db = odDbLoadDrawing(image.data(), image.size());
    benchmark::DoNotOptimize(db.get());
  }
  state.SetItemsProcessed(state.iterations() * 2 * kPairs);
}
BENCHMARK(BM_OpenDrawing)->Unit(benchmark::kMillisecond);

void BM_SaveDxf(benchmark::State& state) {
  OdDbDatabase* db = drawing();
  std::size_t bytes = 0;
  for (auto _ : state) bytes = odDbSaveDxf(db).size();
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetItemsProcessed(state.iterations() * 2 * kPairs);
  state.SetLabel("peer BM_EzdxfWriteDxf");
}
BENCHMARK(BM_SaveDxf)->Unit(benchmark::kMillisecond);

const char* const kEzdxfScript = R"(
import sys, time, ezdxf
t = time.perf_counter()
doc = ezdxf.new('R2000')
msp = doc.modelspace()
for i in range(%d):
    x = i * 0.5
    msp.add_line((x, 0), (x, 10))
    msp.add_lwpolyline([(x, 20, 0, 0, 0.5), (x + 0.25, 20), (x + 0.25, 30), (x, 30)], format='xyseb', close=True)
doc.saveas(sys.argv[1])
print(time.perf_counter() - t)
)";

void BM_EzdxfWriteDxf(benchmark::State& state) {
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) {
    state.SkipWithError("python3-ezdxf is not installed");
    return;
  }
  std::string dir = "/tmp/orva_bench_drawing_file_" + std::to_string(::getpid());
  std::string script = dir + ".py", out = dir + ".dxf";
  if (FILE* f = std::fopen(script.c_str(), "w")) {
    std::fprintf(f, kEzdxfScript, kPairs);
    std::fclose(f);
  }
  for (auto _ : state) {
    std::string cmd = "/usr/bin/python3 " + script + " " + out;
    FILE* p = ::popen(cmd.c_str(), "r");
    double seconds = 0;
    if (!p || std::fscanf(p, "%lf", &seconds) != 1) {
      if (p) ::pclose(p);
      state.SkipWithError("ezdxf run failed");
      break;
    }
    ::pclose(p);
    state.SetIterationTime(seconds);
  }
  std::remove(script.c_str());
  std::remove(out.c_str());
  state.SetItemsProcessed(state.iterations() * 2 * kPairs);
}
BENCHMARK(BM_EzdxfWriteDxf)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
}  // namespace
