// The menu dialog of the item manager's lists: renumbering, renaming the shape, joining the mark chains,
// showing the bars, the overwrite switch and the property request of one mark, several marks or the
// drawing's range. Its fields act when the user leaves them; a message box they show moves the focus, so
// a flag keeps the checks from running again meanwhile.
#include <algorithm>
#include <climits>

#include "CallFunctions.h"
#include "ItemManagerDlg.h"
#include "sds.h"
#include "win/text.h"

using namespace itemdlg;

namespace {
constexpr int32_t kTextBadMark = 5824;
constexpr int32_t kTextLastTooLow = 5825;
constexpr int32_t kTextSemicolon = 5829;
constexpr int32_t kTextNoOverwrite = 6063;

MItemManagerArx& plugin() { return ItemApp().plugin; }

CString numberText(int32_t value) { return CString(win::utf8ToUtf16(std::to_string(value)).c_str()); }

// A typed number: its leading decimal digits, 0 when there are none. A run of digits beyond the Int32
// range is no mark at all and reads as 0 too, so that it is refused rather than wrapped into another mark.
int32_t typedNumber(const CString& text) { return ParseTypedMark(text.GetString()); }

// Leading digits whose number does not fit an Int32.
bool beyondMarks(const CString& text)
{
    int64_t value = 0;
    for (const char16_t* c = text.GetString(); *c >= u'0' && *c <= u'9'; ++c)
        if ((value = value * 10 + (*c - u'0')) > INT32_MAX) return true;
    return false;
}
}  // namespace

// ------------------------------------------------------------------------------- application object

void CItemManagerDllApp::SetMenuDialog(CMenuDlg* dialog)
{
    CloseMenuDialog();
    menuDialog = dialog;
}

void CItemManagerDllApp::CloseMenuDialog()
{
    CMenuDlg* dialog = menuDialog;
    menuDialog = nullptr;
    if (!dialog) return;
    // The field that loses the focus as the dialog goes checks nothing more.
    dialog->checking = true;
    // The window's end deletes the dialog (PostNcDestroy); one that never had a window is deleted here.
    if (dialog->GetSafeHwnd()) dialog->DestroyWindow();
    else delete dialog;
}

// ----------------------------------------------------------------------------------------- menu dialog

BEGIN_MESSAGE_MAP(CMenuDlg, CDialog)
    ON_BN_CLICKED(CMenuDlg::kFromFirst, onRadio)
    ON_BN_CLICKED(CMenuDlg::kToLast, onRadio)
    ON_EN_KILLFOCUS(CMenuDlg::kFirst, checkFirst)
    ON_EN_KILLFOCUS(CMenuDlg::kLast, checkLast)
    ON_EN_KILLFOCUS(CMenuDlg::kMark, checkMark)
    ON_EN_KILLFOCUS(CMenuDlg::kName, checkName)
    ON_BN_CLICKED(CMenuDlg::kJoin, onJoin)
    ON_BN_CLICKED(CMenuDlg::kShowBars, onShowBars)
    ON_BN_CLICKED(CMenuDlg::kProperties, onProperties)
    ON_BN_CLICKED(CMenuDlg::kOverwrite, onOverwrite)
    ON_BN_CLICKED(CMenuDlg::kOverwriteDialog, onOverwriteDialog)
END_MESSAGE_MAP()

CMenuDlg::CMenuDlg(int32_t kind, CManagerDlg* owner) : CDialog(IDD, owner), kind(kind), window(owner) {}

CMenuDlg* CMenuDlg::ForRange(int32_t row, int32_t first, int32_t last, bool renumbering, int32_t options, CManagerDlg* owner)
{
    auto* dialog = new CMenuDlg(0, owner);
    dialog->row = row;
    dialog->options = options;
    dialog->first = numberText(first);
    dialog->last = numberText(last);
    dialog->create(renumbering, owner && owner->busy, true);
    return dialog;
}

CMenuDlg* CMenuDlg::ForMark(int32_t mark, bool busy, int32_t options, const char16_t* name, CManagerDlg* owner)
{
    auto* dialog = new CMenuDlg(1, owner);
    dialog->options = options;
    dialog->mark = numberText(mark);
    dialog->name = name ? name : u"";
    dialog->create(true, busy, true);
    return dialog;
}

CMenuDlg* CMenuDlg::ForMarks(int32_t first, int32_t last, bool busy, int32_t options, const char16_t* name, CManagerDlg* owner)
{
    auto* dialog = new CMenuDlg(2, owner);
    dialog->options = options;
    dialog->first = numberText(first);
    dialog->last = numberText(last);
    if (name) dialog->name = name;
    dialog->create(true, busy, name != nullptr);
    return dialog;
}

void CMenuDlg::create(bool renumbering, bool busy, bool hasName)
{
    if (!Create(IDD, window)) {
        setUp = false;
        return;
    }
    auto disable = [this](int id) {
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(FALSE);
    };
    if (kind == 0 && !renumbering)
        for (int id : {kFirst, kLast, kFromFirst, kToLast, kProperties}) disable(id);
    if (busy) disable(kProperties);
    if (kind == 2 && !hasName) disable(kName);
}

void CMenuDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, kFirst, firstEdit);
    DDX_Control(dx, kLast, lastEdit);
    DDX_Control(dx, kMark, markEdit);
    DDX_Control(dx, kName, nameEdit);
    DDX_Radio(dx, kFromFirst, radio);
    DDX_Text(dx, kFirst, first);
    DDX_Text(dx, kLast, last);
    DDX_Text(dx, kMark, mark);
    DDX_Text(dx, kName, name);
    DDX_Check(dx, kOverwrite, overwrite);
}

BOOL CMenuDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    TranslateDialog(m_hWnd, IDD);
    ArrangeControls();
    enableNumberFields();
    if (!(options & kPlaced))
        if (CWnd* button = GetDlgItem(kShowBars)) button->EnableWindow(FALSE);
    if (kind == 1) {
        using OverwriteStateFn = bool (*)(int32_t);
        overwrite = CModule::slotAs<OverwriteStateFn>(plugin().OverwriteState)(typedNumber(mark)) ? 1 : 0;
    }
    UpdateData(FALSE);
    return TRUE;
}

void CMenuDlg::enableNumberFields()
{
    if (CWnd* field = GetDlgItem(kFirst)) field->EnableWindow(radio == 0);
    if (CWnd* field = GetDlgItem(kLast)) field->EnableWindow(radio == 1);
}

void CMenuDlg::onRadio()
{
    if (!UpdateData(TRUE)) return;
    enableNumberFields();
}

RECT CMenuDlg::controlRect(int id) const
{
    RECT r{};
    if (CWnd* control = GetDlgItem(id)) {
        ::GetWindowRect(control->m_hWnd, &r);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    }
    return r;
}

void CMenuDlg::ArrangeControls()
{
    static const int all[] = {kRange, kFromFirst, kToLast, kFirst, kLast, kMarkLabel, kMark, kNameLabel, kName,
                              kJoin, kShowBars, kProperties, kOverwrite, kOverwriteDialog};
    std::vector<int> shown;
    if (kind == 0) shown = {kRange, kFromFirst, kToLast, kFirst, kLast, kJoin, kProperties};
    else if (kind == 1) {
        shown = {kMarkLabel, kMark, kNameLabel, kName, kProperties, kShowBars};
        if (options & kOverwriteOffered) shown.insert(shown.end(), {kOverwriteDialog, kOverwrite});
    } else shown = {kRange, kFromFirst, kToLast, kFirst, kLast, kNameLabel, kName, kJoin, kProperties};
    for (int id : all)
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(std::find(shown.begin(), shown.end(), id) != shown.end() ? SW_SHOW : SW_HIDE);

    auto height = [](const RECT& r) { return static_cast<int>(r.bottom - r.top); };
    auto moveTo = [this](int id, int x, int y) {
        if (CWnd* control = GetDlgItem(id)) control->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
    };
    // Keeps the left edge; the top at y.
    auto moveDown = [&](int id, int y) { moveTo(id, controlRect(id).left, y); };
    // Centred vertically in a band from top as high as band.
    auto centre = [&](int id, int top, int band) { moveDown(id, top + (band - height(controlRect(id))) / 2); };

    const RECT range = controlRect(kRange);
    if (kind == 0) {
        moveTo(kJoin, range.left, range.bottom + 6);
        moveTo(kProperties, range.left, controlRect(kJoin).bottom + 2);
    } else if (kind == 1) {
        int y = range.top;
        const int fieldBand = height(controlRect(kMark));
        centre(kMarkLabel, y, fieldBand);
        centre(kMark, y, fieldBand);
        y += fieldBand + 2;
        centre(kNameLabel, y, fieldBand);
        centre(kName, y, fieldBand);
        y += fieldBand + 2;
        const int buttonBand = height(controlRect(kProperties));
        for (int id : {kProperties, kShowBars}) {
            centre(id, y, buttonBand);
            y += buttonBand + 2;
        }
        if (options & kOverwriteOffered) {
            centre(kOverwrite, y, buttonBand);
            centre(kOverwriteDialog, y, buttonBand);
        }
    } else {
        const int line = range.bottom + 2 + height(controlRect(kName)) / 2;
        moveDown(kNameLabel, line - height(controlRect(kNameLabel)) / 2);
        moveDown(kName, line - height(controlRect(kName)) / 2);
        moveTo(kJoin, range.left, controlRect(kName).bottom + 2);
        moveTo(kProperties, range.left, controlRect(kJoin).bottom + 2);
    }
    int bottom = 0;
    for (int id : shown) bottom = std::max<int>(bottom, controlRect(id).bottom);
    RECT outer{}, client{};
    ::GetWindowRect(m_hWnd, &outer);
    ::GetClientRect(m_hWnd, &client);
    const int frame = height(outer) - height(client);
    SetWindowPos(nullptr, 0, 0, outer.right - outer.left, bottom + 6 + frame, SWP_NOZORDER | SWP_NOMOVE);
}

void CMenuDlg::focusBack()
{
    void* main = nullptr;
    sds_getmainhwnd(&main);
    if (main && ::IsWindow(static_cast<HWND>(main))) ::SetFocus(static_cast<HWND>(main));
    SetFocus();
}

void CMenuDlg::enableUndo()
{
    if (window)
        if (CWnd* undo = window->GetDlgItem(CManagerDlg::kUndo)) undo->EnableWindow(TRUE);
}

void CMenuDlg::refuse(int id, CString& field, const CString& old, const std::u16string& text, int flags)
{
    checking = true;
    CallMsgBoxEx(m_hWnd, text.c_str(), flags);
    field = old;
    SetDlgItemText(id, old);
    if (CWnd* control = GetDlgItem(id)) SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->m_hWnd), TRUE);
    checking = false;
}

void CMenuDlg::showRange(bool fromTree)
{
    focusBack();
    int32_t low = 0, high = 0;
    if (!window) return;
    if (fromTree) window->tree.GetMarkRange(low, high);
    else window->bars.GetSelectionRange(low, high);
    first = numberText(low);
    last = numberText(high);
    SetDlgItemText(kFirst, first);
    SetDlgItemText(kLast, last);
}

void CMenuDlg::checkFirst()
{
    const CString old = first;
    if (checking || !UpdateData(TRUE) || row != 0 || kind == 1) return;
    const int32_t entered = typedNumber(first), previous = typedNumber(old);
    if (entered == 0) return refuse(kFirst, first, old, LoadItemText(kTextBadMark).str(), MB_ICONSTOP);
    if (entered == previous) return;
    enableUndo();
    using SetFirstFn = bool (*)(int32_t, int32_t, int32_t);
    if (kind == 0) CModule::slotAs<SetFirstFn>(plugin().SetFirstItemNumber)(entered, -1, -1);
    else CModule::slotAs<SetFirstFn>(plugin().SetFirstItemNumber)(entered, previous, typedNumber(last));
    showRange(kind == 0);
}

void CMenuDlg::checkLast()
{
    const CString old = last;
    if (checking || !UpdateData(TRUE) || row != 0 || kind == 1) return;
    const int32_t entered = typedNumber(last), previous = typedNumber(old), start = typedNumber(first);
    if (entered == previous) return;
    // A run of digits beyond any mark is refused as no mark, not measured against the range.
    if (beyondMarks(last))
        return refuse(kLast, last, old, LoadItemText(kTextBadMark).str(), MB_ICONSTOP);
    const int64_t span = int64_t(previous) - start;
    if (int64_t(entered) - span <= 0) {
        const std::u16string text = FillOneInteger(LoadItemText(kTextLastTooLow).GetString(), span + 1);
        return refuse(kLast, last, old, text, MB_ICONSTOP);
    }
    using SetLastFn = bool (*)(int32_t, int32_t, int32_t);
    const bool done = kind == 0 ? CModule::slotAs<SetLastFn>(plugin().SetLastItemNumber)(entered, -1, -1)
                                : CModule::slotAs<SetLastFn>(plugin().SetLastItemNumber)(entered, start, previous);
    if (done) enableUndo();
    showRange(kind == 0);
}

void CMenuDlg::checkMark()
{
    const CString old = mark;
    if (checking || !UpdateData(TRUE) || kind != 1) return;
    const int32_t entered = typedNumber(mark), previous = typedNumber(old);
    if (entered == 0) return refuse(kMark, mark, old, LoadItemText(kTextBadMark).str(), MB_ICONSTOP);
    if (entered == previous) return;
    if (!CModule::slotAs<RenameItemFn>(plugin().RenameItem)(previous, entered)) {
        // The mark kept its number: the field names it again, so that the buttons act on a mark that exists.
        mark = old;
        SetDlgItemText(kMark, old);
        return;
    }
    enableUndo();
    focusBack();
}

void CMenuDlg::checkName()
{
    const CString old = name;
    if (checking || !UpdateData(TRUE) || kind == 0) return;
    if (name == old) return;
    if (std::u16string(name.GetString()).find(u';') != std::u16string::npos) {
        checking = true;
        CallMsgBoxByIdEx(m_hWnd, kTextSemicolon, MB_ICONWARNING, nullptr);
        // The field keeps what was typed; the kept name stays the old one, so that leaving it checks again.
        name = old;
        if (CWnd* control = GetDlgItem(kName)) SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->m_hWnd), TRUE);
        checking = false;
        return;
    }
    if (!list) return;
    std::vector<int32_t> marks;
    for (int r = list->GetNextItem(-1, LVNI_SELECTED); r >= 0; r = list->GetNextItem(r, LVNI_SELECTED)) {
        list->SetItemText(r, 2, name);
        marks.push_back(list->MarkOfRow(r));
    }
    using SetShapeNameFn = bool (*)(const int32_t*, uint32_t, const char16_t*);
    if (CModule::slotAs<SetShapeNameFn>(plugin().SetShapeName)(marks.data(), static_cast<uint32_t>(marks.size()), name.GetString()))
        enableUndo();
}

BOOL CMenuDlg::PreTranslateMessage(MSG* msg)
{
    if (msg && msg->message == kMsgEditEnter) {
        const HWND from = msg->hwnd;
        if (from == firstEdit.m_hWnd) checkFirst();
        else if (from == lastEdit.m_hWnd) checkLast();
        else if (from == markEdit.m_hWnd) checkMark();
        else if (from == nameEdit.m_hWnd) checkName();
        else return TRUE;
        if (::IsWindow(from)) {
            ::SendMessageW(from, EM_SETSEL, 0, -1);
            ::SendMessageW(from, EM_SCROLLCARET, 0, 0);
        }
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

void CMenuDlg::onJoin()
{
    using JoinFn = bool (*)();
    if (!CModule::slotAs<JoinFn>(plugin().JoinItemChains)()) return;
    if (kind == 2 && window) window->bars.SortByMark();
    enableUndo();
    focusBack();
    ItemApp().CloseMenuDialog();
}

void CMenuDlg::onShowBars()
{
    if (!UpdateData(TRUE)) return;
    ShowWindow(SW_HIDE);
    if (window) window->ShowWindow(SW_HIDE);
    using ShowBarsFn = bool (*)(int32_t);
    try {
        CModule::slotAs<ShowBarsFn>(plugin().ShowBarsByItem)(typedNumber(mark));
    } catch (...) {
    }
    if (window) window->ShowWindow(SW_SHOW);
    ItemApp().CloseMenuDialog();
}

void CMenuDlg::onProperties()
{
    ShowWindow(SW_HIDE);
    if (window) window->EditProperties(kind == 0 ? -2 : -3);
    ItemApp().CloseMenuDialog();
}

void CMenuDlg::onOverwrite()
{
    if (checking || kind != 1 || !UpdateData(TRUE)) return;
    const int32_t number = typedNumber(mark);
    using OverwritePossibleFn = bool (*)(int32_t);
    using SetOverwriteFn = void (*)(int32_t, bool);
    if (overwrite && !CModule::slotAs<OverwritePossibleFn>(plugin().OverwritePossible)(number)) {
        overwrite = 0;
        checking = true;
        CallMsgBoxByIdEx(window ? window->GetSafeHwnd() : m_hWnd, kTextNoOverwrite, MB_ICONWARNING, nullptr);
        checking = false;
    }
    CModule::slotAs<SetOverwriteFn>(plugin().SetOverwrite)(number, overwrite != 0);
    if (list) list->SetOverwriteCell(number, overwrite);
    UpdateData(FALSE);
}

void CMenuDlg::onOverwriteDialog()
{
    if (kind != 1) return;
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const int32_t number = typedNumber(mark);
    COverDlg dialog(number, window);
    if (dialog.DoModal() != IDOK) return;
    overwrite = 1;
    using SetOverwriteFn = void (*)(int32_t, bool);
    CModule::slotAs<SetOverwriteFn>(plugin().SetOverwrite)(number, true);
    if (list) list->SetOverwriteCell(number, 1);
    CheckDlgButton(kOverwrite, BST_CHECKED);
}

// Esc closes it as a click elsewhere does: nothing typed and not yet left is taken, the list gets the focus.
void CMenuDlg::OnCancel()
{
    // The fields losing the focus check nothing more: what was typed goes with the menu.
    checking = true;
    focusBack();
    ItemApp().CloseMenuDialog();
}

void CMenuDlg::PostNcDestroy()
{
    CDialog::PostNcDestroy();
    if (ItemApp().menuDialog == this) ItemApp().menuDialog = nullptr;
    delete this;
}
