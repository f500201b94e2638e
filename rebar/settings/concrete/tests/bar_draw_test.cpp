// The bar drawing sheet in the test's own process, driven by the scripted user: the pages the flags leave,
// the projection previews and the symbol chooser, the numbering switches and their mask buttons, the row
// style and row dimension rules, the dimension settings stored by their own dialog. Pictures in
// build/tests/settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "BarDrawSheet.h"
#include "TZDataBarDraw.h"
#include "TZDataConcrete.h"
#include "settings_fixture.h"
#include "ui/gdi.h"
#include "ui/script.h"

namespace fs = std::filesystem;

namespace {

using namespace settings_test;

class BarDrawSheetRuns : public MaskFolderDialogTest {
protected:
    void SetUp() override
    {
        MaskFolderDialogTest::SetUp();
        writeList("BARFORM.DAT", "&N&P\n&N&P&D\n");
    }

    TZDataConcrete record;
};

// The flags leave out pages in tab order; no page at all ends the sheet with -1 before it shows, writing
// nothing.
TEST_F(BarDrawSheetRuns, TheFlagsChooseThePages)
{
    struct Case {
        int32_t flags;
        std::vector<UINT> templates;
    } const cases[] = {
        {0, {127, 136, 137}}, {1, {136, 137}}, {2, {127, 137}}, {4, {127, 136}}, {6, {127}}, {3, {137}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        BarDrawSheet sheet(&record, c.flags, nullptr);
        ASSERT_TRUE(sheet.Create(BarDrawSheet::IDD, nullptr));
        ASSERT_EQ(sheet.pageCount(), static_cast<int>(c.templates.size()));
        const HWND tabs = ::GetDlgItem(sheet.m_hWnd, BarDrawSheet::kTabs);
        EXPECT_EQ(::SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), static_cast<LRESULT>(c.templates.size()));
        for (size_t i = 0; i < c.templates.size(); ++i)
            EXPECT_EQ(sheet.page(static_cast<int>(i))->templateId(), c.templates[i]);
        sheet.DestroyWindow();
    }
    record.dataBarDraw.BarDraw = 1;
    const std::string before = RecordBytes(record);
    BarDrawSheet none(&record, 7, nullptr);
    script(u"ok");
    EXPECT_EQ(none.DoModal(), -1);
    EXPECT_EQ(RecordBytes(record), before);
}

// OK with nothing touched writes every page, shown or not, and changes nothing; Cancel after changes on
// every page writes nothing either. Pictures of the three tabs.
TEST_F(BarDrawSheetRuns, OkUnchangedAndCancel)
{
    TZDataBarDraw& draw = record.dataBarDraw;
    draw.BarDraw = 1;
    draw.TypeProjection = 2;
    draw.BarDrawInDia = 2;
    draw.BarDrawInCutView = 1;
    draw.setBarPerpenDescMask(u"&N&P&D");
    draw.DescBarNumItemInCirc = 1;
    draw.BarRowStyle = 4;
    draw.DescParallel = 1;
    draw.BoundaryMarkSide = 5;
    draw.RowDimFirstAndLast = true;
    const std::string before = RecordBytes(record);
    BarDrawSheet sheet(&record, 0, nullptr);
    script(u"snapshot bar_draw_common; tab 1; snapshot bar_draw_single; tab 2; snapshot bar_draw_row; ok");
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(RecordBytes(record), before);

    BarDrawSheet cancelled(&record, 0, nullptr);
    script(u"click 1047; click 1072; tab 1; click 1032; tab 2; click 1071; click 1036; cancel");
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(RecordBytes(record), before);
}

// Only the chosen projection's preview is live; the symbol chooser gives its symbol to all four previews
// and to the record.
TEST_F(BarDrawSheetRuns, ProjectionPreviewsAndTheSymbol)
{
    BarDrawSheet sheet(&record, 0, nullptr);
    ASSERT_TRUE(sheet.Create(BarDrawSheet::IDD, nullptr));
    auto& common = *static_cast<BarDrawCommon*>(sheet.page(0));
    const HWND page = common.GetSafeHwnd();
    struct Case {
        const char16_t* click;
        int32_t projection;
        bool plain, inCut, inScheme;
    } const cases[] = {
        {u"click 1074", 2, false, false, true},
        {u"click 1072", 0, true, false, false},
        {u"click 1073", 1, false, true, false},
    };
    EXPECT_TRUE(enabled(page, 1002));  // the record's projection 1
    for (const Case& c : cases) {
        SCOPED_TRACE(c.projection);
        run(page, c.click);
        EXPECT_EQ(common.typeProjection(), c.projection);
        EXPECT_EQ(enabled(page, 1005), c.plain);
        EXPECT_EQ(enabled(page, 1002), c.inCut);
        EXPECT_EQ(enabled(page, 1003), c.inScheme);
    }
    const int32_t before = common.preview(1004).getStyle();
    run(page, u"click 1004");
    const int32_t chosen = common.preview(1004).getStyle();
    EXPECT_NE(chosen, before);
    for (const UINT id : {1005u, 1002u, 1003u}) EXPECT_EQ(common.preview(id).getStyle(), chosen) << id;
    run(sheet.m_hWnd, u"ok");
    EXPECT_EQ(record.dataBarDraw.BarDrawInDia, chosen);
    EXPECT_EQ(record.dataBarDraw.TypeProjection, 1);
    sheet.DestroyWindow();
}

// Only a stored byte 1 is a checked switch; a mask button is live while its switch is checked; the mask
// chosen with the numbering options brings them back.
TEST_F(BarDrawSheetRuns, NumberingSwitchesAndMasks)
{
    TZDataBarDraw& draw = record.dataBarDraw;
    const unsigned char two = 2;
    std::memcpy(&draw.ItemingBarParallel, &two, 1);
    draw.ItemingBarInSpace = false;
    draw.ItemingBarRowPerp = false;
    draw.DescRowNumItemInCirc = 1;
    BarDrawSheet sheet(&record, 0, nullptr);
    ASSERT_TRUE(sheet.Create(BarDrawSheet::IDD, nullptr));
    const HWND single = sheet.page(1)->GetSafeHwnd(), row = sheet.page(2)->GetSafeHwnd();
    EXPECT_TRUE(checked(single, 1032));
    EXPECT_FALSE(checked(single, 1033));
    EXPECT_FALSE(checked(single, 1034));
    EXPECT_TRUE(enabled(single, 1009));
    EXPECT_FALSE(enabled(single, 1019));
    EXPECT_FALSE(enabled(single, 1021));
    EXPECT_FALSE(enabled(row, 1028));
    EXPECT_TRUE(enabled(row, 1039));
    run(row, u"click 1035");
    EXPECT_TRUE(enabled(row, 1028));
    run(single, u"click 1034");
    EXPECT_TRUE(enabled(single, 1021));

    // The list holds the empty mask, then the file's two; the options come back as the dialog leaves them
    // (the mark form 0 while the reference line is drawn).
    run(row, u"click 1028; expect 130 { select 1087 2; ok }");
    auto& rowPage = *static_cast<BarDrawRow*>(sheet.page(2));
    EXPECT_EQ(std::u16string(rowPage.mask(0).mask()), u"&N&P&D");
    const std::u16string perpen = draw.getBarPerpenDescMask() ? draw.getBarPerpenDescMask() : u"";
    run(single, u"click 1021; expect 130 { select 1087 1; ok }; click 1009; expect 130 { select 1087 2; cancel }");
    run(sheet.m_hWnd, u"ok");
    EXPECT_EQ(std::u16string(draw.getBarRowPerpenDescMask()), u"&N&P&D");
    EXPECT_EQ(draw.DescRowNumItemInCirc, 0);
    EXPECT_EQ(std::u16string(draw.getBarInSpaceDescMask()), u"&N&P");
    EXPECT_EQ(std::u16string(draw.getBarPerpenDescMask()), perpen);
    EXPECT_TRUE(draw.ItemingBarRowPerp);
    EXPECT_TRUE(draw.ItemingBarInSpace);
    EXPECT_FALSE(draw.ItemingBarParallel);
    sheet.DestroyWindow();
}

// Row styles 8 and 9 have no row dimension: its radios lock and a drawn one goes; other styles free them.
// A drawn row dimension takes dimension style 1 at most. The row style dialog opens from its button and
// from the picture.
TEST_F(BarDrawSheetRuns, RowStyleAndRowDimension)
{
    TZDataBarDraw& draw = record.dataBarDraw;
    draw.BarRowDim = 1;
    draw.BarRowStyle = 6;
    BarDrawSheet sheet(&record, 0, nullptr);
    ASSERT_TRUE(sheet.Create(BarDrawSheet::IDD, nullptr));
    auto& rowPage = *static_cast<BarDrawRow*>(sheet.page(2));
    const HWND row = rowPage.GetSafeHwnd();
    EXPECT_TRUE(checked(row, 1053));
    struct Case {
        const char16_t* choice;
        int32_t style;
        bool free;
    } const cases[] = {
        {u"click 1040; expect 131 { click 1028; ok }", 8, false},
        {u"click 1040; expect 131 { click 1027; ok }", 6, true},
        {u"click 1053; click 1011; expect 131 { click 1031; ok }", 9, false},
        {u"click 1011; expect 131 { click 1019; click 1030; ok }", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        run(row, c.choice);
        EXPECT_EQ(rowPage.barRowStyle(), c.style);
        EXPECT_EQ(rowPage.rowStyleSlide().style(), c.style);
        EXPECT_EQ(enabled(row, 1052), c.free);
        EXPECT_EQ(enabled(row, 1053), c.free);
        if (!c.free) EXPECT_TRUE(checked(row, 1052));
    }
    // A cancelled style dialog changes nothing.
    run(row, u"click 1040; expect 131 { click 1021; click 1028; cancel }");
    EXPECT_EQ(rowPage.barRowStyle(), 1);
    // The question a dialog is asked on Enter is no picture click: no style dialog, the default answered.
    EXPECT_EQ(HIWORD(::SendMessageW(row, DM_GETDEFID, 0, reinterpret_cast<LPARAM>(rowPage.rowStyleSlide().m_hWnd))),
              DC_HASDEFID);
    EXPECT_EQ(rowPage.barRowStyle(), 1);

    // Dimension style 3 chosen without a row dimension falls back to 1 once the dimension is drawn.
    run(row, u"click 1052; click 1040; expect 131 { click 1049; ok }");
    EXPECT_EQ(rowPage.rowDimStyle(), 3);
    run(row, u"click 1053");
    EXPECT_EQ(rowPage.rowDimStyle(), 1);
    // Parallel descriptions redraw the picture.
    run(row, u"click 1071");
    run(sheet.m_hWnd, u"ok");
    EXPECT_EQ(draw.BarRowStyle, 1);
    EXPECT_EQ(draw.RowDimStyle, 1);
    EXPECT_EQ(draw.BarRowDim, 1);
    EXPECT_EQ(draw.DescParallel, 1);
    EXPECT_TRUE(draw.RowDimFirstAndLast);
    sheet.DestroyWindow();
}

// The dimension settings store their record on their own OK: Cancel of the sheet keeps them and drops the
// pages' changes.
TEST_F(BarDrawSheetRuns, CancelKeepsTheDimensionSettings)
{
    record.dataConcreteDim.ExtendLinealways = false;
    const std::string draw = RecordBytes(record.dataBarDraw);
    BarDrawSheet sheet(&record, 1, nullptr);
    script(u"tab 1; click 1071; click 1027; expect 138 { click 1055; ok }; cancel");
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_TRUE(record.dataConcreteDim.ExtendLinealways);
    EXPECT_EQ(RecordBytes(record.dataBarDraw), draw);
}

// The mark sample: a circle, or a square while the page's mark form is set; its number at the full height
// for one character, four pixels lower for two; a longer number keeps its last two characters.
TEST_F(BarDrawSheetRuns, MarkSample)
{
    record.dataBarDraw.DescBarNumItemInCirc = 1;
    BarDrawSheet sheet(&record, 0, nullptr);
    ASSERT_TRUE(sheet.Create(BarDrawSheet::IDD, nullptr));
    auto& single = *static_cast<BarDrawSingle*>(sheet.page(1));
    struct Case {
        int sample;
        const char16_t* text;
        bool square;
        const char16_t* shown;
        int lower;
    } const cases[] = {
        {0, nullptr, true, u"1", 0},      // bound to the mark form 1
        {1, nullptr, false, u"1", 0},     // not bound
        {1, u"123", false, u"23", 4},
        {2, u"", false, u"", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sample);
        SldPosition& sample = single.markSample(c.sample);
        if (c.text) sample.setText(c.text);
        EXPECT_EQ(std::u16string(sample.text().GetString()), c.shown);
        EXPECT_EQ(sample.square(), c.square);
        RECT client{};
        ::GetClientRect(sample.m_hWnd, &client);
        int arcs = 0, lines = 0;
        for (const ui::DrawOp& op : ui::paint(sample.m_hWnd)) {
            if (op.kind == ui::DrawOp::Arc) {
                ++arcs;
                EXPECT_EQ(op.rect.right, client.right);
                EXPECT_EQ(op.from.x, op.to.x);
            }
            if (op.kind == ui::DrawOp::Line) ++lines;
            if (op.kind == ui::DrawOp::Text) {
                EXPECT_EQ(op.text, c.shown);
                EXPECT_EQ(op.fontHeight, client.bottom - c.lower);
                EXPECT_EQ(op.face, u"Arial");
            }
        }
        EXPECT_EQ(arcs, c.square ? 0 : 1);
        EXPECT_EQ(lines, c.square ? 4 : 0);
    }
    sheet.DestroyWindow();
}

}  // namespace
