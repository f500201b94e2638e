// Reloading an external reference of 100,000 lines against opening that drawing: a reload reads the file
// the same way and adds only the dependent records, so its peer is the kit's own OPEN of the drawing
// (odDbReadFile); scripts/bench.sh prints the ratio (expected within 1.5). BM_UnloadReloadHistory counts
// the memory 20 unload and reload steps of that reference leave held by the undo history.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../bench_drawing.h"
#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbSymbolTable.h"
#include "DbXRefMan.h"

namespace {
constexpr int kLines = 100000;

// A drawing of that many lines, written once per count.
const std::string& planFile(int lines = kLines) {
  static std::map<int, std::string>* const written = [] {
    auto* files = new std::map<int, std::string>();  // its own: the statics are gone when exit handlers run
    std::atexit([] {
      for (const auto& f : *written) std::remove(f.second.c_str());
    });
    return files;
  }();
  auto found = written->find(lines);
  if (found != written->end()) return found->second;
  std::string p = "/tmp/orva_bench_xref_" + std::to_string(::getpid()) + "_plan" + std::to_string(lines) + ".dwg";
  OdDbDatabasePtr plan = OdDbDatabase::create();
  OdDbBlockTableRecordPtr ms = plan->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  for (int i = 0; i < lines; ++i) orvabench::appendLine(plan, ms, i * 0.5);
  ms.release();
  odDbWriteFile(plan, OdString(p.c_str()));
  return written->emplace(lines, p).first->second;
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
// The process's resident memory in kB, from /proc/self/status.
double residentKb() {
  std::ifstream status("/proc/self/status");
  std::string word;
  while (status >> word)
    if (word == "VmRSS:") {
      double kb = 0;
      status >> kb;
      return kb;
    }
  return 0;
}

void BM_UnloadReloadHistory(benchmark::State& state) {
  constexpr int kCycles = 20;
  const std::string& file = planFile(10 * kLines);  // about 10 MB
  for (auto _ : state) {
    OdDbDatabasePtr sheet = OdDbDatabase::create();
    OdDbBlockTableRecordPtr block = OdDbXRefManExt::addNewXRefDefBlock(sheet, OdString(file.c_str()),
                                                                       OdString(u"plan"), false);
    if (OdDbXRefMan::load(block) != eOk) {
      state.SkipWithError("the reference does not load");
      return;
    }
    const OdDbObjectId id = block->objectId();
    block.release();
    const double before = residentKb();
    for (int i = 0; i < kCycles; ++i)
      for (bool unload : {true, false}) {
        sheet->startUndoRecord();
        OdDbBlockTableRecordPtr r = id.safeOpenObject(OdDb::kForWrite);
        if (unload) OdDbXRefMan::unload(r);
        else OdDbXRefMan::load(r);
      }
    state.counters["held_MB"] = (residentKb() - before) / 1024.0;
  }
  std::error_code error;
  state.counters["file_MB"] = double(std::filesystem::file_size(file, error)) / (1024.0 * 1024.0);
}

// A drawing of a few lines on ten layers of its own: each reference to it brings ten dependent layers.
const std::string& layeredPlan() {
  static const std::string path = [] {
    std::string p = "/tmp/orva_bench_xref_" + std::to_string(::getpid()) + "_layered.dwg";
    OdDbDatabasePtr plan = OdDbDatabase::create();
    OdDbSymbolTablePtr layers = plan->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    for (int i = 0; i < 10; ++i) {
      OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
      layer->setName(OdString(("L" + std::to_string(i)).c_str()));
      layers->add(layer);
    }
    layers.release();
    OdDbBlockTableRecordPtr ms = plan->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    for (int i = 0; i < 10; ++i) orvabench::appendLine(plan, ms, i * 0.5);
    ms.release();
    odDbWriteFile(plan, OdString(p.c_str()));
    std::atexit([] { std::remove(("/tmp/orva_bench_xref_" + std::to_string(::getpid()) + "_layered.dwg").c_str()); });
    return p;
  }();
  return path;
}

// REDO of one step binding state.range(0) references, each with its dependent records: the records left of
// the references taken away are found in one walk of the tables, not one per reference: about 4x from 50 to
// 200 (a walk per reference made it 16x: 3.1 s at 800 references, debug).
void BM_RedoOfABindOfManyReferences(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    OdDbDatabasePtr sheet = OdDbDatabase::create();
    std::vector<OdDbObjectId> ids;
    for (int i = 0; i < count; ++i) {
      OdDbBlockTableRecordPtr block = OdDbXRefManExt::addNewXRefDefBlock(
          sheet, OdString(layeredPlan().c_str()), OdString(("p" + std::to_string(i)).c_str()), false);
      if (OdDbXRefMan::load(block) != eOk) {
        state.SkipWithError("the reference does not load");
        return;
      }
      ids.push_back(block->objectId());
    }
    sheet->startUndoRecord();
    for (const OdDbObjectId& id : ids) {
      OdDbBlockTableRecordPtr r = id.safeOpenObject(OdDb::kForWrite);
      OdDbXRefMan::bind(r);
    }
    sheet->undo();
    state.ResumeTiming();
    sheet->redo();
    state.PauseTiming();
    sheet = nullptr;
    state.ResumeTiming();
  }
}
// A sheet of that many references to the layered plan, each loaded and placed once in the model space.
OdDbDatabasePtr sheetOfReferences(int count, std::vector<OdDbObjectId>& ids) {
  OdDbDatabasePtr sheet = OdDbDatabase::create();
  OdDbBlockTableRecordPtr ms = sheet->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  for (int i = 0; i < count; ++i) {
    OdDbBlockTableRecordPtr block = OdDbXRefManExt::addNewXRefDefBlock(
        sheet, OdString(layeredPlan().c_str()), OdString(("p" + std::to_string(i)).c_str()), false);
    if (OdDbXRefMan::load(block) != eOk) return OdDbDatabasePtr();
    OdDbBlockReferencePtr insert = OdDbBlockReference::createObject();
    insert->setBlockTableRecord(block->objectId());
    insert->setPosition(OdGePoint3d(i * 20.0, 0, 0));
    ms->appendOdDbEntity(insert);
    ids.push_back(block->objectId());
  }
  return sheet;
}

// BIND or DETACH of every reference in one step, as the commands run them one after another: each one's
// work must not grow with the references before it (about 4x from 200 to 800; a walk of the drawing or of
// its tables per reference made BIND 46 s and DETACH 2.9 s at 800, debug).
template <bool kBind>
void BM_AllReferencesInOneStep(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<OdDbObjectId> ids;
    OdDbDatabasePtr sheet = sheetOfReferences(count, ids);
    if (sheet.isNull()) {
      state.SkipWithError("a reference does not load");
      return;
    }
    sheet->startUndoRecord();
    state.ResumeTiming();
    for (const OdDbObjectId& id : ids) {
      OdDbBlockTableRecordPtr r = id.safeOpenObject(OdDb::kForWrite);
      if (kBind) OdDbXRefMan::bind(r);
      else OdDbXRefMan::detach(r);
    }
    state.PauseTiming();
    sheet = nullptr;
    state.ResumeTiming();
  }
}
void BM_BindAllReferences(benchmark::State& state) { BM_AllReferencesInOneStep<true>(state); }
void BM_DetachAllReferences(benchmark::State& state) { BM_AllReferencesInOneStep<false>(state); }

// What the reference manager asks of each reference when it refreshes its list: whether the drawing
// places it.
void BM_PlacementsOfEveryReference(benchmark::State& state) {
  std::vector<OdDbObjectId> ids;
  OdDbDatabasePtr sheet = sheetOfReferences(static_cast<int>(state.range(0)), ids);
  if (sheet.isNull()) {
    state.SkipWithError("a reference does not load");
    return;
  }
  for (auto _ : state) {
    std::size_t placed = 0;
    for (const OdDbObjectId& id : ids) {
      OdDbBlockTableRecordPtr r = id.safeOpenObject();
      OdDbObjectIdArray inserts;
      r->getBlockReferenceIds(inserts);
      placed += inserts.size();
    }
    benchmark::DoNotOptimize(placed);
  }
}
}  // namespace

BENCHMARK(BM_OpenDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReloadReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnloadReloadHistory)->Unit(benchmark::kMillisecond)->Iterations(1);
// Few iterations: binding the references, set up untimed, takes far longer than the redo.
BENCHMARK(BM_RedoOfABindOfManyReferences)->Arg(50)->Arg(200)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BindAllReferences)->Arg(50)->Arg(200)->Arg(800)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DetachAllReferences)->Arg(50)->Arg(200)->Arg(800)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlacementsOfEveryReference)->Arg(50)->Arg(200)->Arg(800)->Iterations(1)->Unit(benchmark::kMillisecond);
