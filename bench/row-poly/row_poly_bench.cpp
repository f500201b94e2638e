// Laying 10,000 bars along a path of lines and arcs with the row polyline (distributeBars) against the
// kit's own 10,000 point-at-distance queries at the same distances on the same path. The figure is the
// ratio of BM_DistributeBars to BM_KitPointsAtDistance; the laying should cost at most 1.5 times the bare
// point queries (it keeps a running sum of the distances instead of adding them up for every bar).
#include <benchmark/benchmark.h>

#include "CKladeniData.h"
#include "DbPolyline.h"
#include "OdaKit.h"
#include "TzBarRowPoly.h"

namespace {

constexpr int kBars = 10000;
constexpr double kSpacing = 10.0;
constexpr double kStart = 5.0;

// A meander of straight legs joined by half circles, long enough for every bar.
OdDbPolylinePtr makePath() {
  static bool started = false;
  if (!started) {
    odInitialize(nullptr);
    started = true;
  }
  OdDbPolylinePtr path = OdDbPolyline::createObject();
  unsigned index = 0;
  for (int leg = 0; leg < 60; ++leg) {
    const double y = leg * 400.0;
    const bool east = leg % 2 == 0;
    path->addVertexAt(index++, OdGePoint2d(east ? 0.0 : 2000.0, y), 0.0);
    path->addVertexAt(index++, OdGePoint2d(east ? 2000.0 : 0.0, y), east ? 1.0 : -1.0);
  }
  return path;
}

void BM_DistributeBars(benchmark::State& state) {
  OdDbPolylinePtr path = makePath();
  CKladeniData laying;
  laying.countBars = kBars;
  laying.firstDistance = kStart;
  laying.cenDistance = laying.firstSpacing = laying.lastSpacing = kSpacing;
  for (auto _ : state) {
    TzBarRowPoly row(path.get(), laying);
    OdGePoint3dArray points;
    OdArray<double> distances;
    if (row.distributeBars(points, distances, 0) != 0 || points.size() != kBars)
      state.SkipWithError("the row lost bars");
    benchmark::DoNotOptimize(points.asArrayPtr());
  }
}
BENCHMARK(BM_DistributeBars)->Unit(benchmark::kMillisecond);

void BM_KitPointsAtDistance(benchmark::State& state) {
  OdDbPolylinePtr path = makePath();
  for (auto _ : state) {
    OdGePoint3dArray points;
    for (int i = 0; i < kBars; ++i) {
      OdGePoint3d p;
      path->getPointAtDist(kStart + i * kSpacing, p);
      points.append(p);
    }
    benchmark::DoNotOptimize(points.asArrayPtr());
  }
}
BENCHMARK(BM_KitPointsAtDistance)->Unit(benchmark::kMillisecond);

}  // namespace
