// The cost of one small drawing: each seed drawing of the kit's drawing-file and DXF fuzz targets is read,
// saved and read again, as those targets do with every input (a file that is refused costs its refusal).
// The solids' texts are the same every time, so after the first pass their checks are remembered:
// BM_NewSolidText times what a solid text not seen before costs (its trial by the checking program).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Db3dSolid.h"
#include "DbFile.h"
#include "DbMemoryFiler.h"

namespace {

std::vector<char> bytesOf(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void drawingCycle(benchmark::State& state, const std::vector<char>& file) {
  const auto* data = reinterpret_cast<const OdUInt8*>(file.data());
  for (auto _ : state) {
    try {
      OdDbDatabasePtr db = odDbLoadDrawing(data, file.size());
      std::vector<OdUInt8> again = odDbSaveDrawing(db);
      benchmark::DoNotOptimize(odDbLoadDrawing(again.data(), again.size()).get());
    } catch (const OdError&) {
    }
  }
  state.SetItemsProcessed(state.iterations());
}

void dxfCycle(benchmark::State& state, const std::vector<char>& file) {
  for (auto _ : state) {
    try {
      OdDbDatabasePtr db = odDbLoadDxf(file.data(), file.size());
      std::string again = odDbSaveDxf(db);
      benchmark::DoNotOptimize(odDbLoadDxf(again.data(), again.size()).get());
    } catch (const OdError&) {
    }
  }
  state.SetItemsProcessed(state.iterations());
}

// One benchmark per seed drawing (the fuzz bodies without a container are left out).
const bool kRegistered = [] {
  const std::filesystem::path corpus = std::filesystem::path(ORVA_SOURCE_DIR) / "outside/kit/fuzz/corpus";
  for (const char* dir : {"dwg_read", "dxf_read"}) {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(corpus / dir)) {
      const std::string ext = e.path().extension().string();
      if (ext == ".dwg" || ext == ".dxf") files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& p : files) {
      std::vector<char> file = bytesOf(p);
      const bool dxf = p.extension() == ".dxf";
      benchmark::RegisterBenchmark(("BM_ReadSaveReread/" + p.filename().string()).c_str(),
                                   [file, dxf](benchmark::State& s) { dxf ? dxfCycle(s, file) : drawingCycle(s, file); })
          ->Unit(benchmark::kMicrosecond);
    }
  }
  return true;
}();

// A box of a size not used before, written as a drawing file writes it and read back: its text is new, so
// the reading waits for its trial.
void BM_NewSolidText(benchmark::State& state) {
  double size = 1.0;
  for (auto _ : state) {
    state.PauseTiming();
    OdDb3dSolidPtr box = OdDb3dSolid::createObject();
    box->createBox(size, 2.0, 3.0);
    size += 1.0 / 1024;
    OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
    f->setFilerType(OdDb::kFileFiler);
    box->dwgOutFields(f);
    f->rewind();
    OdDb3dSolidPtr back = OdDb3dSolid::createObject();
    state.ResumeTiming();
    if (back->dwgInFields(f) != eOk) {
      state.SkipWithError("the box was refused");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NewSolidText)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
