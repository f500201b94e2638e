// The viewer dialog from bin's PvReoViewEx.dll, as the viewer command opens it, over a bridge double in a
// test folder: the loader thread's batches and repaints, the placeholder of an empty reading, the close in
// two passes while the thread reads, the settings the close stores, the camera sent back to the drawing,
// the wheel over any control and the density command during a reading.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "GlRequests.h"
#include "ui/hooks.h"
#include "ui/script.h"
#include "ui/user.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"

namespace {

constexpr UINT kMsgLoaderView = WM_APP + 0x142;  // the loader thread's request to the view (OGLButton.h)
const char16_t* kSettings = u"Software\\Yldon\\PvReoViewEx\\SETTINGS";

template <class Fn>
Fn proc(HMODULE m, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(m, name)));
}

HMODULE load(const std::string& path) { return LoadLibraryW(win::utf8ToUtf16(path).c_str()); }

// The loader thread's view requests as the UI thread takes them: (what, batches so far).
std::vector<std::pair<WPARAM, LPARAM>> g_viewRequests;
LRESULT recordRequests(int code, WPARAM wParam, LPARAM lParam) {
    auto* m = reinterpret_cast<MSG*>(lParam);
    if (code == HC_ACTION && m && m->message == kMsgLoaderView) g_viewRequests.emplace_back(m->wParam, m->lParam);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

class ViewerDialog : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        bridge = load(std::string(VIEWER_MODS) + "/PvReoViewEx.orx");
        ASSERT_NE(bridge, nullptr) << win::moduleLoadError();
        viewer = load(std::string(ORVA_BIN_DIR) + "/PvReoViewEx.dll");
        ASSERT_NE(viewer, nullptr) << win::moduleLoadError();
    }
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("orva-viewer-dialog-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        win::registrySetPath((dir / "registry.db").string());
        // A snapshot paints the dialog, and the view's first paint starts the reading.
        setenv("ORVA_UI_SNAPSHOTS", dir.c_str(), 1);
        ui::script::clear();
        g_viewRequests.clear();
        hook = SetWindowsHookExW(WH_GETMESSAGE, recordRequests, nullptr, 0);
    }
    void TearDown() override {
        UnhookWindowsHookEx(hook);
        ui::script::clear();
        win::registrySetPath((std::filesystem::temp_directory_path() / "orva-viewer-dialog-closed.db").string());
        std::filesystem::remove_all(dir);
        std::filesystem::remove(std::filesystem::temp_directory_path() / "orva-viewer-dialog-closed.db");
    }
    // The viewer over `objects` lines of the double (each read `delay` ms), driven by the script.
    void run(int objects, const char16_t* script, ViewCameraRecord* record = nullptr, int delay = 0) {
        proc<void (*)(int, int)>(bridge, "DoubleReset")(objects, delay);
        ASSERT_TRUE(ui::script::load(script));
        proc<void (*)(ViewCameraRecord*)>(viewer, "TZViewExDialog")(record);
        EXPECT_EQ(ui::script::errorCount(), 0u) << log();
    }
    static std::string log() {
        std::string all;
        for (const std::string& line : ui::script::log()) all += line + "\n";
        return all;
    }
    static bool ended() { return log().find("dialog 109: ended: ") != std::string::npos; }
    int calls() { return proc<int (*)()>(bridge, "DoubleCalls")(); }
    int terminates() { return proc<int (*)()>(bridge, "DoubleTerminates")(); }
    void putNumber(const char16_t* name, int32_t v) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kSettings, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
        RegCloseKey(key);
    }
    // -1 when missing.
    int64_t number(const char16_t* name) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettings, 0, KEY_READ, &key) != ERROR_SUCCESS) return -1;
        int32_t v = 0;
        DWORD size = sizeof v, type = 0;
        const bool found = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&v), &size) == ERROR_SUCCESS;
        RegCloseKey(key);
        return found ? v : -1;
    }
    const ViewCameraRecord& camera() { return *proc<const ViewCameraRecord* (*)()>(bridge, "DoubleCamera")(); }

    static inline HMODULE bridge = nullptr, viewer = nullptr;
    std::filesystem::path dir;
    HHOOK hook = nullptr;
};

TEST_F(ViewerDialog, ReadsEveryBatchAndRepaintsAfterEveryFiftiethAndTheLast) {
    run(1200, u"settle; cancel");
    EXPECT_EQ(calls(), 121);
    ASSERT_EQ(g_viewRequests.size(), 3u);
    const LPARAM batches[] = {50, 100, 121};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(g_viewRequests[i].second, batches[i]);
        EXPECT_EQ(g_viewRequests[i].first, 2u) << "clipping and centring, no placeholder";
    }
    EXPECT_EQ(terminates(), 0) << "a finished reading was ended by the bridge itself";
    EXPECT_TRUE(ended()) << log();
    EXPECT_EQ(proc<int (*)()>(bridge, "DoubleDensity")(), 4) << "the default density";
    EXPECT_EQ(number(u"DENSITY"), 4) << "the close stores the settings";
    EXPECT_EQ(number(u"DRVTYPE"), 3);
}

TEST_F(ViewerDialog, NothingToReadShowsThePlaceholderFitted) {
    run(0, u"settle; cancel");
    EXPECT_EQ(calls(), 1);
    ASSERT_EQ(g_viewRequests.size(), 1u);
    EXPECT_EQ(g_viewRequests[0].first, 3u) << "placeholder fitted, then clipped and centred";
    EXPECT_EQ(g_viewRequests[0].second, 1);
}

TEST_F(ViewerDialog, CloseDuringTheReadingStopsTheThreadFirst) {
    // 5,000 objects at 5 ms a batch: the close comes long before the end.
    run(5000, u"snapshot viewer_reading; cancel; settle", nullptr, 5);
    EXPECT_TRUE(ended()) << log();
    EXPECT_LT(calls(), 500);
    EXPECT_EQ(terminates(), 1) << "the stopped reading is ended by the viewer";
    EXPECT_EQ(number(u"DENSITY"), 4) << "the second pass stores the settings";
}

TEST_F(ViewerDialog, StoredSettingsComeBackAsTheDialogKeepsThem) {
    struct Case {
        const char* what;
        int32_t readFromAcad, backColor, degradation;
        int64_t storedBackColor, storedDegradation;
    } cases[] = {
        {"own background kept", 0, 0x123456, 0, 0x123456, 0},
        {"drawing's background not stored", 1, 0x123456, 5, 0x123456, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        putNumber(u"READFROMACAD", c.readFromAcad);
        putNumber(u"BACKCOLOR", c.backColor);
        putNumber(u"DEGRADATION", c.degradation);
        run(0, u"settle; cancel");
        EXPECT_EQ(number(u"BACKCOLOR"), c.storedBackColor);
        EXPECT_EQ(number(u"DEGRADATION"), c.storedDegradation);
        EXPECT_EQ(number(u"READFROMACAD"), c.readFromAcad);
        ui::script::clear();
    }
}

TEST_F(ViewerDialog, ThePerspectiveCameraOfTheDrawingGoesBackToIt) {
    ViewCameraRecord r{};
    r.perspective = 1;
    r.lensLength = 50;
    r.height = 20, r.width = 30;
    r.target[0] = 1, r.target[1] = 2, r.target[2] = 3;
    r.viewDirection[2] = 10;
    r.xAxis[0] = 1, r.yAxis[1] = 1, r.zAxis[2] = 1;
    run(20, u"settle; click 1011; cancel", &r);
    ASSERT_EQ(proc<int (*)()>(bridge, "DoubleCameras")(), 1);
    const ViewCameraRecord& back = camera();
    EXPECT_EQ(back.perspective, 1);
    EXPECT_NEAR(back.lensLength, 50.0, 1e-4) << "fov 2 atan(18 / 50) = 0.6911 and back";
    EXPECT_DOUBLE_EQ(back.height, 20.0);
    EXPECT_DOUBLE_EQ(back.width, 20.0) << "the smaller of height and width for both";
    EXPECT_NEAR(std::hypot(back.viewDirection[0], back.viewDirection[1], back.viewDirection[2]), 10.0, 1e-9);
}

TEST_F(ViewerDialog, TheWheelOverAnyControlZoomsTheView) {
    ViewCameraRecord r{};
    r.height = 20, r.width = 20;
    r.xAxis[0] = 1, r.yAxis[1] = 1, r.zAxis[2] = 1;
    r.lensLength = 50;
    run(20, u"settle; wheel 1002 120; click 1011; cancel", &r);
    ASSERT_EQ(proc<int (*)()>(bridge, "DoubleCameras")(), 1);
    // A notch forward: the parallel view shrinks by 60 / screen height.
    const double expected = 20.0 * (1.0 - 60.0 / GetSystemMetrics(SM_CYSCREEN));
    EXPECT_NEAR(camera().height, expected, 1e-9);
    EXPECT_NEAR(camera().width, expected, 1e-9);
}

TEST_F(ViewerDialog, ADensityCommandDuringTheReadingStopsItAndReadsAgain) {
    // Fine density (40010) while 3,000 objects are read at 2 ms a batch: the running thread is stopped and
    // waited for, the dialog stays open, and the new thread reads everything again at density 8.
    run(3000, u"snapshot viewer_reading; menu 40010; rclick 1001; settle; cancel", nullptr, 2);
    EXPECT_TRUE(ended()) << log();
    EXPECT_EQ(terminates(), 1) << "only the stopped reading is ended by the viewer";
    EXPECT_EQ(proc<int (*)()>(bridge, "DoubleDensity")(), 8);
    ASSERT_FALSE(g_viewRequests.empty());
    EXPECT_EQ(g_viewRequests.back().second, 301) << "the second reading from the first object to the end";
    EXPECT_EQ(number(u"DENSITY"), 8);
}

}  // namespace
