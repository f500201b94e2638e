// The scene: the passes of the four render modes, draw step, time limit, display list, fog and lights;
// picking by name; names; extents and view fitting.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <atomic>
#include <cmath>
#include <stdexcept>
#include <thread>

#include "GLLines.h"
#include "GLSurfaces.h"
#include "scene_window.h"
#include "win/crt.h"
#include "win/timer.h"

namespace {

// Tells in the call record that it was drawn, with its pass and index: glPointSize(1 + pass + 10 * index).
class Probe : public GLEntity {
public:
    explicit Probe(int index, bool throws = false) : index(index), throws(throws) {}
    void draw(int pass, GLMatLib*) override {
        glPointSize(float(1 + pass + 10 * index));
        if (throws) throw std::runtime_error("draw failed");
    }
    GLExtents getExtents() override { return GLExtents(); }
    void setMaterial(int32_t) override {}
    int32_t getMaterial() override { return 0; }
    int index;
    bool throws;
};

// The calls that show the structure of a render: passes (probe draws), polygon modes and offsets, colours.
std::vector<std::string> structure() {
    std::vector<std::string> out;
    for (const gl::Call& c : gl::calls()) {
        if (c.name == "glPointSize") {
            const int v = int(c.args[0]) - 1;
            out.push_back("draw " + std::to_string(v / 10) + " pass " + std::to_string(v % 10));
        } else if (c.name == "glPolygonMode" || c.name == "glPolygonOffset" || c.name == "glColor4f" ||
                   c.name == "glColor3i" || c.name == "glCallList" || c.name == "glNewList" || c.name == "glEndList" ||
                   c.name == "SwapBuffers" ||
                   ((c.name == "glEnable" || c.name == "glDisable") && c.args[0] == GL_POLYGON_OFFSET_LINE)) {
            out.push_back(c.text());
        }
    }
    return out;
}

using Lines = std::vector<std::string>;

TEST(Scene, PassesOfTheFourModes) {
    SceneWindow w(32, 32);
    w.viewport->setClearColor(0.25f, 0.5f, 0.75f, 1);
    w.scene->addEntity(new Probe(0));
    const std::string fill = "glPolygonMode(1032, 6914)", line = "glPolygonMode(1032, 6913)";
    const std::string swap = "SwapBuffers()";
    struct Case { int mode; Lines calls; } cases[] = {
        {0, {line, "draw 0 pass 0", fill, swap}},
        {1, {fill, "glColor4f(0.25, 0.5, 0.75, 1)", "draw 0 pass 3", line, "glEnable(10754)", "glPolygonOffset(-1, 0)",
             "draw 0 pass 0", "glDisable(10754)", fill, swap}},
        {2, {fill, "draw 0 pass 1", "glColor3i(0, 0, 0)", line, "glEnable(10754)", "glPolygonOffset(-1, 100)",
             "draw 0 pass 3", "glDisable(10754)", fill, swap}},
        {3, {"draw 0 pass 2", swap}},
        {4, {swap}},
    };
    for (const Case& c : cases) {
        w.scene->setRenderMode(c.mode);
        gl::startRecording();
        w.scene->render();
        gl::stopRecording();
        Lines got = structure();
        if (!got.empty() && got.back().rfind("SwapBuffers", 0) == 0) got.back() = swap;
        EXPECT_EQ(got, c.calls) << "mode " << c.mode;
    }
}

TEST(Scene, DrawStepAndTimeLimit) {
    SceneWindow w(16, 16);
    for (int i = 0; i < 60; ++i) w.scene->addEntity(new Probe(i));
    w.scene->setDrawStep(3);
    w.scene->setDrawStep(0);  // keeps 3
    EXPECT_EQ(w.scene->getDrawStep(), 3);
    gl::startRecording();
    w.scene->render();
    gl::stopRecording();
    Lines got = structure();
    ASSERT_EQ(got.size(), 20u + 3u);  // two polygon modes and the swap
    EXPECT_EQ(got[1], "draw 0 pass 0");
    EXPECT_EQ(got[2], "draw 3 pass 0");
    EXPECT_EQ(got[20], "draw 57 pass 0");

    // A deadline already passed: every walk draws entity 0 and stops. Picking ignores it.
    win::clockSetManual(true);
    win::clockAdvance(5000);
    w.scene->setDrawStep(1);
    w.scene->setTimeLimit(int32_t(win::clock() - 1));
    w.scene->setRenderMode(1);
    gl::startRecording();
    w.scene->render();
    gl::stopRecording();
    EXPECT_EQ(gl::countCalls("glPointSize"), 2u);
    w.scene->setTimeLimit(int32_t(win::clock() + 10));
    gl::startRecording();
    w.scene->render();
    gl::stopRecording();
    EXPECT_EQ(gl::countCalls("glPointSize"), 120u);
    w.scene->setTimeLimit(int32_t(win::clock() - 1));
    gl::startRecording();
    w.scene->pickName(1, 1);
    gl::stopRecording();
    EXPECT_EQ(gl::countCalls("glPointSize"), 120u);
    win::clockSetManual(false);
}

TEST(Scene, TheRunTimeClockCountsMillisecondsOfTheTestClock) {
    win::clockSetManual(true);
    const long before = win::clock();
    win::clockAdvance(1234);
    EXPECT_EQ(win::clock() - before, 1234);
    win::clockSetManual(false);
    EXPECT_GE(win::clock(), before + 1234);
}

TEST(Scene, DisplayListReplayedThenRecordedAnew) {
    SceneWindow w(16, 16);
    w.scene->addEntity(new Probe(0));
    w.scene->setUseDisplayList(true);
    w.scene->setRenderMode(0);  // the mode makes the list stale
    gl::startRecording();
    w.scene->render();
    w.scene->render();
    gl::stopRecording();
    const uint32_t list = w.scene->getDisplayList();
    ASSERT_NE(list, 0u);
    const std::string newList = "glNewList(" + std::to_string(list) + ", 4865)";
    const std::string callList = "glCallList(" + std::to_string(list) + ")";
    EXPECT_EQ(structure(), (Lines{newList, "glPolygonMode(1032, 6913)", "draw 0 pass 0", "glPolygonMode(1032, 6914)",
                                  "glEndList()", structure()[5], callList, structure()[7]}));
    EXPECT_EQ(gl::countCalls("glGenLists"), 1u);

    w.scene->addEntity(new Probe(1));
    EXPECT_FALSE(w.scene->isDisplayListValid());
    gl::startRecording();
    w.scene->render();
    gl::stopRecording();
    EXPECT_EQ(gl::countCalls("glDeleteLists"), 1u);
    EXPECT_EQ(gl::countCalls("glNewList"), 1u);
    EXPECT_EQ(gl::countCalls("glPointSize"), 2u);
    EXPECT_TRUE(w.scene->isDisplayListValid());
}

TEST(Scene, FogOnAndOffAndLightsBeforeAndAfterTheCamera) {
    SceneWindow w(16, 16);
    w.viewport->setClearColor(0, 0, 1, 1);
    w.scene->setFogColor(0.5f, 0.5f, 0.5f, 1);
    w.scene->setFogMode(2);
    w.scene->setFog(true);
    gl::startRecording();
    w.scene->render();
    gl::stopRecording();
    Lines fog;
    for (const gl::Call& c : gl::calls())
        if (c.name.rfind("glFog", 0) == 0 || c.name == "glClearColor" || c.name == "glHint" ||
            (c.name == "glEnable" && c.args[0] == GL_FOG) || (c.name == "glDisable" && c.args[0] == GL_FOG))
            fog.push_back(c.text());
    EXPECT_EQ(fog, (Lines{"glEnable(2912)", "glFogi(2917, 9729)", "glFogfv(2918, 0.5, 0.5, 0.5, 1)", "glFogf(2914, 1)",
                          "glFogf(2915, 0)", "glFogf(2916, 1)", "glHint(3156, 4354)", "glClearColor(0.5, 0.5, 0.5, 1)"}));
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    gl::startRecording();
    w.scene->render();  // unchanged: no fog calls
    w.scene->setFog(false);
    w.scene->render();
    gl::stopRecording();
    fog.clear();
    for (const gl::Call& c : gl::calls())
        if (c.name.rfind("glFog", 0) == 0 || c.name == "glClearColor" || c.name == "glHint" ||
            (c.name == "glDisable" && c.args[0] == GL_FOG))
            fog.push_back(c.text());
    EXPECT_EQ(fog, (Lines{"glDisable(2912)", "glHint(3156, 4352)", "glClearColor(0, 0, 1, 1)"}));

    // A light fixed to the viewer goes before the camera's view, one fixed in the scene after it.
    auto* viewer = new GLOmniLight(0);
    viewer->setFixedInScene(false);
    auto* fixed = new GLOmniLight(1);
    w.scene->addLight(fixed);
    w.scene->addLight(viewer);
    w.scene->setRenderMode(3);
    gl::startRecording();
    w.scene->render();
    gl::stopRecording();
    Lines order;
    for (const gl::Call& c : gl::calls())
        if (c.name == "glMultMatrixd") order.push_back("view");
        else if (c.name == "glLightfv" && c.args[1] == GL_POSITION) order.push_back("light " + std::to_string(int(c.args[0]) - GL_LIGHT0));
    EXPECT_EQ(order, (Lines{"light 0", "view", "light 1"}));
    // Below mode 3 no light is placed.
    w.scene->setRenderMode(2);
    gl::startRecording();
    w.scene->render();
    gl::stopRecording();
    EXPECT_EQ(gl::countCalls("glLightfv"), 0u);
}

TEST(Scene, AnEmptySceneClearsAndTheSwitchesTakeOnlyOne) {
    SceneWindow w(16, 16);
    w.viewport->setClearColor(0, 1, 0, 1);
    w.scene->render();
    for (uint32_t p : gl::windowPixels(w.hwnd)) ASSERT_EQ(p, 0x00FF00u);
    for (int on : {2, 1, 0}) {
        w.scene->setLineSmooth(on);
        w.scene->setBlend(on);
        EXPECT_EQ(w.scene->isLineSmooth(), on == 1) << on;
        EXPECT_EQ(w.scene->isBlend(), on == 1) << on;
    }
}

TEST(Scene, WithoutCameraOrViewportNothingIsDrawn) {
    GLScene scene;
    scene.addEntity(new Probe(0));
    EXPECT_EQ(scene.getCurrentCamera(), nullptr);
    EXPECT_EQ(scene.getCurrentViewport(), nullptr);
    SceneWindow w(8, 8);  // a context to draw on
    GLint depth = 0, after = 0, mode = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    gl::startRecording();
    scene.render();
    EXPECT_EQ(scene.pickName(1, 1), -1);
    gl::stopRecording();
    EXPECT_EQ(gl::countCalls("glPointSize"), 0u);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &after);
    glGetIntegerv(GL_RENDER_MODE, &mode);
    EXPECT_EQ(after, depth);
    EXPECT_EQ(mode, GL_RENDER);
    EXPECT_EQ(scene.setCurrentViewport(3), nullptr);
    EXPECT_EQ(scene.addViewport(nullptr), 0u);
    EXPECT_EQ(scene.addCamera(nullptr), 0u);
    // A viewport that cannot make its context is refused and stays the caller's.
    gl::failSetPixelFormat(2000);
    HWND other = CreateWindowExW(0, WC_STATIC, u"", WS_POPUP, 0, 0, 8, 8, nullptr, nullptr, nullptr, nullptr);
    GLViewportWin refused(other);
    EXPECT_EQ(scene.addViewport(&refused), 0u);
    gl::failSetPixelFormat(0);
    EXPECT_EQ(scene.getViewportCount(), 0u);
    DestroyWindow(other);
}

// An entity whose draw throws leaves no pushed matrix, no open list and no selection mode behind.
TEST(Scene, AThrowingDrawLeavesTheStateClean) {
    SceneWindow w(16, 16);
    w.scene->addEntity(new Probe(0, true));
    GLint depth = 0, after = 0, value = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    for (bool list : {false, true}) {
        w.scene->setUseDisplayList(list);
        w.scene->setRenderMode(3);
        EXPECT_THROW(w.scene->render(), std::runtime_error);
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &after);
        EXPECT_EQ(after, depth);
        glGetIntegerv(GL_LIST_INDEX, &value);
        EXPECT_EQ(value, 0);
        EXPECT_FALSE(w.scene->isDisplayListValid());
    }
    EXPECT_THROW(w.scene->pickName(8, 8), std::runtime_error);
    glGetIntegerv(GL_RENDER_MODE, &value);
    EXPECT_EQ(value, GL_RENDER);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &after);
    EXPECT_EQ(after, depth);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

GLFace4* square(double x0, double y0, double x1, double y1, double z = 0) {
    return new GLFace4(GLVector(x0, y0, z), GLVector(x1, y0, z), GLVector(x1, y1, z), GLVector(x0, y1, z), 0);
}

TEST(Scene, PickingByNameOnRealGeometry) {
    // 100 x 100 pixels show the world square (0, 0) to (10, 10); window y counts from the top.
    SceneWindow w(100, 100);
    EXPECT_EQ(w.scene->pickName(50, 50), -1);  // empty
    w.scene->addEntity(square(0, 0, 10, 2));        // before any name: name -1
    w.scene->addEntity(new GLName(5));
    w.scene->addEntity(square(0, 0, 6, 6));
    w.scene->addEntity(new GLName(7));
    w.scene->addEntity(square(4, 4, 10, 10));
    w.scene->addEntity(new GLName(9));
    w.scene->addEntity(square(0, 8, 2, 10));
    w.scene->getEntity(6)->setHidden(true);
    w.scene->addEntity(new GLName(-1));
    w.scene->addEntity(square(7, 0, 10, 3));
    w.scene->addEntity(new GLName(11));
    w.scene->addEntity(new GLLine(GLVector(2.5, 9.5, 0), GLVector(3.5, 9.5, 0), 0));
    struct Case { double x, y; int32_t name; } cases[] = {
        {5, 5, 7},   // groups 5 and 7 overlap: the one drawn last
        {2, 4, 5},   // group 5 alone
        {8, 8, 7},   // group 7 alone
        {1, 9, -1},  // the hidden group 9
        {1, 1, 5},   // the unnamed square under group 5: its -1 record is passed over
        {8.5, 1, -1},  // only the -1 group and the unnamed square
        {3, 7, -1},  // nothing
    };
    // Wireframe picks lines, not the inside of faces (Mesa's selection also drops the outline of a face
    // that sends edge flags).
    w.scene->setRenderMode(0);
    EXPECT_EQ(w.scene->pickName(30, 5), 11);
    EXPECT_EQ(w.scene->pickName(20, 60), -1);
    for (int mode = 1; mode < 4; ++mode) {
        w.scene->setRenderMode(mode);
        for (const Case& c : cases)
            EXPECT_EQ(w.scene->pickName(int(c.x * 10), int(100 - c.y * 10)), c.name) << "mode " << mode << " at " << c.x << ", " << c.y;
    }
    GLint value = 0;
    glGetIntegerv(GL_RENDER_MODE, &value);
    EXPECT_EQ(value, GL_RENDER);
}

TEST(Scene, GroupsByName) {
    GLScene scene;
    scene.addEntity(new GLLine(GLVector(), GLVector(1, 0, 0), 1));
    scene.addEntity(new GLName(5));
    scene.addEntity(new GLLine(GLVector(), GLVector(1, 0, 0), 2));
    scene.addEntity(new GLLine(GLVector(), GLVector(1, 0, 0), 3));
    scene.addEntity(new GLName(7));
    scene.addEntity(new GLLine(GLVector(), GLVector(1, 0, 0), 4));
    int32_t index = -1, material = -1;
    EXPECT_EQ(scene.findName(7, &index), scene.getEntity(4));
    EXPECT_EQ(index, 4);
    EXPECT_EQ(scene.findName(-1, &index), nullptr);
    scene.getNameMaterial(5, material);
    EXPECT_EQ(material, 2);
    scene.setNameMaterial(5, 9);
    EXPECT_EQ(scene.getEntity(2)->getMaterial(), 9);
    EXPECT_EQ(scene.getEntity(3)->getMaterial(), 9);
    EXPECT_EQ(scene.getEntity(5)->getMaterial(), 4);

    scene.getEntity(0)->setSelected(true);
    scene.selectName(-1, 1, true);  // nothing, even the clearing
    EXPECT_TRUE(scene.getEntity(0)->isSelected());
    EXPECT_EQ(scene.getSelectedName(), -1);
    scene.selectName(7, 1, true);
    EXPECT_FALSE(scene.getEntity(0)->isSelected());
    EXPECT_TRUE(scene.getEntity(5)->isSelected());
    EXPECT_FALSE(scene.getEntity(2)->isSelected());
    EXPECT_EQ(scene.getSelectedName(), 7);
    scene.selectName(5, 2, true);  // only exactly 1 clears
    EXPECT_TRUE(scene.getEntity(5)->isSelected());
    EXPECT_TRUE(scene.getEntity(3)->isSelected());
    scene.selectName(8, 1, true);  // no such name: only the clearing
    EXPECT_FALSE(scene.getEntity(3)->isSelected());
    EXPECT_EQ(scene.getSelectedName(), 5);
}

TEST(Scene, ExtentsThroughNestedMatrixBrackets) {
    GLScene scene;
    GLMatrix outer, inner;
    outer.setTranslation(100, 0, 0);
    inner.setScale(2);
    scene.addEntity(new GLPopMatrix);  // without a push: ignored
    scene.addEntity(new GLLine(GLVector(0, 0, 0), GLVector(1, 1, 1), 0));
    scene.addEntity(new GLPushMatrix(outer));
    scene.addEntity(new GLPushMatrix(inner));
    scene.addEntity(new GLLine(GLVector(1, 1, 1), GLVector(2, 2, 2), 0));  // by outer x inner: outer acts first
    scene.addEntity(new GLPopMatrix);
    scene.addEntity(new GLLine(GLVector(0, -5, 0), GLVector(1, 0, 0), 0));  // by outer
    scene.addEntity(new GLPopMatrix);
    scene.addEntity(new GLPushMatrix(inner));
    scene.addEntity(new GLLine(GLVector(0, 0, -3), GLVector(0, 0, 0), 0));  // by inner alone
    scene.addEntity(new GLPopMatrix);
    scene.recalcExtents();
    GLVector max, min;
    scene.getExtents().getMax(max), scene.getExtents().getMin(min);
    EXPECT_EQ(max, GLVector(204, 4, 4));
    EXPECT_EQ(min, GLVector(0, -5, -6));
}

TEST(Scene, ShiftToOrigin) {
    GLScene scene;
    GLMatrix m;
    EXPECT_FALSE(scene.shiftToOrigin(m, false));
    EXPECT_EQ(m, GLMatrix());
    scene.addEntity(new GLLine(GLVector(10, 20, 5), GLVector(30, 40, 9), 0));
    ASSERT_TRUE(scene.shiftToOrigin(m, false));
    EXPECT_EQ(GLVector(m.m[12], m.m[13], m.m[14]), GLVector(-10, -20, 0));
    EXPECT_EQ(scene.getSceneTransform(), m);
    EXPECT_EQ(GLScene::toScenePoint(&scene, GLVector(10, 20, 5)), GLVector(0, 0, 5));
    ASSERT_TRUE(scene.shiftToOrigin(m, true));  // the entities move instead; the extents stay
    EXPECT_EQ(scene.getSceneTransform(), GLMatrix());
    GLVector s, e;
    static_cast<GLLine*>(scene.getEntity(0))->getPoints(s, e);
    EXPECT_EQ(s, GLVector(0, 0, 5));
    GLVector min;
    scene.getExtents().getMin(min);
    EXPECT_EQ(min, GLVector(10, 20, 5));
}

// The centre of the extents to the origin, Z kept: the previews of the edit dialogs are centred so.
TEST(Scene, CenterExtents) {
    GLScene scene;
    GLMatrix m;
    EXPECT_FALSE(scene.centerExtents(m, false));
    EXPECT_EQ(m, GLMatrix());
    scene.addEntity(new GLLine(GLVector(10, 20, 5), GLVector(30, 40, 9), 0));
    ASSERT_TRUE(scene.centerExtents(m, false));
    EXPECT_EQ(GLVector(m.m[12], m.m[13], m.m[14]), GLVector(-20, -30, 0));
    EXPECT_EQ(scene.getSceneTransform(), m);
    ASSERT_TRUE(scene.centerExtents(m, true));
    EXPECT_EQ(scene.getSceneTransform(), GLMatrix());
    GLVector s, e;
    static_cast<GLLine*>(scene.getEntity(0))->getPoints(s, e);
    EXPECT_EQ(s, GLVector(-10, -10, 5));
}

TEST(Scene, ClippingPixelSizeAndFog) {
    SceneWindow w(200, 100);
    GLScene& scene = *w.scene;
    GLCamera& camera = *w.camera;
    // A box whose diagonal is 500, centred on the origin.
    const double half = 500 / std::sqrt(3.0) / 2;
    scene.addEntity(new GLLine(GLVector(-half, -half, -half), GLVector(half, half, half), 0));
    camera.setTarget(GLVector());
    camera.setPerspective(true);
    camera.setDistance(400);
    scene.adjustClipping();
    EXPECT_DOUBLE_EQ(camera.getNearClip(), 100.0);
    EXPECT_NEAR(camera.getFarClip(), 5400.0, 1e-9);

    camera.setPerspective(false);
    scene.adjustClipping();
    EXPECT_NEAR(camera.getDistance(), 1000.0, 1e-9);
    EXPECT_NEAR(camera.getNearClip(), 75.0, 1e-9);
    EXPECT_NEAR(camera.getFarClip(), 6000.0, 1e-9);

    camera.setViewSize(10, 4);
    EXPECT_DOUBLE_EQ(scene.getPixelSize(), 0.1);
    w.viewport->setUseClientRect(false);
    w.viewport->setRect(0, 200, 0, 0);  // no area
    EXPECT_EQ(scene.getPixelSize(), 1.0);
    w.viewport->setUseClientRect(true);

    // Eye 100 from the centre, R = 20.
    GLScene& fogScene = scene;
    fogScene.deleteAllEntities();
    const double r = 20 / std::sqrt(3.0);
    fogScene.addEntity(new GLLine(GLVector(-r, -r, -r), GLVector(r, r, r), 0));
    camera.setDistance(100);
    fogScene.fitFog();
    float start, end;
    fogScene.getFogRange(start, end);
    EXPECT_NEAR(start, 80.0f, 1e-4);
    EXPECT_NEAR(end, 105.0f, 1e-4);
    EXPECT_NEAR(fogScene.getFogDensity(), std::log(5.0) / 100, 1e-6);
    EXPECT_NEAR(fogScene.getFogDensity(), 0.0161, 1e-4);
}

// An empty scene, a scene of one point, an eye at the centre, a viewport without area: no division by zero.
TEST(Scene, DegenerateScenesKeepFiniteClipping) {
    {
        // Nothing to clip to (a viewer whose shown layer holds nothing, a preview with nothing loaded): the
        // box the view shows (10 by 10) about the target stands in for the scene, where the corners of no
        // extents would put the eye at an infinite distance.
        SceneWindow empty(64, 64);
        struct Case {
            bool perspective;
            double distance, nearClip, farClip;
        } cases[] = {{true, 50, 4.5, 150}, {false, 20, 1.5, 120}};
        for (const Case& c : cases) {
            empty.camera->setPerspective(c.perspective);
            empty.camera->setDistance(50);
            empty.scene->adjustClipping();
            EXPECT_DOUBLE_EQ(empty.camera->getDistance(), c.distance) << c.perspective;
            EXPECT_DOUBLE_EQ(empty.camera->getNearClip(), c.nearClip) << c.perspective;
            EXPECT_DOUBLE_EQ(empty.camera->getFarClip(), c.farClip) << c.perspective;
        }
        // A view without a size yet takes a unit: the eye 2 from the target, not on it.
        empty.camera->setViewSize(0, 0);
        empty.scene->adjustClipping();
        EXPECT_DOUBLE_EQ(empty.camera->getDistance(), 2.0);
    }
    SceneWindow w(64, 64);
    w.scene->addEntity(new GLLine(GLVector(3, 3, 3), GLVector(3, 3, 3), 0));
    for (bool perspective : {true, false}) {
        for (double distance : {0.0, 50.0}) {
            w.camera->setPerspective(perspective);
            w.camera->setTarget(GLVector(3, 3, 3));
            w.camera->setDistance(distance);
            w.scene->adjustClipping();
            EXPECT_TRUE(std::isfinite(w.camera->getNearClip()));
            EXPECT_TRUE(std::isfinite(w.camera->getFarClip()));
            EXPECT_LT(w.camera->getNearClip(), w.camera->getFarClip()) << perspective << " " << distance;
        }
    }
    // An orthographic eye at the centre of a real box.
    w.scene->addEntity(new GLLine(GLVector(0, 0, 0), GLVector(6, 6, 6), 0));
    w.camera->setPerspective(false);
    w.camera->setTarget(GLVector(3, 3, 3 - 2 * std::sqrt(108.0)));  // 2 S below: the eye lands on the centre
    w.scene->adjustClipping();
    EXPECT_TRUE(std::isfinite(w.camera->getDistance()));
    EXPECT_LT(w.camera->getNearClip(), w.camera->getFarClip());
}

TEST(Scene, FitToExtentsAimsAtTheCentre) {
    SceneWindow w(100, 100);
    const double one = 1.0;
    w.scene->fitToExtents(&one);  // empty: nothing
    EXPECT_EQ(*w.camera->getTarget(), GLVector(5, 5, 0));
    w.scene->addEntity(new GLLine(GLVector(0, 0, 0), GLVector(20, 10, 4), 0));
    w.scene->fitToExtents(&one);
    EXPECT_EQ(*w.camera->getTarget(), GLVector(10, 5, 2));
    EXPECT_NEAR(w.camera->getViewWidth(), 21, 1e-9);
    EXPECT_NEAR(w.camera->getViewHeight(), 10.5, 1e-9);
    w.camera->setPerspective(true);
    const double two = 2.0;
    w.scene->fitToExtents(&two);
    // s = 21 x 0.5 x 2, at tan(22.5 degrees), plus the depth from the centre to the front face (2).
    EXPECT_NEAR(w.camera->getDistance(), 21 / std::tan(0.7853981633974483 / 2) + 2, 1e-9);
    EXPECT_NEAR(w.camera->getViewWidth(), 42, 1e-9);
}

// A worker adds entities while the drawing thread reads the extents and renders.
TEST(Scene, EntitiesAddedFromAnotherThread) {
    SceneWindow w(32, 32, 100, 50, 50);
    w.scene->setUseDisplayList(true);
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 0; i < 500; ++i) w.scene->addEntity(new GLLine(GLVector(0, 0, 0), GLVector(i, i, 0), 0));
        done = true;
    });
    double seen = 0;
    while (!done) {
        GLVector max;
        w.scene->getExtents().getMax(max);
        if (max.x != -DBL_MAX) {
            EXPECT_GE(max.x, seen);
            seen = max.x;
        }
        w.scene->render();
    }
    worker.join();
    GLVector max;
    w.scene->getExtents().getMax(max);
    EXPECT_EQ(max, GLVector(499, 499, 0));
    EXPECT_EQ(w.scene->getEntityCount(), 500u);
    // The list the last render recorded may hold all 500 or not; an entity added now makes it stale.
    w.scene->addEntity(new GLLine(GLVector(), GLVector(1, 1, 0), 0));
    EXPECT_FALSE(w.scene->isDisplayListValid());
}

}  // namespace
