// PvReoFormwork.dll from bin as its callers bind it, over the test doubles of the plug-ins it binds: its
// names, the drawing dialog between Kreslit and KillModelessDlg, the layer question, the cut selection and
// the planarize choice driven by the scripted user (their pictures left in build/tests/formwork_dialogs),
// the library without its resource library and the library refusing to load without a bound name.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "ColumnData.h"
#include "FormworkElementData.h"
#include "PlanarizeData.h"
#include "TZDataConcrete.h"
#include "TzRegistry.h"
#include "WallBarData.h"
#include "dialogs_fixture.h"
#include "ui/hooks.h"
#include "ui/controls.h"
#include "ui/gdi.h"
#include "ui/transcript.h"
#include "ui/user.h"
#include "win/registry.h"

namespace fs = std::filesystem;

namespace {

using namespace formwork_dialogs_test;

using RecordFn = int32_t (*)(FormworkElementData*);
using VoidFn = void (*)();
using IsEntityFn = void (*)(uint8_t);
using LayerNoExistsFn = int32_t (*)(HWND, const char16_t*);
using SelectCutDlgFn = int32_t (*)(HWND, char16_t*, int32_t);
using PlanarizeDlgFn = int32_t (*)(PlanarizeData*);

const char* const kExports[] = {"NGb",           "Gb",           "Kreslit",      "FilterDllMsg",
                                "LayerNoExists", "KillModelessDlg", "IsEntity", "SelectCutDlg",
                                "PlanarizeDlg",  "NGWall",       "NGColumn"};

template <class Fn>
Fn exported(const char* name)
{
    return GetProcAs<Fn>(modules().library, name);
}

std::u16string text(HWND window)
{
    char16_t buffer[300] = {};
    GetWindowTextW(window, buffer, 300);
    return buffer;
}

std::u16string itemText(HWND dialog, int id) { return text(GetDlgItem(dialog, id)); }

// The open window of the template, owned by nobody (the tests give no owner).
HWND openWindow(int templateId)
{
    for (HWND h : ui::ownedWindows(nullptr))
        if (static_cast<int>(ui::dialogTemplateId(h)) == templateId && IsWindowVisible(h)) return h;
    return nullptr;
}

std::u16string pluginLog()
{
    const std::u16string log = GetProcAs<const char16_t* (*)()>(modules().plugin, "FormworkPlugin_Log")();
    GetProcAs<void (*)()>(modules().plugin, "FormworkPlugin_ClearLog")();
    return log;
}

void setTheEnd(int32_t answer) { GetProcAs<void (*)(int32_t)>(modules().plugin, "FormworkPlugin_SetTheEnd")(answer); }
void setLayers(const char16_t* names)
{
    GetProcAs<void (*)(const char16_t*)>(modules().plugin, "FormworkPlugin_SetLayers")(names);
}
void setCuts(const char16_t* names, int32_t current, bool listed = true)
{
    GetProcAs<void (*)(const char16_t*, int32_t, uint8_t)>(modules().bar, "SectionCb_SetCuts")(names, current,
                                                                                                listed ? 1 : 0);
}

void copyText(char16_t* field, size_t capacity, const std::u16string& value)
{
    const size_t n = std::min(value.size(), capacity - 1);
    std::copy_n(value.data(), n, field);
    field[n] = 0;
}

class FormworkDialogsExports : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        loadHelpers(std::string(FORMWORK_TEST_MODS) + "/plugin");
        if (!modules().library) modules().library = loadBy(std::string(ORVA_BIN_DIR) + "/PvReoFormwork.dll");
        ASSERT_NE(modules().library, nullptr) << win::moduleLoadError();
    }
    void SetUp() override
    {
        win::msgBoxClear();
        ui::script::clear();
        pluginLog();
        setTheEnd(1);
    }
    void TearDown() override
    {
        exported<VoidFn>("KillModelessDlg")();
        ui::script::clear();
    }
    static FormworkElementData drawing(int32_t formworkMode, int32_t cutTypes)
    {
        FormworkElementData r;
        r.formworkMode = formworkMode;
        r.cutTypes = cutTypes;
        copyText(r.elementName, 50, u"F1");
        copyText(r.cutName, 100, u"E7");
        copyText(r.commandText, 50, u"YlRcNewElement\n");
        return r;
    }
    static void run(HWND window, const char16_t* actions)
    {
        std::string error;
        ASSERT_TRUE(ui::script::runOnWindow(window, actions, &error)) << error;
    }
};

TEST_F(FormworkDialogsExports, EveryNameAndTheGeneratorsWithoutRecords)
{
    for (const char* name : kExports) EXPECT_NE(GetProcAddress(modules().library, name), nullptr) << name;
    FormworkElementData record;
    EXPECT_EQ(exported<RecordFn>("NGb")(nullptr), -1);
    EXPECT_EQ(exported<RecordFn>("Gb")(nullptr), -1);
    EXPECT_EQ(exported<int64_t (*)(int32_t, ColumnData*)>("NGColumn")(0, nullptr), -1);
    // The wall generator needs all three records.
    auto wall = exported<int64_t (*)(FormworkElementData*, WallBarData*, int32_t*)>("NGWall");
    WallBarData bars;
    int32_t counts[2] = {};
    EXPECT_EQ(wall(nullptr, &bars, counts), -1);
    EXPECT_EQ(wall(&record, nullptr, counts), -1);
    EXPECT_EQ(wall(&record, &bars, nullptr), -1);
    EXPECT_EQ(boxes(), u"");
}

// The question names the layer; without a name the box still asks, with an empty text; a translation whose
// conversions do not take the one name is shown as it stands.
TEST_F(FormworkDialogsExports, LayerNoExists)
{
    auto ask = exported<LayerNoExistsFn>("LayerNoExists");
    win::msgBoxPushAnswer(IDNO);
    EXPECT_EQ(ask(nullptr, u"Walls"), IDNO);
    win::msgBoxPushAnswer(IDYES);
    EXPECT_EQ(ask(nullptr, nullptr), IDYES);
    setText(13, 5141, u"Layer %d (%s) is missing.");
    win::msgBoxPushAnswer(IDYES);
    EXPECT_EQ(ask(nullptr, u"Walls"), IDYES);
    setText(13, 5141, u"Layer %s does not exist. Create it?");
    const auto& log = win::msgBoxLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].text, u"Layer Walls does not exist. Create it?");
    EXPECT_EQ(log[0].caption, u"Question");
    EXPECT_EQ(log[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(log[1].text, u"");
    EXPECT_EQ(log[2].text, u"Layer %d (%s) is missing.");
}

// The title, the phase text and the kind of the refusal by what is drawn.
TEST_F(FormworkDialogsExports, DrawingDialogTexts)
{
    const struct {
        int32_t formworkMode, cutTypes;
        const char16_t *title, *phase, *refusal;
    } cases[] = {
        {1, -1, u"Formwork F1: outline", u"Draw the formwork.", u"Finish the command before the formwork."},
        {0, 1, u"Plan of F1", u"Draw the plan.", u"Finish the command before the plan."},
        {0, 2, u"Front view of F1", u"Draw the front view.", u"Finish the command before the front view."},
        {0, 4, u"Side view of F1", u"Draw the side view.", u"Finish the command before the side view."},
        {0, 3, u"", u"", u"Finish the command before the ."},
    };
    setTheEnd(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cutTypes);
        FormworkElementData record = drawing(c.formworkMode, c.cutTypes);
        ASSERT_EQ(exported<RecordFn>("Kreslit")(&record), 1);
        HWND window = openWindow(131);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(text(window), c.title);
        EXPECT_EQ(itemText(window, 1047), c.phase);
        EXPECT_EQ(itemText(window, 1017), u"E7");
        win::msgBoxClear();
        run(window, u"cancel");
        EXPECT_EQ(boxes(), std::u16string(c.refusal) + u" (48)|");
        exported<VoidFn>("KillModelessDlg")();
    }
    // A translated title whose conversions do not take the one name is shown as it stands.
    setText(13, 5193, u"%d views of %s");
    FormworkElementData record = drawing(0, 2);
    ASSERT_EQ(exported<RecordFn>("Kreslit")(&record), 1);
    EXPECT_EQ(text(openWindow(131)), u"%d views of %s");
    exported<VoidFn>("KillModelessDlg")();
    setText(13, 5193, u"Front view of %s");
}

// One drawing dialog at a time; OK usable only once IsEntity says there is an outline; a refusal of the
// plug-in keeps the dialog open and sends nothing; an accepted OK saves the place and sends the command
// line, the dialog still open until KillModelessDlg, which a second call and IsEntity then find gone.
TEST_F(FormworkDialogsExports, DrawingDialogBetweenKreslitAndKillModelessDlg)
{
    auto kreslit = exported<RecordFn>("Kreslit");
    auto isEntity = exported<IsEntityFn>("IsEntity");
    auto kill = exported<VoidFn>("KillModelessDlg");
    isEntity(1);
    kill();
    FormworkElementData record = drawing(0, 2);
    ASSERT_EQ(kreslit(&record), 1);
    HWND window = openWindow(131);
    ASSERT_NE(window, nullptr);
    FormworkElementData second = drawing(1, 0);
    EXPECT_EQ(kreslit(&second), -1);
    EXPECT_EQ(openWindow(131), window);
    EXPECT_EQ(text(window), u"Front view of F1") << "the first dialog unchanged";
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, IDOK)));
    run(window, u"ok");
    EXPECT_EQ(pluginLog(), u"") << "a disabled OK asks nothing";
    isEntity(1);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, IDOK)));
    isEntity(0);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, IDOK)));
    isEntity(1);

    TzRegistry registry(0, u"PvReoReg.dll");
    registry.deleteTzKey(u"PvReoFormwork", u"CKresleni");
    setTheEnd(0);
    run(window, u"ok");
    EXPECT_EQ(pluginLog(), u"TheEnd 1|");
    EXPECT_EQ(boxes(), u"Finish the command before the front view. (48)|");
    EXPECT_FALSE(registry.testTzKey(u"PvReoFormwork", u"CKresleni")) << "no place saved on a refusal";

    setTheEnd(1);
    SetWindowPos(window, nullptr, 40, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    run(window, u"ok");
    EXPECT_EQ(pluginLog(), u"TheEnd 1|SendCommandFw YlRcNewElement\n|");
    EXPECT_EQ(openWindow(131), window) << "the dialog stays until the command closes it";
    RECT placed{};
    GetWindowRect(window, &placed);
    ASSERT_TRUE(registry.openTzKey(u"PvReoFormwork", u"CKresleni"));
    RECT stored{};
    EXPECT_TRUE(ReadExactBin(registry, u"RECT", &stored, sizeof stored)) << "RECT is 16 bytes";
    registry.CloseTzKey();
    EXPECT_EQ(stored.left, placed.left);
    EXPECT_EQ(stored.top, placed.top);
    EXPECT_EQ(stored.right, placed.right);
    EXPECT_EQ(stored.bottom, placed.bottom);

    run(window, u"cancel");
    EXPECT_EQ(pluginLog(), u"TheEnd 0|SendCommandFw YlRcNewElement\n|");
    kill();
    EXPECT_EQ(openWindow(131), nullptr);
    EXPECT_FALSE(IsWindow(window));
    kill();
    isEntity(1);

    // The next dialog opens where the last one was left.
    record.hasTempEntities = 1;
    ASSERT_EQ(kreslit(&record), 1);
    window = openWindow(131);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, IDOK))) << "a locked selection starts with OK";
    RECT again{};
    GetWindowRect(window, &again);
    EXPECT_EQ(again.left, placed.left);
    EXPECT_EQ(again.top, placed.top);

    // The host's message filter: a key for the open dialog is its dialog message; none once it is gone.
    auto filter = exported<int32_t (*)(MSG*)>("FilterDllMsg");
    MSG key{};
    key.hwnd = GetDlgItem(window, IDCANCEL);
    key.message = WM_KEYDOWN;
    key.wParam = VK_TAB;
    EXPECT_NE(filter(&key), 0);
    kill();
    key.hwnd = nullptr;
    EXPECT_EQ(filter(&key), 0);
    EXPECT_EQ(filter(nullptr), 0);
}

// The cut to take: a preset name listed, one not listed (the first item), none (the formwork's current
// cut, or the first); a buffer of one character; Cancel; CutNames failing; an empty list.
TEST_F(FormworkDialogsExports, SelectCutDlg)
{
    auto select = exported<SelectCutDlgFn>("SelectCutDlg");
    const struct {
        const char16_t* preset;
        int32_t current;
        int32_t size;
        const char16_t* actions;
        int32_t result;
        const char16_t* name;
    } cases[] = {
        {u"S1", 1, 100, u"expect 133 { ok }", 1, u"S1"},
        {u"X9", 1, 100, u"expect 133 { ok }", 1, u"P1"},
        {u"", 1, 100, u"expect 133 { ok }", 1, u"F1"},
        {u"", -1, 100, u"expect 133 { ok }", 1, u"P1"},
        {u"S1", 1, 1, u"expect 133 { ok }", 1, u""},
        {u"S1", 1, 100, u"expect 133 { dblclick 1043 10 4 }", 1, u"P1"},
        {u"S1", 1, 100, u"expect 133 { select 1043 0; cancel }", 2, u"S1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(win::utf16ToUtf8(c.actions));
        ASSERT_TRUE(ui::script::load(c.actions));
        char16_t name[100] = {};
        copyText(name, 100, c.preset);
        setCuts(u"P1;F1;S1", c.current);
        EXPECT_EQ(select(nullptr, name, c.size), c.result);
        EXPECT_EQ(std::u16string(name), c.name);
        EXPECT_EQ(ui::script::errorCount(), 0u);
        EXPECT_EQ(ui::script::pendingCount(), 0u);
        ui::script::clear();
    }
    char16_t name[100] = u"S1";
    setCuts(u"P1", 0, false);
    EXPECT_EQ(select(nullptr, name, 100), -1);
    setCuts(u"", -1);
    ASSERT_TRUE(ui::script::load(u"expect 133 { ok; cancel }"));
    EXPECT_EQ(select(nullptr, name, 100), 2) << "OK is disabled with no cut";
    EXPECT_EQ(std::u16string(name), u"S1");
    EXPECT_EQ(boxes(), u"");
}

// First use; a choice remembered; a stored layer gone from the drawing put on top and selected; a name of
// 300 characters: the record takes 256, the registry the whole; Cancel keeps the record and stores nothing.
TEST_F(FormworkDialogsExports, PlanarizeDlg)
{
    auto planarize = exported<PlanarizeDlgFn>("PlanarizeDlg");
    TzRegistry registry(0, u"PvReoReg.dll");
    registry.deleteTzKey(u"PvReoFormwork", u"PlanarDialog");
    setLayers(u"0;Walls;Slabs");
    PlanarizeData record;
    record.entHandlingAction = 7;
    ASSERT_TRUE(ui::script::load(u"expect 134 { ok }"));
    EXPECT_EQ(planarize(&record), 1);
    EXPECT_EQ(record.entHandlingAction, 0);
    EXPECT_EQ(std::u16string(record.layerName), u"0");

    ASSERT_TRUE(ui::script::load(u"expect 134 { click 1068; select 1069 \"Slabs\"; ok }"));
    EXPECT_EQ(planarize(&record), 1);
    EXPECT_EQ(record.entHandlingAction, 2);
    EXPECT_EQ(std::u16string(record.layerName), u"Slabs");

    setLayers(u"0;Walls");
    record = PlanarizeData{};
    ASSERT_TRUE(ui::script::load(u"expect 134 { ok }"));
    EXPECT_EQ(planarize(&record), 1);
    EXPECT_EQ(record.entHandlingAction, 2);
    EXPECT_EQ(std::u16string(record.layerName), u"Slabs") << "the stored layer inserted and selected";

    const std::u16string longName(300, u'x');
    ASSERT_TRUE(ui::script::load(u"expect 134 { type 1069 \"" + longName + u"\"; ok }"));
    EXPECT_EQ(planarize(&record), 1);
    EXPECT_EQ(std::u16string(record.layerName), longName.substr(0, 256));
    EXPECT_EQ(record.layerName[256], 0);
    ASSERT_TRUE(registry.openTzKey(u"PvReoFormwork", u"PlanarDialog"));
    char16_t stored[400] = {};
    EXPECT_TRUE(registry.GetTzString(u"LayerName", stored, 400));
    registry.CloseTzKey();
    EXPECT_EQ(std::u16string(stored), longName);

    PlanarizeData kept;
    kept.entHandlingAction = 5;
    copyText(kept.layerName, 257, u"Mine");
    ASSERT_TRUE(ui::script::load(u"expect 134 { click 1066; select 1069 \"Walls\"; cancel }"));
    EXPECT_EQ(planarize(&kept), 2);
    EXPECT_EQ(kept.entHandlingAction, 5);
    EXPECT_EQ(std::u16string(kept.layerName), u"Mine");
    ASSERT_TRUE(registry.openTzKey(u"PvReoFormwork", u"PlanarDialog"));
    uint32_t action = 0;
    EXPECT_TRUE(registry.GetTzDword(u"EntHandlingAction", &action));
    registry.CloseTzKey();
    EXPECT_EQ(action, 2u) << "Cancel stores nothing";
    EXPECT_EQ(ui::script::errorCount(), 0u);
}

TEST_F(FormworkDialogsExports, Pictures)
{
    fs::create_directories(PICTURE_DIR);
    ::setenv("ORVA_UI_SNAPSHOTS", PICTURE_DIR, 1);
    setCuts(u"P1;F1;S1", 1);
    ASSERT_TRUE(ui::script::load(u"expect 133 { snapshot cut_selection; cancel }"));
    char16_t name[100] = {};
    EXPECT_EQ(exported<SelectCutDlgFn>("SelectCutDlg")(nullptr, name, 100), 2);
    setLayers(u"0;Walls;Slabs");
    ASSERT_TRUE(ui::script::load(u"expect 134 { snapshot planarize; cancel }"));
    PlanarizeData record;
    EXPECT_EQ(exported<PlanarizeDlgFn>("PlanarizeDlg")(&record), 2);
    FormworkElementData drawn = drawing(0, 1);
    ASSERT_EQ(exported<RecordFn>("Kreslit")(&drawn), 1);
    HWND window = openWindow(131);
    ASSERT_NE(window, nullptr);
    run(window, u"snapshot element_drawing");
    exported<VoidFn>("KillModelessDlg")();
    ::unsetenv("ORVA_UI_SNAPSHOTS");
    for (const char* picture : {"cut_selection.png", "planarize.png", "element_drawing.png"})
        EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / picture)) << picture;
    EXPECT_EQ(ui::script::errorCount(), 0u);
}

// The new-element dialog NGb runs: the registry cleared, the drawing's layers, the formworks that exist,
// what the entity selection answers; the caller's record and NGb's answer after the script.
struct NewElementRun {
    int32_t result;
    FormworkElementData record;
};

void setNames(const char16_t* names)
{
    GetProcAs<void (*)(const char16_t*)>(modules().plugin, "FormworkPlugin_SetNames")(names);
}
void setEntities(uint8_t answer, uint8_t solid, int32_t state)
{
    GetProcAs<void (*)(uint8_t, uint8_t, int32_t)>(modules().plugin, "FormworkPlugin_SetEntities")(answer, solid, state);
}

class NewElementDialog : public FormworkDialogsExports {
protected:
    static void SetUpTestSuite()
    {
        FormworkDialogsExports::SetUpTestSuite();
        layers = loadBy(FORMWORK_TEST_LAYERS);
        ASSERT_NE(layers, nullptr) << win::moduleLoadError();
        GetProcAs<void (*)(double)>(modules().base, "BaseKit_SetUnits")(1.0);
        // The Eurocode's classes, the current one found by its start.
        ::setenv("TZRCDAT", (std::string(ORVA_BIN_DIR) + "/DAT").c_str(), 1);
        TZDataConcrete* concrete = GetProcAs<TZDataConcrete* (*)()>(modules().base, "BaseKit_Concrete")();
        concrete->Standard = TZDataConcrete::kEUR;
        concrete->setConcreteClass(u"C30");
        for (const auto& t : std::initializer_list<std::pair<int32_t, const char16_t*>>{
                 {5100, u"Depth must be positive."},
                 {5106, u"No layer."},
                 {5146, u"Taken."},
                 {5156, u"No layers."},
                 {5168, u"Front"},
                 {5169, u"Side"},
                 {5170, u"Plan"},
                 {5704, u"Element"}})
            setText(13, t.first, t.second);
    }
    static inline HMODULE layers = nullptr;
    static std::u16string layerLog()
    {
        return GetProcAs<const char16_t* (*)()>(layers, "LayerKit_Log")();
    }
    // The key as an earlier use leaves it (only its mode); without a key nothing is proposed.
    static void seedKey()
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        registry.deleteTzKey(u"PvReoFormwork", u"NGenerator");
        ASSERT_TRUE(registry.openTzKey(u"PvReoFormwork", u"NGenerator"));
        const uint32_t mode = 0;
        registry.SetTzDword(u"Gen", &mode);
        registry.CloseTzKey();
    }
    void SetUp() override
    {
        FormworkDialogsExports::SetUp();
        seedKey();
        setLayers(u"0;Walls");
        setNames(u"");
        setEntities(1, 0, 0);
    }
    // `refused`: the actions on disabled controls the script holds (each one a script error).
    static NewElementRun run(const std::u16string& script, FormworkElementData record = FormworkElementData{},
                             size_t refused = 0)
    {
        std::string error;
        EXPECT_TRUE(ui::script::load(script, &error)) << error;
        NewElementRun r{exported<RecordFn>("NGb")(&record), record};
        EXPECT_EQ(ui::script::errorCount(), refused) << win::utf16ToUtf8(script);
        EXPECT_EQ(ui::script::pendingCount(), 0u) << win::utf16ToUtf8(script);
        ui::script::clear();
        return r;
    }
    static FormworkElementData withEntities()
    {
        FormworkElementData r;
        r.hasEntities = 1;
        return r;
    }
};

// The name proposal skips the formworks that exist; the mode's default element name, its bit, the first
// element layer, the concrete class; each accepting button's answer; the first use stores the settings.
TEST_F(NewElementDialog, AcceptingButtonsAndTheProposedName)
{
    setNames(u"Element1;Element2;Element3");
    const struct {
        const char16_t* actions;
        int32_t result;
    } cases[] = {{u"ok", 1}, {u"click 1000", 2}, {u"click 1011", 3}, {u"cancel", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(win::utf16ToUtf8(c.actions));
        seedKey();
        const NewElementRun r = run(u"expect 129 { " + std::u16string(c.actions) + u" }", withEntities());
        EXPECT_EQ(r.result, c.result);
        if (c.result == 0) {
            EXPECT_EQ(std::u16string(r.record.elementName), u"") << "Cancel copies nothing back";
            TzRegistry registry(0, u"PvReoReg.dll");
            ASSERT_TRUE(registry.openTzKey(u"PvReoFormwork", u"NGenerator"));
            char16_t name[60] = {};
            EXPECT_FALSE(registry.GetTzString(u"Name1", name, 60)) << "Cancel stores nothing";
            registry.CloseTzKey();
            continue;
        }
        EXPECT_EQ(std::u16string(r.record.elementName), u"Element4");
        EXPECT_EQ(std::u16string(r.record.cutName), u"Plan");
        EXPECT_EQ(r.record.cutTypes, 1);
        EXPECT_EQ(r.record.sourceHandling, 0);
        EXPECT_EQ(std::u16string(r.record.cutLayer), u"Set A");
        EXPECT_EQ(r.record.count, 1.0);
        EXPECT_EQ(std::u16string(r.record.concreteClass), u"C30/37");
        TzRegistry registry(0, u"PvReoReg.dll");
        ASSERT_TRUE(registry.openTzKey(u"PvReoFormwork", u"NGenerator"));
        char16_t name[60] = {};
        EXPECT_TRUE(registry.GetTzString(u"Name1", name, 60));
        EXPECT_EQ(std::u16string(name), u"Element4");
        double depth = 0.0;
        EXPECT_TRUE(ReadExactBin(registry, u"Depth", &depth, sizeof depth)) << "the depth is 8 bytes";
        EXPECT_EQ(depth, 1.0);
        EXPECT_TRUE(registry.GetTzString(u"Name2", name, 60));
        EXPECT_EQ(std::u16string(name), u"Plan");
        EXPECT_TRUE(registry.GetTzString(u"Layer", name, 60));
        EXPECT_EQ(std::u16string(name), u"0") << "the drawing's first layer";
        EXPECT_TRUE(registry.GetTzString(u"Count", name, 60));
        EXPECT_EQ(std::u16string(name), u"1.000");
        for (const auto& value : {std::pair<const char16_t*, uint32_t>{u"Gen", 0u}, {u"Ent", 0u}, {u"Class", 4u}}) {
            uint32_t stored = 99;
            EXPECT_TRUE(registry.GetTzDword(value.first, &stored)) << win::utf16ToUtf8(value.first);
            EXPECT_EQ(stored, value.second) << win::utf16ToUtf8(value.first);
        }
        char16_t history[60] = {};
        EXPECT_TRUE(registry.GetTzString(u"ComboCut0", history, 60));
        EXPECT_EQ(std::u16string(history), u"Plan");
        registry.CloseTzKey();
    }
}

// Without chosen entities OK is disabled until a selection answers; a mode change replaces the element
// name; the choices survive the pick without the registry being read again.
TEST_F(NewElementDialog, PicksKeepTheDialogsState)
{
    const NewElementRun r = run(u"expect 129 { type 1040 \"Mine\"; click 1006; type 1040 \"Typed\"; click 1015; "
                                u"select 1016 \"Walls\"; type 1064 \"3\"; click 1010 } "
                                u"expect 129 { ok }");
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(pluginLog(), u"GetEntities|");
    EXPECT_EQ(std::u16string(r.record.cutName), u"Typed");
    EXPECT_EQ(r.record.cutTypes, 2);
    EXPECT_EQ(r.record.sourceHandling, 2);
    EXPECT_EQ(std::u16string(r.record.sourceLayer), u"Walls");
    EXPECT_EQ(r.record.count, 3.0);
    EXPECT_EQ(r.record.depth, 1.0) << "the selection's scratch record is dropped";

    // The mode's default replaces what was typed.
    const NewElementRun mode = run(u"expect 129 { type 1040 \"Typed\"; click 1007; ok }", withEntities());
    EXPECT_EQ(std::u16string(mode.record.cutName), u"Side");
    EXPECT_EQ(mode.record.cutTypes, 4);

    // A solid turns "erase" into "keep" and disables it.
    setEntities(1, 1, 0);
    const NewElementRun solid =
        run(u"expect 129 { click 1014; click 1010 } expect 129 { click 1014; ok }", FormworkElementData{}, 1);
    EXPECT_EQ(solid.result, 1);
    EXPECT_EQ(solid.record.sourceHandling, 0);

    // A selection that chose nothing leaves OK disabled: the script's OK does nothing, Cancel ends.
    setEntities(0, 0, 0);
    const NewElementRun none = run(u"expect 129 { click 1010 } expect 129 { ok; cancel }", FormworkElementData{}, 1);
    EXPECT_EQ(none.result, 0);
}

// Cancel after picks gives 0 and the record as it was; the pick codes call the plug-in.
TEST_F(NewElementDialog, CancelAfterPicksAndThePickCodes)
{
    FormworkElementData record = withEntities();
    copyText(record.elementName, 50, u"Kept");
    record.depth = 7.0;
    setEntities(1, 0, 1);
    const NewElementRun r = run(u"expect 129 { click 1036 } expect 129 { click 1037 } "
                                u"expect 129 { click 1038 } expect 129 { type 1040 \"Other\"; cancel }",
                                record);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(std::u16string(r.record.elementName), u"Kept");
    EXPECT_EQ(r.record.depth, 7.0);
    EXPECT_EQ(pluginLog(), u"ShowSelection|AppendEntities|RemoveEntities|");
    // Removing every entity disables OK again.
    setEntities(1, 0, 0);
    EXPECT_EQ(run(u"expect 129 { click 1038 } expect 129 { ok; cancel }", withEntities(), 1).result, 0);
}

// Refusals: a taken or empty formwork name, the moved entities without a layer (for every accepting
// button), a depth of zero; a count of 0 shows 1.000, a negative one leaves as 1. A refused name is never
// accepted, whatever button the user goes to next.
TEST_F(NewElementDialog, Refusals)
{
    setNames(u"Taken");
    win::msgBoxClear();
    EXPECT_EQ(run(u"expect 129 { type 1039 \"Taken\"; click 1000; cancel }", withEntities()).result, 0);
    EXPECT_EQ(boxes(), u"Taken. (48)|");

    setLayers(u"");
    for (const char16_t* button : {u"IDOK", u"1000", u"1011"}) {
        SCOPED_TRACE(win::utf16ToUtf8(button));
        win::msgBoxClear();
        EXPECT_EQ(run(u"expect 129 { click 1015; click " + std::u16string(button) + u"; cancel }", withEntities())
                      .result,
                  0);
        EXPECT_EQ(boxes(), u"No layer. (48)|");
    }
    setLayers(u"0");

    // 0, and a depth that the drawing's precision shows as 0 (two decimals here): taken, it made an element of
    // no depth.
    for (const char16_t* depth : {u"0", u"0.004"}) {
        SCOPED_TRACE(win::utf16ToUtf8(depth));
        win::msgBoxClear();
        EXPECT_EQ(run(u"expect 129 { type 1012 \"" + std::u16string(depth) + u"\"; click 1013; type 1012 \"2\"; cancel }",
                      withEntities())
                      .result,
                  0);
        EXPECT_EQ(boxes(), u"Depth must be positive. (48)|");
    }

    // A depth remembered from a drawing in finer units that this drawing's precision shows as 0: never left,
    // it is refused by every accepting button as well, and a depth typed then is taken.
    for (const char16_t* button : {u"IDOK", u"1000", u"1011"}) {
        SCOPED_TRACE(win::utf16ToUtf8(button));
        TzRegistry remembered(0, u"PvReoReg.dll");
        ASSERT_TRUE(remembered.openTzKey(u"PvReoFormwork", u"NGenerator"));
        const double small = 0.004;
        remembered.SetTzBin(u"Depth", &small, sizeof small);
        remembered.CloseTzKey();
        win::msgBoxClear();
        const std::u16string click = u"click " + std::u16string(button);
        const NewElementRun r = run(u"expect 129 { " + click + u"; type 1012 \"2\"; " + click + u" }", withEntities());
        EXPECT_NE(r.result, 0);
        EXPECT_EQ(boxes(), u"Depth must be positive. (48)|");
        EXPECT_EQ(r.record.depth, 2.0);
    }

    // A depth refused as the focus leaves it for a button is told once, not again by the button.
    for (const char16_t* button : {u"IDOK", u"1000", u"1011"}) {
        SCOPED_TRACE(win::utf16ToUtf8(button));
        win::msgBoxClear();
        const std::u16string click = u"click " + std::u16string(button);
        const NewElementRun r =
            run(u"expect 129 { type 1012 \"0\"; " + click + u"; type 1012 \"3\"; " + click + u" }", withEntities());
        EXPECT_NE(r.result, 0);
        EXPECT_EQ(boxes(), u"Depth must be positive. (48)|");
        EXPECT_EQ(r.record.depth, 3.0);
    }

    // An element made of solids takes its depth from them: a remembered depth shown as 0 is no hindrance.
    {
        TzRegistry remembered(0, u"PvReoReg.dll");
        ASSERT_TRUE(remembered.openTzKey(u"PvReoFormwork", u"NGenerator"));
        const double small = 0.004;
        remembered.SetTzBin(u"Depth", &small, sizeof small);
        remembered.CloseTzKey();
        setEntities(1, 1, 0);
        win::msgBoxClear();
        const NewElementRun solid = run(u"expect 129 { click 1010 } expect 129 { ok }", FormworkElementData{});
        EXPECT_EQ(solid.result, 1);
        EXPECT_EQ(boxes(), u"");
        setEntities(1, 0, 0);
        ASSERT_TRUE(remembered.openTzKey(u"PvReoFormwork", u"NGenerator"));
        const double usual = 2.0;
        remembered.SetTzBin(u"Depth", &usual, sizeof usual);
        remembered.CloseTzKey();
    }

    // The count shown is what is stored.
    const NewElementRun zero = run(u"expect 129 { type 1064 \"0\"; click 1013; ok }", withEntities());
    EXPECT_EQ(zero.record.count, 1.0);
    TzRegistry registry(0, u"PvReoReg.dll");
    ASSERT_TRUE(registry.openTzKey(u"PvReoFormwork", u"NGenerator"));
    char16_t count[40] = {};
    EXPECT_TRUE(registry.GetTzString(u"Count", count, 40));
    registry.CloseTzKey();
    EXPECT_EQ(std::u16string(count), u"1.000");
    // The edit takes no sign: a negative count comes from the registry and leaves as 1.
    ASSERT_TRUE(registry.openTzKey(u"PvReoFormwork", u"NGenerator"));
    registry.SetTzString(u"Count", u"-2");
    registry.CloseTzKey();
    const NewElementRun negative = run(u"expect 129 { ok }", withEntities());
    EXPECT_EQ(negative.result, 1);
    EXPECT_EQ(negative.record.count, 1.0);
}

// The layer group parameters (key word 1) and the depth pick leave the dialog and show it again; the
// typed depth survives a pick that gives none (the base plug-in here has no distance input).
TEST_F(NewElementDialog, LayerParametersAndDepthPick)
{
    GetProcAs<void (*)(int32_t, uint8_t)>(layers, "LayerKit_Reset")(1, 1);
    GetProcAs<void (*)()>(modules().base, "BaseKit_ClearLog")();
    const NewElementRun r =
        run(u"expect 129 { click 1027 } expect 129 { type 1012 \"4\"; click 1009 } expect 129 { ok }", withEntities());
    EXPECT_EQ(r.result, 1);
    EXPECT_NE(layerLog().find(u"ParamsGroup 1 0 1;"), std::u16string::npos) << win::utf16ToUtf8(layerLog());
    const std::u16string baseLog = GetProcAs<const char16_t* (*)()>(modules().base, "BaseKit_Log")();
    EXPECT_NE(baseLog.find(u"TZinitGet 6;"), std::u16string::npos) << win::utf16ToUtf8(baseLog);
    EXPECT_EQ(r.record.depth, 4.0);
}

// The dialog before and after a pick (in build/tests/formwork_dialogs).
TEST_F(NewElementDialog, Pictures)
{
    fs::create_directories(PICTURE_DIR);
    ::setenv("ORVA_UI_SNAPSHOTS", PICTURE_DIR, 1);
    EXPECT_EQ(run(u"expect 129 { snapshot new_element; click 1010 } expect 129 { snapshot new_element_picked; cancel }")
                  .result,
              0);
    ::unsetenv("ORVA_UI_SNAPSHOTS");
    for (const char* picture : {"new_element.png", "new_element_picked.png"})
        EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / picture)) << picture;
}

// The element generator Gb runs: the registry cleared, the element's cut names and user cuts, what the
// entity selection and the point pick answer; the caller's record and Gb's answer after the script.
void setCutNames(const char16_t* names, bool fail = false, const char16_t* userCuts = u"", bool userFail = false)
{
    GetProcAs<void (*)(const char16_t*, uint8_t, const char16_t*, uint8_t)>(modules().plugin, "FormworkPlugin_SetCuts")(
        names, fail ? 1 : 0, userCuts, userFail ? 1 : 0);
}
void setPicks(uint8_t entities, uint8_t points)
{
    GetProcAs<void (*)(uint8_t, uint8_t)>(modules().plugin, "FormworkPlugin_SetPicks")(entities, points);
}

class GeneratorDialog : public NewElementDialog {
protected:
    static void SetUpTestSuite()
    {
        NewElementDialog::SetUpTestSuite();
        for (const auto& t : std::initializer_list<std::pair<int32_t, const char16_t*>>{
                 {5103, u"Generator of %s"},
                 {5145, u"Name used."},
                 {5159, u"No user cut."},
                 {5160, u"Cut %d"},
                 {5705, u"Red"},
                 {5706, u"Yellow"},
                 {5707, u"Green"},
                 {5708, u"Cyan"},
                 {5709, u"Blue"},
                 {5710, u"Magenta"},
                 {5711, u"White"},
                 {5712, u"Out of range."}})
            setText(13, t.first, t.second);
    }
    void SetUp() override
    {
        NewElementDialog::SetUp();
        TzRegistry registry(0, u"PvReoReg.dll");
        registry.deleteTzKey(u"PvReoFormwork", u"Generator");
        registry.deleteTzKey(u"PvReoFormwork", u"NGenerator");
        ASSERT_TRUE(registry.openTzKey(u"PvReoFormwork", u"Generator"));
        registry.CloseTzKey();
        setCutNames(u"");
        setPicks(0, 0);
        setText(13, 5160, u"Cut %d");
        GetProcAs<void (*)(int32_t)>(modules().base, "BaseKit_SetColour")(-1);
    }
    static NewElementRun run(const std::u16string& script, FormworkElementData record, size_t refused = 0)
    {
        std::string error;
        EXPECT_TRUE(ui::script::load(script, &error)) << error;
        NewElementRun r{exported<RecordFn>("Gb")(&record), record};
        EXPECT_EQ(ui::script::errorCount(), refused) << win::utf16ToUtf8(script);
        EXPECT_EQ(ui::script::pendingCount(), 0u) << win::utf16ToUtf8(script);
        ui::script::clear();
        return r;
    }
    // Points picked and a formwork of solids: OK is open from the start, the name the caller's.
    static FormworkElementData ready(int32_t cutTypes = 0x11)
    {
        FormworkElementData r;
        copyText(r.elementName, 50, u"Wall");
        copyText(r.cutName, 100, u"Given");
        r.fromSolids = 1;
        r.dialogState = 1;
        r.cutTypes = cutTypes;
        return r;
    }
    // "NGenerator" as a fresh install leaves it (the colour 1).
    static void forgetShared()
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        registry.deleteTzKey(u"PvReoFormwork", u"NGenerator");
    }
    static uint32_t dword(const char16_t* key, const char16_t* name)
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        uint32_t value = 0xDEAD;
        if (registry.openTzKey(u"PvReoFormwork", key)) {
            registry.GetTzDword(name, &value);
            registry.CloseTzKey();
        }
        return value;
    }
    static std::u16string string(const char16_t* key, const char16_t* name)
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        char16_t value[120] = {};
        if (registry.openTzKey(u"PvReoFormwork", key)) {
            if (!registry.GetTzString(name, value, 110)) copyText(value, 120, u"(none)");
            registry.CloseTzKey();
        }
        return value;
    }

    // A first showing (no entities, no points: a default name), the points picked, then the actions.
    static std::u16string afterPoints(const char16_t* actions)
    {
        setPicks(0, 1);
        return u"expect 130 { click 1008 } expect 130 { " + std::u16string(actions) + u" }";
    }
    static FormworkElementData fresh()
    {
        FormworkElementData r = ready();
        r.dialogState = 0;
        return r;
    }
};

// Every end code of Gb: the accepting buttons copy the record back, the selection ends with 4 once it chose,
// Cancel and a failed selection copy nothing; the default name is the first number no cut has.
TEST_F(GeneratorDialog, EndCodesAndTheDefaultName)
{
    const struct {
        const char16_t* actions;
        uint8_t entities;
        int32_t result;
        const char16_t* log;
    } cases[] = {{u"ok", 0, 1, u""},
                 {u"click 1000", 0, 2, u""},
                 {u"click 1011", 0, 3, u""},
                 {u"cancel", 0, 0, u""},
                 {u"click 1010", 1, 4, u"GenGetEnts Given|"},
                 {u"click 1010 } expect 130 { cancel", 0, 0, u"GenGetEnts Given|"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(win::utf16ToUtf8(c.actions));
        setPicks(c.entities, 0);
        pluginLog();
        const NewElementRun r = run(u"expect 130 { " + std::u16string(c.actions) + u" }", ready());
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(pluginLog(), c.log);
        EXPECT_EQ(std::u16string(r.record.cutName), u"Given");
        if (c.result == 0) continue;
        EXPECT_EQ(r.record.cutTypes, 0x01) << "with solids only a chosen mode 3 is taken from the bits";
        EXPECT_EQ(std::u16string(r.record.cutLayer), u"Set A");
    }
    setCutNames(u"Cut 1;Cut 2");
    EXPECT_EQ(std::u16string(run(afterPoints(u"ok"), fresh()).record.cutName), u"Cut 3");
    // No cuts: the first number.
    setCutNames(u"");
    EXPECT_EQ(std::u16string(run(afterPoints(u"ok"), fresh()).record.cutName), u"Cut 1");
}

// A default-name text without its number (or none at all) gives one candidate: taken as it stands, even
// when a cut has it already (the name check then refuses it), instead of asking for ever.
TEST_F(GeneratorDialog, DefaultNameWithoutNumber)
{
    setCutNames(u"Cut;Cut 1");
    setPicks(0, 1);
    const struct {
        const char16_t* text;
        const char16_t* box;
    } cases[] = {{u"Cut", u"Name used. (48)|"}, {u"", u""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(win::utf16ToUtf8(c.text));
        setText(13, 5160, c.text);
        win::msgBoxClear();
        const NewElementRun r =
            run(u"expect 130 { click 1013; type 1040 \"Free\"; click 1008 } expect 130 { ok }", fresh());
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(boxes(), c.box);
        EXPECT_EQ(std::u16string(r.record.cutName), u"Free");
    }
}

// The registry after OK: the name history and "Name" in "Generator", the shared values in "NGenerator";
// Cancel writes nothing.
TEST_F(GeneratorDialog, Settings)
{
    run(u"expect 130 { type 1040 \"Mine\"; click 1015; select 1016 \"Walls\"; type 1048 \"5\"; click 1013; "
        u"click 1015; cancel }",
        ready());
    EXPECT_EQ(string(u"Generator", u"Name"), u"(none)");
    EXPECT_EQ(dword(u"NGenerator", u"Ent"), 0xDEADu);

    const NewElementRun r = run(u"expect 130 { type 1040 \"Mine\"; click 1015; select 1016 \"Walls\"; "
                                u"type 1048 \"5\"; click 1013; click 1015; click 1005; ok }",
                                ready());
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(std::u16string(r.record.cutName), u"Mine");
    EXPECT_EQ(r.record.sourceHandling, 2);
    EXPECT_EQ(std::u16string(r.record.sourceLayer), u"Walls");
    EXPECT_EQ(r.record.tempCutColour, 5);
    EXPECT_EQ(r.record.cutTypes, 0x11);
    EXPECT_EQ(string(u"Generator", u"Name"), u"Mine");
    EXPECT_EQ(string(u"Generator", u"ComboName0"), u"Mine");
    EXPECT_EQ(dword(u"Generator", u"ComboNameCount"), 1u);
    EXPECT_EQ(dword(u"NGenerator", u"Ent"), 2u);
    EXPECT_EQ(dword(u"NGenerator", u"ColorInd"), 5u);
    EXPECT_EQ(dword(u"NGenerator", u"m_ColorRGB"), 0x0705u) << "the base plug-in's colour of index 5";
    EXPECT_EQ(dword(u"NGenerator", u"Gen"), 0u);
    EXPECT_EQ(string(u"NGenerator", u"Layer"), u"Walls");

    // Shown again from the registry: the name (points picked: no default), choice, layer and colour.
    const NewElementRun kept = run(u"expect 130 { ok }", ready());
    EXPECT_EQ(std::u16string(kept.record.cutName), u"Mine");
    EXPECT_EQ(kept.record.sourceHandling, 2);
    EXPECT_EQ(std::u16string(kept.record.sourceLayer), u"Walls");
    EXPECT_EQ(kept.record.tempCutColour, 5);
}

// The colour edit: a number 1-7 becomes its name, a name in any case its number, 1-256 is taken, anything
// else is refused with 5712 and the colour kept; the colour dialog's choice shows as a name or a number.
TEST_F(GeneratorDialog, Colours)
{
    // Leaving the edit with a refused colour shows 5712 each time: towards 1013 and towards OK.
    const char16_t* refused = u"Out of range. (48)|Out of range. (48)|";
    const struct {
        const char16_t* typed;
        int32_t colour;
        const char16_t* box;
    } cases[] = {{u"3", 3, u""},    {u"bLuE", 5, u""},    {u"wHITE", 7, u""}, {u"200", 200, u""},
                 {u"256", 256, u""}, {u"300", 1, refused}, {u"0", 1, refused}, {u"abc", 1, refused}};
    for (const auto& c : cases) {
        SCOPED_TRACE(win::utf16ToUtf8(c.typed));
        forgetShared();
        win::msgBoxClear();
        const NewElementRun r =
            run(u"expect 130 { type 1048 \"" + std::u16string(c.typed) + u"\"; click 1013; ok }", ready());
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(boxes(), c.box);
        EXPECT_EQ(r.record.tempCutColour, c.colour);
    }
    // Left towards Cancel with a refused colour, after a colour was taken: the dialog closes, nothing shown.
    for (const char16_t* typed : {u"300", u"abc"}) {
        SCOPED_TRACE(win::utf16ToUtf8(typed));
        forgetShared();
        win::msgBoxClear();
        run(u"expect 130 { type 1048 \"4\"; click 1013; ok }", ready());
        win::msgBoxClear();
        const NewElementRun r = run(u"expect 130 { type 1048 \"" + std::u16string(typed) + u"\"; click 2 }", ready());
        EXPECT_EQ(r.result, 0) << "cancelled";
        EXPECT_EQ(boxes(), u"");
    }
    // The colour dialog (flag 0) for the current colour; with solids only the swatch opens it.
    FormworkElementData entities = ready();
    entities.fromSolids = 0;
    entities.hasEntities = 1;
    forgetShared();
    GetProcAs<void (*)()>(modules().base, "BaseKit_ClearLog")();
    GetProcAs<void (*)(int32_t)>(modules().base, "BaseKit_SetColour")(2);
    EXPECT_EQ(run(u"expect 130 { click 1033; ok }", entities).record.tempCutColour, 2);
    const std::u16string baseLog = GetProcAs<const char16_t* (*)()>(modules().base, "BaseKit_Log")();
    EXPECT_NE(baseLog.find(u"ColorDlg 1 0;"), std::u16string::npos) << win::utf16ToUtf8(baseLog);
    GetProcAs<void (*)(int32_t)>(modules().base, "BaseKit_SetColour")(12);
    EXPECT_EQ(run(u"expect 130 { click 1033; ok }", ready(), 1).record.tempCutColour, 2) << "disabled: kept";
    EXPECT_EQ(run(u"expect 130 { click 1034; ok }", ready()).record.tempCutColour, 12);
    EXPECT_EQ(dword(u"NGenerator", u"ColorInd"), 12u);
    // The dialog cancelled: the colour as it was.
    GetProcAs<void (*)(int32_t)>(modules().base, "BaseKit_SetColour")(-1);
    EXPECT_EQ(run(u"expect 130 { click 1034; ok }", ready()).record.tempCutColour, 12) << "from the registry";
}

// The modes offered: with solids 0-2 whatever the bits say (3 only when available, a stored 3 becomes 0);
// without solids the available ones, the highest chosen winning; bits -1 offer none.
TEST_F(GeneratorDialog, Modes)
{
    const struct {
        uint8_t solids;
        int32_t bits;
        uint32_t storedGen;
        const char16_t* actions;
        size_t refused;
        int32_t result;
        int32_t cutTypes;
    } cases[] = {
        {1, 0, 3, u"ok", 0, 1, 0x10},
        {1, 0, 1, u"click 1025; click 1007; ok", 1, 1, 0x40},
        {1, 0x88, 0, u"ok", 0, 1, 0x88},
        {0, 0x33, 0, u"ok", 0, 1, 0x23},
        {0, 0x03, 0, u"click 1007; click 1006; ok", 1, 1, 0x23},
        {0, -1, 0, u"click 1005; cancel", 1, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(win::utf16ToUtf8(c.actions) + " bits " + std::to_string(c.bits));
        TzRegistry registry(0, u"PvReoReg.dll");
        ASSERT_TRUE(registry.openTzKey(u"PvReoFormwork", u"NGenerator"));
        registry.SetTzDword(u"Gen", &c.storedGen);
        registry.CloseTzKey();
        FormworkElementData record = ready(c.bits);
        record.fromSolids = c.solids;
        record.hasEntities = 1;
        const NewElementRun r = run(u"expect 130 { " + std::u16string(c.actions) + u" }", record, c.refused);
        EXPECT_EQ(r.result, c.result);
        if (c.result) EXPECT_EQ(r.record.cutTypes, c.cutTypes);
    }
    // A mode picture chooses its mode.
    FormworkElementData record = ready(0x07);
    EXPECT_EQ(run(u"expect 130 { click 1056; ok }", record).record.cutTypes, 0x47);
}

// Leaving the name box: a used name is refused with 5145 unless the pointer is over Cancel or Help; a
// failing plug-in ends the dialog with -1, over Cancel or Help it never does.
TEST_F(GeneratorDialog, NameCheck)
{
    setCutNames(u"Used");
    win::msgBoxClear();
    EXPECT_EQ(run(u"expect 130 { type 1040 \"Used\"; click 1013; type 1040 \"Free\"; click 1013; ok }", ready())
                  .result,
              1);
    EXPECT_EQ(boxes(), u"Name used. (48)|");
    // The pointer over Cancel or Help as the box is left.
    win::msgBoxClear();
    EXPECT_EQ(run(u"expect 130 { type 1040 \"Used\"; click IDCANCEL }", ready()).result, 0);
    EXPECT_EQ(run(u"expect 130 { type 1040 \"Used\"; click 1001; cancel }", ready()).result, 0);
    EXPECT_EQ(boxes(), u"");
    setCutNames(u"", true);
    EXPECT_EQ(run(u"expect 130 { type 1040 \"Any\"; click 1001; type 1040 \"Other\"; click 1014 }", ready()).result,
              -1);
}

// The point pick: the dialog shown again with the points picked, the selection lock cleared and the
// entity selection forgotten, so OK waits for entities (or solids); the pick's scratch record is dropped.
TEST_F(GeneratorDialog, PointPick)
{
    FormworkElementData record;
    record.hasEntities = 1;
    record.hasTempEntities = 1;
    record.cutTypes = 0x11;
    setPicks(1, 1);
    pluginLog();
    const NewElementRun r =
        run(u"expect 130 { ok; click 1010; click 1008 } expect 130 { ok; click 1010 }", record, 3);
    EXPECT_EQ(r.result, 4);
    EXPECT_EQ(pluginLog(), u"GetPoints|GenGetEnts |") << "entities counted: no default name";
    EXPECT_EQ(r.record.dialogState, 1);
    EXPECT_EQ(r.record.hasTempEntities, 0);
    EXPECT_EQ(r.record.tempCutColour, 1);

    // A pick that gives no points changes nothing.
    setPicks(0, 0);
    EXPECT_EQ(run(u"expect 130 { click 1008 } expect 130 { ok; cancel }", record, 1).result, 0);
    // With solids OK opens once the points are picked.
    record = ready();
    record.dialogState = 0;
    setPicks(0, 1);
    const NewElementRun solid = run(u"expect 130 { click 1008 } expect 130 { ok }", record);
    EXPECT_EQ(solid.result, 1);
    EXPECT_EQ(solid.record.tempCutColour, 1);
    EXPECT_EQ(solid.record.dialogState, 1);
}

// Mode 3 takes the chosen user cut; a point pick without one is refused with 5159.
TEST_F(GeneratorDialog, UserCut)
{
    setCutNames(u"", false, u"U1;U2");
    setPicks(0, 1);
    const NewElementRun r =
        run(u"expect 130 { select 1026 1; click 1008 } expect 130 { ok }", ready(0x88));
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(std::u16string(r.record.referenceCutName), u"U2");
    setCutNames(u"", false, u"");
    win::msgBoxClear();
    EXPECT_EQ(run(u"expect 130 { click 1008; cancel }", ready(0x88)).result, 0);
    EXPECT_EQ(boxes(), u"No user cut. (48)|");
    // The user cuts not listed: 5156 and -1.
    setCutNames(u"", false, u"", true);
    win::msgBoxClear();
    EXPECT_EQ(run(u"", ready()).result, -1);
    EXPECT_EQ(boxes(), u"No layers. (16)|");
}

// OK with the entities moved to no layer: 5106, and the focus in the layer box, where the user types one.
TEST_F(GeneratorDialog, MovedEntitiesNeedALayer)
{
    setLayers(u"");
    win::msgBoxClear();
    const NewElementRun r = run(u"expect 130 { click 1015; ok; type focus \"Typed\"; ok }", ready());
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(boxes(), u"No layer. (48)|");
    EXPECT_EQ(std::u16string(r.record.sourceLayer), u"Typed");
    // A layer over 32 characters fails the length check: nothing is accepted.
    win::msgBoxClear();
    EXPECT_EQ(run(u"expect 130 { click 1015; type 1016 \"" + std::u16string(33, u'L') + u"\"; ok; cancel }", ready())
                  .result,
              0);
}

// The layer groups (107) leave the dialog and show it again, the typed name kept.
TEST_F(GeneratorDialog, LayerGroups)
{
    GetProcAs<void (*)(int32_t, uint8_t)>(layers, "LayerKit_Reset")(1, 1);
    const NewElementRun r = run(u"expect 130 { type 1040 \"Kept\"; click 1027 } expect 130 { ok }", ready());
    EXPECT_EQ(r.result, 1);
    EXPECT_NE(layerLog().find(u"ParamsGroup 1 0 1;"), std::u16string::npos) << win::utf16ToUtf8(layerLog());
    EXPECT_EQ(std::u16string(r.record.cutName), u"Kept");
}

// The dialog before and after a pick (in build/tests/formwork_dialogs).
TEST_F(GeneratorDialog, Pictures)
{
    fs::create_directories(PICTURE_DIR);
    ::setenv("ORVA_UI_SNAPSHOTS", PICTURE_DIR, 1);
    FormworkElementData record = ready();
    record.dialogState = 0;
    setPicks(0, 1);
    EXPECT_EQ(run(u"expect 130 { snapshot generator; click 1008 } expect 130 { snapshot generator_picked; cancel }",
                  record)
                  .result,
              0);
    ::unsetenv("ORVA_UI_SNAPSHOTS");
    for (const char* picture : {"generator.png", "generator_picked.png"})
        EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / picture)) << picture;
}

// Runs the test `testName` of this program again from `dir`, which the caller filled, with the words of
// `environment` (NAME='value') set; the rerun leaves a marker.
void rerunIn(const fs::path& dir, const char* testName, const std::string& environment)
{
    const fs::path self = fs::read_symlink("/proc/self/exe");
    fs::copy_file(self, dir / self.filename());
    const fs::path marker = dir / "ran";
    const std::string command = "cd '" + dir.string() + "' && PATH=/usr/bin:/bin FORMWORK_TEST_ALONE='" +
                                marker.string() + "' " + environment + " ORVA_REGISTRY='" + (dir / "r.db").string() +
                                "' './" + self.filename().string() + "' --gtest_filter=" + testName + " > out.txt 2>&1";
    const int rc = std::system(command.c_str());
    std::ifstream in(dir / "out.txt");
    const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(rc, 0) << output;
    EXPECT_TRUE(fs::exists(marker)) << output;
    fs::remove_all(dir);
}

// The test runs itself again from a folder that holds only the program, the libraries it needs and the
// dialog library (no PvReoFormwork.tzr), with the plug-in double of `plugin`.
void runAlone(const char* testName, const std::string& plugin)
{
    const fs::path dir = fs::temp_directory_path() / ("formwork-dialogs-alone-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* file : {"libOrvaWin.so", "libOrvaUi.so", "libOrvaGl.so", "PvReoFormwork.dll", "PvReoCommon.dll",
                             "PvReoReg.dll"})
        fs::copy_file(fs::path(ORVA_BIN_DIR) / file, dir / file);
    rerunIn(dir, testName, "FORMWORK_TEST_PLUGIN='" + plugin + "'");
}

// The wall generator NGWall runs: its keys under the Eurocode's suffix cleared, "WGenerator" present (so the
// element page loads and proposes a name), the edge exchange's answers; the caller's records and counts
// and NGWall's answer after the script.
struct WallRun {
    int64_t result;
    FormworkElementData element;
    WallBarData bars;
    int32_t counts[2];
};

using NGWallFn = int64_t (*)(FormworkElementData*, WallBarData*, int32_t*);

void setEdgeAnswers(int32_t read, int32_t set)
{
    GetProcAs<void (*)(int32_t, int32_t)>(modules().plugin, "FormworkPlugin_SetEdgeAnswers")(read, set);
}

class WallGenerator : public NewElementDialog {
protected:
    static void SetUpTestSuite()
    {
        NewElementDialog::SetUpTestSuite();
        for (const auto& t : std::initializer_list<std::pair<int32_t, const char16_t*>>{
                 {5214, u"Shape"}, {5221, u"Bars"}, {5319, u"Location"}, {5320, u"Wall"}})
            setText(13, t.first, t.second);
    }
    static void clearKeys()
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        for (const char16_t* key : {u"SheetWallEUR", u"WallBarEUR", u"SheetWallCSN", u"WallBarCSN", u"WGenerator"})
            registry.deleteTzKey(u"PvReoFormwork", key);
        ASSERT_TRUE(registry.openTzKey(u"PvReoFormwork", u"WGenerator"));
        registry.CloseTzKey();
    }
    void SetUp() override
    {
        NewElementDialog::SetUp();
        clearKeys();
        setEdgeAnswers(0, 1);
        standard(TZDataConcrete::kEUR);
    }
    void TearDown() override
    {
        GetProcAs<void (*)(double)>(modules().base, "BaseKit_SetUnits")(1.0);
        standard(TZDataConcrete::kEUR);
        NewElementDialog::TearDown();
    }
    static void standard(int32_t code)
    {
        GetProcAs<TZDataConcrete* (*)()>(modules().base, "BaseKit_Concrete")()->Standard = code;
    }
    static WallRun wall(const std::u16string& script, FormworkElementData element = withEntities(),
                        WallBarData bars = WallBarData{}, int32_t edges = 0, size_t refused = 0)
    {
        std::string error;
        EXPECT_TRUE(ui::script::load(script, &error)) << error;
        WallRun r{0, element, bars, {edges, 3}};
        r.result = exported<NGWallFn>("NGWall")(&r.element, &r.bars, r.counts);
        EXPECT_EQ(ui::script::errorCount(), refused)
            << win::utf16ToUtf8(script) << ::testing::PrintToString(ui::script::log());
        EXPECT_EQ(ui::script::pendingCount(), 0u) << win::utf16ToUtf8(script);
        ui::script::clear();
        return r;
    }
    static std::u16string stored(const char16_t* key, const char16_t* value)
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        char16_t text[600] = {};
        if (!registry.openTzKey(u"PvReoFormwork", key)) return u"(no key)";
        const bool found = registry.GetTzString(value, text, 599);
        registry.CloseTzKey();
        return found ? text : u"(none)";
    }
};

// OK leaves the records in storage units, the counts and the edges written back; Cancel and a failed edge
// write-back give 0; the end codes of the element page's buttons show the same sheet again.
TEST_F(WallGenerator, EndCodesAndTheRecords)
{
    GetProcAs<void (*)(double)>(modules().base, "BaseKit_SetUnits")(1000.0);
    WallBarData bars;
    bars.cover[0] = 0.02;
    bars.spacing[1] = 0.25;
    setEdgeAnswers(1, 1);
    const WallRun ok = wall(u"expect 147 { select 1070 1; ok }", withEntities(), bars, 5);
    EXPECT_EQ(ok.result, 2);
    EXPECT_DOUBLE_EQ(ok.bars.cover[0], 0.02) << "shown as 20, back in metres";
    EXPECT_DOUBLE_EQ(ok.bars.spacing[1], 0.25);
    EXPECT_EQ(ok.counts[0], 5);
    EXPECT_EQ(ok.counts[1], 3);
    EXPECT_EQ(pluginLog(), u"ReadEdgeData 0|ReadEdgeData 1|ReadEdgeData 2|ReadEdgeData 3|ReadEdgeData 4|SetEdgeData 0|")
        << "edges read without a call back keep none";
    // The stored record is the one handed back.
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        ASSERT_TRUE(registry.openTzKey(u"PvReoFormwork", u"WallBarEUR"));
        uint8_t read[WallBarData::kImageSize] = {};
        EXPECT_TRUE(ReadExactBin(registry, u"CWallBarData", read, sizeof read));
        registry.CloseTzKey();
        EXPECT_EQ(std::memcmp(read, &ok.bars, sizeof read), 0) << "the stored record is the one handed back";
        ASSERT_TRUE(registry.openTzKey(u"PvReoFormwork", u"SheetWallEUR"));
        uint8_t sheet[84] = {};
        EXPECT_TRUE(ReadExactBin(registry, u"CSheetData", sheet, sizeof sheet)) << "the selections are stored on OK";
        registry.CloseTzKey();
    }
    // A second run reads the stored record over the caller's.
    const WallRun again = wall(u"expect 147 { select 1070 1; ok }");
    EXPECT_DOUBLE_EQ(again.bars.spacing[1], 0.25);

    setEdgeAnswers(0, 0);
    const struct {
        const char16_t* script;
        int64_t result;
        const char16_t* log;
    } cases[] = {
        {u"expect 147 { select 1070 1; ok }", 0, u"SetEdgeData 0|"},
        {u"expect 147 { cancel }", 0, u""},
        {u"expect 147 { click 1027 } expect 147 { cancel }", 0, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(win::utf16ToUtf8(c.script));
        pluginLog();
        const WallRun r = wall(c.script, withEntities(), bars);
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(pluginLog(), c.log);
        if (std::u16string(c.script).find(u"ok") == std::u16string::npos)
            EXPECT_EQ(std::u16string(r.element.elementName), u"") << "the caller's records stay";
    }
    EXPECT_NE(layerLog().find(u"ParamsGroup 1 0 1;"), std::u16string::npos) << win::utf16ToUtf8(layerLog());
}

// OK stays disabled until the bar tab was shown; a second call starts on the first tab, so its OK is
// disabled again; the standard's suffix picks the keys.
TEST_F(WallGenerator, TabsAndStandards)
{
    EXPECT_EQ(wall(u"expect 147 { ok; cancel }", withEntities(), WallBarData{}, 0, 1).result, 0);
    EXPECT_EQ(wall(u"expect 147 { select 1070 1; cancel }").result, 0);
    EXPECT_EQ(wall(u"expect 147 { ok; cancel }", withEntities(), WallBarData{}, 0, 1).result, 0)
        << "a new sheet starts on tab 0";

    standard(TZDataConcrete::kCSN);
    WallBarData csn;
    csn.spacing[0] = 0.3;
    EXPECT_EQ(wall(u"expect 147 { select 1070 1; ok }", withEntities(), csn).result, 2);
    standard(TZDataConcrete::kEUR);
    const WallRun eur = wall(u"expect 147 { select 1070 1; ok }");
    EXPECT_DOUBLE_EQ(eur.bars.spacing[0], 0.15) << "the EUR keys hold nothing yet: the caller's record";
    standard(TZDataConcrete::kCSN);
    const WallRun csnAgain = wall(u"expect 147 { select 1070 1; ok }");
    EXPECT_DOUBLE_EQ(csnAgain.bars.spacing[0], 0.3);
}

// The element page: the proposed name, the count and depth checks, the move without a layer, the history.
TEST_F(WallGenerator, ElementPage)
{
    setNames(u"Element1;Element2");
    const WallRun named = wall(u"expect 147 { type 1064 \"0\"; type 1012 \"2\"; select 1070 1; ok }");
    EXPECT_EQ(std::u16string(named.element.elementName), u"Element3");
    EXPECT_EQ(std::u16string(named.element.cutName), u"Front") << "the default element name";
    EXPECT_EQ(stored(u"WGenerator", u"Count"), u"1.000");
    EXPECT_EQ(stored(u"WGenerator", u"Name1"), u"Element3");
    EXPECT_EQ(named.element.count, 1.0);
    EXPECT_EQ(named.element.depth, 2.0);

    {
        TzRegistry registry(0, u"PvReoReg.dll");
        ASSERT_TRUE(registry.openTzKey(u"PvReoFormwork", u"WGenerator"));
        registry.SetTzString(u"Count", u"-2");
        registry.CloseTzKey();
    }
    EXPECT_EQ(wall(u"expect 147 { select 1070 1; ok }").element.count, 1.0) << "a negative count leaves as 1";

    win::msgBoxClear();
    FormworkElementData deep = withEntities();
    deep.depth = 3.0;
    wall(u"expect 147 { type 1012 \"0\"; click 1013; type 1012 \"2\"; cancel }", deep);
    EXPECT_EQ(boxes(), u"Depth must be positive. (48)|");

    clearKeys();
    win::msgBoxClear();
    setLayers(u"");
    FormworkElementData kept = withEntities();
    copyText(kept.concreteClass, 50, u"Kept");
    kept.count = 7;
    const WallRun moved = wall(u"expect 147 { click 1015; type 1064 \"4\"; select 1070 1; ok }", kept);
    EXPECT_EQ(boxes(), u"No layer. (48)|No layer. (48)|") << "on leaving the page and on OK";
    EXPECT_EQ(moved.element.count, 7.0) << "nothing collected without the layer";
    setLayers(u"0;Walls");

    // The history keeps 15 names, none twice.
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        ASSERT_TRUE(registry.openTzKey(u"PvReoFormwork", u"WGenerator"));
        for (int i = 0; i < 15; ++i)
            registry.SetTzString((u"ComboName" + win::intToText(i)).c_str(), (u"W" + win::intToText(i)).c_str());
        const uint32_t count = 15;
        registry.SetTzDword(u"ComboNameCount", &count);
        registry.CloseTzKey();
    }
    wall(u"expect 147 { type 1039 \"New\"; type 1012 \"1\"; select 1070 1; ok }");
    EXPECT_EQ(stored(u"WGenerator", u"ComboName0"), u"New");
    EXPECT_EQ(stored(u"WGenerator", u"ComboName15"), u"(none)") << "at most 15 kept";
    wall(u"expect 147 { type 1039 \"W5\"; type 1012 \"1\"; select 1070 1; ok }");
    int w5 = 0;
    for (int i = 0; i < 15; ++i) w5 += stored(u"WGenerator", (u"ComboName" + win::intToText(i)).c_str()) == u"W5";
    EXPECT_EQ(w5, 1);
}

// The sheet on its element page and on its bar tab (in build/tests/formwork_dialogs).
TEST_F(WallGenerator, Pictures)
{
    fs::create_directories(PICTURE_DIR);
    ::setenv("ORVA_UI_SNAPSHOTS", PICTURE_DIR, 1);
    wall(u"expect 147 { snapshot wall_sheet; select 1070 1; snapshot wall_sheet_bar_tab; cancel }");
    ::unsetenv("ORVA_UI_SNAPSHOTS");
    for (const char* picture : {"wall_sheet.png", "wall_sheet_bar_tab.png"})
        EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / picture)) << picture;
}

// The edges the plug-in delivers come back through the answer callback: their direction and class, the
// length of a bar-carrying edge in the direction's value (the Eurocode has no table: a default of 0), none
// for an edge without bars, and an index past the end answers -1, class 0 and zeros.
TEST_F(WallGenerator, EdgesReadAndAnswered)
{
    const double edges[] = {1, 0, 0, 0, 5, 0, 0, 0,   // bars, horizontal
                            1, 0, 0, 0, 0, 3, 0, 0,   // bars, vertical
                            1, 0, 0, 0, 3, 3, 0, 0,   // bars, oblique
                            0, 5, 0, 0, 5, 3, 0, 0.5};  // no bars, an arc
    GetProcAs<void (*)(const double*, int32_t)>(modules().plugin, "FormworkPlugin_SetEdges")(edges, 4);
    setEdgeAnswers(1, 1);
    const WallRun r = wall(u"expect 147 { select 1070 1; ok }", withEntities(), WallBarData{}, 4);
    GetProcAs<void (*)(const double*, int32_t)>(modules().plugin, "FormworkPlugin_SetEdges")(edges, 0);
    EXPECT_EQ(r.result, 2);
    EXPECT_NE(pluginLog().find(u"SetEdgeData 4|"), std::u16string::npos);
    EXPECT_EQ(std::string(GetProcAs<const char* (*)()>(modules().plugin, "FormworkPlugin_EdgeAnswers")()),
              "0:0 2 0 0 0 0 0 0 0 0;1:1 2 0 0 0 0 0 0 0 0;2:2 2 0 0 0 0 0 0 0 0;3:1 0 0 0 0 0 0 0 0 0;"
              "4:-1 0 0 0 0 0 0 0 0 0;");
}

// Four edges as a plug-in delivers a wall's outline: two horizontal ones, a vertical one and an arc (no bars);
// the page lists and previews them and OK answers each by its kind.
TEST_F(WallGenerator, FourEdgesOfAnOutline)
{
    const double edges[] = {1, 0, 0, 0, 5, 0, 0, 0,   1, 0, 3, 0, 5, 3, 0, 0,
                            1, 0, 0, 0, 0, 3, 0, 0,   0, 5, 0, 0, 5, 3, 0, 0.5};
    auto setEdges = GetProcAs<void (*)(const double*, int32_t)>(modules().plugin, "FormworkPlugin_SetEdges");
    setEdges(edges, 4);
    setEdgeAnswers(1, 1);
    fs::create_directories(PICTURE_DIR);
    ::setenv("ORVA_UI_SNAPSHOTS", PICTURE_DIR, 1);
    const WallRun r = wall(u"expect 147 { select 1070 1; select 1070 2; snapshot wall_four_edges; ok }", withEntities(),
                           WallBarData{}, 4);
    ::unsetenv("ORVA_UI_SNAPSHOTS");
    setEdges(edges, 0);
    EXPECT_EQ(r.result, 2);
    EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / "wall_four_edges.png"));
    EXPECT_EQ(std::string(GetProcAs<const char* (*)()>(modules().plugin, "FormworkPlugin_EdgeAnswers")()),
              "0:0 2 0 0 0 0 0 0 0 0;1:0 2 0 0 0 0 0 0 0 0;2:1 2 0 0 0 0 0 0 0 0;3:1 0 0 0 0 0 0 0 0 0;"
              "4:-1 0 0 0 0 0 0 0 0 0;");
}

// The bar location page on the third tab: the edges listed and previewed; a length of 0 is refused with
// the focus kept in its edit, the length then typed there goes to the selected cyan edge; another row
// made red is answered anchored; OK answers the edges and stores the widths.
TEST_F(WallGenerator, BarLocationPage)
{
    const double edges[] = {1, 0, 0, 0, 5, 0, 0, 0,   1, 0, 0, 0, 0, 3, 0, 0,
                            1, 0, 0, 0, 3, 3, 0, 0,   0, 5, 0, 0, 5, 3, 0, 0.5};
    auto setEdges = GetProcAs<void (*)(const double*, int32_t)>(modules().plugin, "FormworkPlugin_SetEdges");
    setEdges(edges, 4);
    setEdgeAnswers(1, 1);
    setText(13, 5120, u"Spacing must be positive.");
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        registry.deleteTzKey(u"PvReoFormwork", u"BarLocationEUR");
    }
    fs::create_directories(PICTURE_DIR);
    ::setenv("ORVA_UI_SNAPSHOTS", PICTURE_DIR, 1);
    win::msgBoxClear();
    const WallRun r = wall(u"expect 147 { select 1070 1; select 1070 2; snapshot wall_bar_location; select 1128 0; "
                           u"type 1124 \"0\"; click 1108; type focus \"2\"; click 1108; select 1128 1; click 1112; ok }",
                           withEntities(), WallBarData{}, 4);
    ::unsetenv("ORVA_UI_SNAPSHOTS");
    setEdges(edges, 0);
    EXPECT_EQ(r.result, 2);
    EXPECT_EQ(r.counts[1], 1) << "the option chosen";
    EXPECT_EQ(boxes(), u"Spacing must be positive. (48)|");
    const std::string answers = GetProcAs<const char* (*)()>(modules().plugin, "FormworkPlugin_EdgeAnswers")();
    EXPECT_EQ(answers.substr(0, answers.find(';')), "0:0 2 0 2 0 0 0 0 0 0") << answers;
    EXPECT_EQ(answers.find("1:1 3 "), answers.find(';') + 1) << answers;
    EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / "wall_bar_location.png"));
    TzRegistry registry(0, u"PvReoReg.dll");
    ASSERT_TRUE(registry.openTzKey(u"PvReoFormwork", u"BarLocationEUR"));
    std::u16string widths;
    for (const char16_t* name : {u"Poradi", u"Barva", u"Vytazeni", u"Delka", u"Kotveni_A", u"Kotveni_B"}) {
        uint32_t width = 0;
        registry.GetTzDword(name, &width);
        widths += win::intToText(static_cast<int>(width)) + u" ";
    }
    registry.CloseTzKey();
    EXPECT_EQ(widths, u"50 100 75 75 75 75 ");
}

// Every edge selected through the list's menu and made red: no extension or length is answered, both
// anchorages are (anchorage B the depth less the first offset, the Eurocode giving no anchorage table),
// an oblique edge's from its pair into both directions.
TEST_F(WallGenerator, BarLocationAllEdgesAnchored)
{
    const double edges[] = {1, 0, 0, 0, 5, 0, 0, 0,   1, 0, 0, 0, 0, 3, 0, 0,   1, 0, 0, 0, 3, 3, 0, 0};
    auto setEdges = GetProcAs<void (*)(const double*, int32_t)>(modules().plugin, "FormworkPlugin_SetEdges");
    setEdges(edges, 3);
    setEdgeAnswers(1, 1);
    const WallRun r = wall(u"expect 147 { select 1070 1; select 1070 2; menu 32771; rclick 1128; click 1112; ok }",
                           withEntities(), WallBarData{}, 3);
    setEdges(edges, 0);
    EXPECT_EQ(r.result, 2);
    EXPECT_EQ(std::string(GetProcAs<const char* (*)()>(modules().plugin, "FormworkPlugin_EdgeAnswers")()),
              "0:0 3 0 0 0 0.45 0 0 0 0;1:1 3 0 0 0 0 0 0 0 0.45;2:2 3 0 0 0 0.45 0 0 0 0.45;"
              "3:-1 0 0 0 0 0 0 0 0 0;");
}

// Picks in the preview as its clicks report them (the page's Ctrl state from the key messages it sees): a
// Ctrl-pick adds an edge to the selection and a second one takes it out again, without touching the colour
// choice; a plain pick selects only that edge and shows its colour.
namespace preview_picks {
constexpr UINT kPicked = WM_APP + 100;
constexpr WPARAM kMarker = 0xC1;
std::vector<UINT> counts;
std::vector<int> checked;  // the colour radio checked, 1109 to 1112
HWND find(HWND top, int id)
{
    std::pair<int, HWND> wanted{id, nullptr};
    ::EnumChildWindows(
        top,
        [](HWND child, LPARAM lp) -> BOOL {
            auto* w = reinterpret_cast<std::pair<int, HWND>*>(lp);
            if (::GetDlgCtrlID(child) == w->first && ::IsWindowVisible(child)) w->second = child;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&wanted));
    return wanted.second;
}
LRESULT hook(int code, WPARAM wParam, LPARAM lParam)
{
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    HWND top = msg ? msg->hwnd : nullptr;
    while (top && ::GetParent(top)) top = ::GetParent(top);
    if (top && msg->message == WM_CHAR && msg->wParam == u'5') {
        HWND view = find(top, 1106);
        for (const auto& [message, w, l] : std::initializer_list<std::tuple<UINT, WPARAM, LPARAM>>{
                 {WM_KEYDOWN, VK_CONTROL, 1}, {kPicked, 0, 1}, {WM_NULL, kMarker, 0}, {kPicked, 0, 1},
                 {WM_NULL, kMarker, 0}, {WM_KEYUP, VK_CONTROL, 0xC0000001}, {kPicked, 0, 1}, {WM_NULL, kMarker, 0}})
            ::PostMessageW(view, message, w, l);
    }
    if (top && msg->message == WM_NULL && msg->wParam == kMarker) {
        counts.push_back(static_cast<UINT>(::SendMessageW(find(top, 1128), LVM_GETSELECTEDCOUNT, 0, 0)));
        int on = 0;
        for (int id = 1109; id <= 1112; ++id)
            if (HWND radio = find(top, id); radio && ::SendMessageW(radio, BM_GETCHECK, 0, 0) == BST_CHECKED) on = id;
        checked.push_back(on);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
}  // namespace preview_picks

TEST_F(WallGenerator, PreviewPicksWithAndWithoutCtrl)
{
    const double edges[] = {1, 0, 0, 0, 5, 0, 0, 0, 1, 0, 3, 0, 5, 3, 0, 0};
    auto setEdges = GetProcAs<void (*)(const double*, int32_t)>(modules().plugin, "FormworkPlugin_SetEdges");
    setEdges(edges, 2);
    setEdgeAnswers(1, 1);
    preview_picks::counts.clear();
    preview_picks::checked.clear();
    HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, preview_picks::hook, nullptr, GetCurrentThreadId());
    // Edge 1 made red; edge 0 alone selected (cyan); the typed 5 sets off the picks of edge 1.
    const WallRun r = wall(u"expect 147 { select 1070 1; select 1070 2; select 1128 1; click 1112; select 1128 0; "
                           u"type 1124 \"5\"; ok }",
                           withEntities(), WallBarData{}, 2);
    UnhookWindowsHookEx(hook);
    setEdges(edges, 0);
    EXPECT_EQ(r.result, 2);
    EXPECT_EQ(preview_picks::counts, (std::vector<UINT>{2, 1, 1}));
    EXPECT_EQ(preview_picks::checked, (std::vector<int>{1111, 1111, 1112}));
}

// The test runs itself again from a folder holding bin's files but the bar edit library, in its place the
// broken one of `editDouble` (none: no such library; "bin": bin's own).
void runWithEditLibrary(const char* testName, const char* editDouble)
{
    const std::string name = editDouble ? editDouble : "none";
    const bool real = name == "bin";
    const fs::path dir = fs::path(FORMWORK_TEST_MODS) / ("edit-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const fs::directory_entry& entry : fs::directory_iterator(ORVA_BIN_DIR)) {
        if (!entry.is_regular_file() || (!real && entry.path().filename() == "PvReoEdit.dll")) continue;
        std::error_code linked;
        fs::create_hard_link(entry.path(), dir / entry.path().filename(), linked);
        if (linked) fs::copy_file(entry.path(), dir / entry.path().filename());
    }
    if (editDouble && !real)
        fs::copy_file(fs::path(FORMWORK_TEST_MODS) / editDouble / "PvReoEdit.dll", dir / "PvReoEdit.dll");
    rerunIn(dir, testName, "FORMWORK_TEST_EDIT='" + name + "'");
}

// The horizontal anchorage button over what the folder holds as the bar edit library: without the library
// or without its dialog the length stays the default (the Eurocode's 0); bin's library (its Eurocode dialog
// with its defaults) computes from the class, concrete, a straight end and the kind's diameter, and its
// length is the edge's.
TEST_F(WallGenerator, AnchorageButtonAndTheEditLibrary)
{
    const char* alone = std::getenv("FORMWORK_TEST_ALONE");
    const char* const name = "WallGenerator.AnchorageButtonAndTheEditLibrary";
    if (!alone) {
        runWithEditLibrary(name, nullptr);
        runWithEditLibrary(name, "edit_lacking");
        runWithEditLibrary(name, "bin");
        return;
    }
    const bool real = std::string(std::getenv("FORMWORK_TEST_EDIT") ? std::getenv("FORMWORK_TEST_EDIT") : "") == "bin";
    HMODULE edit = GetModuleHandleW(u"PvReoEdit.dll");
    EXPECT_EQ(edit, nullptr) << "nothing loaded the bar edit library before the click";
    const double edges[] = {1, 0, 0, 0, 5, 0, 0, 0};
    auto setEdges = GetProcAs<void (*)(const double*, int32_t)>(modules().plugin, "FormworkPlugin_SetEdges");
    setEdges(edges, 1);
    setEdgeAnswers(1, 1);
    WallBarData bars;
    bars.diameter[0] = 0.012;
    const WallRun r = wall(real ? u"expect 147 { select 1070 1; select 1070 2; select 1128 0; expect 140 { ok }; "
                                  u"click 1127; click 1111; ok }"
                                : u"expect 147 { select 1070 1; select 1070 2; select 1128 0; click 1127; click 1111; ok }",
                           withEntities(), bars, 1);
    setEdges(edges, 0);
    EXPECT_EQ(r.result, 2);
    const std::string answers = GetProcAs<const char* (*)()>(modules().plugin, "FormworkPlugin_EdgeAnswers")();
    // The Eurocode's anchorage of the 6 mm B500A bar in C30/37 with the dialog's defaults: 6 / 4 * 435 / 3.0.
    EXPECT_EQ(answers.substr(0, answers.find(';')), real ? "0:0 2 0 0.22 0 0 0 0 0 0" : "0:0 2 0 0 0 0 0 0 0 0")
        << answers;
    if (!::testing::Test::HasFailure()) std::ofstream(alone) << "ran";
}

// The horizontal anchorage button over bin's bar edit library under the CSN: a 12 mm B500A bar in B40 with
// a straight end anchors in 35 diameters, 0.42 m, in any drawing units (the dialog is handed millimetres
// and answers drawing units; the edge is answered in drawing units).
TEST_F(WallGenerator, AnchorageButtonWithTheEditLibrarysDialog)
{
    const double edges[] = {1, 0, 0, 0, 5, 0, 0, 0};
    auto setEdges = GetProcAs<void (*)(const double*, int32_t)>(modules().plugin, "FormworkPlugin_SetEdges");
    const struct {
        double unitsPerMetre;
        const char* answer;
        bool colourFirst;  // the edge coloured before the button: the length reaches it at once
    } cases[] = {{1.0, "0:0 2 0 0.42 0 0 0 0 0 0", false},
                 {100.0, "0:0 2 0 42 0 0 0 0 0 0", false},
                 {1000.0, "0:0 2 0 420 0 0 0 0 0 0", false},
                 {1000.0, "0:0 2 0 420 0 0 0 0 0 0", true}};
    for (const auto& [unitsPerMetre, expected, colourFirst] : cases) {
        SCOPED_TRACE(testing::Message() << unitsPerMetre << (colourFirst ? " coloured first" : ""));
        clearKeys();
        TzRegistry(0, u"PvReoReg.dll").deleteTzKey(u"PvReoEdit", u"CAnchorCSN");
        GetProcAs<void (*)(double)>(modules().base, "BaseKit_SetUnits")(unitsPerMetre);
        standard(TZDataConcrete::kCSN);
        setEdges(edges, 1);
        setEdgeAnswers(1, 1);
        const std::u16string clicks = colourFirst ? u"click 1111; expect 139 { ok }; click 1127; ok }"
                                                  : u"expect 139 { ok }; click 1127; click 1111; ok }";
        const WallRun r = wall(u"expect 147 { select 1029 \"B40\"; select 1070 1; select 1072 \"B500A\"; "
                               u"select 1076 \"12.0\"; select 1070 2; select 1128 0; " + clicks,
                               withEntities(), WallBarData{}, 1);
        setEdges(edges, 0);
        EXPECT_EQ(r.result, 2);
        const std::string answers = GetProcAs<const char* (*)()>(modules().plugin, "FormworkPlugin_EdgeAnswers")();
        EXPECT_EQ(answers.substr(0, answers.find(';')), expected) << answers;
    }
}

// The bar page on the sheet's second tab, at 1000 drawing units per metre (millimetres): the numbers
// come back in metres. The Eurocode's classes all list 6-40 mm; the CSN's B500A only 6-12.
class WallBarPage : public WallGenerator {
protected:
    static void SetUpTestSuite()
    {
        WallGenerator::SetUpTestSuite();
        for (const auto& t : std::initializer_list<std::pair<int32_t, const char16_t*>>{
                 {5120, u"Spacing must be positive."},
                 {5149, u"Count must be positive."},
                 {5511, u"Factor below 1?"},
                 {5512, u"Factor of 2 or more?"}})
            setText(13, t.first, t.second);
    }
    void SetUp() override
    {
        WallGenerator::SetUp();
        GetProcAs<void (*)(double)>(modules().base, "BaseKit_SetUnits")(1000.0);
        pickedBar(u"", 0);
        win::msgBoxClear();
    }
    static void pickedBar(const char16_t* steel, double diameter)
    {
        GetProcAs<void (*)(const char16_t*, double)>(modules().bar, "ViewCb_SetPickedBar")(steel, diameter);
    }
    // On a registry without the page's stored record, so that the caller's is shown.
    static WallRun onBarTab(const std::u16string& actions, WallBarData bars = WallBarData{}, size_t refused = 0)
    {
        clearKeys();
        return wall(u"expect 147 { select 1070 1; " + actions + u" }", withEntities(), bars, 0, refused);
    }
};

// The third kind's grid: 6 pieces per square metre give the side sqrt(1000000 / 6); a typed side gives
// whole pieces per metre squared, so 408.25 does not lead back to 6; a stored count of 0 leaves the side.
TEST_F(WallBarPage, GridSideAndPiecesPerSquareMetre)
{
    const WallRun shown = onBarTab(u"ok");
    EXPECT_EQ(shown.result, 2);
    EXPECT_NEAR(shown.bars.spacing[2], 0.408248, 0.00001) << "the side as shown, back in metres";
    EXPECT_EQ(shown.bars.pieces[2], 6.0);

    const struct {
        const char16_t* side;
        double pieces;
    } cases[] = {{u"500", 4.0}, {u"408.25", 4.0}, {u"250", 16.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(win::utf16ToUtf8(c.side));
        const WallRun r = onBarTab(u"type 1095 \"" + std::u16string(c.side) + u"\"; type 1104 \"0\"; ok");
        EXPECT_EQ(r.bars.pieces[2], c.pieces);
        EXPECT_NEAR(r.bars.spacing[2], win::toDouble(c.side) / 1000, 1e-9);
    }
    const WallRun nine = onBarTab(u"type 1097 \"9.6\"; type 1104 \"0\"; ok");
    EXPECT_EQ(nine.bars.pieces[2], 9.0) << "whole pieces";
    EXPECT_NEAR(nine.bars.spacing[2], std::sqrt(1000000.0 / 9) / 1000, 0.00001);

    WallBarData none;
    none.pieces[2] = 0;
    none.spacing[2] = 0.3;
    const WallRun kept = onBarTab(u"ok", none);
    EXPECT_EQ(kept.result, 2);
    EXPECT_DOUBLE_EQ(kept.bars.spacing[2], 0.3) << "no side from a count of 0";
    EXPECT_EQ(boxes(), u"");
}

// Refused values keep the page open with their message; whole numbers are cut; covers never fall below
// their kind's diameter, whether the cover is typed or a larger diameter chosen, and stay for a smaller one.
TEST_F(WallBarPage, ChecksOfTheNumbersAndCovers)
{
    const struct {
        const char16_t* actions;
        const char16_t* boxes;
    } refusals[] = {
        {u"type 1079 \"0\"; type 1104 \"0\"; type 1079 \"100\"; type 1104 \"0\"; ok", u"Spacing must be positive. (48)|"},
        {u"type 1095 \"0\"; type 1104 \"0\"; type 1095 \"300\"; type 1104 \"0\"; ok", u"Spacing must be positive. (48)|"},
        {u"type 1089 \"0\"; type 1104 \"0\"; type 1089 \"2\"; type 1104 \"0\"; ok", u"Count must be positive. (48)|"},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(win::utf16ToUtf8(c.actions));
        win::msgBoxClear();
        EXPECT_EQ(onBarTab(c.actions).result, 2);
        EXPECT_EQ(boxes(), c.boxes);
    }

    const WallRun whole = onBarTab(u"type 1089 \"3.7\"; key 1089 enter; type 1080 \"4\"; ok");
    EXPECT_EQ(whole.bars.pieces[1], 3.0) << "Enter cuts 3.7 to 3";
    EXPECT_EQ(whole.bars.pieces[0], 4.0);

    WallBarData bars;
    bars.cover[0] = bars.cover[1] = 0.02;
    const struct {
        const char16_t* actions;
        double cover0, cover1;
    } covers[] = {
        {u"select 1076 \"6.0\"; type 1129 \"5\"; type 1104 \"0\"; ok", 0.006, 0.02},
        {u"select 1076 \"25.0\"; ok", 0.025, 0.02},
        {u"select 1083 \"32.0\"; select 1083 \"8.0\"; ok", 0.02, 0.032},
        {u"select 1076 \"12.0\"; type 1129 \"30\"; select 1076 \"6.0\"; ok", 0.03, 0.02},
    };
    for (const auto& c : covers) {
        SCOPED_TRACE(win::utf16ToUtf8(c.actions));
        const WallRun r = onBarTab(c.actions, bars);
        EXPECT_DOUBLE_EQ(r.bars.cover[0], c.cover0);
        EXPECT_DOUBLE_EQ(r.bars.cover[1], c.cover1);
    }
}

// The factor questions: asked for a value below 1 or from 2 up, once per value the user accepted, in
// either factor edit; No leaves the edit to be asked again.
TEST_F(WallBarPage, FactorQuestions)
{
    const WallRun r = onBarTab(u"answer yes; type 1247 \"0.8\"; type 1249 \"0.8\"; type 1247 \"0.80\"; "
                               u"answer yes; type 1249 \"2.5\"; type 1104 \"0\"; type 1249 \"1.5\"; type 1104 \"0\"; ok");
    EXPECT_EQ(boxes(), u"Factor below 1? (32)|Factor of 2 or more? (32)|")
        << "0.8 asked once for both edits, 1.5 never";
    EXPECT_DOUBLE_EQ(r.bars.factor[0], 0.8);
    EXPECT_DOUBLE_EQ(r.bars.factor[1], 1.5);

    win::msgBoxClear();
    onBarTab(u"answer no; type 1247 \"0.5\"; answer yes; type 1104 \"0\"; type 1104 \"1\"; ok");
    EXPECT_EQ(boxes(), u"Factor below 1? (32)|Factor below 1? (32)|") << "after No the same value is asked again";
}

// Switched-off kinds keep their variant and controls; the kinds in use take the radios and checks.
TEST_F(WallBarPage, KindsVariantsAndChoices)
{
    const WallRun r = onBarTab(u"check 1131 0; click 1078; click 1088; check 1248 1; click 1135; click 1100; ok");
    EXPECT_EQ(r.bars.kindUsed[0], 0);
    EXPECT_EQ(r.bars.variant[0], 0) << "a switched-off kind's radio does not change";
    EXPECT_EQ(r.bars.variant[1], 1);
    EXPECT_EQ(r.bars.factorUsed[1], 1);
    EXPECT_EQ(r.bars.choiceA, 1);
    EXPECT_EQ(r.bars.choiceB, 1);
    // Kind 0's edits are disabled: typing into one is refused by the scripted user.
    EXPECT_EQ(onBarTab(u"check 1131 0; type 1079 \"10\"; ok", WallBarData{}, 1).result, 2);
}

// A layer button asks the layer sets' dialog and opens the sheet again: only that kind takes the first set
// of its refilled list, the others keep the stored names; what was typed before stays.
TEST_F(WallBarPage, LayerButtonReplacesOnlyItsKind)
{
    WallBarData bars;
    for (auto& layer : bars.layer) copyText(layer, 100, u"Set B2");
    GetProcAs<void (*)(int32_t, uint8_t)>(layers, "LayerKit_Reset")(1, 1);
    const WallRun r = wall(u"expect 147 { select 1070 1; type 1079 \"300\"; click 1084 } expect 147 { ok }",
                           withEntities(), bars);
    EXPECT_EQ(r.result, 2);
    EXPECT_EQ(std::u16string(r.bars.layer[0]), u"Set B2");
    EXPECT_EQ(std::u16string(r.bars.layer[1]), u"Set A");
    EXPECT_EQ(std::u16string(r.bars.layer[2]), u"Set B2");
    EXPECT_DOUBLE_EQ(r.bars.spacing[0], 0.3);
    EXPECT_NE(layerLog().find(u"ParamsGroup 2 0 1;"), std::u16string::npos) << win::utf16ToUtf8(layerLog());
}

// Picks in the drawing: code 151-153 takes a picked bar's diameter for its kind alone, changing the class
// only when the diameter is not in the current one; code 106 the picked bar's class. The sheet reopens on
// the bar tab with what was entered, not with the stored record.
TEST_F(WallBarPage, PicksFromTheDrawing)
{
    {
        WallBarData stored;
        stored.spacing[1] = 0.5;
        TzRegistry registry(0, u"PvReoReg.dll");
        ASSERT_TRUE(registry.openTzKey(u"PvReoFormwork", u"WallBarEUR"));
        registry.SetTzBin(u"CWallBarData", &stored, sizeof stored);
        registry.CloseTzKey();
    }
    pickedBar(u"B500B", 16);
    const WallRun eur = wall(u"expect 147 { select 1070 1; select 1076 \"8.0\"; select 1091 \"10.0\"; "
                             u"type 1087 \"300\"; click 1075 } expect 147 { ok }");
    EXPECT_EQ(eur.result, 2);
    EXPECT_DOUBLE_EQ(eur.bars.spacing[1], 0.3) << "the entered spacing, not the stored 0.5";
    EXPECT_DOUBLE_EQ(eur.bars.diameter[0], 0.008);
    EXPECT_DOUBLE_EQ(eur.bars.diameter[1], 0.016);
    EXPECT_DOUBLE_EQ(eur.bars.diameter[2], 0.01);

    // CSN: 16 mm is no B500A diameter, so the picked bar's B500B comes with it.
    standard(TZDataConcrete::kCSN);
    const WallRun csn = wall(u"expect 147 { select 1070 1; select 1072 \"B500A\"; select 1076 \"8.0\"; click 1075 } "
                             u"expect 147 { ok }");
    EXPECT_EQ(std::u16string(csn.bars.steelClass), u"B500B");
    EXPECT_DOUBLE_EQ(csn.bars.diameter[0], 0.008);
    EXPECT_DOUBLE_EQ(csn.bars.diameter[1], 0.016);

    pickedBar(u"B500A", 0);
    const WallRun steel = wall(u"expect 147 { select 1070 1; click 1071 } expect 147 { ok }");
    EXPECT_EQ(std::u16string(steel.bars.steelClass), u"B500A");

    // No bar picked: nothing changes.
    pickedBar(u"", 0);
    const WallRun none = wall(u"expect 147 { select 1070 1; select 1072 \"B500A\"; select 1083 \"10.0\"; click 1075 } "
                              u"expect 147 { ok }");
    EXPECT_EQ(std::u16string(none.bars.steelClass), u"B500A");
    EXPECT_DOUBLE_EQ(none.bars.diameter[1], 0.01);
}

// The rounding lists come from the settings library: the bar settings' steps first, then the chosen one.
TEST_F(WallBarPage, Rounding)
{
    // The library keeps the steps its rounding dialog answered while it is loaded: the 10 mm steps back first.
    onBarTab(u"expect 113 { select 1004 \"10.00\"; select 1005 \"10.00\"; select 1006 \"10.00\"; ok }; click 1101; "
             u"cancel");
    const WallRun first = onBarTab(u"ok");
    EXPECT_DOUBLE_EQ(first.bars.roundingLineSeg, 0.01);
    EXPECT_DOUBLE_EQ(first.bars.rounding, 0.01);
    const WallRun chosen = onBarTab(u"select 1102 5; ok");
    EXPECT_DOUBLE_EQ(chosen.bars.roundingLineSeg, 0.05);
}

// The rounding dialog of the bar page, the settings library's own from bin: the steps it answers fill the
// lists and reach the record.
TEST_F(WallBarPage, RoundingDialog)
{
    const WallRun chosen = onBarTab(u"expect 113 { select 1004 5; select 1006 1; ok }; click 1101; ok");
    EXPECT_EQ(chosen.result, 2);
    // 50 mm segments; the whole length's list rebuilt for them, its second step 100 mm.
    EXPECT_DOUBLE_EQ(chosen.bars.roundingLineSeg, 0.05);
    EXPECT_DOUBLE_EQ(chosen.bars.rounding, 0.1);
}

// The bar page's picture (in build/tests/formwork_dialogs).
TEST_F(WallBarPage, Picture)
{
    fs::create_directories(PICTURE_DIR);
    ::setenv("ORVA_UI_SNAPSHOTS", PICTURE_DIR, 1);
    onBarTab(u"snapshot wall_bar_page; cancel");
    ::unsetenv("ORVA_UI_SNAPSHOTS");
    EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / "wall_bar_page.png"));
}


// Without the resource library an export answers -1 after one message, and -1 silently after that.
TEST(FormworkDialogsAlone, ResourceLibraryMissing)
{
    const char* alone = std::getenv("FORMWORK_TEST_ALONE");
    if (!alone) return runAlone("FormworkDialogsAlone.ResourceLibraryMissing", std::string(FORMWORK_TEST_MODS) + "/plugin");
    loadHelpers(std::getenv("FORMWORK_TEST_PLUGIN"));
    ASSERT_EQ(LoadLibraryW(u"PvReoFormwork.tzr"), nullptr);
    HMODULE library = LoadLibraryW(u"PvReoFormwork.dll");
    ASSERT_NE(library, nullptr) << win::moduleLoadError();
    win::msgBoxClear();
    ASSERT_TRUE(ui::script::load(u"expect 134 { ok }"));
    PlanarizeData record;
    auto planarize = GetProcAs<PlanarizeDlgFn>(library, "PlanarizeDlg");
    EXPECT_EQ(planarize(&record), -1);
    EXPECT_EQ(boxes(), u"PvReoFormwork.tzr was not found. (16)|");
    win::msgBoxClear();
    EXPECT_EQ(planarize(&record), -1);
    FormworkElementData drawn;
    EXPECT_EQ(GetProcAs<RecordFn>(library, "Kreslit")(&drawn), -1);
    EXPECT_EQ(boxes(), u"");
    ui::script::clear();
    if (!::testing::Test::HasFailure()) std::ofstream(alone) << "ran";
}

// A plug-in that lacks one of the bound names: the library does not load, whatever the caller wanted.
TEST(FormworkDialogsAlone, BoundNameMissing)
{
    const char* alone = std::getenv("FORMWORK_TEST_ALONE");
    if (!alone) return runAlone("FormworkDialogsAlone.BoundNameMissing", std::string(FORMWORK_TEST_MODS) + "/lacking");
    loadHelpers(std::getenv("FORMWORK_TEST_PLUGIN"));
    win::msgBoxClear();
    EXPECT_EQ(LoadLibraryW(u"PvReoFormwork.dll"), nullptr);
    EXPECT_EQ(boxes(), u"TheEnd was not found. (16)|");
    if (!::testing::Test::HasFailure()) std::ofstream(alone) << "ran";
}

}  // namespace

// The column generator NGColumn over a record as its caller fills it: one with a plain 0.3 x 0.4 x 3.0
// column named "C1".
class ColumnGenerator : public NewElementDialog {
protected:
    static void SetUpTestSuite()
    {
        NewElementDialog::SetUpTestSuite();
        for (const auto& t : std::initializer_list<std::pair<int32_t, const char16_t*>>{
                 {5963, u"Shape"}, {5964, u"Stirrups"}, {5965, u"Vertical bars"}, {5966, u"Bar shapes"},
                 {5967, u"Straight"}, {5968, u"Hooked"}, {5969, u"Lapped"}})
            setText(13, t.first, t.second);
    }
    void SetUp() override
    {
        NewElementDialog::SetUp();
        TzRegistry registry(0, u"PvReoReg.dll");
        registry.deleteTzKey(u"PvReoFormwork", u"ColumnSheet");
    }
    static ColumnData record()
    {
        ColumnData r{};
        std::u16string(u"C1").copy(r.ElemName, 2);
        r.ColDepth = 0.3, r.ColWidth = 0.4, r.ColHeight = 3.0;
        return r;
    }
    struct ColumnRun {
        int64_t result;
        ColumnData record;
    };
    static ColumnRun column(const std::u16string& script, ColumnData r = record(), size_t refused = 0)
    {
        std::string error;
        EXPECT_TRUE(ui::script::load(script, &error)) << error;
        ColumnRun run{0, r};
        run.result = exported<int64_t (*)(int32_t, ColumnData*)>("NGColumn")(7, &run.record);
        EXPECT_EQ(ui::script::errorCount(), refused) << win::utf16ToUtf8(script);
        EXPECT_EQ(ui::script::pendingCount(), 0u) << win::utf16ToUtf8(script);
        ui::script::clear();
        return run;
    }
    // The texts and enable states of the dialogs' controls as the last message of the run found them: a
    // message hook looks into every dialog the thread shows (EnumChildWindows reaches the pages' children).
    struct Seen {
        std::string text;
        bool enabled;
        int items;  // a list's entries
    };
    static inline std::map<int, Seen> seen;
    // The bitmaps the visible picture controls showed, in turn: the resource file's name when its pixels
    // are those of one of `known`, else "?".
    static inline std::map<int, std::vector<std::string>> pictures;
    static inline std::vector<std::pair<std::string, std::vector<uint32_t>>> known;
    static void know(std::initializer_list<const char*> files)
    {
        known.clear();
        for (const char* file : files) {
            // 24-bit bottom-up rows padded to 4 bytes, after a 54-byte header.
            std::ifstream in(fs::path(FORMWORK_RES_DIR) / file, std::ios::binary);
            const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            ASSERT_GT(b.size(), 54u) << file;
            int32_t w = 0, h = 0;
            std::memcpy(&w, b.data() + 18, 4);
            std::memcpy(&h, b.data() + 22, 4);
            const size_t row = (static_cast<size_t>(w) * 3 + 3) / 4 * 4;
            std::vector<uint32_t> pixels;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const auto* p = reinterpret_cast<const uint8_t*>(b.data()) + 54 + (h - 1 - y) * row + x * 3;
                    pixels.push_back(0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
                }
            known.emplace_back(file, pixels);
        }
    }
    static void notePicture(HWND control)
    {
        for (const ui::DrawOp& op : ui::paint(control)) {
            if (op.kind != ui::DrawOp::Blit || !op.image) continue;
            std::string name = "?";
            for (const auto& [file, pixels] : known)
                if (op.image->pixels == pixels) name = file;
            std::vector<std::string>& shown = pictures[::GetDlgCtrlID(control)];
            if (shown.empty() || shown.back() != name) shown.push_back(name);
        }
    }
    // What the hook does once, on the sheet, behind the typed character `trigger` (0: nothing).
    static inline char16_t trigger = 0;
    static inline std::function<void(HWND sheet)> onTrigger;
    static LRESULT watch(int code, WPARAM wParam, LPARAM lParam)
    {
        const MSG* msg = reinterpret_cast<const MSG*>(lParam);
        HWND top = msg ? msg->hwnd : nullptr;
        while (top && ::GetParent(top)) top = ::GetParent(top);
        if (top)
            ::EnumChildWindows(
                top,
                [](HWND child, LPARAM) -> BOOL {
                    char16_t text[64] = {};
                    ::GetWindowTextW(child, text, 64);
                    char16_t kind[32] = {};
                    ::GetClassNameW(child, kind, 32);
                    const int items = std::u16string(kind) == u"ComboBox"
                                          ? static_cast<int>(::SendMessageW(child, CB_GETCOUNT, 0, 0))
                                          : 0;
                    const int id = ::GetDlgCtrlID(child);
                    seen[id] = {win::utf16ToUtf8(text), ::IsWindowEnabled(child) != 0, items};
                    if ((id == 1162 || id == 1163 || id == 1244 || id == 1245) && ::IsWindowVisible(child) &&
                        !known.empty())
                        notePicture(child);
                    return TRUE;
                },
                0);
        if (top && trigger && msg->message == WM_CHAR && msg->wParam == trigger) {
            trigger = 0;
            onTrigger(top);
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static ColumnRun watched(const std::u16string& script, const ColumnData& r)
    {
        seen.clear();
        pictures.clear();
        HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, watch, nullptr, GetCurrentThreadId());
        const ColumnRun run = column(script, r);
        UnhookWindowsHookEx(hook);
        return run;
    }
};

// The shape page shows the record and stores what is typed: the dimensions, the type, the element's layer,
// concrete, value and option; OK answers 1, Cancel 2 with the pages stored when the tab was left.
TEST_F(ColumnGenerator, ShapePageEditsTheRecord)
{
    fs::create_directories(PICTURE_DIR);
    ::setenv("ORVA_UI_SNAPSHOTS", PICTURE_DIR, 1);
    const ColumnRun ok = column(u"expect 179 { snapshot column_sheet; type 1146 \"0.45\"; type 1150 \"2.8\"; "
                                u"click 1156; type 1157 \"0.1\"; type 1144 \"3.5\"; check 1243 1; "
                                u"select 1143 \"Set B\"; ok }");
    ::unsetenv("ORVA_UI_SNAPSHOTS");
    EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / "column_sheet.png"));
    EXPECT_EQ(ok.result, 1);
    EXPECT_DOUBLE_EQ(ok.record.ColDepth, 0.45);
    EXPECT_DOUBLE_EQ(ok.record.ColWidth, 0.4);
    EXPECT_DOUBLE_EQ(ok.record.ColHeight, 2.8);
    EXPECT_EQ(ok.record.ColumnType, 2);
    EXPECT_DOUBLE_EQ(ok.record.ColDepthA1, 0.1);
    EXPECT_DOUBLE_EQ(ok.record.ElemValue, 3.5);
    EXPECT_EQ(ok.record.ElemOption, 1);
    EXPECT_EQ(std::u16string(ok.record.ElemLayer), u"Set B");
    EXPECT_EQ(std::u16string(ok.record.ElemName), u"C1");

    // Leaving the tab stores the page; Cancel then keeps what was stored and nothing after.
    const ColumnRun cancelled = column(u"expect 179 { type 1148 \"0.6\"; tab 1 1070; cancel }");
    EXPECT_EQ(cancelled.result, 2);
    EXPECT_DOUBLE_EQ(cancelled.record.ColWidth, 0.6);
}

// A1 and B1 with their picks only for type 2, also after reloading a record of another type.
TEST_F(ColumnGenerator, TypeTwoEnablesItsDimensions)
{
    for (int32_t type : {0, 1, 2}) {
        SCOPED_TRACE(type);
        ColumnData r = record();
        r.ColumnType = type;
        // A disabled edit refuses the typing (one refused action).
        const ColumnRun run = column(u"expect 179 { type 1159 \"0.2\"; ok }", r, type == 2 ? 0 : 1);
        EXPECT_EQ(run.result, 1);
        EXPECT_EQ(run.record.ColumnType, type);
        EXPECT_DOUBLE_EQ(run.record.ColWidthB1, type == 2 ? 0.2 : 0.0);
    }
}

// A name of 50 characters is stored as its first 49.
TEST_F(ColumnGenerator, LongNameCut)
{
    const std::u16string name(50, u'N');
    const ColumnRun run = column(u"expect 179 { type 1141 \"" + name + u"\"; ok }");
    EXPECT_EQ(run.result, 1);
    EXPECT_EQ(std::u16string(run.record.ElemName), name.substr(0, 49));
}

// A name of an existing element is refused with text 5146 and the focus in the list; one differing only
// in letter case passes.
TEST_F(ColumnGenerator, ExistingNameRefused)
{
    OdArray<OdString> names;
    names.append(OdString(u"C2"));
    ColumnData r = record();
    r.existingNames = &names;
    win::msgBoxClear();
    const ColumnRun run = column(u"expect 179 { type 1141 \"C2\"; ok; type focus \"c2\"; ok }", r);
    EXPECT_EQ(run.result, 1);
    EXPECT_EQ(boxes(), u"Taken. (48)|");
    EXPECT_EQ(std::u16string(run.record.ElemName), u"c2");
}

// A distance pick the base plug-in cannot perform keeps the depth and reopens the sheet on its tab;
// the layer dialog's pick reopens it too.
TEST_F(ColumnGenerator, PicksReopenTheSheet)
{
    const ColumnRun run = column(u"expect 179 { type 1148 \"0.5\"; click 1147 } expect 179 { click 1142 } "
                                 u"expect 179 { ok }");
    EXPECT_EQ(run.result, 1);
    EXPECT_DOUBLE_EQ(run.record.ColDepth, 0.3);
    EXPECT_DOUBLE_EQ(run.record.ColWidth, 0.5) << "stored before the pick";
}

// The parameter files through the sheet's buttons: saved into a folder remembered in the record, loaded
// back over what the page shows.
TEST_F(ColumnGenerator, ParameterFilesThroughTheSheet)
{
    const fs::path dir = fs::temp_directory_path() / ("column-sheet-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::u16string file = win::utf8ToUtf16((dir / "c.dat").string());
    const ColumnRun saved = column(u"expect 179 { type 1146 \"0.55\"; file \"" + file + u"\"; click 1232; "
                                   u"type 1146 \"0.7\"; file \"" + file + u"\"; click 1231; ok }");
    EXPECT_EQ(saved.result, 1);
    EXPECT_DOUBLE_EQ(saved.record.ColDepth, 0.55);
    EXPECT_EQ(std::u16string(saved.record.paramFolder), win::utf8ToUtf16(dir.string()));
    std::ifstream in(dir / "c.dat");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("ColDepth=0.550000"), std::string::npos) << text;
    EXPECT_NE(text.find("ColHeight=3.000000"), std::string::npos) << text;
    fs::remove_all(dir);
}

// The vertical bar position page, reopened on its tab after the layer dialog's pick: the ratio and the
// spacings shown from the record, what it stores; a count of -1 along X shows a spacing of 0.
class ColumnVertPos : public ColumnGenerator {
protected:
    static ColumnData bars()
    {
        ColumnData r = record();
        r.ColDepth = 0.3, r.ColWidth = 0.4, r.CornerDiam = 0.02, r.CornerXNum = 2, r.CornerYNum = 2;
        r.BMainDiam = 0.008, r.BMainCover = 0.03, r.CornerXPitch = 0.05, r.CornerYPitch = 0.05;
        r.InterX = 1, r.InterXNum = 2, r.InterXDiam = 0.016, r.InterYNum = 1, r.InterYDiam = 0.016;
        std::u16string(u"B500B").copy(r.VertClass, 5);
        return r;
    }
};

TEST_F(ColumnVertPos, RatioSpacingsAndWhatIsStored)
{
    fs::create_directories(PICTURE_DIR);
    ::setenv("ORVA_UI_SNAPSHOTS", PICTURE_DIR, 1);
    const ColumnRun shownOnly = watched(u"expect 179 { tab 2 1070; snapshot column_vertical_bars; ok }", bars());
    ::unsetenv("ORVA_UI_SNAPSHOTS");
    EXPECT_EQ(shownOnly.result, 1);
    EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / "column_vertical_bars.png"));
    EXPECT_EQ(seen[1189].text, "3.81");
    EXPECT_EQ(seen[1235].text, "0.07") << "0.068 at the double's two decimals";
    EXPECT_EQ(seen[1236].text, "0.05") << "(0.3 - 0.076 - 0.02 - 0.1) / 2";
    EXPECT_EQ(std::u16string(shownOnly.record.VertLayer), u"Set A") << "a layer not listed takes the first";
    EXPECT_DOUBLE_EQ(shownOnly.record.CornerDiam, 0.02);
    EXPECT_DOUBLE_EQ(shownOnly.record.InterXDiam, 0.016);

    // The Y bars switched on and three corner bars along Y: 16 corner bars, 2 + 4 more; the clasps'
    // check box is stored with the rest.
    const ColumnRun edited =
        watched(u"expect 179 { tab 2 1070; check 1191 1; type 1196 \"3\"; check 1192 0; ok }", bars());
    EXPECT_EQ(edited.result, 1);
    EXPECT_EQ(seen[1189].text, "5.19");
    EXPECT_EQ(seen[1236].text, "0.00") << "(0.3 - 0.076 - 0.02 - 0.2) / 2";
    EXPECT_EQ(edited.record.InterY, 1);
    EXPECT_EQ(edited.record.CornerYNum, 3);
    EXPECT_EQ(edited.record.Clasp, 0);

    // A count of -1 from a parameter file leaves no parts: 0.
    ColumnData broken = bars();
    broken.InterXNum = -1;
    EXPECT_EQ(watched(u"expect 179 { tab 2 1070; ok }", broken).result, 1);
    EXPECT_EQ(seen[1235].text, "0.00");
}

// The stirrup page: the middle zone from the height typed on the shape page, a first zone of 0 disabling
// its pitch, a class the standard lacks replaced by the list's, what it stores.
TEST_F(ColumnGenerator, StirrupPage)
{
    ColumnData r = record();
    r.BMainLenD1 = 0.5, r.BMainLenD3 = 0.5, r.BMainOffD1 = 0.05, r.BMainOffD3 = 0.05, r.BMainDiam = 0.008;
    r.BMainPitchD1 = 0.1, r.BMainPitchD2 = 0.2, r.BMainPitchD3 = 0.1, r.BStruct1 = 1, r.BStructPos1 = 1.2;
    std::u16string(u"X999").copy(r.BClass, 4);
    fs::create_directories(PICTURE_DIR);
    ::setenv("ORVA_UI_SNAPSHOTS", PICTURE_DIR, 1);
    const ColumnRun shown = watched(u"expect 179 { tab 1 1070; snapshot column_stirrups; ok }", r);
    ::unsetenv("ORVA_UI_SNAPSHOTS");
    EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / "column_stirrups.png"));
    EXPECT_EQ(shown.result, 1);
    EXPECT_EQ(seen[1171].text, "1.90");
    EXPECT_FALSE(seen[1171].enabled);
    EXPECT_TRUE(seen[1174].enabled);
    EXPECT_TRUE(seen[1178].enabled);
    EXPECT_FALSE(seen[1180].enabled);
    EXPECT_DOUBLE_EQ(shown.record.BMainLenD2, 1.9);
    EXPECT_NE(std::u16string(shown.record.BClass), u"X999");
    EXPECT_FALSE(std::u16string(shown.record.BClass).empty());
    EXPECT_DOUBLE_EQ(shown.record.BMainDiam, 0.008);

    // The height changed on the shape page and the first zone emptied: the middle zone follows at once,
    // the first pitch is disabled; zones longer than the column leave 0.
    const ColumnRun edited = watched(u"expect 179 { type 1150 \"2.0\"; tab 1 1070; type 1173 \"0\"; key 1173 enter; "
                                     u"type 1169 \"3\"; key 1169 enter; ok }", r);
    EXPECT_EQ(edited.result, 1);
    EXPECT_FALSE(seen[1174].enabled);
    EXPECT_EQ(seen[1171].text, "0.00");
    EXPECT_DOUBLE_EQ(edited.record.BMainLenD1, 0.0);
    EXPECT_DOUBLE_EQ(edited.record.BMainLenD2, 0.0);
    EXPECT_DOUBLE_EQ(edited.record.ColHeight, 2.0);
}

// The vertical bar shape page: a kind enables the group's cover (not for lapped bars) and its length and
// anchorage button (not for straight ones); the button hands the group's diameter, steel and concrete to
// the bar edit library's dialog (lapped: a lap length) and shows the length it answers; without the
// library nothing changes.
TEST_F(ColumnGenerator, VerticalBarShapes)
{
    const char* alone = std::getenv("FORMWORK_TEST_ALONE");
    const char* const name = "ColumnGenerator.VerticalBarShapes";
    if (!alone) {
        runWithEditLibrary(name, nullptr);
        runWithEditLibrary(name, "bin");
        return;
    }
    const std::string present = std::getenv("FORMWORK_TEST_EDIT") ? std::getenv("FORMWORK_TEST_EDIT") : "";
    ColumnData r = record();
    r.CornerType = 0, r.InterXType = 2, r.InterYType = 1, r.InterXDiam = 0.016, r.InterXLen = 0.5;
    r.CornerCover = 0.04, r.BottomCover = 0.05;
    std::u16string(u"B500B").copy(r.VertClass, 5);
    std::u16string(u"C30/37").copy(r.ElemConcrete, 6);
    fs::create_directories(PICTURE_DIR);
    ::setenv("ORVA_UI_SNAPSHOTS", PICTURE_DIR, 1);
    const ColumnRun run = watched(present == "bin" ? u"expect 179 { tab 3 1070; snapshot column_bar_shapes; "
                                                     u"expect 140 { ok }; click 1212; ok }"
                                                   : u"expect 179 { tab 3 1070; snapshot column_bar_shapes; click 1212; ok }",
                                  r);
    ::unsetenv("ORVA_UI_SNAPSHOTS");
    EXPECT_EQ(run.result, 1);
    // Straight corner bars, lapped X bars, hooked Y bars.
    EXPECT_EQ(seen[1209].text, "Lapped");
    for (const auto& [id, enabled] : std::initializer_list<std::pair<int, bool>>{
             {1206, true}, {1207, false}, {1208, false}, {1210, false}, {1211, true}, {1212, true},
             {1214, true}, {1215, true}, {1216, true}})
        EXPECT_EQ(seen[id].enabled, enabled) << id;
    EXPECT_DOUBLE_EQ(run.record.CornerCover, 0.04);
    EXPECT_DOUBLE_EQ(run.record.BottomCover, 0.05);
    EXPECT_EQ(run.record.InterXType, 2);
    if (present == "bin") {
        // The Eurocode's lap of a 16 mm B500B bar in C30/37 with the dialog's defaults: 16 / 4 * 435 / 3.0.
        EXPECT_NEAR(run.record.InterXLen, 0.58, 1e-9);
        EXPECT_EQ(seen[1211].text, "0.58");
    } else {
        EXPECT_DOUBLE_EQ(run.record.InterXLen, 0.5);
    }
    if (!::testing::Test::HasFailure()) std::ofstream(alone) << "ran";
}

// The lapped X bars' anchorage button over bin's bar edit library under the CSN: 16 mm B500B in B40, a
// straight end, laps in 35 diameters, 0.56 m, in any drawing units (the dialog is handed millimetres and
// answers drawing units; the record keeps metres).
TEST_F(ColumnGenerator, AnchorageWithTheEditLibrarysDialog)
{
    TZDataConcrete* concrete = GetProcAs<TZDataConcrete* (*)()>(modules().base, "BaseKit_Concrete")();
    ColumnData r = record();
    r.InterXType = 2, r.InterXDiam = 0.016, r.InterXLen = 0.5;
    std::u16string(u"B500B").copy(r.VertClass, 5);
    std::u16string(u"B40").copy(r.ElemConcrete, 3);
    const struct {
        double unitsPerMetre;
        const char* shown;
    } cases[] = {{1.0, "0.56"}, {100.0, "56.00"}, {1000.0, "560.00"}};
    for (const auto& [unitsPerMetre, shown] : cases) {
        SCOPED_TRACE(unitsPerMetre);
        TzRegistry(0, u"PvReoReg.dll").deleteTzKey(u"PvReoEdit", u"CAnchorCSN");
        GetProcAs<void (*)(double)>(modules().base, "BaseKit_SetUnits")(unitsPerMetre);
        concrete->Standard = TZDataConcrete::kCSN;
        const ColumnRun run = watched(u"expect 179 { tab 3 1070; expect 139 { ok }; click 1212; ok }", r);
        EXPECT_EQ(run.result, 1);
        EXPECT_NEAR(run.record.InterXLen, 0.56, 1e-9);
        EXPECT_EQ(seen[1211].text, shown);
    }
    GetProcAs<void (*)(double)>(modules().base, "BaseKit_SetUnits")(1.0);
    concrete->Standard = TZDataConcrete::kEUR;
}

// A bar picked in the drawing gives the stirrups' class from the stirrup tab and the vertical bars' from
// the vertical bar tab; no bar, no change. An end code the sheet does not know ends the generator with it.
TEST_F(ColumnGenerator, SteelPicksAndUnknownEndCodes)
{
    const auto picked = [](const char16_t* steel) {
        GetProcAs<void (*)(const char16_t*, double)>(modules().bar, "ViewCb_SetPickedBar")(steel, 0.012);
    };
    ColumnData r = record();
    std::u16string(u"B500A").copy(r.BClass, 5);
    std::u16string(u"B500A").copy(r.VertClass, 5);
    picked(u"B500B");
    const ColumnRun stirrups = column(u"expect 179 { tab 1 1070; click 1164 } expect 179 { ok }", r);
    EXPECT_EQ(stirrups.result, 1);
    EXPECT_EQ(std::u16string(stirrups.record.BClass), u"B500B");
    EXPECT_EQ(std::u16string(stirrups.record.VertClass), u"B500A");
    const ColumnRun verticals = column(u"expect 179 { tab 2 1070; click 1164 } expect 179 { ok }", r);
    EXPECT_EQ(std::u16string(verticals.record.BClass), u"B500A");
    EXPECT_EQ(std::u16string(verticals.record.VertClass), u"B500B");
    picked(u"");
    const ColumnRun none = column(u"expect 179 { tab 2 1070; click 1164 } expect 179 { ok }", r);
    EXPECT_EQ(std::u16string(none.record.VertClass), u"B500A");

    for (WPARAM code : {WPARAM{1141}, WPARAM{1300}}) {
        trigger = u'5';
        onTrigger = [code](HWND sheet) { ::PostMessageW(sheet, WM_APP + 101, code, 1); };
        const ColumnRun ended = watched(u"expect 179 { type 1146 \"0.5\" }", record());
        EXPECT_EQ(ended.result, static_cast<int64_t>(code));
        EXPECT_DOUBLE_EQ(ended.record.ColDepth, 0.5) << "the pages stored first";
    }
}

// Loading a parameter file shows the record again without a second entry of the same name in the name
// list; a name in another letter case selects the listed one.
TEST_F(ColumnGenerator, ReloadKeepsOneNameEntry)
{
    const fs::path dir = fs::temp_directory_path() / ("column-reload-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::u16string file = win::utf8ToUtf16((dir / "c.dat").string());
    std::ofstream(dir / "c.dat") << "[CShape]\nColHeight=4.5\n";
    const ColumnRun run = watched(u"expect 179 { file \"" + file + u"\"; click 1231; file \"" + file +
                                      u"\"; click 1231; ok }",
                                  record());
    EXPECT_EQ(run.result, 1);
    EXPECT_DOUBLE_EQ(run.record.ColHeight, 4.5);
    EXPECT_EQ(seen[1141].items, 1);
    EXPECT_EQ(seen[1150].text, "4.50");
    fs::remove_all(dir);
}

// The record as the four pages leave it after OK over a plain column, from the element's name on: each
// nonzero 8-byte word as "offset=hex" (little-endian bytes). The bar plug-in's generator reads these bytes.
TEST_F(ColumnGenerator, RecordBytesAfterOk)
{
    ColumnData r = record();
    r.BMainDiam = 0.008, r.BMainCover = 0.03, r.BMainLenD1 = 0.5, r.BMainLenD3 = 0.5, r.BMainPitchD2 = 0.2;
    r.CornerDiam = 0.02, r.CornerXNum = 1, r.CornerYNum = 1, r.InterX = 1, r.InterXNum = 2, r.InterXDiam = 0.016;
    r.InterXType = 2, r.InterXLen = 0.6, r.BottomCover = 0.05;
    const ColumnRun run = column(u"expect 179 { tab 1 1070; tab 2 1070; tab 3 1070; ok }", r);
    ASSERT_EQ(run.result, 1);
    std::string words;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&run.record);
    for (size_t at = offsetof(ColumnData, ElemName); at < sizeof(ColumnData); at += 8) {
        uint64_t word = 0;
        std::memcpy(&word, bytes + at, 8);
        if (!word) continue;
        char line[40];
        std::snprintf(line, sizeof line, "%zu=", at);
        words += line;
        for (size_t i = 0; i < 8; ++i) {
            std::snprintf(line, sizeof line, "%02x", bytes[at + i]);
            words += line;
        }
        words += " ";
    }
    // The words of the file, in order.
    std::ifstream in(COLUMN_RECORD_AFTER_OK);
    std::string expected;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') expected += line + " ";
    ASSERT_FALSE(expected.empty()) << COLUMN_RECORD_AFTER_OK;
    EXPECT_EQ(words, expected);
}

// Another steel class in the vertical bar page's list refills the four diameter lists (the CSN's B500A lists
// only 6-12 mm) and stores the class at once; a diameter the new class lacks is not kept.
TEST_F(ColumnVertPos, SteelClassChangeRefillsTheDiameters)
{
    TZDataConcrete* concrete = GetProcAs<TZDataConcrete* (*)()>(modules().base, "BaseKit_Concrete")();
    concrete->Standard = TZDataConcrete::kCSN;
    const ColumnRun before = watched(u"expect 179 { tab 2 1070; ok }", bars());
    const int diameters = seen[1193].items;
    const ColumnRun after = watched(u"expect 179 { tab 2 1070; select 1165 \"B500A\"; ok }", bars());
    concrete->Standard = TZDataConcrete::kEUR;
    EXPECT_EQ(after.result, 1);
    EXPECT_EQ(std::u16string(before.record.VertClass), u"B500B");
    EXPECT_EQ(std::u16string(after.record.VertClass), u"B500A");
    for (int list : {1193, 1200, 1201, 1203}) {
        EXPECT_GT(seen[list].items, 0) << list;
        EXPECT_LT(seen[list].items, diameters) << list;
    }
    EXPECT_LE(after.record.CornerDiam, 0.012);
    EXPECT_LE(after.record.InterXDiam, 0.012);
}

// The stirrup page's rounding dialog, the settings library's own from bin: its direction and division
// answers are the record's.
TEST_F(ColumnGenerator, StirrupRoundingDialog)
{
    ColumnData r = record();
    r.BDivideSame = 1;
    const ColumnRun run = watched(u"expect 179 { tab 1 1070; expect 113 { select 1006 3; click 1053; click 1047; "
                                  u"click 1048; ok }; click 1183; ok }",
                                  r);
    EXPECT_EQ(run.result, 1);
    EXPECT_EQ(run.record.BRoundType, 1) << "up";
    EXPECT_EQ(run.record.BDivideSame, 0);
    EXPECT_EQ(run.record.BFirstLonger, 1);
    // The steps go through the base double's two decimals both ways; the lists are refilled and show one.
    EXPECT_FALSE(seen[1185].text.empty());
}

// The pages' pictures follow the column: the shape page's by its type radios and the thickness typed (Enter
// in the edit switches at once), the stirrup and bar shape pages' by the record's type and thickness.
TEST_F(ColumnGenerator, PicturesFollowTheColumn)
{
    know({"column_thin.bmp", "column_thick.bmp", "column_type1.bmp", "column_type2.bmp", "stirrups_thin.bmp",
          "stirrups_thick.bmp", "stirrups_type1.bmp", "stirrups_type2.bmp", "verticals_thin.bmp",
          "verticals_thick.bmp", "verticals_type1.bmp", "verticals_type2.bmp", "column_bars.bmp"});
    watched(u"expect 179 { type 1152 \"0.2\"; key 1152 enter; click 1155; click 1156; click 1154; "
            u"type 1152 \"0\"; key 1152 enter; ok }",
            record());
    EXPECT_EQ(pictures[1163], (std::vector<std::string>{"column_thin.bmp", "column_thick.bmp", "column_type1.bmp",
                                                        "column_type2.bmp", "column_thick.bmp", "column_thin.bmp"}));
    ColumnData r = record();
    r.ColumnType = 1;
    r.ColThick = 0.2;
    watched(u"expect 179 { tab 1 1070; tab 2 1070; tab 3 1070; ok }", r);
    EXPECT_EQ(pictures[1244], std::vector<std::string>{"stirrups_type1.bmp"});
    EXPECT_EQ(pictures[1162], std::vector<std::string>{"column_bars.bmp"});
    EXPECT_EQ(pictures[1245], std::vector<std::string>{"verticals_type1.bmp"});
    r.ColumnType = 0;
    r.ColThick = 0;
    watched(u"expect 179 { tab 1 1070; tab 3 1070; ok }", r);
    EXPECT_EQ(pictures[1244], std::vector<std::string>{"stirrups_thin.bmp"});
    EXPECT_EQ(pictures[1245], std::vector<std::string>{"verticals_thin.bmp"});
    known.clear();
}

// The selected tab reported as selected again neither stores nor refreshes its page: Cancel then leaves the
// record as it came.
TEST_F(ColumnGenerator, SelectedTabAgainDoesNothing)
{
    trigger = u'7';
    onTrigger = [](HWND sheet) {
        HWND tabs = ::GetDlgItem(sheet, 1070);
        NMHDR header{tabs, 1070, TCN_SELCHANGE};
        ::SendMessageW(sheet, WM_NOTIFY, 1070, reinterpret_cast<LPARAM>(&header));
    };
    const ColumnRun run = watched(u"expect 179 { type 1146 \"0.7\"; cancel }", record());
    EXPECT_EQ(trigger, 0) << "the tab's report was sent";
    EXPECT_EQ(run.result, 2);
    EXPECT_DOUBLE_EQ(run.record.ColDepth, 0.3);
}
