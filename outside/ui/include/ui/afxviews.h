// Views whose window is a control (tree, list, text) and the form view made from a dialog template, with
// the list view's callback items. Frames create them by run-time class like any other view.
#pragma once

#include "ui/afx.h"
#include "ui/listcallback.h"
#include "ui/tooltips.h"


// The view's window is a control of the class given at construction; the control paints itself.
class ORVA_UI_API CCtrlView : public CView {
    DECLARE_DYNAMIC(CCtrlView)
public:
    CCtrlView(const char16_t* className, DWORD defaultStyle) : m_strClass(className), m_dwDefaultStyle(defaultStyle) {}
    BOOL Create(const char16_t* className, const char16_t* windowName, DWORD style, const RECT& rect, CWnd* parent,
                UINT id, LPVOID context = nullptr) override;
    void OnDraw(CDC*) override {}

protected:
    void OnPaint() { Default(); }
    const char16_t* m_strClass;
    DWORD m_dwDefaultStyle;
    DECLARE_MESSAGE_MAP()
};

class ORVA_UI_API CTreeView : public CCtrlView {
    DECLARE_DYNCREATE(CTreeView)
public:
    CTreeView() : CCtrlView(WC_TREEVIEW, AFX_WS_DEFAULT_VIEW) {}
    // The control of the view's own window.
    CTreeCtrl& GetTreeCtrl() const {
        m_ctrl.m_hWnd = m_hWnd;
        return m_ctrl;
    }

private:
    mutable CTreeCtrl m_ctrl;  // a view of the window, not attached to it
};

class ORVA_UI_API CListView : public CCtrlView {
    DECLARE_DYNCREATE(CListView)
public:
    CListView() : CCtrlView(WC_LISTVIEW, AFX_WS_DEFAULT_VIEW) {}
    CListCtrl& GetListCtrl() const {
        m_ctrl.m_hWnd = m_hWnd;
        return m_ctrl;
    }

private:
    mutable CListCtrl m_ctrl;
};

class ORVA_UI_API CEditView : public CCtrlView {
    DECLARE_DYNCREATE(CEditView)
public:
    CEditView()
        : CCtrlView(WC_EDIT, AFX_WS_DEFAULT_VIEW | WS_HSCROLL | WS_VSCROLL | ES_AUTOHSCROLL | ES_AUTOVSCROLL |
                                 ES_MULTILINE | ES_NOHIDESEL) {}
    CEdit& GetEditCtrl() const {
        m_ctrl.m_hWnd = m_hWnd;
        return m_ctrl;
    }

private:
    mutable CEdit m_ctrl;
};

// A view made from a dialog template of the current resource module: a child window that holds the
// template's controls, as large as the template until its frame sizes it.
class ORVA_UI_API CFormView : public CView {
    DECLARE_DYNAMIC(CFormView)
public:
    explicit CFormView(UINT templateId) : m_nIDHelp(templateId) {}
    BOOL Create(const char16_t* className, const char16_t* windowName, DWORD style, const RECT& rect, CWnd* parent,
                UINT id, LPVOID context = nullptr) override;
    void OnDraw(CDC*) override {}
    // The template's size in pixels, as the window was made.
    CSize GetTemplateSize() const { return m_templateSize; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    UINT m_nIDHelp;

protected:
    void OnPaint() { Default(); }
    CSize m_templateSize{0, 0};
    LPVOID m_createContext = nullptr;  // handed to the view's WM_CREATE, which a template's window lacks
    DECLARE_MESSAGE_MAP()
};
