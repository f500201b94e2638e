/*
 * Drives a bitmap viewer through real window messages and checks what it draws from the recorded
 * Direct2D calls and, in one test, from the window's pixels. Each test builds its own parent
 * window and static control, calls attach() to subclass the control, then show() to hand over a
 * picture. The helpers erase() and drawnRect() clear the call record before they send a message,
 * so a check sees that message's calls alone. The Direct2D switch and the call record lie outside
 * the fixture and outlive a test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>

#include "PvBitmapViewer.h"
#include "ui/palette.h"

namespace {

LRESULT plainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcW(w, m, wp, lp); }

// A 200 x 100 static control in a window of its own, taken over by a viewer.
class ViewerTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The static initialiser runs once per process: registering the same class name again would
    // fail, so later tests reuse the first answer.
    static bool registered = [] {
      WNDCLASSEXW wc{sizeof(WNDCLASSEXW), 0, plainProc, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr,
                     u"ViewerParent", nullptr};
      return RegisterClassExW(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    parent = CreateWindowExW(0, u"ViewerParent", u"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                             nullptr, nullptr);
    control = CreateWindowExW(0, u"Static", u"Static", WS_CHILD | WS_VISIBLE, 10, 10, 200, 100, parent,
                              reinterpret_cast<HMENU>(static_cast<uintptr_t>(1003)), nullptr, nullptr);
    ASSERT_NE(control, nullptr);
  }
  void TearDown() override {
    // The viewer goes while its control still exists; destroying the parent then takes the child
    // control along. Direct2D is switched on again because one test turns it off, and the tests
    // after it would find nothing drawn.
    viewer.reset();
    DestroyWindow(parent);
    d2d::setAvailable(true);
  }
  void attach() {
    viewer = std::make_unique<PvBitmapViewer>();
    ASSERT_TRUE(viewer->SubclassWindow(control));
  }
  // A picture of one colour (B, G, R bytes of 0x00RRGGBB).
  void show(int w, int h, uint32_t rgb = 0x204080) {
    // Four bytes per pixel, rows without padding. On a little-endian machine 0x204080 is laid down
    // as 80 40 20 00, which is the B, G, R order.
    auto pixels = std::make_unique<uint8_t[]>(static_cast<size_t>(w) * h * 4);
    for (int i = 0; i < w * h; ++i) std::memcpy(&pixels[static_cast<size_t>(i) * 4], &rgb, 4);
    viewer->setImage(std::move(pixels), w, h);
  }
  std::vector<d2d::Call> erase() {
    d2d::clearRecordedCalls();
    // The answer 1 tells Windows that the background is done. It is expected even when Direct2D is
    // off and nothing was drawn.
    EXPECT_EQ(SendMessageW(control, WM_ERASEBKGND, 0, 0), 1);
    return d2d::recordedCalls();
  }
  std::vector<double> drawnRect() {
    for (const d2d::Call& c : erase())
      if (c.name == "DrawBitmap") return {c.values[0], c.values[1], c.values[2], c.values[3]};
    // No DrawBitmap gives an empty list, which expectRect() reports by its size check before it
    // reads an element.
    return {};
  }
  // The wheel distance travels signed in the high word of WPARAM; one notch is 120.
  void wheel(short delta) { SendMessageW(control, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)), 0); }

  HWND parent = nullptr, control = nullptr;
  std::unique_ptr<PvBitmapViewer> viewer;
};

void expectRect(const std::vector<double>& r, double l, double t, double rt, double b) {
  ASSERT_EQ(r.size(), 4u);
  EXPECT_NEAR(r[0], l, 1e-3);
  EXPECT_NEAR(r[1], t, 1e-3);
  EXPECT_NEAR(r[2], rt, 1e-3);
  EXPECT_NEAR(r[3], b, 1e-3);
}

}  // namespace

TEST_F(ViewerTest, ThePictureIsFittedAndCentred) {
  attach();
  struct Case {
    int w, h;
    double l, t, r, b;
  };
  // For 100 x 50 the divisor is 2, so 50 x 25 is drawn: left (200 - 50) / 2 = 75, top (100 - 25) /
  // 2 = 37.5.
  const Case cases[] = {
      {200, 100, 0, 0, 200, 100},        // the control's size: 1:1
      {400, 200, 0, 0, 200, 100},        // twice as large: half its size, filling the control
      {100, 50, 75, 37.5, 125, 62.5},    // half as large: also half its own size
      {400, 100, 0, 25, 200, 75},        // twice as wide, as high: the larger ratio wins
  };
  for (const Case& c : cases) {
    show(c.w, c.h);
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    expectRect(drawnRect(), c.l, c.t, c.r, c.b);
  }
}

TEST_F(ViewerTest, EraseDrawsGreyThenThePictureAndPaintDrawsOnlyThePicture) {
  attach();
  d2d::clearRecordedCalls();
  SendMessageW(control, WM_PAINT, 0, 0);
  EXPECT_TRUE(d2d::recordedCalls().empty());  // nothing to paint yet
  std::vector<d2d::Call> calls = erase();
  ASSERT_EQ(calls.size(), 4u);  // no bitmap: grey only
  EXPECT_EQ(calls[2].name, "Clear");
  EXPECT_NEAR(calls[2].values[0], 128 / 255.0, 1e-6);

  show(100, 50, 0x204080);
  // The pan goes into the transform's last two numbers and leaves the rectangle given to
  // DrawBitmap alone.
  viewer->panX = 15.0f;
  viewer->panY = -4.0f;
  calls = erase();
  ASSERT_EQ(calls.size(), 5u);
  const char* order[] = {"BeginDraw", "SetTransform", "Clear", "DrawBitmap", "EndDraw"};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(calls[i].name, order[i]);
  EXPECT_EQ(calls[1].values, (std::vector<double>{1, 0, 0, 1, 15, -4}));
  EXPECT_EQ(calls[3].values[4], 1.0);  // opacity
  EXPECT_EQ(calls[3].values[5], 1.0);  // linear interpolation
  // The window shows it: grey round a picture moved by the pan offset.
  std::optional<ui::WindowPicture> picture = ui::windowPicture(control);
  ASSERT_TRUE(picture.has_value());
  ASSERT_EQ(picture->width, 200);
  ASSERT_EQ(picture->height, 100);
  EXPECT_EQ(picture->pixels[0], 0x808080u);
  // The control's centre (100, 50) moved by (15, -4) is column 115, row 46. The picture now covers
  // 90 to 140 across and 33.5 to 58.5 down, so this pixel lies within it.
  EXPECT_EQ(picture->pixels[static_cast<size_t>(50 - 4) * 200 + 100 + 15], 0x204080u);

  d2d::clearRecordedCalls();
  SendMessageW(control, WM_PAINT, 0, 0);
  calls = d2d::recordedCalls();
  // Painting has no Clear, so DrawBitmap moves up to index 2.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[2].name, "DrawBitmap");
}

TEST_F(ViewerTest, TheWheelZoomsAndNeverReachesZero) {
  attach();
  show(200, 100);
  wheel(-120);
  // The zoom is a divisor changed by 0.1 a notch: 200 / 0.9 is about 222 wide, so the left edge
  // lies near -11.
  EXPECT_NEAR(viewer->zoom, 0.9, 1e-12);
  // A smaller divisor: a larger picture.
  expectRect(drawnRect(), 100 - 200 / 0.9 / 2, 50 - 100 / 0.9 / 2, 100 + 200 / 0.9 / 2, 50 + 100 / 0.9 / 2);
  wheel(120);
  wheel(120);
  EXPECT_NEAR(viewer->zoom, 1.1, 1e-12);
  // A notch down from 0.05 would give -0.05; the divisor stops at a tiny positive value instead,
  // and a further notch keeps it there.
  viewer->zoom = 0.05;
  wheel(-120);
  EXPECT_EQ(viewer->zoom, 0.0000001);
  wheel(-120);
  EXPECT_EQ(viewer->zoom, 0.0000001);
  EXPECT_GE(ui::invalidationCount(control), 4u);
}

TEST_F(ViewerTest, WithoutDirect2DNothingIsDrawnAndNothingFails) {
  // Switched off before attach(), since the render target is expected to be missing as soon as the
  // control is subclassed.
  d2d::setAvailable(false);
  attach();
  EXPECT_EQ(viewer->renderTarget, nullptr);
  show(200, 100);
  EXPECT_EQ(viewer->bitmap, nullptr);
  EXPECT_TRUE(erase().empty());
  d2d::clearRecordedCalls();
  SendMessageW(control, WM_PAINT, 0, 0);
  EXPECT_TRUE(d2d::recordedCalls().empty());
}
