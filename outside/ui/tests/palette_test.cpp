// Palettes per device context, WindowFromDC, and window pictures drawn in place of the recorded drawing.
#include <gtest/gtest.h>

#include <cairo.h>
#include <unistd.h>

#include <filesystem>

#include "ui/controls.h"
#include "ui/palette.h"
#include "ui/raster.h"

namespace {

namespace fs = std::filesystem;

TEST(Palette, KeptPerContextAndLogged) {
    HWND w = CreateWindowExW(0, WC_STATIC, u"", WS_POPUP, 0, 0, 30, 20, nullptr, nullptr, nullptr, nullptr);
    HDC a = GetDC(w), b = GetDC(w), memory = CreateCompatibleDC(a);
    EXPECT_EQ(WindowFromDC(a), w);
    EXPECT_EQ(WindowFromDC(memory), nullptr);
    EXPECT_EQ(WindowFromDC(nullptr), nullptr);

    LOGPALETTE one{0x300, 1, {{10, 20, 30, 0}}};
    EXPECT_EQ(CreatePalette(nullptr), nullptr);
    HPALETTE p = CreatePalette(&one), q = CreatePalette(&one);
    ASSERT_TRUE(p && q && p != q);
    ASSERT_EQ(ui::paletteEntries(p).size(), 1u);
    EXPECT_EQ(ui::paletteEntries(p)[0].peGreen, 20);

    ui::clearPaletteLog();
    EXPECT_EQ(RealizePalette(a), GDI_ERROR);  // nothing selected
    EXPECT_EQ(SelectPalette(a, p, FALSE), nullptr);
    EXPECT_EQ(SelectPalette(a, q, TRUE), p);
    EXPECT_EQ(RealizePalette(a), 1u);
    EXPECT_EQ(ui::selectedPalette(a), q);
    EXPECT_TRUE(ui::isRealized(a));
    EXPECT_EQ(ui::selectedPalette(b), nullptr);  // the other context of the same window keeps its own
    auto log = ui::paletteLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1].palette, q);
    EXPECT_TRUE(log[1].background);
    EXPECT_EQ(log[2].kind, ui::PaletteEvent::Realize);
    EXPECT_EQ(log[2].window, w);

    EXPECT_TRUE(DeleteObject(p));
    EXPECT_FALSE(DeleteObject(p));
    EXPECT_EQ(SelectPalette(b, p, FALSE), nullptr);
    DeleteDC(memory);
    ReleaseDC(w, a);
    ReleaseDC(w, b);
    DestroyWindow(w);
}

TEST(Palette, WindowPictureStandsForTheDrawing) {
    HWND parent = CreateWindowExW(0, WC_STATIC, u"", WS_POPUP | WS_VISIBLE, 0, 0, 40, 30, nullptr, nullptr, nullptr, nullptr);
    HWND child = CreateWindowExW(0, WC_STATIC, u"", WS_CHILD | WS_VISIBLE, 10, 5, 4, 3, parent, nullptr, nullptr, nullptr);
    ui::setWindowPicture(child, {4, 3, std::vector<uint32_t>(12, 0x123456u)});
    ASSERT_TRUE(ui::windowPicture(child));
    fs::path file = fs::temp_directory_path() / ("ui-picture-" + std::to_string(::getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(ui::renderWindowPng(parent, file.string(), &error)) << error;
    cairo_surface_t* s = cairo_image_surface_create_from_png(file.string().c_str());
    ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    auto at = [&](int x, int y) {
        const unsigned char* d = cairo_image_surface_get_data(s);
        return reinterpret_cast<const uint32_t*>(d + y * cairo_image_surface_get_stride(s))[x] & 0xFFFFFFu;
    };
    EXPECT_EQ(at(10, 5), 0x123456u);
    EXPECT_EQ(at(13, 7), 0x123456u);
    EXPECT_NE(at(14, 7), 0x123456u);
    EXPECT_NE(at(9, 5), 0x123456u);
    cairo_surface_destroy(s);
    fs::remove(file);
    // A picture of the wrong size, or none, removes it.
    ui::setWindowPicture(child, {4, 3, std::vector<uint32_t>(5, 0)});
    EXPECT_FALSE(ui::windowPicture(child));
    DestroyWindow(parent);
}

}  // namespace
