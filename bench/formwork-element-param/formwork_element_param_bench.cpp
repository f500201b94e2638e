// The element page of the view-settings sheet reads every element's values by index (GetElementParam)
// in a drawing of 100,000 entities, 1,000 of them elements. Against one walk of model space (each entity
// opened for read and asked for its class): reading all 1,000 rows should cost about one walk when elements
// came or went since the last read, and far less when none did; never a walk per row.
#include <benchmark/benchmark.h>

#include "ElementQueries.h"
#include "formwork_bench_drawing.h"

namespace {

using orvabench::FormworkDrawing;

using orvabench::BM_ModelSpaceWalk;
BENCHMARK(BM_ModelSpaceWalk)->Unit(benchmark::kMillisecond);

// Every row read; with changed, an element erased and unerased first, so that the reads walk the drawing
// once, as when the sheet opens on a changed drawing.
void BM_GetElementParamOfEveryElement(benchmark::State& state) {
  const OdDbObjectId first = FormworkDrawing::instance().first;
  state.SetLabel("peer BM_ModelSpaceWalk");
  for (auto _ : state) {
    if (state.range(0)) {
      OdDbObjectPtr element = first.safeOpenObject(OdDb::kForWrite);
      element->erase(true);
      element->erase(false);
    }
    double sum = 0;
    for (int i = 0; i < orvabench::kFormworks; ++i) {
      uint8_t visible = 0, workOut = 0;
      double count = 0;
      const char16_t* concreteClass = nullptr;
      GetElementParam(i, &visible, &workOut, &count, &concreteClass);
      sum += count;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * orvabench::kFormworks);
}
BENCHMARK(BM_GetElementParamOfEveryElement)->ArgName("changed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
