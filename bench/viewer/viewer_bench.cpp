// The 3D viewer's reading: the command PvReoViewEx over a drawing of lines and 2D solids (half each; 2,500,
// 10,000 and 100,000 objects), Enter taking all of model space, the real viewer dialog of bin's PvReoViewEx.dll
// reading them through ReadNextObject on its loader thread into its two-layer scene and painting, the
// scripted user's `settle; cancel` waiting for the end of the reading and closing it. The peer,
// BM_SceneDirect, makes the same scene objects (a GLLine per line, a GLFace4 per solid), adds them to a
// GLScene on a window of the view's size (lines first, as the view draws its 2D layer before the 3D one)
// and draws them once. The figure is the ratio of BM_ViewerReading to BM_SceneDirect at the same size;
// the sizes show how each grows. The host runs
// in the benchmark's process; the viewer's settings live in a registry of their own (both layers shown).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_end.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbLine.h"
#include "DbSolid.h"
#include "DbSymbolTable.h"
#include "GLLines.h"
#include "GLMaterial.h"
#include "GLScene.h"
#include "GLSurfaces.h"
#include "HostScript.h"
#include "OvHost.h"
#include "OvView.h"
#include "ui/controls.h"
#include "ui/hooks.h"
#include "ui/script.h"
#include "ui/transcript.h"
#include "ui/user.h"
#include "win/registry.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

constexpr UINT kMsgLoaderView = WM_APP + 0x142;  // the loader thread's request to the view (OGLButton.h)
constexpr int kBatch = 10;                        // objects a ReadNextObject call reads

// Object i of `count`: a line (even i) or a solid (odd i) on a square grid centred on the origin, colour
// 1 to 7. The drawing's view, which the viewer starts with, shows the grid whole, centred as the viewer
// centres its scene; the peer's camera is fitted to the same objects.
constexpr double kGrid = 20.0;
int columns(int count) { return std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))))); }
GLVector corner(int i, int count) {
    const int n = columns(count);
    return GLVector(kGrid * (i % n - n / 2.0), kGrid * (i / n - n / 2.0), 0);
}
int32_t colour(int i) { return 1 + i % 7; }
bool isLine(int i) { return i % 2 == 0; }
// The solid's outline (its third and fourth points are stored the other way round).
void outline(int i, int count, GLVector p[4]) {
    const GLVector c = corner(i, count);
    p[0] = c, p[1] = c + GLVector(10, 0, 0), p[2] = c + GLVector(10, 10, 0), p[3] = c + GLVector(0, 10, 0);
}

OdGePoint3d point(const GLVector& v) { return OdGePoint3d(v.x, v.y, v.z); }

const fs::path& folder() {
    static const fs::path dir = fs::temp_directory_path() / ("orva-bench-viewer-" + std::to_string(::getpid()));
    return dir;
}

OdDbDatabase* host() {
    static OdDbDatabase* db = [] {
        fs::create_directories(folder());
        win::registrySetPath((folder() / "registry.db").string());
        // Both layers drawn (the 2D one, where the lines go, is off by default).
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Yldon\\PvReoViewEx\\SETTINGS", 0, nullptr, 0, KEY_WRITE,
                            nullptr, &key, nullptr) == ERROR_SUCCESS) {
            const int32_t on = 1;
            RegSetValueExW(key, u"2D", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&on), sizeof on);
            RegCloseKey(key);
        }
        ovhost::Options o;
        o.nologo = true;
        o.modules = {win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoViewEx.orx")};
        if (!ovhost::start(o)) return static_cast<OdDbDatabase*>(nullptr);
        orvabench::atEndOfRun([] {
            ovhost::stop();
            std::error_code ignored;
            fs::remove_all(folder(), ignored);
        });
        return oddbHostAppServices()->workingDatabase();
    }();
    return db;
}

// Model space holds `count` objects of the sequence (filled again only when the count changes).
void fill(OdDbDatabase* db, int count) {
    static int filled = -1;
    if (filled == count) return;
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
        OdDbObjectPtr object = it->objectId().openObject(OdDb::kForWrite);
        if (!object.isNull()) object->erase();
    }
    for (int i = 0; i < count; ++i) {
        OdDbEntityPtr entity;
        if (isLine(i)) {
            OdDbLinePtr line = OdDbLine::createObject();
            line->setStartPoint(point(corner(i, count)));
            line->setEndPoint(point(corner(i, count) + GLVector(15, 5, 0)));
            entity = line;
        } else {
            GLVector p[4];
            outline(i, count, p);
            OdDbSolidPtr solid = OdDbSolid::createObject();
            solid->setPointAt(0, point(p[0]));
            solid->setPointAt(1, point(p[1]));
            solid->setPointAt(2, point(p[3]));
            solid->setPointAt(3, point(p[2]));
            entity = solid;
        }
        entity->setDatabaseDefaults(db);
        entity->setColorIndex(static_cast<OdUInt16>(colour(i)));
        space->appendOdDbEntity(entity.get());
    }
    filled = count;
    OdDbViewTableRecordPtr view = OdDbViewTableRecord::createObject();
    view->setCenterPoint(OdGePoint2d(0, 0));
    view->setHeight(kGrid * columns(count) * 1.05);
    view->setWidth(kGrid * columns(count) * 1.05);
    view->setTarget(OdGePoint3d(0, 0, 0));
    view->setViewDirection(OdGeVector3d(0, 0, 1));
    ovedSetCurrentView(view.get(), nullptr);
}

// What the view saw of the loader thread: its last request's batch count and the view's size.
LPARAM g_calls = 0;
RECT g_viewRect{0, 0, 596, 476};
LRESULT watchLoader(int code, WPARAM wParam, LPARAM lParam) {
    auto* m = reinterpret_cast<MSG*>(lParam);
    if (code == HC_ACTION && m && m->message == kMsgLoaderView) {
        g_calls = std::max(g_calls, m->lParam);
        GetClientRect(m->hwnd, &g_viewRect);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The UI log (each dialog's lines, on stderr) goes to a file of the folder while the benchmark runs;
// after a failure its end is shown.
class UiLogAside {
public:
    UiLogAside() : path((folder() / "ui.log").string()) {
        std::fflush(stderr);
        saved = ::dup(STDERR_FILENO);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) ::dup2(fd, STDERR_FILENO), ::close(fd);
    }
    ~UiLogAside() {
        std::fflush(stderr);
        if (saved >= 0) ::dup2(saved, STDERR_FILENO), ::close(saved);
        if (!failed) return;
        std::ifstream in(path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        for (size_t i = lines.size() > 30 ? lines.size() - 30 : 0; i < lines.size(); ++i)
            std::fprintf(stderr, "%s\n", lines[i].c_str());
    }
    UiLogAside(const UiLogAside&) = delete;
    UiLogAside& operator=(const UiLogAside&) = delete;
    bool failed = false;

private:
    std::string path;
    int saved = -1;
};

void BM_ViewerReading(benchmark::State& state) {
    OdDbDatabase* db = host();
    if (!db) {
        state.SkipWithError("the host did not start with PvReoViewEx.orx");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    fill(db, count);
    HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, watchLoader, nullptr, 0);
    UiLogAside log;
    for (auto _ : state) {
        state.PauseTiming();
        g_calls = 0;
        ui::transcript::clear();
        ui::script::clear();
        ui::script::load(u"settle; cancel");
        ovhost::scriptClear();
        ovhost::scriptAppend(u"\n");  // Enter: what model space shows
        state.ResumeTiming();
        const bool ran = ovhost::runCommand(u"PvReoViewEx");
        state.PauseTiming();
        // Every batch and the last, empty call: the whole list went through ReadNextObject.
        if (!ran || g_calls != (count + kBatch - 1) / kBatch + 1 || ui::script::errorCount() != 0) {
            log.failed = true;
            state.SkipWithError("the viewer did not read every object");
            break;
        }
        state.ResumeTiming();
    }
    UnhookWindowsHookEx(hook);
    state.SetItemsProcessed(state.iterations() * count);
    state.SetLabel("peer BM_SceneDirect");
}
BENCHMARK(BM_ViewerReading)->Unit(benchmark::kMillisecond)->Arg(2500)->Arg(10000)->Arg(100000);

// The same objects straight into a scene lit and drawn as the view draws (mode 3, no display lists).
void BM_SceneDirect(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int width = g_viewRect.right - g_viewRect.left, height = g_viewRect.bottom - g_viewRect.top;
    for (auto _ : state) {
        HWND window = CreateWindowExW(0, WC_STATIC, u"", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr,
                                      nullptr, nullptr);
        {
            GLScene scene;
            scene.getMatLib().loadFromResource();
            scene.addViewport(new GLViewportWin(window));
            auto* camera = new GLCamera;
            scene.addCamera(camera);
            auto* light = new GLOmniLight(0);
            light->setFixedInScene(false);
            light->setDirectional(true);
            light->setPosition(GLVector(1, 1, 5));
            scene.addLight(light);
            scene.setRenderMode(3);
            // The lines first, then the faces: the order the view draws its 2D and 3D layers in.
            for (int i = 0; i < count; i += 2)
                scene.addEntity(new GLLine(corner(i, count), corner(i, count) + GLVector(15, 5, 0), colour(i)));
            for (int i = 1; i < count; i += 2) {
                GLVector p[4];
                outline(i, count, p);
                GLVector normal = (p[2] - p[1]).cross(p[0] - p[1]);
                normal.normalize();
                auto* face = new GLFace4(p[0], p[1], p[2], p[3], normal, colour(i));
                face->setEdgeVisibility(15);
                scene.addEntity(face);
            }
            const double factor = 1.0;
            scene.fitToExtents(&factor);
            scene.adjustClipping();
            scene.getCurrentViewport()->makeCurrent();
            scene.render();
            glFinish();
        }
        DestroyWindow(window);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SceneDirect)->Unit(benchmark::kMillisecond)->Arg(2500)->Arg(10000)->Arg(100000);

}  // namespace
