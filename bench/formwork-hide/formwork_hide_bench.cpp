// Hiding a drawing of 100,000 lines for a drawing phase (and showing it again) against setting the same
// entities' visibility through the kit directly: the phase's own work (the element, its temporary cut,
// the kept list, undo recording held off) should cost a small part of the visibility changes.
#include <benchmark/benchmark.h>

#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "FormworkCommands.h"
#include "bench_host.h"

namespace {

constexpr int kLines = 100000;

struct Drawing {
  Drawing() {
    OdDbDatabase* db = orvabench::startHostWithBarModules(ORVA_BIN_DIR);
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    for (int i = 0; i < kLines; ++i) {
      OdDbLinePtr line = OdDbLine::createObject();
      line->setStartPoint(OdGePoint3d(i, 0, 0));
      line->setEndPoint(OdGePoint3d(i, 1, 0));
      ids.append(space->appendOdDbEntity(line.get()));
    }
    // A few entities the phase keeps visible.
    for (int i = 0; i < 10; ++i) keep.append(ids[i * 1000]);
  }
  static Drawing& instance() {
    static Drawing d;
    return d;
  }
  OdDbObjectIdArray ids;
  OdArray<OdDbObjectId> keep;
};

void BM_HideForDrawingPhase(benchmark::State& state) {
  Drawing& d = Drawing::instance();
  for (auto _ : state) {
    Formwork::HideForDrawingPhase(&d.keep, true);
    Formwork::ShowHiddenEntities();
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_VisibilityThroughTheKit(benchmark::State& state) {
  Drawing& d = Drawing::instance();
  for (auto _ : state) {
    for (OdDb::Visibility v : {OdDb::kInvisible, OdDb::kVisible})
      for (const OdDbObjectId& id : d.ids) {
        if (v == OdDb::kInvisible && d.keep.contains(id)) continue;
        OdDbEntityPtr e = OdDbEntity::cast(id.openObject(OdDb::kForWrite));
        e->setVisibility(v);
      }
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}

BENCHMARK(BM_HideForDrawingPhase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VisibilityThroughTheKit)->Unit(benchmark::kMillisecond);

}  // namespace
