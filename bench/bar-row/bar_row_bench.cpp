// Laying out a row of 10,000 bars along a path of lines and arcs (positions and directions of every bar,
// createInsArray) against the kit's own 10,000 point-at-distance queries at the same distances on the
// same path. The figure is the ratio of BM_RowLayout to BM_KitPointsAtDistance; the row's layout should
// cost at most 1.2 times the bare point queries.
#include <benchmark/benchmark.h>

#include "OdaKit.h"
#include "RxDynamicLinker.h"
#include "YlRcBarRowReference.h"

namespace {

constexpr int kSpaces = 9999;  // 10,000 bars
constexpr double kSpacing = 10.0;

// A meander of straight legs joined by half circles, long enough for every bar.
YlRcBarRowReferencePtr makeRow() {
  static bool started = false;
  if (!started) {
    odInitialize(nullptr);
    odrxDynamicLinker()->loadModule(OdString(u"PvReoBase.orx"), false).detach();
    YlRcBarReference::rxInit();
    YlRcBarRowReference::rxInit();
    started = true;
  }
  YlRcBarRowReferencePtr row = YlRcBarRowReference::createObject();
  OdGePoint3dArray points;
  OdGeDoubleArray bulges;
  for (int leg = 0; leg < 60; ++leg) {
    const double y = leg * 400.0;
    const bool east = leg % 2 == 0;
    points.append(OdGePoint3d(east ? 0.0 : 2000.0, y, 0.0));
    bulges.append(0.0);
    points.append(OdGePoint3d(east ? 2000.0 : 0.0, y, 0.0));
    bulges.append(east ? 1.0 : -1.0);
  }
  row->createPoly(points, bulges, OdGeVector3d::kXAxis, OdGeVector3d::kZAxis);
  row->angleInsert = -1.0;
  row->prvOds = 5.0;
  row->appendDist(kSpaces, kSpacing);
  return row;
}

void BM_RowLayout(benchmark::State& state) {
  YlRcBarRowReferencePtr row = makeRow();
  for (auto _ : state) {
    OdGePoint3dArray points;
    OdGeVector3dArray directions;
    row->createInsArray(points, directions, false);
    if (points.size() != kSpaces + 1) state.SkipWithError("the row lost bars");
    benchmark::DoNotOptimize(points.asArrayPtr());
  }
  state.SetItemsProcessed(state.iterations() * (kSpaces + 1));
}
BENCHMARK(BM_RowLayout)->Unit(benchmark::kMillisecond);

void BM_KitPointsAtDistance(benchmark::State& state) {
  YlRcBarRowReferencePtr row = makeRow();
  OdDbPolylinePtr path = row->getPoly();
  for (auto _ : state) {
    OdGePoint3dArray points;
    for (int k = 0; k <= kSpaces; ++k) {
      OdGePoint3d p;
      path->getPointAtDist(5.0 + k * kSpacing, p);
      points.append(p);
    }
    benchmark::DoNotOptimize(points.asArrayPtr());
  }
  state.SetItemsProcessed(state.iterations() * (kSpaces + 1));
}
BENCHMARK(BM_KitPointsAtDistance)->Unit(benchmark::kMillisecond);

}  // namespace
