// The side view of a spring of 1,000 turns drawn at the finest deviation (256 points a turn, 256,001 in
// all: DrawSpringSideView builds the wave at every draw) against drawing a kit polyline of as many
// vertices built once. The figure is the ratio of BM_DrawSpringSideView to BM_DrawPolyline.
#include <benchmark/benchmark.h>

#include "DbPolyline.h"
#include "GiRecorder.h"
#include "OdaKit.h"
#include "SpringGeometry.h"

namespace {

constexpr double kLength = 100000.0, kPitch = 100.0, kDiameter = 300.0;  // 1,000 turns
constexpr double kFinest = 1e-9;

void Start() {
  static const bool started = [] {
    odInitialize(nullptr);
    return true;
  }();
  (void)started;
}

size_t Points(const OdGiRecorder& recorder) {
  size_t n = 0;
  for (const OdGiRecord& r : recorder.records()) n += r.points.size();
  return n;
}

void BM_DrawSpringSideView(benchmark::State& state) {
  Start();
  OdArray<double> lengths, pitches;
  lengths.append(kLength);
  pitches.append(kPitch);
  OdGiRecorder recorder;
  recorder.setDeviation(kFinest);
  size_t points = 0;
  for (auto _ : state) {
    recorder.clear();
    DrawSpringSideView(recorder.worldDraw(), lengths, pitches, OdGePoint3d::kOrigin, OdGeVector3d::kXAxis,
                       OdGeVector3d::kYAxis, kDiameter);
    points = Points(recorder);
  }
  state.counters["points"] = static_cast<double>(points);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points));
  state.SetLabel("peer BM_DrawPolyline");
}
BENCHMARK(BM_DrawSpringSideView)->Unit(benchmark::kMillisecond);

void BM_DrawPolyline(benchmark::State& state) {
  Start();
  constexpr unsigned kVertices = 1000 * 256 + 1;
  OdDbPolylinePtr polyline = OdDbPolyline::createObject();
  for (unsigned i = 0; i < kVertices; ++i)
    polyline->addVertexAt(i, OdGePoint2d(i * (kLength / (kVertices - 1)), (i % 2) * kDiameter));
  OdGiRecorder recorder;
  recorder.setDeviation(kFinest);
  size_t points = 0;
  for (auto _ : state) {
    recorder.clear();
    recorder.draw(polyline.get());
    points = Points(recorder);
  }
  state.counters["points"] = static_cast<double>(points);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points));
}
BENCHMARK(BM_DrawPolyline)->Unit(benchmark::kMillisecond);

}  // namespace
