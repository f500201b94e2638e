// The explorer's editable report list: cell hit test, column descriptors, the in-place edit box and combo
// box with their end of edit, selection and scrolling rules, and the highlight modes' pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "OrvaListCtrl.h"
#include "ui/listdrag.h"
#include "ui/script.h"

namespace {

constexpr UINT kListId = 1001;
constexpr UINT kEditorId = 2423;

// The dialog around the list: it sees what the list leaves to it.
struct Owner : CWnd {
    std::vector<UINT> notified;  // codes of WM_NOTIFY the list did not handle
    std::vector<UINT> chars;
    BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override {
        if (CWnd::OnNotify(wp, lp, result)) return TRUE;
        notified.push_back(reinterpret_cast<NMHDR*>(lp)->code);
        return FALSE;
    }
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override {
        if (message == WM_CHAR) chars.push_back(static_cast<UINT>(wp));
        return CWnd::WindowProc(message, wp, lp);
    }
};

// What the list writes back, as the end-of-edit record it got (after the base wrote the cell).
struct Reported {
    int row, col;
    bool nullText;
    std::u16string text;
};
struct TestList : COrvaListCtrl {
    std::vector<Reported> reports;
    std::function<void()> afterEnd;  // what the owner does on an end of edit (e.g. refills the list)
    int destroyedDescriptors = -1;  // descriptors still set when the window is destroyed (-1: not yet)
    void onEnd(NMHDR* header, LRESULT* result) {
        auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
        reports.push_back({info->item.iItem, info->item.iSubItem, info->item.pszText == nullptr,
                           info->item.pszText ? std::u16string(info->item.pszText) : std::u16string()});
        onEndLabelEdit(header, result);
        if (afterEnd) afterEnd();
    }
    void OnDestroy() {
        COrvaListCtrl::OnDestroy();
        destroyedDescriptors = 0;
        for (int c = 0; c < GetHeaderItemCount(); ++c) destroyedDescriptors += columnDescriptor(c) != nullptr;
    }
    int GetHeaderItemCount() const {
        CWnd* header = headerWindow();
        return header ? static_cast<int>(header->SendMessage(HDM_GETITEMCOUNT)) : -1;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TestList, COrvaListCtrl)
    ON_NOTIFY_REFLECT(LVN_ENDLABELEDITW, onEnd)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

// A combo box that edits in place: its handlers routed to the model, as the explorer's combo boxes do.
class TestCombo : public CComboBox, public CInPlaceCtrlModel {
    DECLARE_DYNCREATE(TestCombo)
public:
    TestCombo() : CInPlaceCtrlModel(this) {}
    BOOL PreTranslateMessage(MSG* msg) override { return preTranslateMessage(msg); }
    void notifyOwner(NMLVDISPINFOW* info) override {
        info->item.mask |= LVIF_PARAM;
        const int sel = GetCurSel();
        info->item.lParam = sel >= 0 ? static_cast<LPARAM>(GetItemData(sel)) : -1;
        CInPlaceCtrlModel::notifyOwner(info);
    }

protected:
    int OnCreate(LPCREATESTRUCT create) {
        const int r = CComboBox::OnCreate(create);
        onControlCreated();
        return r;
    }
    void OnKillFocus(CWnd* next) {
        endEdit();
        CComboBox::OnKillFocus(next);
    }
    void OnChar(UINT ch, UINT repeat, UINT flags) {
        if (ch != VK_ESCAPE && ch != VK_RETURN) return CComboBox::OnChar(ch, repeat, flags);
        if (ch == VK_ESCAPE) m_cancelled = 1;
        GetParent()->SetFocus();
    }
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(TestCombo, CComboBox)
BEGIN_MESSAGE_MAP(TestCombo, CComboBox)
    ON_WM_CREATE()
    ON_WM_KILLFOCUS()
    ON_WM_CHAR()
END_MESSAGE_MAP()

// A window class that is no combo box, offered as a combo column's class.
class NotACombo : public CWnd {
    DECLARE_DYNCREATE(NotACombo)
};
IMPLEMENT_DYNCREATE(NotACombo, CWnd)

struct Filler : COrvaListCtrl::ICtrlFiller {
    bool allow = true;
    std::vector<std::u16string> items{u"Continuous", u"Dashed", u"Hidden"};
    bool canEditCell(int, int, const CRuntimeClass*) override { return allow; }
    bool fillControl(int row, int col, CWnd* control) override {
        auto* combo = static_cast<TestCombo*>(control);
        for (size_t i = 0; i < items.size(); ++i) {
            const int at = combo->AddString(items[i].c_str());
            combo->SetItemData(at, static_cast<DWORD_PTR>(100 + i));
        }
        combo->SelectString(-1, combo->m_initialText);
        combo->m_row = row;
        combo->m_col = col;
        return true;
    }
};

// A list of three rows and three columns (name, value, kind) in a window of its own; column 1 edits in
// an edit box, column 2 in the combo box.
struct ListCtrl : ::testing::Test {
    Owner owner;
    TestList list;
    Filler filler;
    void SetUp() override { open(); }
    void open(int width = 400, DWORD extraStyle = 0) {
        ASSERT_TRUE(owner.CreateEx(0, WC_STATIC, u"", WS_POPUP | WS_VISIBLE, 0, 0, width + 20, 200, nullptr, nullptr));
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_SHOWSELALWAYS | extraStyle,
                                CRect(10, 10, 10 + width, 160), &owner, kListId));
        list.InsertColumn(0, u"Name", LVCFMT_LEFT, 100);
        list.InsertColumn(1, u"Value", LVCFMT_RIGHT, 80);
        list.InsertColumn(2, u"Linetype", LVCFMT_LEFT, 120);
        const char16_t* names[] = {u"0", u"Walls", u"Doors"};
        for (int row = 0; row < 3; ++row) {
            list.InsertItem(row, names[row]);
            list.SetItemText(row, 1, u"1.5");
            list.SetItemText(row, 2, u"Dashed");
        }
        ASSERT_TRUE(list.setHeaderInplaceEdit(1));
        ASSERT_TRUE(list.setHeaderInplaceCombobox(2, RUNTIME_CLASS(TestCombo), 5, 0, &filler));
        list.SetFocus();
    }
    void TearDown() override {
        if (list.m_hWnd) list.DestroyWindow();
        if (owner.m_hWnd) owner.DestroyWindow();
    }
    void run(const std::u16string& actions) {
        std::string error;
        ASSERT_TRUE(ui::script::runOnWindow(owner.m_hWnd, actions, &error)) << error;
    }
    CWnd* editor() const { return CWnd::FromHandle(::GetDlgItem(list.m_hWnd, kEditorId)); }
    CRect cell(int row, int col) {
        CRect r;
        list.GetSubItemRect(row, col, LVIR_LABEL, r);
        return r;
    }
    // A click at a point of the list, as the scripted user gives it.
    std::u16string clickAt(int x, int y) {
        return u"click " + std::u16string(u"1001 ") + toU16(x) + u" " + toU16(y);
    }
    static std::u16string toU16(int v) {
        std::u16string s;
        for (char c : std::to_string(v)) s += static_cast<char16_t>(c);
        return s;
    }
    std::vector<int> selected() const {
        std::vector<int> rows;
        for (int r = list.GetNextItem(-1, LVNI_SELECTED); r >= 0; r = list.GetNextItem(r, LVNI_SELECTED)) rows.push_back(r);
        return rows;
    }
};

}  // namespace

TEST_F(ListCtrl, CellsAreHitUpToBothEdgesAndNowhereElse) {
    const CRect first = cell(0, 0), value = cell(1, 1);
    struct Case {
        const char* what;
        POINT point;
        int row, col;
    } cases[] = {
        {"inside a cell", {value.left + 5, value.top + 3}, 1, 1},
        {"the pixel between two columns is the left one's", {first.left + 100, first.top + 2}, 0, 0},
        {"the first pixel of the next column", {first.left + 101, first.top + 2}, 0, 1},
        {"right of the last column", {first.left + 301, first.top + 2}, -1, 0},
        {"below the last row", {first.left + 5, cell(2, 0).bottom + 2}, -1, 0},
        {"on the header", {first.left + 5, 2}, -1, 0},
    };
    for (const Case& c : cases) {
        int col = 77;
        EXPECT_EQ(HitTestListCell(&list, c.point, &col), c.row) << c.what;
        if (c.row >= 0) EXPECT_EQ(col, c.col) << c.what;
    }
}

TEST_F(ListCtrl, DescriptorsAreCheckedKeptAndDeletedOnceWithTheWindow) {
    Filler other;
    EXPECT_FALSE(list.setHeaderInplaceEdit(3)) << "no such column";
    EXPECT_FALSE(list.setHeaderInplaceCombobox(-1, RUNTIME_CLASS(TestCombo), 5, 0, nullptr));
    // A second call changes the class and filler but keeps the rows and style of the first.
    ASSERT_TRUE(list.setHeaderInplaceCombobox(2, RUNTIME_CLASS(NotACombo), 9, 0x40, &other));
    auto* combo = dynamic_cast<COrvaListCtrl::HeaderInplaceComboboxData*>(list.columnDescriptor(2));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->controlClass, RUNTIME_CLASS(NotACombo));
    EXPECT_EQ(combo->filler, &other);
    EXPECT_EQ(combo->rows, 5);
    EXPECT_EQ(combo->style, 0u);
    EXPECT_EQ(list.columnDescriptor(0), nullptr);
    EXPECT_EQ(list.columnDescriptor(1)->kind, 1);

    // A list without a header takes none.
    COrvaListCtrl bare;
    ASSERT_TRUE(bare.Create(WS_CHILD | LVS_REPORT | LVS_NOCOLUMNHEADER, CRect(0, 0, 50, 50), &owner, 1002));
    bare.InsertColumn(0, u"x", LVCFMT_LEFT, 40);
    EXPECT_FALSE(bare.setHeaderInplaceEdit(0));
    bare.DestroyWindow();

    list.DestroyWindow();
    EXPECT_EQ(list.destroyedDescriptors, 0) << "every header item's pointer is null once the list is destroyed";
}

TEST_F(ListCtrl, AnEditBoxReportsByHowItEnds) {
    struct Case {
        const char* what;
        std::u16string actions;
        bool nullText;
        std::u16string reported, cell;
    } cases[] = {
        {"Enter takes the new text", u"type focus \"2.75\"; key focus enter", false, u"2.75", u"2.75"},
        {"Escape reports the text it opened with", u"type focus \"9\"; key focus esc", false, u"1.5", u"1.5"},
        {"an emptied box reports no text and the cell keeps its own", u"type focus \"\"; key focus enter", true, u"", u"1.5"},
        {"a click elsewhere ends it as Enter", u"type focus \"3\"; cell 1001 2 0", false, u"3", u"3"},
    };
    for (const Case& c : cases) {
        list.SetItemText(1, 1, u"1.5");
        list.reports.clear();
        run(u"cell 1001 1 1");
        CWnd* edit = editor();
        ASSERT_NE(edit, nullptr) << c.what;
        CString text;
        edit->GetWindowText(text);
        EXPECT_EQ(std::u16string(text), u"1.5") << c.what;
        EXPECT_EQ(CWnd::GetFocus(), edit) << c.what;
        EXPECT_TRUE(edit->GetStyle() & ES_RIGHT) << "the value column is right-aligned";
        run(c.actions);
        EXPECT_EQ(editor(), nullptr) << c.what << ": the box is gone once it has reported";
        ASSERT_EQ(list.reports.size(), 1u) << c.what;
        EXPECT_EQ(list.reports[0].row, 1);
        EXPECT_EQ(list.reports[0].col, 1);
        EXPECT_EQ(list.reports[0].nullText, c.nullText) << c.what;
        EXPECT_EQ(list.reports[0].text, c.reported) << c.what;
        EXPECT_EQ(std::u16string(list.GetItemText(1, 1)), c.cell) << c.what;
    }
    EXPECT_EQ(std::count(owner.notified.begin(), owner.notified.end(), static_cast<UINT>(LVN_ENDLABELEDITW)), 0)
        << "the list handled its own end of edit";
}

TEST_F(ListCtrl, ClicksOpenEditorsOnlyWhereAColumnHasOne) {
    // Column 0 has no editor: the list's own click selects the row.
    run(u"cell 1001 2 0");
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(selected(), std::vector<int>{2});
    // With exactly one row chosen, an editor's click moves the choice to its row.
    run(u"cell 1001 0 1");
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(selected(), std::vector<int>{0});
    EXPECT_TRUE(list.GetItemState(0, LVIS_FOCUSED) & LVIS_FOCUSED);
    run(u"key focus esc");
    // With two chosen, it adds its row to them.
    run(u"cell 1001 1 0 ctrl");
    ASSERT_EQ(selected(), (std::vector<int>{0, 1}));
    run(u"cell 1001 2 1");
    EXPECT_EQ(selected(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(list.GetItemState(2, LVIS_FOCUSED) & LVIS_FOCUSED);
    run(u"key focus esc");
    // Escape on the list itself goes to the dialog; other characters stay with the list.
    owner.chars.clear();
    list.SendMessage(WM_CHAR, 'a', 1);
    list.SendMessage(WM_CHAR, 27, 1);
    EXPECT_EQ(owner.chars, std::vector<UINT>{27u});
}

TEST_F(ListCtrl, AColumnOutOfViewIsScrolledToTheLeftEdgeAndAScrollEndsTheEdit) {
    TearDown();
    open(150);
    run(u"cell 1001 0 0");
    list.SendMessage(LVM_SCROLL, 0, 0);
    // Column 2 starts at 180, beyond the client's right edge: the list scrolls as far as its columns go.
    list.beginCellEdit(0, 2);
    CWnd* combo = editor();
    ASSERT_NE(combo, nullptr);
    POINT origin{};
    list.SendMessage(LVM_GETORIGIN, 0, reinterpret_cast<LPARAM>(&origin));
    EXPECT_GT(origin.x, 0);
    CRect at;
    combo->GetWindowRect(&at);
    list.ScreenToClient(&at);
    EXPECT_EQ(at.left, cell(0, 2).left + 4) << "the combo box stands over its column where the column now is";
    // A scroll of the list takes the focus, which ends the edit.
    list.reports.clear();
    list.SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
    run(u"settle");
    EXPECT_EQ(list.reports.size(), 1u);
    EXPECT_EQ(editor(), nullptr);
}

TEST_F(ListCtrl, TheComboBoxIsFilledByItsOwnerAndReportsItsChoice) {
    run(u"cell 1001 1 2");
    auto* combo = dynamic_cast<TestCombo*>(editor());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetCount(), 3);
    EXPECT_EQ(std::u16string(combo->m_initialText), u"Dashed");
    CRect box;
    combo->GetWindowRect(&box);
    EXPECT_EQ(combo->SendMessage(CB_GETDROPPEDWIDTH), std::max<LRESULT>(FitComboDroppedWidth(combo), box.Width()));
    CRect r;
    combo->GetWindowRect(&r);
    EXPECT_EQ(r.Height(), 6 * cell(1, 2).Height()) << "the row and five drop-down rows";
    combo->SetCurSel(2);
    run(u"key focus enter; settle");
    EXPECT_EQ(editor(), nullptr);
    ASSERT_EQ(list.reports.size(), 1u);
    EXPECT_EQ(list.reports[0].text, u"Hidden");
    EXPECT_EQ(std::u16string(list.GetItemText(1, 2)), u"Hidden");

    // Escape reports what the cell held when the box opened.
    list.reports.clear();
    run(u"cell 1001 0 2");
    ASSERT_NE(editor(), nullptr);
    static_cast<CComboBox*>(editor())->SetCurSel(0);
    run(u"key focus esc; settle");
    ASSERT_EQ(list.reports.size(), 1u);
    EXPECT_EQ(list.reports[0].text, u"Dashed");

    // A refusing filler or a class that is no combo box opens nothing, yet the click is the editor's.
    filler.allow = false;
    run(u"cell 1001 2 0; cell 1001 0 2");
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(selected(), std::vector<int>{0});
    filler.allow = true;
    list.setHeaderInplaceCombobox(2, RUNTIME_CLASS(NotACombo), 5, 0, &filler);
    run(u"cell 1001 1 2");
    EXPECT_EQ(editor(), nullptr);
}

TEST_F(ListCtrl, TypingWidensTheEditBoxUpToTheListsEdge) {
    run(u"cell 1001 0 1");
    CWnd* edit = editor();
    ASSERT_NE(edit, nullptr);
    CRect before, client;
    edit->GetWindowRect(&before);
    list.GetClientRect(&client);
    run(u"type focus \"123456789012345678901234567890\"");
    CRect after;
    edit->GetWindowRect(&after);
    list.ScreenToClient(&after);
    EXPECT_GT(after.Width(), before.Width());
    run(u"type focus \"" + std::u16string(200, u'8') + u"\"");
    edit->GetWindowRect(&after);
    list.ScreenToClient(&after);
    EXPECT_EQ(after.right, client.right);
    run(u"key focus esc");
}

TEST_F(ListCtrl, ACellEditOnRequestRefusesNarrowColumns) {
    list.SetColumnWidth(1, 4);
    EXPECT_EQ(CreateInPlaceEdit(&list, 0, 1), nullptr);
    EXPECT_EQ(CreateInPlaceEdit(&list, 7, 2), nullptr) << "no such row";
    CEdit* edit = CreateInPlaceEdit(&list, 0, 2);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetDlgCtrlID(), 2422);
    CString text;
    edit->GetWindowText(text);
    EXPECT_EQ(std::u16string(text), u"Dashed");
    list.SetFocus();
    EXPECT_FALSE(::IsWindow(::GetDlgItem(list.m_hWnd, 2422)));
}

TEST_F(ListCtrl, ACellEditWhoseBoxGoesWhileItIsMadeIsGoneOnce) {
    // An edit is open; a second one on request takes the focus, which ends the first, and the owner's
    // answer to that end takes every editor of the list away, the new box with it.
    CEdit* first = CreateInPlaceEdit(&list, 0, 2);
    ASSERT_NE(first, nullptr);
    const HWND firstWindow = first->GetSafeHwnd();
    list.afterEnd = [&] {
        for (HWND child = ::GetWindow(list.m_hWnd, GW_CHILD); child;) {
            const HWND next = ::GetWindow(child, GW_HWNDNEXT);
            if (child != firstWindow && ::GetDlgCtrlID(child) == 2422) ::DestroyWindow(child);
            child = next;
        }
    };
    EXPECT_EQ(CreateInPlaceEdit(&list, 0, 1), nullptr);
    list.afterEnd = nullptr;
    EXPECT_FALSE(::IsWindow(firstWindow));
    // The list goes on: a later edit opens as usual.
    CEdit* again = CreateInPlaceEdit(&list, 0, 2);
    ASSERT_NE(again, nullptr);
    list.SetFocus();
}

TEST_F(ListCtrl, TheDropDownFitsItsLongestItemWhateverItsLength) {
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 80, 100), &owner, 1003));
    const std::u16string longest(700, u'W');
    combo.AddString(u"short");
    combo.AddString(longest.c_str());
    CDC* dc = combo.GetDC();
    const int wanted = dc->GetTextExtent(longest.c_str(), static_cast<int>(longest.size())).cx;
    combo.ReleaseDC(dc);
    EXPECT_EQ(FitComboDroppedWidth(&combo), wanted + 2 * GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXVSCROLL));
    combo.DestroyWindow();
}

TEST_F(ListCtrl, HighlightModesPaintWithOpenEditors) {
    const std::filesystem::path snapshots = std::filesystem::path(ORVA_BIN_DIR).parent_path() / "tests" / "explorer";
    std::filesystem::create_directories(snapshots);
    setenv("ORVA_UI_SNAPSHOTS", snapshots.string().c_str(), 1);
    for (int mode = 0; mode < 3; ++mode) {
        list.setHighlightMode(mode);
        EXPECT_EQ(list.highlightMode(), mode);
        const std::u16string m = toU16(mode);
        run(u"cell 1001 1 0; cell 1001 1 1; snapshot explorer_list_mode" + m + u"_edit; key focus esc; "
            u"cell 1001 2 2; snapshot explorer_list_mode" + m + u"_combo; key focus esc; settle");
        EXPECT_TRUE(std::filesystem::exists(snapshots / ("explorer_list_mode" + std::to_string(mode) + "_edit.png")));
    }
    unsetenv("ORVA_UI_SNAPSHOTS");
}
