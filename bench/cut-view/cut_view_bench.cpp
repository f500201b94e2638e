// setCut of a cut view over an element cut holding 10,000 bar references (1,000 rows of ten bars and 9,000
// single bars, all reaching into the view's depth and already shown by their bar cuts) against opening
// those references and their definitions and reading each bar's matrix once. The figure is the ratio of
// BM_SetCut to BM_ReadReferences: what the view's collection costs over the bare walk of its bars.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "../bench_host.h"
#include "PvReoDbObjectPointer.h"
#include "RxDynamicLinker.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "definition_env.h"
#include "row_env.h"
#include "win/text.h"

namespace {

constexpr int kRows = 1000;
constexpr int kSingles = 9000;

struct Scene {
  OdDbDatabasePtr db;
  OdDbObjectId element, cut, view;
  std::vector<OdDbObjectId> references;
};

const OdGePlane kCutPlane(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis);
const OdGeVector3d kDepth(0, 0, -500);

Scene& scene() {
  static Scene s = [] {
    Scene made;
    orvabench::startHostWithBarModules(ORVA_BIN_DIR);
    odrxDynamicLinker()->loadModule(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoCutView.orx").c_str(), false);
    made.db = OdDbDatabase::create();
    oddbHostAppServices()->setWorkingDatabase(made.db.get());
    OdDbBlockTableRecordPtr space = made.db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    made.element = space->appendOdDbEntity(YlRcFormwork::createObject().get());
    YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
    cut->setFormworkId(made.element);
    cut->setCoordSystem(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
    made.cut = space->appendOdDbEntity(cut.get());
    YlRcFormwork::cast(made.element.openObject(OdDb::kForWrite))->appendFormworkCut(made.cut, false);
    const OdDbObjectId definition = addStraightBar(made.db.get());
    // Single bars standing through the cut plane, rows of ten lying in it.
    for (int i = 0; i < kSingles; ++i)
      made.references.push_back(space->appendOdDbEntity(
          new YlRcBarReference(OdGePoint3d(i, 0, 0.5), -OdGeVector3d::kZAxis, OdGeVector3d::kXAxis,
                               -OdGeVector3d::kYAxis, made.cut, definition, YlRcCoverArray(), 1.0)));
    for (int i = 0; i < kRows; ++i) {
      YlRcBarRowReferencePtr row = makeRow(definition, {{0, 10.0 * i}, {900, 10.0 * i}}, 0, {{10, 100}}, 0);
      row->setFormworkCutId(made.cut);
      made.references.push_back(space->appendOdDbEntity(row.get()));
    }
    {
      YlRcFormworkCutPtr listed = made.cut.openObject(OdDb::kForWrite);
      for (const OdDbObjectId& id : made.references) listed->appendBarReference(id);
    }
    YlRcCutViewPtr view(new YlRcCutView(made.element, made.cut), kOdRxObjAttach);
    made.view = space->appendOdDbEntity(view.get());
    // The first cut makes the bar cuts; the measured ones find them.
    view->setCut(kCutPlane, kDepth, true);
    return made;
  }();
  return s;
}

void BM_SetCut(benchmark::State& state) {
  Scene& s = scene();
  PvReoDbObjectPointer<YlRcCutView> view(s.view, OdDb::kForWrite);
  for (auto _ : state) benchmark::DoNotOptimize(view.object()->setCut(kCutPlane, kDepth, true));
  OdArray<OdDbObjectId> cuts;
  view.object()->getBarCutsId(cuts);
  if (cuts.size() != s.references.size()) state.SkipWithError("not every reference has its bar cut");
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(s.references.size()));
}
BENCHMARK(BM_SetCut)->Unit(benchmark::kMillisecond);

void BM_ReadReferences(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    for (const OdDbObjectId& id : s.references) {
      PvReoDbObjectPointer<YlRcBarReference> reference(id, OdDb::kForRead);
      PvReoDbObjectPointer<YlRcBarDefinition> definition(reference.object()->getBarDefinitionId(), OdDb::kForRead);
      const int32_t bars = reference.object()->isKindOf(YlRcBarRowReference::desc()) ? reference.object()->getNrBar(false) : 1;
      for (int32_t i = 0; i < bars; ++i) {
        OdGeMatrix3d m;
        benchmark::DoNotOptimize(reference.object()->getMatrix(definition.object(), i, m));
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(s.references.size()));
}
BENCHMARK(BM_ReadReferences)->Unit(benchmark::kMillisecond);

}  // namespace
