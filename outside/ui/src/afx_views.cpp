// Control views and form views.
#include "ui/afxviews.h"

#include "dialog_impl.h"

namespace ui::detail {
void afxSetWndInit(CWnd* w);
}

// Makes a dialog template into a child window that belongs to owner. The template is looked up in
// the resource module first and then in the instance module.
bool ui::detail::createChildFromTemplate(CWnd* owner, UINT templateId, HWND parent, DWORD addStyle) {
    UINT found = 0;
    HINSTANCE from = AfxGetResourceHandle();
    auto t = loadTemplate(from, MAKEINTRESOURCEW(templateId), &found);
    if (!t && AfxGetInstanceHandle() != from) {
        from = AfxGetInstanceHandle();
        t = loadTemplate(from, MAKEINTRESOURCEW(templateId), &found);
    }
    if (!t) return false;
    // The template may describe a popup dialog, so its frame and popup bits go before WS_CHILD is
    // added.
    t->style = (t->style & ~(WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_VISIBLE | WS_BORDER)) | WS_CHILD | addStyle;
    afxSetWndInit(owner);
    HWND h = createDialog(from, *t, found, parent, nullptr, 0, false);
    afxSetWndInit(nullptr);
    if (!h) {
        // Creation may have failed after the hook had already tied owner to the window.
        if (owner->GetSafeHwnd()) owner->Detach();
        return false;
    }
    if (owner->GetSafeHwnd() != h) {
        ::DestroyWindow(h);
        return false;
    }
    return true;
}

IMPLEMENT_DYNAMIC(CCtrlView, CView)
BEGIN_MESSAGE_MAP(CCtrlView, CView)
    ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CCtrlView::Create(const char16_t*, const char16_t* windowName, DWORD style, const RECT& rect, CWnd* parent,
                       UINT id, LPVOID context) {
    // The control's window class always replaces the class name passed in.
    return CView::Create(m_strClass, windowName, style | m_dwDefaultStyle, rect, parent, id, context);
}

IMPLEMENT_DYNCREATE(CTreeView, CCtrlView)
IMPLEMENT_DYNCREATE(CListView, CCtrlView)
IMPLEMENT_DYNCREATE(CEditView, CCtrlView)

IMPLEMENT_DYNAMIC(CFormView, CView)
BEGIN_MESSAGE_MAP(CFormView, CView)
    ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CFormView::Create(const char16_t*, const char16_t*, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                       LPVOID context) {
    // m_nIDHelp is used as the template's id below.
    if (m_hWnd || !parent || !parent->GetSafeHwnd()) return FALSE;
    m_createContext = context;
    const bool created = ui::detail::createChildFromTemplate(this, m_nIDHelp, parent->GetSafeHwnd(), 0);
    m_createContext = nullptr;
    if (!created) return FALSE;
    CRect made;
    GetWindowRect(&made);
    // Taken before the move below, so it holds the size the template asked for.
    m_templateSize = CSize(made.Width(), made.Height());
    SetDlgCtrlID(static_cast<int>(id));
    ModifyStyle(0, style & (WS_VISIBLE | WS_BORDER | WS_TABSTOP));
    // An empty rectangle keeps the template's size and place.
    if (rect.right > rect.left && rect.bottom > rect.top)
        MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    if (style & WS_VISIBLE) ShowWindow(SW_SHOW);
    return TRUE;
}

LRESULT CFormView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The template's window is made without parameters: the view's creation context stands in.
    if (message == WM_CREATE && lParam && m_createContext)
        reinterpret_cast<LPCREATESTRUCT>(lParam)->lpCreateParams = m_createContext;
    return CView::WindowProc(message, wParam, lParam);
}
