// PvReoDescription.dll from bin as the description plug-in binds it: its 17 names, the bar list, the layer
// dialogs with their settings round trips, the quantities and the row question, each driven by the
// scripted user through its export; the dialogs whose state between two actions is the point run
// modeless in the test's own process. Pictures are left in build/tests/description-dialogs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "AutoDescDialog.h"
#include "BarSelectDial.h"
#include "DescRegistry.h"
#include "ContextHelp.h"
#include "DescEditDial.h"
#include "DescRowDial.h"
#include "CallFunctions.h"
#include "TZDataConcrete.h"
#include "ModMaskDial.h"
#include "TzRegistry.h"
#include "DescDialogExports.h"
#include "DescDialogsFrame.h"
#include "ItemButton.h"
#include "LayerDialogs.h"
#include "MaskModifyDial.h"
#include "NaturalEdit.h"
#include "ProcAddress.h"
#include "RowStyleSlide.h"
#include "ui/commctl.h"
#include "ui/gdi.h"
#include "ui/hooks.h"
#include "ui/script.h"
#include "ui/transcript.h"
#include "ui/user.h"
#include "win/module.h"
#include "win/env.h"
#include "win/msgbox.h"
#include "win/registry.h"
#include "win/text.h"
#include "win/timer.h"

namespace fs = std::filesystem;

namespace {

HMODULE loadBy(const std::string& path) { return LoadLibraryW(win::utf8ToUtf16(path).c_str()); }

const char* const kNames[] = {"AutoDescDialog", "BarSelectDialog", "DescContModDial", "DescEditDialog",
                              "GetCurLayers", "InvalidateWindow", "ItemLessDialog", "ItemLessDialogEnd",
                              "LayerDialog", "ModMaskDialog", "ModMaskDialogEnd", "OnModelessMaskButton",
                              "OnRowDescParams", "RowDescDialog", "RowDescDialogEnd", "RowQuestion",
                              "UpdateDialog"};

class DescDialogs : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        base = loadBy(std::string(SETTINGS_MODS) + "/base/PvReoBase.orx");
        odbc = loadBy(std::string(CATALOGUE_TEST_MODS) + "/odbc/PvReoODBC.dll");
        layers = loadBy(std::string(DESC_DIALOG_TEST_MODS) + "/layers/PvReoLayerManager.orx");
        formwork = loadBy(std::string(DESC_DIALOG_TEST_MODS) + "/formwork/PvReoFormwork.orx");
        concrete = loadBy(std::string(DESC_DIALOG_TEST_MODS) + "/concrete/PvReoConcrete.dll");
        plugin = loadBy(std::string(DESC_DIALOG_TEST_MODS) + "/plugin/PvReoDescription.orx");
        resources = loadBy(std::string(ORVA_BIN_DIR) + "/PvReoDescription.tzr");
        library = loadBy(std::string(ORVA_BIN_DIR) + "/PvReoDescription.dll");
        ASSERT_TRUE(base && odbc && layers && formwork && concrete && plugin && resources && library) << win::moduleLoadError();
        auto setText = GetProcAs<void (*)(int32_t, int32_t, const char16_t*)>(odbc, "OdbcDouble_SetText");
        const char16_t* headers[] = {u"Mark", u"Cut", u"Diameter", u"Length", u"Material", u"Name"};
        for (int i = 0; i < 6; ++i) setText(13, 5615 + i, headers[i]);
        setText(13, 5575, u"Quantity");
        setText(13, 5576, u"Value");
        fs::create_directories(PICTURE_DIR);
        ::setenv("ORVA_UI_SNAPSHOTS", PICTURE_DIR, 1);
    }
    void SetUp() override
    {
        win::msgBoxClear();
        ui::script::clear();
        GetProcAs<void (*)()>(layers, "DescLayers_Reset")();
        GetProcAs<void (*)(int32_t)>(formwork, "DescFormwork_SetAnswer")(1);
        GetProcAs<void (*)()>(concrete, "DescConcrete_Reset")();
        setLayers(8, u"Bars|Bars2");
        setLayers(7, u"Numbers");
        setLayers(11, u"Texts|Texts2");
        setLayers(12, u"Dims");
    }
    void TearDown() override { ui::script::clear(); }
    template <class Fn>
    static Fn exported(const char* name)
    {
        return GetProcAs<Fn>(library, name);
    }
    static void script(const char16_t* actions) { ASSERT_TRUE(ui::script::load(actions)); }
    static void setLayers(int32_t keyWord, const char16_t* joined)
    {
        GetProcAs<void (*)(int32_t, const char16_t*)>(layers, "DescLayers_Set")(keyWord, joined);
    }
    static std::u16string layerLog() { return GetProcAs<const char16_t* (*)()>(layers, "DescLayers_Log")(); }
    static std::u16string concreteLog() { return GetProcAs<const char16_t* (*)()>(concrete, "DescConcrete_Log")(); }
    // The mask choice's next answer, mask and flags; `raise` has it raise instead.
    static void maskChoice(int32_t answer, const char16_t* mask, uint32_t shape, uint32_t reference, int32_t raise = 0)
    {
        GetProcAs<void (*)(int32_t, const char16_t*, uint32_t, uint32_t, int32_t)>(concrete, "DescConcrete_Set")(
            answer, mask, shape, reference, raise);
    }
    static inline HMODULE base = nullptr, odbc = nullptr, layers = nullptr, formwork = nullptr, concrete = nullptr,
                          plugin = nullptr, resources = nullptr, library = nullptr;
};

TEST_F(DescDialogs, EveryExportByName)
{
    for (const char* name : kNames) EXPECT_NE(GetProcAddress(library, name), nullptr) << name;
    // Without a dialog of their kind open the modeless ends answer false and show nothing.
    EXPECT_EQ(exported<GetCurLayersFunction>("GetCurLayers")(), 0);
    EXPECT_EQ(exported<ModMaskDialogEndFunction>("ModMaskDialogEnd")(), 0);
    EXPECT_EQ(exported<InvalidateWindowFunction>("InvalidateWindow")(nullptr), 0);
    EXPECT_TRUE(win::msgBoxLog().empty());
}

// ---------------------------------------------------------------- the bar list

struct Items {
    Items()
    {
        for (int i = 0; i < 3; ++i) {
            owned.push_back(new BarListItem);
            owned.back()->kind = i;
            owned.back()->mark = 10 + i;
            owned.back()->orientation = i;
            owned.back()->diameter = 0.012;
            owned.back()->length = 2.5;
        }
    }
    ~Items()
    {
        for (BarListItem* item : owned) delete item;
    }
    std::vector<BarListItem*> owned;
};

TEST(DescBarRows, TextsOfAnItem)
{
    struct Case {
        int32_t kind, orientation;
        double diameter;
        int decimals;
        const char16_t *kindText, *orientationText, *diameterText;
    } cases[] = {
        {0, 0, 12, 0, u"B", u"E", u"12"},
        {1, 1, 12.5, 2, u"N", u"A", u"12.5"},
        {2, 2, 12, 2, u"P", u"L", u"12"},
        {7, -1, 0.25, 3, u"P", u"L", u"0.25"},
    };
    for (const Case& c : cases) {
        BarListItem item;
        item.kind = c.kind;
        item.mark = 105;
        item.orientation = c.orientation;
        item.diameter = c.diameter;
        item.length = 1250;
        const auto texts = BarRowTexts(item, c.decimals);
        EXPECT_EQ(texts[0], c.kindText);
        EXPECT_EQ(texts[1], u"105");
        EXPECT_EQ(texts[2], c.orientationText);
        EXPECT_EQ(texts[3], c.diameterText) << c.diameter << " " << c.decimals;
        EXPECT_EQ(texts[4], u"1250");  // trailing zeros of the integer part stay
        EXPECT_EQ(texts[5], u"");
        EXPECT_EQ(texts[6], u"");
    }
    EXPECT_EQ(TrimDecimals(u"100"), u"100");
    EXPECT_EQ(TrimDecimals(u"100.000"), u"100");
    EXPECT_EQ(TrimDecimals(u"0.50"), u"0.5");
}

TEST(DescBarRows, PicturesByTheFirstCharacter)
{
    EXPECT_EQ(CListCtrlSelectBar::kindBitmap(u"B"), 135);
    EXPECT_EQ(CListCtrlSelectBar::kindBitmap(u"N"), 136);
    EXPECT_EQ(CListCtrlSelectBar::kindBitmap(u"P"), 137);
    EXPECT_EQ(CListCtrlSelectBar::kindBitmap(u""), 137);
    EXPECT_EQ(CListCtrlSelectBar::orientationBitmap(u"E"), 138);
    EXPECT_EQ(CListCtrlSelectBar::orientationBitmap(u"A"), 139);
    EXPECT_EQ(CListCtrlSelectBar::orientationBitmap(u"L"), 140);
    EXPECT_EQ(CListCtrlSelectBar::orientationBitmap(u""), 140);
}

// Row 0 starts selected: OK at once gives 0; a chosen row gives its index; 1053 shows the dialog again;
// Cancel leaves the chosen index alone.
TEST_F(DescDialogs, BarSelectionThroughTheExport)
{
    Items items;
    auto select = exported<BarSelectDialogFunction>("BarSelectDialog");
    struct Case {
        const char16_t* actions;
        int32_t result, chosen;
    } cases[] = {
        {u"snapshot bar_select; ok", 1, 0},
        {u"select 1052 1; ok", 1, 1},
        {u"expect 134 { click 1053 }; expect 134 { select 1052 2; ok }", 1, 2},
        {u"select 1052 2; cancel", 0, 77},
    };
    for (const Case& c : cases) {
        script(c.actions);
        int32_t chosen = 77;
        EXPECT_EQ(select(nullptr, items.owned.data(), 3, &chosen), c.result) << win::utf16ToUtf8(c.actions);
        EXPECT_EQ(chosen, c.chosen) << win::utf16ToUtf8(c.actions);
        EXPECT_EQ(ui::script::errorCount(), 0u);
        ui::script::clear();
    }
    EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / "bar_select.png"));
}

// Null items, a null chosen index or a count below 1 give 0 with no dialog and nothing written.
TEST_F(DescDialogs, BarSelectionRefusesWhatItCannotShow)
{
    Items items;
    auto select = exported<BarSelectDialogFunction>("BarSelectDialog");
    script(u"ok");
    int32_t chosen = 77;
    EXPECT_EQ(select(nullptr, nullptr, 3, &chosen), 0);
    EXPECT_EQ(select(nullptr, items.owned.data(), 0, &chosen), 0);
    EXPECT_EQ(select(nullptr, items.owned.data(), -4, &chosen), 0);
    EXPECT_EQ(select(nullptr, items.owned.data(), 3, nullptr), 0);
    EXPECT_EQ(chosen, 77);
    EXPECT_EQ(ui::script::pendingCount(), 1u);
}

// The rows as the list holds them, and OK only while a row is selected.
TEST_F(DescDialogs, BarListRowsAndTheOkButton)
{
    Items items;
    items.owned[1]->material = new char16_t[6]{u'B', u'5', u'0', u'0', u'B', 0};
    CResourceTzr holder(kDescResourceFile);
    CBarSelectDial dialog(nullptr, &holder, items.owned.data(), 3);
    ASSERT_TRUE(dialog.Create(CBarSelectDial::IDD, nullptr));
    dialog.ShowWindow(SW_SHOW);
    CListCtrlSelectBar& list = dialog.list();
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(std::u16string(list.GetItemText(1, 0).GetString()), u"N");
    EXPECT_EQ(std::u16string(list.GetItemText(1, 1).GetString()), u"11");
    EXPECT_EQ(std::u16string(list.GetItemText(1, 2).GetString()), u"A");
    EXPECT_EQ(std::u16string(list.GetItemText(1, 5).GetString()), u"B500B");
    EXPECT_EQ(list.selectedRow(), 0);
    EXPECT_EQ(list.GetColumnWidth(3), 115);
    const HWND ok = ::GetDlgItem(dialog.m_hWnd, IDOK);
    std::string error;
    // A click below the rows leaves none selected.
    EXPECT_TRUE(ui::script::runOnWindow(dialog.m_hWnd, u"click 1052 300 180", &error)) << error;
    EXPECT_EQ(list.GetSelectedCount(), 0u);
    EXPECT_FALSE(::IsWindowEnabled(ok));
    EXPECT_EQ(list.selectedRow(), 0);
    EXPECT_TRUE(ui::script::runOnWindow(dialog.m_hWnd, u"cell 1052 2 3", &error)) << error;
    EXPECT_TRUE(::IsWindowEnabled(ok));
    EXPECT_EQ(list.selectedRow(), 2);
    dialog.DestroyWindow();
}

// ---------------------------------------------------------------- the layer dialogs

struct Buffers {
    Buffers()
    {
        for (auto& b : names) std::fill(std::begin(b), std::end(b), u'#');
        for (auto& b : names) b[1] = 0;
    }
    std::u16string text(int i) const { return names[i]; }
    char16_t names[5][kLayerBufferRoom + 20];
};

// Without a fifth buffer the four-layer dialog: key words 8, 7 and 11 only, both boxes of key word 8
// offering one list on its first entry.
TEST_F(DescDialogs, FourLayers)
{
    auto layerDialog = exported<LayerDialogFunction>("LayerDialog");
    script(u"expect 132 { snapshot layers_four; select 1087 1; ok }");
    Buffers b;
    EXPECT_EQ(layerDialog(nullptr, b.names[0], b.names[1], b.names[2], b.names[3], nullptr, 76), 1);
    EXPECT_EQ(b.text(0), u"Bars");
    EXPECT_EQ(b.text(1), u"Bars2");
    EXPECT_EQ(b.text(2), u"Numbers");
    EXPECT_EQ(b.text(3), u"Texts");
    EXPECT_EQ(layerLog(), u"list 8;list 7;list 11;");
    EXPECT_EQ(ui::script::errorCount(), 0u);
    EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / "layers_four.png"));
}

// With a fifth buffer the five-layer dialog, key words asked 7, 8, 11, 12; a key word without layers gives
// an empty name; Cancel writes nothing.
TEST_F(DescDialogs, FiveLayers)
{
    auto layerDialog = exported<LayerDialogFunction>("LayerDialog");
    setLayers(11, u"");
    script(u"expect 133 { snapshot layers_five; ok }");
    Buffers b;
    EXPECT_EQ(layerDialog(nullptr, b.names[0], b.names[1], b.names[2], b.names[3], b.names[4], 80), 1);
    EXPECT_EQ(b.text(0), u"Bars");
    EXPECT_EQ(b.text(1), u"Bars");
    EXPECT_EQ(b.text(3), u"");
    EXPECT_EQ(b.text(4), u"Dims");
    EXPECT_EQ(layerLog(), u"list 7;list 8;list 11;list 12;");

    Buffers untouched;
    script(u"cancel");
    EXPECT_EQ(layerDialog(nullptr, untouched.names[0], untouched.names[1], untouched.names[2], untouched.names[3],
                          untouched.names[4], 80),
              0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(untouched.text(i), u"#");
}

// A key word the layer standard refuses aborts the dialog: -1, nothing written.
TEST_F(DescDialogs, RefusedKeyWordAborts)
{
    auto layerDialog = exported<LayerDialogFunction>("LayerDialog");
    GetProcAs<void (*)(int32_t)>(layers, "DescLayers_Refuse")(7);
    script(u"ok");
    Buffers b;
    EXPECT_EQ(layerDialog(nullptr, b.names[0], b.names[1], b.names[2], b.names[3], nullptr, 76), -1);
    EXPECT_EQ(b.text(0), u"#");
}

// Every settings button has the formwork plug-in open the settings of its key word, and the dialog comes
// back; a settings call that fails aborts.
TEST_F(DescDialogs, SettingsButtonsComeBack)
{
    auto layerDialog = exported<LayerDialogFunction>("LayerDialog");
    script(u"expect 133 { click 1033 }; expect 133 { click 1088 }; expect 133 { click 1026 }; "
           u"expect 133 { click 1035 }; expect 133 { click 1028 }; expect 133 { ok }");
    Buffers b;
    EXPECT_EQ(layerDialog(nullptr, b.names[0], b.names[1], b.names[2], b.names[3], b.names[4], 80), 1);
    const std::u16string list = u"list 7;list 8;list 11;list 12;";
    EXPECT_EQ(layerLog(), list + u"params 8 1;" + list + u"params 8 1;" + list + u"params 7 1;" + list +
                              u"params 11 1;" + list + u"params 12 1;" + list);
    EXPECT_EQ(b.text(4), u"Dims");

    // The export answers a 32-bit value: one whose low byte is 0 is still a success.
    GetProcAs<void (*)(int32_t)>(formwork, "DescFormwork_SetAnswer")(0x100);
    script(u"expect 132 { click 1026 }; expect 132 { ok }");
    Buffers wide;
    EXPECT_EQ(layerDialog(nullptr, wide.names[0], wide.names[1], wide.names[2], wide.names[3], nullptr, 76), 1);

    GetProcAs<void (*)(int32_t)>(formwork, "DescFormwork_SetAnswer")(0);
    script(u"expect 132 { click 1026 }; expect 132 { ok }");
    Buffers aborted;
    EXPECT_EQ(layerDialog(nullptr, aborted.names[0], aborted.names[1], aborted.names[2], aborted.names[3], nullptr, 76),
              -1);
    EXPECT_EQ(aborted.text(0), u"#");
}

// The one-layer dialog: key word 11 alone; its settings button leads to key word 11 as 1035 does.
TEST_F(DescDialogs, OneLayer)
{
    script(u"expect 1094 { snapshot layer_one; click 1092 }; expect 1094 { select 1093 1; ok }");
    Buffers b;
    EXPECT_EQ(RunOneLayerDialog(nullptr, b.names[0], 79), 1);
    EXPECT_EQ(b.text(0), u"Texts2");
    EXPECT_EQ(layerLog(), u"list 11;params 11 1;list 11;");
    EXPECT_EQ(ui::script::errorCount(), 0u);
}

// A name longer than the buffer is cut to 99 characters and the terminator.
TEST_F(DescDialogs, LongLayerNameCut)
{
    const std::u16string longName(120, u'L');
    setLayers(11, longName.c_str());
    script(u"ok");
    Buffers b;
    EXPECT_EQ(RunOneLayerDialog(nullptr, b.names[0], 79), 1);
    EXPECT_EQ(b.text(0), longName.substr(0, kLayerBufferRoom - 1));
    EXPECT_EQ(b.names[0][kLayerBufferRoom], u'#');
}

// The first layer of a key word from the layer standard, cut to the room; a refused key word leaves the
// text alone.
TEST_F(DescDialogs, KeyWordLayerLookUp)
{
    char16_t text[8] = u"old";
    setLayers(8, u"VeryLongLayer|Other");
    EXPECT_TRUE(KeyWordLayer(8, text, 8));
    EXPECT_EQ(std::u16string(text), u"VeryLon");
    setLayers(12, u"");
    EXPECT_TRUE(KeyWordLayer(12, text, 8));
    EXPECT_EQ(std::u16string(text), u"");
    std::u16string(u"kept").copy(text, 4);
    text[4] = 0;
    GetProcAs<void (*)(int32_t)>(layers, "DescLayers_Refuse")(7);
    EXPECT_FALSE(KeyWordLayer(7, text, 8));
    EXPECT_EQ(std::u16string(text), u"kept");
    EXPECT_EQ(LayerNameCollector(), nullptr);
}

// Every help topic of the description dialogs lies in the delivered help library.
TEST(DescDialogsHelp, TopicsInTheHelpLibrary)
{
    const std::u16string bin = win::utf8ToUtf16(ORVA_BIN_DIR);
    win::setEnv(u"TZRCHLP", bin);
    for (int32_t topic = 71; topic <= 81; ++topic) {
        char16_t buffer[260] = {};
        EXPECT_TRUE(GetHelpTopicPath(topic, buffer)) << topic;
        EXPECT_NE(std::u16string(buffer).find(u"::/description/"), std::u16string::npos) << topic;
    }
    win::setEnv(u"TZRCHLP", std::nullopt);
}

// ---------------------------------------------------------------- the quantities

FillMaskExchange Quantity(const char16_t* label, const char16_t* value)
{
    FillMaskExchange record = {};
    std::u16string(label).copy(record.label, 99);
    std::u16string(value).copy(record.value, 99);
    return record;
}

TEST_F(DescDialogs, QuantitiesThroughTheExport)
{
    auto modify = exported<DescContModDialFunction>("DescContModDial");
    FillMaskExchange records[] = {Quantity(u"Count", u"4"), Quantity(u"Spacing", u"150")};
    script(u"snapshot quantities; cell 1091 1 1; type focus \"200\"; key focus enter; ok");
    EXPECT_EQ(modify(nullptr, 1, records, 2), 1);
    EXPECT_EQ(std::u16string(records[1].value), u"200");
    EXPECT_EQ(records[1].use, 1);
    EXPECT_EQ(records[0].use, 0);
    EXPECT_EQ(ui::script::errorCount(), 0u);
    EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / "quantities.png"));

    script(u"cancel");
    EXPECT_EQ(modify(nullptr, 1, records, 2), 0);
    // Null records and counts below 1: no dialog.
    script(u"ok");
    EXPECT_EQ(modify(nullptr, 1, nullptr, 2), 0);
    EXPECT_EQ(modify(nullptr, 1, records, 0), 0);
    EXPECT_EQ(ui::script::pendingCount(), 1u);
}

// The list's editor between the user's actions.
TEST_F(DescDialogs, QuantityEditor)
{
    FillMaskExchange records[] = {Quantity(u"Count", u"4"), Quantity(u"Spacing", u"150")};
    CResourceTzr holder(kDescResourceFile);
    MaskModifyDial dialog(0, records, 2, nullptr);
    ASSERT_TRUE(dialog.Create(MaskModifyDial::IDD, nullptr));
    dialog.ShowWindow(SW_SHOW);
    const HWND d = dialog.m_hWnd;
    auto run = [&](const char16_t* actions) {
        std::string error;
        EXPECT_TRUE(ui::script::runOnWindow(d, actions, &error)) << error;
    };
    CMaskListCtrl& list = dialog.list();
    // Editable 0: the values can only be confirmed.
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(d, IDCANCEL)));
    // A click on the label, or right of the last column, only selects.
    run(u"cell 1091 0 0");
    EXPECT_FALSE(list.editing());
    EXPECT_TRUE(list.GetItemState(0, LVIS_SELECTED) & LVIS_SELECTED);
    CRect rect;
    list.GetItemRect(1, &rect, LVIR_BOUNDS);
    const std::u16string beyond = u"click 1091 " + win::intToText(list.GetColumnWidth(0) + list.GetColumnWidth(1) + 5) +
                                  u" " + win::intToText(rect.top + 2);
    run(beyond.c_str());
    EXPECT_FALSE(list.editing());
    // A click on the value opens the editor at once; Esc closes only the editor.
    run(u"cell 1091 1 1");
    EXPECT_TRUE(list.editing());
    run(u"key focus escape");
    EXPECT_FALSE(list.editing());
    EXPECT_TRUE(::IsWindow(d));
    EXPECT_EQ(records[1].use, 0);
    // An empty commit keeps the value and the flag.
    run(u"cell 1091 1 1; type focus \"\"; key focus enter");
    EXPECT_FALSE(list.editing());
    EXPECT_EQ(std::u16string(records[1].value), u"150");
    EXPECT_EQ(records[1].use, 0);
    // Enter commits; the next click on the value opens the editor again.
    run(u"cell 1091 1 1; type focus \"175\"; key focus enter");
    EXPECT_EQ(std::u16string(records[1].value), u"175");
    EXPECT_EQ(std::u16string(list.GetItemText(1, 1).GetString()), u"175");
    EXPECT_EQ(records[1].use, 1);
    run(u"cell 1091 1 1");
    EXPECT_TRUE(list.editing());
    dialog.DestroyWindow();
}

// ---------------------------------------------------------------- the row question

TEST_F(DescDialogs, RowQuestion)
{
    auto question = exported<RowQuestionFunction>("RowQuestion");
    script(u"expect 142 { snapshot row_question; ok }");
    EXPECT_EQ(question(nullptr), 1);
    script(u"cancel");
    EXPECT_EQ(question(nullptr), 0);
    EXPECT_EQ(ui::script::errorCount(), 0u);
}

// ---------------------------------------------------------------- small controls

// The natural number edit on a dialog of the library: '-', '.' and a letter beep and leave the text;
// Enter selects the whole number and the dialog stays. InvalidateWindow invalidates a real window.
TEST_F(DescDialogs, NaturalEditAndInvalidate)
{
    Items items;
    CResourceTzr holder(kDescResourceFile);
    CBarSelectDial dialog(nullptr, &holder, items.owned.data(), 3);
    ASSERT_TRUE(dialog.Create(CBarSelectDial::IDD, nullptr));
    dialog.ShowWindow(SW_SHOW);
    CNaturalEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(10, 200, 90, 220), &dialog, 2000));
    const size_t beeps = ui::beepCount();
    std::string error;
    EXPECT_TRUE(ui::script::runOnWindow(dialog.m_hWnd, u"type 2000 \"1-2.3a4\"", &error)) << error;
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(std::u16string(text.GetString()), u"1234");
    EXPECT_EQ(ui::beepCount() - beeps, 3u);
    const std::vector<UINT> types = ui::beepTypes();
    for (size_t i = beeps; i < types.size(); ++i) EXPECT_EQ(types[i], static_cast<UINT>(MB_ICONINFORMATION));
    edit.SetSel(1, 2);
    EXPECT_TRUE(ui::script::runOnWindow(dialog.m_hWnd, u"key 2000 enter", &error)) << error;
    int start = -1, end = -1;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 4);
    EXPECT_TRUE(::IsWindowVisible(dialog.m_hWnd));

    const size_t before = ui::invalidationCount(dialog.m_hWnd);
    EXPECT_EQ(exported<InvalidateWindowFunction>("InvalidateWindow")(dialog.m_hWnd), 1);
    EXPECT_EQ(ui::invalidationCount(dialog.m_hWnd), before + 1);
    edit.DestroyWindow();
    dialog.DestroyWindow();
}

// ---------------------------------------------------------------- the mark preview

// An owner-drawn control in the rectangle with the id on a dialog of the library.
template <class Control>
class OnDialog {
public:
    template <class... Args>
    OnDialog(const CRect& place, UINT id, Args... args) : control(args...)
    {
        dialog.Create(CBarSelectDial::IDD, nullptr);
        control.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, place, &dialog, id);
    }
    ~OnDialog()
    {
        control.DestroyWindow();
        dialog.DestroyWindow();
    }
    Items items;
    CResourceTzr holder{kDescResourceFile};
    CBarSelectDial dialog{nullptr, &holder, items.owned.data(), 3};
    Control control;
};

// The preview drawn into a button of 200 x 40: the bubble square d = int(0.75 h) = 30 at m = 5.
class Preview : public OnDialog<CItemButton> {
public:
    Preview() : OnDialog(CRect(0, 0, 200, 40), 2001) {}
    std::vector<ui::DrawOp> draw()
    {
        ui::clearDrawing(button.m_hWnd);
        HDC dc = ::GetDC(button.m_hWnd);
        button.paint(*CDC::FromHandle(dc), CRect(0, 0, 200, 40));
        ::ReleaseDC(button.m_hWnd, dc);
        return ui::drawing(button.m_hWnd);
    }
    // The texts drawn with their faces, "text@face" each.
    std::vector<std::u16string> texts()
    {
        std::vector<std::u16string> out;
        for (const ui::DrawOp& op : draw())
            if (op.kind == ui::DrawOp::Text) out.push_back(op.text + u"@" + op.face);
        return out;
    }
    CItemButton& button = control;
};

TEST_F(DescDialogs, PreviewPicture)
{
    Preview p;
    // Constructed with the colours of the key words' current layers (the test layer manager answers the
    // key word as its colour).
    EXPECT_EQ(layerLog(), u"colour 8;colour 7;colour 11;");
    EXPECT_EQ(p.button.bubbleColour, 8);
    EXPECT_EQ(p.button.numberColour, 7);
    EXPECT_EQ(p.button.textColour, 11);
    // An empty upper line: the bubble and its number only.
    p.button.setTexts(nullptr, u"lower");
    p.button.setItemNumber(12);
    const std::vector<ui::DrawOp> ops = p.draw();
    bool bubble = false;
    for (const ui::DrawOp& op : ops)
        if (op.kind == ui::DrawOp::Arc || op.kind == ui::DrawOp::Ellipse)
            bubble = op.rect.left == 0 && op.rect.top == 5 && op.rect.right == 30 && op.rect.bottom == 35;
    EXPECT_TRUE(bubble);
    EXPECT_EQ(p.texts(), (std::vector<std::u16string>{u"12@MS Shell Dlg"}));  // the context's own font
    // The diameter code, a doubled '|', the doubled '.'.
    struct Case {
        const char16_t* text;
        std::vector<std::u16string> drawn;
    } cases[] = {
        {u"|\u00C6", {u"\u00C6@Symbol"}},
        {u"||x", {u"|@Arial", u"x@Symbol"}},
        {u"12..5", {u"1@Arial", u"2@Arial", u".@Arial", u"5@Arial"}},
        {u"a|", {u"a@Arial", u"|@Arial"}},
    };
    p.button.showBubble = 0;
    for (const Case& c : cases) {
        p.button.setTexts(c.text, nullptr);
        EXPECT_EQ(p.texts(), c.drawn) << win::utf16ToUtf8(c.text);
    }
    // The bubble off: the line from the left edge, centred on the full height.
    p.button.setTexts(u"A", nullptr);
    for (const ui::DrawOp& op : p.draw()) {
        if (op.kind != ui::DrawOp::Text) continue;
        EXPECT_EQ(op.rect.left, 0);
        EXPECT_EQ(op.rect.top, (40 - (op.rect.bottom - op.rect.top)) / 2);
    }
    // A layer the layer standard does not know (the description plug-in is not there): colour 0.
    p.button.showBubble = 1;
    p.button.setTexts(u"12 |\u00C6 12", u"l=1500");
    p.dialog.ShowWindow(SW_SHOW);
    ui::transcript::snapshot(p.dialog.m_hWnd, "preview");
    p.button.setColours(u"Unknown", u"Unknown", u"Unknown");
    EXPECT_EQ(p.button.bubbleColour, 0);
    EXPECT_EQ(p.button.textColour, 0);
    EXPECT_TRUE(win::msgBoxLog().empty());
}

// ---------------------------------------------------------------- the row style picture

// A picture of 80 x 90 below the dialog's list, style 0.
class Slide : public OnDialog<RowStyleSlide> {
public:
    explicit Slide(RowStyleSlide::Owner owner) : OnDialog(CRect(20, 100, 100, 190), 1027, 0, false, owner) {}
    // The messages the picture posted to its parent, "command <id> <same parent>" or "user <wParam> <same
    // picture>" each.
    std::vector<std::string> posted()
    {
        std::vector<std::string> out;
        MSG msg;
        while (::PeekMessageW(&msg, dialog.m_hWnd, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_COMMAND)
                out.push_back("command " + std::to_string(msg.wParam) + " " +
                              (reinterpret_cast<HWND>(msg.lParam) == dialog.m_hWnd ? "parent" : "other"));
            else if (msg.message == WM_USER || msg.message == RowStyleSlide::kPictureMessage)
                out.push_back((msg.message == WM_USER ? "user " : "picture ") + std::to_string(msg.wParam) + " " +
                              (reinterpret_cast<HWND>(msg.lParam) == slide.m_hWnd ? "picture" : "other"));
        }
        return out;
    }
    void send(UINT message) { ::SendMessageW(slide.m_hWnd, message, MK_LBUTTON, MAKELPARAM(20, 20)); }
    RowStyleSlide& slide = control;
};

// In the description dialogs a click is a command of the picture and a double click adds the settings
// dialogs' WM_USER; the other buttons are swallowed. The settings dialogs post their picture message for both
// (not WM_USER, which a dialog is asked on Enter).
TEST_F(DescDialogs, RowStylePictureClicks)
{
    const UINT doubleClick[] = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP};
    const UINT others[] = {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, WM_MBUTTONDOWN, WM_MBUTTONUP,
                           WM_MBUTTONDBLCLK};
    struct Case {
        RowStyleSlide::Owner owner;
        std::vector<std::string> click, doubleClick;
    } cases[] = {
        {RowStyleSlide::Owner::kDescription, {"command 1027 parent"}, {"command 1027 parent", "user 0 picture"}},
        {RowStyleSlide::Owner::kSettings, {"picture 0 picture"}, {"picture 0 picture", "picture 0 picture"}},
    };
    for (const Case& c : cases) {
        Slide s(c.owner);
        s.posted();
        s.send(WM_LBUTTONDOWN);
        s.send(WM_LBUTTONUP);
        EXPECT_EQ(s.posted(), c.click);
        for (UINT m : doubleClick) s.send(m);
        EXPECT_EQ(s.posted(), c.doubleClick);
        for (UINT m : others) s.send(m);
        EXPECT_TRUE(s.posted().empty());
    }
}

// The description dialogs show their own cursor over the picture and paint on black when the formwork
// plug-in gives no drawing background; the settings dialogs paint on white then. The colours come from
// the layer standard's key words.
TEST_F(DescDialogs, RowStylePictureCursorAndBackground)
{
    GetProcAs<void (*)()>(layers, "DescLayers_Reset")();
    {
        Slide s(RowStyleSlide::Owner::kDescription);
        EXPECT_EQ(layerLog(), u"colour 12;colour 11;colour 7;colour 2;colour 8;");
        EXPECT_EQ(s.slide.backgroundColour(), 0u);
        const HCURSOR cursor = ::LoadCursorW(nullptr, IDC_ARROW);
        s.slide.setCursor(cursor);
        ::SetCursor(nullptr);
        const LPARAM clientArea = 1;
        EXPECT_EQ(::SendMessageW(s.slide.m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(s.slide.m_hWnd), clientArea),
                  TRUE);
        EXPECT_EQ(::GetCursor(), cursor);
        const std::vector<ui::DrawOp> ops = ui::paint(s.slide.m_hWnd);
        ASSERT_FALSE(ops.empty());
        EXPECT_EQ(ops.front().kind, ui::DrawOp::Fill);
        EXPECT_EQ(ops.front().brushColor, 0u);
    }
    Slide s(RowStyleSlide::Owner::kSettings);
    EXPECT_EQ(s.slide.backgroundColour(), 0xFFFFFFu);
    const std::vector<ui::DrawOp> ops = ui::paint(s.slide.m_hWnd);
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops.front().kind, ui::DrawOp::Fill);
    EXPECT_EQ(ops.front().brushColor, 0xFFFFFFu);
}

// The mark numbers' key word answers colour 7: drawn black on the settings' white, white on the description's
// black; no sample text takes its picture's background colour.
TEST_F(DescDialogs, RowStyleSamplesShowOnTheirBackground)
{
    GetProcAs<void (*)()>(layers, "DescLayers_Reset")();
    for (const RowStyleSlide::Owner owner : {RowStyleSlide::Owner::kSettings, RowStyleSlide::Owner::kDescription}) {
        Slide s(owner);
        s.slide.setStyle(1, false);
        const COLORREF background = s.slide.backgroundColour();
        size_t texts = 0;
        for (const ui::DrawOp& op : ui::paint(s.slide.m_hWnd)) {
            if (op.kind != ui::DrawOp::Text) continue;
            ++texts;
            EXPECT_NE(op.textColor, background) << win::utf16ToUtf8(op.text);
        }
        EXPECT_GT(texts, 0u);
    }
}

// The twelve styles drawn into 80 x 90: column 10, arrow heads and ticks 10, bubble radius 5. Per style
// the bars (2-pixel lines from 2 to the half height), the arrow heads, the dimension texts (6630, "S")
// and the bubble.
TEST_F(DescDialogs, RowStylePictures)
{
    auto setText = GetProcAs<void (*)(int32_t, int32_t, const char16_t*)>(odbc, "OdbcDouble_SetText");
    setText(13, 6630, u"S");
    setText(13, 6631, u"D");
    struct Case {
        int32_t style;
        bool parallel;
        std::vector<int> bars;
        size_t arrows, dimensionTexts;
        RECT bubble;
    } cases[] = {
        {0, false, {70, 60, 50, 40, 30, 20, 10}, 2, 1, {30, 68, 40, 78}},
        {1, false, {50, 10}, 2, 6, {30, 46, 40, 56}},
        {2, false, {50, 40, 30, 20, 10}, 2, 4, {55, 35, 65, 45}},
        {2, true, {50, 40, 30, 20, 10}, 2, 4, {55, 35, 65, 45}},
        {3, false, {70, 60, 50, 40, 30, 20, 10}, 2, 6, {55, 71, 65, 81}},
        {4, false, {70, 60, 50, 40, 30, 20, 10}, 2, 1, {35, 63, 45, 73}},
        {4, true, {70, 60, 50, 40, 30, 20, 10}, 2, 1, {45, 71, 55, 81}},
        {5, false, {50, 10}, 2, 4, {55, 57, 65, 67}},
        {6, false, {70, 50, 40, 30, 10}, 4, 2, {30, 68, 40, 78}},
        {7, false, {50, 40, 30}, 4, 2, {30, 68, 40, 78}},
        {8, false, {40}, 2, 1, {30, 46, 40, 56}},
        {8, true, {40}, 2, 1, {40, 30, 50, 40}},
        {9, false, {70, 40, 10}, 2, 1, {30, 46, 40, 56}},
        {10, false, {50, 40, 30}, 2, 2, {30, 46, 40, 56}},
        {10, true, {50, 40, 30}, 2, 2, {20, 30, 30, 40}},
        {11, false, {70, 50, 40, 30, 10}, 2, 2, {30, 46, 40, 56}},
    };
    Slide s(RowStyleSlide::Owner::kDescription);
    for (const Case& c : cases) {
        s.slide.setStyle(c.style, c.parallel);
        s.slide.setSelected(c.style == 3);
        const std::vector<ui::DrawOp> ops = ui::paint(s.slide.m_hWnd);
        std::vector<int> bars;
        size_t arrows = 0, dimensionTexts = 0, bubbles = 0;
        std::vector<std::u16string> description;
        for (const ui::DrawOp& op : ops) {
            if (op.kind == ui::DrawOp::Line && op.penWidth == 2) {
                EXPECT_EQ(op.from.x, op.to.x);
                EXPECT_EQ(op.from.y, 2);
                EXPECT_EQ(op.to.y, 45);
                bars.push_back(op.from.x);
            } else if (op.kind == ui::DrawOp::Region) {
                ++arrows;
                ASSERT_EQ(op.points.size(), 3u);
                EXPECT_EQ(std::abs(op.points[1].x - op.points[0].x), 5);
                EXPECT_EQ(std::abs(op.points[2].y - op.points[1].y), 10);
            } else if (op.kind == ui::DrawOp::Text && op.text == u"S") {
                ++dimensionTexts;
                EXPECT_EQ(op.face, u"Arial");
                EXPECT_EQ(op.fontHeight, 10);
            } else if (op.kind == ui::DrawOp::Text) {
                description.push_back(op.text);
            } else if (op.kind == ui::DrawOp::Ellipse) {
                ++bubbles;
                EXPECT_EQ(op.rect.left, c.bubble.left) << c.style;
                EXPECT_EQ(op.rect.top, c.bubble.top) << c.style;
                EXPECT_EQ(op.rect.right, c.bubble.right) << c.style;
                EXPECT_EQ(op.rect.bottom, c.bubble.bottom) << c.style;
            }
        }
        EXPECT_EQ(bars, c.bars) << c.style;
        EXPECT_EQ(arrows, c.arrows) << c.style;
        EXPECT_EQ(dimensionTexts, c.dimensionTexts) << c.style;
        EXPECT_EQ(bubbles, 1u) << c.style;
        EXPECT_EQ(description, (std::vector<std::u16string>{u"1", u"D"})) << c.style;
        EXPECT_EQ(s.slide.columnWidth(), 10);
        EXPECT_EQ(s.slide.halfHeight(), 45);
        // The frame: red round the selected picture.
        bool red = false;
        for (const ui::DrawOp& op : ops) red = red || (op.kind == ui::DrawOp::Line && op.penColor == RGB(255, 0, 0));
        EXPECT_EQ(red, c.style == 3) << c.style;
    }
    // The settings dialogs' picture: on white without a drawing background.
    Slide white(RowStyleSlide::Owner::kSettings);
    white.slide.setStyle(6, false);
    white.dialog.ShowWindow(SW_SHOW);
    ui::transcript::snapshot(white.dialog.m_hWnd, "row_style");
    setText(13, 6630, u"");
    setText(13, 6631, u"");
}

// ---------------------------------------------------------------- without the resource library

// Without PvReoDescription.tzr anywhere on the search path the dialog entry points show "Resource
// initialization error" and give their failure results with nothing written. The test runs itself from a
// folder that holds only the program, the libraries it needs and PvReoDescription.dll.
TEST(DescDialogsAlone, ResourceLibraryMissing)
{
    const char* alone = std::getenv("DESC_DIALOGS_ALONE");
    if (!alone) {
        const fs::path dir = fs::temp_directory_path() / ("desc-dialogs-alone-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path self = fs::read_symlink("/proc/self/exe");
        fs::copy_file(self, dir / self.filename());
        for (const char* file : {"libOrvaWin.so", "libOrvaUi.so", "PvReoDescription.dll"})
            fs::copy_file(fs::path(ORVA_BIN_DIR) / file, dir / file);
        const fs::path marker = dir / "ran";
        const std::string command = "cd '" + dir.string() + "' && PATH=/usr/bin:/bin DESC_DIALOGS_ALONE='" +
                                    marker.string() + "' ORVA_REGISTRY='" + (dir / "r.db").string() + "' './" +
                                    self.filename().string() +
                                    "' --gtest_filter=DescDialogsAlone.ResourceLibraryMissing > out.txt 2>&1";
        const int rc = std::system(command.c_str());
        std::ifstream in(dir / "out.txt");
        const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(rc, 0) << output;
        EXPECT_TRUE(fs::exists(marker)) << output;
        fs::remove_all(dir);
        return;
    }
    HMODULE base = loadBy(std::string(SETTINGS_MODS) + "/base/PvReoBase.orx");
    ASSERT_NE(base, nullptr) << win::moduleLoadError();
    ASSERT_EQ(LoadLibraryW(u"PvReoDescription.tzr"), nullptr);
    HMODULE library = LoadLibraryW(u"PvReoDescription.dll");
    ASSERT_NE(library, nullptr) << win::moduleLoadError();
    win::msgBoxClear();
    Items items;
    int32_t chosen = 77;
    EXPECT_EQ(GetProcAs<BarSelectDialogFunction>(library, "BarSelectDialog")(nullptr, items.owned.data(), 3, &chosen),
              -1);
    EXPECT_EQ(chosen, 77);
    char16_t names[5][kLayerBufferRoom] = {u"a", u"b", u"c", u"d", u"e"};
    EXPECT_EQ(GetProcAs<LayerDialogFunction>(library, "LayerDialog")(nullptr, names[0], names[1], names[2], names[3],
                                                                      names[4], 80),
              -1);
    EXPECT_EQ(std::u16string(names[0]), u"a");
    FillMaskExchange records[] = {Quantity(u"Count", u"4")};
    EXPECT_EQ(GetProcAs<DescContModDialFunction>(library, "DescContModDial")(nullptr, 1, records, 1), 0);
    EXPECT_EQ(GetProcAs<RowQuestionFunction>(library, "RowQuestion")(nullptr), -1);
    size_t shown = 0;
    for (const auto& box : win::msgBoxLog()) shown += box.text.find(u"Resource initialization error") != std::u16string::npos;
    EXPECT_EQ(shown, 4u);
    std::ofstream(alone) << "ran";
}

// ---------------------------------------------------------------- the labelling dialogs

std::u16string g_callbacks;

void onMask(void*, const char16_t* mask, uint8_t withoutRefLine, uint8_t shape)
{
    g_callbacks += u"mask " + std::u16string(mask) + u" " + char16_t(u'0' + withoutRefLine) + u" " +
                   char16_t(u'0' + shape) + u";";
}
void onLayers(void*, const char16_t* a, const char16_t* b, const char16_t* c, const char16_t* d)
{
    auto name = [](const char16_t* n) { return n ? std::u16string(n) : std::u16string(u"(null)"); };
    g_callbacks += u"layers " + name(a) + u"," + name(b) + u"," + name(c) + u"," + name(d) + u";";
}

// A description record as the description plug-in fills it, with its own four layer buffers.
struct DescRecord {
    explicit DescRecord(const char16_t* mask = u"&N\\&D", const char16_t* layer = u"")
    {
        std::memset(&data, 0, sizeof data);
        std::memset(layerNames, 0, sizeof layerNames);
        data.cutKind = 1;
        data.itemNumber = 7;
        data.mainLayer = layerNames[0];
        data.secondLayer = layerNames[1];
        data.thirdLayer = layerNames[2];
        data.fourthLayer = layerNames[3];
        for (auto& n : layerNames) std::char_traits<char16_t>::copy(n, layer, std::char_traits<char16_t>::length(layer));
        std::char_traits<char16_t>::copy(data.mask, mask, std::char_traits<char16_t>::length(mask));
        data.maskCallback = &onMask;
        data.layerCallback = &onLayers;
        g_callbacks.clear();
    }
    std::u16string layer(int i) const { return layerNames[i]; }
    DescDialogData data;
    char16_t layerNames[4][kLayerBufferRoom];
};

class LabellingDialogs : public DescDialogs {
protected:
    void SetUp() override
    {
        DescDialogs::SetUp();
        const fs::path dir = fs::path(PICTURE_DIR) / "registry";
        fs::create_directories(dir);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const fs::path db = dir / (std::string(info->name()) + ".db");
        fs::remove(db);
        win::registrySetPath(db.string());
    }
    void TearDown() override
    {
        win::registrySetPath("");
        DescDialogs::TearDown();
    }
};

// Opening applies a non-empty mask with both flags 0 and shows its preview; an empty mask (descriptions of
// different masks edited together) is not applied, so none of them loses its texts.
TEST_F(LabellingDialogs, EditDialogOpening)
{
    CResourceTzr holder{kDescResourceFile};
    {
        DescRecord r;
        CDescEditDial dialog(nullptr, &r.data);
        script(u"snapshot desc_edit; ok");
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(g_callbacks, u"mask &N\\&D 0 0;");
        EXPECT_EQ(dialog.preview().upperText, u"U:&N");
        EXPECT_EQ(dialog.preview().lowerText, u"L:&D");
        EXPECT_EQ(dialog.preview().itemNumber, 7);
        EXPECT_EQ(dialog.preview().showBubble, 1);
        EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / "desc_edit.png"));
    }
    DescRecord empty(u"");
    CDescEditDial dialog(nullptr, &empty.data);
    script(u"ok");
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(g_callbacks, u"");
}

// A plain record: no circle, the mask choice in mode 2 from flags 0, the callback given the reference flag
// and then the shape flag; one layer (the fourth) in the one-layer dialog.
TEST_F(LabellingDialogs, EditDialogPlainRecord)
{
    CResourceTzr holder{kDescResourceFile};
    DescRecord r;
    r.data.plain = 1;
    r.data.inCircleOrBox = r.data.withoutRefLine = 1;
    CDescEditDial dialog(nullptr, &r.data);
    EXPECT_EQ(dialog.preview().showBubble, 0);
    maskChoice(1, u"A\\B", 1, 0);
    script(u"click 1000; expect 1094 { select 1093 1; ok }; click 1023; snapshot desc_edit_plain; ok");
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(concreteLog(), u"mask &N\\&D caption  option 1 shape 0 reference 0 size 300 mode 2;");
    EXPECT_EQ(std::u16string(r.data.mask), u"A\\B");
    EXPECT_EQ(dialog.preview().upperText, u"U:A");
    EXPECT_EQ(g_callbacks, u"mask &N\\&D 0 0;mask A\\B 0 1;layers ,,,Texts2;");
    EXPECT_EQ(r.layer(3), u"Texts2");
    EXPECT_EQ(r.layer(0), u"");
    EXPECT_EQ(ui::script::errorCount(), 0u);
}

// Through the export: a mask choice refused or raising changes nothing; four layers for a record that is
// not plain; an aborted layer dialog marks the record cancelled and closes with Cancel.
TEST_F(LabellingDialogs, EditDialogThroughTheExport)
{
    auto edit = exported<DescEditDialogFunction>("DescEditDialog");
    EXPECT_EQ(edit(nullptr, nullptr), 0);
    DescRecord r;
    struct Case {
        int32_t answer, raise;
    } refused[] = {{2, 0}, {1, 1}};
    for (const Case& c : refused) {
        maskChoice(c.answer, u"X\\Y", 1, 1, c.raise);
        script(u"click 1000; ok");
        EXPECT_EQ(edit(nullptr, &r.data), 1);
        EXPECT_EQ(std::u16string(r.data.mask), u"&N\\&D");
        EXPECT_EQ(g_callbacks, u"mask &N\\&D 0 0;");
        g_callbacks.clear();
    }
    script(u"expect 132 { ok }; click 1023; cancel");
    EXPECT_EQ(edit(nullptr, &r.data), 0);
    EXPECT_EQ(g_callbacks, u"mask &N\\&D 0 0;layers Bars,Bars,Numbers,Texts;");
    EXPECT_EQ(r.data.cancelled, 0);

    GetProcAs<void (*)(int32_t)>(layers, "DescLayers_Refuse")(8);
    g_callbacks.clear();
    script(u"click 1023; ok");
    EXPECT_EQ(edit(nullptr, &r.data), 0);
    EXPECT_EQ(r.data.cancelled, 1);
    EXPECT_EQ(g_callbacks, u"mask &N\\&D 0 0;");
}

// The host's main and view windows; the view window keeps the characters typed into it.
class HostWindow : public CWnd {
public:
    HostWindow() { CreateEx(0, u"Static", u"host", WS_POPUP | WS_VISIBLE, 400, 400, 100, 100, nullptr, nullptr); }
    ~HostWindow() override { DestroyWindow(); }
    std::u16string typed;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CHAR) typed += static_cast<char16_t>(wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The newest top-level window the owner owns.
HWND ownedBy(HWND owner)
{
    const std::vector<HWND> owned = ui::ownedWindows(owner);
    return owned.empty() ? nullptr : owned.back();
}

// A modeless dialog of the library driven by the scripted user.
class ModelessDialogs : public LabellingDialogs {
protected:
    bool run(const char16_t* actions)
    {
        std::string error;
        const bool ran = ui::script::runOnWindow(dialog, actions, &error);
        EXPECT_TRUE(ran) << error;
        return ran;
    }
    HWND dialog = nullptr;
};

class MaskDialog : public ModelessDialogs {
protected:
    bool open(DescRecord& r)
    {
        if (!exported<ModMaskDialogFunction>("ModMaskDialog")(main.m_hWnd, view.m_hWnd, &r.data)) return false;
        r.data.dialogOpen = 1;
        dialog = ownedBy(main.m_hWnd);
        return dialog != nullptr;
    }
    bool end() { return exported<ModMaskDialogEndFunction>("ModMaskDialogEnd")() != 0; }
    void TearDown() override
    {
        end();
        LabellingDialogs::TearDown();
    }
    static std::u16string settings()
    {
        std::u16string text;
        win::regExportText(u"HKEY_CURRENT_USER\\Software\\Yldon\\MOBREL RC\\Description\\Manual desc", text);
        return text;
    }
    HostWindow main, view;
};

TEST_F(MaskDialog, SemiAutomaticAndTheRegistry)
{
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        ASSERT_TRUE(registry.openTzKey(u"Description", u"Manual desc"));
        registry.SetTzString(u"Mask", u"&P\\&L");
        const uint32_t one = 1;
        registry.SetTzDword(u"Recline", &one);
        registry.SetTzDword(u"InCircleOrBox", &one);
        // Another type or size than the dialog writes is left out.
        registry.SetTzString(u"WithoutRefline", u"1");
        const RECT place{30, 40, 0, 0};
        registry.SetTzBin(u"WinPos", &place, sizeof place);
        registry.CloseTzKey();
    }
    DescRecord r;
    r.data.semiAutomatic = 1;
    r.data.cancelled = 1;
    ASSERT_TRUE(open(r));
    EXPECT_EQ(r.data.cancelled, 0);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog, 1089)));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog, 1090)));
    EXPECT_EQ(std::u16string(r.data.mask), u"&P\\&L");
    EXPECT_EQ(r.data.refLine, 1);
    EXPECT_EQ(r.data.inCircleOrBox, 1);
    EXPECT_EQ(r.data.shapeFlag, 1);
    EXPECT_EQ(r.data.withoutRefLine, 0);
    CRect place;
    ::GetWindowRect(dialog, &place);
    EXPECT_EQ(place.left, 30);
    EXPECT_EQ(place.top, 40);
    EXPECT_EQ(::IsDlgButtonChecked(dialog, 1089), BST_CHECKED);
    // Help topic 72 and the layers of topic 77.
    run(u"snapshot mask_dialog; click 1001; expect 132 { click 1053; ok }; click 1023");
    EXPECT_EQ(r.layer(0), u"Bars");
    ASSERT_TRUE(end());
    EXPECT_FALSE(end());
    EXPECT_EQ(r.data.dialogOpen, 0);
    const std::u16string text = settings();
    for (const char16_t* line : {u"\"Mask\"=\"&P\\\\&L\"", u"\"Recline\"=dword:00000001",
                                 u"\"WithoutRefline\"=dword:00000000", u"\"InCircleOrBox\"=dword:00000001",
                                 u"\"WinPos\"=hex:1e,00,00,00,28,00,00,00,"})
        EXPECT_NE(text.find(line), std::u16string::npos) << win::utf16ToUtf8(line) << "\n" << win::utf16ToUtf8(text);
    EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / "mask_dialog.png"));
}

// Finishing: with a null viewWindow nothing is typed; with one the keys in order, keysSent, the dialog
// gone once the handler has returned and the next end false.
TEST_F(MaskDialog, Finish)
{
    struct Case {
        bool viewWindow;
        const char16_t* typed;
        uint8_t sent;
    } cases[] = {{false, u"", 0}, {true, u"Y\r", 1}};
    for (const Case& c : cases) {
        DescRecord r;
        r.data.sendKeys = 1;
        std::char_traits<char16_t>::copy(r.data.keys, u"Y\r", 2);
        r.data.viewWindow = c.viewWindow ? view.m_hWnd : nullptr;
        view.typed.clear();
        ASSERT_TRUE(open(r));
        run(u"click 1088");
        EXPECT_EQ(view.typed, c.typed);
        EXPECT_EQ(r.data.keysSent, c.sent);
        EXPECT_EQ(r.data.dialogOpen, 0);
        EXPECT_FALSE(::IsWindow(dialog));
        EXPECT_FALSE(end());
        // The end filled the four names from the layer standard, main and second alike.
        EXPECT_EQ(r.layer(0), u"Bars");
        EXPECT_EQ(r.layer(1), u"Bars");
        EXPECT_EQ(r.layer(2), u"Numbers");
        EXPECT_EQ(r.layer(3), u"Texts");
    }
}

// The layer dialog cancelled changes nothing; aborted types two Esc into the view window and marks the
// record cancelled, which leaves the names unfilled at the end.
TEST_F(MaskDialog, LayerDialogCancelledOrAborted)
{
    DescRecord r(u"&N\\&D", u"Mine");
    ASSERT_TRUE(open(r));
    run(u"expect 132 { select 1036 1; cancel }; click 1023");
    EXPECT_EQ(r.layer(0), u"Mine");
    EXPECT_EQ(view.typed, u"");
    GetProcAs<void (*)(int32_t)>(layers, "DescLayers_Refuse")(7);
    run(u"click 1023");
    EXPECT_EQ(view.typed, u"\x1b\x1b");
    EXPECT_EQ(r.data.cancelled, 1);
    ASSERT_TRUE(end());
    DescRecord empty;
    ASSERT_TRUE(open(empty));
    run(u"click 1023");
    ASSERT_TRUE(end());
    EXPECT_EQ(empty.layer(0), u"");
}

// The mouse over the dialog takes the focus; gone from it, the focus goes back to the main window at the
// next tick of 100 ms. 0x7101 answers the hover flag.
TEST_F(MaskDialog, HoverFocus)
{
    win::clockSetManual(true);
    DescRecord r;
    ASSERT_TRUE(open(r));
    EXPECT_EQ(::SendMessageW(dialog, kMaskDialogHoverQuery, 0, 0), 0);
    run(u"hover 0 10 10");
    EXPECT_EQ(::SendMessageW(dialog, kMaskDialogHoverQuery, 0, 0), 1);
    EXPECT_TRUE(::GetFocus() == dialog || ::IsChild(dialog, ::GetFocus()));
    run(u"wait 100");
    EXPECT_EQ(::SendMessageW(dialog, kMaskDialogHoverQuery, 0, 0), 1);
    run(u"cursor -500 -500; wait 99");
    EXPECT_EQ(::SendMessageW(dialog, kMaskDialogHoverQuery, 0, 0), 1);
    run(u"wait 1");
    EXPECT_EQ(::SendMessageW(dialog, kMaskDialogHoverQuery, 0, 0), 0);
    EXPECT_EQ(::GetFocus(), main.m_hWnd);
    EXPECT_TRUE(end());
    win::clockSetManual(false);
}

// The mask button through the library's own export: the shape flag offered 0 without the reference flag;
// the answer 1 writes the mask and both flags; a refused or raising choice changes nothing; without a mask
// dialog nothing is asked.
TEST_F(MaskDialog, MaskButton)
{
    auto button = exported<OnModelessMaskButtonFunction>("OnModelessMaskButton");
    button();
    EXPECT_EQ(concreteLog(), u"");
    DescRecord r;
    ASSERT_TRUE(open(r));
    r.data.inCircleOrBox = 1;
    r.data.withoutRefLine = 0;
    for (int32_t raise : {0, 1}) {
        maskChoice(0, u"Z", 1, 1, raise);
        run(u"click 1000");
        EXPECT_EQ(std::u16string(r.data.mask), u"&N\\&D");
    }
    maskChoice(1, u"X\\Y", 1, 1);
    run(u"click 1000");
    EXPECT_NE(concreteLog().find(u"mask &N\\&D caption  option 1 shape 0 reference 0 size 300 mode 0;"),
              std::u16string::npos);
    EXPECT_EQ(std::u16string(r.data.mask), u"X\\Y");
    EXPECT_EQ(r.data.withoutRefLine, 1);
    EXPECT_EQ(r.data.inCircleOrBox, 1);
    EXPECT_EQ(r.data.shapeFlag, 1);
    EXPECT_EQ(::GetFocus(), main.m_hWnd);
    run(u"snapshot mask_dialog_chosen");
    ASSERT_TRUE(end());
    EXPECT_NE(settings().find(u"\"Mask\"=\"X\\\\Y\""), std::u16string::npos);
}

// ---------------------------------------------------------------- the row description dialog

int32_t rowLines(char16_t* first, char16_t* second, void*, RowDescDialogData* record)
{
    const std::u16string up = u"row " + win::utf8ToUtf16(std::to_string(record->barCount)),
                         down = u"layout " + win::utf8ToUtf16(std::to_string(record->layout));
    std::char_traits<char16_t>::copy(first, up.c_str(), up.size() + 1);
    std::char_traits<char16_t>::copy(second, down.c_str(), down.size() + 1);
    g_callbacks += u"refresh;";
    return 1;
}

class RowDialog : public ModelessDialogs {
protected:
    void SetUp() override
    {
        LabellingDialogs::SetUp();
        std::memset(&record, 0, sizeof record);
        record.viewWindow = view.m_hWnd;
        record.refresh = &rowLines;
        record.markNumber = 12;
        record.barCount = 5;
        record.hasLayout = 1;
        record.dialogOpen = 1;
        g_callbacks.clear();
        rowStyle(8);
    }
    void TearDown() override
    {
        end();
        LabellingDialogs::TearDown();
    }
    static void rowStyle(int32_t style)
    {
        TZDataConcrete settings;
        CallGetConcreteSettings(settings);
        settings.dataBarDraw.BarRowStyle = style;
        CallSetConcreteSettings(settings);
    }
    bool open()
    {
        if (!exported<RowDescDialogFunction>("RowDescDialog")(&record)) return false;
        dialog = ownedBy(view.m_hWnd);
        return dialog != nullptr;
    }
    bool end() { return exported<RowDescDialogEndFunction>("RowDescDialogEnd")() != 0; }
    static void store(const char16_t* name, uint32_t value)
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        ASSERT_TRUE(registry.openTzKey(u"Description", u"Row description"));
        registry.SetTzDword(name, &value);
        registry.CloseTzKey();
    }
    static std::u16string settings()
    {
        std::u16string text;
        win::regExportText(u"HKEY_CURRENT_USER\\Software\\Yldon\\MOBREL RC\\Description\\Row description", text);
        return text;
    }
    std::u16string caption() const
    {
        char16_t text[100] = {};
        ::GetWindowTextW(dialog, text, 100);
        return text;
    }
    HostWindow view;
    RowDescDialogData record;
};

// The caption cut at its 'X' with the mark number; the first apply writes the choices (the layout
// pictures' third by default) and the lines; closing fills the five layer names and clears dialogOpen;
// the registry of the end read at the next opening ("BitmapType" 5 gives the third picture).
TEST_F(RowDialog, OpeningApplyAndClose)
{
    store(u"SuppressFirst", 1);
    store(u"BitmapType", 5);
    store(u"DroopBar", 1);
    ASSERT_TRUE(open());
    EXPECT_EQ(caption(), u"Row description of mark 12");
    EXPECT_EQ(record.suppressFirst, 1);
    EXPECT_EQ(record.suppressLast, 0);
    EXPECT_EQ(record.layout, 2);
    EXPECT_EQ(record.changed, 1);
    EXPECT_EQ(record.drawSchemes, 1);
    EXPECT_EQ(std::u16string(record.layerMain), u"Bars");
    EXPECT_EQ(exported<GetCurLayersFunction>("GetCurLayers")(), 1);
    run(u"snapshot row_dialog; check 1064 1; click 1081");
    EXPECT_EQ(record.suppressLast, 1);
    EXPECT_EQ(record.layout, 0);
    record.barCount = 9;
    exported<UpdateDialogFunction>("UpdateDialog")();
    auto* shown = static_cast<CItemButton*>(CWnd::FromHandlePermanent(::GetDlgItem(dialog, 1033)));
    if (shown) EXPECT_EQ(shown->upperText, u"row 9");
    record.layerMain[0] = 0;
    ASSERT_TRUE(end());
    EXPECT_FALSE(end());
    EXPECT_EQ(exported<GetCurLayersFunction>("GetCurLayers")(), 0);
    EXPECT_EQ(record.dialogOpen, 0);
    const char16_t* names[] = {record.layerMain, record.layerSecond, record.layerThird, record.layerFourth,
                               record.layerFifth};
    const char16_t* expected[] = {u"Bars", u"Bars", u"Numbers", u"Texts", u"Dims"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(std::u16string(names[i]), expected[i]) << i;
    const std::u16string text = settings();
    for (const char16_t* line : {u"\"SuppressFirst\"=dword:00000001", u"\"SuppressLast\"=dword:00000001",
                                 u"\"BitmapType\"=dword:00000000", u"\"DroopBar\"=dword:00000001"})
        EXPECT_NE(text.find(line), std::u16string::npos) << win::utf16ToUtf8(line) << "\n" << win::utf16ToUtf8(text);
    // Without hasRatedDist "DistType" is read but never written.
    EXPECT_EQ(text.find(u"DistType"), std::u16string::npos);
    EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / "row_dialog.png"));
}

// A stored "DistType" beyond the three choices gives the default choice, as a missing one does.
TEST_F(RowDialog, AStoredDistanceTypeOutOfRangeGivesTheDefault)
{
    const struct {
        uint32_t stored;
        int32_t ratedDist;
    } rows[] = {{0, 0}, {2, 2}, {3, 0}, {7, 0}, {0xFFFFFFFFu, 0}};
    record.arcPart = 1;
    record.hasRatedDist = 1;
    for (const auto& r : rows) {
        store(u"DistType", r.stored);
        record.ratedDist = 99;
        ASSERT_TRUE(open()) << r.stored;
        EXPECT_EQ(record.ratedDist, r.ratedDist) << r.stored;
        ASSERT_TRUE(end()) << r.stored;
        record.dialogOpen = 1;
        const std::u16string text = settings();
        EXPECT_NE(text.find(u"\"DistType\"=dword:0000000" + std::u16string(1, char16_t(u'0' + r.ratedDist))), std::u16string::npos)
            << win::utf16ToUtf8(text);
    }
}

// An arc part at opening: icon buttons for the pictures and layout -1; a row style other than 8 keeps
// drawSchemes false whatever "DroopBar" says; 1078 runs the row style choice and applies again.
TEST_F(RowDialog, ArcPartAndRowStyle)
{
    store(u"DroopBar", 1);
    rowStyle(3);
    record.arcPart = 1;
    ASSERT_TRUE(open());
    EXPECT_EQ(record.layout, -1);
    EXPECT_EQ(record.drawSchemes, 0);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog, 1091)));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog, 1090)));
    for (int id : {1096, 1097, 101}) {
        EXPECT_NE(::GetDlgItem(dialog, id), nullptr) << id;
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog, id))) << id;
    }
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(dialog, 1081)));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dialog, 1059)));
    GetProcAs<void (*)(int32_t)>(concrete, "DescConcrete_SetRowStyle")(8);
    run(u"snapshot row_dialog_arc; click 1078");
    EXPECT_EQ(concreteLog(), u"rowstyle;");
    EXPECT_EQ(record.drawSchemes, 1);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dialog, 1091)));
    // The settings sheet raising changes nothing.
    maskChoice(1, u"", 0, 0, 1);
    exported<OnRowDescParamsFunction>("OnRowDescParams")();
    EXPECT_EQ(concreteLog(), u"rowstyle;bardraw 1;");
}

// 1055 types "YLRC" and a line feed through SendString; an aborted layer dialog types two Esc into the
// view window; the close button ends the dialog once its handler has returned.
TEST_F(RowDialog, CommandLineLayersAndClose)
{
    ASSERT_TRUE(open());
    GetProcAs<void (*)()>(plugin, "DescPlugin_Reset")();
    run(u"click 1055");
    EXPECT_EQ(std::u16string(GetProcAs<const char16_t* (*)()>(plugin, "DescPlugin_Log")()), u"send YLRC\n;");
    run(u"expect 133 { select 1036 1; ok }; click 1056");
    EXPECT_EQ(std::u16string(record.layerMain), u"Bars2");
    // The record's names hold 59 characters: a longer choice is cut, the record's neighbours untouched.
    const std::u16string longName(90, u'L');
    setLayers(8, longName.c_str());
    record.refresh = nullptr;
    run(u"expect 133 { ok }; click 1056");
    EXPECT_EQ(std::u16string(record.layerMain), longName.substr(0, 59));
    EXPECT_EQ(std::u16string(record.layerThird), u"Numbers");
    GetProcAs<void (*)(int32_t)>(layers, "DescLayers_Refuse")(7);
    run(u"click 1056");
    EXPECT_EQ(view.typed, u"\x1b\x1b");
    run(u"click 1087");
    EXPECT_FALSE(::IsWindow(dialog));
    EXPECT_EQ(record.dialogOpen, 0);
    EXPECT_FALSE(end());
}

// ---------------------------------------------------------------- the item-less dialog

class ItemLess : public ModelessDialogs {
protected:
    bool open(DescRecord& r)
    {
        r.data.description = &r;  // stands for the description open for writing
        r.data.context = &objects;
        if (!exported<ItemLessDialogFunction>("ItemLessDialog")(main.m_hWnd, view.m_hWnd, &r.data)) return false;
        dialog = ownedBy(main.m_hWnd);
        GetProcAs<void (*)()>(plugin, "DescPlugin_Reset")();
        return dialog != nullptr;
    }
    bool end() { return exported<ItemLessDialogEndFunction>("ItemLessDialogEnd")() != 0; }
    void TearDown() override
    {
        end();
        ModelessDialogs::TearDown();
    }
    static std::u16string pluginLog() { return GetProcAs<const char16_t* (*)()>(plugin, "DescPlugin_Log")(); }
    HostWindow main, view;
    int objects = 0;  // stands for the id list: the tests' plug-in only sees whether there is one
};

// Opening takes key word 11's first layer as the description layer; a cancelled mask choice changes
// nothing but gives the focus back; a chosen one writes shapeFlag (not inCircleOrBox) and reaches the
// open description; the layer chosen reaches it too, an aborted layer dialog types two Esc and leaves it.
TEST_F(ItemLess, MaskAndLayer)
{
    DescRecord r(u"&N\\&D", u"Mine");
    ASSERT_TRUE(open(r));
    EXPECT_EQ(r.layer(3), u"Texts");
    EXPECT_EQ(r.data.cancelled, 0);
    maskChoice(2, u"Z", 1, 1);
    run(u"snapshot itemless_dialog; click 1000");
    EXPECT_EQ(std::u16string(r.data.mask), u"&N\\&D");
    EXPECT_EQ(pluginLog(), u"");
    EXPECT_EQ(::GetFocus(), main.m_hWnd);
    EXPECT_NE(concreteLog().find(u"shape 0 reference 0 size 300 mode 2;"), std::u16string::npos);
    maskChoice(1, u"A\\B", 1, 1);
    run(u"click 1000");
    EXPECT_EQ(std::u16string(r.data.mask), u"A\\B");
    EXPECT_EQ(r.data.shapeFlag, 1);
    EXPECT_EQ(r.data.withoutRefLine, 1);
    EXPECT_EQ(r.data.inCircleOrBox, 0);
    EXPECT_EQ(pluginLog(), u"itemless;masks A\\B open;");
    run(u"expect 1094 { select 1093 1; ok }; click 1023");
    EXPECT_EQ(r.layer(3), u"Texts2");
    EXPECT_EQ(pluginLog(), u"itemless;masks A\\B open;layer Texts2 open;");
    GetProcAs<void (*)(int32_t)>(layers, "DescLayers_Refuse")(11);
    run(u"click 1023");
    EXPECT_EQ(view.typed, u"\x1b\x1b");
    EXPECT_EQ(r.data.cancelled, 1);
    EXPECT_EQ(r.layer(3), u"Texts2");
    EXPECT_EQ(pluginLog(), u"itemless;masks A\\B open;layer Texts2 open;");
    ASSERT_TRUE(end());
    EXPECT_FALSE(end());
    // A refused key word at opening marks the record cancelled and leaves its layer.
    DescRecord refused(u"&N", u"Mine");
    ASSERT_TRUE(open(refused));
    EXPECT_EQ(refused.data.cancelled, 1);
    EXPECT_EQ(refused.layer(3), u"Mine");
}

// ---------------------------------------------------------------- the automatic description

class AutoDialog : public LabellingDialogs {
protected:
    void SetUp() override
    {
        LabellingDialogs::SetUp();
        GetProcAs<void (*)()>(plugin, "DescPlugin_Reset")();
        std::memset(&record, 0, sizeof record);
        std::memset(names, 0, sizeof names);
        rowStyle(8);
        auto setText = GetProcAs<void (*)(int32_t, int32_t, const char16_t*)>(odbc, "OdbcDouble_SetText");
        setText(13, 5115, u"Angle");
        setText(13, 5613, u"Nothing to describe");
    }
    static void rowStyle(int32_t style)
    {
        TZDataConcrete settings;
        CallGetConcreteSettings(settings);
        settings.dataBarDraw.BarRowStyle = style;
        CallSetConcreteSettings(settings);
    }
    static void store(int32_t kind, int32_t cuts, int32_t marks)
    {
        GetProcAs<void (*)(int32_t, int32_t, int32_t)>(plugin, "DescPlugin_SetStore")(kind, cuts, marks);
    }
    static std::u16string pluginLog() { return GetProcAs<const char16_t* (*)()>(plugin, "DescPlugin_Log")(); }
    // Values of "Auto desc" as the test gives them: 32-bit, or text, or binary of any size.
    static void storeDword(const char16_t* name, uint32_t value)
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        ASSERT_TRUE(registry.openTzKey(u"Description", u"Auto desc"));
        registry.SetTzDword(name, &value);
        registry.CloseTzKey();
    }
    static void storeBin(const char16_t* name, const void* bytes, uint32_t size)
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        ASSERT_TRUE(registry.openTzKey(u"Description", u"Auto desc"));
        registry.SetTzBin(name, bytes, size);
        registry.CloseTzKey();
    }
    static void storeText(const char16_t* name, const char16_t* text)
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        ASSERT_TRUE(registry.openTzKey(u"Description", u"Auto desc"));
        registry.SetTzString(name, text);
        registry.CloseTzKey();
    }
    static std::u16string settings()
    {
        std::u16string text;
        win::regExportText(u"HKEY_CURRENT_USER\\Software\\Yldon\\MOBREL RC\\Description\\Auto desc", text);
        return text;
    }
    static AutoDescSettings stored()
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        EXPECT_TRUE(registry.openTzKey(u"Description", u"Auto desc"));
        AutoDescSettings s = ReadAutoDescSettings(registry);
        registry.CloseTzKey();
        return s;
    }
    static void answers(std::initializer_list<double> values)
    {
        const std::vector<double> list(values);
        GetProcAs<void (*)(const double*, int32_t)>(base, "SettingsBase_SetAnswers")(list.data(),
                                                                                    static_cast<int32_t>(list.size()));
    }
    static std::u16string baseLog() { return GetProcAs<const char16_t* (*)()>(base, "SettingsBase_Log")(); }
    uint8_t run(const char16_t* actions)
    {
        script(actions);
        const uint8_t result = exported<AutoDescDialogFunction>("AutoDescDialog")(nullptr, &record, names[0], names[1],
                                                                                names[2], names[3], names[4]);
        std::string errors;
        for (const std::string& line : ui::script::log())
            if (line.find("error") != std::string::npos) errors += line + "\n";
        EXPECT_EQ(ui::script::errorCount(), 0u) << win::utf16ToUtf8(actions) << "\n" << errors;
        ui::script::clear();
        return result;
    }
    std::u16string name(int i) const { return names[i]; }
    bool shown(const char16_t* text) const
    {
        for (const auto& box : win::msgBoxLog())
            if (box.text.find(text) != std::u16string::npos) return true;
        return false;
    }
    AutoDescData record;
    char16_t names[5][kLayerBufferRoom];
};

// Opened in the test's own process: the counts of the checked kinds, OK only while a cut is counted, the
// angle as the base plug-in formats it (no "Angle": 0), droop schemes only under row style 8.
TEST_F(AutoDialog, CountsAngleAndDroop)
{
    CResourceTzr holder{kDescResourceFile};
    store(1, 2, 1);
    store(5, 3, 2);
    struct Case {
        const char16_t* off;  // the kinds stored as 0
        uint8_t kind6;
        int32_t style;
        const char16_t *cuts, *marks;
        bool ok, droop;
    } cases[] = {
        {u"", 0, 8, u"5", u"3", true, true},
        {u"BarPerp", 0, 8, u"3", u"2", true, true},
        {u"BarPerp|BarPara|BarArb|RowPerp|RowPara", 0, 3, u"0", u"0", false, false},
        {u"BarPerp|BarPara|BarArb|RowPerp|RowPara", 1, 3, u"0", u"0", false, false},
    };
    storeDword(u"DroopBar", 1);
    for (const Case& c : cases) {
        const std::u16string off = c.off;
        for (const char16_t* kind : {u"BarPerp", u"BarPara", u"BarArb", u"RowPerp", u"RowPara"})
            storeDword(kind, off.find(kind) == std::u16string::npos ? 1 : 0);
        rowStyle(c.style);
        record.counts.kinds[5] = c.kind6;
        CAutoDescDialog dialog(nullptr, &holder, names[0], names[1], names[2], names[3], names[4], &record);
        ASSERT_TRUE(dialog.isReady());
        ASSERT_TRUE(dialog.Create(CAutoDescDialog::IDD, nullptr));
        const HWND w = dialog.m_hWnd;
        EXPECT_EQ(dialog.cutsText(), c.cuts) << win::utf16ToUtf8(c.off);
        EXPECT_EQ(dialog.marksText(), c.marks);
        EXPECT_EQ(::IsWindowEnabled(::GetDlgItem(w, IDOK)) != FALSE, c.ok) << win::utf16ToUtf8(c.off);
        EXPECT_EQ(::IsWindowEnabled(::GetDlgItem(w, 1091)) != FALSE, c.droop);
        EXPECT_EQ(::IsWindowEnabled(::GetDlgItem(w, 1090)) != FALSE, c.droop);
        EXPECT_EQ(record.drawSchemes, c.droop ? 1 : 0);
        EXPECT_EQ(record.counts.kinds[5], c.kind6);
        EXPECT_EQ(dialog.angleText(), u"0.00");
        EXPECT_EQ(record.minBars, 3);
        if (c.droop) {
            // The checks recount at once.
            std::string error;
            EXPECT_TRUE(ui::script::runOnWindow(w, u"snapshot auto_desc; check 1008 0", &error)) << error;
            EXPECT_EQ(dialog.cutsText(), off.empty() ? u"2" : u"0");
        }
        dialog.DestroyWindow();
    }
    // Another type or size than the dialog writes is left out.
    storeText(u"MinBars", u"7");
    const float shortAngle = 1.0f;
    storeBin(u"Angle", &shortAngle, sizeof shortAngle);
    storeBin(u"BarPerp", "\1\0", 2);
    CAutoDescDialog dialog(nullptr, &holder, names[0], names[1], names[2], names[3], names[4], &record);
    ASSERT_TRUE(dialog.Create(CAutoDescDialog::IDD, nullptr));
    EXPECT_EQ(record.minBars, 3);
    EXPECT_EQ(dialog.angleText(), u"0.00");
    EXPECT_EQ(record.counts.kinds[0], 1);
    // Enter in the angle field writes its number again as the base plug-in formats angles.
    dialog.angleField().SetWindowText(u"12.3456");
    MSG enter{};
    enter.hwnd = dialog.angleField().m_hWnd;
    enter.message = kMsgEditEnter;
    EXPECT_TRUE(dialog.PreTranslateMessage(&enter));
    CString text;
    dialog.angleField().GetWindowText(text);
    EXPECT_EQ(text, u"12.35");
    dialog.DestroyWindow();
    EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / "auto_desc.png"));
}

// OK with no mark counted shows 5613 and comes back; the pick codes reach the plug-in's cut store and show
// the dialog again with the new counts.
TEST_F(AutoDialog, PickCodesAndTheStore)
{
    // Cuts without a mark.
    store(1, 2, 0);
    EXPECT_EQ(run(u"expect 131 { ok }; expect 131 { cancel }"), 0);
    EXPECT_TRUE(shown(u"Nothing to describe"));
    win::msgBoxClear();
    EXPECT_EQ(run(u"expect 131 { click 1011 }; expect 131 { click 1013 }; expect 131 { ok }"), 1);
    EXPECT_FALSE(shown(u"Nothing to describe"));
    EXPECT_EQ(record.counts.cuts, 3);
    EXPECT_EQ(record.counts.marks, 1);
    EXPECT_NE(pluginLog().find(u"add;"), std::u16string::npos);
    EXPECT_NE(pluginLog().find(u"show;"), std::u16string::npos);
    // Removed, the cuts leave OK disabled.
    EXPECT_EQ(run(u"expect 131 { click 1012 }; expect 131 { snapshot auto_desc_empty; cancel }"), 0);
    EXPECT_NE(pluginLog().find(u"remove;"), std::u16string::npos);
    EXPECT_EQ(record.counts.cuts, 0);
    EXPECT_EQ(record.counts.marks, 0);
    // Kind 6 alone is enough.
    store(6, 1, 1);
    record.counts.kinds[5] = 1;
    for (const char16_t* kind : {u"BarPerp", u"BarPara", u"BarArb", u"RowPerp", u"RowPara"}) storeDword(kind, 0);
    EXPECT_EQ(run(u"ok"), 1);
    EXPECT_EQ(record.counts.marksOfKind6, 1);
}

// An angle pick keeps the picked angle while the checks come from the registry again; OK writes the
// registry, which the next opening reads; the angle given by nobody stays as it was.
TEST_F(AutoDialog, AnglePickAndTheRegistry)
{
    store(1, 4, 2);
    storeDword(u"MinBars", 5);
    storeDword(u"BarPerp", 1);
    answers({0.5});
    EXPECT_EQ(run(u"expect 131 { check 1004 0; type 1039 \"9\"; click 1010 }; expect 131 { snapshot auto_desc_angle; ok }"), 1);
    EXPECT_NE(baseLog().find(u"angle|\nAngle|0;"), std::u16string::npos) << win::utf16ToUtf8(baseLog());
    EXPECT_NEAR(record.angle, 28.65 * 3.14159265358979323846 / 180.0, 1e-9);
    EXPECT_EQ(record.counts.kinds[0], 1);
    EXPECT_EQ(record.minBars, 5);
    EXPECT_EQ(record.rowStyle8, 1);
    EXPECT_EQ(record.drawSchemes, 0);
    const std::u16string text = settings();
    for (const char16_t* line : {u"\"BarPerp\"=dword:00000001", u"\"BarPara\"=dword:00000001",
                                 u"\"BarArb\"=dword:00000001", u"\"RowPerp\"=dword:00000001",
                                 u"\"RowPara\"=dword:00000001", u"\"MinBars\"=dword:00000005",
                                 u"\"DroopBar\"=dword:00000000"})
        EXPECT_NE(text.find(line), std::u16string::npos) << win::utf16ToUtf8(line) << "\n" << win::utf16ToUtf8(text);
    const AutoDescSettings s = stored();
    ASSERT_TRUE(s.angle.has_value());
    EXPECT_NEAR(*s.angle, record.angle, 1e-12);
    // The next opening reads what OK wrote; no answer keeps the angle shown.
    answers({});
    EXPECT_EQ(run(u"expect 131 { check 1091 1; click 1010 }; expect 131 { ok }"), 1);
    EXPECT_NEAR(record.angle, 28.65 * 3.14159265358979323846 / 180.0, 1e-9);
    EXPECT_EQ(record.drawSchemes, 0);
    EXPECT_EQ(run(u"check 1091 1; ok"), 1);
    EXPECT_EQ(record.drawSchemes, 1);
    EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / "auto_desc_angle.png"));
}

// Closing with an empty main layer fills the five names; a filled one leaves all five alone; an aborted
// layer dialog ends the dialog as Cancel. 1009 runs the bar drawing settings and decides the droop schemes
// again; when they raise nothing changes.
TEST_F(AutoDialog, LayersAndBarDrawing)
{
    store(1, 1, 1);
    EXPECT_EQ(run(u"cancel"), 0);
    const char16_t* expected[] = {u"Bars", u"Bars", u"Numbers", u"Texts", u"Dims"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(name(i), expected[i]) << i;
    std::memset(names, 0, sizeof names);
    std::char_traits<char16_t>::copy(names[0], u"Mine", 4);
    EXPECT_EQ(run(u"cancel"), 0);
    EXPECT_EQ(name(0), u"Mine");
    for (int i = 1; i < 5; ++i) EXPECT_EQ(name(i), u"") << i;
    // The layers chosen stay in the buffers.
    EXPECT_EQ(run(u"expect 131 { expect 133 { select 1087 1; ok }; click 1074; ok }"), 1);
    EXPECT_EQ(name(1), u"Bars2");
    GetProcAs<void (*)(int32_t)>(layers, "DescLayers_Refuse")(12);
    EXPECT_EQ(run(u"expect 131 { expect 133 { }; click 1074 }"), 0);

    rowStyle(3);
    GetProcAs<void (*)(int32_t)>(concrete, "DescConcrete_SetRowStyle")(8);
    storeDword(u"DroopBar", 1);
    EXPECT_EQ(run(u"expect 131 { click 1009; ok }"), 1);
    EXPECT_NE(concreteLog().find(u"bardraw 1;"), std::u16string::npos);
    EXPECT_EQ(record.drawSchemes, 1);
    rowStyle(3);
    maskChoice(1, u"", 0, 0, 1);
    EXPECT_EQ(run(u"expect 131 { click 1009; ok }"), 1);
    EXPECT_EQ(record.drawSchemes, 0);
    EXPECT_EQ(record.rowStyle8, 0);
}

}  // namespace
