// Laying out 1,000 texts of 20 characters through a text style whose glyph cache is warm
// (BM_LayoutWarmStyle), against the same layout with a new style each time, which fetches, flattens and
// tessellates every glyph first (BM_LayoutNewStyle). The ratio of the two is the figure.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "GLScene.h"
#include "GLText.h"

namespace {

constexpr int kTexts = 1000;

std::u16string textOf(int i) {
    std::u16string t;
    for (int k = 0; k < 20; ++k) t += char16_t(u'A' + (i * 7 + k * 3) % 52 % 26 + ((k & 1) ? 32 : 0));
    return t;
}

void layOut(GLScene& scene) {
    for (int i = 0; i < kTexts; ++i) {
        GLText text(textOf(i).c_str(), 0);
        text.setOwner(&scene);
        benchmark::DoNotOptimize(text.getExtents());
    }
}

void BM_LayoutWarmStyle(benchmark::State& state) {
    GLScene scene;
    scene.addTextStyle(new GLTextStyle);
    layOut(scene);  // warms the cache
    for (auto _ : state) layOut(scene);
}

void BM_LayoutNewStyle(benchmark::State& state) {
    for (auto _ : state) {
        GLScene scene;
        scene.addTextStyle(new GLTextStyle);
        layOut(scene);
    }
}

}  // namespace

BENCHMARK(BM_LayoutWarmStyle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutNewStyle)->Unit(benchmark::kMillisecond);
