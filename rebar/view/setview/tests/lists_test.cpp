// The cut visibility list and the element table on a test page of their own (SetViewTest.tzr), which answers
// the lists' questions as the page of the sheet will: the current cut by name, the renamed rows logged. The
// lists' bitmaps come from the library's resource library; the clicks from the scripted user; their drawing
// as the recorded GDI calls, and a picture of the page in build/tests/setview.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ElementTable.h"
#include "ListCtrlVisibility.h"
#include "ViewBmp.h"
#include "ViewData.h"
#include "setview_fixture.h"
#include "ui/commctl.h"
#include "ui/controls.h"
#include "ui/gdi.h"

namespace fs = std::filesystem;

namespace {

using namespace setview_test;

constexpr int kCutList = 1100, kElementTable = 1101, kLargePicture = 1102, kSmallPicture = 1103;

class TestPage : public CDialog, public CViewListPage {
public:
    TestPage() : CDialog(900), large(0), small(4)
    {
        cuts.setPage(this);
        elements.setPage(this);
    }
    bool isCurrentCut(const char16_t* name) override { return name && current == name; }
    void renameRow(int32_t row, const char16_t* name) override
    {
        renamed += win::intToText(row) + u"=" + (name ? name : u"") + u";";
    }
    LRESULT onCutsChanged(WPARAM wParam, LPARAM lParam)
    {
        notes.push_back(static_cast<int>(wParam) * 10 + static_cast<int>(lParam));
        return 0;
    }

    ListCtrlVisibility cuts;
    setview::CListEdit elements;
    CViewBmp large, small;
    std::u16string current;
    std::u16string renamed;
    std::vector<int> notes;  // wParam * 10 + lParam of each WM_APP+101

protected:
    void DoDataExchange(CDataExchange* dx) override
    {
        CDialog::DoDataExchange(dx);
        DDX_Control(dx, kCutList, cuts);
        DDX_Control(dx, kElementTable, elements);
        DDX_Control(dx, kLargePicture, large);
        DDX_Control(dx, kSmallPicture, small);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestPage, CDialog)
    ON_MESSAGE(WM_APP + 101, onCutsChanged)
END_MESSAGE_MAP()

void pump()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

class SetViewLists : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        loadModules();
        pageResources = loadBy(std::string(SETVIEW_TESTS) + "/SetViewTest.tzr");
        ASSERT_NE(pageResources, nullptr) << win::moduleLoadError();
        common = loadCommon();
        ASSERT_NE(common, nullptr);
    }
    void SetUp() override
    {
        win::msgBoxClear();
        ui::script::clear();
        previous = AfxGetResourceHandle();
        // The lists load their bitmaps from the library's resources, the page comes from the tests' own.
        AfxSetResourceHandle(modules().resources);
        page = std::make_unique<TestPage>();
        AfxSetResourceHandle(pageResources);
        ASSERT_TRUE(page->Create(900, nullptr));
        AfxSetResourceHandle(modules().resources);
        page->ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        if (page && page->m_hWnd) page->DestroyWindow();
        page.reset();
        AfxSetResourceHandle(previous);
        ui::script::clear();
    }
    void run(const char16_t* actions)
    {
        std::string error;
        EXPECT_TRUE(ui::script::runOnWindow(page->m_hWnd, actions, &error)) << error;
        pump();
    }
    // ------------------------------------------------ cuts
    // Rows "name:visible:kind" of the cut list, each with a record of the page's own list.
    void fillCuts(std::vector<std::tuple<const char16_t*, int, int>> rows)
    {
        for (const auto& [name, visible, kind] : rows) {
            auto* data = new CCutData;
            data->setName(name);
            data->visible = visible;
            data->sceneName = 100 + cutRecords.getCount();
            cutRecords.addTail(data);
            const int row = page->cuts.InsertItem(page->cuts.GetItemCount(), name, kind);
            page->cuts.SetItemData(row, reinterpret_cast<DWORD_PTR>(data));
        }
    }
    // "name visible changed|" of every row.
    std::u16string cutStates() const
    {
        std::u16string out;
        for (int row = 0; row < page->cuts.GetItemCount(); ++row) {
            const CCutData* d = page->cuts.dataOf(row);
            out += std::u16string(d->getName()) + u" " + win::intToText(d->visible) + (d->changed ? u" *|" : u"|");
        }
        return out;
    }
    static void select(CListCtrl& list, std::vector<int> rows)
    {
        list.SetItemState(-1, 0, LVIS_SELECTED);
        for (int row : rows) list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
    static std::vector<int> selected(const CListCtrl& list)
    {
        std::vector<int> rows;
        for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED))
            rows.push_back(row);
        return rows;
    }
    // ------------------------------------------------ elements
    struct Element {
        const char16_t* name;
        bool visible, workOut;
        const char16_t* concreteClass;
        double count;
    };
    void fillElements(std::vector<Element> rows)
    {
        for (const Element& e : rows) {
            auto* data = new CElementData;
            data->setName(e.name);
            data->visible = e.visible;
            data->workOut = e.workOut;
            data->setConcreteClass(e.concreteClass);
            data->count = e.count;
            data->index = elementRecords.getCount();
            elementRecords.addTail(data);
            CListCtrl& list = page->elements;
            const int row = list.InsertItem(list.GetItemCount(), e.name);
            list.SetItemText(row, 1, e.visible ? u"1" : u"0");
            list.SetItemText(row, 2, e.workOut ? u"1" : u"0");
            list.SetItemText(row, 3, e.concreteClass);
            list.SetItemText(row, 4, win::format(u"%.3f", e.count).c_str());
            list.SetItemData(row, reinterpret_cast<DWORD_PTR>(data));
        }
    }
    // "texts of the five columns / changed nameChanged|" of every row.
    std::u16string elementStates() const
    {
        std::u16string out;
        const CListCtrl& list = page->elements;
        for (int row = 0; row < list.GetItemCount(); ++row) {
            for (int column = 0; column < 5; ++column)
                out += std::u16string(list.GetItemText(row, column).GetString()) + (column < 4 ? u"," : u"");
            const CElementData* d = page->elements.dataOf(row);
            out += std::u16string(u" ") + (d->changed ? u"c" : u"-") + (d->nameChanged ? u"n" : u"-") + u"|";
        }
        return out;
    }
    const CElementData& element(int row) const { return *page->elements.dataOf(row); }

    static inline HMODULE pageResources = nullptr, common = nullptr;
    HINSTANCE previous = nullptr;
    std::unique_ptr<TestPage> page;
    CSeznam cutRecords, elementRecords;
};

// ---------------------------------------------------------------- cut visibility list

TEST_F(SetViewLists, CutColumns)
{
    char16_t header[32] = {};
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = header;
    column.cchTextMax = 32;
    ASSERT_TRUE(page->cuts.GetColumn(0, &column));
    EXPECT_EQ(std::u16string(header), u"Cut");
    EXPECT_EQ(column.cx, 140);
    ASSERT_TRUE(page->cuts.GetColumn(1, &column));
    EXPECT_EQ(std::u16string(header), u"Visible");
    EXPECT_EQ(column.cx, 65);
}

// Three selected cuts hidden by one click, the current one among them: told once, it stays visible, the
// others are hidden, one notice with 0.
TEST_F(SetViewLists, HidingTheCurrentCut)
{
    fillCuts({{u"A", 1, 0}, {u"B", 1, 1}, {u"C", 1, 2}, {u"D", 1, 0}});
    page->current = u"B";
    select(page->cuts, {0, 1, 2});
    run(u"cell 1100 1 1");
    EXPECT_EQ(cutStates(), u"A 0 *|B 1|C 0 *|D 1|");
    EXPECT_EQ(boxes(), u"The current cut cannot be hidden. (48)|");
    EXPECT_EQ(page->notes, (std::vector<int>{0}));
    EXPECT_EQ(selected(page->cuts), (std::vector<int>{0, 1, 2}));
}

// A click in the check column: an unselected row is selected alone, then toggled; a cut toggled back is
// unchanged; a click on a name only selects; the right button changes nothing; a double click toggles too.
TEST_F(SetViewLists, CutClicks)
{
    fillCuts({{u"A", 1, 0}, {u"B", 0, 1}, {u"C", 1, 2}});
    select(page->cuts, {0});
    run(u"cell 1100 2 1");
    EXPECT_EQ(selected(page->cuts), (std::vector<int>{2}));
    EXPECT_EQ(cutStates(), u"A 1|B 0|C 0 *|");
    run(u"cell 1100 2 1");
    EXPECT_EQ(cutStates(), u"A 1|B 0|C 1|");
    EXPECT_EQ(page->notes, (std::vector<int>{0, 1}));
    run(u"cell 1100 1 0");
    EXPECT_EQ(selected(page->cuts), (std::vector<int>{1}));
    EXPECT_EQ(cutStates(), u"A 1|B 0|C 1|");
    run(u"rclick 1100");
    EXPECT_EQ(selected(page->cuts), (std::vector<int>{1}));
    EXPECT_EQ(cutStates(), u"A 1|B 0|C 1|");
    EXPECT_EQ(page->notes.size(), 2u);
    EXPECT_EQ(boxes(), u"");
}

// A selected row without a record ends the walk, and nothing is told.
TEST_F(SetViewLists, CutRowWithoutRecord)
{
    fillCuts({{u"A", 1, 0}});
    page->cuts.InsertItem(1, u"none", 0);
    fillCuts({{u"C", 1, 0}});
    select(page->cuts, {0, 1, 2});
    page->cuts.setVisibleOfSelected(0);
    pump();
    EXPECT_TRUE(page->notes.empty());
    EXPECT_EQ(page->cuts.dataOf(0)->visible, 0);
    EXPECT_EQ(page->cuts.dataOf(2)->visible, 1);
}

TEST_F(SetViewLists, FindBySceneName)
{
    EXPECT_EQ(page->cuts.findBySceneName(100), -1);  // empty
    fillCuts({{u"A", 1, 0}, {u"B", 1, 0}});
    EXPECT_EQ(page->cuts.findBySceneName(101), 1);
    EXPECT_EQ(page->cuts.findBySceneName(7), -1);
    page->cuts.InsertItem(0, u"none", 0);  // a row without a record first
    EXPECT_EQ(page->cuts.findBySceneName(101), -1);
}

// The drawing of a row: the picture of its kind over its mask, the text after the picture's width whether
// a picture is drawn or not (kind 3), the check mark centred in its column over its frame.
TEST_F(SetViewLists, CutRowDrawing)
{
    fillCuts({{u"Plan", 1, 0}, {u"None", 0, 3}});
    const std::vector<ui::DrawOp> ops = ui::paint(page->cuts.m_hWnd);
    std::vector<const ui::DrawOp*> texts, blits;
    for (const ui::DrawOp& op : ops) {
        if (op.kind == ui::DrawOp::Text && (op.text == u"Plan" || op.text == u"None")) texts.push_back(&op);
        if (op.kind == ui::DrawOp::Blit) blits.push_back(&op);
    }
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->rect.left, 16 + 4);  // the picture's width and the gap
    EXPECT_EQ(texts[1]->rect.left, texts[0]->rect.left);
    // Row 0: mask and picture, then frame and mark; row 1: frame and mark only.
    std::vector<DWORD> rops;
    for (const ui::DrawOp* b : blits) rops.push_back(b->rop);
    EXPECT_EQ(rops, (std::vector<DWORD>{MERGEPAINT, SRCAND, MERGEPAINT, SRCAND, MERGEPAINT, SRCAND}));
    ASSERT_EQ(blits.size(), 6u);
    const LONG rowHeight = blits[0]->rect.bottom - blits[0]->rect.top;
    EXPECT_EQ(blits[0]->rect.left, 2);
    EXPECT_EQ(blits[0]->rect.right - blits[0]->rect.left, rowHeight);  // stretched square to the row's height
    EXPECT_EQ(blits[0]->sourceExtent.cx, 16);
    EXPECT_EQ(blits[2]->rect.left, 140 + 65 / 2 - 13 / 2);
    EXPECT_EQ(blits[2]->rect.right - blits[2]->rect.left, 13);
}

// ---------------------------------------------------------------- element table

TEST_F(SetViewLists, ElementColumns)
{
    const std::pair<const char16_t*, int> expected[] = {
        {u"Element", 200}, {u"Visible", 80}, {u"Work-out", 80}, {u"Concrete", 80}, {u"Count", 80}};
    for (int i = 0; i < 5; ++i) {
        char16_t header[32] = {};
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = header;
        column.cchTextMax = 32;
        ASSERT_TRUE(page->elements.GetColumn(i, &column));
        EXPECT_EQ(std::u16string(header), expected[i].first);
        EXPECT_EQ(column.cx, expected[i].second);
    }
}

// The work-out column says whether each element is worked out, not the bar commands' keywords.
TEST_F(SetViewLists, WorkOutColumnSaysWhetherWorkedOut)
{
    fillElements({{u"Wall", true, true, u"C20/25", 1}, {u"Slab", false, false, u"C25/30", 2}});
    std::vector<std::u16string> texts;
    for (const ui::DrawOp& op : ui::paint(page->elements.m_hWnd))
        if (op.kind == ui::DrawOp::Text) texts.push_back(op.text);
    for (const char16_t* shown : {u"Yes", u"No"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), shown), texts.end()) << win::utf16ToUtf8(shown);
    for (const char16_t* keyword : {u"Keep", u"Other"})
        EXPECT_EQ(std::find(texts.begin(), texts.end(), keyword), texts.end()) << win::utf16ToUtf8(keyword);
}

const std::vector<std::tuple<const char16_t*, bool, bool, const char16_t*, double>> kNone;

// The first click on a name only selects; the second starts the edit; Enter commits, the page is told and
// the record is marked; a name confirmed unchanged in a second edit keeps its mark; Esc leaves the row.
TEST_F(SetViewLists, NameEdits)
{
    fillElements({{u"Wall", true, false, u"C20/25", 1}, {u"Slab", false, true, u"C25/30", 2}});
    run(u"cell 1101 1 0");
    EXPECT_EQ(page->elements.getEditor(), nullptr);
    EXPECT_EQ(selected(page->elements), (std::vector<int>{1}));
    run(u"cell 1101 1 0");
    ASSERT_NE(page->elements.getEditor(), nullptr);
    EXPECT_EQ(page->elements.getEditor()->GetDlgCtrlID(), 1000);
    run(u"type focus \"Roof\"; key focus enter");
    EXPECT_EQ(page->elements.getEditor(), nullptr);
    EXPECT_EQ(elementStates(), u"Wall,1,0,C20/25,1.000 --|Roof,0,1,C25/30,2.000 cn|");
    EXPECT_EQ(std::u16string(element(1).getName()), u"Roof");
    EXPECT_EQ(page->renamed, u"1=Roof;");
    run(u"cell 1101 1 0; key focus enter");
    EXPECT_TRUE(element(1).nameChanged);
    run(u"cell 1101 1 0; type focus \"Other\"; key focus escape");
    EXPECT_EQ(page->elements.getEditor(), nullptr);
    EXPECT_EQ(std::u16string(element(1).getName()), u"Roof");
    EXPECT_EQ(page->elements.GetItemText(1, 0), CString(u"Roof"));
    EXPECT_EQ(boxes(), u"");
}

// A name another row has, in other letters' case: refused with 5146, the edit goes on.
TEST_F(SetViewLists, DuplicateName)
{
    fillElements({{u"Wall", true, false, u"C20/25", 1}, {u"Slab", false, true, u"C25/30", 2}});
    run(u"cell 1101 1 0; cell 1101 1 0; type focus \"WALL\"; key focus enter");
    EXPECT_EQ(boxes(), u"The name is used already. (48)|");
    ASSERT_NE(page->elements.getEditor(), nullptr);
    EXPECT_EQ(elementStates(), u"Wall,1,0,C20/25,1.000 --|Slab,0,1,C25/30,2.000 --|");
    run(u"type focus \"Roof\"; key focus enter");
    EXPECT_EQ(elementStates(), u"Wall,1,0,C20/25,1.000 --|Roof,0,1,C25/30,2.000 cn|");
}

// The check box of one of three selected rows sets all three to the opposite of the clicked one; the
// work-out column likewise.
TEST_F(SetViewLists, SwitchesOfSelectedRows)
{
    fillElements({{u"A", true, false, u"C20/25", 1}, {u"B", false, false, u"C20/25", 1},
                  {u"C", true, true, u"C20/25", 1}, {u"D", true, false, u"C20/25", 1}});
    select(page->elements, {0, 1, 2});
    run(u"cell 1101 1 1");
    EXPECT_EQ(elementStates(),
              u"A,1,0,C20/25,1.000 c-|B,1,0,C20/25,1.000 c-|C,1,1,C20/25,1.000 c-|D,1,0,C20/25,1.000 --|");
    EXPECT_TRUE(element(0).visible && element(1).visible && element(2).visible);
    run(u"cell 1101 2 2");
    EXPECT_FALSE(element(0).workOut || element(1).workOut || element(2).workOut);
    EXPECT_EQ(page->elements.GetItemText(2, 2), CString(u"0"));
}

// Counts: 0 in any spelling, or too many digits to be a number, refused with 5120 and the edit goes on; a
// comma typed is a point; the count is shown with three decimals.
TEST_F(SetViewLists, CountEdits)
{
    const std::u16string huge(400, u'9');
    const struct {
        const char* name;
        std::u16string typed;
        const char16_t* shown;  // the cell afterwards; null: refused
        double stored;
    } cases[] = {
        {"zero", u"0", nullptr, 2}, {"zero with decimals", u"0.000", nullptr, 2},
        {"not finite", huge, nullptr, 2}, {"a comma", u"2,5", u"2.500", 2.5}, {"whole", u"7", u"7.000", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        win::msgBoxClear();
        page->elements.DeleteAllItems();
        fillElements({{u"A", true, false, u"C20/25", 2}});
        select(page->elements, {0});
        run((u"cell 1101 0 4; type focus \"" + c.typed + u"\"; key focus enter").c_str());
        if (c.shown) {
            EXPECT_EQ(page->elements.getEditor(), nullptr);
            EXPECT_EQ(page->elements.GetItemText(0, 4), CString(c.shown));
            EXPECT_EQ(boxes(), u"");
        } else {
            EXPECT_NE(page->elements.getEditor(), nullptr);
            EXPECT_EQ(page->elements.GetItemText(0, 4), CString(u"2.000"));
            EXPECT_EQ(boxes(), u"Enter a number greater than zero. (48)|");
            run(u"key focus escape");
        }
        EXPECT_EQ(element(0).count, c.stored);
    }
}

// Scrolling while editing ends the edit: committed, or dropped when the count is refused.
TEST_F(SetViewLists, ScrollingEndsTheEdit)
{
    fillElements({{u"A", true, false, u"C20/25", 2}});
    select(page->elements, {0});
    run(u"cell 1101 0 4; type focus \"3\"");
    page->elements.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(page->elements.getEditor(), nullptr);
    EXPECT_EQ(element(0).count, 3);
    run(u"cell 1101 0 4; type focus \"0\"");
    page->elements.SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_EQ(page->elements.getEditor(), nullptr);
    EXPECT_FALSE(page->elements.editing);
    EXPECT_EQ(element(0).count, 3);
    EXPECT_EQ(boxes(), u"Enter a number greater than zero. (48)|");
}

// The concrete class column opens the class dialog on the row's class; OK writes the choice into every
// selected row.
TEST_F(SetViewLists, ConcreteClassOfSelectedRows)
{
    writeClasses({u"C20/25", u"C25/30", u"C30/37"});
    fillElements({{u"A", true, false, u"C20/25", 1}, {u"B", true, false, u"C25/30", 1}});
    select(page->elements, {0, 1});
    run(u"expect 165 { select 1048 2; ok }; cell 1101 1 3");
    EXPECT_EQ(elementStates(), u"A,1,0,C30/37,1.000 c-|B,1,0,C30/37,1.000 c-|");
    EXPECT_EQ(std::u16string(element(0).getConcreteClass()), u"C30/37");
    run(u"expect 165 { cancel }; cell 1101 0 3");
    EXPECT_EQ(std::u16string(element(0).getConcreteClass()), u"C30/37");
    EXPECT_EQ(ui::script::errorCount(), 0u);
}

// F2 edits the name of the one selected row.
TEST_F(SetViewLists, F2EditsTheName)
{
    fillElements({{u"A", true, false, u"C20/25", 1}, {u"B", true, false, u"C20/25", 1}});
    select(page->elements, {0, 1});
    page->elements.SetFocus();
    run(u"key 1101 f2");
    EXPECT_EQ(page->elements.getEditor(), nullptr);
    select(page->elements, {1});
    run(u"key 1101 f2");
    ASSERT_NE(page->elements.getEditor(), nullptr);
    run(u"type focus \"E\"; key focus enter");
    EXPECT_EQ(std::u16string(element(1).getName()), u"E");
}

// The records' texts: a null text leaves the field as it was.
TEST(SetViewRecords, OwnedTexts)
{
    CElementData element;
    EXPECT_EQ(element.getName(), nullptr);
    element.setName(u"Wall");
    element.setName(nullptr);
    EXPECT_EQ(std::u16string(element.getName()), u"Wall");
    element.setConcreteClass(u"");
    EXPECT_EQ(std::u16string(element.getConcreteClass()), u"");
    CCutData cut;
    EXPECT_EQ(cut.sceneName, -1);
    cut.setVisible(1);
    cut.setVisible(1);
    EXPECT_TRUE(cut.changed);
    cut.setVisible(0);
    EXPECT_FALSE(cut.changed);
}

// ---------------------------------------------------------------- pictures

// Centred in the control; a control smaller than its picture clips it, centred (negative offsets).
TEST_F(SetViewLists, MaskedPictures)
{
    CRect client;
    page->large.GetClientRect(&client);
    const std::vector<ui::DrawOp> large = ui::paint(page->large.m_hWnd);
    std::vector<const ui::DrawOp*> blits;
    for (const ui::DrawOp& op : large)
        if (op.kind == ui::DrawOp::Blit) blits.push_back(&op);
    ASSERT_EQ(blits.size(), 2u);
    EXPECT_EQ(blits[0]->rop, static_cast<DWORD>(MERGEPAINT));
    EXPECT_EQ(blits[1]->rop, static_cast<DWORD>(SRCAND));
    EXPECT_EQ(blits[0]->rect.left, (client.Width() - 16) / 2);
    EXPECT_EQ(blits[0]->rect.top, (client.Height() - 16) / 2);

    page->small.GetClientRect(&client);
    ASSERT_LT(client.Width(), 16);
    blits.clear();
    const std::vector<ui::DrawOp> small = ui::paint(page->small.m_hWnd);
    for (const ui::DrawOp& op : small)
        if (op.kind == ui::DrawOp::Blit) blits.push_back(&op);
    ASSERT_EQ(blits.size(), 2u);
    EXPECT_EQ(blits[0]->rect.left, (client.Width() - 16) / 2);
    EXPECT_LT(blits[0]->rect.left, 0);
    EXPECT_EQ(blits[0]->rect.right - blits[0]->rect.left, 16);
}

TEST(SetViewPictures, KindsAndBitmaps)
{
    const int masks[] = {133, 133, 133, 0, 148, 149, 150, 152, 0};
    const int images[] = {132, 135, 134, 0, 145, 146, 147, 151, 0};
    for (uint32_t kind = 0; kind < 9; ++kind) {
        EXPECT_EQ(CViewBmp::maskOf(kind), masks[kind]) << kind;
        EXPECT_EQ(CViewBmp::imageOf(kind), images[kind]) << kind;
    }
}

TEST_F(SetViewLists, PagePicture)
{
    fillCuts({{u"Plan", 1, 0}, {u"Bending", 0, 1}, {u"Loop", 1, 2}});
    fillElements({{u"Wall", true, false, u"C20/25", 1}, {u"Slab", false, true, u"C25/30", 2}});
    select(page->cuts, {1});
    fs::create_directories(PICTURE_DIR);
    ::setenv("ORVA_UI_SNAPSHOTS", PICTURE_DIR, 1);
    run(u"snapshot view_lists");
    ::unsetenv("ORVA_UI_SNAPSHOTS");
    EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / "view_lists.png"));
}

}  // namespace
