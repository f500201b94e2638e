// The sample of a mark bubble: its number in a circle, or in a square while the owner's shape flag is set,
// in the layer standard's mark colours over the drawing's background. Colours are read once, when the
// control is built; the shape flag is the owner's and is read at each paint.
#pragma once

#include <cstdint>

#include "ui/afx.h"

class SldPosition : public CStatic {
public:
    explicit SldPosition(int32_t* shapeFlag = nullptr);
    ~SldPosition() override;

    // Up to two characters are shown whole; a longer text keeps its last two. The window text follows.
    void setText(const char16_t* text);
    const CString& text() const { return m_text; }
    // Without repainting.
    void setShapeFlag(int32_t* flag) { m_shapeFlag = flag; }
    bool square() const { return m_shapeFlag && *m_shapeFlag != 0; }

    COLORREF backgroundColour() const { return m_background; }
    COLORREF frameColour() const { return m_frameColour; }
    COLORREF textColour() const { return m_textColour; }

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    COLORREF m_background;
    COLORREF m_frameColour;
    COLORREF m_textColour;
    CPen m_framePen;
    LOGFONTW m_font{};
    int32_t* m_shapeFlag;
    CString m_text;
};
