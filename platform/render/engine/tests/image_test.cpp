// The float picture: pixel mapping, 32-bit pixels and the BMP file byte for byte, read back by Pillow.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "render/BmpImage.h"
#include "render/Scene.h"
#include "test_support.h"

namespace {

TEST(PixelMapping, ScalesOrFlagsColoursOutOfGamut)
{
    struct Case {
        FloatRgb raw;
        bool showOutOfGamut;
        float gamma;
        FloatRgb expected;
    };
    // The exponent is computed in float just as invGamma is below, so expected and actual values
    // start from the same number.
    const float g = 1.0f / 2.2f;
    // The rows cover scaling by the largest channel, the red flag, exactly 1 as still in range,
    // gamma, and a negative channel, which passes unchanged.
    const Case cases[] = {
        {{2.0f, 1.0f, 0.5f}, false, 1.0f, {1.0f, 0.5f, 0.25f}},
        {{2.0f, 1.0f, 0.5f}, true, 1.0f, {1.0f, 0.0f, 0.0f}},
        {{1.0f, 1.0f, 1.0f}, false, 1.0f, {1.0f, 1.0f, 1.0f}},
        {{1.0f, 1.0f, 1.0f}, true, 1.0f, {1.0f, 1.0f, 1.0f}},
        {{0.5f, 0.25f, 0.0f}, false, 2.2f, {std::pow(0.5f, g), std::pow(0.25f, g), 0.0f}},
        {{-0.5f, 0.25f, 0.0f}, true, 1.0f, {-0.5f, 0.25f, 0.0f}},
    };
    for (const Case& c : cases) {
        Scene scene;
        scene.imagePlane.showOutOfGamut = c.showOutOfGamut;
        scene.imagePlane.gamma = c.gamma;
        // displayPixel reads gamma only to decide whether to apply the power and takes the
        // exponent from invGamma, so both are set.
        scene.imagePlane.invGamma = 1.0f / c.gamma;
        scene.openImage(2, 3);
        scene.displayPixel(0, 1, c.raw);  // row 0 is the bottom: the picture's last row
        // pixel counts rows from the top: with a height of 3, scene row 0 is picture row 2.
        const FloatRgb got = scene.image->pixel(2, 1);
        EXPECT_FLOAT_EQ(got.r, c.expected.r);
        EXPECT_FLOAT_EQ(got.g, c.expected.g);
        EXPECT_FLOAT_EQ(got.b, c.expected.b);
        // The top row of the same column must still be black, which would show a missed row flip.
        EXPECT_EQ(scene.image->pixel(0, 1), kBlack);
        // The scene's destructor does not delete the image, so each case frees its own.
        delete scene.image;
    }
}

TEST(PixelBytes, TruncateTowardZeroAndStayInAByte)
{
    // 0.999 * 255 = 254.745 is cut to 254, where rounding would give 255. Likewise 0.5 * 255 =
    // 127.5 gives 127.
    EXPECT_EQ(colorByte(0.999f), 254);
    EXPECT_EQ(colorByte(1.0f), 255);
    EXPECT_EQ(colorByte(0.5f), 127);
    EXPECT_EQ(colorByte(0.0f), 0);
    EXPECT_EQ(colorByte(-0.2f), 0);
    EXPECT_EQ(colorByte(3.0f), 255);
}

TEST(PixelBytes, BgrxFromTheTopRowDown)
{
    BmpImage image(2, 2);
    image.setPixel(1, 0, {1.0f, 0.0f, 0.0f});  // top left
    image.setPixel(0, 1, {0.0f, 0.5f, 1.0f});  // bottom right
    std::unique_ptr<uint8_t[]> out;
    image.toBgrx(out);
    const std::vector<uint8_t> bytes(out.get(), out.get() + 16);
    // Four bytes a pixel: blue, green, red and an unused zero. Row 1 is the top, so red comes
    // first, and the bottom right pixel fills the last four bytes.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 127, 0, 0}));
}

// A 3 x 2 picture, rows bottom-up in the file, each row 9 bytes and 3 of padding.
BmpImage* threeByTwo()
{
    // The caller owns the picture. Pixel (0, 2) is left unset and so stays black.
    auto* image = new BmpImage(3, 2);
    image->setPixel(1, 0, {1.0f, 0.0f, 0.0f});
    image->setPixel(1, 1, {0.0f, 1.0f, 0.0f});
    image->setPixel(1, 2, {0.0f, 0.0f, 1.0f});
    image->setPixel(0, 0, {1.0f, 1.0f, 1.0f});
    image->setPixel(0, 1, {0.999f, 0.5f, 0.25f});
    return image;
}

TEST(BmpFile, ThreeByTwoByteForByte)
{
    rtest::TempDir dir;
    std::unique_ptr<BmpImage> image(threeByTwo());
    const std::string path = dir.path("three.bmp");
    ASSERT_TRUE(image->saveBmp(path));
    // Numbers are little-endian: 4e000000 is 78, the 54 bytes of headers plus two rows of 12.
    // Pixels are stored blue first, so (0.999, 0.5, 0.25) becomes 3f 7f fe.
    const std::string expected =
        "424d4e000000" "00000000" "36000000"                                  // file header: size 78
        "28000000" "03000000" "02000000" "0100" "1800" "00000000" "18000000"  // info header: image 24
        "00000000000000000000000000000000"
        "ffffff" "3f7ffe" "000000" "000000"   // bottom row: white, (0.999, 0.5, 0.25), black, padding
        "0000ff" "00ff00" "ff0000" "000000";  // top row: red, green, blue, padding
    EXPECT_EQ(rtest::hexOfFile(path), expected);
    EXPECT_EQ(image->fileHeaderRecord().size, 78u);
    EXPECT_EQ(image->infoHeaderRecord().sizeImage, 24u);
}

TEST(BmpFile, RowsOfFourPixelsHaveNoPadding)
{
    rtest::TempDir dir;
    BmpImage image(4, 1);
    image.setPixel(0, 3, {0.0f, 0.0f, 1.0f});
    const std::string path = dir.path("four.bmp");
    ASSERT_TRUE(image.saveBmp(path));
    const std::string hex = rtest::hexOfFile(path);
    ASSERT_EQ(hex.size(), (54u + 12u) * 2u);
    // Two hex digits a byte put the first pixel at 54 * 2 = 108. Three black pixels take 18
    // digits, then blue is ff0000.
    EXPECT_EQ(hex.substr(108), "000000000000000000ff0000");
}

TEST(BmpFile, AnOldFileIsReplacedAndAnUnwritablePathAnswersFalse)
{
    rtest::TempDir dir;
    const std::string path = dir.path("old.bmp");
    {
        std::ofstream old(path, std::ios::binary);
        // The old file is longer than the new one, so bytes left behind would show in the size.
        old << std::string(500, 'x');
    }
    BmpImage image(1, 1);
    ASSERT_TRUE(image.saveBmp(path));
    // 54 bytes of headers, 3 for the one pixel and 1 of padding.
    EXPECT_EQ(std::filesystem::file_size(path), 58u);
    // saveBmp does not create missing folders.
    EXPECT_FALSE(image.saveBmp(dir.path("missing/folder/x.bmp")));
    EXPECT_FALSE(image.saveBmp(dir.path("")));  // the folder itself
}

TEST(BmpFile, PillowReadsItBack)
{
    if (!rtest::pythonHasPil()) GTEST_SKIP() << "python3-pil is not installed";
    rtest::TempDir dir;
    std::unique_ptr<BmpImage> image(threeByTwo());
    const std::string path = dir.path("pil.bmp");
    ASSERT_TRUE(image->saveBmp(path));
    const std::string out = rtest::runPython(
        "from PIL import Image\n"
        "im = Image.open('" + path + "')\n"
        "print(im.size, im.mode, list(im.getdata()))\n");
    // Pillow lists pixels from the top row down in red, green, blue order, the reverse of the file
    // in both respects.
    EXPECT_EQ(out,
              "(3, 2) RGB [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255), (254, 127, 63), (0, 0, 0)]\n");
}

}  // namespace
