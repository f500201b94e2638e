// The two small modal dialogs of the item manager: the overwrite values of one mark and the removal of
// the marks that have no placed bars.
#include <cstdio>

#include "ItemManagerDlg.h"
#include "win/text.h"

using namespace itemdlg;

namespace {
constexpr int32_t kTextValueName = 6064;
constexpr int32_t kTextValue = 6065;
// The dialog being filled by the plug-in's callback (one fill at a time, on the main thread).
COverDlg* g_filling = nullptr;

MItemManagerArx& plugin() { return ItemApp().plugin; }

// A value as the list shows it: rounded to a whole number.
std::u16string wholeNumber(double value)
{
    char buffer[64] = {};
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
    return win::utf8ToUtf16(buffer);
}

void setSmallIcon(CDialog& dialog)
{
    dialog.SetIcon(LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(2007)), FALSE);
}
}  // namespace

// --------------------------------------------------------------------------------- overwrite values

COverDlg::COverDlg(int32_t mark, CWnd* parent) : CDialog(IDD, parent), mark(mark) {}

void COverDlg::DoDataExchange(CDataExchange* dx) { DDX_Control(dx, kList, list); }

void COverDlg::onValue(const char16_t* name, double value)
{
    COverDlg* dialog = g_filling;
    if (!dialog || !name) return;
    const int row = dialog->list.InsertItem(dialog->list.GetItemCount(), name);
    if (row < 0) return;
    dialog->list.SetItemText(row, 1, wholeNumber(value).c_str());
    dialog->list.SetItemData(row, static_cast<DWORD_PTR>(dialog->rows++));
}

BOOL COverDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    TranslateDialog(m_hWnd, IDD);
    setSmallIcon(*this);
    if (mark < 0) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    list.InsertColumn(0, LoadItemText(kTextValueName), LVCFMT_LEFT, 180);
    list.InsertColumn(1, LoadItemText(kTextValue), LVCFMT_LEFT, 60);
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    list.setEditableColumns(2);
    list.addColumnEditKind(2);
    rows = 0;
    using ValueCallback = void (*)(const char16_t*, double);
    using GetOverwritesFn = void (*)(int32_t, ValueCallback);
    g_filling = this;
    try {
        CModule::slotAs<GetOverwritesFn>(plugin().GetOverwritesForItem)(mark, &COverDlg::onValue);
    } catch (...) {
    }
    g_filling = nullptr;
    CString title;
    GetWindowText(title);
    SetWindowText(title + CString(win::utf8ToUtf16(std::to_string(mark)).c_str()));
    if (list.GetItemCount() == 0)
        if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(FALSE);
    return TRUE;
}

// The list asks before it stores an edited value: the text becomes the whole number it stands for.
BOOL COverDlg::PreTranslateMessage(MSG* msg)
{
    if (msg && msg->message == kMsgListEditDone && msg->hwnd == list.m_hWnd) {
        CString text;
        list.getEditText(text);
        list.setEditText(CString(wholeNumber(win::toDouble(text.GetString())).c_str()));
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

void COverDlg::OnOK()
{
    // An open edit is taken first, as leaving it would.
    if (list.editing) list.endEdit();
    const int count = list.GetItemCount();
    std::vector<double> values(static_cast<size_t>(count), 0.0);
    for (int row = 0; row < count; ++row) {
        const size_t at = static_cast<size_t>(list.GetItemData(row));
        if (at < values.size()) values[at] = win::toDouble(list.GetItemText(row, 1).GetString());
    }
    using SetOverwritesFn = void (*)(int32_t, const double*, int32_t);
    if (count > 0) CModule::slotAs<SetOverwritesFn>(plugin().SetOverwritesForItem)(mark, values.data(), count);
    EndDialog(IDOK);
}

// ------------------------------------------------------------------------------------------- removal

BEGIN_MESSAGE_MAP(CRemoveDlg, CDialog)
    ON_BN_CLICKED(CRemoveDlg::kRemoveOnly, onRemoveOnly)
END_MESSAGE_MAP()

BOOL CRemoveDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    TranslateDialog(m_hWnd, IDD);
    setSmallIcon(*this);
    if (tree) {
        CString text;
        GetDlgItemText(kText, text);
        std::u16string marks;
        tree->ListUnplacedMarks(marks);
        SetDlgItemText(kText, text + CString(marks.c_str()));
    }
    return TRUE;
}

void CRemoveDlg::OnOK()
{
    using CallFn = bool (*)();
    const bool erased = CModule::slotAs<CallFn>(plugin().EraseUninsertedItems)();
    const bool joined = erased && CModule::slotAs<CallFn>(plugin().JoinItemChains)();
    EndDialog(joined ? IDOK : -1);
}

void CRemoveDlg::onRemoveOnly()
{
    using CallFn = bool (*)();
    EndDialog(CModule::slotAs<CallFn>(plugin().EraseUninsertedItems)() ? kRemovedOnly : -1);
}
