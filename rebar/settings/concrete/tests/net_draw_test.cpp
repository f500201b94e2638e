// The mesh drawing sheet in the test's own process, driven by the scripted user over the folder's base
// plug-in (the drawing's line types and the line type dialog's answer set by the test): the line type lists
// filled when a page shows, the outline previews following their radios, the mask of a mesh in a cut, OK
// and Cancel. Pictures in build/tests/settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "NetDrawSheet.h"
#include "TZDataNet.h"
#include "settings_fixture.h"
#include "ui/gdi.h"

namespace fs = std::filesystem;

namespace {

using namespace settings_test;

class NetDrawRuns : public MaskFolderDialogTest {
protected:
    void SetUp() override
    {
        MaskFolderDialogTest::SetUp();
        writeList("MESHFORM.DAT", "&N\n&N&D\n");
        setLineTypes(u"CONTINUOUS|DASHED|HIDDEN");
        setLineTypeAnswer(u"");
        record.setNetInCutLineType(u"DASHED");
        record.setBinderNetInCutLineType(u"HIDDEN");
        record.setNetInCutMask(u"&N");
        record.NetDraw = 1;
        record.BinderNetDraw = 2;
        record.NetDrawInCut = 1;
    }
    void TearDown() override
    {
        setLineTypes(u"");
        MaskFolderDialogTest::TearDown();
    }
    static bool shown(CWnd& page) { return (::GetWindowLongW(page.GetSafeHwnd(), GWL_STYLE) & WS_VISIBLE) != 0; }
    static std::u16string text(const char16_t* value) { return value ? value : u""; }
    // The preview's lines, a solid one counting 1 and a dotted one 1000.
    static size_t lineWeight(HWND preview)
    {
        size_t n = 0;
        for (const ui::DrawOp& op : ui::paint(preview))
            if (op.kind == ui::DrawOp::Line) n += op.penStyle == PS_DOT ? 1000 : 1;
        return n;
    }

    TZDataNetDraw record;
};

// OK with nothing touched writes back the same, except a line type the drawing lacks, which becomes the
// list's first; the binder page never shown has an empty list and keeps its line type whatever it is.
TEST_F(NetDrawRuns, OkUnchangedButAnUnknownLineTypeTakesTheFirst)
{
    record.setNetInCutLineType(u"dashed");  // the comparison is exact
    record.setBinderNetInCutLineType(u"GONE");
    TZDataNetDraw expected;
    expected.copyFrom(record);
    expected.setNetInCutLineType(u"CONTINUOUS");
    SheetNetDraw sheet(&record, nullptr);
    script(u"snapshot net_draw_mesh; ok");
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(RecordBytes(record), RecordBytes(expected));

    // Shown once, the binder page writes its line type too.
    SheetNetDraw again(&record, nullptr);
    script(u"tab 1; snapshot net_draw_binder; ok");
    EXPECT_EQ(again.DoModal(), IDOK);
    EXPECT_EQ(text(record.getBinderNetInCutLineType()), u"CONTINUOUS");
    EXPECT_EQ(text(record.getNetInCutLineType()), u"CONTINUOUS");
}

// Each page's values survive the tab switches and are written on OK; each outline preview follows its
// radios: 1048 the mesh's extents alone, 1054 the binder profile alone.
TEST_F(NetDrawRuns, TabsKeepTheValuesAndThePreviewsFollowTheRadios)
{
    SheetNetDraw sheet(&record, nullptr);
    ASSERT_TRUE(sheet.Create(SheetNetDraw::IDD, nullptr));
    sheet.ShowWindow(SW_SHOW);
    auto& mesh = *static_cast<NetDrawPage*>(sheet.page(0));
    auto& binder = *static_cast<NetDrawPage*>(sheet.page(1));
    EXPECT_EQ(mesh.outlinePreview().mode(), 1);
    EXPECT_EQ(binder.outlinePreview().mode(), 2);
    run(mesh.GetSafeHwnd(), u"click 1048; click 1074");
    EXPECT_EQ(mesh.outlinePreview().mode(), 2);
    EXPECT_EQ(lineWeight(mesh.outlinePreview().m_hWnd), 2000u);  // two dotted extents, nothing solid
    run(sheet.m_hWnd, u"tab 1");
    EXPECT_FALSE(shown(mesh));
    EXPECT_TRUE(shown(binder));
    run(binder.GetSafeHwnd(), u"click 1054; select 1005 1; click 1076");
    EXPECT_EQ(binder.outlinePreview().mode(), 3);
    EXPECT_EQ(lineWeight(binder.outlinePreview().m_hWnd), 3u);  // the open profile
    run(sheet.m_hWnd, u"tab 0");
    EXPECT_TRUE(::IsDlgButtonChecked(mesh.GetSafeHwnd(), 1048));
    EXPECT_EQ(mesh.lineTypeIndex(), 1);  // DASHED, found again after the refill
    EXPECT_EQ(binder.lineTypeIndex(), 1);
    run(sheet.m_hWnd, u"ok");
    EXPECT_EQ(record.NetDraw, 2);
    EXPECT_EQ(record.NetRowDrawInView, 1);
    EXPECT_EQ(record.BinderNetDraw, 3);
    EXPECT_EQ(record.BinderNetDrawInCut, 1);
    EXPECT_EQ(text(record.getBinderNetInCutLineType()), u"DASHED");
    EXPECT_EQ(text(record.getNetInCutLineType()), u"DASHED");
    sheet.DestroyWindow();
}

// The line type dialog starts from the selected name and its answer is selected; a name of 259 characters
// fits the exchange. The mask of a mesh in a cut comes from the mesh list. Cancel afterwards writes
// nothing.
TEST_F(NetDrawRuns, LineTypeAndMaskDialogsThenOkOrCancel)
{
    const std::u16string longName(259, u'L');
    setLineTypes((u"CONTINUOUS|DASHED|" + longName).c_str());
    setLineTypeAnswer(longName.c_str());
    const std::string before = RecordBytes(record);
    SheetNetDraw cancelled(&record, nullptr);
    script(u"click 1002; click 1009; expect 130 { select 1087 2; ok }; cancel");
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(RecordBytes(record), before);
    EXPECT_NE(pickLog().find(u"line type from DASHED;"), std::u16string::npos);

    SheetNetDraw sheet(&record, nullptr);
    script(u"click 1002; click 1009; expect 130 { select 1087 2; ok }; ok");
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(text(record.getNetInCutLineType()), longName);
    EXPECT_EQ(text(record.getNetInCutMask()), u"&N&D");
    EXPECT_EQ(text(record.getBinderNetInCutLineType()), u"HIDDEN");

    // An answer the drawing does not list falls back to the first.
    setLineTypeAnswer(u"NOT THERE");
    SheetNetDraw fallback(&record, nullptr);
    script(u"click 1002; ok");
    EXPECT_EQ(fallback.DoModal(), IDOK);
    EXPECT_EQ(text(record.getNetInCutLineType()), u"CONTINUOUS");
}

// Without line types in the drawing the lists stay empty and both names are kept.
TEST_F(NetDrawRuns, NoLineTypesKeepTheNames)
{
    setLineTypes(u"");
    SheetNetDraw sheet(&record, nullptr);
    script(u"tab 1; ok");
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(text(record.getNetInCutLineType()), u"DASHED");
    EXPECT_EQ(text(record.getBinderNetInCutLineType()), u"HIDDEN");
}

}  // namespace
