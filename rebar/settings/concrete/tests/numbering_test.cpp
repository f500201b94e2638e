// The numbering sheet and its bar and mesh pages in the test's own process over the folder's base plug-in
// (drawing lengths in millimetres without decimals, text sizes on paper in millimetres with one, 1:50),
// driven by the scripted user; the picks answered from the base plug-in's list. Pictures in
// build/tests/settings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ConcreteFrame.h"
#include "NumberingPages.h"
#include "TZDataIteming.h"
#include "TZSheet.h"
#include "settings_fixture.h"
#include "ui/controls.h"
#include "ui/script.h"

namespace fs = std::filesystem;

namespace {

using namespace settings_test;

constexpr double kHalfPi = 1.5707963267948966;

class NumberingRuns : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        loadModules();
        // The previews' layer colours.
        static HMODULE layers = loadBy(std::string(DESC_DIALOG_TEST_MODS) + "/layers/PvReoLayerManager.orx");
        ASSERT_NE(layers, nullptr) << win::moduleLoadError();
    }
    void SetUp() override
    {
        setUnits(1000, 0);
        setAnswers({});
        setTextStyles(u"Standard|ISO|Roman");
        setStyleAnswer(u"");
        ui::script::clear();
        previous = AfxGetResourceHandle();
        AfxSetResourceHandle(modules().resources);
        fs::create_directories(PICTURE_DIR);
        ::setenv("ORVA_UI_SNAPSHOTS", PICTURE_DIR, 1);
        bar.setTextStyleNumItem(u"ISO");
        bar.setTextStyleDescItem(u"Roman");
        net.setTextStyleNumItem(u"ISO");
        net.setTextStyleDescItem(u"Roman");
    }
    void TearDown() override
    {
        setTextStyles(u"");
        AfxSetResourceHandle(previous);
        ui::script::clear();
    }
    static void script(const char16_t* actions)
    {
        std::string error;
        ASSERT_TRUE(ui::script::load(actions, &error)) << error;
    }
    static void run(HWND window, const char16_t* actions)
    {
        std::string error;
        EXPECT_TRUE(ui::script::runOnWindow(window, actions, &error)) << error;
    }
    static std::u16string text(HWND page, int id)
    {
        char16_t buffer[200] = {};
        ::GetDlgItemTextW(page, id, buffer, 200);
        return buffer;
    }
    static bool enabled(HWND page, int id) { return ::IsWindowEnabled(::GetDlgItem(page, id)) != FALSE; }
    static bool checkedBox(HWND page, int id) { return ::IsDlgButtonChecked(page, id) == BST_CHECKED; }
    static int selection(HWND page, int id)
    {
        return static_cast<int>(::SendDlgItemMessageW(page, id, CB_GETCURSEL, 0, 0));
    }
    static HWND pageWindow(TZSheet& sheet, int i) { return sheet.page(i)->GetSafeHwnd(); }

    HINSTANCE previous = nullptr;
    TZDataItemingBar bar;
    TZDataItemingNet net;
};

// Which edit of each pair is typed into follows the size mode; the edge distance switch, the reference
// line, the circle type and the box switches take their edits out of it.
TEST_F(NumberingRuns, TheEnabledEditsFollowTheSizeModeAndTheSwitches)
{
    bar.AttachLine = true;
    bar.DiaType = 1;
    net.AttachLine = true;
    struct Case {
        int32_t sizeMode;
        bool onPaper;
    };
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}}) {
        TZSheet sheet(&bar, &net, c.sizeMode, 0, nullptr, 1, nullptr);
        ASSERT_TRUE(sheet.Create(TZSheet::IDD, nullptr));
        ASSERT_EQ(sheet.pageCount(), 2);
        const HWND b = pageWindow(sheet, 0), n = pageWindow(sheet, 1);
        for (HWND page : {b, n})
            for (const auto& [paper, drawing] : {std::pair{1014, 1013}, {1020, 1019}, {1022, 1023}, {1029, 1026},
                                                 {1025, 1024}}) {
                EXPECT_EQ(enabled(page, paper), c.onPaper) << paper << " mode " << c.sizeMode;
                EXPECT_EQ(enabled(page, drawing), !c.onPaper) << drawing << " mode " << c.sizeMode;
            }
        EXPECT_EQ(enabled(b, 1017), c.onPaper);
        EXPECT_EQ(enabled(b, 1018), !c.onPaper);
        EXPECT_FALSE(enabled(b, 1016));
        for (const auto& [paper, drawing] : {std::pair{1017, 1016}, {1031, 1030}}) {
            if (paper == 1031) run(n, u"click 1062");  // the fixed height instead of the multiple
            EXPECT_EQ(enabled(n, paper), c.onPaper) << paper;
            EXPECT_EQ(enabled(n, drawing), !c.onPaper) << drawing;
        }
        EXPECT_FALSE(enabled(n, 1018));
        EXPECT_TRUE(enabled(n, 1039) && enabled(n, 1002));
        sheet.DestroyWindow();
    }

    // Edge distance switch 0: neither edit nor the pick, and OK writes the value back as it was.
    bar.AttachLine = false;
    net.AttachLine = false;
    bar.DiaType = 0;
    bar.DistDescFromEdge = 0.003;
    net.BoxWidthAlongText = true;
    TZSheet sheet(&bar, &net, 1, 0, nullptr, 0, nullptr);
    ASSERT_TRUE(sheet.Create(TZSheet::IDD, nullptr));
    const HWND b = pageWindow(sheet, 0), n = pageWindow(sheet, 1);
    for (HWND page : {b, n})
        for (int id : {1029, 1026, 1028, 1025, 1024, 1027, 1056}) EXPECT_FALSE(enabled(page, id)) << id;
    // DiaType 0: the fixed circle can be neither typed nor picked, the multiplier can.
    for (int id : {1002, 1017, 1018}) EXPECT_FALSE(enabled(b, id)) << id;
    EXPECT_TRUE(enabled(b, 1016));
    // The width along the text: no width edits, no width pick; the multiple of the height is typed.
    for (int id : {1002, 1017, 1016, 1039, 1031, 1030}) EXPECT_FALSE(enabled(n, id)) << id;
    EXPECT_TRUE(enabled(n, 1018));
    run(b, u"click 1055");
    EXPECT_TRUE(enabled(b, 1025) && enabled(b, 1027) && enabled(b, 1056));
    EXPECT_FALSE(enabled(b, 1024));
    run(n, u"click 1061");
    EXPECT_TRUE(enabled(n, 1017) && enabled(n, 1002));
    EXPECT_FALSE(enabled(n, 1016));
    run(b, u"click 1047");
    EXPECT_TRUE(enabled(b, 1002) && enabled(b, 1017));
    EXPECT_FALSE(enabled(b, 1016) || enabled(b, 1018));
    run(sheet.m_hWnd, u"ok");
    EXPECT_DOUBLE_EQ(bar.DistDescFromEdge, 0.003);
    EXPECT_DOUBLE_EQ(bar.DiaCircle, 0.01);
    EXPECT_EQ(bar.DiaType, 1);
    EXPECT_TRUE(bar.AttachLine);
    EXPECT_FALSE(net.BoxWidthAlongText);
}

// The boundary mark switch picks which pictures can be clicked; a disabled picture keeps its number and OK
// writes it back.
TEST_F(NumberingRuns, BoundaryMarksByTheSwitch)
{
    bar.BoundMark = 3;
    bar.BoundMarkOnObject = 6;
    bar.BoundMarkFree = 2;
    TZSheet sheet(&bar, &net, 1, TZSheet::kNoMeshPage, nullptr, 1, nullptr);
    ASSERT_TRUE(sheet.Create(TZSheet::IDD, nullptr));
    const HWND b = pageWindow(sheet, 0);
    EXPECT_TRUE(enabled(b, 1009) && enabled(b, 1066));
    EXPECT_FALSE(enabled(b, 1011) || enabled(b, 1012) || enabled(b, 1064) || enabled(b, 1065));
    run(b, u"click 1009; click 1032; click 1011");
    EXPECT_TRUE(checkedBox(b, 1032));
    EXPECT_FALSE(enabled(b, 1009));
    EXPECT_TRUE(enabled(b, 1011) && enabled(b, 1012));
    run(sheet.m_hWnd, u"ok");
    EXPECT_EQ(bar.BoundMark, 4);
    EXPECT_EQ(bar.BoundMarkOnObject, 0);  // 6 wraps to 0
    EXPECT_EQ(bar.BoundMarkFree, 2);
    EXPECT_TRUE(bar.BoundMarkAlongPos);
}

// What the pages show at their opening and what OK makes of it: the text direction of a tiny angle, the
// width factor with one decimal, the multiplier with six until it is edited, a style the drawing lacks.
TEST_F(NumberingRuns, OpeningValuesAndWhatOkStores)
{
    for (TZDataIteming* r : {static_cast<TZDataIteming*>(&bar), static_cast<TZDataIteming*>(&net)}) {
        r->TextAngle = 0.0000005;
        r->WidthFactorNumItem = 0.75;
        r->setTextStyleDescItem(u"Gothic");
    }
    TZSheet sheet(&bar, &net, 1, 0, nullptr, 1, nullptr);
    ASSERT_TRUE(sheet.Create(TZSheet::IDD, nullptr));
    const HWND b = pageWindow(sheet, 0), n = pageWindow(sheet, 1);
    EXPECT_TRUE(checkedBox(b, 1048));
    EXPECT_TRUE(checkedBox(n, 1049));
    for (HWND page : {b, n}) {
        EXPECT_EQ(text(page, 1015), u"0.8");
        EXPECT_EQ(text(page, 1014), u"5.0");
        EXPECT_EQ(text(page, 1013), u"250");
        EXPECT_EQ(selection(page, 1004), 1);
        EXPECT_EQ(selection(page, 1005), 0);  // Gothic is not in the drawing
    }
    EXPECT_EQ(text(b, 1016), u"1.500000");
    EXPECT_EQ(text(n, 1018), u"1.500000");
    run(sheet.m_hWnd, u"ok");
    EXPECT_EQ(bar.TextAngle, 0.0);
    EXPECT_EQ(net.TextAngle, kHalfPi);
    for (TZDataIteming* r : {static_cast<TZDataIteming*>(&bar), static_cast<TZDataIteming*>(&net)}) {
        EXPECT_DOUBLE_EQ(r->WidthFactorNumItem, 0.8);
        EXPECT_EQ(std::u16string(r->getTextStyleNumItem()), u"ISO");
        EXPECT_EQ(std::u16string(r->getTextStyleDescItem()), u"Standard");
    }
    EXPECT_DOUBLE_EQ(bar.DiaCircleMultHeight, 1.5);
    EXPECT_DOUBLE_EQ(net.BoxHeightMult, 1.5);

    // A drawing without styles keeps the record's names; a mesh angle that is no number is vertical.
    setTextStyles(u"");
    net.TextAngle = std::nan("");
    TZSheet again(&bar, &net, 1, 0, nullptr, 1, nullptr);
    ASSERT_TRUE(again.Create(TZSheet::IDD, nullptr));
    EXPECT_TRUE(checkedBox(pageWindow(again, 1), 1049));
    run(again.m_hWnd, u"ok");
    EXPECT_EQ(std::u16string(bar.getTextStyleDescItem()), u"Standard");
    EXPECT_EQ(net.TextAngle, kHalfPi);
}

// The style dialog starts on the list's style and its answer is selected, the other list keeping its own.
TEST_F(NumberingRuns, TheTextStyleDialogKeepsTheOtherStyle)
{
    TZSheet sheet(&bar, &net, 1, TZSheet::kNoMeshPage, nullptr, 1, nullptr);
    ASSERT_TRUE(sheet.Create(TZSheet::IDD, nullptr));
    const HWND b = pageWindow(sheet, 0);
    setStyleAnswer(u"Standard");
    setTextStyles(u"Roman|Standard|ISO");
    run(b, u"click 1003");
    EXPECT_NE(pickLog().find(u"style from Roman;"), std::u16string::npos);
    EXPECT_EQ(selection(b, 1005), 1);
    EXPECT_EQ(selection(b, 1004), 2);  // ISO, now the third
    // The longest name the host writes comes back whole.
    const std::u16string longest(259, u'x');
    setTextStyles((u"Roman|" + longest).c_str());
    setStyleAnswer(longest.c_str());
    run(b, u"click 1001");
    EXPECT_EQ(selection(b, 1004), 1);
    run(sheet.m_hWnd, u"ok");
    EXPECT_EQ(std::u16string(bar.getTextStyleNumItem()), longest);
}

// The multiplier's numeric copy follows its edit at Enter, the preview reading it; the pairs' partner
// follows at once.
TEST_F(NumberingRuns, TheCirclePreviewReadsTheWorkingValues)
{
    TZSheet sheet(&bar, &net, 1, TZSheet::kNoMeshPage, nullptr, 1, nullptr);
    ASSERT_TRUE(sheet.Create(TZSheet::IDD, nullptr));
    auto& page = *static_cast<BarIteming*>(sheet.page(0));
    const HWND b = page.GetSafeHwnd();
    run(b, u"type 1016 \"2\"; key 1016 enter; type 1014 \"4\"; key 1014 enter");
    EXPECT_DOUBLE_EQ(page.workingMultiplier(), 2.0);
    EXPECT_DOUBLE_EQ(page.workingLength(ItemingPage::kNumberHeight), 0.004);
    EXPECT_EQ(text(b, 1013), u"200");
    EXPECT_EQ(text(b, 1016), u"2.0");
    EXPECT_TRUE(::IsWindow(sheet.m_hWnd));  // Enter closes nothing
    sheet.DestroyWindow();
    EXPECT_DOUBLE_EQ(bar.TextHeightNumItem, 0.005);
}

// One tab or two by the flags, the tab texts the pages' captions, the caller's caption; the first page,
// larger than the template's tab area, grows the sheet and its buttons move along.
TEST_F(NumberingRuns, PagesByTheFlagsAndTheSheetGrowsToTheFirstPage)
{
    struct Case {
        int32_t flags;
        int pages;
        UINT firstTemplate;
        const char16_t *caption, *shown;
    };
    for (const Case c : {Case{0, 2, 121, nullptr, u"Numbering"}, Case{TZSheet::kNoMeshPage, 1, 121, u"Bars of A1", u"Bars of A1"},
                         Case{TZSheet::kNoBarPage, 1, 124, nullptr, u"Numbering"}}) {
        TZSheet sheet(&bar, &net, 1, c.flags, c.caption, 1, nullptr);
        ASSERT_TRUE(sheet.Create(TZSheet::IDD, nullptr));
        ASSERT_EQ(sheet.pageCount(), c.pages);
        EXPECT_EQ(sheet.page(0)->templateId(), c.firstTemplate);
        const HWND tabs = ::GetDlgItem(sheet.m_hWnd, TZSheet::kTabs);
        EXPECT_EQ(::SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), c.pages);
        char16_t label[40] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = label;
        item.cchTextMax = 40;
        ::SendMessageW(tabs, TCM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        EXPECT_EQ(std::u16string(label), c.firstTemplate == 121 ? u"Bars" : u"Meshes");
        CString caption;
        sheet.GetWindowText(caption);
        EXPECT_EQ(std::u16string(caption.GetString()), c.shown);

        // The page lies inside the tab control's display area, OK below the tab control; the template puts
        // OK at 184, 290 in a 300 x 200 sheet.
        CRect page, area, ok;
        ::GetWindowRect(pageWindow(sheet, 0), &page);
        ::GetWindowRect(tabs, &area);
        ::SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
        EXPECT_TRUE(page.left >= area.left && page.top >= area.top && page.right <= area.right &&
                    page.bottom <= area.bottom);
        ::GetWindowRect(::GetDlgItem(sheet.m_hWnd, IDOK), &ok);
        sheet.ScreenToClient(&ok);
        CRect tabsClient;
        ::GetWindowRect(tabs, &tabsClient);
        sheet.ScreenToClient(&tabsClient);
        EXPECT_GT(ok.top, 290);
        EXPECT_GT(ok.left, 184);
        EXPECT_EQ(tabsClient.bottom, ok.top - tabsClient.left);
        CRect help;
        ::GetWindowRect(::GetDlgItem(sheet.m_hWnd, ConcreteTabSheet::kNumberingHelp), &help);
        sheet.ScreenToClient(&help);
        EXPECT_EQ(help.top, ok.top);
        sheet.DestroyWindow();
    }
}

// A pick asked on the mesh tab: the sheet closes with its code, the pick runs with the button's caption and
// the stored size in drawing units, and the sheet reopens on that tab with the picked value and everything
// typed before; a cancelled pick keeps the value. Cancel at the end leaves both records.
TEST_F(NumberingRuns, APickOnTheSecondTabReopensThereAndCancelKeepsTheRecords)
{
    net.AttachLine = true;
    net.BoxHeightMultHeight = false;
    setAnswers({400});
    script(u"expect 126 { type 1014 \"3\"; key 1014 enter; tab 1; click 1039 }\n"
           u"expect 126 { snapshot numbering_mesh; click 1027 }\n"
           u"expect 126 { tab 0; snapshot numbering_bar; cancel }");
    TZSheet sheet(&bar, &net, 1, 0, nullptr, 1, nullptr);
    EXPECT_EQ(RunConcretePickLoop(sheet), IDCANCEL);
    EXPECT_EQ(pickLog(), u"12288|Box height |500;12288|Reference line length |250;");
    auto& mesh = *static_cast<NetIteming*>(sheet.page(1));
    EXPECT_DOUBLE_EQ(mesh.workingBoxHeight(), 0.008);
    EXPECT_DOUBLE_EQ(mesh.workingLength(ItemingPage::kLineLength), 0.005);  // cancelled
    EXPECT_DOUBLE_EQ(static_cast<ItemingPage*>(sheet.page(0))->workingLength(ItemingPage::kNumberHeight), 0.003);
    EXPECT_EQ(sheet.currentPage(), 0);
    EXPECT_DOUBLE_EQ(net.BoxHeight, 0.01);
    EXPECT_DOUBLE_EQ(bar.TextHeightNumItem, 0.005);
    EXPECT_EQ(ui::script::errorCount(), 0u) << ui::script::log().size();
    // Shown again, the sheet's pages show the picked and the typed sizes.
    ASSERT_TRUE(sheet.Create(TZSheet::IDD, nullptr));
    EXPECT_EQ(text(pageWindow(sheet, 1), 1031), u"8.0");
    EXPECT_EQ(text(pageWindow(sheet, 1), 1030), u"400");
    EXPECT_EQ(text(pageWindow(sheet, 0), 1014), u"3.0");
    EXPECT_EQ(text(pageWindow(sheet, 0), 1013), u"150");
    sheet.DestroyWindow();

    // The same with OK: the picked height and the typed bar height are written.
    setAnswers({400});
    script(u"expect 126 { type 1014 \"3\"; key 1014 enter; tab 1; click 1039 }\n"
           u"expect 126 { ok }");
    TZSheet second(&bar, &net, 1, 0, nullptr, 1, nullptr);
    EXPECT_EQ(RunConcretePickLoop(second), IDOK);
    EXPECT_EQ(second.currentPage(), 1);
    EXPECT_DOUBLE_EQ(net.BoxHeight, 0.008);
    EXPECT_DOUBLE_EQ(bar.TextHeightNumItem, 0.003);
}

// The sheet's Help and the page's "Style..." (the number's text style, 1001) have ids of their own: a
// scripted click on each reaches that button alone.
TEST_F(NumberingRuns, HelpOpensTheNumberingTopic)
{
    HMODULE control = LoadLibraryW(u"hhctrl.ocx");
    ASSERT_NE(control, nullptr);
    win::setEnv(u"TZRCHLP", win::utf8ToUtf16(ORVA_BIN_DIR));
    const auto helpCount = [&] { return GetProcAs<size_t (*)()>(control, "HtmlHelp_Count")(); };
    TZSheet sheet(&bar, &net, 1, 0, nullptr, 1, nullptr);
    ASSERT_TRUE(sheet.Create(TZSheet::IDD, nullptr));
    EXPECT_NE(::GetDlgItem(sheet.m_hWnd, ConcreteTabSheet::kNumberingHelp), nullptr);
    EXPECT_EQ(::GetDlgItem(sheet.m_hWnd, 1001), nullptr);
    const size_t before = helpCount();
    run(sheet.m_hWnd, u"click 1040");
    const size_t count = helpCount();
    ASSERT_EQ(count, before + 1);
    const std::u16string file = GetProcAs<const char16_t* (*)(size_t)>(control, "HtmlHelp_File")(count - 1);
    EXPECT_NE(file.find(u"::/settings/numbering.htm"), std::u16string::npos) << win::utf16ToUtf8(file);
    EXPECT_EQ(pickLog().find(u"style from"), std::u16string::npos);
    run(sheet.m_hWnd, u"click 1001");
    EXPECT_NE(pickLog().find(u"style from"), std::u16string::npos);
    EXPECT_EQ(helpCount(), count);
    sheet.DestroyWindow();
    win::setEnv(u"TZRCHLP", std::nullopt);
    FreeLibrary(control);
}

// A page whose template the resource library lacks: the sheet does not run and no page writes.
TEST_F(NumberingRuns, APageWithoutItsTemplateEndsTheSheetWithMinusOne)
{
    const HMODULE sheetOnly = loadBy(std::string(SETTINGS_MODS) + "/sheet_only/SheetOnly.tzr");
    ASSERT_NE(sheetOnly, nullptr) << win::moduleLoadError();
    AfxSetResourceHandle(sheetOnly);
    bar.TextHeightNumItem = 0.004;
    script(u"ok");
    TZSheet sheet(&bar, &net, 1, 0, nullptr, 1, nullptr);
    EXPECT_EQ(RunConcretePickLoop(sheet), -1);
    EXPECT_DOUBLE_EQ(bar.TextHeightNumItem, 0.004);
    EXPECT_EQ(std::u16string(bar.getTextStyleNumItem()), u"ISO");
    AfxSetResourceHandle(modules().resources);
    FreeLibrary(sheetOnly);
}

}  // namespace
