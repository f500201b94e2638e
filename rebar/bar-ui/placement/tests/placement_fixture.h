// The placement dialogs in the test's own process and through the library's exports: every module they
// call loaded by full path first, a registry file of the suite's own, the texts the tests look for.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BarApp.h"
#include "ProcAddress.h"
#include "TzRegistry.h"
#include "ui/script.h"
#include "win/env.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/registry.h"
#include "win/text.h"

namespace placement_tests {

namespace fs = std::filesystem;

// Takes a UTF-8 path and returns null when the module does not load, so the callers test the
// result.
inline HMODULE loadBy(const std::string& path) { return LoadLibraryW(win::utf8ToUtf16(path).c_str()); }

// The modules, the registry file and the parent window are set up once per suite and held in
// static members, while SetUp clears what a test can leave behind in them. Tests run a script,
// then read the results back through messages(), pluginLog() and the stored... helpers below the
// class.
class PlacementFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The process id keeps the folders of test processes running at the same time apart.
        dir = fs::temp_directory_path() / ("bar_ui_placement_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // Set before the first module is loaded, so that the settings go to the suite's own file
        // from the start.
        win::registrySetPath((dir / "registry.db").string());
        // A failed ASSERT leaves the function at once, so the handles and the window assigned
        // further down then stay null.
        ASSERT_NE(loadBy(std::string(CATALOGUE_TEST_MODS) + "/base/PvReoBase.orx"), nullptr);
        odbc = loadBy(std::string(CATALOGUE_TEST_MODS) + "/odbc/PvReoODBC.dll");
        ASSERT_NE(odbc, nullptr);
        plugin = loadBy(std::string(BAR_UI_MODS) + "/plugin/PvReoBar.orx");
        ASSERT_NE(plugin, nullptr) << win::moduleLoadError();
        ASSERT_NE(loadBy(std::string(UIKIT_MODS) + "/layer/PvReoLayerManager.orx"), nullptr);
        ASSERT_NE(loadBy(std::string(BAR_UI_MODS) + "/host/PvReoSetView.dll"), nullptr);
        formwork = loadBy(std::string(PLACEMENT_MODS) + "/PvReoFormwork.orx");
        ASSERT_NE(formwork, nullptr);
        ASSERT_NE(loadBy(std::string(ORVA_BIN_DIR) + "/PvReoCommon.dll"), nullptr) << win::moduleLoadError();
        ASSERT_NE(loadBy(std::string(ORVA_BIN_DIR) + "/PvReoBar.tzr"), nullptr);
        ASSERT_TRUE(BarApp().bar.bindAll());
        ASSERT_TRUE(BarApp().ensureResources());
        library = loadBy(std::string(ORVA_BIN_DIR) + "/PvReoBar.dll");
        ASSERT_NE(library, nullptr) << win::moduleLoadError();
        // setText calls into odbc, so this loop has to follow the load of that module.
        for (const auto& [id, text] : std::vector<std::pair<int32_t, const char16_t*>>{
                 {5195, u"Marks %s |%c %s mm"}, {5181, u"Zoom in"}, {5182, u"Whole view"}, {5101, u"Bar"},
                 {5120, u"msg 5120"}, {5135, u"msg 5135"}, {5150, u"msg 5150"}, {5156, u"msg 5156"},
                 {5551, u"msg 5551"}, {5903, u"Mark"}, {5904, u"Diameter"}, {5905, u"Length"},
                 {5906, u"Steel"}, {5908, u"Element"}})
            setText(id, text);
        // Created without WS_VISIBLE, so it serves as an owner for the dialogs without being shown
        // itself.
        parent = CreateWindowExW(0, u"Static", u"host", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    }
    static void TearDownTestSuite()
    {
        DestroyWindow(parent);
        // The error_code overload does not throw, so a file that cannot be removed does not fail
        // the suite.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // The loaded modules and the registry file outlive a test, so each test begins by clearing the
    // message log, the script, the plug-in's state and the remembered settings.
    void SetUp() override
    {
        win::msgBoxClear();
        ui::script::clear();
        call<void (*)()>(plugin, "SectionCb_Reset")();
        call<void (*)(const char16_t*)>(plugin, "BarUi_SetBarNumbers")(nullptr);
        call<void (*)(const char16_t*)>(formwork, "Formwork_SetElement")(nullptr);
        TzRegistry reg(0, u"PvReoReg.dll");
        // Only the key kKey is deleted here. Values stored under another key passed to the helpers
        // below last into the next test unless the test removes them itself.
        reg.deleteTzKey(kBarAppName, kKey);
    }
    // Fn has to match the export's real signature, since nothing checks the cast. EXPECT is used
    // because gtest's ASSERT macros need a function returning void; a missing export is reported
    // by its name.
    template <class Fn>
    static Fn call(HMODULE module, const char* name)
    {
        Fn fn = GetProcAs<Fn>(module, name);
        EXPECT_NE(fn, nullptr) << name;
        return fn;
    }
    static void setText(int32_t id, const char16_t* text)
    {
        call<void (*)(int32_t, int32_t, const char16_t*)>(odbc, "OdbcDouble_SetText")(13, id, text);
    }
    // A script that does not load is a fatal failure, but it returns only from this helper; the
    // test body goes on unless it checks HasFatalFailure().
    static void script(const char16_t* actions) { ASSERT_TRUE(ui::script::load(actions)); }
    // The texts of the message boxes shown since the test began.
    static std::vector<std::u16string> messages()
    {
        std::vector<std::u16string> texts;
        for (const auto& box : win::msgBoxLog()) texts.push_back(box.text);
        return texts;
    }
    // The lines of the plug-in's log that begin with the prefix.
    static std::vector<std::string> pluginLog(const std::string& prefix)
    {
        auto read = call<int (*)(int, char*, int)>(plugin, "SectionCb_Log");
        std::vector<std::string> lines;
        char line[512];
        // The call in the loop head is there for its return value, taken as the number of entries;
        // the text it puts into the buffer is overwritten by the read in the body.
        for (int i = 0, n = read(0, line, 512); i < n; ++i) {
            read(i, line, 512);
            // rfind with position 0 can match only at the start of the line, so "PLACE " finds
            // "PLACE 1" but not "X PLACE 1". An empty prefix takes every line.
            if (std::string(line).rfind(prefix, 0) == 0) lines.push_back(line);
        }
        return lines;
    }

    // The paths the dialogs handed to HTML Help while `run` ran, with TZRCHLP naming the delivered help
    // library.
    template <class Run>
    static std::vector<std::u16string> helpOpened(Run run)
    {
        // The check is repeated as an if because ASSERT cannot be used in a function that returns
        // a vector; without the control the answer is empty and `run` is not called.
        HMODULE control = LoadLibraryW(u"hhctrl.ocx");
        EXPECT_NE(control, nullptr);
        if (!control) return {};
        // Clearing first limits the list to what this one run opens.
        call<void (*)()>(control, "HtmlHelp_Clear")();
        SetEnvironmentVariableW(u"TZRCHLP", win::utf8ToUtf16(ORVA_BIN_DIR).c_str());
        run();
        // Null deletes the variable, so later tests do not see the help folder; a value set before
        // the call is not put back.
        SetEnvironmentVariableW(u"TZRCHLP", nullptr);
        std::vector<std::u16string> files;
        for (size_t i = 0, n = call<size_t (*)()>(control, "HtmlHelp_Count")(); i < n; ++i)
            files.push_back(call<const char16_t* (*)(size_t)>(control, "HtmlHelp_File")(i));
        return files;
    }
    // For the topic "a.htm" the result is the bin folder followed by "\DOZIZUduziDI.rur::/a.htm".
    static std::u16string helpTopic(const char16_t* topic)
    {
        return win::utf8ToUtf16(ORVA_BIN_DIR) + u"\\DOZIZUduziDI.rur::/" + topic;
    }

    // The free functions below repeat this text as their default key; change them together, or
    // SetUp will clear a different key from the one they read.
    static constexpr const char16_t* kKey = u"InsertToCutCSN";
    // Static inline members are shared by every fixture derived from this class; each such suite
    // in the same program runs SetUpTestSuite again and assigns them anew.
    static inline fs::path dir;
    static inline HMODULE odbc = nullptr, plugin = nullptr, formwork = nullptr, library = nullptr;
    static inline HWND parent = nullptr;
};

// The remembered settings of the placement in a section, or of the dialog whose key is given.
inline bool storedDouble(const char16_t* name, double& value, const char16_t* key = u"InsertToCutCSN")
{
    // False covers both a key that does not open and a value that is not read, so the caller
    // cannot tell the two apart.
    TzRegistry reg(0, u"PvReoReg.dll");
    if (!reg.openTzKey(kBarAppName, key)) return false;
    const bool read = reg.GetTzBin(name, &value, sizeof value);
    reg.CloseTzKey();
    return read;
}

// The wider return type keeps -1 free as the answer for a missing key or value: a stored
// 0xFFFFFFFF comes back as 4294967295.
inline int64_t storedDword(const char16_t* name, const char16_t* key = u"InsertToCutCSN")
{
    TzRegistry reg(0, u"PvReoReg.dll");
    if (!reg.openTzKey(kBarAppName, key)) return -1;
    uint32_t value = 0;
    const bool read = reg.GetTzDword(name, &value);
    reg.CloseTzKey();
    return read ? int64_t(value) : -1;
}

inline void storeDword(const char16_t* name, uint32_t value, const char16_t* key = u"InsertToCutCSN")
{
    TzRegistry reg(0, u"PvReoReg.dll");
    ASSERT_TRUE(reg.openTzKey(kBarAppName, key));
    reg.SetTzDword(name, &value);
    reg.CloseTzKey();
}

// Stores the raw eight bytes of the double, the form storedDouble reads back. No unit is
// converted, so the caller passes the value in the unit the dialog keeps in the registry.
inline void storeDouble(const char16_t* name, double value, const char16_t* key = u"InsertToCutCSN")
{
    TzRegistry reg(0, u"PvReoReg.dll");
    ASSERT_TRUE(reg.openTzKey(kBarAppName, key));
    reg.SetTzBin(name, &value, sizeof value);
    reg.CloseTzKey();
}

}  // namespace placement_tests
