// Converting raster images between pixel layouts: what the renderer's textures and the plot devices read.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Gs.h"
#include "RxObjectImpl.h"

namespace {

// An image of given lines (bottom first), depth and palette (blue, green, red, alpha per entry).
class TestImage : public OdGiRasterImage {
public:
    OdUInt32 pixelWidth() const override { return width; }
    OdUInt32 pixelHeight() const override { return OdUInt32(lines.size()); }
    OdUInt32 colorDepth() const override { return depth; }
    OdUInt32 scanLineSize() const override { return lines.empty() ? 0 : OdUInt32(lines[0].size()); }
    void scanLines(OdUInt8* bytes, OdUInt32 first, OdUInt32 n) const override
    {
        for (OdUInt32 i = 0; i < n && first + i < lines.size(); ++i)
            std::memcpy(bytes + size_t(i) * scanLineSize(), lines[first + i].data(), scanLineSize());
    }
    OdUInt32 numColors() const override { return OdUInt32(palette.size() / 4); }
    OdUInt32 paletteDataSize() const override { return OdUInt32(palette.size()); }
    void paletteData(OdUInt8* bytes) const override { std::memcpy(bytes, palette.data(), palette.size()); }
    int transparentColor() const override { return transparent; }

    OdUInt32 width = 0, depth = 24;
    int transparent = -1;
    std::vector<std::vector<OdUInt8>> lines;
    std::vector<OdUInt8> palette;
};

OdSmartPtr<TestImage> image(OdUInt32 width, OdUInt32 depth, std::vector<std::vector<OdUInt8>> lines,
                            std::vector<OdUInt8> palette = {})
{
    OdSmartPtr<TestImage> im = OdRxObjectImpl<TestImage>::createObject();
    im->width = width;
    im->depth = depth;
    im->lines = std::move(lines);
    im->palette = std::move(palette);
    return im;
}

OdGiRasterImageDescPtr bgra(OdUInt32 w, OdUInt32 h)
{
    return OdGiRasterImageDesc::createObject(w, h, 32);
}

// The pixel at (x, y) of a 32-bit image as blue, green, red, alpha.
std::vector<OdUInt8> at(const OdGiRasterImage* im, OdUInt32 x, OdUInt32 y)
{
    std::vector<OdUInt8> line(im->scanLineSize());
    im->scanLines(line.data(), y, 1);
    return {line[4 * x], line[4 * x + 1], line[4 * x + 2], line[4 * x + 3]};
}

// Four colours: black, red, green, blue (and the last one half transparent).
const std::vector<OdUInt8> kPalette = {0, 0, 0, 255, 0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 128};

}  // namespace

TEST(RasterConvert, PaletteAndDirectLayoutsBecomeBlueGreenRedAlpha)
{
    struct Case {
        const char* what;
        OdSmartPtr<TestImage> source;
        std::vector<OdUInt8> firstPixel, secondPixel;
    };
    const std::vector<Case> cases = {
        // Indices 1 and 3 in one byte each, padded to four bytes.
        {"8-bit palette", image(2, 8, {{1, 3, 0, 0}}, kPalette), {0, 0, 255, 255}, {255, 0, 0, 255}},
        // Two pixels in one byte, the first in the high nibble.
        {"4-bit palette", image(2, 4, {{0x21, 0, 0, 0}}, kPalette), {0, 255, 0, 255}, {0, 0, 255, 255}},
        // Leftmost pixel in the top bit.
        {"1-bit palette", image(2, 1, {{0x40, 0, 0, 0}}, kPalette), {0, 0, 0, 255}, {0, 0, 255, 255}},
        {"24-bit", image(2, 24, {{1, 2, 3, 4, 5, 6, 0, 0}}), {1, 2, 3, 255}, {4, 5, 6, 255}},
        // 5-5-5: pure red 0x7C00 and pure blue 0x001F, little-endian.
        {"16-bit", image(2, 16, {{0x00, 0x7C, 0x1F, 0x00}}), {0, 0, 255, 255}, {255, 0, 0, 255}},
        // The alpha of a 32-bit source is not kept without transparency.
        {"32-bit", image(2, 32, {{9, 8, 7, 0, 1, 2, 3, 4}}), {9, 8, 7, 255}, {1, 2, 3, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OdGiRasterImagePtr out = c.source->convert(true, 50, 50, 0, 0, false, false, false, bgra(2, 1).get());
        ASSERT_FALSE(out.isNull());
        EXPECT_EQ(out->pixelWidth(), 2u);
        EXPECT_EQ(out->pixelHeight(), 1u);
        EXPECT_EQ(out->colorDepth(), 32u);
        EXPECT_EQ(out->scanLineSize(), 8u);
        EXPECT_EQ(at(out.get(), 0, 0), c.firstPixel);
        EXPECT_EQ(at(out.get(), 1, 0), c.secondPixel);
    }
}

TEST(RasterConvert, MirrorsBeforeAQuarterTurnAnticlockwise)
{
    // 3 x 2, bottom line first: a b c / d e f with the pixel's one byte of blue telling which.
    auto px = [](OdUInt8 v) { return std::vector<OdUInt8>{v, 0, 0}; };
    std::vector<OdUInt8> bottom, top;
    for (OdUInt8 v : {1, 2, 3}) for (OdUInt8 b : px(v)) bottom.push_back(b);
    for (OdUInt8 v : {4, 5, 6}) for (OdUInt8 b : px(v)) top.push_back(b);
    bottom.resize(12);
    top.resize(12);
    auto source = image(3, 24, {bottom, top});
    struct Case {
        bool flipX, flipY, rotate;
        OdUInt32 w, h;
        std::vector<std::vector<OdUInt8>> rows;  // blue of each pixel, bottom row first
    };
    const std::vector<Case> cases = {
        {false, false, false, 3, 2, {{1, 2, 3}, {4, 5, 6}}},
        {true, false, false, 3, 2, {{3, 2, 1}, {6, 5, 4}}},
        {false, true, false, 3, 2, {{4, 5, 6}, {1, 2, 3}}},
        // Anticlockwise: the right column becomes the top row.
        {false, false, true, 2, 3, {{4, 1}, {5, 2}, {6, 3}}},
        {true, false, true, 2, 3, {{6, 3}, {5, 2}, {4, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flipX << c.flipY << c.rotate);
        OdGiRasterImagePtr out =
            source->convert(true, 50, 50, 0, 0, c.flipX, c.flipY, c.rotate, bgra(c.w, c.h).get());
        ASSERT_FALSE(out.isNull());
        ASSERT_EQ(out->pixelWidth(), c.w);
        ASSERT_EQ(out->pixelHeight(), c.h);
        for (OdUInt32 y = 0; y < c.h; ++y)
            for (OdUInt32 x = 0; x < c.w; ++x) EXPECT_EQ(at(out.get(), x, y)[0], c.rows[y][x]) << x << "," << y;
    }
}

TEST(RasterConvert, AdjustmentsAndTransparency)
{
    auto grey = image(1, 24, {{100, 100, 100, 0}});
    // Brighter, flatter, faded half to white.
    EXPECT_GT(at(grey->convert(true, 70, 50, 0, 0, false, false, false, bgra(1, 1).get()).get(), 0, 0)[0], 100);
    EXPECT_EQ(at(grey->convert(true, 50, 0, 0, 0, false, false, false, bgra(1, 1).get()).get(), 0, 0)[0], 128);
    EXPECT_EQ(at(grey->convert(true, 50, 50, 50, ODRGB(255, 255, 255), false, false, false, bgra(1, 1).get()).get(),
                 0, 0)[0],
              178);

    // The palette's transparent index and its entries' alpha, only when asked.
    auto indexed = image(2, 8, {{2, 3, 0, 0}}, kPalette);
    indexed->transparent = 2;
    OdGiRasterImagePtr seen = indexed->convert(true, 50, 50, 0, 0, false, false, false, bgra(2, 1).get(), true);
    EXPECT_EQ(at(seen.get(), 0, 0)[3], 0);
    EXPECT_EQ(at(seen.get(), 1, 0)[3], 128);
    OdGiRasterImagePtr opaque = indexed->convert(true, 50, 50, 0, 0, false, false, false, bgra(2, 1).get(), false);
    EXPECT_EQ(at(opaque.get(), 0, 0)[3], 255);
    // Into a layout without alpha, a transparent pixel takes the background colour.
    OdGiRasterImagePtr flat = indexed->convert(true, 50, 50, 0, ODRGB(10, 20, 30), false, false, false,
                                               OdGiRasterImageDesc::createObject(2, 1, 24).get(), true);
    std::vector<OdUInt8> line(flat->scanLineSize());
    flat->scanLines(line.data(), 0, 1);
    EXPECT_EQ(std::vector<OdUInt8>(line.begin(), line.begin() + 3), (std::vector<OdUInt8>{30, 20, 10}));
}

TEST(RasterConvert, PaletteKeptWithoutAskingAndLayoutsItCannotMake)
{
    auto indexed = image(2, 8, {{1, 3, 0, 0}}, kPalette);
    OdGiRasterImagePtr same = indexed->convert(false);
    ASSERT_FALSE(same.isNull());
    EXPECT_EQ(same->colorDepth(), 8u);
    EXPECT_EQ(same->numColors(), 4u);
    EXPECT_EQ(same->color(1), ODRGB(255, 0, 0) | 0xFF000000u);
    EXPECT_THROW(same->color(4), OdError);
    // Made colours without a description: 24 bits.
    EXPECT_EQ(indexed->convert(true)->colorDepth(), 24u);

    EXPECT_TRUE(image(2, 12, {{0, 0, 0, 0}})->convert(true).isNull());
    EXPECT_TRUE(image(2, 24, {{0, 0, 0, 0, 0, 0, 0, 0}})
                    ->convert(true, 50, 50, 0, 0, false, false, false, OdGiRasterImageDesc::createObject(2, 1, 7).get())
                    .isNull());
    // Eight colours do not fit a 1-bit image.
    auto many = image(1, 8, {{0, 0, 0, 0}}, std::vector<OdUInt8>(32, 0));
    EXPECT_TRUE(many->convert(false, 50, 50, 0, 0, false, false, false, OdGiRasterImageDesc::createObject(1, 1, 1).get())
                    .isNull());
    // A scan line shorter than its pixels is refused, not read past.
    auto shortLine = image(4, 24, {{0, 0, 0}});
    EXPECT_TRUE(shortLine->convert(true).isNull());
}
