// A dialog that hosts its pages in a tab control (as the bar sheet does) and an owner-drawn report list,
// both driven by the scripted user; the list's drawing is also written as a picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "testdlg/testdlg_ids.h"
#include "ui/afx.h"
#include "ui/raster.h"
#include "ui/script.h"
#include "win/module.h"
#include "win/msgbox.h"

namespace {

namespace fs = std::filesystem;

// The message a page posts to end the sheet: the code and 1 (done) or 0 (failed).
constexpr UINT kEndSheet = 0x8064;

class NamePage : public CPropertyPage {
public:
    explicit NamePage(UINT id) : CPropertyPage(id) {}
    CString m_name;
    int m_round = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Text(dx, IDC_NAME, m_name);
        if (GetDlgItem(IDC_ROUND)) DDX_Check(dx, IDC_ROUND, m_round);
    }
    // Checking "Round" finishes the sheet with code 7.
    void OnRound() { GetParent()->PostMessage(kEndSheet, 7, 1); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(NamePage, CPropertyPage)
    ON_BN_CLICKED(IDC_ROUND, OnRound)
END_MESSAGE_MAP()

class HostDlg : public CDialog {
public:
    HostDlg() : CDialog(IDD_SHEET) {}
    NamePage m_first{IDD_PAGE1}, m_second{IDD_PAGE2};
    CTabCtrl m_tab;
    std::vector<int> created;  // pages in the order they were made
    std::vector<UINT> endMessages;
    std::function<void(NamePage&)> afterShow;  // what the program does to a page it has just shown

protected:
    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, IDC_TABS, m_tab); }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        m_tab.InsertItem(0, u"First");
        m_tab.InsertItem(1, u"Second");
        Show(0);
        return TRUE;
    }
    NamePage& page(int i) { return i == 0 ? m_first : m_second; }
    void Show(int index) {
        NamePage& p = page(index);
        if (!p.GetSafeHwnd()) {
            p.Create(index == 0 ? IDD_PAGE1 : IDD_PAGE2, this);
            CRect r;
            m_tab.GetWindowRect(&r);
            ScreenToClient(&r);
            m_tab.AdjustRect(FALSE, &r);
            p.MoveWindow(&r);
            created.push_back(index);
        }
        if (page(1 - index).GetSafeHwnd()) page(1 - index).ShowWindow(SW_HIDE);
        p.ShowWindow(SW_SHOW);
        if (afterShow) afterShow(p);
    }
    void OnSelChange(NMHDR*, LRESULT*) { Show(m_tab.GetCurSel()); }
    BOOL PreTranslateMessage(MSG* msg) override {
        if (msg->message == kEndSheet && msg->hwnd == m_hWnd) {
            endMessages.push_back(static_cast<UINT>(msg->wParam));
            for (int i = 0; i < 2; ++i)
                if (page(i).GetSafeHwnd()) page(i).UpdateData(TRUE);
            EndDialog(static_cast<int>(msg->wParam));
            return TRUE;
        }
        return CDialog::PreTranslateMessage(msg);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(HostDlg, CDialog)
    ON_NOTIFY(TCN_SELCHANGE, IDC_TABS, OnSelChange)
END_MESSAGE_MAP()

// Bars in an owner-drawn list: the dialog paints each row, the selected one on a blue band.
class BarListDlg : public CDialog {
public:
    BarListDlg() : CDialog(IDD_ODLIST) {}
    CListCtrl m_list;
    int m_chosen = -1;
    std::vector<std::pair<UINT, UINT>> drawn;  // item, state

protected:
    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, IDC_ODLIST, m_list); }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        m_list.InsertColumn(0, u"Mark", LVCFMT_LEFT, 80);
        m_list.InsertColumn(1, u"Length", LVCFMT_RIGHT, 60);
        const char16_t* marks[] = {u"Beam 1", u"Beam 2", u"Slab 1"};
        const char16_t* lengths[] = {u"2500", u"3100", u"1200"};
        for (int i = 0; i < 3; ++i) {
            m_list.InsertItem(i, marks[i]);
            m_list.SetItemText(i, 1, lengths[i]);
        }
        return TRUE;
    }
    void OnDrawItem(int, LPDRAWITEMSTRUCT dis) {
        drawn.emplace_back(dis->itemID, dis->itemState);
        CDC* dc = CDC::FromHandle(dis->hDC);
        CRect r(dis->rcItem);
        bool selected = dis->itemState & ODS_SELECTED;
        dc->FillSolidRect(&r, selected ? RGB(0, 0, 160) : RGB(255, 255, 255));
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
        CRect mark(r.left + 2, r.top, r.left + 80, r.bottom), length(r.left + 80, r.top, r.right - 2, r.bottom);
        dc->DrawText(m_list.GetItemText(static_cast<int>(dis->itemID), 0), &mark, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
        dc->DrawText(m_list.GetItemText(static_cast<int>(dis->itemID), 1), &length, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
    }
    void OnOK() override {
        m_chosen = m_list.GetNextItem(-1, LVNI_SELECTED);
        // The list as the user left it, kept beside the test binary for a person to look at.
        fs::path kept = fs::read_symlink("/proc/self/exe").parent_path() / "ui-pictures";
        fs::create_directories(kept);
        picture = kept / "owner-drawn-list.png";
        fs::remove(picture);
        pictureWritten = ui::renderWindowPng(m_list.GetSafeHwnd(), picture.string());
        ops = ui::drawing(m_list.GetSafeHwnd());
        CDialog::OnOK();
    }
    DECLARE_MESSAGE_MAP()

public:
    fs::path picture;
    bool pictureWritten = false;
    std::vector<ui::DrawOp> ops;
};
BEGIN_MESSAGE_MAP(BarListDlg, CDialog)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

// A list whose labels the user edits in place; the dialog keeps a new label unless it is "refused".
class LabelDlg : public CDialog {
public:
    LabelDlg() : CDialog(IDD_CHILD) {}
    CListCtrl m_list;
    std::vector<std::pair<int, std::u16string>> ends;  // item, text ("<none>" when cancelled)
    std::vector<CString> rows;
    bool refusedFromCode = false;

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        m_list.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_EDITLABELS | LVS_SINGLESEL,
                      CRect(5, 30, 200, 120), this, 1025);
        m_list.InsertColumn(0, u"Mark", LVCFMT_LEFT, 100);
        for (const char16_t* t : {u"A", u"B", u"C", u"Locked"}) m_list.InsertItem(m_list.GetItemCount(), t);
        refusedFromCode = m_list.EditLabel(3) == nullptr;
        return TRUE;
    }
    void OnBegin(NMHDR* nm, LRESULT* result) {
        *result = reinterpret_cast<NMLVDISPINFOW*>(nm)->item.iItem == 3;  // the locked row is not edited
    }
    void OnEnd(NMHDR* nm, LRESULT* result) {
        auto* info = reinterpret_cast<NMLVDISPINFOW*>(nm);
        std::u16string text = info->item.pszText ? info->item.pszText : u"<none>";
        ends.emplace_back(info->item.iItem, text);
        *result = text != u"refused";
    }
    void OnOK() override {
        for (int i = 0; i < m_list.GetItemCount(); ++i) rows.push_back(m_list.GetItemText(i, 0));
        CDialog::OnOK();
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(LabelDlg, CDialog)
    ON_NOTIFY(LVN_BEGINLABELEDIT, 1025, OnBegin)
    ON_NOTIFY(LVN_ENDLABELEDIT, 1025, OnEnd)
END_MESSAGE_MAP()

class HostedTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::script::clear();
        resources = LoadLibraryW(u"UiTestDlg.tzr");
        ASSERT_NE(resources, nullptr);
        state.emplace(AfxGetStaticModuleState());
        previous = AfxGetResourceHandle();
        AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(resources));
        before = ui::windowCount();
    }
    void TearDown() override {
        AfxSetResourceHandle(previous);
        state.reset();
        FreeLibrary(resources);
        EXPECT_EQ(ui::windowCount(), before);
        ui::script::clear();
    }
    static std::string logText() {
        std::string all;
        for (auto& l : ui::script::log()) all += l + "\n";
        return all;
    }
    HMODULE resources = nullptr;
    std::optional<AFX_MAINTAIN_STATE2> state;
    HINSTANCE previous = nullptr;
    size_t before = 0;
};

TEST_F(HostedTest, PagesInATabControlAreFilledAndEndTheSheetByMessage) {
    HostDlg dlg;
    ASSERT_TRUE(ui::script::load(uR"(type 1001 "one"; tab 1; type 1001 "two"; check 1004 1)"));
    EXPECT_EQ(dlg.DoModal(), 7) << logText();
    EXPECT_EQ(dlg.created, (std::vector<int>{0, 1})) << "the second page is made when its tab is chosen";
    EXPECT_EQ(dlg.endMessages, (std::vector<UINT>{7}));
    EXPECT_EQ(dlg.m_first.m_name, u"one") << "the hidden page's control was not taken for the visible one's";
    EXPECT_EQ(dlg.m_second.m_name, u"two");
    EXPECT_EQ(dlg.m_second.m_round, 1);
    EXPECT_EQ(ui::script::errorCount(), 0u) << logText();
}

// A control that lies only on a page not shown, or on a disabled page, cannot be reached: the action is
// an error and changes nothing, as for a control that is missing.
TEST_F(HostedTest, AControlOnAPageNotShownOrDisabledIsNotReached) {
    {
        // Checking "Round" would end the sheet with 7: its page was hidden again.
        HostDlg dlg;
        ASSERT_TRUE(ui::script::load(uR"(tab 1; tab 0; check 1004 1; click 1004)"));
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << logText();
        EXPECT_EQ(ui::script::errorCount(), 2u) << logText();
        EXPECT_NE(logText().find("control 1004 is hidden (it lies on a page that is not shown): no click reaches it"),
                  std::string::npos) << logText();
    }
    ui::script::clear();
    {
        HostDlg dlg;
        dlg.afterShow = [](NamePage& page) { page.EnableWindow(FALSE); };
        ASSERT_TRUE(ui::script::load(uR"(tab 1; type 1001 "two"; check 1004 1)"));
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << logText();
        EXPECT_EQ(ui::script::errorCount(), 2u) << logText();
        EXPECT_NE(logText().find("control 1001 is disabled (it lies on a disabled page): no text reaches it"),
                  std::string::npos) << logText();
    }
}

TEST_F(HostedTest, OwnerDrawnListIsSelectedByTheUserAndPaintedByTheDialog) {
    BarListDlg dlg;
    ASSERT_TRUE(ui::script::load(u"select 1024 \"beam 2\"; ok"));
    ASSERT_EQ(dlg.DoModal(), IDOK) << logText();
    EXPECT_EQ(dlg.m_chosen, 1);

    // The list's own field and its header of column titles, then the owner's one band and two texts per
    // row, the chosen row on blue; rows lie under the 20-pixel header.
    ASSERT_GT(dlg.ops.size(), 9u);
    const std::vector<ui::DrawOp> own(dlg.ops.begin(), dlg.ops.end() - 9), owner(dlg.ops.end() - 9, dlg.ops.end());
    std::vector<std::u16string> titles;
    for (const ui::DrawOp& o : own)
        if (o.kind == ui::DrawOp::Text) titles.push_back(o.text);
    EXPECT_EQ(titles, (std::vector<std::u16string>{u"Mark", u"Length"}));
    const ui::DrawOp& band = owner[3];
    EXPECT_EQ(band.kind, ui::DrawOp::Fill);
    EXPECT_EQ(band.brushColor, RGB(0, 0, 160));
    EXPECT_EQ(band.rect.top, 20 + 16);
    EXPECT_EQ(owner[4].text, u"Beam 2");
    EXPECT_EQ(owner[4].textColor, RGB(255, 255, 255));
    EXPECT_EQ(owner[5].text, u"3100");
    EXPECT_EQ(owner[0].brushColor, RGB(255, 255, 255));
    bool selectedDrawn = false;
    for (auto [item, itemState] : dlg.drawn) selectedDrawn |= item == 1 && (itemState & ODS_SELECTED);
    EXPECT_TRUE(selectedDrawn);

    ASSERT_TRUE(dlg.pictureWritten);
    ASSERT_TRUE(fs::exists(dlg.picture));
    EXPECT_GT(fs::file_size(dlg.picture), 100u);
}

TEST_F(HostedTest, ListLabelsAreEditedInPlaceAndEndAsTheKeysSay) {
    LabelDlg dlg;
    ASSERT_TRUE(ui::script::load(uR"(
        cell 1025 1 0; cell 1025 1 0     # a click on the chosen row's label opens its editor
        type focus "B-7"; key focus enter
        cell 1025 0 0; cell 1025 0 0; type focus "zzz"; key focus esc
        cell 1025 2 0; cell 1025 2 0; type focus "refused"; click 1017   # the loss of the focus ends it
        cell 1025 3 0; cell 1025 3 0     # refused by the dialog: no editor
        ok)"));
    ASSERT_EQ(dlg.DoModal(), IDOK) << logText();
    EXPECT_TRUE(dlg.refusedFromCode);
    using E = std::pair<int, std::u16string>;
    EXPECT_EQ(dlg.ends, (std::vector<E>{{1, u"B-7"}, {0, u"<none>"}, {2, u"refused"}}));
    ASSERT_EQ(dlg.rows.size(), 4u);
    EXPECT_EQ(dlg.rows[0], u"A");
    EXPECT_EQ(dlg.rows[1], u"B-7");
    EXPECT_EQ(dlg.rows[2], u"C") << "the dialog did not take the text";
    EXPECT_EQ(ui::script::errorCount(), 0u) << logText();
}

}  // namespace
