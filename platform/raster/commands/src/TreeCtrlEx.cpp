#include "TreeCtrlEx.h"

#include "ui/clipbox.h"
#include "ui/commctl.h"

BEGIN_MESSAGE_MAP(CTreeCtrlEx, CTreeCtrl)
ON_WM_PAINT()
END_MESSAGE_MAP()

void CTreeCtrlEx::SetItemFont(HTREEITEM item, const LOGFONTW& font)
{
    Color_Font entry;
    if (Color_Font* known = m_entries.PLookup(item)) entry = *known;
    entry.font = font;
    m_entries.SetAt(item, entry);
}

bool CTreeCtrlEx::GetItemFont(HTREEITEM item, LOGFONTW* font)
{
    const Color_Font* entry = m_entries.PLookup(item);
    if (!entry || !entry->font.lfFaceName[0]) return false;
    if (font) *font = entry->font;
    return true;
}

void CTreeCtrlEx::SetItemBold(HTREEITEM item, bool bold) { SetItemState(item, bold ? TVIS_BOLD : 0, TVIS_BOLD); }

bool CTreeCtrlEx::GetItemBold(HTREEITEM item) const { return (GetItemState(item, TVIS_BOLD) & TVIS_BOLD) != 0; }

void CTreeCtrlEx::SetItemColor(HTREEITEM item, COLORREF color)
{
    Color_Font entry;
    if (Color_Font* known = m_entries.PLookup(item)) entry = *known;
    entry.color = color;
    m_entries.SetAt(item, entry);
}

COLORREF CTreeCtrlEx::GetItemColor(HTREEITEM item)
{
    const Color_Font* entry = m_entries.PLookup(item);
    return entry ? entry->color : COLORREF(-1);
}

void CTreeCtrlEx::OnPaint()
{
    PAINTSTRUCT paint{};
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    if (!dc) return;
    RECT clip{};
    ::GetClipBox(dc, &clip);
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    HDC memory = ::CreateCompatibleDC(dc);
    HBITMAP bitmap = ::CreateCompatibleBitmap(dc, client.right - client.left, client.bottom - client.top);
    HGDIOBJ oldBitmap = ::SelectObject(memory, bitmap);
    HRGN region = ::CreateRectRgnIndirect(&clip);
    ::SelectClipRgn(memory, region);

    // The plain tree first, then the items with an entry drawn over it.
    DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(memory), 0);

    const bool focused = ::GetFocus() == m_hWnd;
    const UINT visible = GetVisibleCount() + 1;
    HTREEITEM item = GetFirstVisibleItem();
    for (UINT n = 0; item && n < visible; ++n, item = GetNextVisibleItem(item)) {
        if (focused && (GetItemState(item, TVIS_SELECTED | TVIS_DROPHILITED) & (TVIS_SELECTED | TVIS_DROPHILITED)))
            continue;
        const Color_Font* entry = m_entries.PLookup(item);
        if (!entry) continue;
        LOGFONTW font = entry->font;
        if (!font.lfFaceName[0]) {
            HGDIOBJ current = reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT));
            ::GetObjectW(current ? current : ::GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
        }
        if (GetItemState(item, TVIS_BOLD) & TVIS_BOLD) font.lfWeight = 700;
        HFONT made = ::CreateFontIndirectW(&font);
        HGDIOBJ oldFont = ::SelectObject(memory, made);
        ::SetTextColor(memory, entry->color == COLORREF(-1) ? ::GetSysColor(COLOR_WINDOWTEXT) : entry->color);
        ::SetBkColor(memory, ::GetSysColor(COLOR_WINDOW));
        ::SetBkMode(memory, OPAQUE);
        RECT text{};
        if (GetItemRect(item, &text, TRUE)) {
            const CString label = GetItemText(item);
            ::TextOutW(memory, text.left + 2, text.top + 1, label.GetString(), label.GetLength());
        }
        ::SelectObject(memory, oldFont);
        ::DeleteObject(made);
    }

    ::BitBlt(dc, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top, memory, clip.left, clip.top,
             SRCCOPY);
    ::SelectObject(memory, oldBitmap);
    ::DeleteDC(memory);
    ::DeleteObject(region);
    ::DeleteObject(bitmap);
    ::EndPaint(m_hWnd, &paint);
}

BEGIN_MESSAGE_MAP(CTreeCtrlWrapper, CTreeCtrlEx)
ON_WM_DESTROY()
ON_NOTIFY_REFLECT(TVN_ITEMEXPANDED, OnItemExpanded)
END_MESSAGE_MAP()

void CTreeCtrlWrapper::OnDestroy()
{
    if (m_observer) m_observer->onDestroy();
    CTreeCtrlEx::OnDestroy();
}

void CTreeCtrlWrapper::OnItemExpanded(NMHDR* notification, LRESULT* result)
{
    if (m_observer) m_observer->onItemExpanded(notification, result);
}
