// The row between two bars and the change of length through their exports from bin, driven by the
// scripted user: over the bar dialog tests' bar plug-in (free ranges, the bars' axes, defined marks, the
// command's section and its pieces) and view settings, the UI kit tests' layer manager, the real
// PvReoCommon.dll and this folder's base plug-in (millimetres, picks answered from a list). Pictures of
// the dialogs and their previews are left in build/tests/insert-ui.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "CallFunctions.h"
#include "ContextHelp.h"
#include "EditCommandData.h"
#include "ProcAddress.h"
#include "TzRegistry.h"
#include "UiKit.h"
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

using Texts = std::vector<std::u16string>;

class RowDialogs : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = fs::temp_directory_path() / ("row_dialogs_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        win::registrySetPath((dir / "registry.db").string());
        SetEnvironmentVariableW(u"TZRCUDAT", win::utf8ToUtf16(dir.string()).c_str());
        SetEnvironmentVariableW(u"TZRCDAT", win::utf8ToUtf16(dir.string()).c_str());
        const std::string mods = PLACING_MODS, barMods = BAR_UI_MODS;
        for (const std::string& path :
             {mods + "/PvReoBase.orx", std::string(CATALOGUE_TEST_MODS) + "/odbc/PvReoODBC.dll",
              barMods + "/plugin/PvReoBar.orx", barMods + "/host/PvReoSetView.dll",
              std::string(UIKIT_MODS) + "/layer/PvReoLayerManager.orx", std::string(ORVA_BIN_DIR) + "/PvReoCommon.dll",
              std::string(ORVA_BIN_DIR) + "/PvReoInsert.tzr"})
            ASSERT_NE(loadBy(path), nullptr) << path << ": " << win::moduleLoadError();
        base = GetModuleHandleW(u"PvReoBase.orx");
        plugin = GetModuleHandleW(u"PvReoBar.orx");
        layers = GetModuleHandleW(u"PvReoLayerManager.orx");
        HMODULE odbc = GetModuleHandleW(u"PvReoODBC.dll");
        auto set = GetProcAs<void (*)(int32_t, int32_t, const char16_t*)>(odbc, "OdbcDouble_SetText");
        for (const auto& [id, text] : std::vector<std::pair<int32_t, const char16_t*>>{
                 {5120, u"msg 5120"}, {5149, u"msg 5149"}, {5130, u"msg 5130 %s"}, {5155, u"Mark: "}, {5161, u"%s %c%s"},
                 {5174, u"msg 5174"}, {5175, u"msg 5175"}, {5200, u"distance"}, {5202, u"msg 5202"},
                 {5367, u"msg 5367"}, {5953, u"msg 5953 %d"}})
            set(13, id, text);
        library = loadBy(std::string(ORVA_BIN_DIR) + "/PvReoInsert.dll");
        ASSERT_NE(library, nullptr) << win::moduleLoadError();
        parent = CreateWindowExW(0, u"Static", u"host", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    }
    static void TearDownTestSuite()
    {
        DestroyWindow(parent);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void SetUp() override
    {
        win::msgBoxClear();
        ui::script::clear();
        GetProcAs<void (*)(uint8_t, const char16_t*)>(plugin, "ViewCb_SetCut")(1, u"Cut A");
        setGaps({5, 20});
        setDefined({});
        // Mark 3: an L of 300 by 200; mark 5: a straight bar of 600.
        setBar(3, {0, 200, 0, 0, 0, 0, 300, 0, 0});
        setBar(5, {0, 0, 0, 600, 0, 0});
        GetProcAs<void (*)(int32_t, uint8_t)>(layers, "LayerKit_Reset")(1, 1);
        setAnswers({});
        TzRegistry registry(0, u"PvReoReg.dll");
        registry.deleteTzKey(u"PvReoInsert", key(u"CRowBetweenBars").c_str());
        registry.deleteTzKey(u"PvReoInsert", key(u"CIndirectRow").c_str());
    }
    static std::u16string key(const char16_t* name)
    {
        char16_t text[64] = {};
        AppendStandardSuffix(name, text, 64);
        return text;
    }
    static void setGaps(const std::vector<int32_t>& bounds)
    {
        GetProcAs<void (*)(const int32_t*, int32_t)>(plugin, "BarUi_SetGaps")(bounds.data(), int32_t(bounds.size() / 2));
    }
    static void setDefined(const std::vector<int32_t>& marks)
    {
        GetProcAs<void (*)(const int32_t*, int32_t)>(plugin, "RowCb_SetDefined")(marks.data(), int32_t(marks.size()));
    }
    static void setBar(int32_t mark, const std::vector<double>& points)
    {
        GetProcAs<void (*)(int32_t, const double*, int32_t)>(plugin, "RowCb_SetBar")(mark, points.data(),
                                                                                  int32_t(points.size() / 3));
    }
    static void setAnswers(const std::vector<double>& answers)
    {
        GetProcAs<void (*)(const char16_t*, const double*, int32_t)>(base, "PlacingBase_Set")(
            u"C25/30", answers.data(), int32_t(answers.size()));
    }
    void store(std::initializer_list<std::pair<const char16_t*, uint32_t>> dwords,
                      std::initializer_list<std::pair<const char16_t*, double>> doubles)
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        ASSERT_TRUE(registry.openTzKey(u"PvReoInsert", key(dialogKey).c_str()));
        for (const auto& [name, value] : dwords) registry.SetTzDword(name, &value);
        for (const auto& [name, value] : doubles) registry.SetTzBin(name, &value, 8);
        registry.CloseTzKey();
    }
    int64_t storedDword(const char16_t* name)
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        uint32_t value = 0;
        bool found = false;
        if (registry.openTzKey(u"PvReoInsert", key(dialogKey).c_str())) {
            found = registry.GetTzDword(name, &value);
            registry.CloseTzKey();
        }
        return found ? int64_t(value) : -1;
    }
    double storedDouble(const char16_t* name)
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        double value = -1;
        if (registry.openTzKey(u"PvReoInsert", key(dialogKey).c_str())) {
            registry.GetTzBin(name, &value, 8);
            registry.CloseTzKey();
        }
        return value;
    }
    // A record between marks 3 and 5 with bars of 12 mm and 1000 mm between them.
    static EditCommandData between(int32_t first = 3, int32_t second = 5)
    {
        EditCommandData record;
        record.sourceMark = first;
        record.secondMark = second;
        record.markNumber = 40;
        record.rowLength = 1000;
        record.diameter = 0.012;
        return record;
    }
    int32_t run(const std::u16string& script, EditCommandData& record, size_t refused = 0)
    {
        ui::script::clear();
        EXPECT_TRUE(ui::script::load(script)) << win::utf16ToUtf8(script);
        if (!record.mainWindow) record.mainWindow = parent;
        const int32_t answer = GetProcAs<int32_t (*)(EditCommandData*)>(library, exportName)(&record);
        EXPECT_EQ(ui::script::errorCount(), refused) << ::testing::PrintToString(ui::script::log());
        return answer;
    }
    static Texts boxes()
    {
        Texts out;
        for (const auto& box : win::msgBoxLog()) out.push_back(box.text);
        return out;
    }

    const char16_t* dialogKey = u"CRowBetweenBars";
    const char* exportName = "RowBetweenBars";
    static inline fs::path dir;
    static inline HMODULE base = nullptr, plugin = nullptr, layers = nullptr, library = nullptr;
    static inline HWND parent = nullptr;
};

// ---------------------------------------------------------------- row between bars

// No settings: the construction values (sub-marks of the new number taken from the free range, layer
// choice 1, the minimum distance 0.15). OK writes the record and the settings; the diameter is back in
// storage units.
TEST_F(RowDialogs, BetweenDefaults)
{
    EditCommandData record = between();
    EXPECT_EQ(run(u"ok", record), 1);
    EXPECT_EQ(record.markNumber, 5);
    EXPECT_EQ(record.maxBars, 16);
    EXPECT_EQ(record.markNaming, 3);
    EXPECT_EQ(record.style, 0);
    EXPECT_EQ(record.distanceKind, 0);
    EXPECT_DOUBLE_EQ(record.spacing, 150.0);
    EXPECT_DOUBLE_EQ(record.countBars, 1.0);
    EXPECT_EQ(record.layerMode, 1);
    EXPECT_EQ(record.freeItemValue1, 0);
    EXPECT_EQ(record.freeItemValue2, 0);
    EXPECT_EQ(std::u16string(record.layerName), u"");
    EXPECT_DOUBLE_EQ(record.diameter, 0.012);
    EXPECT_TRUE(boxes().empty()) << ::testing::PrintToString(boxes());
    EXPECT_EQ(storedDword(u"NumToStart"), 2);
    EXPECT_EQ(storedDword(u"ItemsTo"), 1);
    EXPECT_EQ(storedDword(u"Layer"), 1);
    EXPECT_DOUBLE_EQ(storedDouble(u"Distance"), 0.15);
    EXPECT_DOUBLE_EQ(storedDouble(u"CountBar"), 1.0);

    // Cancel leaves the diameter in display units and stores nothing.
    EditCommandData cancelled = between();
    EXPECT_EQ(run(u"type 1088 \"200\"; cancel", cancelled), 2);
    EXPECT_DOUBLE_EQ(cancelled.diameter, 12.0);
    EXPECT_DOUBLE_EQ(storedDouble(u"Distance"), 0.15);
}

// The numbering and the record as the options make them.
TEST_F(RowDialogs, BetweenNumbering)
{
    const struct {
        const char* name;
        std::vector<std::pair<const char16_t*, uint32_t>> options;
        int32_t first, second, rowFlags;
        const char16_t* script;
        int32_t markNaming, markNumber, maxBars;
    } cases[] = {
        // Equal marks take no sub-marks: plain marks from the range.
        {"equal marks", {{u"ItemsTo", 1}, {u"NumToStart", 0}}, 3, 3, 0, u"ok", 0, 5, 16},
        {"sub-marks of the first bar", {{u"NumToStart", 0}}, 3, 5, 0, u"ok", 1, 40, -1},
        {"sub-marks of the second bar", {{u"NumToStart", 1}}, 3, 5, 0, u"ok", 2, 40, -1},
        // The first bar's mark cannot take sub-marks: the second bar's; neither can: the new number.
        {"first refused", {{u"NumToStart", 0}}, 3, 5, 1, u"ok", 2, 40, -1},
        {"both refused", {{u"NumToStart", 0}}, 3, 5, 3, u"ok", 3, 5, 16},
        {"own number", {{u"ItemsTo", 0}, {u"ToSpace", 1}}, 3, 5, 0, u"type 1097 \"41\"; ok", 0, 41, -1},
        {"the next number of the range", {{u"ItemsTo", 0}}, 3, 5, 0, u"type 1099 \"12\"; ok", 0, 12, 16},
        // Foreign registry values outside their ranges keep the construction values.
        {"out of range", {{u"ItemsTo", 7}, {u"NumToStart", 9}, {u"ToSpace", 4}}, 3, 5, 0, u"ok", 3, 5, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        TzRegistry registry(0, u"PvReoReg.dll");
        ASSERT_TRUE(registry.openTzKey(u"PvReoInsert", key(u"CRowBetweenBars").c_str()));
        for (const auto& [name, value] : c.options) registry.SetTzDword(name, &value);
        registry.CloseTzKey();
        EditCommandData record = between(c.first, c.second);
        record.rowFlags = c.rowFlags;
        EXPECT_EQ(run(c.script, record), 1);
        EXPECT_EQ(record.markNaming, c.markNaming);
        EXPECT_EQ(record.markNumber, c.markNumber);
        EXPECT_EQ(record.maxBars, c.maxBars);
        EXPECT_TRUE(boxes().empty()) << ::testing::PrintToString(boxes());
        if (c.first == c.second) EXPECT_EQ(storedDword(u"ItemsTo"), 1);  // the stored choice is kept
    }
}

// The free range against the count of new bars, the checks of the edits and the spacing question.
TEST_F(RowDialogs, BetweenChecks)
{
    const struct {
        const char* name;
        std::vector<int32_t> gaps;
        std::vector<std::pair<const char16_t*, uint32_t>> options;
        std::vector<std::pair<const char16_t*, double>> lengths;
        double rowLength;
        const char16_t* script;
        Texts boxes;
        int32_t maxBars;
    } cases[] = {
        // 1.0 / 0.25 = 4 bars for a range of 3: the own number.
        {"range too small", {5, 7}, {{u"ItemsTo", 0}}, {{u"Distance", 0.00025}}, 1.0, u"answer yes; ok",
         {u"msg 5367", u"msg 5174"}, -1},
        // A count no integer holds is still a warning.
        {"count beyond integers", {5, 7}, {{u"ItemsTo", 0}}, {{u"Distance", 0.00025}}, 1e12, u"answer yes; ok",
         {u"msg 5367", u"msg 5174"}, -1},
        // By count 3 over 1.0: the spacing 0.25 is asked about; No keeps the dialog open.
        {"spacing by count", {5, 20}, {{u"ItemsTo", 0}, {u"TypeInterposition", 1}}, {{u"CountBar", 3}}, 1.0,
         u"answer no; ok; answer yes; ok", {u"msg 5174", u"msg 5174"}, 16},
        {"count 0", {5, 20}, {{u"ItemsTo", 0}, {u"TypeInterposition", 1}}, {}, 1000,
         u"type 1089 \"0\"; key 1089 enter; type 1089 \"4\"; key 1089 enter; ok", {u"msg 5202"}, 16},
        {"number outside the range", {5, 9}, {{u"ItemsTo", 0}}, {}, 600,
         u"type 1099 \"4\"; key 1099 enter; type 1099 \"10\"; key 1099 enter; type 1099 \"9\"; key 1099 enter; ok",
         {u"msg 5130 5 - 9", u"msg 5130 5 - 9"}, 5},
        {"own number 0", {}, {{u"ItemsTo", 0}}, {}, 1000,
         u"type 1097 \"0\"; key 1097 enter; type 1097 \"2\"; ok", {u"msg 5120"}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        setGaps(c.gaps);
        TzRegistry registry(0, u"PvReoReg.dll");
        ASSERT_TRUE(registry.openTzKey(u"PvReoInsert", key(u"CRowBetweenBars").c_str()));
        for (const auto& [name, value] : c.options) registry.SetTzDword(name, &value);
        for (const auto& [name, value] : c.lengths) registry.SetTzBin(name, &value, 8);
        registry.CloseTzKey();
        EditCommandData record = between();
        record.rowLength = c.rowLength;
        EXPECT_EQ(run(c.script, record), 1);
        EXPECT_EQ(boxes(), c.boxes);
        EXPECT_EQ(record.maxBars, c.maxBars);
    }
}

// The maximum distance is written with its kind, while the range and the spacing checks keep to the
// minimum; a defined mark keeps the dialog open.
TEST_F(RowDialogs, BetweenMaximumAndDefinedMark)
{
    store({{u"ItemsTo", 0}, {u"DistSwitch", 1}}, {{u"Distance", 0.1}, {u"Distance2", 0.0005}});
    setDefined({5});
    EditCommandData record = between();
    EXPECT_EQ(run(u"ok; type 1099 \"6\"; ok", record), 1);
    EXPECT_EQ(boxes(), (Texts{u"msg 5953 5"}));
    EXPECT_EQ(record.distanceKind, 2);
    EXPECT_DOUBLE_EQ(record.spacing, 0.5);
    EXPECT_EQ(record.markNumber, 6);
}

// Requests: the distance picks show the dialog again with the picked value; the layer dialog; the two
// save buttons store the settings and leave the record; forgetting a bar keeps OK disabled.
TEST_F(RowDialogs, BetweenRequests)
{
    setAnswers({220, 480});
    store({{u"ItemsTo", 0}}, {});
    EditCommandData record = between();
    EXPECT_EQ(run(u"expect 144 { click 1087 }\nexpect 144 { click 1182; click 1090 }\nexpect 144 { click 1102; click 1081 }\nexpect 144 { ok }", record), 1);
    EXPECT_EQ(std::u16string(GetProcAs<const char16_t* (*)()>(base, "PlacingBase_Log")()),
              u"\ndistance [6];\ndistance [6];");
    EXPECT_DOUBLE_EQ(record.spacing, 480.0);
    EXPECT_DOUBLE_EQ(storedDouble(u"Distance"), 0.22);

    for (const auto& [button, code] : {std::pair{u"1091", 22}, std::pair{u"1092", 23}}) {
        EditCommandData saved = between();
        EXPECT_EQ(run(u"click 1181; type 1088 \"300\"; click " + std::u16string(button), saved), code);
        EXPECT_EQ(saved.markNumber, 40);
        EXPECT_DOUBLE_EQ(saved.spacing, 0.0);
        EXPECT_DOUBLE_EQ(saved.diameter, 0.012);
        EXPECT_NEAR(storedDouble(u"Distance"), 0.3, 1e-12);
    }

    EditCommandData forgotten = between();
    EXPECT_EQ(run(u"click 1146; ok", forgotten, 1), 2);
    EXPECT_EQ(forgotten.sourceMark, 0);

    EditCommandData missing = between(0, 5);
    EXPECT_EQ(run(u"ok", missing, 1), 2);
    EXPECT_EQ(GetProcAs<int32_t (*)(EditCommandData*)>(library, "RowBetweenBars")(nullptr), -1);
}

// The dialog with both bars at one scale.
TEST_F(RowDialogs, BetweenPicture)
{
    const fs::path folder = fs::path(PICTURE_DIR);
    fs::create_directories(folder);
    ::setenv("ORVA_UI_SNAPSHOTS", folder.c_str(), 1);
    EditCommandData record = between();
    EXPECT_EQ(run(u"snapshot row_between_bars; ok", record), 1);
    // A bar of one point and one along Z only draw nothing, as does a mark without a bar; the dialog works.
    setBar(3, {10, 10, 0});
    setBar(5, {0, 0, 0, 0, 0, 500});
    EditCommandData degenerate = between();
    EXPECT_EQ(run(u"snapshot row_between_degenerate_bars; ok", degenerate), 1);
    EditCommandData unknown = between(3, 9);
    EXPECT_EQ(run(u"ok", unknown), 1);
    ::unsetenv("ORVA_UI_SNAPSHOTS");
    EXPECT_TRUE(fs::exists(folder / "row_between_bars.png"));
}

// ---------------------------------------------------------------- change of length

// The command's bar inside the 400 x 300 element: a straight piece along X, a bend of three chords, a
// piece back along -X, one more along X, and one that cannot be picked.
const std::vector<double> kPieces = {
    50, 50, 0, 350, 50, 0, 1, 1,      // 0 along X
    350, 50, 0, 370, 60, 0, 0, 0,     // 1 the bend
    370, 60, 0, 375, 80, 0, 0, 0,
    375, 80, 0, 370, 100, 0, 0, 0,
    350, 110, 0, 50, 110, 0, 1, 1,    // 2 along -X
    50, 200, 0, 350, 200, 0, 1, 1,    // 3 along X
    50, 250, 0, 350, 250, 0, 0, 1,    // 4 not pickable
};

class ChangeLength : public RowDialogs {
protected:
    void SetUp() override
    {
        RowDialogs::SetUp();
        setSection(1, kPieces, u"Cut A;Cut B", 1);
        GetProcAs<void (*)()>(plugin, "RowCb_ClearLog")();
    }
    static void setSection(uint8_t answer, const std::vector<double>& pieces, const char16_t* cuts, int32_t current)
    {
        GetProcAs<void (*)(uint8_t, const double*, int32_t, const char16_t*, int32_t)>(plugin, "RowCb_SetSection")(
            answer, pieces.data(), int32_t(pieces.size() / 8), cuts, current);
    }
    static std::vector<std::string> log()
    {
        std::vector<std::string> out;
        char line[256];
        auto read = GetProcAs<int (*)(int, char*, int)>(plugin, "RowCb_Log");
        for (int i = 0; i < read(i, line, 256); ++i) out.push_back(line);
        return out;
    }
    int32_t show(const std::u16string& script, int32_t mode, int32_t* choice, int32_t* flags, int32_t count,
                 uint8_t* keepCut, int32_t allowPick = 1, int32_t selectionMode = 1, size_t refused = 0)
    {
        ui::script::clear();
        EXPECT_TRUE(ui::script::load(script)) << win::utf16ToUtf8(script);
        int32_t* array = flags;
        using Fn = int32_t (*)(HWND, int32_t*, int32_t**, int32_t, int32_t, int32_t, int32_t, uint8_t*);
        const int32_t answer = GetProcAs<Fn>(library, "ChangeLengthDlg")(parent, choice, flags ? &array : nullptr,
                                                                         count, mode, allowPick, selectionMode, keepCut);
        EXPECT_EQ(ui::script::errorCount(), refused) << ::testing::PrintToString(ui::script::log());
        return answer;
    }
};

TEST_F(ChangeLength, Picture)
{
    const fs::path folder = fs::path(PICTURE_DIR);
    fs::create_directories(folder);
    ::setenv("ORVA_UI_SNAPSHOTS", folder.c_str(), 1);
    int32_t choice = 0, flags[8] = {};
    uint8_t keep = 1;
    EXPECT_EQ(show(u"click 1111 149 181; snapshot change_length; ok", 0, &choice, flags, 8, &keep), 1);
    EXPECT_EQ(flags[0], 1);
    EXPECT_EQ(show(u"snapshot change_length_field; ok", 1, &choice, flags, 8, &keep), 1);
    EXPECT_EQ(show(u"snapshot change_length_row; ok", 2, &choice, flags, 8, &keep), 1);
    ::unsetenv("ORVA_UI_SNAPSHOTS");
    for (const char* name : {"change_length.png", "change_length_field.png", "change_length_row.png"})
        EXPECT_TRUE(fs::exists(folder / name)) << name;
}

// Picks in the section (control points of pieces 0, 2, 3 and 4 and of the bend) under the two selection
// rules, in the pick and the pan modes; the flags written are those of the pieces, at most the count.
TEST_F(ChangeLength, Picks)
{
    using Flags = std::vector<int32_t>;
    const struct {
        const char* name;
        int32_t selectionMode;
        const char16_t* script;
        Flags flags;
    } cases[] = {
        {"one at a time", 1, u"click 1111 149 181; click 1111 149 94; ok", {0, 0, 0, 1, 0}},
        {"a picked piece unpicked", 1, u"click 1111 149 181; click 1111 149 181; ok", {0, 0, 0, 0, 0}},
        {"parallel in mode 2", 2, u"click 1111 149 181; click 1111 149 94; ok", {0, 0, 0, 1, 0}},
        {"opposite in mode 2", 2, u"click 1111 149 181; click 1111 149 146; ok", {1, 0, 1, 0, 0}},
        {"bend and unpickable", 1, u"click 1111 249 167; click 1111 149 65; ok", {0, 0, 0, 0, 0}},
        {"pan mode", 1, u"menu 32771; rclick 1111; click 1111 149 181; ok", {0, 0, 0, 0, 0}},
        {"zoom mode", 1, u"menu 32772; rclick 1111; click 1111 149 181; ok", {0, 0, 0, 0, 0}},
        // A double click toggles once more: twice in the pick mode, once in the pan mode.
        {"double click", 1, u"dblclick 1111 149 181; ok", {0, 0, 0, 0, 0}},
        {"double click in pan mode", 2, u"click 1111 149 94; menu 32771; rclick 1111; dblclick 1111 149 181; ok",
         {1, 0, 0, 0, 0}},
        {"back to picking", 1, u"menu 32771; rclick 1111; menu 32773; rclick 1111; click 1111 149 181; ok",
         {1, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t choice = 0;
        Flags flags(7, 9);
        uint8_t keep = 1;
        EXPECT_EQ(show(c.script, 0, &choice, flags.data(), 7, &keep, 1, c.selectionMode), 1);
        Flags expected = c.flags;
        expected.resize(7, 9);  // a capacity beyond the pieces: the rest untouched
        EXPECT_EQ(flags, expected);
        EXPECT_EQ(keep, 1);
    }
    // A count smaller than the pieces writes only that many; a negative one none.
    int32_t choice = 0;
    Flags flags(5, 9);
    uint8_t keep = 1;
    EXPECT_EQ(show(u"click 1111 149 181; ok", 0, &choice, flags.data(), 1, &keep), 1);
    EXPECT_EQ(flags, (Flags{1, 9, 9, 9, 9}));
    EXPECT_EQ(show(u"click 1111 149 181; ok", 0, &choice, flags.data(), -3, &keep), 1);
    EXPECT_EQ(flags, (Flags{1, 9, 9, 9, 9}));
}

// What each end writes back: the option and the flags on 1, 13 and 28, keep-cut not on 28; Cancel 17
// with nothing; missing pointers -1 before any dialog.
TEST_F(ChangeLength, EndCodes)
{
    const struct {
        const char* name;
        int32_t mode;
        uint8_t keepIn;
        const char16_t* script;
        int32_t answer, choice;
        uint8_t keepOut;
        int32_t firstFlag;
    } cases[] = {
        {"OK", 0, 1, u"click 1109; click 1111 149 181; ok", 1, 1, 1, 1},
        {"next", 0, 1, u"click 1109; click 1111 149 181; click 1090", 13, 1, 1, 1},
        {"pick leaves keep-cut", 0, 0, u"click 1109; click 1111 149 181; click 1051", 28, 1, 0, 1},
        {"cancel", 0, 1, u"click 1109; click 1111 149 181; cancel", 17, 0, 1, 9},
        {"keep-cut 5 builds in the current cut", 0, 5, u"ok", 1, 0, 0, 0},
        {"a new cut", 0, 1, u"select 1153 0; ok", 1, 0, 0, 0},
        {"a new cut then cancel", 0, 1, u"select 1153 0; cancel", 17, 0, 1, 9},
        {"view settings", 0, 1, u"expect 147 { click 1154 }\nexpect 147 { ok }", 1, 0, 0, 0},
        // Mode 2: no Cancel, no cut or option choice; OK and 1090 side by side.
        {"mode 2", 2, 1, u"click 1109; click 1153; click 1051; click 1090", 13, 0, 1, 0},
        {"mode 1", 1, 1, u"click 1109; click 1153; ok", 1, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GetProcAs<void (*)(uint8_t, const char16_t*)>(plugin, "ViewCb_SetCut")(1, u"Cut B");
        GetProcAs<void (*)()>(plugin, "RowCb_ClearLog")();
        int32_t choice = 0, flags[5] = {9, 9, 9, 9, 9};
        uint8_t keep = c.keepIn;
        // In mode 2 without picks allowed 1051 stays disabled too.
        const size_t refused = c.mode == 2 ? 3 : c.mode == 1 ? 2 : 0;
        EXPECT_EQ(show(c.script, c.mode, &choice, flags, 5, &keep, c.mode == 2 ? 0 : 1, 1, refused), c.answer);
        EXPECT_EQ(choice, c.choice);
        EXPECT_EQ(keep, c.keepOut);
        EXPECT_EQ(flags[0], c.firstFlag);
    }
    // Mode 1 loads the field command's section, the others the row command's with the keep-cut flag.
    int32_t choice = 0, flags[5] = {};
    uint8_t keep = 1;
    GetProcAs<void (*)()>(plugin, "RowCb_ClearLog")();
    EXPECT_EQ(show(u"ok", 1, &choice, flags, 5, &keep), 1);
    EXPECT_EQ(show(u"select 1153 0; ok", 0, &choice, flags, 5, &keep), 1);
    // The chosen cut is made current by name, and the section built again in the current cut.
    EXPECT_EQ(log(), (std::vector<std::string>{"ROWCB GetGlFormwork4 0", "ROWCB GetGlFormwork3 0",
                                               "SECTION SetCurrentView -1 Cut A 0", "ROWCB GetGlFormwork3 1"}));

    using Fn = int32_t (*)(HWND, int32_t*, int32_t**, int32_t, int32_t, int32_t, int32_t, uint8_t*);
    auto dialog = GetProcAs<Fn>(library, "ChangeLengthDlg");
    int32_t* array = flags;
    int32_t* none = nullptr;
    EXPECT_EQ(dialog(parent, nullptr, &array, 5, 0, 1, 1, &keep), -1);
    EXPECT_EQ(dialog(parent, &choice, nullptr, 5, 0, 1, 1, &keep), -1);
    EXPECT_EQ(dialog(parent, &choice, &none, 5, 0, 1, 1, &keep), -1);
    EXPECT_EQ(dialog(parent, &choice, &array, 5, 0, 1, 1, nullptr), -1);
    // A section the command cannot give.
    setSection(0, kPieces, u"Cut A", 0);
    EXPECT_EQ(show(u"ok", 0, &choice, flags, 5, &keep, 1, 1, 1), -1);
}

// ---------------------------------------------------------------- indirect row

class IndirectRow : public ChangeLength {
protected:
    void SetUp() override
    {
        ChangeLength::SetUp();
        dialogKey = u"CIndirectRow";
        exportName = "IndirectRow";
    }
    static EditCommandData along(int32_t mark = 3)
    {
        EditCommandData record;
        record.sourceMark = mark;
        record.markNumber = 40;
        record.diameter = 0.012;
        return record;
    }
    std::u16string storedText(const char16_t* name)
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        char16_t text[400] = {};
        if (registry.openTzKey(u"PvReoInsert", key(dialogKey).c_str())) {
            registry.GetTzString(name, text, 400);
            registry.CloseTzKey();
        }
        return text;
    }
};

// No settings: the first free range, the minimum distance 0.15, two bars, the minimum cover of the bar
// and the first cut; the settings stored, the diameter back in storage units.
TEST_F(IndirectRow, Defaults)
{
    EditCommandData record = along();
    EXPECT_EQ(run(u"ok", record), 1);
    EXPECT_EQ(record.markNumber, 5);
    EXPECT_EQ(record.maxBars, 16);
    EXPECT_EQ(record.markNaming, 0);
    EXPECT_EQ(record.style, 0);
    EXPECT_EQ(record.distanceKind, 0);
    EXPECT_DOUBLE_EQ(record.spacing, 150.0);
    EXPECT_DOUBLE_EQ(record.countBars, 2.0);
    EXPECT_DOUBLE_EQ(record.countBarsM, 1.0);
    const double cover = GetMinCover(12.0) * 1000;
    EXPECT_NEAR(record.edgeCover, cover, 0.005);
    EXPECT_NEAR(record.edgeDistance, cover + 6, 0.005);
    EXPECT_EQ(record.layerMode, 0);
    EXPECT_EQ(std::u16string(record.layerName), u"Set A");
    EXPECT_EQ(record.flags, 0);
    EXPECT_EQ(record.cut, 0);
    EXPECT_DOUBLE_EQ(record.diameter, 0.012);
    EXPECT_TRUE(boxes().empty()) << ::testing::PrintToString(boxes());
    EXPECT_EQ(storedText(u"Cut"), u"Cut A");
    EXPECT_DOUBLE_EQ(storedDouble(u"MinDistance"), 0.15);
    EXPECT_EQ(storedDword(u"Style"), 0);

    // The stored cut is chosen again; the row view perpendicular gives 3; Cancel leaves display units.
    store({{u"RowView", 1}, {u"Perpendicular", 1}}, {});
    ::ui::script::clear();
    EditCommandData second = along();
    EXPECT_EQ(run(u"select 1153 1; ok", second), 1);
    EXPECT_EQ(second.cut, 1);
    EXPECT_EQ(second.flags, 3);
    EditCommandData third = along();
    EXPECT_EQ(run(u"cancel", third), 2);
    EXPECT_DOUBLE_EQ(third.diameter, 12.0);
    EditCommandData fourth = along();
    EXPECT_EQ(run(u"ok", fourth), 1);
    EXPECT_EQ(fourth.cut, 1);
}

// The checks of the edits, the spacing question and the options as the record receives them.
TEST_F(IndirectRow, Checks)
{
    const struct {
        const char* name;
        std::vector<std::pair<const char16_t*, uint32_t>> options;
        std::vector<std::pair<const char16_t*, double>> lengths;
        double diameter;
        int32_t accepted;
        const char16_t* script;
        Texts boxes;
        int32_t style, kind;
        double spacing, count, axis, cover;
        int32_t acceptedAfter;
    } cases[] = {
        {"centre 0 refused", {{u"MinDistanceR", 1}}, {}, 0.012, 0,
         u"type 1136 \"0\"; key 1136 enter; type 1136 \"120\"; key 1136 enter; ok", {u"msg 5120"}, 0, 1, 120, 2,
         -1, -1, 0},
        {"count 2.7 and 1", {{u"Style", 1}}, {}, 0.012, 0,
         u"type 1118 \"1\"; key 1118 enter; type 1118 \"2.7\"; key 1118 enter; ok", {u"msg 5149"}, 2, 0, 150, 2,
         -1, -1, 0},
        {"axis 35 gives cover 25", {}, {}, 0.02, 0, u"type 1157 \"35\"; key 1157 enter; ok", {}, 0, 0, 150, 2, 35, 25,
         0},
        {"cover -5 gives axis 5", {{u"BoundR", 1}}, {}, 0.02, 0, u"type 1158 \"-5\"; key 1158 enter; ok", {}, 0, 0,
         150, 2, 5, -5, 0},
        {"style 2 never asks", {{u"Style", 2}}, {{u"MinDistance", 0.0001}}, 0.012, 0, u"ok", {}, 3, 0, 0.1, 2, -1, -1,
         0},
        {"style 1 still asks", {{u"Style", 1}}, {{u"MinDistance", 0.0001}}, 0.012, 0, u"answer yes; ok",
         {u"msg 5174"}, 2, 0, 0.1, 2, -1, -1, 1},
        {"under the minimum accepted before", {}, {{u"MinDistance", 0.0001}}, 0.012, 1, u"ok", {}, 0, 0, 0.1, 2, -1, -1,
         1},
        {"over the maximum still asked", {}, {{u"MinDistance", 0.5}}, 0.012, 1, u"answer yes; ok", {u"msg 5175"}, 0,
         0, 500, 2, -1, -1, 2},
        {"No keeps the dialog", {}, {{u"MinDistance", 0.0001}}, 0.012, 0,
         u"answer no; ok; type 1117 \"100\"; ok", {u"msg 5174"}, 0, 0, 100, 2, -1, -1, 0},
        // Foreign values outside their ranges keep the construction values.
        {"out of range", {{u"Style", 9}, {u"MinDistanceR", 5}, {u"BoundR", 3}}, {}, 0.012, 0, u"ok", {}, 0, 0, 150, 2,
         -1, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        store({}, {});
        for (const auto& [name, value] : c.options) store({{name, value}}, {});
        for (const auto& [name, value] : c.lengths) store({}, {{name, value}});
        EditCommandData record = along();
        record.diameter = c.diameter;
        record.spacingConfirmed = c.accepted;
        EXPECT_EQ(run(c.script, record), 1);
        EXPECT_EQ(boxes(), c.boxes);
        EXPECT_EQ(record.style, c.style);
        EXPECT_EQ(record.distanceKind, c.kind);
        EXPECT_NEAR(record.spacing, c.spacing, 1e-9);
        EXPECT_DOUBLE_EQ(record.countBars, c.count);
        if (c.axis != -1) {
            EXPECT_NEAR(record.edgeDistance, c.axis, 1e-9);
            EXPECT_NEAR(record.edgeCover, c.cover, 1e-9);
        }
        EXPECT_EQ(record.spacingConfirmed, c.acceptedAfter);
        EXPECT_DOUBLE_EQ(record.diameter, c.diameter);
    }
}

// The numbering block: no free range, a range of 5 to 9, a range too small for the bars, the own number
// and sub-marks of the selected bar.
TEST_F(IndirectRow, Numbering)
{
    const struct {
        const char* name;
        std::vector<int32_t> gaps;
        std::vector<std::pair<const char16_t*, uint32_t>> options;
        const char16_t* script;
        size_t refused;
        Texts boxes;
        int32_t naming, number, maxBars;
    } cases[] = {
        {"no free range", {}, {}, u"click 1095; ok", 1, {}, 0, 40, -1},
        {"range 5 to 9", {5, 9}, {},
         u"type 1099 \"4\"; key 1099 enter; type 1099 \"10\"; key 1099 enter; type 1099 \"9\"; key 1099 enter; "
         u"type 1099 \"5\"; key 1099 enter; ok",
         0, {u"msg 5130 5 - 9", u"msg 5130 5 - 9"}, 0, 5, 5},
        {"range of 3 for 4 bars", {5, 7}, {{u"Style", 1}}, u"type 1118 \"4\"; key 1118 enter; type 1097 \"50\"; ok", 0,
         {u"msg 5367"}, 0, 50, -1},
        {"own number 0", {5, 9}, {{u"ToSpace", 1}}, u"type 1097 \"0\"; key 1097 enter; type 1097 \"3\"; ok", 0,
         {u"msg 5120"}, 0, 3, -1},
        {"sub-marks of the selected bar", {5, 9}, {{u"ItemsTo", 1}, {u"Seperator", 2}, {u"Separation", 1}},
         u"click 1096; ok", 1, {}, 1, 40, 77},
        {"the next range", {5, 9, 20, 30}, {}, u"click 1055; ok", 0, {}, 0, 20, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        setGaps(c.gaps);
        store({}, {});
        for (const auto& [name, value] : c.options) store({{name, value}}, {});
        EditCommandData record = along();
        record.maxBars = 77;
        EXPECT_EQ(run(c.script, record, c.refused), 1);
        EXPECT_EQ(boxes(), c.boxes);
        EXPECT_EQ(record.markNaming, c.naming);
        EXPECT_EQ(record.markNumber, c.number);
        EXPECT_EQ(record.maxBars, c.maxBars);
    }
}

// The compact layout: no preview, no cut, no "Cut" value; button 1110 stores the settings and leaves the
// record; the picks are done by the export between two showings.
TEST_F(IndirectRow, CompactStoreAndPicks)
{
    EditCommandData compact = along();
    compact.compact = 1;
    compact.cut = 4;
    GetProcAs<void (*)()>(plugin, "RowCb_ClearLog")();
    EXPECT_EQ(run(u"ok", compact), 1);
    EXPECT_EQ(compact.cut, 0);
    EXPECT_EQ(storedText(u"Cut"), u"");
    EXPECT_TRUE(log().empty()) << ::testing::PrintToString(log());

    EditCommandData stored = along();
    EXPECT_EQ(run(u"type 1117 \"220\"; click 1110", stored), 21);
    EXPECT_EQ(stored.markNumber, 40);
    EXPECT_DOUBLE_EQ(stored.spacing, 0.0);
    EXPECT_DOUBLE_EQ(stored.diameter, 0.012);
    EXPECT_NEAR(storedDouble(u"MinDistance"), 0.22, 1e-12);

    // The distance pick makes the chosen cut current first; after it the drawing's current cut is chosen.
    setAnswers({310, 40});
    GetProcAs<void (*)(uint8_t, const char16_t*)>(plugin, "ViewCb_SetCut")(1, u"Cut B");
    EditCommandData picked = along();
    EXPECT_EQ(run(u"expect 146 { select 1153 0; click 1116 }\nexpect 146 { click 1155 }\nexpect 146 { ok }", picked), 1);
    EXPECT_DOUBLE_EQ(picked.spacing, 310.0);
    EXPECT_DOUBLE_EQ(picked.edgeDistance, 40.0);
    EXPECT_DOUBLE_EQ(picked.edgeCover, 34.0);
    EXPECT_EQ(picked.cut, 1);

    // A cut name longer than the stored value keeps its first 99 characters.
    const std::u16string longName(150, u'L');
    setSection(1, kPieces, (u"Cut A;" + longName).c_str(), 0);
    EditCommandData named = along();
    EXPECT_EQ(run(u"select 1153 1; ok", named), 1);
    EXPECT_EQ(storedText(u"Cut"), longName.substr(0, 99));
    EXPECT_EQ(GetProcAs<int32_t (*)(EditCommandData*)>(library, "IndirectRow")(nullptr), -1);
}

TEST_F(IndirectRow, Pictures)
{
    const fs::path folder = fs::path(PICTURE_DIR);
    fs::create_directories(folder);
    ::setenv("ORVA_UI_SNAPSHOTS", folder.c_str(), 1);
    EditCommandData record = along();
    EXPECT_EQ(run(u"snapshot indirect_row; ok", record), 1);
    EditCommandData compact = along();
    compact.compact = 1;
    EXPECT_EQ(run(u"snapshot indirect_row_compact; ok", compact), 1);
    ::unsetenv("ORVA_UI_SNAPSHOTS");
    for (const char* name : {"indirect_row.png", "indirect_row_compact.png"}) EXPECT_TRUE(fs::exists(folder / name)) << name;
}

// Each dialog's help topic: the indirect row 45 (44 compact), the row between bars 48, the change of
// length 43.
TEST_F(IndirectRow, HelpTopics)
{
    HMODULE control = LoadLibraryW(u"hhctrl.ocx");
    ASSERT_NE(control, nullptr);
    auto shown = [&](int32_t topic) {
        char16_t path[260] = {};
        GetHelpTopicPath(topic, path);
        EXPECT_EQ(GetProcAs<size_t (*)()>(control, "HtmlHelp_Count")(), 1u) << topic;
        EXPECT_EQ(std::u16string(GetProcAs<const char16_t* (*)(size_t)>(control, "HtmlHelp_File")(0)), path) << topic;
        GetProcAs<void (*)()>(control, "HtmlHelp_Clear")();
    };
    GetProcAs<void (*)()>(control, "HtmlHelp_Clear")();
    for (uint8_t compact : {0, 1}) {
        EditCommandData record = along();
        record.compact = compact;
        EXPECT_EQ(run(u"click 1004; cancel", record), 2);
        shown(compact ? 44 : 45);
    }
    exportName = "RowBetweenBars";
    EditCommandData between = RowDialogs::between();
    EXPECT_EQ(run(u"click 1004; cancel", between), 2);
    shown(48);
    int32_t choice = 0, flags[5] = {};
    uint8_t keep = 1;
    EXPECT_EQ(show(u"click 1004; cancel", 0, &choice, flags, 5, &keep), 17);
    shown(43);
}

}  // namespace
