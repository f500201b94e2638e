// The placement collection of the scheme command over the plan cuts of 2,500 and 10,000 bars of one element
// (100 marks, each bar at a place of its own) and then the element's bars: sorting the cuts into placements
// and placing what no cut brought in. The two sizes should differ by about 4.
#include <benchmark/benchmark.h>

#include <map>
#include <vector>

#include "DbBlockTableRecord.h"
#include "PlacementCollection.h"
#include "RxDynamicLinker.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "bench_host.h"
#include "bench_marks.h"

namespace {

constexpr int kMarks = 100;

struct Element {
  OdDbObjectId element;
  OdArray<OdDbObjectId> barCuts;
};

OdDbObjectId Append(OdDbDatabase* db, OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}

Element& ElementOf(int bars) {
  static std::map<int, Element> made;
  auto found = made.find(bars);
  if (found != made.end()) return found->second;
  static OdDbDatabase* db = [] {
    OdDbDatabase* started = orvabench::startHostWithBarModules(ORVA_BIN_DIR);
    orvabench::loadKitModules(ORVA_BIN_DIR, {"/PvReoCutView.orx", "/PvReoBarSummary.orx"});
    return started;
  }();
  static std::vector<OdDbObjectId> definitions = orvabench::straightMarks(db, kMarks);
  Element& e = made[bars];
  YlRcFormworkCutPtr formworkCut(new YlRcFormworkCut(), kOdRxObjAttach);
  const OdDbObjectId cutId = Append(db, formworkCut.get());
  for (int i = 0; i < bars; ++i) {
    OdDbObjectPtr r(new YlRcBarReference(OdGePoint3d(i, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                         OdGeVector3d::kZAxis, cutId, definitions[i % kMarks], YlRcCoverArray(), 1.0),
                    kOdRxObjAttach);
    const OdDbObjectId reference = Append(db, OdDbEntity::cast(r).get());
    formworkCut->appendBarReference(reference);
    // Every other bar is cut, in plan, at a place of its own.
    if (i % 2) continue;
    YlRcBarCutPtr cut = YlRcBarCut::createObject();
    cut->setRefId(reference);
    cut->setCutMatrixC(OdGeMatrix3d::translation(OdGeVector3d(10.0 * i, 0, 0)));
    e.barCuts.append(Append(db, cut.get()));
  }
  YlRcFormworkPtr element = YlRcFormwork::createObject();
  e.element = Append(db, element.get());
  element->appendFormworkCut(formworkCut.get(), false);
  return e;
}

void BM_CollectPlacements(benchmark::State& state) {
  Element& e = ElementOf(static_cast<int>(state.range(0)));
  SchemeData data;
  data.ElemIds.append(e.element);
  const SchemeSettings settings;
  size_t placed = 0;
  for (auto _ : state) {
    PlacementList plan, elevation, other, elements;
    SortCutsIntoPlacements(e.barCuts, data, settings, plan, elevation, other);
    CollectElementPlacements(plan, elevation, other, data, settings, elements);
    placed = plan.size() + elements.size();
  }
  state.counters["placements"] = static_cast<double>(placed);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CollectPlacements)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
