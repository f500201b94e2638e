// The entry points as the plug-ins call them: PvReoInsert.dll loaded by full path from bin over the
// catalogue tests' base plug-in (two decimals, message boxes) and text database, each dialog driven by
// the scripted user.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "CKladeniBmData.h"
#include "CKladeniData.h"
#include "InsertRecords.h"
#include "ProcAddress.h"
#include "ui/afx.h"
#include "ui/script.h"
#include "win/env.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/registry.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

HMODULE loadBy(const std::string& path) { return LoadLibraryW(win::utf8ToUtf16(path).c_str()); }

using ModifyRowFn = int32_t (*)(HWND, const double*, double*, const double*, int32_t*, int32_t, double);
using ZmenaFn = int32_t (*)(HWND, const char16_t*, uint8_t*);

class InsertExports : public ::testing::Test {
protected:
    static std::string registryFile()
    {
        return (fs::temp_directory_path() / ("insert_ui_exports_" + std::to_string(::getpid()) + ".db")).string();
    }
    static void SetUpTestSuite()
    {
        win::registrySetPath(registryFile());
        ASSERT_NE(loadBy(std::string(CATALOGUE_TEST_MODS) + "/base/PvReoBase.orx"), nullptr);
        // The laying sheets' neighbours: the bar plug-in with its laying callbacks, the layer lists.
        plugin = loadBy(std::string(BAR_UI_MODS) + "/plugin/PvReoBar.orx");
        ASSERT_NE(plugin, nullptr) << win::moduleLoadError();
        ASSERT_NE(loadBy(std::string(UIKIT_MODS) + "/layer/PvReoLayerManager.orx"), nullptr);
        ASSERT_NE(loadBy(std::string(BAR_UI_MODS) + "/host/PvReoSetView.dll"), nullptr);
        ASSERT_NE(loadBy(std::string(ORVA_BIN_DIR) + "/PvReoCommon.dll"), nullptr) << win::moduleLoadError();
        odbc = loadBy(std::string(CATALOGUE_TEST_MODS) + "/odbc/PvReoODBC.dll");
        ASSERT_NE(odbc, nullptr);
        setText(5161, u"Mark %s: %c%s");
        setText(5142, u"Object %s");
        setText(5120, u"Enter a number greater than zero.");
        setText(5362, u"The spacing is longer than the row.");
        setText(5367, u"The limit cannot hold the spacings.");
        ASSERT_NE(loadBy(std::string(ORVA_BIN_DIR) + "/PvReoInsert.tzr"), nullptr);
        library = loadBy(std::string(ORVA_BIN_DIR) + "/PvReoInsert.dll");
        ASSERT_NE(library, nullptr) << win::moduleLoadError();
        parent = CreateWindowExW(0, u"Static", u"host", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(parent, nullptr);
    }
    static void TearDownTestSuite()
    {
        DestroyWindow(parent);
        // The registry may still hold the file open: SQLite's companions go too.
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(registryFile() + suffix);
    }
    void SetUp() override
    {
        win::msgBoxClear();
        ui::script::clear();
    }
    static void setText(int32_t id, const char16_t* text)
    {
        GetProcAs<void (*)(int32_t, int32_t, const char16_t*)>(odbc, "OdbcDouble_SetText")(13, id, text);
    }
    template <class Fn>
    static Fn exported(const char* name)
    {
        Fn fn = GetProcAs<Fn>(library, name);
        EXPECT_NE(fn, nullptr) << name;
        return fn;
    }
    static void script(const char16_t* actions) { ASSERT_TRUE(ui::script::load(actions)); }
    static std::u16string boxes()
    {
        std::u16string texts;
        for (const auto& box : win::msgBoxLog()) texts += box.text + u"|";
        return texts;
    }
    static inline HMODULE odbc = nullptr, plugin = nullptr;
    static inline HMODULE library = nullptr;
    static inline HWND parent = nullptr;
};

TEST_F(InsertExports, AllSixteenByName)
{
    for (const char* name : {"AdjustDlg", "ChangeLengthDlg", "Continue", "IndirectRow", "Kladeni", "KladeniBm",
                             "KladeniBmRada", "KladeniOblouk", "KladeniRada", "KladeniTVyztuze", "KladeniVyztuze",
                             "ModifyRow", "RowBetweenBars", "UpdateAdjust", "ZmenaVKladeni", "newGLObj1"})
        EXPECT_NE(GetProcAddress(library, name), nullptr) << name;
}

// Missing records or windows are refused at once, without a message.
TEST_F(InsertExports, RequiredArgumentsRefusedSilently)
{
    auto kladeni = exported<int32_t (*)(CKladeniData*)>("Kladeni");
    auto bmRada = exported<int32_t (*)(CKladeniBmData*, CKladeniBmData*)>("KladeniBmRada");
    auto zmena = exported<ZmenaFn>("ZmenaVKladeni");
    auto modifyRow = exported<ModifyRowFn>("ModifyRow");
    CKladeniData noWindow;
    CKladeniBmData first, second;
    first.mainWindow = parent;
    uint8_t flag = 1;
    double count = 5, spacing = 200, length = 1000;
    int32_t mode = 0;
    EXPECT_EQ(kladeni(nullptr), -1);
    EXPECT_EQ(kladeni(&noWindow), -1);
    EXPECT_EQ(bmRada(&first, nullptr), -1);
    EXPECT_EQ(bmRada(&second, &first), -1);
    EXPECT_EQ(zmena(nullptr, u"A", &flag), -1);
    EXPECT_EQ(zmena(parent, u"A", nullptr), -1);
    EXPECT_EQ(modifyRow(parent, &count, nullptr, &length, &mode, -1, 1), -1);
    EXPECT_EQ(modifyRow(parent, &count, &spacing, &length, nullptr, -1, 1), -1);
    EXPECT_TRUE(win::msgBoxLog().empty()) << win::utf16ToUtf8(boxes());
    EXPECT_EQ(ui::script::log().size(), 0u);
    EXPECT_EQ(flag, 1);
}

TEST_F(InsertExports, ModifyRowCodes)
{
    auto modifyRow = exported<ModifyRowFn>("ModifyRow");
    const double count = 5, length = 1000;
    const struct {
        const char* name;
        const char16_t* actions;
        int32_t startMode;
        int32_t limit;
        int32_t result;
        double spacing;
        int32_t mode;
        const char16_t* boxes;
    } cases[] = {
        {"ok", u"ok", 0, -1, 1, 200, 0, u""},
        {"mode outside the group is 0", u"cancel", 5, -1, 17, 200, 0, u""},
        {"apply a new spacing", u"type 1106 \"180\"; key 1106 enter; click 1107", 0, -1, 24, 180, 0, u""},
        {"apply stays off for the old spacing", u"type 1106 \"200\"; click 1107; ok", 0, -1, 1, 200, 0, u""},
        {"the limit cannot hold 200", u"type 1106 \"200\"; key 1106 enter", 1, 4, 17, 200, 1,
         u"The limit cannot hold the spacings.|"},
        {"250 passes the limit", u"type 1106 \"250\"; key 1106 enter; check 1109 1; ok", 0, 4, 1, 250, 1, u""},
        {"the second mode checks at once", u"check 1109 1", 0, 4, 17, 200, 0,
         u"The limit cannot hold the spacings.|"},
        {"no limit, no check", u"check 1109 1; type 1106 \"10\"; key 1106 enter; ok", 0, -1, 1, 10, 1, u""},
        {"not positive", u"type 1106 \"0\"; key 1106 enter; ok", 0, -1, 1, 200, 0,
         u"Enter a number greater than zero.|"},
        {"longer than the row", u"type 1106 \"1200\"; key 1106 enter; ok", 0, -1, 1, 200, 0,
         u"The spacing is longer than the row.|"},
        // The typed spacing is kept across the pick.
        {"pick without input comes back", u"expect 145 { type 1106 \"150\"; click 1105 }\nexpect 145 { ok }", 0, -1, 1,
         150, 0, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        win::msgBoxClear();
        ui::script::clear();
        script(c.actions);
        double spacing = 200;
        int32_t mode = c.startMode;
        EXPECT_EQ(modifyRow(parent, &count, &spacing, &length, &mode, c.limit, 1), c.result);
        EXPECT_EQ(spacing, c.spacing);
        // Cancel and the limit message leave the caller's values; the mode outside the group is put right.
        EXPECT_EQ(mode, c.result == 17 ? (c.startMode > 1 ? 0 : c.startMode) : c.mode);
        // A rejected value is shown again when the focus leaves the edit once more.
        EXPECT_EQ(boxes().substr(0, std::u16string_view(c.boxes).size()), c.boxes);
        if (!*c.boxes) EXPECT_TRUE(win::msgBoxLog().empty());
    }
}

// Help shows the row modification's topic of the help library in bin.
TEST_F(InsertExports, ModifyRowHelp)
{
    HMODULE control = LoadLibraryW(u"hhctrl.ocx");
    ASSERT_NE(control, nullptr);
    GetProcAs<void (*)()>(control, "HtmlHelp_Clear")();
    SetEnvironmentVariableW(u"TZRCHLP", win::utf8ToUtf16(ORVA_BIN_DIR).c_str());
    script(u"click 1004; cancel");
    const double count = 5, length = 1000;
    double spacing = 200;
    int32_t mode = 0;
    EXPECT_EQ(exported<ModifyRowFn>("ModifyRow")(parent, &count, &spacing, &length, &mode, -1, 1), 17);
    SetEnvironmentVariableW(u"TZRCHLP", nullptr);
    ASSERT_EQ(GetProcAs<size_t (*)()>(control, "HtmlHelp_Count")(), 1u);
    const std::u16string file = GetProcAs<const char16_t* (*)(size_t)>(control, "HtmlHelp_File")(0);
    EXPECT_TRUE(file.ends_with(u"::/placing/modify_row.htm")) << win::utf16ToUtf8(file);
}

TEST_F(InsertExports, ZmenaVKladeniActionsAndFlag)
{
    auto zmena = exported<ZmenaFn>("ZmenaVKladeni");
    const struct {
        const char16_t* text;
        const char16_t* actions;
        uint8_t flag;
        int32_t result;
        uint8_t flagAfter;
    } cases[] = {
        {u"Row 3", u"ok", 0, 1, 0},
        {u"Row 3", u"check 1078 1; cancel", 0, 17, 1},
        {u"Row 3", u"click 1071", 1, 25, 1},
        {u"Row 3", u"check 1078 0; click 1076", 1, 26, 0},
        {u"Row 3", u"click 1077", 0, 27, 0},
        // With a comma the two actions are off: their clicks do nothing and the dialog is cancelled.
        {u"Rows 3,4", u"click 1076; click 1077", 0, 17, 0},
        {nullptr, u"click 1071", 0, 25, 0},
    };
    for (const auto& c : cases) {
        ui::script::clear();
        script(c.actions);
        uint8_t flag = c.flag;
        EXPECT_EQ(zmena(parent, c.text, &flag), c.result) << win::utf16ToUtf8(c.actions);
        EXPECT_EQ(flag, c.flagAfter) << win::utf16ToUtf8(c.actions);
    }
}

TEST_F(InsertExports, ContinueRunsOnce)
{
    auto cont = exported<void (*)(HWND)>("Continue");
    for (const char16_t* actions : {u"ok", u"cancel", u""}) {
        ui::script::clear();
        script(actions);
        cont(parent);
        EXPECT_EQ(ui::script::pendingCount(), 0u);
    }
}

// The laying sheet from bin: the picks, the layer dialog and the view settings are done inside and the
// same sheet comes back with what the user had entered; a pick keeps the kind and the display units.
TEST_F(InsertExports, KladeniPerformsItsRequests)
{
    auto kladeni = exported<int32_t (*)(CKladeniData*)>("Kladeni");
    const struct {
        const char* name;
        const char16_t* actions;
        int32_t result;
        int32_t kind;
        double spacing;  // the first place leaves its spacing for the later openings
    } cases[] = {
        {"pick of the spacing", u"expect 132 { tab 1; type 1136 \"180\"; key 1136 enter; click 1134 }\n"
                                u"expect 132 { click 1122 }", 14, 1, 180},
        {"layer dialog", u"expect 132 { tab 2; click 1081 }\nexpect 132 { click 1122 }", 14, 2, 180},
        {"view settings", u"expect 132 { tab 1; click 1154 }\nexpect 132 { click 1122 }", 14, 1, 180},
        {"cancelled", u"expect 132 { tab 1; click 1062 }\nexpect 132 { cancel }", 2, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui::script::clear();
        script(c.actions);
        CKladeniData record;
        record.mainWindow = parent;
        record.diameter = 0.012;
        EXPECT_EQ(kladeni(&record), c.result);
        EXPECT_EQ(ui::script::pendingCount(), 0u);
        EXPECT_EQ(record.layingKind, c.kind);
        EXPECT_DOUBLE_EQ(record.cenDistance, c.spacing);
        // Back in storage units when placed; cancel leaves them for display.
        EXPECT_DOUBLE_EQ(record.diameter, c.result == 14 ? 0.012 : 12);
    }
}

// The row sheets from bin: a pick of the parameters page is done inside and the sheet comes back; the
// re-pick codes and cancel go back to the command; the running-metre row writes its copies back on OK only.
TEST_F(InsertExports, RowSheetsPerformTheirPicks)
{
    using RowFn = int32_t (*)(CKladeniData*, CKladeniData*);
    auto rada = exported<RowFn>("KladeniRada");
    auto oblouk = exported<RowFn>("KladeniOblouk");
    auto bmRada = exported<int32_t (*)(CKladeniBmData*, CKladeniBmData*)>("KladeniBmRada");
    CKladeniData laying, result;
    laying.mainWindow = parent;
    laying.style = 1;
    laying.cenDistance = 150;
    laying.countBars = 4;
    laying.diameter = 0.012;
    script(u"expect 134 { type 1136 \"175\"; key 1136 enter; click 1062 }\nexpect 134 { snapshot row_sheet; ok }");
    EXPECT_EQ(rada(&laying, &result), 1);
    EXPECT_DOUBLE_EQ(laying.cenDistance, 175);
    EXPECT_DOUBLE_EQ(laying.diameter, 0.012);
    EXPECT_EQ(ui::script::pendingCount(), 0u);

    ui::script::clear();
    // The spacing choice first: the laying sheet's place above has stored its own under the shared key.
    script(u"expect 134 { tab 1; click 1138; click 1116 }\nexpect 134 { click 1024 }");
    CKladeniData arc = laying;
    arc.style = 0;
    EXPECT_EQ(oblouk(&arc, &result), 16);
    EXPECT_EQ(rada(nullptr, &result), -1);
    EXPECT_EQ(oblouk(&arc, nullptr), -1);

    CKladeniBmData first, second;
    first.mainWindow = parent;
    first.layingMode = 1;
    first.spacing = 200;
    first.edgeDistance = 40;
    const CKladeniBmData before = first;
    ui::script::clear();
    script(u"type 1067 \"55\"; key 1067 enter; cancel");
    EXPECT_EQ(bmRada(&first, &second), 2);
    EXPECT_EQ(std::memcmp(&before, &first, sizeof first), 0);
    ui::script::clear();
    script(u"type 1067 \"55\"; key 1067 enter; ok");
    EXPECT_EQ(bmRada(&first, &second), 1);
    EXPECT_DOUBLE_EQ(first.edgeDistance, 55);
    EXPECT_DOUBLE_EQ(second.edgeDistance, 55);
}

// One panel at a time, closed only through the export; a later one is new.
TEST_F(InsertExports, AdjustPanelOpensOnceAndClosesThroughTheExport)
{
    auto adjust = exported<int32_t (*)(HWND, uint8_t, int32_t, double*)>("AdjustDlg");
    auto update = exported<void (*)()>("UpdateAdjust");
    double value = 4;
    update();
    EXPECT_EQ(value, 4);
    EXPECT_EQ(adjust(parent, 1, 0, &value), -1);
    EXPECT_EQ(adjust(parent, 0, 0, nullptr), -1);
    ASSERT_EQ(adjust(parent, 0, 0, &value), 1);
    // The panel holds the focus, in its value box or itself.
    auto openPanel = [] {
        HWND window = ::GetFocus();
        while (window && !::GetDlgItem(window, 1178)) window = ::GetParent(window);
        return window;
    };
    HWND panel = openPanel();
    ASSERT_NE(::GetDlgItem(panel, 1178), nullptr);
    EXPECT_EQ(adjust(parent, 0, 1, &value), -1);

    const fs::path folder = fs::path(PICTURE_DIR);
    fs::create_directories(folder);
    ::setenv("ORVA_UI_SNAPSHOTS", folder.c_str(), 1);
    std::string error;
    EXPECT_TRUE(ui::script::runOnWindow(panel, u"type 1178 \"12\"\nkey 1178 enter\nsnapshot adjust_value", &error))
        << error;
    ::unsetenv("ORVA_UI_SNAPSHOTS");
    EXPECT_EQ(value, 12);
    update();
    EXPECT_EQ(value, 4);
    EXPECT_EQ(adjust(parent, 1, 0, &value), 1);
    EXPECT_FALSE(::IsWindow(panel));
    EXPECT_EQ(adjust(parent, 1, 0, &value), -1);
    value = 9;
    update();
    EXPECT_EQ(value, 9);

    ASSERT_EQ(adjust(parent, 0, 1, &value), 1);
    panel = openPanel();
    ::setenv("ORVA_UI_SNAPSHOTS", folder.c_str(), 1);
    EXPECT_TRUE(ui::script::runOnWindow(panel, u"snapshot adjust_position", &error)) << error;
    ::unsetenv("ORVA_UI_SNAPSHOTS");
    EXPECT_EQ(adjust(parent, 1, 0, &value), 1);
    for (const char* name : {"adjust_value.png", "adjust_position.png"})
        EXPECT_TRUE(fs::exists(folder / name)) << name;
}

// The three dialogs as pictures in the tests' folder, for a person to look at.
TEST_F(InsertExports, Pictures)
{
    const fs::path folder = fs::path(PICTURE_DIR);
    fs::create_directories(folder);
    ::setenv("ORVA_UI_SNAPSHOTS", folder.c_str(), 1);
    double count = 5, spacing = 200, length = 1000;
    int32_t mode = 0;
    script(u"snapshot modify_row; ok");
    EXPECT_EQ(exported<ModifyRowFn>("ModifyRow")(parent, &count, &spacing, &length, &mode, 4, 1), 1);
    uint8_t flag = 1;
    script(u"snapshot object_actions; ok");
    EXPECT_EQ(exported<ZmenaFn>("ZmenaVKladeni")(parent, u"Rows 3,4", &flag), 1);
    script(u"snapshot continue; ok");
    exported<void (*)(HWND)>("Continue")(parent);
    ::unsetenv("ORVA_UI_SNAPSHOTS");
    for (const char* name : {"modify_row.png", "object_actions.png", "continue.png"})
        EXPECT_TRUE(fs::exists(folder / name)) << name;
}

}  // namespace
