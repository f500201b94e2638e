#include "ViewerControls.h"

#include <algorithm>

namespace {

bool isEnter(const MSG* msg, UINT message) { return msg->message == message && msg->wParam == VK_RETURN; }

void notify(CWnd* control, WPARAM code) {
    CWnd* parent = control->GetParent();
    if (parent) parent->PostMessage(kMsgEntryDone, code, reinterpret_cast<LPARAM>(control->m_hWnd));
}

BYTE channel(float v) { return static_cast<BYTE>(std::clamp(v, 0.0f, 1.0f) * 255.0f); }

}  // namespace

// Edit

BEGIN_MESSAGE_MAP(Edit, CEdit)
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

BOOL Edit::PreTranslateMessage(MSG* msg) {
    if (isEnter(msg, WM_KEYDOWN) || isEnter(msg, WM_KEYUP)) {
        if (msg->message == WM_KEYDOWN) notify(this, kEntryDoneText);
        SetSel(0, -1);
        SendMessage(EM_SCROLLCARET, 0, 0);
        return TRUE;
    }
    return CEdit::PreTranslateMessage(msg);
}

void Edit::OnKillFocus(CWnd* newWnd) {
    CEdit::OnKillFocus(newWnd);
    notify(this, kEntryDoneText);
}

// Roletka

BEGIN_MESSAGE_MAP(Roletka, CComboBox)
    ON_CONTROL_REFLECT(CBN_SELCHANGE, OnSelChange)
    ON_CONTROL_REFLECT(CBN_KILLFOCUS, OnLeave)
END_MESSAGE_MAP()

BOOL Roletka::PreTranslateMessage(MSG* msg) {
    if (isEnter(msg, WM_KEYDOWN)) {
        notify(this, kEntryDoneText);
        SetEditSel(0, -1);
        return TRUE;
    }
    if (isEnter(msg, WM_KEYUP)) return TRUE;
    return CComboBox::PreTranslateMessage(msg);
}

void Roletka::OnSelChange() { notify(this, kEntryDoneText); }

void Roletka::OnLeave() { notify(this, kEntryDoneText); }

// ColorButton

BEGIN_MESSAGE_MAP(ColorButton, CButton)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

void ColorButton::PreSubclassWindow() {
    CButton::PreSubclassWindow();
    SetWindowText(u"");
}

void ColorButton::setColorFromFloats(float r, float g, float b) { color = RGB(channel(r), channel(g), channel(b)); }

void ColorButton::getColorAsFloats(float rgba[4]) const {
    rgba[0] = (color & 0xFF) / 255.0f;
    rgba[1] = ((color >> 8) & 0xFF) / 255.0f;
    rgba[2] = ((color >> 16) & 0xFF) / 255.0f;
}

void ColorButton::OnPaint() {
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    dc.FillSolidRect(&r, color);
}

void ColorButton::OnLButtonDown(UINT, CPoint) {
    CColorDialog dialog(color, CC_FULLOPEN, this);
    if (dialog.DoModal() != IDOK) return;
    color = dialog.GetColor();
    Invalidate();
    notify(this, kEntryDoneColour);
}
