// PvReoBar.dll as the bar plug-in calls it: StartBar runs the sheet under the scripted user and has the
// plug-in define the bar; the sheet keeps its state in the registry. The library comes from bin by full
// path; the bar plug-in, the base plug-in and the text database are the tests' own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BarDialogParams.h"
#include "BarSheetRecords.h"
#include "CallFunctions.h"
#include "ProcAddress.h"
#include "ShapeGroupSettings.h"
#include "TypTvaryData.h"
#include "TzRegistry.h"
#include "library_fixture.h"
#include "ui/script.h"
#include "ui/user.h"
#include "win/env.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/registry.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

HMODULE loadBy(const std::string& path) { return LoadLibraryW(win::utf8ToUtf16(path).c_str()); }

// The finishing buttons wait for the shape's points: a first showing takes them (pick 203).
constexpr const char16_t* kPicked = u"expect 135 { click 1015 }\n";

using StartBarFn = int32_t (*)(BarSheetCall*, BarPlacementData*);
using ErrBarExistsFn = int32_t (*)(HWND, int32_t);

class BarLibrary : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = fs::temp_directory_path() / ("bar_ui_library_" + std::to_string(::getpid()));
        HMODULE odbc = bar_library_fixture::prepare(dir);
        ASSERT_NE(odbc, nullptr);
        ASSERT_NE(loadBy(std::string(BAR_UI_MODS) + "/host/PvReoConcrete.dll"), nullptr);
        auto set = GetProcAs<void (*)(int32_t, int32_t, const char16_t*)>(odbc, "OdbcDouble_SetText");
        set(13, 5147, u"Mark %d exists already.");
        set(13, 5148, u"Mark %d exists. Define mark %d again?");
        set(13, 5101, u"Bar");
        set(13, 5173, u"Place");
        set(13, 5183, u"Shape type");
        set(13, 5184, u"Points");
        set(13, 5185, u"Curve");
        set(13, 5186, u"Transverse bars");
        set(13, 5187, u"Into a plane");
        set(13, 5723, u"Bar for the placement");
        plugin = loadBy(std::string(BAR_UI_MODS) + "/plugin/PvReoBar.orx");
        ASSERT_NE(plugin, nullptr) << win::moduleLoadError();
        {
            // A section left by another layout: it goes when the library starts.
            TzRegistry reg(0, u"PvReoReg.dll");
            ASSERT_TRUE(reg.openTzKey(u"PvReoBar", nullptr));
            const double stale = 1.0;
            reg.SetTzBin(u"Version", &stale, sizeof stale);
            reg.CloseTzKey();
            ASSERT_TRUE(reg.openTzKey(u"PvReoBar", u"OldDialog"));
            reg.CloseTzKey();
        }
        library = loadBy(std::string(ORVA_BIN_DIR) + "/PvReoBar.dll");
        ASSERT_NE(library, nullptr) << win::moduleLoadError();
        startBar = GetProcAs<StartBarFn>(library, "StartBar");
        ASSERT_NE(startBar, nullptr);
    }
    static void TearDownTestSuite()
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void SetUp() override
    {
        win::msgBoxClear();
        ui::script::clear();
        int32_t none = 0;
        GetProcAs<void (*)(const int32_t*, int32_t)>(plugin, "BarUi_SetGaps")(&none, 0);
        GetProcAs<void (*)(uint8_t, double)>(plugin, "BarUi_SetPickAnswers")(1, 0);  // the shape's points taken
    }
    void answers(const std::vector<int32_t>& triples)
    {
        GetProcAs<void (*)(const int32_t*, int32_t)>(plugin, "BarUi_SetDefinitions")(triples.data(),
                                                                                    int32_t(triples.size() / 3));
    }
    std::vector<BarDialogParams> defined()
    {
        auto get = GetProcAs<int32_t (*)(int32_t, BarDialogParams*)>(plugin, "BarUi_Defined");
        std::vector<BarDialogParams> out(get(-1, nullptr));
        for (size_t i = 0; i < out.size(); ++i) get(int32_t(i), &out[i]);
        return out;
    }
    // One OK of a plain sheet proposing mark 5, which the plug-in defines; the shape's points first.
    BarSheetCall okOnce()
    {
        answers({1, 1, 5});
        ui::script::load(std::u16string(kPicked) + u"expect 135 { ok }");
        BarSheetCall call;
        call.marks[0] = 5;
        EXPECT_EQ(startBar(&call, nullptr), 1);
        EXPECT_EQ(defined().size(), 1u);
        return call;
    }
    int32_t counter(const char* name) { return GetProcAs<int32_t (*)()>(plugin, name)(); }
    static std::u16string keyOf(const char16_t* name)
    {
        char16_t key[64] = {};
        AppendStandardSuffix(name, key, 64);
        return key;
    }
    static std::u16string sheetKey() { return keyOf(u"BarSheet"); }
    static void startOnTheShapeTypePage(TzRegistry& reg)
    {
        ASSERT_TRUE(bar_library_fixture::startOnTheShapeTypePage(reg, sheetKey().c_str()));
    }
    static std::u16string pageKey() { return keyOf(u"BarPage_1"); }
    static inline fs::path dir;
    static inline HMODULE plugin = nullptr, library = nullptr;
    static inline StartBarFn startBar = nullptr;
};

}  // namespace

TEST_F(BarLibrary, ClosingCodesAndDefinitions)
{
    struct Case {
        const char* name;
        const char16_t* script;
        std::vector<int32_t> definitions;  // result, count, first mark
        std::vector<int> boxAnswers;
        int32_t result;
        int definedCount;
        int32_t markCount;
        int32_t firstMark;
        int cancels;
    };
    const std::vector<Case> cases = {
        {"OK", u"expect 135 { ok }", {1, 1, 7}, {}, 1, 1, 1, 7, 0},
        {"OK, the plug-in asks again", u"expect 135 { ok }\nexpect 135 { ok }", {0, 1, 3, 1, 1, 8}, {}, 1, 2, 1, 8, 0},
        {"Cancel", u"expect 135 { cancel }", {}, {}, 0, 0, 0, 5, 1},
        {"button 1146 closes without a definition", u"expect 135 { click 1146 }", {}, {}, 6, 0, 0, 5, 0},
        {"1119, mark exists, No", u"expect 135 { click 1119 }", {2, 1, 5}, {IDNO}, 0, 1, 1, 5, 0},
        {"1119, mark exists, Yes", u"expect 135 { click 1119 }", {2, 1, 5}, {IDYES}, 4, 1, 1, 5, 0},
        {"1118", u"expect 135 { click 1118 }", {1, 2, 9}, {}, 2, 1, 2, 9, 0},
        {"a count past five is held to five", u"expect 135 { ok }", {1, 9, 4}, {}, 1, 1, 5, 4, 0},
        {"a failed definition", u"expect 135 { ok }", {-1, 1, 0}, {}, -1, 1, 1, 5, 0},
    };
    {
        // Another test's kept steel left OK without a steel to define with.
        TzRegistry reg(0, u"PvReoReg.dll");
        reg.deleteTzKey(u"PvReoBar", pageKey().c_str());
        ASSERT_NO_FATAL_FAILURE(startOnTheShapeTypePage(reg));
    }
    for (const Case& c : cases) {
        SetUp();
        answers(c.definitions);
        for (int a : c.boxAnswers) win::msgBoxPushAnswer(a);
        ui::script::load(std::u16string(kPicked) + c.script);
        BarSheetCall call;
        call.marks[0] = 5;
        const int32_t saved = counter("BarUi_Saved"), cancelled = counter("BarUi_Cancelled");
        EXPECT_EQ(startBar(&call, nullptr), c.result) << c.name;
        EXPECT_EQ(int(defined().size()), c.definedCount) << c.name;
        EXPECT_EQ(call.markCount, c.markCount) << c.name;
        EXPECT_EQ(call.marks[0], c.firstMark) << c.name;
        EXPECT_EQ(counter("BarUi_Saved") - saved, 1) << c.name;
        EXPECT_EQ(counter("BarUi_Cancelled") - cancelled, c.cancels) << c.name;
        const std::vector<BarDialogParams> all = defined();
        if (c.definedCount > 0 && !all.empty()) {
            const BarDialogParams& first = all[0];
            EXPECT_EQ(first.marks[0], 5) << c.name;  // the typed mark of the call
            EXPECT_EQ(first.markSlot, 1) << c.name;
            EXPECT_EQ(first.inputMethod, 0) << c.name;
        }
        if (c.result > 0 && c.result != 6) EXPECT_EQ(call.insertPoint[0], 2.5) << c.name;
    }
}

TEST_F(BarLibrary, MarkExistsAfterOkIsReported)
{
    TzRegistry reg(0, u"PvReoReg.dll");
    reg.deleteTzKey(u"PvReoBar", pageKey().c_str());
    ASSERT_NO_FATAL_FAILURE(startOnTheShapeTypePage(reg));
    answers({2, 1, 12});
    ui::script::load(std::u16string(kPicked) + u"expect 135 { ok }");
    BarSheetCall call;
    call.marks[0] = 12;
    EXPECT_EQ(startBar(&call, nullptr), 1);
    const auto log = win::msgBoxLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text, u"Mark 12 exists already.");
}

TEST_F(BarLibrary, ErrBarExistsAsksWithTheMarkTwice)
{
    auto ask = GetProcAs<ErrBarExistsFn>(library, "ErrBarExists");
    ASSERT_NE(ask, nullptr);
    win::msgBoxPushAnswer(IDYES);
    EXPECT_EQ(ask(nullptr, 14), IDYES);
    const auto log = win::msgBoxLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text, u"Mark 14 exists. Define mark 14 again?");
    EXPECT_EQ(log[0].caption, u"Bar");
    EXPECT_EQ(log[0].type, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
}

// "Select", "SelRCisPol" and "CSheetData" under BarSheet: written at OK, read by the next sheet; a stored
// page index out of range reads as 0 (the shape type page), so the definition still runs.
TEST_F(BarLibrary, SheetStateInTheRegistry)
{
    TzRegistry reg(0, u"PvReoReg.dll");
    ASSERT_TRUE(reg.openTzKey(u"PvReoBar", sheetKey().c_str()));
    const uint32_t select = 7;
    reg.SetTzDword(u"Select", &select);
    ShapeGroupSettings groups;
    groups.endTreatment[1] = 3;
    groups.endFlags[0] = 9;  // out of range: the default 0
    uint8_t image[84];
    groups.toImage(image);
    reg.SetTzBin(u"CSheetData", image, 84);
    reg.CloseTzKey();

    okOnce();
    ASSERT_EQ(defined().size(), 1u);
    EXPECT_EQ(defined()[0].inputMethod, 0);

    ASSERT_TRUE(reg.openTzKey(u"PvReoBar", sheetKey().c_str()));
    uint32_t value = 99;
    EXPECT_TRUE(reg.GetTzDword(u"Select", &value));
    EXPECT_EQ(value, 0u);
    EXPECT_TRUE(reg.GetTzDword(u"SelRCisPol", &value));
    EXPECT_EQ(value, 1u);
    uint8_t stored[84] = {};
    EXPECT_TRUE(reg.GetTzBin(u"CSheetData", stored, 84));
    reg.CloseTzKey();
    // The stored group kept its end treatment, the damaged flags read as 0; the page filled in its steel.
    ShapeGroupSettings back;
    ASSERT_TRUE(back.fromImage(stored, 84));
    EXPECT_EQ(back.endTreatment[1], 3);
    EXPECT_EQ(back.endFlags[0], 0);
    EXPECT_EQ(back.steelClass[0], 0);
}

// Cancel stores nothing.
TEST_F(BarLibrary, CancelWritesNoState)
{
    TzRegistry reg(0, u"PvReoReg.dll");
    reg.deleteTzKey(u"PvReoBar", sheetKey().c_str());
    reg.deleteTzKey(u"PvReoBar", pageKey().c_str());
    ui::script::load(u"expect 135 { cancel }");
    BarSheetCall call;
    call.marks[0] = 5;
    EXPECT_EQ(startBar(&call, nullptr), 0);
    ASSERT_TRUE(reg.openTzKey(u"PvReoBar", sheetKey().c_str()));
    uint32_t value = 0;
    uint8_t image[84];
    EXPECT_FALSE(reg.GetTzDword(u"Select", &value));
    EXPECT_FALSE(reg.GetTzDword(u"SelRCisPol", &value));
    EXPECT_FALSE(reg.GetTzBin(u"CSheetData", image, 84));
    reg.CloseTzKey();
    ASSERT_TRUE(reg.openTzKey(u"PvReoBar", pageKey().c_str()));
    EXPECT_FALSE(reg.GetTzDword(u"Ohyby", &value));
    EXPECT_FALSE(reg.GetTzBin(u"CTypTvaryData", image, 48));
    reg.CloseTzKey();
}

// The shape type page's group comes from "Ohyby" for a plain definition and names the group whose settings
// the definition takes; OK writes the page's values back.
TEST_F(BarLibrary, ShapePageStateReachesTheDefinition)
{
    TzRegistry reg(0, u"PvReoReg.dll");
    ASSERT_NO_FATAL_FAILURE(startOnTheShapeTypePage(reg));
    ASSERT_TRUE(reg.openTzKey(u"PvReoBar", pageKey().c_str()));
    const uint32_t group = 1, item = 1;
    reg.SetTzDword(u"Ohyby", &group);
    reg.SetTzDword(u"Item", &item);
    reg.CloseTzKey();

    const BarSheetCall call = okOnce();
    ASSERT_EQ(defined().size(), 1u);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&defined()[0]);
    EXPECT_EQ(bytes[28], 1);  // the shape group
    EXPECT_EQ(defined()[0].anchor.anchorChoice, 3);  // the hooks of group 1's shape type 50
    EXPECT_FALSE(defined()[0].freeLengthItem);  // a plain definition numbers no items
    EXPECT_EQ(call.itemNumbering, 1);

    ASSERT_TRUE(reg.openTzKey(u"PvReoBar", pageKey().c_str()));
    uint32_t value = 0;
    EXPECT_TRUE(reg.GetTzDword(u"Ohyby", &value));
    EXPECT_EQ(value, 1u);
    uint8_t record[48] = {};
    EXPECT_TRUE(reg.GetTzBin(u"CTypTvaryData", record, 48));
    reg.CloseTzKey();
    EXPECT_EQ(record[4], 50);  // group 1's shape type
}

// Placing into a plane (mode 0) neither reads nor writes "CSheetData"; button 1146 stands for Cancel with
// laying kind 10. The sheet is left as a picture.
TEST_F(BarLibrary, PlacementModeAndPicture)
{
    TzRegistry reg(0, u"PvReoReg.dll");
    ASSERT_TRUE(reg.openTzKey(u"PvReoBar", sheetKey().c_str()));
    uint8_t marker[84];
    std::fill(marker, marker + 84, 0x11);
    reg.SetTzBin(u"CSheetData", marker, 84);
    reg.CloseTzKey();

    BarPlacementData placement;
    placement.layingType = 0;
    placement.layout = 10;
    placement.diameter = 0.012;
    answers({1, 1, 5});
    ::setenv("ORVA_UI_SNAPSHOTS", ORVA_TEST_DIR_PARENT, 1);
    // OK waits for the plane (pick 502).
    ui::script::load(u"expect 135 { click 1256 }\nexpect 135 { snapshot bar_sheet; ok }");
    BarSheetCall call;
    call.marks[0] = 5;
    EXPECT_EQ(startBar(&call, &placement), 1);
    ASSERT_EQ(defined().size(), 1u);
    EXPECT_EQ(defined()[0].shapeType, 9999);  // laying kind 10 defines through SetRadArcData
    EXPECT_EQ(defined()[0].diameter, 0.012);
    // The plane page's own dimension reference (the bar settings' default), not the group settings'.
    EXPECT_EQ(defined()[0].outerDimensions, 0);

    ASSERT_TRUE(reg.openTzKey(u"PvReoBar", sheetKey().c_str()));
    uint8_t stored[84] = {};
    EXPECT_TRUE(reg.GetTzBin(u"CSheetData", stored, 84));
    reg.CloseTzKey();
    EXPECT_EQ(std::vector<uint8_t>(stored, stored + 84), std::vector<uint8_t>(marker, marker + 84));
    EXPECT_TRUE(fs::exists(fs::path(ORVA_TEST_DIR_PARENT) / "bar_sheet.png"));
}

// The section of another version was emptied at start; unloading writes 0.1, which the next start keeps.
TEST_F(BarLibrary, RegistryVersion)
{
    TzRegistry reg(0, u"PvReoReg.dll");
    EXPECT_FALSE(reg.testTzKey(u"PvReoBar", u"OldDialog"));
    ASSERT_TRUE(FreeLibrary(library));
    double version = 0;
    ASSERT_TRUE(reg.openTzKey(u"PvReoBar", u"OldDialog"));
    ASSERT_TRUE(reg.SetTzString(u"Kept", u"1"));  // a key is made by its first value
    reg.CloseTzKey();
    ASSERT_TRUE(reg.openTzKey(u"PvReoBar", nullptr));
    EXPECT_TRUE(reg.GetTzBin(u"Version", &version, sizeof version));
    reg.CloseTzKey();
    EXPECT_EQ(version, 0.1);
    library = loadBy(std::string(ORVA_BIN_DIR) + "/PvReoBar.dll");
    ASSERT_NE(library, nullptr);
    startBar = GetProcAs<StartBarFn>(library, "StartBar");
    EXPECT_TRUE(reg.testTzKey(u"PvReoBar", u"OldDialog"));
}

// ---- the shape type page's picks, run between two showings of the sheet

namespace {

std::vector<std::string> logOf(HMODULE module, const char* reader)
{
    auto read = GetProcAs<int (*)(int, char*, int)>(module, reader);
    std::vector<std::string> lines(read(-1, nullptr, 0));
    for (size_t i = 0; i < lines.size(); ++i) {
        char line[512] = {};
        read(int(i), line, sizeof line);
        lines[i] = line;
    }
    return lines;
}

}  // namespace

// Each pick runs on the sheet kept from its first showing, started by the page's button; OK then defines the
// bar with what the pick left. The finishing buttons wait for the shape's points, so each run takes them
// first (pick 203). Type 1 of the catalogue has cover K1 and length A; its mandrel diameter comes from
// PvReoEdit.dll (button 1189): the tests' one, or without it the real one of the module folder, whose
// dialog computes 2.5 d for a CSN bend of the third type.
TEST_F(BarLibrary, ShapePagePicksBetweenShowings)
{
    const std::string siblings = std::string(BAR_UI_MODS) + "/host/";
    HMODULE edit = loadBy(siblings + "PvReoEdit.dll");
    ASSERT_NE(edit, nullptr) << win::moduleLoadError();
    auto setEdit = GetProcAs<void (*)(int32_t, double)>(edit, "Edit_SetAnswer");
    auto setPicks = GetProcAs<void (*)(uint8_t, double)>(plugin, "BarUi_SetPickAnswers");
    TzRegistry reg(0, u"PvReoReg.dll");
    reg.deleteTzKey(u"PvReoBar", pageKey().c_str());
    ASSERT_NO_FATAL_FAILURE(startOnTheShapeTypePage(reg));

    enum Module { Present, Real };
    struct Case {
        const char* name;
        int32_t shapeType;
        const char16_t* pick;  // the second showing's block, before OK
        bool pluginAnswer;     // GetShapePoints
        double cover;          // CoverBarSelection's measure; below 0 nothing is measured
        int32_t editAnswer;
        Module module;
        int shapePointCalls, coverBarCalls, editCalls;
        double mandrel;  // the definition's mandrel diameter (mm) from the dialog; 0: the page's own
        size_t boxes;    // message boxes shown
    };
    const std::vector<Case> cases = {
        {"203, points taken", 1, nullptr, true, 0, 1, Present, 1, 0, 0, 0, 0},
        {"203, points refused", 1, nullptr, false, 0, 1, Present, 1, 0, 0, 0, 0},
        {"204, OK", 2, u"click 1189", true, 0, 1, Present, 1, 0, 1, 48, 0},
        {"204, cancelled", 2, u"click 1189", true, 0, 2, Present, 1, 0, 1, 0, 0},
        {"204, the real edit library", 2, u"click 1189", true, 0, 1, Real, 1, 0, 0, 20, 0},
        {"205, measured", 1, u"cell 1056 0 0; click 1060", true, 0.045, 1, Present, 1, 1, 0, 0, 0},
        {"205, nothing measured", 1, u"cell 1056 0 0; click 1060", true, -1, 1, Present, 1, 1, 0, 0, 0},
        {"200, no distance input", 1, u"cell 1048 0 0; click 1047", true, 0, 1, Present, 1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // OK writes the catalogue back: each case starts from the same one.
        std::ofstream(dir / "TTvary.dat")
            << "1|0|0|0|0|2|0|1|1|0.03|2.5|0\r\n"
            << "2|0|0|4|0|9|3|4|2|-999999|-999999|-999999|-999999|0.5|0.3|3|12|10|5\r\n";
        reg.deleteTzKey(u"PvReoBar", pageKey().c_str());
        {
            CTypTvaryData page;
            page.setShapeType(0, c.shapeType);
            uint8_t image[CTypTvaryData::kImageSize];
            page.write(image);
            ASSERT_TRUE(reg.openTzKey(u"PvReoBar", pageKey().c_str()));
            reg.SetTzBin(u"CTypTvaryData", image, sizeof image);
            reg.CloseTzKey();
        }
        setPicks(c.pluginAnswer, c.cover);
        setEdit(c.editAnswer, 48.0);
        const size_t editCalls = c.module == Real ? 0 : logOf(edit, "Edit_Log").size();
        if (c.module == Real) {
            ASSERT_TRUE(FreeLibrary(edit));
        }
        const int32_t shapePoints = counter("BarUi_ShapePointCalls"), coverBars = counter("BarUi_CoverBarCalls");
        answers({1, 1, 5});
        std::u16string script = kPicked;
        if (c.pick) script += u"expect 135 { " + std::u16string(c.pick) + u" }\n";
        if (c.module == Real) script += u"expect 137 { click 1066; ok }\n";  // between the showings
        // Refused points leave the finishing buttons off: the sheet is cancelled.
        script += c.pluginAnswer ? u"expect 135 { ok }" : u"expect 135 { cancel }";
        ui::script::load(script);
        BarSheetCall call;
        call.marks[0] = 5;
        call.scale = 20.0;
        const int32_t result = startBar(&call, nullptr);
        if (c.module == Real) {
            edit = loadBy(siblings + "PvReoEdit.dll");  // a fresh log
            ASSERT_NE(edit, nullptr);
            setEdit = GetProcAs<void (*)(int32_t, double)>(edit, "Edit_SetAnswer");
        }
        EXPECT_EQ(result, c.pluginAnswer ? 1 : 0);
        EXPECT_EQ(ui::script::errorCount(), 0u);
        EXPECT_EQ(counter("BarUi_ShapePointCalls") - shapePoints, c.shapePointCalls);
        EXPECT_EQ(counter("BarUi_CoverBarCalls") - coverBars, c.coverBarCalls);
        const std::vector<std::string> editLog = logOf(edit, "Edit_Log");
        EXPECT_EQ(editLog.size() - editCalls, size_t(c.editCalls));
        if (c.editCalls) {
            EXPECT_EQ(editLog.back(), "EDIT CurDiaDlg B500B  8 20");  // the page's steel class and diameter
        }
        EXPECT_EQ(win::msgBoxLog().size(), c.boxes);
        if (!c.pluginAnswer) {
            EXPECT_TRUE(defined().empty());
            continue;
        }
        ASSERT_EQ(defined().size(), 1u);
        const BarDialogParams record = defined()[0];
        if (c.mandrel > 0)
            EXPECT_EQ(record.bendDiameter, c.mandrel);
        else
            EXPECT_NE(record.bendDiameter, 48.0);
        EXPECT_EQ(record.dims().shapeType, c.shapeType);
        if (c.shapeType == 1) {
            EXPECT_EQ(record.dims().dimensions[0], 2500.0);  // the catalogue's A, drawing units
            EXPECT_EQ(record.dims().covers[0], c.cover > 0 ? 45.0 : 30.0);  // K1, drawing units
        }
    }
    // The cases after this one read the catalogue the program started with.
    fs::copy_file(fs::path(ORVA_BIN_DIR) / "DAT" / "TTvary.dat", dir / "TTvary.dat", fs::copy_options::overwrite_existing);
}

// The view button of a bar page ends the sheet for the view settings, which get the page's shape group; the
// same sheet then shows again, whatever they answered.
TEST_F(BarLibrary, ViewButtonRunsTheViewSettingsWithThePagesGroup)
{
    HMODULE views = loadBy(std::string(BAR_UI_MODS) + "/host/PvReoSetView.dll");
    ASSERT_NE(views, nullptr) << win::moduleLoadError();
    auto setAnswer = GetProcAs<void (*)(int32_t)>(views, "SetView_SetAnswer");
    TzRegistry reg(0, u"PvReoReg.dll");
    struct Case {
        const char* name;
        const char16_t* clicks;  // the showing that ends with the view button
        int32_t answer;          // of the view settings
        const char16_t* last;    // the showing after them
        int32_t result;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"shape type page, bars, confirmed", u"click 1006", 1, u"ok", 1, "SETVIEW SetView 0"},
        {"shape type page, others, cancelled", u"click 1188; click 1006", 2, u"cancel", 0, "SETVIEW SetView 2"},
        {"point page, stirrups", u"tab 1; click 1038; click 1006", 1, u"cancel", 0, "SETVIEW SetView 1"},
        {"view settings missing their sheet", u"click 1006", -1, u"cancel", 0, "SETVIEW SetView 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The page's group from no other test's showing: the bars.
        reg.deleteTzKey(u"PvReoBar", sheetKey().c_str());
        reg.deleteTzKey(u"PvReoBar", pageKey().c_str());
        setAnswer(c.answer);
        const size_t before = logOf(views, "SetView_Log").size();
        answers({1, 1, 5});
        ui::script::load(std::u16string(kPicked) + u"expect 135 { " + c.clicks + u" }\nexpect 135 { " + c.last + u" }");
        BarSheetCall call;
        call.marks[0] = 5;
        EXPECT_EQ(startBar(&call, nullptr), c.result);
        EXPECT_EQ(ui::script::errorCount(), 0u);
        EXPECT_EQ(ui::script::pendingCount(), 0u);
        const std::vector<std::string> log = logOf(views, "SetView_Log");
        ASSERT_EQ(log.size(), before + 1);
        EXPECT_EQ(log.back(), c.logged);
        EXPECT_EQ(defined().size(), c.result == 1 ? 1u : 0u);
    }
    setAnswer(1);
}

// The steel (1092) and diameter (1312) buttons end the sheet for a bar picked in the drawing; what was found
// becomes the shape group's and the sheet shows it again. A diameter the sheet's class lacks is looked for
// in the picked bar's class, which then comes along.
TEST_F(BarLibrary, SteelAndDiameterOfAPickedBar)
{
    std::ofstream(dir / "CSNTMSDS.DAT", std::ios::binary) << "B500B | B | 500 | 8,10,12,16,20\n"
                                                          << "B420 | B | 420 | 6,14,25\n";
    auto pickedBar = GetProcAs<void (*)(const char16_t*, double)>(plugin, "ViewCb_SetPickedBar");
    TzRegistry reg(0, u"PvReoReg.dll");
    struct Case {
        const char* name;
        const char16_t* click;
        const char16_t* steel;  // of the picked bar; empty: nothing picked
        double diameter;
        int32_t steelClass, diameterIndex;  // of group 0, stored by OK
    };
    const std::vector<Case> cases = {
        {"steel of the second class", u"click 1092", u"B420", 14, 1, 0},
        {"steel the table lacks", u"click 1092", u"X1", 8, 0, 0},
        {"steel, nothing picked", u"click 1092", u"", 0, 0, 0},
        {"diameter in the sheet's class", u"click 1312", u"B500B", 16, 0, 3},
        {"diameter only in the bar's class", u"click 1312", u"B420", 14, 1, 1},
        {"diameter in no class", u"click 1312", u"B500B", 15, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The pick reaches group 0 only on a page of the bars' group, which no other test's showing set.
        reg.deleteTzKey(u"PvReoBar", sheetKey().c_str());
        reg.deleteTzKey(u"PvReoBar", pageKey().c_str());
        pickedBar(c.steel, c.diameter);
        answers({1, 1, 5});
        ui::script::load(std::u16string(kPicked) + u"expect 135 { " + c.click + u" }\nexpect 135 { ok }");
        BarSheetCall call;
        call.marks[0] = 5;
        EXPECT_EQ(startBar(&call, nullptr), 1);
        EXPECT_EQ(ui::script::errorCount(), 0u);
        EXPECT_EQ(ui::script::pendingCount(), 0u);
        ASSERT_TRUE(reg.openTzKey(u"PvReoBar", sheetKey().c_str()));
        uint8_t stored[84] = {};
        EXPECT_TRUE(reg.GetTzBin(u"CSheetData", stored, 84));
        reg.CloseTzKey();
        ShapeGroupSettings back;
        ASSERT_TRUE(back.fromImage(stored, 84));
        EXPECT_EQ(back.steelClass[0], c.steelClass);
        EXPECT_EQ(back.diameter[0], c.diameterIndex);
    }
    pickedBar(u"", 0);
    std::ofstream(dir / "CSNTMSDS.DAT", std::ios::binary) << "B500B | B | 500 | 8,10,12,16,20\n";
}
