// The owner-painted choosers of the cut view dialogs: how bars are drawn in a cut (the slide), the
// insertion point of a view on its frame, and the symbol of a cut mark.
#pragma once

#include <cstdint>

#include "ui/afx.h"

// The bars of a cut as they will be drawn: state 0 the symbol alone, 1..3 projection types 0..2, 4
// undecided. Clicks step through the styles (mode 1), the symbols (mode 2, told to the parent) or toggle
// the choice (mode 3); mode 0 ignores them.
class CBarInCutSlide : public CButton {
public:
    CBarInCutSlide();

    // A symbol or choice of -1 keeps the present one; repaints when the window exists.
    void setStyle(int state, int clickMode, bool framed, int symbol, int choice);
    void setSymbol(int symbol);
    int getState() const { return state; }
    int getSymbol() const { return symbol; }
    int getChoice() const { return choice; }
    // States 1..3 written into the concrete settings' bar drawing (with the symbol); 0 and 4 write nothing.
    void saveToBarDrawSettings();

    int symbol = 0;
    int choice = 0;
    bool framed = false;
    int state = 0;
    int clickMode = 0;
    COLORREF backColour;
    COLORREF drawColour;

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnEnable(BOOL enable);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    void click();
    void repaint();
    void drawSymbol(CDC& dc, int x, int y, int r);
};

// Nine points of a frame (3 x row + column); a click on one chooses it.
class CDrawCutPoints : public CButton {
public:
    int getSelected() const { return selected; }
    void setSelected(int index);

    POINT points[9]{};
    COLORREF markColour = RGB(255, 255, 0);
    int selected = 0;
    int margin = 10;
    int crossHalf = 5;

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void computePoints();
};

// Nine symbol icons in turn: left click forward, right click back, each change told to the parent as
// 0x8046 with the new state.
class CIconView : public CButton {
public:
    // Stores the state; shows its icon when the window exists (not for -1).
    void setState(int state);
    int getState() const { return state; }
    // The icon resource of a state (0 for -1).
    static UINT iconOf(int state);

    int state = 0;
    HICON icon = nullptr;

protected:
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonDblClk(UINT flags, CPoint point);
    void PreSubclassWindow() override;
    void DrawItem(LPDRAWITEMSTRUCT item) override;
    DECLARE_MESSAGE_MAP()

private:
    void step(int by);
    void showIcon();
};
