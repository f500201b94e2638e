// The laying sheets in the test's own process: every module they call loaded by full path first (the bar
// dialog tests' plug-in with its laying callbacks, the catalogue tests' base plug-in in millimetres and
// text database, the real PvReoCommon.dll over the UI kit tests' layer manager), a registry file of the
// suite's own and the library's resources as the module's.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "CKladeniBmData.h"
#include "CKladeniData.h"
#include "InsertApp.h"
#include "InsertExports.h"
#include "ProcAddress.h"
#include "TzRegistry.h"
#include "ui/script.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/env.h"
#include "win/registry.h"
#include "win/text.h"

namespace laying_tests {

namespace fs = std::filesystem;

// Takes a UTF-8 path and converts it for the wide call. A failed load gives null, which the suite
// set-up turns into an assertion.
inline HMODULE loadBy(const std::string& path) { return LoadLibraryW(win::utf8ToUtf16(path).c_str()); }

// What a dialog showed: texts, check, enabled and visible states of the controls asked for.
struct Seen {
    // An id whose control was not found gets no entry in these maps, so indexing with it reads an
    // empty text or false, the same as an empty or unchecked control.
    std::map<int, std::u16string> text;
    std::map<int, bool> checked, enabled, visible;
    std::vector<std::u16string> tabs;
    // Stays -1 until lookAtTabs has run; a tab control without a selection also answers -1.
    int tab = -1;
    std::u16string caption;
};

// Must run while the dialog still exists. Looking again into the same record overwrites the ids
// asked for and keeps the others.
inline void lookAt(HWND dialog, std::initializer_list<int> ids, Seen& seen)
{
    for (int id : ids) {
        HWND control = ::GetDlgItem(dialog, id);
        if (!control) continue;
        // Room for 255 characters and the terminator; a longer text comes back cut.
        char16_t buffer[256] = {};
        ::GetWindowTextW(control, buffer, 256);
        seen.text[id] = buffer;
        seen.checked[id] = ::SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
        seen.enabled[id] = ::IsWindowEnabled(control) != FALSE;
        // Reads the control's own style bit, because IsWindowVisible also asks the parents and
        // would answer false for every control of a dialog not yet shown.
        seen.visible[id] = (::GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0;
    }
}

// Names are appended, so each look at the tabs needs a fresh record; the selected index is
// overwritten.
inline void lookAtTabs(HWND tabs, Seen& seen)
{
    const int count = int(::SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char16_t buffer[100] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = buffer;
        item.cchTextMax = 100;
        ::SendMessageW(tabs, TCM_GETITEMW, WPARAM(i), LPARAM(&item));
        seen.tabs.push_back(buffer);
    }
    seen.tab = int(::SendMessageW(tabs, TCM_GETCURSEL, 0, 0));
}

// The modules, window and folder are made once and shared by the suite's tests, while SetUp puts
// the plug-in's settings, the script, the message box log and the stored keys back before each
// test. Settings changed elsewhere carry over to the next test.
class LayingFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The process id keeps test processes running at the same time out of each other's
        // registry file.
        dir = fs::temp_directory_path() / ("insert_ui_laying_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // Comes before the first load, so registry access from a module's start-up already goes to
        // this file.
        win::registrySetPath((dir / "registry.db").string());
        ASSERT_NE(loadBy(std::string(CATALOGUE_TEST_MODS) + "/base/PvReoBase.orx"), nullptr);
        odbc = loadBy(std::string(CATALOGUE_TEST_MODS) + "/odbc/PvReoODBC.dll");
        ASSERT_NE(odbc, nullptr);
        plugin = loadBy(std::string(BAR_UI_MODS) + "/plugin/PvReoBar.orx");
        ASSERT_NE(plugin, nullptr) << win::moduleLoadError();
        ASSERT_NE(loadBy(std::string(UIKIT_MODS) + "/layer/PvReoLayerManager.orx"), nullptr);
        ASSERT_NE(loadBy(std::string(BAR_UI_MODS) + "/host/PvReoSetView.dll"), nullptr);
        ASSERT_NE(loadBy(std::string(ORVA_BIN_DIR) + "/PvReoCommon.dll"), nullptr) << win::moduleLoadError();
        HMODULE resources = loadBy(std::string(ORVA_BIN_DIR) + "/PvReoInsert.tzr");
        ASSERT_NE(resources, nullptr);
        // Dialog templates and strings are looked up through this handle, so it has to be set
        // before a test opens a dialog.
        AfxSetResourceHandle(resources);
        // Needs the odbc module loaded above. The message texts carry their own number, so the
        // result of boxes() tells which message appeared. They are set once and not restored
        // between tests.
        for (const auto& [id, text] : std::vector<std::pair<int32_t, const char16_t*>>{
                 {5197, u"Single bar"}, {5198, u"Row"}, {5199, u"Arc"}, {5726, u"Place next"},
                 {5700, u"Modify"}, {5701, u"Parameters"}, {5702, u"Pick the line"}, {5703, u"Pick the arc"},
                 {5762, u"Field"}, {6200, u"Length"}, {6201, u"Pick the spacing"},
                 {5120, u"msg 5120"}, {5129, u"msg 5129"}, {5135, u"msg 5135"}, {5149, u"msg 5149"},
                 {5150, u"msg 5150"}, {5156, u"msg 5156"}, {5174, u"msg 5174"}, {5175, u"msg 5175"},
                 {5202, u"msg 5202"}})
            setText(id, text);
        // Created without WS_VISIBLE, so it serves as a parent without appearing; the predefined
        // Static class needs no registration.
        parent = CreateWindowExW(0, u"Static", u"host", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    }
    static void TearDownTestSuite()
    {
        DestroyWindow(parent);
        // With the error code overload a folder that cannot be removed does not throw out of the
        // tear-down.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void SetUp() override
    {
        win::msgBoxClear();
        ui::script::clear();
        // The plug-in receives this process's newGLObj1 as a function pointer, beside the two cut
        // names in one string parted by a semicolon.
        call<void (*)(uint8_t, const char16_t*, void (*)(int32_t, ...))>(plugin, "LayingCb_SetFormwork")(
            1, u"A-A;B-B", &newGLObj1);
        setRows({}, 1000);
        call<void (*)(uint8_t, const char16_t*)>(plugin, "ViewCb_SetCut")(1, u"B-B");
        // The registry file outlives a single test, so values one test left would otherwise become
        // the starting values of the next.
        TzRegistry reg(0, u"PvReoReg.dll");
        for (const char16_t* key : {u"CInsSheetCSN", u"CInsPageCSN", u"CInsPageLineModify", u"CInsPageCurveModify",
                                    u"CInsSheetRowCSN", u"CInsertBMCSN"})
            reg.deleteTzKey(kInsertAppName, key);
        // This key lies under another section, hence its own call outside the loop.
        reg.deleteTzKey(u"PvReoBar", u"InsertToPlaneCSN");
    }
    template <class Fn>
    static Fn call(HMODULE module, const char* name)
    {
        // Fn has to match the export's real signature, since the compiler cannot check a looked-up
        // address. EXPECT_NE is used because the ASSERT macros need a function returning void.
        Fn fn = GetProcAs<Fn>(module, name);
        EXPECT_NE(fn, nullptr) << name;
        return fn;
    }
    static void setText(int32_t id, const char16_t* text)
    {
        call<void (*)(int32_t, int32_t, const char16_t*)>(odbc, "OdbcDouble_SetText")(13, id, text);
    }
    static void setRows(std::vector<int32_t> answers, double length)
    {
        call<void (*)(const int32_t*, int32_t, double)>(plugin, "LayingCb_SetRows")(answers.data(),
                                                                                   int32_t(answers.size()), length);
    }
    static int32_t lastRow(CKladeniData* laying, CKladeniBmData* runningMetre = nullptr)
    {
        return call<int32_t (*)(CKladeniData*, CKladeniBmData*)>(plugin, "LayingCb_LastRow")(laying, runningMetre);
    }
    // A script that does not load fails the test, but the assertion returns only from this helper
    // and the test body runs on.
    static void script(const char16_t* actions) { ASSERT_TRUE(ui::script::load(actions)); }
    static std::u16string boxes()
    {
        // Each text is followed by a bar: boxes "msg 5120" and "msg 5129" give "msg 5120|msg
        // 5129|", and no box gives an empty string. The log starts empty in each test.
        std::u16string texts;
        for (const auto& box : win::msgBoxLog()) texts += box.text + u"|";
        return texts;
    }
    // Values of a key under the library's section.
    static void store(const char16_t* key, std::initializer_list<std::pair<const char16_t*, uint32_t>> dwords,
                      std::initializer_list<std::pair<const char16_t*, double>> doubles = {},
                      const char16_t* section = kInsertAppName)
    {
        TzRegistry reg(0, u"PvReoReg.dll");
        ASSERT_TRUE(reg.openTzKey(section, key));
        for (const auto& [name, value] : dwords) reg.SetTzDword(name, &value);
        // Doubles are kept as their raw bytes, the form and size storedDouble reads back.
        for (const auto& [name, value] : doubles) reg.SetTzBin(name, &value, sizeof value);
        reg.CloseTzKey();
    }
    // False when the key does not open or the value is not read; in the first case value is left
    // untouched. Looks only under the library's section, so a key stored under another one is not
    // found here.
    static bool storedDword(const char16_t* key, const char16_t* name, uint32_t& value)
    {
        TzRegistry reg(0, u"PvReoReg.dll");
        return reg.openTzKey(kInsertAppName, key) && reg.GetTzDword(name, &value);
    }
    static bool storedDouble(const char16_t* key, const char16_t* name, double& value)
    {
        TzRegistry reg(0, u"PvReoReg.dll");
        return reg.openTzKey(kInsertAppName, key) && reg.GetTzBin(name, &value, sizeof value);
    }
    // Switches an environment variable of the whole process, so it stays on for later tests until
    // called with false.
    static void snapshots(bool on)
    {
        const fs::path folder = fs::path(PICTURE_DIR);
        fs::create_directories(folder);
        if (on) ::setenv("ORVA_UI_SNAPSHOTS", folder.c_str(), 1);
        else ::unsetenv("ORVA_UI_SNAPSHOTS");
    }

    // Inline statics let several test sources include this header without a separate definition.
    static inline fs::path dir;
    static inline HMODULE odbc = nullptr, plugin = nullptr;
    static inline HWND parent = nullptr;
};

}  // namespace laying_tests
