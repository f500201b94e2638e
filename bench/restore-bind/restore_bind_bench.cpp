// Restoring the bindings of a drawing of 100,000 entities (20,000 references in 500 formwork cuts,
// 40,000 bar cuts in 50 cut views, the rest lines) against one read-only walk of model space that opens
// every entity: the repair should cost at most ten times the walk, so that no phase grows with the
// square of the drawing. Measure it in the release build (scripts/bench.sh).
#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "OvEd.h"
#include "OvHost.h"
#include "TZBarEdit.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcCutView.h"
#include "YlRcFormworkCut.h"
#include "win/text.h"

namespace {

constexpr int kEntities = 100000, kReferences = 20000, kCuts = 500, kBarCuts = 40000, kViews = 50;

struct Drawing {
  Drawing() {
    ovhost::Options o;
    o.nologo = true;
    o.modules = {win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoFormwork.orx"),
                 win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoCutView.orx"),
                 win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoBar.orx")};
    ovhost::start(o);
    for (const char* module : {"/PvReoBase.orx", "/PvReoFormwork.orx", "/PvReoCutView.orx", "/PvReoBar.orx"})
      dlopen((std::string(ORVA_BIN_DIR) + module).c_str(), RTLD_NOW | RTLD_NODELETE);
    // The plug-ins' reactors go before the host's drawing at exit: leave without tearing down.
    std::atexit([] {
      std::cout.flush();
      std::fflush(nullptr);
      std::_Exit(0);
    });
    OdDbDatabase* db = curDoc()->database();
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    YlRcBarVertexArray vertices;
    vertices.append(new YlRcBarVertex(OdGePoint3d(0, 0, 0), OdGeVector3d(), 0.0));
    vertices.append(new YlRcBarVertex(OdGePoint3d(1, 0, 0), OdGeVector3d(), 0.0));
    YlRcBarDefinitionPtr definition(new YlRcBarDefinition(&vertices, OdGeMatrix3d::kIdentity, OdGePoint3d(),
                                                          OdGeVector3d(), OdGeVector3d(), nullptr, nullptr, 0.0, 0.0,
                                                          0.01, u"B500B", 0.01, 0.01, 0.01, u"1", 0, -1, true, -1, 0,
                                                          u"21", -1.0, -1.0),
                                    kOdRxObjAttach);
    definition->appendToDatabase(nullptr, nullptr, nullptr, nullptr, false);
    const OdDbObjectId definitionId = definition->objectId();
    definition.release();
    OdDbObjectIdArray cuts, views, references;
    for (int i = 0; i < kCuts; ++i) {
      YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
      cut->setDatabaseDefaults(db);
      cuts.append(space->appendOdDbEntity(cut.get()));
    }
    for (int i = 0; i < kViews; ++i) {
      YlRcCutViewPtr view(new YlRcCutView(OdDbObjectId(), cuts[i]), kOdRxObjAttach);
      view->setDatabaseDefaults(db);
      views.append(space->appendOdDbEntity(view.get()));
    }
    for (int i = 0; i < kReferences; ++i) {
      OdSmartPtr<YlRcBarReference> r(new YlRcBarReference(OdGePoint3d(i, 0, 0), OdGeVector3d::kXAxis,
                                                          OdGeVector3d::kYAxis, OdGeVector3d::kZAxis,
                                                          cuts[i % kCuts], definitionId, YlRcCoverArray(), 1.0),
                                     kOdRxObjAttach);
      r->setDatabaseDefaults(db);
      references.append(space->appendOdDbEntity(r.get()));
    }
    // Two cuts per reference, each in the view of its reference's cut group; half of them listed.
    for (int i = 0; i < kBarCuts; ++i) {
      YlRcBarCutPtr c(new YlRcBarCut, kOdRxObjAttach);
      c->setRefId(references[i / 2]);
      c->setCutViewId(views[(i / 2) % kViews]);
      c->setDatabaseDefaults(db);
      const OdDbObjectId id = space->appendOdDbEntity(c.get());
      c.release();
      if (i % 2 == 0) {
        YlRcCutViewPtr view = views[(i / 2) % kViews].safeOpenObject(OdDb::kForWrite);
        view->appendBarCutId(id);
      }
    }
    for (int i = kCuts + kViews + kReferences + kBarCuts; i < kEntities; ++i) {
      OdDbLinePtr line = OdDbLine::createObject();
      line->setDatabaseDefaults(db);
      line->setStartPoint(OdGePoint3d(i, 0, 0));
      line->setEndPoint(OdGePoint3d(i, 1, 0));
      space->appendOdDbEntity(line.get());
    }
  }
};

Drawing& drawing() {
  static Drawing d;
  return d;
}

// The first run repairs: half the bar cuts join their views' lists, then one cut per reference stays.
void BM_RestoreBindBroken(benchmark::State& state) {
  drawing();
  for (auto _ : state) RestoreBind_cmd();
  state.counters["entities"] = kEntities;
}
BENCHMARK(BM_RestoreBindBroken)->Unit(benchmark::kMillisecond)->Iterations(1);

// The runs after it check a drawing whose links hold.
void BM_RestoreBind(benchmark::State& state) {
  drawing();
  for (auto _ : state) RestoreBind_cmd();
  state.counters["entities"] = kEntities;
}
BENCHMARK(BM_RestoreBind)->Unit(benchmark::kMillisecond)->Iterations(3);

// The baseline: every entity of model space opened for read once.
void BM_WalkModelSpace(benchmark::State& state) {
  drawing();
  for (auto _ : state) {
    OdDbBlockTableRecordPtr space = curDoc()->database()->getModelSpaceId().safeOpenObject();
    int64_t opened = 0;
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      OdDbObjectPtr object;
      if (it->objectId().openObject(object, OdDb::kForRead) == eOk) ++opened;
    }
    benchmark::DoNotOptimize(opened);
  }
  state.counters["entities"] = kEntities;
}
BENCHMARK(BM_WalkModelSpace)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
