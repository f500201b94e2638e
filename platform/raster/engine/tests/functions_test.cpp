// The exported functions: decoding through the engine against what the image libraries wrote, the image
// information, the original-image callback, the draw entry points' answers, the dumps and the stress test.
#include <unistd.h>

#include <cstring>

#include "HostScript.h"
#include "ImageLoading.h"
#include "Monitor.h"
#include "OvHost.h"
#include "StressTest.h"
#include "raster/RasterFunctions.h"
#include "raster_fixture.h"
#include "win/timer.h"

using namespace Gdiplus;
using rastertest::RasterTest;

namespace {

// Filled by deliver through the callback's user pointer. The starting values differ from what a
// call records: bytes begins at -1, so a callback that reports 0 bytes can be told from one that
// never came.
struct Delivered {
    int calls = 0;
    RasterOriginalImageDesc desc{};
    bool palette = false;
    bool pixels = false;
    int64_t bytes = -1;
    std::vector<std::vector<uint8_t>> rows;
};

// Copies the rows out during the call, so the tests never touch the engine's pixel pointer after
// RasterGetOriginalImage has returned. The user pointer must be a Delivered.
void deliver(const RasterOriginalImageDesc* d, const void* palette, const void* pixels, int64_t bytes, void* user)
{
    auto& got = *static_cast<Delivered*>(user);
    ++got.calls;
    got.desc = *d;
    got.palette = palette != nullptr;
    got.pixels = pixels != nullptr;
    got.bytes = bytes;
    // Returns before the division below, which a height of 0 would break. Calls, description and
    // byte count are already recorded by then, so an empty delivery can still be checked.
    if (!pixels || d->height == 0) return;
    // The step between rows is taken from the delivered size, not assumed. The decoding test
    // separately requires the size to be StrideOf times the height, which makes this division
    // exact.
    const int64_t stride = bytes / d->height;
    const size_t rowBytes = static_cast<size_t>(StrideOf(static_cast<uint32_t>(d->width), d->pixelFormat));
    for (int32_t y = 0; y < d->height; ++y) {
        const auto* row = static_cast<const uint8_t*>(pixels) + y * stride;
        got.rows.emplace_back(row, row + rowBytes);
    }
}

// The rows as the engine gives them: GDI+ order (blue first, 16-bit samples little-endian), stride padding
// dropped, from rows in the file's own order (RGB, 16-bit big-endian for PNG, host order for TIFF).
std::vector<std::vector<uint8_t>> engineRows(const testimg::Samples& s, int channels, int bytesPerSample,
                                             bool bigEndian)
{
    std::vector<std::vector<uint8_t>> rows;
    const size_t rowBytes = static_cast<size_t>(StrideOf(s.width, channels == 4 ? PixelFormat32bppARGB : PixelFormat24bppRGB));
    for (uint32_t y = 0; y < s.height; ++y) {
        // Only 8-bit rows get the length StrideOf gives; 16-bit rows are packed. The caller
        // compares just the sample bytes, so the differing tails do not matter.
        std::vector<uint8_t> row(bytesPerSample == 1 ? rowBytes : size_t{s.width} * channels * 2, 0);
        for (uint32_t x = 0; x < s.width; ++x)
            for (int c = 0; c < channels; ++c) {
                // Channels 0, 1, 2 go to 2, 1, 0, and alpha stays at 3.
                const int to = c == 3 ? 3 : 2 - c;  // RGB(A) to BGR(A)
                for (int b = 0; b < bytesPerSample; ++b) {
                    const int from = bigEndian ? bytesPerSample - 1 - b : b;
                    // For 16-bit RGB from a PNG, x = 1, c = 0 and b = 0 give to = 2 and from = 1:
                    // output byte (3 + 2) * 2 + 0 = 10 takes input byte (3 + 0) * 2 + 1 = 7, the
                    // low byte of the second pixel's red.
                    row[(x * channels + to) * bytesPerSample + b] = s.row(y)[(x * channels + c) * bytesPerSample + from];
                }
            }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

// Each case writes a known pattern, decodes it through a handle and compares the bytes, then asks
// for the image information by path alone. A new format needs both a row in the table and a branch
// that writes its file.
TEST_F(RasterTest, DecodedFilesGiveTheRowsTheirWriterWrote)
{
    struct Case {
        std::string file;
        int channels, bytesPerSample;
        int32_t bits, kind, format;
        PixelFormat pixelFormat;
        // The largest difference allowed per byte. Only JPEG, being lossy, gets more than 0.
        int tolerance;
    } cases[] = {
        {"rgb.png", 3, 1, 24, 6, 8, PixelFormat24bppRGB, 0},
        {"rgba.png", 4, 1, 32, 7, 8, PixelFormat32bppARGB, 0},
        {"rgb16.png", 3, 2, 48, 6, 8, PixelFormat48bppRGB, 0},
        {"rgb.tif", 3, 1, 24, 6, 9, PixelFormat24bppRGB, 0},
        {"rgb.bmp", 3, 1, 24, 6, 1, PixelFormat24bppRGB, 0},
        {"rgb.jpg", 3, 1, 24, 6, 6, PixelFormat24bppRGB, 2},
    };
    for (const Case& c : cases) {
        // With a width of 37 a 24-bit row holds 111 bytes, which is no multiple of 4, so confusing
        // the packed length with the padded one shifts the rows and shows up in the comparison.
        const uint32_t w = 37, h = 23;
        testimg::Samples s = testimg::pattern(w, h, size_t{w} * c.channels * c.bytesPerSample);
        bool bigEndian = false;
        if (c.file == "rgb.png") {
            ASSERT_TRUE(testimg::writePng(path(c.file), s, testimg::PngOptions()));
        }
        if (c.file == "rgba.png") {
            ASSERT_TRUE(testimg::writePng(path(c.file), s, testimg::PngOptions(PNG_COLOR_TYPE_RGB_ALPHA)));
        }
        if (c.file == "rgb16.png") {
            ASSERT_TRUE(testimg::writePng(path(c.file), s, testimg::PngOptions(PNG_COLOR_TYPE_RGB, 16)));
            // Set for this case alone: the others have one byte per sample, where byte order
            // changes nothing.
            bigEndian = true;
        }
        if (c.file == "rgb.tif") {
            ASSERT_TRUE(testimg::writeTiff(path(c.file), s, testimg::TiffOptions()));
        }
        if (c.file == "rgb.jpg") {
            // Smooth samples keep JPEG's error small.
            for (uint32_t y = 0; y < h; ++y)
                for (uint32_t x = 0; x < w; ++x)
                    for (int k = 0; k < 3; ++k) s.bytes[(y * w + x) * 3 + k] = static_cast<uint8_t>(60 + x * 2 + y * 3 + k * 20);
            // The samples peak at 60 + 36 * 2 + 22 * 3 + 2 * 20 = 238, so the cast above never
            // wraps. They replace the pattern in s itself, because the expected rows are built
            // from s later.
            ASSERT_TRUE(testimg::writeJpeg(path(c.file), s, 3, 100));
        }
        if (c.file == "rgb.bmp") {
            // Bottom-up rows of BGR with padding to 4 bytes.
            const size_t padded = (w * 3 + 3) / 4 * 4;
            std::vector<uint8_t> bytes;
            // The test comes before the decrement, so the unsigned y runs from 22 down to 0 and
            // the loop ends without wrapping.
            for (uint32_t y = h; y-- > 0;) {
                std::vector<uint8_t> row(padded, 0);
                for (uint32_t x = 0; x < w; ++x)
                    for (int k = 0; k < 3; ++k) row[x * 3 + 2 - k] = s.row(y)[x * 3 + k];
                bytes.insert(bytes.end(), row.begin(), row.end());
            }
            ASSERT_TRUE(testimg::writeBytes(path(c.file), testimg::bmpFile(w, h, 24, 0, {}, {}, bytes)));
        }
        RasterImageHandle image = RasterAlloc(wpath(c.file).c_str(), 0);
        Delivered got;
        ASSERT_EQ(RasterGetOriginalImage(image, deliver, &got), 1) << c.file;
        ASSERT_EQ(got.calls, 1);
        EXPECT_EQ(got.desc.width, int32_t(w));
        EXPECT_EQ(got.desc.height, int32_t(h));
        EXPECT_EQ(got.desc.pixelFormat, c.pixelFormat) << c.file;
        EXPECT_EQ(got.desc.bitsPerPixel, c.bits);
        EXPECT_EQ(got.desc.byteCount, got.bytes);
        EXPECT_EQ(got.bytes, int64_t(StrideOf(w, c.pixelFormat)) * h);
        // Built only after the file is written, since the JPEG branch changes s and the 16-bit
        // branch sets the byte order.
        const auto expected = engineRows(s, c.channels, c.bytesPerSample, bigEndian);
        ASSERT_EQ(got.rows.size(), expected.size());
        for (uint32_t y = 0; y < h; ++y) {
            // Sample bytes only, so whatever fills the padding at the end of a row is not
            // compared.
            const size_t n = size_t{w} * c.channels * c.bytesPerSample;
            for (size_t i = 0; i < n; ++i)
                ASSERT_LE(std::abs(int(got.rows[y][i]) - int(expected[y][i])), c.tolerance) << c.file << " " << y << " " << i;
        }

        RasterImageInfo info{};
        ASSERT_EQ(RasterGetImageInfo(wpath(c.file).c_str(), &info), 1);
        EXPECT_EQ(info.bitsPerPixel, c.bits) << c.file;
        EXPECT_EQ(info.colorKind, c.kind) << c.file;
        EXPECT_EQ(info.fileFormat, c.format) << c.file;
        EXPECT_EQ(info.width, w);
        EXPECT_EQ(info.height, h);
        EXPECT_EQ(info.horizontalDpi, 96);
        EXPECT_EQ(info.fileSize, std::filesystem::file_size(path(c.file)));
        EXPECT_EQ(std::u16string(info.fullPath), wpath(c.file));
        const std::u16string date(info.creationTime);
        // Ten characters, two blanks and eight more make 20. The assertion stops the test before
        // substr could throw on a shorter string.
        ASSERT_EQ(date.size(), 20u) << win::utf16ToUtf8(date);
        EXPECT_EQ(date.substr(2, 1), u"/");
        EXPECT_EQ(date.substr(10, 2), u"  ");
        RasterFree(image);
    }
}

// A file that exists but cannot be decoded still succeeds and reports its size and path; a missing
// file fails and leaves the caller's structure alone.
TEST_F(RasterTest, InformationOfFilesThatAreNoImagesOrAreMissing)
{
    ASSERT_TRUE(testimg::writeBytes(path("notes.png"), {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}));
    RasterImageInfo info{};
    // A marker that must survive: the call leaves the format field as it was when the content is
    // not an image, yet writes -1 to bitsPerPixel.
    info.fileFormat = 77;
    ASSERT_EQ(RasterGetImageInfo(wpath("notes.png").c_str(), &info), 1);
    EXPECT_EQ(info.bitsPerPixel, -1);
    EXPECT_EQ(info.colorKind, 0);
    EXPECT_EQ(info.fileFormat, 77);
    EXPECT_EQ(info.width, 0u);
    EXPECT_EQ(info.horizontalDpi, 0);
    EXPECT_EQ(info.fileSize, 12u);
    EXPECT_EQ(std::u16string(info.fullPath), wpath("notes.png"));

    RasterImageInfo untouched;
    // A non-zero fill makes even a write of zeros visible in the comparison below.
    std::memset(&untouched, 0xAB, sizeof untouched);
    RasterImageInfo copy = untouched;
    EXPECT_EQ(RasterGetImageInfo(wpath("missing.png").c_str(), &untouched), 0);
    EXPECT_EQ(std::memcmp(&copy, &untouched, sizeof copy), 0);

    // A path longer than the field is cut, its terminator kept.
    std::filesystem::path deep = dir_;
    while (deep.string().size() < 600) deep /= "a_rather_long_folder_name_for_paths";
    std::filesystem::create_directories(deep);
    const std::string file = (deep / "x.png").string();
    ASSERT_TRUE(testimg::writePng(file, testimg::pattern(2, 2, 6), testimg::PngOptions()));
    ASSERT_EQ(RasterGetImageInfo(win::utf8ToUtf16(file).c_str(), &info), 1);
    // 511 characters remain before the terminator. The width checked next shows that the file was
    // opened by its whole path, not by the shortened copy.
    EXPECT_EQ(std::u16string(info.fullPath), win::utf8ToUtf16(file).substr(0, 511));
    EXPECT_EQ(info.width, 2u);
}

TEST_F(RasterTest, OriginalImageOfNothingCallsBackOnceWithZeros)
{
    ovhost::clearOutput();
    const std::u16string missing = wpath("gone.png");
    RasterImageHandle image = RasterAlloc(missing.c_str(), 0);
    // A missing file still yields a handle, which has to be freed; only an empty or null path
    // yields none, as checked further down.
    ASSERT_NE(image, nullptr);
    EXPECT_NE(ovhost::output().find(u"\n" + missing + u" is not found."), std::u16string::npos);
    // The handle of a missing file and a null handle must behave alike: answer 0, but still one
    // callback, so a caller can rely on being called.
    for (RasterImageHandle h : {image, RasterImageHandle(nullptr)}) {
        Delivered got;
        EXPECT_EQ(RasterGetOriginalImage(h, deliver, &got), 0);
        EXPECT_EQ(got.calls, 1);
        EXPECT_EQ(got.desc.width, 0);
        EXPECT_EQ(got.desc.pixelFormat, 0);
        EXPECT_FALSE(got.pixels);
        EXPECT_EQ(got.bytes, 0);
    }
    EXPECT_EQ(RasterGetOriginalImage(image, nullptr, nullptr), 0);
    EXPECT_EQ(RasterAlloc(u"", 0), nullptr);
    EXPECT_EQ(RasterAlloc(nullptr, 0), nullptr);
    EXPECT_EQ(RasterIsPositioningAvailable(u""), 0);
    // The sevens reveal whether the outputs are written. An empty path leaves the first one alone,
    // while a missing file sets all six to 1, 0, 0, 1, 0, 0.
    double v[6] = {7, 7, 7, 7, 7, 7};
    RasterGetPositioning(u"", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    EXPECT_EQ(v[0], 7);
    RasterGetPositioning(wpath("gone.png").c_str(), &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    EXPECT_EQ(std::vector<double>(v, v + 6), (std::vector<double>{1, 0, 0, 1, 0, 0}));
    EXPECT_EQ(RasterFree(image), 0);
    EXPECT_EQ(RasterFreeAllImages(), 0);
}

TEST_F(RasterTest, DrawEntryPointsAnswerWithoutAContextAnImageOrAFile)
{
    uint8_t request[160] = {};
    EXPECT_EQ(RasterDraw(nullptr), 5100);
    EXPECT_EQ(RasterDraw(request), 5100);  // no device context
    uint8_t params[sizeof(RasterGiImageParams)] = {};
    EXPECT_EQ(RasterDrawGi(request, params), 5100);
    void* dc = reinterpret_cast<void*>(0x1234);
    // Puts a non-null device context at byte 16 of the raw request, getting past the earlier
    // check. The value points at nothing, so these calls must return before using it.
    std::memcpy(request + 16, &dc, sizeof dc);
    EXPECT_EQ(RasterDrawGi(request, nullptr), 5100);
    // Without an image handle nothing is drawn, and that is no failure.
    EXPECT_EQ(RasterDraw(request), 5100);
    EXPECT_EQ(RasterDrawGi(request, params), 5100);
    EXPECT_EQ(RasterDrawtoFrame(request), 0);  // no file
    EXPECT_EQ(RasterEntgetModified(request), 0);
    EXPECT_EQ(RasterNew(1, nullptr), 0);
}

// With no entries both dumps are silent. With one entry DumpMemory stays silent and DumpFull lists
// it.
TEST_F(RasterTest, DumpsPrintTheEntriesAndTheirProxies)
{
    ovhost::clearOutput();
    DumpFull();
    DumpMemory();
    EXPECT_TRUE(ovhost::output().empty());
    writeRgbPng("d.png", 1000, 800);
    RasterImageHandle image = RasterAlloc(wpath("d.png").c_str(), 0);
    // The proxy comes from the cache threads, so dumping before they finish could miss it. The
    // output is cleared afterwards to drop anything printed while loading.
    WaitForCacheThreads();
    ovhost::clearOutput();
    DumpMemory();
    EXPECT_TRUE(ovhost::output().empty());
    DumpFull();
    const std::u16string out = ovhost::output();
    EXPECT_NE(out.find(u"    " + wpath("d.png") + u", ref = 1, markForDelete = 0"), std::u16string::npos);
    EXPECT_NE(out.find(u"      Proxy# 1:\n"), std::u16string::npos);
    // The one proxy is half of 1000 x 800; no second level is expected at this size.
    EXPECT_NE(out.find(u"      width = 500, height = 400, ratio = 0.500000"), std::u16string::npos) << win::utf16ToUtf8(out);
    EXPECT_EQ(out.find(u"Proxy# 2"), std::u16string::npos);
    RasterFree(image);
}

TEST_F(RasterTest, StressTestRunsOnlyWithItsList)
{
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    // The list is looked up by bare name in the current directory, so the test moves into its own
    // folder, where no list exists at first.
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    // With the manual clock, pauses move the clock instead of taking real time, so the total can
    // be checked exactly.
    win::clockSetManual(true);
    const ULONGLONG start = win::clockNow();
    RunStressTest();  // no list: nothing
    EXPECT_EQ(win::clockNow(), start);
    ASSERT_TRUE(testimg::writeBytes(path("MirenStressTest.txt"), {}));
    RunStressTest();  // an empty list: every step pauses, only the view changes
    EXPECT_EQ(win::clockNow() - start, 1000000u);
    // The clock mode and the current directory belong to the whole process, so both are put back
    // for the tests that follow.
    win::clockSetManual(false);
    ASSERT_EQ(chdir(here), 0);
    EXPECT_EQ(ImageRegistry(), nullptr);
}

TEST_F(RasterTest, DebugCommandAnswersGiveTheirDumps)
{
    writeRgbPng("k.png", 20, 20);
    RasterImageHandle image = RasterAlloc(wpath("k.png").c_str(), 0);
    const std::u16string line = u"    " + wpath("k.png") + u", ref = 1, markForDelete = 0";
    struct Case {
        const char16_t* answer;  // null: the script is empty, which answers Escape
        // Whether the entry's line must appear. An empty answer acts like "Full", and "Stresstest"
        // prints the line as well; Escape and "Memory" do not.
        bool full;
    } cases[] = {{u"", true}, {nullptr, false}, {u"Memory", false}, {u"Full", true}, {u"Stresstest", true}};
    for (const Case& c : cases) {
        ovhost::scriptClear();
        // The newline ends an answer, so the empty answer becomes "\n" and stays distinct from an
        // empty script.
        if (c.answer) ovhost::scriptAppend(std::u16string(c.answer) + u"\n");
        ovhost::clearOutput();
        RasterDumpDebugInfo();
        // Comparing with the flag checks absence as strictly as presence.
        EXPECT_EQ(ovhost::output().find(line) != std::u16string::npos, c.full)
            << (c.answer ? win::utf16ToUtf8(c.answer) : "Escape") << ": " << win::utf16ToUtf8(ovhost::output());
    }
    ovhost::scriptClear();
    RasterFree(image);
}
