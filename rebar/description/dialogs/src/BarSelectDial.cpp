/*
 * Shows a list of bars, one row for each entry of the caller's array, and lets the user choose one
 * or ask for another selection. BarRowTexts turns a bar into seven texts, which OnInitDialog puts
 * into the list. The list draws its own rows and reads those texts back, showing the kind and
 * orientation columns as bitmaps picked by their first letter. OK leaves the chosen row number in
 * m_chosen, while the button for another selection ends the dialog with its own id.
 */
#include "BarSelectDial.h"

#include "DbTextFormat.h"
#include "DescDialogsFrame.h"
#include "UnitsAndInputs.h"
#include "ui/bitmap.h"
#include "ui/commctl.h"
#include "win/text.h"

namespace {
constexpr int kListId = 1052;
// Serves both as the button's id and as the result the dialog ends with.
constexpr int kAgainId = 1053;
// Bitmaps 135 to 140: kinds B, N, other; orientations E, A, other.
constexpr int kFirstBitmap = 135;
constexpr int kColumnWidths[7] = {30, 85, 85, 115, 85, 85, 85};
constexpr int32_t kFirstHeaderText = 5615;

// Formats with a fixed number of decimals and then drops the zeros that say nothing: 12.5 with
// three decimals becomes 12.500 and then 12.5.
std::u16string Fixed(double value, int decimals)
{
    CString text;
    text.Format(u"%.*f", decimals, value);
    return TrimDecimals(std::u16string(text.GetString()));
}
}  // namespace

std::u16string TrimDecimals(std::u16string text)
{
    // Without a point the zeros belong to the number itself, so 100 must stay 100. With one, 12.50
    // becomes 12.5 and 12.00 loses its point as well and becomes 12.
    if (text.find(u'.') == std::u16string::npos) return text;
    while (!text.empty() && text.back() == u'0') text.pop_back();
    if (!text.empty() && text.back() == u'.') text.pop_back();
    return text;
}

// The kind and orientation letters are more than text: DrawItem chooses the bitmaps by them, so a
// letter changed here has to change in kindBitmap or orientationBitmap too. Null material or name
// gives an empty cell.
std::array<std::u16string, 7> BarRowTexts(const BarListItem& item, int decimals)
{
    return {item.kind == 0 ? u"B" : item.kind == 1 ? u"N" : u"P",
            win::intToText(item.mark),
            item.orientation == 0 ? u"E" : item.orientation == 1 ? u"A" : u"L",
            Fixed(item.diameter, decimals),
            Fixed(item.length, decimals),
            item.material ? item.material : u"",
            item.name ? item.name : u""};
}

// ---------------------------------------------------------------- the list

BEGIN_MESSAGE_MAP(CListCtrlSelectBar, CListCtrl)
END_MESSAGE_MAP()

CListCtrlSelectBar::CListCtrlSelectBar()
{
    for (int i = 0; i < 6; ++i) m_bitmaps[i].LoadBitmap(static_cast<UINT>(kFirstBitmap + i));
}

CListCtrlSelectBar::~CListCtrlSelectBar() = default;

void CListCtrlSelectBar::setupColumns()
{
    for (int c = 0; c < 7; ++c) {
        // The bitmap column has no header; the other six take consecutive texts, column 1 text
        // 5615 and column 6 text 5620.
        const std::u16string header = c == 0 ? std::u16string() : LoadDbText(kFirstHeaderText + c - 1);
        InsertColumn(c, header.c_str(), LVCFMT_CENTER, kColumnWidths[c]);
    }
}

// Gives the first selected row, and 0 also when no row is selected, so the result alone does not
// prove a selection.
int CListCtrlSelectBar::selectedRow()
{
    for (int row = 0, n = GetItemCount(); row < n; ++row)
        if (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) return row;
    return 0;
}

// Anything but B or N, an empty text included, gets the third bitmap; orientationBitmap treats E
// and A the same way.
int CListCtrlSelectBar::kindBitmap(const CString& text)
{
    const char16_t first = text.IsEmpty() ? 0 : text[0];
    return first == u'B' ? 135 : first == u'N' ? 136 : 137;
}

int CListCtrlSelectBar::orientationBitmap(const CString& text)
{
    const char16_t first = text.IsEmpty() ? 0 : text[0];
    return first == u'E' ? 138 : first == u'A' ? 139 : 140;
}

void CListCtrlSelectBar::drawBitmap(CDC& dc, int id, int centreX, int top)
{
    // The ids are consecutive from 135, so 138 is element 3 of the array.
    CBitmap& bitmap = m_bitmaps[id - kFirstBitmap];
    BITMAP info = {};
    // A bitmap that failed to load is simply left out and the rest of the row is still drawn.
    if (!bitmap.GetSafeHandle() || !bitmap.GetObject(sizeof(info), &info)) return;
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* previous = memory.SelectObject(&bitmap);
    dc.BitBlt(centreX - info.bmWidth / 2, top, info.bmWidth, info.bmHeight, &memory, 0, 0, SRCCOPY);
    // The bitmap has to be selected out again before the memory context is deleted, as it belongs
    // to the list and is used for the next rows.
    memory.SelectObject(previous);
}

void CListCtrlSelectBar::DrawItem(LPDRAWITEMSTRUCT item)
{
    CDC& dc = *CDC::FromHandle(item->hDC);
    const COLORREF back = PrepareRowColours(dc, item->itemState);
    int widths[7] = {};
    int total = 0;
    // Widths are read at every drawing, so columns the user has resized are followed.
    for (int c = 0; c < 7; ++c) total += widths[c] = GetColumnWidth(c);
    const CRect r = item->rcItem;
    CRect row(r.left, r.top, r.left + total, r.bottom);
    dc.FillSolidRect(&row, back);
    const int index = static_cast<int>(item->itemID);
    drawBitmap(dc, kindBitmap(GetItemText(index, 0)), widths[0] / 2, r.top);
    int before = 0;
    for (int c = 0; c < 7; ++c) {
        // Columns 0 and 2 hold letters that are drawn as bitmaps; the other columns are drawn as
        // text.
        if (c == 2) {
            drawBitmap(dc, orientationBitmap(GetItemText(index, 2)), widths[0] + widths[1] + widths[2] / 2, r.top);
        } else if (c > 0) {
            CRect cell(r.left + before + 2, r.top, before + widths[c] - 2, r.bottom);
            const CString text = GetItemText(index, c);
            dc.DrawText(text, &cell, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        }
        before += widths[c];
    }
}

// ---------------------------------------------------------------- the dialog

BEGIN_MESSAGE_MAP(CBarSelectDial, CDialog)
    ON_NOTIFY(NM_CLICK, kListId, OnListClick)
    ON_BN_CLICKED(kAgainId, OnAgain)
END_MESSAGE_MAP()

CBarSelectDial::CBarSelectDial(CWnd* parent, CResourceTzr* resources, BarListItem** items, int32_t count)
    : CDialog(IDD, parent), m_items(items), m_count(count), m_resources(resources), m_parent(parent)
{
    UnitsAndInputs units;
    m_decimals = units.getDimPrecision();
    // Precision outside 0 to 15 falls back to 0 and is not clamped to the nearer end: 2 stays 2,
    // but 20 gives whole numbers.
    if (m_decimals < 0 || m_decimals > 15) m_decimals = 0;
}

void CBarSelectDial::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDOK, m_ok);
    DDX_Control(dx, kListId, m_list);
}

BOOL CBarSelectDial::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareDescDialog(*this, IDD, false);
    m_list.setupColumns();
    for (int32_t i = 0; i < m_count; ++i) {
        // A null entry still gets a row of empty texts. Skipping it would shift the rows below,
        // and the row number would no longer be the index into the caller's array.
        const std::array<std::u16string, 7> texts =
            m_items[i] ? BarRowTexts(*m_items[i], m_decimals) : std::array<std::u16string, 7>{};
        const int row = m_list.InsertItem(i, texts[0].c_str());
        for (int c = 1; c < 7; ++c) m_list.SetItemText(row, c, texts[static_cast<size_t>(c)].c_str());
    }
    // The first row starts selected, so OK has a choice without any click.
    m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    SetIcon(LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kDescIcon)), TRUE);
    return TRUE;
}

void CBarSelectDial::OnListClick(NMHDR*, LRESULT* result)
{
    // A click beside the rows can clear the selection; OK is then disabled until a row is selected
    // again.
    m_ok.EnableWindow(m_list.GetSelectedCount() > 0);
    if (result) *result = 0;
}

void CBarSelectDial::OnOK()
{
    // The row is the index into the caller's array only as long as the list keeps the order of
    // insertion, so the list must not sort.
    m_chosen = m_list.selectedRow();
    CDialog::OnOK();
}

void CBarSelectDial::OnAgain() { EndDialog(kAgainId); }
