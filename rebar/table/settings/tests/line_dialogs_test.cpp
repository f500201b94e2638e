// The line dialogs of the table appearance, modal and driven by the scripted user, in the host started in
// the test's process with the base plug-in of bin (the drawing's settings: 1:50 in millimetres, so 50 000
// per unit of a size on paper; the colour dialog answered on the command line; the new drawing's line
// types) and a table handing out three lineweights and one without a name. Pictures left in
// build/tests/table_settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "HostScript.h"
#include "LineSettings.h"
#include "OvHost.h"
#include "base_host.h"
#include "ProcAddress.h"
#include "TZDataStore.h"
#include "TableData.h"
#include "UnitsAndInputs.h"
#include "ui/script.h"
#include "win/module.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

const auto* const g_host = ::testing::AddGlobalTestEnvironment(new settings_test::BaseHost);

class WeightsTable : public InsertTable {
public:
    void setValue(int32_t, int32_t, intptr_t) override {}
    void getValue(int32_t code, int32_t index, void* out) override
    {
        auto** entry = static_cast<LineWeightName**>(out);
        *entry = nullptr;
        if (code == 12 && index >= 0 && index < 4) *entry = weights[index];
    }
    const char16_t* drawingName() override { return u"Drawing"; }
    void getErrorTexts(void (*)(const char16_t*, const char16_t*, const char16_t*, uint8_t)) override {}
    int32_t enumerateItems(void (*)(int32_t, int32_t)) override { return 0; }

    LineWeightName byLayer{-1, u"By layer"}, thin{25, u"0.25 mm"}, nameless{35, nullptr}, wide{50, u"0.50 mm"};
    LineWeightName* weights[4] = {&byLayer, &thin, &nameless, &wide};
};

class LineDialogs : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        TZDataStore* settings = settings_test::drawingSettings();
        ASSERT_NE(settings, nullptr) << "the host did not load the base plug-in";
        settings->common.Scale = 50;
        settings->common.Units = 1000;
        settings->common.DrawPrecision = 0;
        // Sizes typed as in the drawing: the drawing's settings do not scale texts with the paper.
        settings->concrete.SizeTextScale = false;
        HMODULE resources = LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoBarTable.tzr").c_str());
        ASSERT_NE(resources, nullptr) << win::moduleLoadError();
        AfxSetResourceHandle(resources);
        fs::create_directories(PICTURE_DIR);
        ::setenv("ORVA_UI_SNAPSHOTS", PICTURE_DIR, 1);
    }
    void SetUp() override
    {
        ui::script::clear();
        colourAnswer(-1);
    }
    void TearDown() override
    {
        ui::script::clear();
        ovhost::scriptClear();
    }
    // The answer of the next colour prompts; -1: none (Escape).
    static void colourAnswer(int32_t index)
    {
        ovhost::scriptClear();
        if (index >= 0) ovhost::scriptAppend(win::intToText(index) + u"\n");
    }
    static INT_PTR run(CDialog& dialog, const std::u16string& actions)
    {
        std::string error;
        EXPECT_TRUE(ui::script::load(actions, &error)) << error;
        return dialog.DoModal();
    }
    WeightsTable table;
    UnitsAndInputs units;
};

TEST_F(LineDialogs, OneLineTakesKindColourAndWeightOnlyOnOk)
{
    LineData line(3);
    line.lineWeight = 25;
    colourAnswer(5);
    {
        LineSettings1 dialog(&line, &table, nullptr);
        dialog.setTitle(u"frame");
        EXPECT_EQ(run(dialog, u"snapshot table_line1\nclick 1138\nclick 1015\ncancel"), IDCANCEL);
        EXPECT_EQ(line.colour, 3) << "nothing written after the colour dialog either";
        EXPECT_EQ(line.lineType, 0);
    }
    colourAnswer(5);  // each colour prompt takes one answer
    LineSettings1 dialog(&line, &table, nullptr);
    EXPECT_EQ(run(dialog, u"click 1138\nclick 1015\nselect 1137 2\nok"), IDOK);
    EXPECT_EQ(dialog.getColor(), 5);
    EXPECT_EQ(line.colour, 5);
    EXPECT_EQ(line.lineType, 1);
    EXPECT_EQ(line.lineWeight, 50) << "the nameless entry is not listed";

    // A weight the table does not list stays.
    line.lineWeight = 13;
    LineSettings1 again(&line, &table, nullptr);
    EXPECT_EQ(run(again, u"ok"), IDOK);
    EXPECT_EQ(line.lineWeight, 13);
}

TEST_F(LineDialogs, RowHeightAndSpacingFactorInStep)
{
    struct Case {
        double height, factor;
        const char16_t* rowHeight;  // typed into the drawing's edit
        double storedFactor;
    };
    // 0.03 × (1 + 2 × 0.4) = 0.054; a row height of 0.06 (3000 in the drawing) gives 0.5; base 0 changes
    // nothing.
    for (const Case& c : {Case{0.03, 0.4, u"3000", 0.5}, Case{0.0, 0.4, u"3000", 0.4}}) {
        LineData line(7);
        line.height = c.height;
        line.offset = c.factor;
        LineSettings2 dialog(&units, &line, &table, nullptr);
        EXPECT_NEAR(dialog.rowHeight(), c.height * 1.8, 1e-12);
        EXPECT_EQ(run(dialog, u"snapshot table_line2\ntype 1144 \"" + std::u16string(c.rowHeight) +
                                  u"\"\nkey 1144 enter\nsnapshot table_line2_after\nok"),
                  IDOK);
        EXPECT_NEAR(line.offset, c.storedFactor, 1e-9) << c.height;
        EXPECT_EQ(line.height, c.height) << "the row height itself is not stored";
    }
    // The factor typed: the row height follows.
    LineData line(7);
    line.height = 0.03;
    line.offset = 0.4;
    LineSettings2 dialog(&units, &line, &table, nullptr);
    EXPECT_EQ(run(dialog, u"type 1139 \"1\"\nkey 1139 enter\nok"), IDOK);
    EXPECT_NEAR(dialog.rowHeight(), 0.09, 1e-12);
    EXPECT_NEAR(line.offset, 1.0, 1e-12);
}

TEST_F(LineDialogs, RowLinesWithTheirSecondAndDashedLines)
{
    LineData rows(7), second(3), third(2);
    rows.height = 0.03;
    second.height = 0.001;
    second.lineWeight = 50;
    third.lineWeight = 13;
    third.setLinetype(u"HIDDEN");
    colourAnswer(9);
    LineSettings3 dialog(&units, &rows, &table, &second, &third, nullptr);
    EXPECT_EQ(run(dialog, u"snapshot table_line3\ntype 1141 \"100\"\nkey 1141 enter\nselect 1146 1\nclick 1005\nok"),
              IDOK);
    EXPECT_NEAR(second.height, 0.002, 1e-12);
    EXPECT_EQ(second.lineWeight, 25);
    EXPECT_EQ(second.colour, 3);
    EXPECT_EQ(third.colour, 9);
    EXPECT_EQ(third.lineWeight, 13) << "not in the list: kept";
    // The dialog hands the name back (HIDDEN is none of the drawing's line types, so no entry is selected);
    // the record keeps what it keeps of a name outside the drawing.
    LineData reference(2);
    reference.setLinetype(u"HIDDEN");
    EXPECT_EQ(std::u16string(third.getText()), std::u16string(reference.getText()));

    // Cancel writes none of the three.
    LineData before = second;
    LineSettings3 cancelled(&units, &rows, &table, &second, &third, nullptr);
    EXPECT_EQ(run(cancelled, u"type 1141 \"500\"\nkey 1141 enter\nclick 1004\ncancel"), IDCANCEL);
    EXPECT_EQ(second.height, before.height);
    EXPECT_EQ(second.colour, before.colour);
}

}  // namespace
