/*
 * Edits column 1 of a list in place, with a single TZEdit that is created on first use and then
 * moved from row to row. A click right of a label opens it; when it loses the focus it posts
 * WM_USER to the list, and PreTranslateMessage takes that message from the queue and writes the
 * value. m_cancel spans the gap between hiding the edit and the arrival of that message: set to 1,
 * it makes the next focus loss pass without a write.
 */
#include "TZListCtrl.h"

#include "ui/controls.h"

namespace {
constexpr int kEditedColumn = 1;
constexpr int kCellTextSize = 51;  // the cell's text, at most 50 characters
}  // namespace

BEGIN_MESSAGE_MAP(TZListCtrl, CListCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, onItemChanged)
END_MESSAGE_MAP()

TZListCtrl::TZListCtrl(UnitsAndInputs* units) : m_units(units) {}

TZListCtrl::~TZListCtrl() = default;

bool TZListCtrl::editShown() const { return m_edit && m_edit->GetSafeHwnd() && m_edit->IsWindowVisible(); }

void TZListCtrl::hideEdit()
{
    if (!m_edit || !m_edit->GetSafeHwnd()) return;
    // Hiding takes the focus from the edit; the loss it then reports must not write a second time.
    if (::GetFocus() == m_edit->GetSafeHwnd()) m_cancel = 1;
    m_edit->ShowWindow(SW_HIDE);
}

void TZListCtrl::writeEdit(bool toSelection)
{
    if (!m_edit || !m_edit->GetSafeHwnd()) return;
    CString text;
    m_edit->GetWindowText(text);
    // With rows 0, 1 and 3 selected the value goes into all three; with one or none selected it
    // goes to the row the edit was opened on, whatever the selection is now.
    if (toSelection && GetSelectedCount() >= 2) {
        for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED))
            SetItemText(row, kEditedColumn, text.GetString());
        return;
    }
    SetItemText(m_edit->item(), kEditedColumn, text.GetString());
}

void TZListCtrl::setRowImage(int row, int image)
{
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    item.iImage = image;
    SetItem(&item);
}

void TZListCtrl::OnLButtonDown(UINT, CPoint point)
{
    // A click elsewhere ends the edit into its own row.
    if (editShown()) {
        // Hiding comes first because the focus loss makes the edit normalise its text, which
        // writeEdit then reads. The message posted by that loss arrives after openEdit has shown
        // the edit on the new row; m_cancel keeps it from hiding the edit again.
        hideEdit();
        writeEdit(false);
    }
    // On a row's label the list selects as usual.
    LVHITTESTINFO hit{point, 0, -1, 0, 0};
    int row = HitTest(&hit);
    CRect label;
    if (row >= 0 && (hit.flags & LVHT_ONITEMLABEL) && GetItemRect(row, &label, LVIR_LABEL) && label.PtInRect(point)) {
        Default();
        return;
    }
    // Anywhere right of it the row at that height.
    CRect first;
    // An empty list has no row 0 to measure, so the click gets the default handling.
    if (!GetItemRect(0, &first, LVIR_LABEL)) {
        Default();
        return;
    }
    // Probes just inside the label column at the height of the click, since a hit test further
    // right need not report a row.
    LVHITTESTINFO across{CPoint(first.left + 1, point.y), 0, -1, 0, 0};
    row = HitTest(&across);
    if (row < 0) {
        Default();
        return;
    }
    // Adds the row to the selection without clearing the others, so that one edit can serve
    // several rows.
    if (!(GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED))
        SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    setRowImage(row, 1);
    openEdit(row);
}

void TZListCtrl::openEdit(int row)
{
    if (!m_edit) {
        auto edit = std::make_unique<TZEdit>(TZEdit::kReal, 1);
        // On failure m_edit stays null, and the next click tries again.
        if (!edit->Create(WS_CHILD | WS_BORDER | ES_CENTER, CRect(0, 0, 0, 0), this, 0)) return;
        edit->SetFont(GetFont(), FALSE);
        edit->setFormat(0, m_units);
        edit->setNotifyParent(true);
        m_edit = std::move(edit);
    }
    char16_t text[kCellTextSize] = {};
    GetItemText(row, kEditedColumn, text, kCellTextSize);
    CRect label;
    GetItemRect(row, &label, LVIR_LABEL);
    const int top = label.top - 3;
    m_edit->MoveWindow(GetColumnWidth(0), top, GetColumnWidth(kEditedColumn), label.bottom - top);
    m_edit->setItem(row);
    m_edit->SetWindowText(text);
    m_edit->ShowWindow(SW_SHOW);
    m_edit->SetFocus();
    m_edit->SetSel(0, -1);
    m_edit->SendMessage(EM_SCROLLCARET);
}

void TZListCtrl::OnHScroll(UINT, UINT, CScrollBar*)
{
    hideEdit();
    Default();
}

void TZListCtrl::OnVScroll(UINT, UINT, CScrollBar*)
{
    hideEdit();
    Default();
}

void TZListCtrl::onItemChanged(NMHDR* header, LRESULT* result)
{
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    if ((change->uChanged & LVIF_STATE) && ((change->uOldState | change->uNewState) & LVIS_SELECTED))
        setRowImage(change->iItem, (change->uNewState & LVIS_SELECTED) ? 1 : 0);
    *result = 0;
}

BOOL TZListCtrl::PreTranslateMessage(MSG* msg)
{
    if (msg->message != WM_USER || !m_hWnd || msg->hwnd != m_hWnd) return CListCtrl::PreTranslateMessage(msg);
    switch (msg->wParam) {
    case TZEdit::kNotifyFocusLost:
        if (m_cancel == 1) {
            m_cancel = 0;
            break;
        }
        if (m_edit && m_edit->GetSafeHwnd()) {
            m_edit->ShowWindow(SW_HIDE);
            writeEdit(true);
        }
        break;
    case TZEdit::kNotifyEnter:
        // The value is written when the edit reports the loss of the focus that hiding gives it.
        if (m_edit && m_edit->GetSafeHwnd()) m_edit->ShowWindow(SW_HIDE);
        break;
    case TZEdit::kNotifyEscape:
        // Set before hiding, because hiding triggers the focus loss that must not write.
        m_cancel = 1;
        if (m_edit && m_edit->GetSafeHwnd()) m_edit->ShowWindow(SW_HIDE);
        break;
    default: break;
    }
    return TRUE;
}
