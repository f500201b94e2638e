// One change of the bars under the cursor over a drawing of 100,000 references: three marks under the pick
// box, their rows with the counts in the drawing and in the element (BM_CursorChange), against one bare
// walk of model space that opens every entity (BM_ModelSpaceWalk). The figure is the ratio of the two;
// the change should cost a small multiple of one walk, not one walk per mark.
#include <benchmark/benchmark.h>

#include <vector>

#include "DbBlockTableRecord.h"
#include "ModelSpaceIterator.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcInputPointMonitor.h"
#include "bench_host.h"

namespace {

constexpr int kReferences = 100000;
constexpr int kMarks = 6;

struct Scene {
  // Two sets of three references of three marks each; the cursor goes from one to the other.
  OdDbObjectIdArray under[2];
};

Scene& scene() {
  static Scene s = [] {
    OdDbDatabase* db = orvabench::startHostWithBarModules(ORVA_BIN_DIR);
    orvabench::loadKitModules(ORVA_BIN_DIR, {"/PvReoCutView.orx", "/PvReoBarSummary.orx"});
    Scene made;
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    YlRcFormworkPtr formwork = YlRcFormwork::createObject();
    formwork->setName(u"W1");
    const OdDbObjectId element = space->appendOdDbEntity(formwork.get());
    OdSmartPtr<YlRcFormworkCut> cut(new YlRcFormworkCut(u"A"), kOdRxObjAttach);
    const OdDbObjectId cutId = db->addOdDbObject(cut.get());
    cut->setFormworkId(element);
    std::vector<OdDbObjectId> marks;
    for (int m = 0; m < kMarks; ++m) {
      YlRcBarVertexArray v;
      v.append(new YlRcBarVertex(OdGePoint3d(0, 0, 0), OdGeVector3d(), 0.0, false));
      v.append(new YlRcBarVertex(OdGePoint3d(1 + m, 0, 0), OdGeVector3d(), 0.0, false));
      const OdString number = OdString().format(u"%d", m + 1);
      YlRcBarDefinitionPtr definition(new YlRcBarDefinition(&v, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(),
                                                            OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, 0.012, u"B500B",
                                                            0.01, 0.01, 0.01, number.c_str(), 0, -1, true, -1, 0,
                                                            u"21", -1.0, -1.0),
                                      kOdRxObjAttach);
      marks.push_back(db->addOdDbObject(definition.get()));
    }
    for (int r = 0; r < kReferences; ++r) {
      YlRcBarReferencePtr bar = YlRcBarReference::createObject();
      bar->barDefinitionId = marks[r % kMarks];
      if (r % 2) bar->setFormworkCutId(cutId);
      const OdDbObjectId id = space->appendOdDbEntity(bar.get());
      if (r < kMarks) made.under[r / 3].append(id);
    }
    return made;
  }();
  return s;
}

void BM_CursorChange(benchmark::State& state) {
  Scene& s = scene();
  YlRcInputPointMonitor monitor;
  int side = 0;
  for (auto _ : state) {
    monitor.onInputPoint(true, 0, OdGePoint3d(), s.under[side]);
    side = 1 - side;
    benchmark::DoNotOptimize(monitor.definitions.size());
  }
}
BENCHMARK(BM_CursorChange)->Unit(benchmark::kMillisecond);

void BM_ModelSpaceWalk(benchmark::State& state) {
  scene();
  for (auto _ : state) {
    int references = 0;
    ModelSpaceIterator walk;
    OdDbObjectId id;
    while (walk.getObjectId(id, true) == 0) {
      OdDbObjectPtr object;
      if (id.openObject(object, OdDb::kForRead) == eOk && YlRcBarReference::cast(object.get())) ++references;
    }
    benchmark::DoNotOptimize(references);
  }
}
BENCHMARK(BM_ModelSpaceWalk)->Unit(benchmark::kMillisecond);

// The counting walk alone, for the three marks of one side.
void BM_CountOnly(benchmark::State& state) {
  Scene& s = scene();
  std::vector<YlRcInputPointMonitor::BarCount> counts;
  for (const OdDbObjectId& id : s.under[0]) {
    OdDbObjectPtr o = id.openObject();
    counts.push_back({YlRcBarReference::cast(o.get())->getBarDefinitionId(), OdDbObjectId()});
  }
  for (auto _ : state) YlRcInputPointMonitor::countBarsOfDefinitions(counts);
}
BENCHMARK(BM_CountOnly)->Unit(benchmark::kMillisecond);

}  // namespace
