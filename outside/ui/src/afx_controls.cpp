// The control classes: what is more than a message to the control.
#include <algorithm>
#include <memory>
#include <unordered_map>

#include "ui/afx.h"

IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)

namespace {
// Owner drawing reaches the control's own DrawItem and MeasureItem.
template <class T>
BOOL ownerDraw(T* control, UINT message, LPARAM lParam, LRESULT* result) {
    if (message == WM_DRAWITEM) {
        control->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        if (result) *result = TRUE;
        return TRUE;
    }
    return FALSE;
}
}  // namespace

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return ownerDraw(this, message, lParam, result) || CWnd::OnChildNotify(message, wParam, lParam, result);
}

BOOL CStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return ownerDraw(this, message, lParam, result) || CWnd::OnChildNotify(message, wParam, lParam, result);
}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_MEASUREITEM) {
        MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        if (result) *result = TRUE;
        return TRUE;
    }
    return ownerDraw(this, message, lParam, result) || CWnd::OnChildNotify(message, wParam, lParam, result);
}

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_MEASUREITEM) {
        MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        if (result) *result = TRUE;
        return TRUE;
    }
    return ownerDraw(this, message, lParam, result) || CWnd::OnChildNotify(message, wParam, lParam, result);
}

BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return ownerDraw(this, message, lParam, result) || CWnd::OnChildNotify(message, wParam, lParam, result);
}

void CComboBox::GetLBText(int i, CString& text) const {
    int n = GetLBTextLen(i);
    if (n < 0) {
        text.Empty();
        return;
    }
    SendMessage(CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.GetBufferSetLength(n + 1)));
    text.ReleaseBuffer();
}

void CListBox::GetText(int i, CString& text) const {
    int n = GetTextLen(i);
    if (n < 0) {
        text.Empty();
        return;
    }
    SendMessage(LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.GetBufferSetLength(n + 1)));
    text.ReleaseBuffer();
}

int CListCtrl::InsertColumn(int col, const char16_t* heading, int format, int width, int subItem) {
    LVCOLUMNW c{};
    c.mask = LVCF_TEXT | LVCF_FMT;
    c.fmt = format;
    c.pszText = const_cast<char16_t*>(heading);
    if (width != -1) {
        c.mask |= LVCF_WIDTH;
        c.cx = width;
    }
    if (subItem != -1) {
        c.mask |= LVCF_SUBITEM;
        c.iSubItem = subItem;
    }
    return InsertColumn(col, &c);
}

int CListCtrl::InsertItem(int index, const char16_t* text) {
    LVITEMW it{};
    it.mask = LVIF_TEXT;
    it.iItem = index;
    it.pszText = const_cast<char16_t*>(text);
    return InsertItem(&it);
}

int CListCtrl::InsertItem(int index, const char16_t* text, int image) {
    LVITEMW it{};
    it.mask = LVIF_TEXT | LVIF_IMAGE;
    it.iItem = index;
    it.iImage = image;
    it.pszText = const_cast<char16_t*>(text);
    return InsertItem(&it);
}

BOOL CListCtrl::SetItemText(int item, int subItem, const char16_t* text) {
    LVITEMW it{};
    it.iSubItem = subItem;
    it.pszText = const_cast<char16_t*>(text);
    return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXTW, item, reinterpret_cast<LPARAM>(&it)));
}

int CListCtrl::GetItemText(int item, int subItem, char16_t* buffer, int maxLength) const {
    LVITEMW it{};
    it.iSubItem = subItem;
    it.pszText = buffer;
    it.cchTextMax = maxLength;
    return static_cast<int>(SendMessage(LVM_GETITEMTEXTW, item, reinterpret_cast<LPARAM>(&it)));
}

CString CListCtrl::GetItemText(int item, int subItem) const {
    // Grows the buffer until the text fits, as the text length is not asked for separately.
    for (int size = 256;; size *= 2) {
        CString s;
        int n = GetItemText(item, subItem, s.GetBufferSetLength(size), size);
        s.ReleaseBuffer(n);
        if (n < size - 1 || size > (1 << 20)) return s;
    }
}

BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask) {
    LVITEMW it{};
    it.state = state;
    it.stateMask = mask;
    return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it)));
}

BOOL CListCtrl::SetItemData(int item, DWORD_PTR data) {
    LVITEMW it{};
    it.mask = LVIF_PARAM;
    it.iItem = item;
    it.lParam = static_cast<LPARAM>(data);
    return SetItem(&it);
}

DWORD_PTR CListCtrl::GetItemData(int item) const {
    LVITEMW it{};
    it.mask = LVIF_PARAM;
    it.iItem = item;
    GetItem(&it);
    return static_cast<DWORD_PTR>(it.lParam);
}

POSITION CListCtrl::GetFirstSelectedItemPosition() const {
    int i = GetNextItem(-1, LVNI_SELECTED);
    return i < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<uintptr_t>(i + 1));
}

int CListCtrl::GetNextSelectedItem(POSITION& position) const {
    int i = static_cast<int>(reinterpret_cast<uintptr_t>(position)) - 1;
    int next = GetNextItem(i, LVNI_SELECTED);
    position = next < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<uintptr_t>(next + 1));
    return i;
}

int CListCtrl::HitTest(CPoint point, UINT* flags) const {
    LVHITTESTINFO info{point, 0, -1, 0, 0};
    int i = HitTest(&info);
    if (flags) *flags = info.flags;
    return i;
}

BOOL CListCtrl::GetItemRect(int item, LPRECT rect, UINT code) const {
    if (!rect) return FALSE;
    rect->left = static_cast<LONG>(code);
    return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, item, reinterpret_cast<LPARAM>(rect)));
}

BOOL CListCtrl::GetSubItemRect(int item, int subItem, int code, CRect& rect) const {
    rect.top = subItem;
    rect.left = code;
    return static_cast<BOOL>(SendMessage(LVM_GETSUBITEMRECT, item, reinterpret_cast<LPARAM>(static_cast<RECT*>(&rect))));
}

LONG CTabCtrl::InsertItem(int index, const char16_t* text) {
    TCITEMW it{};
    it.mask = TCIF_TEXT;
    it.pszText = const_cast<char16_t*>(text);
    return InsertItem(index, &it);
}

// ---------------------------------------------------------------- CMenu
IMPLEMENT_DYNAMIC(CMenu, CObject)

CMenu::~CMenu() { DestroyMenu(); }
CMenu::operator HMENU() const { return m_hMenu; }
HMENU CMenu::GetSafeHmenu() const { return m_hMenu; }

CMenu* CMenu::FromHandle(HMENU menu) {
    if (!menu || !::IsMenu(menu)) return nullptr;
    // Temporary objects that never destroy their menu.
    struct Temp : CMenu {
        ~Temp() override { m_hMenu = nullptr; }
    };
    static auto* temps = new std::unordered_map<HMENU, std::unique_ptr<Temp>>;
    auto& t = (*temps)[menu];
    if (!t) {
        t = std::make_unique<Temp>();
        t->m_hMenu = menu;
    }
    return t.get();
}

BOOL CMenu::LoadMenu(UINT id) { return Attach(::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id))); }
BOOL CMenu::LoadMenu(const char16_t* name) { return Attach(::LoadMenuW(AfxGetResourceHandle(), name)); }

BOOL CMenu::Attach(HMENU menu) {
    if (!menu || m_hMenu) return FALSE;
    m_hMenu = menu;
    return TRUE;
}

HMENU CMenu::Detach() {
    HMENU h = m_hMenu;
    m_hMenu = nullptr;
    return h;
}

BOOL CMenu::DestroyMenu() {
    if (!m_hMenu) return FALSE;
    BOOL r = ::DestroyMenu(m_hMenu);
    m_hMenu = nullptr;
    return r;
}

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const {
    int n = ::GetMenuStringW(m_hMenu, item, nullptr, 0, flags);
    ::GetMenuStringW(m_hMenu, item, text.GetBufferSetLength(n + 1), n + 1, flags);
    text.ReleaseBuffer();
    return text.GetLength();
}

namespace {
// The label editor as an edit object: the one attached to it, else a view of the window.
CEdit* editObject(HWND h) {
    if (!h) return nullptr;
    if (CWnd* w = CWnd::FromHandlePermanent(h))
        if (w->IsKindOf(RUNTIME_CLASS(CEdit))) return static_cast<CEdit*>(w);
    static thread_local CEdit view;
    view.m_hWnd = h;
    return &view;
}
}  // namespace

CEdit* CListCtrl::EditLabel(int item) {
    return editObject(reinterpret_cast<HWND>(SendMessage(LVM_EDITLABELW, static_cast<WPARAM>(item))));
}
CEdit* CListCtrl::GetEditControl() const { return editObject(reinterpret_cast<HWND>(SendMessage(LVM_GETEDITCONTROL))); }

IMPLEMENT_DYNAMIC(CCheckListBox, CListBox)

void CCheckListBox::SetCheck(int i, int check) {
    if (i >= 0 && i < static_cast<int>(m_lines.size())) m_lines[static_cast<size_t>(i)].check = check;
}

int CCheckListBox::GetCheck(int i) const {
    return i >= 0 && i < static_cast<int>(m_lines.size()) ? m_lines[static_cast<size_t>(i)].check : -1;
}

void CCheckListBox::Enable(int i, BOOL enabled) {
    if (i >= 0 && i < static_cast<int>(m_lines.size())) m_lines[static_cast<size_t>(i)].enabled = enabled != FALSE;
}

BOOL CCheckListBox::IsEnabled(int i) const {
    return i >= 0 && i < static_cast<int>(m_lines.size()) && m_lines[static_cast<size_t>(i)].enabled;
}

LRESULT CCheckListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    constexpr int kBoxWidth = 14;
    const auto count = static_cast<int>(m_lines.size());
    switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        const LRESULT at = CListBox::WindowProc(message, wParam, lParam);
        if (at >= 0 && at <= count) m_lines.insert(m_lines.begin() + static_cast<long>(at), Line{});
        return at;
    }
    case LB_DELETESTRING:
        if (static_cast<int>(wParam) >= 0 && static_cast<int>(wParam) < count)
            m_lines.erase(m_lines.begin() + static_cast<long>(wParam));
        break;
    case LB_RESETCONTENT: m_lines.clear(); break;
    case WM_PAINT: {
        // The plain list box first, then each row again with its box in front of the text.
        const LRESULT done = CListBox::WindowProc(message, wParam, lParam);
        paintChecks();
        return done;
    }
    case WM_LBUTTONDOWN: {
        const LRESULT done = CListBox::WindowProc(message, wParam, lParam);
        const int line = GetTopIndex() + GET_Y_LPARAM(lParam) / static_cast<int>(SendMessage(LB_GETITEMHEIGHT));
        if (GET_X_LPARAM(lParam) < kBoxWidth && IsEnabled(line) && IsWindowEnabled()) {
            Line& hit = m_lines[static_cast<size_t>(line)];
            hit.check = hit.check ? 0 : 1;
            if (CWnd* parent = GetParent())
                parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CLBN_CHKCHANGE),
                                    reinterpret_cast<LPARAM>(m_hWnd));
        }
        return done;
    }
    }
    return CListBox::WindowProc(message, wParam, lParam);
}

void CCheckListBox::paintChecks() {
    HDC dc = ::GetDC(m_hWnd);
    if (!dc) return;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const RECT inside{client.left + 2, client.top + 2, client.right - 2, client.bottom - 2};
    HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    HGDIOBJ oldFont = ::SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetBkMode(dc, TRANSPARENT);
    const int rowHeight = static_cast<int>(SendMessage(LB_GETITEMHEIGHT));
    const int current = GetCurSel();
    for (int i = std::max(0, GetTopIndex()); i < GetCount(); ++i) {
        const int y = inside.top + (i - GetTopIndex()) * rowHeight;
        if (y >= inside.bottom) break;
        const RECT row{inside.left, y, inside.right, std::min<LONG>(y + rowHeight, inside.bottom)};
        const bool selected = i == current;
        HBRUSH back = ::CreateSolidBrush(::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        ::FillRect(dc, &row, back);
        ::DeleteObject(back);
        const RECT box{row.left + 1, y + 2, row.left + 13, y + 14};
        HBRUSH white = ::CreateSolidBrush(::GetSysColor(IsEnabled(i) ? COLOR_WINDOW : COLOR_BTNFACE));
        ::FillRect(dc, &box, white);
        ::DeleteObject(white);
        HBRUSH frame = ::CreateSolidBrush(::GetSysColor(COLOR_WINDOWTEXT));
        ::FrameRect(dc, &box, frame);
        ::DeleteObject(frame);
        if (GetCheck(i) > 0) {
            // A tick: down from the left, then up to the right.
            HPEN pen = ::CreatePen(PS_SOLID, 2, ::GetSysColor(IsEnabled(i) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
            HGDIOBJ oldPen = ::SelectObject(dc, pen);
            ::MoveToEx(dc, box.left + 3, box.top + 6, nullptr);
            ::LineTo(dc, box.left + 5, box.top + 9);
            ::LineTo(dc, box.left + 10, box.top + 3);
            ::SelectObject(dc, oldPen);
            ::DeleteObject(pen);
        }
        CString text;
        GetText(i, text);
        RECT label{box.right + 4, row.top, row.right, row.bottom};
        ::SetTextColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        ::DrawTextW(dc, text.GetString(), -1, &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    ::SelectObject(dc, oldFont);
    ::ReleaseDC(m_hWnd, dc);
}
