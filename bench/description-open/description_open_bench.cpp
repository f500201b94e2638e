// Opening a drawing of 10,000 bar descriptions (a mark bubble with an inner text, two outer masks, a node
// with a reference line and a bar range each) against opening a drawing of what each would be drawn with in
// plain kit entities: a circle and three texts. The figure is the ratio of BM_OpenDescriptions to
// BM_OpenKitEquivalents; opening the descriptions should cost at most three times the kit's entities.
#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench_end.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbFile.h"
#include "DbHostAppServices.h"
#include "DbText.h"
#include "OvHost.h"
#include "RxDynamicLinker.h"
#include "YlShBarDescription.h"
#include "win/text.h"

namespace {

constexpr int kDescriptions = 10000;

void startHost() {
  static const bool started = [] {
    ovhost::Options o;
    o.nologo = true;
    o.modules = {win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoFormwork.orx"),
                 win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoBar.orx")};
    if (!ovhost::start(o)) return false;
    // Stopped once the benchmarks have run, before any static goes.
    orvabench::atEndOfRun([] { ovhost::stop(); });
    // The program links the plug-ins, which let go of their neighbours only when the process ends.
    dlopen((std::string(ORVA_BIN_DIR) + "/PvReoBase.orx").c_str(), RTLD_NOW | RTLD_NODELETE);
    const OdString path(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoDescription.orx").c_str());
    return !odrxDynamicLinker()->loadModule(path, false).isNull();
  }();
  (void)started;
}

OdGePoint3d placeOf(int i) { return OdGePoint3d((i % 100) * 2.0, (i / 100) * 2.0, 0); }

std::vector<OdUInt8> descriptionDrawing() {
  startHost();
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  for (int i = 0; i < kDescriptions; ++i) {
    const OdGePoint3d at = placeOf(i);
    OdGePoint3dArray points;
    points.append(at + OdGeVector3d(0.5, -0.5, 0));
    OdArray<OdInt32> markers;
    markers.append(1);
    YlShBarDescriptionPtr d(new YlShBarDescription(at, points, markers, OdDbObjectId(), u"&N&P&D1", u"&A1", false),
                            kOdRxObjAttach);
    d->setDatabaseDefaults(db.get());
    d->addInnerText(u"12");
    d->appendNode(new YlShRefLineNode());
    d->appendRefLine(0, new YlShRefLine(at + OdGeVector3d(0.5, -0.5, 0), at + OdGeVector3d(1, -1, 0), 1));
    d->setFirstLastBar(0, 11);
    space->appendOdDbEntity(d.get());
  }
  space.release();
  return odDbSaveDrawing(db.get());
}

std::vector<OdUInt8> kitDrawing() {
  startHost();
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  auto text = [&](const OdGePoint3d& at, const char16_t* s) {
    OdDbTextPtr t = OdDbText::createObject();
    t->setDatabaseDefaults(db.get());
    t->setPosition(at);
    t->setHeight(0.25);
    t->setTextString(s);
    space->appendOdDbEntity(t);
  };
  for (int i = 0; i < kDescriptions; ++i) {
    const OdGePoint3d at = placeOf(i);
    OdDbCirclePtr c = OdDbCircle::createObject();
    c->setDatabaseDefaults(db.get());
    c->setCenter(at);
    c->setRadius(0.3);
    space->appendOdDbEntity(c);
    text(at, u"12");
    text(at + OdGeVector3d(0.4, 0, 0), u"12%%c12");
    text(at + OdGeVector3d(0.4, -0.3, 0), u"150");
  }
  space.release();
  return odDbSaveDrawing(db.get());
}

void open(benchmark::State& state, const std::vector<OdUInt8>& bytes) {
  for (auto _ : state) benchmark::DoNotOptimize(odDbLoadDrawing(bytes.data(), bytes.size()));
  state.counters["bytes"] = static_cast<double>(bytes.size());
  state.SetItemsProcessed(state.iterations() * kDescriptions);
}

void BM_OpenDescriptions(benchmark::State& state) {
  static const std::vector<OdUInt8> bytes = descriptionDrawing();
  open(state, bytes);
}
BENCHMARK(BM_OpenDescriptions)->Unit(benchmark::kMillisecond);

void BM_OpenKitEquivalents(benchmark::State& state) {
  static const std::vector<OdUInt8> bytes = kitDrawing();
  open(state, bytes);
  state.SetLabel("peer BM_OpenDescriptions");
}
BENCHMARK(BM_OpenKitEquivalents)->Unit(benchmark::kMillisecond);

}  // namespace
