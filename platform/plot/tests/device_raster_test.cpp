// The raster routine: tiles, their overlap, viewports and what is copied of the device's image.
#include <gtest/gtest.h>

#include "Gs.h"
#include "OvPlUtils.h"
#include "RxObjectImpl.h"
#include "ui/gdi.h"

namespace {

// An image of one colour per tile (its number), of the lines it was given.
class TileImage : public OdGiRasterImage {
public:
  OdUInt32 width = 0, height = 0;
  OdUInt8 shade = 0;
  OdUInt32 pixelWidth() const override { return width; }
  OdUInt32 pixelHeight() const override { return height; }
  OdUInt32 colorDepth() const override { return 24; }
  OdUInt32 scanLineSize() const override { return (width * 3 + 3) & ~3u; }
  void scanLines(OdUInt8* bytes, OdUInt32 first, OdUInt32 count) const override {
    EXPECT_LE(first + count, height);  // never asked past its lines
    std::fill(bytes, bytes + scanLineSize() * count, shade);
  }
};

class TestView : public OdGsView {
public:
  void setViewport(const OdGsDCRect& r) override { viewports.push_back(r); }
  void getViewport(OdGsDCRect& r) const override { r = viewports.empty() ? OdGsDCRect() : viewports.back(); }
  std::vector<OdGsDCRect> viewports;
};

class TestDevice : public OdGsDevice {
public:
  TestDevice() : props(odrxCreateRxDictionary()) {}
  void setOutputRect(const OdGsDCRect& r) override { output = r; }
  void onSize(const OdGsDCRect& r) override { sizes.push_back(r); }
  void update(OdGsDCRect*) override {
    OdSmartPtr<TileImage> image = OdRxObjectImpl<TileImage>::createObject();
    image->width = OdUInt32(std::labs(sizes.back().m_max.x));
    image->height = imageLines ? imageLines : OdUInt32(std::labs(sizes.back().m_max.y));
    image->shade = OdUInt8(sizes.size());
    props->putAt(OdString(u"RasterImage"), image);
  }
  int numViews() const override { return 1; }
  OdGsView* viewAt(int) override { return &view; }
  OdRxDictionaryPtr properties() override { return props; }

  OdGsDCRect output;
  std::vector<OdGsDCRect> sizes;
  OdStaticRxObject<TestView> view;
  OdRxDictionaryPtr props;
  OdUInt32 imageLines = 0;  // else the tile's height
};

struct Blit {
  LONG x, y, cx, cy;
  uint32_t pixel;
};
std::vector<Blit> blits(HWND w) {
  std::vector<Blit> out;
  for (const ui::DrawOp& op : ui::drawing(w))
    if (op.kind == ui::DrawOp::Blit) {
      uint32_t p = op.image && !op.image->pixels.empty() ? op.image->pixels[size_t(op.imageOrigin.x)] : 0;
      out.push_back({op.rect.left, op.rect.top, op.rect.right - op.rect.left, op.rect.bottom - op.rect.top, p});
    }
  return out;
}

class DeviceRasterTest : public ::testing::Test {
protected:
  void SetUp() override {
    window = CreateWindowExW(0, u"Static", u"page", WS_POPUP, 0, 0, 4000, 4000, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    dc = GetDC(window);
  }
  void TearDown() override {
    ReleaseDC(window, dc);
    DestroyWindow(window);
  }
  // The window's drawing is recorded when its context is released.
  void draw(const RECT& rect, OdGsDevice* d) {
    drawDeviceRaster(dc, rect, d);
    ReleaseDC(window, dc);
    dc = GetDC(window);
  }
  HWND window = nullptr;
  HDC dc = nullptr;
  OdStaticRxObject<TestDevice> device;
};

TEST_F(DeviceRasterTest, ThreeByTwoTilesOverlapByEightPixels) {
  draw(RECT{100, 1300, 2600, 100}, &device);  // 2500 x 1200, y running up
  EXPECT_EQ(device.output.m_min.x, 0);
  EXPECT_EQ(device.output.m_max.x, 2500);
  EXPECT_EQ(device.output.m_min.y, 0);
  EXPECT_EQ(device.output.m_max.y, 1200);
  ASSERT_EQ(device.sizes.size(), 6u);
  for (const OdGsDCRect& s : device.sizes) {
    EXPECT_EQ(s.m_max.x, 1016);
    EXPECT_EQ(s.m_max.y, 1016);
  }
  // Column by column; each view sees the whole output moved by minus the widened tile's corner.
  const long corners[6][2] = {{0, 0}, {0, 1000}, {1000, 0}, {1000, 1000}, {2000, 0}, {2000, 1000}};
  const std::vector<Blit> b = blits(window);
  ASSERT_EQ(b.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    const OdGsDCRect& v = device.view.viewports[size_t(i)];
    EXPECT_EQ(v.m_min.x, -(corners[i][0] - 8)) << i;
    EXPECT_EQ(v.m_min.y, -(corners[i][1] - 8)) << i;
    EXPECT_EQ(v.m_max.x, 2500 - (corners[i][0] - 8)) << i;
    EXPECT_EQ(b[size_t(i)].x, 100 + corners[i][0]) << i;
    EXPECT_EQ(b[size_t(i)].y, 100 + corners[i][1]) << i;
    EXPECT_EQ(b[size_t(i)].cx, 1000);
    EXPECT_EQ(b[size_t(i)].cy, 1000);
    // The tile's own pixels (its shade), read from past the overlap.
    EXPECT_EQ(b[size_t(i)].pixel & 0xFFu, uint32_t(i + 1)) << i;
  }
}

TEST_F(DeviceRasterTest, OneTileHasNoOverlapAndReversedAxesKeepTheirDirection) {
  draw(RECT{900, 50, 100, 650}, &device);  // x reversed, y running down
  EXPECT_EQ(device.output.m_min.x, 800);
  EXPECT_EQ(device.output.m_max.x, 0);
  EXPECT_EQ(device.output.m_min.y, 600);
  EXPECT_EQ(device.output.m_max.y, 0);
  ASSERT_EQ(device.sizes.size(), 1u);
  EXPECT_EQ(device.sizes[0].m_max.x, -1000);
  EXPECT_EQ(device.sizes[0].m_max.y, -1000);
  const std::vector<Blit> b = blits(window);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].x, 100 - 200);  // the tile reaches 1000 pixels back from the output's far corner
  EXPECT_EQ(b[0].y, 50 - 400);
}

// An image of fewer lines than a tile: only its lines are read (TileImage checks), the rest stays black.
TEST_F(DeviceRasterTest, OnlyTheLinesTheImageHoldsAreCopied) {
  device.imageLines = 10;
  draw(RECT{0, 0, 1500, 1500}, &device);
  EXPECT_EQ(blits(window).size(), 4u);
  draw(RECT{0, 0, 10, 10}, nullptr);  // no device: nothing
  EXPECT_EQ(blits(window).size(), 4u);
}

}  // namespace
