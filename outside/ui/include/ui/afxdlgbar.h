// A control bar made from a dialog template (the frame's layout docks it like the other bars), the state
// of its commands asked of the frame's active view, and single-document templates that make a frame with
// its view by run-time class.
#pragma once

#include "ui/afx.h"
#include "ui/afxext.h"

#ifndef WM_IDLEUPDATECMDUI
#define WM_IDLEUPDATECMDUI 0x0363
#endif
#ifndef WM_INITIALUPDATE
#define WM_INITIALUPDATE 0x0364
#endif

// The state of one command's control, as a command target sets it.
class ORVA_UI_API CCmdUI {
public:
    UINT m_nID = 0;
    CWnd* m_pOther = nullptr;  // the control
    void Enable(BOOL on = TRUE);
    void SetText(const char16_t* text);
};

// A window that answers the state of its commands; false: not one of its commands.
class ORVA_UI_API CCmdUIHandler {
public:
    virtual ~CCmdUIHandler() = default;
    virtual BOOL OnUpdateCmdUI(CCmdUI* cmdUI) = 0;
};

class ORVA_UI_API CDialogBar : public CControlBar {
    DECLARE_DYNAMIC(CDialogBar)
public:
    // A visible child of the parent from the template of the current resource module (else the
    // instance's), without caption or frame; `style` gives the bar's CBRS_ bits. False when the template
    // is missing or the window cannot be made.
    BOOL Create(CWnd* parent, UINT templateId, UINT style, UINT id);
    int BarHeight() const override { return m_sizeDefault.cy; }
    // Commands of its controls go to the parent as the bar's own, so the frame hands them to its active
    // view; WM_IDLEUPDATECMDUI asks the active view (then the frame) for each control's state.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    CSize m_sizeDefault;
    BOOL m_bAutoDelete = FALSE;  // the object goes with its window

protected:
    void PostNcDestroy() override;
};

class CDocument;
// Makes the frames of one kind of document: the frame and view classes must be dynamically creatable.
class ORVA_UI_API CSingleDocTemplate {
public:
    CSingleDocTemplate(UINT resourceId, CRuntimeClass* documentClass, CRuntimeClass* frameClass,
                       CRuntimeClass* viewClass)
        : m_nIDResource(resourceId), m_pDocClass(documentClass), m_pFrameClass(frameClass), m_pViewClass(viewClass) {}
    virtual ~CSingleDocTemplate() = default;
    // A new frame (not shown) with its view, titled by the string of the resource id when the current
    // resource module has one; null when a class is missing or the window cannot be made.
    virtual CFrameWnd* CreateNewFrame(CDocument* document, CFrameWnd* other);
    // The frame's active view (else its first view, made active) has its initial update; the frame is
    // shown when `visible`.
    virtual void InitialUpdateFrame(CFrameWnd* frame, CDocument* document, BOOL visible = TRUE);

    UINT m_nIDResource;
    CRuntimeClass* m_pDocClass;
    CRuntimeClass* m_pFrameClass;
    CRuntimeClass* m_pViewClass;
};
