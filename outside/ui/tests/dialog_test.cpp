// Dialogs of the class framework from a resource library, driven by the scripted user.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "testdlg/testdlg_ids.h"
#include "ui/afx.h"
#include "ui/menu.h"
#include "ui/script.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"
#include "win/timer.h"

namespace {

constexpr UINT kEnterMessage = 0x8032;

// An edit that turns Enter into a private message for its dialog, as the system's numeric edits do.
class EnterEdit : public CEdit {
public:
    BOOL PreTranslateMessage(MSG* msg) override {
        if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && msg->hwnd == m_hWnd) msg->message = kEnterMessage;
        return FALSE;
    }
};

class NoteDlg : public CDialog {
public:
    explicit NoteDlg(CWnd* parent) : CDialog(IDD_CHILD, parent) {}
    CString m_note;

protected:
    void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, IDC_NOTE, m_note); }
};

class FormDlg : public CDialog {
public:
    FormDlg() : CDialog(IDD_FORM) {}

    CString m_name = u"first";
    int m_count = 3;
    double m_length = 1.25;
    int m_round = 0;
    int m_unit = 0;
    CString m_grade = u"B420";
    CString m_history;
    int m_listIndex = -1;
    int m_slider = 10;
    bool m_rewriteEnter = true;

    int nameChanges = 0;
    int nameKillFocus = 0;
    std::vector<int> gradeChanges;
    std::vector<int> rowsSelected;
    std::vector<UINT> privateMessages;
    INT_PTR nestedResult = 0;
    CString nestedNote;
    std::vector<UINT> timers;
    std::function<void(FormDlg&)> afterInit;
    std::vector<std::pair<int, int>> cellClicks;

    EnterEdit m_nameEdit;
    CListCtrl m_rows;

protected:
    void DoDataExchange(CDataExchange* dx) override {
        if (m_rewriteEnter) DDX_Control(dx, IDC_NAME, m_nameEdit);
        DDX_Control(dx, IDC_ROWS, m_rows);
        DDX_Text(dx, IDC_NAME, m_name);
        DDX_Text(dx, IDC_COUNT, m_count);
        DDV_MinMaxInt(dx, m_count, 0, 100);
        DDX_Text(dx, IDC_LENGTH, m_length);
        DDX_Check(dx, IDC_ROUND, m_round);
        DDX_Radio(dx, IDC_MM, m_unit);
        DDX_CBString(dx, IDC_GRADE, m_grade);
        DDX_CBString(dx, IDC_HISTORY, m_history);
        DDX_LBIndex(dx, IDC_LIST, m_listIndex);
        DDX_Slider(dx, IDC_SLIDER, m_slider);
    }

    BOOL OnInitDialog() override {
        auto* grade = static_cast<CComboBox*>(GetDlgItem(IDC_GRADE));
        for (const char16_t* g : {u"S235", u"B500B", u"B420"}) grade->AddString(g);
        auto* history = static_cast<CComboBox*>(GetDlgItem(IDC_HISTORY));
        history->AddString(u"10");
        history->AddString(u"20");
        auto* list = static_cast<CListBox*>(GetDlgItem(IDC_LIST));
        for (const char16_t* t : {u"one", u"two", u"three"}) list->AddString(t);
        static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_SPIN))->SetRange(0, 100);
        auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(IDC_SLIDER));
        slider->SetRange(0, 50);
        CDialog::OnInitDialog();
        m_rows.InsertColumn(0, u"Mark", LVCFMT_LEFT, 60);
        m_rows.InsertColumn(1, u"Value", LVCFMT_LEFT, 80);
        for (int i = 0; i < 4; ++i) {
            int row = m_rows.InsertItem(i, std::u16string(1, static_cast<char16_t>(u'A' + i)).c_str());
            m_rows.SetItemText(row, 1, win::intToText(i * 10).c_str());
        }
        SetTimer(7, 100);
        if (afterInit) afterInit(*this);
        return TRUE;
    }

    BOOL PreTranslateMessage(MSG* msg) override {
        if (msg->message == kEnterMessage) {
            privateMessages.push_back(msg->message);
            return TRUE;
        }
        return CDialog::PreTranslateMessage(msg);
    }

    void OnNameChange() { ++nameChanges; }
    void OnNameKillFocus() { ++nameKillFocus; }
    void OnGradeChange() { gradeChanges.push_back(static_cast<CComboBox*>(GetDlgItem(IDC_GRADE))->GetCurSel()); }
    void OnRowChanged(NMHDR* hdr, LRESULT* result) {
        auto* nm = reinterpret_cast<NMLISTVIEW*>(hdr);
        if ((nm->uChanged & LVIF_STATE) && (nm->uNewState & LVIS_SELECTED) && !(nm->uOldState & LVIS_SELECTED))
            rowsSelected.push_back(nm->iItem);
        *result = 0;
    }
    void OnRowClick(NMHDR* hdr, LRESULT*) {
        auto* nm = reinterpret_cast<NMITEMACTIVATE*>(hdr);
        cellClicks.push_back({nm->iItem, nm->iSubItem});
    }
    void OnMore() {
        NoteDlg dlg(this);
        dlg.m_note = u"was";
        nestedResult = dlg.DoModal();
        nestedNote = dlg.m_note;
    }
    void OnTimer(UINT_PTR id) { timers.push_back(static_cast<UINT>(id)); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FormDlg, CDialog)
    ON_EN_CHANGE(IDC_NAME, OnNameChange)
    ON_EN_KILLFOCUS(IDC_NAME, OnNameKillFocus)
    ON_CBN_SELCHANGE(IDC_GRADE, OnGradeChange)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_ROWS, OnRowChanged)
    ON_NOTIFY(NM_CLICK, IDC_ROWS, OnRowClick)
    ON_BN_CLICKED(IDC_MORE, OnMore)
    ON_WM_TIMER()
END_MESSAGE_MAP()

class AskDlg : public FormDlg {
public:
    int answer = 0;

protected:
    void OnAsk() { answer = MessageBox(u"Delete?", u"Ask", MB_YESNO); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(AskDlg, FormDlg)
    ON_BN_CLICKED(IDC_MORE, OnAsk)
END_MESSAGE_MAP()

// Opens a context menu from a resource on IDC_MORE; its commands come back as WM_COMMAND.
class MenuDlg : public FormDlg {
public:
    std::vector<UINT> commands;
    std::u16string firstText;

protected:
    void OnMenu() {
        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(IDR_POPUP));
        CMenu* rows = menu.GetSubMenu(0);
        ASSERT_NE(rows, nullptr);
        CString t;
        rows->GetMenuString(0, t, MF_BYPOSITION);
        firstText = t.str();
        CPoint p(5, 5);
        ClientToScreen(&p);
        rows->TrackPopupMenu(TPM_RIGHTBUTTON, p.x, p.y, this);
    }
    void OnCommandRange(UINT id) { commands.push_back(id); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(MenuDlg, FormDlg)
    ON_BN_CLICKED(IDC_MORE, OnMenu)
    ON_COMMAND_RANGE(ID_ADD, ID_SORT, OnCommandRange)
END_MESSAGE_MAP()

// Ends itself from its timer, as a splash window does.
class TimedDlg : public CDialog {
public:
    TimedDlg() : CDialog(IDD_CHILD) {}

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        // Long enough that a loaded machine never lets it fire before the script runs out.
        SetTimer(1, 500);
        return TRUE;
    }
    void OnTimer(UINT_PTR) { EndDialog(42); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TimedDlg, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

// A combo that follows its own list through reflected notifications, as the history combo does.
class DropCombo : public CComboBox {
public:
    std::vector<bool> states;

protected:
    void OnDropDown() { states.push_back(true); }
    BOOL OnCloseUp() {
        states.push_back(false);
        return FALSE;  // the parent sees the close-up too
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DropCombo, CComboBox)
    ON_CONTROL_REFLECT(CBN_DROPDOWN, OnDropDown)
    ON_CONTROL_REFLECT_EX(CBN_CLOSEUP, OnCloseUp)
END_MESSAGE_MAP()

class DropDlg : public FormDlg {
public:
    DropCombo m_combo;
    int parentDropDowns = 0;
    int parentCloseUps = 0;
    bool droppedWhenDeleting = false;

protected:
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Control(dx, IDC_GRADE, m_combo);
        FormDlg::DoDataExchange(dx);
    }
    BOOL PreTranslateMessage(MSG* msg) override {
        if (msg->message == WM_KEYDOWN && msg->wParam == VK_DELETE && msg->hwnd == m_combo.m_hWnd)
            droppedWhenDeleting = m_combo.GetDroppedState() != FALSE;
        return FormDlg::PreTranslateMessage(msg);
    }
    void OnParentDropDown() { ++parentDropDowns; }
    void OnParentCloseUp() { ++parentCloseUps; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DropDlg, FormDlg)
    ON_CBN_DROPDOWN(IDC_GRADE, OnParentDropDown)
    ON_CBN_CLOSEUP(IDC_GRADE, OnParentCloseUp)
END_MESSAGE_MAP()

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::script::clear();
        ui::clearQueue();
        win::msgBoxClear();
        resources = LoadLibraryW(u"UiTestDlg.tzr");
        ASSERT_NE(resources, nullptr) << "the test dialog library is missing";
        state.emplace(AfxGetStaticModuleState());
        previous = AfxGetResourceHandle();
        AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(resources));
        windowsBefore = ui::windowCount();
    }
    void TearDown() override {
        AfxSetResourceHandle(previous);
        state.reset();
        if (resources) FreeLibrary(resources);
        EXPECT_EQ(ui::windowCount(), windowsBefore) << "a dialog left windows behind";
        ui::script::clear();
        win::msgBoxClear();
        ui::clearQueue();
    }
    INT_PTR run(CDialog& dlg, const char16_t* script) {
        std::string error;
        EXPECT_TRUE(ui::script::load(script, &error)) << error;
        return dlg.DoModal();
    }
    static std::string logText() {
        std::string all;
        for (auto& l : ui::script::log()) all += l + "\n";
        return all;
    }

    HMODULE resources = nullptr;
    std::optional<AFX_MAINTAIN_STATE2> state;
    HINSTANCE previous = nullptr;
    size_t windowsBefore = 0;
};

TEST_F(DialogTest, ScriptedUserFillsEveryControlKindAndConfirms) {
    FormDlg dlg;
    INT_PTR r = run(dlg, uR"(
        type 1001 "Beam 1"
        type 1002 "12"
        type 1003 "2,5"
        type 1003 "2.5"
        check 1004 1
        click 1006
        select 1008 "s235"
        type 1009 "abc"
        select 1010 2
        select 1011 "C"
        select 1012 40
        ok)");
    EXPECT_EQ(r, IDOK) << logText();
    EXPECT_EQ(dlg.m_name, u"Beam 1");
    EXPECT_EQ(dlg.m_count, 12);
    EXPECT_DOUBLE_EQ(dlg.m_length, 2.5);
    EXPECT_EQ(dlg.m_round, 1);
    EXPECT_EQ(dlg.m_unit, 1);
    EXPECT_EQ(dlg.m_grade, u"S235");
    EXPECT_EQ(dlg.m_history, u"abc");
    EXPECT_EQ(dlg.m_listIndex, 2);
    EXPECT_EQ(dlg.m_slider, 40);
    // Sorted combo: B420, B500B, S235; the user's pick is the only selection change.
    EXPECT_EQ(dlg.gradeChanges, std::vector<int>{2});
    EXPECT_EQ(dlg.rowsSelected, std::vector<int>{2});
    // Typing sends one EN_CHANGE per character (after the initial exchange's one), and leaving the field
    // sends EN_KILLFOCUS.
    EXPECT_EQ(dlg.nameChanges, 1 + 6);
    EXPECT_GE(dlg.nameKillFocus, 1);
    EXPECT_EQ(ui::script::errorCount(), 0u) << logText();
}

TEST_F(DialogTest, InitialExchangeShowsTheValuesAndCancelKeepsThem) {
    FormDlg dlg;
    dlg.m_unit = 2;
    dlg.m_length = 0.1;
    dlg.m_grade = u"b5";  // a prefix selects, as the combo's own search does
    CString length, grade;
    UINT mm = 9, m = 9;
    LOGFONTW font{};
    dlg.afterInit = [&](FormDlg& d) {
        d.GetDlgItem(IDC_NAME)->GetFont()->GetLogFont(&font);
        d.GetDlgItemText(IDC_LENGTH, length);
        d.GetDlgItemText(IDC_GRADE, grade);
        mm = d.IsDlgButtonChecked(IDC_MM);
        m = d.IsDlgButtonChecked(IDC_M);
    };
    ASSERT_EQ(run(dlg, u"type 1003 \"7\"; cancel"), IDCANCEL);
    EXPECT_EQ(length, u"0.1");
    EXPECT_EQ(grade, u"B500B");
    EXPECT_EQ(mm, 0u);
    EXPECT_EQ(m, 1u);
    // Controls carry the template's font: 8 points at 96 dots per inch.
    EXPECT_EQ(font.lfHeight, -11);
    EXPECT_EQ(std::u16string(font.lfFaceName), u"MS Shell Dlg");
    EXPECT_EQ(dlg.m_unit, 2);
    EXPECT_DOUBLE_EQ(dlg.m_length, 0.1);
}

TEST_F(DialogTest, EmptyScriptCancelsAndTheRunSaysSo) {
    FormDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_NE(logText().find("dialog 100: no actions left, cancelled"), std::string::npos) << logText();
    EXPECT_NE(logText().find("dialog 100: ended: 2"), std::string::npos) << logText();
    EXPECT_EQ(dlg.m_count, 3);
}

TEST_F(DialogTest, RefusedNumberKeepsTheDialogOpenWithTheFieldFocused) {
    FormDlg dlg;
    INT_PTR r = run(dlg, uR"(type 1002 "12x"; ok)");
    EXPECT_EQ(r, IDCANCEL);  // OK was refused; then the actions ran out
    auto boxes = win::msgBoxLog();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"Please enter an integer.");
    EXPECT_EQ(dlg.m_count, 3);
}

TEST_F(DialogTest, RangeCheckRefusesAndLaterInputIsTaken) {
    FormDlg dlg;
    INT_PTR r = run(dlg, uR"(type 1002 "200"; ok; type 1002 "100"; ok)");
    EXPECT_EQ(r, IDOK);
    auto boxes = win::msgBoxLog();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"Please enter an integer between 0 and 100.");
    EXPECT_EQ(dlg.m_count, 100);
}

TEST_F(DialogTest, EnterInAnEditReachesTheDialogAsTheControlsPrivateMessage) {
    struct Case {
        bool rewrite;
        INT_PTR result;
        size_t privateCount;
    };
    for (Case c : {Case{true, IDCANCEL, 1}, Case{false, IDOK, 0}}) {
        ui::script::clear();
        FormDlg dlg;
        dlg.m_rewriteEnter = c.rewrite;
        EXPECT_EQ(run(dlg, u"key 1001 enter"), c.result) << "rewrite " << c.rewrite << "\n" << logText();
        EXPECT_EQ(dlg.privateMessages.size(), c.privateCount);
        if (c.privateCount) {
            EXPECT_EQ(dlg.privateMessages[0], kEnterMessage);
        }
    }
}

TEST_F(DialogTest, TabMovesTheFocusAndSpinStepsTheBuddy) {
    FormDlg dlg;
    // Tab from the name goes to the count; the spin then counts up from what was typed.
    INT_PTR r = run(dlg, uR"(type 1001 "x"; key 1001 tab; type focus "7"; spin 1013 2; spin 1013 -1; cell 1011 3 1; ok)");
    EXPECT_EQ(r, IDOK) << logText();
    EXPECT_EQ(dlg.m_name, u"x");
    EXPECT_EQ(dlg.m_count, 8);
    EXPECT_EQ(dlg.cellClicks, (std::vector<std::pair<int, int>>{{3, 1}}));
    EXPECT_EQ(dlg.rowsSelected, std::vector<int>{3});
}

// Ctrl held across a cell click toggles the row in a list of several choices; a plain click only chooses.
TEST_F(DialogTest, CellClickWithCtrlTogglesTheRow) {
    struct Case {
        const char16_t* script;
        std::vector<int> selected;
    };
    const Case cases[] = {
        {u"cell 1011 1 0; cell 1011 1 0 ctrl; cell 1011 1 0 ctrl; cell 1011 3 1 ctrl; ok", {1, 1, 3}},
        {u"cell 1011 1 0; cell 1011 1 0; cell 1011 1 0; cell 1011 3 1; ok", {1, 3}},
    };
    for (const Case& c : cases) {
        FormDlg dlg;
        EXPECT_EQ(run(dlg, c.script), IDOK) << logText();
        EXPECT_EQ(dlg.rowsSelected, c.selected) << logText();
    }
    EXPECT_EQ(GetKeyState(VK_CONTROL), 0);
}

// The focus moves to the next or previous tab stop or to a given control of the dialog, never outside it.
TEST_F(DialogTest, NextDialogControlMovesTheFocus) {
    FormDlg dlg;
    std::vector<int> focused;
    dlg.afterInit = [&](FormDlg& d) {
        HWND outside = CreateWindowExW(0, WC_STATIC, u"", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
        auto at = [&] { return GetDlgCtrlID(GetFocus()); };
        d.GetDlgItem(IDC_NAME)->SetFocus();
        d.SendMessage(WM_NEXTDLGCTL, 0, FALSE);
        focused.push_back(at());
        d.SendMessage(WM_NEXTDLGCTL, 1, FALSE);
        focused.push_back(at());
        d.SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(d.GetDlgItem(IDC_LENGTH)->GetSafeHwnd()), TRUE);
        focused.push_back(at());
        d.SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(outside), TRUE);
        focused.push_back(at());
        DestroyWindow(outside);
    };
    EXPECT_EQ(run(dlg, u"ok"), IDOK);
    EXPECT_EQ(focused, (std::vector<int>{IDC_COUNT, IDC_NAME, IDC_LENGTH, IDC_LENGTH}));
}

// A message box takes the focus while open, so the edit that had it is told, and gives it back after.
TEST_F(DialogTest, MessageBoxTakesTheFocusAndGivesItBack) {
    FormDlg dlg;
    int lostDuringBox = -1;
    HWND name = nullptr, after = nullptr;
    dlg.afterInit = [&](FormDlg& d) {
        name = d.GetDlgItem(IDC_NAME)->GetSafeHwnd();
        ::SetFocus(name);
        int before = d.nameKillFocus;
        d.MessageBox(u"Check the name", u"Bar", MB_OK);
        lostDuringBox = d.nameKillFocus - before;
        after = GetFocus();
    };
    EXPECT_EQ(run(dlg, u"ok"), IDOK);
    EXPECT_EQ(lostDuringBox, 1);
    EXPECT_EQ(after, name);
}

TEST_F(DialogTest, NestedDialogTakesItsOwnActions) {
    FormDlg dlg;
    INT_PTR r = run(dlg, uR"(
        expect 101 {
            type 1017 "hello"
            ok
        }
        click 1015
        ok)");
    EXPECT_EQ(r, IDOK) << logText();
    EXPECT_EQ(dlg.nestedResult, IDOK);
    EXPECT_EQ(dlg.nestedNote, u"hello");
    EXPECT_EQ(ui::script::errorCount(), 0u) << logText();
}

TEST_F(DialogTest, UnexpectedNestedDialogIsCancelledAndReported) {
    FormDlg dlg;
    EXPECT_EQ(run(dlg, u"expect 999 { ok }; click 1015; ok"), IDOK);
    EXPECT_EQ(dlg.nestedResult, IDCANCEL);
    EXPECT_EQ(dlg.nestedNote, u"was");
    EXPECT_NE(logText().find("dialog 101: error: opened where dialog 999 was expected"), std::string::npos)
        << logText();
}

TEST_F(DialogTest, ActionOnADisabledOrMissingControlIsReportedAndSkipped) {
    FormDlg dlg;
    EXPECT_EQ(run(dlg, u"click 1018; click 4242; type 1015 \"x\"; check 1001 1; ok"), IDOK);
    EXPECT_EQ(ui::script::errorCount(), 4u);
    EXPECT_NE(logText().find("control 1015 takes no typed text"), std::string::npos) << logText();
    EXPECT_NE(logText().find("control 1001 is no button"), std::string::npos) << logText();
    EXPECT_NE(logText().find("control 1018 is disabled"), std::string::npos) << logText();
    EXPECT_NE(logText().find("control 4242 not found"), std::string::npos) << logText();
}

// No keyboard reaches a hidden control: the key is reported, not sent, and the log does not show it as
// pressed; the same key on the control shown is handled.
TEST_F(DialogTest, AKeyForAHiddenControlIsReportedAndNotSent) {
    for (bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "hidden" : "shown");
        ui::script::clear();
        FormDlg dlg;
        dlg.afterInit = [hidden](FormDlg& d) {
            if (hidden) d.GetDlgItem(IDC_NAME)->ShowWindow(SW_HIDE);
        };
        run(dlg, u"key 1001 enter; cancel");
        EXPECT_EQ(dlg.privateMessages.size(), hidden ? 0u : 1u) << logText();
        EXPECT_EQ(ui::script::errorCount(), hidden ? 1u : 0u) << logText();
        EXPECT_EQ(logText().find("control 1001 is hidden: no key reaches it") != std::string::npos, hidden) << logText();
    }
}

// A click, a choice or typed text is done only on a control the user can see and use: on one its program
// hid or disabled it is an error of the script and changes nothing; shown and enabled, it is done.
TEST_F(DialogTest, ClicksChoicesAndTextReachOnlyShownEnabledControls) {
    enum Change { Shown, Hidden, Disabled };
    const struct {
        const char16_t* action;
        int id;
        const char* refusal;
    } actions[] = {
        {u"type 1001 \"typed\"", IDC_NAME, "no text reaches it"},
        {u"select 1008 \"S235\"", IDC_GRADE, "no click reaches it"},
        {u"check 1004 1", IDC_ROUND, "no click reaches it"},
        {u"cell 1011 2 0", IDC_ROWS, "no click reaches it"},
        {u"click 1004", IDC_ROUND, "no click reaches it"},
    };
    for (const auto& a : actions)
        for (Change change : {Shown, Hidden, Disabled}) {
            SCOPED_TRACE(win::utf16ToUtf8(a.action) + (change == Shown ? " shown" : change == Hidden ? " hidden" : " disabled"));
            ui::script::clear();
            FormDlg dlg;
            const int id = a.id;
            dlg.afterInit = [change, id](FormDlg& d) {
                if (change == Hidden) d.GetDlgItem(id)->ShowWindow(SW_HIDE);
                if (change == Disabled) d.GetDlgItem(id)->EnableWindow(FALSE);
            };
            run(dlg, (std::u16string(a.action) + u"; ok").c_str());
            const bool done = dlg.m_name == u"typed" || dlg.m_grade == u"S235" || dlg.m_round == 1 ||
                              !dlg.rowsSelected.empty();
            EXPECT_EQ(done, change == Shown) << logText();
            EXPECT_EQ(ui::script::errorCount(), change == Shown ? 0u : 1u) << logText();
            const std::string refused = "control " + std::to_string(a.id) + (change == Hidden ? " is hidden" : " is disabled");
            EXPECT_EQ(logText().find(refused) != std::string::npos, change != Shown) << logText();
            if (change == Hidden) EXPECT_NE(logText().find(a.refusal), std::string::npos) << logText();
        }
}

TEST_F(DialogTest, MessageBoxAnswersComeFromTheScript) {
    // The derived map comes first, so its handler of IDC_MORE replaces the base's.
    AskDlg dlg;
    EXPECT_EQ(run(dlg, u"answer no; click 1015; ok"), IDOK);
    EXPECT_EQ(dlg.answer, IDNO);
    EXPECT_EQ(dlg.nestedResult, 0);
}

TEST_F(DialogTest, TimerFiresIntoTheDialogWhenTheScriptWaits) {
    win::clockSetManual(true);
    FormDlg dlg;
    EXPECT_EQ(run(dlg, u"wait 250; ok"), IDOK);
    win::clockSetManual(false);
    EXPECT_EQ(dlg.timers, (std::vector<UINT>{7, 7}));  // once for each period that fell due
}

}  // namespace


namespace {
TEST_F(DialogTest, PopupMenuChoicesComeFromTheScript) {
    ui::popupClear();
    MenuDlg dlg;
    // Grayed Delete is refused; Sort lies in a nested pop-up.
    EXPECT_EQ(run(dlg, u"menu 40001; click 1015; menu 40002; click 1015; menu 40003; click 1015; click 1015; ok"), IDOK);
    EXPECT_EQ(dlg.commands, (std::vector<UINT>{ID_ADD, ID_SORT}));
    EXPECT_EQ(dlg.firstText, u"&Add");
    auto log = ui::popupLog();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_TRUE(log[1].refused);
    EXPECT_EQ(log[3].answer, 0u);  // no answer queued: dismissed
    EXPECT_NE(log[0].owner, nullptr);
    ui::popupClear();
}
}  // namespace

namespace {
TEST_F(DialogTest, PatienceLetsATimedDialogEndItself) {
    for (DWORD patience : {0u, 60000u}) {
        ui::script::setPatience(patience);
        TimedDlg dlg;
        EXPECT_EQ(dlg.DoModal(), patience ? 42 : IDCANCEL) << patience;
    }
    ui::script::setPatience(0);
}
}  // namespace

namespace {
TEST_F(DialogTest, ReflectedNotificationsReachTheControlFirst) {
    DropDlg dlg;
    EXPECT_EQ(run(dlg, u"drop 1008; key 1008 delete; select 1008 0; ok"), IDOK) << logText();
    EXPECT_TRUE(dlg.droppedWhenDeleting);
    EXPECT_EQ(dlg.m_combo.states, (std::vector<bool>{true, false}));  // the pick closes the open list
    EXPECT_EQ(dlg.parentDropDowns, 0);  // taken by the control
    EXPECT_EQ(dlg.parentCloseUps, 1);   // passed on by the control's _EX handler
    EXPECT_EQ(dlg.m_grade, u"B420");
}
}  // namespace

namespace {

// A button that records the left-button messages it gets.
class MouseLogButton : public CButton {
public:
    std::vector<UINT> messages;
    std::vector<POINT> points;
    POINT dialogOrigin{};  // the dialog's client area on the screen, at the last press

protected:
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override {
        if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_LBUTTONDBLCLK) {
            messages.push_back(message);
            points.push_back(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
            dialogOrigin = POINT{};
            ::ClientToScreen(::GetParent(m_hWnd), &dialogOrigin);
        }
        return CButton::WindowProc(message, wp, lp);
    }
};

}  // namespace

// The scripted double click is what the mouse gives: press, release, double click, release.
TEST_F(DialogTest, DoubleClickGivesPressReleaseDoubleClickRelease) {
    FormDlg dlg;
    MouseLogButton round;
    dlg.afterInit = [&](FormDlg& d) { round.SubclassDlgItem(IDC_ROUND, &d); };
    EXPECT_EQ(run(dlg, u"dblclick 1004; ok"), IDOK) << logText();
    EXPECT_EQ(dlg.m_round, 0) << "a check box takes the double click as a second click";
    EXPECT_EQ(round.messages, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
    std::string error;
    EXPECT_FALSE(ui::script::parse(u"dblclick focus", &error));
    EXPECT_EQ(error, "line 1: dblclick <id> [<x> <y>]");
    EXPECT_FALSE(ui::script::parse(u"dblclick 1004 2", &error));
}

// Clicks at a point of the control carry that point; the cursor is put on a point of the dialog's client
// area without a message.
TEST_F(DialogTest, ClicksAtAPointAndTheCursor) {
    FormDlg dlg;
    MouseLogButton round;
    dlg.afterInit = [&](FormDlg& d) { round.SubclassDlgItem(IDC_ROUND, &d); };
    // The last action, so that no click moves the cursor after it.
    EXPECT_EQ(run(dlg, u"click 1004 3 4; dblclick 1004 -2 6; cursor 7 -8"), IDCANCEL) << logText();
    std::vector<std::pair<int, int>> at;
    for (POINT p : round.points) at.emplace_back(p.x, p.y);
    EXPECT_EQ(at, (std::vector<std::pair<int, int>>{{3, 4}, {3, 4}, {-2, 6}, {-2, 6}, {-2, 6}, {-2, 6}}));
    POINT cursor{};
    ::GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, round.dialogOrigin.x + 7);
    EXPECT_EQ(cursor.y, round.dialogOrigin.y - 8);
    EXPECT_EQ(round.messages.size(), 6u) << "the cursor sends the button nothing";
}

// OK and Cancel of a modeless dialog end it by hiding it; the window stays until it is destroyed. A modal
// run of the same kind of dialog still ends with its code.
TEST_F(DialogTest, EndingAModelessDialogHidesItAndKeepsTheWindow) {
    NoteDlg modeless(nullptr);
    ASSERT_TRUE(modeless.Create(IDD_CHILD));
    modeless.ShowWindow(SW_SHOW);
    ASSERT_TRUE(modeless.IsWindowVisible());
    std::string error;
    EXPECT_TRUE(ui::script::runOnWindow(modeless.GetSafeHwnd(), u"ok", &error)) << error;
    EXPECT_TRUE(IsWindow(modeless.GetSafeHwnd()));
    EXPECT_FALSE(modeless.IsWindowVisible());
    modeless.DestroyWindow();

    NoteDlg modal(nullptr);
    EXPECT_EQ(run(modal, u"type 1017 \"kept\"\nok"), IDOK);
    EXPECT_EQ(modal.m_note, u"kept");
}
