// The row dialog library loaded from bin over the stand-ins of the base plug-in, the bar plug-in and the
// text database (loaded by full path first), with a main window of the test's own and the registry in a
// file of the test's.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RowDistRecord.h"
#include "ui/controls.h"
#include "ui/hooks.h"
#include "ui/script.h"
#include "ui/user.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"

namespace row_ui_test {

struct Library {
    HMODULE base = nullptr, bar = nullptr, dll = nullptr;
    int32_t (*ChangeDistance)(RowDistRecord*) = nullptr;
    uint32_t (*SetDistArray)(void (*)(double*)) = nullptr;
    void (*SetActiveFocus)(HWND) = nullptr;
    int32_t (*runFilters)(MSG*) = nullptr;
    int32_t (*filterCount)() = nullptr;
    void (*setDecimals)(int32_t) = nullptr;
    void (*setSpacings)(int32_t, const double*, int32_t) = nullptr;
    void (*setUndo)(const RowDistRecord*, int32_t) = nullptr;
    const char* (*barLog)() = nullptr;
    void (*barReset)() = nullptr;
};

template <class Fn>
void bind(HMODULE module, const char* name, Fn& out)
{
    // ASSERT_NE returns without a value, so the function has to be void and the pointer goes back
    // through out.
    out = reinterpret_cast<Fn>(GetProcAddress(module, name));
    ASSERT_NE(out, nullptr) << name;
}

inline Library& library()
{
    // Runs on the first call only, so a failed load stays failed and shows up again in the next
    // SetUp. The registry path is set before the modules load, so code that runs while they load
    // already finds the test's file.
    static Library lib = [] {
        Library l;
        std::filesystem::path dir = std::filesystem::path(ORVA_TEST_DIR_PARENT) / "row_ui_registry";
        std::filesystem::create_directories(dir);
        win::registrySetPath((dir / "registry.db").string());
        const std::string mods = ROW_UI_MODS;
        l.base = LoadLibraryW(win::utf8ToUtf16(mods + "/base/PvReoBase.orx").c_str());
        l.bar = LoadLibraryW(win::utf8ToUtf16(mods + "/bar/PvReoBar.orx").c_str());
        LoadLibraryW(win::utf8ToUtf16(std::string(CATALOGUE_TEST_MODS) + "/odbc/PvReoODBC.dll").c_str());
        l.dll = LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoBarEdit.dll").c_str());
        return l;
    }();
    return lib;
}

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Library& l = library();
        ASSERT_NE(l.base, nullptr) << win::moduleLoadError();
        ASSERT_NE(l.bar, nullptr) << win::moduleLoadError();
        ASSERT_NE(l.dll, nullptr) << win::moduleLoadError();
        bind(l.dll, "ChangeDistance", l.ChangeDistance);
        bind(l.dll, "SetDistArray", l.SetDistArray);
        bind(l.dll, "SetActiveFocus", l.SetActiveFocus);
        bind(l.base, "RowBase_RunFilters", l.runFilters);
        bind(l.base, "RowBase_FilterCount", l.filterCount);
        bind(l.base, "RowBase_SetDecimals", l.setDecimals);
        bind(l.bar, "RowBar_SetSpacings", l.setSpacings);
        bind(l.bar, "RowBar_SetUndo", l.setUndo);
        bind(l.bar, "RowBar_Log", l.barLog);
        bind(l.bar, "RowBar_Reset", l.barReset);
        // A registry of the test's own: no place kept from another test.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::filesystem::path dir = std::filesystem::path(ORVA_TEST_DIR_PARENT) / "row_ui_registry";
        // Removed before use, since a file left by an earlier run could still hold a kept editor
        // position.
        std::filesystem::remove(dir / (std::string(info->name()) + ".db"));
        win::registrySetPath((dir / (std::string(info->name()) + ".db")).string());
        l.setDecimals(2);
        l.barReset();
        ui::setScreenDpi(96);
        ui::script::clear();
        main = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 800, nullptr, nullptr, nullptr,
                               nullptr);
        record.mainWindow = main;
        record.viewWindow = main;
        record.perpBefore = 50;
        record.perpAfter = 40;
        // The totals fit the single spacing of 300 given to both sets below: 50 + 300 + 40 here
        // and 60 + 300 + 30 for the path both make 390. One spacing lies between two bars, hence
        // barCount 2. The differing edges let the log show which set was used.
        record.perpTotal = 390;
        record.pathBefore = 60;
        record.pathAfter = 30;
        record.pathTotal = 390;
        record.barCount = 2;
        record.minDistance = 10;
        spacings(0, {300});
        spacings(1, {300});
    }
    void TearDown() override
    {
        // A null record closes the editor. The counts come after that, so a hook or filter it
        // failed to take back fails the test; the owner window goes last.
        EXPECT_EQ(library().ChangeDistance(nullptr), 5100);
        EXPECT_EQ(ui::messageHookCount(), 0u);
        EXPECT_EQ(library().filterCount(), 0);
        DestroyWindow(main);
    }

    void spacings(int set, std::vector<double> values)
    {
        library().setSpacings(set, values.data(), static_cast<int32_t>(values.size()));
    }
    HWND open()
    {
        // The editor gets the address of the fixture's own record, which outlives the close in
        // TearDown.
        EXPECT_EQ(library().ChangeDistance(&record), 1);
        std::vector<HWND> owned = ui::ownedWindows(main);
        for (HWND h : owned)
            if (ui::dialogTemplateId(h) == 129) return dialog = h;
        ADD_FAILURE() << "no editor";
        return nullptr;
    }
    void run(const std::u16string& script)
    {
        std::string error;
        auto filter = [](MSG* m) { return library().runFilters(m) != 0; };
        ASSERT_TRUE(ui::script::runOnWindow(dialog, script, &error, filter)) << error;
    }
    std::u16string text(int id)
    {
        char16_t buffer[256] = {};
        GetDlgItemTextW(dialog, id, buffer, 256);
        return buffer;
    }
    bool enabled(int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }
    // The list's rows as "number:value" texts.
    std::vector<std::u16string> rows()
    {
        HWND list = GetDlgItem(dialog, 1001);
        std::vector<std::u16string> out;
        const int n = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char16_t a[64] = {}, b[64] = {};
            LVITEMW item{};
            item.iSubItem = 0;
            item.pszText = a;
            item.cchTextMax = 64;
            SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
            item.iSubItem = 1;
            item.pszText = b;
            SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
            out.push_back(std::u16string(a) + u":" + b);
        }
        return out;
    }
    // The module returns a pointer into its growing log string, which a later callback may move;
    // the copy stays valid.
    std::string barLog() { return library().barLog(); }

    HWND main = nullptr;
    HWND dialog = nullptr;
    RowDistRecord record;
};

}  // namespace row_ui_test
