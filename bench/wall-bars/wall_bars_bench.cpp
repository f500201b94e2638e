// A 30 m x 3 m wall reinforced at 150 mm in both layers, against appending as many references of one
// definition as the wall lays bars: the generator (laying, edge records, rows, mirrored copies,
// registration) should cost at most five times the plain appends.
#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "BarPolylines.h"
#include "../bench_host.h"
#include "DbBlockTableRecord.h"
#include "OvEd.h"
#include "OvHost.h"
#include "PvReoBaseExports.h"
#include "TZBarWall.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcFormworkCut.h"
#include "formwork_element.h"
#include "win/text.h"

namespace {

constexpr double kLength = 30000, kHeight = 3000, kSpacing = 150;

struct Wall {
  OdDbObjectIdArray contours;
  FormworkElement* element = nullptr;
  Wall() {
    orvabench::startHostWithBarModules(ORVA_BIN_DIR);
    OdDbDatabase* db = curDoc()->database();
    element = new FormworkElement(db);
    const CutType::Type types[3] = {CutType::kPlan, CutType::kFront, CutType::kSide};
    for (int i = 0; i < 3; ++i) {
      YlRcFormworkCutPtr cut = YlRcFormworkCut::cast(element->cuts[i].openObject(OdDb::kForWrite));
      cut->setType(types[i]);
    }
    SetActualFormwork(element->id);
    OdGePoint3dArray corners;
    corners.append(OdGePoint3d(0, 0, 0));
    corners.append(OdGePoint3d(kLength, 0, 0));
    corners.append(OdGePoint3d(kLength, kHeight, 0));
    corners.append(OdGePoint3d(0, kHeight, 0));
    OdDbPolylinePtr polyline;
    MakePolylineFromPoints(corners, nullptr, OdGeVector3d::kZAxis, polyline);
    polyline->setClosed(true);
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    contours.append(space->appendOdDbEntity(polyline.get()));
  }
};

Wall& wall() {
  static Wall w;
  return w;
}

CWallBarData Record() {
  CWallBarData r;
  std::copy_n(u"B500B", 5, r.steelGrade);
  r.cover1 = r.cover2 = 0.03;
  r.diameter2 = r.diameter0 = 0.01;
  r.spacing2 = r.spacing0 = kSpacing / 1000;
  r.edgeDistance2 = r.edgeDistance0 = 0.075;
  r.placeLayer2 = r.placeLayer0 = 1;
  return r;
}

// Bars a wall lays: vertical ones along the length, horizontal ones up the height.
size_t BarsLaid() { return size_t(kLength / kSpacing) + size_t(kHeight / kSpacing); }

void BM_CreateWallBars(benchmark::State& state) {
  Wall& w = wall();
  CWallEdgeData* chain = nullptr;
  for (int32_t segment = 3; segment >= 0; --segment) {
    CWallEdgeData* e = new CWallEdgeData;
    e->segmentKey = segment;
    e->next = chain;
    chain = e;
  }
  int32_t made = 0;
  for (auto _ : state) {
    CWallBarData r = Record();
    made += CreateWallBars(chain, &r, &w.contours, w.element->cuts[2], 200, 0);
  }
  delete chain;
  if (made != int32_t(state.iterations())) state.SkipWithError("CreateWallBars made no bars");
  state.counters["bars"] = double(BarsLaid());
}
BENCHMARK(BM_CreateWallBars)->Unit(benchmark::kMillisecond);

// The baseline: as many single references of one definition appended to model space.
void BM_AppendReferences(benchmark::State& state) {
  Wall& w = wall();
  OdDbObjectId definition;
  GetBarDefinitionIdByNumber(1, definition);
  for (auto _ : state) {
    OdDbBlockTableRecordPtr space = curDoc()->database()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    for (size_t i = 0; i < BarsLaid(); ++i) {
      OdSmartPtr<YlRcBarReference> r(new YlRcBarReference(OdGePoint3d(double(i), 0, 0), OdGeVector3d::kXAxis,
                                                          OdGeVector3d::kYAxis, OdGeVector3d::kZAxis,
                                                          w.element->cuts[2], definition, YlRcCoverArray(), 1.0),
                                     kOdRxObjAttach);
      space->appendOdDbEntity(r.get());
    }
  }
  state.counters["bars"] = double(BarsLaid());
}
BENCHMARK(BM_AppendReferences)->Unit(benchmark::kMillisecond);

}  // namespace
