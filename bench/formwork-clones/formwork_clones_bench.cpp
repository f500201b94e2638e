// COPY of 100,000 lines with the formwork plug-in loaded, whose editor reactor lists every clone of the
// running command, against the same copy in the host without it: the list should cost a small part of
// the copy itself.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench_end.h"
#include "DbBlockTableRecord.h"
#include "DbIdMapping.h"
#include "DbLine.h"
#include "EdCommandStack.h"
#include "OvEd.h"
#include "OvHost.h"
#include "RxDynamicLinker.h"
#include "win/text.h"

namespace {

constexpr int kLines = 100000;
const OdString kPlugin(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoFormwork.orx").c_str());

struct Drawing {
  Drawing() {
    ovhost::Options o;
    o.nologo = true;
    ovhost::start(o);
    orvabench::atEndOfRun([] { ovhost::stop(); });
    OdDbDatabase* db = curDoc()->database();
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    for (int i = 0; i < kLines; ++i) {
      OdDbLinePtr line = OdDbLine::createObject();
      line->setStartPoint(OdGePoint3d(i, 0, 0));
      line->setEndPoint(OdGePoint3d(i, 1, 0));
      ids.append(space->appendOdDbEntity(line.get()));
    }
    odedRegCmds()->addCommand(u"FORMWORK_BENCH", u"BENCHCOPY", u"BENCHCOPY", 0, [](OdEdCommandContext*) {
      OdDbDatabase* d = curDoc()->database();
      OdDbIdMappingPtr map = OdDbIdMapping::createObject();
      d->deepCloneObjects(instance().ids, d->getModelSpaceId(), *map);
    });
  }
  static Drawing& instance() {
    static Drawing d;
    return d;
  }
  OdDbObjectIdArray ids;
};

// One COPY as a command (so that its end reaches the editor reactors); the copies go again untimed.
void copyOnce(benchmark::State& state) {
  ovhost::runCommand(u"BENCHCOPY");
  state.PauseTiming();
  ovhost::runCommand(u"U");
  state.ResumeTiming();
}

void BM_CopyInTheHost(benchmark::State& state) {
  Drawing::instance();
  for (auto _ : state) copyOnce(state);
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_CopyInTheHost)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CopyWithTheFormworkPlugin(benchmark::State& state) {
  Drawing::instance();
  static const bool loaded = [] {
    const bool in = !odrxDynamicLinker()->loadModule(kPlugin, false).isNull();
    // Unloaded before the host stops, as the host unloads the modules it started with.
    orvabench::atEndOfRun([] { odrxDynamicLinker()->unloadModule(kPlugin); });
    return in;
  }();
  if (!loaded) state.SkipWithError("PvReoFormwork.orx did not load");
  state.SetLabel("peer BM_CopyInTheHost");
  for (auto _ : state) copyOnce(state);
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_CopyWithTheFormworkPlugin)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
