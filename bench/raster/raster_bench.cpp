// Drawing a 4000 x 3000 image into a 1600 x 1000 memory context through the engine (BM_EngineDraw: the
// geometry step, the cache's reduced level, the pixel callback and the GDI+ drawing over cairo) against
// cairo scaling the same pixels directly from an image surface (BM_CairoScale). The engine is to stay
// within 1.5 times cairo.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <unistd.h>

#include <filesystem>

#include "ImageCache.h"
#include "raster/RasterFunctions.h"
#include "image_writers.h"
#include "ui/afx.h"
#include "ui/controls.h"
#include "ui/gdi.h"
#include "ui/gdiplus.h"
#include "win/text.h"

namespace {

constexpr uint32_t kWidth = 4000, kHeight = 3000;
// The scaled picture, placed at (100, 20), ends at (1380, 980), so it lies wholly inside the
// canvas and neither side saves work by clipping.
constexpr int kCanvasWidth = 1600, kCanvasHeight = 1000;
constexpr double kScale = 0.32;  // 1280 x 960 on the screen

// The same pattern as a PNG file for the engine and as raw samples for cairo. The process id in
// the name keeps two runs at once from sharing a file, and the destructor removes it at exit.
struct Picture {
    std::filesystem::path file;
    testimg::Samples samples;
    Picture()
    {
        file = std::filesystem::temp_directory_path() / ("raster_bench_" + std::to_string(::getpid()) + ".png");
        // Rows are packed at three bytes a pixel, 12,000 bytes each.
        samples = testimg::pattern(kWidth, kHeight, size_t{kWidth} * 3);
        testimg::writePng(file.string(), samples, testimg::PngOptions());
    }
    ~Picture() { std::filesystem::remove(file); }
};

Picture& picture()
{
    static Picture p;
    return p;
}

void BM_EngineDraw(benchmark::State& state)
{
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    RasterImageHandle image = RasterAlloc(win::utf8ToUtf16(picture().file.string()).c_str(), 0);
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, kCanvasWidth, kCanvasHeight);
    HGDIOBJ old = SelectObject(memory, bitmap);
    RasterDrawRequest request{};
    request.dc = memory;
    request.image = image;
    // The diagonal of a 3 x 3 identity; the other elements stay zero from the braces above.
    request.view[0] = request.view[4] = request.view[8] = 1;
    RasterGiImageParams params{};
    // Rows step upward from y = 980: 980 - 3000 * 0.32 = 20, so the picture covers the same
    // rectangle as cairo's translation by (100, 20).
    params.origin[0] = 100, params.origin[1] = 980;
    params.u[0] = kScale, params.v[1] = -kScale;
    params.width = kWidth, params.height = kHeight;
    params.brightness = 50, params.contrast = 50, params.fade = 0;
    RasterDrawGi(&request, &params);  // decodes and builds the levels once
    // Cache work still running in the background would otherwise overlap the timed draws.
    WaitForCacheThreads();
    for (auto _ : state) benchmark::DoNotOptimize(RasterDrawGi(&request, &params));
    // GDI does not delete a bitmap that is still selected, so the old one goes back first. GDI+ is
    // shut down last, after the image is freed.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    RasterFree(image);
    Gdiplus::GdiplusShutdown(token);
}
BENCHMARK(BM_EngineDraw)->Unit(benchmark::kMillisecond);

void BM_CairoScale(benchmark::State& state)
{
    const testimg::Samples& s = picture().samples;
    cairo_surface_t* source = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_surface_flush(source);
    unsigned char* data = cairo_image_surface_get_data(source);
    const int stride = cairo_image_surface_get_stride(source);
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x) {
            const uint8_t* p = s.row(y) + 3 * x;
            // Packs red, green and blue below a filled top byte: samples 10, 20, 30 become
            // 0xFF0A141E.
            reinterpret_cast<uint32_t*>(data + size_t(stride) * y)[x] = 0xFF000000u | (p[0] << 16) | (p[1] << 8) | p[2];
        }
    // Cairo must be told that the pixels were written behind its back, just as the flush had to
    // come before the direct access.
    cairo_surface_mark_dirty(source);
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kCanvasWidth, kCanvasHeight);
    for (auto _ : state) {
        // A new context for each pass starts from the identity, so the translation and scale do
        // not accumulate.
        cairo_t* cr = cairo_create(target);
        cairo_translate(cr, 100, 20);
        cairo_scale(cr, kScale, kScale);
        cairo_set_source_surface(cr, source, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        // SOURCE replaces the target's pixels instead of blending with what the previous pass
        // left.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_rectangle(cr, 0, 0, kWidth, kHeight);
        cairo_fill(cr);
        cairo_destroy(cr);
        cairo_surface_flush(target);
    }
    cairo_surface_destroy(target);
    cairo_surface_destroy(source);
}
BENCHMARK(BM_CairoScale)->Unit(benchmark::kMillisecond);

}  // namespace
