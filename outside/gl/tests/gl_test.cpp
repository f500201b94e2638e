// The OpenGL stand-in: pixel formats, contexts on windows, the call record and pictures.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "gl/record.h"
#include "ui/controls.h"
#include "ui/palette.h"
#include "ui/raster.h"

namespace {

namespace fs = std::filesystem;

// Each test fills in window, dc and context as far as it needs them, mostly through open; whatever
// is set is released in TearDown.
class Gl : public ::testing::Test {
protected:
    HWND window = nullptr;
    HDC dc = nullptr;
    HGLRC context = nullptr;
    fs::path dir;

    void SetUp() override {
        // The pictures are left here after the run, to be looked at when a comparison fails.
        dir = fs::path(ORVA_BIN_DIR) / ".." / "tests" / "gl";
        fs::create_directories(dir);
    }
    void TearDown() override {
        // Recording and the forced error outlive a test's window, so they are reset even after a
        // test that stopped early.
        gl::stopRecording();
        gl::failSetPixelFormat(0);
        // The order matters: the context is released and deleted while its window still exists,
        // then the DC goes, and the window last.
        if (context) {
            wglMakeCurrent(nullptr, nullptr);
            wglDeleteContext(context);
        }
        if (dc) ReleaseDC(window, dc);
        if (window) DestroyWindow(window);
    }
    // A window of w x h with an OpenGL context current on it, in pixel coordinates (origin bottom left).
    void open(int w, int h, int format = 2) {
        window = CreateWindowExW(0, WC_STATIC, u"", WS_POPUP | WS_VISIBLE, 0, 0, w, h, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(window);
        dc = GetDC(window);
        // The format must come first, as wglCreateContext refuses a window without one.
        ASSERT_TRUE(SetPixelFormat(dc, format, nullptr));
        context = wglCreateContext(dc);
        ASSERT_TRUE(context);
        ASSERT_TRUE(wglMakeCurrent(dc, context));
        glViewport(0, 0, w, h);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // One unit is one pixel, so the tests can give quads in pixels.
        glOrtho(0, w, 0, h, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    // Corners run counterclockwise when x0 < x1 and y0 < y1. The right and top edges are
    // exclusive: from 16 to 48 fills columns 16..47.
    static void quad(double x0, double y0, double x1, double y1) {
        glBegin(GL_QUADS);
        glVertex2d(x0, y0);
        glVertex2d(x1, y0);
        glVertex2d(x1, y1);
        glVertex2d(x0, y1);
        glEnd();
    }
    // The pixel at (x, y) counted from the top left, as the window shows it.
    uint32_t pixel(int x, int y) {
        // Reads the live buffer, so no swap is needed. The value for a missing buffer cannot be
        // mistaken for a colour, because real pixels have a zero top byte.
        int w = 0, h = 0;
        std::vector<uint32_t> p = gl::windowPixels(window, &w, &h);
        return p.empty() ? 0xDEADBEEF : p[static_cast<size_t>(y) * w + x];
    }
};

TEST_F(Gl, PixelFormatsOfAWindow) {
    // Made by hand instead of by open, which would already set a format.
    window = CreateWindowExW(0, WC_STATIC, u"", WS_POPUP, 0, 0, 40, 30, nullptr, nullptr, nullptr, nullptr);
    dc = GetDC(window);
    ASSERT_EQ(WindowFromDC(dc), window);
    // With a null descriptor the index 0 is not checked and only the count comes back.
    ASSERT_EQ(DescribePixelFormat(dc, 0, 0, nullptr), 3);
    struct Row {
        DWORD flags;
        int colorBits, redBits, redShift, greenShift, blueShift;
    } rows[] = {
        {PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_SWAP_EXCHANGE, 32, 8, 16, 8, 0},
        {PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_GENERIC_FORMAT | PFD_SUPPORT_GDI, 32, 8, 16, 8, 0},
        {PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_GENERIC_FORMAT | PFD_NEED_PALETTE, 8, 3, 0, 3, 6},
    };
    for (int i = 0; i < 3; ++i) {
        PIXELFORMATDESCRIPTOR p{};
        // Success returns the size of the table, not the index asked for.
        ASSERT_EQ(DescribePixelFormat(dc, i + 1, sizeof p, &p), 3) << i;
        EXPECT_EQ(p.nSize, 40);
        EXPECT_EQ(p.iPixelType, PFD_TYPE_RGBA);
        EXPECT_EQ(p.dwFlags, rows[i].flags) << i;
        EXPECT_EQ(p.cColorBits, rows[i].colorBits) << i;
        EXPECT_EQ(p.cRedBits, rows[i].redBits) << i;
        EXPECT_EQ(p.cRedShift, rows[i].redShift) << i;
        EXPECT_EQ(p.cGreenShift, rows[i].greenShift) << i;
        EXPECT_EQ(p.cBlueShift, rows[i].blueShift) << i;
        EXPECT_GE(p.cDepthBits, 16) << i;
    }
    PIXELFORMATDESCRIPTOR p{};
    // One past the last entry.
    EXPECT_EQ(DescribePixelFormat(dc, 4, sizeof p, &p), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PIXEL_FORMAT));

    // Choosing: the request's generic flag decides between the two RGBA formats.
    PIXELFORMATDESCRIPTOR want{};
    want.nSize = 40, want.nVersion = 1, want.dwFlags = 0x25, want.iPixelType = PFD_TYPE_RGBA;
    want.cColorBits = 32, want.cDepthBits = 32;
    // Format 1 scores 1000 + 32 + 24 = 1056. The others miss the 1000: format 2 gets 32 + 32 = 64
    // and format 3 gets 8 + 16 = 24.
    EXPECT_EQ(ChoosePixelFormat(dc, &want), 1);
    want.dwFlags |= PFD_GENERIC_FORMAT;
    // Now format 2 has 1064 against 1024 for the palette format, which is generic too, and 56 for
    // format 1.
    EXPECT_EQ(ChoosePixelFormat(dc, &want), 2);
    want.iPixelType = PFD_TYPE_COLORINDEX;
    // Every entry of the table is of the RGBA type, so none qualifies.
    EXPECT_EQ(ChoosePixelFormat(dc, &want), 0);

    // No context before a format; the format is set once.
    EXPECT_EQ(wglCreateContext(dc), nullptr);
    EXPECT_EQ(GetPixelFormat(dc), 0);
    EXPECT_TRUE(SetPixelFormat(dc, 2, nullptr));
    // Setting the same index again is allowed; only a different one is refused.
    EXPECT_TRUE(SetPixelFormat(dc, 2, nullptr));
    EXPECT_FALSE(SetPixelFormat(dc, 1, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PIXEL_FORMAT));
    EXPECT_EQ(GetPixelFormat(dc), 2);

    // A table of the test's own, and a SetPixelFormat that fails.
    std::vector<PIXELFORMATDESCRIPTOR> only = {gl::defaultPixelFormats()[1]};
    gl::setPixelFormats(window, only);
    EXPECT_EQ(DescribePixelFormat(dc, 0, 0, nullptr), 1);
    // Replacing the table also forgot the chosen format 2.
    EXPECT_EQ(GetPixelFormat(dc), 0);
    gl::failSetPixelFormat(ERROR_INVALID_PARAMETER);
    // Index 1 is valid here, so the failure comes from the forced error alone.
    EXPECT_FALSE(SetPixelFormat(dc, 1, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    gl::failSetPixelFormat(0);
    // This succeeds only because the new table reset the format and the forced error is cleared.
    EXPECT_TRUE(SetPixelFormat(dc, 1, nullptr));
}

TEST_F(Gl, ContextsOnAWindow) {
    open(20, 10);
    EXPECT_EQ(wglGetCurrentContext(), context);
    EXPECT_EQ(wglGetCurrentDC(), dc);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 20);
    EXPECT_EQ(viewport[3], 10);
    // A second context on the same window and format; both draw into the one buffer of the window.
    HGLRC second = wglCreateContext(dc);
    ASSERT_TRUE(second);
    EXPECT_TRUE(wglMakeCurrent(dc, second));
    EXPECT_TRUE(wglDeleteContext(second));
    // Deleting the current context leaves none current; the first one does not come back by
    // itself.
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    // The handle is stale now, and both calls must refuse it.
    EXPECT_FALSE(wglDeleteContext(second));
    EXPECT_FALSE(wglMakeCurrent(dc, second));
}

TEST_F(Gl, ClearedWindowWithAFilledQuad) {
    open(64, 48);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(1, 0, 0);
    // Fills columns 16..47 and, counted from the bottom, rows 12..35.
    quad(16, 12, 48, 36);
    ASSERT_TRUE(SwapBuffers(dc));
    EXPECT_EQ(pixel(2, 2), 0x0000FFu);
    EXPECT_EQ(pixel(32, 24), 0xFF0000u);
    // Row 12 from the bottom is row 47 - 12 = 35 from the top.
    EXPECT_EQ(pixel(16, 47 - 12), 0xFF0000u);  // the quad's bottom-left pixel
    // One column to the left, still the blue background.
    EXPECT_EQ(pixel(15, 47 - 12), 0x0000FFu);

    std::string error;
    fs::path png = dir / "quad.png", shown = dir / "quad-window.png";
    ASSERT_TRUE(gl::writeWindowPng(window, png.string(), &error)) << error;
    // A tolerance of 2 per channel lets small rounding differences from the stored picture pass.
    EXPECT_TRUE(gl::comparePng(png.string(), std::string(ORVA_GL_GOLDEN) + "/quad.png", 2, &error)) << error;
    // The window shows the picture of its last swap in place of its recorded drawing.
    ASSERT_TRUE(ui::renderWindowPng(window, shown.string(), &error)) << error;
    // Nothing was drawn since the swap, so both files come from the same pixels and must agree
    // exactly.
    EXPECT_TRUE(gl::comparePng(png.string(), shown.string(), 0, &error)) << error;

    // Drawing after the swap changes the buffer, not the picture.
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(ui::renderWindowPng(window, shown.string(), &error)) << error;
    EXPECT_TRUE(gl::comparePng(png.string(), shown.string(), 0, &error)) << error;
    // This reads the live buffer, which is now blue all over, while the window still shows the
    // quad.
    ASSERT_TRUE(gl::writeWindowPng(window, (dir / "cleared.png").string(), &error)) << error;
    EXPECT_FALSE(gl::comparePng(png.string(), (dir / "cleared.png").string(), 2, &error));
    EXPECT_NE(error.find("differs"), std::string::npos) << error;
    // A share of differing pixels may be allowed: all of them, or too few for the quad.
    EXPECT_TRUE(gl::comparePng(png.string(), (dir / "cleared.png").string(), 2, &error, 1.0)) << error;
    // 3072 * 1e-6 is about 0.003, so the first differing pixel is already too many, and the
    // message mentions the share.
    EXPECT_FALSE(gl::comparePng(png.string(), (dir / "cleared.png").string(), 2, &error, 1e-6));
    EXPECT_NE(error.find("share"), std::string::npos) << error;
    EXPECT_FALSE(gl::comparePng(png.string(), (dir / "missing.png").string(), 2, &error));
}

TEST_F(Gl, SelectionNamesTheHit) {
    open(64, 48);
    GLuint buffer[64] = {};
    // The buffer has to be given before selection mode is entered. In that mode primitives leave
    // hit records in it and no pixels.
    glSelectBuffer(64, buffer);
    glRenderMode(GL_SELECT);
    glInitNames();
    // glLoadName replaces the top of the name stack and is an error on an empty one, so a
    // placeholder goes in first.
    glPushName(0);
    GLint viewport[4] = {0, 0, 64, 48};
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Before glOrtho, so that the pick region applies to the projected picture. It spans x from
    // 38.5 to 41.5, which the quad from 34 to 64 covers and the one ending at 30 misses.
    gluPickMatrix(40, 24, 3, 3, viewport);  // window y counted from the bottom
    glOrtho(0, 64, 0, 48, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadName(1);
    quad(0, 0, 30, 48);
    glLoadName(2);
    quad(34, 0, 64, 48);
    // Leaving selection mode returns the number of hits.
    GLint hits = glRenderMode(GL_RENDER);
    ASSERT_EQ(hits, 1);
    EXPECT_EQ(buffer[0], 1u);  // one name on the stack
    // A hit record holds the count of names, the smallest and largest depth, and then the names,
    // so the first name is at index 3.
    EXPECT_EQ(buffer[3], 2u);
}

TEST_F(Gl, DisplayListsReplayTheirDrawing) {
    open(32, 32);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    GLuint list = glGenLists(1);
    ASSERT_NE(list, 0u);
    // GL_COMPILE stores the commands without running them. The colour is stored along with the
    // quad, so the replay is green whatever colour is current.
    glNewList(list, GL_COMPILE);
    glColor3f(0, 1, 0);
    quad(8, 8, 24, 24);
    glEndList();
    EXPECT_TRUE(glIsList(list));
    EXPECT_EQ(pixel(16, 16), 0x000000u);  // compiled, not drawn
    gl::startRecording();
    glCallList(list);
    gl::stopRecording();
    EXPECT_EQ(pixel(16, 16), 0x00FF00u);
    // Recording started after the list was compiled, and the commands replayed from inside the
    // list add no entries of their own.
    ASSERT_EQ(gl::calls().size(), 1u);
    EXPECT_EQ(gl::calls()[0].text(), "glCallList(" + std::to_string(list) + ")");
    glDeleteLists(list, 1);
    EXPECT_FALSE(glIsList(list));
}

// These wrappers make the GL calls come from the test's own code. Passed to GLU directly, the GL
// functions would be called from inside GLU, whose calls are left out of the record.
void GLAPIENTRY onBegin(GLenum mode) { glBegin(mode); }
void GLAPIENTRY onVertex(void* data) { glVertex3dv(static_cast<const GLdouble*>(data)); }
void GLAPIENTRY onEnd() { glEnd(); }

TEST_F(Gl, TessellatorFillsAroundAHole) {
    open(64, 64);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1, 1, 1);
    GLdouble outer[4][3] = {{8, 8, 0}, {56, 8, 0}, {56, 56, 0}, {8, 56, 0}};
    GLdouble inner[4][3] = {{24, 24, 0}, {24, 40, 0}, {40, 40, 0}, {40, 24, 0}};
    gl::startRecording();
    GLUtesselator* tess = gluNewTess();
    gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(onBegin));
    gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(onVertex));
    gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(onEnd));
    // With the odd rule a point is filled when an odd number of contours surrounds it: one around
    // the ring, two around the hole. The direction of the contours then makes no difference.
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    gluTessBeginPolygon(tess, nullptr);
    for (auto* contour : {outer, inner}) {
        gluTessBeginContour(tess);
        // The second `contour[i]` is the pointer that onVertex gets back. GLU may keep it until
        // the polygon ends, so the arrays must live that long.
        for (int i = 0; i < 4; ++i) gluTessVertex(tess, contour[i], contour[i]);
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    gl::stopRecording();
    // Column 12 lies between the outer edge at 8 and the inner one at 24.
    EXPECT_EQ(pixel(12, 32), 0xFFFFFFu);  // the ring
    EXPECT_EQ(pixel(52, 20), 0xFFFFFFu);
    EXPECT_EQ(pixel(32, 32), 0x000000u);  // the hole
    EXPECT_EQ(pixel(2, 2), 0x000000u);
    // The callbacks' calls are the program's and are recorded; every vertex is one of the eight.
    EXPECT_EQ(gl::countCalls("gluTessVertex"), 8u);
    EXPECT_EQ(gl::countCalls("glBegin"), gl::countCalls("glEnd"));
    // At least eight, since a corner shared by several triangles may be sent more than once.
    EXPECT_GE(gl::countCalls("glVertex3dv"), 8u);
    for (const gl::Call& c : gl::calls())
        if (c.name == "glVertex3dv") {
            // The pointer argument is recorded as the three coordinates it points to.
            ASSERT_EQ(c.args.size(), 3u);
            // The contours do not cross, so no new vertices arise and each x is that of a given
            // corner.
            EXPECT_TRUE((c.args[0] == 8 || c.args[0] == 56 || c.args[0] == 24 || c.args[0] == 40)) << c.text();
        }
}

TEST_F(Gl, PickMatrixChangesTheProjection) {
    open(100, 80);
    glMatrixMode(GL_PROJECTION);
    // Starting from the identity, the matrix read back is that of gluPickMatrix alone.
    glLoadIdentity();
    GLint viewport[4] = {0, 0, 100, 80};
    gl::startRecording();
    gluPickMatrix(30, 20, 4, 8, viewport);
    gl::stopRecording();
    GLdouble m[16];
    // Matrices come column by column: 0 and 5 are the scales, 12 and 13 the shift in x and y.
    glGetDoublev(GL_PROJECTION_MATRIX, m);
    // Scale by viewport / pick size, then move the pick point to the centre.
    EXPECT_DOUBLE_EQ(m[0], 100.0 / 4);
    EXPECT_DOUBLE_EQ(m[5], 80.0 / 8);
    // (100 - 60) / 4 = 10, and in y (80 - 40) / 8 = 5.
    EXPECT_DOUBLE_EQ(m[12], (100 - 2 * 30.0) / 4);
    EXPECT_DOUBLE_EQ(m[13], (80 - 2 * 20.0) / 8);
    // GLU's own GL calls are not in the record.
    ASSERT_EQ(gl::calls().size(), 1u);
    // The viewport array is written out as its four values.
    EXPECT_EQ(gl::calls()[0].text(), "gluPickMatrix(30, 20, 4, 8, 0, 0, 100, 80)");
}

TEST_F(Gl, AWindowOf332ColoursShowsItsPalette) {
    // Format 3 is the one that needs a palette.
    open(16, 16, 3);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(SwapBuffers(dc));
    // Looks at the picture of the last swap, so each change below needs a new SwapBuffers. pixel()
    // would not do here, as windowPixels leaves the palette out.
    auto shown = [&] { return ui::windowPicture(window)->pixels[0]; };
    EXPECT_EQ(shown(), 0xFF0000u);  // no palette: the colour bits expanded

    // A palette whose entry for pure red (index 7: red bits 0..2) is green.
    std::vector<uint8_t> bytes(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(bytes.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 256;
    lp->palPalEntry[7] = PALETTEENTRY{0, 255, 0, 0};
    HPALETTE palette = CreatePalette(lp);
    ASSERT_TRUE(palette);
    ui::clearPaletteLog();
    // Null, because no palette was selected into this DC before.
    EXPECT_EQ(SelectPalette(dc, palette, FALSE), nullptr);
    ASSERT_TRUE(SwapBuffers(dc));
    EXPECT_EQ(shown(), 0xFF0000u);  // selected, not realised yet
    EXPECT_EQ(RealizePalette(dc), 256u);
    ASSERT_TRUE(SwapBuffers(dc));
    // Red 255 keeps its bits as 7, and entry 7 of the realised palette is green.
    EXPECT_EQ(shown(), 0x00FF00u);
    auto log = ui::paletteLog();
    // The log was cleared after the palette was created, and swaps add nothing, so just the two
    // events remain, in call order.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].kind, ui::PaletteEvent::Select);
    EXPECT_EQ(log[0].window, window);
    EXPECT_EQ(log[1].kind, ui::PaletteEvent::Realize);
    EXPECT_TRUE(DeleteObject(palette));
}

TEST_F(Gl, RecordKeepsNamesAndArguments) {
    open(8, 8);
    gl::startRecording();
    GLfloat colour[4] = {0.8f, 0.5f, 0.25f, 1};
    // Arrays are recorded by their contents. 0.8 has no exact float and shows as 0.800000012,
    // while 0.5 and 0.25 are exact.
    glColor4fv(colour);
    GLfloat position[4] = {1, 2, 3, 0};
    glLightfv(GL_LIGHT1, GL_POSITION, position);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 10);
    glFlush();
    // Recorded as a single call; the glFinish inside it must not show up.
    SwapBuffers(dc);
    gl::stopRecording();
    // Made after the recording stopped, so the expected list has only one glFlush.
    glFlush();
    std::vector<std::string> texts;
    for (const gl::Call& c : gl::calls()) texts.push_back(c.text());
    // Enum arguments appear as decimal numbers, such as 16385 for GL_LIGHT1.
    EXPECT_EQ(texts, (std::vector<std::string>{"glColor4fv(0.800000012, 0.5, 0.25, 1)",
                                               "glLightfv(16385, 4611, 1, 2, 3, 0)", "glMaterialf(1032, 5633, 10)",
                                               "glFlush()", "SwapBuffers()"}));
}

}  // namespace
