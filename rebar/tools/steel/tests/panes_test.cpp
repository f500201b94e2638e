// The tree, the list and the details over the delivered database: virtual items filled on demand, the
// path opened to the current choice, the two list modes, selections that move the document's choice,
// and the texts cut to the control's buffer.
#include "YlSDetails.h"
#include "YlSList.h"
#include "YlSTree.h"
#include "pane_fixture.h"

namespace {

using tzMFC::tzSplitterLayout;

// Tree, list and details side by side in one frame of the test.
class SteelPanesTest : public SteelPaneTest {
protected:
    void build()
    {
        treeNode = new tzSplitterLayout(RUNTIME_CLASS(YlSTree), 0);
        listNode = new tzSplitterLayout(RUNTIME_CLASS(YlSList), 0);
        detailsNode = new tzSplitterLayout(RUNTIME_CLASS(YlSDetails), 0);
        for (auto* n : {treeNode, listNode, detailsNode}) n->m_size = 200;
        frame = makeFrame(new tzSplitterLayout(0, treeNode, listNode, detailsNode, nullptr));
        ASSERT_NE(frame, nullptr);
        tree = dynamic_cast<YlSTree*>(treeNode->m_pane);
        list = dynamic_cast<YlSList*>(listNode->m_pane);
        details = dynamic_cast<YlSDetails*>(detailsNode->m_pane);
        ASSERT_TRUE(tree && list && details);
    }
    void TearDown() override
    {
        if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
        SteelPaneTest::TearDown();
    }
    std::u16string treeText(HTREEITEM item) { return std::u16string(tree->GetTreeCtrl().GetItemText(item).GetString()); }
    YlSHandle* treeHandle(HTREEITEM item) { return reinterpret_cast<YlSHandle*>(tree->GetTreeCtrl().GetItemData(item)); }
    YlSHandle* row(int i) { return reinterpret_cast<YlSHandle*>(list->GetListCtrl().GetItemData(i)); }
    std::u16string rowText(int i, int sub) { return std::u16string(list->GetListCtrl().GetItemText(i, sub).GetString()); }
    // A notification as the control sends it to its parent, so that it comes back reflected.
    LRESULT notify(CWnd* control, NMHDR& header, UINT code)
    {
        header.hwndFrom = control->GetSafeHwnd();
        header.idFrom = static_cast<UINT_PTR>(control->GetDlgCtrlID());
        header.code = code;
        return control->GetParent()->SendMessage(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
    }
    std::u16string editText()
    {
        CString text;
        details->GetWindowText(text);
        return std::u16string(text.GetString());
    }

    tzSplitterLayout *treeNode = nullptr, *listNode = nullptr, *detailsNode = nullptr;
    tzMFC::tzSplitterFrame* frame = nullptr;
    YlSTree* tree = nullptr;
    YlSList* list = nullptr;
    YlSDetails* details = nullptr;
};

}  // namespace

TEST_F(SteelPanesTest, TheTreeListsTheProfilesAndOpensThePathToTheCurrentView)
{
    YlSHandleItem* ipe = item(u"EXT_IPE", u"IPE 200");
    ASSERT_NE(ipe, nullptr);
    YlSHandleView* section = chooseView(ipe, 0);
    ASSERT_NE(section, nullptr);
    build();
    CTreeCtrl& t = tree->GetTreeCtrl();
    // The top level holds the profiles in the document's order, their names asked of the document.
    size_t top = 0;
    for (HTREEITEM i = t.GetRootItem(); i; i = t.GetNextSiblingItem(i), ++top) {
        EXPECT_EQ(treeHandle(i), document.getRoot()->children()[top]);
        EXPECT_EQ(treeText(i), document.getHandleName(treeHandle(i)));
    }
    EXPECT_EQ(top, document.getRoot()->children().size());
    // The view is selected under its item, the path from the profile down open.
    HTREEITEM selected = t.GetSelectedItem();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(treeHandle(selected), section);
    EXPECT_EQ(treeHandle(t.GetParentItem(selected)), ipe);
    for (HTREEITEM up = t.GetParentItem(selected); up; up = t.GetParentItem(up))
        EXPECT_TRUE(t.GetItemState(up, TVIS_EXPANDED) & TVIS_EXPANDED) << u8(treeText(up));
    EXPECT_EQ(tree->currentHandle(), section);
    EXPECT_EQ(document.getCurrentHandle(), section) << "following the document moves no choice";
    // The list shows the item's views with the view selected.
    EXPECT_EQ(list->shownParent(), ipe);
    EXPECT_EQ(list->selectedHandle(), section);
    ASSERT_GT(list->GetListCtrl().GetItemCount(), 1);
    EXPECT_EQ(list->GetListCtrl().GetItemState(0, LVIS_SELECTED), static_cast<UINT>(LVIS_SELECTED));

    // Images and child counts come from the document too.
    int image = 0, selectedImage = 0;
    ASSERT_TRUE(t.GetItemImage(t.GetRootItem(), image, selectedImage));
    int32_t overlay = 0;
    EXPECT_EQ(image, document.getHandleImage(treeHandle(t.GetRootItem()), overlay));
    EXPECT_TRUE(t.ItemHasChildren(t.GetRootItem()));
    EXPECT_FALSE(t.ItemHasChildren(selected));
}

TEST_F(SteelPanesTest, SelectingInTheTreeMovesTheChoiceAndAViewStandsForItsItem)
{
    build();
    CTreeCtrl& t = tree->GetTreeCtrl();
    YlSHandleProfile* channels = profile(u"EXT_Channels");
    ASSERT_NE(channels, nullptr);
    HTREEITEM profileItem = nullptr;
    for (HTREEITEM i = t.GetRootItem(); i; i = t.GetNextSiblingItem(i))
        if (treeHandle(i) == channels) profileItem = i;
    ASSERT_NE(profileItem, nullptr);
    t.SelectItem(profileItem);
    EXPECT_EQ(document.getCurrentHandle(), channels);
    EXPECT_EQ(list->shownParent(), channels) << "the list follows the tree";
    EXPECT_EQ(editText(), u"") << "no item: the details are empty";

    // Opening a size inserts its views; selecting one makes it stand for that size.
    YlSHandleItem* upn = channels->findItem(0, u"UPN 200");
    ASSERT_NE(upn, nullptr);
    HTREEITEM view = tree->selectHandle(upn, 1);
    ASSERT_NE(view, nullptr);
    t.Expand(view, TVE_EXPAND);
    HTREEITEM side = t.GetNextSiblingItem(t.GetChildItem(view));
    ASSERT_NE(side, nullptr);
    auto* sideView = static_cast<YlSHandleView*>(treeHandle(side));
    sideView->setParent(nullptr);
    t.SelectItem(side);
    EXPECT_EQ(document.getCurrentHandle(), sideView);
    EXPECT_EQ(sideView->getParent(), upn);
    EXPECT_EQ(document.getCurrentItem(), upn);
    EXPECT_NE(editText().find(u"UPN 200"), std::u16string::npos);
}

TEST_F(SteelPanesTest, ListModesSwitchStyleImagesAndColumns)
{
    document.settings.listType = 1;
    YlSHandleItem* ipe = item(u"EXT_IPE", u"IPE 200");
    chooseView(ipe, 0);
    build();
    CListCtrl& l = list->GetListCtrl();
    EXPECT_EQ(list->viewMode(), 1) << "the document's mode at the first update";
    EXPECT_EQ(list->GetStyle() & LVS_TYPEMASK, static_cast<DWORD>(LVS_REPORT));
    EXPECT_EQ(l.GetImageList(LVSIL_SMALL), document.getImageList(1));
    EXPECT_TRUE(list->GetExStyle() & 0x20);
    // Full rows in the details mode; the double buffering of the creation kept in both modes.
    EXPECT_EQ(l.GetExtendedStyle(), static_cast<DWORD>(LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER));
    int columns = 0;
    for (LVCOLUMNW c{LVCF_WIDTH | LVCF_SUBITEM}; l.GetColumn(columns, &c); ++columns) {
        EXPECT_EQ(c.cx, 100);
        EXPECT_EQ(c.iSubItem, columns);
    }
    EXPECT_EQ(columns, 3);
    // A view row answers the view's name, then its item's facts.
    EXPECT_EQ(rowText(0, 0), document.getHandleName(row(0)));
    EXPECT_EQ(rowText(0, 1), getColumnText(ipe, 1));
    EXPECT_EQ(rowText(0, 1), u"200x100");

    ASSERT_TRUE(list->setViewMode(0));
    EXPECT_EQ(list->GetStyle() & LVS_TYPEMASK, static_cast<DWORD>(LVS_ICON));
    EXPECT_TRUE(l.GetExtendedStyle() & LVS_EX_DOUBLEBUFFER);
    EXPECT_FALSE(list->GetExStyle() & 0x20);
    EXPECT_EQ(l.GetImageList(LVSIL_NORMAL), document.getImageList(2));
    LVCOLUMNW none{LVCF_WIDTH};
    EXPECT_FALSE(l.GetColumn(0, &none));
    EXPECT_FALSE(list->setViewMode(2));
    EXPECT_EQ(list->viewMode(), 0);
    list->storeViewMode();
    EXPECT_EQ(document.settings.listType, 0);
}

TEST_F(SteelPanesTest, SelectionsAndDoubleClicksInTheList)
{
    YlSHandleProfile* beams = profile(u"EXT_IPE");
    document.setCurrentHandle(beams);
    build();
    CListCtrl& l = list->GetListCtrl();
    ASSERT_GT(l.GetItemCount(), 0);
    EXPECT_EQ(list->shownParent(), beams);
    // A double click on a row that is not a view lists its children and selects it in the tree.
    int ipe200 = -1;
    for (int i = 0; i < l.GetItemCount(); ++i)
        if (rowText(i, 0) == u"IPE 200") ipe200 = i;
    ASSERT_GE(ipe200, 0);
    NMITEMACTIVATE click{};
    click.iItem = ipe200;
    notify(list, click.hdr, NM_DBLCLK);
    YlSHandle* ipe = beams->findItem(0, u"IPE 200");
    EXPECT_EQ(document.getCurrentHandle(), ipe);
    EXPECT_EQ(list->shownParent(), ipe);
    EXPECT_EQ(tree->currentHandle(), ipe);
    EXPECT_EQ(treeHandle(tree->GetTreeCtrl().GetSelectedItem()), ipe);
    EXPECT_NE(editText().find(u"IPE 200"), std::u16string::npos);

    // Selecting a view row while another item's views are listed: the view stands for the listed item.
    YlSHandle* other = beams->findItem(0, u"IPE 100");
    ASSERT_NE(other, nullptr);
    YlSHandle* firstView = row(1);
    ASSERT_EQ(firstView->getKind(), YlSHandle::kView);
    firstView->setParent(other);
    l.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(document.getCurrentHandle(), firstView);
    EXPECT_EQ(firstView->getParent(), ipe);
    EXPECT_EQ(list->selectedHandle(), firstView);
    EXPECT_EQ(treeHandle(tree->GetTreeCtrl().GetSelectedItem()), firstView) << "the tree follows the list";

    // A double click on nothing does nothing.
    click.iItem = -1;
    notify(list, click.hdr, NM_DBLCLK);
    EXPECT_EQ(document.getCurrentHandle(), firstView);
}

TEST_F(SteelPanesTest, TextsAreCutToTheControlsBuffer)
{
    YlSHandleItem* ipe = item(u"EXT_IPE", u"IPE 200");
    chooseView(ipe, 0);
    build();
    struct Case {
        int size;
        std::u16string expected;
    } cases[] = {{4, u"IPE"}, {1, u""}, {8, u"IPE 200"}, {100, u"IPE 200"}};
    for (const Case& c : cases) {
        std::u16string buffer(static_cast<size_t>(c.size) + 4, u'#');
        NMTVDISPINFOW tv{};
        tv.item.mask = TVIF_TEXT;
        tv.item.lParam = reinterpret_cast<LPARAM>(ipe);
        tv.item.pszText = buffer.data();
        tv.item.cchTextMax = c.size;
        notify(tree, tv.hdr, TVN_GETDISPINFOW);
        EXPECT_EQ(std::u16string(buffer.c_str()), c.expected) << "tree, " << c.size;
        EXPECT_EQ(buffer[static_cast<size_t>(c.size)], u'#') << "tree, nothing past the buffer";

        std::u16string row(static_cast<size_t>(c.size) + 4, u'#');
        NMLVDISPINFOW lv{};
        lv.item.mask = LVIF_TEXT;
        lv.item.lParam = reinterpret_cast<LPARAM>(ipe);
        lv.item.pszText = row.data();
        lv.item.cchTextMax = c.size;
        notify(list, lv.hdr, LVN_GETDISPINFOW);
        EXPECT_EQ(std::u16string(row.c_str()), c.expected) << "list, " << c.size;
        EXPECT_EQ(row[static_cast<size_t>(c.size)], u'#') << "list, nothing past the buffer";
    }
    // A zero-sized buffer is not written at all; a row without a handle is left alone.
    char16_t untouched[2] = {u'#', 0};
    NMLVDISPINFOW lv{};
    lv.item.mask = LVIF_TEXT;
    lv.item.lParam = reinterpret_cast<LPARAM>(ipe);
    lv.item.pszText = untouched;
    lv.item.cchTextMax = 0;
    notify(list, lv.hdr, LVN_GETDISPINFOW);
    lv.item.lParam = 0;
    lv.item.cchTextMax = 2;
    notify(list, lv.hdr, LVN_GETDISPINFOW);
    EXPECT_EQ(untouched[0], u'#');
}

TEST_F(SteelPanesTest, DetailsShowTheItemOfTheChoice)
{
    build();
    YlSHandleItem* ipe = item(u"EXT_IPE", u"IPE 200");
    YlSHandleProfile* rounds = profile(u"EXT_Round");
    ASSERT_TRUE(ipe && rounds && !rounds->children().empty());
    YlSHandle* bar = rounds->children().front();
    while (bar->getKind() != YlSHandle::kItem) bar = bar->children().front();
    struct Case {
        const char* name;
        YlSHandle* current;
        std::u16string expected;
    } cases[] = {
        {"a view below an item", document.findViewHandle(2, ipe),
         u" : IPE 200\r\n : 200x100\r\n : " + getColumnText(ipe, 2)},
        {"the item itself", ipe, u" : IPE 200\r\n : 200x100\r\n : " + getColumnText(ipe, 2)},
        {"a profile", ipe->getProfile(), u""},
        {"a round bar: the diameter alone", bar,
         u" : " + getColumnText(static_cast<YlSHandleItem*>(bar), 0) + u"\r\n : " +
             static_cast<YlSHandleItem*>(bar)->getText(5) + u"\r\n : " +
             getColumnText(static_cast<YlSHandleItem*>(bar), 2)},
        {"nothing", nullptr, u""},
    };
    cases[0].current->setParent(ipe);
    for (const Case& c : cases) {
        document.setCurrentHandle(c.current);
        frame->updateAllViews(nullptr);
        EXPECT_EQ(editText(), c.expected) << c.name;
        EXPECT_EQ(YlSDetails::detailsText(&document), c.expected) << c.name;
    }
    EXPECT_EQ(editText().find(u'x'), std::u16string::npos);
    // Its own update leaves the text as it was; the window is read only.
    document.setCurrentHandle(ipe);
    details->OnUpdate(details, 0, nullptr);
    EXPECT_EQ(editText(), u"");
    EXPECT_FALSE(details->IsWindowEnabled());
    EXPECT_FALSE(details->GetStyle() & (WS_VSCROLL | WS_HSCROLL));
    EXPECT_TRUE(details->GetStyle() & ES_WANTRETURN);
}
