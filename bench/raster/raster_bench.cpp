// Opening a 4000 x 3000 PNG through the engine and taking its pixels (BM_EngineOpenPng: lookup, decode
// into the data object, the original-image callback, the reduced levels, the free; swapping off) against
// libpng decoding the same file into a new picture alone (BM_LibpngDecode); the engine is to stay within
// 1.3 times libpng.
// Swapping 64 MiB of pixels out to the swap file and back (BM_SwapOutAndBack) against writing and reading
// the same bytes through the win file layer (BM_WinFileWriteRead); within 1.5 times.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "BitmapData.h"
#include "ImageCache.h"
#include "raster/RasterFunctions.h"
#include "ui/gdiplus.h"
#include "sds.h"
#include "win/file.h"
#include "win/text.h"

namespace {

constexpr uint32_t kWidth = 4000, kHeight = 3000;

struct Setup {
    std::string png;
    ULONG_PTR token = 0;
    Setup()
    {
        const auto dir = std::filesystem::temp_directory_path() / ("raster_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        setenv("ORVA_REGISTRY", (dir / "registry.db").c_str(), 1);
        png = (dir / "big.png").string();
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&token, &input, nullptr);
        StartBitmapDataRelease();
        // A photo-like picture: smooth gradients with some grain, so deflate works as on real images.
        FILE* f = std::fopen(png.c_str(), "wb");
        png_structp w = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(w);
        png_init_io(w, f);
        png_set_IHDR(w, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(w, info);
        std::vector<uint8_t> row(kWidth * 3);
        for (uint32_t y = 0; y < kHeight; ++y) {
            for (uint32_t x = 0; x < kWidth; ++x) {
                row[x * 3] = static_cast<uint8_t>(x / 16 + ((x * y) & 3));
                row[x * 3 + 1] = static_cast<uint8_t>(y / 12);
                row[x * 3 + 2] = static_cast<uint8_t>((x + y) / 28);
            }
            png_write_row(w, row.data());
        }
        png_write_end(w, info);
        png_destroy_write_struct(&w, &info);
        std::fclose(f);
    }
};

Setup& setup()
{
    static Setup s;
    return s;
}

void BM_LibpngDecode(benchmark::State& state)
{
    const std::string& path = setup().png;
    for (auto _ : state) {
        // A new picture per decode, as the engine makes one per open.
        std::vector<uint8_t> pixels(size_t{kWidth} * 3 * kHeight);
        FILE* f = std::fopen(path.c_str(), "rb");
        png_structp r = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(r);
        png_init_io(r, f);
        png_read_info(r, info);
        png_set_bgr(r);
        for (uint32_t y = 0; y < kHeight; ++y) png_read_row(r, pixels.data() + size_t{y} * kWidth * 3, nullptr);
        png_read_end(r, nullptr);
        png_destroy_read_struct(&r, &info, nullptr);
        std::fclose(f);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_LibpngDecode)->Unit(benchmark::kMillisecond);

void BM_EngineOpenPng(benchmark::State& state)
{
    const std::u16string path = win::utf8ToUtf16(setup().png);
    sds_setcfg(u"MirenTmpCache", u"0");  // the swap has its own pair below
    for (auto _ : state) {
        RasterImageHandle image = RasterAlloc(path.c_str(), 0);
        int64_t bytes = 0;
        RasterGetOriginalImage(
            image, [](const RasterOriginalImageDesc*, const void*, const void*, int64_t n, void* user) { *static_cast<int64_t*>(user) = n; },
            &bytes);
        RasterFree(image);
        benchmark::DoNotOptimize(bytes);
    }
    WaitForCacheThreads();
}
BENCHMARK(BM_EngineOpenPng)->Unit(benchmark::kMillisecond);

constexpr uint32_t kSwapBytes = 64u << 20;

void BM_SwapOutAndBack(benchmark::State& state)
{
    setup();
    const uint32_t width = 4096, height = kSwapBytes / (width * 4);
    for (auto _ : state) {
        // An object writes its file once (later releases only drop the buffer), so each round makes a new
        // one, swaps it out and reads it back.
        CMirenBitmapCashedData* round = nullptr;
        {
            Gdiplus::BitmapData* copy = NewPixelRecord(width, height, width * 4, Gdiplus::PixelFormat32bppARGB);
            std::memset(copy->Scan0, 0x5A, kSwapBytes);
            round = CreateFromBitmapData(copy, nullptr, kSwapBytes, true, 0x7FFFFFFF, 1);
        }
        round->AddRef();
        round->Release();  // out to the swap file
        round->AddRef();
        CEvent done;
        round->ProcessData([](Gdiplus::BitmapData* p, Gdiplus::ColorPalette*, void*) { benchmark::DoNotOptimize(p); },
                           nullptr, &done);  // back from it
        round->MarkForDelete();
        round->Release();
    }
    FlushBitmapDataRelease();
}
BENCHMARK(BM_SwapOutAndBack)->Unit(benchmark::kMillisecond);

void BM_WinFileWriteRead(benchmark::State& state)
{
    setup();
    std::vector<uint8_t> back(kSwapBytes);
    char16_t folder[4096], name[4096];
    GetTempPathW(4096, folder);
    for (auto _ : state) {
        // The same fresh buffer and file per round as the swap: the bytes are made, written and read back.
        std::vector<uint8_t> fresh(kSwapBytes);
        std::memset(fresh.data(), 0x5A, kSwapBytes);
        GetTempFileNameW(folder, u"Ben", 0, name);
        HANDLE f = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_FLAG_DELETE_ON_CLOSE | FILE_ATTRIBUTE_TEMPORARY, nullptr);
        DWORD done = 0;
        WriteFile(f, fresh.data(), kSwapBytes, &done, nullptr);
        SetFilePointer(f, 0, nullptr, FILE_BEGIN);
        ReadFile(f, back.data(), kSwapBytes, &done, nullptr);
        CloseHandle(f);
        benchmark::DoNotOptimize(back.data());
    }
}
BENCHMARK(BM_WinFileWriteRead)->Unit(benchmark::kMillisecond);

}  // namespace
