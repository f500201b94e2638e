// PNGOUT's picture of a drawing's model space painted into memory at 1600 x 1000, the peer the graphics
// benchmarks are measured against.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "DbDatabase.h"
#include "OvPicture.h"

namespace orvabench {

inline void pngoutPicture(benchmark::State& state, OdDbDatabase* db) {
  std::vector<uint32_t> pixels;
  std::string error;
  for (auto _ : state) {
    ovhost::PictureScene scene = ovhost::collectPicture(db, db->getModelSpaceId(), 0);
    if (!ovhost::paintPicturePixels(scene, 1600, 1000, pixels, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace orvabench
