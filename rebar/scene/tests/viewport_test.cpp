// Viewports: pixel formats by the "UseHardware" setting, palettes, rectangles and aspect ratios, the
// current context, and bitmaps read back.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "GLViewport.h"
#include "gl/record.h"
#include "ui/controls.h"
#include "win/msgbox.h"
#include "win/registry.h"

namespace fs = std::filesystem;

namespace {

// Drives GLViewportWin through small popup windows and checks what it leaves in the device
// context, the GL state, the message-box log and the written files. SetUp points the registry at a
// file in a fresh directory and clears the message log, so a test starts without a stored setting
// or earlier messages. The tests create a window through the fixture, build a viewport on it and
// call createContext before anything that needs a context. The gl, win and ui hooks supply formats
// or failures and expose the results, while Bmp decodes saved bitmaps independently of saveBitmap.
class Viewport : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's registry and bitmaps.
        dir = fs::temp_directory_path() / ("scene-viewport-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        win::registrySetPath((dir / "registry.db").string());
        win::msgBoxClear();
    }
    // Runs after the test body's local viewports are destroyed, so a window outlives the viewport
    // built on it. The error code overload keeps a failed removal from throwing.
    void TearDown() override {
        for (HWND w : windows) DestroyWindow(w);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    HWND window(int w, int h) {
        HWND hw = CreateWindowExW(0, WC_STATIC, u"", WS_POPUP | WS_VISIBLE, 0, 0, w, h, nullptr, nullptr, nullptr, nullptr);
        windows.push_back(hw);
        return hw;
    }

    fs::path dir;
    // Owned by the fixture: window() adds to the list and TearDown destroys what it holds, so
    // tests never destroy a window themselves.
    std::vector<HWND> windows;
};

// A reader of 24-bit BMP files that knows nothing of the writer: sizes and stride from the headers.
struct Bmp {
    int32_t width = 0, height = 0;
    uint32_t fileSize = 0, imageSize = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, rows from the bottom
    static uint32_t u32(const std::vector<uint8_t>& b, size_t at) {
        // The top byte is widened to unsigned before the shift, because a uint8_t promotes to int
        // and a value from 0x80 up shifted by 24 would not fit it.
        return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
    }
    // Failure shows as an empty pixels vector. A file that is too short or lacks the BM mark
    // leaves the sizes at 0 too; a wrong depth or missing rows is found only after the header
    // fields are filled.
    explicit Bmp(const fs::path& path) {
        std::ifstream f(path, std::ios::binary);
        std::vector<uint8_t> b((std::istreambuf_iterator<char>(f)), {});
        if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return;
        fileSize = u32(b, 2), width = int32_t(u32(b, 18)), height = int32_t(u32(b, 22)), imageSize = u32(b, 34);
        // Rows are padded to whole 32-bit words: width 5 gives (120 + 31) / 32 * 4 = 16 bytes for
        // 15 bytes of colour.
        const uint32_t offset = u32(b, 10), stride = (uint32_t(width) * 24 + 31) / 32 * 4;
        if (b[28] != 24 || b.size() < offset + stride * height) return;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // A pixel is stored blue, green, red, hence p[2] goes to the red position.
                const uint8_t* p = &b[offset + y * stride + x * 3];
                pixels.push_back(uint32_t(p[2]) << 16 | p[1] << 8 | p[0]);
            }
    }
};

TEST_F(Viewport, TheSettingChoosesHardwareOrSoftwareFormat) {
    EXPECT_EQ(ReadUseHardwareSetting(), 0);
    GLViewportWin software(window(16, 16));
    ASSERT_TRUE(software.createContext());
    EXPECT_TRUE(software.isValid());
    EXPECT_EQ(GetPixelFormat(software.getDC()), 2);  // the generic format

    WriteUseHardwareSetting(true);
    EXPECT_EQ(ReadUseHardwareSetting(), 1);
    GLViewportWin hardware(window(16, 16));
    ASSERT_TRUE(hardware.createContext());
    EXPECT_EQ(GetPixelFormat(hardware.getDC()), 1);
    WriteUseHardwareSetting(false);
    EXPECT_EQ(ReadUseHardwareSetting(), 0);

    // A window whose formats all fail: the message, and no contexts held.
    gl::failSetPixelFormat(2000);
    GLViewportWin failing(window(16, 16));
    EXPECT_FALSE(failing.createContext());
    // Set back before the assertions, since an ASSERT that fails leaves the test at once and the
    // failure would carry into later tests.
    gl::failSetPixelFormat(0);
    EXPECT_FALSE(failing.isValid());
    EXPECT_EQ(failing.getDC(), nullptr);
    // Exactly one entry also shows that the two successful viewports above raised no message.
    ASSERT_EQ(win::msgBoxLog().size(), 1u);
    EXPECT_EQ(win::msgBoxLog()[0].text, u"SetPixelFormat failed, Error:2000");
}

TEST_F(Viewport, APaletteFormatGetsThe332PaletteWithSystemColours) {
    HWND w = window(8, 8);
    // The window offers this single format, so createContext has no format without a palette to
    // fall back on.
    gl::setPixelFormats(w, {gl::defaultPixelFormats()[2]});
    GLViewportWin viewport(w);
    ASSERT_TRUE(viewport.createContext());
    ASSERT_NE(viewport.getPalette(), nullptr);
    EXPECT_EQ(ui::selectedPalette(viewport.getDC()), viewport.getPalette());
    EXPECT_TRUE(ui::isRealized(viewport.getDC()));
    std::vector<PALETTEENTRY> e = ui::paletteEntries(viewport.getPalette());
    ASSERT_EQ(e.size(), 256u);
    // The index packs red in bits 0 to 2, green in 3 to 5 and blue in 6 and 7, so 0x38 is full
    // green. The second row holds system colours that replace the computed ones: entry 3 would
    // scale to red 109 but must be 128.
    struct Case { int entry; int r, g, b; } cases[] = {
        {0, 0, 0, 0}, {255, 255, 255, 255}, {7, 0xFF, 0, 0}, {0x38, 0, 0xFF, 0}, {0xC0, 0, 0, 0xFF},
        {3, 128, 0, 0}, {91, 128, 128, 128}, {164, 160, 160, 164}, {247, 255, 251, 240}, {236, 166, 202, 240},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(e[c.entry].peRed, c.r) << c.entry;
        EXPECT_EQ(e[c.entry].peGreen, c.g) << c.entry;
        EXPECT_EQ(e[c.entry].peBlue, c.b) << c.entry;
    }
    // The field is shifted down, masked and scaled to 255: 5 of 7 gives 182 (0xB6), and 0x80 >> 6
    // is 2 of 3, giving 170 (0xAA). A width of 4 bits gives 0.
    EXPECT_EQ(PaletteComponent(5, 3, 0), 0xB6);
    EXPECT_EQ(PaletteComponent(0x80, 2, 6), 0xAA);
    EXPECT_EQ(PaletteComponent(3, 1, 1), 255);
    EXPECT_EQ(PaletteComponent(3, 4, 0), 0);
}

TEST_F(Viewport, RectanglesAspectRatiosAndTheCurrentContext) {
    GLViewportWin viewport(window(300, 200));
    ASSERT_TRUE(viewport.createContext());
    // Right after createContext the pair is current: a second makeCurrent says so.
    EXPECT_FALSE(viewport.makeCurrent());
    // Cleared without telling the viewport, so makeCurrent has to notice the real current context
    // and not rely on its own last call.
    wglMakeCurrent(nullptr, nullptr);
    EXPECT_TRUE(viewport.makeCurrent());
    EXPECT_FALSE(viewport.makeCurrent());

    // Reading the flag also clears it, so a change is reported once.
    EXPECT_TRUE(viewport.takeChanged());
    EXPECT_FALSE(viewport.takeChanged());

    // The stored rectangle has no effect while the client rectangle is used.
    viewport.setRect(0, 200, 0, 100);
    int32_t w, h;
    viewport.getSize(w, h);
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 200);
    EXPECT_TRUE(viewport.takeChanged());

    // A height of 0 gives ratio 1 instead of a division by zero. The oriented ratio is long side
    // over short: 100 x 200 gives 0.5 plain but 2.0 oriented, with wide false.
    struct Case { int32_t x1, y1; double ratio, oriented; bool wide; } cases[] = {
        {300, 0, 1.0, 1.0, false}, {200, 100, 2.0, 2.0, true}, {100, 200, 0.5, 2.0, false},
    };
    gl::startRecording();
    // Leaving the client rectangle applies the stored one immediately, with a single glViewport
    // call.
    viewport.setUseClientRect(false);
    gl::stopRecording();
    ASSERT_EQ(gl::countCalls("glViewport"), 1u);
    for (const gl::Call& c : gl::calls())
        if (c.name == "glViewport") EXPECT_EQ(c.text(), "glViewport(0, 0, 200, 100)");
    for (const Case& c : cases) {
        viewport.setRect(0, c.x1, 0, c.y1);
        // Starts as the opposite of the expected answer, so a call that leaves it unwritten fails
        // the check.
        bool wide = !c.wide;
        EXPECT_DOUBLE_EQ(viewport.getAspectRatio(), c.ratio) << c.x1 << " x " << c.y1;
        EXPECT_DOUBLE_EQ(viewport.getAspectRatioOriented(wide), c.oriented) << c.x1 << " x " << c.y1;
        EXPECT_EQ(wide, c.wide) << c.x1 << " x " << c.y1;
    }
    viewport.releaseContext();
    EXPECT_FALSE(viewport.isValid());
    // False here means there is no context, the same answer as for one already current; isValid
    // tells the two apart.
    EXPECT_FALSE(viewport.makeCurrent());
}

TEST_F(Viewport, BitmapsHavePaddedRowsAndReadBack) {
    GLViewportWin viewport(window(8, 4));
    ASSERT_TRUE(viewport.createContext());
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit per pixel on the 8 x 4 window, so the unit square drawn below covers exactly one
    // pixel and the rest stay blue.
    glOrtho(0, 8, 0, 4, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(1, 0, 0);
    glRectd(0, 0, 1, 1);  // the bottom-left pixel red

    // Widths with different padding after the 54 header bytes: 4 needs none (12 x 2 + 24 + 30 =
    // 78), 5 pads 15 to 16, and 1 pads 3 to 4.
    struct Case { int32_t w, h; uintmax_t bytes; } cases[] = {{4, 2, 78}, {5, 3, 54 + 16 * 3}, {1, 1, 58}};
    for (const Case& c : cases) {
        const fs::path path = dir / ("b" + std::to_string(c.w) + ".bmp");
        ASSERT_TRUE(viewport.saveBitmap(0, c.w, 0, c.h, path.u16string().c_str()));
        EXPECT_EQ(fs::file_size(path), c.bytes) << c.w;
        Bmp bmp(path);
        EXPECT_EQ(bmp.fileSize, c.bytes);
        EXPECT_EQ(bmp.imageSize, c.bytes - 54);
        ASSERT_EQ(bmp.pixels.size(), size_t(c.w * c.h)) << c.w;
        // Rows run from the bottom, so the first pixel is the red one; this also catches swapped
        // red and blue.
        EXPECT_EQ(bmp.pixels[0], 0xFF0000u);
        for (size_t i = 1; i < bmp.pixels.size(); ++i) EXPECT_EQ(bmp.pixels[i], 0x0000FFu) << c.w << " " << i;
    }
    // The pack alignment is as it was.
    GLint alignment = 0;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 4);
    const std::u16string empty = (dir / "empty.bmp").u16string();
    // An empty or reversed range is refused before the file is created.
    EXPECT_FALSE(viewport.saveBitmap(0, 0, 0, 2, empty.c_str()));
    EXPECT_FALSE(viewport.saveBitmap(4, 2, 0, 2, empty.c_str()));
    EXPECT_FALSE(fs::exists(dir / "empty.bmp"));
    EXPECT_FALSE(viewport.saveBitmap(0, 2, 0, 2, (dir / "no" / "such.bmp").u16string().c_str()));
}

TEST_F(Viewport, BestFormatByScoreAndItsDescription) {
    GLViewportWin viewport(window(8, 8));
    ASSERT_TRUE(viewport.createContext());
    std::vector<PIXELFORMATDESCRIPTOR> formats = gl::defaultPixelFormats();
    PIXELFORMATDESCRIPTOR request = formats[1];
    int first, second;
    ScorePixelFormat(formats[1], request, first, second);
    // Flags shared (the generic format's own four), the pixel type; every byte field set in both.
    EXPECT_EQ(first, __builtin_popcount(formats[1].dwFlags) + 1);
    ScorePixelFormat(formats[1], formats[0], first, second);
    // One less than the number of shared flags, plus one for the matching pixel type.
    EXPECT_EQ(first, __builtin_popcount(formats[1].dwFlags & formats[0].dwFlags) - 1 + 1);
    // Format numbers start at 1, so formats[1] is number 2.
    EXPECT_EQ(viewport.findBestPixelFormat(request), 2);
    EXPECT_EQ(viewport.findBestPixelFormat(formats[0]), 1);
    // A tie goes to the lower number.
    PIXELFORMATDESCRIPTOR bare{};
    EXPECT_EQ(viewport.findBestPixelFormat(bare), 1);

    win::msgBoxClear();
    EXPECT_EQ(viewport.showPixelFormat(3), IDOK);
    ASSERT_EQ(win::msgBoxLog().size(), 1u);
    const std::u16string text = win::msgBoxLog()[0].text;
    EXPECT_EQ(text.substr(0, 2), u"3\n");
    EXPECT_NE(text.find(u"PFD_NEED_PALETTE\n"), std::u16string::npos);
    // One contiguous piece, so the order of the lines counts too; the shifts 0 and 3 agree with
    // the palette index layout.
    EXPECT_NE(text.find(u"\n\nPFD_TYPE_RGBA\n\nColorsBits: 8\ncRedBits: 3\ncRedShift: 0\ncGreenBits: 3\ncGreenShift: 3\n"),
              std::u16string::npos);
    // 15 is the length of the expected last line, its newline included.
    EXPECT_EQ(text.substr(text.size() - 15), u"cAuxBuffers: 0\n");
    EXPECT_EQ(viewport.showPixelFormat(9), 0);
}

}  // namespace
