// Dialog bars, command states and single-document templates.
#include "ui/afxdlgbar.h"

#include "dialog_impl.h"

// Hosts a dialog template as a control bar in a frame, and creates and first shows the frame of a
// single-document program. A bar passes commands from its controls to its parent in its own name.
// On WM_IDLEUPDATECMDUI it builds a CCmdUI for each direct child and asks the active view, then
// the frame, to set the control's state through Enable and SetText. For a document window,
// CreateNewFrame comes first and InitialUpdateFrame after it, when the view exists.
void CCmdUI::Enable(BOOL on) {
    if (m_pOther && m_pOther->GetSafeHwnd()) m_pOther->EnableWindow(on);
}
void CCmdUI::SetText(const char16_t* text) {
    if (m_pOther && m_pOther->GetSafeHwnd()) m_pOther->SetWindowText(text);
}

IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

BOOL CDialogBar::Create(CWnd* parent, UINT templateId, UINT style, UINT id) {
    // A bar is made once, and its parent must already have a window.
    if (m_hWnd || !parent || !parent->GetSafeHwnd()) return FALSE;
    m_dwStyle = style & (CBRS_ALIGN_ANY | CBRS_BORDER_LEFT | CBRS_BORDER_TOP | CBRS_BORDER_RIGHT | CBRS_BORDER_BOTTOM |
                         CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    if (!ui::detail::createChildFromTemplate(this, templateId, parent->GetSafeHwnd(), WS_VISIBLE)) return FALSE;
    CRect made;
    GetWindowRect(&made);
    // Taken before RecalcLayout, which moves and resizes the bar, so this keeps the size the
    // template gave it.
    m_sizeDefault = CSize(made.Width(), made.Height());
    SetDlgCtrlID(static_cast<int>(id));
    if (parent->IsKindOf(RUNTIME_CLASS(CFrameWnd))) static_cast<CFrameWnd*>(parent)->RecalcLayout();
    return TRUE;
}

LRESULT CDialogBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The sender is replaced by the bar. CFrameWnd::OnCommand recognises a control bar as sender
    // and then offers the command to the active view. The test on lParam keeps messages already
    // bearing the bar's handle from being sent on again.
    if (message == WM_COMMAND && lParam != reinterpret_cast<LPARAM>(m_hWnd)) {
        if (HWND parent = ::GetParent(m_hWnd))
            return ::SendMessageW(parent, WM_COMMAND, wParam, reinterpret_cast<LPARAM>(m_hWnd));
        return 0;
    }
    if (message == WM_IDLEUPDATECMDUI) {
        CWnd* parent = GetParent();
        CCmdUIHandler* view = nullptr;
        CCmdUIHandler* frame = nullptr;
        if (parent && parent->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
            auto* f = static_cast<CFrameWnd*>(parent);
            view = dynamic_cast<CCmdUIHandler*>(f->GetActiveView());
            frame = dynamic_cast<CCmdUIHandler*>(f);
        }
        for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
            CCmdUI state;
            state.m_nID = static_cast<UINT>(::GetDlgCtrlID(c));
            state.m_pOther = CWnd::FromHandle(c);
            // The frame is asked only if there is no view handler or the view did not handle this
            // id.
            if (!(view && view->OnUpdateCmdUI(&state)) && frame) frame->OnUpdateCmdUI(&state);
        }
        return 0;
    }
    return CControlBar::WindowProc(message, wParam, lParam);
}

void CDialogBar::PostNcDestroy() {
    // A bar that is a member of its frame must leave m_bAutoDelete off, as it was not made with
    // new.
    if (m_bAutoDelete) delete this;
}

CFrameWnd* CSingleDocTemplate::CreateNewFrame(CDocument* document, CFrameWnd* other) {
    if (!m_pFrameClass || !m_pViewClass) return nullptr;
    CObject* made = m_pFrameClass->CreateObject();
    if (!made) return nullptr;
    // The class is known only at run time, so the object is checked before the cast.
    if (!made->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
        delete made;
        return nullptr;
    }
    auto* frame = static_cast<CFrameWnd*>(made);
    CCreateContext context;
    // The context travels through Create to CFrameWnd::OnCreate, which makes the view from it
    // before Create returns.
    context.m_pNewViewClass = m_pViewClass;
    context.m_pCurrentDoc = document;
    context.m_pLastView = other ? other->GetActiveView() : nullptr;
    context.m_pCurrentFrame = other;
    CString title;
    title.LoadString(m_nIDResource);
    if (!frame->Create(nullptr, title.GetString(), WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, nullptr, nullptr, 0,
                       &context)) {
        // A frame whose window was made deletes itself when it goes; one that never had a window is ours.
        return nullptr;
    }
    return frame;
}

void CSingleDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument*, BOOL visible) {
    if (!frame || !frame->GetSafeHwnd()) return;
    CView* view = frame->GetActiveView();
    // With no active view set, the first pane is taken if it is a view. FALSE leaves the focus
    // alone.
    if (!view)
        if (CWnd* pane = frame->GetDlgItem(AFX_IDW_PANE_FIRST))
            if (pane->IsKindOf(RUNTIME_CLASS(CView))) {
                view = static_cast<CView*>(pane);
                frame->SetActiveView(view, FALSE);
            }
    // The view is filled before the frame is shown.
    if (view) view->OnInitialUpdate();
    if (visible) frame->ShowWindow(SW_SHOW);
}
