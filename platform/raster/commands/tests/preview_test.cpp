// The image preview: the button face until drawn, a drawing on a worker thread or in the next paint, a
// second drawing refused while one runs, and the control going away while its thread draws.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "RasterApplication.h"
#include "RasterApplicationFixture.h"
#include "RasterEngineBinding.h"
#include "RasterPreview.h"
#include "canvas_pixels.h"
#include "image_writers.h"
#include "ui/controls.h"
#include "ui/gdi.h"
#include "win/thread.h"

namespace {

constexpr uint32_t kRed = 0xE01010, kBlue = 0x1030D0;
constexpr int kWidth = 40, kHeight = 20;

// The left half red, the right half blue.
testimg::Samples halves(uint32_t width, uint32_t height)
{
    testimg::Samples s{width, height, std::vector<uint8_t>(size_t(width) * 3 * height), size_t(width) * 3};
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t c = x < width / 2 ? kRed : kBlue;
            uint8_t* p = s.bytes.data() + s.rowBytes * y + x * 3;
            p[0] = uint8_t(c >> 16), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c);
        }
    return s;
}

// The pixels of a preview's bitmap (0x00RRGGBB, rows from the top).
std::vector<uint32_t> bitmapPixels(HWND window, HBITMAP bitmap)
{
    HDC screen = GetDC(window);
    HDC memory = CreateCompatibleDC(screen);
    ReleaseDC(window, screen);
    HGDIOBJ old = SelectObject(memory, bitmap);
    std::vector<uint32_t> pixels = uitest::canvasPixels(window, memory, kWidth, kHeight);
    SelectObject(memory, old);
    DeleteDC(memory);
    return pixels;
}

// Until the threads started since `before` have ended (the host runs threads of its own).
bool waitForThreads(size_t before)
{
    for (int i = 0; i < 2000 && win::runningCreatedThreads() > before; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return win::runningCreatedThreads() <= before;
}

class Observer : public MRasterPreviewObserver {
public:
    void drawingFinished() override
    {
        ++finished;
        // While the thread is still inside its drawing, a further drawing is refused.
        if (preview) againWhileRunning = preview->draw(nullptr, false) ? 1 : 0;
    }
    CRasterPreview* preview = nullptr;
    int finished = 0;
    int againWhileRunning = -1;
};

class RasterPreviewControl : public RasterApplication {
protected:
    void SetUp() override
    {
        RasterApplication::SetUp();
        if (IsSkipped()) return;
        ASSERT_EQ(BindRasterEngine(), 5100);
        image_ = win::utf8ToUtf16((dir_ / "halves.png").string());
        ASSERT_TRUE(testimg::writePng(win::utf16ToUtf8(image_), halves(kWidth, kHeight), testimg::PngOptions()));
        parent_ = CreateWindowExW(0, u"STATIC", u"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(parent_, nullptr);
        threads_ = win::runningCreatedThreads();
    }
    void TearDown() override
    {
        if (parent_) DestroyWindow(parent_);
        RasterApplication::TearDown();
    }
    // A preview of the image's own size, made from a control the way a dialog template makes it.
    HWND makeControl(CRasterPreview& preview) const
    {
        HWND control = CreateWindowExW(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE | SS_BITMAP, 0, 0, kWidth, kHeight,
                                       parent_, reinterpret_cast<HMENU>(1043), nullptr, nullptr);
        EXPECT_TRUE(preview.SubclassWindow(control));
        return control;
    }
    std::u16string image_;
    HWND parent_ = nullptr;
    size_t threads_ = 0;
};

TEST_F(RasterPreviewControl, AThreadDrawingShowsThePictureAndRefusesASecondOneWhileItRuns)
{
    CRasterPreview preview;
    HWND control = makeControl(preview);
    ASSERT_NE(preview.bitmap(), nullptr);
    EXPECT_EQ(SendMessageW(control, STM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(preview.bitmap()));

    Observer observer;
    observer.preview = &preview;
    preview.setImage(image_, &observer);
    // The button face until the picture is drawn.
    const uint32_t face = GetSysColor(COLOR_BTNFACE);
    const uint32_t faceRgb = ((face & 0xFF) << 16) | (face & 0xFF00) | ((face >> 16) & 0xFF);
    const std::vector<uint32_t> before = bitmapPixels(control, preview.bitmap());
    ASSERT_EQ(before.size(), size_t(kWidth * kHeight));
    EXPECT_EQ(before.front(), faceRgb);

    ASSERT_TRUE(preview.draw(nullptr, false));
    ASSERT_TRUE(waitForThreads(threads_));
    EXPECT_EQ(observer.finished, 1);
    EXPECT_EQ(observer.againWhileRunning, 0);
    // Neutral values: the colours as they are in the file.
    const PreviewValues values = preview.values();
    EXPECT_EQ(values.brightness, 50);
    EXPECT_EQ(values.contrast, 50);
    EXPECT_EQ(values.fade, 0);
    const std::vector<uint32_t> drawn = bitmapPixels(control, preview.bitmap());
    ASSERT_EQ(drawn.size(), size_t(kWidth * kHeight));
    EXPECT_EQ(drawn[size_t(kWidth) * 10 + 5], kRed);
    EXPECT_EQ(drawn[size_t(kWidth) * 10 + 35], kBlue);

    // Idle again: the next drawing starts.
    observer.preview = nullptr;
    EXPECT_TRUE(preview.draw(nullptr, false));
    ASSERT_TRUE(waitForThreads(threads_));
    EXPECT_EQ(observer.finished, 2);
}

TEST_F(RasterPreviewControl, ASynchronousDrawingWaitsForThePaintAndAnEmptyPathDrawsNothing)
{
    CRasterPreview preview;
    HWND control = makeControl(preview);
    preview.setImage(image_, nullptr);
    // The image cache builds its proxies on threads of its own; they are let end before counting.
    ASSERT_TRUE(waitForThreads(threads_));
    const PreviewValues neutral{50, 50, 0};
    ASSERT_TRUE(preview.draw(&neutral, true));
    EXPECT_TRUE(preview.paintPending());
    EXPECT_EQ(win::runningCreatedThreads(), threads_);
    // Nothing is drawn before the paint.
    EXPECT_NE(bitmapPixels(control, preview.bitmap())[5], kRed);
    SendMessageW(control, WM_PAINT, 0, 0);
    EXPECT_FALSE(preview.paintPending());
    const std::vector<uint32_t> drawn = bitmapPixels(control, preview.bitmap());
    EXPECT_EQ(drawn[5], kRed);
    EXPECT_EQ(drawn[size_t(kWidth) * 19 + 39], kBlue);

    // Values given are kept for the next drawings.
    const PreviewValues bright{80, 40, 10};
    ASSERT_TRUE(preview.draw(&bright, true));
    EXPECT_EQ(preview.values().brightness, 80);
    EXPECT_EQ(preview.values().fade, 10);
    SendMessageW(control, WM_PAINT, 0, 0);

    // An empty path takes the picture away; nothing is drawn then.
    preview.setImage(u"", nullptr);
    ASSERT_TRUE(waitForThreads(threads_));
    EXPECT_EQ(SendMessageW(control, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
    EXPECT_FALSE(preview.draw(nullptr, true));
    EXPECT_FALSE(preview.draw(nullptr, false));
    EXPECT_EQ(win::runningCreatedThreads(), threads_);
    // A path again: the bitmap is the picture once more.
    preview.setImage(image_, nullptr);
    EXPECT_EQ(SendMessageW(control, STM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(preview.bitmap()));
}

TEST_F(RasterPreviewControl, TheControlMayGoWhileItsThreadDrawsOrBeforeTheThreadBegins)
{
    // Gone at once after the start (the thread may not have the lock yet), or with its window destroyed
    // first as a closing dialog does: either way the record goes with the last of the two. The observer
    // is forgotten first, as the dialogs do before they go; one told before that has seen one drawing.
    for (int round = 0; round < 20; ++round) {
        Observer observer;
        auto* preview = new CRasterPreview;
        HWND control = makeControl(*preview);
        preview->setImage(image_, &observer);
        ASSERT_TRUE(preview->draw(nullptr, false)) << round;
        preview->forgetObserver();
        if (round % 2) DestroyWindow(control);
        delete preview;
        if (!(round % 2)) DestroyWindow(control);
        ASSERT_TRUE(waitForThreads(threads_)) << round;
        EXPECT_LE(observer.finished, 1) << round;
    }
}

}  // namespace
