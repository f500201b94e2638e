// Rendering a scene of 20,000 entities (10,000 lines and 10,000 triangles) at 256 x 256 pixels through the
// scene graph, against issuing the same vertices directly in immediate mode on the same context
// (BM_DirectImmediate: one glBegin/glEnd a primitive, one colour and normal a primitive). BM_SceneRender
// walks the entities every frame; BM_SceneDisplayList replays the scene's display list and is to beat the
// direct issue. The ratio to BM_DirectImmediate is the figure.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <memory>
#include <vector>

#include "GLLines.h"
#include "GLScene.h"
#include "GLSurfaces.h"
#include "ui/controls.h"

namespace {

constexpr int kEach = 10000;

struct Triangle {
    GLVector a, b, c;
};
struct Geometry {
    std::vector<std::pair<GLVector, GLVector>> lines;
    std::vector<Triangle> triangles;
};

// Short segments and small triangles scattered over 100 x 100 units by a fixed sequence.
const Geometry& geometry() {
    static Geometry g = [] {
        Geometry out;
        uint32_t state = 12345;
        auto next = [&] { return (state = state * 1664525u + 1013904223u) / 4294967296.0 * 100; };
        for (int i = 0; i < kEach; ++i) {
            GLVector p(next(), next(), 0);
            out.lines.push_back({p, p + GLVector(next() / 50, next() / 50, 0)});
            GLVector q(next(), next(), next() / 10);
            out.triangles.push_back({q, q + GLVector(1, 0, 0), q + GLVector(0, 1, 0)});
        }
        return out;
    }();
    return g;
}

struct Fixture {
    HWND window;
    GLScene scene;
    Fixture() {
        window = CreateWindowExW(0, WC_STATIC, u"", WS_POPUP | WS_VISIBLE, 0, 0, 256, 256, nullptr, nullptr, nullptr, nullptr);
        scene.addViewport(new GLViewportWin(window));
        auto* camera = new GLCamera;
        scene.addCamera(camera);
        camera->setPerspective(false);
        camera->setViewSize(100, 100);
        camera->setDistance(100);
        camera->setNearClip(1), camera->setFarClip(1000);
        camera->setTarget(GLVector(50, 50, 0));
        const float colour[4] = {0.8f, 0.5f, 0.2f, 1};
        scene.addMaterial(new GLMaterial(colour));
        for (const auto& [a, b] : geometry().lines) scene.addEntity(new GLLine(a, b, 0));
        for (const Triangle& t : geometry().triangles) scene.addEntity(new GLFace(t.a, t.b, t.c, 0));
        scene.setRenderMode(2);
    }
    ~Fixture() { DestroyWindow(window); }
};

Fixture& fixture() {
    static Fixture* f = new Fixture;
    return *f;
}

void BM_SceneRender(benchmark::State& state) {
    Fixture& f = fixture();
    f.scene.setUseDisplayList(false);
    for (auto _ : state) {
        f.scene.render();
        glFinish();
    }
}
BENCHMARK(BM_SceneRender)->Unit(benchmark::kMillisecond);

void BM_SceneDisplayList(benchmark::State& state) {
    Fixture& f = fixture();
    f.scene.setUseDisplayList(true);
    f.scene.setRenderMode(2);  // a fresh list
    f.scene.render();
    for (auto _ : state) {
        f.scene.render();
        glFinish();
    }
    f.scene.setUseDisplayList(false);
}
BENCHMARK(BM_SceneDisplayList)->Unit(benchmark::kMillisecond);

// The same passes as the scene's mode 2 (filled, then black edges), with the same vertices.
void BM_DirectImmediate(benchmark::State& state) {
    Fixture& f = fixture();
    const Geometry& g = geometry();
    auto walk = [&](bool colour) {
        for (const auto& [a, b] : g.lines) {
            glBegin(GL_LINES);
            if (colour) glColor4f(0.8f, 0.5f, 0.2f, 1);
            glVertex3d(a.x, a.y, a.z);
            glVertex3d(b.x, b.y, b.z);
            glEnd();
        }
        for (const Triangle& t : g.triangles) {
            glBegin(GL_TRIANGLES);
            if (colour) glColor4f(0.8f, 0.5f, 0.2f, 1);
            glNormal3d(0, 0, 1);
            glVertex3d(t.a.x, t.a.y, t.a.z);
            glVertex3d(t.b.x, t.b.y, t.b.z);
            glVertex3d(t.c.x, t.c.y, t.c.z);
            glEnd();
        }
    };
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glPushMatrix();
        f.scene.getCurrentCamera()->apply(f.scene.getCurrentViewport());
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        walk(true);
        glColor3i(0, 0, 0);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        walk(false);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glPopMatrix();
        glFlush();
        SwapBuffers(f.scene.getCurrentViewport()->getDC());
        glFinish();
    }
}
BENCHMARK(BM_DirectImmediate)->Unit(benchmark::kMillisecond);

}  // namespace
