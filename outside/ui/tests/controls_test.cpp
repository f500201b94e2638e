// The built-in controls: state kept in the window and the notifications they send.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ui/accel.h"
#include "ui/commctl.h"
#include "ui/controls.h"
#include "ui/gdi.h"
#include "ui/listdrag.h"
#include "ui/listsort.h"
#include "ui/minmax.h"
#include "ui/tooltips.h"
#include "ui/lockupdate.h"
#include "ui/parentasks.h"
#include "ui/richedit.h"
#include "ui/tabstyles.h"
#include "ui/user.h"
#include "win/module.h"

namespace {

struct Note {
    UINT message;
    int id;
    UINT code;
};
std::vector<Note> g_notes;
std::vector<MEASUREITEMSTRUCT> g_measured;
struct DrawStage {
    DWORD stage;
    int item, subItem;
    bool operator==(const DrawStage&) const = default;
};
std::vector<DrawStage> g_drawStages;
UINT g_rowHeight = 0;  // what the parent answers to WM_MEASUREITEM; 0 leaves the height alone
LRESULT g_keyAnswer = -1;     // the answer to WM_VKEYTOITEM
std::vector<WPARAM> g_keysAsked;
HBRUSH g_trackBrush = nullptr;  // the answer to WM_CTLCOLORSCROLLBAR
std::vector<DRAWITEMSTRUCT> g_drawnItems;  // each WM_DRAWITEM; the item's rectangle filled with its data as a colour

LRESULT parentProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_DRAWITEM) {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
        g_drawnItems.push_back(*dis);
        HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(dis->itemData));
        FillRect(dis->hDC, &dis->rcItem, brush);
        DeleteObject(brush);
        return TRUE;
    }
    if (msg == WM_VKEYTOITEM) {
        g_keysAsked.push_back(wp);
        return g_keyAnswer;
    }
    if (msg == WM_CTLCOLORSCROLLBAR) return reinterpret_cast<LRESULT>(g_trackBrush);
    if (msg == WM_MEASUREITEM) {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
        g_measured.push_back(*mis);
        if (g_rowHeight) mis->itemHeight = g_rowHeight;
        return TRUE;
    }
    if (msg == WM_COMMAND) g_notes.push_back({msg, LOWORD(wp), HIWORD(wp)});
    if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lp)->code == NM_CUSTOMDRAW) {
        // Asks for every stage.
        auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(lp);
        g_drawStages.push_back({draw->nmcd.dwDrawStage, static_cast<int>(draw->nmcd.dwItemSpec), draw->iSubItem});
        return draw->nmcd.dwDrawStage == CDDS_PREPAINT       ? CDRF_NOTIFYITEMDRAW
               : draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT ? CDRF_NOTIFYSUBITEMDRAW
                                                             : CDRF_NEWFONT;
    }
    if (msg == WM_NOTIFY) {
        auto* nm = reinterpret_cast<NMHDR*>(lp);
        g_notes.push_back({msg, static_cast<int>(nm->idFrom), nm->code});
    }
    return DefWindowProcW(h, msg, wp, lp);
}

class ControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        static bool registered = [] {
            WNDCLASSEXW wc{sizeof(WNDCLASSEXW), 0, parentProc, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr,
                           u"NoteParent", nullptr};
            return RegisterClassExW(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
        parent = CreateWindowExW(0, u"NoteParent", u"", WS_POPUP | WS_VISIBLE, 0, 0, 500, 400, nullptr, nullptr,
                                 nullptr, nullptr);
        g_notes.clear();
    }
    void TearDown() override { DestroyWindow(parent); }
    HWND make(const char16_t* cls, DWORD style, int id, int w = 200, int h = 120) {
        HWND c = CreateWindowExW(0, cls, u"", WS_CHILD | WS_VISIBLE | style, 0, 0, w, h, parent,
                                 reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
        g_notes.clear();
        return c;
    }
    // A report list of two columns 50 wide and two rows of "x"; with images, row i shows image i.
    HWND twoByTwoList(int id, bool withImages) {
        HWND l = make(WC_LISTVIEW, LVS_REPORT, id);
        LVCOLUMNW col{LVCF_TEXT | LVCF_WIDTH, 0, 50, const_cast<char16_t*>(u"A"), 0, 0, 0, 0};
        SendMessageW(l, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&col));
        SendMessageW(l, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&col));
        for (int i = 0; i < 2; ++i) {
            LVITEMW it{withImages ? LVIF_TEXT | LVIF_IMAGE : LVIF_TEXT, i, 0, 0, 0, const_cast<char16_t*>(u"x"), 0,
                       withImages ? i : 0, 0, 0};
            SendMessageW(l, LVM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&it));
        }
        return l;
    }
    static std::u16string cbText(HWND c, int i) {
        char16_t buf[64] = {};
        SendMessageW(c, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buf));
        return buf;
    }
    HWND parent = nullptr;
};

LPARAM T(const char16_t* s) { return reinterpret_cast<LPARAM>(s); }

TEST_F(ControlTest, SortedComboFindsWithoutRegardToCase) {
    HWND c = make(WC_COMBOBOX, CBS_DROPDOWNLIST | CBS_SORT, 10);
    for (const char16_t* s : {u"b500", u"A1", u"B420", u"a10"}) SendMessageW(c, CB_ADDSTRING, 0, T(s));
    EXPECT_EQ(cbText(c, 0), u"A1");
    EXPECT_EQ(cbText(c, 1), u"a10");
    EXPECT_EQ(cbText(c, 3), u"b500");
    struct Case {
        UINT message;
        WPARAM start;
        const char16_t* text;
        LRESULT found;
    };
    const Case cases[] = {
        {CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), u"B500", 3},  // case-insensitive
        {CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), u"B4", CB_ERR},
        {CB_FINDSTRING, static_cast<WPARAM>(-1), u"b4", 2},  // prefix
        {CB_FINDSTRING, 0, u"a", 1},                        // starts after the given item
        {CB_FINDSTRING, 1, u"a", 0},                        // and wraps around
        {CB_FINDSTRING, static_cast<WPARAM>(-1), u"x", CB_ERR},
    };
    for (const Case& k : cases)
        EXPECT_EQ(SendMessageW(c, k.message, k.start, T(k.text)), k.found) << "message " << k.message;
    EXPECT_EQ(SendMessageW(c, CB_GETLBTEXT, 9, 0), CB_ERR);
    EXPECT_EQ(SendMessageW(c, CB_SETCURSEL, 2, 0), 2);
    char16_t buf[16];
    GetWindowTextW(c, buf, 16);
    EXPECT_EQ(std::u16string(buf), u"B420");
    EXPECT_TRUE(g_notes.empty());  // a program's selection does not notify
    EXPECT_EQ(SendMessageW(c, CB_INSERTSTRING, 0, T(u"0")), 0);
    EXPECT_EQ(SendMessageW(c, CB_GETCURSEL, 0, 0), 3);  // the selection follows its item
}

TEST_F(ControlTest, DropDownComboTypingNotifiesEditChange) {
    HWND c = make(WC_COMBOBOX, CBS_DROPDOWN, 11);
    HWND edit = GetDlgItem(c, kComboEditId);
    ASSERT_NE(edit, nullptr);
    SendMessageW(edit, WM_CHAR, u'7', 0);
    ASSERT_FALSE(g_notes.empty());
    EXPECT_EQ(g_notes.back().id, 11);
    EXPECT_EQ(g_notes.back().code, static_cast<UINT>(CBN_EDITCHANGE));
    g_notes.clear();
    SetWindowTextW(c, u"12");  // the program's text: no notification
    EXPECT_TRUE(g_notes.empty());
    EXPECT_EQ(GetWindowTextLengthW(c), 2);
}

TEST_F(ControlTest, ReportListKeepsSelectionInListOrderAndHitTests) {
    HWND l = make(WC_LISTVIEW, LVS_REPORT, 12);
    LVCOLUMNW col{LVCF_TEXT | LVCF_WIDTH, 0, 50, const_cast<char16_t*>(u"A"), 0, 0, 0, 0};
    SendMessageW(l, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&col));
    col.cx = 70;
    SendMessageW(l, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&col));
    for (int i = 0; i < 5; ++i) {
        LVITEMW it{LVIF_TEXT, i, 0, 0, 0, const_cast<char16_t*>(u"x"), 0, 0, 0, 0};
        SendMessageW(l, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&it));
    }
    for (int i : {3, 1, 4}) {
        LVITEMW st{};
        st.state = st.stateMask = LVIS_SELECTED;
        SendMessageW(l, LVM_SETITEMSTATE, i, reinterpret_cast<LPARAM>(&st));
    }
    std::vector<LRESULT> order;
    for (LRESULT i = -1; (i = SendMessageW(l, LVM_GETNEXTITEM, i, LVNI_SELECTED)) >= 0;) order.push_back(i);
    EXPECT_EQ(order, (std::vector<LRESULT>{1, 3, 4}));
    EXPECT_EQ(SendMessageW(l, LVM_GETSELECTEDCOUNT, 0, 0), 3);
    size_t changed = 0;
    for (auto& n : g_notes) changed += n.code == LVN_ITEMCHANGED;
    EXPECT_EQ(changed, 3u);

    LVHITTESTINFO hit{{60, kListHeaderHeight + 2 * kListRowHeight + 3}, 0, -1, 0, 0};
    EXPECT_EQ(SendMessageW(l, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 2);
    EXPECT_EQ(hit.iSubItem, 1);
    hit.pt = {200, kListHeaderHeight + 1};  // right of the last column
    EXPECT_EQ(SendMessageW(l, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), -1);

    // A plain click selects one row alone.
    g_notes.clear();
    SendMessageW(l, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, kListHeaderHeight + kListRowHeight * 2 + 1));
    order.clear();
    for (LRESULT i = -1; (i = SendMessageW(l, LVM_GETNEXTITEM, i, LVNI_SELECTED)) >= 0;) order.push_back(i);
    EXPECT_EQ(order, (std::vector<LRESULT>{2}));
    ASSERT_FALSE(g_notes.empty());
    EXPECT_EQ(g_notes.back().code, static_cast<UINT>(NM_CLICK));

    // A right press on a chosen row keeps the selection and moves the focus there; on another row it
    // selects that row alone.
    for (int i : {0, 4}) {
        LVITEMW st{};
        st.state = st.stateMask = LVIS_SELECTED;
        SendMessageW(l, LVM_SETITEMSTATE, i, reinterpret_cast<LPARAM>(&st));
    }
    auto selection = [&] {
        std::vector<LRESULT> rows;
        for (LRESULT i = -1; (i = SendMessageW(l, LVM_GETNEXTITEM, i, LVNI_SELECTED)) >= 0;) rows.push_back(i);
        return rows;
    };
    SendMessageW(l, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, kListHeaderHeight + kListRowHeight * 4 + 1));
    EXPECT_EQ(selection(), (std::vector<LRESULT>{0, 2, 4}));
    EXPECT_EQ(SendMessageW(l, LVM_GETNEXTITEM, -1, LVNI_FOCUSED), 4);
    SendMessageW(l, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, kListHeaderHeight + kListRowHeight * 1 + 1));
    EXPECT_EQ(selection(), (std::vector<LRESULT>{1}));
}

// A list finds an item by its data, from the first item or after the one given; a way of looking it does
// not know finds nothing.
TEST_F(ControlTest, ReportListFindsAnItemByItsData) {
    HWND l = make(WC_LISTVIEW, LVS_REPORT, 12);
    for (LPARAM data : {7, 9, 7, 0}) {
        LVITEMW it{LVIF_TEXT | LVIF_PARAM, 100, 0, 0, 0, const_cast<char16_t*>(u"x"), 0, 0, data, 0};
        SendMessageW(l, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&it));
    }
    auto find = [&](LPARAM data, WPARAM after, UINT flags = LVFI_PARAM) {
        LVFINDINFOW info{};
        info.flags = flags;
        info.lParam = data;
        return SendMessageW(l, LVM_FINDITEMW, after, reinterpret_cast<LPARAM>(&info));
    };
    struct Case {
        LPARAM data;
        WPARAM after;
        LRESULT row;
    };
    for (const Case& c : {Case{7, WPARAM(-1), 0}, Case{7, 0, 2}, Case{7, 2, -1}, Case{9, WPARAM(-1), 1}, Case{0, WPARAM(-1), 3},
                          Case{5, WPARAM(-1), -1}, Case{9, 3, -1}, Case{9, 40, -1}})
        EXPECT_EQ(find(c.data, c.after), c.row) << c.data << " after " << static_cast<LONG>(c.after);
    EXPECT_EQ(find(9, WPARAM(-1), 0x0002), -1);
    EXPECT_EQ(SendMessageW(l, LVM_FINDITEMW, WPARAM(-1), 0), -1);
}

// A small image list puts its images before the first column's label: the label, the hit test and the
// painting leave the image's width to it; the image of each row is the one the owner gave it.
TEST_F(ControlTest, ReportListSmallImagesStandBeforeTheLabel) {
    HWND l = twoByTwoList(13, true);
    auto label = [&](UINT code) {
        RECT r{static_cast<LONG>(code), 0, 0, 0};
        SendMessageW(l, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
        return std::vector<LONG>{r.left, r.right};
    };
    EXPECT_EQ(label(LVIR_LABEL), (std::vector<LONG>{0, 50}));
    HIMAGELIST images = ImageList_Create(12, 12, ILC_COLOR16, 2, 2);
    EXPECT_EQ(SendMessageW(l, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images)), 0);
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageW(l, LVM_GETIMAGELIST, LVSIL_SMALL, 0)), images);
    EXPECT_EQ(SendMessageW(l, LVM_GETIMAGELIST, LVSIL_STATE, 0), 0);
    EXPECT_EQ(label(LVIR_LABEL), (std::vector<LONG>{12, 50}));
    EXPECT_EQ(label(LVIR_ICON), (std::vector<LONG>{0, 12}));
    LVHITTESTINFO hit{{5, kListHeaderHeight + kListRowHeight + 3}, 0, -1, 0, 0};
    EXPECT_EQ(SendMessageW(l, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1);
    EXPECT_EQ(hit.flags, LVHT_ONITEMICON);
    hit.pt.x = 20;
    EXPECT_EQ(SendMessageW(l, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1);
    EXPECT_EQ(hit.flags, LVHT_ONITEMLABEL);
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageW(l, LVM_SETIMAGELIST, LVSIL_SMALL, 0)), images);
    ImageList_Destroy(images);
}

// Each beep keeps the sound it asked for.
TEST_F(ControlTest, BeepsKeepTheirSound) {
    const size_t before = ui::beepTypes().size();
    MessageBeep(0x40);
    MessageBeep(0xFFFFFFFF);
    const std::vector<UINT> types = ui::beepTypes();
    ASSERT_EQ(types.size(), before + 2);
    EXPECT_EQ(types[before], 0x40u);
    EXPECT_EQ(types[before + 1], 0xFFFFFFFFu);
}

TEST_F(ControlTest, AutoRadioButtonsUncheckTheirGroupOnly) {
    HWND a = make(WC_BUTTON, BS_AUTORADIOBUTTON | WS_GROUP, 20);
    HWND b = make(WC_BUTTON, BS_AUTORADIOBUTTON, 21);
    HWND c = make(WC_BUTTON, BS_AUTORADIOBUTTON | WS_GROUP, 22);  // the next group
    SendMessageW(a, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(c, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(b, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageW(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageW(b, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(c, BM_GETCHECK, 0, 0), BST_CHECKED);
    ASSERT_EQ(g_notes.size(), 1u);
    EXPECT_EQ(g_notes[0].id, 21);
    EXPECT_EQ(g_notes[0].code, static_cast<UINT>(BN_CLICKED));
    EnableWindow(b, FALSE);
    g_notes.clear();
    SendMessageW(b, BM_CLICK, 0, 0);  // a disabled button does not click
    EXPECT_TRUE(g_notes.empty());
}

TEST_F(ControlTest, TabDisplayAreaAndSpinBuddy) {
    HWND t = make(WC_TABCONTROL, 0, 30, 200, 100);
    TCITEMW it{TCIF_TEXT, 0, 0, const_cast<char16_t*>(u"One"), 0, -1, 0};
    EXPECT_EQ(SendMessageW(t, TCM_GETCURSEL, 0, 0), -1);
    SendMessageW(t, TCM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&it));
    EXPECT_EQ(SendMessageW(t, TCM_GETCURSEL, 0, 0), 0);  // the first tab is selected
    RECT r{0, 0, 200, 100};
    SendMessageW(t, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
    RECT back = r;
    SendMessageW(t, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&back));
    EXPECT_GT(r.top, 0);
    EXPECT_LT(r.right, 200);
    EXPECT_EQ(back.left, 0);
    EXPECT_EQ(back.bottom, 100);

    HWND edit = make(WC_EDIT, 0, 31);
    HWND spin = make(UPDOWN_CLASS, UDS_SETBUDDYINT | UDS_AUTOBUDDY, 32);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(spin, UDM_GETBUDDY, 0, 0)), edit);
    SendMessageW(spin, UDM_SETRANGE32, 0, 10);
    SendMessageW(spin, UDM_SETPOS32, 0, 12);  // held in the range
    char16_t buf[8];
    GetWindowTextW(edit, buf, 8);
    EXPECT_EQ(std::u16string(buf), u"10");
    SetWindowTextW(edit, u"4");
    EXPECT_EQ(SendMessageW(spin, UDM_GETPOS32, 0, 0), 4);  // read back from the buddy
}

TEST_F(ControlTest, EditFiltersAndLimits) {
    HWND e = make(WC_EDIT, ES_NUMBER, 40);
    SendMessageW(e, EM_LIMITTEXT, 3, 0);
    size_t beeps = ui::beepCount();
    for (char16_t ch : std::u16string(u"1a2345")) SendMessageW(e, WM_CHAR, ch, 0);
    char16_t buf[8];
    GetWindowTextW(e, buf, 8);
    EXPECT_EQ(std::u16string(buf), u"123");
    EXPECT_EQ(ui::beepCount() - beeps, 3u);  // the letter and the two over the limit
    SendMessageW(e, EM_SETSEL, 1, 2);
    SendMessageW(e, WM_CHAR, VK_BACK, 0);
    GetWindowTextW(e, buf, 8);
    EXPECT_EQ(std::u16string(buf), u"13");
}

// An owner-drawn report list takes its row height from the parent, at creation and when its position
// changes (its showing is such a change); an answer of 0 keeps the height, and a list drawn by itself asks
// nothing.
TEST_F(ControlTest, OwnerDrawnReportListMeasuresItsRowsThroughTheParent) {
    auto rowRect = [](HWND list, int row) {
        RECT r{LVIR_BOUNDS, 0, 0, 0};
        SendMessageW(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&r));
        return r;
    };
    auto fill = [](HWND list) {
        LVCOLUMNW col{};
        col.mask = LVCF_WIDTH;
        col.cx = 100;
        SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&col));
        for (int i = 0; i < 3; ++i) {
            LVITEMW item{LVIF_TEXT, i, 0, 0, 0, const_cast<LPWSTR>(u"x"), 0, 0, 0, 0};
            SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        }
    };
    g_measured.clear();
    g_rowHeight = 0;
    HWND plain = make(WC_LISTVIEW, LVS_REPORT, 30);
    fill(plain);
    EXPECT_TRUE(g_measured.empty());
    RECT plainRow = rowRect(plain, 1);
    LONG standard = plainRow.bottom - plainRow.top;

    g_rowHeight = 0;
    HWND kept = make(WC_LISTVIEW, LVS_REPORT | LVS_OWNERDRAWFIXED, 31);
    fill(kept);
    ASSERT_EQ(g_measured.size(), 2u);  // made, then shown
    EXPECT_EQ(g_measured[0].CtlType, static_cast<UINT>(ODT_LISTVIEW));
    EXPECT_EQ(g_measured[0].CtlID, 31u);
    EXPECT_EQ(g_measured[0].itemHeight, static_cast<UINT>(standard));
    EXPECT_EQ(rowRect(kept, 1).top, plainRow.top);

    g_rowHeight = 24;
    HWND tall = make(WC_LISTVIEW, LVS_REPORT | LVS_OWNERDRAWFIXED, 32);
    fill(tall);
    RECT r = rowRect(tall, 2);
    EXPECT_EQ(r.top, plainRow.top - standard + 2 * 24);
    EXPECT_EQ(r.bottom - r.top, 24);
    LVHITTESTINFO hit{{5, r.top + 20}, 0, -1, 0, 0};
    EXPECT_EQ(SendMessageW(tall, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 2);

    g_rowHeight = 30;
    SendMessageW(tall, WM_WINDOWPOSCHANGED, 0, 0);
    r = rowRect(tall, 1);
    EXPECT_EQ(r.bottom - r.top, 30);
    EXPECT_EQ(g_measured.size(), 5u);
    g_rowHeight = 0;
}

// Custom draw asks before the paint, then per item and per sub-item.
TEST_F(ControlTest, ReportListAsksForCustomDrawPerItemAndSubItem) {
    HWND l = twoByTwoList(33, false);
    g_drawStages.clear();
    SendMessageW(l, WM_PAINT, 0, 0);
    const DWORD item = CDDS_ITEMPREPAINT, sub = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
    EXPECT_EQ(g_drawStages, (std::vector<DrawStage>{{CDDS_PREPAINT, -1, 0}, {item, 0, 0}, {sub, 0, 0}, {sub, 0, 1},
                                                    {item, 1, 0}, {sub, 1, 0}, {sub, 1, 1}}));
}

// Arrow keys move a list's selection; a list that wants the keys asks first, and its parent may handle the
// key (-2), leave it to the list (-1) or name the item to go to.
TEST_F(ControlTest, ListBoxKeysAreAskedAboutAndMoveTheSelection) {
    struct Case {
        const char* what;
        DWORD style;
        LRESULT answer;
        WPARAM key;
        int selected;  // from item 1
        size_t asked;
    } cases[] = {
        {"down moves on", 0, -1, VK_DOWN, 2, 0},
        {"up moves back", 0, -1, VK_UP, 0, 0},
        {"asked, then the list's own move", LBS_WANTKEYBOARDINPUT, -1, VK_DOWN, 2, 1},
        {"handled by the parent", LBS_WANTKEYBOARDINPUT, -2, VK_DOWN, 1, 1},
        {"the parent names the item", LBS_WANTKEYBOARDINPUT, 0, VK_END, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND l = make(WC_LISTBOX, LBS_NOTIFY | c.style, 40);
        for (const char16_t* t : {u"a", u"b", u"c"}) SendMessageW(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
        SendMessageW(l, LB_SETCURSEL, 1, 0);
        g_keyAnswer = c.answer;
        g_keysAsked.clear();
        g_notes.clear();
        SendMessageW(l, WM_KEYDOWN, c.key, 0);
        EXPECT_EQ(SendMessageW(l, LB_GETCURSEL, 0, 0), c.selected);
        ASSERT_EQ(g_keysAsked.size(), c.asked);
        if (c.asked) {
            EXPECT_EQ(g_keysAsked[0], MAKEWPARAM(c.key, 1));
        }
        const bool moved = c.selected != 1;
        EXPECT_EQ(g_notes.size(), moved ? 1u : 0u);
        DestroyWindow(l);
    }
    g_keyAnswer = -1;
}

// Rows, hits and owner drawing follow the item height a list is given.
TEST_F(ControlTest, ListBoxItemHeightSetsItsRows) {
    HWND l = make(WC_LISTBOX, LBS_NOTIFY, 41);
    for (const char16_t* t : {u"a", u"b", u"c"}) SendMessageW(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    EXPECT_EQ(SendMessageW(l, LB_GETITEMHEIGHT, 0, 0), 16);
    EXPECT_EQ(SendMessageW(l, LB_SETITEMHEIGHT, 0, 25), 0);
    EXPECT_EQ(SendMessageW(l, LB_SETITEMHEIGHT, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessageW(l, LB_GETITEMHEIGHT, 0, 0), 25);
    SendMessageW(l, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 30));  // the second row of 25
    EXPECT_EQ(SendMessageW(l, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(LOWORD(SendMessageW(l, 0x01A9, 0, MAKELPARAM(5, 55))), 2);
}

// A scroll bar's parent that answers a brush paints the track: the bar then draws no thumb.
TEST_F(ControlTest, ScrollBarTrackIsTheParentsWhenItGivesABrush) {
    HWND bar = make(u"ScrollBar", SBS_VERT, 42, 16, 120);
    SetScrollRange(bar, SB_CTL, 0, 4, FALSE);
    const auto fills = [bar] {
        std::vector<RECT> out;
        for (const ui::DrawOp& op : ui::paint(bar))
            if (op.kind == ui::DrawOp::Fill) out.push_back(op.rect);
        return out;
    };
    g_trackBrush = nullptr;
    const size_t plain = fills().size();  // the background, two arrows and the thumb
    g_trackBrush = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    EXPECT_EQ(fills().size(), plain - 1);
    HBRUSH grey = CreateSolidBrush(RGB(1, 2, 3));
    g_trackBrush = grey;
    const std::vector<RECT> withTrack = fills();
    ASSERT_EQ(withTrack.size(), plain);
    EXPECT_EQ(withTrack.back().top, 16);
    EXPECT_EQ(withTrack.back().bottom, 104);
    g_trackBrush = nullptr;
    DeleteObject(grey);
}

// A tree asks before its paint and, as the answer asks, before each item shown, with the item, its level and
// its data.
TEST_F(ControlTest, TreeAsksForCustomDrawPerItemShown) {
    HWND t = make(WC_TREEVIEW, TVS_HASBUTTONS | TVS_LINESATROOT, 34);
    TVINSERTSTRUCTW insert{};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<char16_t*>(u"root");
    auto root = reinterpret_cast<HTREEITEM>(SendMessageW(t, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    insert.hParent = root;
    insert.item.pszText = const_cast<char16_t*>(u"child");
    auto child = reinterpret_cast<HTREEITEM>(SendMessageW(t, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    const auto handle = [](HTREEITEM item) { return static_cast<int>(reinterpret_cast<DWORD_PTR>(item)); };
    for (bool open : {false, true}) {
        SCOPED_TRACE(open);
        if (open) SendMessageW(t, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
        g_drawStages.clear();
        SendMessageW(t, WM_PAINT, 0, 0);
        std::vector<DrawStage> expected{{CDDS_PREPAINT, 0, 0}, {CDDS_ITEMPREPAINT, handle(root), 0}};
        if (open) expected.push_back({CDDS_ITEMPREPAINT, handle(child), 1});
        EXPECT_EQ(g_drawStages, expected);
    }
}

// The header of a report list: made at the first request, one window, over the list's top, counting its
// columns, gone with the list; other lists have none.
TEST_F(ControlTest, AReportListGivesItsHeaderWindow) {
    HWND list = twoByTwoList(5, false);
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0)), header);
    EXPECT_EQ(GetParent(header), list);
    EXPECT_EQ(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), 2);
    RECT inList{}, client{};
    GetWindowRect(header, &inList);
    MapWindowPoints(nullptr, list, reinterpret_cast<POINT*>(&inList), 2);
    GetClientRect(list, &client);
    EXPECT_EQ(inList.top, 0);
    EXPECT_EQ(inList.bottom, kListHeaderHeight);
    EXPECT_EQ(inList.right - inList.left, client.right);
    DestroyWindow(list);
    EXPECT_FALSE(IsWindow(header));

    for (DWORD style : {DWORD(LVS_REPORT | LVS_NOCOLUMNHEADER), DWORD(LVS_LIST)})
        EXPECT_EQ(SendMessageW(make(WC_LISTVIEW, style, 6), LVM_GETHEADER, 0, 0), 0) << style;
}

TEST_F(ControlTest, WindowsKeepTheIconsTheyAreGiven) {
    constexpr UINT kGetIcon = 0x007F;
    const auto small = reinterpret_cast<HICON>(uintptr_t{102}), big = reinterpret_cast<HICON>(uintptr_t{103});
    EXPECT_EQ(SendMessageW(parent, WM_SETICON, FALSE, reinterpret_cast<LPARAM>(small)), 0);
    EXPECT_EQ(SendMessageW(parent, WM_SETICON, TRUE, reinterpret_cast<LPARAM>(big)), 0);
    EXPECT_EQ(SendMessageW(parent, kGetIcon, FALSE, 0), reinterpret_cast<LRESULT>(small));
    EXPECT_EQ(SendMessageW(parent, kGetIcon, TRUE, 0), reinterpret_cast<LRESULT>(big));
    // Setting one again answers the one it replaces.
    EXPECT_EQ(SendMessageW(parent, WM_SETICON, FALSE, 0), reinterpret_cast<LRESULT>(small));
}

// An owner-drawn drop-down list has its owner draw the chosen item in its field, beside the button, with
// the item's data; with nothing chosen the owner is asked for no item, and a disabled box says so.
TEST_F(ControlTest, OwnerDrawnComboAsksItsOwnerToDrawTheChosenItemInItsField) {
    HWND c = make(WC_COMBOBOX, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, 31, 150, 120);
    for (const auto& [text, colour] : {std::pair{u"Red", 0x0000FFu}, std::pair{u"Teal", 0x808000u}}) {
        const LRESULT i = SendMessageW(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        SendMessageW(c, CB_SETITEMDATA, i, colour);
    }
    g_drawnItems.clear();
    ui::paint(c);
    ASSERT_EQ(g_drawnItems.size(), 1u);
    EXPECT_EQ(g_drawnItems[0].itemID, static_cast<UINT>(-1)) << "nothing chosen";
    SendMessageW(c, CB_SETCURSEL, 1, 0);
    g_drawnItems.clear();
    const std::vector<ui::DrawOp> ops = ui::paint(c);
    ASSERT_EQ(g_drawnItems.size(), 1u);
    const DRAWITEMSTRUCT& d = g_drawnItems[0];
    EXPECT_EQ(d.CtlType, static_cast<UINT>(ODT_COMBOBOX));
    EXPECT_EQ(d.CtlID, 31u);
    EXPECT_EQ(d.itemID, 1u);
    EXPECT_EQ(d.itemData, 0x808000u);
    EXPECT_EQ(d.itemAction, static_cast<UINT>(ODA_DRAWENTIRE));
    EXPECT_TRUE(d.itemState & 0x1000) << "drawn in the field";
    EXPECT_FALSE(d.itemState & ODS_DISABLED);
    EXPECT_EQ(d.hwndItem, c);
    EXPECT_LT(d.rcItem.right, 150 - 16) << "left of the button";
    bool filled = false;
    for (const ui::DrawOp& op : ops) filled |= op.kind == ui::DrawOp::Fill && op.brushColor == 0x808000u;
    EXPECT_TRUE(filled) << "what the owner drew is in the picture";
    EnableWindow(c, FALSE);
    g_drawnItems.clear();
    ui::paint(c);
    ASSERT_EQ(g_drawnItems.size(), 1u);
    EXPECT_TRUE(g_drawnItems[0].itemState & ODS_DISABLED);
}

}  // namespace

// The rich edit class exists once its library is loaded; it and multi-line edits scroll by lines and
// pages, downwards no further than the last full page, answering the lines moved with TRUE in the high
// word, and paint from their first visible line. New text starts at the top again.
TEST_F(ControlTest, RichEditScrollsByPagesAndPaintsFromItsFirstVisibleLine) {
    ui::setRichEditAvailable(false);
    EXPECT_FALSE(AfxInitRichEdit());
    ui::setRichEditAvailable(true);
    ASSERT_TRUE(AfxInitRichEdit());
    HWND single = make(WC_EDIT, 0, 40);
    EXPECT_EQ(SendMessageW(single, EM_SCROLL, SB_PAGEDOWN, 0), FALSE);

    HWND log = make(RICHEDIT_CLASS10A, ES_MULTILINE | ES_READONLY | WS_VSCROLL, 41, 200, 60);
    ASSERT_NE(log, nullptr);
    std::u16string text;
    for (int i = 0; i < 12; ++i) text += u"line " + std::u16string(1, char16_t(u'a' + i)) + u"\n";
    SetWindowTextW(log, text.c_str());
    EXPECT_EQ(SendMessageW(log, EM_GETLINECOUNT, 0, 0), 13);
    const LRESULT first = SendMessageW(log, EM_SCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(HIWORD(first), TRUE);
    const int page = LOWORD(first);
    ASSERT_GT(page, 0);
    ASSERT_LT(page, 13);
    int total = page;
    for (LRESULT r; (r = SendMessageW(log, EM_SCROLL, SB_PAGEDOWN, 0)), HIWORD(r) && LOWORD(r);) total += LOWORD(r);
    EXPECT_EQ(total, 13 - page);  // the last page holds `page` lines
    EXPECT_EQ(SendMessageW(log, EM_GETFIRSTVISIBLELINE, 0, 0), total);
    EXPECT_EQ(static_cast<SHORT>(LOWORD(SendMessageW(log, EM_SCROLL, SB_LINEUP, 0))), -1);

    std::vector<ui::DrawOp> ops = ui::paint(log);
    auto firstText = std::find_if(ops.begin(), ops.end(), [](const ui::DrawOp& o) { return !o.text.empty(); });
    ASSERT_NE(firstText, ops.end());
    EXPECT_EQ(firstText->text.substr(0, 6), u"line " + std::u16string(1, char16_t(u'a' + total - 1)));

    SetWindowTextW(log, u"fresh\nlines");
    EXPECT_EQ(SendMessageW(log, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    EXPECT_EQ(SendMessageW(log, EM_SCROLL, SB_PAGEDOWN, 0), MAKELONG(0, TRUE));
}

// With TCS_BOTTOM the strip of tabs lies along the lower edge: the tabs' rectangles, the clicks that
// choose them and the display area follow it.
TEST_F(ControlTest, BottomTabsLieAlongTheLowerEdge) {
    HWND t = make(WC_TABCONTROL, TCS_BOTTOM, 42, 240, 100);
    for (int i = 0; i < 2; ++i) {
        TCITEMW it{TCIF_TEXT, 0, 0, const_cast<char16_t*>(i ? u"Two" : u"One"), 0, -1, 0};
        SendMessageW(t, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&it));
    }
    RECT tab{};
    ASSERT_TRUE(SendMessageW(t, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&tab)));
    EXPECT_EQ(tab.bottom, 100);
    EXPECT_EQ(tab.top, 100 - kTabStripHeight);
    SendMessageW(t, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(tab.left + 5, 5));  // the top edge: no tab there
    EXPECT_EQ(SendMessageW(t, TCM_GETCURSEL, 0, 0), 0);
    SendMessageW(t, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(tab.left + 5, tab.top + 5));
    EXPECT_EQ(SendMessageW(t, TCM_GETCURSEL, 0, 0), 1);
    ASSERT_FALSE(g_notes.empty());
    EXPECT_EQ(g_notes.back().code, static_cast<UINT>(TCN_SELCHANGE));

    RECT area{0, 0, 240, 100};
    SendMessageW(t, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    EXPECT_EQ(area.top, kTabMargin);
    EXPECT_EQ(area.bottom, 100 - kTabStripHeight);
    SendMessageW(t, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&area));
    EXPECT_EQ(area.top, 0);
    EXPECT_EQ(area.bottom, 100);
}

// One window at a time has its drawing locked; unlocking invalidates it so that it is drawn again, and a
// destroyed window frees the lock.
TEST_F(ControlTest, LockWindowUpdateLocksOneWindowAtATime) {
    HWND a = make(WC_LISTBOX, 0, 43), b = make(WC_LISTBOX, 0, 44);
    EXPECT_FALSE(LockWindowUpdate(nullptr));
    ASSERT_TRUE(LockWindowUpdate(a));
    EXPECT_EQ(ui::updateLockedWindow(), a);
    EXPECT_FALSE(LockWindowUpdate(b));
    const size_t before = ui::invalidationCount(a);
    EXPECT_TRUE(LockWindowUpdate(nullptr));
    EXPECT_EQ(ui::updateLockedWindow(), nullptr);
    EXPECT_GT(ui::invalidationCount(a), before);
    ASSERT_TRUE(LockWindowUpdate(b));
    DestroyWindow(b);
    EXPECT_TRUE(LockWindowUpdate(a));
    EXPECT_TRUE(LockWindowUpdate(nullptr));
}

namespace {
// Orders rows by their item data; ascending with a sort parameter of 1, descending with -1.
int byData(LPARAM a, LPARAM b, LPARAM direction) { return a == b ? 0 : (a < b ? -1 : 1) * int(direction); }
}  // namespace

TEST_F(ControlTest, ReportListSortsByItemDataAndEditsTheFocusedLabelOnF2) {
    HWND l = make(WC_LISTVIEW, LVS_REPORT | LVS_EDITLABELS, 14);
    LVCOLUMNW col{LVCF_TEXT | LVCF_WIDTH, 0, 50, const_cast<char16_t*>(u"A"), 0, 0, 0, 0};
    SendMessageW(l, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&col));
    const std::u16string names[] = {u"c", u"a", u"b", u"a2"};
    const LPARAM data[] = {3, 1, 2, 1};  // two rows of equal data keep their order
    for (int i = 0; i < 4; ++i) {
        LVITEMW it{LVIF_TEXT | LVIF_PARAM, i, 0, 0, 0, const_cast<char16_t*>(names[i].c_str()), 0, 0, data[i], 0};
        SendMessageW(l, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&it));
    }
    auto texts = [&] {
        std::vector<std::u16string> out;
        for (int i = 0; i < 4; ++i) {
            char16_t buf[16] = {};
            LVITEMW it{};
            it.iSubItem = 0;
            it.pszText = buf;
            it.cchTextMax = 16;
            SendMessageW(l, LVM_GETITEMTEXTW, i, reinterpret_cast<LPARAM>(&it));
            out.push_back(buf);
        }
        return out;
    };
    EXPECT_TRUE(ui::sortListItems(l, byData, 1));
    EXPECT_EQ(texts(), (std::vector<std::u16string>{u"a", u"a2", u"b", u"c"}));
    EXPECT_TRUE(ui::sortListItems(l, byData, -1));
    EXPECT_EQ(texts(), (std::vector<std::u16string>{u"c", u"b", u"a", u"a2"}));
    EXPECT_FALSE(SendMessageW(l, LVM_SORTITEMS, 0, 0));

    // F2 edits the focused row's label; without a focused row nothing starts.
    SendMessageW(l, WM_KEYDOWN, VK_F2, 0);
    EXPECT_EQ(SendMessageW(l, LVM_GETEDITCONTROL, 0, 0), 0);
    LVITEMW focus{};
    focus.state = focus.stateMask = LVIS_FOCUSED;
    SendMessageW(l, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&focus));
    g_notes.clear();
    SendMessageW(l, WM_KEYDOWN, VK_F2, 0);
    EXPECT_NE(SendMessageW(l, LVM_GETEDITCONTROL, 0, 0), 0);
    EXPECT_TRUE(std::any_of(g_notes.begin(), g_notes.end(),
                            [](const Note& n) { return n.code == static_cast<UINT>(LVN_BEGINLABELEDITW); }));
}

namespace {
LRESULT tipParentProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lp)->code == TTN_NEEDTEXTW) {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lp);
        const std::u16string text = info->hdr.idFrom == 41 ? u"first" : u"second";
        std::copy(text.begin(), text.end(), info->szText);
        return 0;
    }
    if (msg == WM_GETMINMAXINFO) {
        reinterpret_cast<MINMAXINFO*>(lp)->ptMinTrackSize = POINT{300, 200};
        return 0;
    }
    return DefWindowProcW(h, msg, wp, lp);
}
}  // namespace

TEST_F(ControlTest, ToolbarTipsAndTheSmallestTrackingSize) {
    static bool registered = [] {
        WNDCLASSEXW wc{sizeof(WNDCLASSEXW), 0, tipParentProc, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr,
                       u"TipParent", nullptr};
        return RegisterClassExW(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    HWND frame = CreateWindowExW(0, u"TipParent", u"", WS_POPUP | WS_VISIBLE | WS_THICKFRAME, 0, 0, 500, 400, nullptr,
                                 nullptr, nullptr, nullptr);
    HWND bar = CreateWindowExW(0, TOOLBARCLASSNAME, u"", WS_CHILD | WS_VISIBLE | TBSTYLE_TOOLTIPS, 0, 0, 200, 28, frame,
                               nullptr, nullptr, nullptr);
    TBBUTTON buttons[3]{};
    buttons[0] = TBBUTTON{0, 41, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0};
    buttons[1] = TBBUTTON{1, 42, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0};
    buttons[2] = TBBUTTON{2, 43, 0, TBSTYLE_BUTTON, {}, 0, 0};  // disabled: no tip
    SendMessageW(bar, TB_ADDBUTTONSW, 3, reinterpret_cast<LPARAM>(buttons));
    const struct {
        int x;
        std::u16string tip;
    } moves[] = {{5, u"first"}, {30, u"second"}, {55, u""}, {150, u""}, {5, u"first"}};
    for (const auto& m : moves) {
        SendMessageW(bar, WM_MOUSEMOVE, 0, MAKELPARAM(m.x, 5));
        EXPECT_EQ(ui::toolbarTip(bar), m.tip) << m.x;
    }
    // A resizable window is not made smaller than it answers; a larger size is taken as it is.
    SetWindowPos(frame, nullptr, 0, 0, 100, 50, SWP_NOMOVE | SWP_NOZORDER);
    RECT r{};
    GetWindowRect(frame, &r);
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(r.bottom - r.top, 200);
    SetWindowPos(frame, nullptr, 0, 0, 640, 480, SWP_NOMOVE | SWP_NOZORDER);
    GetWindowRect(frame, &r);
    EXPECT_EQ(r.right - r.left, 640);
    DestroyWindow(frame);
}

namespace {
// Shift, Ctrl and Alt as GetKeyState reports them: by messages taken from the queue.
void holdKeys(HWND w, std::initializer_list<std::pair<int, bool>> keys) {
    for (auto [key, down] : keys) PostMessageW(w, down ? WM_KEYDOWN : WM_KEYUP, static_cast<WPARAM>(key), 0);
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
}
}  // namespace

TEST_F(ControlTest, AcceleratorsSendTheirCommandsToTheWindowGiven) {
    HMODULE resources = LoadLibraryW(u"UiTestDlg.tzr");
    ASSERT_NE(resources, nullptr);
    HACCEL keys = LoadAcceleratorsW(reinterpret_cast<HINSTANCE>(resources), MAKEINTRESOURCEW(402));
    ASSERT_NE(keys, nullptr);  // Ctrl+K (virtual key) 77, the character 'k' 78
    EXPECT_EQ(LoadAcceleratorsW(reinterpret_cast<HINSTANCE>(resources), MAKEINTRESOURCEW(403)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    // Aimed at a tool bar, the command reaches the bar's parent, as its buttons' clicks do.
    HWND bar = make(TOOLBARCLASSNAME, 0, 60);
    const struct {
        UINT message;
        WPARAM key;
        bool control, shift;
        int command;  // 0: not translated
    } cases[] = {
        {WM_KEYDOWN, 'K', true, false, 77},  {WM_KEYDOWN, 'K', false, false, 0}, {WM_KEYDOWN, 'K', true, true, 0},
        {WM_KEYUP, 'K', true, false, 0},     {WM_CHAR, 'k', false, false, 78},   {WM_CHAR, 'k', true, false, 78},
        {WM_CHAR, 'K', false, false, 0},     {WM_SYSCHAR, 'k', false, false, 0}, {WM_KEYDOWN, 'L', true, false, 0},
    };
    for (const auto& c : cases) {
        holdKeys(parent, {{VK_CONTROL, c.control}, {VK_SHIFT, c.shift}});
        g_notes.clear();
        MSG m{bar, c.message, c.key, c.message == WM_SYSCHAR ? (1 << 29) : 0, 0, {}};
        EXPECT_EQ(TranslateAcceleratorW(bar, keys, &m), c.command ? 1 : 0) << c.message << " " << c.key;
        if (c.command) {
            ASSERT_EQ(g_notes.size(), 1u) << c.key;
            EXPECT_EQ(g_notes[0].message, static_cast<UINT>(WM_COMMAND));
            EXPECT_EQ(g_notes[0].id, c.command);
            EXPECT_EQ(g_notes[0].code, 1u);
        } else {
            EXPECT_TRUE(g_notes.empty()) << c.key;
        }
    }
    holdKeys(parent, {{VK_CONTROL, false}, {VK_SHIFT, false}});
    // A handle that is no table, or gone, translates nothing.
    const ACCEL made[] = {{FVIRTKEY | FALT, VK_F2, 5}};
    HACCEL own = CreateAcceleratorTableW(made, 1);
    ASSERT_NE(own, nullptr);
    MSG f2{bar, WM_SYSKEYDOWN, VK_F2, 1 << 29, 0, {}};
    g_notes.clear();
    EXPECT_EQ(TranslateAcceleratorW(bar, own, &f2), 1);
    EXPECT_TRUE(DestroyAcceleratorTable(own));
    EXPECT_FALSE(DestroyAcceleratorTable(own));
    EXPECT_EQ(TranslateAcceleratorW(bar, own, &f2), 0);
    EXPECT_EQ(TranslateAcceleratorW(bar, reinterpret_cast<HACCEL>(&f2), &f2), 0);
    EXPECT_EQ(TranslateAcceleratorW(bar, keys, nullptr), 0);
    EXPECT_EQ(CreateAcceleratorTableW(made, 0), nullptr);
    EXPECT_EQ(g_notes.size(), 1u);
    FreeLibrary(resources);
}
