// EXTRUDE of 1,001 selected closed polylines (the progress display runs above 1,000) by a typed height,
// run in the host, prompts and all, against the least a program can do for the same solids: each polyline
// made into a region with OdDbRegion::createFromCurves, extruded by the same height and added to model
// space, in one transaction. DELOBJ is 0 in both, so that neither erases the profiles. What the pair shows
// is the command's own cost: the selection, the view bracket, the meter, the checks of every profile.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Db3dSolid.h"
#include "DbBlockTableRecord.h"
#include "DbPolyline.h"
#include "HostScript.h"
#include "bench_host.h"
#include "OvEd.h"
#include "OvEdServices.h"
#include "OvHost.h"
#include "win/text.h"

namespace {
constexpr int kProfiles = 1001;
constexpr double kHeight = 5;

void startHost() { orvabench::startHostOnce(ORVA_BIN_DIR, {"/SolidCommands.orx"}); }

// A fresh drawing holding the profiles: squares of side 1, side by side.
OdDbDatabase* drawingOfProfiles() {
  ovhost::scriptClear();
  ovhost::runCommand(u"CLOSE");
  ovhost::runCommand(u"NEW");
  OdDbDatabase* db = curDoc()->database();
  ovedSetVar(u"DELOBJ", 0, db);
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  for (int k = 0; k < kProfiles; ++k) {
    OdDbPolylinePtr p = OdDbPolyline::createObject();
    p->setDatabaseDefaults(db);
    const double x = 2.0 * (k % 40), y = 2.0 * (k / 40);
    p->addVertexAt(0, OdGePoint2d(x, y));
    p->addVertexAt(1, OdGePoint2d(x + 1, y));
    p->addVertexAt(2, OdGePoint2d(x + 1, y + 1));
    p->addVertexAt(3, OdGePoint2d(x, y + 1));
    p->setClosed(true);
    space->appendOdDbEntity(p.get());
  }
  return db;
}

size_t solidCount(OdDbDatabase* db) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  size_t n = 0;
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    if (it->objectId().safeOpenObject()->isKindOf(OdDb3dSolid::desc())) ++n;
  return n;
}

void BM_ExtrudeCommand(benchmark::State& state) {
  startHost();
  for (auto _ : state) {
    state.PauseTiming();
    OdDbDatabase* db = drawingOfProfiles();
    state.ResumeTiming();
    ovhost::scriptAppend(u"ALL\n\n5\n");
    ovhost::runCommand(u"EXTRUDE");
    state.PauseTiming();
    const bool built = solidCount(db) == size_t(kProfiles);
    state.ResumeTiming();
    if (!built) {
      state.SkipWithError("the solids were not built");
      break;
    }
  }
  state.SetLabel("peer BM_DirectExtrude");
  state.SetItemsProcessed(state.iterations() * kProfiles);
}
BENCHMARK(BM_ExtrudeCommand)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DirectExtrude(benchmark::State& state) {
  startHost();
  for (auto _ : state) {
    state.PauseTiming();
    OdDbDatabase* db = drawingOfProfiles();
    std::vector<OdDbObjectId> ids;
    {
      OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
      for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) ids.push_back(it->objectId());
    }
    state.ResumeTiming();
    db->startTransaction();
    for (const OdDbObjectId& id : ids) {
      OdRxObjectPtrArray curves, regions, used;
      curves.push_back(id.safeOpenObject());
      if (OdDbRegion::createFromCurves(curves, regions, used) != eOk || regions.empty()) continue;
      OdDb3dSolidPtr solid = OdDb3dSolid::createObject();
      solid->setDatabaseDefaults(db);
      if (solid->extrude(OdDbRegion::cast(regions[0]), kHeight) == eOk) ovCommitToDB(solid.get(), db);
    }
    db->endTransaction();
    state.PauseTiming();
    const bool built = solidCount(db) == size_t(kProfiles);
    state.ResumeTiming();
    if (!built) {
      state.SkipWithError("the solids were not built");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kProfiles);
}
BENCHMARK(BM_DirectExtrude)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace
