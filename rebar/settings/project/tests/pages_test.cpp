// The pages of the sheet and the parameter dialogs, driven by the scripted user: the scale entry, units
// and precisions, the preview, the class lists of the concrete page, the project parameters and the
// per-user switches.
#include <gtest/gtest.h>

#include "OvEd.h"
#include "ParameterDialogs.h"
#include "ProcAddress.h"
#include "TzRegistry.h"
#include "sheet_fixture.h"
#include "ui/hooks.h"

namespace {

using namespace project_test;

class Pages : public SheetTest {
protected:
    // The class lists of the data folder.
    void classLists()
    {
        writeFile(dir / "CSNBRS.DAT", "# classes of the CSN code\r\nC20/25 | 20\r\n  C25/30   more words\r\n\r\nC99\r\n");
        writeFile(dir / "EUROBFC.DAT", "C30/37|30\r\nC35/45|35\r\n");
        win::setEnv(u"TZRCDAT", win::utf8ToUtf16(dir.string()));
    }
    void TearDown() override
    {
        win::setEnv(u"TZRCDAT", std::nullopt);
        SheetTest::TearDown();
    }
    static std::u16string historyEntry(int parameter, int slot)
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        if (!registry.openTzKey(u"DOC_COMBO_STORE", win::intToText(parameter + 1).c_str())) return u"(no key)";
        char16_t value[500] = u"(none)";
        registry.GetTzString(win::intToText(slot).c_str(), value, 500);
        registry.CloseTzKey();
        return value;
    }
};

// ---------------------------------------------------------------- common page

TEST_F(Pages, ScaleEntry)
{
    TZDataStore store;
    store.common.Scale = 1;
    openSheet(store, 0);
    EXPECT_EQ(text(0, 1073), u"1") << "not the list item 10";
    EXPECT_EQ(selection(0, 1073), -1);
    const size_t beeps = ui::beepCount();
    act(u"type 1073 \"0.5\"; key 1073 enter");
    EXPECT_EQ(text(0, 1073), u"1") << "below 1: the last accepted scale";
    act(u"type 1073 \"12.50\"; key 1073 enter");
    EXPECT_EQ(text(0, 1073), u"12.5");
    act(u"type 1073 \"2x5\"; key 1073 enter");
    EXPECT_EQ(ui::beepCount() - beeps, 1u);
    EXPECT_EQ(text(0, 1073), u"25");
    act(u"select 1073 3");
    EXPECT_EQ(text(0, 1073), u"50");
    open->sheet.saveAllPages();
    EXPECT_EQ(store.common.Scale, 50.0);
}

TEST_F(Pages, UnitsAndPrecisions)
{
    TZDataStore store;
    store.common.DimUnits = -1;
    store.common.Units = 1000.0000004;
    store.common.DrawPrecision = 3;
    openSheet(store, 0);
    EXPECT_EQ(selection(0, 1071), 4);
    EXPECT_FALSE(enabled(0, 1075));
    EXPECT_EQ(selection(0, 1070), 2);
    EXPECT_EQ(selection(0, 1074), 3);
    EXPECT_EQ(text(0, 1070), u"Millimetres mm");
    act(u"select 1071 1");
    EXPECT_TRUE(enabled(0, 1075));
    EXPECT_EQ(store.common.DimUnits, 100.0) << "a change is written at once";
    EXPECT_EQ(store.common.Units, 1000.0) << "written back as exactly 1000";
    EXPECT_EQ(baseStore()->common.DimUnits, 100.0) << "and handed to the base plug-in for the preview";
    act(u"select 1071 4");
    EXPECT_FALSE(enabled(0, 1075));
    EXPECT_EQ(store.common.DimUnits, -1.0);
}

// With rebar entities in the drawing the drawing unit is fixed; the other units stay editable.
TEST_F(Pages, RebarEntitiesFixTheDrawingUnit)
{
    setEntities(true, false);
    TZDataStore store;
    openSheet(store, 1);
    EXPECT_FALSE(enabled(0, 1070));
    EXPECT_TRUE(enabled(0, 1071));
    EXPECT_TRUE(enabled(0, 1072));
    EXPECT_TRUE(enabled(1, 1070)) << "the design code is fixed by concrete entities only";
}

// A preview narrower than 6 pixels draws its background and frame only.
TEST_F(Pages, NarrowPreview)
{
    TZDataStore store;
    openSheet(store, 0);
    HWND preview = control(0, 1200);
    ::SetWindowPos(preview, nullptr, 0, 0, 5, 40, SWP_NOMOVE | SWP_NOZORDER);
    ::InvalidateRect(preview, nullptr, TRUE);
    ::UpdateWindow(preview);
    ::SetWindowPos(preview, nullptr, 0, 0, 60, 60, SWP_NOMOVE | SWP_NOZORDER);
    ::InvalidateRect(preview, nullptr, TRUE);
    ::UpdateWindow(preview);
    SUCCEED();
}

// ---------------------------------------------------------------- concrete page

TEST_F(Pages, ClassLists)
{
    classLists();
    TZDataStore store;
    store.concrete.GammaC = 1.35;
    openSheet(store, 1);
    auto* concrete = dynamic_cast<MobrelB*>(open->sheet.pages()[1]);
    ASSERT_NE(concrete, nullptr);
    EXPECT_EQ(concrete->classes(), (std::vector<std::u16string>{u"C20/25", u"C25/30"}));
    EXPECT_EQ(selection(1, 1071), -1) << "B30 is not in the list";
    EXPECT_EQ(selection(1, 1072), 1) << "1.35 loads as 1.3";
    act(u"tab 1");
    EXPECT_EQ(text(1, 1022), u"Scale 1:50");
    open->sheet.saveAllPages();
    EXPECT_EQ(std::u16string(store.concrete.getConcreteClass()), u"B30");
    EXPECT_EQ(store.concrete.GammaC, 1.3);

    act(u"select 1070 1");
    EXPECT_EQ(selection(1, 1071), 0);
    EXPECT_TRUE(enabled(1, 1072));
    act(u"select 1071 1; select 1070 0");
    EXPECT_EQ(selection(1, 1071), 0) << "the first class of the list, not the one before";
    EXPECT_FALSE(enabled(1, 1072));
    open->sheet.saveAllPages();
    EXPECT_EQ(std::u16string(store.concrete.getConcreteClass()), u"C20/25");
    EXPECT_EQ(store.concrete.Standard, 0);
}

// A code without a list (BS), or no data folder: an empty list, the class stays.
TEST_F(Pages, MissingClassList)
{
    for (bool folder : {true, false}) {
        SCOPED_TRACE(folder ? "BS" : "no data folder");
        if (folder) classLists();
        else win::setEnv(u"TZRCDAT", std::nullopt);
        TZDataStore store;
        store.concrete.Standard = folder ? 3 : 0;
        store.concrete.setConcreteClass(u"C40/50");
        openSheet(store, 1);
        auto* concrete = dynamic_cast<MobrelB*>(open->sheet.pages()[1]);
        EXPECT_TRUE(concrete->classes().empty());
        open->sheet.saveAllPages();
        EXPECT_EQ(std::u16string(store.concrete.getConcreteClass()), u"C40/50");
        EXPECT_EQ(store.concrete.Standard, folder ? 3 : 0);
    }
}

TEST_F(Pages, ConcreteEntitiesFixTheCode)
{
    classLists();
    setEntities(false, true);
    TZDataStore store;
    openSheet(store, 1);
    act(u"tab 1");
    EXPECT_FALSE(enabled(1, 1070));
    act(u"select 1071 1");
    open->sheet.saveAllPages();
    EXPECT_EQ(std::u16string(store.concrete.getConcreteClass()), u"C25/30");
}

// ---------------------------------------------------------------- documentation page

TEST_F(Pages, DocumentationLabels)
{
    TZDataDocumentation record;
    record.setUserText(3, nullptr);
    record.setUserValue(3, u"X");
    record.setUserValue(4, nullptr);
    EXPECT_EQ(PageDocumentation::entryText(record, 3), u"???: X");
    EXPECT_EQ(PageDocumentation::entryText(record, 4), u"Parameter 4");
    record.setUserText(5, u"");
    record.setUserValue(5, u"Y");
    EXPECT_EQ(PageDocumentation::entryText(record, 5), u" Y") << "an empty name is a name";

    TZDataStore store;
    openSheet(store, 0);
    act(u"type 1073 \"25\"; key 1073 enter; tab 1");
    EXPECT_EQ(text(1, 1031 + 13), u"Parameter 13 1:25");
    EXPECT_EQ(text(1, 1031), u"Parameter 0 ...");
    const std::u16string drawing = ovDocManagerPtr()->curDocument()->fileName();
    ASSERT_EQ(drawing.find_first_of(u"\\/"), std::u16string::npos) << "the host's unnamed drawing";
    EXPECT_EQ(text(1, 1031 + 20), u"Parameter 20 " + drawing);
}

// Restore on this tab puts back the names and values and recomputes the store's own entries.
TEST_F(Pages, DocumentationRestore)
{
    TZDataStore store;
    SettingSheet sheet(&store, nullptr, 0);
    EXPECT_EQ(runSheet(sheet, u"tab 1; expect 138 { type 1077 \"none\"; type 1090 \"1:1\"; type 1078 \"Brown\"; ok } "
                              u"click 1201; answer yes; click 1202; ok"),
              IDOK);
    EXPECT_EQ(std::u16string(store.documentation.getUserValue(0)), u"...");
    EXPECT_EQ(std::u16string(store.documentation.getUserValue(13)), u"1:50");
    EXPECT_EQ(store.documentation.getUserValue(1), nullptr);
}

// ---------------------------------------------------------------- parameter dialogs

// Enter in a value keeps it out of the history; leaving the combo puts it on top; Cancel writes nothing.
TEST_F(Pages, ValueHistories)
{
    TZDataDocumentation record;
    record.setUserValue(2, u"Ab");
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        ASSERT_TRUE(registry.openTzKey(u"DOC_COMBO_STORE", u"3"));
        registry.SetTzString(u"0", u"Abc");
        registry.CloseTzKey();
    }
    ASSERT_TRUE(ui::script::load(u"type 1078 \"Late\"; type 1077 \"Early\"; key focus enter"));
    ValueParemetersOfProjectDlg dialog(&record, nullptr);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(std::u16string(record.getUserValue(0)), u"Early");
    EXPECT_EQ(std::u16string(record.getUserValue(1)), u"Late");
    EXPECT_EQ(std::u16string(record.getUserValue(2)), u"Ab") << "its own value, not the longer history entry";
    EXPECT_EQ(historyEntry(0, 0), u"");
    EXPECT_EQ(historyEntry(0, 1), u"") << "Early is in no slot";
    EXPECT_EQ(historyEntry(1, 0), u"Late");
    EXPECT_EQ(historyEntry(2, 0), u"Abc");

    ASSERT_TRUE(ui::script::load(u"type 1078 \"Other\"; type 1077 \"More\"; cancel"));
    ValueParemetersOfProjectDlg cancelled(&record, nullptr);
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(std::u16string(record.getUserValue(1)), u"Late");
    EXPECT_EQ(historyEntry(1, 0), u"Late");
    EXPECT_EQ(historyEntry(1, 1), u"");
}

TEST_F(Pages, EmptiedName)
{
    TZDataDocumentation record;
    record.setUserValue(0, u"V");
    ASSERT_TRUE(ui::script::load(u"type 1210 \"\"; ok"));
    NameParemetersOfProjectDlg dialog(&record, nullptr);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_NE(record.getUserText(0), nullptr);
    EXPECT_EQ(std::u16string(record.getUserText(0)), u"");
    EXPECT_EQ(PageDocumentation::entryText(record, 0), u" V");
    ASSERT_TRUE(ui::script::load(u"type 1211 \"Gone\"; cancel"));
    NameParemetersOfProjectDlg cancelled(&record, nullptr);
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(std::u16string(record.getUserText(1)), u"Parameter 1");
}

TEST_F(Pages, ParameterPictures)
{
    fs::create_directories(PICTURE_DIR);
    ::setenv("ORVA_UI_SNAPSHOTS", PICTURE_DIR, 1);
    TZDataDocumentation record;
    record.setUserValue(0, u"...");
    ASSERT_TRUE(ui::script::load(u"snapshot parameter_names; cancel"));
    NameParemetersOfProjectDlg names(&record, nullptr);
    EXPECT_EQ(names.DoModal(), IDCANCEL);
    ASSERT_TRUE(ui::script::load(u"snapshot parameter_values; cancel"));
    ValueParemetersOfProjectDlg values(&record, nullptr);
    EXPECT_EQ(values.DoModal(), IDCANCEL);
    ::unsetenv("ORVA_UI_SNAPSHOTS");
    EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / "parameter_names.png"));
    EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / "parameter_values.png"));
}

// ---------------------------------------------------------------- other settings page

TEST_F(Pages, OtherSettingsSwitches)
{
    const auto logValue = [] {
        TzRegistry registry(0, u"PvReoReg.dll");
        uint32_t value = 77;
        if (registry.openTzKey(u"PvReoLogApp", nullptr)) {
            if (!registry.GetTzDword(u"LogToFile_2018", &value)) value = 99;
            registry.CloseTzKey();
        }
        return value;
    };
    const auto hardware = [] {
        HKEY key = nullptr;
        if (RegOpenKeyW(HKEY_CURRENT_USER, u"Software\\Yldon\\OpenGL", &key) != ERROR_SUCCESS) return -1;
        uint8_t value = 0;
        DWORD size = 1, type = 0;
        const LONG status = RegQueryValueExW(key, u"UseHardware", nullptr, &type, &value, &size);
        RegCloseKey(key);
        return status == ERROR_SUCCESS ? static_cast<int>(value) : -1;
    };
    {
        SCOPED_TRACE("first use");
        TZDataStore store;
        SettingSheet sheet(&store, nullptr, 0);
        EXPECT_EQ(runSheet(sheet, u"tab 2; snapshot other_first_use; ok"), IDOK);
        EXPECT_EQ(hardware(), 0);
        EXPECT_EQ(logValue(), 1u);
    }
    {
        SCOPED_TRACE("cancel after toggling");
        TZDataStore store;
        SettingSheet sheet(&store, nullptr, 0);
        EXPECT_EQ(runSheet(sheet, u"tab 2; check 1100 1; check 1054 0; cancel"), IDCANCEL);
        EXPECT_EQ(hardware(), 0);
        EXPECT_EQ(logValue(), 1u);
    }
    {
        SCOPED_TRACE("OK without the tab writes back what was read");
        TzRegistry registry(0, u"PvReoReg.dll");
        ASSERT_TRUE(registry.openTzKey(u"PvReoLogApp", nullptr));
        const uint32_t off = 0;
        registry.SetTzDword(u"LogToFile_2018", &off);
        registry.CloseTzKey();
        TZDataStore store;
        SettingSheet sheet(&store, nullptr, 0);
        EXPECT_EQ(runSheet(sheet, u"ok"), IDOK);
        EXPECT_EQ(logValue(), 0u);
    }
    {
        SCOPED_TRACE("toggles kept over a tab change");
        TZDataStore store;
        SettingSheet sheet(&store, nullptr, 0);
        EXPECT_EQ(runSheet(sheet, u"tab 2; check 1100 1; check 1054 1; tab 0; tab 2; ok"), IDOK);
        EXPECT_EQ(hardware(), 1);
        EXPECT_EQ(logValue(), 1u);
    }
}

}  // namespace
