// The update of the schemes after a command that erased one bar, in a drawing of 100,000 entities holding
// 1,000 schemes of 100 marks (BM_UpdateAfterErasingOneBar), against one pass over model space opening
// every entity (BM_OpenModelSpace): the figure is their ratio. Noting the modification of 25,000 and of
// 100,000 objects in one command, each twice (BM_NoteModifiedObjects): the two should differ by about 4.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "RxDynamicLinker.h"
#include "SchemeRecords.h"
#include "SummaryReactors.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcBarSummary.h"
#include "bench_host.h"
#include "bench_marks.h"

namespace {

constexpr int kEntities = 100000;
constexpr int kSchemes = 1000;
constexpr int kMarks = 100;

struct Drawing {
  OdDbDatabase* db = nullptr;
  std::vector<OdDbObjectId> references;
};

OdDbObjectId Append(OdDbDatabase* db, OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}

// One bar and one scheme per placing of the 1,000, the rest lines.
Drawing& TheDrawing() {
  static Drawing drawing = [] {
    Drawing d;
    d.db = orvabench::startHostWithBarModules(ORVA_BIN_DIR);
    odrxDynamicLinker()->loadModule(OdString(u"PvReoBarSummary.orx"), false).detach();
    PvReoLoadDwg();
    const std::vector<OdDbObjectId> definitions = orvabench::straightMarks(d.db, kMarks);
    const SchemeSettings settings;
    const SchemeLineSettings lines;
    for (int i = 0; i < kSchemes; ++i) {
      const OdDbObjectId definition = definitions[i % kMarks];
      OdDbObjectPtr r(new YlRcBarReference(OdGePoint3d(i, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                           OdGeVector3d::kZAxis, OdDbObjectId(), definition, YlRcCoverArray(), 1.0),
                      kOdRxObjAttach);
      d.references.push_back(Append(d.db, OdDbEntity::cast(r).get()));
      const SchemePlacement placing(0, definition, OdDbObjectId(), {d.references.back()}, {d.references.back()});
      YlRcBarSummaryPtr scheme(new YlRcBarSummary(&settings, &lines, &placing, OdGeMatrix3d::kIdentity,
                                                  OdDbObjectId(), OdDbObjectId(), OdDbObjectId(), OdDbObjectId()),
                               kOdRxObjAttach);
      const OdDbObjectId id = Append(d.db, scheme.get());
      YlRcBarDefinitionPtr def = YlRcBarDefinition::cast(definition.openObject(OdDb::kForWrite));
      def->appendBarSummary(id);
    }
    for (int i = 2 * kSchemes; i < kEntities; ++i) {
      OdDbLinePtr line = OdDbLine::createObject();
      line->setEndPoint(OdGePoint3d(i, 1, 0));
      Append(d.db, line.get());
    }
    SummaryDocReactor()->updateSchemes(curDoc());
    return d;
  }();
  return drawing;
}

void BM_UpdateAfterErasingOneBar(benchmark::State& state) {
  Drawing& d = TheDrawing();
  size_t next = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const OdDbObjectId bar = d.references[next++ % d.references.size()];
    OdDbEntityPtr(bar.openObject(OdDb::kForWrite))->erase(true);
    state.ResumeTiming();
    SummaryDocReactor()->updateSchemes(curDoc());
    state.PauseTiming();
    OdDbEntityPtr(bar.openObject(OdDb::kForWrite, true))->erase(false);
    state.ResumeTiming();
  }
  state.SetLabel("peer BM_OpenModelSpace");
}
BENCHMARK(BM_UpdateAfterErasingOneBar)->Unit(benchmark::kMillisecond);

void BM_OpenModelSpace(benchmark::State& state) {
  Drawing& d = TheDrawing();
  for (auto _ : state) {
    OdDbBlockTableRecordPtr space = d.db->getModelSpaceId().safeOpenObject();
    int n = 0;
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) n += !it->entity().isNull();
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_OpenModelSpace)->Unit(benchmark::kMillisecond);

// The notes of one command that modified as many objects, each twice: noted once each, in linear time.
void BM_NoteModifiedObjects(benchmark::State& state) {
  Drawing& d = TheDrawing();
  std::vector<OdDbObjectId> ids;
  {
    OdDbBlockTableRecordPtr space = d.db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) ids.push_back(it->objectId());
  }
  const size_t count = std::min(ids.size(), size_t(state.range(0)));
  for (auto _ : state) {
    SummaryIdList notes;
    for (int pass = 0; pass < 2; ++pass)
      for (size_t i = 0; i < count; ++i) notes.add(ids[i]);
    benchmark::DoNotOptimize(notes.size());
  }
}
BENCHMARK(BM_NoteModifiedObjects)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
