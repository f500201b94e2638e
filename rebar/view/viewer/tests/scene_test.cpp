// The two-layer scene: which layers a frame draws and measures, its display lists, the thinning of the 2D
// layer, and additions from another thread while the frame is drawn.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "GLLines.h"
#include "GLSurfaces.h"
#include "viewer_window.h"
#include "win/crt.h"
#include "win/timer.h"

namespace {

// Tells in the call record that it was drawn, with its pass and number: glPointSize(1 + pass + 10 * n).
class Probe : public GLEntity {
public:
    // Without a box the probe keeps a default GLExtents, which adds nothing to its layer's
    // extents. n must not be negative and pass must stay below 10, or structure() can't split the
    // number again.
    Probe(int n, GLExtents box = GLExtents()) : n(n), box(box) {}
    // The 1 keeps the size positive for probe 0 in pass 0, since OpenGL refuses a point size of 0.
    // Probe 2 in pass 2 sends 23.
    void draw(int pass, GLMatLib*) override { glPointSize(float(1 + pass + 10 * n)); }
    GLExtents getExtents() override { return box; }
    void setMaterial(int32_t) override {}
    int32_t getMaterial() override { return 0; }
    int n;
    GLExtents box;
};

// The corner with x1, y1 goes in first and the one with x0, y0 second, the reverse of this
// helper's own arguments. Both corners lie at z = 0.
GLExtents boxOf(double x0, double y0, double x1, double y1) { return GLExtents(GLVector(x1, y1, 0), GLVector(x0, y0, 0)); }

using Lines = std::vector<std::string>;

// The probes drawn, the lists made and called, the swap.
Lines structure() {
    // Reduces the recorded GL calls to the few the tests compare, in call order. Names not listed
    // here are dropped, so a change in other GL state doesn't disturb the expected lists.
    Lines out;
    for (const gl::Call& c : gl::calls()) {
        if (c.name == "glPointSize") {
            // Undoes the sum in Probe::draw: 23 becomes 22, which reads as "draw 2 pass 2".
            const int v = int(c.args[0]) - 1;
            out.push_back("draw " + std::to_string(v / 10) + " pass " + std::to_string(v % 10));
        } else if (c.name == "glNewList") {
            out.push_back("new list");
        } else if (c.name == "glCallList") {
            out.push_back("call list");
        } else if (c.name == "SwapBuffers" || c.name == "glClear") {
            out.push_back(c.name);
        }
    }
    return out;
}

// Records exactly one render. The tests compare the whole list, so both the order of the calls and
// the absence of others are checked.
Lines frame(GLScene2D_3D& scene) {
    gl::startRecording();
    scene.render();
    gl::stopRecording();
    return structure();
}

bool same(const GLExtents& a, const GLExtents& b) { return a == b; }

TEST(TwoLayerScene, LayerFlagsChooseWhatIsDrawnAndMeasured) {
    // The layers are bits: 1 shows the 2D layer, 2 the 3D layer, 3 both. With 3 the extents are
    // the union, (0, 0)-(1, 1) with (5, 5)-(6, 7) giving (0, 0)-(6, 7). With 0 the window is still
    // cleared and swapped, so an old picture doesn't stay.
    struct Case { uint32_t layers; Lines drawn; GLExtents extents; } cases[] = {
        {0, {"glClear", "SwapBuffers"}, GLExtents()},
        {1, {"glClear", "draw 1 pass 0", "SwapBuffers"}, boxOf(0, 0, 1, 1)},
        {2, {"glClear", "draw 2 pass 0", "SwapBuffers"}, boxOf(5, 5, 6, 7)},
        {3, {"glClear", "draw 1 pass 0", "draw 2 pass 0", "SwapBuffers"}, boxOf(0, 0, 6, 7)},
    };
    ViewerWindow w;
    ASSERT_TRUE(w.scene->add2DEntity(new Probe(1, boxOf(0, 0, 1, 1))));
    ASSERT_TRUE(w.scene->add3DEntity(new Probe(2, boxOf(5, 5, 6, 7))));
    EXPECT_EQ(w.scene->get2DCount(), 1u);
    // getEntityCount counts the 3D layer alone: one probe is in each layer, and the answer is 1,
    // not 2.
    EXPECT_EQ(w.scene->getEntityCount(), 1u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layers);
        w.scene->setLayers(c.layers);
        EXPECT_EQ(frame(*w.scene), c.drawn);
        EXPECT_TRUE(same(w.scene->getExtents(), c.extents));
    }
}

TEST(TwoLayerScene, NullRefusedAndEmptyLayersLeftOutOfTheUnion) {
    ViewerWindow w;
    EXPECT_FALSE(w.scene->add2DEntity(nullptr));
    EXPECT_FALSE(w.scene->add3DEntity(nullptr));
    ASSERT_TRUE(w.scene->add2DEntity(new Probe(1)));  // no extents of its own
    ASSERT_TRUE(w.scene->add3DEntity(new Probe(2, boxOf(-1, -2, 3, 4))));
    // The 2D probe's invalid box must not pull the union towards some default point, so the result
    // is exactly the 3D probe's box.
    EXPECT_TRUE(same(w.scene->getExtents(), boxOf(-1, -2, 3, 4)));
    w.scene->clearAll();
    EXPECT_EQ(w.scene->get2DCount(), 0u);
    EXPECT_EQ(w.scene->getEntityCount(), 0u);
    EXPECT_FALSE(w.scene->getExtents().isValid());
}

TEST(TwoLayerScene, RecomputedExtentsFollowTheObjectsOfEachLayer) {
    ViewerWindow w;
    auto* flat = new Probe(1, boxOf(0, 0, 1, 1));
    ASSERT_TRUE(w.scene->add2DEntity(flat));
    ASSERT_TRUE(w.scene->add3DEntity(new Probe(2, boxOf(2, 2, 3, 3))));
    // The box changes behind the scene's back. The extents gathered when the probe was added stay
    // in use until recalcExtents asks the objects again.
    flat->box = boxOf(-4, -4, 1, 1);
    w.scene->setLayers(GLScene2D_3D::Layer2D);
    EXPECT_TRUE(same(w.scene->getExtents(), boxOf(0, 0, 1, 1)));
    w.scene->recalcExtents();
    EXPECT_TRUE(same(w.scene->getExtents(), boxOf(-4, -4, 1, 1)));
    // The recalculation covers the 3D layer as well, though it was hidden at the time, and finds
    // its unchanged box.
    w.scene->setLayers(GLScene2D_3D::Layer3D);
    EXPECT_TRUE(same(w.scene->getExtents(), boxOf(2, 2, 3, 3)));
}

TEST(TwoLayerScene, HidingTheSolidLayerFitsTheLinesAlone) {
    ViewerWindow w;
    ASSERT_TRUE(w.scene->add2DEntity(new GLLine(GLVector(0, 0, 0), GLVector(2, 0, 0), 1)));
    ASSERT_TRUE(w.scene->add3DEntity(new Probe(2, boxOf(100, 100, 110, 110))));
    w.scene->setLayers(GLScene2D_3D::Layer2D);
    // Fitting looks at the shown layer alone: the line from x = 0 to x = 2 puts the target at x =
    // 1. Had the hidden box up to 110 counted, the target would be near (55, 55).
    const double factor = 1.0;
    w.scene->fitToExtents(&factor);
    const GLVector target = *w.camera->getTarget();
    EXPECT_NEAR(target.x, 1.0, 1e-9);
    EXPECT_NEAR(target.y, 0.0, 1e-9);
}

TEST(TwoLayerScene, DisplayListsRebuiltAfterAnAdditionOrARenderModeChange) {
    ViewerWindow w;
    w.scene->setUseDisplayList(true);
    ASSERT_TRUE(w.scene->add2DEntity(new Probe(1)));
    ASSERT_TRUE(w.scene->add3DEntity(new Probe(2)));
    // The first frame draws the probes while their lists are being made, and needs no call of the
    // lists. The second frame calls both lists and reaches no probe.
    EXPECT_EQ(frame(*w.scene), (Lines{"glClear", "new list", "draw 1 pass 0", "new list", "draw 2 pass 0", "SwapBuffers"}));
    EXPECT_EQ(frame(*w.scene), (Lines{"glClear", "call list", "call list", "SwapBuffers"}));

    // Only the layer that grew is recorded again.
    ASSERT_TRUE(w.scene->add2DEntity(new Probe(3)));
    EXPECT_EQ(frame(*w.scene),
              (Lines{"glClear", "new list", "draw 1 pass 0", "draw 3 pass 0", "call list", "SwapBuffers"}));

    // A render mode change: both.
    w.scene->setRenderMode(3);
    EXPECT_EQ(frame(*w.scene),
              (Lines{"glClear", "new list", "draw 1 pass 0", "draw 3 pass 0", "new list", "draw 2 pass 2", "SwapBuffers"}));
    // The frame just drawn has made the 2D list anew, so it counts as valid again.
    EXPECT_TRUE(w.scene->is2DListValid());
}

TEST(TwoLayerScene, DrawStrideAndAPassedTimeLimitThinTheLines) {
    ViewerWindow w;
    w.scene->setLayers(GLScene2D_3D::Layer2D);
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(w.scene->add2DEntity(new Probe(i)));
    // The stride counts places in the array, hidden objects included: step 2 visits 0, 2 and 4,
    // and hiding 4 leaves 0 and 2.
    w.scene->get2DEntity(4)->setHidden(true);
    w.scene->setDrawStep(2);
    EXPECT_EQ(frame(*w.scene), (Lines{"glClear", "draw 0 pass 0", "draw 2 pass 0", "SwapBuffers"}));

    // Index 0 is drawn before the clock is looked at.
    w.scene->setDrawStep(1);
    // The limit is a point on the clock, not a duration. One tick before now has already passed,
    // so the drawing stops after the first line.
    w.scene->setTimeLimit(win::clock() - 1);
    EXPECT_EQ(frame(*w.scene), (Lines{"glClear", "draw 0 pass 0", "SwapBuffers"}));
    // A limit of -1 means none, and the full layer is drawn again.
    w.scene->setTimeLimit(-1);
    EXPECT_EQ(frame(*w.scene).size(), 7u);  // 5 shown of 6, the clear and the swap
}

TEST(TwoLayerScene, WithoutCameraNothingIsDrawnNorSwapped) {
    // The window is made by hand and the scene gets a viewport but no camera.
    HWND hwnd = CreateWindowExW(0, WC_STATIC, u"", WS_POPUP | WS_VISIBLE, 0, 0, 16, 16, nullptr, nullptr, nullptr, nullptr);
    {
        // The inner block ends the scene while the window its viewport names still exists.
        GLScene2D_3D scene;
        scene.addViewport(new GLViewportWin(hwnd));
        scene.setLayers(3);
        ASSERT_TRUE(scene.add2DEntity(new Probe(1)));
        EXPECT_EQ(frame(scene), (Lines{"glClear"}));
    }
    DestroyWindow(hwnd);
}

TEST(TwoLayerScene, PictureOfBothLayers) {
    // 10 units across 40 pixels make 4 pixels a unit, with the origin in the middle. The square
    // from 1 to 4 covers columns 24 to 36 and rows 4 to 16, and (30, 10) is its centre.
    ViewerWindow w(40, 40, 10);
    w.scene->getMatLib().loadFromResource();
    // A red line across (2D) and a filled square (3D) in the upper right quarter.
    ASSERT_TRUE(w.scene->add2DEntity(new GLLine(GLVector(-5, -2, 0), GLVector(5, -2, 0), 1)));
    ASSERT_TRUE(w.scene->add3DEntity(new GLFace4(GLVector(1, 1, 0), GLVector(4, 1, 0), GLVector(4, 4, 0),
                                                 GLVector(1, 4, 0), GLVector(0, 0, 1), 3)));
    w.scene->setRenderMode(2);
    w.scene->render();
    int width = 0, height = 0;
    const std::vector<uint32_t> pixels = gl::windowPixels(w.hwnd, &width, &height);
    ASSERT_EQ(width, 40);
    ASSERT_EQ(pixels.size(), 1600u);
    auto at = [&](int x, int y) { return pixels[y * width + x]; };
    EXPECT_EQ(at(2, 2), 0u);  // background
    EXPECT_NE(at(30, 10), 0u);  // inside the square (y from the top)
    bool lineShown = false;
    // y = -2 lies 8 pixels below the middle, at row 28. Two rows on either side allow for rounding
    // in the rasteriser.
    for (int y = 26; y <= 30; ++y) lineShown = lineShown || at(20, y) != 0;
    EXPECT_TRUE(lineShown);
    w.scene->setLayers(GLScene2D_3D::Layer2D);
    w.scene->render();
    EXPECT_EQ(gl::windowPixels(w.hwnd)[10 * width + 30], 0u);  // the square's layer hidden
}

// The loader thread adds while the UI thread draws and measures: the extents and list flags of both layers
// change under their arrays' locks.
TEST(TwoLayerScene, AdditionsFromAnotherThreadWhileDrawing) {
    ViewerWindow w;
    w.scene->setUseDisplayList(true);
    std::atomic<bool> done{false};
    std::thread loader([&] {
        for (int i = 0; i < 400; ++i) {
            // The boxes grow along x in the 2D layer and along y in the 3D layer, so the final
            // union (0, 0)-(399, 399) needs the last box of both.
            w.scene->add2DEntity(new Probe(1, boxOf(0, 0, i, 1)));
            w.scene->add3DEntity(new Probe(2, boxOf(0, 0, 1, i)));
        }
        done = true;
    });
    int frames = 0;
    // At least three frames are drawn even if the loader has finished before the first one.
    while (!done || frames < 3) {
        w.scene->render();
        const GLExtents e = w.scene->getExtents();
        if (e.isValid()) {
            GLVector max;
            e.getMax(max);
            // No box reaches beyond x = 399, whatever moment the extents are read at. EXPECT
            // rather than ASSERT matters here: returning from the test with the loader not yet
            // joined would end the whole program.
            EXPECT_LE(max.x, 399);
        }
        ++frames;
    }
    // The counts and the final extents are fixed only once the loader has ended. 400 in the 2D
    // layer shows that no addition was lost.
    loader.join();
    EXPECT_EQ(w.scene->get2DCount(), 400u);
    EXPECT_TRUE(same(w.scene->getExtents(), boxOf(0, 0, 399, 399)));
}

}  // namespace
