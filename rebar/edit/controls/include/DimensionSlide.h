// The picture of a dimension style: a hatched concrete edge, the extension lines, the dimension line with
// open arrowheads and the sample text over or under it, with grey measures lettered A to F naming the
// sizes of the dimension settings. Setters never repaint; the owner does.
#pragma once

#include <cstdint>
#include <string>

#include "ui/afx.h"

class DimensionSlide : public CStatic {
public:
    static constexpr COLORREF kEdge = 0xFF00FF, kMeasure = 0x808080, kLetter = 0xFF8000;

    // The drawing's background (white without it) and the sample text are read here.
    DimensionSlide();
    ~DimensionSlide() override;

    // Black on a black background is kept as white so that it stays visible.
    void setTextColor(COLORREF colour) { m_text = visible(colour); }
    void setPen1Color(COLORREF colour) { m_pen1 = visible(colour); }  // the dimension line
    void setPen2Color(COLORREF colour) { m_pen2 = visible(colour); }  // the arrowheads
    void setPen3Color(COLORREF colour) { m_pen3 = visible(colour); }  // the extension lines
    // 1 the text over the dimension line, 0 under it.
    void setStyle(uint8_t style) { m_style = style; }
    // Repaints when the window exists.
    void setText(const std::u16string& text);

    COLORREF background() const { return m_background; }
    COLORREF textColor() const { return m_text; }
    COLORREF pen1Color() const { return m_pen1; }
    COLORREF pen2Color() const { return m_pen2; }
    COLORREF pen3Color() const { return m_pen3; }
    uint8_t style() const { return m_style; }
    const std::u16string& text() const { return m_sample; }

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()

private:
    COLORREF visible(COLORREF colour) const { return colour == 0 && m_background == 0 ? 0xFFFFFF : colour; }
    void drawDimension(CDC& dc, const CRect& r);
    void measure(CDC& dc, bool upright, int x1, int y1, int x2, int y2, int q, const char16_t* letter,
                 bool firstMarked);

    COLORREF m_background;
    COLORREF m_text = 0xFFFFFF, m_pen1 = 0xFFFFFF, m_pen2 = 0xFFFFFF, m_pen3 = 0xFFFFFF;
    uint8_t m_style = 1;
    LOGFONTW m_font{};
    std::u16string m_sample;
};
