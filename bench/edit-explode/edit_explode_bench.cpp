// The drawing explode of a drawing of bar descriptions and row dimensions (half each; 1,000 and 10,000
// objects), against the host's EXPLODE of the same entities (all of model space selected). The figure is
// the ratio of BM_DrawingExplode to BM_HostExplode at the same size: both explode each object once and
// append its pieces; the drawing explode adds one walk of model space to sort the objects and appends each
// piece through the space by name. Two sizes, since the host's EXPLODE has grown faster than the count:
// on the optimized build (a busy machine) 36 ms against 121 ms at 1,000 objects, 0.33 s against 23 s at
// 10,000. That was while each erased row dimension read the whole selection and each selection was made
// by scanning itself per object; since, the host's EXPLODE of 10,000 objects takes 0.13-0.16 s (optimized).
// MOVE, ERASE and a selection set asked entity by entity are measured on the same objects at two sizes
// (optimized, busy machine): MOVE 19 ms at 2,500 and 56 ms at 10,000 (292 ms and 19.7 s while the
// objects copied the selection), ERASE 12 and 51 ms, the set 8 ms at 10,000 and 34-39 ms at 40,000 (66 ms
// and 907 ms while each call searched the set).
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "EditCommands.h"
#include "HostScript.h"
#include "OvEd.h"
#include "sds.h"
#include "YlShBarDescription.h"
#include "YlShBarRowDimension.h"
#include "bench_host.h"

namespace {

OdDbDatabase* host() {
  static OdDbDatabase* db = [] {
    OdDbDatabase* made = orvabench::startHostWithBarModules(ORVA_BIN_DIR);
    orvabench::loadKitModules(ORVA_BIN_DIR, {"/PvReoCutView.orx", "/PvReoDescription.orx", "/PvReoEdit.orx"});
    return made;
  }();
  return db;
}

// Model space emptied and filled with `count` objects again, half descriptions, half row dimensions.
void fill(OdDbDatabase* db, int count) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbObjectPtr object = it->objectId().openObject(OdDb::kForWrite);
    if (!object.isNull()) object->erase();
  }
  for (int i = 0; i < count / 2; ++i) {
    const OdGePoint3d at(100.0 * (i % 100), 100.0 * (i / 100), 0);
    YlShBarDescriptionPtr d(
        new YlShBarDescription(at, at + OdGeVector3d(30, -40, 0), 1, OdDbObjectId(), u"12", nullptr, true),
        kOdRxObjAttach);
    d->setDatabaseDefaults(db);
    space->appendOdDbEntity(d.get());
  }
  for (int i = count / 2; i < count; ++i) {
    YlShBarRowDimensionPtr r = YlShBarRowDimension::createObject();
    r->setDatabaseDefaults(db);
    space->appendOdDbEntity(r.get());
  }
}

void BM_DrawingExplode(benchmark::State& state) {
  OdDbDatabase* db = host();
  for (auto _ : state) {
    state.PauseTiming();
    fill(db, static_cast<int>(state.range(0)));
    state.ResumeTiming();
    const ExplodeCounts counts = ExplodeDrawing();
    benchmark::DoNotOptimize(counts.pieces);
    if (counts.pieces == 0) state.SkipWithError("the drawing explode made no pieces");
  }
  state.SetLabel("peer BM_HostExplode");
}
BENCHMARK(BM_DrawingExplode)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(1000)->Arg(10000);

// A host command on the filled model space, its answers queued first.
void hostEdit(benchmark::State& state, const std::u16string& command, const std::u16string& answers) {
  OdDbDatabase* db = host();
  for (auto _ : state) {
    state.PauseTiming();
    fill(db, static_cast<int>(state.range(0)));
    ovhost::scriptClear();
    ovhost::scriptAppend(answers);
    state.ResumeTiming();
    benchmark::DoNotOptimize(ovhost::runCommand(command));
  }
}

void BM_HostExplode(benchmark::State& state) { hostEdit(state, u"EXPLODE", u"ALL\n\n"); }
BENCHMARK(BM_HostExplode)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(1000)->Arg(10000);

// MOVE and ERASE of the same objects (all of model space): each object told of the transform or erase
// asks whether the selection holds it or what it is linked to. Two sizes a factor 4 apart: the time is to
// grow linearly (while each object read the whole selection, it grew with the square).
void BM_HostMove(benchmark::State& state) { hostEdit(state, u"MOVE", u"ALL\n\n0,0\n10,5\n"); }
BENCHMARK(BM_HostMove)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(2500)->Arg(10000);
void BM_HostErase(benchmark::State& state) { hostEdit(state, u"ERASE", u"ALL\n\n"); }
BENCHMARK(BM_HostErase)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(2500)->Arg(10000);

// A selection set built, asked and emptied one entity at a time (sds_ssadd, sds_ssmemb, sds_ssdel from the
// first entry on), as a plug-in sorting a selection does; linear in the count, as above.
void BM_HostSetOneByOne(benchmark::State& state) {
  OdDbDatabase* db = host();
  for (auto _ : state) {
    state.PauseTiming();
    fill(db, static_cast<int>(state.range(0)));
    std::vector<std::array<int64_t, 2>> names;
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      sds_name n;
      if (ovdbGetSdsName(n, it->objectId()) == eOk) names.push_back({n[0], n[1]});
    }
    state.ResumeTiming();
    sds_name set, same;
    sds_ssadd(nullptr, nullptr, set);
    for (auto& n : names) sds_ssadd(n.data(), set, same);
    int64_t members = 0;
    for (auto& n : names) members += sds_ssmemb(n.data(), set) == RTNORM;
    for (auto& n : names) sds_ssdel(n.data(), set);
    sds_ssfree(set);
    if (members != int64_t(names.size())) state.SkipWithError("the set lost entities");
  }
}
BENCHMARK(BM_HostSetOneByOne)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(10000)->Arg(40000);

}  // namespace
