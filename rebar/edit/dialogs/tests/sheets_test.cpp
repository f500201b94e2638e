// The tabbed edit sheets of PvReoEdit.dll from bin, as their callers use them: the formwork edit sheet over
// the real PvReoCommon.dll (concrete classes from a fixture table) and the real PvReoFormwork.dll (its cut
// selection), the formwork dialog tests' formwork plug-in (names that exist) and the bar dialog tests' bar
// plug-in (the cuts listed); the mark bubble and row description sheets over the description dialog tests'
// layer manager. The settings tests' base plug-in gives colours, text styles, linetypes and the drawing's
// input. Every sheet is driven by the scripted user; pictures are left in build/tests/edit-ui.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DescEditRecord.h"
#include "FormworkEditData.h"
#include "ProcAddress.h"
#include "TZDataConcrete.h"
#include "TZDataIteming.h"
#include "TzRegistry.h"
#include "edit_ui_support.h"
#include "sheets_env.h"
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

using editui::boxes;
using editui::loadBy;
using editui::put;
using editui::readDword;
using editui::readString;
using editui::writeDword;
using editui::writeString;

class EditSheets : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = fs::temp_directory_path() / ("edit_sheets_" + std::to_string(::getpid()));
        const std::string bin = ORVA_BIN_DIR;
        // The delivered mask lists (the mask dialog's user copies go to TZRCUDAT).
        SetEnvironmentVariableW(u"TZRCBIN", win::utf8ToUtf16(bin + "/BIN").c_str());
        editui::prepareSheets(dir);
        if (HasFatalFailure()) return;
        ASSERT_NE(loadBy(bin + "/PvReoConcrete.dll"), nullptr) << win::moduleLoadError();
        base = GetModuleHandleW(u"PvReoBase.orx");
        GetProcAs<void (*)(double, int32_t)>(base, "SettingsBase_SetUnits")(1000, 2);
        formwork = GetModuleHandleW(u"PvReoFormwork.orx");
        bar = GetModuleHandleW(u"PvReoBar.orx");
        layers = GetModuleHandleW(u"PvReoLayerManager.orx");
        auto set = GetProcAs<void (*)(int32_t, int32_t, const char16_t*)>(GetModuleHandleW(u"PvReoODBC.dll"),
                                                                          "OdbcDouble_SetText");
        for (const auto& [id, text] : std::vector<std::pair<int32_t, const char16_t*>>{
                 {5111, u"Depth:"}, {5145, u"cut exists"}, {5146, u"element exists"}, {5156, u"no page"},
                 {5157, u"no sheet"}, {6013, u"various"}, {6120, u"Settings"}, {6630, u"Sample"}})
            set(13, id, text);
        library = loadBy(bin + "/PvReoEdit.dll");
        ASSERT_NE(library, nullptr) << win::moduleLoadError();
        help = LoadLibraryW(u"hhctrl.ocx");
        ASSERT_NE(help, nullptr);
        win::setEnv(u"TZRCHLP", win::utf8ToUtf16(bin));
        parent = CreateWindowExW(0, u"Static", u"host", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
        fs::create_directories(PICTURE_DIR);
        ::setenv("ORVA_UI_SNAPSHOTS", PICTURE_DIR, 1);
    }
    static void TearDownTestSuite()
    {
        ::unsetenv("ORVA_UI_SNAPSHOTS");
        win::setEnv(u"TZRCHLP", std::nullopt);
        DestroyWindow(parent);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void SetUp() override
    {
        win::msgBoxClear();
        ui::script::clear();
        TzRegistry registry(0, u"PvReoReg.dll");
        for (const char16_t* key : {u"CFormworkSheet", u"CFormworkPage_1"}) registry.deleteTzKey(u"PvReoEdit", key);
        GetProcAs<void (*)()>(layers, "DescLayers_Reset")();
        for (const auto& [keyWord, names] : std::vector<std::pair<int32_t, const char16_t*>>{
                 {8, u"M1|M2|R1"}, {7, u"D1|D2"}, {11, u"N1|N2"}})
            GetProcAs<void (*)(int32_t, const char16_t*)>(layers, "DescLayers_Set")(keyWord, names);
        GetProcAs<void (*)(const char16_t*)>(formwork, "FormworkPlugin_SetNames")(u"F1;F2");
        GetProcAs<void (*)(const char16_t*, uint8_t, const char16_t*, uint8_t)>(formwork, "FormworkPlugin_SetCuts")(
            u"s1;S2", 0, u"", 0);
        GetProcAs<void (*)(const char16_t*, int32_t, uint8_t)>(bar, "SectionCb_SetCuts")(u"P1;S7", 0, 1);
        GetProcAs<void (*)(int32_t)>(base, "SettingsBase_SetColourAnswer")(-1);
        GetProcAs<void (*)(const char16_t*)>(base, "SettingsBase_SetLineTypeAnswer")(u"");
        answers({});
        GetProcAs<void (*)(const char16_t*)>(base, "SettingsBase_SetTextStyles")(u"Standard|ISO|Thin");
        GetProcAs<void (*)(const char16_t*)>(base, "SettingsBase_SetStyleAnswer")(u"");
    }
    static void answers(const std::vector<double>& values)
    {
        GetProcAs<void (*)(const double*, int32_t)>(base, "SettingsBase_SetAnswers")(values.data(),
                                                                                    int32_t(values.size()));
    }
    static std::u16string baseLog() { return GetProcAs<const char16_t* (*)()>(base, "SettingsBase_Log")(); }
    template <class Fn>
    static Fn fn(const char* name)
    {
        Fn f = GetProcAs<Fn>(library, name);
        EXPECT_NE(f, nullptr) << name;
        return f;
    }
    // Runs the script on the sheets the call opens; `refused` actions may be reported as not doable.
    template <class Call>
    static int32_t run(const std::u16string& script, Call&& call, size_t refused = 0)
    {
        return editui::runScript(script, std::forward<Call>(call), refused);
    }
    static int32_t formworkEdit(const std::u16string& script, FormworkEditData& record, size_t refused = 0)
    {
        record.owner = parent;
        return run(script, [&] { return fn<int32_t (*)(FormworkEditData*)>("FormworkEdit")(&record); }, refused);
    }
    static int32_t bubbles(const std::u16string& script, DescEditRecord& record, size_t refused = 0)
    {
        record.mainWindow = parent;
        TZDataItemingBar bar;
        TZDataItemingNet net;
        return run(
            script,
            [&] {
                return fn<int32_t (*)(DescEditRecord*, TZDataItemingBar*, TZDataItemingNet*, int32_t)>("BubleDlg")(
                    &record, &bar, &net, 1);
            },
            refused);
    }
    // Masks of kinds 1 to 5, kind 2 absent, the numbers 0, 5, 7, -1 and 123, the layers of key word 8 and 11
    // common, those of key word 7 differing.
    static DescEditRecord bubbleRecord()
    {
        DescEditRecord r{};
        put(r.mask1, u"&M");
        put(r.mask3, u"&D");
        put(r.mask4, u"&N");
        put(r.mask5, u"&L");
        r.absentKinds = 2;
        const int32_t numbers[5] = {0, 5, 7, -1, 123};
        std::copy(numbers, numbers + 5, r.itemNumbers);
        put(r.layers[0], u"M1");
        put(r.layers[1], u"R1");
        put(r.layers[3], u"N1");
        r.maskOption123 = 1;
        r.suppress123 = 1;
        return r;
    }
    static int32_t rowDescriptions(const std::u16string& script, RowDimEditRecord& record, size_t refused = 0)
    {
        record.mainWindow = parent;
        return run(script, [&] { return fn<int32_t (*)(RowDimEditRecord*)>("RowDescDlg")(&record); }, refused);
    }
    // Sizes in drawing units (125 is 2.5 on paper at 1:50), the style ISO, every switch known.
    static void rowRecord(RowDimEditRecord& r)
    {
        TZDataConcreteDim& d = r.settings;
        d.setDimTextStyle(u"ISO");
        d.TextHeight = 125;
        d.WidthFactor = 0.9;
        d.OffTextOverDimLine = 50;
        d.BoundaryMarkSize = 100;
        d.ExtensionLineLength = 250;
        d.ExtensionLineOver = 80;
        d.ExtensionLineMinOff = 250;
        d.TextColor = 1;
        d.DimLineColor = 2;
        d.BoundaryMarkColor = 3;
        d.ExtensionLineColor = 4;
        d.TextOverDimLine = true;
        r.dimTextStyle = 1;
        r.optionFlags = 0;
        r.textAboveCommon = 1;
        r.outerMark = 2;
        r.innerMark = 5;
    }
    // The history as stored: "<count>:a|b|..." ("?" when there is no count).
    static std::u16string history(const char16_t* prefix)
    {
        uint32_t count = 0;
        if (!readDword(u"CFormworkPage_1", (std::u16string(prefix) + u"Count").c_str(), count)) return u"?";
        std::u16string out = win::intToText(int32_t(count)) + u":";
        for (uint32_t i = 0; i < count; ++i)
            out += (i ? u"|" : u"") + readString(u"CFormworkPage_1", (prefix + win::intToText(int32_t(i))).c_str());
        return out;
    }
    // The file the help viewer was last asked to show, from its topic on.
    static std::u16string helpShown()
    {
        const size_t count = GetProcAs<size_t (*)()>(help, "HtmlHelp_Count")();
        const std::u16string file = count ? GetProcAs<const char16_t* (*)(size_t)>(help, "HtmlHelp_File")(count - 1) : u"";
        const size_t topic = file.find(u"::/");
        return topic == std::u16string::npos ? file.substr(file.find_last_of(u"\\/") + 1) : file.substr(topic + 3);
    }
    // The transcript line of a control, from its kind on ("" when none was written).
    static std::string lineOf(const std::string& control)
    {
        std::string found;
        for (const std::string& line : ui::transcript::lines())
            if (line.find(control + " ") != std::string::npos) found = line.substr(line.find(control + " "));
        return found;
    }

    static FormworkEditData elementRecord()
    {
        FormworkEditData r;
        put(r.elementName, u"F1");
        put(r.concreteClass, u"c25/30");
        put(r.layer, u"Walls");
        put(r.linetype, u"Continuous");
        r.count = 2;
        r.linetypeScale = 1.5;
        r.colorIndex = 3;
        return r;
    }
    static FormworkEditData cutRecord()
    {
        FormworkEditData r = elementRecord();
        r.kind = 1;
        put(r.cutName, u"S1");
        r.cutDepth = 120;
        return r;
    }

    static inline fs::path dir;
    static inline HMODULE base = nullptr, library = nullptr, formwork = nullptr, bar = nullptr, layers = nullptr,
                          help = nullptr;
    static inline HWND parent = nullptr;
};

}  // namespace

// ---------------------------------------------------------------- the formwork edit sheet

// The edit-all command's sheet: one tab (a stored "Select" of 1 read as 0), the layer button disabled, help
// topic 0; a colour of -1 stays -1, a scale edited to 0 becomes 1, a layer that differs comes back empty.
TEST_F(EditSheets, FormworkPropertiesOnly)
{
    writeDword(u"CFormworkSheet", u"Select", 1);
    FormworkEditData record;
    record.noElementPage = 1;
    put(record.linetype, u"Dashed");
    EXPECT_EQ(formworkEdit(u"snapshot formwork_properties; tab 1; click 1049; click 1010; type 1053 \"0\"; "
                           u"click 1047; ok",
                           record, 2),
              1);
    const std::vector<std::string> log = ui::script::log();
    EXPECT_NE(::testing::PrintToString(log).find("1049 is disabled"), std::string::npos) << ::testing::PrintToString(log);
    EXPECT_EQ(helpShown(), u"DOZIZUduziDI.rur");
    EXPECT_EQ(record.colorIndex, -1);
    EXPECT_EQ(record.linetypeScale, 1.0);
    EXPECT_EQ(std::u16string(record.layer), u"");
    EXPECT_EQ(std::u16string(record.linetype), u"Dashed");
    uint32_t select = 9;
    EXPECT_TRUE(readDword(u"CFormworkSheet", u"Select", select));
    EXPECT_EQ(select, 0u);
    EXPECT_EQ(history(u"ComboElement"), u"?");  // no element page, no histories
    EXPECT_TRUE(boxes().empty());
}

// A record whose texts fill their fields without a terminator: shown and written back within the fields.
TEST_F(EditSheets, FormworkTextsFillingTheirFields)
{
    FormworkEditData record = cutRecord();
    std::fill(std::begin(record.elementName), std::end(record.elementName), u'E');
    std::fill(std::begin(record.cutName), std::end(record.cutName), u'C');
    std::fill(std::begin(record.concreteClass), std::end(record.concreteClass), u'K');
    std::fill(std::begin(record.layer), std::end(record.layer), u'L');
    std::fill(std::begin(record.linetype), std::end(record.linetype), u'T');
    EXPECT_EQ(formworkEdit(u"ok", record), 1);
    EXPECT_EQ(std::u16string(record.elementName), std::u16string(49, u'E'));
    EXPECT_EQ(std::u16string(record.cutName), std::u16string(99, u'C'));
    EXPECT_EQ(std::u16string(record.concreteClass), std::u16string(49, u'K'));  // not listed: kept
    EXPECT_EQ(std::u16string(record.layer), std::u16string(99, u'L'));
    EXPECT_EQ(std::u16string(record.linetype), std::u16string(99, u'T'));
}

// Scale and colour texts: empty or 0 becomes 1.000, a number is printed with three decimals; a chosen
// colour replaces -1; a cancelled colour dialog keeps it.
TEST_F(EditSheets, FormworkScaleAndColour)
{
    const struct {
        const char16_t* typed;
        int32_t colourAnswer;
        double scale;
        int32_t colour;
    } cases[] = {{u"", -1, 1.0, -1}, {u"0", 5, 1.0, 5}, {u"2.5", -1, 2.5, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(win::utf16ToUtf8(c.typed));
        GetProcAs<void (*)(int32_t)>(base, "SettingsBase_SetColourAnswer")(c.colourAnswer);
        FormworkEditData record;
        record.noElementPage = 1;
        record.linetypeScale = 3;
        EXPECT_EQ(formworkEdit(u"type 1053 \"" + std::u16string(c.typed) + u"\"; click 1048; ok", record), 1);
        EXPECT_EQ(record.linetypeScale, c.scale);
        EXPECT_EQ(record.colorIndex, c.colour);
    }
    EXPECT_NE(baseLog().find(u"colour 1 from -1"), std::u16string::npos) << win::utf16ToUtf8(baseLog());
}

// Elements: the cut controls disabled, OK by the element name alone; a new name that exists is refused
// (text 5146, the focus kept) unless the pointer is over Cancel or Help; the record's own name is not
// checked; the class chosen without regard to case; the histories written with the new name first.
TEST_F(EditSheets, FormworkElementNames)
{
    FormworkEditData record = elementRecord();
    EXPECT_EQ(formworkEdit(u"snapshot formwork_element; click 1108; type 1149 \"5\"; type 1145 \"F2\"; click 1062; "
                           u"type 1145 \"\"; click 1062; ok; type 1145 \"F1\"; click 1062; type 1145 \"F3\"; "
                           u"type 1062 \"4\"; ok",
                           record, 3),
              1);
    EXPECT_EQ(boxes(), std::vector<std::u16string>{u"element exists"});
    EXPECT_EQ(std::u16string(record.elementName), u"F3");
    EXPECT_EQ(std::u16string(record.concreteClass), u"C25/30");
    EXPECT_EQ(record.count, 4);
    EXPECT_EQ(std::u16string(record.cutName), u"");
    EXPECT_EQ(record.cutDepth, 0);
    EXPECT_EQ(std::u16string(record.layer), u"Walls");
    EXPECT_EQ(record.colorIndex, 3);
    EXPECT_EQ(record.linetypeScale, 1.5);
    EXPECT_EQ(history(u"ComboElement"), u"2:F3|F1");

    // Over Cancel, and over Help, a taken name gives way: no message, and Cancel writes nothing.
    win::msgBoxClear();
    FormworkEditData again = elementRecord();
    EXPECT_EQ(formworkEdit(u"type 1145 \"F2\"; click 1010; type 1145 \"F2\"; click 2", again), 2);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(helpShown(), u"edit/formwork_elements.htm");
    EXPECT_EQ(std::u16string(again.elementName), u"F1");
    EXPECT_EQ(history(u"ComboElement"), u"2:F3|F1");
    uint32_t select = 9;
    EXPECT_TRUE(readDword(u"CFormworkSheet", u"Select", select));
    EXPECT_EQ(select, 0u);
}

// Several elements: the name box disabled and empty, OK allowed; the classes differ (none shown), so the
// record keeps its empty class; the count 0 ("not common") stays 0 and shows nothing.
TEST_F(EditSheets, FormworkSeveralElements)
{
    FormworkEditData record;
    EXPECT_EQ(formworkEdit(u"type 1145 \"F9\"; ok", record, 1), 1);
    EXPECT_EQ(std::u16string(record.elementName), u"");
    EXPECT_EQ(std::u16string(record.concreteClass), u"");
    EXPECT_EQ(record.count, 0);
}

// Cuts: a name differing from the record's only in case is not checked, one that exists is refused (text
// 5145); an empty cut name or depth leaves OK disabled; the cut chosen in the formwork library's list; the depth
// picked in the drawing and shown again when the sheet reopens on the same texts and lists.
TEST_F(EditSheets, FormworkCutNamesAndDepth)
{
    FormworkEditData record = cutRecord();
    answers({250});
    EXPECT_EQ(formworkEdit(u"expect 146 { type 1147 \"s1\"; click 1062; type 1147 \"S2\"; click 1062; "
                           u"type 1147 \"S9\"; click 1062; type 1062 \"3\"; click 1148 }\n"
                           u"expect 146 { snapshot formwork_cut; ok }",
                           record),
              1);
    EXPECT_EQ(boxes(), std::vector<std::u16string>{u"cut exists"});
    EXPECT_NE(baseLog().find(u"6|\nDepth:|120"), std::u16string::npos) << win::utf16ToUtf8(baseLog());
    EXPECT_EQ(std::u16string(record.cutName), u"S9");
    EXPECT_EQ(record.cutDepth, 250);
    EXPECT_EQ(record.count, 3);
    EXPECT_EQ(history(u"ComboCut"), u"2:S9|S1");

    // A depth emptied where the cuts had one leaves OK disabled; so does an emptied cut name.
    for (const char16_t* script : {u"type 1149 \"\"; ok; cancel", u"type 1147 \"\"; click 1062; ok; cancel"}) {
        FormworkEditData kept = cutRecord();
        EXPECT_EQ(formworkEdit(script, kept, 1), 2) << win::utf16ToUtf8(script);
        EXPECT_EQ(kept.cutDepth, 120);
    }

    // Several cuts: no common name, so neither the cut box nor the cut list can be used.
    FormworkEditData several = cutRecord();
    put(several.cutName, u"");
    EXPECT_EQ(formworkEdit(u"click 1108; type 1147 \"S5\"; cancel", several, 2), 2);

    // The library's cut list: its choice goes into the box (and is checked when the box is left).
    win::msgBoxClear();
    FormworkEditData chosen = cutRecord();
    EXPECT_EQ(formworkEdit(u"expect 133 { select 1043 \"S7\"; ok }; click 1108; click 1062; ok", chosen), 1);
    EXPECT_EQ(std::u16string(chosen.cutName), u"S7");
    EXPECT_TRUE(boxes().empty());
}

// The layer and linetype steps reopen the sheet on the tab it was left on, with the names as typed; a
// linetype of 32 characters or more makes the linetype button do nothing; a cancelled linetype dialog
// leaves the name it was given.
TEST_F(EditSheets, FormworkReopensAfterItsSteps)
{
    const std::u16string longName(32, u'L');
    const struct {
        const char16_t* linetype;
        const char16_t* answer;
        int button;
        const char16_t* expected;
        bool dialogShown;
    } cases[] = {{u"Continuous", u"DASHED", 1051, u"DASHED", true},
                 {u"Continuous", u"", 1051, u"Continuous", true},
                 {longName.c_str(), u"DASHED", 1051, longName.c_str(), false},
                 {u"Continuous", u"DASHED", 1049, u"Continuous", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(win::utf16ToUtf8(c.linetype) + " " + std::to_string(c.button));
        GetProcAs<void (*)(const char16_t*)>(base, "SettingsBase_SetLineTypeAnswer")(c.answer);
        answers({});
        FormworkEditData record = elementRecord();
        put(record.linetype, c.linetype);
        EXPECT_EQ(formworkEdit(u"expect 146 { tab 0; type 1145 \"F7\"; tab 1; type 1053 \"4\"; click " +
                                   win::intToText(c.button) + u" }\nexpect 146 { ok }",
                               record),
                  1);
        EXPECT_EQ(std::u16string(record.linetype), c.expected);
        EXPECT_EQ(baseLog().find(u"line type from") != std::u16string::npos, c.dialogShown);
        EXPECT_EQ(std::u16string(record.elementName), u"F7");
        EXPECT_EQ(record.linetypeScale, 4);
        EXPECT_EQ(std::u16string(record.layer), u"Walls");
        uint32_t select = 9;
        EXPECT_TRUE(readDword(u"CFormworkSheet", u"Select", select));
        EXPECT_EQ(select, 1u);
        EXPECT_EQ(history(u"ComboElement"), u"2:F7|F1");
    }
}

// Every stored history item is loaded (the last of twenty can be chosen), at most 15 are written back, and
// Cancel writes nothing.
TEST_F(EditSheets, FormworkHistories)
{
    writeDword(u"CFormworkPage_1", u"ComboElementCount", 20);
    for (int i = 0; i < 20; ++i)
        writeString(u"CFormworkPage_1", (u"ComboElement" + win::intToText(i)).c_str(), u"E" + win::intToText(i));
    FormworkEditData cancelled = elementRecord();
    EXPECT_EQ(formworkEdit(u"select 1145 20; cancel", cancelled), 2);
    EXPECT_EQ(std::u16string(cancelled.elementName), u"F1");
    EXPECT_EQ(history(u"ComboElement").substr(0, 3), u"20:");
    uint32_t select = 0;
    EXPECT_FALSE(readDword(u"CFormworkSheet", u"Select", select));

    FormworkEditData record = elementRecord();
    EXPECT_EQ(formworkEdit(u"select 1145 20; click 1062; ok", record), 1);
    EXPECT_EQ(std::u16string(record.elementName), u"E19");
    EXPECT_EQ(history(u"ComboElement"), u"15:F1|E0|E1|E2|E3|E4|E5|E6|E7|E8|E9|E10|E11|E12|E13");
}

// ---------------------------------------------------------------- the mark bubble sheet

// The samples and buttons by kind (kind 2 absent: its button disabled, its sample empty and so not listed;
// numbers below 1 "X", 123 as its last two digits), the layers as the record has them ("various" for key
// word 7), OK writing them back with "various" as an empty name; help topic 70.
TEST_F(EditSheets, BubbleSheetShowsTheRecord)
{
    DescEditRecord record = bubbleRecord();
    ui::transcript::clear();
    EXPECT_EQ(bubbles(u"snapshot bubble_masks; click 1188; click 1010; tab 1; snapshot bubble_layers; ok", record, 1),
              1);
    EXPECT_EQ(helpShown(), u"edit/mark_bubbles.htm");
    for (const auto& [sample, shown] : std::vector<std::pair<const char*, const char*>>{
             {"static 1190", "static 1190 \"X\""}, {"static 1191", ""},
             {"static 1192", "static 1192 \"7\""}, {"static 1198", "static 1198 \"X\""},
             {"static 1199", "static 1199 \"23\""}})
        EXPECT_EQ(lineOf(sample).substr(0, std::string(shown).size()), shown);
    EXPECT_NE(::testing::PrintToString(ui::script::log()).find("1188 is disabled"), std::string::npos);
    EXPECT_EQ(std::u16string(record.layers[0]), u"M1");
    EXPECT_EQ(std::u16string(record.layers[1]), u"R1");
    EXPECT_EQ(std::u16string(record.layers[2]), u"");
    EXPECT_EQ(std::u16string(record.layers[3]), u"N1");
    EXPECT_EQ(std::u16string(record.mask1), u"&M");
    EXPECT_EQ(std::u16string(record.mask5), u"&L");
    EXPECT_EQ(record.itemSettingsChanged, 0);
}

// The layer steps: after the layer dialog of 1197 confirms, 1199 shows the remembered item again and 1200
// its first; after that of 1198, 1201 its first ("various" appended again). A layer list the layer manager
// refuses, and a layer set it cannot make current, end the sheet with -1.
TEST_F(EditSheets, BubbleSheetLayers)
{
    DescEditRecord record = bubbleRecord();
    EXPECT_EQ(bubbles(u"expect 152 { tab 1; select 1199 \"M2\"; select 1200 \"M2\"; click 1197 }\n"
                      u"expect 152 { snapshot bubble_reopened; click 1198 }\nexpect 152 { ok }",
                      record),
              1);
    EXPECT_EQ(std::u16string(record.layers[0]), u"M2");
    EXPECT_EQ(std::u16string(record.layers[1]), u"M1");
    EXPECT_EQ(std::u16string(record.layers[2]), u"D1");
    const std::u16string log = GetProcAs<const char16_t* (*)()>(layers, "DescLayers_Log")();
    EXPECT_NE(log.find(u"params 8 0;"), std::u16string::npos) << win::utf16ToUtf8(log);
    EXPECT_NE(log.find(u"params 7 0;"), std::u16string::npos) << win::utf16ToUtf8(log);

    DescEditRecord failing = bubbleRecord();
    EXPECT_EQ(bubbles(u"tab 1; select 1201 \"D2\"; ok", failing, 1), -1);
    EXPECT_EQ(std::u16string(failing.layers[0]), u"M1");
    GetProcAs<void (*)(int32_t)>(layers, "DescLayers_Refuse")(11);
    DescEditRecord refused = bubbleRecord();
    EXPECT_EQ(bubbles(u"ok", refused, 1), -1);
}

// Delete in the open list of 1201 removes the layer set through the layer manager and selects the first
// item; "various" is never deleted.
TEST_F(EditSheets, BubbleSheetDeletesALayerSet)
{
    DescEditRecord record = bubbleRecord();
    put(record.layers[2], u"D2");
    EXPECT_EQ(bubbles(u"tab 1; drop 1201; key focus delete; ok", record), 1);
    EXPECT_EQ(std::u16string(record.layers[2]), u"D1");
}

// The numbering settings confirmed set settingsChanged, also when the sheet is then cancelled; the mask
// dialog of the settings library opens for kind 1 and the sheet comes back on its tab.
TEST_F(EditSheets, BubbleSheetRequests)
{
    DescEditRecord record = bubbleRecord();
    EXPECT_EQ(bubbles(u"expect 152 { click 1186 }\nexpect 126 { ok }\nexpect 152 { cancel }", record), 2);
    EXPECT_EQ(record.itemSettingsChanged, 1);

    DescEditRecord masks = bubbleRecord();
    EXPECT_EQ(bubbles(u"expect 152 { click 1187 }\nexpect 130 { cancel }\nexpect 152 { ok }", masks), 1);
    EXPECT_EQ(std::u16string(masks.mask1), u"&M");
    EXPECT_EQ(masks.maskOption123, 1);
    EXPECT_EQ(masks.itemSettingsChanged, 0);

    // The second mask of the list chosen for kinds 3 and 4: kind 3's from the bar masks, kind 4's (number
    // -1) from the description masks (mode 2).
    DescEditRecord chosen = bubbleRecord();
    EXPECT_EQ(bubbles(u"expect 152 { click 1189 }\nexpect 130 { select 1087 2; ok }\n"
                      u"expect 152 { click 1196 }\nexpect 130 { select 1087 2; ok }\nexpect 152 { ok }",
                      chosen),
              1);
    EXPECT_EQ(std::u16string(chosen.mask3), u"&N&P&S&D1");
    EXPECT_EQ(std::u16string(chosen.mask4), u"&N&P&D1");
    EXPECT_EQ(std::u16string(chosen.mask1), u"&M");
}

// ---------------------------------------------------------------- the row description sheet

// What the record holds comes back as it was through OK; what differs (-1, an empty style) stays so when
// its field is left; a width factor typed is stored as typed, an empty one as -1; the boundary marks step
// with a click; help topic 134.
TEST_F(EditSheets, RowDescriptionsRoundTrip)
{
    struct Case {
        const char* what;
        void (*prepare)(RowDimEditRecord&);
        const char16_t* script;
        void (*check)(const RowDimEditRecord&);
    } cases[] = {
        {"unchanged", [](RowDimEditRecord&) {}, u"snapshot row_dimension; tab 1; snapshot row_style; ok",
         [](const RowDimEditRecord& r) {
             const TZDataConcreteDim& d = r.settings;
             EXPECT_EQ(std::u16string(d.getDimTextStyle()), u"ISO");
             EXPECT_EQ(d.TextHeight, 125);
             EXPECT_EQ(d.OffTextOverDimLine, 50);
             EXPECT_EQ(d.BoundaryMarkSize, 100);
             EXPECT_EQ(d.ExtensionLineLength, 250);
             EXPECT_EQ(d.ExtensionLineOver, 80);
             EXPECT_EQ(d.ExtensionLineMinOff, 250);
             EXPECT_DOUBLE_EQ(d.WidthFactor, 0.9);
             EXPECT_TRUE(d.TextOverDimLine);
             EXPECT_FALSE(d.ExtendLinealways);
             EXPECT_EQ(r.dimTextStyle, 1);
             EXPECT_EQ(r.outerMark, 2);
             EXPECT_EQ(r.innerMark, 5);
         }},
        {"differing", [](RowDimEditRecord& r) {
             r.settings.TextHeight = -1;
             r.settings.WidthFactor = -1;
             r.settings.setDimTextStyle(u"");
             r.dimTextStyle = -1;
             r.outerMark = -1;
         }, u"ok",
         [](const RowDimEditRecord& r) {
             EXPECT_EQ(r.settings.TextHeight, -1);
             EXPECT_EQ(r.settings.WidthFactor, -1);
             EXPECT_EQ(std::u16string(r.settings.getDimTextStyle()), u"");
             EXPECT_EQ(r.dimTextStyle, -1);
             EXPECT_EQ(r.outerMark, -1);
             EXPECT_EQ(r.settings.OffTextOverDimLine, 50);
         }},
        {"typed", [](RowDimEditRecord&) {},
         u"type 1207 \"0.8\"; type 1206 \"5\"; select 1203 \"Thin\"; check 1263 1; check 1201 0; tab 1; click 1226; "
         u"click 1229; ok",
         [](const RowDimEditRecord& r) {
             EXPECT_DOUBLE_EQ(r.settings.WidthFactor, 0.8);
             EXPECT_EQ(r.settings.TextHeight, 250);  // 5 on paper
             EXPECT_EQ(std::u16string(r.settings.getDimTextStyle()), u"Thin");
             EXPECT_TRUE(r.settings.ExtendLinealways);
             EXPECT_FALSE(r.settings.TextOverDimLine);
             EXPECT_EQ(r.outerMark, 3);
             EXPECT_EQ(r.dimTextStyle, 1);
         }},
        {"emptied", [](RowDimEditRecord&) {}, u"type 1207 \"\"; type 1206 \"\"; click 1207; ok",
         [](const RowDimEditRecord& r) {
             EXPECT_EQ(r.settings.WidthFactor, -1);
             EXPECT_EQ(r.settings.TextHeight, -1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RowDimEditRecord record;
        rowRecord(record);
        c.prepare(record);
        EXPECT_EQ(rowDescriptions(c.script, record), 1);
        c.check(record);
    }
    RowDimEditRecord record;
    rowRecord(record);
    EXPECT_EQ(rowDescriptions(u"click 1010; cancel", record), 2);
    EXPECT_EQ(helpShown(), u"edit/row_descriptions.htm");
    EXPECT_TRUE(boxes().empty());
}

// Disabled styles move the choice to the first allowed one (12 with style 3: 1228); switches that differ
// clear and lock the text-above box, which then stores 0; a colour of -1 shows "various" until one is
// chosen, and a chosen colour is written at once (a cancelled sheet keeps it, the caller applies nothing).
TEST_F(EditSheets, RowDescriptionsLocksAndColours)
{
    RowDimEditRecord record;
    rowRecord(record);
    record.optionFlags = 12;
    record.dimTextStyle = 3;
    record.textAboveCommon = 0;
    record.settings.TextColor = -1;
    ui::transcript::clear();
    EXPECT_EQ(rowDescriptions(u"check 1201 1; tab 1; click 1231; ok", record, 2), 1);
    EXPECT_EQ(record.dimTextStyle, 0);
    EXPECT_FALSE(record.settings.TextOverDimLine);
    EXPECT_EQ(record.settings.TextColor, -1);
    EXPECT_EQ(lineOf("static 1240"), "static 1240 \"various\"");
    const std::string refusals = ::testing::PrintToString(ui::script::log());
    EXPECT_NE(refusals.find("1201 is disabled"), std::string::npos) << refusals;
    EXPECT_NE(refusals.find("1231 is disabled"), std::string::npos) << refusals;

    GetProcAs<void (*)(int32_t)>(base, "SettingsBase_SetColourAnswer")(5);
    RowDimEditRecord coloured;
    rowRecord(coloured);
    coloured.settings.TextColor = -1;
    EXPECT_EQ(rowDescriptions(u"click 1210; snapshot row_colour; click 1217; cancel", coloured), 2);
    EXPECT_EQ(coloured.settings.TextColor, 5);
    EXPECT_EQ(coloured.settings.BoundaryMarkColor, 5);
    EXPECT_NE(baseLog().find(u"colour 1 from -1;colour 1 from 3;"), std::u16string::npos) << win::utf16ToUtf8(baseLog());
}

// The text style dialog: the list filled again and the style used before kept; with no text style in the
// drawing the sheet ends with -1 before it shows.
TEST_F(EditSheets, RowDescriptionsTextStyles)
{
    GetProcAs<void (*)(const char16_t*)>(base, "SettingsBase_SetStyleAnswer")(u"Bold");
    RowDimEditRecord record;
    rowRecord(record);
    EXPECT_EQ(rowDescriptions(u"click 1204; ok", record), 1);
    EXPECT_NE(baseLog().find(u"style from ISO;"), std::u16string::npos) << win::utf16ToUtf8(baseLog());
    EXPECT_EQ(std::u16string(record.settings.getDimTextStyle()), u"ISO");

    GetProcAs<void (*)(const char16_t*)>(base, "SettingsBase_SetTextStyles")(u"");
    RowDimEditRecord none;
    rowRecord(none);
    EXPECT_EQ(rowDescriptions(u"ok", none, 1), -1);
    EXPECT_EQ(std::u16string(none.settings.getDimTextStyle()), u"ISO");
}
