// What the engine's tests share: a temporary folder, image fixtures written by the image libraries, and
// reading an entry's pixels back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BitmapData.h"
#include "ImageCache.h"
#include "image_writers.h"
#include "win/module.h"
#include "win/text.h"

namespace rastertest {

// A fresh folder per test; the engine's registry of images is emptied after each test.
class RasterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = std::filesystem::temp_directory_path() /
               ("raster_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override
    {
        DeleteAllImages();
        WaitForCacheThreads();
        FlushBitmapDataRelease();
        std::filesystem::remove_all(dir_);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    std::u16string wpath(const std::string& name) const { return win::utf8ToUtf16(path(name)); }

    // An RGB picture of w x h written as PNG; its samples (RGB order).
    testimg::Samples writeRgbPng(const std::string& name, uint32_t w, uint32_t h, unsigned seed = 7)
    {
        testimg::Samples s = testimg::pattern(w, h, size_t{w} * 3, seed);
        EXPECT_TRUE(testimg::writePng(path(name), s, testimg::PngOptions()));
        return s;
    }

    std::filesystem::path dir_;
};

// MirenRasterRes.dll of the build's language folder, loaded once more.
inline HINSTANCE loadResourceLibrary()
{
    return LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/lang/ENU/MirenRasterRes.dll").c_str());
}

// The pixels a data object hands its callback, row by row (stride dropped).
struct Pixels {
    bool called = false;
    bool hasPixels = false;
    uint32_t width = 0, height = 0;
    int32_t format = 0;
    std::vector<std::vector<uint8_t>> rows;
    std::vector<uint32_t> palette;
};

inline void collect(Gdiplus::BitmapData* data, Gdiplus::ColorPalette* palette, void* user)
{
    auto& p = *static_cast<Pixels*>(user);
    p.called = true;
    if (palette)
        for (uint32_t i = 0; i < palette->Count; ++i) p.palette.push_back(palette->Entries[i]);
    if (!data || !data->Scan0) return;
    p.hasPixels = true;
    p.width = data->Width;
    p.height = data->Height;
    p.format = data->PixelFormat;
    const size_t rowBytes = static_cast<size_t>(StrideOf(data->Width, data->PixelFormat));
    for (uint32_t y = 0; y < data->Height; ++y) {
        const auto* row = static_cast<const uint8_t*>(data->Scan0) + static_cast<size_t>(data->Stride) * y;
        p.rows.emplace_back(row, row + std::min<size_t>(rowBytes, static_cast<size_t>(data->Stride)));
    }
}

inline Pixels pixelsOf(CMirenBitmapData* data)
{
    Pixels p;
    CEvent done;
    data->ProcessData(collect, &p, &done);
    EXPECT_TRUE(done.Lock(5000));
    return p;
}

// A 32-bit record of w x h whose bytes follow a pattern, for data objects made from records.
inline Gdiplus::BitmapData* patternRecord(uint32_t w, uint32_t h, Gdiplus::PixelFormat format, unsigned seed = 3)
{
    const uint32_t stride = static_cast<uint32_t>(StrideOf(w, format));
    Gdiplus::BitmapData* r = NewPixelRecord(w, h, stride, format);
    auto* bytes = static_cast<uint8_t*>(r->Scan0);
    for (size_t i = 0; i < size_t{stride} * h; ++i) bytes[i] = static_cast<uint8_t>(i * 13 + seed + i / 251);
    return r;
}

}  // namespace rastertest
