// Scenes drawn and read back as pictures, against golden pictures kept beside the tests (golden.h).
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "GLLines.h"
#include "GLPolygon.h"
#include "GLSurfaces.h"
#include "golden.h"
#include "scene_window.h"

namespace fs = std::filesystem;

namespace {

void addMaterial(GLScene& scene, float r, float g, float b) {
    const float c[4] = {r, g, b, 1};
    scene.addMaterial(new GLMaterial(c));
}

// A cube's six faces from (0, 0, 0) to (s, s, s), counter-clockwise seen from outside.
void addCube(GLScene& scene, double s, int32_t material) {
    const GLVector p[8] = {{0, 0, 0}, {s, 0, 0}, {s, s, 0}, {0, s, 0}, {0, 0, s}, {s, 0, s}, {s, s, s}, {0, s, s}};
    const int f[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}};
    for (const auto& q : f) scene.addEntity(new GLFace4(p[q[0]], p[q[1]], p[q[2]], p[q[3]], material));
}

void lookFromCorner(SceneWindow& w) {
    GLVector z(1, -1, 1), x(1, 1, 0);
    z.normalize(), x.normalize();
    GLVector y = z.cross(x);
    w.camera->setFromAxes(x, y, z);
    const double factor = 1.0;
    w.scene->fitToExtents(&factor);
    w.scene->adjustClipping();
}

TEST(Pictures, ShadedFacesWithALight) {
    SceneWindow w(96, 96);
    addMaterial(*w.scene, 0.9f, 0.6f, 0.2f);
    addMaterial(*w.scene, 0.3f, 0.6f, 0.9f);
    w.viewport->setClearColor(0.1f, 0.1f, 0.1f, 1);
    auto* light = new GLOmniLight(0);
    light->setPosition(GLVector(30, -60, 40));
    w.scene->addLight(light);
    addCube(*w.scene, 4, 0);
    // A curved sheet of 4 x 6 vertices beside the cube.
    GLVector v[24], n[24];
    for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 6; ++k) {
            const double a = k * 0.4;
            v[j * 6 + k].set(6 + 3 * std::cos(a), 2 * j - 2, 3 * std::sin(a));
            n[j * 6 + k].set(std::cos(a), 0, std::sin(a));
        }
    w.scene->addEntity(new GLMesh(4, 6, v, n, nullptr, 1));
    w.camera->setPerspective(true);
    lookFromCorner(w);
    w.scene->setRenderMode(3);
    w.scene->render();
    expectLikeGolden(w.hwnd, "shaded");
}

TEST(Pictures, HiddenLines) {
    SceneWindow w(96, 96);
    addMaterial(*w.scene, 1, 1, 0);
    w.viewport->setClearColor(0, 0, 0.3f, 1);
    addCube(*w.scene, 4, 0);
    lookFromCorner(w);
    w.scene->setRenderMode(1);
    w.scene->render();
    expectLikeGolden(w.hwnd, "hidden-lines");
    // The three edges behind the cube are hidden: fewer lit pixels than in wireframe.
    auto lit = [&] {
        size_t n = 0;
        for (uint32_t p : gl::windowPixels(w.hwnd)) n += (p & 0xFFFF00) == 0xFFFF00;
        return n;
    };
    const size_t hidden = lit();
    w.scene->setRenderMode(0);
    w.scene->render();
    EXPECT_GT(lit(), hidden + 20);
}

TEST(Pictures, SymbolsKeepTheirScreenSizeAfterAZoom) {
    SceneWindow w(96, 96, 10, 5, 5);
    addMaterial(*w.scene, 1, 0, 0);
    addMaterial(*w.scene, 0, 1, 0);
    addMaterial(*w.scene, 1, 1, 0);
    w.viewport->setClearColor(0, 0, 0, 1);
    const double arrowSize = 24, markerSize = 12, angle = 0;
    w.scene->addEntity(new GLArrow(GLVector(5, 5, 0), 0, arrowSize, GLXAxis, GLYAxis, GLZAxis, angle, true));
    w.scene->addEntity(new GLSelectPoint(GLVector(2, 8, 0), 1, markerSize, 3, GLXAxis, GLYAxis, GLZAxis));
    w.scene->addEntity(new GLSelectPoint(GLVector(8, 8, 0), 1, markerSize, 0, GLXAxis, GLYAxis, GLZAxis));
    w.scene->addEntity(new GLLine(GLVector(0, 2, 0), GLVector(10, 2, 0), 2));
    auto count = [&](uint32_t colour) {
        size_t n = 0;
        for (uint32_t p : gl::windowPixels(w.hwnd)) n += p == colour;
        return n;
    };
    w.scene->render();
    expectLikeGolden(w.hwnd, "symbols");
    const size_t arrow = count(0xFF0000), markers = count(0x00FF00), line = count(0xFFFF00);
    w.camera->zoom(96, 96);  // the view grows by twice its size
    EXPECT_DOUBLE_EQ(w.camera->getViewWidth(), 30);
    w.scene->render();
    expectLikeGolden(w.hwnd, "symbols-zoomed");
    EXPECT_NEAR(double(count(0xFF0000)), double(arrow), arrow * 0.1);
    EXPECT_NEAR(double(count(0x00FF00)), double(markers), markers * 0.1);
    EXPECT_LT(count(0xFFFF00), line * 0.6);  // the line shrinks with the view
}

// A teapot seen from above in every render mode: its box is inked (the body's disc, the spout towards +x,
// the handle towards -x), nothing outside it; lit, its curved surface shows more than one shade.
TEST(Pictures, TeapotsInkTheirBoxInEveryMode) {
    struct Case {
        int32_t mode;
        bool filled;  // the body's inside is inked, not only its edges
    } cases[] = {{0, false}, {1, false}, {2, true}, {3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        SceneWindow w(100, 100);  // 10 pixels a unit, the plan from (0, 0) to (10, 10)
        addMaterial(*w.scene, 0.9f, 0.6f, 0.2f);
        addMaterial(*w.scene, 0.3f, 0.3f, 0.3f);
        w.viewport->setClearColor(0, 0, 0, 1);
        auto* light = new GLOmniLight(0);
        light->setPosition(GLVector(20, -10, 40));
        w.scene->addLight(light);
        w.scene->addEntity(new GLTeaPot(GLVector(5, 5, 0), 3.0, 0, 1));
        w.scene->setRenderMode(c.mode);
        w.scene->render();
        int width = 0, height = 0;
        const std::vector<uint32_t> px = gl::windowPixels(w.hwnd, &width, &height);
        ASSERT_EQ(width, 100);
        auto at = [&](double x, double y) { return px[size_t(height - 1 - int(y * 10)) * width + size_t(x * 10)] & 0xffffff; };
        size_t inside = 0, outside = 0;
        std::set<uint32_t> shades;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uint32_t colour = px[size_t(y) * width + x] & 0xffffff;
                if (!colour) continue;
                const bool inBox = x >= 19 && x <= 81 && y >= 19 && y <= 81;
                ++(inBox ? inside : outside);
                shades.insert(colour);
            }
        EXPECT_EQ(outside, 0u);
        EXPECT_GT(inside, c.filled ? 1500u : 150u);
        if (c.filled) {
            EXPECT_NE(at(5, 5), 0u) << "the lid";
            EXPECT_NE(at(5 + 0.85 * 3, 5), 0u) << "the spout";
            EXPECT_NE(at(5 - 0.9 * 3, 5), 0u) << "the handle";
            EXPECT_EQ(at(5 + 0.85 * 3, 5 + 0.5 * 3), 0u) << "beside the spout";
        }
        if (c.mode == 3) {
            EXPECT_GT(shades.size(), 10u) << "the normals shade the curved surface";
        }
        std::string error;
        EXPECT_TRUE(gl::writeWindowPng(w.hwnd, (fs::path(SCENE_PICTURES) / ("teapot-mode" + std::to_string(c.mode) + ".png")).string(), &error)) << error;
    }
    // Seen from a corner, for a person to look at: the lid up, the spout rising.
    SceneWindow w(120, 120);
    addMaterial(*w.scene, 0.9f, 0.6f, 0.2f);
    w.viewport->setClearColor(0.1f, 0.1f, 0.1f, 1);
    auto* light = new GLOmniLight(0);
    light->setPosition(GLVector(30, -60, 40));
    w.scene->addLight(light);
    w.scene->addEntity(new GLTeaPot(GLVector(0, 0, 0), 3.0, 0, 0));
    w.camera->setPerspective(true);
    lookFromCorner(w);
    w.scene->setRenderMode(3);
    w.scene->render();
    std::string error;
    EXPECT_TRUE(gl::writeWindowPng(w.hwnd, (fs::path(SCENE_PICTURES) / "teapot-side.png").string(), &error)) << error;
}

}  // namespace
