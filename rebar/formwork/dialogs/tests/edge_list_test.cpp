// The edge list of the wall generator: its rows drawn with their swatches (a white edge's split in two),
// the shared column widths following the columns, the clicks told to the page, select and deselect all.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CListCtrlEdge.h"
#include "ListRows.h"
#include "ui/gdi.h"
#include "win/module.h"
#include "win/text.h"

using namespace FormworkDialogs;

namespace {

// The page the list tells of its clicks, holding the list with four edges.
class Page : public CWnd, public EdgeListOwner {
public:
    // The page window has to exist before the list, which is created as its child. Each row's
    // colour travels as its item data; the text in column 1 is the same for all four rows, so
    // swatches and colour reports can't come from it.
    Page()
    {
        CreateEx(0, u"Static", u"page", WS_POPUP | WS_VISIBLE, 0, 0, 600, 300, nullptr, nullptr);
        list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED, CRect(0, 0, 500, 200), this, 1128);
        for (int i = 0; i < 6; ++i) list.InsertColumn(i, (u"C" + win::intToText(i)).c_str(), LVCFMT_LEFT, edgeColumnWidths[i]);
        const COLORREF colours[] = {CListCtrlEdge::kCyan, CListCtrlEdge::kWhite, CListCtrlEdge::kRed, CListCtrlEdge::kMagenta};
        for (int i = 0; i < 4; ++i) {
            list.InsertItem(i, win::intToText(i + 1).c_str());
            list.SetItemText(i, 1, u"colour");
            list.SetItemData(i, colours[i]);
        }
    }
    // Destroying the window here, in the destructor's body, takes the child list's window down
    // while the list and calls members still exist.
    ~Page() override { DestroyWindow(); }
    // Both callbacks only append to one string, so a test can check which calls came and in what
    // order.
    void setColourChoice(COLORREF colour) override { calls += u"colour " + win::intToText(int(colour)) + u";"; }
    void syncSelection(int32_t row, bool fromPreview) override
    {
        calls += u"sync " + win::intToText(row) + (fromPreview ? u" preview;" : u";");
    }
    // The middle of the row's first column.
    LPARAM pointOf(int row)
    {
        CRect r;
        list.GetItemRect(row, &r, LVIR_BOUNDS);
        return MAKELPARAM(10, (r.top + r.bottom) / 2);
    }
    std::vector<int> selected()
    {
        std::vector<int> rows;
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItemState(i, LVIS_SELECTED)) rows.push_back(i);
        return rows;
    }
    void click(LPARAM at, WPARAM keys = 0)
    {
        // MK_LBUTTON is set for the press only, since the button is no longer down at the release;
        // other keys, such as MK_CONTROL, go with both messages.
        list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | keys, at);
        list.SendMessage(WM_LBUTTONUP, keys, at);
    }

    CListCtrlEdge list;
    std::u16string calls;
};

}  // namespace

TEST(EdgeList, ClicksOnRowsAreToldToThePage)
{
    Page page;
    // Row 0 is selected first so that a click on the empty area that cleared the selection would
    // be noticed.
    page.list.showItem(0, LVIS_SELECTED | LVIS_FOCUSED);
    page.click(MAKELPARAM(10, 190));
    EXPECT_EQ(page.calls, u"") << "below the last row";
    EXPECT_EQ(page.selected(), std::vector<int>{0}) << "the selection stays";

    page.click(page.pointOf(2));
    // 255 is kRed, the item data of row 2, as a COLORREF keeps red in its low byte. The colour is
    // reported before the selection, and the missing "preview" shows that the click came from the
    // list.
    EXPECT_EQ(page.calls, u"colour 255;sync 2;");
    EXPECT_EQ(page.selected(), std::vector<int>{2});

    page.calls.clear();
    // A second row added to the selection (the list stand-in extends it with Ctrl, not with Shift).
    page.click(page.pointOf(3), MK_CONTROL);
    EXPECT_EQ(page.selected(), (std::vector<int>{2, 3}));
    EXPECT_EQ(page.calls, u"sync 3;") << "two rows selected: no colour";
}

TEST(EdgeList, SwatchesAndTheSharedWidths)
{
    Page page;
    const std::vector<ui::DrawOp> ops = ui::paint(page.list.m_hWnd);
    std::vector<COLORREF> regions, fills;
    for (const ui::DrawOp& op : ops) {
        if (op.kind == ui::DrawOp::Region) regions.push_back(op.brushColor);
        if (op.kind == ui::DrawOp::Fill) fills.push_back(op.brushColor);
    }
    // The regions are compared exactly, in drawing order, whereas the plain swatches are only
    // searched for, because painting may fill other areas too.
    EXPECT_EQ(regions, (std::vector<COLORREF>{0x000001, 0xFFFFFF})) << "only the white edge's swatch is split";
    for (COLORREF c : {CListCtrlEdge::kCyan, CListCtrlEdge::kRed, CListCtrlEdge::kMagenta})
        EXPECT_NE(std::find(fills.begin(), fills.end(), c), fills.end()) << std::hex << c;

    const int32_t before = edgeColumnWidths[2];
    page.list.SetColumnWidth(2, before + 40);
    // The list is painted before the shared width is read, here and after the width is put back.
    ui::paint(page.list.m_hWnd);
    EXPECT_EQ(edgeColumnWidths[2], before + 40) << "kept for the page to store";
    // The widths outlive this page and the next Page builds its columns from them, so the old
    // value is restored.
    page.list.SetColumnWidth(2, before);
    ui::paint(page.list.m_hWnd);
    EXPECT_EQ(edgeColumnWidths[2], before);
}

TEST(EdgeList, SelectAndDeselectAll)
{
    Page page;
    page.list.SendMessage(WM_COMMAND, kSelectAllRows, 0);
    EXPECT_EQ(page.selected(), (std::vector<int>{0, 1, 2, 3}));
    page.list.SendMessage(WM_COMMAND, kDeselectAllRows, 0);
    EXPECT_TRUE(page.selected().empty());
    // Selecting all in an empty list must leave it empty.
    page.list.DeleteAllItems();
    page.list.SendMessage(WM_COMMAND, kSelectAllRows, 0);
    EXPECT_EQ(page.list.GetItemCount(), 0);
}

TEST(EdgeList, RectangleOutlineStandsOnItsLowerLeftCorner)
{
    HWND window = CreateWindowExW(0, u"STATIC", u"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    HDC hdc = GetDC(window);
    // The arguments are x, y, width and height. Since y grows downwards, the top is 50 - 20 = 30
    // and the right side 10 + 30 = 40.
    DrawRectOutline(*CDC::FromHandle(hdc), 10, 50, 30, 20);
    ReleaseDC(window, hdc);
    std::vector<std::pair<POINT, POINT>> lines;
    for (const ui::DrawOp& op : ui::drawing(window))
        if (op.kind == ui::DrawOp::Line) lines.push_back({op.from, op.to});
    ASSERT_EQ(lines.size(), 4u);
    // The corners form a closed path with the first repeated at the end, so line i runs from point
    // i to point i + 1. The order matters: bottom, right, top, left.
    const POINT expected[5] = {{10, 50}, {40, 50}, {40, 30}, {10, 30}, {10, 50}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[i].first.x, expected[i].x) << i;
        EXPECT_EQ(lines[i].first.y, expected[i].y) << i;
        EXPECT_EQ(lines[i].second.x, expected[i + 1].x) << i;
        EXPECT_EQ(lines[i].second.y, expected[i + 1].y) << i;
    }
    DestroyWindow(window);
}
