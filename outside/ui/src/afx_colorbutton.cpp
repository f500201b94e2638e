// The colour button: its colour kept, painted as a swatch (grey while disabled), changed by the colour
// dialog on a click.
#include "ui/afxcolorbutton.h"

#include "ui/afxdlgs.h"

IMPLEMENT_DYNAMIC(CMFCColorButton, CButton)

BEGIN_MESSAGE_MAP(CMFCColorButton, CButton)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
    ON_WM_PAINT()
END_MESSAGE_MAP()

void CMFCColorButton::SetColor(COLORREF color) {
    m_color = color;
    if (m_hWnd) Invalidate(TRUE);
}

// FALSE: the parent is told of the click as well, after the colour has changed (or stayed, on Cancel).
BOOL CMFCColorButton::OnClicked() {
    CColorDialog dialog(m_color, CC_FULLOPEN, GetParent());
    if (dialog.DoModal() == IDOK) SetColor(dialog.GetColor());
    return FALSE;
}

void CMFCColorButton::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    dc.Draw3dRect(&client, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
    CRect swatch(client.left + 3, client.top + 3, client.right - 3, client.bottom - 3);
    if (swatch.right <= swatch.left || swatch.bottom <= swatch.top) return;
    dc.FillSolidRect(&swatch, IsWindowEnabled() ? m_color : ::GetSysColor(COLOR_GRAYTEXT));
}
