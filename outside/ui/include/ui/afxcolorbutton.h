// CMFCColorButton: a push button that shows a colour and, clicked, lets the user pick another in the
// colour dialog (the scripted user's `color` answer); the parent then sees BN_CLICKED as from any button.
#pragma once

#include "ui/afx.h"

class ORVA_UI_API CMFCColorButton : public CButton {
    DECLARE_DYNAMIC(CMFCColorButton)
public:
    COLORREF GetColor() const { return m_color; }
    void SetColor(COLORREF color);

protected:
    BOOL OnClicked();
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    COLORREF m_color = 0;
};
