#include "SelectLMPos.h"

#include <cmath>

#include "BarApp.h"
#include "EndCodeDialog.h"
#include "LMItemsList.h"
#include "win/text.h"

BEGIN_MESSAGE_MAP(CListLMItems1, CListCtrl)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

void CListLMItems1::OnLButtonDown(UINT flags, CPoint point)
{
    const int row = HitTest(point);
    if (row >= 0 && row < int(marks.size()) && chosen) *chosen = marks[size_t(row)];
    CListCtrl::OnLButtonDown(flags, point);
}

CSelectLMPos::CSelectLMPos(CWnd* parent, LMItemsList* chain) : CDialog(IDD, parent), chain(chain)
{
    list.chosen = &selectedMark;
}

INT_PTR CSelectLMPos::DoModal()
{
    const INT_PTR code = CDialog::DoModal();
    return code == -1 ? -1 : selectedMark;
}

void CSelectLMPos::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, 1317, list);
}

std::u16string CSelectLMPos::diameterText(double diameter)
{
    const double millimetres = diameter * 1000.0;
    if (millimetres - std::floor(millimetres) < 0.25) return win::format(u"%d", int(millimetres));
    return win::format(u"%.1f", millimetres);
}

std::u16string CSelectLMPos::lengthText(double length)
{
    return length > 1e-6 ? win::format(u"%.3f", length) : std::u16string();
}

BOOL CSelectLMPos::OnInitDialog()
{
    CDialog::OnInitDialog();
    TranslateBarDialog(*this, IDD);
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);

    CRect frame;
    list.GetWindowRect(&frame);
    const int width = frame.Width();
    const int32_t headers[5] = {5903, 5904, 5905, 5906, 5908};
    const int formats[5] = {LVCFMT_CENTER, LVCFMT_RIGHT, LVCFMT_RIGHT, LVCFMT_CENTER, LVCFMT_CENTER};
    for (int column = 0; column < 5; ++column) {
        char16_t header[20] = {};
        CBarApp::LoadDbTextToBuffer(headers[column], header, 20);
        list.InsertColumn(column, header, formats[column], column == 0 ? width / 9 - 1 : 2 * width / 9 - 1);
    }

    list.DeleteAllItems();
    list.marks.clear();
    for (const LMItemsList* entry = chain; entry; entry = entry->next) {
        const int row = list.InsertItem(list.GetItemCount(), win::format(u"%d", entry->mark).c_str());
        if (row < 0) break;
        list.SetItemText(row, 1, diameterText(entry->diameter).c_str());
        list.SetItemText(row, 2, lengthText(entry->length).c_str());
        // An entry may come without its texts: the cells stay empty.
        list.SetItemText(row, 3, entry->firstText ? entry->firstText : u"");
        list.SetItemText(row, 4, entry->secondText ? entry->secondText : u"");
        list.marks.push_back(entry->mark);
    }
    selectedMark = list.marks.empty() ? 0 : list.marks.back();

    list.SetFocus();
    if (const int last = list.GetItemCount() - 1; last >= 0) {
        list.EnsureVisible(last, FALSE);
        list.SetItemState(last, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    return TRUE;
}
