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

#include "FormworkEditData.h"
#include "ProcAddress.h"
#include "TZDataConcrete.h"
#include "TzRegistry.h"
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

HMODULE loadBy(const std::string& path) { return LoadLibraryW(win::utf8ToUtf16(path).c_str()); }

template <size_t N>
void put(char16_t (&field)[N], const std::u16string& text)
{
    std::fill(std::begin(field), std::end(field), u'\0');
    std::copy(text.begin(), text.begin() + std::min(text.size(), N - 1), field);
}

class EditSheets : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = fs::temp_directory_path() / ("edit_sheets_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        std::ofstream(dir / "CSNBRS.DAT", std::ios::binary) << "C20/25\nC25/30\nC30/37\n";
        win::registrySetPath((dir / "registry.db").string());
        SetEnvironmentVariableW(u"TZRCUDAT", win::utf8ToUtf16(dir.string()).c_str());
        SetEnvironmentVariableW(u"TZRCDAT", win::utf8ToUtf16(dir.string()).c_str());
        const std::string bin = ORVA_BIN_DIR;
        for (const std::string& path :
             {std::string(SETTINGS_MODS) + "/base/PvReoBase.orx", std::string(CATALOGUE_TEST_MODS) + "/odbc/PvReoODBC.dll",
              bin + "/PvReoReg.dll", bin + "/PvReoCommon.dll", std::string(BAR_UI_MODS) + "/plugin/PvReoBar.orx",
              std::string(FORMWORK_DIALOGS_MODS) + "/plugin/PvReoFormwork.orx",
              std::string(DESC_DIALOG_TEST_MODS) + "/layers/PvReoLayerManager.orx", bin + "/PvReoFormwork.dll",
              bin + "/PvReoEdit.tzr"})
            ASSERT_NE(loadBy(path), nullptr) << path << ": " << win::moduleLoadError();
        base = GetModuleHandleW(u"PvReoBase.orx");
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
        GetProcAs<void (*)(const char16_t*)>(formwork, "FormworkPlugin_SetNames")(u"F1;F2");
        GetProcAs<void (*)(const char16_t*, uint8_t, const char16_t*, uint8_t)>(formwork, "FormworkPlugin_SetCuts")(
            u"S1;S2", 0, u"", 0);
        GetProcAs<void (*)(const char16_t*, int32_t, uint8_t)>(bar, "SectionCb_SetCuts")(u"P1;S7", 0, 1);
        GetProcAs<void (*)(int32_t)>(base, "SettingsBase_SetColourAnswer")(-1);
        GetProcAs<void (*)(const char16_t*)>(base, "SettingsBase_SetLineTypeAnswer")(u"");
        answers({});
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
        ui::script::clear();
        EXPECT_TRUE(ui::script::load(script)) << win::utf16ToUtf8(script);
        const int32_t answer = call();
        EXPECT_EQ(ui::script::errorCount(), refused) << ::testing::PrintToString(ui::script::log());
        return answer;
    }
    static int32_t formworkEdit(const std::u16string& script, FormworkEditData& record, size_t refused = 0)
    {
        record.owner = parent;
        return run(script, [&] { return fn<int32_t (*)(FormworkEditData*)>("FormworkEdit")(&record); }, refused);
    }
    static std::vector<std::u16string> boxes()
    {
        std::vector<std::u16string> out;
        for (const auto& box : win::msgBoxLog()) out.push_back(box.text);
        return out;
    }
    static bool readDword(const char16_t* key, const char16_t* name, uint32_t& value)
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        if (!registry.openTzKey(u"PvReoEdit", key)) return false;
        const bool found = registry.GetTzDword(name, &value) != 0;
        registry.CloseTzKey();
        return found;
    }
    static std::u16string readString(const char16_t* key, const char16_t* name)
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        char16_t text[600] = {};
        if (!registry.openTzKey(u"PvReoEdit", key)) return u"?";
        if (!registry.GetTzString(name, text, 600)) text[0] = u'?';
        registry.CloseTzKey();
        return text;
    }
    static void writeDword(const char16_t* key, const char16_t* name, uint32_t value)
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        ASSERT_TRUE(registry.openTzKey(u"PvReoEdit", key));
        registry.SetTzDword(name, &value);
        registry.CloseTzKey();
    }
    static void writeString(const char16_t* key, const char16_t* name, const std::u16string& value)
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        ASSERT_TRUE(registry.openTzKey(u"PvReoEdit", key));
        registry.SetTzString(name, value.c_str());
        registry.CloseTzKey();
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
// 5145); an empty cut name is never accepted; the cut chosen in the formwork library's list; the depth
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
        EXPECT_EQ(formworkEdit(u"expect 146 { type 1145 \"F7\"; type 1053 \"4\"; tab 1; click " +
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

    FormworkEditData record = elementRecord();
    EXPECT_EQ(formworkEdit(u"select 1145 20; click 1062; ok", record), 1);
    EXPECT_EQ(std::u16string(record.elementName), u"E19");
    EXPECT_EQ(history(u"ComboElement"), u"15:F1|E0|E1|E2|E3|E4|E5|E6|E7|E8|E9|E10|E11|E12|E13");
}
