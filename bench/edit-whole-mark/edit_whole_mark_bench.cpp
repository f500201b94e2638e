// A whole-mark diameter change of a mark placed 10,000 times in a drawing of 100,000 entities, against one
// walk of model space that opens every entity for read. The figure is the ratio of BM_WholeMarkDiameter to
// BM_OpenEveryEntity: a diameter change goes into the definition and through the dictionary without looking at
// the drawing's entities (the marks' bars are walked for only when their colour, layer, linetype or rows
// change, once), so it costs a fraction of one walk (about half of it, optimized).
#include <benchmark/benchmark.h>

#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "DefinitionFactory.h"
#include "EditEngine.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "bench_host.h"

namespace {

constexpr int kEntities = 100000;
constexpr int kBars = 10000;

struct Scene {
  OdDbObjectId edited;
  OdDbDatabase* db = nullptr;
};

Scene& scene() {
  static Scene s = [] {
    Scene made;
    made.db = orvabench::startHostWithBarModules(ORVA_BIN_DIR);
    orvabench::loadKitModules(ORVA_BIN_DIR, {"/PvReoCutView.orx", "/PvReoEdit.orx"});
    OdDbBlockTableRecordPtr space = made.db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    YlRcFormworkPtr formwork = YlRcFormwork::createObject();
    const OdDbObjectId formworkId = space->appendOdDbEntity(formwork.get());
    YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
    cut->setFormworkId(formworkId);
    const OdDbObjectId cutId = space->appendOdDbEntity(cut.get());
    YlRcBarVertexArray v;
    v.append(new YlRcBarVertex(OdGePoint3d(0, 0, 0), OdGeVector3d(), 0.0));
    v.append(new YlRcBarVertex(OdGePoint3d(1, 0, 0), OdGeVector3d(), 0.0));
    // Filed by the definition factory, as every mark of a drawing is.
    YlRcBarDefinition* definition = new YlRcBarDefinition(&v, OdGeMatrix3d::kIdentity, StraightBarSpacePoint(v),
                                                          OdGeVector3d(), OdGeVector3d(), nullptr, nullptr, 0.0, 0.0,
                                                          0.012, u"B500B", 0.01, 0.01, 0.01, u"1", 0, -1, true, -1,
                                                          0, u"21", -1.0, -1.0);
    definition->appendFormworkCut(cutId);
    int32_t mark = 1;
    AppendBarDefinition(definition, 1, &mark, nullptr, nullptr, nullptr, nullptr, true, false, false);
    OdDbObjectId definitionId;
    GetBarDefinitionIdByNumber(1, definitionId);
    OdArray<OdDbObjectId> bars;
    for (int i = 0; i < kBars; ++i) {
      YlRcBarReferencePtr r = YlRcBarReference::createObject();
      r->barDefinitionId = definitionId;
      r->formworkCutId = cutId;
      bars.append(space->appendOdDbEntity(r.get()));
    }
    cut->appendBarReference(bars);
    for (int i = kBars + 3; i < kEntities; ++i) {
      OdDbLinePtr line = OdDbLine::createObject();
      line->setEndPoint(OdGePoint3d(i, 1, 0));
      space->appendOdDbEntity(line.get());
    }
    made.edited = bars[0];
    return made;
  }();
  return s;
}

void BM_WholeMarkDiameter(benchmark::State& state) {
  Scene& s = scene();
  OdArray<OdDbObjectId> selection;
  selection.append(s.edited);
  bool thicker = true;
  for (auto _ : state) {
    BarEditParams params;
    BarEditWork work;
    FillEditParams(selection, 0, params, work, false);
    work.untouched = params;
    params.barDiameter = thicker ? 16.0 : 12.0;
    params.itemNumber = -1;  // no descriptions to redraw through the item manager
    work.applyProperties = 1;
    ChangeRefItems(params, work, selection);
    thicker = !thicker;
  }
  state.SetItemsProcessed(state.iterations() * kEntities);
  state.SetLabel("peer BM_OpenEveryEntity");
}
BENCHMARK(BM_WholeMarkDiameter)->Unit(benchmark::kMillisecond);

void BM_OpenEveryEntity(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    OdDbBlockTableRecordPtr space = s.db->getModelSpaceId().safeOpenObject();
    int opened = 0;
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      OdDbObjectPtr object;
      if (it->objectId().openObject(object, OdDb::kForRead) == eOk) ++opened;
    }
    benchmark::DoNotOptimize(opened);
  }
  state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_OpenEveryEntity)->Unit(benchmark::kMillisecond);

}  // namespace
