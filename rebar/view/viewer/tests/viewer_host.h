// The viewer command through the host in the test's process: the bridge of the module folder with the real
// faceting plug-in and the real 3D viewer beside it. The scripted user answers the viewer's dialog; a message
// hook sees what the dialog's thread takes from its queue: the loader thread's requests to the view (each
// tells how many batches were read so far) and the loader's first message, before which a test may change
// the drawing.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbLine.h"
#include "HostScript.h"
#include "OvHost.h"
#include "ProcAddress.h"
#include "sds.h"
#include "ui/hooks.h"
#include "ui/script.h"
#include "ui/user.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"

namespace viewer_host {

constexpr UINT kMsgLoaderView = WM_APP + 0x142;  // the loader thread's request to the view (OGLButton.h)
constexpr WPARAM kStartReading = 2;             // the loader's first message to the dialog (TZViewDlg.h)

struct Seen {
    std::vector<std::pair<WPARAM, LPARAM>> viewRequests;  // (what, batches so far)
    std::vector<int16_t> echoes;                           // CMDECHO at each request
    std::function<void()> beforeReading;                   // run once, before the first batch
};

inline Seen& seen() {
    static Seen s;
    return s;
}

inline int16_t echoNow() {
    sds_resbuf rb{};
    return sds_getvar(u"CMDECHO", &rb) == RTNORM ? rb.resval.rint : -1;
}

inline LRESULT watchDialog(int code, WPARAM wParam, LPARAM lParam) {
    auto* m = reinterpret_cast<MSG*>(lParam);
    if (code == HC_ACTION && m) {
        if (m->message == kMsgLoaderView) {
            seen().viewRequests.emplace_back(m->wParam, m->lParam);
            seen().echoes.push_back(echoNow());
        } else if (m->message == WM_USER && m->wParam == kStartReading && seen().beforeReading) {
            auto call = std::move(seen().beforeReading);
            seen().beforeReading = nullptr;
            call();
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

class ViewerHost : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("orva-viewer-host-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        win::registrySetPath((dir / "registry.db").string());
        // A snapshot paints the dialog, and the view's first paint starts the reading.
        setenv("ORVA_UI_SNAPSHOTS", dir.c_str(), 1);
        ovhost::scriptClear();
        ui::script::clear();
        seen() = Seen{};
        ovhost::Options o;
        o.nologo = true;
        o.modules = {win::utf8ToUtf16(bridgeFile())};
        ASSERT_TRUE(ovhost::start(o)) << win::utf16ToUtf8(ovhost::lastFailure());
        bridge = GetModuleHandleW(u"PvReoViewEx.orx");
        ASSERT_NE(bridge, nullptr);
        db = oddbHostAppServices()->workingDatabase();
        ASSERT_NE(db, nullptr);
        hook = SetWindowsHookExW(WH_GETMESSAGE, watchDialog, nullptr, 0);
    }
    void TearDown() override {
        UnhookWindowsHookEx(hook);
        ovhost::stop();
        ovhost::scriptClear();
        ui::script::clear();
        seen() = Seen{};
        win::registrySetPath((std::filesystem::temp_directory_path() / "orva-viewer-host-closed.db").string());
        std::filesystem::remove_all(dir);
        std::filesystem::remove(std::filesystem::temp_directory_path() / "orva-viewer-host-closed.db");
    }
    // The bridge the host loads: the module folder's, with the faceting plug-in and the viewer beside it.
    virtual std::string bridgeFile() const { return std::string(ORVA_BIN_DIR) + "/PvReoViewEx.orx"; }
    // `n` lines ten units long, one a unit above the other, from y = `first`.
    void addLines(int n, OdDbObjectId onLayer = OdDbObjectId(), bool invisible = false, int first = 0) {
        OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
        for (int i = first; i < first + n; ++i) {
            OdDbLinePtr line = OdDbLine::createObject();
            line->setDatabaseDefaults(db);
            line->setStartPoint(OdGePoint3d(0, i, 0));
            line->setEndPoint(OdGePoint3d(10, i, 0));
            if (!onLayer.isNull()) line->setLayer(onLayer);
            if (invisible) line->setVisibility(OdDb::kInvisible);
            space->appendOdDbEntity(line.get());
        }
    }
    // The command with the host's input `input` and the viewer's dialog answered by `dialog`.
    bool run(const char16_t* input, const char16_t* dialog) {
        EXPECT_TRUE(ui::script::load(dialog));
        ovhost::scriptAppend(input, u"test");
        const bool ran = ovhost::runCommand(u"PvReoViewEx");
        EXPECT_EQ(ui::script::errorCount(), 0u) << log();
        return ran;
    }
    static std::string log() {
        std::string all;
        for (const std::string& line : ui::script::log()) all += line + "\n";
        return all;
    }
    static bool viewerShown() { return log().find("dialog 109: ended: ") != std::string::npos; }
    // The batches the loader had read when it last asked the view to show them (-1: it never asked).
    static LPARAM batchesRead() { return seen().viewRequests.empty() ? -1 : seen().viewRequests.back().second; }
    static bool viewerLoaded() { return GetModuleHandleW(u"PvReoViewEx.dll") != nullptr; }
    template <typename F>
    F bridgeFn(const char* name) const { return GetProcAs<F>(bridge, name); }

    std::filesystem::path dir;
    HMODULE bridge = nullptr;
    OdDbDatabase* db = nullptr;
    HHOOK hook = nullptr;
};

}  // namespace viewer_host
