// Image textures loaded through the kit's raster services, the module the renderer loads by name.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

#include "OdaKit.h"
#include "RxDynamicLinker.h"
#include "render/BmpImage.h"
#include "render/Material.h"
#include "render/Scene.h"
#include "../test_support.h"

namespace {

class TextureLoad : public ::testing::Test {
protected:
  void SetUp() override
  {
    odInitialize(nullptr);
    // Loaded from the program folder once, the module answers the renderer's request by name.
    const std::string path = std::string(ORVA_BIN_DIR) + "/RxRasterServices_x64.tx";
    ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(path.c_str()), false).isNull());
  }
  void TearDown() override { odUninitialize(); }
};

FloatRgb colorAt(const PvImageTexture& texture, double u, double v)
{
  Scene scene;
  ShadeRecord r(scene);
  r.u = u;
  r.v = v;
  return texture.getColor(r);
}

TEST_F(TextureLoad, AFileTheServicesReadBecomesFourBytePixelsInScanLineOrder)
{
  rtest::TempDir dir;
  // 3 x 3: the bottom row red, green, blue; the middle row white, grey, black (the file stores the bottom
  // first). The lookup scales by the size less one, so the top row and the last column are never reached.
  BmpImage picture(3, 3);
  picture.setPixel(0, 0, {1.0f, 0.0f, 0.0f});
  picture.setPixel(0, 1, {0.0f, 1.0f, 0.0f});
  picture.setPixel(0, 2, {0.0f, 0.0f, 1.0f});
  picture.setPixel(1, 0, {1.0f, 1.0f, 1.0f});
  picture.setPixel(1, 1, {0.5f, 0.5f, 0.5f});
  const std::string path = dir.path("tex.bmp");
  ASSERT_TRUE(picture.saveBmp(path));
  PvImageTexture texture;
  ASSERT_TRUE(texture.load(path));
  ASSERT_EQ(texture.width, 3);
  ASSERT_EQ(texture.height, 3);
  EXPECT_EQ(texture.pixels[3], 255);  // alpha of a picture without one
  // u picks the scan line (0: the file's first, the bottom row), v the position in it.
  EXPECT_EQ(colorAt(texture, 0.0, 0.0), FloatRgb(1.0f, 0.0f, 0.0f));
  EXPECT_EQ(colorAt(texture, 0.0, 0.99), FloatRgb(0.0f, 1.0f, 0.0f));
  EXPECT_EQ(colorAt(texture, 0.0, -0.01), FloatRgb(0.0f, 1.0f, 0.0f));  // fv = 0.99
  EXPECT_EQ(colorAt(texture, 0.5, 0.4), FloatRgb(1.0f, 1.0f, 1.0f));
  EXPECT_EQ(colorAt(texture, 0.5, 0.5), FloatRgb(127 / 255.0f, 127 / 255.0f, 127 / 255.0f));
}

TEST_F(TextureLoad, WhatCannotBeReadLeavesATextureWithoutPixels)
{
  rtest::TempDir dir;
  const std::string garbage = dir.path("garbage.bmp");
  std::ofstream(garbage, std::ios::binary) << "BM not a picture";
  for (const std::string& path : {dir.path("missing.bmp"), garbage, std::string()}) {
    PvImageTexture texture;
    EXPECT_FALSE(texture.load(path)) << path;
    EXPECT_EQ(texture.pixels, nullptr) << path;
    EXPECT_EQ(colorAt(texture, 0.5, 0.5), kWhite) << path;
  }
}

TEST_F(TextureLoad, APaletteFileBecomesItsColours)
{
  // 2 x 1, 8 bits a pixel with two palette entries (blue, green, red, unused): blue and red; the pixels
  // are index 1 then 0, the row padded to four bytes.
  std::string bmp(14 + 40 + 8 + 4, '\0');
  auto put = [&bmp](size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) bmp[at + i] = char((v >> (8 * i)) & 0xFF);
  };
  bmp[0] = 'B';
  bmp[1] = 'M';
  put(2, uint32_t(bmp.size()), 4);
  put(10, 14 + 40 + 8, 4);
  put(14, 40, 4);
  put(18, 2, 4);
  put(22, 1, 4);
  put(26, 1, 2);
  put(28, 8, 2);
  put(46, 2, 4);
  put(54, 0x0000FF, 4);  // entry 0: blue 255
  put(58, 0xFF0000, 4);  // entry 1: red 255
  bmp[62] = 1;
  bmp[63] = 0;
  rtest::TempDir dir;
  const std::string path = dir.path("palette.bmp");
  std::ofstream(path, std::ios::binary) << bmp;
  PvImageTexture texture;
  ASSERT_TRUE(texture.load(path));
  ASSERT_EQ(texture.width, 2);
  ASSERT_EQ(texture.height, 1);
  // Blue, green, red, alpha: red then blue.
  EXPECT_EQ(std::vector<int>(texture.pixels, texture.pixels + 8), (std::vector<int>{0, 0, 255, 255, 255, 0, 0, 255}));
  EXPECT_EQ(colorAt(texture, 0.0, 0.0), FloatRgb(1.0f, 0.0f, 0.0f));
}

}  // namespace
