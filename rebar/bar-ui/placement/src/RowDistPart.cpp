#include "RowDistPart.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>

#include "ContextHelp.h"
#include "DbTextFormat.h"
#include "EndCodeDialog.h"
#include "UiKit.h"
#include "win/text.h"

namespace {

constexpr int kList = 1327, kPartCount = 1321, kTotal = 1320, kBars = 1322, kAgain = 1318;
constexpr int32_t kOk = 5, kAgainCode = 6, kCancelCode = 7;
constexpr char16_t kKeyword[] = {u'D', u'B', u'O', u'X', u'\r'};

// One label edit at a time in the process: its dialog, its editor and the editor's own procedure.
RowDistPartDlg* g_editOwner = nullptr;
HWND g_editor = nullptr;
WNDPROC g_previousEditProc = nullptr;

bool isNumberChar(UINT ch)
{
    return (ch >= u'0' && ch <= u'9') || ch == u' ' || ch == u'\t' || ch == u'+' || ch == u',' || ch == u'-' ||
           ch == u'.' || ch == u'D' || ch == u'E' || ch == u'd' || ch == u'e';
}

// An element beyond the array reads as 0 and is not written.
template <class T>
T elementAt(const OdArray<T>& array, int i)
{
    return i >= 0 && unsigned(i) < array.length() ? array.getAt(unsigned(i)) : T(0);
}
template <class T>
void setElement(OdArray<T>& array, int i, T value)
{
    if (i >= 0 && unsigned(i) < array.length()) array.setAt(unsigned(i), value);
}

// The shown distribution of a state.
struct Distribution {
    double& start;
    double& end;
    OdArray<double>& spacings;
    OdArray<int32_t>& counts;

    explicit Distribution(RowDistPartState& s)
        : start(s.distribution == 1 ? s.start1 : s.start0), end(s.distribution == 1 ? s.end1 : s.end0),
          spacings(s.distribution == 1 ? s.spacings1 : s.spacings0),
          counts(s.distribution == 1 ? s.counts1 : s.counts0)
    {
    }
    int parts() const { return int(std::min(spacings.length(), counts.length())); }
    double partLength(int i) const { return elementAt(counts, i) * elementAt(spacings, i); }
    double total() const
    {
        double sum = start + end;
        for (int i = 0; i < parts(); ++i) sum += partLength(i);
        return sum;
    }
};

RowDistPartState* currentState(const RowDistPartParams* record)
{
    if (!record || record->states.isEmpty()) return nullptr;
    return record->states.getAt(record->states.length() - 1);
}

}  // namespace

// ---------------------------------------------------------------- the number of parts and the list

BEGIN_MESSAGE_MAP(RowPartNumEd, CEdit)
    ON_WM_GETDLGCODE()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
END_MESSAGE_MAP()

UINT RowPartNumEd::OnGetDlgCode() { return UINT(Default()) | DLGC_WANTALLKEYS; }

void RowPartNumEd::OnKeyDown(UINT key, UINT, UINT)
{
    if (key == VK_RETURN) {
        if (CWnd* parent = GetParent()) parent->PostMessage(RowDistPartDlg::kMsgPartCount);
        return;
    }
    Default();
}

void RowPartNumEd::OnChar(UINT ch, UINT, UINT)
{
    if (ch != u'\r') Default();
}

BOOL RowDistPartLst::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == EN_UPDATE && g_editOwner && HWND(lParam) == g_editor) ++g_editOwner->suppressMoves;
    return CListCtrl::OnCommand(wParam, lParam);
}

LRESULT RowDistPartEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (RowDistPartDlg* owner = g_editOwner) {
        if (message == WM_SETTEXT && owner->swallowTexts > 0) {
            --owner->swallowTexts;
            return TRUE;
        }
        if (message == WM_WINDOWPOSCHANGING && owner->suppressMoves > 0) {
            reinterpret_cast<WINDOWPOS*>(lParam)->flags |= SWP_NOMOVE;
            --owner->suppressMoves;
            return 0;
        }
        if (message == WM_CHAR && wParam >= 0x20 && wParam != 0x7F && !isNumberChar(UINT(wParam))) return 0;
    }
    return g_previousEditProc ? CallWindowProcW(g_previousEditProc, window, message, wParam, lParam)
                              : DefWindowProcW(window, message, wParam, lParam);
}

// ---------------------------------------------------------------- the dialog

RowDistPartDlg::RowDistPartDlg(RowDistPartParams* rec, CWnd* parent) : CDialog(IDD, parent), record(rec)
{
    const RowDistPartState* state = currentState(record);
    distributionRadio = state && state->distribution == 1 ? 1 : 0;
    keepModeRadio = record ? record->keepMode : 0;
}

void RowDistPartDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kList, list);
    DDX_Control(dx, kPartCount, partCountEdit);
    DDX_Radio(dx, 1324, distributionRadio);
    DDX_Radio(dx, 1328, keepModeRadio);
}

BEGIN_MESSAGE_MAP(RowDistPartDlg, CDialog)
    ON_NOTIFY(LVN_BEGINLABELEDIT, kList, onBeginLabelEdit)
    ON_NOTIFY(LVN_ENDLABELEDIT, kList, onEndLabelEdit)
    ON_NOTIFY(NM_CUSTOMDRAW, kList, onCustomDraw)
    ON_MESSAGE(RowDistPartDlg::kMsgRefill, onRefill)
    ON_MESSAGE(RowDistPartDlg::kMsgPartCount, onPartCount)
    ON_MESSAGE(0x7101, onQuery)
END_MESSAGE_MAP()

BOOL RowDistPartDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    TranslateBarDialog(*this, IDD);
    partCountEdit.greyText = GetSysColor(COLOR_GRAYTEXT);
    partCountEdit.normalText = COLORREF(list.SendMessage(LVM_GETTEXTCOLOR));
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    insertColumns();
    fillList();
    return TRUE;
}

BOOL RowDistPartDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case 1323: centreOffsets(); return TRUE;
        case 1324:
        case 1325: onDistributionChanged(); return TRUE;
        case 1328:
        case 1329:
        case 1330: onKeepModeChanged(); return TRUE;
        case 1319:
        case IDHELP: ShowHelpTopic(m_hWnd, 137); return TRUE;
        case kAgain: reportToCaller(kAgainCode); return TRUE;
        default: break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

void RowDistPartDlg::insertColumns()
{
    CRect client;
    list.GetClientRect(&client);
    const int width = client.Width() / 4;
    int column = 0;
    for (int32_t text : {6075, 6076, 6078, 6077})
        list.InsertColumn(column++, LoadDbText(text).c_str(), LVCFMT_LEFT, width);
    offsetSuffix = LoadDbText(6079).c_str();
}

CString RowDistPartDlg::number(double value)
{
    char16_t buffer[401] = {};
    units.formatujDouble(buffer, value, 0);
    return CString(buffer);
}

void RowDistPartDlg::fillList()
{
    list.DeleteAllItems();
    RowDistPartState* state = currentState(record);
    if (!state) return;
    Distribution d(*state);
    const int n = d.parts();
    list.SendMessage(LVM_SETITEMCOUNT, WPARAM(n + 2));
    const auto offsetRow = [&](int row, double value) {
        const std::u16string label = std::u16string(1, char16_t(u'a' + row)) + u" " + offsetSuffix.GetString();
        list.InsertItem(row, label.c_str());
        list.SetItemText(row, 1, number(value));
        list.SetItemText(row, 2, u"-");
        list.SetItemText(row, 3, u"-");
    };
    offsetRow(0, d.start);
    for (int i = 0; i < n; ++i) {
        const int row = i + 1;
        list.InsertItem(row, std::u16string(1, char16_t(u'a' + row)).c_str());
        list.SetItemText(row, 1, number(d.partLength(i)));
        list.SetItemText(row, 2, number(elementAt(d.counts, i)));
        list.SetItemText(row, 3, number(elementAt(d.spacings, i)));
    }
    offsetRow(n + 1, d.end);

    int bars = 1;
    for (unsigned i = 0; i < d.counts.length(); ++i) bars += d.counts.getAt(i);
    SetDlgItemText(kTotal, number(d.total()));
    SetDlgItemInt(kPartCount, UINT(d.counts.length()), FALSE);
    SetDlgItemInt(kBars, UINT(bars), TRUE);
    if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(d.start >= record->minOffset && d.end >= record->minOffset);
    if (CWnd* again = GetDlgItem(kAgain)) again->EnableWindow(record->states.length() >= 3);
}

bool RowDistPartDlg::isCellEditable(int row, int column) const
{
    if (column <= 0 || column > 3) return false;
    const int last = list.GetItemCount() - 1;
    if (row == 0 || row == last) return column == 1;
    return column != keepModeRadio + 1;
}

void RowDistPartDlg::onCustomDraw(NMHDR* header, LRESULT* result)
{
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
    switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT: *result = CDRF_NOTIFYITEMDRAW; return;
    case CDDS_ITEMPREPAINT: *result = CDRF_NOTIFYSUBITEMDRAW; return;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
        draw->clrText = isCellEditable(int(draw->nmcd.dwItemSpec), draw->iSubItem) ? partCountEdit.normalText
                                                                                    : partCountEdit.greyText;
        *result = CDRF_NEWFONT;
        return;
    default: *result = CDRF_DODEFAULT; return;
    }
}

void RowDistPartDlg::clearEdit()
{
    editRow = editColumn = -1;
    swallowTexts = suppressMoves = 0;
    g_editOwner = nullptr;
    g_editor = nullptr;
    g_previousEditProc = nullptr;
}

void RowDistPartDlg::onBeginLabelEdit(NMHDR* header, LRESULT* result)
{
    const int row = reinterpret_cast<NMLVDISPINFOW*>(header)->item.iItem;
    LVHITTESTINFO hit{};
    ::GetCursorPos(&hit.pt);
    list.ScreenToClient(&hit.pt);
    list.SubItemHitTest(&hit);
    const int column = hit.iSubItem > 0 ? hit.iSubItem : 0;
    CEdit* editor = list.GetEditControl();
    if (!isCellEditable(row, column) || !editor) {
        *result = TRUE;
        clearEdit();
        return;
    }
    g_editOwner = this;
    editRow = row;
    editColumn = column;
    CRect cell;
    list.GetSubItemRect(row, column, LVIR_BOUNDS, cell);
    ::SetWindowPos(editor->m_hWnd, nullptr, cell.left, cell.top, cell.Width(), cell.Height(), SWP_NOZORDER);
    suppressMoves = 1;
    ::SetWindowTextW(editor->m_hWnd, list.GetItemText(row, column).GetString());
    swallowTexts = 1;
    g_editor = editor->m_hWnd;
    g_previousEditProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(g_editor, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RowDistPartEditProc)));
    *result = FALSE;
}

void RowDistPartDlg::onEndLabelEdit(NMHDR* header, LRESULT* result)
{
    *result = FALSE;
    const auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
    if (info->item.pszText && editRow >= 0) applyCellEdit(editRow, editColumn, info->item.pszText);
    if (g_editor && ::IsWindow(g_editor) && g_previousEditProc)
        ::SetWindowLongPtrW(g_editor, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_previousEditProc));
    clearEdit();
}

void RowDistPartDlg::applyCellEdit(int row, int column, const std::u16string& text)
{
    RowDistPartState* state = currentState(record);
    if (!state) return;
    Distribution d(*state);
    const int n = d.parts();
    const double value = win::toDouble(text.c_str());
    const double before = d.total();
    const auto endTakesUp = [&] { d.end += before - d.total(); };
    bool accepted = false;
    if (column == 1 && (row == 0 || row == n + 1)) {
        if (value < record->minOffset) return;
        if (row == 0) {
            d.start = value;
            endTakesUp();
        } else {
            d.end = value;
            d.start += before - d.total();
        }
        accepted = true;
    } else if (row >= 1 && row <= n) {
        const int i = row - 1;
        const double spacing = elementAt(d.spacings, i);
        const int32_t count = elementAt(d.counts, i);
        if (column == 1) {
            if (keepModeRadio == 1) {
                // A spacing not above the minimum is not taken.
                const double newSpacing = count == 0 ? 0.0 : value / count;
                if (newSpacing > record->minSpacing) {
                    setElement(d.spacings, i, newSpacing);
                    endTakesUp();
                    accepted = true;
                }
            } else if (keepModeRadio == 2 && spacing > record->minSpacing) {
                // Nor a count below 1.
                const int32_t newCount = int32_t(value / spacing + 0.5);
                if (newCount >= 1) {
                    setElement(d.counts, i, newCount);
                    endTakesUp();
                    accepted = true;
                }
            }
        } else if (column == 2) {
            const int32_t e = int32_t(win::toDouble(text.c_str()));
            if (e > 0) {
                if (keepModeRadio == 0) {
                    setElement(d.spacings, i, count * spacing / e);
                    setElement(d.counts, i, e);
                } else if (keepModeRadio == 2) {
                    setElement(d.counts, i, e);
                    endTakesUp();
                }
                accepted = true;
            }
        } else if (column == 3 && value > record->minSpacing) {
            if (keepModeRadio == 0) {
                const int32_t m = int32_t(count * spacing / value + 0.5);
                if (m > 0) {
                    setElement(d.counts, i, m);
                    setElement(d.spacings, i, count * spacing / m);
                }
            } else if (keepModeRadio == 1) {
                setElement(d.spacings, i, value);
                endTakesUp();
            }
            accepted = true;
        }
    }
    if (accepted) PostMessage(kMsgRefill);
}

LRESULT RowDistPartDlg::onRefill(WPARAM, LPARAM)
{
    fillList();
    return 0;
}

LRESULT RowDistPartDlg::onPartCount(WPARAM, LPARAM)
{
    applyPartCount();
    return 0;
}

void RowDistPartDlg::applyPartCount()
{
    RowDistPartState* state = currentState(record);
    const int k = int(GetDlgItemInt(kPartCount, nullptr, TRUE));
    if (state) {
        Distribution d(*state);
        if (k >= 1 && unsigned(k) != d.spacings.length()) {
            const double before = d.total();
            while (d.spacings.length() > unsigned(k) && record->removeLastSpacing) record->removeLastSpacing(&d.spacings);
            while (d.counts.length() > unsigned(k) && record->removeLastCount) record->removeLastCount(&d.counts);
            const double spacing = d.spacings.isEmpty() ? 0.0 : d.spacings.getAt(d.spacings.length() - 1);
            const int32_t count = d.counts.isEmpty() ? 1 : d.counts.getAt(d.counts.length() - 1);
            while (d.spacings.length() < unsigned(k) && record->appendSpacing) record->appendSpacing(&d.spacings, spacing);
            while (d.counts.length() < unsigned(k) && record->appendCount) record->appendCount(&d.counts, count);
            d.end += before - d.total();
        }
    }
    fillList();
}

void RowDistPartDlg::centreOffsets()
{
    RowDistPartState* state = currentState(record);
    if (!state) return;
    Distribution d(*state);
    d.start = d.end = (d.start + d.end) / 2;
    fillList();
}

void RowDistPartDlg::onDistributionChanged()
{
    UpdateData(TRUE);
    RowDistPartState* state = currentState(record);
    if (!state || uint32_t(distributionRadio) == state->distribution) return;
    state->distribution = uint32_t(distributionRadio);
    fillList();
}

void RowDistPartDlg::onKeepModeChanged()
{
    UpdateData(TRUE);
    list.Invalidate();
}

void RowDistPartDlg::reportToCaller(int32_t code)
{
    record->resultCode = code;
    ::SetFocus(record->commandWindow);
    for (char16_t ch : kKeyword) ::SendMessageW(record->commandWindow, WM_CHAR, WPARAM(ch), 1);
}

void RowDistPartDlg::OnOK() { reportToCaller(kOk); }

void RowDistPartDlg::OnCancel()
{
    reportToCaller(kCancelCode);
    CDialog::OnCancel();
}

// ---------------------------------------------------------------- the export's commands

int32_t RunRowDistPartDlg(int32_t command, RowDistPartParams* record)
{
    if (!record) return 1;
    switch (command) {
    case 1: {
        CWnd* parent = record->parentWindow ? CWnd::FromHandle(record->parentWindow) : nullptr;
        if (!record->dialog) record->dialog = new (std::nothrow) RowDistPartDlg(record, parent);
        RowDistPartDlg* dialog = record->dialog;
        if (!dialog) {
            record->dialogWindow = nullptr;
            return 3;
        }
        int32_t result = 1;
        if (!dialog->GetSafeHwnd()) {
            CResourceTzr resources(u"PvReoBar.tzr");
            if (dialog->Create(RowDistPartDlg::IDD, parent) && dialog->GetSafeHwnd())
                dialog->ShowWindow(SW_SHOW);
            else
                result = 3;
        }
        record->dialogWindow = dialog->GetSafeHwnd();
        return result;
    }
    case 2:
        if (RowDistPartDlg* dialog = record->dialog) {
            if (dialog->GetSafeHwnd()) {
                CResourceTzr resources(u"PvReoBar.tzr");
                dialog->DestroyWindow();
            }
            delete dialog;
        }
        record->dialog = nullptr;
        record->dialogWindow = nullptr;
        return 1;
    case 5:
    case 6:
        if (record->dialog) record->dialog->fillList();
        return 1;
    default: return 1;
    }
}
