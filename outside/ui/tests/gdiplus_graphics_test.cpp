// GDI+ drawing into memory contexts and window contexts: images through the colour matrix, upright and as
// parallelograms, clipped by paths; fills with solid and hatch brushes; clip boxes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "canvas_pixels.h"
#include "ui/afx.h"
#include "ui/clipbox.h"
#include "ui/controls.h"
#include "ui/gdi.h"
#include "ui/gdiplus_graphics.h"

using namespace Gdiplus;

namespace {

// Draws through the GDI+ flat calls and compares single pixels with exact colours. The first three
// tests make a graphics object on the shared 20 x 10 memory bitmap, draw, delete the object and
// then read the bitmap back; the bitmap outlives each graphics object, so a second one draws over
// what the first left. The last test draws into the window's own context instead and examines the
// operation recorded for it. GDI+ runs from SetUp to TearDown, so images and graphics must be gone
// by the end of a test body.
class GdiplusGraphics : public ::testing::Test {
protected:
    void SetUp() override
    {
        GdiplusStartupInput input;
        ASSERT_EQ(GdiplusStartup(&token_, &input, nullptr), Ok);
        ASSERT_TRUE(window_.CreateEx(0, WC_STATIC, u"", WS_POPUP | WS_VISIBLE, 0, 0, 80, 40, nullptr, nullptr));
        screen_ = GetDC(window_.GetSafeHwnd());
        memory_ = CreateCompatibleDC(screen_);
        // Made compatible with the window's context, not with memory_: a new memory context holds
        // a 1 x 1 monochrome bitmap, and a bitmap compatible with that would have no colours.
        bitmap_ = CreateCompatibleBitmap(screen_, 20, 10);
        old_ = SelectObject(memory_, bitmap_);
    }
    void TearDown() override
    {
        // A bitmap cannot be deleted while it is selected, so the old one goes back first. The
        // context is released while its window still exists.
        SelectObject(memory_, old_);
        DeleteObject(bitmap_);
        DeleteDC(memory_);
        ReleaseDC(window_.GetSafeHwnd(), screen_);
        window_.DestroyWindow();
        GdiplusShutdown(token_);
    }
    // The memory bitmap's pixels.
    std::vector<uint32_t> pixels() { return uitest::canvasPixels(window_.GetSafeHwnd(), memory_, 20, 10); }
    // The caller owns the result and deletes it with GdipDeleteGraphics. On failure the test is
    // marked failed and null comes back; an ASSERT cannot stand in a function that returns a
    // value.
    GpGraphics* graphics()
    {
        GpGraphics* g = nullptr;
        EXPECT_EQ(GdipCreateFromHDC(memory_, &g), Ok);
        return g;
    }

    ULONG_PTR token_ = 0;
    CWnd window_;
    HDC screen_ = nullptr, memory_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

// A 4 x 2 image, 24 bits a pixel (blue first), rows from the top: red, green, blue, white over four greys.
struct Fixture {
    // Four pixels of three bytes make the row length of 12 that the constructor passes as the
    // stride.
    uint8_t rows[2][12] = {{0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255}, {40, 40, 40, 80, 80, 80, 120, 120, 120, 160, 160, 160}};
    GpBitmap* bitmap = nullptr;
    // The image is created over rows, which lives in the same object, so the buffer lasts as long
    // as the bitmap that refers to it.
    Fixture() { EXPECT_EQ(GdipCreateBitmapFromScan0(4, 2, 12, PixelFormat24bppRGB, &rows[0][0], &bitmap), Ok); }
    ~Fixture() { GdipDisposeImage(bitmap); }
};

// The three drawings cover separate areas, (2..10, 1..5), (12..16, 0..2) and (12..16, 6..8), so
// each can be checked alone and the black between them shows any spill.
TEST_F(GdiplusGraphics, ImagesLandScaledMirroredAndThroughTheColourMatrix)
{
    Fixture f;
    GpGraphics* g = graphics();
    ASSERT_NE(g, nullptr);
    // Smoothing would mix neighbouring source pixels in the enlarged image, and the exact
    // comparisons below would fail.
    GdipSetInterpolationMode(g, InterpolationModeNearestNeighbor);
    GdipSetCompositingMode(g, CompositingModeSourceCopy);
    // Twice the size at (2, 1): each source pixel 2 x 2 device pixels.
    ASSERT_EQ(GdipDrawImageRectRect(g, f.bitmap, 2, 1, 8, 4, 0, 0, 4, 2, UnitPixel, nullptr), Ok);
    // Mirrored into (12..16, 0..2) through three points: the upper-left corner lands right.
    const PointF mirrored[3] = {{16, 0}, {12, 0}, {16, 2}};
    // The points are the targets of the upper-left, upper-right and lower-left corners. With the
    // first at x = 16 and the second at 12, source column 0 covers x = 15 and column 3 covers x =
    // 12.
    ASSERT_EQ(GdipDrawImagePointsRect(g, f.bitmap, mirrored, 3, 0, 0, 4, 2, UnitPixel, nullptr), Ok);
    // Contrast 0: every channel 0.5.
    GpImageAttributes* flat = nullptr;
    ASSERT_EQ(GdipCreateImageAttributes(&flat), Ok);
    ColorMatrix m{};
    m.m[3][3] = 1;
    // Row 4 is added to every pixel, while the zeroed rows 0 to 2 drop the source colour: 0.5 of
    // 255 is 127.5, read back as 0x80. m[3][3] = 1 keeps the alpha.
    m.m[4][0] = m.m[4][1] = m.m[4][2] = 0.5f;
    m.m[4][4] = 1;
    ASSERT_EQ(GdipSetImageAttributesColorMatrix(flat, ColorAdjustTypeDefault, TRUE, &m, nullptr, ColorMatrixFlagsDefault), Ok);
    ASSERT_EQ(GdipDrawImageRectRect(g, f.bitmap, 12, 6, 4, 2, 0, 0, 4, 2, UnitPixel, flat), Ok);
    GdipDisposeImageAttributes(flat);
    GdipDeleteGraphics(g);

    const std::vector<uint32_t> p = pixels();
    ASSERT_EQ(p.size(), 200u);
    // Rows are 20 pixels long, so at(3, 2) reads element 43. The size check above keeps these
    // lookups in range.
    auto at = [&](int x, int y) { return p[size_t(y) * 20 + size_t(x)]; };
    EXPECT_EQ(at(1, 1), 0x000000u);  // left of the image: untouched
    EXPECT_EQ(at(2, 1), 0xFF0000u);
    EXPECT_EQ(at(3, 2), 0xFF0000u);
    EXPECT_EQ(at(4, 1), 0x00FF00u);
    EXPECT_EQ(at(9, 2), 0xFFFFFFu);
    EXPECT_EQ(at(2, 3), 0x282828u);
    // Back through the offset and the doubling: ((9 - 2) / 2, (4 - 1) / 2) is source pixel (3, 1),
    // the grey 160 or 0xA0.
    EXPECT_EQ(at(9, 4), 0xA0A0A0u);
    EXPECT_EQ(at(10, 1), 0x000000u);  // right of it
    EXPECT_EQ(at(15, 0), 0xFF0000u);  // mirrored: red on the right
    EXPECT_EQ(at(12, 0), 0xFFFFFFu);
    EXPECT_EQ(at(12, 1), 0xA0A0A0u);
    EXPECT_EQ(at(12, 6), 0x808080u);  // through the matrix
    EXPECT_EQ(at(15, 7), 0x808080u);
}

TEST_F(GdiplusGraphics, PathsClipAndFillWithSolidAndHatchBrushes)
{
    GpGraphics* g = graphics();
    GpPath* clip = nullptr;
    ASSERT_EQ(GdipCreatePath(FillModeAlternate, &clip), Ok);
    const PointF left[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    ASSERT_EQ(GdipAddPathPolygon(clip, left, 4), Ok);
    // The clip covers x = 0..10, half of the area filled below, so only the clip can keep the red
    // out of the right half.
    ASSERT_EQ(GdipSetClipPath(g, clip, CombineModeReplace), Ok);
    GdipDeletePath(clip);  // the clip keeps its own copy

    GpPath* all = nullptr;
    GdipCreatePath(FillModeAlternate, &all);
    const PointF whole[4] = {{0, 0}, {20, 0}, {20, 10}, {0, 10}};
    GdipAddPathPolygon(all, whole, 4);
    GpSolidFill* red = nullptr;
    ASSERT_EQ(GdipCreateSolidFill(0xFFFF0000u, &red), Ok);
    GdipSetCompositingMode(g, CompositingModeSourceCopy);
    ASSERT_EQ(GdipFillPath(g, red, all), Ok);
    // The clip belongs to this graphics object. The next one on the same context starts without
    // it, which is why the hatch reaches the right half.
    GdipDeleteGraphics(g);

    // Over the red: a diagonal cross in opaque blue with a transparent ground, everywhere.
    g = graphics();
    GpHatch* hatch = nullptr;
    ASSERT_EQ(GdipCreateHatchBrush(HatchStyleDiagonalCross, 0xFF0000FFu, 0x0000000Fu, &hatch), Ok);
    // Source-over is needed for the ground to count as transparent; copying would replace the red
    // with the ground colour, whose alpha is 0.
    GdipSetCompositingMode(g, CompositingModeSourceOver);
    ASSERT_EQ(GdipFillPath(g, hatch, all), Ok);
    GdipDeleteBrush(hatch);
    GdipDeleteBrush(red);
    GdipDeletePath(all);
    GdipDeleteGraphics(g);

    const std::vector<uint32_t> p = pixels();
    ASSERT_EQ(p.size(), 200u);
    auto at = [&](int x, int y) { return p[size_t(y) * 20 + size_t(x)]; };
    // The pattern repeats every 8 pixels, with lines where x = y or x + y = 7 inside a cell. So
    // (7, 0) is on a line, and so is (15, 0), since 15 mod 8 is 7; (5, 1) and (12, 1) are on none.
    EXPECT_EQ(at(0, 0), 0x0000FFu);  // on both diagonals
    EXPECT_EQ(at(7, 0), 0x0000FFu);
    EXPECT_EQ(at(3, 3), 0x0000FFu);
    EXPECT_EQ(at(1, 0), 0xFF0000u);  // the ground lets the red through
    EXPECT_EQ(at(5, 1), 0xFF0000u);
    EXPECT_EQ(at(12, 1), 0x000000u);  // the red stayed inside the clip
    EXPECT_EQ(at(15, 0), 0x0000FFu);  // the hatch did not
}

TEST_F(GdiplusGraphics, TransparencyPalettesAndBadArguments)
{
    // Half-transparent white over black, and an 8-bit image with a palette.
    uint8_t argb[4] = {255, 255, 255, 128};
    GpBitmap* half = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromScan0(1, 1, 4, PixelFormat32bppARGB, argb, &half), Ok);
    uint8_t indices[4] = {1, 0, 1, 0};
    GpBitmap* indexed = nullptr;
    // Both rows hold index 1 and then 0, so the second palette entry appears on the left.
    ASSERT_EQ(GdipCreateBitmapFromScan0(2, 2, 2, PixelFormat8bppIndexed, indices, &indexed), Ok);
    // ColorPalette declares a single entry, so room for one more ARGB is added behind it. The
    // second entry is then written by its byte offset, past the declared array.
    std::vector<uint8_t> block(sizeof(ColorPalette) + sizeof(ARGB));
    auto* palette = reinterpret_cast<ColorPalette*>(block.data());
    palette->Flags = 0;
    palette->Count = 2;
    palette->Entries[0] = 0xFF00FF00u;
    reinterpret_cast<ARGB*>(block.data() + offsetof(ColorPalette, Entries))[1] = 0xFF0000FFu;
    ASSERT_EQ(GdipSetImagePalette(indexed, palette), Ok);
    EXPECT_EQ(GdipSetImagePalette(half, palette), InvalidParameter);  // not an indexed image

    GpGraphics* g = graphics();
    GdipSetInterpolationMode(g, InterpolationModeNearestNeighbor);
    // The compositing mode is left at its default, source-over: white at alpha 128 over black
    // gives 255 * 128 / 255 = 128, or 0x80.
    ASSERT_EQ(GdipDrawImageRectRect(g, half, 0, 0, 2, 2, 0, 0, 1, 1, UnitPixel, nullptr), Ok);
    ASSERT_EQ(GdipDrawImageRectRect(g, indexed, 4, 0, 2, 2, 0, 0, 2, 2, UnitPixel, nullptr), Ok);
    // One past InterpolationModeHighQualityBicubic, which is 7 and the highest mode.
    EXPECT_EQ(GdipSetInterpolationMode(g, static_cast<InterpolationMode>(8)), InvalidParameter);
    GdipDeleteGraphics(g);
    const std::vector<uint32_t> p = pixels();
    ASSERT_EQ(p.size(), 200u);
    EXPECT_EQ(p[0], 0x808080u);
    EXPECT_EQ(p[4], 0x0000FFu);
    EXPECT_EQ(p[5], 0x00FF00u);

    GpBitmap* none = nullptr;
    // Four 24-bit pixels need 12 bytes a row and the stride offers 8. The buffer has only four
    // bytes, so the call has to refuse before it reads pixels.
    EXPECT_EQ(GdipCreateBitmapFromScan0(4, 2, 8, PixelFormat24bppRGB, indices, &none), InvalidParameter);  // short rows
    EXPECT_EQ(GdipCreateBitmapFromScan0(0, 2, 12, PixelFormat24bppRGB, indices, &none), InvalidParameter);
    EXPECT_EQ(none, nullptr);
    GpGraphics* nothing = nullptr;
    EXPECT_EQ(GdipCreateFromHDC(reinterpret_cast<HDC>(0x1234), &nothing), InvalidParameter);
    GdipDisposeImage(half);
    GdipDisposeImage(indexed);
}

TEST_F(GdiplusGraphics, AWindowsContextRecordsOneImageAndClipBoxesFollowTheTarget)
{
    RECT box{};
    // A memory context is bounded by its selected bitmap, a window's context by the window's
    // client area, hence 20 x 10 here and a width of 80 below.
    EXPECT_EQ(GetClipBox(memory_, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 20);
    EXPECT_EQ(box.bottom, 10);
    EXPECT_EQ(GetClipBox(screen_, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 80);
    EXPECT_EQ(GetClipBox(reinterpret_cast<HDC>(0x1234), &box), 0);
    CWnd empty;
    ASSERT_TRUE(empty.CreateEx(0, WC_STATIC, u"", WS_POPUP | WS_VISIBLE, 0, 0, 0, 0, nullptr, nullptr));
    HDC none = GetDC(empty.GetSafeHwnd());
    // An empty area is a valid answer (NULLREGION), unlike the 0 for a handle that is no context.
    // GDI+ nevertheless refuses to draw on it.
    EXPECT_EQ(GetClipBox(none, &box), NULLREGION);
    GpGraphics* g = nullptr;
    EXPECT_EQ(GdipCreateFromHDC(none, &g), InvalidParameter);
    ReleaseDC(empty.GetSafeHwnd(), none);
    empty.DestroyWindow();

    Fixture f;
    HDC screen = GetDC(window_.GetSafeHwnd());
    ASSERT_EQ(GdipCreateFromHDC(screen, &g), Ok);
    GdipSetInterpolationMode(g, InterpolationModeNearestNeighbor);
    GdipDrawImageRectRect(g, f.bitmap, 10, 5, 4, 2, 0, 0, 4, 2, UnitPixel, nullptr);
    GdipDeleteGraphics(g);
    ReleaseDC(window_.GetSafeHwnd(), screen);
    // Read after the graphics object is deleted and the context released, so the drawing is
    // complete. The last operation is one image as wide as the window, not as wide as the picture
    // drawn.
    auto ops = ui::drawing(window_.GetSafeHwnd());
    ASSERT_FALSE(ops.empty());
    ASSERT_EQ(ops.back().kind, ui::DrawOp::Blit);
    ASSERT_NE(ops.back().image, nullptr);
    EXPECT_EQ(ops.back().image->width, 80);
    // Row 5, column 10 is where the source's red corner lands at its own size. The mask removes
    // the alpha, which the next check looks at by itself.
    EXPECT_EQ(ops.back().image->pixels[5 * 80 + 10] & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(ops.back().image->pixels[5 * 80 + 9] >> 24, 0u);  // transparent where nothing was drawn
}

}  // namespace
