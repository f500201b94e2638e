// The element counts ("&T") of 10,000 bar descriptions, each of its own bar in one element's cut among
// 10,000 bars, as one regeneration asks them (the drawing changed just before), against one walk of the
// model space that opens every entity and reads what a count reads of a bar. Counting walks the model
// space once per regeneration, not once per description: the figure is the ratio of BM_ElementCounts to
// BM_OneWalk, at most 3.
#include <benchmark/benchmark.h>

#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DescMask.h"
#include "ObjectRevision.h"
#include "RxDynamicLinker.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlShBarDescription.h"
#include "../bench_host.h"
#include "win/text.h"

namespace {

constexpr int kDescriptions = 10000;

struct Scene {
  OdDbDatabase* db = nullptr;
  std::vector<YlShBarDescriptionPtr> descriptions;
};

Scene& scene() {
  static Scene s = [] {
    Scene made;
    made.db = orvabench::startHostWithBarModules(ORVA_BIN_DIR);
    orvabench::loadKitModules(ORVA_BIN_DIR, {"/PvReoCutView.orx", "/PvReoDescription.orx"});
    YlRcBarVertexArray v;
    v.append(new YlRcBarVertex(OdGePoint3d(0, 0, 0), OdGeVector3d(), 0.0, false));
    v.append(new YlRcBarVertex(OdGePoint3d(1, 0, 0), OdGeVector3d(), 0.0, false));
    YlRcBarDefinitionPtr definition(
        new YlRcBarDefinition(&v, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(), OdGeVector3d(), nullptr,
                              nullptr, 0.0, 0.0, 0.012, u"B500B", 0.01, 0.01, 0.01, u"1", 0, -1, true, -1, 0, u"21",
                              -1.0, -1.0),
        kOdRxObjAttach);
    const OdDbObjectId definitionId = made.db->addOdDbObject(definition.get());
    definition.release();
    OdDbBlockTableRecordPtr space = made.db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    const OdDbObjectId element = space->appendOdDbEntity(YlRcFormwork::createObject().get());
    YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
    cut->setFormworkId(element);
    const OdDbObjectId cutId = space->appendOdDbEntity(cut.get());
    cut.release();
    for (int i = 0; i < kDescriptions; ++i) {
      const OdGePoint3d at(10.0 * (i % 100), 10.0 * (i / 100), 0);
      YlRcBarReferencePtr bar(new YlRcBarReference(at, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                                   OdGeVector3d::kZAxis, cutId, definitionId, YlRcCoverArray(), 1.0),
                              kOdRxObjAttach);
      const OdDbObjectId barId = space->appendOdDbEntity(bar.get());
      bar.release();
      YlShBarDescriptionPtr d(new YlShBarDescription(), kOdRxObjAttach);
      d->setDescObjectId(barId);
      space->appendOdDbEntity(d.get());
      d->downgradeOpen();
      made.descriptions.push_back(d);
    }
    return made;
  }();
  return s;
}

void BM_ElementCounts(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    NextObjectRevision();  // the drawing changed since the last regeneration
    long total = 0;
    for (const YlShBarDescriptionPtr& d : s.descriptions) {
      char16_t buffer[Mobrel::kDescTextSize] = {};
      char16_t* text = buffer;
      if (d->getDescString(Mobrel::kElementCount, text) == 0) total += buffer[0] ? 1 : 0;
    }
    if (total != kDescriptions) state.SkipWithError("a count failed");
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kDescriptions);
}
BENCHMARK(BM_ElementCounts)->Unit(benchmark::kMillisecond);

void BM_OneWalk(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    long bars = 0;
    OdDbBlockTableRecordPtr space = s.db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      OdDbObjectPtr entity = it->objectId().openObject();
      if (const YlRcBarReference* bar = YlRcBarReference::cast(entity).get())
        bars += bar->getFormworkCutId().isNull() || bar->getBarDefinitionId().isNull() ? 0 : 1;
    }
    if (bars != kDescriptions) state.SkipWithError("a bar is missing");
    benchmark::DoNotOptimize(bars);
  }
  state.SetLabel("peer BM_ElementCounts");
  state.SetItemsProcessed(state.iterations() * kDescriptions);
}
BENCHMARK(BM_OneWalk)->Unit(benchmark::kMillisecond);

}  // namespace
