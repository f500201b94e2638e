// findName in a drawing of 100,000 entities, 1,000 of them formworks: it prunes the name list against the
// formworks of model space, so it walks model space once. Against that one walk (each entity opened for
// read and asked for its class), it should stay within twice its time.
#include <benchmark/benchmark.h>

#include "../formwork_bench_drawing.h"

namespace {

using orvabench::FormworkDrawing;

using orvabench::BM_ModelSpaceWalk;
BENCHMARK(BM_ModelSpaceWalk)->Unit(benchmark::kMillisecond);

void BM_FindName(benchmark::State& state) {
  FormworkDrawing::instance();
  state.SetLabel("peer BM_ModelSpaceWalk");
  for (auto _ : state) benchmark::DoNotOptimize(YlRcFormwork::findName(u"W500"));
  state.SetItemsProcessed(state.iterations() * orvabench::kFormworkEntities);
}
BENCHMARK(BM_FindName)->Unit(benchmark::kMillisecond);

}  // namespace
