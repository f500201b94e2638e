// The user lists of the layer dialogs in the test's own process: the rows drawn with their colour swatches,
// renaming in place with its checks (the name check of the real layer manager plug-in), F2 and Esc, the
// colour and linetype clicks on the selection, the context menu and the conversion list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayerDllApp.h"
#include "LayerLists.h"
#include "HostScript.h"
#include "ListRows.h"
#include "OvEd.h"
#include "ProcAddress.h"
#include "ui/gdi.h"
#include "ui/menu.h"
#include "ui/script.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

// Takes a UTF-8 path and loads the module through the wide-character call. A failed load gives a
// null handle, which the suite set-up checks.
HMODULE loadBy(const std::string& path) { return LoadLibraryW(win::utf8ToUtf16(path).c_str()); }

// Delivers what is posted to this thread's windows and returns as soon as the queue is empty, so
// it never waits. The menu tests call it before they look at the outcome, since a posted message
// has no effect until it is dispatched. No keys are translated here, so it makes no character
// messages.
void pump()
{
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
}

// The modules are loaded once for the suite and shared by its tests through the static handles.
// The scripted answers, the message box log and the resource handle are state of the whole
// process, so they are reset around each test.
class LayerLists : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        odbc = loadBy(std::string(CATALOGUE_TEST_MODS) + "/odbc/PvReoODBC.dll");
        // The plug-in brings the base plug-in it links (message boxes, the colour and linetype dialogs).
        layers = loadBy(std::string(ORVA_BIN_DIR) + "/PvReoLayerManager.orx");
        resources = loadBy(std::string(ORVA_BIN_DIR) + "/PvReoLayerManager.tzr");
        // Must stand before the first use of a handle: a failed load ends the set-up here, so no
        // function is looked up in a null module.
        ASSERT_TRUE(odbc && layers && resources) << win::moduleLoadError();
        auto setText = GetProcAs<void (*)(int32_t, int32_t, const char16_t*)>(odbc, "OdbcDouble_SetText");
        const char16_t* colours[] = {u"red", u"yellow", u"green", u"cyan", u"blue", u"magenta", u"white"};
        // The text numbers run with the colour numbers: red, colour 1, is 5705 and white, colour
        // 7, is 5711. The tests rely on this pairing when they script colour 3 and expect the cell
        // to read "green".
        for (int i = 0; i < 7; ++i) setText(13, 5705 + i, colours[i]);
        // These three texts are what the renaming test expects word for word in the message boxes,
        // so both places must change together.
        setText(22, 38, u"Invalid characters");
        setText(22, 39, u"The name is too long");
        setText(22, 57, u"The name is used already");
    }
    void SetUp() override
    {
        ui::script::clear();
        win::msgBoxClear();
        ovhost::scriptClear();
        // Saved before it is replaced, so that TearDown can put back the handle that was current.
        // The pages must be created after the switch, since the list's menu comes from the
        // resource library.
        previous = AfxGetResourceHandle();
        AfxSetResourceHandle(resources);
    }
    void TearDown() override
    {
        AfxSetResourceHandle(previous);
        ui::script::clear();
        ovhost::scriptClear();
    }
    // Copies the texts in the order the boxes were shown, so the result stays valid after the log
    // is cleared.
    static std::vector<std::u16string> boxes()
    {
        std::vector<std::u16string> texts;
        for (const auto& box : win::msgBoxLog()) texts.push_back(box.text);
        return texts;
    }
    static HMODULE odbc, layers, resources;
    HINSTANCE previous = nullptr;
};
HMODULE LayerLists::odbc = nullptr, LayerLists::layers = nullptr,
        LayerLists::resources = nullptr;

// The dialog stand-in holding a user list with three users.
class Page : public CWnd {
public:
    // The parent window must exist before the list is created as its child, and the columns before
    // the cells are filled. The rows cover three kinds of colour: white is colour 7, red is colour
    // 1, and "12" is a colour known only by its number.
    Page()
    {
        CreateEx(0, u"Static", u"page", WS_POPUP | WS_VISIBLE, 0, 0, 600, 300, nullptr, nullptr);
        list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_EDITLABELS, CRect(0, 0, 500, 200),
                    this, 1001);
        const char16_t* titles[] = {u"Name", u"Colour", u"Linetype"};
        for (int i = 0; i < 3; ++i) list.InsertColumn(i, titles[i], LVCFMT_LEFT, layerUserWidths[i]);
        const char16_t* rows[][3] = {{u"P1", u"white", u"CONTINUOUS"}, {u"P2", u"red", u"DASHED"}, {u"P3", u"12", u"CONTINUOUS"}};
        for (int i = 0; i < 3; ++i) {
            list.InsertItem(i, rows[i][0]);
            list.SetItemText(i, 1, rows[i][1]);
            list.SetItemText(i, 2, rows[i][2]);
        }
        list.longestUser = 29;  // the group "<B" leaves 29 characters
    }
    // The window goes while the list member is still alive, because members are destroyed only
    // after this body has run.
    ~Page() override { DestroyWindow(); }
    // Clears selection and focus on every row first, so afterwards exactly the given rows are
    // selected. With focused left at -1 no row has the focus.
    void select(std::vector<int> rows, int focused = -1)
    {
        for (int i = 0; i < list.GetItemCount(); ++i) list.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
        for (int row : rows) list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        if (focused >= 0) list.SetItemState(focused, LVIS_FOCUSED, LVIS_FOCUSED);
    }
    // Row numbers come out in ascending order, so tests can compare them with a sorted list.
    std::vector<int> selected()
    {
        std::vector<int> rows;
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItemState(i, LVIS_SELECTED)) rows.push_back(i);
        return rows;
    }
    // The text is copied into the result before the temporary string that GetItemText returns is
    // gone.
    std::u16string cell(int row, int column) { return list.GetItemText(row, column).GetString(); }
    // A point of the row in the column, x measured from the column's left edge.
    LPARAM pointOf(int row, int column, int x = 20)
    {
        // Only the height of the row is taken from this rectangle. The horizontal place is the sum
        // of the widths of the columns before the wanted one: column 2 starts at width 0 plus
        // width 1.
        CRect r;
        list.GetItemRect(row, &r, LVIR_BOUNDS);
        int left = 0;
        for (int i = 0; i < column; ++i) left += list.GetColumnWidth(i);
        return MAKELPARAM(left + x, (r.top + r.bottom) / 2);
    }
    // Both messages are sent, not posted, so the list has handled the whole click on return. Any
    // scripted answer a click needs must be queued beforehand.
    void click(LPARAM at)
    {
        list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        list.SendMessage(WM_LBUTTONUP, 0, at);
    }
    // The end of a label edit of `row` as the list control reports it; null text: cancelled.
    void endEdit(int row, const char16_t* text)
    {
        // A writable copy that lives until the notice is handled. An empty text still gives a
        // non-null pointer, which keeps it apart from a cancelled edit.
        std::u16string buffer = text ? text : u"";
        NMLVDISPINFO info{};
        info.hdr.hwndFrom = list.m_hWnd;
        info.hdr.idFrom = 1001;
        info.hdr.code = LVN_ENDLABELEDIT;
        info.item.iItem = row;
        info.item.pszText = text ? buffer.data() : nullptr;
        // Sent to the page, because a list control reports to its parent window.
        SendMessage(WM_NOTIFY, 1001, reinterpret_cast<LPARAM>(&info));
    }
    // Hands the key straight to the list's pre-translation without the message queue. TRUE means
    // that the list consumed it and the dialog would not get it.
    BOOL key(WPARAM key)
    {
        MSG message{};
        message.hwnd = list.m_hWnd;
        message.message = WM_KEYDOWN;
        message.wParam = key;
        return list.PreTranslateMessage(&message);
    }

    CListUser list;
};

TEST_F(LayerLists, RowsAreDrawnWithTheirColourWhiteSplitInTwoTriangles)
{
    Page page;
    std::vector<ui::DrawOp> regions, fills;
    for (const ui::DrawOp& op : ui::paint(page.list.m_hWnd)) {
        if (op.kind == ui::DrawOp::Region) regions.push_back(op);
        if (op.kind == ui::DrawOp::Fill) fills.push_back(op);
    }
    // Asserted before the indexing below. The order counts as well: the upper triangle is drawn
    // first, the lower one second.
    ASSERT_EQ(regions.size(), 2u) << "only the white user's swatch is split";
    EXPECT_EQ(regions[0].brushColor, COLORREF(0x000001));
    EXPECT_EQ(regions[1].brushColor, COLORREF(0xFFFFFF));
    // The colour column starts where the name column ends, so this width is also the left edge of
    // the swatch cell.
    const int w0 = page.list.GetColumnWidth(0);
    ASSERT_EQ(regions[0].points.size(), 3u);
    ASSERT_EQ(regions[1].points.size(), 3u);
    // Upper triangle: top left, top right, bottom right; lower: top left, bottom left, bottom right.
    EXPECT_EQ(regions[0].points[0].x, w0);
    EXPECT_EQ(regions[0].points[1].y, regions[0].points[0].y);
    EXPECT_EQ(regions[1].points[1].x, w0);
    // The two triangles meet in the bottom right corner.
    EXPECT_EQ(regions[1].points[2].x, regions[0].points[2].x);
    bool red = false, twelve = false;
    for (const ui::DrawOp& op : fills) {
        red = red || op.brushColor == COLORREF(ovedGetRGB(1));
        twelve = twelve || op.brushColor == COLORREF(ovedGetRGB(12));
    }
    EXPECT_TRUE(red && twelve) << "the other swatches filled with their colour";

    // A widened colour column: the list follows it in its cache.
    page.list.SetColumnWidth(1, 140);
    // The cached width is checked after a new paint.
    ui::paint(page.list.m_hWnd);
    EXPECT_EQ(page.list.cachedWidths[1], 140);
}

TEST_F(LayerLists, RenamingInPlaceIsChecked)
{
    const struct {
        const char16_t* typed;  // null: the edit was cancelled
        const char16_t* stored;
        const char16_t* message;  // null: none
    } cases[] = {
        {u"P9", u"P9", nullptr},
        {u"  P9\t", u"P9", nullptr},
        {u"p2", u"P1", u"The name is used already"},
        {u"p1", u"p1", nullptr},  // its own name in another case
        {u"", u"P1", nullptr},
        {nullptr, u"P1", nullptr},
        {u"A*B", u"P1", u"Invalid characters"},
        {u"12345678901234567890123456789", u"12345678901234567890123456789", nullptr},
        {u"123456789012345678901234567890", u"P1", u"The name is too long"},
    };
    // Each case gets a fresh page, since an accepted name changes row 0 and would alter the start
    // of the next case.
    for (const auto& c : cases) {
        const std::string what = c.typed ? win::utf16ToUtf8(c.typed) : "cancelled";
        Page page;
        win::msgBoxClear();
        // What the start of an edit records is set by hand here, because endEdit plays only its
        // end.
        page.list.currentRow = 0;
        page.list.oldName = u"P1";
        page.endEdit(0, c.typed);
        EXPECT_EQ(page.cell(0, 0), c.stored) << what;
        const std::vector<std::u16string> shown = boxes();
        if (c.message) {
            ASSERT_EQ(shown.size(), 1u) << what;
            EXPECT_EQ(shown[0], c.message) << what;
        } else {
            EXPECT_TRUE(shown.empty()) << what;
        }
        // Only an accepted name sets the room left for the group, counted after trimming: "P9"
        // leaves 31 - 2 = 29 characters, and a name of 29 leaves 2. Refused, empty and cancelled
        // edits are not checked for it.
        if (!c.message && c.typed && *c.typed) {
            EXPECT_EQ(page.list.longestGroup, 31 - static_cast<int32_t>(page.cell(0, 0).size())) << what;
        }
    }
    Page page;
    // The edit that ends is of row 0 while row 1 is the current one, so the typed name must be
    // dropped.
    page.list.currentRow = 1;
    page.endEdit(0, u"P7");
    EXPECT_EQ(page.cell(0, 0), u"P1") << "only the current row's edit counts";
}

TEST_F(LayerLists, F2RenamesTheOneSelectedRowAndEscStaysInTheList)
{
    Page page;
    // Row 2 has the focus, yet with two rows selected no edit may open.
    page.select({0, 2}, 2);
    EXPECT_TRUE(page.key(VK_F2)) << "consumed with two rows selected";
    EXPECT_EQ(page.list.GetEditControl(), nullptr);

    page.select({2}, 2);
    EXPECT_TRUE(page.key(VK_F2));
    EXPECT_NE(page.list.GetEditControl(), nullptr);
    // The row and its old name are noted when the edit starts; the check at its end works from
    // them.
    EXPECT_EQ(page.list.currentRow, 2);
    EXPECT_EQ(page.list.oldName, u"P3");

    EXPECT_TRUE(page.key(VK_ESCAPE)) << "the dialog does not see Esc";
    EXPECT_EQ(::GetFocus(), page.list.m_hWnd);
    EXPECT_FALSE(page.key('A'));
}

TEST_F(LayerLists, ColourAndLinetypeClicksChangeTheWholeSelection)
{
    Page page;
    page.select({0, 1, 2}, 0);
    // Queued before the click, because the colour dialog reads its answer while the click is being
    // handled. Colour 3 is shown as "green".
    ovhost::scriptAppend(u"3\n", u"test");
    // The click lands on one row of the selection, yet all three rows take the colour.
    page.click(page.pointOf(1, 1));
    EXPECT_TRUE(ovhost::scriptExhausted()) << "the colour dialog was asked";
    for (int row = 0; row < 3; ++row) EXPECT_EQ(page.cell(row, 1), u"green") << row;
    EXPECT_EQ(page.selected(), (std::vector<int>{0, 1, 2})) << "the selection stays";
    EXPECT_EQ(page.list.commonSelectedColor(), 3);

    ovhost::scriptAppend(u"^C\n", u"test");
    page.click(page.pointOf(0, 1));
    EXPECT_EQ(page.cell(0, 1), u"green") << "a cancelled colour dialog changes nothing";

    // Outside a command the linetype dialog cannot run and answers nothing: no row loses its linetype.
    page.click(page.pointOf(2, 2));
    EXPECT_EQ(page.cell(0, 2), u"CONTINUOUS");
    EXPECT_EQ(page.cell(1, 2), u"DASHED");
    EXPECT_EQ(page.selected(), (std::vector<int>{0, 1, 2}));
}

TEST_F(LayerLists, NameClicksSelectOrRename)
{
    Page page;
    page.select({1}, 1);
    // The first click moves the selection from row 1 to row 2 and opens no edit; the same click
    // again finds the row selected and opens one.
    page.click(page.pointOf(2, 0));
    EXPECT_EQ(page.selected(), std::vector<int>{2}) << "an unselected row is only selected";
    EXPECT_EQ(page.list.GetEditControl(), nullptr);

    page.click(page.pointOf(2, 0));
    EXPECT_NE(page.list.GetEditControl(), nullptr) << "a selected row is renamed";
    EXPECT_EQ(page.list.oldName, u"P3");

    Page other;
    other.select({0}, 0);
    // Inside the list, which is 200 high, but under its three rows. Such a click resets the
    // current row and leaves the selection alone.
    other.click(MAKELPARAM(20, 190));
    EXPECT_EQ(other.list.currentRow, -1) << "below the last row";
    EXPECT_EQ(other.selected(), std::vector<int>{0});
}

TEST_F(LayerLists, TheCommonColourOfTheSelection)
{
    Page page;
    const struct {
        std::vector<int> rows;
        int32_t common;
    } cases[] = {{{}, -1}, {{1}, 1}, {{0}, 7}, {{0, 1}, 0}, {{2}, 12}};
    // An empty selection gives -1, differing colours give 0, otherwise the shared number is given:
    // white alone 7, the cell "12" gives 12.
    for (const auto& c : cases) {
        page.select(c.rows);
        EXPECT_EQ(page.list.commonSelectedColor(), c.common) << c.rows.size();
    }
    page.select({0, 2});
    EXPECT_TRUE(page.list.isRowSelected(2));
    EXPECT_FALSE(page.list.isRowSelected(1));
}

TEST_F(LayerLists, TheContextMenuSelectsOrClearsAllRows)
{
    Page page;
    ASSERT_NE(page.list.popup, nullptr) << "menu 1010 from the resource library";
    // The menu's answer is queued first, since no user is there to choose.
    ui::menuPushAnswer(kSelectAllRows);
    NMHDR header{page.list.m_hWnd, 1001, NM_RCLICK};
    page.SendMessage(WM_NOTIFY, 1001, reinterpret_cast<LPARAM>(&header));
    pump();
    EXPECT_EQ(page.selected(), (std::vector<int>{0, 1, 2}));
    ui::menuPushAnswer(kDeselectAllRows);
    page.SendMessage(WM_NOTIFY, 1001, reinterpret_cast<LPARAM>(&header));
    pump();
    EXPECT_TRUE(page.selected().empty());
}

// The conversion dialog stand-in: counts the notices of a closed menu.
class ConvPage : public CWnd {
public:
    // Built without label editing, unlike the user list, so the names here are not renamed in
    // place.
    ConvPage()
    {
        CreateEx(0, u"Static", u"conv", WS_POPUP | WS_VISIBLE, 0, 0, 600, 300, nullptr, nullptr);
        list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED, CRect(0, 0, 500, 200), this, 1035);
        list.InsertColumn(0, u"Old", LVCFMT_LEFT, layerConvWidths[0]);
        list.InsertColumn(1, u"New", LVCFMT_LEFT, layerConvWidths[1]);
        const char16_t* rows[][2] = {{u"A", u"A"}, {u"B", u"B"}, {u"C", u"C"}};
        for (int i = 0; i < 3; ++i) {
            list.InsertItem(i, rows[i][0]);
            list.SetItemText(i, 1, rows[i][1]);
        }
    }
    ~ConvPage() override { DestroyWindow(); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Counted first and then passed on, so the usual handling of the message stays as it was.
        if (message == kConvMenuClosed) ++menuClosed;
        return CWnd::WindowProc(message, wParam, lParam);
    }
    CListUserConv list;
    int menuClosed = 0;
};

TEST_F(LayerLists, TheConversionListAssignsToItsSelectionAndTellsOfItsMenu)
{
    ConvPage page;
    // Rows 0 and 2 are selected and row 1 between them is not, which shows that the assignment
    // follows the selection and not a range.
    page.list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    page.list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    // No conversion records: the plug-in changes nothing, the rows show the new user.
    page.list.assignToSelected(nullptr, u"Bars", u"NEW");
    EXPECT_EQ(page.list.GetItemText(0, 1).GetString(), std::u16string(u"NEW"));
    EXPECT_EQ(page.list.GetItemText(1, 1).GetString(), std::u16string(u"B"));
    EXPECT_EQ(page.list.GetItemText(2, 1).GetString(), std::u16string(u"NEW"));

    // The rows' texts, below the list's header of column titles.
    std::u16string texts;
    for (const ui::DrawOp& op : ui::paint(page.list.m_hWnd))
        if (op.kind == ui::DrawOp::Text && op.rect.top >= kListHeaderHeight) texts += op.text + u";";
    // Texts are drawn row by row, old name before new, so the joined string also checks the
    // drawing order.
    EXPECT_EQ(texts, u"A;NEW;B;B;C;NEW;");

    // The answer 0 chooses no command; the page must still be told once that the menu has closed.
    ui::menuPushAnswer(0);
    NMHDR header{page.list.m_hWnd, 1035, NM_RCLICK};
    page.SendMessage(WM_NOTIFY, 1035, reinterpret_cast<LPARAM>(&header));
    pump();
    EXPECT_EQ(page.menuClosed, 1);
}

}  // namespace
