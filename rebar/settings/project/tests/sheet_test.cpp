// The settings sheet: its tabs per mode, where the pages sit, switching, OK, Cancel and restore, the close
// with code 10 and the next run, help, and export and import through the file dialog.
#include <gtest/gtest.h>

#include "ProcAddress.h"
#include "SettingsFile.h"
#include "sheet_fixture.h"
#include "win/profile.h"

namespace {

using namespace project_test;

class Sheet : public SheetTest {};

int tabCount(HWND sheet) { return static_cast<int>(::SendMessageW(::GetDlgItem(sheet, 1003), TCM_GETITEMCOUNT, 0, 0)); }

TEST_F(Sheet, TabsOfEachMode)
{
    TZDataStore store;
    SettingSheet& three = openSheet(store, 0);
    EXPECT_EQ(tabCount(three.m_hWnd), 3);
    EXPECT_NE(dynamic_cast<PageCommon*>(three.pages()[0]), nullptr);
    EXPECT_NE(dynamic_cast<PageDocumentation*>(three.pages()[1]), nullptr);
    EXPECT_NE(dynamic_cast<OtherSettings*>(three.pages()[2]), nullptr);
    SettingSheet& four = openSheet(store, 1);
    EXPECT_EQ(tabCount(four.m_hWnd), 4);
    EXPECT_NE(dynamic_cast<MobrelB*>(four.pages()[1]), nullptr);
}

// Each page sits at the top left of the display area, the first one inside it; only the current page shows.
TEST_F(Sheet, PagesInTheDisplayArea)
{
    TZDataStore store;
    SettingSheet& sheet = openSheet(store, 1);
    CRect area;
    ::GetWindowRect(::GetDlgItem(sheet.m_hWnd, 1003), &area);
    ::SendMessageW(::GetDlgItem(sheet.m_hWnd, 1003), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    for (int i = 0; i < 4; ++i) {
        CRect r;
        ::GetWindowRect(page(i), &r);
        EXPECT_EQ(r.TopLeft(), area.TopLeft()) << i;
        EXPECT_EQ(::IsWindowVisible(page(i)) != FALSE, i == 0) << i;
        EXPECT_EQ(::GetWindowLongW(page(i), GWL_STYLE) & WS_CAPTION, 0) << i;
    }
    CRect first;
    ::GetWindowRect(page(0), &first);
    EXPECT_LE(first.right, area.right);
    EXPECT_LE(first.bottom, area.bottom);
    act(u"tab 2");
    EXPECT_EQ(sheet.currentTab(), 2);
    EXPECT_FALSE(::IsWindowVisible(page(0)));
    EXPECT_TRUE(::IsWindowVisible(page(2)));
}

// Restore on the first tab puts back every page, on another tab that page only; Cancel restores as the
// restore button does.
TEST_F(Sheet, RestoreAndCancel)
{
    const struct {
        const char* name;
        const char16_t* actions;
        INT_PTR code;
        double units;
        const char16_t* name0;
    } cases[] = {
        {"restore on the first tab", u"select 1070 1; tab 1; expect 136 { type 1210 \"Site\"; ok } click 1200; "
                                     u"tab 0; answer yes; click 1202; ok",
         IDOK, 1000, u"Parameter 0"},
        {"restore on another tab", u"select 1070 1; tab 1; expect 136 { type 1210 \"Site\"; ok } click 1200; "
                                   u"tab 2; answer yes; click 1202; ok",
         IDOK, 100, u"Site"},
        {"restore answered no", u"select 1070 1; answer no; click 1202; ok", IDOK, 100, u"Parameter 0"},
        {"cancel on the second tab", u"select 1070 1; tab 1; expect 136 { type 1210 \"Site\"; ok } click 1200; cancel",
         IDCANCEL, 100, u"Parameter 0"},
        {"cancel on the first tab", u"select 1070 1; cancel", IDCANCEL, 1000, u"Parameter 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TZDataStore store;
        SettingSheet sheet(&store, nullptr, 0);
        EXPECT_EQ(runSheet(sheet, c.actions), c.code);
        EXPECT_EQ(store.common.Units, c.units);
        EXPECT_EQ(std::u16string(store.documentation.getUserText(0)), c.name0);
    }
}

// A close with code 10 keeps what the pages held; the next run opens on the concrete page with it.
TEST_F(Sheet, CodeTenAndTheNextRun)
{
    TZDataStore store;
    SettingSheet sheet(&store, nullptr, 1);
    EXPECT_EQ(runSheet(sheet, u"select 1074 2; tab 1; select 1070 1; select 1072 1; click 1200"),
              SettingSheet::kBarSettings);
    EXPECT_EQ(store.common.DrawPrecision, 2);
    EXPECT_EQ(store.concrete.Standard, 1);
    EXPECT_EQ(store.concrete.GammaC, 1.3);
    EXPECT_EQ(runSheet(sheet, u"ok"), IDOK);
    EXPECT_EQ(sheet.currentTab(), 1);
    EXPECT_EQ(store.concrete.Standard, 1);
    EXPECT_EQ(store.concrete.GammaC, 1.3);
    EXPECT_EQ(runSheet(sheet, u"click 1202"), SettingSheet::kItemisingSettings);
}

// Help opens topic 93 and leaves the sheet open.
TEST_F(Sheet, Help)
{
    HMODULE control = LoadLibraryW(u"hhctrl.ocx");
    ASSERT_NE(control, nullptr);
    win::setEnv(u"TZRCHLP", win::utf8ToUtf16(ORVA_BIN_DIR));
    TZDataStore store;
    SettingSheet sheet(&store, nullptr, 0);
    const size_t before = GetProcAs<size_t (*)()>(control, "HtmlHelp_Count")();
    EXPECT_EQ(runSheet(sheet, u"click 9; ok"), IDOK);
    EXPECT_EQ(GetProcAs<size_t (*)()>(control, "HtmlHelp_Count")(), before + 1);
    win::setEnv(u"TZRCHLP", std::nullopt);
    FreeLibrary(control);
}

// Export stores what the pages show; import fills the records and the pages; a cancelled dialog does nothing.
TEST_F(Sheet, ExportAndImport)
{
    const std::u16string file = path("settings.dat");
    TZDataStore store;
    SettingSheet sheet(&store, nullptr, 0);
    const std::u16string actions = u"select 1070 1; tab 2; file \"" + file + u"\"; click 1201; file cancel; click 1200; ok";
    EXPECT_EQ(runSheet(sheet, actions.c_str()), IDOK);
    char16_t value[50] = u"";
    GetPrivateProfileStringW(u"TZDataCommon", u"Units", u"", value, 50, file.c_str());
    EXPECT_EQ(std::u16string(value), u"100.000000");

    writeFile(dir / "in.dat", "[TZDataCommon]\r\nUnits=1\r\nScale=25\r\n");
    TZDataStore other;
    SettingSheet second(&other, nullptr, 0);
    const std::u16string import = u"tab 2; file \"" + path("in.dat") + u"\"; click 1200; tab 0; ok";
    EXPECT_EQ(runSheet(second, import.c_str()), IDOK);
    EXPECT_EQ(other.common.Units, 1.0) << "the common page showed the imported unit and kept it";
    EXPECT_EQ(other.common.Scale, 25.0);
}

// A picture of each tab.
TEST_F(Sheet, Pictures)
{
    fs::create_directories(PICTURE_DIR);
    ::setenv("ORVA_UI_SNAPSHOTS", PICTURE_DIR, 1);
    TZDataStore store;
    SettingSheet sheet(&store, nullptr, 1);
    EXPECT_EQ(runSheet(sheet, u"snapshot sheet_common; tab 1; snapshot sheet_concrete; tab 2; "
                              u"snapshot sheet_documentation; tab 3; snapshot sheet_other; cancel"),
              IDCANCEL);
    ::unsetenv("ORVA_UI_SNAPSHOTS");
    for (const char* name : {"sheet_common", "sheet_concrete", "sheet_documentation", "sheet_other"})
        EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / (std::string(name) + ".png"))) << name;
}

}  // namespace
