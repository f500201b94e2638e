// The key-word lists on a manager of the real layer manager plug-in in the started host: the rows drawn
// with their swatches, the column clicks on the selection (the colour dialog answered by the host's
// script), a manager that cannot be reopened after the linetype dialog, and the conversion list's marks
// and pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CallFunctions.h"
#include "HostScript.h"
#include "LayerDllApp.h"
#include "LayerKeyWordLists.h"
#include "ListRows.h"
#include "OvEd.h"
#include "YlRcLayerManager.h"
#include "layer_env.h"
#include "ui/gdi.h"
#include "ui/menu.h"
#include "ui/script.h"
#include "win/module.h"
#include "win/text.h"

namespace {

// Handles what is already in the queue and returns as soon as it is empty; it does not wait for
// messages still to come.
void pump()
{
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
}

// The lists take their menu and pictures from the resource library, so its handle is made current
// for the test and the earlier one put back afterwards. Both scripts, for the dialogs and for the
// host, are emptied before and after.
class KeyWordLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        resources = LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoLayerManager.tzr").c_str());
        ASSERT_NE(resources, nullptr);
        previous = AfxGetResourceHandle();
        AfxSetResourceHandle(resources);
        ui::script::clear();
        ovhost::scriptClear();
    }
    void TearDown() override
    {
        AfxSetResourceHandle(previous);
        ui::script::clear();
        ovhost::scriptClear();
    }
    HMODULE resources = nullptr;
    HINSTANCE previous = nullptr;
};

// A window holding the key-word list of six key words, each with one or two users.
class KeyWordPage : public CWnd {
public:
    KeyWordPage()
    {
        // Each user is written as name:colour:linetype, with a bar between users. Only K2 has a
        // second user, P2 in colour 2, which shows whether a change reaches more than the current
        // user.
        manager = MakeManager({{u"K1", u"One", u"A_"}, {u"K2", u"Two", u"B_"}, {u"K3", u"Three", u"C_"},
                               {u"K4", u"Four", u"D_"}, {u"K5", u"Five", u"E_"}, {u"K6", u"Six", u"F_"}},
                              {u"P1:7:CONTINUOUS", u"P1:1:DASHED|P2:2:CONTINUOUS", u"P1:12:CONTINUOUS",
                               u"P1:1:CONTINUOUS", u"P1:5:CONTINUOUS", u"P1:6:CONTINUOUS"});
        CreateEx(0, u"Static", u"page", WS_POPUP | WS_VISIBLE, 0, 0, 700, 300, nullptr, nullptr);
        list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED, CRect(0, 0, 600, 200), this, 1046);
        const char16_t* titles[] = {u"Key word", u"Layer", u"Colour", u"Linetype"};
        for (int i = 0; i < 4; ++i) list.InsertColumn(i, titles[i], LVCFMT_LEFT, layerSetWidths[i]);
        // The rows are filled by hand and not from the manager, so these colours, the groups and
        // the linetypes have to agree with the P1 users given to MakeManager above.
        const int colours[] = {7, 1, 12, 1, 5, 6};
        const char16_t* prompts[] = {u"One", u"Two", u"Three", u"Four", u"Five", u"Six"};
        const char16_t* groups[] = {u"A_", u"B_", u"C_", u"D_", u"E_", u"F_"};
        for (int i = 0; i < 6; ++i) {
            list.InsertItem(i, prompts[i]);
            list.SetItemText(i, 1, (std::u16string(groups[i]) + u"P1").c_str());
            list.SetItemText(i, 2, GetColorName(colours[i]).c_str());
            list.SetItemText(i, 3, i == 1 ? u"DASHED" : u"CONTINUOUS");
            // The swatch colour is kept apart from the text in column 2; changing one does not
            // change the other here.
            list.setRowColour(i, static_cast<COLORREF>(CallGetRGBColor(colours[i], 7)));
        }
        list.manager = manager.get();
    }
    // Takes the list's window down with the page while the member list still exists.
    ~KeyWordPage() override { DestroyWindow(); }
    // Clears all rows first, so afterwards exactly the given rows are selected, and none for an
    // empty vector.
    void select(std::vector<int> rows)
    {
        for (int i = 0; i < list.GetItemCount(); ++i) list.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
        for (int row : rows) list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
    std::vector<int> selected()
    {
        std::vector<int> rows;
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItemState(i, LVIS_SELECTED)) rows.push_back(i);
        return rows;
    }
    std::u16string cell(int row, int column) { return list.GetItemText(row, column).GetString(); }
    // Gives a point in the list's own coordinates: x units into the column and halfway down the
    // row. For column 2 that is the widths of columns 0 and 1 plus x.
    LPARAM pointOf(int row, int column, int x = 20)
    {
        CRect r;
        list.GetItemRect(row, &r, LVIR_BOUNDS);
        int left = 0;
        for (int i = 0; i < column; ++i) left += list.GetColumnWidth(i);
        return MAKELPARAM(left + x, (r.top + r.bottom) / 2);
    }
    // Sent and not posted, so a dialog opened by the click has run to its end before this returns;
    // its answers have to be queued beforehand.
    void click(LPARAM at)
    {
        list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        list.SendMessage(WM_LBUTTONUP, 0, at);
    }
    // Key words count from 1 and rows from 0, so row r belongs to key word r + 1.
    uint16_t colourOfUser(uint16_t keyWord) { return manager->findColorUser(u"P1", keyWord); }

    // Declared before the list, which holds a plain pointer to it, and therefore destroyed after
    // it.
    YlRcLayerManagerPtr manager;
    CListKeyWord list;
};

}  // namespace

TEST_F(KeyWordLists, RowsAreDrawnWithTheirSwatchWhiteSplitInTwo)
{
    KeyWordPage page;
    std::vector<ui::DrawOp> regions;
    std::u16string texts;
    bool red = false, twelve = false;
    // The top of the first row picks out its four texts from those of the header and the other
    // rows.
    CRect first;
    page.list.GetItemRect(0, &first, LVIR_BOUNDS);
    for (const ui::DrawOp& op : ui::paint(page.list.m_hWnd)) {
        if (op.kind == ui::DrawOp::Region) regions.push_back(op);
        if (op.kind == ui::DrawOp::Fill) {
            red = red || op.brushColor == COLORREF(ovedGetRGB(1));
            twelve = twelve || op.brushColor == COLORREF(ovedGetRGB(12));
        }
        if (op.kind == ui::DrawOp::Text && op.rect.top == first.top) texts += op.text + u";";
    }
    // Only colour 7 is drawn as two regions, and only row 0 has it. The check is fatal because
    // both regions are indexed next.
    ASSERT_EQ(regions.size(), 2u) << "only the white row's swatch is split";
    // One part is filled with 0x000001, all but black, and the other with white, so the swatch
    // stands out on a light as well as on a dark row.
    EXPECT_EQ(regions[0].brushColor, COLORREF(0x000001));
    EXPECT_EQ(regions[1].brushColor, COLORREF(0xFFFFFF));
    const int w0 = page.list.GetColumnWidth(0), w1 = page.list.GetColumnWidth(1);
    EXPECT_EQ(regions[0].points[0].x, w0 + w1) << "the swatch opens the colour column";
    EXPECT_EQ(regions[1].points[1].x, w0 + w1);
    EXPECT_TRUE(red && twelve) << "the other swatches filled with their colour";
    EXPECT_EQ(texts, u"One;A_P1;" + GetColorName(7) + u";CONTINUOUS;");
    // Rows are drawn from the top down, so the last of the six, row 5, is what remains noted.
    EXPECT_EQ(page.list.drawnRow, 5);
}

TEST_F(KeyWordLists, FiveSelectedRowsTakeTheColourAndTheirCurrentUsersToo)
{
    KeyWordPage page;
    page.select({0, 1, 2, 3, 4});
    ovhost::scriptAppend(u"3\n", u"test");
    // The clicked row is one of the five selected, so the click keeps the whole selection and the
    // one answer goes to all of them.
    page.click(page.pointOf(2, 2));
    EXPECT_TRUE(ovhost::scriptExhausted()) << "the colour dialog was asked";
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(page.cell(row, 2), GetColorName(3)) << row;
        EXPECT_EQ(page.list.rowColour(row), COLORREF(CallGetRGBColor(3, 7))) << row;
        // The change has to reach the manager too, not just the texts and swatches of the list.
        EXPECT_EQ(page.colourOfUser(static_cast<uint16_t>(row + 1)), 3) << row;
    }
    EXPECT_EQ(page.cell(5, 2), GetColorName(6)) << "the unselected row keeps its colour";
    EXPECT_EQ(page.colourOfUser(6), 6);
    EXPECT_EQ(page.manager->findColorUser(u"P2", uint16_t(2)), 2) << "only the current user";
    EXPECT_EQ(page.selected(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(page.list.commonSelectedColor(), 3);

    // ^C cancels the colour dialog; cell, swatch and manager keep the 3 of the first click.
    ovhost::scriptAppend(u"^C\n", u"test");
    page.click(page.pointOf(0, 2));
    EXPECT_EQ(page.cell(0, 2), GetColorName(3)) << "a cancelled colour dialog changes nothing";
}

TEST_F(KeyWordLists, ClicksThatOpenNothing)
{
    KeyWordPage page;
    // Two rows and the layer-name column: no user layer sets dialog.
    page.select({0, 1});
    // Were a dialog to open by mistake, this ok would close it and the log would show it, so the
    // test fails and does not hang.
    ui::script::load(u"ok\n", nullptr);
    page.click(page.pointOf(0, 1));
    EXPECT_TRUE(ui::script::log().empty()) << "no dialog opened";
    EXPECT_EQ(page.cell(0, 1), u"A_P1");
    // Drops the unused ok, which would otherwise answer the next dialog.
    ui::script::clear();

    // The prompt column of a selected row: only the list's own click handling.
    page.click(page.pointOf(1, 0));
    // Rows 0 and 1 were selected; a plain click in this column leaves just the clicked one, as in
    // an ordinary list.
    EXPECT_EQ(page.selected(), std::vector<int>{1});
    EXPECT_EQ(page.cell(1, 2), GetColorName(1));

    // Below the last row nothing changes, not even the selection.
    page.select({2, 4});
    // At 190 the point is still inside the list, which is 200 high, but under its sixth row.
    page.click(MAKELPARAM(20, 190));
    EXPECT_EQ(page.selected(), (std::vector<int>{2, 4}));
}

TEST_F(KeyWordLists, AManagerThatCannotBeReopenedIsNotHandedOn)
{
    KeyWordPage page;
    page.select({0, 1});
    // Outside a command the linetype dialog answers nothing; this manager belongs to no drawing, so it
    // cannot be opened again by its id.
    page.click(page.pointOf(0, 3));
    // The list drops its pointer when reopening fails, so later clicks find null and not a manager
    // that was closed.
    EXPECT_EQ(page.list.manager, nullptr);
    EXPECT_EQ(page.cell(0, 3), u"CONTINUOUS");
    EXPECT_EQ(page.cell(1, 3), u"DASHED");
    // The next colour click asks nothing and changes no row.
    ovhost::scriptAppend(u"3\n", u"test");
    page.click(page.pointOf(1, 2));
    // The answer 3 is still waiting, which proves that the colour dialog was not opened.
    EXPECT_FALSE(ovhost::scriptExhausted());
    EXPECT_EQ(page.cell(0, 2), GetColorName(7));
    // Read through the page's own pointer, which is not affected by the list giving up its copy.
    EXPECT_EQ(page.colourOfUser(1), 7);
}

TEST_F(KeyWordLists, TheCommonColourTheMenuAndAColourTableOfAnyLength)
{
    KeyWordPage page;
    // The answer is -1 with no row selected, the colour when the selected rows agree, and 0 when
    // they differ: rows 1 and 3 both have 1, while rows 0 and 1 have 7 and 1.
    const struct {
        std::vector<int> rows;
        int32_t common;
    } cases[] = {{{}, -1}, {{1}, 1}, {{0}, 7}, {{1, 3}, 1}, {{0, 1}, 0}, {{2}, 12}};
    for (const auto& c : cases) {
        page.select(c.rows);
        EXPECT_EQ(page.list.commonSelectedColor(), c.common) << c.rows.size();
    }
    page.select({0, 5});
    EXPECT_TRUE(page.list.isRowSelected(5));
    EXPECT_FALSE(page.list.isRowSelected(1));

    // The choice is queued first, because the right click opens the menu and needs its answer
    // straight away.
    ui::menuPushAnswer(kSelectAllRows);
    // The notification goes to the page, as a real right click's would; MFC hands it back to the
    // list that it names.
    NMHDR header{page.list.m_hWnd, 1046, NM_RCLICK};
    page.SendMessage(WM_NOTIFY, 1046, reinterpret_cast<LPARAM>(&header));
    // Lets any message posted by the menu choice take effect before the selection is read.
    pump();
    EXPECT_EQ(page.selected().size(), 6u);
    ASSERT_NE(page.list.popup, nullptr) << "menu 1010 from the resource library";

    // A standard of seventeen key words and more: every row keeps its own colour.
    page.list.setRowColour(16, RGB(1, 2, 3));
    EXPECT_EQ(page.list.colours.size(), 17u);
    EXPECT_EQ(page.list.rowColour(16), RGB(1, 2, 3));
    // Reading never fails: an index past the table or below 0 gives white.
    EXPECT_EQ(page.list.rowColour(40), COLORREF(0xFFFFFF));
    EXPECT_EQ(page.list.rowColour(-1), COLORREF(0xFFFFFF));
}

namespace {

class ConvKeyWordPage : public CWnd {
public:
    ConvKeyWordPage()
    {
        CreateEx(0, u"Static", u"conv", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr);
        list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED, CRect(0, 0, 200, 150), this, 1001);
        list.InsertColumn(0, u"Key word", LVCFMT_LEFT, 150);
        for (const char16_t* prompt : {u"Bars", u"Formwork", u"Tables"}) list.InsertItem(list.GetItemCount(), prompt);
        list.setRowMarks(marks, 3);
    }
    ~ConvKeyWordPage() override { DestroyWindow(); }
    // The list writes its marks into this array and keeps no copy, as the check of marks[2] after
    // the click shows. The array has to live as long as the list and have an entry for each row.
    int32_t marks[3] = {1, 0, 0};
    CListKeyWordConv list;
};

// Tells the current row's picture from the others by its middle pixel, at width * (height / 2) +
// width / 2; for 16 by 16 that is 136. The top byte is masked off since it holds no colour. An
// operation without a picture counts as white and so not as current.
bool centreIsWhite(const ui::DrawOp& op)
{
    if (!op.image || op.image->pixels.empty()) return true;
    return (op.image->pixels[static_cast<size_t>(op.image->width * (op.image->height / 2) + op.image->width / 2)] &
            0xFFFFFF) == 0xFFFFFF;
}

}  // namespace

TEST_F(KeyWordLists, TheConversionListMarksTheRowsClicked)
{
    ConvKeyWordPage page;
    // Paints the list anew and returns three lists of row tops: bold texts, rows with the current
    // picture, and pictures laid over their masks. Comparing tops with GetItemRect shows which
    // rows they are.
    const auto shown = [&] {
        std::vector<LONG> bold, current, merged;
        for (const ui::DrawOp& op : ui::paint(page.list.m_hWnd)) {
            if (op.kind == ui::DrawOp::Text && op.fontWeight >= FW_BOLD) bold.push_back(op.rect.top);
            if (op.kind == ui::DrawOp::Blit && op.rop == SRCAND && !centreIsWhite(op)) current.push_back(op.rect.top);
            if (op.kind == ui::DrawOp::Blit && op.rop == MERGEPAINT) merged.push_back(op.rect.top);
        }
        return std::vector<std::vector<LONG>>{bold, current, merged};
    };
    CRect r0, r2;
    page.list.GetItemRect(0, &r0, LVIR_BOUNDS);
    page.list.GetItemRect(2, &r2, LVIR_BOUNDS);
    auto first = shown();
    EXPECT_EQ(first[0], std::vector<LONG>{r0.top}) << "the first row is bold from the start";
    EXPECT_EQ(first[1], std::vector<LONG>{r0.top}) << "and shows the current picture";
    // Each of the three rows draws a picture, whether it is current or not.
    EXPECT_EQ(first[2].size(), 3u) << "every picture over its mask";

    const LPARAM at = MAKELPARAM(30, (r2.top + r2.bottom) / 2);
    page.list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    page.list.SendMessage(WM_LBUTTONUP, 0, at);
    EXPECT_EQ(page.list.currentRow, 2);
    EXPECT_EQ(page.marks[2], 1);
    auto after = shown();
    // Marks add up while the current row moves: row 0 stays bold after the click on row 2, but the
    // current picture is now on row 2 alone.
    EXPECT_EQ(after[0], (std::vector<LONG>{r0.top, r2.top}));
    EXPECT_EQ(after[1], std::vector<LONG>{r2.top});

    // Below the rows: the current row stays.
    page.list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 140));
    EXPECT_EQ(page.list.currentRow, 2);
}
