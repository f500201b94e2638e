// Whether the drawing holds a description (DescriptionExists) and bar cuts (ModelSpaceHasCuts), over a
// model space of 100,000 lines with one bar description and one row cut last, against the kit's plain
// walk that opens each entity and tests its class. The figure is the ratio of BM_PlainWalk to each; the
// plug-in's walks should cost at most 1.5 times the plain one.
#include <benchmark/benchmark.h>

#include <string>

#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "DescriptionExports.h"
#include "RxDynamicLinker.h"
#include "YlRcBarCut.h"
#include "YlShBarDescription.h"
#include "CBubbleCreator.h"
#include "bench_host.h"

namespace {

constexpr int kLines = 100000;

OdDbDatabase* drawing() {
  static OdDbDatabase* db = [] {
    OdDbDatabase* d = orvabench::startHostWithBarModules(ORVA_BIN_DIR);
    for (const char* module : {"/PvReoCutView.orx", "/PvReoDescription.orx"})
      odrxDynamicLinker()->loadModule(OdString(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + module)), false);
    OdDbBlockTableRecordPtr space = d->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    for (int i = 0; i < kLines; ++i) {
      OdDbLinePtr line = OdDbLine::createObject();
      line->setStartPoint(OdGePoint3d(i, 0, 0));
      line->setEndPoint(OdGePoint3d(i, 1, 0));
      space->appendOdDbEntity(line.get());
    }
    space->appendOdDbEntity(YlShBarDescription::createObject().get());
    space->appendOdDbEntity(YlRcBarRowCut::createObject().get());
    return d;
  }();
  return db;
}

// The kit's walk: every entity opened for reading until one of the class turns up.
bool plainWalk(OdDbDatabase* db, OdRxClass* wanted) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(true, true); !it->done(); it->step()) {
    OdDbObjectPtr entity = it->objectId().openObject();
    if (!entity.isNull() && entity->isKindOf(wanted)) return true;
  }
  return false;
}

void BM_PlainWalk(benchmark::State& state) {
  OdDbDatabase* db = drawing();
  for (auto _ : state) benchmark::DoNotOptimize(plainWalk(db, YlShBarDescription::desc()));
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_PlainWalk)->Unit(benchmark::kMillisecond);

void BM_DescriptionExists(benchmark::State& state) {
  drawing();
  for (auto _ : state) {
    const uint8_t found = DescriptionExists();
    if (!found) state.SkipWithError("the description was not found");
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * kLines);
  state.SetLabel("peer BM_PlainWalk");
}
BENCHMARK(BM_DescriptionExists)->Unit(benchmark::kMillisecond);

void BM_ModelSpaceHasCuts(benchmark::State& state) {
  drawing();
  for (auto _ : state) {
    const int32_t found = ModelSpaceHasCuts(true, true);
    if (found != 1) state.SkipWithError("the row cut was not found");
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * kLines);
  state.SetLabel("peer BM_PlainWalk");
}
BENCHMARK(BM_ModelSpaceHasCuts)->Unit(benchmark::kMillisecond);

}  // namespace
