// The numbering and description dialog on the library's template 115, driven by the scripted user over the
// tests' base plug-in (text sizes stored in metres, plotted in millimetres, drawn at 1:50) and the
// description dialog tests' layer manager: the preview's ratio, the height pairs, what the loaders show and
// the storers take back (the masks under the names of the drawing's standard), the edit of several schemes
// and the dialog run from the settings dialog's button.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "dialog_fixture.h"
#include "SchemeItemingDlg.h"
#include "SchemeRecords.h"
#include "SchemeRegistry.h"
#include "SummaryDlg.h"
#include "TZConcreteLayer.h"
#include "TZDataIteming.h"
#include "UnitsAndInputs.h"
#include "scratch_registry.h"
#include "ui/script.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

// A string value of the library's "SchemeParam" section, empty when absent.
std::u16string storedText(const char16_t* name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Yldon\\MOBREL RC\\PvReoBarSummary\\SchemeParam", 0, KEY_READ,
                      &key) != ERROR_SUCCESS)
        return {};
    char16_t buffer[400] = {};
    DWORD type = 0, size = sizeof buffer - sizeof(char16_t);
    const LONG read = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size);
    RegCloseKey(key);
    return read == ERROR_SUCCESS && type == REG_SZ ? std::u16string(buffer) : std::u16string();
}

class ItemingDialog : public SchemeDialogFixture<SchemeItemingDlg> {
protected:
    void SetUp() override
    {
        prepare("scheme-iteming");
        base<void (*)(bool)>("SchemeBase_SizeTextScale")(true);
        base<void (*)(int32_t)>("SchemeBase_Standard")(0);
        setLayers(7, u"NUMBERS|NUMBERS_B");
        setLayers(8, u"BUBBLES");
        setLayers(11, u"TEXTS");
        items.setTextStyleNumItem(u"ISO");
        items.setTextStyleDescItem(u"GONE");
        CopySchemeText(settings.NumLayer, u"NUMBERS_B");
        CopySchemeText(settings.PosLayer, u"BUBBLES");
        CopySchemeText(settings.DescLayer, u"TEXTS");
    }
    template <typename Load>
    void open(Load load)
    {
        auto made = std::make_unique<SchemeItemingDlg>(&units, &layers, nullptr);
        load(*made);
        show(std::move(made), SchemeItemingDlg::kTemplate);
    }
    void openLoaded()
    {
        open([this](SchemeItemingDlg& d) { d.load(settings, items); });
    }

    SchemeSettings settings;
    SchemeLineSettings lines;
    TZDataItemingBar items;
};

TEST(SchemeItemingPreview, RatioRule)
{
    const struct {
        double numerator, denominator, ratio;
    } cases[] = {{0.0, 0.01, 0.0}, {1e-7, 0.0, 0.0}, {1.0, 0.0, 1000.0}, {1.0, 1e-7, 1000.0}, {0.005, 0.01, 0.5}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(SchemeItemingDlg::PreviewRatio(c.numerator, c.denominator), c.ratio)
            << c.numerator << " / " << c.denominator;
}

// The record shown: a style the drawing lacks becomes "STANDARD", the heights on both sides of their pairs,
// the factor without decimals, the layers of their key words; the preview follows the bubble's kind: a
// factor of 0 gives 1000, a number height of 0 with a diameter of its own gives 0.
TEST_F(ItemingDialog, ShownAndPreviewed)
{
    items.TextHeightNumItem = 0.005;
    items.DiaCircleMultHeight = 2.0;
    openLoaded();
    EXPECT_EQ(text(1064), u"ISO");
    EXPECT_EQ(text(1075), u"STANDARD");
    EXPECT_EQ(text(1079), u"5.00");
    EXPECT_EQ(text(1065), u"0.250");
    EXPECT_EQ(text(1070), u"2");
    EXPECT_EQ(text(1063), u"NUMBERS_B");
    EXPECT_EQ(text(1069), u"BUBBLES");
    EXPECT_FALSE(enabled(1071));
    EXPECT_FALSE(enabled(1073));
    EXPECT_FALSE(enabled(1065)) << "SizeTextScale: the plotted side is typed";
    EXPECT_DOUBLE_EQ(dialog->previewRatio(), 0.5);
    run(u"type 1070 \"0\"");
    EXPECT_DOUBLE_EQ(dialog->previewRatio(), 1000.0);
    // A diameter of its own: the number height over the diameter.
    run(u"click 1068");
    EXPECT_TRUE(enabled(1071));
    EXPECT_TRUE(enabled(1073));
    EXPECT_FALSE(enabled(1070));
    EXPECT_DOUBLE_EQ(dialog->previewRatio(), 0.5);
    run(u"type 1079 \"0\"; key 1079 enter");
    EXPECT_EQ(text(1065), u"0.000") << "the other side of the pair follows at once";
    EXPECT_DOUBLE_EQ(dialog->previewRatio(), 0.0);
    run(u"type 1073 \"20\"; key 1073 enter");
    EXPECT_EQ(text(1072), u"1.000");
}

// Without SizeTextScale the drawing-unit side is typed and the plotted side follows.
TEST_F(ItemingDialog, DrawingUnitsTyped)
{
    base<void (*)(bool)>("SchemeBase_SizeTextScale")(false);
    openLoaded();
    EXPECT_TRUE(enabled(1076));
    EXPECT_FALSE(enabled(1015));
    run(u"type 1076 \"0.5\"; key 1076 enter");
    EXPECT_EQ(text(1015), u"10.00");
}

// The store: the records take the texts, and the masks go under the names of the drawing's standard (BS and
// NEN share the NEN names), the bubble switches as flags, the item settings into "DataIteming".
TEST_F(ItemingDialog, StoredUnderTheStandard)
{
    const struct {
        int32_t standard;
        const char16_t* value;
    } cases[] = {{0, u"Mask_CSN"}, {2, u"Mask_DIN"}, {4, u"Mask_NEN"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.standard);
        base<void (*)(int32_t)>("SchemeBase_Standard")(c.standard);
        openLoaded();
        dialog->mainMask = u"&N (" + win::intToText(c.standard) + u")";
        run(u"type 1079 \"4\"; key 1079 enter; type 1066 \"0.7\"; check 1185 0; select 1063 0");
        dialog->UpdateData(TRUE);
        dialog->store(settings, items, registry);
        EXPECT_DOUBLE_EQ(items.TextHeightNumItem, 0.004);
        EXPECT_DOUBLE_EQ(items.WidthFactorNumItem, 0.7);
        EXPECT_FALSE(settings.BubEx);
        EXPECT_EQ(std::u16string(settings.NumLayer), u"NUMBERS");
        EXPECT_EQ(storedText(c.value), dialog->mainMask);
        SchemeData d;
        SchemeSettings s;
        SchemeLineSettings l;
        TZDataItemingBar back;
        ReadSchemeRegistry(registry, c.standard, d, s, l, back);
        EXPECT_EQ(std::u16string(s.Mask), dialog->mainMask);
        EXPECT_FALSE(s.BubEx);
        EXPECT_DOUBLE_EQ(back.WidthFactorNumItem, 0.7);
        dialog->DestroyWindow();
    }
}

// The edit of several schemes: differing fields shown empty or undetermined and, left so, kept with their
// bits set; a field filled in clears its bit. The bubble's kind is always written.
TEST_F(ItemingDialog, SeveralSchemesEdited)
{
    settings.BubMain = true;
    settings.DiffFlags = SchemeSettings::kDiffBubMain | SchemeSettings::kDiffMask | SchemeSettings::kDiffPosLayer;
    uint32_t unchanged = SchemeItemingDlg::kItemNumberHeight | SchemeItemingDlg::kItemBubbleKind;
    items.TextHeightNumItem = 0.006;
    open([&](SchemeItemingDlg& d) { d.loadEdited(settings, items, unchanged); });
    EXPECT_EQ(checked(1184), BST_INDETERMINATE);
    EXPECT_FALSE(enabled(1099));
    EXPECT_EQ(text(1079), u"");
    EXPECT_EQ(text(1065), u"");
    EXPECT_EQ(text(1069), u"");
    EXPECT_TRUE(dialog->mainMaskUnchanged);
    run(u"type 1077 \"0.6\"");
    dialog->UpdateData(TRUE);
    dialog->storeEdited(settings, items, unchanged);
    EXPECT_TRUE(settings.BubMain);
    EXPECT_DOUBLE_EQ(items.TextHeightNumItem, 0.006);
    EXPECT_DOUBLE_EQ(items.WidthFactorDescItem, 0.6);
    EXPECT_EQ(unchanged, SchemeItemingDlg::kItemNumberHeight);
    EXPECT_EQ(settings.DiffFlags,
              SchemeSettings::kDiffBubMain | SchemeSettings::kDiffMask | SchemeSettings::kDiffPosLayer);
    EXPECT_EQ(std::u16string(settings.PosLayer), u"BUBBLES");
}

// From the settings dialog's button: the layer group settings mark the list changed, the picked bubble
// diameter comes back, OK stores into the records and the registry, and the settings dialog is shown again.
TEST_F(ItemingDialog, RunFromTheSettingsDialog)
{
    SchemeData data;
    answer(5100, 0.4);
    summaryDlg summary(&layers, &units, &data, &settings, &lines, summaryDlg::kParametersTemplate, nullptr);
    summary.load();
    ASSERT_TRUE(ui::script::load(u"expect 125 { click 1080 }; expect 115 { click 1068; click 1071 }; "
                                 u"expect 115 { click 1083 }; expect 115 { ok }; expect 125 { cancel }"));
    EXPECT_EQ(RunSummaryDialog(summary, SummaryCall::kParameters, units, layers, registry, nullptr, &items), 2);
    EXPECT_EQ(items.DiaType, 1);
    EXPECT_DOUBLE_EQ(items.DiaCircle, 0.008) << "0.4 drawn at 1:50 is 8 mm";
    EXPECT_EQ(std::u16string(settings.NumLayer), u"NUMBERS") << "the changed list gives its first layer";
    SchemeData d;
    SchemeSettings s;
    SchemeLineSettings l;
    TZDataItemingBar back;
    ReadSchemeRegistry(registry, 0, d, s, l, back);
    EXPECT_EQ(back.DiaType, 1);
    EXPECT_EQ(ui::script::pendingCount(), 0u);
}

TEST_F(ItemingDialog, Snapshot)
{
    fs::create_directories(SCHEME_TEST_PICTURES);
    ::setenv("ORVA_UI_SNAPSHOTS", SCHEME_TEST_PICTURES, 1);
    openLoaded();
    run(u"snapshot scheme_numbering");
    EXPECT_TRUE(fs::exists(fs::path(SCHEME_TEST_PICTURES) / "scheme_numbering.png"));
}

}  // namespace
