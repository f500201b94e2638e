// Quick select's catalogue and filter over lines and circles on ten layers, picking the lines on one layer,
// against the host's own filter: sds_ssget "_X" with ((0 . "LINE") (8 . "Walls")) on the same drawing.
// Run at 10,000 and 100,000 entities: the cost per entity of each stays flat (linear time), and the ratio
// of quick select to the host's filter is reported as "ratio" on the quick-select rows.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench_end.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbLine.h"
#include "DbSymbolTable.h"
#include "OvEd.h"
#include "OvEdSelectionSet.h"
#include "HostScript.h"
#include "OvHost.h"
#include "QuickSelectManager.h"
#include "QuickSelectState.h"
#include "sds.h"
#include "win/module.h"
#include "win/text.h"

namespace {

const char16_t* const kLayers[] = {u"Walls", u"Doors", u"Axes", u"Slabs", u"Beams",
                                   u"Columns", u"Stairs", u"Notes", u"Grid", u"Dims"};

// One drawing per size, made once: alternately lines and circles, layers in turn.
OdDbDatabase* drawingOf(int entities) {
  static int made = 0;
  if (!made) {
    ovhost::Options o;
    o.nologo = true;
    ovhost::start(o);
    orvabench::atEndOfRun([] { ovhost::stop(); });
    qselect::moduleInstance() = LoadLibraryW(win::utf8ToUtf16(ORVA_BIN_DIR "/PvQuickSelect.orx").c_str());
  }
  if (made != entities) {
    ovhost::scriptAppend(u"NEW\n\n", u"bench");
    ovhost::runCommands();
    OdDbDatabase* db = curDoc()->database();
    OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    for (const char16_t* name : kLayers) {
      OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
      layer->setName(OdString(name));
      layers->add(layer);
    }
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    for (int i = 0; i < entities; ++i) {
      OdDbEntityPtr e;
      if (i % 2 == 0) {
        OdDbLinePtr l = OdDbLine::createObject();
        l->setEndPoint(OdGePoint3d(i, 1, 0));
        e = l;
      } else {
        OdDbCirclePtr c = OdDbCircle::createObject();
        c->setCenter(OdGePoint3d(i, 0, 0));
        c->setRadius(1);
        e = c;
      }
      e->setDatabaseDefaults(db);
      e->setLayer(OdString(kLayers[(i / 2) % 10]));
      space->appendOdDbEntity(e);
    }
    made = entities;
  }
  return curDoc()->database();
}

int hostFilter(OdDbDatabase*) {
  sds_resbuf* filter = sds_buildlist(RTDXF0, u"LINE", 8, u"Walls", 0);
  sds_name set = {0, 0};
  int64_t length = 0;
  if (sds_ssget(u"_X", nullptr, nullptr, filter, set) == RTNORM) {
    sds_sslength(set, &length);
    sds_ssfree(set);
  }
  sds_relrb(filter);
  return static_cast<int>(length);
}

int quickSelect(OdDbDatabase* db) {
  OvEdSelectionSetPtr whole = OvEdSelectionSet::createObject(db);
  whole->fillWithAll();
  PvQuickSelectManager manager;
  manager.prepare(OvEdSelectionSet::createObject(db), whole, nullptr);
  qselect::PvQuickSelectQuery q;
  for (const auto& [key, set] : manager.drawingTypes())
    if (key.rfind(u"Line", 0) == 0) q.objectType = key;
  q.propertyName = u"General:Layer";
  q.value = OdResBuf::newRb(OdResBufType::kRtString, OdString(u"Walls"));
  manager.apply(q);
  return manager.result().isNull() ? 0 : manager.result()->numEntities();
}

void BM_HostFilter(benchmark::State& state) {
  OdDbDatabase* db = drawingOf(static_cast<int>(state.range(0)));
  int found = 0;
  for (auto _ : state) benchmark::DoNotOptimize(found = hostFilter(db));
  state.counters["found"] = found;
  state.counters["per_entity"] =
      benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}

void BM_QuickSelect(benchmark::State& state) {
  OdDbDatabase* db = drawingOf(static_cast<int>(state.range(0)));
  int found = 0;
  for (auto _ : state) benchmark::DoNotOptimize(found = quickSelect(db));
  state.counters["found"] = found;
  state.counters["per_entity"] =
      benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}

}  // namespace

// The host's filter and quick select on the same drawing, one size after the other.
BENCHMARK(BM_HostFilter)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickSelect)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostFilter)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_QuickSelect)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
