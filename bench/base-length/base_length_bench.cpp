// The length of a running-metre mark on a drawing of 100,000 entities: 10 formwork elements, 4 yard
// definitions with 25 bars in each element (1,000 bar references), the rest lines. A length query finds the
// formworks and the bars in them by walking model space; BM_WalkModelSpace opens every entity of model
// space once, the least such a query can do. The figure is the ratio of BM_BaseLength to
// BM_WalkModelSpace; a query should cost at most three such walks, whatever the number of formworks.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "OdaKit.h"
#include "RxDynamicLinker.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcBarYardDefinition.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "bench_bar_classes.h"
#include "bench_drawing.h"

namespace {

// The total counts formworks, bars and lines alike: 10 formworks and 10 * 4 * 25 = 1,000 bars
// leave 98,990 lines. Definitions and cuts go to the database rather than to model space, so they
// are not counted.
constexpr int kEntities = 100000;
constexpr int kFormworks = 10;
constexpr int kYards = 4;
constexpr int kBarsPerYardAndFormwork = 25;

// Holds the database as well as the id, since the id can be opened only while its database lives.
struct Scene {
  OdDbDatabasePtr db;
  OdDbObjectId baseId;
  double expected = 0.0;
};

Scene& scene() {
  // Built on the first call, by whichever benchmark runs first, and shared afterwards. Both
  // benchmarks call it before their timed loop, so building is not measured.
  static Scene s = [] {
    orvabench::startFormworkBars();
    YlRcBarYardDefinition::rxInit();
    YlRcBarBaseDefinition::rxInit();
    Scene made;
    made.db = OdDbDatabase::create();
    OdDbDatabase* db = made.db.get();
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    YlRcBarBaseDefinitionPtr base = YlRcBarBaseDefinition::createObject();
    base->barDiameter = 0.012;
    made.baseId = db->addOdDbObject(base.get());
    std::vector<OdDbObjectId> yards;
    for (int y = 0; y < kYards; ++y) {
      YlRcBarVertexArray v;
      v.append(new YlRcBarVertex(OdGePoint3d(0, 0, 0), OdGeVector3d(), 0.0, false));
      v.append(new YlRcBarVertex(OdGePoint3d(1.0 + y, 0, 0), OdGeVector3d(), 0.0, false));
      YlRcBarYardDefinitionPtr yard(
          new YlRcBarYardDefinition(&v, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(), OdGeVector3d(),
                                    nullptr, nullptr, 0.0, 0.0, 0.012, u"B500B", 0.0, 0.0, 0.0, u"1", 0, -1, true,
                                    -1, 0, u"Y", -1, -1),
          kOdRxObjAttach);
      yard->solveBar(true, false);
      yard->setBaseId(made.baseId);
      yards.push_back(db->addOdDbObject(yard.get()));
      // Each yard is entered with its bars over all formworks, 10 * 25 = 250.
      base->addYardDef(yards.back(), kFormworks * kBarsPerYardAndFormwork);
      // The last factor is the count of 2.0 set on each formwork below; a yard of length 1.0
      // therefore adds 1.0 * 10 * 25 * 2.0 = 500. Change the two together, or the length check
      // fails.
      made.expected += yard->getLength(true, true, false, 0) * kFormworks * kBarsPerYardAndFormwork * 2.0;
    }
    // Closes the base, which is open for write since its creation, so that the benchmark can open
    // it for reading by id.
    base.release();
    int entities = 0;
    for (int f = 0; f < kFormworks; ++f) {
      YlRcFormworkPtr formwork = YlRcFormwork::createObject();
      formwork->setCount(2.0);
      const OdDbObjectId formworkId = space->appendOdDbEntity(formwork.get());
      ++entities;
      OdSmartPtr<YlRcFormworkCut> cut(new YlRcFormworkCut(u"A"), kOdRxObjAttach);
      // The cut joins the database before the bars are made, because they store its object id,
      // which is null until then.
      db->addOdDbObject(cut.get());
      cut->setFormworkId(formworkId);
      OdArray<OdDbObjectId> bars;
      for (const OdDbObjectId& yardId : yards)
        for (int b = 0; b < kBarsPerYardAndFormwork; ++b) {
          YlRcBarReferencePtr bar = YlRcBarReference::createObject();
          bar->barDefinitionId = yardId;
          bar->setFormworkCutId(cut->objectId());
          bars.append(space->appendOdDbEntity(bar.get()));
          ++entities;
        }
      cut->appendBarReference(bars);
    }
    // Starts from the 1,010 entities already placed, so the lines run from x = 10.10 to x =
    // 999.99.
    for (; entities < kEntities; ++entities) orvabench::appendLine(db, space.get(), entities * 0.01);
    return made;
  }();
  return s;
}

void BM_BaseLength(benchmark::State& state) {
  Scene& s = scene();
  // Opened once outside the loop: the timing covers the query, not the opening of the base.
  YlRcBarBaseDefinitionPtr base = YlRcBarBaseDefinition::cast(s.baseId.openObject());
  for (auto _ : state) {
    const double length = base->getLength(true, true, false, 0);
    if (std::fabs(length - s.expected) > 1e-6) state.SkipWithError("the length is wrong");
    benchmark::DoNotOptimize(length);
  }
  // Counted per entity of the drawing, as in the walk, so the item rates of the two compare
  // directly.
  state.SetItemsProcessed(state.iterations() * kEntities);
  state.SetLabel("peer BM_WalkModelSpace");
}
BENCHMARK(BM_BaseLength)->Unit(benchmark::kMillisecond);

void BM_WalkModelSpace(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    int opened = 0;
    OdDbBlockTableRecordPtr space = s.db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(true, true); !it->done(); it->step(true, true)) {
      // Declared inside the loop so that each entity is closed before the next one is opened.
      OdDbObjectPtr object;
      opened += it->objectId().openObject(object, OdDb::kForRead) == eOk ? 1 : 0;
    }
    // An entity that fails to open would make the walk look cheaper than it is, so a short count
    // voids the run.
    if (opened != kEntities) state.SkipWithError("an entity did not open");
    benchmark::DoNotOptimize(opened);
  }
  state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_WalkModelSpace)->Unit(benchmark::kMillisecond);

}  // namespace
