// The profile dialog, as far as the browser needs it: it hosts the browser frame above its own controls,
// keeps OK enabled only while a view is chosen, and ends with OK when the browser asks for it.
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
    void updateOkButton();
    YlSFrame* frame() const { return m_frame; }
    YlSDocument* document() const { return m_document; }

protected:
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    YlSDocument* m_document;
    YlSFrame* m_frame = nullptr;
};
