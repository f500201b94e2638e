// The comparison of two marks driven by the scripted user, in the tests' library with the edit library's
// application object (mods/levels_app.cpp), over the tests' bar plug-in (what it compares is set per
// test), the edit dialog tests' base plug-in (1000 drawing units a metre, two decimals), the catalogue
// tests' text database and the real registry library. Pictures are left in build/tests/levels-ui.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "ItemUnificationParam.h"
#include "LevelDlgParams.h"
#include "HoleMenu.h"
#include "LevelOneList.h"
#include "LevelOneRows.h"
#include "CModule.h"
#include "GLLines.h"
#include "GLScene.h"
#include "LevelGL.h"
#include "LevelView.h"
#include "ProcAddress.h"
#include "TzRegistry.h"
#include "UnifyFixture.h"
#include "ui/controls.h"
#include "ui/gdi.h"
#include "ui/script.h"
#include "ui/transcript.h"
#include "win/module.h"
#include "win/env.h"
#include "win/msgbox.h"
#include "win/registry.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

HMODULE loadBy(const std::string& path) { return LoadLibraryW(win::utf8ToUtf16(path).c_str()); }

class LevelsLibrary : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = fs::temp_directory_path() / ("levels_dialogs_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        win::registrySetPath((dir / "registry.db").string());
        std::ofstream(dir / "EUROSFMB.DAT", std::ios::binary) << "B500B | 500 | 435 | 1.15 | 200000 | 0.9 | 3 | 8,10\n";
        std::ofstream(dir / "EUROBFC.DAT", std::ios::binary) << "C30/37 | 30 | 37 | 2.9 | 2.0\n";
        SetEnvironmentVariableW(u"TZRCDAT", win::utf8ToUtf16(dir.string()).c_str());
        const std::string bin = ORVA_BIN_DIR;
        for (const std::string& path : {std::string(EDIT_UI_MODS) + "/PvReoBase.orx",
                                        std::string(CATALOGUE_TEST_MODS) + "/odbc/PvReoODBC.dll", bin + "/PvReoReg.dll",
                                        bin + "/PvReoEdit.tzr", bin + "/PvReoCommon.dll", bin + "/GLOBJECT.GLR",
                                        std::string(LEVELS_MODS) + "/PvReoBar.orx"})
            ASSERT_NE(loadBy(path), nullptr) << path << ": " << win::moduleLoadError();
        bar = GetModuleHandleW(u"PvReoBar.orx");
        // The Eurocode: one steel grade with the diameters 8 and 10, no second designation.
        GetProcAs<void (*)(int32_t, double, uint8_t)>(GetModuleHandleW(u"PvReoBase.orx"), "EditBase_Set")(1, 1000.0, 1);
        auto set = GetProcAs<void (*)(int32_t, int32_t, const char16_t*)>(GetModuleHandleW(u"PvReoODBC.dll"),
                                                                          "OdbcDouble_SetText");
        for (const auto& [id, text] : std::vector<std::pair<int32_t, const char16_t*>>{
                 {6008, u"End"}, {5818, u"Mandrel"}, {6009, u"Angle"}, {6010, u"Tail"}, {6011, u"Cover"},
                 {5814, u"Segment"}, {5811, u"Length"}, {5815, u"Angle"}, {6012, u"Cover"},
                 {6014, u"type0"}, {6015, u"type1"}, {6016, u"type2"}, {6017, u"type3"},
                 {5850, u"Level 2: U-bars"}, {6004, u"No."}, {6005, u"Dir"}, {6006, u"Length"}, {6030, u"straight"},
                 {6044, u"By length"}, {5120, u"Not zero"}, {6035, u"Second above the first"}, {6058, u"Diameter"}, {6059, u"Length 3"},
                 {6060, u"End length"}, {6061, u"Length 2"}})
            set(13, id, text);
        library = loadBy(std::string(LEVELS_MODS) + "/PvReoEditLevels.dll");
        ASSERT_NE(library, nullptr) << win::moduleLoadError();
        parent = CreateWindowExW(0, u"Static", u"host", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
        fs::create_directories(PICTURE_DIR);
        ::setenv("ORVA_UI_SNAPSHOTS", PICTURE_DIR, 1);
    }
    static void TearDownTestSuite()
    {
        ::unsetenv("ORVA_UI_SNAPSHOTS");
        DestroyWindow(parent);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void SetUp() override
    {
        ui::script::clear();
        TzRegistry registry(0, u"PvReoReg.dll");
        for (const char16_t* key : {u"CItemUnificationParam", u"CLevel"}) registry.deleteTzKey(u"PvReoEdit", key);
    }

    // Two marks of three segments, the second differing; mark 1's second end has no end treatment.
    static UnifyFixture twoMarks()
    {
        UnifyFixture f;
        f.diameter[1] = 0.016;
        f.steel[1] = u"B500A";
        f.length[1] = 2.75;
        f.segmentCount = 3;
        for (int m = 0; m < 2; ++m)
            for (int s = 0; s < 3; ++s) {
                UnifySegmentData& d = f.segments[m][s];
                d.number = s + 1;
                d.length = 0.5 + s + (s == 1 ? 0.25 * m : 0);
                d.angle = 90.0 * s;
                d.length2 = 0.048;
                d.extra2 = 0.03;
                d.differs = s == 1;
            }
        f.ends[0][0].anchorChoice = 1;
        f.ends[0][1].anchorChoice = 4;
        f.ends[1][0].anchorChoice = 0;
        f.ends[1][1].anchorChoice = 3;
        for (int m = 0; m < 2; ++m)
            for (int e = 0; e < 2; ++e) {
                BarAnchorParams& a = f.ends[m][e];
                a.anchorAngle = 135;
                a.anchorLength = 0.12;
                a.anchorBendValue = 0.048;
                a.anchorValueD = 0.025 + 0.005 * e;
            }
        f.ends[0][0].anchorFlagC = f.ends[1][0].anchorFlagC = true;  // the first ends differ
        return f;
    }
    static int32_t compare(const UnifyFixture& fixture, const std::u16string& script, uint8_t& result,
                           const char16_t* first = u"1", const char16_t* second = u"2", size_t unused = 0)
    {
        GetProcAs<void (*)(const UnifyFixture*)>(bar, "LevelsBar_SetUnify")(&fixture);
        ui::script::clear();
        EXPECT_TRUE(ui::script::load(script));
        const int32_t code = GetProcAs<int32_t (*)(HWND, const char16_t*, const char16_t*, uint8_t*)>(
            library, "LevelsTest_ItemUnificationParam")(parent, first, second, &result);
        EXPECT_EQ(ui::script::errorCount(), unused) << ::testing::PrintToString(ui::script::log());
        return code;
    }
    static std::vector<std::string> seen()
    {
        std::vector<std::string> lines;
        const std::string all = win::utf16ToUtf8(GetProcAs<const char16_t* (*)()>(library, "LevelsTest_Seen")());
        for (size_t at = 0, end; (end = all.find('\n', at)) != std::string::npos; at = end + 1)
            lines.push_back(all.substr(at, end - at));
        return lines;
    }
    static std::vector<std::string> seenOf(int list)
    {
        std::vector<std::string> out;
        const std::string head = std::to_string(list) + " ";
        for (const std::string& line : seen())
            if (line.rfind(head, 0) == 0 && line.find("widths") == std::string::npos) out.push_back(line);
        return out;
    }
    static std::string widthsOf(int list)
    {
        const std::string head = std::to_string(list) + " widths";
        for (const std::string& line : seen())
            if (line.rfind(head, 0) == 0) return line.substr(head.size());
        return "?";
    }
    static int32_t storedWidth(const char16_t* name)
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        int32_t value = -1;
        if (!registry.openTzKey(u"PvReoEdit", u"CItemUnificationParam")) return -2;
        if (!ReadExactBin(registry, name, &value, 4)) value = -3;
        registry.CloseTzKey();
        return value;
    }
    static void storeWidth(const char16_t* name, int32_t width)
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        ASSERT_TRUE(registry.openTzKey(u"PvReoEdit", u"CItemUnificationParam"));
        registry.SetTzBin(name, &width, 4);
        registry.CloseTzKey();
    }

    static inline fs::path dir;
    static inline HMODULE bar = nullptr;
    static inline HMODULE library = nullptr;
    static inline HWND parent = nullptr;
};

class MarkComparison : public LevelsLibrary {};

// The rows as the bar plug-in reported them: each segment in its mark's list with image 1 only where it
// differs, each end in its own list with its own end type text, no row for an end without treatment; the
// summary lines filled in from the template's format; the second mark chosen gives 1 and 1.
TEST_F(MarkComparison, RowsSummariesAndTheSecondMarkChosen)
{
    uint8_t result = 7;
    EXPECT_EQ(compare(twoMarks(), u"snapshot mark_comparison; select 1177 1; ok", result), 1);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / "mark_comparison.png"));

    const std::vector<std::string> lines = seen();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "1169 Mark 1: _f1_c_f012 B500B, length 2500.00");
    EXPECT_EQ(lines[1], "1170 Mark 2: _f1_c_f016 B500A, length 2750.00");

    // Lengths in drawing units, the angle with the angle precision.
    EXPECT_EQ(seenOf(1175), (std::vector<std::string>{"1175 0 [0] 1|500.00|0.0|48.00|30.00",
                                                      "1175 1 [1] 2|1500.00|90.0|48.00|30.00",
                                                      "1175 2 [0] 3|2500.00|180.0|48.00|30.00"}));
    EXPECT_EQ(seenOf(1176)[1], "1176 1 [1] 2|1750.00|90.0|48.00|30.00");
    // End columns: type, mandrel (fourth value), angle (first), tail (second), cover (second trailing).
    EXPECT_EQ(seenOf(1171), (std::vector<std::string>{"1171 0 [1] type1|48.00|135.0|120.00|25.00"}));
    EXPECT_TRUE(seenOf(1172).empty());
    EXPECT_EQ(seenOf(1173), (std::vector<std::string>{"1173 0 [1] type0|48.00|135.0|120.00|25.00"}));
    EXPECT_EQ(seenOf(1174), (std::vector<std::string>{"1174 0 [0] type3|48.00|135.0|120.00|30.00"}));
}

// The widths: the stored ones over the defaults (the end lists all take the AnchorColumn values, the
// segment lists the ParamColumn ones); OK and the other button write the first lists' widths, Cancel
// nothing; the other button leaves the result byte alone.
TEST_F(MarkComparison, ColumnWidthsSavedByOkAndTheOtherButton)
{
    uint8_t result = 7;
    EXPECT_EQ(compare(twoMarks(), u"cancel", result), 2);
    EXPECT_EQ(result, 7);
    EXPECT_EQ(widthsOf(1171), " 30 100 100 100 100 100");
    EXPECT_EQ(storedWidth(u"ParamColumn0"), -3);

    storeWidth(u"ParamColumn2", 77);
    storeWidth(u"AnchorColumn3", 55);
    // Widths of no column or wider than the list give the defaults.
    storeWidth(u"AnchorColumn4", 0x7FFF);
    storeWidth(u"AnchorColumn2", 0);
    storeWidth(u"AnchorColumn5", -5);
    EXPECT_EQ(compare(twoMarks(), u"ok", result), 1);
    EXPECT_EQ(result, 0);  // the first mark is the one chosen at first
    for (int list : {1175, 1176}) EXPECT_EQ(widthsOf(list), " 30 100 77 100 100 100") << list;
    for (int list : {1171, 1172, 1173, 1174}) EXPECT_EQ(widthsOf(list), " 30 100 100 55 100 100") << list;
    const std::pair<const char16_t*, int32_t> written[] = {{u"ParamColumn0", 30}, {u"ParamColumn2", 77},
                                                           {u"ParamColumn5", 100}, {u"AnchorColumn0", 30},
                                                           {u"AnchorColumn3", 55}, {u"AnchorColumn5", 100}};
    for (const auto& [name, width] : written) EXPECT_EQ(storedWidth(name), width) << win::utf16ToUtf8(name);

    TzRegistry registry(0, u"PvReoReg.dll");
    registry.deleteTzKey(u"PvReoEdit", u"CItemUnificationParam");
    result = 7;
    EXPECT_EQ(compare(twoMarks(), u"select 1177 1; click 1168", result), 35);
    EXPECT_EQ(result, 7);
    EXPECT_EQ(storedWidth(u"AnchorColumn1"), 100);
}

// A comparison that cannot be made ends before the user sees the dialog: an unknown mark, two marks the
// plug-in refuses to compare, a comparison that throws. The result byte is never written.
TEST_F(MarkComparison, NoComparisonNoDialog)
{
    struct Case {
        const char* what;
        int32_t compare;
        const char16_t* second;
    } cases[] = {{"unknown second mark", UnifyFixture::Compared, u"99"},
                 {"refused", UnifyFixture::Refused, u"2"},
                 {"throws", UnifyFixture::Throws, u"2"}};
    for (const Case& c : cases) {
        UnifyFixture fixture = twoMarks();
        fixture.compare = c.compare;
        uint8_t result = 7;
        // The user's one action is left over: the dialog ended before it could run.
        EXPECT_EQ(compare(fixture, u"ok", result, u"1", c.second, 1), -1) << c.what;
        EXPECT_EQ(result, 7) << c.what;
        EXPECT_EQ(storedWidth(u"ParamColumn0"), -3) << c.what;
    }
}

// ---------------------------------------------------------------- the level dialog

class LevelDialog : public LevelsLibrary {
protected:
    static LevelDlgParams levelRecord(int32_t levelsOn)
    {
        LevelDlgParams record;
        record.hwndOwner = parent;
        record.levelsOn = levelsOn;
        record.level1 = record.level2 = 7;
        record.level3 = true;
        return record;
    }
    static int32_t levels(const std::u16string& script, LevelDlgParams& record, size_t unused = 0)
    {
        ui::script::clear();
        EXPECT_TRUE(ui::script::load(script));
        const int32_t code = GetProcAs<int32_t (*)(LevelDlgParams*)>(library, "LevelsTest_LevelDlg")(&record);
        EXPECT_EQ(ui::script::errorCount(), unused) << ::testing::PrintToString(ui::script::log());
        return code;
    }
    // "<check> <on|off>" of a control when the dialog closed.
    static std::string state(int id)
    {
        const std::string head = std::to_string(id) + " ";
        for (const std::string& line : seen())
            if (line.rfind(head, 0) == 0) return line.substr(head.size());
        return "?";
    }
    static void storeLevels(std::initializer_list<std::pair<const char16_t*, uint32_t>> values)
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        ASSERT_TRUE(registry.openTzKey(u"PvReoEdit", u"CLevel"));
        for (const auto& [name, value] : values) registry.SetTzDword(name, &value);
        registry.CloseTzKey();
    }
    static int32_t stored(const char16_t* name)
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        uint32_t value = 99;
        if (!registry.openTzKey(u"PvReoEdit", u"CLevel")) return -2;
        const bool found = registry.GetTzDword(name, &value) != 0;
        registry.CloseTzKey();
        return found ? int32_t(value) : -3;
    }
};

// One level stays checked: clearing the only one checks it again; clearing level two beside level one
// leaves level one. Each group follows its box; with the switch off every box and group is disabled.
TEST_F(LevelDialog, OneLevelStaysCheckedAndTheGroupsFollowTheirBoxes)
{
    struct Case {
        const char* script;
        std::vector<std::pair<int, const char*>> expected;
    } cases[] = {
        {"click 1118; cancel", {{1118, "1 on"}, {1121, "0 on"}, {1124, "0 on"}, {1122, "0 off"}, {1143, "0 off"}}},
        {"click 1119; click 1119; cancel", {{1118, "1 on"}, {1119, "0 on"}, {1122, "0 off"}, {1121, "0 on"}}},
        {"click 1120; click 1118; cancel", {{1118, "0 on"}, {1120, "1 on"}, {1121, "0 off"}, {1140, "0 on"}, {1129, "0 on"}}},
        {"click 1120; click 1118; click 1120; cancel", {{1118, "1 on"}, {1120, "0 on"}, {1121, "0 on"}, {1140, "0 off"}}},
        {"click 1012; cancel", {{1012, "1 on"}, {1118, "1 off"}, {1119, "0 off"}, {1121, "0 off"}, {1126, "0 off"}}},
        {"click 1119; click 1012; click 1117; cancel", {{1118, "1 on"}, {1119, "1 on"}, {1130, "0 on"}, {1138, "0 on"}}},
    };
    for (const Case& c : cases) {
        LevelDlgParams record = levelRecord(1);
        EXPECT_EQ(levels(win::utf8ToUtf16(c.script), record), 2) << c.script;
        for (const auto& [id, expected] : c.expected) EXPECT_EQ(state(id), expected) << c.script << ": " << id;
        EXPECT_EQ(record.level1, 7) << c.script;  // Cancel writes nothing
        EXPECT_EQ(stored(u"Level1"), -3) << c.script;
    }
}

// OK writes the levels with their variants and stores the boxes and the level-two variant; with the switch
// off only the switch is written; a stored state opens the dialog the next time.
TEST_F(LevelDialog, RecordAndStoredState)
{
    LevelDlgParams record = levelRecord(1);
    EXPECT_EQ(levels(u"click 1254; click 1119; click 1128; click 1120; snapshot levels; click 1118; ok", record), 1);
    EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / "levels.png"));
    EXPECT_EQ(record.levelsOn, 1);
    EXPECT_EQ(record.level1, 0);
    EXPECT_EQ(record.level2, 2);
    EXPECT_TRUE(record.level3);
    const std::pair<const char16_t*, int32_t> written[] = {{u"Level1", 0}, {u"Level2", 1}, {u"Level3", 1}, {u"L2_Radio", 1}};
    for (const auto& [name, value] : written) EXPECT_EQ(stored(name), value) << win::utf16ToUtf8(name);

    LevelDlgParams again = levelRecord(1);
    // Level one's variant is not stored: the next opening starts from the first.
    EXPECT_EQ(levels(u"click 1118; ok", again), 1);
    EXPECT_EQ(again.level1, 1);
    EXPECT_EQ(again.level2, 2);
    EXPECT_EQ(state(1128), "1 on");

    LevelDlgParams off = levelRecord(1);
    EXPECT_EQ(levels(u"click 1012; ok", off), 1);
    EXPECT_EQ(off.levelsOn, 0);
    EXPECT_EQ(off.level1, 7);
    EXPECT_EQ(off.level2, 7);
    EXPECT_TRUE(off.level3);

    // Switched off by the caller: every box disabled until the switch is turned on.
    LevelDlgParams caller = levelRecord(0);
    EXPECT_EQ(levels(u"cancel", caller), 2);
    EXPECT_EQ(state(1012), "1 on");
    EXPECT_EQ(state(1118), "1 off");
}

// Stored Level1 0, Level2 1: box 1119 checked, group two enabled, group one not. Values that are no
// check state or variant give the defaults, and a state without any level checks level one.
TEST_F(LevelDialog, StoredStateOpensTheDialog)
{
    struct Case {
        const char* what;
        std::vector<std::pair<const char16_t*, uint32_t>> values;
        std::vector<std::pair<int, const char*>> expected;
    } cases[] = {
        {"level two", {{u"Level1", 0}, {u"Level2", 1}, {u"Level3", 0}},
         {{1118, "0 on"}, {1119, "1 on"}, {1122, "0 on"}, {1121, "0 off"}, {1127, "1 on"}}},
        {"second variant", {{u"Level1", 1}, {u"Level2", 1}, {u"L2_Radio", 1}}, {{1127, "0 on"}, {1128, "1 on"}}},
        {"out of range", {{u"Level1", 5}, {u"Level2", 0xFFFFFFFF}, {u"Level3", 1}, {u"L2_Radio", 9}},
         {{1118, "1 on"}, {1119, "0 on"}, {1120, "1 on"}, {1127, "1 off"}, {1128, "0 off"}}},
        {"nothing checked", {{u"Level1", 0}, {u"Level2", 0}, {u"Level3", 0}}, {{1118, "1 on"}, {1121, "0 on"}}},
    };
    for (const Case& c : cases) {
        TzRegistry registry(0, u"PvReoReg.dll");
        registry.deleteTzKey(u"PvReoEdit", u"CLevel");
        storeLevels({});
        for (const auto& [name, value] : c.values) storeLevels({{name, value}});
        LevelDlgParams record = levelRecord(1);
        EXPECT_EQ(levels(u"cancel", record), 2) << c.what;
        for (const auto& [id, expected] : c.expected) EXPECT_EQ(state(id), expected) << c.what << ": " << id;
    }
}

// The buttons of levels one and two write the record before their dialog runs; a level dialog that
// cannot run (the bar plug-in gives no rows, or no lengths) ends the entry point with its code.
TEST_F(LevelDialog, LevelButtonsWriteTheRecord)
{
    GetProcAs<void (*)(bool, double, double, double)>(bar, "LevelsBar_SetLevelTwo")(false, 0, 0, 0);
    GetProcAs<void (*)(const BarSegmentData*, const BarAnchorParams*, int32_t, double, bool)>(bar, "LevelsBar_SetRows")(
        nullptr, nullptr, 0, 0, false);
    for (const auto& [button, code] : {std::pair{1121, 132}, std::pair{1122, 133}}) {
        LevelDlgParams record = levelRecord(1);
        EXPECT_EQ(levels(u"click 1119; click " + win::utf8ToUtf16(std::to_string(button)), record), code);
        EXPECT_EQ(record.level1, 1);
        EXPECT_EQ(record.level2, 1);
        EXPECT_FALSE(record.level3);
        EXPECT_EQ(stored(u"Level2"), -3);  // only OK stores the state
    }
    EXPECT_EQ(GetProcAs<int32_t (*)(LevelDlgParams*)>(library, "LevelsTest_LevelDlg")(nullptr), -1);
}

// Level two asks the bar plug-in for its lengths at the first opening and shows them in drawing units;
// Enter reformats an edit and keeps the dialog open; OK gives the lengths back in storage units and writes
// the chosen bar into the record. A bar plug-in that gives no lengths ends level two before it is seen,
// and the level dialog's run with 133.
TEST_F(LevelDialog, LevelTwoTakesAndGivesItsLengths)
{
    auto setLevelTwo = GetProcAs<void (*)(bool, double, double, double)>(bar, "LevelsBar_SetLevelTwo");
    auto back = [] {
        double values[6] = {};
        const int32_t n = GetProcAs<int32_t (*)(double*, int32_t)>(bar, "LevelsBar_LevelTwoBack")(values, 6);
        return std::vector<double>(values, values + std::min(n, 6));
    };
    setLevelTwo(true, 0.5, 0.04, 0.3);
    LevelDlgParams record = levelRecord(1);
    std::copy_n(u"B500B", 6, record.steelClass);
    record.diameter = 0.010;
    // The level dialog closes while level two runs, and shows again after it.
    EXPECT_EQ(levels(u"expect 144 { click 1119; click 1122 }\n"
                     u"expect 145 { snapshot level_two; type 1144 \"2,5\"; key 1144 enter; select 1021 0; ok }\n"
                     u"expect 144 { ok }",
                     record),
              1);
    // The diameter chosen wrote its stirrup bend diameter (2.5 d) over the plug-in's.
    EXPECT_EQ(back(), (std::vector<double>{0.0025, 0.02, 0.3}));
    EXPECT_DOUBLE_EQ(record.diameter, 0.008);
    EXPECT_EQ(std::u16string(record.steelClass), u"B500B");
    EXPECT_EQ(record.level2, 1);
    EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / "level_two.png"));

    // The U-bar: no steel, diameter or anchorage length, its own caption; Cancel gives nothing back.
    setLevelTwo(true, 0.5, 0.04, 0.3);
    ui::transcript::clear();
    LevelDlgParams ubar = levelRecord(1);
    // Level two is checked from the stored state now.
    EXPECT_EQ(levels(u"expect 144 { click 1128; click 1122 }\n"
                     u"expect 145 { snapshot level_two_ubar; cancel }\nexpect 144 { cancel }",
                     ubar),
              2);
    EXPECT_TRUE(back().empty());
    EXPECT_EQ(ubar.level2, 2);  // written when 1122 was pressed
    std::string opened, hidden;
    for (const std::string& line : ui::transcript::lines()) {
        if (line.find(" 145 ") != std::string::npos && line.find("opened") != std::string::npos) opened = line;
        if (line.find("button 1107 ") != std::string::npos) hidden = line;
    }
    EXPECT_NE(opened.find("\"Level 2: U-bars\""), std::string::npos) << opened;
    EXPECT_NE(hidden.find("(hidden)"), std::string::npos) << hidden;

    setLevelTwo(false, 0, 0, 0);
    LevelDlgParams refused = levelRecord(1);
    EXPECT_EQ(levels(u"expect 144 { click 1122 }\nexpect 145 { ok }", refused, 1), 133);
    EXPECT_TRUE(back().empty());
}

// ---------------------------------------------------------------- the level-one rows

class LevelRows : public LevelsLibrary {
protected:
    static BarSegmentData segment(int32_t number, double level)
    {
        BarSegmentData s;
        s.number = number;
        s.length = 0.5;
        s.level = level;
        s.length2 = 0.1;
        s.endLength = 0.2;
        s.diameter = 0.012;
        s.length3 = 0.05;
        return s;
    }
    static BarAnchorParams end(double tail)
    {
        BarAnchorParams e;
        e.anchorChoice = 1;
        e.anchorLength = tail;
        e.anchorLengthFactor = -1;
        e.startAnchorAngle = 1.0;
        return e;
    }
    static inline std::vector<std::pair<BarSegmentData, BarAnchorParams>> handed;
    static void take(void* s, void* e)
    {
        handed.push_back({*static_cast<BarSegmentData*>(s), *static_cast<BarAnchorParams*>(e)});
    }
    UnitsAndInputs units;
};

// The five-column fill shows the segment's six lengths in drawing units and the end's tail length too
// (-1 stays; the tail factor, a multiple of the diameter, as it came), sets the end angle to pi and keeps
// the bar diameter in storage units; the plug-in's own
// records are left as they were. The six-column fill converts the segment's six lengths, clears the end
// record and keeps the segment's diameter in storage units as the row diameter. Missing records add nothing.
TEST_F(LevelRows, FillsConvertTheirCopies)
{
    CLevel1Sez rows;
    const BarSegmentData given = segment(1, 0.003);
    const BarAnchorParams givenEnd = end(0.3);
    EXPECT_TRUE(rows.addRowFive(0.012, &given, &givenEnd, units));
    EXPECT_DOUBLE_EQ(given.length, 0.5);
    EXPECT_DOUBLE_EQ(givenEnd.anchorLength, 0.3);
    const CLevel1Item& five = *rows.row(0);
    EXPECT_DOUBLE_EQ(five.segment->length, 500);
    EXPECT_DOUBLE_EQ(five.segment->level, 3);
    EXPECT_DOUBLE_EQ(five.segment->length2, 100);
    EXPECT_DOUBLE_EQ(five.segment->endLength, 200);  // edited by the end dialog in drawing units
    EXPECT_DOUBLE_EQ(five.segment->diameter, 12);
    EXPECT_DOUBLE_EQ(five.segment->length3, 50);
    EXPECT_DOUBLE_EQ(five.end->anchorLength, 300);
    EXPECT_DOUBLE_EQ(five.end->anchorLengthFactor, -1);
    EXPECT_DOUBLE_EQ(five.end->startAnchorAngle, 3.14159265358979323846);
    EXPECT_DOUBLE_EQ(five.rowDiameter, 0.012);
    EXPECT_DOUBLE_EQ(five.position[1], 3);

    const BarSegmentData six = segment(2, 0.001);
    EXPECT_TRUE(rows.addRowSix(&six, units));
    const CLevel1Item& sixRow = *rows.row(1);
    for (double value : {sixRow.segment->length, sixRow.segment->level, sixRow.segment->endLength,
                         sixRow.segment->length2, sixRow.segment->diameter, sixRow.segment->length3})
        EXPECT_GT(value, 0.9);  // all in millimetres now
    EXPECT_DOUBLE_EQ(sixRow.segment->diameter, 12);
    EXPECT_DOUBLE_EQ(sixRow.rowDiameter, 0.012);
    EXPECT_EQ(sixRow.end->anchorChoice, 0);
    EXPECT_EQ(sixRow.end->startAnchorAngle, 0);

    EXPECT_FALSE(rows.addRowFive(0.012, nullptr, &givenEnd, units));
    EXPECT_FALSE(rows.addRowFive(0.012, &given, nullptr, units));
    EXPECT_FALSE(rows.addRowSix(nullptr, units));
    EXPECT_EQ(rows.getCount(), 2);
}

// The range only widens: levels 3, 1, 2 give lowest 1, highest 3, middle 2; one row at 5 gives 5, 5, 5.
TEST_F(LevelRows, LevelRange)
{
    struct Case {
        std::vector<double> levels;  // storage units
        double lowest, highest, middle;
    } cases[] = {{{0.003, 0.001, 0.002}, 1, 3, 2}, {{0.005}, 5, 5, 5}, {{-0.0004, 0.0004}, -0.4, 0.4, 0}};
    for (const Case& c : cases) {
        CLevel1Sez rows;
        int32_t number = 1;
        for (double level : c.levels) {
            const BarSegmentData s = segment(number++, level);
            ASSERT_TRUE(rows.addRowSix(&s, units));
        }
        EXPECT_DOUBLE_EQ(rows.lowest, c.lowest);
        EXPECT_DOUBLE_EQ(rows.highest, c.highest);
        EXPECT_NEAR(rows.middle, c.middle, 1e-12);
    }
}

// The hand-over gives each row in list order with its six lengths and the end's tail length back in
// storage units (-1 kept), so that rows of either layout the user left alone go back exactly as the plug-in
// gave them; without current rows nothing is called and the answer is 0.
TEST_F(LevelRows, HandOver)
{
    handed.clear();
    EXPECT_EQ(HandOverCurrentLevelRows(take), 0);
    EXPECT_TRUE(handed.empty());

    CLevel1Sez rows;
    const BarSegmentData a = segment(1, 0.003), b = segment(2, 0.001);
    const BarAnchorParams withTail = end(0.3), without = end(-1);
    ASSERT_TRUE(rows.addRowFive(0.012, &a, &withTail, units));
    ASSERT_TRUE(rows.addRowFive(0.012, &b, &without, units));
    SetCurrentLevelRows(&rows);
    EXPECT_EQ(HandOverCurrentLevelRows(take), 1);
    SetCurrentLevelRows(nullptr);
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[0].first.number, 1);
    EXPECT_EQ(handed[1].first.number, 2);
    EXPECT_DOUBLE_EQ(handed[0].first.length, 0.5);
    EXPECT_DOUBLE_EQ(handed[0].first.level, 0.003);
    EXPECT_DOUBLE_EQ(handed[0].second.anchorLength, 0.3);
    EXPECT_DOUBLE_EQ(handed[1].second.anchorLength, -1);
    EXPECT_EQ(HandOverCurrentLevelRows(take), 0);

    // Round trips: every length as it came, in both layouts.
    BarAnchorParams factor = end(-1);
    factor.anchorLengthFactor = 15;
    for (bool six : {false, true}) {
        CLevel1Sez again;
        const BarSegmentData given = segment(1, 0.003);
        ASSERT_TRUE(six ? again.addRowSix(&given, units) : again.addRowFive(0.012, &given, &factor, units));
        handed.clear();
        SetCurrentLevelRows(&again);
        EXPECT_EQ(HandOverCurrentLevelRows(take), 1);
        SetCurrentLevelRows(nullptr);
        ASSERT_EQ(handed.size(), 1u);
        const BarSegmentData& back = handed[0].first;
        const double pairs[][2] = {{back.length, given.length}, {back.level, given.level}, {back.endLength, given.endLength},
                                   {back.length2, given.length2}, {back.diameter, given.diameter}, {back.length3, given.length3}};
        for (const auto& [was, is] : pairs) EXPECT_NEAR(was, is, 1e-15) << six;
        if (!six) {
            EXPECT_EQ(handed[0].second.anchorLengthFactor, 15);
        }
    }
}

// The bar plug-in fills the rows through the layout's callback; its answer is the fill's.
TEST_F(LevelRows, FilledByTheBarPlugIn)
{
    auto setRows = GetProcAs<void (*)(const BarSegmentData*, const BarAnchorParams*, int32_t, double, bool)>(
        bar, "LevelsBar_SetRows");
    const BarSegmentData segments[] = {segment(1, 0.001), segment(2, 0.002), segment(3, 0.003)};
    const BarAnchorParams ends[] = {end(0.3), end(-1), end(0.1)};
    setRows(segments, ends, 3, 0.016, true);
    for (bool six : {false, true}) {
        CLevel1Sez rows;
        EXPECT_TRUE(FillLevelRows(rows, six)) << six;
        ASSERT_EQ(rows.getCount(), 3) << six;
        EXPECT_EQ(rows.row(2)->segment->number, 3);
        EXPECT_DOUBLE_EQ(rows.row(0)->rowDiameter, six ? 0.012 : 0.016);
        EXPECT_DOUBLE_EQ(rows.middle, 2);
    }
    setRows(segments, ends, 0, 0.016, false);
    CLevel1Sez none;
    EXPECT_FALSE(FillLevelRows(none, false));
    EXPECT_EQ(none.getCount(), 0);
    EXPECT_EQ(HandOverCurrentLevelRows(take), 0);  // the fill's rows are current only during the fill
}

// ---------------------------------------------------------------- the level-one dialog

class LevelOne : public LevelDialog {
protected:
    // Two rows in storage units: the first with an end stroke down and end type 1, the second up, by an end
    // length; both 12 mm bars.
    static void setRows(bool answer = true)
    {
        BarSegmentData segments[2];
        BarAnchorParams ends[2];
        const double length2[2] = {0.1, 0.3};
        for (int i = 0; i < 2; ++i) {
            BarSegmentData& s = segments[i];
            s.number = i + 1;
            s.length = 0.5;
            s.level = 0.1 + 0.2 * i;
            s.length2 = length2[i];
            s.direction = i == 0 ? 0 : 2;
            s.anchorByType = i == 0 ? 1 : 0;
            s.endLength = 0.25;
            s.diameter = 0.012;
            s.length3 = 0.05;
            ends[i].anchorChoice = 1;
            ends[i].anchorLength = 0.2;
        }
        GetProcAs<void (*)(const BarSegmentData*, const BarAnchorParams*, int32_t, double, bool)>(bar, "LevelsBar_SetRows")(
            segments, ends, 2, 0.012, answer);
    }
    // Level one on its own; variant 2 is the six-column layout.
    static int32_t levelOne(const std::u16string& script, int32_t variant, size_t unused = 0)
    {
        LevelDlgParams record = levelRecord(1);
        record.level1 = variant;
        record.diameter = 0.012;
        std::copy_n(u"B500B", 6, record.steelClass);
        std::copy_n(u"C30/37", 7, record.concreteClass);
        ui::script::clear();
        EXPECT_TRUE(ui::script::load(script));
        const int32_t code = GetProcAs<int32_t (*)(LevelDlgParams*)>(library, "LevelsTest_LevelOne")(&record);
        EXPECT_EQ(ui::script::errorCount(), unused) << ::testing::PrintToString(ui::script::log());
        return code;
    }
    // The lines of the list ("list ...") or of the rows' records ("row ...").
    static std::vector<std::string> seenAs(const std::string& head)
    {
        std::vector<std::string> out;
        for (const std::string& line : seen())
            if (line.rfind(head + " ", 0) == 0) out.push_back(line);
        return out;
    }
    struct Back {
        int32_t count;
        std::vector<BarSegmentData> segments;
        std::vector<BarAnchorParams> ends;
    };
    static Back back()
    {
        Back b;
        b.segments.resize(4);
        b.ends.resize(4);
        b.count = GetProcAs<int32_t (*)(BarSegmentData*, BarAnchorParams*, int32_t)>(bar, "LevelsBar_RowsBack")(
            b.segments.data(), b.ends.data(), 4);
        b.segments.resize(std::max(0, std::min(b.count, 4)));
        b.ends.resize(b.segments.size());
        return b;
    }
    // A point of a row and a column of the list (the list's header above the rows).
    static std::u16string at(int row, int x)
    {
        return win::utf8ToUtf16(std::to_string(x) + " " + std::to_string(kListHeaderHeight + kListRowHeight * row + kListRowHeight / 2));
    }
};

// The rows as the bar plug-in gave them, in each layout: five columns with the end treatment, six with the
// row's diameter and lengths; Cancel hands nothing back.
TEST_F(LevelOne, ShowsTheRowsOfEachLayout)
{
    setRows();
    EXPECT_EQ(levelOne(u"snapshot level_one; cancel", 1), 1);
    EXPECT_EQ(seenAs("list"), (std::vector<std::string>{"list 0 -- 1|0|500.00|100.00|type1", "list 1 -- 2|2|500.00|300.00|By length"}));
    EXPECT_EQ(back().count, -5);
    EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / "level_one.png"));

    EXPECT_EQ(levelOne(u"snapshot level_one_six; cancel", 2), 1);
    EXPECT_EQ(seenAs("list"), (std::vector<std::string>{"list 0 -- 1|0|12.0|50.00|250.00|100.00", "list 1 -- 2|2|12.0|50.00|250.00|300.00"}));
    EXPECT_EQ(seenAs("row")[0], "row 1 0 1 500 100 250 12 50 0.012 0 0");
}

// A value typed into column 2 of two selected rows that lies below the second row's column 3: the first
// row takes it, text 6035 is shown and the editor stays open; Escape then drops the editor, the first row
// keeping its value. Corrected ("400,5" is typed as 400.5), both rows take it and OK hands them back in
// storage units.
TEST_F(LevelOne, ValueIntoTheSelectedRows)
{
    const std::u16string select = u"cell 1154 0 0; cell 1154 1 0 ctrl; cell 1154 0 2; type focus \"200\"; key focus enter; ";
    struct Case {
        const char16_t* rest;
        std::vector<std::string> list;
        double backLength;  // 0: nothing handed back
    } cases[] = {
        {u"key focus esc; cancel", {"list 0 s- 1|0|200.00|100.00|type1", "list 1 sf 2|2|500.00|300.00|By length"}, 0},
        {u"type focus \"400,5\"; key focus enter; ok", {"list 0 s- 1|0|400.50|100.00|type1", "list 1 sf 2|2|400.50|300.00|By length"}, 0.4005},
    };
    for (const Case& c : cases) {
        setRows();
        win::msgBoxClear();
        EXPECT_EQ(levelOne(select + c.rest, 1), 1) << win::utf16ToUtf8(c.rest);
        EXPECT_EQ(seenAs("list"), c.list) << win::utf16ToUtf8(c.rest);
        EXPECT_EQ(seenAs("picture"), std::vector<std::string>{"picture 0"});  // two rows: none highlighted
        ASSERT_EQ(win::msgBoxLog().size(), 1u) << win::utf16ToUtf8(c.rest);
        EXPECT_EQ(win::msgBoxLog()[0].text, u"Second above the first");
        EXPECT_EQ(win::msgBoxLog()[0].type & MB_ICONMASK, UINT(MB_ICONEXCLAMATION));
        const Back b = back();
        if (c.backLength == 0) {
            EXPECT_EQ(b.count, -5);
            continue;
        }
        ASSERT_EQ(b.count, 2);
        for (const BarSegmentData& s : b.segments) EXPECT_DOUBLE_EQ(s.length, c.backLength);
        EXPECT_DOUBLE_EQ(b.segments[1].length2, 0.3);
        EXPECT_DOUBLE_EQ(b.segments[0].level, 0.1);
        EXPECT_DOUBLE_EQ(b.ends[0].anchorLength, 0.2);  // the end's tail back in storage units
    }
}

// One click on an editable cell of a row not yet selected selects it and opens the editor. Five columns
// store the value as typed, six as it is shown (rounded to the drawing's two decimals); a value of 0 is
// refused with text 5120 and the editor stays open for another.
TEST_F(LevelOne, ClickSelectsAndEditsStoredAsTypedOrAsShown)
{
    struct Case {
        int32_t variant;
        const char16_t* script;
        const char* cells;
        double back;
    } cases[] = {
        {1, u"cell 1154 1 2; type focus \"612.346\"; key focus enter; ok", "list 1 sf 2|2|612.35|300.00|By length", 0.612346},
        {2, u"cell 1154 1 3; type focus \"0\"; key focus enter; type focus \"12.346\"; key focus enter; ok",
         "list 1 sf 2|2|12.0|12.35|250.00|300.00", 0.01235},
    };
    for (const Case& c : cases) {
        setRows();
        win::msgBoxClear();
        EXPECT_EQ(levelOne(c.script, c.variant), 1) << c.variant;
        EXPECT_EQ(seenAs("list")[1], c.cells) << c.variant;
        EXPECT_EQ(seenAs("list")[0].substr(0, 9), "list 0 --") << c.variant;
        EXPECT_EQ(seenAs("picture"), std::vector<std::string>{"picture 2"}) << c.variant;  // the one row selected
        const Back b = back();
        ASSERT_EQ(b.count, 2) << c.variant;
        EXPECT_NEAR(c.variant == 1 ? b.segments[1].length : b.segments[1].length3, c.back, 1e-12) << c.variant;
        EXPECT_DOUBLE_EQ(b.segments[0].length, 0.5) << c.variant;
        const auto messages = win::msgBoxLog();
        ASSERT_EQ(messages.size(), c.variant == 1 ? 0u : 1u);
        if (c.variant == 2) {
            EXPECT_EQ(messages[0].text, u"Not zero");
        }
    }
}

// OK while the editor holds a refused value: the message once, the dialog stays open with the editor and
// hands nothing over; put right, OK hands the rows over with the value; with the edit cancelled, without it.
TEST_F(LevelOne, OkWithARefusedValueOpenKeepsTheDialog)
{
    struct Case {
        const char16_t* script;
        double back;  // length3 of the second row handed over
    } cases[] = {
        {u"cell 1154 1 3; type focus \"0\"; ok; type focus \"12.346\"; key focus enter; ok", 0.01235},
        {u"cell 1154 1 3; type focus \"0\"; ok; key focus esc; ok", 0.05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(win::utf16ToUtf8(c.script));
        setRows();
        win::msgBoxClear();
        EXPECT_EQ(levelOne(c.script, 2), 1);
        const auto messages = win::msgBoxLog();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, u"Not zero");
        const Back b = back();
        ASSERT_EQ(b.count, 2);
        EXPECT_NEAR(b.segments[1].length3, c.back, 1e-12);
    }
    // Cancel after the refusal hands nothing over.
    setRows();
    win::msgBoxClear();
    EXPECT_EQ(levelOne(u"cell 1154 1 3; type focus \"0\"; ok; cancel", 2), 1);
    EXPECT_EQ(win::msgBoxLog().size(), 1u);
    EXPECT_EQ(back().count, -5);
}

// The context menu and the end dialog by column: the direction of the row (menu 32773: up), the end
// dialog of column 4 in five columns (by length 150), the anchorage length into column 2 of five columns
// and into column 4 of six, from the same 12 mm diameter (the record's in five columns, the row's own in
// six), and the drop-down of column 2 in six columns with the diameters of the steel grade: the picked line
// shown as listed, the row's diameter 10 mm.
TEST_F(LevelOne, ContextMenuEndDialogAnchorageAndDiameters)
{
    const std::u16string direction = u"menu 32773; rclick 1154 " + at(0, 80) + u"; ok";
    setRows();
    EXPECT_EQ(levelOne(direction, 1), 1);
    EXPECT_EQ(seenAs("list")[0], "list 0 sf 1|2|500.00|100.00|type1");
    EXPECT_EQ(back().segments.at(0).direction, 2);

    setRows();
    EXPECT_EQ(levelOne(u"rclick 1154 " + at(1, 380) + u"\nexpect 163 { click 1240; type 1074 \"150\"; ok }\nok", 1), 1);
    EXPECT_EQ(seenAs("list")[1], "list 1 sf 2|2|500.00|300.00|By length");
    EXPECT_DOUBLE_EQ(back().segments.at(1).endLength, 0.15);

    // The Eurocode's anchorage dialog, as it opens.
    setRows();
    EXPECT_EQ(levelOne(u"menu 32774; rclick 1154 " + at(0, 150) + u"\nexpect 140 { ok }\nok", 1), 1);
    const std::string five = seenAs("list").at(0);
    setRows();
    EXPECT_EQ(levelOne(u"menu 32774; rclick 1154 " + at(0, 385) + u"\nexpect 140 { ok }\nok", 2), 1);
    const std::string six = seenAs("list").at(0);
    // "list 0 sf 1|0|<length>|..." and "list 0 sf 1|0|12.0|50.00|<length>|100.00"
    auto cell = [](const std::string& line, int column) {
        size_t at = line.find(' ', 10);
        for (int c = 0; c < column; ++c) at = line.find('|', at + 1);
        const size_t end = line.find('|', at + 1);
        return line.substr(at + 1, end - at - 1);
    };
    EXPECT_EQ(cell(five, 2), cell(six, 4)) << five << " / " << six;
    EXPECT_NE(cell(five, 2), "500.00");
    EXPECT_GT(std::stod(cell(five, 2)), 100.0);   // millimetres of a 12 mm bar, not of 0.012 or 12000 mm
    EXPECT_LT(std::stod(cell(five, 2)), 2000.0);

    setRows();
    EXPECT_EQ(levelOne(u"rclick 1154 " + at(0, 170) + u"; click focus 5 20; ok", 2), 1);
    EXPECT_EQ(seenAs("list")[0], "list 0 sf 1|0|10.0|50.00|250.00|100.00");
    // Handed over: the row in storage units, its diameter in storage units all along.
    EXPECT_EQ(seenAs("row")[0], "row 1 0 1 0.5 0.1 0.25 0.01 0.05 0.01 0 0");
    EXPECT_EQ(seenAs("row")[1], "row 2 2 0 0.5 0.3 0.25 0.012 0.05 0.012 0 0");
    EXPECT_DOUBLE_EQ(back().segments.at(0).diameter, 0.01);
}

// The end dialog of column 4 by type: the end type goes to the row (its text shown), whose end record the
// bar dialog library's AnchorDlg recomputes for it without a dialog (a tail given as a multiple of the
// diameter), and goes back as computed; without that library the end type is only the clicked row's (the
// dialog wrote it), and the row shows it.
TEST_F(LevelOne, EndTypeFromTheEndDialog)
{
    const std::u16string script = u"rclick 1154 " + at(1, 380) + u"\nexpect 163 { click 1239; click 1245; ok }\nok";
#ifdef LEVELS_WITHOUT_BAR_DIALOGS
    // This program's folder holds a PvReoBar.dll that is no library: it is searched before bin's.
    setRows();
    win::msgBoxClear();
    EXPECT_EQ(levelOne(script, 1), 1);
    EXPECT_EQ(seenAs("list")[1], "list 1 sf 2|2|500.00|300.00|type2");
    EXPECT_DOUBLE_EQ(back().ends.at(1).anchorLength, 0.2);  // not recomputed
    EXPECT_EQ(win::msgBoxLog().size(), 1u);  // the library is missing
#else
    ASSERT_NE(loadBy(std::string(ORVA_BIN_DIR) + "/PvReoBar.dll"), nullptr) << win::moduleLoadError();
    setRows();
    EXPECT_EQ(levelOne(script, 1), 1);
    EXPECT_EQ(seenAs("list")[1], "list 1 sf 2|2|500.00|300.00|type2");
    const Back b = back();
    ASSERT_EQ(b.count, 2);
    EXPECT_EQ(b.segments[1].anchorByType, 1);
    EXPECT_EQ(b.ends[1].anchorChoice, 2);
    EXPECT_EQ(b.ends[1].anchorLength, -1);
    EXPECT_DOUBLE_EQ(b.ends[1].anchorLengthFactor, 10);
    EXPECT_DOUBLE_EQ(b.ends[0].anchorLength, 0.2);  // the other row as it came
    EXPECT_DOUBLE_EQ(b.segments[1].endLength, 0.25);
#endif
}

// Level one between two showings of the level dialog: 1121, Cancel in level one and Cancel in the level
// dialog end the run with 2, the record as 1121 wrote it (the second variant: six columns) and no rows
// handed back. OK in level one hands the rows to the bar plug-in, which asks for them while they are
// current; afterwards GetDataLevel1 answers 0.
TEST_F(LevelOne, RunsBetweenTwoShowingsOfTheLevelDialog)
{
    setRows();
    LevelDlgParams record = levelRecord(1);
    ui::transcript::clear();
    EXPECT_EQ(levels(u"expect 144 { click 1254; click 1121 }\nexpect 149 { cancel }\nexpect 144 { cancel }", record), 2);
    EXPECT_EQ(record.level1, 2);
    EXPECT_EQ(record.level2, 0);
    EXPECT_EQ(back().count, -5);
    EXPECT_EQ(stored(u"Level1"), -3);

    setRows();
    LevelDlgParams accepted = levelRecord(1);
    EXPECT_EQ(levels(u"expect 144 { click 1121 }\nexpect 149 { ok }\nexpect 144 { ok }", accepted), 1);
    EXPECT_EQ(accepted.level1, 1);
    EXPECT_EQ(GetProcAs<int32_t (*)()>(bar, "LevelsBar_RowsAnswer")(), 1);
    const Back b = back();
    ASSERT_EQ(b.count, 2);
    EXPECT_EQ(b.segments[0].number, 1);
    EXPECT_EQ(b.segments[1].number, 2);
    EXPECT_DOUBLE_EQ(b.segments[1].level, 0.3);
    EXPECT_DOUBLE_EQ(b.ends[0].startAnchorAngle, 3.14159265358979323846);  // the five-column fill's end angle
    static int32_t calls = 0;
    auto count = [](void*, void*) { ++calls; };
    EXPECT_EQ(GetProcAs<int32_t (*)(void (*)(void*, void*))>(library, "GetDataLevel1")(count), 0);
    EXPECT_EQ(calls, 0);

    // A bar plug-in that refuses its rows: level one ends before it is seen, the run with 132.
    setRows(false);
    LevelDlgParams refused = levelRecord(1);
    EXPECT_EQ(levels(u"expect 144 { click 1121 }\nexpect 149 { ok }", refused, 1), 132);
}

// ---------------------------------------------------------------- the end treatment of a row

class RowEnd : public LevelDialog {
protected:
    static int32_t rowEnd(const std::u16string& script, BarSegmentData& segment, BarAnchorParams& end,
                          size_t unused = 0)
    {
        LevelDlgParams params = levelRecord(1);
        params.diameter = 0.012;
        ui::script::clear();
        EXPECT_TRUE(ui::script::load(script));
        const int32_t code = GetProcAs<int32_t (*)(LevelDlgParams*, BarSegmentData*, BarAnchorParams*)>(
            library, "LevelsTest_HoleMenu")(&params, &segment, &end);
        EXPECT_EQ(ui::script::errorCount(), unused) << ::testing::PrintToString(ui::script::log());
        return code;
    }
    static BarSegmentData rowSegment(int32_t direction, int32_t byType, double endLength)
    {
        BarSegmentData s;
        s.length = 1000;  // drawing units, as the list holds them
        s.direction = direction;
        s.anchorByType = byType;
        s.endLength = endLength;
        return s;
    }
};

// The radios follow the row: by type with its end type's radio (straight first), by length otherwise;
// a row without an end stroke (direction 1) has every length control disabled; the end dialog only for an
// end shape. An end length of 0 takes the row's length at once, Cancel or not.
TEST_F(RowEnd, OpensFromTheRow)
{
    struct Case {
        const char* what;
        int32_t direction, byType, endType;
        double endLength;
        std::vector<std::pair<int, const char*>> expected;
        const char* text;
    } cases[] = {
        {"by type, bend", 0, 1, 1, 250, {{1239, "1 on"}, {1244, "1 on"}, {1186, "0 on"}, {1074, "0 on"}}, "text 250.00"},
        {"by type, straight", 2, 1, 4, 250, {{1242, "1 on"}, {1186, "0 off"}}, "text 250.00"},
        {"by type, odd end type", 0, 1, 9, 250, {{1242, "1 on"}, {1186, "0 off"}}, "text 250.00"},
        {"by length", 0, 0, 0, 250, {{1240, "1 on"}, {1242, "1 on"}}, "text 250.00"},  // the type not taken
        {"no end stroke", 1, 0, 0, 0,
         {{1239, "1 on"}, {1240, "0 off"}, {1250, "0 off"}, {1074, "0 off"}, {1248, "0 off"}, {1249, "0 off"},
          {1251, "0 off"}},
         "text 1000.00"},
    };
    for (const Case& c : cases) {
        BarSegmentData segment = rowSegment(c.direction, c.byType, c.endLength);
        BarAnchorParams end;
        end.anchorChoice = c.endType;
        EXPECT_EQ(rowEnd(u"cancel", segment, end), 2) << c.what;
        for (const auto& [id, expected] : c.expected) EXPECT_EQ(state(id), expected) << c.what << ": " << id;
        EXPECT_NE(std::find(seen().begin(), seen().end(), std::string(c.text)), seen().end()) << c.what;
        EXPECT_DOUBLE_EQ(segment.endLength, c.endLength == 0 ? 1000 : c.endLength) << c.what;
        EXPECT_EQ(end.anchorChoice, c.endType) << c.what;  // Cancel writes nothing else
    }
}

// OK by type writes the end type and still the end length from the text; by length clears anchorByType.
// A length not above 0 is refused with text 5120 and the focus goes back; Enter reformats and keeps the
// dialog open. Without an anchorage dialog for the design code the anchorage buttons only choose the
// length option.
TEST_F(RowEnd, WritesTheRowOnOk)
{
    BarSegmentData segment = rowSegment(0, 0, 250);
    BarAnchorParams end;
    EXPECT_EQ(rowEnd(u"snapshot row_end; click 1245; type 1074 \"300\"; key 1074 enter; click 1239; ok", segment, end), 1);
    EXPECT_EQ(segment.anchorByType, 1);
    EXPECT_EQ(end.anchorChoice, 2);
    EXPECT_DOUBLE_EQ(segment.endLength, 300);
    EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / "row_end.png"));

    win::msgBoxClear();
    BarSegmentData refused = rowSegment(0, 1, 250);
    EXPECT_EQ(rowEnd(u"type 1074 \"0\"; key 1074 enter; type 1074 \"12,5\"; ok", refused, end), 1);
    ASSERT_FALSE(win::msgBoxLog().empty());
    EXPECT_EQ(refused.anchorByType, 0);  // typing chose the length option
    EXPECT_DOUBLE_EQ(refused.endLength, 12.5);

    GetProcAs<void (*)(int32_t, double, uint8_t)>(GetModuleHandleW(u"PvReoBase.orx"), "EditBase_Set")(3, 1000.0, 1);
    BarSegmentData british = rowSegment(0, 1, 250);
    end.anchorChoice = 0;
    EXPECT_EQ(rowEnd(u"click 1249; cancel", british, end), 2);
    EXPECT_EQ(state(1240), "1 on");
    EXPECT_DOUBLE_EQ(british.length, 1000);
    GetProcAs<void (*)(int32_t, double, uint8_t)>(GetModuleHandleW(u"PvReoBase.orx"), "EditBase_Set")(1, 1000.0, 1);
}

// The anchorage less the row's length: covered by the row (0.8 against 1.0) gives a straight end and the
// row 1.8 long; 0.8 against 0.5 gives an end length of 0.3.
TEST(ShortenedAnchorage, StraightWhenTheRowCoversIt)
{
    struct Case {
        double anchorage, rowLength;
        bool shortened;
        double difference, rowAfter;
        int32_t option, typeIndex;
    } cases[] = {{0.8, 1.0, false, -0.2, 1.8, 0, 0}, {0.8, 0.8, false, 0, 1.6, 0, 0}, {0.8, 0.5, true, 0.3, 0.5, 1, 3}};
    for (const Case& c : cases) {
        double row = c.rowLength, difference = 9;
        int32_t option = 1, typeIndex = 3;
        EXPECT_EQ(ShortenedAnchorage(c.anchorage, row, option, typeIndex, difference), c.shortened);
        EXPECT_NEAR(difference, c.difference, 1e-12);
        EXPECT_DOUBLE_EQ(row, c.rowAfter);
        EXPECT_EQ(option, c.option);
        EXPECT_EQ(typeIndex, c.typeIndex);
    }
    for (int32_t type = 0; type <= 4; ++type) EXPECT_EQ(EndTypeOfIndex(IndexOfEndType(type)), type);
    EXPECT_EQ(IndexOfEndType(5), -1);
}

// ---------------------------------------------------------------- the level pictures

class LevelPictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        owner = CreateWindowExW(0, u"Static", u"owner", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                                nullptr, nullptr);
    }
    void TearDown() override { DestroyWindow(owner); }
    HWND child(int w, int h)
    {
        return CreateWindowExW(0, u"Static", u"", WS_CHILD | WS_VISIBLE, 0, 0, w, h, owner, nullptr, nullptr, nullptr);
    }
    static std::vector<ui::DrawOp> lines(const std::vector<ui::DrawOp>& ops, int width = 0)
    {
        std::vector<ui::DrawOp> out;
        for (const auto& op : ops)
            if (op.kind == ui::DrawOp::Line && (!width || op.penWidth == width)) out.push_back(op);
        return out;
    }
    static bool hasLine(const std::vector<ui::DrawOp>& ops, POINT a, POINT b, COLORREF colour = 0)
    {
        return std::any_of(ops.begin(), ops.end(), [&](const ui::DrawOp& op) {
            return op.kind == ui::DrawOp::Line && op.penColor == colour &&
                   ((op.from.x == a.x && op.from.y == a.y && op.to.x == b.x && op.to.y == b.y) ||
                    (op.from.x == b.x && op.from.y == b.y && op.to.x == a.x && op.to.y == a.y));
        });
    }
    HWND owner = nullptr;
};

// 300 x 100: H 80, s 84, L 108, R 192, the upper bar at 30 and the lower at 70; each type's bars.
TEST_F(LevelPictures, SizesAndBarsOfEachType)
{
    CLevelView view(0);
    ASSERT_TRUE(view.SubclassWindow(child(300, 100)));
    EXPECT_EQ(view.H, 80);
    EXPECT_EQ(view.s, 84);
    EXPECT_EQ(view.L, 108);
    EXPECT_EQ(view.R, 192);
    struct Case {
        int32_t type;
        std::vector<std::pair<POINT, POINT>> bars;
    } cases[] = {
        {0, {{{0, 30}, {300, 30}}}},
        {1, {{{0, 30}, {103, 30}}, {{103, 30}, {103, 80}}, {{197, 80}, {197, 30}}, {{197, 30}, {300, 30}}}},
        {2, {{{0, 30}, {300, 30}}, {{0, 70}, {300, 70}}}},
        {3, {{{0, 30}, {98, 30}}, {{202, 70}, {300, 70}}, {{88, 27}, {103, 27}}, {{103, 27}, {103, 67}}}},
        {5, {{{0, 30}, {98, 30}}, {{98, 30}, {98, 70}}, {{300, 70}, {202, 70}}}},
        {6, {{{300, 30}, {300, 70}}, {{295, 30}, {290, 35}}}},
        {7, {{{98, 30}, {98, 70}}, {{93, 30}, {88, 35}}, {{202, 70}, {300, 70}}}},
        {10, {{{0, 70}, {300, 70}}}},
        {11, {{{0, 70}, {98, 70}}, {{212, 27}, {197, 27}}}},
    };
    for (const Case& c : cases) {
        view.setKind(c.type);
        const auto ops = ui::paint(view.m_hWnd);
        const auto bars = lines(ops, 3);
        for (const auto& [a, b] : c.bars) EXPECT_TRUE(hasLine(bars, a, b)) << c.type << ": " << a.x << "," << a.y;
        // The element and its diagonals, one pixel wide.
        EXPECT_TRUE(hasLine(lines(ops, 1), POINT{108, 10}, POINT{192, 90})) << c.type;
    }
    view.setKind(99);
    const auto nothing = ui::paint(view.m_hWnd);
    EXPECT_TRUE(lines(nothing).empty());
    EXPECT_FALSE(nothing.empty());  // the background
}

// Disabled: the same lines in white one pixel right and down, under the grey; level two's pictures carry
// no element and keep black.
TEST_F(LevelPictures, DisabledAndLevelTwo)
{
    CLevelView view(0);
    ASSERT_TRUE(view.SubclassWindow(child(300, 100)));
    view.EnableWindow(FALSE);
    const auto ops = lines(ui::paint(view.m_hWnd), 3);
    EXPECT_TRUE(hasLine(ops, POINT{1, 31}, POINT{301, 31}, RGB(255, 255, 255)));
    EXPECT_TRUE(hasLine(ops, POINT{0, 30}, POINT{300, 30}, RGB(128, 128, 128)));
    EXPECT_FALSE(hasLine(ops, POINT{0, 30}, POINT{300, 30}, RGB(0, 0, 0)));

    // 300 x 100: yA 13, yB 52, x1 47, the height at x 187.
    for (int32_t type : {8, 9}) {
        view.setKind(type);
        const auto all = ui::paint(view.m_hWnd);
        EXPECT_TRUE(hasLine(lines(all, 1), POINT{187, 13}, POINT{187, 52})) << type;
        EXPECT_FALSE(hasLine(lines(all, 1), POINT{108, 10}, POINT{192, 90})) << type;
    }
    EXPECT_TRUE(hasLine(lines(ui::paint(view.m_hWnd), 3), POINT{150, 13}, POINT{150, 52}));  // the U-bar of 9
}

// ---------------------------------------------------------------- the level-one picture

class LevelPicture : public LevelRows {
protected:
    void SetUp() override
    {
        LevelRows::SetUp();
        owner = CreateWindowExW(0, u"Static", u"owner", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                                nullptr, nullptr);
        HWND button = CreateWindowExW(0, u"Button", u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, 0, 300, 200, owner,
                                      nullptr, nullptr, nullptr);
        ASSERT_TRUE(picture.SubclassWindow(button));
        ASSERT_NE(picture.getScene(), nullptr);
    }
    void TearDown() override
    {
        picture.DestroyWindow();
        DestroyWindow(owner);
    }
    // A row in drawing units (the fill's conversion undone: the test base counts 1000 units a metre), of a
    // 12 mm bar.
    void addRow(int32_t number, double level, int32_t direction, int32_t byType, double length, double endLength,
                int32_t endType = 0, double angle = 0)
    {
        BarSegmentData s;
        s.number = number;
        s.level = level / 1000;
        s.direction = direction;
        s.anchorByType = byType;
        s.length = length / 1000;
        s.endLength = endLength / 1000;
        s.diameter = 0.012;
        ASSERT_TRUE(into->addRowSix(&s, units));
        into->row(into->getCount() - 1)->end->anchorChoice = endType;
        into->row(into->getCount() - 1)->end->startAnchorAngle = angle;
    }
    std::vector<std::pair<GLVector, GLVector>> lines()
    {
        std::vector<std::pair<GLVector, GLVector>> out;
        GLScene* scene = picture.getScene();
        for (uint32_t i = 0; i < scene->getEntityCount(); ++i)
            if (auto* line = dynamic_cast<GLLine*>(scene->getEntity(i))) {
                GLVector a, b;
                line->getPoints(a, b);
                out.push_back({a, b});
            }
        return out;
    }
    std::vector<GLArrow*> arrows()
    {
        std::vector<GLArrow*> out;
        GLScene* scene = picture.getScene();
        for (uint32_t i = 0; i < scene->getEntityCount(); ++i)
            if (auto* arrow = dynamic_cast<GLArrow*>(scene->getEntity(i))) out.push_back(arrow);
        return out;
    }
    static bool near(const GLVector& a, double x, double y) { return std::fabs(a.x - x) < 1e-9 && std::fabs(a.y - y) < 1e-9; }
    HWND owner = nullptr;
    CLevelGL picture;
    CLevel1Sez rows;
    CLevel1Sez* into = &rows;  // where addRow adds
};

// Rows at 0.2 and 0.5 end at x 0.3; a hook down with its return leg, a return leg stopped at the row's
// start; an arrow for an end by type, turned to 3pi/2 above the middle when the row has no end stroke.
TEST_F(LevelPicture, RowsHooksLegsAndArrows)
{
    addRow(1, 0.2, 0, 0, 0.1, 0.05);
    addRow(2, 0.5, 0, 0, 0.1, 0.5);
    addRow(3, 0.45, 1, 1, 0, 0, 0, 0);
    addRow(4, 0.3, 2, 1, 0.1, 0, 4);  // no arrow for a straight end
    ASSERT_TRUE(picture.showLevels(&rows, 1));
    const auto all = lines();
    auto has = [&](double x1, double y1, double x2, double y2) {
        return std::any_of(all.begin(), all.end(), [&](const auto& l) { return near(l.first, x1, y1) && near(l.second, x2, y2); });
    };
    EXPECT_TRUE(has(0, 0.2, 0.3, 0.2));
    EXPECT_TRUE(has(0, 0.5, 0.3, 0.5));
    EXPECT_TRUE(has(0.3, 0.2, 0.3, 0.1));    // the hook down
    EXPECT_TRUE(has(0.3, 0.1, 0.25, 0.1));   // the return leg
    EXPECT_TRUE(has(0.3, 0.4, 0, 0.4));      // stopped at the row's start
    EXPECT_TRUE(has(0.3, 0.3, 0.3, 0.4));    // the hook up
    ASSERT_EQ(arrows().size(), 1u);
    EXPECT_DOUBLE_EQ(arrows()[0]->getAngle(), 3 * 3.14159265358979323846 / 2);
    EXPECT_EQ(rows.row(2)->arrow, arrows()[0]);
    EXPECT_DOUBLE_EQ(rows.row(2)->end->startAnchorAngle, 3 * 3.14159265358979323846 / 2);

    // Variant 2: the row lines alone, every arrow forgotten, the end angles as they were.
    rows.row(2)->end->startAnchorAngle = 0;
    ASSERT_TRUE(picture.showLevels(&rows, 2));
    EXPECT_EQ(lines().size(), 4u);
    EXPECT_TRUE(arrows().empty());
    EXPECT_EQ(rows.row(2)->arrow, nullptr);
    EXPECT_EQ(rows.row(2)->end->startAnchorAngle, 0);
    EXPECT_FALSE(picture.showLevels(nullptr, 1));
}

// A left click on a row's line or on an arrow tells the parent 0x8066 with the name under it (the row's
// number, or 1000000 plus it).
TEST_F(LevelPicture, ClickTellsTheParentWhatIsUnderIt)
{
    struct Catcher : CWnd {
        std::vector<std::pair<UINT, LPARAM>> told;
        BOOL PreTranslateMessage(MSG* msg) override
        {
            told.push_back({msg->message, msg->lParam});
            return TRUE;
        }
    } parent;
    ASSERT_TRUE(parent.SubclassWindow(owner));
    addRow(1, 0.2, 0, 0, 0.1, 0.05);
    addRow(3, 0.5, 1, 1, 0, 0, 0, 0);
    ASSERT_TRUE(picture.showLevels(&rows, 1));
    GLScene* scene = picture.getScene();
    // The first point under each name, found by picking the picture over a grid.
    std::map<int32_t, POINT> under;
    for (int y = 0; y < 200; y += 2)
        for (int x = 0; x < 300; x += 3) {
            const int32_t name = scene->pickName(x, y);
            if (name >= 0 && !under.count(name)) under[name] = POINT{x, y};
        }
    ASSERT_TRUE(under.count(3)) << under.size();
    ASSERT_TRUE(under.count(kArrowName + 3)) << under.size();
    for (int32_t name : {3, kArrowName + 3}) {
        parent.told.clear();
        picture.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(under[name].x, under[name].y));
        ASSERT_EQ(parent.told.size(), 1u) << name;
        EXPECT_EQ(parent.told[0], std::make_pair(kMsgLevelPicked, LPARAM(name)));
    }
    parent.UnsubclassWindow();
}

// One row at -0.4 ends at 0.4.
TEST_F(LevelPicture, OneRowBelowZero)
{
    addRow(1, -0.4, 1, 0, 0, 0);
    ASSERT_TRUE(picture.showLevels(&rows, 1));
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_TRUE(near(lines()[0].second, 0.4, -0.4));
}

// ---------------------------------------------------------------- the level-one list

class LevelOneList : public LevelPicture {
protected:
    void SetUp() override
    {
        LevelPicture::SetUp();
        std::copy_n(u"B500B", 6, params.steelClass);
    }
    void TearDown() override
    {
        if (list) list->DestroyWindow();
        list.reset();
        LevelPicture::TearDown();
    }
    // The list over a report list of the owner, in five or six columns, with three rows: 1 at 0.2 with its
    // end stroke down and an end type, 2 at 0.5 without an end stroke (so its arrow points down, above the
    // middle), 3 at 0.3 up, by an end length.
    void makeList(int32_t variant)
    {
        params.level1 = variant;
        list = std::make_unique<CLevel1List>(&params, &common);
        HWND control = CreateWindowExW(0, u"SysListView32", u"", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED,
                                       0, 200, 400, 90, owner, reinterpret_cast<HMENU>(1154), nullptr, nullptr);
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(list->subclass(1154, CWnd::FromHandle(owner)));
        into = &list->rows;
        addRow(1, 0.2, 0, 1, 0.1, 0);
        addRow(2, 0.5, 1, 1, 0, 0);
        addRow(3, 0.3, 2, 0, 0.1, 0.05);
        list->showRows(false);
    }
    std::string selectionState()
    {
        std::string out;
        for (int i = 0; i < list->GetItemCount(); ++i) {
            const UINT state = list->GetItemState(i, LVIS_SELECTED | LVIS_FOCUSED);
            out += state & LVIS_SELECTED ? (state & LVIS_FOCUSED ? "F" : "s") : (state & LVIS_FOCUSED ? "f" : "-");
        }
        return out;
    }
    LevelDlgParams params;
    MCommonDll common;
    std::unique_ptr<CLevel1List> list;
};

// A row's line picked in the picture leaves only that row selected and focused; a name of no row clears
// the selection. An arrow picked turns: without an end stroke between pi/2 and 3pi/2, with one between 0 and
// pi; the arrow is told its angle. A row without an arrow and a name of no row change nothing.
TEST_F(LevelOneList, PicksInThePicture)
{
    makeList(1);
    ASSERT_TRUE(picture.showLevels(&list->rows, 1));
    ASSERT_EQ(arrows().size(), 2u);
    for (int i = 0; i < 3; ++i) list->SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
    list->selectFromPicture(2);
    EXPECT_EQ(selectionState(), "-F-");
    for (int32_t name : {0, 4, 999999}) {
        list->selectFromPicture(name);
        EXPECT_EQ(selectionState(), "---") << name;
    }

    const double pi = 3.14159265358979323846;
    CLevel1Item& up = *list->rows.row(1);
    ASSERT_NE(up.arrow, nullptr);
    EXPECT_DOUBLE_EQ(up.end->startAnchorAngle, 3 * pi / 2);
    for (double expected : {pi / 2, 3 * pi / 2, pi / 2}) {
        list->selectFromPicture(kArrowName + 2);
        EXPECT_DOUBLE_EQ(up.end->startAnchorAngle, expected);
        EXPECT_DOUBLE_EQ(static_cast<GLArrow*>(up.arrow)->getAngle(), expected);
    }
    CLevel1Item& down = *list->rows.row(0);
    ASSERT_NE(down.arrow, nullptr);
    down.end->startAnchorAngle = 0;
    for (double expected : {pi, 0.0, pi}) {
        list->selectFromPicture(kArrowName + 1);
        EXPECT_DOUBLE_EQ(down.end->startAnchorAngle, expected);
    }
    const double before = list->rows.row(2)->end->startAnchorAngle;
    for (int32_t name : {kArrowName + 3, kArrowName, kArrowName + 9}) list->selectFromPicture(name);
    EXPECT_EQ(list->rows.row(2)->end->startAnchorAngle, before);
}

// The direction commands set every row selected in the list, the others left as they were.
TEST_F(LevelOneList, DirectionIntoEverySelectedRow)
{
    makeList(1);
    list->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    list->SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    list->SendMessage(WM_COMMAND, MAKEWPARAM(32771, 0), 0);
    const int32_t expected[] = {0, 1, 0};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(list->rows.row(row)->segment->direction, expected[row]) << row;
        EXPECT_EQ(list->GetItemText(row, 1), expected[row] ? u"1" : u"0") << row;
    }
    list->SendMessage(WM_COMMAND, MAKEWPARAM(32773, 0), 0);
    EXPECT_EQ(list->GetItemText(0, 1), u"2");
    EXPECT_EQ(list->GetItemText(1, 1), u"1");
    EXPECT_EQ(list->rows.row(2)->segment->direction, 2);
}

// An open editor is dropped, its value not taken, by scrolling the list and by asking for a second editor
// (which does not open); each clears the selection of the last click.
TEST_F(LevelOneList, EditorDroppedByScrollingOrASecondEditor)
{
    makeList(1);
    const CRect cell(121, 35, 194, 54);
    const CString shown = list->GetItemText(0, 2);
    const double length = list->rows.row(0)->segment->length;
    for (int drop = 0; drop < 2; ++drop) {
        list->selection = {0, 1};
        ASSERT_TRUE(list->beginEdit(0, 2, cell));
        list->editor.SetWindowText(u"700");
        if (drop == 0) list->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
        else EXPECT_FALSE(list->beginEdit(1, 2, cell));
        EXPECT_FALSE(list->editing) << drop;
        EXPECT_EQ(list->editor.m_hWnd, nullptr) << drop;
        EXPECT_TRUE(list->selection.empty()) << drop;
        EXPECT_EQ(list->GetItemText(0, 2), shown) << drop;
        EXPECT_EQ(list->rows.row(0)->segment->length, length) << drop;
    }
}

// The drop-down of the diameters: a pop-up in the drop list's place holding it; the line under the mouse
// becomes the selected one; Escape or the loss of the activation closes it; a click on a line puts its text
// into the cell and the diameter into every row of the selection (row diameter in storage units, the
// segment's in drawing units) and closes it. The drop button of a diameter cell opens it too.
TEST_F(LevelOneList, DiameterDropDown)
{
    ASSERT_TRUE(common.bindAll());
    makeList(2);
    list->selection = {0, 2};
    list->currentRow = 0;
    list->dropColumn = 2;
    list->dropRect = CRect(130, 36, 215, 161);
    auto open = [&] {
        list->openDiameterList();
        ASSERT_NE(list->popup.m_hWnd, nullptr);
        ASSERT_NE(list->dropList.m_hWnd, nullptr);
    };
    open();
    EXPECT_EQ(list->dropList.GetParent(), &list->popup);
    CRect placed, screen(list->dropRect);
    list->popup.GetWindowRect(&placed);
    list->ClientToScreen(&screen);
    EXPECT_EQ(std::vector<LONG>({placed.left, placed.top, placed.right, placed.bottom}),
              std::vector<LONG>({screen.left, screen.top, screen.right, screen.bottom}));
    CRect inside;
    list->dropList.GetWindowRect(&inside);
    EXPECT_EQ(inside.TopLeft(), placed.TopLeft());
    ASSERT_EQ(list->dropList.GetCount(), 2);
    list->dropList.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 20));
    EXPECT_EQ(list->dropList.GetCurSel(), 1);
    list->dropList.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(list->popup.m_hWnd, nullptr);
    EXPECT_EQ(list->dropList.m_hWnd, nullptr);

    open();
    SetActiveWindow(owner);
    EXPECT_EQ(list->popup.m_hWnd, nullptr);
    EXPECT_EQ(list->GetItemText(0, 2), u"12.0");  // nothing picked

    open();
    CString listed;
    list->dropList.GetText(1, listed);
    list->dropList.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 20));
    EXPECT_EQ(list->popup.m_hWnd, nullptr);
    EXPECT_EQ(list->GetItemText(0, 2), listed);
    EXPECT_EQ(list->GetItemText(1, 2), u"12.0");
    for (int row : {0, 2}) {
        EXPECT_DOUBLE_EQ(list->rows.row(row)->rowDiameter, 0.01) << row;
        EXPECT_DOUBLE_EQ(list->rows.row(row)->segment->diameter, 10) << row;
    }
    EXPECT_DOUBLE_EQ(list->rows.row(1)->rowDiameter, 0.012);

    // A left click on a diameter cell shows the drop button at the cell's right end, as wide as the cell is
    // high; the button opens the drop-down below the cell. A click on another cell hides it again.
    const LPARAM diameterCell = MAKELPARAM(170, kListHeaderHeight + kListRowHeight + kListRowHeight / 2);
    list->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, diameterCell);
    list->SendMessage(WM_LBUTTONUP, 0, diameterCell);
    ASSERT_NE(list->dropButton.m_hWnd, nullptr);
    EXPECT_TRUE(list->dropButton.IsWindowVisible());
    CRect button;
    list->dropButton.GetWindowRect(&button);
    list->ScreenToClient(&button);
    EXPECT_EQ(button.right, 45 + 85 + 85 - 1);
    EXPECT_EQ(list->currentRow, 1);
    EXPECT_EQ(list->dropColumn, 2);
    EXPECT_EQ(list->selection, std::vector<int32_t>{1});
    list->SendMessage(WM_COMMAND, MAKEWPARAM(kDropButtonId, BN_CLICKED), reinterpret_cast<LPARAM>(list->dropButton.m_hWnd));
    ASSERT_NE(list->popup.m_hWnd, nullptr);
    CRect below;
    list->popup.GetWindowRect(&below);
    list->ScreenToClient(&below);
    EXPECT_EQ(below.top, kListHeaderHeight + 2 * kListRowHeight + 2 - 1);
    EXPECT_EQ(below.Height(), 125);
    list->popup.close();
    const LPARAM lengthCell = MAKELPARAM(250, kListHeaderHeight + kListRowHeight / 2);
    list->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, lengthCell);
    EXPECT_FALSE(list->dropButton.IsWindowVisible());
    EXPECT_EQ(list->dropColumn, 0);
    list->dropEdit();  // the editor this click opened
}

// A translated summary is used as a format only when its conversions are a text, a floating-point number,
// a text and a text, in this order; any other text is shown as it stands.
TEST(UnificationSummary, FormatOnlyWithTheFourConversions)
{
    struct Case {
        const char16_t* pattern;
        const char16_t* shown;
    } cases[] = {
        {u"%s: %.0f %s %s", u"7: 12 B500B 2500.00"},
        {u"%s %5.1f%% %s, %s", u"7  12.0% B500B, 2500.00"},
        {u"%s %g %s %s", u"7 12 B500B 2500.00"},
        {u"%s %d %s %s", u"%s %d %s %s"},        // an integer read from a double
        {u"%s %.0f %s", u"%s %.0f %s"},          // one argument left over
        {u"%s %.0f %s %s %s", u"%s %.0f %s %s %s"},  // one read that was never passed
        {u"%s %*.0f %s %s", u"%s %*.0f %s %s"},  // a width read from the arguments
        {u"%s %.0f %ls %s", u"%s %.0f %ls %s"},
        {u"%n%s %.0f %s %s", u"%n%s %.0f %s %s"},
        {u"Mark", u"Mark"},
        {u"%", u"%"},
        {u"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(win::utf16ToUtf8(FormatUnificationSummary(c.pattern, u"7", 12.0, u"B500B", u"2500.00")),
                  win::utf16ToUtf8(c.shown))
            << win::utf16ToUtf8(c.pattern);
    EXPECT_EQ(FormatUnificationSummary(nullptr, u"7", 12.0, u"B500B", u"1"), u"");
}

}  // namespace
