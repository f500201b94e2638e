// The image cache: counting and purging entries, the pyramid of proxies and the chooser, cut-outs of an
// entry, the swap settings and the release passes on the manual clock.
#include <future>
#include <thread>

#include "ImageLoading.h"
#include "Monitor.h"
#include "OvHost.h"
#include "raster/RasterFunctions.h"
#include "raster_fixture.h"
#include "sds.h"
#include "win/thread.h"
#include "win/timer.h"

using namespace Gdiplus;
using rastertest::RasterTest;

namespace {

CMirenBitmapCash* decoded(RasterImageHandle handle) { return dynamic_cast<CMirenBitmapCash*>(static_cast<CMirenBitmapCashBase*>(handle)); }

size_t registered()
{
    ImageRegistryLock lock;
    return ImageRegistry() ? ImageRegistry()->size() : 0;
}

std::vector<std::pair<int32_t, int32_t>> levels(CMirenBitmapCash* entry)
{
    std::lock_guard lock(*entry);
    std::vector<std::pair<int32_t, int32_t>> sizes;
    for (ProxyImage* p : entry->proxies)
        if (p) sizes.emplace_back(p->width, p->height);
    return sizes;
}

}  // namespace

// First in the program, so that the settings do not exist yet when it runs with the others.
TEST_F(RasterTest, SwapSettingsComeFromTheHostAndAreWrittenWhenMissing)
{
    writeRgbPng("s.png", 10, 10);
    struct Case {
        const char16_t *cache, *max, *min;
        uint32_t flags;
        int32_t largest, smallest;
    } cases[] = {
        {nullptr, nullptr, nullptr, 0, 1073741824, 524288},  // first read: defaults written, swap off
        {nullptr, nullptr, nullptr, 1, 1073741824, 524288},  // the written "1" turns it on
        {u"1", u"0", u"1000", 1, 1073741824, 1000},
        {u"0", u"abc", u"-7", 0, 1073741824, -7},
        {u"2", u"-5", u"4096", 0, -5, 4096},
    };
    bool first = true;
    for (const Case& c : cases) {
        if (c.cache) sds_setcfg(u"MirenTmpCache", c.cache);
        if (c.max) sds_setcfg(u"MirenTmpCacheMaxSize", c.max);
        if (c.min) sds_setcfg(u"MirenTmpCacheMinSize", c.min);
        if (first) {
            // Start from values that do not exist (the registry file of these tests is new).
            char16_t buffer[2048];
            if (sds_getcfg(u"MirenTmpCache", buffer, 2048) == RTNORM) GTEST_SKIP() << "the settings exist already";
            first = false;
        }
        CMirenBitmapCash entry;
        entry.ReadSwapSettings();
        EXPECT_EQ(entry.swapFlags, c.flags);
        EXPECT_EQ(entry.maxSwapSize, c.largest);
        EXPECT_EQ(entry.minSwapSize, c.smallest);
    }
}

TEST_F(RasterTest, SamePathInAnyCaseIsOneEntryAndRelativeNamesOpenAgain)
{
    writeRgbPng("Same.png", 40, 30);
    const std::u16string full = wpath("Same.png");
    RasterImageHandle a = RasterAlloc(full.c_str(), 0);
    std::u16string upper = full;
    for (char16_t& c : upper) c = static_cast<char16_t>(c >= u'a' && c <= u'z' ? c - 32 : c);
    // The upper-case name finds the open entry even where the file system would not find the file.
    RasterImageHandle b = RasterAlloc(upper.c_str(), 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(static_cast<CMirenBitmapCashBase*>(a)->ref, 2);
    RasterFree(a);
    EXPECT_EQ(registered(), 1u);
    RasterFree(b);
    EXPECT_EQ(registered(), 0u);

    // A bare name that the file search resolves beside the program is stored as that path: every lookup by
    // the bare name opens a new entry and says which file it used.
    const std::string local = std::string(RASTER_TEST_DIR) + "/raster_relative_fixture.png";
    ASSERT_TRUE(testimg::writePng(local, testimg::pattern(8, 8, 24), testimg::PngOptions()));
    const auto here = std::filesystem::current_path();
    std::filesystem::current_path(dir_);  // not found as written: the search finds it beside the program
    ovhost::clearOutput();
    RasterImageHandle r1 = RasterAlloc(u"raster_relative_fixture.png", 0);
    RasterImageHandle r2 = RasterAlloc(u"raster_relative_fixture.png", 0);
    std::filesystem::current_path(here);
    std::filesystem::remove(local);
    EXPECT_NE(r1, r2);
    EXPECT_EQ(registered(), 2u);
    const std::u16string out = ovhost::output();
    EXPECT_NE(out.find(u"\nUsing \""), std::u16string::npos);
    EXPECT_NE(out.find(u"\"  for \"raster_relative_fixture.png\""), std::u16string::npos);
}

TEST_F(RasterTest, UnreferencedEntryWaitsForThePurgeOrIsRevived)
{
    writeRgbPng("a.png", 20, 20);
    writeRgbPng("b.png", 20, 20);
    CMirenBitmapCashBase* a = FindOrOpenImage(wpath("a.png").c_str());
    UnrefImage(a);
    EXPECT_TRUE(a->markForDelete);
    EXPECT_EQ(registered(), 1u);
    // The same path revives it.
    EXPECT_EQ(FindOrOpenImage(wpath("a.png").c_str()), a);
    EXPECT_FALSE(a->markForDelete);
    EXPECT_EQ(a->ref, 1);
    UnrefImage(a);
    // Any other lookup purges it.
    CMirenBitmapCashBase* b = FindOrOpenImage(wpath("b.png").c_str());
    {
        ImageRegistryLock lock;
        ASSERT_EQ(ImageRegistry()->size(), 1u);
        EXPECT_EQ(ImageRegistry()->front(), b);
    }
}

TEST_F(RasterTest, PyramidStopsAtSixtyFiveThousandPixelsAndAveragesFourPixels)
{
    struct Case {
        uint32_t w, h;
        std::vector<std::pair<int32_t, int32_t>> levels;
    } cases[] = {{1000, 800, {{1000, 800}, {500, 400}}},
                 {300, 200, {{300, 200}}},
                 {2048, 2048, {{2048, 2048}, {1024, 1024}, {512, 512}}}};  // 256 x 256 is not above the bound
    for (const Case& c : cases) {
        const std::string name = "p" + std::to_string(c.w) + ".png";
        testimg::Samples s = writeRgbPng(name, c.w, c.h);
        CMirenBitmapCash* entry = decoded(RasterAlloc(wpath(name).c_str(), 0));
        ASSERT_NE(entry, nullptr);
        WaitForCacheThreads();
        EXPECT_EQ(levels(entry), c.levels) << c.w;
        if (c.w == 1000) {
            // Level 1 pixel (3, 2) is the rounded mean of the four pixels under it (blue first).
            CMirenBitmapData* data = entry->proxies[1]->GetData();
            rastertest::Pixels p = rastertest::pixelsOf(data);
            data->Release();
            ASSERT_TRUE(p.hasPixels);
            EXPECT_EQ(p.format, PixelFormat24bppRGB);
            for (int ch = 0; ch < 3; ++ch) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) sum += s.row(4 + dy)[(6 + dx) * 3 + (2 - ch)];
                EXPECT_EQ(p.rows[2][3 * 3 + ch], (sum + 2) / 4) << ch;
            }
        }
        RasterFree(entry);
    }
}

TEST_F(RasterTest, IndexedLevelsTakeOnePixelOfFourAndKeepThePalette)
{
    std::vector<png_color> palette(256);
    for (int i = 0; i < 256; ++i) palette[i] = {png_byte(i), png_byte(255 - i), png_byte(i / 2)};
    testimg::Samples s = testimg::pattern(600, 500, 600);
    ASSERT_TRUE(testimg::writePng(path("i.png"), s, testimg::PngOptions(PNG_COLOR_TYPE_PALETTE, 8, palette)));
    CMirenBitmapCash* entry = decoded(RasterAlloc(wpath("i.png").c_str(), 0));
    WaitForCacheThreads();
    ASSERT_EQ(levels(entry).size(), 2u);
    CMirenBitmapData* data = entry->proxies[1]->GetData();
    rastertest::Pixels p = rastertest::pixelsOf(data);
    data->Release();
    EXPECT_EQ(p.format, PixelFormat8bppIndexed);
    ASSERT_EQ(p.palette.size(), 256u);
    EXPECT_EQ(p.palette[1], 0xFF01FE00u);
    EXPECT_EQ(p.rows[7][11], s.row(14)[22]);
}

TEST_F(RasterTest, ChooserKeepsProportionsAndTakesTheSmallestLargeEnoughLevel)
{
    writeRgbPng("big.png", 1000, 800);
    writeRgbPng("wide.png", 1000, 500);
    writeRgbPng("strip.png", 400, 100);
    struct Case {
        const char* file;
        float rw, rh;
        bool data;
        float gotW, gotH;
    } cases[] = {
        {"big.png", 1000, 800, true, 1000, 800},  // level 0
        {"big.png", 100, 80, true, 500, 400},     // nothing in 100..200 x 80..160: the smallest large enough
        {"big.png", 600, 500, true, 1000, 800},   // no level is large enough but the full image
        {"wide.png", 10, 10, true, 500, 250},     // 20 x 10 by proportion, then 128 x 64
        {"strip.png", 40, 10, true, 400, 100},    // 128 x 32: the strip itself
        {"big.png", 0, 50, false, 1000, 800},
        {"big.png", 50, 1e-11f, false, 1000, 800},
    };
    for (const Case& c : cases) {
        CMirenBitmapCash* entry = decoded(RasterAlloc(wpath(c.file).c_str(), 0));
        WaitForCacheThreads();
        CMirenBitmapData* data = nullptr;
        SizeF got;
        bool mono = true;
        entry->GetFullBitmap(&data, nullptr, false, {c.rw, c.rh}, &got, &mono);
        EXPECT_EQ(data != nullptr, c.data) << c.file << " " << c.rw;
        EXPECT_EQ(got.width, c.gotW) << c.file << " " << c.rw << "x" << c.rh;
        EXPECT_EQ(got.height, c.gotH) << c.file << " " << c.rw << "x" << c.rh;
        EXPECT_FALSE(mono);
        if (data) data->Release();
        RasterFree(entry);
    }
}

TEST_F(RasterTest, CutOutOfAnEntryStartsAtTheImageCorner)
{
    writeRgbPng("c.png", 400, 300);
    CMirenBitmapCash* entry = decoded(RasterAlloc(wpath("c.png").c_str(), 0));
    WaitForCacheThreads();
    struct Case {
        RectF source;
        RectF result;
    } cases[] = {
        {{-10, 20, 100, 50}, {-0.5f, 19.5f, 92, 51}},  // x = -10, w = 100 works on x = -0.5, w = 90.5
        {{100.5f, 100.5f, 50, 50}, {99.5f, 100.5f, 52, 51}},  // widened to whole words
        {{-0.5f, -0.5f, 350, 290}, {-0.5f, -0.5f, 400, 300}},  // more than three quarters: the whole level
    };
    for (const Case& c : cases) {
        CMirenBitmapData* data = nullptr;
        RectF got;
        SizeF size, full;
        bool mono = false;
        entry->GetImageForView(&data, nullptr, false, {400, 300}, c.source, &got, &size, &full, &mono);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(full.width, 400);
        EXPECT_EQ(got.x, c.result.x) << c.source.x;
        EXPECT_EQ(got.y, c.result.y) << c.source.x;
        EXPECT_EQ(got.width, c.result.width) << c.source.x;
        EXPECT_EQ(got.height, c.result.height) << c.source.x;
        data->Release();
    }
}

TEST_F(RasterTest, FullLevelIsMarkedAfterSixSecondsAndLetGoOnTheNextPass)
{
    writeRgbPng("t.png", 50, 40);
    CMirenBitmapCash* entry = decoded(RasterAlloc(wpath("t.png").c_str(), 0));
    WaitForCacheThreads();
    ProxyImage* level = entry->proxies[0];
    win::clockSetManual(true);
    level->Touch();
    ASSERT_TRUE(level->data->IsLocked());
    win::clockAdvance(3000);
    level->CheckRelease(false);
    EXPECT_FALSE(level->markForResourceRelease);
    win::clockAdvance(4000);
    level->CheckRelease(false);
    EXPECT_TRUE(level->markForResourceRelease);
    EXPECT_TRUE(level->data->IsLocked());
    level->CheckRelease(false);
    EXPECT_FALSE(level->markForResourceRelease);
    EXPECT_FALSE(level->data->IsLocked());
    // A reduced level needs no time: marked by one pass, let go by the next; a forced pass lets go at once.
    ProxyImage reduced(entry, 0);
    reduced.CheckRelease(false);
    EXPECT_TRUE(reduced.markForResourceRelease);
    level->Touch();
    level->CheckRelease(true);
    EXPECT_FALSE(level->data->IsLocked());
    win::clockSetManual(false);
}

TEST_F(RasterTest, DeletingEntriesWhileTheirPassesAreQueuedIsSafe)
{
    writeRgbPng("q.png", 300, 300);
    for (int round = 0; round < 40; ++round) {
        RasterImageHandle h = RasterAlloc(wpath("q.png").c_str(), 0);
        auto* entry = decoded(h);
        for (int i = 0; i < 5; ++i) entry->ReleaseResources(i % 2 == 0);
        RasterFree(h);  // withdraws the queued passes, waits for one in progress
    }
    WaitForCacheThreads();
    EXPECT_EQ(registered(), 0u);
}

TEST_F(RasterTest, ForcedReleaseOfAnEntryBeingDrawnDoesNotWaitForTheDraw)
{
    writeRgbPng("drawn.png", 100, 100);
    writeRgbPng("other.png", 100, 100);
    CMirenBitmapCash* drawn = decoded(RasterAlloc(wpath("drawn.png").c_str(), 0));
    WaitForCacheThreads();
    std::promise<void> holding, lookedUp;
    std::thread draw([&] {
        std::lock_guard lock(*drawn);  // a draw holds its entry
        holding.set_value();
        lookedUp.get_future().wait_for(std::chrono::seconds(10));
        CMirenBitmapData* data = nullptr;
        SizeF got;
        bool mono = false;
        drawn->GetFullBitmap(&data, nullptr, false, {100, 100}, &got, &mono);  // takes the plug-in lock
        if (data) data->Release();
    });
    holding.get_future().wait();
    auto lookup = std::async(std::launch::async, [&] { return RasterAlloc(wpath("other.png").c_str(), 0); });
    const bool done = lookup.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    lookedUp.set_value();
    draw.join();
    ASSERT_TRUE(done) << "the lookup waited for the drawn entry";
    EXPECT_NE(lookup.get(), nullptr);
}

namespace {
// A monitor that throws from the cache's own threads.
struct ThrowingMonitor : IMirenMonitor {
    void OnImageListChanged() override {}
    void OnImageReferenceChanged(CMirenBitmapCashBase*) override {}
    void OnProxiesChanged(CMirenBitmapCashBase*) override
    {
        if (win::isCreatedThread()) throw std::runtime_error("monitor");
    }
    void OnTraceMessage(uint32_t, uint32_t, const char16_t*, uint8_t, uint32_t) override {}
    void OnDrawBegin(const void*, double, double) override {}
    void OnDrawEnd(const void*) override {}
    void OnImageMemoryChanged(CMirenBitmapCashBase*) override {}
    void OnBitmapDataChanged(CMirenBitmapData*) override {}
};
}  // namespace

TEST_F(RasterTest, ThreadEndedByAnExceptionLetsGoOfTheEntry)
{
    writeRgbPng("x.png", 1000, 800);
    ThrowingMonitor monitor;
    RegisterMonitor(&monitor);
    CMirenBitmapCash* entry = decoded(RasterAlloc(wpath("x.png").c_str(), 0));
    WaitForCacheThreads();
    entry->ReleaseResources(false);
    WaitForCacheThreads();
    UnregisterMonitor(&monitor);
    auto taken = std::async(std::launch::async, [&] {
        std::lock_guard lock(*entry);
        EXPECT_NE(entry->proxies[1], nullptr);  // built before the monitor threw
        if (entry->proxies[1]) std::lock_guard level(*entry->proxies[1]);
        return true;
    });
    ASSERT_EQ(taken.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "the entry stayed locked";
    // The queue is served again by a new thread.
    entry->ReleaseResources(true);
    WaitForCacheThreads();
    RasterFree(entry);
    EXPECT_EQ(registered(), 0u);
}
