// Image textures loaded through the raster-services module (a test module beside this program).
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "OdaKit.h"
#include "render/BmpImage.h"
#include "render/Material.h"
#include "render/Scene.h"
#include "../test_support.h"

namespace {

class TextureLoad : public ::testing::Test {
protected:
  void SetUp() override { odInitialize(nullptr); }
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
  // An 8-bit picture with its palette: the services read it, the renderer does not take that depth.
  std::string eightBit(54 + 1024 + 4, '\0');
  eightBit[0] = 'B';
  eightBit[1] = 'M';
  eightBit[10] = char(54 + 1024 % 256);
  eightBit[11] = char((54 + 1024) / 256);
  eightBit[14] = 40;
  eightBit[18] = 1;
  eightBit[22] = 1;
  eightBit[26] = 1;
  eightBit[28] = 8;
  const std::string palette = dir.path("palette.bmp");
  std::ofstream(palette, std::ios::binary) << eightBit;
  for (const std::string& path : {dir.path("missing.bmp"), garbage, palette, std::string()}) {
    PvImageTexture texture;
    EXPECT_FALSE(texture.load(path)) << path;
    EXPECT_EQ(texture.pixels, nullptr) << path;
    EXPECT_EQ(colorAt(texture, 0.5, 0.5), kWhite) << path;
  }
}

}  // namespace
