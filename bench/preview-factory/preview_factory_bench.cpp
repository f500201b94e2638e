// 50,000 triangles of a formwork element through newGLObj1 into a registered preview, against adding the
// same faces to a scene directly. The figure is the ratio of BM_FacesThroughFactory to BM_FacesDirect;
// that of the edit dialogs' newGLObj (into the vertex preview being filled) is the ratio of
// BM_EditFacesThroughFactory to BM_FacesDirect.
#include <benchmark/benchmark.h>

#include <vector>

#include "COpenGLBtn.h"
#include "EditPreviews.h"
#include "GLLines.h"
#include "GLScene.h"
#include "GLSurfaces.h"
#include "GlObjectFactory.h"
#include "InsertExports.h"
#include "ui/afx.h"

namespace {

constexpr int kFaces = 50000;

struct Corners {
    double a[3], b[3], c[3];
};

// Built on the first call and then shared, so the three benchmarks feed identical coordinates and
// their times can be divided by each other.
const std::vector<Corners>& faces()
{
    static const std::vector<Corners> all = [] {
        std::vector<Corners> out(kFaces);
        for (int i = 0; i < kFaces; ++i) {
            // The integer division makes rows of 250, so 50,000 faces fill 200 rows: i = 251 gives
            // x = 1, y = 1 and the corners (1,1), (2,1), (1,2).
            const double x = i % 250, y = i / 250;
            out[i] = {{x, y, 0}, {x + 1, y, 0}, {x, y + 1, 0}};
        }
        return out;
    }();
    return all;
}

void BM_FacesThroughFactory(benchmark::State& state)
{
    // Neither window has WS_VISIBLE, so the bench shows nothing on screen.
    HWND parent = CreateWindowExW(0, u"Static", u"bench", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    COpenGLBtn view(false, false);
    view.SubclassWindow(CreateWindowExW(0, u"Button", u"", WS_CHILD, 0, 0, 200, 150, parent, nullptr, nullptr, nullptr));
    for (auto _ : state) {
        // The view is registered before the first object and taken out after the last, inside the
        // timed part, so the figure includes both registrations.
        RegisterPreview(PreviewSlot::LayingPage, &view, nullptr);
        newGLObj1(-1, u"Element", 3, 0);
        for (const Corners& f : faces()) newGLObj1(2, f.a, f.b, f.c, 1, 7);
        RegisterPreview(PreviewSlot::LayingPage, nullptr, nullptr);
        // Emptying the scene is left out of the time, and keeps faces from piling up over the
        // iterations.
        state.PauseTiming();
        if (GLScene* scene = view.getScene()) scene->deleteAllEntities();
        state.ResumeTiming();
    }
    state.counters["scene"] = view.getScene() ? 1 : 0;
    // The view is a local, so it lets go of the button first; destroying the parent then destroys
    // the button as its child.
    view.UnsubclassWindow();
    DestroyWindow(parent);
}

void BM_FacesDirect(benchmark::State& state)
{
    GLScene scene;
    for (auto _ : state) {
        // The same -1 that opens the factory runs, so both sides add one name and then the faces.
        scene.addEntity(new GLName(-1));
        for (const Corners& f : faces()) {
            auto* face = new GLFace(GLVector(f.a[0], f.a[1], f.a[2]), GLVector(f.b[0], f.b[1], f.b[2]),
                                    GLVector(f.c[0], f.c[1], f.c[2]), 1);
            // The 1 above and this 7 match the last two arguments of the factory calls.
            face->setEdgeVisibility(7);
            scene.addEntity(face);
        }
        state.PauseTiming();
        scene.deleteAllEntities();
        state.ResumeTiming();
    }
}

void BM_EditFacesThroughFactory(benchmark::State& state)
{
    HWND parent = CreateWindowExW(0, u"Static", u"bench", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    CChangeVertexGL view;
    view.SubclassWindow(CreateWindowExW(0, u"Button", u"", WS_CHILD, 0, 0, 200, 150, parent, nullptr, nullptr, nullptr));
    for (auto _ : state) {
        // A global takes the place of registration here: it must point at the view before the
        // first call, and is cleared before the local view goes away.
        currentVertexPreview = &view;
        AddPreviewObjects(-1, static_cast<void*>(nullptr), 3, 0);
        for (const Corners& f : faces()) AddPreviewObjects(2, f.a, f.b, f.c, 1, 7);
        currentVertexPreview = nullptr;
        state.PauseTiming();
        if (GLScene* scene = view.getScene()) scene->deleteAllEntities();
        state.ResumeTiming();
    }
    view.UnsubclassWindow();
    DestroyWindow(parent);
}

}  // namespace

// All three report milliseconds, so the ratios can be read straight from the output.
BENCHMARK(BM_EditFacesThroughFactory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FacesThroughFactory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FacesDirect)->Unit(benchmark::kMillisecond);
