// The small controls that the scheme dialogs attach to their controls: a numeric edit for non-negative
// values (optionally clamped), a text size edit that tells its parent which value changed, a layer combo
// whose Delete key deletes the selected user layer, and a framed bitmap button. The text size edit and the
// button post kParentMessage to their parent, so the parent sees it after the control's own processing.
#pragma once

#include <cstdint>

#include "ui/afx.h"

class TZConcreteLayer;
class UnitsAndInputs;

namespace SchemeDialogs {
// WM_APP + 1: (kind, tag) from a text size edit, (notification id, 0) from a bitmap button.
inline constexpr UINT kParentMessage = 0x8001;
}  // namespace SchemeDialogs

// Digits, the point and backspace only; Enter reads the number, clamps it when bounded and writes it in
// the formatter's form with `precision` decimals. Without a formatter the text stays as typed.
class CEditAbsDouble : public CEdit {
public:
    BOOL PreTranslateMessage(MSG* msg) override;

    int32_t precision = 0;
    bool bounded = false;
    double lowerBound = 0.0;
    double upperBound = 0.0;
    UnitsAndInputs* units = nullptr;
};

// A text size: Enter and the loss of the focus write a non-empty text with 2 decimals and post
// (kind, tag) to the parent, an empty one too.
class CEditTextSize : public CEdit {
public:
    CEditTextSize(uint8_t kind, UnitsAndInputs* units) : kind(kind), units(units) {}
    BOOL PreTranslateMessage(MSG* msg) override;

    uint8_t kind;
    int32_t tag = 0;
    UnitsAndInputs* units;

protected:
    void OnKillFocus(CWnd* next);
    DECLARE_MESSAGE_MAP()

private:
    void reformat(bool select);
};

// The layers of one key word; Delete asks the layer manager, through the common controls library that the
// application object bound, to delete the selected user layer, which leaves the list when it is gone.
class LayerCombo : public CComboBox {
public:
    uint16_t keyWord = 5;
    TZConcreteLayer* layers = nullptr;

protected:
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    DECLARE_MESSAGE_MAP()
};

// The bitmap of the library's resources stretched over the button, framed red when selected, black
// otherwise. A press (and a double click) posts the notification id to the parent; the button never shows
// itself pressed and sends no click of its own.
class MyBitmapBtn : public CButton {
public:
    explicit MyBitmapBtn(UINT bitmapId);

    CBitmap bitmap;
    int32_t notificationId = 0;
    bool selected = false;

protected:
    void OnPaint();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void notifyParent();
};
