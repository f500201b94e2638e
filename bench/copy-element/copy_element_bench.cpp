// The complete copy of an element with 10,000 bars, each shown by one bar cut in the element's cut view
// (BM_CopyElement), against the kit's deep clone of the same entities (BM_DeepClone). The figure is the
// ratio of the two: the copy visits each object a fixed number of times, so it should stay a small
// multiple of the clone, whatever the number of bars.
#include <benchmark/benchmark.h>

#include "DbBlockTableRecord.h"
#include "DbIdMapping.h"
#include "EdCommandStack.h"
#include "HostScript.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "bench_host.h"

extern "C" void CopyCompletDrawing_cmd();

namespace {

constexpr int kBars = 10000;

struct Element {
  OdDbDatabase* db = nullptr;
  OdDbObjectId view;
  OdDbObjectIdArray entities;  // the formwork, its view, the references and their cuts
};

Element& element() {
  static Element e = [] {
    Element made;
    made.db = orvabench::startHostWithBarModules(ORVA_BIN_DIR);
    orvabench::loadKitModules(ORVA_BIN_DIR, {"/PvReoCutView.orx", "/PvReoBarSummary.orx", "/PvReoDescription.orx"});
    OdDbBlockTableRecordPtr space = made.db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    YlRcFormworkCutPtr plan = YlRcFormworkCut::createObject();
    plan->setCoordSystem(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
    OdDbObjectId planId = space->appendOdDbEntity(plan.get());
    YlRcFormworkPtr formwork(new YlRcFormwork(300, u"W1"), kOdRxObjAttach);
    const OdDbObjectId formworkId = space->appendOdDbEntity(formwork.get());
    formwork->appendFormworkCut(planId, false);
    YlRcCutViewPtr view(new YlRcCutView(formworkId, planId), kOdRxObjAttach);
    view->setCoordSystem({5000, 0, 0}, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
    made.view = space->appendOdDbEntity(view.get());
    formwork->appendCutView(made.view);
    made.entities.append(formworkId);
    made.entities.append(made.view);

    YlRcBarVertexArray v;
    v.append(new YlRcBarVertex(OdGePoint3d(0, 0, 0), OdGeVector3d(), 0.0, false));
    v.append(new YlRcBarVertex(OdGePoint3d(2, 0, 0), OdGeVector3d(), 0.0, false));
    YlRcBarDefinitionPtr definition(new YlRcBarDefinition(&v, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(),
                                                          OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, 0.012, u"B500B",
                                                          0.01, 0.01, 0.01, u"1", 0, -1, true, -1, 0, u"21", -1.0,
                                                          -1.0),
                                    kOdRxObjAttach);
    const OdDbObjectId definitionId = made.db->addOdDbObject(definition.get());
    for (int b = 0; b < kBars; ++b) {
      YlRcBarReferencePtr bar = YlRcBarReference::createObject();
      bar->barDefinitionId = definitionId;
      bar->setFormworkCutId(planId);
      const OdDbObjectId barId = space->appendOdDbEntity(bar.get());
      plan->appendBarReference(barId);
      YlRcBarCutPtr cut = YlRcBarCut::createObject();
      cut->setRefId(barId);
      cut->setCutViewId(made.view);
      cut->setCutMatrixC(OdGeMatrix3d::translation({100.0 * b, 0, 0}));
      const OdDbObjectId cutId = space->appendOdDbEntity(cut.get());
      view->appendBarCutId(cutId);
      bar->appendBarCutId(cutId);
      made.entities.append(barId);
      made.entities.append(cutId);
    }
    odedRegCmds()->addCommand(u"COPY_ELEMENT_BENCH", u"YlRcCopyAll", u"YlRcCopyAll", 0,
                              [](OdEdCommandContext*) { CopyCompletDrawing_cmd(); });
    return made;
  }();
  return e;
}

// Each run adds a copy of the element: a few runs keep the drawing's growth small beside its size.
void BM_CopyElement(benchmark::State& state) {
  Element& e = element();
  const std::u16string pick = u"#" + std::u16string(e.view.getHandle().ascii().c_str());
  for (auto _ : state) {
    ovhost::scriptAppend(u"YlRcCopyAll\n" + pick + u"\n0,0\n3000,0\n");
    benchmark::DoNotOptimize(ovhost::runCommands());
  }
  // What the runs made: the element's bars once more each time.
  int references = 0;
  OdDbBlockTableRecordPtr space = e.db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    if (YlRcBarReference::cast(it->objectId().openObject().get())) ++references;
  state.counters["references"] = references;
}
BENCHMARK(BM_CopyElement)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DeepClone(benchmark::State& state) {
  Element& e = element();
  for (auto _ : state) {
    OdDbIdMappingPtr mapping = OdDbIdMapping::createObject(OdDb::kDcObjects);
    e.db->deepCloneObjects(e.entities, e.db->getModelSpaceId(), *mapping, false);
    benchmark::DoNotOptimize(mapping.get());
  }
}
BENCHMARK(BM_DeepClone)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
