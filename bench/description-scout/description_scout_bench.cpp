// The nearest bar of a row cut of 1,000 bars, as a reference line asks for it while the cursor moves,
// against a plain loop of the kit's closestPointTo over the same pieces, placed. The figure is the ratio
// of BM_ScoutFindNearest to BM_KitClosestPoint; the scout should cost at most 3 times the plain loop.
#include <benchmark/benchmark.h>

#include <cfloat>
#include <memory>

#include "CBarCutScout.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLineSeg3d.h"

namespace {

constexpr int kBars = 1000;

// A stirrup's section outline: a straight piece, an arc, a straight piece; the bars 0.2 apart.
void fillRow(CBarCutScout& scout) {
  const OdGePoint3d a(0, 0, 0), b(0.1, 0, 0), c(0.15, 0.05, 0), d(0.1, 0.1, 0), e(0, 0.1, 0);
  scout.segments.push_back(std::make_unique<CutOutlineSegment>(a, b));
  scout.segments.push_back(std::make_unique<CutOutlineSegment>(b, c, d, 2));
  scout.segments.push_back(std::make_unique<CutOutlineSegment>(d, e));
  for (int i = 0; i < kBars; ++i) {
    OdGeMatrix3d m;
    m.setToTranslation(OdGeVector3d(0.2 * i, 0, 0));
    scout.barPlacements.push_back(std::make_unique<OdGeMatrix3d>(m));
  }
}

const OdGePoint3d kCursor(100.03, 0.4, 0);

void BM_ScoutFindNearest(benchmark::State& state) {
  CBarCutScout scout;
  fillRow(scout);
  for (auto _ : state) {
    OdGePoint3d nearest;
    double distance = 0;
    int bar = 0;
    scout.findNearest(kCursor, nearest, &distance, &bar);
    benchmark::DoNotOptimize(nearest);
    benchmark::DoNotOptimize(bar);
  }
  state.SetItemsProcessed(state.iterations() * kBars);
}
BENCHMARK(BM_ScoutFindNearest)->Unit(benchmark::kMicrosecond);

void BM_KitClosestPoint(benchmark::State& state) {
  CBarCutScout scout;
  fillRow(scout);
  for (auto _ : state) {
    double best = DBL_MAX;
    OdGePoint3d nearest;
    for (const auto& m : scout.barPlacements) {
      for (const auto& s : scout.segments) {
        OdGePoint3d p;
        if (s->kind == 1) {
          p = OdGeLineSeg3d(*m * s->first, *m * s->second).closestPointTo(kCursor);
        } else {
          OdGeCircArc3d arc;
          arc.set(*m * s->first, *m * s->second, *m * s->third);
          p = arc.closestPointTo(kCursor);
        }
        const double d = p.distanceTo(kCursor);
        if (d < best) {
          best = d;
          nearest = p;
        }
      }
    }
    benchmark::DoNotOptimize(nearest);
  }
  state.SetItemsProcessed(state.iterations() * kBars);
}
BENCHMARK(BM_KitClosestPoint)->Unit(benchmark::kMicrosecond);

}  // namespace
