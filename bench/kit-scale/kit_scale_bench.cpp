// How the kit's costs grow with the drawing: appending lines to model space (all at once, and one per
// command with undo recording), writing and reading DXF, saving and opening the drawing file, each for
// 100,000 and 400,000 entities, and the memory an open drawing of 1,000,000 lines takes. The peers are
// ezdxf (Debian's python3-ezdxf) doing the same work on the same data, timed inside its own process
// (interpreter start and imports excluded), and for the DXF read also dxflib, a C++ callback reader. Each kit
// benchmark names its peer in its label (the dxflib one names the kit's read);
// scripts/bench.sh prints the ratios.
//
// The kit's figures are its steady cost: each benchmark runs its work once before timing it, and the
// process keeps the memory it frees (no trimming, no separate mappings), so that what is timed is the
// kit's work and not the system handing out fresh pages (which costs tens of microseconds a page on some
// virtual machines). The memory benchmark measures a fresh process.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#ifdef ORVA_HAVE_DXFLIB
#include <dl_creationadapter.h>
#include <dl_dxf.h>
#endif

#include "../bench_drawing.h"
#include "DbDictionary.h"
#include "DbFile.h"
#include "DbXrecord.h"

namespace {

constexpr int kSmall = 100000, kLarge = 400000, kMemoryLines = 1000000;

std::string scratch(const std::string& name) {
  return "/tmp/orva_bench_kit_scale_" + std::to_string(::getpid()) + "_" + name;
}

// Lines only, or lines and four-vertex polylines in turn: n entities in all.
OdDbDatabasePtr makeDrawing(int n, bool polylines) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  for (int i = 0; i < n; ++i) {
    double x = (polylines ? i / 2 : i) * 0.5;
    if (polylines && (i & 1)) orvabench::appendPolyline(db, ms, x);
    else orvabench::appendLine(db, ms, x);
  }
  return db;
}

// One drawing of lines and polylines per size, made once.
OdDbDatabase* mixedDrawing(int n) {
  static std::map<int, OdDbDatabasePtr> made;
  OdDbDatabasePtr& db = made[n];
  if (db.isNull()) db = makeDrawing(n, true);
  return db.get();
}

// ---- ezdxf, in its own process: the script prints the seconds its timed part took.

bool haveEzdxf() {
  static const bool have = std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0;
  return have;
}

const char* const kEzdxfPrelude = R"(
import sys, time, ezdxf
n = int(sys.argv[1])
def build(doc, lines_only):
    msp = doc.modelspace()
    for i in range(n):
        if lines_only:
            msp.add_line((i * 0.5, 0), (i * 0.5, 10))
        elif i % 2:
            x = (i // 2) * 0.5
            msp.add_lwpolyline([(x, 20, 0, 0, 0.5), (x + 0.25, 20), (x + 0.25, 30), (x, 30)], format='xyseb', close=True)
        else:
            x = (i // 2) * 0.5
            msp.add_line((x, 0), (x, 10))
)";

// What each peer times: building model space, saveas, readfile.
const std::map<std::string, std::string> kEzdxfWork = {
    {"append", "t = time.perf_counter()\ndoc = ezdxf.new()\nbuild(doc, True)\nprint(time.perf_counter() - t)\n"},
    {"save", "doc = ezdxf.new()\nbuild(doc, False)\nt = time.perf_counter()\ndoc.saveas(sys.argv[2])\n"
             "print(time.perf_counter() - t)\n"},
    {"read", "t = time.perf_counter()\ndoc = ezdxf.readfile(sys.argv[2])\nprint(time.perf_counter() - t)\n"},
};

// Runs one ezdxf job; answers its seconds, or a negative number when it failed.
double runEzdxf(const std::string& work, int n, const std::string& file) {
  std::string script = scratch(work + ".py");
  if (FILE* f = std::fopen(script.c_str(), "w")) {
    std::fputs(kEzdxfPrelude, f);
    std::fputs(kEzdxfWork.at(work).c_str(), f);
    std::fclose(f);
  }
  std::string cmd = "/usr/bin/python3 " + script + " " + std::to_string(n) + " " + file;
  FILE* p = ::popen(cmd.c_str(), "r");
  double seconds = -1;
  if (p) {
    if (std::fscanf(p, "%lf", &seconds) != 1) seconds = -1;
    ::pclose(p);
  }
  std::remove(script.c_str());
  return seconds;
}

// ezdxf's DXF of n lines and polylines, written once per size.
const std::string& ezdxfFile(int n) {
  static std::map<int, std::string> files;
  std::string& file = files[n];
  if (file.empty()) {
    file = scratch("ezdxf_" + std::to_string(n) + ".dxf");
    if (runEzdxf("save", n, file) < 0) file.clear();
  }
  return file;
}

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void peerBenchmark(benchmark::State& state, const std::string& work) {
  int n = static_cast<int>(state.range(0));
  if (!haveEzdxf()) {
    state.SkipWithError("python3-ezdxf is not installed");
    return;
  }
  std::string file = work == "read" ? ezdxfFile(n) : scratch("out.dxf");
  for (auto _ : state) {
    double seconds = file.empty() ? -1 : runEzdxf(work, n, file);
    if (seconds < 0) {
      state.SkipWithError("ezdxf run failed");
      break;
    }
    state.SetIterationTime(seconds);
  }
  if (work != "read") std::remove(file.c_str());
  state.SetItemsProcessed(state.iterations() * n);
}

// ---- the kit

void appendLines(OdDbDatabase* db, int n) {
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  for (int i = 0; i < n; ++i) orvabench::appendLine(db, ms, i * 0.5);
}

void BM_AppendLines(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  appendLines(OdDbDatabase::create(), n);
  for (auto _ : state) {
    state.PauseTiming();
    OdDbDatabasePtr db = OdDbDatabase::create();
    state.ResumeTiming();
    appendLines(db, n);
    state.PauseTiming();
    db.release();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetLabel("peer BM_EzdxfAppendLines");
}
void BM_EzdxfAppendLines(benchmark::State& state) { peerBenchmark(state, "append"); }

// One command: an undo group that opens model space and appends a line. Its cost must not grow with the
// drawing (the undo recorder keeps model space's entity list without filing it).
void BM_AppendPerCommand(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  static std::map<int, OdDbDatabasePtr> made;
  OdDbDatabasePtr& db = made[n];
  if (db.isNull()) db = makeDrawing(n, false);
  double x = 0;
  for (auto _ : state) {
    db->startUndoRecord();
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    orvabench::appendLine(db, ms, x -= 0.5);
  }
  state.SetItemsProcessed(state.iterations());
}

// Every entity of model space opened for write in turn and given a colour, in one undo group when the
// second argument is 1: the cost per entity must not grow with the drawing.
void BM_OpenEachForWrite(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  const bool undo = state.range(1) != 0;
  OdDbDatabasePtr db = makeDrawing(n, false);
  std::vector<OdDbObjectId> ids;
  {
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step()) ids.push_back(it->objectId());
  }
  OdUInt16 color = 1;
  for (auto _ : state) {
    if (undo) db->startUndoRecord();
    for (const OdDbObjectId& id : ids) {
      OdDbEntityPtr e = id.safeOpenObject(OdDb::kForWrite);
      e->setColorIndex(color);
    }
    color = color % 200 + 1;
  }
  state.SetItemsProcessed(state.iterations() * n);
}

// Every entry of a dictionary renamed, then looked up by its new name (what renumbering every mark of a
// drawing does), at 10,000 and 100,000 entries: the cost per entry must not grow with the dictionary.
void BM_RenameEveryEntry(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbDictionaryPtr dict = OdDbDictionary::createObject();
  OdDbDictionaryPtr(db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite))->setAt(OdString(u"BENCH"), dict);
  for (int i = 0; i < n; ++i) dict->setAt(OdString(std::to_string(i).c_str()), OdDbXrecord::createObject());
  int round = 0;
  for (auto _ : state) {
    const std::string from = round % 2 ? "r" : "", to = round % 2 ? "" : "r";
    for (int i = 0; i < n; ++i) {
      dict->setName(OdString((from + std::to_string(i)).c_str()), OdString((to + std::to_string(i)).c_str()));
      benchmark::DoNotOptimize(dict->getAt(OdString((to + std::to_string(i)).c_str())));
    }
    ++round;
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_SaveDxf(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  OdDbDatabase* db = mixedDrawing(n);
  std::size_t bytes = odDbSaveDxf(db).size();
  for (auto _ : state) bytes = odDbSaveDxf(db).size();
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetItemsProcessed(state.iterations() * n);
  state.SetLabel("peer BM_EzdxfSaveDxf");
}
void BM_EzdxfSaveDxf(benchmark::State& state) { peerBenchmark(state, "save"); }

void BM_LoadEzdxfDxf(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  if (!haveEzdxf() || ezdxfFile(n).empty()) {
    state.SkipWithError("python3-ezdxf is not installed");
    return;
  }
  std::string text = readText(ezdxfFile(n));
  OdDbDxfReadCounts counts;
  OdDbFileReadOptions options;
  options.dxfCounts = &counts;
  odDbLoadDxf(text.data(), text.size(), options).release();
  for (auto _ : state) {
    OdDbDatabasePtr db = odDbLoadDxf(text.data(), text.size(), options);
    state.PauseTiming();
    db.release();
    state.ResumeTiming();
  }
  if (counts.understood != n) state.SkipWithError("not every entity was read");
  state.SetItemsProcessed(state.iterations() * n);
  state.SetLabel("peer BM_EzdxfReadDxf");
}
void BM_EzdxfReadDxf(benchmark::State& state) { peerBenchmark(state, "read"); }

#ifdef ORVA_HAVE_DXFLIB
// dxflib's callback reader, told only of what it read (the entities counted, nothing kept).
struct DxflibCounter : DL_CreationAdapter {
  long entities = 0;
  void addLine(const DL_LineData&) override { ++entities; }
  void addPolyline(const DL_PolylineData&) override { ++entities; }
};
#endif

// The same DXF read by dxflib (Debian's libdxflib-dev), a C++ reader that hands each entity to callbacks
// and builds no drawing. Its peer is the kit's read of that file, so the ratio printed is the kit's time
// over dxflib's: at most 0.5 when the kit reads twice as many entities a second.
void BM_DxflibReadDxf(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
#ifdef ORVA_HAVE_DXFLIB
  if (!haveEzdxf() || ezdxfFile(n).empty()) {
    state.SkipWithError("python3-ezdxf is not installed");
    return;
  }
  const std::string& file = ezdxfFile(n);
  long entities = 0;
  for (auto _ : state) {
    DxflibCounter counter;
    DL_Dxf dxf;
    if (!dxf.in(file, &counter)) state.SkipWithError("dxflib did not read the file");
    entities = counter.entities;
  }
  if (entities != n) state.SkipWithError("dxflib did not read every entity");
  state.SetItemsProcessed(state.iterations() * n);
  state.SetLabel("peer BM_LoadEzdxfDxf");
#else
  state.SkipWithError("libdxflib-dev is not installed");
#endif
}

void BM_SaveDrawing(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  OdDbDatabase* db = mixedDrawing(n);
  std::size_t bytes = odDbSaveDrawing(db).size();
  for (auto _ : state) bytes = odDbSaveDrawing(db).size();
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_OpenDrawing(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  std::vector<OdUInt8> image = odDbSaveDrawing(mixedDrawing(n));
  odDbLoadDrawing(image.data(), image.size()).release();
  for (auto _ : state) {
    OdDbDatabasePtr db = odDbLoadDrawing(image.data(), image.size());
    state.PauseTiming();
    db.release();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

// ---- memory: a fresh process opens the drawing file, and tells its peak above what it had before.

long statusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  std::size_t len = std::strlen(field);
  while (std::getline(in, line))
    if (line.compare(0, len, field) == 0) return std::atol(line.c_str() + len + 1);
  return -1;
}

int measureOpen(const char* path) {
  OdDbDatabase::create().release();  // the kit's classes are registered: that is the empty program
  ::malloc_trim(0);
  long before = statusKb("VmRSS");
  OdDbDatabasePtr db = odDbReadFile(OdString(path));
  long peak = statusKb("VmHWM"), held = statusKb("VmRSS");
  std::printf("%ld %ld\n", (peak - before) * 1024, (held - before) * 1024);
  return db.isNull() ? 1 : 0;
}

void BM_OpenDrawingMemory(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  std::string file = scratch("lines.dwg");
  odDbWriteFile(makeDrawing(n, false), OdString(file.c_str()));
  ::malloc_trim(0);
  double peak = 0, held = 0;
  for (auto _ : state) {
    std::string cmd = "/proc/" + std::to_string(::getpid()) + "/exe --open-memory " + file;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p || std::fscanf(p, "%lf %lf", &peak, &held) != 2) {
      if (p) ::pclose(p);
      state.SkipWithError("the measuring process failed");
      break;
    }
    ::pclose(p);
    state.SetIterationTime(1.0);
  }
  std::remove(file.c_str());
  state.counters["peak_MB"] = peak / 1e6;
  state.counters["held_MB"] = held / 1e6;
  state.counters["bytes_per_line"] = held / n;
}

BENCHMARK(BM_AppendLines)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EzdxfAppendLines)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_AppendPerCommand)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenEachForWrite)->Args({10000, 0})->Args({kSmall, 0})->Args({10000, 1})->Args({kSmall, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenameEveryEntry)->Arg(10000)->Arg(kSmall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveDxf)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EzdxfSaveDxf)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_LoadEzdxfDxf)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EzdxfReadDxf)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_DxflibReadDxf)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveDrawing)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenDrawing)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenDrawingMemory)->Arg(kMemoryLines)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--open-memory") == 0) return measureOpen(argv[2]);
  ::mallopt(M_MMAP_MAX, 0);
  ::mallopt(M_TRIM_THRESHOLD, INT_MAX);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (int n : {kSmall, kLarge}) std::remove(scratch("ezdxf_" + std::to_string(n) + ".dxf").c_str());
  return 0;
}
