// The segment text and oblique line dialog on its own templates, driven by the scripted user over the
// tests' base plug-in (text sizes stored in metres, plotted in millimetres, drawn at 1:50): what each
// loader shows, what each storer takes back (the edit of several schemes too), the height pair, the
// lineweight list, the colour and style buttons, and where the confirmed texts are kept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "BarDllApp.h"
#include "SchemeCutParam.h"
#include "SchemeRecords.h"
#include "UnitsAndInputs.h"
#include "SchemeRegistry.h"
#include "UsekDlg.h"
#include "scratch_registry.h"
#include "ui/script.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

int g_colorCalls = 0;
int32_t g_colorAnswer = 1;
int32_t PickColor(int32_t* index, int32_t* rgb)
{
    ++g_colorCalls;
    if (g_colorAnswer) *index = 3, *rgb = 0x00ff00;
    return g_colorAnswer;
}

template <typename Fn>
Fn BaseExport(const char* name)
{
    HMODULE base = GetModuleHandleW(u"PvReoBase.orx");
    return base ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(base, name))) : nullptr;
}

class UsekDialog : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_NE(LoadLibraryW(win::utf8ToUtf16(SCHEME_TEST_CONTROLS_BASE).c_str()), nullptr) << win::moduleLoadError();
        s_resources = LoadLibraryW(win::utf8ToUtf16(SCHEME_TEST_TZR).c_str());
        ASSERT_NE(s_resources, nullptr) << win::moduleLoadError();
    }
    void SetUp() override
    {
        AfxSetResourceHandle(s_resources);
        ui::script::clear();
        app.acadColorDlg = reinterpret_cast<void*>(&PickColor);
        g_colorCalls = 0;
        g_colorAnswer = 1;
        BaseExport<void (*)(bool)>("SchemeBase_SizeTextScale")(true);
        BaseExport<void (*)(const char16_t*, const char16_t*)>("SchemeBase_StyleDialog")(u"ISO", u"");
        ASSERT_TRUE(scratch.open("scheme-usek"));
    }
    void TearDown() override
    {
        if (dialog && dialog->m_hWnd) dialog->DestroyWindow();
        dialog.reset();
        scratch.close();
    }
    // The dialog made, loaded by `load` and shown modeless.
    template <typename Load>
    void open(UINT templateId, Load load)
    {
        dialog = std::make_unique<usekDlg>(&units, templateId, nullptr);
        load(*dialog);
        ASSERT_TRUE(dialog->Create(templateId, nullptr));
        dialog->ShowWindow(SW_SHOW);
    }
    void run(const std::u16string& actions)
    {
        std::string error;
        EXPECT_TRUE(ui::script::runOnWindow(dialog->m_hWnd, actions, &error)) << error;
    }
    std::u16string text(int id) const
    {
        CString value;
        dialog->GetDlgItemText(id, value);
        return value.GetString();
    }
    bool enabled(int id) const { return ::IsWindowEnabled(dialog->GetDlgItem(id)->m_hWnd) != FALSE; }
    CComboBox& combo(int id) const { return *static_cast<CComboBox*>(dialog->GetDlgItem(id)); }
    std::u16string selected(int id) const
    {
        const int at = combo(id).GetCurSel();
        if (at < 0) return {};
        CString entry;
        combo(id).GetLBText(at, entry);
        return entry.GetString();
    }
    void ok()
    {
        dialog->UpdateData(TRUE);
    }

    static inline HMODULE s_resources = nullptr;
    CBarDllApp app;
    UnitsAndInputs units;
    std::unique_ptr<usekDlg> dialog;
    ScratchRegistry scratch;
    TzRegistry registry{0, u"PvReoReg.dll"};
};

// The segment texts of a scheme: the height on both sides, the factors with two decimals, the style
// selected, the colour swatch; the side that SizeTextScale does not type on is disabled. The typed texts
// go back into the record and "SchemeParam".
TEST_F(UsekDialog, SegmentTextsLoadedAndStored)
{
    SchemeSettings settings;
    CopySchemeText(settings.SegTStyle, u"ROMANS");
    settings.Height = 0.0025;
    settings.WFactor = 0.8;
    settings.GapFactor = 0.5;
    settings.ColACAD = 1;
    settings.ColRGB = 0x0000ff;
    open(usekDlg::kSegmentTemplate, [&](usekDlg& d) { d.load(settings); });
    EXPECT_EQ(text(1014), u"2.50");
    EXPECT_EQ(text(1047), u"0.125");
    EXPECT_EQ(text(1015), u"0.80");
    EXPECT_EQ(text(1048), u"0.50");
    EXPECT_EQ(selected(1046), u"ROMANS");
    EXPECT_EQ(combo(1046).GetCount(), 3);
    EXPECT_TRUE(enabled(1014));
    EXPECT_FALSE(enabled(1047)) << "SizeTextScale: the plotted side is typed";
    EXPECT_EQ(dialog->GetDlgItem(1050), nullptr) << "no line part on template 108";

    run(u"type 1014 \"3\"; key 1014 enter; type 1015 \"0.9\"; select 1046 1");
    EXPECT_EQ(text(1047), u"0.150") << "the other side follows";
    ok();
    EXPECT_EQ(dialog->styleName, u"ISO");
    dialog->store(settings, registry);
    EXPECT_DOUBLE_EQ(settings.Height, 0.003);
    EXPECT_DOUBLE_EQ(settings.WFactor, 0.9);
    EXPECT_DOUBLE_EQ(settings.GapFactor, 0.5);
    EXPECT_EQ(std::u16string(settings.SegTStyle), u"ISO");

    ASSERT_TRUE(registry.openTzKey(kSchemeRegistryKey, u"SchemeParam"));
    char16_t style[64] = {};
    double height = 0.0;
    EXPECT_TRUE(registry.GetTzString(u"SegTStyle", style, 64));
    EXPECT_TRUE(registry.GetTzBin(u"Height", &height, sizeof height));
    registry.CloseTzKey();
    EXPECT_EQ(std::u16string(style), u"ISO");
    EXPECT_DOUBLE_EQ(height, 0.003);
}

// Emptying one side of the height empties the other; without SizeTextScale the drawing side is typed and
// the plotted one follows it. A style missing from the drawing stays in the member, unselected.
TEST_F(UsekDialog, HeightPair)
{
    BaseExport<void (*)(bool)>("SchemeBase_SizeTextScale")(false);
    SchemeSettings settings;
    CopySchemeText(settings.SegTStyle, u"GONE");
    open(usekDlg::kSegmentTemplate, [&](usekDlg& d) { d.load(settings); });
    EXPECT_FALSE(enabled(1014));
    EXPECT_TRUE(enabled(1047));
    EXPECT_EQ(selected(1046), u"");
    run(u"type 1047 \"0.2\"; key 1047 enter");
    EXPECT_EQ(text(1014), u"4.00");
    run(u"type 1047 \"\"; key 1047 enter");
    EXPECT_EQ(text(1014), u"");
    ok();
    EXPECT_EQ(dialog->styleName, u"GONE");
    EXPECT_EQ(dialog->plottedHeight, u"");
}

// The segment texts of a scheme at a cut go to "SchemeCutParam", apart from those of ordinary schemes,
// and the record reads them back from there.
TEST_F(UsekDialog, CutTextsKeptApart)
{
    SchemeCutParam cut(true);
    open(usekDlg::kSegmentTemplate, [&](usekDlg& d) { d.load(cut); });
    EXPECT_EQ(text(1014), u"2.00");
    EXPECT_EQ(selected(1046), u"STANDARD");
    run(u"type 1014 \"5\"; key 1014 enter; type 1048 \"0.7\"; click 1049");
    ok();
    dialog->store(cut, registry);
    EXPECT_EQ(cut.colorIndex, 3);
    SchemeCutParam reread(true);
    reread.readSettings();
    EXPECT_DOUBLE_EQ(reread.textHeight, 0.005);
    EXPECT_DOUBLE_EQ(reread.gapFactor, 0.7);
    EXPECT_EQ(reread.colorRgb, 0x00ff00);
    double height = 0.0;
    if (registry.openTzKey(kSchemeRegistryKey, u"SchemeParam")) {
        EXPECT_FALSE(registry.GetTzBin(u"Height", &height, sizeof height)) << "ordinary schemes untouched";
        registry.CloseTzKey();
    }
}

// The oblique lines: caption of their own, line types, 27 lineweights with their values, the record's
// selected; the choices taken back into the record and "SchemeObliqueParam".
TEST_F(UsekDialog, ObliqueLines)
{
    SchemeLineSettings lines;
    lines.LWEIGHT = 35;
    open(usekDlg::kObliqueTemplate, [&](usekDlg& d) { d.load(lines); });
    EXPECT_TRUE(dialog->linePart);
    EXPECT_EQ(selected(1050), u"DASHED");
    ASSERT_EQ(combo(1054).GetCount(), 27);
    EXPECT_EQ(static_cast<int32_t>(combo(1054).GetItemData(0)), -1);
    EXPECT_EQ(static_cast<int32_t>(combo(1054).GetItemData(2)), -3);
    EXPECT_EQ(static_cast<int32_t>(combo(1054).GetItemData(26)), 211);
    EXPECT_EQ(static_cast<int32_t>(combo(1054).GetItemData(combo(1054).GetCurSel())), 35);

    run(u"select 1050 2; select 1054 3; click 1052");
    ok();
    dialog->store(lines, registry);
    EXPECT_EQ(std::u16string(lines.LineType), u"HIDDEN");
    EXPECT_EQ(lines.LWEIGHT, 0);
    EXPECT_EQ(lines.LColACAD, 3);
    EXPECT_EQ(lines.LColRGB, 0x00ff00);
    EXPECT_EQ(lines.ColACAD, 0) << "only the line colour was chosen";
    ASSERT_TRUE(registry.openTzKey(kSchemeRegistryKey, u"SchemeObliqueParam"));
    int32_t weight = 99;
    EXPECT_TRUE(registry.GetTzBin(u"LWEIGHT", &weight, sizeof weight));
    registry.CloseTzKey();
    EXPECT_EQ(weight, 0);
}

// Several schemes whose values differ: empty texts, colour 257, the default lineweight; left so, OK keeps
// each scheme's own (the bits set), and so does choosing the default lineweight; what is typed is written.
TEST_F(UsekDialog, EditOfSeveralSchemes)
{
    SchemeLineSettings lines;
    lines.LWEIGHT = 50;
    lines.ColACAD = 5;
    lines.DiffFlags = SchemeLineSettings::kDiffColACAD | SchemeLineSettings::kDiffLWEIGHT |
                      SchemeLineSettings::kDiffHeight | SchemeLineSettings::kDiffLineType;
    open(usekDlg::kObliqueTemplate, [&](usekDlg& d) { d.loadEdited(lines); });
    EXPECT_EQ(dialog->colorIndex, usekDlg::kColorUndetermined);
    EXPECT_EQ(text(1014), u"");
    EXPECT_EQ(text(1047), u"");
    EXPECT_EQ(selected(1050), u"");
    EXPECT_EQ(static_cast<int32_t>(combo(1054).GetItemData(combo(1054).GetCurSel())), -3);
    EXPECT_EQ(text(1015), u"1.00") << "a field alike in all schemes is shown";

    run(u"select 1054 2; type 1015 \"0.75\"");
    ok();
    lines.DiffFlags = 0;
    dialog->storeEdited(lines);
    const uint32_t kept = SchemeLineSettings::kDiffColACAD | SchemeLineSettings::kDiffLWEIGHT |
                          SchemeLineSettings::kDiffHeight | SchemeLineSettings::kDiffLineType;
    EXPECT_EQ(lines.DiffFlags, kept);
    EXPECT_EQ(lines.LWEIGHT, 50);
    EXPECT_EQ(lines.ColACAD, 5);
    EXPECT_DOUBLE_EQ(lines.WFactor, 0.75);

    run(u"click 1049; select 1054 4; type 1014 \"1\"; key 1014 enter");
    ok();
    dialog->storeEdited(lines);
    EXPECT_EQ(lines.DiffFlags, SchemeLineSettings::kDiffLineType);
    EXPECT_EQ(lines.ColACAD, 3);
    EXPECT_EQ(lines.LWEIGHT, 5);
    EXPECT_DOUBLE_EQ(lines.Height, 0.001);

    SchemeSettings settings;
    settings.DiffFlags = SchemeSettings::kDiffColACAD | SchemeSettings::kDiffSegTStyle;
    dialog->DestroyWindow();
    open(usekDlg::kSegmentTemplate, [&](usekDlg& d) { d.loadEdited(settings); });
    EXPECT_EQ(selected(1046), u"");
    ok();
    settings.DiffFlags = 0;
    dialog->storeEdited(settings);
    EXPECT_EQ(settings.DiffFlags, SchemeSettings::kDiffColACAD | SchemeSettings::kDiffSegTStyle);
}

// The colour dialog answering 0 leaves the colour and the swatch; the style dialog replaces a style that
// vanished by "STANDARD", otherwise takes the name it returned.
TEST_F(UsekDialog, ColourAndStyleDialogs)
{
    SchemeSettings settings;
    settings.ColRGB = 0x123456;
    CopySchemeText(settings.SegTStyle, u"ROMANS");
    open(usekDlg::kSegmentTemplate, [&](usekDlg& d) { d.load(settings); });
    g_colorAnswer = 0;
    run(u"click 1049");
    EXPECT_EQ(g_colorCalls, 1);
    EXPECT_EQ(dialog->colorRgb, 0x123456);

    BaseExport<void (*)(const char16_t*, const char16_t*)>("SchemeBase_StyleDialog")(u"ISO", u"");
    run(u"click 1081");
    EXPECT_EQ(dialog->styleName, u"ISO");
    EXPECT_EQ(selected(1046), u"ISO");
    BaseExport<void (*)(const char16_t*, const char16_t*)>("SchemeBase_StyleDialog")(u"ISO", u"ISO");
    run(u"click 1081");
    EXPECT_EQ(dialog->styleName, u"STANDARD");
    EXPECT_EQ(combo(1046).GetCount(), 2);
}

TEST_F(UsekDialog, Snapshots)
{
    fs::create_directories(SCHEME_TEST_PICTURES);
    ::setenv("ORVA_UI_SNAPSHOTS", SCHEME_TEST_PICTURES, 1);
    SchemeSettings settings;
    open(usekDlg::kSegmentTemplate, [&](usekDlg& d) { d.load(settings); });
    run(u"snapshot scheme_segment_texts");
    dialog->DestroyWindow();
    SchemeLineSettings lines;
    open(usekDlg::kObliqueTemplate, [&](usekDlg& d) { d.load(lines); });
    run(u"snapshot scheme_oblique_lines");
    for (const char* name : {"scheme_segment_texts.png", "scheme_oblique_lines.png"})
        EXPECT_TRUE(fs::exists(fs::path(SCHEME_TEST_PICTURES) / name)) << name;
}

}  // namespace
