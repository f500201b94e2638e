// The bar properties sheet (BarEdit) and the bar scheme editor (SumBarEdit) of PvReoEdit.dll from bin, driven
// by the scripted user over the real base plug-in with the host in the test's process (the drawing in
// millimetres, its distance picks), this folder's edit plug-in (its callbacks log what they are asked), the bar dialog tests' bar plug-in (gaps of the numbering, the picked bar), the real
// settings dialog library, PvReoCommon.dll over a steel table and the real registry library. Pictures of
// the dialogs are left in build/tests/edit-ui.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BarEditParams.h"
#include "ProcAddress.h"
#include "TzRegistry.h"
#include "edit_ui_host.h"
#include "edit_ui_support.h"
#include "ui/script.h"
#include "ui/user.h"
#include "win/env.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/registry.h"
#include "win/text.h"
#include "win/timer.h"

namespace fs = std::filesystem;

namespace {

// The host in the test's process with the real base plug-in: the current drawing's settings and input.
const auto* const g_host = ::testing::AddGlobalTestEnvironment(new editui::BaseHost);

}  // namespace

namespace {

using editui::boxes;
using editui::loadBy;
using editui::put;

class BarSheet : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = fs::temp_directory_path() / ("bar_sheet_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        std::ofstream(dir / "CSNTMSDS.DAT", std::ios::binary) << "B500B | B | 500 | 8,10,12,16\n10 505 | V | 490 | 6,8,10,14\n";
        win::registrySetPath((dir / "registry.db").string());
        SetEnvironmentVariableW(u"TZRCUDAT", win::utf8ToUtf16(dir.string()).c_str());
        SetEnvironmentVariableW(u"TZRCDAT", win::utf8ToUtf16(dir.string()).c_str());
        const std::string bin = ORVA_BIN_DIR;
        for (const std::string& path :
             {std::string(CATALOGUE_TEST_MODS) + "/odbc/PvReoODBC.dll",
              bin + "/PvReoReg.dll", bin + "/PvReoCommon.dll", bin + "/PvReoEdit.tzr",
              std::string(BAR_UI_MODS) + "/plugin/PvReoBar.orx", std::string(EDIT_UI_MODS) + "/PvReoEdit.orx",
              bin + "/PvReoBar.dll", bin + "/PvReoConcrete.dll"})
            ASSERT_NE(loadBy(path), nullptr) << path << ": " << win::moduleLoadError();
        auto set = GetProcAs<void (*)(int32_t, int32_t, const char16_t*)>(GetModuleHandleW(u"PvReoODBC.dll"),
                                                                          "OdbcDouble_SetText");
        for (const auto& [id, text] : std::vector<std::pair<int32_t, const char16_t*>>{
                 {5120, u"positive"}, {5130, u"gap %s"}, {6013, u"default layer"}, {6018, u"Bar"}, {5143, u"mandrel?"}})
            set(13, id, text);
        library = loadBy(bin + "/PvReoEdit.dll");
        ASSERT_NE(library, nullptr) << win::moduleLoadError();
        plugin = GetModuleHandleW(u"PvReoEdit.orx");
        bar = GetModuleHandleW(u"PvReoBar.orx");
        parent = CreateWindowExW(0, u"Static", u"host", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
        fs::create_directories(PICTURE_DIR);
        ::setenv("ORVA_UI_SNAPSHOTS", PICTURE_DIR, 1);
        editui::setDrawing(0);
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
        answers(1);
        gaps({});
        pickedBar(u"", 0);
        log();
        TzRegistry(0, u"PvReoReg.dll").deleteTzKey(u"PvReoEdit", u"CBarPage_1");
    }
    static void answers(uint8_t valid, uint8_t change = 1, uint8_t update = 1, uint8_t reference = 1, double shift = 0)
    {
        GetProcAs<void (*)(uint8_t, uint8_t, uint8_t, uint8_t, double)>(plugin, "EditPlugin_SetAnswers")(
            valid, change, update, reference, shift);
    }
    static void gaps(const std::vector<int32_t>& bounds)
    {
        GetProcAs<void (*)(const int32_t*, int32_t)>(bar, "BarUi_SetGaps")(bounds.data(), int32_t(bounds.size() / 2));
    }
    static void pickedBar(const char16_t* steel, double diameter)
    {
        GetProcAs<void (*)(const char16_t*, double)>(bar, "ViewCb_SetPickedBar")(steel, diameter);
    }
    // What the edit plug-in was asked since the last call.
    static std::string log()
    {
        char text[4096] = {};
        GetProcAs<int32_t (*)(char*, int32_t)>(plugin, "EditPlugin_Log")(text, sizeof text);
        return text;
    }
    static BarEditParams record()
    {
        BarEditParams r;
        r.parentWindow = parent;
        r.itemNumber = 5;
        r.barDiameter = 10;
        put(r.steelGrade, u"B500B");
        put(r.concreteClass, u"C25/30");
        r.definitionKind = 0;
        put(r.definitionName, u"P1", 100);
        r.faceDimensions = 0;
        r.mandrelDiameter = 40;
        r.colorIndex = 3;
        r.linetypeScale = 1.5;
        put(r.linetype, u"DASHED", 100);
        r.canEditLengths = r.canEditBends = r.canEditRowDistances = 1;
        r.baseCoefficientKnown = 1;
        r.baseCoefficient = 1.0;
        r.objectId = OdDbObjectId(reinterpret_cast<OdDbStub*>(7));
        return r;
    }
    template <class Fn>
    static Fn fn(const char* name)
    {
        return GetProcAs<Fn>(library, name);
    }
    static int32_t run(const char* entry, const std::u16string& script, BarEditParams& r, size_t refused = 0)
    {
        return editui::runScript(script, [&] { return fn<int32_t (*)(BarEditParams*)>(entry)(&r); }, refused);
    }
    static int32_t sheet(const std::u16string& script, BarEditParams& r, size_t refused = 0)
    {
        return run("BarEdit", script, r, refused);
    }
    // The main page's stored state.
    static bool stored(const char16_t* name, uint32_t& value) { return editui::readDword(u"CBarPage_1", name, value); }
    static void store(const char16_t* name, uint32_t value) { editui::writeDword(u"CBarPage_1", name, value); }

    static inline fs::path dir;
    static inline HMODULE library = nullptr, plugin = nullptr, bar = nullptr;
    static inline HWND parent = nullptr;
};

// ---------------------------------------------------------------- the sheet's codes and pages

// How the sheet ends: Cancel 2, the accept buttons 36 and 37 once the edit plug-in accepts the mark (asked
// with 0 or 1), a refused mark keeps the sheet open with the values already written, and a sheet ended
// with 1 answers -1. The item manager's edit shows the main page alone, 1008 and the cover check disabled.
TEST_F(BarSheet, EndsAndAcceptButtons)
{
    BarEditParams r = record();
    EXPECT_EQ(sheet(u"snapshot bar_sheet_main; tab 1; snapshot bar_sheet_drawing; cancel", r), 2);
    EXPECT_EQ(log(), "");
    EXPECT_EQ(sheet(u"click 1008", r), 36);
    EXPECT_EQ(log(), "ValidItemNumber 5 0;");
    EXPECT_EQ(sheet(u"click 1009", r), 37);
    EXPECT_EQ(log(), "ValidItemNumber 5 1;");

    answers(0);
    r = record();
    EXPECT_EQ(sheet(u"type 1030 \"P2\"; click 1009; cancel", r), 2);
    EXPECT_EQ(log(), "ValidItemNumber 5 1;");
    EXPECT_EQ(std::u16string(r.definitionName), u"P2");

    BarEditParams manager = record();
    manager.fromItemManager = 1;
    // The second tab is not there, and the two controls refuse the clicks.
    EXPECT_EQ(sheet(u"snapshot bar_sheet_item_manager; click 1008; click 1026; tab 1; cancel", manager, 3), 2);
    EXPECT_EQ(sheet(u"expect 129 { click 1009 }", manager), 2);  // refused mark, then no actions left

    // Enter on a control that is no edit presses the default button, the first accept button that is
    // enabled: what was typed is applied, never dropped by an end of -1.
    answers(1);
    log();
    BarEditParams entered = record();
    EXPECT_EQ(sheet(u"select 1039 \"10 505\"; select 1021 \"14.0\"; key 1012 enter", entered), 36);
    EXPECT_EQ(entered.barDiameter, 14);
    EXPECT_EQ(log(), "ValidItemNumber 5 0;");
    BarEditParams managed = record();
    managed.fromItemManager = 1;
    EXPECT_EQ(sheet(u"select 1039 \"10 505\"; select 1021 \"14.0\"; key 1012 enter", managed), 37);
    EXPECT_EQ(managed.barDiameter, 14);
    BarEditParams ended = record();
    EXPECT_EQ(sheet(u"click 1012; ok", ended), 36);
}

// Each pick code runs its step with the sheet closed and shows the same sheet again with its state: the
// segment editor of the edit plug-in, the row distances around the bar plug-in's edit, the linetype (a
// name of 32 characters or more is left alone), a bar without bends opening no dialog.
TEST_F(BarSheet, PickStepsReopenTheSheet)
{
    BarEditParams r = record();
    EXPECT_EQ(sheet(u"expect 129 { type 1030 \"P9\"; click 1033 }\nexpect 129 { click 1035 }\n"
                    u"expect 129 { tab 1; click 1051 }\nexpect 129 { snapshot bar_sheet_reopened; click 1009 }",
                    r),
              37);
    EXPECT_EQ(log(), "EditBarSegments 7;ValidItemNumber 5 1;");
    EXPECT_EQ(std::u16string(r.definitionName), u"P9");
    EXPECT_EQ(std::u16string(r.linetype), u"DASHED");

    BarEditParams longName = record();
    put(longName.linetype, std::u16string(32, u'L'), 100);
    EXPECT_EQ(sheet(u"expect 129 { tab 1; click 1051 }\nexpect 129 { cancel }", longName), 2);
    EXPECT_EQ(std::u16string(longName.linetype), std::u16string(32, u'L'));

    BarEditParams rows = record();
    EXPECT_EQ(sheet(u"expect 129 { click 1036 }\nexpect 129 { cancel }", rows), 2);
    const std::string distances = log();
    EXPECT_EQ(distances.rfind("PrepareForDistEdit;", 0), 0u) << distances;
    EXPECT_NE(distances.find("CleanAfterDistEdit;"), std::string::npos) << distances;
}

// The drawing page: the linetype scale 0 becomes 1.00 on Enter without closing the sheet; an empty layer
// shows and is written as the default layer text; the colour, linetype and scale reach the record only
// through an accept button.
TEST_F(BarSheet, DrawingPage)
{
    BarEditParams r = record();
    EXPECT_EQ(sheet(u"tab 1; type 1053 \"0\"; key 1053 enter; snapshot bar_sheet_scale; click 1009", r), 37);
    EXPECT_EQ(r.linetypeScale, 1.0);
    EXPECT_EQ(std::u16string(r.layer), u"default layer");
    EXPECT_EQ(r.colorIndex, 3);

    BarEditParams kept = record();
    EXPECT_EQ(sheet(u"tab 1; type 1053 \"2.5\"; key 1053 tab; cancel", kept), 2);
    EXPECT_EQ(kept.linetypeScale, 1.5);
    EXPECT_EQ(std::u16string(kept.layer), u"");

    // The drawing settings buttons (shown for a cut kind other than 0 to 2) run the settings library's bar
    // drawing sheet (template 135 of its own) and the sheet comes back.
    BarEditParams settings = record();
    settings.cutKind = 3;
    EXPECT_EQ(sheet(u"expect 129 { tab 1; click 1184 }\nexpect 135 { cancel }\nexpect 129 { tab 1; click 1185 }\n"
                    u"expect 135 { cancel }\nexpect 129 { cancel }",
                    settings),
              2);
}

// The main page's values as the record gets them.
TEST_F(BarSheet, MainPageWritesTheRecord)
{
    struct Case {
        const char* what;
        const char16_t* script;
        double coefficient;
        uint8_t mixed;
    } cases[] = {
        {"0 kept", u"type 1265 \"0\"; click 1009", 1.0, 1},
        {"1.250", u"type 1265 \"1.250\"; click 1009", 1.25, 0},
        {"emptied", u"type 1265 \"\"; click 1009", 1.0, 1},
    };
    for (const Case& c : cases) {
        BarEditParams r = record();
        r.baseCoefficientMixed = 1;
        EXPECT_EQ(sheet(c.script, r), 37) << c.what;
        EXPECT_EQ(r.baseCoefficient, c.coefficient) << c.what;
        EXPECT_EQ(r.baseCoefficientMixed, c.mixed) << c.what;
    }
    // "-1" cannot be typed into a number field of kind 2: the minus is dropped.
    BarEditParams negative = record();
    EXPECT_EQ(sheet(u"type 1265 \"-1\"; click 1009", negative), 37);
    EXPECT_EQ(negative.baseCoefficient, 1.0);

    BarEditParams r = record();
    EXPECT_EQ(sheet(u"select 1039 \"10 505\"; select 1021 \"14.0\"; type 1030 \"Q\"; check 1026 1; click 1044; click 1009", r), 37);
    EXPECT_EQ(std::u16string(r.steelGrade), u"10 505");
    EXPECT_EQ(r.barDiameter, 14);
    EXPECT_EQ(r.keepRowSpacing, 0);
    EXPECT_EQ(r.keepCover, 1);
    EXPECT_EQ(r.faceDimensions, 1);
    EXPECT_EQ(std::u16string(r.definitionName), u"Q");
    uint32_t cover = 0;
    EXPECT_TRUE(stored(u"Cover", cover));
    EXPECT_EQ(cover, 1u);

    // A segment step chosen in 1042 becomes the third step as well (display units, millimetres here).
    BarEditParams rounded = record();
    EXPECT_EQ(sheet(u"select 1042 \"5.0000\"; click 1009", rounded), 37);
    EXPECT_EQ(rounded.rounding2, 5);
    EXPECT_EQ(rounded.rounding3, 5);
}

// The mark choice: a mixed mark disables every mark control and keeps -1; without a free range only a new
// mark can be given; a free range gives its number, checked against the range.
TEST_F(BarSheet, MarkChoice)
{
    BarEditParams mixed = record();
    mixed.itemNumber = -1;
    EXPECT_EQ(sheet(u"click 1013; click 1014; click 1009", mixed, 2), 37);
    EXPECT_EQ(mixed.itemNumber, -1);

    BarEditParams typed = record();
    EXPECT_EQ(sheet(u"click 1013; click 1014; type 1017 \"7\"; key 1017 enter; click 1009", typed, 1), 37);
    EXPECT_EQ(typed.itemNumber, 7);

    gaps({3, 4, 9, 9});
    BarEditParams ranged = record();
    EXPECT_EQ(sheet(u"click 1013; answer ok; type 1020 \"8\"; key 1020 enter; type 1020 \"4\"; click 1009", ranged), 37);
    EXPECT_EQ(ranged.itemNumber, 4);
    EXPECT_EQ(boxes(), std::vector<std::u16string>({u"gap 3 - 4"}));
}

// The bends follow the diameter while the mandrel check is on: 10 to 12 multiplies each by 1.2; with the
// check off they stay. A mandrel of 0 is refused and keeps the focus; an emptied mandrel keeps the
// record's. The check's state is stored only by an accept button.
TEST_F(BarSheet, BendsAndMandrel)
{
    struct Case {
        const char* what;
        const char16_t* script;
        double bends[2];
        double mandrel;
    } cases[] = {
        {"scaled", u"check 1023 1; select 1021 \"12.0\"; click 1009", {48, 60}, 40},
        {"not scaled", u"select 1021 \"12.0\"; click 1009", {40, 50}, 40},
        {"scaled, off, scaled again", u"check 1023 1; select 1021 \"12.0\"; check 1023 0; select 1021 \"16.0\"; "
                                      u"check 1023 1; select 1021 \"8.0\"; click 1009", {32, 40}, 40},
        {"one value for all", u"check 1023 1; type 1025 \"30\"; key 1025 enter; click 1009", {30, 30}, 30},
        {"0 refused, then emptied", u"check 1023 1; answer ok; type 1025 \"0\"; key 1025 enter; type 1025 \"\"; click 1009",
         {40, 50}, 40},
    };
    for (const Case& c : cases) {
        TzRegistry(0, u"PvReoReg.dll").deleteTzKey(u"PvReoEdit", u"CBarPage_1");
        double bends[2] = {40, 50};
        BarEditParams r = record();
        r.bendDiameters = bends;
        r.bendDiameterCount = 2;
        EXPECT_EQ(sheet(c.script, r), 37) << c.what;
        EXPECT_DOUBLE_EQ(bends[0], c.bends[0]) << c.what;
        EXPECT_DOUBLE_EQ(bends[1], c.bends[1]) << c.what;
        EXPECT_EQ(r.mandrelDiameter, c.mandrel) << c.what;
    }
    EXPECT_EQ(boxes(), std::vector<std::u16string>({u"positive"}));
    uint32_t check = 0;  // the last case's
    EXPECT_TRUE(stored(u"CurveDiameterCH", check));
    EXPECT_EQ(check, 1u);

    TzRegistry(0, u"PvReoReg.dll").deleteTzKey(u"PvReoEdit", u"CBarPage_1");
    BarEditParams cancelled = record();
    EXPECT_EQ(sheet(u"check 1023 1; cancel", cancelled), 2);
    EXPECT_FALSE(stored(u"CurveDiameterCH", check));
}

// Several marks take the anchorage of the bar dialog library's dialog on a cleared one, both angles -1.
TEST_F(BarSheet, AnchorageOfSeveralMarks)
{
    BarEditParams r = record();
    r.itemNumber = -1;
    r.anchor.anchorChoice = 2;
    r.anchor.startAnchorAngle = 1.5;
    EXPECT_EQ(sheet(u"expect 129 { click 1034 }\nexpect 136 { ok }\nexpect 129 { cancel }", r), 2);
    EXPECT_TRUE(r.anchor.anchorFlagC);
    EXPECT_EQ(r.anchor.startAnchorAngle, -1.0);
    EXPECT_EQ(r.anchor.endAnchorAngle, -1.0);
}

// A picked bar brings its diameter, and its own steel when the chosen class lacks that diameter; or its
// steel alone.
TEST_F(BarSheet, DiameterFromABar)
{
    pickedBar(u"10 505", 14);
    BarEditParams r = record();
    EXPECT_EQ(sheet(u"expect 129 { click 1107 }\nexpect 129 { click 1009 }", r), 37);
    EXPECT_EQ(r.barDiameter, 14);
    EXPECT_EQ(std::u16string(r.steelGrade), u"10 505");
    EXPECT_EQ(r.keepRowSpacing, 0);

    // The steel alone from a picked bar: the sheet comes back with that class, the diameter kept.
    BarEditParams steel = record();
    EXPECT_EQ(sheet(u"expect 129 { click 1038 }\nexpect 129 { click 1009 }", steel), 37);
    EXPECT_EQ(std::u16string(steel.steelGrade), u"10 505");
    EXPECT_EQ(steel.barDiameter, 10);
}

// ---------------------------------------------------------------- the scheme editor

class SchemeEditor : public BarSheet {
protected:
    void SetUp() override
    {
        BarSheet::SetUp();
        win::clockSetManual(true);
        scheme = record();
        // Three segments: 1000 at 0 degrees, 500 at 90, 800 at 0.
        const double rows[] = {1000, 0, 1000, 0, 500, 90, 0, 500, 800, 0, 800, 0};
        GetProcAs<void (*)(const double*, int32_t, BarEditParams*)>(plugin, "EditPlugin_SetSegments")(rows, 3, &scheme);
    }
    void TearDown() override { win::clockSetManual(false); }
    int32_t edit(const std::u16string& script, size_t refused = 0) { return run("SumBarEdit", script, scheme, refused); }
    // The controls the scripted user found disabled, in order.
    static std::vector<std::string> refusedControls()
    {
        std::vector<std::string> out;
        for (const std::string& line : ui::script::log())
            if (const size_t at = line.find("error: control "); at != std::string::npos && line.find("disabled") != std::string::npos)
                out.push_back(line.substr(at + 15, line.find(' ', at + 15) - at - 15));
        return out;
    }
    // Opens the cell of a row that is selected already and types into it.
    static std::u16string cell(int row, int column, const std::u16string& text, const char16_t* key = u"enter")
    {
        const std::u16string at = win::utf8ToUtf16(std::to_string(row) + " " + std::to_string(column));
        return u"cell 1259 " + at + u"; cell 1259 " + at + u"; wait 500; type focus \"" + text + u"\"; key focus " + key +
               u"; ";
    }
    static std::vector<std::string> changes(const std::string& text)
    {
        std::vector<std::string> out;
        size_t start = 0;
        for (size_t end; (end = text.find(';', start)) != std::string::npos; start = end + 1)
            if (text.compare(start, 9, "ChangeSeg") == 0) out.push_back(text.substr(start, end - start));
        return out;
    }
    BarEditParams scheme;
};

// Lengths typed in two rows go in one Apply, the second with not-first set and the first row as previous;
// a length and an angle of one row, the angle with the new length as old; 1e-5 is no change.
TEST_F(SchemeEditor, SegmentEditsInOneApply)
{
    const std::u16string pick = u"expect 164 { click 1260 }\nexpect 164 { ";
    EXPECT_EQ(edit(pick + cell(0, 1, u"1200") + u"cell 1259 2 0; " + cell(2, 1, u"900") +
                   u"snapshot scheme_edits; click 1255; cancel }"),
              2);
    EXPECT_EQ(changes(log()), (std::vector<std::string>{"ChangeSeg 0 1200 0 1000 0 0 -1", "ChangeSeg 2 900 0 800 0 1 0"}));

    SetUp();
    EXPECT_EQ(edit(pick + cell(1, 1, u"600") + cell(1, 2, u"-45") + u"click 1255; cancel }"), 2);
    EXPECT_EQ(changes(log()), (std::vector<std::string>{"ChangeSeg 1 600 0 500 0 0 -1", "ChangeSeg 1 0 -45 600 1 0 -1"}));

    SetUp();
    EXPECT_EQ(edit(pick + cell(0, 1, u"1000.00001") + u"click 1255; cancel }"), 2);
    EXPECT_TRUE(changes(log()).empty());
}

// The cells open only after a reference pick; Esc and an emptied cell change nothing; a click on another
// row stores the open cell first; the first click on a row and clicks right of the columns open nothing.
TEST_F(SchemeEditor, CellEditing)
{
    EXPECT_EQ(edit(u"cell 1259 0 1; cancel", 1), 2);
    EXPECT_EQ(refusedControls(), std::vector<std::string>{"1259"});
    const std::u16string pick = u"expect 164 { click 1260 }\nexpect 164 { ";
    EXPECT_EQ(edit(pick + cell(0, 1, u"7", u"esc") + cell(0, 1, u"", u"enter") + u"click 1255; cancel }"), 2);
    EXPECT_TRUE(changes(log()).empty());
    EXPECT_EQ(edit(pick + u"cell 1259 0 1; cell 1259 0 1; wait 500; type focus \"1111\"; cell 1259 1 0; click 1255; cancel }"), 2);
    EXPECT_EQ(changes(log()), (std::vector<std::string>{"ChangeSeg 0 1111 0 1000 0 0 -1"}));

    // One click on a row not selected only selects it; a click right of the fifth column (400 pixels) does
    // nothing at all, so row 0 stays selected and its next click opens the cell.
    SetUp();
    EXPECT_EQ(edit(pick + u"cell 1259 1 1; wait 500; type focus \"7\"; click 1255; cancel }"), 2);
    EXPECT_TRUE(changes(log()).empty());
    EXPECT_EQ(edit(pick + u"click 1259 405 44; cell 1259 0 1; wait 500; type focus \"1234\"; key focus enter; "
                          u"click 1255; cancel }"),
              2);
    EXPECT_EQ(changes(log()), (std::vector<std::string>{"ChangeSeg 0 1234 0 1000 0 0 -1"}));
}

// The angles a new reference point gives are no edits; an angle typed before the pick still is.
TEST_F(SchemeEditor, ReferencePickRebasesTheAngles)
{
    answers(1, 1, 1, 1, 10);
    EXPECT_EQ(edit(u"expect 164 { click 1260 }\nexpect 164 { click 1255; click 1260 }\nexpect 164 { click 1255; cancel }"), 2);
    EXPECT_TRUE(changes(log()).empty());
    SetUp();
    answers(1, 1, 1, 1, 10);
    EXPECT_EQ(edit(u"expect 164 { click 1260 }\nexpect 164 { " + cell(1, 2, u"45") +
                   u"click 1260 }\nexpect 164 { click 1255; cancel }"),
              2);
    // Row 1 showed 100 after the pick (90 + 10); its baseline moved by the 55 the pick made of the typed 45.
    const std::vector<std::string> sent = changes(log());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].rfind("ChangeSeg 1 0 ", 0), 0u) << sent[0];
}

// A pending segment edit disables the bar data until Apply, which brings back also the controls the
// record's permissions disabled (until the next opening); a pending property edit disables the list.
TEST_F(SchemeEditor, PendingStatesExcludeEachOther)
{
    scheme.canEditBends = 0;
    const std::u16string pick = u"expect 164 { click 1260 }\nexpect 164 { ";
    EXPECT_EQ(edit(pick + cell(0, 1, u"1200") + u"select 1021 1; click 1255; click 1035 }\nexpect 164 { click 1035; cancel }", 2),
              2);
    EXPECT_EQ(refusedControls(), (std::vector<std::string>{"1021", "1035"}));
    EXPECT_EQ(changes(log()).size(), 1u);

    SetUp();
    EXPECT_EQ(edit(pick + u"select 1042 1; cell 1259 0 1; click 1260; click 1255; snapshot scheme_applied; cancel }", 2), 2);
    EXPECT_EQ(refusedControls(), (std::vector<std::string>{"1259", "1260"}));
    const std::string applied = log();
    EXPECT_NE(applied.find("UpdateParams"), std::string::npos) << applied;
}

// Row distance ends the call with -1; OK applies and asks the edit plug-in for the mark; a vertex step of a
// bar whose bends come without values ends the call with its code; differing bends leave the mandrel empty
// and OK then keeps the record's mandrel.
// Enter on the segment list while a cell is open presses OK, the default button: the cell's length is
// applied before the editor ends with 37.
TEST_F(SchemeEditor, EnterOnTheListAppliesTheOpenCell)
{
    const std::u16string pick = u"expect 164 { click 1260 }\nexpect 164 { ";
    EXPECT_EQ(edit(pick + u"cell 1259 0 1; cell 1259 0 1; wait 500; type focus \"1200\"; key 1259 enter }"), 37);
    EXPECT_EQ(changes(log()), (std::vector<std::string>{"ChangeSeg 0 1200 0 1000 0 0 -1"}));
}

TEST_F(SchemeEditor, EndsAndSteps)
{
    EXPECT_EQ(edit(u"click 1036"), -1);
    EXPECT_EQ(edit(u"snapshot scheme_editor; click 1256"), 37);
    EXPECT_NE(log().find("ValidItemNumber 5 0"), std::string::npos);

    scheme.bendDiameterCount = 2;
    EXPECT_EQ(edit(u"click 1035"), 102);

    double bends[2] = {40, 50};
    scheme.bendDiameters = bends;
    scheme.mandrelDiameter = 45;
    store(u"CurveDiameterCH", 1);
    EXPECT_EQ(edit(u"click 1256"), 37);
    EXPECT_EQ(scheme.mandrelDiameter, 45);
    EXPECT_EQ(scheme.mandrelForAllBends, 1);
    EXPECT_TRUE(boxes().empty());
    // The scheme editor reads the page's state, never writes it.
    uint32_t check = 0;
    EXPECT_TRUE(stored(u"CurveDiameterCH", check));
}

// Sharp bends (radius 0) come as minus the bar diameter: neither the sheet nor the scheme editor shows that
// as the common bending diameter, so OK keeps the record's mandrel.
TEST_F(SchemeEditor, SharpBendsShowNoMandrel)
{
    store(u"CurveDiameterCH", 1);
    double bends[2] = {-10, -10};
    BarEditParams r = record();
    r.bendDiameters = bends;
    r.bendDiameterCount = 2;
    EXPECT_EQ(sheet(u"click 1009", r), 37);
    EXPECT_EQ(r.mandrelDiameter, 40);
    scheme.bendDiameters = bends;
    scheme.bendDiameterCount = 2;
    scheme.mandrelDiameter = 45;
    EXPECT_EQ(edit(u"click 1256"), 37);
    EXPECT_EQ(scheme.mandrelDiameter, 45);
    EXPECT_DOUBLE_EQ(bends[0], -10);
}

// Several marks take the anchorage of the bar dialog library's dialog here too.
TEST_F(SchemeEditor, AnchorageOfSeveralMarks)
{
    scheme.itemNumber = -1;
    EXPECT_EQ(edit(u"expect 164 { click 1034 }\nexpect 136 { ok }\nexpect 164 { cancel }"), 2);
    EXPECT_TRUE(scheme.anchor.anchorFlagC);
    EXPECT_EQ(scheme.anchor.startAnchorAngle, -1.0);
    EXPECT_EQ(scheme.anchor.endAnchorAngle, -1.0);
}

// The mandrel picked in the drawing reaches the record at OK; a cancelled pick keeps the text, and an empty
// one (bends that differ) stays empty instead of becoming a mandrel of 0.
TEST_F(SchemeEditor, MandrelPick)
{
    store(u"CurveDiameterCH", 1);
    struct Case {
        const char* what;
        double bends[2];
        std::vector<double> picks;
        double mandrel;
    } cases[] = {
        {"picked, then cancelled", {40, 40}, {30}, 30},
        {"cancelled on an empty text", {40, 50}, {}, 45},
    };
    for (const Case& c : cases) {
        double bends[2] = {c.bends[0], c.bends[1]};
        scheme.bendDiameters = bends;
        scheme.bendDiameterCount = 2;
        scheme.mandrelDiameter = 45;
        editui::setPicks(c.picks);
        EXPECT_EQ(edit(u"expect 164 { click 1024 }\nexpect 164 { click 1024 }\nexpect 164 { click 1256 }"), 37) << c.what;
        EXPECT_EQ(scheme.mandrelDiameter, c.mandrel) << c.what;
    }
}

}  // namespace
