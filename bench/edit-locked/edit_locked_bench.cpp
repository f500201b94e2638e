// The locked-layer check of an edit on a mark whose formwork cut lists 100,000 bars, against one pass that
// opens each of those bars for read and asks it its definition. The figure is the ratio of
// BM_CheckLockedElements to BM_OpenEachReference: the check opens every bar once and each of their few layers
// once, so it should cost at most about twice the plain pass (1.7 measured), linear in the cut.
#include <benchmark/benchmark.h>

#include "DbBlockTableRecord.h"
#include "EditEngine.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "bench_host.h"

namespace {

constexpr int kReferences = 100000;

struct Scene {
  OdDbObjectId cut;
  OdArray<OdDbObjectId> selection;
  OdArray<OdDbObjectId> references;
};

Scene& scene() {
  static Scene s = [] {
    OdDbDatabase* db = orvabench::startHostWithBarModules(ORVA_BIN_DIR);
    orvabench::loadKitModules(ORVA_BIN_DIR, {"/PvReoCutView.orx", "/PvReoEdit.orx"});
    Scene made;
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    YlRcFormworkPtr formwork = YlRcFormwork::createObject();
    const OdDbObjectId formworkId = space->appendOdDbEntity(formwork.get());
    YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
    cut->setFormworkId(formworkId);
    made.cut = space->appendOdDbEntity(cut.get());
    YlRcBarVertexArray v;
    v.append(new YlRcBarVertex(OdGePoint3d(0, 0, 0), OdGeVector3d(), 0.0));
    v.append(new YlRcBarVertex(OdGePoint3d(1, 0, 0), OdGeVector3d(), 0.0));
    YlRcBarDefinitionPtr definition(new YlRcBarDefinition(&v, OdGeMatrix3d::kIdentity, OdGePoint3d(0, 1, 0),
                                                          OdGeVector3d(), OdGeVector3d(), nullptr, nullptr, 0.0, 0.0,
                                                          0.012, u"B500B", 0.01, 0.01, 0.01, u"1", 0, -1, true, -1,
                                                          0, u"21", -1.0, -1.0),
                                    kOdRxObjAttach);
    definition->appendFormworkCut(made.cut);
    const OdDbObjectId definitionId = db->addOdDbObject(definition.get());
    for (int i = 0; i < kReferences; ++i) {
      YlRcBarReferencePtr r = YlRcBarReference::createObject();
      r->barDefinitionId = definitionId;
      r->formworkCutId = made.cut;
      made.references.append(space->appendOdDbEntity(r.get()));
      r->setLayer(db->getLayerZeroId());
    }
    cut->appendBarReference(made.references);
    made.selection.append(made.references[0]);
    return made;
  }();
  return s;
}

void BM_CheckLockedElements(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) benchmark::DoNotOptimize(CheckLockedElements(s.selection, 0));
  state.SetItemsProcessed(state.iterations() * kReferences);
  state.SetLabel("peer BM_OpenEachReference");
}
BENCHMARK(BM_CheckLockedElements)->Unit(benchmark::kMillisecond);

void BM_OpenEachReference(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(s.cut, OdDb::kForRead);
    OdArray<OdDbObjectId> ids;
    cut.object()->getReferenceIdArray(ids);
    int found = 0;
    for (const OdDbObjectId& id : ids) {
      PvReoDbObjectPointer<YlRcBarReference> ref(id, OdDb::kForRead);
      if (ref.openStatus() == eOk && !ref.object()->getBarDefinitionId().isNull()) ++found;
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * kReferences);
}
BENCHMARK(BM_OpenEachReference)->Unit(benchmark::kMillisecond);

}  // namespace
