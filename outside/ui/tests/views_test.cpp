// Control views and form views made by a frame, list items supplied on demand, the icon layout of a
// list, toolbar separators of their own width and drop-down arrow parts, and sorted combo boxes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "testdlg/testdlg_ids.h"
#include "ui/afxviews.h"
#include "win/module.h"

namespace {

// A parent that answers the list's requests and notes every notification code.
class Parent : public CWnd {
public:
    // Codes in order of arrival; a test clears the list just before the step it wants to watch.
    std::vector<UINT> codes;
    std::u16string answer = u"asked";
    int image = 5;
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override
    {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        // NMHDR is the first member of each notification structure, so lParam can be read as one
        // to learn the code and then cast to the fuller type.
        codes.push_back(header->code);
        if (header->code == LVN_GETDISPINFOW) {
            auto* info = reinterpret_cast<NMLVDISPINFOW*>(lParam);
            // The mask says which fields are asked for. The size check matters below: a cchTextMax
            // of 0 less 1 would turn into a huge size_t.
            if ((info->item.mask & LVIF_TEXT) && info->item.cchTextMax > 0) {
                // Names the column asked for, so column 1 gives "asked/1"; one character holds the
                // number, which suits columns 0 to 9.
                const std::u16string text = answer + u"/" + std::u16string(1, static_cast<char16_t>(u'0' + info->item.iSubItem));
                // Leaves one place for the terminator: with cchTextMax 3, two characters are
                // copied and the third place gets the 0.
                const size_t n = std::min(text.size(), static_cast<size_t>(info->item.cchTextMax - 1));
                std::copy_n(text.data(), n, info->item.pszText);
                info->item.pszText[n] = 0;
            }
            if (info->item.mask & LVIF_IMAGE) info->item.iImage = image;
        }
        *result = 0;
        // TRUE marks the notification as handled, so the sender gets the result set above.
        return TRUE;
    }
};

class ViewsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Made anew for each test, so the controls of one test go away with their parent in
        // TearDown.
        ASSERT_TRUE(parent.CreateEx(0, u"STATIC", u"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
    }
    void TearDown() override { parent.DestroyWindow(); }
    Parent parent;
};

}  // namespace

// Each string's item data is its index in words, stored at the position AddString answered. Later
// insertions move items along, and the data must move with them: "m" goes to 0 with data 0, then
// "c" takes 0 and "m" stands at 1, still with data 0. A wrong answer from AddString would put the
// data on another string.
TEST(ComboBox, SortedInsertionAnswersWhereEachStringWent)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, u"STATIC", u"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
    CComboBox box;
    ASSERT_TRUE(box.Create(WS_CHILD | CBS_DROPDOWNLIST | CBS_SORT | CBS_HASSTRINGS, CRect(0, 0, 100, 20), &host, 1));
    // Enough strings that the items move in memory as they grow.
    const char16_t* words[] = {u"m", u"c", u"x", u"a", u"q", u"b", u"z", u"d", u"e", u"k", u"f", u"y", u"g", u"h", u"i", u"j", u"l"};
    for (size_t i = 0; i < std::size(words); ++i) {
        const int at = box.AddString(words[i]);
        // CB_ERR and CB_ERRSPACE are negative, so this catches a failed insertion before the index
        // is used.
        ASSERT_GE(at, 0) << i;
        ASSERT_LT(at, box.GetCount());
        box.SetItemData(at, i);
    }
    for (int i = 0; i < box.GetCount(); ++i) {
        CString text;
        box.GetLBText(i, text);
        EXPECT_EQ(std::u16string(text.GetString()), words[box.GetItemData(i)]) << i;
    }
    host.DestroyWindow();
}

TEST_F(ViewsTest, ListItemsOfferedOnDemandAreAskedOfTheParent)
{
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &parent, 7));
    list.InsertColumn(0, u"a", LVCFMT_LEFT, 100, 0);
    list.InsertColumn(1, u"b", LVCFMT_LEFT, 100, 1);
    LVITEMW row{};
    row.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    // Text and image are stored as requests to the parent, while lParam is a value of the item's
    // own; Parent never fills it, so the 42 read back comes from the list.
    row.pszText = LPSTR_TEXTCALLBACKW;
    row.iImage = I_IMAGECALLBACK;
    row.lParam = 42;
    ASSERT_EQ(list.InsertItem(&row), 0);
    ASSERT_EQ(list.InsertItem(1, u"plain", 3), 1);
    // Column 1 of this row was never given a text, and the parent is asked for it with iSubItem 1.
    EXPECT_EQ(std::u16string(list.GetItemText(0, 1).GetString()), u"asked/1");
    EXPECT_EQ(std::u16string(list.GetItemText(1, 0).GetString()), u"plain");
    char16_t small[4] = {u'#', u'#', u'#', u'#'};
    LVITEMW get{};
    get.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    get.iItem = 0;
    get.pszText = small;
    // One less than the array holds, so the last '#' shows whether anything is written past the
    // stated size.
    get.cchTextMax = 3;
    ASSERT_TRUE(list.GetItem(&get));
    EXPECT_EQ(std::u16string(small), u"as") << "cut to the reader's buffer";
    EXPECT_EQ(small[3], u'#');
    EXPECT_EQ(get.iImage, 5);
    EXPECT_EQ(get.lParam, 42);
    get.iItem = 1;
    // LVM_GETITEM may point pszText at other memory than the caller's, so the pointer is set again
    // before the structure is reused.
    get.pszText = small;
    get.cchTextMax = 4;
    // The reads of row 0 left requests in the list; without this the search below would find them.
    parent.codes.clear();
    ASSERT_TRUE(list.GetItem(&get));
    EXPECT_EQ(get.iImage, 3);
    EXPECT_TRUE(std::find(parent.codes.begin(), parent.codes.end(), LVN_GETDISPINFOW) == parent.codes.end())
        << "an item with its own text and image asks nothing";
}

TEST_F(ViewsTest, IconModeLaysItemsOutInCells)
{
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_ICON, CRect(0, 0, 200, 200), &parent, 7));
    CImageList images;
    ASSERT_TRUE(images.Create(32, 32, ILC_COLOR32 | ILC_MASK, 4, 1));
    for (int i = 0; i < 4; ++i) list.InsertItem(i, u"x", 0);
    // Without a normal image list the list keeps its report geometry.
    CRect r;
    ASSERT_TRUE(list.GetItemRect(1, &r, LVIR_BOUNDS));
    // LVS_ICON alone does not switch to cells; setting the normal image list below does.
    EXPECT_NE(r.left, kListIconCellWidth);
    list.SetImageList(&images, LVSIL_NORMAL);
    CRect client;
    list.GetClientRect(&client);
    // Taken from the client width, as the list itself sees it, so the expected positions hold if a
    // border narrows the list.
    const int perRow = client.Width() / kListIconCellWidth;
    // Item 1 must lie in the first row. Item perRow then opens the second row, and with four items
    // it exists for a perRow of up to 3.
    ASSERT_GE(perRow, 2);
    ASSERT_TRUE(list.GetItemRect(1, &r, LVIR_BOUNDS));
    EXPECT_EQ(r.left, kListIconCellWidth);
    EXPECT_EQ(r.top, 0);
    ASSERT_TRUE(list.GetItemRect(perRow, &r, LVIR_BOUNDS));
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, kListIconCellHeight);
    EXPECT_EQ(list.HitTest(CPoint(kListIconCellWidth + 5, 5)), 1);
    EXPECT_EQ(list.HitTest(CPoint(5, kListIconCellHeight + 5)), perRow);
    // Four items at two or three per row fill two rows, while this point lies in the fourth.
    EXPECT_EQ(list.HitTest(CPoint(5, 3 * kListIconCellHeight)), -1) << "below the last item";
    images.DeleteImageList();
}

TEST_F(ViewsTest, ToolbarSeparatorsOfTheirWidthAndArrowParts)
{
    CToolBarCtrl bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 28), &parent, 9));
    TBBUTTON buttons[2] = {};
    // For a separator iBitmap is its width in pixels, not a picture's index.
    buttons[0].iBitmap = 100;
    buttons[0].fsStyle = TBSTYLE_SEP;
    buttons[1].idCommand = 55;
    buttons[1].fsState = TBSTATE_ENABLED;
    // A button that both drops down and checks lets the test tell the outcomes apart: a
    // notification for the one, a changed check state for the other.
    buttons[1].fsStyle = TBSTYLE_DROPDOWN | TBSTYLE_CHECK;
    ASSERT_TRUE(bar.AddButtons(2, buttons));
    CRect sep, drop;
    bar.GetItemRect(0, &sep);
    EXPECT_EQ(sep.Width(), 100);
    bar.GetItemRect(1, &drop);
    const int plain = drop.Width();
    // Sends the click straight to the bar, not through the queue. It holds drop by reference, so
    // its height follows the rectangle read last.
    auto press = [&](int x) {
        parent.codes.clear();
        bar.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(x, drop.top + 5));
        bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, drop.top + 5));
    };
    press(drop.left + 3);
    EXPECT_EQ(parent.codes, std::vector<UINT>{TBN_DROPDOWN}) << "without arrows the whole button drops down";
    bar.SetExtendedStyle(TBSTYLE_EX_DRAWDDARROWS);
    // Read again because the style widens the button; the old right edge would miss the arrow.
    bar.GetItemRect(1, &drop);
    EXPECT_EQ(drop.Width(), plain + 12) << "room for the arrow";
    press(drop.right - 3);
    EXPECT_EQ(parent.codes, std::vector<UINT>{TBN_DROPDOWN});
    // Neither the press on the arrow nor the earlier one on the whole button may toggle the check.
    EXPECT_FALSE(bar.IsButtonChecked(55));
    press(drop.left + 3);
    // Parent notes just WM_NOTIFY codes, so a plain click leaves its list empty.
    EXPECT_TRUE(parent.codes.empty());
    EXPECT_TRUE(bar.IsButtonChecked(55)) << "the rest of the button is a click";
}

TEST_F(ViewsTest, FramesMakeControlViewsAndFormViewsByClass)
{
    HMODULE resources = LoadLibraryW(u"UiTestDlg.tzr");
    ASSERT_NE(resources, nullptr);
    HINSTANCE previous = AfxGetResourceHandle();
    // Form templates are looked up through this handle; it is restored before FreeLibrary, so it
    // does not outlast the module.
    AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(resources));
    struct Case {
        CRuntimeClass* view;
        const char16_t* controlClass;
    } cases[] = {{RUNTIME_CLASS(CTreeView), WC_TREEVIEW}, {RUNTIME_CLASS(CListView), WC_LISTVIEW}, {RUNTIME_CLASS(CEditView), WC_EDIT}};
    for (const Case& c : cases) {
        // Frames and views in MFC delete themselves with their window, so they are made with new
        // and ended by DestroyWindow, without a delete.
        auto* frame = new CFrameWnd;
        CCreateContext context;
        // The frame builds its view from this runtime class and gives it the id
        // AFX_IDW_PANE_FIRST, by which it is found below.
        context.m_pNewViewClass = c.view;
        ASSERT_TRUE(frame->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &parent, nullptr, 0, &context));
        CWnd* view = frame->GetDlgItem(AFX_IDW_PANE_FIRST);
        ASSERT_NE(view, nullptr);
        char16_t name[64] = {};
        GetClassNameW(view->GetSafeHwnd(), name, 64);
        // The view's own window has the control's class, so the view is the control and not a
        // window around it.
        EXPECT_EQ(std::u16string(name), c.controlClass);
        EXPECT_TRUE(view->IsKindOf(RUNTIME_CLASS(CCtrlView)));
        frame->DestroyWindow();
    }
    class Form : public CFormView {
    public:
        Form() : CFormView(IDD_CHILD) {}
        static CObject* make() { return new Form; }
    };
    Form* form = new Form;
    // An empty rectangle, so the size checked below can come from the dialog template alone.
    CRect none(0, 0, 0, 0);
    ASSERT_TRUE(form->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, none, &parent, 77, nullptr));
    EXPECT_EQ(form->GetDlgCtrlID(), 77);
    EXPECT_GT(form->GetTemplateSize().cx, 0);
    EXPECT_TRUE(form->GetStyle() & WS_CHILD);
    EXPECT_FALSE(form->GetStyle() & WS_CAPTION);
    EXPECT_NE(form->GetWindow(GW_CHILD), nullptr) << "the template's controls";
    form->DestroyWindow();
    class Missing : public CFormView {
    public:
        Missing() : CFormView(31000) {}
    };
    Missing missing;
    // No template is found for this id, so Create answers FALSE and there is no window to destroy;
    // the object can be a local.
    EXPECT_FALSE(missing.Create(nullptr, nullptr, WS_CHILD, none, &parent, 78, nullptr));
    AfxSetResourceHandle(previous);
    FreeLibrary(resources);
}
