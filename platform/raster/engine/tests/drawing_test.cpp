// Drawing images into memory contexts: kit placements through the cache and the pixel callback with the
// colour adjustments, the visible part asked of the cache, the rectangle and parallelogram forms, the
// fill modes, empty clip regions, the interpolation settings and previews of image files.
#include <cmath>
#include <cstring>
#include <regex>

#include "ImageCache.h"
#include "Photo.h"
#include "canvas_pixels.h"
#include "Monitor.h"
#include "raster/RasterFunctions.h"
#include "raster_fixture.h"
#include "ui/afx.h"
#include "ui/controls.h"
#include "ui/gdi.h"

using rastertest::RasterTest;

namespace {

// A memory context over a bitmap of its own, read back through a blit into a window.
class Canvas {
public:
    // The window serves twice: its context is the model for the memory context and bitmap here,
    // and pixels() later passes the same window for the blit. So it has to live as long as the
    // canvas and not just through this constructor.
    Canvas(int width, int height) : width_(width), height_(height)
    {
        // EXPECT rather than ASSERT, because gtest's fatal assertions return from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(window_.CreateEx(0, WC_STATIC, u"", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr));
        HDC screen = GetDC(window_.GetSafeHwnd());
        dc = CreateCompatibleDC(screen);
        // The bitmap is made compatible with the window's context and not with dc: a new memory
        // context starts with a one-bit bitmap selected, so a bitmap made from it would be
        // monochrome and the colour checks would fail.
        bitmap_ = CreateCompatibleBitmap(screen, width, height);
        old_ = SelectObject(dc, bitmap_);
        ReleaseDC(window_.GetSafeHwnd(), screen);
    }
    ~Canvas()
    {
        // GDI does not delete a bitmap while it is selected into a context, so the former one goes
        // back first, then the bitmap and the context are deleted.
        SelectObject(dc, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc);
        window_.DestroyWindow();
    }
    // 0x00RRGGBB, rows from the top.
    std::vector<uint32_t> pixels() { return uitest::canvasPixels(window_.GetSafeHwnd(), dc, width_, height_); }
    // No range check is made: p has to be a full width by height copy from pixels() of this
    // canvas. On a 40 wide canvas (5, 19) is element 19 * 40 + 5 = 765. The copy does not follow
    // later draws.
    uint32_t at(const std::vector<uint32_t>& p, int x, int y) const { return p[size_t(y) * size_t(width_) + size_t(x)]; }

    HDC dc = nullptr;

private:
    int width_, height_;
    CWnd window_;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

// What the monitors hear of draws.
struct Listener : IMirenMonitor {
    int begun = 0, ended = 0;
    std::vector<std::u16string> traces;
    void OnImageListChanged() override {}
    void OnImageReferenceChanged(CMirenBitmapCashBase*) override {}
    void OnProxiesChanged(CMirenBitmapCashBase*) override {}
    void OnTraceMessage(uint32_t, uint32_t, const char16_t* text, uint8_t, uint32_t) override { traces.emplace_back(text); }
    void OnDrawBegin(const void*, double, double) override { ++begun; }
    void OnDrawEnd(const void*) override { ++ended; }
    void OnImageMemoryChanged(CMirenBitmapCashBase*) override {}
    void OnBitmapDataChanged(CMirenBitmapData*) override {}
    Listener() { RegisterMonitor(this); }
    ~Listener() { UnregisterMonitor(this); }
    // Other trace messages may arrive in between, so the list is filtered by its opening words.
    // rfind with position 0 compares at the start of the string only, without searching the rest.
    std::vector<std::string> drawTraces() const
    {
        std::vector<std::string> out;
        for (const auto& t : traces) {
            std::string s = win::utf16ToUtf8(t);
            if (s.rfind("Draw bmp size", 0) == 0) out.push_back(s);
        }
        return out;
    }
};

// The view is a 3 x 3 matrix in nine numbers; ones at 0, 4 and 8 over a zeroed request make it the
// identity, so the placement's coordinates are device pixels unchanged.
RasterDrawRequest requestFor(HDC dc, RasterImageHandle image, int mode = 0, uint32_t colour = 0)
{
    RasterDrawRequest r{};
    r.dc = dc;
    r.image = image;
    r.drawMode = mode;
    r.colour = colour;
    r.view[0] = r.view[4] = r.view[8] = 1;
    return r;
}

// Upright, one device pixel a pixel, lower-left outer corner at (x, y).
RasterGiImageParams upright(double x, double y, double w, double h)
{
    RasterGiImageParams p{};
    p.origin[0] = x, p.origin[1] = y;
    p.u[0] = 1, p.v[1] = -1;
    p.width = w, p.height = h;
    p.brightness = 50, p.contrast = 50, p.fade = 0;
    return p;
}

// Channel 0 is red, 1 green, 2 blue, in the 0x00RRGGBB order of the pixels read back; a COLORREF
// has red and blue the other way round and must not be passed here.
uint8_t channelOf(uint32_t rgb, int c) { return static_cast<uint8_t>(rgb >> (16 - 8 * c)); }

TEST_F(RasterTest, KitPlacementsDrawThePixelsThroughTheAdjustments)
{
    const testimg::Samples s = writeRgbPng("gi.png", 24, 16);
    RasterImageHandle image = RasterAlloc(wpath("gi.png").c_str(), 0);
    ASSERT_NE(image, nullptr);
    // The cases take the terms of the formula one by one, then together. Contrast 0 flattens the
    // image to 0.5, or 127.5 of 255; brightness 75 adds 25 / 50 = 0.5 to that and gives white.
    struct Case {
        const char* what;
        double brightness, contrast, fade;
        uint32_t colour;  // COLORREF: red in the low byte
    } cases[] = {
        {"neutral", 50, 50, 0, 0}, {"fade 100 gives the colour", 50, 50, 100, 0x00336699},
        {"contrast 0", 50, 0, 0, 0}, {"contrast 0, brighter", 75, 0, 0, 0}, {"all three", 30, 70, 20, 0x00FFFFFF},
    };
    for (const Case& c : cases) {
        Canvas canvas(40, 40);
        RasterDrawRequest request = requestFor(canvas.dc, image, 0, c.colour);
        RasterGiImageParams params = upright(5, 35, 24, 16);
        params.brightness = c.brightness, params.contrast = c.contrast, params.fade = c.fade;
        ASSERT_EQ(RasterDrawGi(&request, &params), 5100) << c.what;
        const std::vector<uint32_t> p = canvas.pixels();
        // Stops the test here on a short copy, since the lookups below index without a check.
        ASSERT_EQ(p.size(), 1600u);
        int wrong = 0;
        for (uint32_t j = 0; j < 16; ++j)
            for (uint32_t i = 0; i < 24; ++i)
                for (int k = 0; k < 3; ++k) {
                    const double v = s.row(j)[3 * i + k] / 255.0;
                    // The colour is a COLORREF, so red is taken from the low byte: 0x00336699 has
                    // red 0x99, green 0x66 and blue 0x33.
                    const double target = ((k == 0 ? c.colour : k == 1 ? c.colour >> 8 : c.colour >> 16) & 0xFF) / 255.0;
                    // The matrix works unclamped; only the result is held within 0 to 1.
                    double want = ((v - 0.5) * c.contrast / 50 + 0.5 + (c.brightness - 50) / 50) * (1 - c.fade / 100) +
                           c.fade / 100 * target;
                    // Where the clamp stands matters in the last case. For v = 0 the sum is (-0.5
                    // * 1.4 + 0.5 - 0.4) * 0.8 + 0.2 = -0.28, so 0 is wanted; clamping before the
                    // fade would give 0.2, or 51.
                    want = std::clamp(want, 0.0, 1.0) * 255;
                    // The top row of the image is at y = 35 - 16 = 19, and j counts from the top
                    // like the sample rows.
                    const int got = channelOf(canvas.at(p, 5 + int(i), 19 + int(j)), k);
                    // One level of difference is allowed for rounding; a wanted 127.5, for
                    // instance, accepts 127 as well as 128.
                    if (std::abs(got - want) > 1.01) ++wrong;
                }
        EXPECT_EQ(wrong, 0) << c.what;
        // These three points lie one pixel beyond the edges, so an image placed or sized one pixel
        // too far to the left, right or top is noticed.
        EXPECT_EQ(canvas.at(p, 4, 25), 0u) << c.what;   // left of the image
        EXPECT_EQ(canvas.at(p, 29, 25), 0u) << c.what;  // right of it
        EXPECT_EQ(canvas.at(p, 10, 18), 0u) << c.what;  // above it
    }
    RasterFree(image);
}

TEST_F(RasterTest, AnImageHalfOffScreenIsAskedForItsVisiblePartOnly)
{
    writeRgbPng("wide.png", 400, 100);
    RasterImageHandle image = RasterAlloc(wpath("wide.png").c_str(), 0);
    Listener listener;
    Canvas canvas(200, 100);
    RasterDrawRequest request = requestFor(canvas.dc, image);
    // The image runs from x = -200 to 200 on a canvas 200 wide, so its columns 200 to 399 are the
    // visible half. Its height fits the canvas exactly.
    RasterGiImageParams params = upright(-200, 100, 400, 100);
    ASSERT_EQ(RasterDrawGi(&request, &params), 5100);
    EXPECT_EQ(listener.begun, 1);
    EXPECT_EQ(listener.ended, 1);
    const auto traces = listener.drawTraces();
    // Has to be fatal, as traces[0] is read next.
    ASSERT_EQ(traces.size(), 1u);
    // "Draw bmp size WxH to screen rect WxH in N.NNN msec": about half the source, three decimals.
    std::smatch m;
    const std::regex form(R"(Draw bmp size ([0-9.]+)x([0-9.]+) to screen rect ([0-9.]+)x([0-9.]+) in [0-9]+\.[0-9]{3} msec)");
    ASSERT_TRUE(std::regex_match(traces[0], m, form)) << traces[0];
    const double sourceWidth = std::stod(m[1]), screenWidth = std::stod(m[3]);
    // At least the 200 visible columns must be asked for; up to five more are accepted as a margin
    // at the cut edge. A request for the whole image would report 400.
    EXPECT_GE(sourceWidth, 200.0);
    EXPECT_LE(sourceWidth, 205.0);
    // At one device pixel to an image pixel the margin widens source and target alike, so the two
    // widths agree whatever its size.
    EXPECT_NEAR(screenWidth, sourceWidth, 0.01);
    EXPECT_DOUBLE_EQ(std::stod(m[2]), 100.0);
    RasterFree(image);
}

TEST_F(RasterTest, TurnedImagesTakeTheParallelogramFormWithoutATrace)
{
    const testimg::Samples s = writeRgbPng("turn.png", 8, 4);
    RasterImageHandle image = RasterAlloc(wpath("turn.png").c_str(), 0);
    Listener listener;
    Canvas canvas(20, 20);
    RasterDrawRequest request = requestFor(canvas.dc, image);
    // A quarter turn: rows run down the screen, columns to the left.
    RasterGiImageParams params = upright(10, 2, 8, 4);
    // u now points down the screen and v to the right. Both still have length one, so the pixels
    // are moved but not resampled.
    params.u[0] = 0, params.u[1] = 1;
    params.v[0] = 1, params.v[1] = 0;
    ASSERT_EQ(RasterDrawGi(&request, &params), 5100);
    EXPECT_EQ(listener.ended, 1);
    // The draw is still announced to the monitors, as the count above shows; just the size message
    // is absent for this form.
    EXPECT_TRUE(listener.drawTraces().empty());
    const std::vector<uint32_t> p = canvas.pixels();
    // Pixel (i, row j from the top) lands at device (10 + 3 - j, 2 + i).
    int wrong = 0;
    for (uint32_t j = 0; j < 4; ++j)
        for (uint32_t i = 0; i < 8; ++i) {
            // Compared exactly, without the tolerance of the adjustment test, because the neutral
            // settings and whole-pixel steps leave nothing to round.
            const uint32_t want = (uint32_t(s.row(j)[3 * i]) << 16) | (uint32_t(s.row(j)[3 * i + 1]) << 8) | s.row(j)[3 * i + 2];
            // v steps to the right from the bottom row at x = 10, so the top row, j = 0, ends up
            // at x = 13, and its first pixel at (13, 2).
            if (canvas.at(p, 10 + 3 - int(j), 2 + int(i)) != want) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
    RasterFree(image);
}

TEST_F(RasterTest, FillModesEmptyClipRegionsAndOtherModes)
{
    writeRgbPng("fill.png", 20, 10);
    RasterImageHandle image = RasterAlloc(wpath("fill.png").c_str(), 0);
    // Two opposite corners as x, y, z triples: (4, 3) and (10, 7), in the same coordinates as the
    // placement's origin.
    const double corners[] = {4, 3, 0, 10, 7, 0};
    struct Case {
        const char* what;
        int mode;
        bool clip;
        int begun, ended;
    } cases[] = {{"solid, clipped", 2, true, 1, 1}, {"solid", 2, false, 1, 1}, {"hatch", 3, false, 1, 1},
                 {"unknown mode", 7, false, 1, 1}};
    for (const Case& c : cases) {
        // Declared inside the loop so that begun and ended count one draw, not the sum of the
        // cases so far.
        Listener listener;
        Canvas canvas(30, 20);
        // The colour is red as a COLORREF, which reads back from the canvas as 0xFF0000.
        RasterDrawRequest request = requestFor(canvas.dc, image, c.mode, 0x000000FF);
        RasterGiImageParams params = upright(2, 12, 20, 10);
        // clipCount counts points, not numbers: 2 for the six doubles. The request holds a pointer
        // to the array, which therefore has to outlive the draw.
        if (c.clip) params.clipCount = 2, params.clipPoints = corners;
        ASSERT_EQ(RasterDrawGi(&request, &params), 5100) << c.what;
        EXPECT_EQ(listener.begun, c.begun) << c.what;
        EXPECT_EQ(listener.ended, c.ended) << c.what;
        const std::vector<uint32_t> p = canvas.pixels();
        if (c.mode == 2) {
            EXPECT_EQ(canvas.at(p, 5, 4), 0xFF0000u) << c.what;  // inside the clip
            // (15, 8) is inside the image, which covers x 2 to 21 and y 2 to 11, but outside the
            // clip rectangle. It tells the clipped fill from the unclipped one.
            EXPECT_EQ(canvas.at(p, 15, 8), c.clip ? 0u : 0xFF0000u) << c.what;
            EXPECT_EQ(canvas.at(p, 1, 8), 0u) << c.what;  // outside the image
        } else if (c.mode == 3) {
            // The complement of red, mostly opaque, on the hatch lines only.
            int lines = 0, ground = 0;
            // Row 5 is walked over the 20 columns of the image. The two limits together allow 3 to
            // 9 line pixels, which leaves the hatch spacing open but rejects both an empty row and
            // a solid fill.
            for (int x = 2; x < 22; ++x)
                (canvas.at(p, x, 5) == 0u ? ground : lines)++;
            EXPECT_GT(lines, 2) << c.what;
            EXPECT_GT(ground, 10) << c.what;
            EXPECT_EQ(canvas.at(p, 1, 8), 0u) << c.what;
        } else {
            // An unknown mode still succeeds and is announced to the monitors, yet leaves the
            // whole canvas untouched.
            EXPECT_EQ(std::count(p.begin(), p.end(), 0u), long(p.size())) << c.what;
        }
    }

    // An empty clip region draws nothing and tells no monitor.
    Listener listener;
    // A window of size 0 x 0 gives a context with nothing to draw on. The call must still return
    // 5100, so an empty region does not count as a failure.
    CWnd empty;
    ASSERT_TRUE(empty.CreateEx(0, WC_STATIC, u"", WS_POPUP | WS_VISIBLE, 0, 0, 0, 0, nullptr, nullptr));
    HDC none = GetDC(empty.GetSafeHwnd());
    RasterDrawRequest request = requestFor(none, image, 2);
    RasterGiImageParams params = upright(2, 12, 20, 10);
    EXPECT_EQ(RasterDrawGi(&request, &params), 5100);
    EXPECT_EQ(listener.begun, 0);
    ReleaseDC(empty.GetSafeHwnd(), none);
    empty.DestroyWindow();
    RasterFree(image);
}

TEST(RasterDrawing, InterpolationSettings)
{
    // Whole numbers from 0 to 7 are taken as they stand. Beyond that range, for text that is no
    // number and for an empty value, the high setting falls back to 2; the low setting falls back
    // to 1 for 9.
    struct Case {
        const char16_t* value;  // null: unset
        bool high;
        int32_t want;
    } cases[] = {{u"7", true, 7}, {u"0", true, 0}, {u"8", true, 2}, {u"-1", true, 2}, {u"x", true, 2},
                 {u"", true, 2},  {u"5", false, 5}, {u"9", false, 1}};
    for (const Case& c : cases) {
        sds_setcfg(c.high ? u"MirenHighQualityInterpolationMode" : u"MirenLowQualityInterpolationMode", c.value);
        EXPECT_EQ(InterpolationModeFor(c.high), c.want) << win::utf16ToUtf8(c.value);
    }
    // The low setting leaves the loop at 9. Both are emptied so that later draws in the same
    // process do not pick up values from this test.
    sds_setcfg(u"MirenHighQualityInterpolationMode", u"");
    sds_setcfg(u"MirenLowQualityInterpolationMode", u"");
}

TEST(RasterDrawing, FitRectKeepsTheAspectAboutTheTargetsCentre)
{
    // In the first case the source fits at its own size and is centred at x = 20, giving 10 to 30.
    // In the last the target is 21 x 10: the height allows 20 x 10, and the centre (10 + 31) / 2
    // is cut from 20.5 to 20, giving 10 to 30 again.
    struct Case {
        RECT target, source, want;
    } cases[] = {
        {{0, 0, 40, 10}, {0, 0, 20, 10}, {10, 0, 30, 10}},   // wider target: centred across
        {{0, 0, 20, 40}, {0, 0, 20, 10}, {0, 15, 20, 25}},   // taller: centred down
        {{0, 0, 64, 32}, {0, 0, 20, 10}, {0, 0, 20, 10}},    // the same ratio: the source as it is
        {{10, 10, 31, 20}, {0, 0, 4, 2}, {10, 10, 30, 20}},  // centre in whole numbers
    };
    for (const Case& c : cases) {
        const RECT r = FitRect(c.target, c.source);
        EXPECT_EQ(r.left, c.want.left);
        EXPECT_EQ(r.top, c.want.top);
        EXPECT_EQ(r.right, c.want.right);
        EXPECT_EQ(r.bottom, c.want.bottom);
    }
}

TEST_F(RasterTest, PreviewsOfImageFiles)
{
    const testimg::Samples s = writeRgbPng("frame.png", 20, 10);
    struct Case {
        const char* what;
        int32_t fade, skip;
        bool drawn;
    } cases[] = {{"plain", 0, 0, true}, {"faded", 100, 0, true}, {"sized only", 0, 1, false}};
    for (const Case& c : cases) {
        Canvas canvas(40, 10);
        CDC cdc;
        // The context is only lent to the wrapper. MFC's CDC deletes the context it still holds
        // when destroyed, so m_hDC is set back to null below before the canvas deletes the context
        // itself.
        cdc.m_hDC = canvas.dc;
        const std::u16string path = wpath("frame.png");
        // Built anew for each case, because a drawn preview writes changed adjustments back into
        // the request; a second call with the same one would start from those.
        RasterFrameRequest request{};
        request.dc = &cdc;
        request.left = 0, request.top = 0, request.right = 40, request.bottom = 10;
        request.path = path.c_str();
        request.brightness = 50, request.contrast = 50, request.fade = c.fade;
        request.skipDrawing = c.skip;
        EXPECT_EQ(RasterDrawtoFrame(&request), 1) << c.what;
        cdc.m_hDC = nullptr;
        const std::vector<uint32_t> p = canvas.pixels();
        const uint32_t first = (uint32_t(s.row(0)[0]) << 16) | (uint32_t(s.row(0)[1]) << 8) | s.row(0)[2];
        if (!c.drawn) {
            EXPECT_EQ(canvas.at(p, 10, 0), 0u) << c.what;
            // A preview that is only sized returns 1 as well but must leave the canvas black. The
            // position and adjustment checks below apply to drawn previews.
            continue;
        }
        // Fitted into the middle half; fading goes towards the complement of the background (black here).
        EXPECT_EQ(canvas.at(p, 10, 0), c.fade == 100 ? 0xFFFFFFu : first) << c.what;
        EXPECT_EQ(canvas.at(p, 9, 0), 0u) << c.what;
        EXPECT_EQ(canvas.at(p, 30, 0), 0u) << c.what;
        // The callback recentred the adjustments in place.
        EXPECT_EQ(request.brightness, 0) << c.what;
        // Fade 0 comes back as 50 and fade 100 as 350.
        EXPECT_EQ(request.fade, c.fade * 3 + 50) << c.what;
    }
    RasterFrameRequest missing{};
    const std::u16string gone = wpath("gone.png");
    missing.path = gone.c_str();
    EXPECT_EQ(RasterDrawtoFrame(&missing), 0);
}

// A preview context whose clip box is empty (a window without client area) is taken as 256 x 256: the
// cache hands out the level of about that size, not the whole image.
TEST_F(RasterTest, APreviewOnAnEmptyClipBoxIsSizedFor256By256)
{
    writeRgbPng("box.png", 1000, 800);
    // The handle is turned into the base pointer first, because dynamic_cast needs a pointer to a
    // polymorphic class. It gives null if the cache made another kind of entry, which the next
    // line catches.
    auto* entry = dynamic_cast<CMirenBitmapCash*>(static_cast<CMirenBitmapCashBase*>(RasterAlloc(wpath("box.png").c_str(), 0)));
    ASSERT_NE(entry, nullptr);
    // The smaller levels are made on cache threads, so they may be looked at only after those have
    // finished.
    WaitForCacheThreads();
    // These checks fix what the cases rely on: level 1 is 500 wide, half the image, and level 2
    // does not exist. The loops below can therefore use levels 0 and 1 without testing for null.
    ASSERT_GE(entry->proxies.size(), 3u);
    ASSERT_NE(entry->proxies[1], nullptr);
    ASSERT_EQ(entry->proxies[1]->width, 500);
    ASSERT_EQ(entry->proxies[2], nullptr);  // two levels
    struct Case {
        const char* what;
        int width, height;
        size_t level;  // the one handed out
    } cases[] = {{"empty clip box", 0, 0, 1}, {"a box of the image's size", 1000, 800, 0}};
    const std::u16string path = wpath("box.png");
    for (const Case& c : cases) {
        for (size_t k = 0; k < 2; ++k) {
            std::lock_guard lock(*entry->proxies[k]);
            // Zero serves as the mark for not used. It is set again before each case, or the level
            // handed out in the first would still look used in the second. The lock is held
            // because a level is shared with the cache.
            entry->proxies[k]->lastTimeUsed = 0;
        }
        CWnd window;
        ASSERT_TRUE(window.CreateEx(0, WC_STATIC, u"", WS_POPUP | WS_VISIBLE, 0, 0, c.width, c.height, nullptr, nullptr));
        CDC cdc;
        cdc.m_hDC = GetDC(window.GetSafeHwnd());
        RasterFrameRequest request{};
        request.dc = &cdc;
        request.right = c.width, request.bottom = c.height;
        request.path = path.c_str();
        request.brightness = 50, request.contrast = 50;
        // Drawing is skipped, but the cache is still asked for a level, and that is what this test
        // observes.
        request.skipDrawing = 1;
        EXPECT_EQ(RasterDrawtoFrame(&request), 1) << c.what;
        // A context from GetDC has to be released while its window exists, and the wrapper must
        // forget it, or its destructor would delete a context that is not its own.
        ReleaseDC(window.GetSafeHwnd(), cdc.m_hDC);
        cdc.m_hDC = nullptr;
        window.DestroyWindow();
        for (size_t k = 0; k < 2; ++k) {
            std::lock_guard lock(*entry->proxies[k]);
            // Both levels are checked, so handing out the wrong one fails twice: once for the
            // level used and once for the level left alone.
            EXPECT_EQ(entry->proxies[k]->lastTimeUsed != 0, k == c.level) << c.what << ", level " << k;
        }
    }
    RasterFree(entry);
}

}  // namespace
