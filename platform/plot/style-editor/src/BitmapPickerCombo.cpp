/*
 * Keeps a combo box whose owner-drawn items are a picture, a text or both. Inserting stores the
 * bitmap handle as item data and raises the largest width and height seen, and drawing uses those
 * two to line the items up. The handle is borrowed, so it must outlive its item.
 */
#include "BitmapPickerCombo.h"

#include "ui/bitmap.h"

int OvBitmapPickerCombo::InsertBitmap(int position, HBITMAP bitmap, const char16_t* text) {
  const int at = InsertString(position, text ? text : u"");
  if (at == CB_ERR || at == CB_ERRSPACE || !bitmap) return at;
  SetItemDataPtr(at, bitmap);
  BITMAP info{};
  if (GetObjectW(bitmap, sizeof info, &info)) {
    if (info.bmWidth > m_widest) m_widest = info.bmWidth;
    if (info.bmHeight > m_tallest) m_tallest = info.bmHeight;
  }
  // Index -1 is the closed combo's own field, so it grows together with the list rows.
  for (int i = -1; i < GetCount(); ++i) SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(i), m_tallest + 6);
  return at;
}

void OvBitmapPickerCombo::MeasureItem(LPMEASUREITEMSTRUCT item) {
  item->itemWidth = static_cast<UINT>(m_widest + 2);
  item->itemHeight = static_cast<UINT>(m_tallest + 2);
}

void OvBitmapPickerCombo::DrawItem(LPDRAWITEMSTRUCT item) {
  CDC* dc = CDC::FromHandle(item->hDC);
  if (!IsWindowEnabled()) {
    const COLORREF grey = RGB(192, 192, 192);
    dc->SetTextColor(grey);
    drawContent(*dc, *item);
    return;
  }
  if (item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    const COLORREF back = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    dc->FillSolidRect(&item->rcItem, back);
    dc->SetBkColor(back);
    dc->SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    drawContent(*dc, *item);
  }
  if (item->itemAction & ODA_FOCUS) dc->DrawFocusRect(&item->rcItem);
}

void OvBitmapPickerCombo::drawContent(CDC& dc, const DRAWITEMSTRUCT& item) {
  // An empty combo is drawn with item -1, for which there is no text to fetch.
  if (item.itemID == static_cast<UINT>(-1) || item.itemData == static_cast<ULONG_PTR>(CB_ERR)) return;
  CString text;
  GetLBText(static_cast<int>(item.itemID), text);
  RECT r = item.rcItem;
  auto bitmap = reinterpret_cast<HBITMAP>(item.itemData);
  if (bitmap) {
    BITMAP info{};
    GetObjectW(bitmap, sizeof info, &info);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, bitmap);
    const int height = r.bottom - r.top;
    int x = r.left + 2;
    // Smaller bitmaps are centred within the tallest: row height 19, tallest 13 and bitmap 9 give
    // 3 + 2 = 5 pixels down.
    int y = r.top + (height - m_tallest) / 2 + (m_tallest - info.bmHeight) / 2;
    if (text.IsEmpty()) {
      x = r.left + ((r.right - r.left) - info.bmWidth) / 2;
      y = r.top + (height - info.bmHeight) / 2;
    }
    BitBlt(dc, x, y, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
    if (text.IsEmpty()) return;
    // Texts start after the widest bitmap, so they share one left edge.
    r.left += m_widest + 4;
  }
  dc.SetBkMode(TRANSPARENT);
  DrawTextW(dc, text.GetString(), -1, &r, DT_SINGLELINE | DT_VCENTER);
}
