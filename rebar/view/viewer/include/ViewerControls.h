// Small controls of the 3D viewer's dialogs. Edit, Roletka and ColorButton tell their dialog that a value is
// ready by posting kMsgEntryDone with their own window handle as the second parameter (the first is
// kEntryDoneText or kEntryDoneColour), so the dialog applies it without closing.
#pragma once

#include "ui/afx.h"
#include "ui/afxdlgs.h"

constexpr UINT kMsgEntryDone = WM_USER;
constexpr WPARAM kEntryDoneText = 256;
constexpr WPARAM kEntryDoneColour = 513;

// An edit box: the notice on leaving it and on Enter, which never reaches the default button.
class Edit : public CEdit {
public:
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    afx_msg void OnKillFocus(CWnd* newWnd);
    DECLARE_MESSAGE_MAP()
};

// A combo box: the notice on a new selection, on leaving it and on Enter.
class Roletka : public CComboBox {
public:
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    afx_msg void OnSelChange();
    afx_msg void OnLeave();
    DECLARE_MESSAGE_MAP()
};

// A colour swatch: a left press opens the colour dialog at its colour; OK takes the new one.
class ColorButton : public CButton {
public:
    // 0x00BBGGRR.
    COLORREF getColor() const { return color; }
    void setColor(COLORREF c) { color = c; }
    // Each channel 0 to 1, times 255 truncated to a byte (values outside are clamped first).
    void setColorFromFloats(float r, float g, float b);
    // Red, green and blue of a four-float colour; its alpha is left as it is.
    void getColorAsFloats(float rgba[4]) const;

protected:
    void PreSubclassWindow() override;
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT, CPoint) {}
    afx_msg void OnLButtonDblClk(UINT, CPoint) {}
    DECLARE_MESSAGE_MAP()

    COLORREF color = 0;
};
