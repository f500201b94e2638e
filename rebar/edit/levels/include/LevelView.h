// The pictures of the level dialogs: an element (a rectangle with both diagonals) with the upper and lower
// bars passing it as one level treats them (types 0 to 7, 10 and 11, greyed when disabled), and the
// hairpin and U-bar of level two with their dimensions (types 8 and 9). Any other type paints only the
// background.
#pragma once

#include <cstdint>

#include "ui/afx.h"

class CLevelView : public CStatic {
public:
    explicit CLevelView(int32_t type = 99) : m_type(type) {}
    // Repaints when the window exists.
    void setKind(int32_t type);
    int32_t kind() const { return m_type; }

    void PreSubclassWindow() override;
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnEnable(BOOL enable);

    // The sizes, taken when the control is attached: margin, width, usable height, element width and
    // edges.
    int m = 10, W = 0, H = 0, s = 0, L = 0, R = 0;

protected:
    DECLARE_MESSAGE_MAP()

private:
    void drawLevels(HDC dc, const RECT& client, COLORREF colour, int shift);
    void drawLevelTwo(HDC dc, const RECT& client);
    int32_t m_type;
};
