// The profile dialog: it hosts the browser frame above its own controls, keeps OK enabled only while a
// view is chosen, and carries the repeat switches and its window rectangle in the document.
#pragma once

#include "ui/afx.h"

class YlSDocument;
class YlSFrame;

class YlSDlg : public CDialog {
    DECLARE_DYNAMIC(YlSDlg)
public:
    YlSDlg(YlSDocument* document, UINT templateId, CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void updateOkButton();
    // The repeat switches from the document and, when it is not smaller than a window can be, the saved
    // rectangle; and back into the document.
    void restoreState();
    void saveState();
    YlSFrame* frame() const { return m_frame; }
    YlSDocument* document() const { return m_document; }

protected:
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnIgnoredCommand() {}
    DECLARE_MESSAGE_MAP()

    YlSDocument* m_document;
    YlSFrame* m_frame = nullptr;
};
