/*
 * Shows labelled values in a two-column list and lets the user edit the second column in place. A
 * click on a value opens one shared edit control over the cell; its messages come back through
 * PreTranslateMessage, which commits or discards the text. A commit updates the list and, through
 * setValue, the record with the same index. At most one editor is open at a time, and m_editing,
 * m_row and m_column describe it.
 */
#include "MaskModifyDial.h"

#include <algorithm>
#include <iterator>

#include "ContextHelp.h"
#include "DbTextFormat.h"
#include "DescDialogsFrame.h"
#include "ui/commctl.h"

namespace {
constexpr int kListId = 1091;
constexpr int kHelpId = 9;
constexpr int kEditorId = 1000;
constexpr int32_t kHelpTopic = 81;
}  // namespace

// ---------------------------------------------------------------- the list

BEGIN_MESSAGE_MAP(CMaskListCtrl, CListCtrl)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CMaskListCtrl::~CMaskListCtrl()
{
    // An editor still open is destroyed while the list object is intact, before its members go.
    if (m_editor.m_hWnd) m_editor.DestroyWindow();
}

// Borders count for the left column: with widths 180 and 200, x = 180 gives 0, 181 and 380 give 1,
// and 381 gives -1.
int CMaskListCtrl::columnAt(int x)
{
    int start = 0;
    for (int c = 0; c < 2; ++c) {
        const int width = GetColumnWidth(c);
        if (x >= start && x <= start + width) return c;
        start += width;
    }
    return -1;
}

void CMaskListCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    const int column = columnAt(point.x);
    if (m_editing) {
        // Taking the focus commits the open edit.
        SetFocus();
        // If the edit is still open after the focus change, the click is dropped rather than
        // moving the selection beneath it.
        if (m_editing) return;
    }
    CListCtrl::OnLButtonDown(flags, point);
    const int row = HitTest(point);
    if (row < 0) return;
    // Tested after the base class has handled the click, so a single click both selects the row
    // and opens its editor.
    if (column != 1 || !(GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED)) return;
    CRect label;
    GetItemRect(row, &label, LVIR_LABEL);
    const int start = GetColumnWidth(0);
    // The editor stays a pixel inside the column at each side: widths 180 and 200 give 181 to 379.
    openEditor(row, column, CRect(start + 1, label.top - 1, start + GetColumnWidth(1) - 1, label.bottom + 2));
}

void CMaskListCtrl::openEditor(int row, int column, const CRect& cell)
{
    // A call while an editor is open only closes that editor, and its text is discarded.
    if (m_editing) {
        closeEditor();
        return;
    }
    // If the control cannot be created, m_editing stays false and the list works on as before.
    if (!m_editor.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, cell, this, kEditorId)) return;
    m_editor.SetWindowText(GetItemText(row, column));
    m_editor.setInputKind(0);
    m_editor.setInPlace(true);
    m_editor.SetFont(GetFont());
    m_editing = true;
    m_row = row;
    m_column = column;
    m_editor.SetFocus();
    m_editor.SetSel(0, -1);
}

void CMaskListCtrl::closeEditor()
{
    // The flag goes first: a focus message raised by the destruction then finds commit() with
    // nothing to do, which is what makes Esc discard the text.
    m_editing = false;
    if (m_editor.m_hWnd) m_editor.DestroyWindow();
}

void CMaskListCtrl::commit()
{
    if (!m_editing) return;
    CString text;
    m_editor.GetWindowText(text);
    // Closed before the value goes on, so that the focus change of the destruction does not commit twice.
    closeEditor();
    // An empty text counts as no change: the old value and the record's use flag stay.
    if (text.IsEmpty()) return;
    SetItemText(m_row, m_column, text);
    if (m_owner) m_owner->setValue(m_row, text.GetString());
}

BOOL CMaskListCtrl::PreTranslateMessage(MSG* msg)
{
    if (m_editing && m_editor.m_hWnd && msg->hwnd == m_editor.m_hWnd) {
        switch (msg->message) {
        // Enter only moves the focus to the list; the commit follows from the editor's
        // kMsgEditLeft.
        case kMsgEditEnter: SetFocus(); return TRUE;
        case kMsgEditCancel: closeEditor(); return TRUE;
        case kMsgEditLeft: commit(); return TRUE;
        default: break;
        }
    }
    return CListCtrl::PreTranslateMessage(msg);
}

void CMaskListCtrl::DrawItem(LPDRAWITEMSTRUCT item)
{
    CDC& dc = *CDC::FromHandle(item->hDC);
    const COLORREF back = PrepareRowColours(dc, item->itemState);
    const CRect r = item->rcItem;
    const int w0 = GetColumnWidth(0), w1 = GetColumnWidth(1);
    CRect row(r.left, r.top, r.left + w0 + w1, r.bottom);
    dc.FillSolidRect(&row, back);
    const int index = static_cast<int>(item->itemID);
    CRect label(r.left, r.top, r.left + w0, r.bottom);
    // DT_NOPREFIX keeps an ampersand in the text visible instead of turning it into an underline.
    dc.DrawText(GetItemText(index, 0), &label, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    CRect value(r.left + w0, r.top, r.left + w0 + w1, r.bottom);
    dc.DrawText(GetItemText(index, 1), &value, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
}

// ---------------------------------------------------------------- the dialog

BEGIN_MESSAGE_MAP(MaskModifyDial, CDialog)
    ON_BN_CLICKED(kHelpId, OnHelp)
END_MESSAGE_MAP()

MaskModifyDial::MaskModifyDial(int32_t editable, FillMaskExchange* records, int32_t count, CWnd* parent)
    : CDialog(IDD, parent), m_editable(editable), m_records(records), m_count(count)
{
}

void MaskModifyDial::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDCANCEL, m_cancel);
    DDX_Control(dx, kListId, m_list);
}

BOOL MaskModifyDial::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareDescDialog(*this, IDD, false);
    m_list.setOwner(this);
    m_list.InsertColumn(0, LoadDbText(5575).c_str(), LVCFMT_CENTER, 180);
    m_list.InsertColumn(1, LoadDbText(5576).c_str(), LVCFMT_CENTER, 200);
    // The values of a new description can only be confirmed.
    if (m_editable == 0) m_cancel.EnableWindow(FALSE);
    for (int32_t i = 0; i < m_count; ++i) {
        const FillMaskExchange& record = m_records[i];
        // The search is bounded by the array, so a label that fills it without a terminator is
        // still read correctly.
        const std::u16string label(record.label, std::find(std::begin(record.label), std::end(record.label), 0));
        const std::u16string value(record.value, std::find(std::begin(record.value), std::end(record.value), 0));
        // Rows are added in record order and must stay so, since setValue uses the row as the
        // record index.
        const int row = m_list.InsertItem(i, label.c_str());
        m_list.SetItemData(row, static_cast<DWORD_PTR>(i));
        m_list.SetItemText(row, 1, value.c_str());
    }
    return TRUE;
}

// Writes straight into the record array at each commit, not at OK. Rows out of range and null
// texts are ignored.
void MaskModifyDial::setValue(int row, const char16_t* text)
{
    if (row < 0 || row >= m_count || !text) return;
    FillMaskExchange& record = m_records[row];
    const std::u16string value(text);
    // A longer text is cut to leave room for the terminator.
    const size_t n = std::min(value.size(), std::size(record.value) - 1);
    std::copy_n(value.data(), n, record.value);
    record.value[n] = 0;
    // Marks the record as edited; untouched records keep the flag they came with.
    record.use = 1;
}

void MaskModifyDial::OnHelp() { ShowHelpTopic(m_hWnd, kHelpTopic); }
