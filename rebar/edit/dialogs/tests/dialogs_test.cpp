// PvReoEdit.dll from bin as its callers use it: the entry points' record checks, and the bending diameter
// and anchorage length dialogs driven by the scripted user over the real PvReoCommon.dll with fixture
// tables in a TZRCDAT folder of the test's own, the real registry library and the real base plug-in with
// the host running in the test's process (the design code and the units are the current drawing's
// settings, the distance picks the host's input). Pictures of the dialogs are left in build/tests/edit-ui
// for a person to look at.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BarAnchorParams.h"
#include "BarEditParams.h"
#include "BarSheetRecords.h"
#include "HoleCreationData.h"
#include "ItemUnificationData.h"
#include "NewBarsDistData.h"
#include "ProcAddress.h"
#include "PvReoCommon.h"
#include "SegmentDialogParams.h"
#include "TzRegistry.h"
#include "edit_ui_host.h"
#include "edit_ui_support.h"
#include "ui/script.h"
#include "ui/transcript.h"
#include "ui/user.h"
#include "win/env.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/registry.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

// The host in the test's process with the real base plug-in: the current drawing's settings and input.
const auto* const g_host = ::testing::AddGlobalTestEnvironment(new editui::BaseHost);
using editui::occurrences;

using editui::boxes;
using editui::keyHas;
using editui::loadBy;
using editui::put;
using editui::readDword;
using editui::readString;

class EditDialogs : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = fs::temp_directory_path() / ("edit_dialogs_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        const std::pair<const char*, std::string> tables[] = {
            {"CSNBSA.DAT", "B500B | C25/30 | B | 25\n | | PU | 30\n"},
            {"CSNSRS.DAT", "# group\nC25/30\n10 216 | 1 | 2 | 210 | 4\n10 505 | 1 | 2 | 375 | 4\n"
                           "S" + std::string(48, 'x') + " | 1 | 2 | 300 | 4\n"},
            {"EUROSFMB.DAT", "B500B | 500 | 435 | 1.15 | 200000 | 0.9 | 3 | 8,10\n"
                             "PLAIN | 500 | 435 | 1.15 | 200000 | 0.9 | 0 | 8,10\n"},
            {"EUROBFC.DAT", "C25/30 | 25 | 30 | 1.8 | 1.2\n"},
            {"DINBSAB.DAT", "alpha | 0.7\nbeta | 1.0\n\nB25 | 12 | 480 | 320\n"},
            {"DINTMSDS.DAT", "BSt500 | S | 435 | 8,10,12 | 500\nBSt420 | S | 365 | 8,10,12 | 420\n"},
            {"NENTMSDS.DAT", "FeB500 | 435 | 500 | 8,10,12\nFeB400 | 348 | 400 | 8,10,12\n"},
        };
        for (const auto& [name, text] : tables) std::ofstream(dir / name, std::ios::binary) << text;
        win::registrySetPath((dir / "registry.db").string());
        SetEnvironmentVariableW(u"TZRCUDAT", win::utf8ToUtf16(dir.string()).c_str());
        SetEnvironmentVariableW(u"TZRCDAT", win::utf8ToUtf16(dir.string()).c_str());
        const std::string bin = ORVA_BIN_DIR;
        for (const std::string& path :
             {std::string(CATALOGUE_TEST_MODS) + "/odbc/PvReoODBC.dll",
              bin + "/PvReoReg.dll", bin + "/PvReoCommon.dll", bin + "/PvReoEdit.tzr",
              std::string(BAR_UI_MODS) + "/plugin/PvReoBar.orx", std::string(BAR_UI_MODS) + "/host/PvReoSetView.dll",
              std::string(EDIT_UI_MODS) + "/PvReoEdit.orx",
              // The real bar dialog library by path, after the plug-in it needs: a tests' one of that name
              // lies beside the test.
              bin + "/PvReoBar.dll"})
            ASSERT_NE(loadBy(path), nullptr) << path << ": " << win::moduleLoadError();
        auto set = GetProcAs<void (*)(int32_t, int32_t, const char16_t*)>(GetModuleHandleW(u"PvReoODBC.dll"),
                                                                          "OdbcDouble_SetText");
        for (const auto& [id, text] : std::vector<std::pair<int32_t, const char16_t*>>{
                 {6003, u"msg 6003"}, {6028, u"msg 6028"}, {6029, u"msg 6029"}, {5165, u"cover?"},
                 {6031, u" (CSN)"}, {6032, u" (EC)"}, {6033, u" (DIN)"}, {5120, u"positive"},
                 {5130, u"gap %s"}, {5155, u""}, {6042, u"new?"}, {6727, u"Hook 90"}, {6728, u"Hook 180"},
                 {6729, u"Stirrup 90"}, {6730, u"Stirrup 180"}, {6731, u"None"}, {6013, u"msg 6013"}})
            set(13, id, text);
        library = loadBy(bin + "/PvReoEdit.dll");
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
        win::msgBoxClear();
        ui::script::clear();
        standard(0);
        answers({});
        TzRegistry registry(0, u"PvReoReg.dll");
        for (const char16_t* key : {u"CCurDiameter", u"CAnchorCSN", u"CAnchorEuro", u"CHoleDlg", u"CItemUnificationDlg", u"CChangeVertex"}) registry.deleteTzKey(u"PvReoEdit", key);
    }
    static void standard(int32_t code, uint8_t sizeTextScale = 1, double unitsPerMetre = 1000.0)
    {
        editui::setDrawing(code, sizeTextScale != 0, unitsPerMetre);
    }
    static void answers(const std::vector<double>& values) { editui::setPicks(values); }
    template <class Fn>
    static Fn fn(const char* name)
    {
        Fn f = GetProcAs<Fn>(library, name);
        EXPECT_NE(f, nullptr) << name;
        return f;
    }
    // Runs the script on the dialogs the call opens.
    template <class Call>
    static int32_t run(const std::u16string& script, Call&& call, size_t refused = 0)
    {
        return editui::runScript(script, std::forward<Call>(call), refused);
    }
    static int32_t mandrel(const std::u16string& script, BarStartParams& record)
    {
        return run(script, [&] { return fn<int32_t (*)(HWND, BarStartParams*)>("CurDiaDlg")(parent, &record); });
    }
    static int32_t anchorage(const std::u16string& script, AnchorLengthData& record, size_t refused = 0)
    {
        return run(
            script, [&] { return fn<int32_t (*)(HWND, AnchorLengthData*)>("AnchorLengthDlg")(parent, &record); }, refused);
    }
    static AnchorLengthData anchorRecord(const char16_t* steel, const char16_t* concrete, double diameter, int32_t lap,
                                         int32_t kind = 4)
    {
        AnchorLengthData record{};
        put(record.steelGrade, steel);
        put(record.concreteClass, concrete);
        record.diameter = diameter;
        record.lapLength = lap;
        record.bondCondition = kind;
        return record;
    }
    static BarStartParams barRecord(const char16_t* steel, double diameter)
    {
        BarStartParams record;
        put(record.steelClassText, steel);
        put(record.concreteClassText, u"C25/30");
        record.barDiameterMm = diameter;
        return record;
    }
    static inline fs::path dir;
    static inline HMODULE library = nullptr;
    static inline HWND parent = nullptr;
};

// ---------------------------------------------------------------- the entry points

// The checks before any dialog: the record, the incomplete spacing record (12), the vertex dialog without
// bends (1), no level list (0); the entry points whose dialogs the library does not hold yet answer -1.
// The comparison and level dialogs through these entry points: levels_entry_test.cpp.
TEST_F(EditDialogs, EntryPointChecks)
{
    BarEditParams edit;
    // The bar sheet and the scheme editor with an owner: bar_sheet_test.cpp.
    for (const char* name : {"BarEdit", "SumBarEdit"}) {
        EXPECT_EQ(fn<int32_t (*)(BarEditParams*)>(name)(nullptr), -1) << name;
        EXPECT_EQ(fn<int32_t (*)(BarEditParams*)>(name)(&edit), -1) << name;  // no owner window
    }
    edit.parentWindow = parent;

    put(edit.steelGrade, u"B500B");
    put(edit.concreteClass, u"C25/30");
    edit.barDiameter = 16;
    auto vertex = fn<int32_t (*)(HWND, void*, BarEditParams*)>("VertexDlg");
    EXPECT_EQ(vertex(parent, nullptr, &edit), 1);
    // Bends without their values: nothing to show or write back to, and no dialog opens.
    edit.bendDiameterCount = 2;
    EXPECT_EQ(vertex(parent, reinterpret_cast<void*>(1), &edit), -1);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(vertex(parent, nullptr, nullptr), -1);


    EXPECT_EQ(fn<int32_t (*)(void (*)(void*, void*))>("GetDataLevel1")([](void*, void*) { FAIL(); }), 0);
    for (const char* name : {"HoleCreationDlg", "ItemUnificationDlg", "LevelDlg", "RowDescDlg", "FormworkEdit",
                             "EditBarSegmentsDlg"})
        EXPECT_EQ(fn<int32_t (*)(void*)>(name)(nullptr), -1) << name;
    fn<void (*)()>("UpdateSegmentsDlg")();
    EXPECT_EQ(fn<int32_t (*)(void*, void*, void*, int32_t)>("BubleDlg")(nullptr, nullptr, nullptr, 1), -1);
    // The rest answer as without their dialog once their checks pass; all 19 are exported by name.
    EXPECT_EQ(fn<int32_t (*)(HWND, void*, double, BarAnchorParams*)>("AnchorDlg")(parent, nullptr, 12, nullptr), -1);
    EXPECT_EQ(fn<int32_t (*)(HWND, void*, BarEditParams*)>("ringOverlapDlg")(parent, nullptr, nullptr), -1);
    EXPECT_NE(fn<void (*)(int32_t, ...)>("newGLObj"), nullptr);
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(ui::script::log().empty());  // no dialog was opened

    // The spacing record's checks: an incomplete record opens nothing (12); a complete one opens the dialog,
    // which closes itself (-1) as the CSN tables have no B500B under C25/30.
    auto spacing = fn<int32_t (*)(NewBarsDistData*)>("NewBarsDist");
    const char16_t *concrete = u"C25/30", *steel = u"B500B", *empty = u"";
    struct Case {
        const char* what;
        double oldDiameter, minSpacing, coefficient;
        const char16_t* newSteel;
        bool withOwner;
        int32_t expected;
    } cases[] = {
        {"complete", 12, 0.15, 1, steel, true, -1},
        {"no row read", 12, -1, 1, steel, true, -1},
        {"old diameter 0", 0, 0.15, 1, steel, true, 12},
        {"empty steel", 12, 0.15, 1, empty, true, 12},
        {"no steel", 12, 0.15, 1, nullptr, true, 12},
        {"spacing 0", 12, 0, 1, steel, true, 12},
        {"spacing -2", 12, -2, 1, steel, true, 12},
        {"coefficient 0", 12, 0.15, 0, steel, true, 12},
        {"no owner", 12, 0.15, 1, steel, false, 12},
    };
    for (const Case& c : cases) {
        NewBarsDistData record;
        record.owner = c.withOwner ? parent : nullptr;
        record.oldDiameter = c.oldDiameter;
        record.newDiameter = 16;
        record.minSpacing = c.minSpacing;
        record.coefficient = c.coefficient;
        record.concreteClass = concrete;
        record.oldSteel = steel;
        record.newSteel = c.newSteel;
        EXPECT_EQ(spacing(&record), c.expected) << c.what;
    }
}

// The segment editor through the library: it stays open after the call, refuses a second one, and closes
// when the plug-in has finished and asks for a refresh; then a new one can open.
TEST_F(EditDialogs, SegmentEditorStaysOpenUntilThePlugInEnds)
{
    auto open = fn<int32_t (*)(SegmentDialogParams*)>("EditBarSegmentsDlg");
    auto update = fn<void (*)()>("UpdateSegmentsDlg");
    SegmentDialogParams record;
    record.mainWindow = record.viewWindow = parent;
    record.segmentLength = 1200;
    EXPECT_EQ(open(&record), 1);
    EXPECT_EQ(record.dialogState, SegmentDialogParams::kRequest);
    SegmentDialogParams second = record;
    EXPECT_EQ(open(&second), -1);
    update();
    EXPECT_EQ(record.dialogState, SegmentDialogParams::kRequest);  // still open
    record.dialogState = SegmentDialogParams::kClosed;
    update();
    update();  // nothing left to refresh
    second.dialogState = SegmentDialogParams::kNone;
    EXPECT_EQ(open(&second), 1);
    EXPECT_EQ(second.dialogState, SegmentDialogParams::kRequest);
    second.dialogState = SegmentDialogParams::kClosed;
    update();
    EXPECT_TRUE(boxes().empty());
}

// A null record and a diameter of 0 never open a dialog, nor does a design code without an anchorage
// dialog; the bending diameter dialog refuses a null record, and closes at once with 2 for such a code.
TEST_F(EditDialogs, RefusedWithoutADialog)
{
    AnchorLengthData record = anchorRecord(u"B500B", u"C25/30", 0, 0);
    EXPECT_EQ(anchorage(u"", record), -1);
    EXPECT_EQ(fn<int32_t (*)(HWND, AnchorLengthData*)>("AnchorLengthDlg")(parent, nullptr), -1);
    record.diameter = 12;
    standard(4);
    EXPECT_EQ(anchorage(u"", record), -1);
    EXPECT_EQ(record.anchorValue, 0);
    EXPECT_EQ(fn<int32_t (*)(HWND, BarStartParams*)>("CurDiaDlg")(parent, nullptr), -1);
    EXPECT_TRUE(ui::script::log().empty());
    BarStartParams bar = barRecord(u"B500B", 12);
    EXPECT_EQ(mandrel(u"", bar), 2);
    EXPECT_EQ(bar.mandrelDiameter, 0);
}

// ---------------------------------------------------------------- the bending diameter

// Each design code by the scripted user: the cover typed (display units, millimetres here), the options
// chosen, the result in millimetres; the state read back from "CCurDiameter".
TEST_F(EditDialogs, MandrelDiameterByCode)
{
    struct Case {
        int32_t standard;
        const char16_t* steel;
        double diameter;
        const char16_t* script;
        double expected;
    } cases[] = {
        {1, u"S220", 10, u"type 1068 \"40\"; ok", 150},
        {1, u"B500B", 10, u"type 1068 \"40\"; ok", 200},
        {1, u"S220", 10, u"type 1068 \"120\"; ok", 100},
        {1, u"B500B", 10, u"type 1068 \"120\"; ok", 100},
        {1, u"B500B", 10, u"type 1068 \"80\"; ok", 150},
        {1, u"S220", 10, u"type 1068 \"80\"; ok", 100},
        {2, u"B500B", 20, u"type 1068 \"60\"; ok", 400},
        {2, u"B500B", 20, u"type 1068 \"61\"; ok", 300},
        {0, u"10 216", 12, u"click 1066; type 1068 \"10\"; ok", 30},
        {0, u"10 216", 16, u"click 1059; click 1064; type 1068 \"40\"; ok", 160},
        {0, u"10 216", 16, u"click 1059; click 1065; type 1068 \"40\"; ok", 120},
        {0, u"10 505", 25, u"click 1060; click 1065; type 1068 \"100\"; ok", 375},
    };
    for (const Case& c : cases) {
        standard(c.standard);
        BarStartParams record = barRecord(c.steel, c.diameter);
        EXPECT_EQ(mandrel(c.script, record), 1) << win::utf16ToUtf8(c.script);
        EXPECT_DOUBLE_EQ(record.mandrelDiameter, c.expected) << c.standard << " " << win::utf16ToUtf8(c.script);
    }
    uint32_t r1 = 9, type = 9;
    EXPECT_TRUE(readDword(u"CCurDiameter", u"R1", r1));
    EXPECT_TRUE(readDword(u"CCurDiameter", u"Type", type));
    EXPECT_EQ(r1, 1u);
    EXPECT_EQ(type, 1u);
    TzRegistry registry(0, u"PvReoReg.dll");
    ASSERT_TRUE(registry.openTzKey(u"PvReoEdit", u"CCurDiameter"));
    double cover = 0;
    EXPECT_TRUE(ReadExactBin(registry, u"Cover", &cover, 8));
    EXPECT_DOUBLE_EQ(cover, 0.1);  // storage units
    registry.CloseTzKey();
}

// The CSN options show under CSN only, and the dialog is shorter without them; the stored cover is the
// next opening's text; the cover pick: its prompt and scale, a cancelled pick keeps the cover; Cancel writes
// nothing; without a table entry OK leaves the dialog open.
TEST_F(EditDialogs, MandrelDialogLayoutPickAndState)
{
    standard(0);
    BarStartParams record = barRecord(u"10 216", 16);
    EXPECT_EQ(mandrel(u"snapshot mandrel_csn; type 1068 \"40\"; ok", record), 1);
    standard(1);
    BarStartParams euro = barRecord(u"B500B", 10);
    euro.scale = 2;
    answers({30.0});
    EXPECT_EQ(mandrel(u"expect 137 { snapshot mandrel_euro; click 1067 }\nexpect 137 { click 1067 }\nexpect 137 { ok }", euro), 1);
    // The picked 30 at the record's scale 2 is a cover of 15; the second pick is cancelled and keeps it:
    // 15 <= 50, so 20 d.
    EXPECT_DOUBLE_EQ(euro.mandrelDiameter, 200);
    EXPECT_EQ(occurrences(ovhost::output(), u"cover?"), 2u);

    // Cancel keeps the stored state of the last computation.
    BarStartParams cancelled = barRecord(u"B500B", 10);
    EXPECT_EQ(mandrel(u"type 1068 \"99\"; cancel", cancelled), 2);
    TzRegistry registry(0, u"PvReoReg.dll");
    ASSERT_TRUE(registry.openTzKey(u"PvReoEdit", u"CCurDiameter"));
    double cover = 0;
    EXPECT_TRUE(ReadExactBin(registry, u"Cover", &cover, 8));
    EXPECT_DOUBLE_EQ(cover, 0.015);
    registry.CloseTzKey();

    // CSN steel without a strength entry: OK does nothing, the user cancels.
    standard(0);
    BarStartParams unknown = barRecord(u"B999", 16);
    EXPECT_EQ(mandrel(u"click 1064; type 1068 \"40\"; ok", unknown), 2);
    EXPECT_EQ(unknown.mandrelDiameter, 0);
    for (const char* name : {"mandrel_csn.png", "mandrel_euro.png"})
        EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / name)) << name;
}

// ---------------------------------------------------------------- the anchorage lengths

// CSN: the table value times the diameter with the factors, the minimum 20 Ksd d, the lap with Kj and its
// minimum 20 Kps d; the caller gets the length in drawing units (metres x 1000 here).
TEST_F(EditDialogs, CsnAnchorage)
{
    struct Case {
        int32_t lap, kind;
        const char16_t* script;
        double expected;  // millimetres
    } cases[] = {
        {0, 4, u"ok", 300},                                          // 25 x 12
        {0, 0, u"type 1088 \"0.5\"; ok", 180},                          // 0.5 x 30 x 12 = 15 d
        {1, 4, u"type 1088 \"1.0\"; select 1086 1; select 1087 2; ok", 900},  // 2 x 1.5 x 300
        {1, 4, u"type 1088 \"0.5\"; select 1086 2; select 1087 0; ok", 480},  // 20 x 2.0 x 12 above 150
    };
    for (const Case& c : cases) {
        AnchorLengthData record = anchorRecord(u"B500B", u"C25/30", 12, c.lap, c.kind);
        EXPECT_EQ(anchorage(c.script, record), 1) << win::utf16ToUtf8(c.script);
        EXPECT_NEAR(record.anchorValue, c.expected, 1e-9) << win::utf16ToUtf8(c.script);
    }
    EXPECT_EQ(readString(u"CAnchorCSN", u"Ksd"), u"0.5");
    uint32_t kps = 0, kj = 9;
    EXPECT_TRUE(readDword(u"CAnchorCSN", u"Kps", kps));
    EXPECT_TRUE(readDword(u"CAnchorCSN", u"Kj", kj));
    EXPECT_EQ(kps, 2u);
    EXPECT_EQ(kj, 0u);
    EXPECT_TRUE(boxes().empty());
}

// The caller gets each code's length in its own drawing units (centimetres here: millimetres / 10); a
// cancelled dialog leaves the record's length as the caller gave it.
TEST_F(EditDialogs, LengthInTheCallersUnits)
{
    struct Case {
        int32_t standard;
        const char16_t *concrete, *script;
        int32_t result;
        double expected;  // centimetres
    } cases[] = {
        {0, u"C25/30", u"ok", 1, 30},
        {1, u"C25/30", u"ok", 1, 48.309},
        {2, u"B25", u"click 1182", 1, 16.8},
        {0, u"C25/30", u"cancel", 2, 5},
        {2, u"B25", u"cancel", 2, 5},
    };
    for (const Case& c : cases) {
        standard(c.standard, 1, 100.0);
        AnchorLengthData record = anchorRecord(u"B500B", c.concrete, 12, 0);
        record.anchorValue = 5;
        EXPECT_EQ(anchorage(c.script, record), c.result) << c.standard << " " << win::utf16ToUtf8(c.script);
        EXPECT_NEAR(record.anchorValue, c.expected, 0.0005) << c.standard << " " << win::utf16ToUtf8(c.script);
    }
}

// The ratio edit: out of range the message and the text rewritten as it stands, in range rounded; Esc over
// an invalid value closes without a message; Kj is off for an anchorage length.
TEST_F(EditDialogs, CsnRatioCheck)
{
    AnchorLengthData record = anchorRecord(u"B500B", u"C25/30", 12, 0);
    EXPECT_EQ(anchorage(u"type 1088 \"0.4\"; click 1086; snapshot anchorage_csn; cancel", record), 2);
    EXPECT_EQ(boxes(), std::vector<std::u16string>{u"msg 6003"});
    win::msgBoxClear();
    EXPECT_EQ(anchorage(u"type 1088 \"0.75\"; key 1088 enter; ok", record), 1);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(readString(u"CAnchorCSN", u"Ksd"), u"0.8");
    EXPECT_NEAR(record.anchorValue, 0.8 * 25 * 12, 1e-9);

    AnchorLengthData escaped = anchorRecord(u"B500B", u"C25/30", 12, 0);
    EXPECT_EQ(anchorage(u"type 1088 \"0.2\"; key focus escape", escaped), 2);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(escaped.anchorValue, 0);
    // Kj is disabled for an anchorage length: choosing it is refused.
    EXPECT_EQ(anchorage(u"select 1087 1; cancel", escaped, 1), 2);
    EXPECT_EQ(readString(u"CAnchorCSN", u"Ksd"), u"0.8");  // Cancel stored nothing
}

// Eurocode: the six worked values and the lap minima; the ratio range; the stored choices.
TEST_F(EditDialogs, EuroAnchorage)
{
    standard(1);
    struct Case {
        const char16_t* steel;
        double diameter;
        int32_t lap;
        const char16_t* script;
        double expected;
    } cases[] = {
        {u"B500B", 12, 0, u"ok", 483.09},
        {u"B500B", 12, 0, u"type 1095 \"0.2\"; ok", 144.93},
        {u"B500B", 12, 0, u"type 1095 \"0.2\"; click 1094; ok", 289.86},
        {u"PLAIN", 12, 0, u"type 1095 \"1.0\"; click 1093; ok", 777.09},
        {u"B500B", 12, 0, u"type 1095 \"1.0\"; click 1090; ok", 481.48},
        {u"B500B", 12, 1, u"click 1089; select 1087 1; ok", 676.33},
        {u"B500B", 8, 1, u"type 1095 \"0.1\"; select 1087 0; ok", 200},
        {u"B500B", 16, 1, u"type 1095 \"0.1\"; ok", 240},
    };
    for (const Case& c : cases) {
        AnchorLengthData record = anchorRecord(c.steel, u"C25/30", c.diameter, c.lap);
        EXPECT_EQ(anchorage(c.script, record), 1) << win::utf16ToUtf8(c.script);
        EXPECT_NEAR(record.anchorValue, c.expected, 0.005) << win::utf16ToUtf8(c.script);
    }
    EXPECT_TRUE(boxes().empty());
    uint32_t aa = 0;
    EXPECT_TRUE(readDword(u"CAnchorEuro", u"Aa", aa));
    EXPECT_EQ(aa, 1u);  // forced in lap mode
    EXPECT_EQ(readString(u"CAnchorEuro", u"Ras"), u"0.1");

    AnchorLengthData record = anchorRecord(u"B500B", u"C25/30", 12, 0);
    for (const char16_t* bad : {u"0", u"1.5"}) {
        win::msgBoxClear();
        EXPECT_EQ(anchorage(u"type 1095 \"" + std::u16string(bad) + u"\"; cursor 5 5; key 1095 enter; cancel", record), 2);
        EXPECT_EQ(boxes(), std::vector<std::u16string>{u"msg 6028"}) << win::utf16ToUtf8(bad);
    }
    EXPECT_EQ(readString(u"CAnchorEuro", u"Ras"), u"0.1");  // Cancel stored nothing
    win::msgBoxClear();
    EXPECT_EQ(anchorage(u"type 1095 \"1\"; key 1095 enter; snapshot anchorage_euro; ok", record), 1);
    EXPECT_TRUE(boxes().empty());
    // In lap mode the alpha a list cannot be changed.
    AnchorLengthData lap = anchorRecord(u"B500B", u"C25/30", 12, 1);
    EXPECT_EQ(anchorage(u"select 1086 0; cancel", lap, 1), 2);
}

// DIN: the result buttons, the minimum 10 d, the hooked end's minimum, the ratio range, the table button
// only for a lap, the zone chosen in the sketch and stored under "CAnchorEuro"; the framework's OK alone
// computes nothing and leaves the dialog open.
TEST_F(EditDialogs, DinAnchorage)
{
    standard(2);
    struct Case {
        int32_t lap, kind;
        double bend;
        const char16_t* script;
        double expected;
    } cases[] = {
        {0, 4, 0, u"click 1182", 168},
        {0, 4, 0, u"click 1097", 168},
        {0, 4, 0, u"click 1096", 112},
        {1, 4, 0, u"click 3", 480},
        {0, 4, 0, u"type 1053 \"0.1\"; click 1182", 120},
        {0, 4, 0, u"select 1098 1; type 1053 \"0.99\"; click 1182", 475.2},
    };
    for (const Case& c : cases) {
        AnchorLengthData record = anchorRecord(u"B500B", u"B25", 12, c.lap, c.kind);
        record.bendDiameter = c.bend;
        EXPECT_EQ(anchorage(c.script, record), 1) << win::utf16ToUtf8(c.script);
        EXPECT_NEAR(record.anchorValue, c.expected, 1e-9) << win::utf16ToUtf8(c.script);
    }
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(readString(u"CAnchorEuro", u"Measure"), u"0.99");

    // The table button is hidden for an anchorage length, shown for a lap.
    AnchorLengthData record = anchorRecord(u"B500B", u"B25", 12, 0);
    auto tableButton = [&] {
        for (const std::string& line : ui::transcript::lines())
            if (line.find("button 3 ") != std::string::npos) return line.substr(line.find("button 3 "));
        return std::string();
    };
    ui::transcript::clear();
    EXPECT_EQ(anchorage(u"cancel", record), 2);
    EXPECT_EQ(tableButton(), "button 3 \"Table value\" (hidden)");
    AnchorLengthData lapRecord = anchorRecord(u"B500B", u"B25", 12, 1);
    ui::transcript::clear();
    EXPECT_EQ(anchorage(u"cancel", lapRecord), 2);
    EXPECT_EQ(tableButton(), "button 3 \"Table value\"");
    // Enter outside the ratio edit: no result, the dialog stays until cancelled.
    record.anchorValue = 777;
    EXPECT_EQ(anchorage(u"ok; cancel", record), 2);
    EXPECT_EQ(record.anchorValue, 777);
    for (const char16_t* bad : {u"1.0", u"0"}) {
        win::msgBoxClear();
        EXPECT_EQ(anchorage(u"type 1053 \"" + std::u16string(bad) + u"\"; cursor 5 5; key 1053 enter; cancel", record), 2);
        EXPECT_EQ(boxes(), std::vector<std::u16string>{u"msg 6029"}) << win::utf16ToUtf8(bad);
    }
    EXPECT_EQ(readString(u"CAnchorEuro", u"Measure"), u"0.99");  // Cancel stored nothing
    // Zone II from the sketch's upper right: the second column of the table (320).
    win::msgBoxClear();
    AnchorLengthData zone = anchorRecord(u"B500B", u"B25", 12, 1);
    EXPECT_EQ(anchorage(u"type 1053 \"0.50\"; click 1054 300 70; snapshot anchorage_din; click 3", zone), 1);
    EXPECT_EQ(zone.anchorValue, 320);
    EXPECT_EQ(zone.dinColumn, 1);
    uint32_t view = 0;
    EXPECT_TRUE(readDword(u"CAnchorEuro", u"ViewType", view));
    EXPECT_EQ(view, 1u);
    EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / "anchorage_din.png"));
}

// A hooked end whose length falls below D / 2 + d is raised to it; a straight end is not.
TEST_F(EditDialogs, DinHookedEndMinimum)
{
    standard(2);
    AnchorLengthData hooked = anchorRecord(u"B500B", u"B25", 12, 0, 0);
    hooked.bendDiameter = 400;  // D / 2 + d = 212 above 168
    EXPECT_EQ(anchorage(u"click 1182", hooked), 1);
    EXPECT_NEAR(hooked.anchorValue, 212, 1e-9);
    AnchorLengthData straight = anchorRecord(u"B500B", u"B25", 12, 0, 4);
    straight.bendDiameter = 400;
    EXPECT_EQ(anchorage(u"click 1182", straight), 1);
    EXPECT_NEAR(straight.anchorValue, 168, 1e-9);
}

}  // namespace

namespace {

// ---------------------------------------------------------------- the bend diameters

namespace {
// A bar of 16 mm with two bends (the plug-in stand-in's fixture bar 1) and the values of its bends.
BarEditParams vertexRecord(double* bends, int32_t count, const char16_t* concrete = u"C25/30")
{
    BarEditParams edit;
    put(edit.steelGrade, u"B500B");
    put(edit.concreteClass, concrete);
    edit.barDiameter = 16;
    edit.bendDiameters = bends;
    edit.bendDiameterCount = count;
    return edit;
}
}  // namespace

class VertexDialog : public EditDialogs {
protected:
    static int32_t vertex(const std::u16string& script, BarEditParams& edit, size_t refused = 0)
    {
        return run(
            script,
            [&] {
                return fn<int32_t (*)(HWND, void*, BarEditParams*)>("VertexDlg")(parent, reinterpret_cast<void*>(1),
                                                                               &edit);
            },
            refused);
    }
    // The texts the dialog showed in its edits as it ended.
    static std::string lastLine(const std::string& what)
    {
        std::string found;
        for (const std::string& line : ui::transcript::lines())
            if (line.find(what) != std::string::npos) found = line.substr(line.find(what));
        return found;
    }
};

// The value into all bends or into the clicked bend only; Cancel after applying leaves the caller's values;
// the scope is kept as "R1" only on OK.
TEST_F(VertexDialog, AppliesToTheScope)
{
    struct Case {
        const char* what;
        const char16_t* script;
        int32_t result;
        double first, second;
        int32_t storedScope;  // -1: not stored
    } cases[] = {
        {"all bends", u"click 1060; type 1025 \"12\"; click 1063; snapshot vertex_all; ok", 1, 12, 12, 1},
        {"the clicked bend", u"click 1059; click 1054 173 119; type 1025 \"12\"; click 1063; ok", 1, 40, 12, 0},
        {"clicks on the bar's lines", u"click 1059; click 1054 4 4; type 1025 \"12\"; click 1063; ok", 1, 12, 50, 0},
        {"cancel after applying", u"click 1060; type 1025 \"12\"; click 1063; cancel", 2, 40, 50, -1},
    };
    // A bar the plug-in cannot read: the dialog closes at once, without a message of its own.
    {
        double bends[2] = {40, 50};
        BarEditParams edit = vertexRecord(bends, 2);
        EXPECT_EQ(run(u"", [&] { return fn<int32_t (*)(HWND, void*, BarEditParams*)>("VertexDlg")(parent, nullptr, &edit); }), -1);
        EXPECT_EQ(bends[0], 40);
    }
    for (const Case& c : cases) {
        TzRegistry(0, u"PvReoReg.dll").deleteTzKey(u"PvReoEdit", u"CChangeVertex");
        double bends[2] = {40, 50};
        BarEditParams edit = vertexRecord(bends, 2);
        EXPECT_EQ(vertex(c.script, edit), c.result) << c.what;
        EXPECT_EQ(bends[0], c.first) << c.what;
        EXPECT_EQ(bends[1], c.second) << c.what;
        uint32_t scope = 0;
        EXPECT_EQ(readDword(u"CChangeVertex", u"R1", scope), c.storedScope >= 0) << c.what;
        if (c.storedScope >= 0) {
            EXPECT_EQ(scope, uint32_t(c.storedScope)) << c.what;
        }
    }
    EXPECT_TRUE(boxes().empty());
}

// The ratio to the bar diameter: typed 2.26 shows 2.3 (snapshot) and the length comes from 2.26; a bar of
// no diameter shows the ratio 0.0 and leaving the ratio keeps the length; Enter keeps the dialog open.
TEST_F(VertexDialog, RatioAndLength)
{
    double bends[2] = {40, 50};
    BarEditParams edit = vertexRecord(bends, 2);
    EXPECT_EQ(vertex(u"click 1060; type 1062 \"2.26\"; key 1062 enter; snapshot vertex_ratio; click 1063; ok", edit), 1);
    EXPECT_DOUBLE_EQ(bends[0], 36.16);
    EXPECT_DOUBLE_EQ(bends[1], 36.16);

    double noDiameter[2] = {40, 50};
    BarEditParams zero = vertexRecord(noDiameter, 2);
    zero.barDiameter = 0;
    EXPECT_EQ(vertex(u"click 1060; snapshot vertex_no_diameter; type 1062 \"3\"; key 1062 enter; click 1063; ok", zero), 1);
    EXPECT_EQ(noDiameter[0], 40);
    EXPECT_EQ(noDiameter[1], 40);
    EXPECT_TRUE(boxes().empty());
}

// Without a concrete class no mandrel diameter can be computed: the button gives way to a label of its
// caption, full stops replaced by one colon.
TEST_F(VertexDialog, LabelInPlaceOfTheMandrelButton)
{
    auto opening = [&](const char16_t* concrete) {
        double bends[2] = {40, 50};
        BarEditParams edit = vertexRecord(bends, 2, concrete);
        ui::transcript::clear();
        EXPECT_EQ(vertex(u"snapshot vertex_label; cancel", edit), 2);
        return std::make_pair(lastLine("button 1024 "), lastLine("static 2000 "));
    };
    const auto withClass = opening(u"C25/30");
    EXPECT_EQ(withClass.first, "button 1024 \"Mandrel diameter...\"");
    EXPECT_EQ(withClass.second, "");
    const auto without = opening(u"");
    EXPECT_EQ(without.first, "button 1024 \"Mandrel diameter...\" (hidden)");
    EXPECT_EQ(without.second, "static 2000 \"Mandrel diameter:\"");
}

// The mandrel button runs the bending diameter dialog for this bar and brings the vertex dialog back: with
// its result as the value, or after Cancel with the value as it was.
TEST_F(VertexDialog, MandrelDiameterComesBack)
{
    standard(1);
    BarStartParams alone = barRecord(u"B500B", 16);
    ASSERT_EQ(mandrel(u"type 1068 \"40\"; ok", alone), 1);
    ASSERT_GT(alone.mandrelDiameter, 0);

    double bends[2] = {40, 50};
    BarEditParams edit = vertexRecord(bends, 2);
    EXPECT_EQ(vertex(u"expect 136 { click 1060; click 1024 }\nexpect 137 { type 1068 \"40\"; ok }\n"
                     u"expect 136 { snapshot vertex_mandrel; click 1063; ok }",
                     edit),
              1);
    EXPECT_DOUBLE_EQ(bends[0], alone.mandrelDiameter);
    EXPECT_DOUBLE_EQ(bends[1], alone.mandrelDiameter);

    double kept[2] = {40, 50};
    BarEditParams cancelled = vertexRecord(kept, 2);
    EXPECT_EQ(vertex(u"expect 136 { click 1060; type 1025 \"22\"; click 1024 }\nexpect 137 { cancel }\n"
                     u"expect 136 { click 1063; ok }",
                     cancelled),
              1);
    EXPECT_EQ(kept[0], 22);
    EXPECT_EQ(kept[1], 22);
}

// ---------------------------------------------------------------- the end anchorage

class AnchorDialog : public EditDialogs {
protected:
    static int32_t anchor(const std::u16string& script, BarAnchorParams& record, size_t refused = 0)
    {
        return run(
            script,
            [&] {
                return fn<int32_t (*)(HWND, void*, double, BarAnchorParams*)>("AnchorDlg")(
                    parent, reinterpret_cast<void*>(1), 16, &record);
            },
            refused);
    }
    // Kind 1 at both ends with lengths of its own.
    static BarAnchorParams hooked()
    {
        BarAnchorParams record;
        record.anchorChoice = 1;
        record.anchorEnds = 3;
        record.anchorAngle = 11, record.anchorLength = 12, record.anchorLengthFactor = 13, record.anchorBendValue = 14;
        record.startAnchorAngle = 0.5;
        record.endAnchorAngle = 1.0;
        return record;
    }
    // What the bar dialog library gives a kind without showing anything.
    static BarAnchorParams defaultsOf(int32_t kind)
    {
        BarAnchorParams record = hooked();
        record.anchorChoice = kind;
        HMODULE bar = LoadLibraryW(u"PvReoBar.dll");
        EXPECT_NE(bar, nullptr);
        auto dialog = GetProcAs<int32_t (*)(HWND, double, uint8_t, BarAnchorParams*, double, uint8_t)>(bar, "AnchorDlg");
        EXPECT_EQ(dialog(nullptr, 16, 0, &record, 1.0, 1), 1);
        FreeLibrary(bar);
        return record;
    }
};

TEST_F(AnchorDialog, KindsEndsAndArrows)
{
    constexpr double kPi = 3.14159265358979323846;
    struct Case {
        const char* what;
        const char16_t* script;
        int32_t result, kind, ends;
        double startAngle;
        bool changed;
    } cases[] = {
        {"unchanged", u"snapshot anchor_both; ok", 1, 1, 3, 0.5, false},
        {"start arrow turned twice", u"click 1054 24 140; snapshot anchor_reversed; click 1054 11 140; ok", 1, 1, 3, 0.5, false},
        {"start arrow turned once", u"click 1054 24 140; snapshot anchor_turned; ok", 1, 1, 3, 0.5 + kPi, true},
        {"end only", u"check 1057 0; snapshot anchor_end; ok", 1, 1, 2, 0.5, false},
        {"both ends cleared", u"check 1057 0; check 1058 0; ok", 1, 4, 0, 0.5, false},
        {"cancelled", u"check 1057 0; click 1054 24 140; cancel", 2, 1, 3, 0.5, false},
    };
    for (const Case& c : cases) {
        BarAnchorParams record = hooked();
        EXPECT_EQ(anchor(c.script, record), c.result) << c.what;
        EXPECT_EQ(record.anchorChoice, c.kind) << c.what;
        EXPECT_EQ(record.anchorEnds, c.ends) << c.what;
        EXPECT_NEAR(record.startAnchorAngle, c.startAngle, 1e-12) << c.what;
        EXPECT_EQ(record.endAnchorAngle, 1.0) << c.what;
        EXPECT_EQ(record.anchorFlagC, c.changed) << c.what;
        EXPECT_EQ(record.anchorLength, 12) << c.what;
    }
    EXPECT_TRUE(boxes().empty());
}

// No anchorage: "none" chosen, the ends and the definition button disabled.
TEST_F(AnchorDialog, NoneDisablesTheEnds)
{
    BarAnchorParams record;
    record.anchorChoice = 4;
    ui::transcript::clear();
    EXPECT_EQ(anchor(u"snapshot anchor_none; ok", record), 1);
    std::vector<std::string> shown;
    for (const std::string& line : ui::transcript::lines())
        for (const char* id : {"check 1057 ", "check 1058 ", "button 1056 "})
            if (line.find(id) != std::string::npos) shown.push_back(line.substr(line.find(id)));
    EXPECT_EQ(shown, (std::vector<std::string>{"check 1057 \"Start of the bar\" [ ] (disabled)",
                                               "check 1058 \"End of the bar\" [ ] (disabled)",
                                               "button 1056 \"Definition...\" (disabled)"}));
    EXPECT_EQ(record.anchorChoice, 4);
    EXPECT_FALSE(record.anchorFlagC);

    // A bar the plug-in cannot read: the dialog closes at once, the record as it was.
    BarAnchorParams unread = hooked();
    EXPECT_EQ(run(u"", [&] { return fn<int32_t (*)(HWND, void*, double, BarAnchorParams*)>("AnchorDlg")(parent, nullptr, 16, &unread); }), -1);
    EXPECT_EQ(unread.anchorChoice, 1);
    EXPECT_EQ(unread.anchorLength, 12);
    EXPECT_TRUE(boxes().empty());
}

// A new kind takes its lengths from the bar dialog library: its defaults, unless it was defined in the
// definition dialog; choosing back the record's own kind keeps the record's lengths.
TEST_F(AnchorDialog, LengthsOfANewKind)
{
    struct Case {
        const char* what;
        const char16_t* script;
        int32_t kind;
        bool defaults, changed;
    } cases[] = {
        {"a new kind", u"select 1055 2; ok", 2, true, true},
        {"kind 1 defined, then kind 2", u"expect 135 { click 1056 }\nexpect 136 { ok }\nexpect 135 { select 1055 2; ok }", 2,
         true, true},
        {"back to the own kind", u"select 1055 2; select 1055 1; ok", 1, false, false},
    };
    for (const Case& c : cases) {
        BarAnchorParams record = hooked();
        EXPECT_EQ(anchor(c.script, record), 1) << c.what;
        EXPECT_EQ(record.anchorChoice, c.kind) << c.what;
        EXPECT_EQ(record.anchorEnds, 3) << c.what;
        // The defaults follow the bar dialog library's stored state, which its dialog's OK may have changed.
        const double length = c.defaults ? defaultsOf(c.kind).anchorLength : 12;
        EXPECT_EQ(record.anchorLength, length) << c.what;
        EXPECT_EQ(record.anchorFlagC, c.changed) << c.what;
    }
}

// Fixed ends: the checks cannot be changed and the arrows do not turn; a fixed kind: the list is disabled.
TEST_F(AnchorDialog, FixedEndsAndKind)
{
    BarAnchorParams ends = hooked();
    ends.anchorFlagA = true;
    EXPECT_EQ(anchor(u"check 1057 0; click 1054 24 140; ok", ends, 1), 1);
    EXPECT_EQ(ends.anchorEnds, 3);
    EXPECT_EQ(ends.startAnchorAngle, 0.5);
    EXPECT_FALSE(ends.anchorFlagC);

    BarAnchorParams kind = hooked();
    kind.anchorFlagB = true;
    EXPECT_EQ(anchor(u"select 1055 2; ok", kind, 1), 1);
    EXPECT_EQ(kind.anchorChoice, 1);
    EXPECT_FALSE(kind.anchorFlagC);
}

// ---------------------------------------------------------------- the new bar spacing

class SpacingDialog : public EditDialogs {
protected:
    static NewBarsDistData spacingRecord(const char16_t* oldSteel, const char16_t* newSteel, double minSpacing = 150,
                                         double maxSpacing = 150)
    {
        NewBarsDistData record;
        record.owner = parent;
        record.oldDiameter = 10;
        record.newDiameter = 12;
        record.minSpacing = minSpacing;
        record.maxSpacing = maxSpacing;
        record.concreteClass = u"C25/30";
        record.oldSteel = oldSteel;
        record.newSteel = newSteel;
        return record;
    }
    static int32_t spacing(const std::u16string& script, NewBarsDistData& record, size_t refused = 0)
    {
        return run(script, [&] { return fn<int32_t (*)(NewBarsDistData*)>("NewBarsDist")(&record); }, refused);
    }
    static std::string spacingLabel()
    {
        for (const std::string& line : ui::transcript::lines())
            if (line.find("static 1101 ") != std::string::npos) return line.substr(line.find("static 1101 "));
        return "";
    }
};

// The squared diameter ratio times the ratio of the steels' strengths of the design code: the same steel
// gives (10 / 12)^2 under every code, BS the diameters alone whatever the steels.
TEST_F(SpacingDialog, CoefficientByTheCode)
{
    const double diameters = (10.0 / 12.0) * (10.0 / 12.0);
    struct Case {
        const char* what;
        int32_t code;
        const char16_t *oldSteel, *newSteel, *script;
        double expected;
    } cases[] = {
        {"CSN, same steel", 0, u"10 216", u"10 216", u"ok", diameters},
        {"Eurocode, same steel", 1, u"B500B", u"B500B", u"ok", diameters},
        {"DIN, same steel", 2, u"BSt500", u"BSt500", u"ok", diameters},
        {"BS, other steels", 3, u"A", u"B", u"ok", diameters},
        {"NEN, same steel", 4, u"FeB500", u"FeB500", u"ok", diameters},
        {"CSN, variant A", 0, u"10 216", u"10 505", u"snapshot spacing_csn; ok", diameters * 210 / 375},
        {"CSN, variant B", 0, u"10 216", u"10 505", u"click 1060; ok", diameters * 4 / 4},
        {"DIN by fyk", 2, u"BSt420", u"BSt500", u"ok", diameters * 420 / 500},
        {"NEN by fsrep", 4, u"FeB400", u"FeB500", u"ok", diameters * 348 / 435},
        {"typed", 0, u"10 216", u"10 216", u"type 1053 \"0.75\"; ok", 0.75},
    };
    for (const Case& c : cases) {
        standard(c.code);
        NewBarsDistData record = spacingRecord(c.oldSteel, c.newSteel);
        EXPECT_EQ(spacing(c.script, record), 1) << c.what;
        EXPECT_NEAR(record.coefficient, std::round(c.expected * 10000) / 10000, 1e-12) << c.what;
    }
    EXPECT_TRUE(boxes().empty());

    // A steel name longer than the lookup's 50-character field goes in cut to 49 characters.
    standard(0);
    const std::u16string longName = u"S" + std::u16string(48, u'x') + u"yyyyyyyyyyy";
    NewBarsDistData cut = spacingRecord(longName.c_str(), u"10 505");
    EXPECT_EQ(spacing(u"ok", cut), 1);
    EXPECT_NEAR(cut.coefficient, std::round(diameters * 300 / 375 * 10000) / 10000, 1e-12);
}

TEST_F(SpacingDialog, EurocodeVariantsAndSpacingLabel)
{
    standard(1);
    NewBarsDistData euro = spacingRecord(u"B500B", u"PLAIN");
    ui::transcript::clear();
    EXPECT_EQ(spacing(u"click 1060; snapshot spacing_euro; cancel", euro, 1), 2);
    EXPECT_EQ(euro.coefficient, 1.0);
    bool disabled = false;
    for (const std::string& line : ui::transcript::lines())
        if (line.find("radio 1060 ") != std::string::npos) disabled = line.find("(disabled)") != std::string::npos;
    EXPECT_TRUE(disabled);

    standard(0, 1, 1000.0);
    struct Case {
        double low, high;
        std::string label;
    } cases[] = {{150, 150, "static 1101 \"0.150 m\""}, {100, 200, "static 1101 \"0.100 - 0.200 m\""},
                 {-1, -1, "static 1101 \"msg 6013\""}};
    for (const Case& c : cases) {
        NewBarsDistData record = spacingRecord(u"10 216", u"10 216", c.low, c.high);
        ui::transcript::clear();
        EXPECT_EQ(spacing(u"cancel", record), 2);
        EXPECT_EQ(spacingLabel(), c.label);
    }
}

// A coefficient of 0 is refused with message 5120 (the edit takes no minus sign), and OK does not take it
// either.
TEST_F(SpacingDialog, RefusedCoefficient)
{
    standard(0);
    // One box per refusal: Enter and OK each refuse it once; the box's own focus change, Cancel and the
    // dialog's end tell nothing more.
    struct Case {
        const char16_t* script;
        size_t boxes;
    } cases[] = {
        {u"type 1053 \"0\"; key 1053 enter; ok; cancel", 2},
        {u"type 1053 \"0\"; ok; cancel", 1},
        {u"type 1053 \"0\"; cancel", 0},
        {u"type 1053 \"0\"; key 1053 enter; key 1053 enter; type 1053 \"2\"; key 1053 enter; cancel", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(win::utf16ToUtf8(c.script));
        NewBarsDistData again = spacingRecord(u"10 216", u"10 216");
        ui::transcript::clear();
        win::msgBoxClear();
        EXPECT_EQ(spacing(c.script, again), 2);
        EXPECT_EQ(again.coefficient, 1.0);
        const std::vector<std::u16string> told = boxes();
        EXPECT_EQ(told.size(), c.boxes);
        EXPECT_TRUE(std::all_of(told.begin(), told.end(), [](const std::u16string& text) { return text == u"positive"; }));
    }
}

// ---------------------------------------------------------------- the ring overlap

namespace {
// A ring of mark 7, 12 mm, 1.5 turns counter-clockwise: 2 m long (1.5 to 3 m), 0.3 m of overlap (0.1 to
// 0.5 m), stored in metres.
BarEditParams ringRecord()
{
    BarEditParams edit;
    edit.itemNumber = 7;
    edit.barDiameter = 12;
    edit.overlapByLength = 1;
    edit.overlapPosition = 0;
    edit.ringLength = 2, edit.ringLengthMin = 1.5, edit.ringLengthMax = 3;
    edit.overlapLength = 0.3, edit.overlapLengthMin = 0.1, edit.overlapLengthMax = 0.5;
    edit.ringAngle = 3 * 3.14159265358979323846;
    edit.ringStartAngle = 0.3;
    edit.backgroundColor = 0x202020;
    edit.barColor = 0x00FFFF;
    return edit;
}
}  // namespace

TEST_F(EditDialogs, RingOverlap)
{
    auto ring = [&](const char16_t* script, BarEditParams& edit) {
        return run(script, [&] { return fn<int32_t (*)(HWND, void*, BarEditParams*)>("ringOverlapDlg")(parent, nullptr, &edit); });
    };
    struct Case {
        const char* what;
        const char16_t* script;
        int32_t result, position;
        uint8_t byLength;
        double ringLength, overlapLength;
    } cases[] = {
        {"position 0 is stored as 1", u"snapshot ring_overlap; click 1281", 36, 1, 1, 2, 0.3},
        {"below the least length", u"type 1277 \"1000\"; click 1279", 37, 1, 1, 1.5, 0.3},
        {"above the greatest length", u"type 1277 \"3500\"; click 1281", 36, 1, 1, 3, 0.3},
        {"a length between", u"click 1272; type 1277 \"2500\"; click 1281", 36, 3, 1, 2.5, 0.3},
        {"the overlap given", u"click 1276; click 1271; type 1278 \"400\"; click 1281", 36, 2, 0, 2, 0.4},
        {"OK stores nothing", u"click 1276; type 1278 \"400\"; ok", 1, 0, 1, 2, 0.3},
        {"Cancel stores nothing", u"type 1277 \"2500\"; cancel", 2, 0, 1, 2, 0.3},
    };
    for (const Case& c : cases) {
        BarEditParams edit = ringRecord();
        ui::transcript::clear();
        EXPECT_EQ(ring(c.script, edit), c.result) << c.what;
        EXPECT_EQ(edit.overlapPosition, c.position) << c.what;
        EXPECT_EQ(edit.overlapByLength, c.byLength) << c.what;
        EXPECT_NEAR(edit.ringLength, c.ringLength, 1e-9) << c.what;
        EXPECT_NEAR(edit.overlapLength, c.overlapLength, 1e-9) << c.what;
    }
    // The title takes the mark and the diameter (its other translations: previews_test.cpp).
    auto title = [&] {
        for (const std::string& line : ui::transcript::lines())
            if (line.find("static 1282 ") != std::string::npos) return line.substr(line.find("static 1282 "));
        return std::string();
    };
    BarEditParams edit = ringRecord();
    ui::transcript::clear();
    EXPECT_EQ(ring(u"cancel", edit), 2);
    EXPECT_EQ(title(), "static 1282 \"Mark 7, diameter 12\"");
    // The ranges of both lengths in display units, millimetres here, as the lengths of the edits: the record's
    // metres of the ring and of the overlap alike.
    auto line = [&](const char* id) {
        for (const std::string& l : ui::transcript::lines())
            if (l.find(id) != std::string::npos) return l.substr(l.find(id));
        return std::string();
    };
    EXPECT_EQ(line("static 1283 "), "static 1283 \"1500.00 - 3000.00\"");
    EXPECT_EQ(line("static 1284 "), "static 1284 \"100.00 - 500.00\"");
    EXPECT_EQ(fn<int32_t (*)(HWND, void*, BarEditParams*)>("ringOverlapDlg")(parent, nullptr, nullptr), -1);
}

// ---------------------------------------------------------------- bars around an opening

class HoleDialog : public EditDialogs {
protected:
    void SetUp() override
    {
        EditDialogs::SetUp();
        bar = GetModuleHandleW(u"PvReoBar.orx");
        ASSERT_NE(bar, nullptr);
        gaps({});
        view(1, 1, u"Cut A");
    }
    void gaps(const std::vector<int32_t>& bounds)
    {
        GetProcAs<void (*)(const int32_t*, int32_t)>(bar, "BarUi_SetGaps")(bounds.data(), int32_t(bounds.size() / 2));
    }
    void view(uint8_t exists, uint8_t nameRead, const char16_t* name)
    {
        GetProcAs<void (*)(uint8_t, uint8_t)>(bar, "PageCb_Set")(exists, 1);
        GetProcAs<void (*)(uint8_t, const char16_t*)>(bar, "ViewCb_SetCut")(nameRead, name);
    }
    std::u16string madeCurrent()
    {
        char16_t name[100] = {};
        const int32_t n = GetProcAs<int32_t (*)(char16_t*)>(bar, "ViewCb_MadeCurrent")(name);
        return n ? name : u"-";
    }
    static HoleCreationData holeRecord(uint32_t flags, uint8_t viewGiven = 0)
    {
        HoleCreationData record;
        record.parent = parent;
        record.mark = 12;
        record.buttonFlags = flags;
        record.viewGiven = viewGiven;
        record.separator = record.numberingStyle = record.Surftab = -7;
        record.cover = -7;
        return record;
    }
    static int32_t hole(const std::u16string& script, HoleCreationData& record, size_t refused = 0)
    {
        return run(script, [&] { return fn<int32_t (*)(void*)>("HoleCreationDlg")(&record); }, refused);
    }
    // The state of a button, radio button or check box as the dialog showed it at its n-th opening (from 0)
    // since the UI log was cleared: "enabled", or "(o)", "disabled", "hidden" as they apply.
    static std::string button(int id, int opening = 0)
    {
        const std::string head = " " + std::to_string(id) + " \"";
        std::string found;
        int openings = -1;
        for (const std::string& line : ui::transcript::lines()) {
            if (line.find("opened") != std::string::npos) ++openings;
            if (openings != opening) continue;
            for (const char* kind : {"button", "radio", "check"})
                if (line.find(kind + head) != std::string::npos) found = line;
        }
        if (found.empty()) return "?";
        std::string state;
        if (found.find("(o)") != std::string::npos) state += " (o)";
        if (found.find("(disabled)") != std::string::npos) state += " disabled";
        if (found.find("(hidden)") != std::string::npos) state += " hidden";
        return state.empty() ? "enabled" : state.substr(1);
    }
    HMODULE bar = nullptr;
};

// The enable rules at opening: the gaps, the flags word and the view. A null record is refused.
TEST_F(HoleDialog, ButtonsFollowGapsFlagsAndView)
{
    EXPECT_EQ(fn<int32_t (*)(void*)>("HoleCreationDlg")(nullptr), -1);
    struct Case {
        std::vector<int32_t> gaps;
        uint32_t flags;
        uint8_t viewGiven, viewExists;
        std::vector<std::pair<int, const char*>> expected;
        const char16_t* current;
    } cases[] = {
        // No gap: the typed mark, the free option and both gap buttons disabled.
        {{}, 3, 0, 1, {{1013, "disabled"}, {1014, "(o)"}, {1001, "disabled"}, {1002, "disabled"}, {1, "enabled"},
                       {1116, "enabled"}, {1151, "enabled"}, {1113, "enabled"}}, u"Cut A"},
        // One gap and none further: the free option offered, the buttons disabled until it is chosen.
        {{5, 7}, 1, 0, 1, {{1013, "enabled"}, {1014, "(o)"}, {1116, "enabled"}, {1151, "disabled"}}, u"Cut A"},
        {{5, 7}, 0, 0, 1, {{1, "disabled"}, {1116, "disabled"}, {1151, "disabled"}}, u"Cut A"},
        // The view given: the cut is not consulted.
        {{}, 2, 1, 0, {{1115, "disabled"}, {1113, "enabled"}, {1114, "enabled"}, {1, "enabled"}, {1151, "enabled"}}, u"-"},
        // No view: both sides and OK disabled.
        {{}, 3, 0, 0, {{1113, "disabled"}, {1114, "disabled"}, {1, "disabled"}, {1115, "enabled"}}, u"-"},
    };
    for (const Case& c : cases) {
        gaps(c.gaps);
        view(c.viewExists, 1, u"Cut A");
        HoleCreationData record = holeRecord(c.flags, c.viewGiven);
        ui::transcript::clear();
        EXPECT_EQ(hole(u"cancel", record), 2);
        for (const auto& [id, state] : c.expected) EXPECT_EQ(button(id), state) << id << " flags " << c.flags;
        for (int id : {1005, 1152}) EXPECT_EQ(button(id).find("hidden") != std::string::npos, true) << id;
        EXPECT_EQ(madeCurrent(), c.current);
        EXPECT_EQ(record.mark, 12);
        EXPECT_EQ(record.Surftab, -7);
    }
    // A current cut whose name cannot be read ends the dialog with -1.
    view(1, 0, u"");
    HoleCreationData record = holeRecord(3);
    EXPECT_EQ(hole(u"", record), -1);
}

// The mark: a free number of a gap walked forwards and back, checked against the gap, and a typed mark
// checked for a positive number; Enter checks the edit and never closes the dialog. No gap gives the
// typed mark.
TEST_F(HoleDialog, MarkFromAGapOrTyped)
{
    gaps({5, 7, 10, 12, 20, 20});
    HoleCreationData record = holeRecord(3);
    ui::transcript::clear();
    // Each view settings pick shows the dialog again, and the UI log the gap buttons as they then are.
    EXPECT_EQ(hole(u"expect 143 { snapshot hole_gap; click 1013; click 1001; click 1001; type 1020 \"21\"; "
                   u"key 1020 enter; type 1020 \"20\"; key 1020 enter; click 1115 }\n"
                   u"expect 143 { click 1002; click 1115 }\nexpect 143 { click 1002; click 1115 }\n"
                   u"expect 143 { click 1001; type 1020 \"12\"; key 1020 enter; type 1020 \"13\"; key 1020 enter; "
                   u"type 1020 \"11\"; key 1020 enter; snapshot hole_marks; ok }",
                   record),
              1);
    EXPECT_EQ(record.mark, 11);
    EXPECT_EQ(boxes(), (std::vector<std::u16string>{u"gap 20 - 20", u"gap 10 - 12"}));
    const std::pair<const char*, const char*> gapButtons[] = {
        {"disabled", "disabled"},  // the typed mark at first
        {"disabled", "enabled"},   // the last gap
        {"enabled", "enabled"},    // between others
        {"enabled", "disabled"},   // the first gap
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(button(1001, i), gapButtons[i].first) << i;
        EXPECT_EQ(button(1002, i), gapButtons[i].second) << i;
    }
    EXPECT_EQ(button(1013, 3), "(o)");

    win::msgBoxClear();
    HoleCreationData typed = holeRecord(3);
    EXPECT_EQ(hole(u"type 1017 \"0\"; key 1017 enter; type 1017 \"42\"; key 1017 enter; ok", typed), 1);
    EXPECT_EQ(boxes(), std::vector<std::u16string>{u"positive"});
    EXPECT_EQ(typed.mark, 42);
    // One box per refusal, none once the dialog has ended.
    for (const char16_t* script : {u"type 1017 \"0\"; key 1017 enter; cancel", u"type 1017 \"0\"; key 1017 enter; ok"}) {
        SCOPED_TRACE(win::utf16ToUtf8(script));
        win::msgBoxClear();
        HoleCreationData refused = holeRecord(3);
        hole(script, refused);
        EXPECT_EQ(boxes(), std::vector<std::u16string>{u"positive"});
    }

    gaps({});
    HoleCreationData noGap = holeRecord(3);
    EXPECT_EQ(hole(u"ok", noGap), 1);
    EXPECT_EQ(noGap.mark, 12);
    for (const char* name : {"hole_gap.png", "hole_marks.png"})
        EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / name)) << name;
}

// The stored state: values outside their lists and a division count below 2 give the defaults; the
// division count keeps its old value below 2; the closing buttons write the state (the cover in storage
// units) and fill the record, Cancel after a cover pick writes and fills nothing; the hidden label.
TEST_F(HoleDialog, StateCoverAndDivisions)
{
    auto store = [](std::initializer_list<std::pair<const char16_t*, uint32_t>> values) {
        TzRegistry registry(0, u"PvReoReg.dll");
        ASSERT_TRUE(registry.openTzKey(u"PvReoEdit", u"CHoleDlg"));
        for (const auto& [name, value] : values) registry.SetTzDword(name, &value);
        registry.CloseTzKey();
    };
    store({{u"Seperator", 8}, {u"Separation", 0xFFFFFFFFu}, {u"Surftab", 1}, {u"ChangeLength", 1}});
    HoleCreationData record = holeRecord(3);
    EXPECT_EQ(hole(u"ok", record), 1);
    EXPECT_EQ(record.separator, 0);
    EXPECT_EQ(record.numberingStyle, 0);
    EXPECT_EQ(record.Surftab, 6);
    EXPECT_EQ(record.changeLength, 1);

    store({{u"Seperator", 0}, {u"Separation", 1}, {u"Surftab", 4}});
    HoleCreationData divisions = holeRecord(3);
    ui::transcript::clear();
    EXPECT_EQ(hole(u"type 1269 \"1\"; key 1269 enter; type 1068 \"30\"; key 1068 enter; click 1116", divisions), 33);
    EXPECT_EQ(divisions.Surftab, 4);
    EXPECT_DOUBLE_EQ(divisions.cover, 30);
    EXPECT_EQ(divisions.numberingStyle, 1);
    // Text 5155 empty, typed mark 12, separator "." and style 1.
    bool label = false;
    for (const std::string& line : ui::transcript::lines()) label |= line.find("button 1005 \"12.a\"") != std::string::npos;
    EXPECT_TRUE(label);
    HoleCreationData two = holeRecord(3);
    EXPECT_EQ(hole(u"type 1269 \"2\"; key 1269 enter; click 1113", two), 31);
    EXPECT_EQ(two.Surftab, 2);
    uint32_t value = 0;
    EXPECT_TRUE(readDword(u"CHoleDlg", u"Surftab", value));
    EXPECT_EQ(value, 2u);
    EXPECT_TRUE(readDword(u"CHoleDlg", u"Separation", value));
    EXPECT_EQ(value, 1u);
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        ASSERT_TRUE(registry.openTzKey(u"PvReoEdit", u"CHoleDlg"));
        double cover = 0;
        EXPECT_TRUE(ReadExactBin(registry, u"Cover", &cover, 8));
        EXPECT_DOUBLE_EQ(cover, 0.03);
        registry.CloseTzKey();
    }

    // The cover pick, then Cancel: nothing written, the record untouched; the next dialog shows the stored
    // cover again.
    answers({55.0});
    HoleCreationData picked = holeRecord(3);
    EXPECT_EQ(hole(u"expect 143 { click 1067 }\nexpect 143 { snapshot hole_picked; cancel }", picked), 2);
    EXPECT_EQ(picked.cover, -7);
    EXPECT_EQ(picked.mark, 12);
    EXPECT_EQ(occurrences(ovhost::output(), u"new?"), 1u);
    HoleCreationData again = holeRecord(3);
    EXPECT_EQ(hole(u"ok", again), 1);
    EXPECT_DOUBLE_EQ(again.cover, 30);

    // The view settings sheet between two showings.
    HoleCreationData views = holeRecord(3);
    EXPECT_EQ(hole(u"expect 143 { click 1115 }\nexpect 143 { click 1114 }", views), 32);
    char line[200] = {};
    auto log = GetProcAs<int (*)(int, char*, int)>(GetModuleHandleW(u"PvReoSetView.dll"), "SetView_Log");
    bool shown = false;
    for (int i = 0, n = log(0, line, 200); i < n; ++i) {
        log(i, line, 200);
        shown |= std::string(line) == "SETVIEW SetView -1";
    }
    EXPECT_TRUE(shown);
}

}  // namespace

namespace {

// ---------------------------------------------------------------- the options of a mark unification

class UnificationOptions : public HoleDialog {
protected:
    static int32_t options(const std::u16string& script, ItemUnificationData& record)
    {
        return run(script, [&] { return fn<int32_t (*)(void*)>("ItemUnificationDlg")(&record); });
    }
    static ItemUnificationData optionsRecord()
    {
        ItemUnificationData record;
        record.parent = parent;
        record.scope = record.lengthMode = -7;
        record.length1 = record.length2 = record.diameter = -7;
        record.diameterOff = 7;
        return record;
    }
    static double storedLength(const char16_t* name)
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        double value = -1;
        if (!registry.openTzKey(u"PvReoEdit", u"CItemUnificationDlg")) return -2;
        if (!ReadExactBin(registry, name, &value, 8)) value = -3;
        registry.CloseTzKey();
        return value;
    }
};

// The enable rules: scope 0 disables the element button and scope 1 enables it at once; CH1 disables CH2
// and keeps its state (length mode 2 whatever CH2 holds); CH3 disables the diameter and keeps the
// caller's. OK writes the record and the state (lengths in storage units), Cancel and the element pick
// nothing; Enter reformats and never closes.
TEST_F(UnificationOptions, RulesRecordAndState)
{
    EXPECT_EQ(fn<int32_t (*)(void*)>("ItemUnificationDlg")(nullptr), -1);
    ItemUnificationData cancelled = optionsRecord();
    ui::transcript::clear();
    EXPECT_EQ(options(u"snapshot unification_options; type 1160 \"250\"; cancel", cancelled), 2);
    EXPECT_EQ(button(1159), "disabled");
    EXPECT_EQ(cancelled.scope, -7);
    EXPECT_EQ(storedLength(u"Length1"), -3);  // not written

    ItemUnificationData record = optionsRecord();
    ui::transcript::clear();
    EXPECT_EQ(options(u"expect 150 { click 1060; click 1159 }\n"
                      u"expect 150 { click 1163; click 1162; type 1160 \"250\"; key 1160 enter; type 1161 \"12.5\"; "
                      u"key 1161 enter; click 1164; ok }",
                      record),
              1);
    EXPECT_EQ(button(1159, 1), "enabled");
    EXPECT_EQ(button(1060, 1), "(o)");
    EXPECT_EQ(record.scope, 1);
    EXPECT_EQ(record.lengthMode, 2);
    EXPECT_EQ(record.diameterOff, 1);
    EXPECT_EQ(record.diameter, -7);
    EXPECT_DOUBLE_EQ(record.length1, 250);
    EXPECT_DOUBLE_EQ(record.length2, 12.5);
    EXPECT_DOUBLE_EQ(storedLength(u"Length1"), 0.25);
    EXPECT_DOUBLE_EQ(storedLength(u"Length2"), 0.0125);
    uint32_t value = 9;
    EXPECT_TRUE(readDword(u"CItemUnificationDlg", u"CH2", value));
    EXPECT_EQ(value, 1u);

    // The next opening: the stored state; CH2 disabled under CH1 but still set, the diameter edit off.
    ItemUnificationData again = optionsRecord();
    ui::transcript::clear();
    EXPECT_EQ(options(u"click 1162; click 1164; type 1165 \"16\"; ok", again), 1);
    EXPECT_EQ(button(1163), "disabled");
    EXPECT_EQ(again.lengthMode, 1);
    EXPECT_EQ(again.diameterOff, 0);
    EXPECT_DOUBLE_EQ(again.diameter, 16);
    EXPECT_DOUBLE_EQ(again.length1, 250);
    EXPECT_DOUBLE_EQ(storedLength(u"Diameter"), 0.016);
    EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / "unification_options.png"));
}

}  // namespace
