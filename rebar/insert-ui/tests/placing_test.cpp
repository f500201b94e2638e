// The running-metre, radial and tangential bar dialogs through their exports from bin, driven by the
// scripted user: over the bar dialog tests' bar plug-in (cuts, gaps, picked bars) and view settings, the UI
// kit tests' layer manager, the real PvReoCommon.dll with a steel table of two classes and a CSN anchorage
// table, the real edit dialogs (PvReoEdit.dll: the anchorage length), the real concrete settings
// (PvReoConcrete.dll: the maximum bar lengths of a table in the test's BIN folder) and this folder's base
// plug-in (millimetres, the drawing's input answered from a list). Pictures of the dialogs are left in
// build/tests/insert-ui.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CKladeniBmData.h"
#include "CallFunctions.h"
#include "InsertRecords.h"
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

// A steel class whose name is longer than the records' 50 characters.
const std::u16string kLongClass = u"B500B-WELDABLE-RIBBED-HOT-ROLLED-BAR-OF-THE-LONGEST-NAME-X";

class PlacingDialogs : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = fs::temp_directory_path() / ("placing_dialogs_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        std::ofstream(dir / "CSNTMSDS.DAT", std::ios::binary)
            << "B500B | B | 500 | 8,10,12,16,20\nB600 | D | 600 | 25,32\n"
            << win::utf16ToUtf8(kLongClass) << " | L | 500 | 8,12\n";
        // The anchorage values of the class the radial bars end with, for a concrete class cut to the
        // record's field.
        std::ofstream(dir / "CSNBSA.DAT", std::ios::binary) << "B600 | " << std::string(49, 'C') << " | B | 40\n";
        // The maximum bar lengths of the code, as the concrete settings file them in the user's BIN folder
        // (TZRCBIN): pairs of diameter and length, in metres one and a half times the diameter in millimetres.
        {
            std::ofstream lengths(dir / "CSNTMSDS.BIN", std::ios::binary);
            for (double diameter : {8.0, 10.0, 12.0, 16.0, 20.0, 25.0, 32.0}) {
                const double length = diameter * 1.5;
                lengths.write(reinterpret_cast<const char*>(&diameter), sizeof diameter);
                lengths.write(reinterpret_cast<const char*>(&length), sizeof length);
            }
        }
        win::registrySetPath((dir / "registry.db").string());
        SetEnvironmentVariableW(u"TZRCUDAT", win::utf8ToUtf16(dir.string()).c_str());
        SetEnvironmentVariableW(u"TZRCDAT", win::utf8ToUtf16(dir.string()).c_str());
        SetEnvironmentVariableW(u"TZRCBIN", win::utf8ToUtf16(dir.string()).c_str());
        const std::string mods = PLACING_MODS, barMods = BAR_UI_MODS;
        for (const std::string& path :
             {mods + "/PvReoBase.orx", std::string(ORVA_BIN_DIR) + "/PvReoEdit.tzr",
              std::string(ORVA_BIN_DIR) + "/PvReoEdit.dll", std::string(ORVA_BIN_DIR) + "/PvReoConcrete.dll", std::string(CATALOGUE_TEST_MODS) + "/odbc/PvReoODBC.dll",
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
                 {5120, u"msg 5120"}, {5130, u"msg 5130"}, {5149, u"msg 5149"}, {5150, u"msg 5150"},
                 {5202, u"msg 5202"}, {5511, u"msg 5511"}, {5512, u"msg 5512"}, {5742, u"msg 5742"},
                 {5743, u"msg 5743"}, {5752, u"min distance"}, {5757, u"first cover"}, {5860, u"No."},
                 {5861, u"Count"}, {5862, u"Distance"}})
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
        GetProcAs<void (*)(const char16_t*, double)>(plugin, "ViewCb_SetPickedBar")(u"", 0.0);
        setGaps({});
        GetProcAs<void (*)(int32_t, uint8_t)>(layers, "LayerKit_Reset")(1, 1);
        setBase(u"C25/30", {});
        setUnits(1000, u"%.2f");
        TzRegistry registry(0, u"PvReoReg.dll");
        for (const char16_t* name : {u"CInsertBM", u"CInsRadArc", u"CInsTRadArc", u"CVarDistDlg"})
            registry.deleteTzKey(u"PvReoInsert", key(name).c_str());
        registry.deleteTzKey(u"PvReoEdit", u"CAnchorCSN");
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
    static void setBase(const char16_t* concreteClass, const std::vector<double>& answers)
    {
        GetProcAs<void (*)(const char16_t*, const double*, int32_t)>(base, "PlacingBase_Set")(
            concreteClass, answers.data(), int32_t(answers.size()));
    }
    static void setUnits(double unitsPerMetre, const char16_t* lengthFormat)
    {
        GetProcAs<void (*)(double, const char16_t*)>(base, "PlacingBase_SetUnits")(unitsPerMetre, lengthFormat);
    }
    static std::u16string inputLog() { return GetProcAs<const char16_t* (*)()>(base, "PlacingBase_Log")(); }
    static void store(const char16_t* dialog, std::initializer_list<std::pair<const char16_t*, uint32_t>> dwords,
                      std::initializer_list<std::pair<const char16_t*, double>> doubles)
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        ASSERT_TRUE(registry.openTzKey(u"PvReoInsert", key(dialog).c_str()));
        for (const auto& [name, value] : dwords) registry.SetTzDword(name, &value);
        for (const auto& [name, value] : doubles) registry.SetTzBin(name, &value, 8);
        registry.CloseTzKey();
    }
    static double storedDouble(const char16_t* dialog, const char16_t* name)
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        double value = -1;
        if (registry.openTzKey(u"PvReoInsert", key(dialog).c_str())) {
            registry.GetTzBin(name, &value, 8);
            registry.CloseTzKey();
        }
        return value;
    }
    static int64_t storedDword(const char16_t* dialog, const char16_t* name)
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        uint32_t value = 0;
        bool found = false;
        if (registry.openTzKey(u"PvReoInsert", key(dialog).c_str())) {
            found = registry.GetTzDword(name, &value);
            registry.CloseTzKey();
        }
        return found ? int64_t(value) : -1;
    }
    // One call of an export under the script; `refused` actions the scripted user could not do (disabled
    // controls).
    template <class Record>
    int32_t run(const char* exportName, const std::u16string& script, Record& record, size_t refused = 0)
    {
        ui::script::clear();
        EXPECT_TRUE(ui::script::load(script)) << win::utf16ToUtf8(script);
        if (!record.mainWindow) record.mainWindow = parent;
        const int32_t answer = GetProcAs<int32_t (*)(Record*)>(library, exportName)(&record);
        EXPECT_EQ(ui::script::errorCount(), refused) << ::testing::PrintToString(ui::script::log());
        return answer;
    }
    static std::vector<std::u16string> boxes()
    {
        std::vector<std::u16string> out;
        for (const auto& box : win::msgBoxLog()) out.push_back(box.text);
        return out;
    }
    // The minimum cover of a diameter in millimetres, shown in millimetres.
    static double minCover(double millimetres) { return GetMinCover(millimetres) * 1000; }

    static inline fs::path dir;
    static inline HMODULE base = nullptr, plugin = nullptr, layers = nullptr, library = nullptr;
    static inline HWND parent = nullptr;
};

using Texts = std::vector<std::u16string>;

// ---------------------------------------------------------------- bars per running metre

// No settings: spacing 0.15, 2 bars, 1 per metre, angle 0 and both covers the minimum cover of the
// preselected diameter; OK writes the record and the settings.
TEST_F(PlacingDialogs, RunningMetreDefaults)
{
    CKladeniBmData record;
    record.markNumber = 7;
    EXPECT_EQ(run("KladeniBm", u"ok", record), 1);
    EXPECT_EQ(record.layingMode, 0);
    EXPECT_DOUBLE_EQ(record.spacing, 150.0);
    EXPECT_DOUBLE_EQ(record.countBars, 2.0);
    EXPECT_DOUBLE_EQ(record.barsPerMetre, 1.0);
    EXPECT_DOUBLE_EQ(record.angle, 0.0);
    EXPECT_NEAR(record.extraLength, minCover(8), 0.005);
    EXPECT_NEAR(record.edgeDistance, minCover(8) + 4, 0.005);
    EXPECT_NEAR(record.endCover, minCover(8), 0.005);
    EXPECT_DOUBLE_EQ(record.diameter, 8.0);
    EXPECT_EQ(std::u16string(record.steelGrade), u"B500B");
    EXPECT_EQ(std::u16string(record.layerName), u"Set A");
    EXPECT_EQ(record.markNumber, 7);  // no gap: the typed mark
    EXPECT_TRUE(boxes().empty());
    EXPECT_DOUBLE_EQ(storedDouble(u"CInsertBM", u"Distance"), 0.15);
    EXPECT_DOUBLE_EQ(storedDouble(u"CInsertBM", u"CountBars"), 2.0);
    EXPECT_EQ(storedDword(u"CInsertBM", u"ToSpace"), 1);

    // A stored count of 1 opens as 2; Cancel writes nothing.
    store(u"CInsertBM", {{u"Style", 1}}, {{u"CountBars", 1.0}, {u"CountBarsM", 0.0}});
    CKladeniBmData second;
    EXPECT_EQ(run("KladeniBm", u"ok", second), 1);
    EXPECT_EQ(second.layingMode, 1);
    EXPECT_DOUBLE_EQ(second.countBars, 2.0);
    EXPECT_DOUBLE_EQ(second.barsPerMetre, 1.0);
    EXPECT_EQ(run("KladeniBm", u"type 1118 \"5\"; cancel", second), 2);
    EXPECT_DOUBLE_EQ(storedDouble(u"CInsertBM", u"CountBars"), 2.0);
}

// The checks when an edit is left: angles from 0 below 360 with three decimals, counts, the coefficient's
// questions (asked once for an accepted value).
TEST_F(PlacingDialogs, RunningMetreChecks)
{
    const struct {
        const char* name;
        const char16_t* script;
        Texts boxes;
    } cases[] = {
        {"angle 360 refused", u"type 1023 \"360\"; key 1023 enter; type 1023 \"359.999\"; key 1023 enter; ok",
         {u"msg 5150"}},
        {"coefficient asked once", u"answer yes; type 1182 \"0.95\"; key 1182 enter; key 1182 enter; answer yes; "
                                   u"type 1182 \"2.5\"; key 1182 enter; ok",
         {u"msg 5511", u"msg 5512"}},
        {"coefficient No keeps the focus", u"answer no; type 1182 \"3\"; key 1182 enter; type 1182 \"1.5\"; ok", {u"msg 5512"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        win::msgBoxClear();
        CKladeniBmData record;
        record.extraValue = 1.2;
        EXPECT_EQ(run("KladeniBm", c.script, record), 1);
        EXPECT_EQ(boxes(), c.boxes);
        if (c.boxes[0] == u"msg 5150") EXPECT_NEAR(record.angle * 57.29577951308232, 359.999, 1e-9);
        if (c.boxes.size() == 2) EXPECT_DOUBLE_EQ(record.extraValue, 2.5);
    }
    // Counts: style 1 takes a whole number above 1, style 2 one above 0.
    store(u"CInsertBM", {{u"Style", 1}}, {});
    CKladeniBmData record;
    win::msgBoxClear();
    EXPECT_EQ(run("KladeniBm", u"type 1118 \"1\"; key 1118 enter; type 1118 \"4.7\"; key 1118 enter; ok", record), 1);
    EXPECT_EQ(boxes(), (Texts{u"msg 5149"}));
    EXPECT_DOUBLE_EQ(record.countBars, 4.0);
}

// The mark: the stored choice holds when a gap exists (the gap's mark is handed back); without a gap the
// typed mark is forced and its radio cannot be left.
TEST_F(PlacingDialogs, RunningMetreMarkChoice)
{
    store(u"CInsertBM", {{u"ToSpace", 0}}, {});
    setGaps({5, 9, 20, 22});
    CKladeniBmData record;
    record.markNumber = 3;
    EXPECT_EQ(run("KladeniBm", u"ok", record), 1);
    EXPECT_EQ(record.markNumber, 5);
    EXPECT_EQ(storedDword(u"CInsertBM", u"ToSpace"), 0);

    setGaps({5, 9, 20, 22});
    EXPECT_EQ(run("KladeniBm", u"click 1055; type 1099 \"21\"; key 1099 enter; ok", record), 1);
    EXPECT_EQ(record.markNumber, 21);

    setGaps({5, 9});
    EXPECT_EQ(run("KladeniBm",
                  u"type 1099 \"12\"; key 1099 enter; type 1099 \"7\"; key 1099 enter; click 1096; "
                  u"type 1097 \"40\"; ok",
                  record),
              1);
    EXPECT_EQ(boxes(), (Texts{u"msg 5130"}));
    EXPECT_EQ(record.markNumber, 40);
    EXPECT_EQ(storedDword(u"CInsertBM", u"ToSpace"), 1);

    store(u"CInsertBM", {{u"ToSpace", 0}}, {});
    setGaps({});
    record.markNumber = 3;
    EXPECT_EQ(run("KladeniBm", u"click 1095; ok", record, 1), 1);
    EXPECT_EQ(record.markNumber, 3);
    EXPECT_EQ(storedDword(u"CInsertBM", u"ToSpace"), 1);
}

// Without a current cut OK stays disabled (the actions run out: Cancel); a known cut needs none and
// disables the view settings.
TEST_F(PlacingDialogs, RunningMetreCut)
{
    GetProcAs<void (*)(uint8_t, const char16_t*)>(plugin, "ViewCb_SetCut")(0, u"");
    CKladeniBmData record;
    EXPECT_EQ(run("KladeniBm", u"ok", record, 1), 2);
    record.cut2dGiven = 1;
    EXPECT_EQ(run("KladeniBm", u"click 1154; ok", record, 1), 1);
}

// The stored class is chosen before its diameter position: the diameters are the class's own, a position
// past them is the last, and the default covers follow that diameter. After a request the class and the
// diameter come from the record, not from the settings.
TEST_F(PlacingDialogs, RunningMetreStoredClassAndRequests)
{
    store(u"CInsertBM", {{u"Class", 1}, {u"Diameter", 9}}, {});
    CKladeniBmData record;
    EXPECT_EQ(run("KladeniBm", u"ok", record), 1);
    EXPECT_EQ(std::u16string(record.steelGrade), u"B600");
    EXPECT_DOUBLE_EQ(record.diameter, 32.0);
    EXPECT_NEAR(record.extraLength, minCover(32), 0.005);

    GetProcAs<void (*)(const char16_t*, double)>(plugin, "ViewCb_SetPickedBar")(u"B500B", 20.0);
    setBase(u"C25/30", {420.0});
    CKladeniBmData picked;
    EXPECT_EQ(run("KladeniBm", u"expect 149 { click 1181 }\nexpect 149 { click 1169 }\nexpect 149 { ok }", picked), 1);
    EXPECT_EQ(std::u16string(picked.steelGrade), u"B500B");
    EXPECT_DOUBLE_EQ(picked.diameter, 20.0);
    EXPECT_DOUBLE_EQ(picked.spacing, 420.0);
    EXPECT_NE(inputLog().find(u"[6]"), std::u16string::npos);
}

// A picked bar's class text longer than the record's field: at most 49 characters and the terminator go
// in; the second class written before the pick is left whole.
TEST_F(PlacingDialogs, PickedClassTextBoundedToTheField)
{
    GetProcAs<void (*)(const char16_t*, double)>(plugin, "ViewCb_SetPickedBar")(kLongClass.c_str(), 12.0);
    CKladeniBmData record;
    EXPECT_EQ(run("KladeniBm", u"expect 149 { click 1162 }\nexpect 149 { cancel }", record), 2);
    EXPECT_EQ(std::u16string(record.steelGrade), kLongClass.substr(0, 49));
    EXPECT_EQ(std::u16string(record.steelGrade2), u"B");
    RadialLayingData radial;
    EXPECT_EQ(run("KladeniVyztuze", u"expect 152 { click 1162 }\nexpect 152 { cancel }", radial), 2);
    EXPECT_EQ(std::u16string(radial.steelClass), kLongClass.substr(0, 49));
    EXPECT_EQ(std::u16string(radial.secondSteelClass), u"B");
}

// ---------------------------------------------------------------- radial bars

// No settings: 0.15 for the three distances, 40 diameters of overlap, the minimum cover at both edges;
// the record's style is the command's own.
TEST_F(PlacingDialogs, RadialDefaultsAndRecord)
{
    RadialLayingData record;
    record.style = 7;
    EXPECT_EQ(run("KladeniVyztuze", u"click 1198", record, 1), 2);
    EXPECT_EQ(run("KladeniVyztuze", u"ok", record), 1);
    EXPECT_EQ(record.style, 7);
    EXPECT_EQ(record.orto, 0);
    EXPECT_DOUBLE_EQ(record.minDistance, 150.0);
    EXPECT_DOUBLE_EQ(record.standardDistance, 150.0);
    EXPECT_DOUBLE_EQ(record.maxDistance, 150.0);
    EXPECT_DOUBLE_EQ(record.minOverlap, 320.0);
    EXPECT_NEAR(record.middleCover, minCover(8), 0.005);
    EXPECT_NEAR(record.edgeCover, minCover(8), 0.005);
    EXPECT_DOUBLE_EQ(record.diameter, 8.0);
    EXPECT_EQ(std::u16string(record.layerName), u"Set A");
    EXPECT_DOUBLE_EQ(storedDouble(u"CInsRadArc", u"StDist"), 0.15);
}

// 0 refused for a distance, accepted for a cover; with "Orto" off the standard distance is still written
// and saved.
TEST_F(PlacingDialogs, RadialChecksAndOrto)
{
    store(u"CInsRadArc", {}, {{u"StDist", 0.3}});
    RadialLayingData record;
    EXPECT_EQ(run("KladeniVyztuze",
                  u"type 1189 \"0\"; key 1189 enter; type 1189 \"120\"; key 1189 enter; type 1185 \"0\"; "
                  u"key 1185 enter; ok",
                  record),
              1);
    EXPECT_EQ(boxes(), (Texts{u"msg 5120"}));
    EXPECT_DOUBLE_EQ(record.minDistance, 120.0);
    EXPECT_DOUBLE_EQ(record.middleCover, 0.0);
    EXPECT_DOUBLE_EQ(record.standardDistance, 300.0);
    EXPECT_DOUBLE_EQ(storedDouble(u"CInsRadArc", u"StDist"), 0.3);
    EXPECT_DOUBLE_EQ(storedDouble(u"CInsRadArc", u"MidCover"), 0.0);

    EXPECT_EQ(run("KladeniVyztuze", u"check 1196 1; type 1198 \"250\"; ok", record), 1);
    EXPECT_EQ(record.orto, 1);
    EXPECT_DOUBLE_EQ(record.standardDistance, 250.0);
}

// The stored class is chosen before its diameter, and the defaults follow that diameter; a failing
// delete in the layer list ends with -1.
TEST_F(PlacingDialogs, RadialStoredClassAndLayerDelete)
{
    store(u"CInsRadArc", {{u"Class", 1}, {u"Diameter", 1}}, {});
    RadialLayingData record;
    EXPECT_EQ(run("KladeniVyztuze", u"ok", record), 1);
    EXPECT_EQ(std::u16string(record.steelClass), u"B600");
    EXPECT_DOUBLE_EQ(record.diameter, 32.0);
    EXPECT_DOUBLE_EQ(record.minOverlap, 1280.0);
    EXPECT_NEAR(record.middleCover, minCover(32), 0.005);

    GetProcAs<void (*)(int32_t, uint8_t)>(layers, "LayerKit_Reset")(-1, 1);
    EXPECT_EQ(run("KladeniVyztuze", u"drop 1082; key 1082 delete", record), -1);
}

// The picks: a distance from the drawing into its text with its prompt and restrictions; a diameter taken
// from a bar of another class switches the class (and is remembered); the anchorage buttons fill the
// overlap, with the concrete class cut to the record's field.
TEST_F(PlacingDialogs, RadialPicksAndAnchorage)
{
    setBase(u"C25/30", {175.0});
    GetProcAs<void (*)(const char16_t*, double)>(plugin, "ViewCb_SetPickedBar")(u"B600", 25.0);
    RadialLayingData record;
    record.scale = 1;
    EXPECT_EQ(run("KladeniVyztuze",
                  u"expect 152 { click 1187 }\nexpect 152 { click 1181 }\nexpect 152 { click 1183 }\n"
                  u"expect 152 { ok }",
                  record),
              1);
    EXPECT_DOUBLE_EQ(record.minDistance, 175.0);
    EXPECT_EQ(std::u16string(record.steelClass), u"B600");
    EXPECT_DOUBLE_EQ(record.diameter, 25.0);
    EXPECT_NEAR(record.middleCover, minCover(8), 0.005);  // the cancelled pick keeps the old cover
    EXPECT_EQ(inputLog().substr(0, 18), u"\nmin distance [6];");

    const std::u16string longConcrete(60, u'C');
    setBase(longConcrete.c_str(), {});
    // The lap length of a straight end of the bar's class and diameter: Kj 2.0 x 40 x 25 mm.
    EXPECT_EQ(run("KladeniVyztuze", u"click 1195\nexpect 139 { select 1087 2; ok }\nok", record), 1);
    EXPECT_DOUBLE_EQ(record.minOverlap, 2000.0);
}

// ---------------------------------------------------------------- tangential bars

// The stored list of variable distances makes the summary and the record's list (closing distance last,
// count 0); without entries the summary is "n x " and the closing distance.
TEST_F(PlacingDialogs, TangentialVariableDistances)
{
    store(u"CVarDistDlg", {{u"Set", 1}, {u"Count", 2}}, {{u"Last", 0.25}});
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        ASSERT_TRUE(registry.openTzKey(u"PvReoInsert", key(u"CVarDistDlg").c_str()));
        registry.SetTzString(u"0", u"3;0.150000");
        registry.SetTzString(u"1", u"2;0.200000");
        registry.CloseTzKey();
    }
    TangentialLayingData record;
    EXPECT_EQ(run("KladeniTVyztuze", u"ok", record), 1);
    EXPECT_EQ(record.variableDistances, 1);
    EXPECT_EQ(record.distanceSide, 1);
    ASSERT_EQ(record.spacing, 3.0);
    ASSERT_NE(record.distances, nullptr);
    EXPECT_EQ((std::vector<double>(record.distances, record.distances + 3)), (std::vector<double>{150, 200, 250}));
    EXPECT_EQ((std::vector<int32_t>(record.distanceCounts, record.distanceCounts + 3)), (std::vector<int32_t>{3, 2, 0}));

    // The summary as the user sees it, read when a refused count shows its box.
    static std::u16string summary;
    win::msgBoxSetObserver([](const win::MsgBoxRecord& box) {
        char16_t text[200] = {};
        ::GetDlgItemTextW(box.owner, 1226, text, 200);
        summary = text;
    });
    store(u"CInsTRadArc", {{u"Style", 0}}, {});
    EXPECT_EQ(run("KladeniTVyztuze", u"type 1193 \"0\"; key 1193 enter; ok", record), 1);
    EXPECT_EQ(summary, u"3x150.00+2x200.00+250.00");
    // In metres the distances are shown as the drawing shows its lengths.
    setUnits(1, u"%g");
    EXPECT_EQ(run("KladeniTVyztuze", u"type 1193 \"0\"; key 1193 enter; ok", record), 1);
    EXPECT_EQ(summary, u"3x0.15+2x0.2+0.25");
    EXPECT_EQ((std::vector<double>(record.distances, record.distances + 3)), (std::vector<double>{0.15, 0.2, 0.25}));
    store(u"CVarDistDlg", {{u"Count", 0}}, {});
    EXPECT_EQ(run("KladeniTVyztuze", u"type 1193 \"0\"; key 1193 enter; ok", record), 1);
    EXPECT_EQ(summary, u"n x 0.25");
    setUnits(1000, u"%.2f");

    TzRegistry registry(0, u"PvReoReg.dll");
    registry.deleteTzKey(u"PvReoInsert", key(u"CVarDistDlg").c_str());
    EXPECT_EQ(run("KladeniTVyztuze", u"type 1193 \"0\"; key 1193 enter; ok", record), 1);
    win::msgBoxSetObserver(nullptr);
    EXPECT_EQ(summary, u"n x 200.00");
    EXPECT_EQ(record.spacing, 1.0);
    EXPECT_EQ(record.distanceCounts[0], 0);
    EXPECT_EQ(record.distances[0], 200.0);
}

// Counts and styles: 1 bar is refused; stored counts below their minimum open at it;
// style 1 forces the constant spacing whatever Box3 says.
TEST_F(PlacingDialogs, TangentialCountsAndStyles)
{
    store(u"CInsTRadArc", {{u"Style", 2}}, {{u"CountBars", 1.0}, {u"CountBarsM", 0.0}});
    TangentialLayingData record;
    EXPECT_EQ(run("KladeniTVyztuze", u"ok", record), 1);
    EXPECT_EQ(record.countBars, 2.0);
    EXPECT_EQ(record.countBarsM, 1.0);
    // A count that is not a whole number is refused with the field's message as typed, never read as
    // another count; the text typed after it is taken.
    const struct {
        const char* name;
        const char16_t* typed;
        int edit;
        Texts boxes;
        double count, perMetre;
    } counts[] = {
        {"one bar", u"1", 1223, {u"msg 5149"}, 3, 1},
        {"a bar and a half", u"1.5", 1223, {u"msg 5149"}, 3, 1},
        {"two and a half", u"2.5", 1223, {u"msg 5149"}, 3, 1},
        {"bars per metre, not whole", u"2.5", 1224, {u"msg 5202"}, 2, 3},
        {"bars per metre, whole", u"4", 1224, {}, 2, 4},
    };
    for (const auto& c : counts) {
        SCOPED_TRACE(c.name);
        win::msgBoxClear();
        const std::u16string id = win::intToText(c.edit);
        const int32_t style = c.edit == 1223 ? 2 : 3;
        store(u"CInsTRadArc", {{u"Style", style}}, {{u"CountBars", 2.0}, {u"CountBarsM", 1.0}});
        std::u16string actions = u"type " + id + u" \"" + c.typed + u"\"; key " + id + u" enter; ";
        if (!c.boxes.empty()) actions += u"type " + id + u" \"3\"; key " + id + u" enter; ";
        actions += u"ok";
        EXPECT_EQ(run("KladeniTVyztuze", actions.c_str(), record), 1);
        EXPECT_EQ(boxes(), c.boxes);
        EXPECT_EQ(record.countBars, c.count);
        EXPECT_EQ(record.countBarsM, c.perMetre);
        EXPECT_EQ(record.style, style);
    }

    store(u"CInsTRadArc", {{u"Style", 1}, {u"Box3", 1}}, {{u"SameLength", 0.3}});
    EXPECT_EQ(run("KladeniTVyztuze", u"click 1212; ok", record, 1), 1);
    EXPECT_EQ(record.style, 1);
    EXPECT_EQ(record.variableDistances, 0);
    EXPECT_EQ(record.spacing, 300.0);
    EXPECT_EQ(record.distances, nullptr);
    EXPECT_EQ(storedDword(u"CInsTRadArc", u"Box3"), 0);
}

// The covers at both edges through their pairs, the stored class and diameter before the defaults, and a
// pick of the first cover; the class and diameter after a pick come from the record.
TEST_F(PlacingDialogs, TangentialCoversAndPicks)
{
    store(u"CInsTRadArc", {{u"Class", 1}, {u"Diameter", 0}, {u"Box1", 0}}, {{u"MinCover", 0.03}});
    setBase(u"C25/30", {45.0});
    TangentialLayingData record;
    EXPECT_EQ(run("KladeniTVyztuze", u"click 1202; ok", record, 1), 1);
    EXPECT_EQ(std::u16string(record.steelClass), u"B600");
    EXPECT_DOUBLE_EQ(record.diameter, 25.0);
    EXPECT_DOUBLE_EQ(record.minOverlap, 1000.0);
    EXPECT_DOUBLE_EQ(record.maxLength, 37500.0);  // the concrete settings' length of the stored diameter
    EXPECT_EQ(record.firstGiven, 0);
    EXPECT_DOUBLE_EQ(record.firstCover, 30.0);  // the cover pick is disabled while the axis is given
    EXPECT_DOUBLE_EQ(record.firstAxis, 42.5);
    EXPECT_NEAR(record.lastCover, minCover(25), 0.005);
    EXPECT_NEAR(record.lastAxis, minCover(25) + 12.5, 0.005);

    EXPECT_EQ(run("KladeniTVyztuze", u"expect 153 { click 1200; click 1202 }\nexpect 153 { ok }", record), 1);
    EXPECT_EQ(record.firstGiven, 1);
    EXPECT_DOUBLE_EQ(record.firstCover, 45.0);
    EXPECT_DOUBLE_EQ(record.firstAxis, 57.5);
    EXPECT_EQ(inputLog(), u"first cover [5];");
}

// Help opens each dialog's topic of the help library in bin; the tangential dialog's follows the laying type.
TEST_F(PlacingDialogs, HelpTopics)
{
    HMODULE control = LoadLibraryW(u"hhctrl.ocx");
    ASSERT_NE(control, nullptr);
    SetEnvironmentVariableW(u"TZRCHLP", win::utf8ToUtf16(ORVA_BIN_DIR).c_str());
    const auto opened = [&]() {
        const size_t count = GetProcAs<size_t (*)()>(control, "HtmlHelp_Count")();
        std::u16string file = count ? GetProcAs<const char16_t* (*)(size_t)>(control, "HtmlHelp_File")(count - 1) : u"";
        const size_t topic = file.find(u"::/");
        return topic == std::u16string::npos ? file : file.substr(topic + 3);
    };
    CKladeniBmData bm;
    run("KladeniBm", u"click 1004; cancel", bm);
    EXPECT_EQ(opened(), u"placing/running_metre_bars.htm");
    RadialLayingData radial;
    run("KladeniVyztuze", u"click 1004; cancel", radial);
    EXPECT_EQ(opened(), u"placing/radial_bars.htm");
    TangentialLayingData tangential;
    tangential.layingType = 11;
    run("KladeniTVyztuze", u"click 1004; cancel", tangential);
    EXPECT_EQ(opened(), u"placing/tangential_bars.htm");
    tangential.layingType = 12;
    run("KladeniTVyztuze", u"click 1004; cancel", tangential);
    EXPECT_EQ(opened(), u"placing/tangential_segment_bars.htm");
    SetEnvironmentVariableW(u"TZRCHLP", nullptr);
}

// The list edited from the tangential dialog: two entries added, both selected, their count edited in
// place at once; OK there rebuilds the summary and the record's list. Pictures of the four dialogs.
TEST_F(PlacingDialogs, DistancesFromTheTangentialDialogAndPictures)
{
    const fs::path folder = fs::path(PICTURE_DIR);
    fs::create_directories(folder);
    ::setenv("ORVA_UI_SNAPSHOTS", folder.c_str(), 1);
    TangentialLayingData record;
    EXPECT_EQ(run("KladeniTVyztuze",
                  u"click 1212\nexpect 154 { click 1235; click 1235; cell 1232 0 0; cell 1232 1 0 ctrl; "
                  u"cell 1232 1 1; type focus \"4\"; key focus enter; type 1097 \"300\"; snapshot variable_distances; "
                  u"ok }\nclick 1214\nsnapshot tangential_bars\nok",
                  record),
              1);
    ASSERT_EQ(record.spacing, 3.0);
    EXPECT_EQ((std::vector<int32_t>(record.distanceCounts, record.distanceCounts + 3)), (std::vector<int32_t>{4, 4, 0}));
    EXPECT_EQ((std::vector<double>(record.distances, record.distances + 3)), (std::vector<double>{200, 200, 300}));

    CKladeniBmData bm;
    EXPECT_EQ(run("KladeniBm", u"snapshot running_metre; ok", bm), 1);
    RadialLayingData radial;
    EXPECT_EQ(run("KladeniVyztuze", u"snapshot radial_bars; ok", radial), 1);
    ::unsetenv("ORVA_UI_SNAPSHOTS");
    for (const char* name : {"variable_distances.png", "tangential_bars.png", "running_metre.png", "radial_bars.png"})
        EXPECT_TRUE(fs::exists(folder / name)) << name;
}

}  // namespace
