// GDI+ bitmaps decoded from files: each decoder against files its own library (or our BMP bytes) wrote,
// the pixel formats, byte order, palettes and resolutions GDI+ gives, LockBits and the decoder list.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "image_writers.h"
#include "ui/gdiplus.h"
#include "win/text.h"

using namespace Gdiplus;
namespace fs = std::filesystem;

namespace {

// Writes small image files into a temporary directory, opens them as Gdiplus bitmaps and compares
// the result with what was written. The fixture starts GDI+ before a test opens a file and shuts
// it down afterwards. Its helper rows copies a bitmap out through LockBits, and checkRows holds
// that copy against rows predicted from the source samples by a Case's expect function. Failed
// loads, lock rules and the decoder list have tests of their own. A bitmap comes back even when
// decoding fails, so tests look at GetLastStatus before relying on its pixels.
class GdiplusFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        GdiplusStartupInput input;
        ASSERT_EQ(GdiplusStartup(&token_, &input, nullptr), Ok);
        // The process id keeps test processes that run side by side out of one another's files.
        // Tests in one process reuse the name in turn, since TearDown removes the directory.
        dir_ = fs::temp_directory_path() / ("gdiplus_file_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override
    {
        GdiplusShutdown(token_);
        fs::remove_all(dir_);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
public:
    // FromFile takes UTF-16 while path gives a narrow string, hence the conversion. The caller
    // owns the bitmap.
    static std::unique_ptr<Bitmap> open(const std::string& file)
    {
        return std::unique_ptr<Bitmap>(Bitmap::FromFile(win::utf8ToUtf16(file).c_str()));
    }
    // Every row through LockBits into a buffer of the bitmap's own stride.
    static std::vector<uint8_t> rows(Bitmap& b, INT& stride)
    {
        // Bits per row rounded up to whole 32-bit words, in bytes. 33 pixels of 24 bits are 792
        // bits; (792 + 31) >> 5 is 25 words, so the stride is 100 for 99 bytes of pixels.
        stride = static_cast<INT>(((b.GetWidth() * GetPixelFormatSize(b.GetPixelFormat()) + 31) >> 5) << 2);
        // Filled with 0xCD so that a byte LockBits fails to write does not pass for a zero pixel.
        std::vector<uint8_t> out(size_t(stride) * b.GetHeight(), 0xCD);
        BitmapData data{};
        // With ImageLockModeUserInputBuf the stride and Scan0 are inputs, so both must be set
        // before the lock.
        data.Stride = stride;
        data.Scan0 = out.data();
        Rect all(0, 0, static_cast<INT>(b.GetWidth()), static_cast<INT>(b.GetHeight()));
        EXPECT_EQ(b.LockBits(&all, ImageLockModeRead | ImageLockModeUserInputBuf, b.GetPixelFormat(), &data), Ok);
        // The lock has to end here, or the next LockBits on the same bitmap would return
        // WrongState.
        EXPECT_EQ(b.UnlockBits(&data), Ok);
        return out;
    }
protected:
    ULONG_PTR token_ = 0;
    fs::path dir_;
};

// One file kind: what the writer is given, the format GDI+ gives and each decoded row from the written row.
struct Case {
    const char* name;
    uint32_t width, height;
    // Bytes in one source row without padding: 17 pixels of four 16-bit channels take 136, and 40
    // one-bit pixels take 5.
    size_t sourceRowBytes;
    std::function<bool(const std::string&, const testimg::Samples&)> write;
    PixelFormat format;
    // Decoded row bytes (without padding) from the source row.
    std::function<std::vector<uint8_t>(const uint8_t*, uint32_t width)> expect;
    // Largest difference allowed per byte. Zero asks for an exact match; a value above zero, used
    // for JPEG, also makes the test replace the sample pattern with a smooth one.
    int tolerance = 0;
};

// The braces pick the vector's iterator-pair constructor, so this copies the range from row up to
// row + bytes.
std::vector<uint8_t> same(const uint8_t* row, size_t bytes) { return {row, row + bytes}; }

// Channels of `n` bytes each, `channels` to a pixel: the first and third swapped (RGB to BGR).
std::vector<uint8_t> swapRB(const uint8_t* row, uint32_t width, unsigned channels, unsigned n, bool bigEndian)
{
    std::vector<uint8_t> out(size_t(width) * channels * n);
    for (uint32_t x = 0; x < width; ++x)
        for (unsigned c = 0; c < channels; ++c) {
            // Channels 0 and 2 trade places; channel 1 and a fourth one, alpha, stay where they
            // are.
            const unsigned from = c == 0 ? 2 : c == 2 ? 0 : c;
            // For big-endian sources the bytes within a channel are reversed as well. With
            // two-byte channels, output bytes 0 and 1 of the first pixel come from source bytes 5
            // and 4, the third channel back to front.
            for (unsigned b = 0; b < n; ++b)
                out[(x * channels + c) * n + b] = row[(x * channels + from) * n + (bigEndian ? n - 1 - b : b)];
        }
    return out;
}

void checkRows(Bitmap& b, const testimg::Samples& s, const Case& c)
{
    INT stride = 0;
    const auto got = GdiplusFile::rows(b, stride);
    for (uint32_t y = 0; y < s.height; ++y) {
        const auto want = c.expect(s.row(y), s.width);
        // The expected row may be shorter than the stride; the padding after it is not compared.
        // This check also keeps the reads below inside the row.
        ASSERT_LE(want.size(), size_t(stride));
        for (size_t i = 0; i < want.size(); ++i)
            ASSERT_LE(std::abs(int(got[size_t(stride) * y + i]) - int(want[i])), c.tolerance)
                << c.name << " row " << y << " byte " << i;
    }
}

}  // namespace

TEST_F(GdiplusFile, FilesDecodeToGdiplusFormatsAndRows)
{
    using testimg::PngOptions;
    using testimg::TiffOptions;
    // 256 entries, so that whatever byte the pattern yields is a valid index. The comparison is on
    // index bytes, so the colours themselves play no part here.
    std::vector<png_color> palette(256);
    for (int i = 0; i < 256; ++i) palette[i] = {static_cast<png_byte>(i), static_cast<png_byte>(255 - i), static_cast<png_byte>(i / 2)};
    // A TIFF colour map is three runs of 256 values, red, green, then blue, with 16 bits each.
    // Multiplying by 257 spreads 8 bits over 16: 128 becomes 0x8080 and 255 becomes 0xFFFF.
    std::vector<uint16_t> colormap(3 * 256);
    for (int i = 0; i < 256; ++i) colormap[i] = colormap[256 + i] = colormap[512 + i] = static_cast<uint16_t>(i * 257);
    // The options are captured by value, because the returned writer is called long after the
    // temporary passed in here is gone.
    auto png = [](PngOptions o) { return [o](const std::string& p, const testimg::Samples& s) { return testimg::writePng(p, s, o); }; };
    auto tiff = [](TiffOptions o) { return [o](const std::string& p, const testimg::Samples& s) { return testimg::writeTiff(p, s, o); }; };
    auto rowOf = [](size_t bytesPerPixel) { return [bytesPerPixel](const uint8_t* r, uint32_t w) { return same(r, w * bytesPerPixel); }; };
    auto bgr = [](unsigned channels, unsigned n, bool big) {
        return [=](const uint8_t* r, uint32_t w) { return swapRB(r, w, channels, n, big); };
    };
    // PNG stores 16-bit samples high byte first, so its 16-bit cases ask swapRB to reverse them,
    // while the TIFF one does not. Widths such as 33 and 17 make many rows end off a four-byte
    // boundary, which brings padding into play. CMYK rows are expected in their source channel
    // order, without a swap.
    const Case cases[] = {
        {"png palette", 33, 9, 33, png({PNG_COLOR_TYPE_PALETTE, 8, palette}), PixelFormat8bppIndexed, rowOf(1)},
        {"png rgb", 33, 9, 99, png({PNG_COLOR_TYPE_RGB, 8}), PixelFormat24bppRGB, bgr(3, 1, false)},
        {"png rgb interlaced", 33, 9, 99, png({PNG_COLOR_TYPE_RGB, 8, {}, {}, 0, true}), PixelFormat24bppRGB, bgr(3, 1, false)},
        {"png rgba", 17, 5, 68, png({PNG_COLOR_TYPE_RGBA, 8}), PixelFormat32bppARGB, bgr(4, 1, false)},
        {"png rgb16", 17, 5, 102, png({PNG_COLOR_TYPE_RGB, 16}), PixelFormat48bppRGB, bgr(3, 2, true)},
        {"png rgba16", 17, 5, 136, png({PNG_COLOR_TYPE_RGBA, 16}), PixelFormat64bppARGB, bgr(4, 2, true)},
        {"png grey", 33, 9, 33, png({PNG_COLOR_TYPE_GRAY, 8}), PixelFormat8bppIndexed, rowOf(1)},
        {"png bilevel", 40, 3, 5, png({PNG_COLOR_TYPE_GRAY, 1}), PixelFormat1bppIndexed,
         [](const uint8_t* r, uint32_t) { return same(r, 5); }},
        {"tiff rgb", 33, 9, 99, tiff({}), PixelFormat24bppRGB, bgr(3, 1, false)},
        {"tiff rgb lzw", 33, 9, 99, tiff({PHOTOMETRIC_RGB, 8, 3, false, false, COMPRESSION_LZW}), PixelFormat24bppRGB, bgr(3, 1, false)},
        {"tiff rgba", 17, 5, 68, tiff({PHOTOMETRIC_RGB, 8, 4, true}), PixelFormat32bppARGB, bgr(4, 1, false)},
        {"tiff rgb16", 17, 5, 102, tiff({PHOTOMETRIC_RGB, 16, 3}), PixelFormat48bppRGB, bgr(3, 2, false)},
        {"tiff grey", 33, 9, 33, tiff({PHOTOMETRIC_MINISBLACK, 8, 1}), PixelFormat8bppIndexed, rowOf(1)},
        {"tiff palette", 33, 9, 33, tiff({PHOTOMETRIC_PALETTE, 8, 1, false, false, COMPRESSION_NONE, colormap}),
         PixelFormat8bppIndexed, rowOf(1)},
        {"tiff bilevel", 40, 3, 5, tiff({PHOTOMETRIC_MINISBLACK, 1, 1}), PixelFormat1bppIndexed,
         [](const uint8_t* r, uint32_t) { return same(r, 5); }},
        // Tiles of 16 × 16 over a picture that ends inside its last column and row of tiles.
        {"tiff tiled rgb", 40, 20, 120, tiff({PHOTOMETRIC_RGB, 8, 3, false, true}), PixelFormat24bppRGB, bgr(3, 1, false)},
        // Planes go through libtiff's RGBA reader: 8-bit ARGB, opaque.
        {"tiff planes", 33, 9, 99, tiff({PHOTOMETRIC_RGB, 8, 3, false, false, COMPRESSION_NONE, {}, 0, true}),
         PixelFormat32bppARGB,
         [](const uint8_t* r, uint32_t w) {
             // The samples are interleaved RGB even though the file stores separate planes. The
             // expected pixel is blue, green, red and an alpha of 0xFF.
             std::vector<uint8_t> out;
             for (uint32_t x = 0; x < w; ++x) out.insert(out.end(), {r[3 * x + 2], r[3 * x + 1], r[3 * x], 0xFF});
             return out;
         }},
        {"jpeg rgb q100", 32, 16, 96,
         [](const std::string& p, const testimg::Samples& s) { return testimg::writeJpeg(p, s, 3, 100); },
         PixelFormat24bppRGB, bgr(3, 1, false), 2},
        {"jpeg grey q100", 32, 16, 32,
         [](const std::string& p, const testimg::Samples& s) { return testimg::writeJpeg(p, s, 1, 100); },
         PixelFormat8bppIndexed, rowOf(1), 2},
        {"jpeg cmyk q100", 16, 8, 64,
         [](const std::string& p, const testimg::Samples& s) { return testimg::writeJpeg(p, s, 4, 100); },
         PixelFormat32bppCMYK, rowOf(4), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testimg::Samples s = testimg::pattern(c.width, c.height, c.sourceRowBytes);
        if (c.tolerance) {
            // JPEG keeps smooth pictures close; a noise pattern would not survive the transform.
            for (uint32_t y = 0; y < s.height; ++y)
                for (size_t i = 0; i < s.rowBytes; ++i) s.bytes[s.rowBytes * y + i] = static_cast<uint8_t>(40 + y * 4 + (i % 8) * 3);
        }
        // The same neutral extension for the whole table, so the name says nothing about the file
        // kind and the decoder has to be found from the content.
        const std::string file = path(std::string(c.name) + ".img");
        ASSERT_TRUE(c.write(file, s));
        auto b = open(file);
        ASSERT_EQ(b->GetLastStatus(), Ok);
        EXPECT_EQ(b->GetWidth(), c.width);
        EXPECT_EQ(b->GetHeight(), c.height);
        EXPECT_EQ(b->GetPixelFormat(), c.format);
        checkRows(*b, s, c);
    }
}

TEST_F(GdiplusFile, BmpVariantsKeepTheirRowsAndPalettes)
{
    using testimg::bmpFile;
    // 3 × 2 pixels of 24 bits, bottom-up, rows padded to 12 bytes.
    const std::vector<uint8_t> rgbRows = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 11, 12, 13, 14, 15, 16, 17, 18, 19, 0, 0, 0};
    // The last argument is the resolution in pixels per metre: 2835 × 0.0254 = 72.009 dpi. The
    // files made without it are expected to report 96.
    auto b24 = bmpFile(3, 2, 24, 0, {}, {}, rgbRows, 2835);
    // The same rows top-down.
    auto b24down = bmpFile(3, -2, 24, 0, {}, {}, rgbRows);
    // 8-bit with a palette of three.
    auto b8 = bmpFile(3, 2, 8, 0, {}, {0x112233, 0x445566, 0x778899}, {0, 1, 2, 0, 2, 1, 0, 0});
    // 16-bit 565 through bit fields.
    auto b565 = bmpFile(2, 1, 16, 3, {0xF800, 0x7E0, 0x1F}, {}, {0x1F, 0x00, 0x00, 0xF8});
    // RLE8: a run of three 7s, three literal pixels (padded to a word), end of line, a run, end of picture.
    auto rle8 = bmpFile(6, 2, 8, 1, {}, {0, 0x10, 0x20, 0x30, 0, 0, 0, 0x70},
                        {3, 7, 0, 3, 1, 2, 5, 0, 0, 0, 2, 3, 0, 1});
    struct BmpCase {
        const char* name;
        std::vector<uint8_t> bytes;
        PixelFormat format;
        // The first line in a bottom-up file is the last one here. In the RLE8 stream the first
        // line decodes to 7 7 7 1 2 5 and is the bottom row; the second codes just two 3s, and the
        // four pixels left over are expected to be 0.
        std::vector<std::vector<uint8_t>> rows;  // top row first, without padding
        // Entries gain an opaque alpha, so 0x112233 becomes 0xFF112233. Empty means the bitmap
        // must report a palette size of 0.
        std::vector<ARGB> palette;
        REAL dpi;
    } cases[] = {
        {"24 bottom-up", b24, PixelFormat24bppRGB, {{11, 12, 13, 14, 15, 16, 17, 18, 19}, {1, 2, 3, 4, 5, 6, 7, 8, 9}}, {}, 72.009f},
        {"24 top-down", b24down, PixelFormat24bppRGB, {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {11, 12, 13, 14, 15, 16, 17, 18, 19}}, {}, 96},
        {"8 palette", b8, PixelFormat8bppIndexed, {{2, 1, 0}, {0, 1, 2}}, {0xFF112233, 0xFF445566, 0xFF778899}, 96},
        {"565", b565, PixelFormat16bppRGB565, {{0x1F, 0x00, 0x00, 0xF8}}, {}, 96},
        {"rle8", rle8, PixelFormat8bppIndexed, {{3, 3, 0, 0, 0, 0}, {7, 7, 7, 1, 2, 5}}, {0xFF000000, 0xFF000010, 0xFF000020, 0xFF000030, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000070}, 96},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = path(std::string(c.name) + ".bmp");
        ASSERT_TRUE(testimg::writeBytes(file, c.bytes));
        auto b = open(file);
        ASSERT_EQ(b->GetLastStatus(), Ok);
        EXPECT_EQ(b->GetPixelFormat(), c.format);
        GUID raw{};
        EXPECT_EQ(b->GetRawFormat(&raw), Ok);
        EXPECT_TRUE(raw == ImageFormatBMP);
        EXPECT_NEAR(b->GetHorizontalResolution(), c.dpi, 0.01);
        INT stride = 0;
        const auto got = rows(*b, stride);
        // A fatal check, because the loop below indexes the decoded rows by the expected count.
        ASSERT_EQ(c.rows.size(), b->GetHeight());
        for (size_t y = 0; y < c.rows.size(); ++y)
            EXPECT_EQ(std::vector<uint8_t>(got.begin() + stride * y, got.begin() + stride * y + c.rows[y].size()), c.rows[y]) << y;
        const INT paletteSize = b->GetPaletteSize();
        if (c.palette.empty()) {
            EXPECT_EQ(paletteSize, 0);
            continue;
        }
        // Flags and Count take 4 bytes each and an entry takes 4 more: three colours make 20
        // bytes, eight make 40.
        ASSERT_EQ(paletteSize, INT(8 + 4 * c.palette.size()));
        // Allocated as raw bytes because ColorPalette declares a single entry and the others
        // follow it in memory.
        std::vector<uint8_t> block(paletteSize);
        auto* p = reinterpret_cast<ColorPalette*>(block.data());
        ASSERT_EQ(b->GetPalette(p, paletteSize), Ok);
        EXPECT_EQ(std::vector<ARGB>(p->Entries, p->Entries + p->Count), c.palette);
    }
}

TEST_F(GdiplusFile, PalettesFlagsAndResolutions)
{
    // A palette PNG with transparency keeps the alpha in its entries; a grey PNG gets a grey palette.
    std::vector<png_color> palette = {{255, 0, 0}, {0, 255, 0}};
    auto s = testimg::pattern(8, 2, 8);
    // The palette has two colours, so the indexes are cut down to 0 and 1.
    for (auto& v : s.bytes) v &= 1;
    // The transparency list is shorter than the palette: entry 0 gets alpha 0x80 and entry 1, not
    // listed, stays opaque. 3780 pixels per metre × 0.0254 = 96.012 dpi.
    ASSERT_TRUE(testimg::writePng(path("p.png"), s, {PNG_COLOR_TYPE_PALETTE, 8, palette, {0x80}, 3780}));
    auto b = open(path("p.png"));
    ASSERT_EQ(b->GetLastStatus(), Ok);
    std::vector<uint8_t> block(b->GetPaletteSize());
    auto* p = reinterpret_cast<ColorPalette*>(block.data());
    ASSERT_EQ(b->GetPalette(p, INT(block.size())), Ok);
    EXPECT_EQ(p->Count, 2u);
    EXPECT_EQ(p->Flags & PaletteFlagsHasAlpha, UINT(PaletteFlagsHasAlpha));
    EXPECT_EQ(p->Entries[0], 0x80FF0000u);
    // Indexed through a pointer to the first entry, since the array is declared with one element.
    EXPECT_EQ((&p->Entries[0])[1], 0xFF00FF00u);
    EXPECT_NEAR(b->GetHorizontalResolution(), 96.012, 0.001);
    // Too small a block is refused.
    EXPECT_EQ(b->GetPalette(p, INT(block.size()) - 1), InvalidParameter);

    auto g = testimg::pattern(4, 4, 4);
    ASSERT_TRUE(testimg::writePng(path("g.png"), g, {PNG_COLOR_TYPE_GRAY, 8}));
    b = open(path("g.png"));
    // The grey palette is larger, 8 + 4 × 256 = 1032 bytes, so the block may move and p has to be
    // taken again.
    block.assign(b->GetPaletteSize(), 0);
    p = reinterpret_cast<ColorPalette*>(block.data());
    ASSERT_EQ(b->GetPalette(p, INT(block.size())), Ok);
    EXPECT_EQ(p->Count, 256u);
    // The whole flag word is compared, so an alpha flag on this palette would fail the test.
    EXPECT_EQ(p->Flags, UINT(PaletteFlagsGrayScale));
    EXPECT_EQ((&p->Entries[0])[128], 0xFF808080u);
    EXPECT_EQ(b->GetVerticalResolution(), 96.0f);  // no pHYs

    ASSERT_TRUE(testimg::writeJpeg(path("r.jpg"), testimg::pattern(8, 8, 24), 3, 90, 300));
    b = open(path("r.jpg"));
    // JPEG and TIFF densities are given per inch, so an exact comparison works; the PNG above goes
    // through metres and needs a tolerance.
    EXPECT_EQ(b->GetHorizontalResolution(), 300.0f);
    GUID raw{};
    EXPECT_EQ(b->GetRawFormat(&raw), Ok);
    EXPECT_TRUE(raw == ImageFormatJPEG);

    ASSERT_TRUE(testimg::writeTiff(path("r.tif"), testimg::pattern(4, 4, 12), {PHOTOMETRIC_RGB, 8, 3, false, false, COMPRESSION_NONE, {}, 150}));
    b = open(path("r.tif"));
    EXPECT_EQ(b->GetVerticalResolution(), 150.0f);
    EXPECT_EQ(b->GetRawFormat(&raw), Ok);
    EXPECT_TRUE(raw == ImageFormatTIFF);
}

TEST_F(GdiplusFile, FilesThatDoNotDecodeGiveABitmapWithItsStatus)
{
    auto png = testimg::pattern(16, 16, 48);
    ASSERT_TRUE(testimg::writePng(path("whole.png"), png, {}));
    std::vector<uint8_t> bytes(fs::file_size(path("whole.png")));
    FILE* f = std::fopen(path("whole.png").c_str(), "rb");
    ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
    // Half of the file still begins with the PNG signature. It is recognised as a PNG and then
    // fails to decode, which is a different status from not being recognised.
    bytes.resize(bytes.size() / 2);
    ASSERT_TRUE(testimg::writeBytes(path("cut.png"), bytes));
    ASSERT_TRUE(testimg::writeBytes(path("text.png"), {'h', 'e', 'l', 'l', 'o'}));
    ASSERT_TRUE(testimg::writeBytes(path("anim.gif"), {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}));
    // A BMP whose header claims more rows than the file holds.
    ASSERT_TRUE(testimg::writeBytes(path("short.bmp"), testimg::bmpFile(1000, 1000, 24, 0, {}, {}, {1, 2, 3, 0})));
    // InvalidParameter stands for a known kind with broken content, UnknownImageFormat for content
    // no decoder claims, and Win32Error for a file that cannot be opened. GIF falls in the second
    // group because the decoder list has just BMP, JPEG, PNG and TIFF. The short BMP would need
    // 3,000,000 bytes of rows and has 4.
    const struct {
        const char* file;
        Status status;
    } cases[] = {
        {"cut.png", InvalidParameter}, {"text.png", UnknownImageFormat}, {"anim.gif", UnknownImageFormat},
        {"short.bmp", InvalidParameter}, {"missing.png", Win32Error},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto b = open(path(c.file));
        EXPECT_EQ(b->GetLastStatus(), c.status);
        EXPECT_EQ(b->GetPixelFormat(), PixelFormatUndefined);
        EXPECT_EQ(b->GetWidth(), 0u);
        EXPECT_EQ(b->GetHorizontalResolution(), 0.0f);
        EXPECT_EQ(b->GetPaletteSize(), 0);
        // Preset to a format the loader does not give, so that a write on failure would show.
        GUID raw = ImageFormatGIF;
        EXPECT_EQ(b->GetRawFormat(&raw), c.status);
        EXPECT_TRUE(raw == ImageFormatGIF);  // untouched
        BitmapData data{};
        // A failed bitmap answers with the status of its load.
        EXPECT_EQ(b->LockBits(nullptr, ImageLockModeRead, PixelFormat24bppRGB, &data), c.status);
        // Starts as a non-null value so the test can tell that a failed call sets the result to
        // null.
        GpBitmap* flat = reinterpret_cast<GpBitmap*>(1);
        EXPECT_EQ(GdipCreateBitmapFromFile(win::utf8ToUtf16(path(c.file)).c_str(), &flat), c.status);
        EXPECT_EQ(flat, nullptr);
    }
    GpBitmap* flat = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromFile(win::utf8ToUtf16(path("whole.png")).c_str(), &flat), Ok);
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->GetPixelFormat(), PixelFormat24bppRGB);
    // On success the flat call hands the bitmap to the caller, who must delete it.
    delete flat;
}

TEST_F(GdiplusFile, FileBitmapsNeedStartup)
{
    // Written first, while the shutdown below concerns just the reading side.
    ASSERT_TRUE(testimg::writePng(path("a.png"), testimg::pattern(2, 2, 6), {}));
    GdiplusShutdown(token_);
    EXPECT_EQ(open(path("a.png"))->GetLastStatus(), GdiplusNotInitialized);
    GdiplusStartupInput input;
    // Started again into the same token, so TearDown has a running GDI+ to shut down.
    ASSERT_EQ(GdiplusStartup(&token_, &input, nullptr), Ok);
    EXPECT_EQ(open(path("a.png"))->GetLastStatus(), Ok);
}

TEST_F(GdiplusFile, LockBitsRectanglesModesAndRefusals)
{
    auto s = testimg::pattern(10, 6, 30);
    ASSERT_TRUE(testimg::writePng(path("l.png"), s, {}));
    auto b = open(path("l.png"));
    ASSERT_EQ(b->GetLastStatus(), Ok);
    // A cut-out into the caller's buffer, a stride of its own.
    std::vector<uint8_t> out(3 * 16, 0);
    BitmapData data{};
    data.Scan0 = out.data();
    data.Stride = 16;
    // Left 2, top 1, width 4, height 3. A row of the cut is 12 bytes, which leaves 4 spare in the
    // stride of 16.
    Rect r(2, 1, 4, 3);
    ASSERT_EQ(b->LockBits(&r, ImageLockModeRead | ImageLockModeUserInputBuf, PixelFormat24bppRGB, &data), Ok);
    // These fields were zero before the call; LockBits fills them in from the rectangle and
    // format.
    EXPECT_EQ(data.Width, 4u);
    EXPECT_EQ(data.Height, 3u);
    EXPECT_EQ(data.PixelFormat, PixelFormat24bppRGB);
    // A second lock waits for the first to end.
    BitmapData other{};
    EXPECT_EQ(b->LockBits(nullptr, ImageLockModeRead, PixelFormat24bppRGB, &other), WrongState);
    ASSERT_EQ(b->UnlockBits(&data), Ok);
    EXPECT_EQ(b->UnlockBits(&data), WrongState);
    for (int y = 0; y < 3; ++y) {
        // The cut starts at source row 1 and two pixels in, 2 × 3 = 6 bytes. The 4 spare bytes
        // after the 12 are not compared.
        const auto want = swapRB(s.row(1 + y) + 6, 4, 3, 1, false);
        EXPECT_EQ(std::vector<uint8_t>(out.begin() + 16 * y, out.begin() + 16 * y + 12), want) << y;
    }
    // Without a buffer of its own the caller reads the bitmap's rows.
    ASSERT_EQ(b->LockBits(nullptr, ImageLockModeRead, PixelFormat24bppRGB, &other), Ok);
    // 10 pixels of 3 bytes make 30, rounded up to 32. Scan0 is read before the unlock, while the
    // lock still holds the rows.
    EXPECT_EQ(other.Stride, 32);
    EXPECT_EQ(std::vector<uint8_t>(static_cast<uint8_t*>(other.Scan0), static_cast<uint8_t*>(other.Scan0) + 30),
              swapRB(s.row(0), 10, 3, 1, false));
    // No lock may stay open here: the refusals below would then give WrongState in place of
    // InvalidParameter.
    ASSERT_EQ(b->UnlockBits(&other), Ok);

    // The bitmap is 10 × 6 in 24-bit RGB. In turn: 11 columns are too wide, a left of -1 is
    // outside, rows 5 and 6 run past the last row, a width of 0 is empty, the format differs from
    // the bitmap's own, and a stride of 29 is below the 30 bytes a row needs.
    const struct {
        Rect rect;
        PixelFormat format;
        INT stride;
    } refused[] = {
        {Rect(0, 0, 11, 1), PixelFormat24bppRGB, 64}, {Rect(-1, 0, 2, 2), PixelFormat24bppRGB, 64},
        {Rect(0, 5, 1, 2), PixelFormat24bppRGB, 64},  {Rect(0, 0, 0, 1), PixelFormat24bppRGB, 64},
        {Rect(0, 0, 2, 2), PixelFormat32bppARGB, 64}, {Rect(0, 0, 10, 1), PixelFormat24bppRGB, 29},
    };
    for (const auto& c : refused) {
        BitmapData d{};
        d.Scan0 = out.data();
        d.Stride = c.stride;
        EXPECT_EQ(b->LockBits(&c.rect, ImageLockModeRead | ImageLockModeUserInputBuf, c.format, &d), InvalidParameter)
            << c.rect.X << "," << c.rect.Y << " " << c.rect.Width << "x" << c.rect.Height;
    }
}

TEST_F(GdiplusFile, DecoderListInGdiplusOrderWithItsTexts)
{
    UINT count = 0, size = 0;
    // The size covers the records and their texts, so the block is allocated in bytes from it and
    // not from count times the record size.
    ASSERT_EQ(GdipGetImageDecodersSize(&count, &size), Ok);
    ASSERT_EQ(count, 4u);
    std::vector<uint8_t> block(size);
    auto* codecs = reinterpret_cast<ImageCodecInfo*>(block.data());
    // A size one byte short or a count one too high is refused, so callers should pass back both
    // values as the size query gave them.
    EXPECT_EQ(GdipGetImageDecoders(count, size - 1, codecs), InvalidParameter);
    EXPECT_EQ(GdipGetImageDecoders(count + 1, size, codecs), InvalidParameter);
    ASSERT_EQ(GdipGetImageDecoders(count, size, codecs), Ok);
    const char16_t* extensions[] = {u"*.BMP;*.DIB;*.RLE", u"*.JPG;*.JPEG;*.JPE;*.JFIF", u"*.PNG", u"*.TIF;*.TIFF"};
    const char16_t* descriptions[] = {u"BMP", u"JPEG", u"PNG", u"TIFF"};
    const GUID formats[] = {ImageFormatBMP, ImageFormatJPEG, ImageFormatPNG, ImageFormatTIFF};
    for (UINT i = 0; i < count; ++i) {
        EXPECT_EQ(std::u16string(codecs[i].FilenameExtension), extensions[i]);
        EXPECT_EQ(std::u16string(codecs[i].FormatDescription), descriptions[i]);
        EXPECT_TRUE(codecs[i].FormatID == formats[i]);
        // The texts live inside the caller's block.
        const auto* at = reinterpret_cast<const uint8_t*>(codecs[i].FilenameExtension);
        // The records point into the block, so their strings can be read just as long as the block
        // lives and is not reallocated.
        EXPECT_TRUE(at >= block.data() && at < block.data() + block.size());
    }
}
