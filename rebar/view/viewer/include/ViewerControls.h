// Small controls of the 3D viewer's dialogs. Edit, Roletka and ColorButton tell their dialog that a value is
// ready by posting kMsgEntryDone with their own window handle as the second parameter (the first is
// kEntryDoneText or kEntryDoneColour), so the dialog applies it without closing.
#pragma once

#include "ui/afx.h"
#include "ui/afxdlgs.h"
#include "ui/palette.h"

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

// What the rotate button turns: the viewer dialog, which passes each call on to its view. Angles in radians.
class ViewTurner {
public:
    virtual void setInteracting(bool on) = 0;
    virtual void rotateAboutWorldZ(double angle) = 0;
    virtual void rotateAboutViewX(double angle) = 0;
    // The camera rebuilt and the view repainted.
    virtual void endDragStep() = 0;

protected:
    ~ViewTurner() = default;
};

// A drag's cursor at the desktop's edges jumps to the other side (the last position moves with it), so a
// drag runs on without end; true when it jumped (the cursor is set there).
bool WrapCursorAtDesktop(POINT& cursor, POINT& last);

constexpr double kDegreesPerRadian = 57.29577951308232;

// The viewer's rotate button: its picture over the button face through a mask; a left drag turns the
// parent's view, one degree a pixel (horizontally about the world Z axis, vertically about the view's X).
class BitmapBtn : public CButton {
public:
    ~BitmapBtn() override;
    // Image and mask resources of the current resource library; nothing when either id is 0.
    void setBitmaps(UINT image, UINT mask);
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    HPALETTE getPalette() const { return palette; }
    bool isDragging() const { return dragging; }

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT, CPoint) {}
    DECLARE_MESSAGE_MAP()

    ViewTurner* turner();
    void freeBitmaps();

    int width = 0, height = 0;
    CBitmap picture, mask;
    HPALETTE palette = nullptr;
    HCURSOR idleCursor = nullptr, pressedCursor = nullptr;
    bool dragging = false;
    POINT pressPosition{0, 0};
    HWND previousCapture = nullptr;
    POINT lastPosition{0, 0};
};
