// Self-drawn group frames, check boxes, radio buttons and labels for pages that paint their own (white)
// background: the standard controls would paint the button face around themselves. Each keeps its colours
// and font and paints everything on WM_PAINT; checking, grouping, notifications and the keyboard stay the
// standard control's. They are attached to the template's controls by id in the dialog's data exchange.
#pragma once

#include <cstdint>

#include "ui/afx.h"
#include "ui/gdi.h"

// The family's font: 8 pt "MS Sans Serif", stroke precision, proof quality.
LOGFONTW ColorControlsDefaultFont();

// A group frame with its caption in a gap of the top line; transparent over the page.
class CColorBox : public CButton {
public:
    static constexpr int32_t kAlignLeft = 256, kAlignRight = 512, kAlignCenter = 768;

    explicit CColorBox(uint8_t withCheck = 0);
    ~CColorBox() override;

    // 0 takes a colour's default (the system shadow and highlight colours).
    void setFrameColor(COLORREF frame, COLORREF second, bool repaint = false);
    void frameColors(COLORREF* frame, COLORREF* second) const;
    void setTextColor(COLORREF color, bool repaint = false);
    // Kept; the box paints no background.
    void setBackColor(COLORREF color, bool repaint = false);
    // kAlignLeft, kAlignRight or kAlignCenter; anything else is left.
    void setAlignment(int32_t alignment);
    void setTextOffsets(int32_t indent, int32_t verticalOffset);
    // A point font from the LOGFONT (height in tenths of a point), or the family's font without one.
    void setFont(const LOGFONTW* font = nullptr);

    int32_t alignment() const { return m_alignment; }
    const CRect& frameRect() const { return m_frame; }

protected:
    void PreSubclassWindow() override;
    void OnPaint();
    void OnSize(UINT type, int cx, int cy);

private:
    void repaintIf(bool repaint) { if (repaint && m_hWnd) Invalidate(TRUE); }

    uint8_t m_withCheck;
    COLORREF m_frameColor, m_frameDefault, m_secondColor, m_secondDefault;
    COLORREF m_backColor = 0xFFFFFF;
    int32_t m_lineWidth = 1;
    int32_t m_radius = 1;
    COLORREF m_textColor;
    CFont m_font;
    int32_t m_alignment = kAlignLeft;
    int32_t m_indent = 4;
    int32_t m_verticalOffset = -4;
    CRect m_frame{0, 0, 0, 0};

    DECLARE_MESSAGE_MAP()
};

// A check box (type DFCS_BUTTONCHECK) or radio button (DFCS_BUTTONRADIO) with its mark and caption.
class CColorButton : public CButton {
public:
    explicit CColorButton(int32_t frameControlType);
    ~CColorButton() override;

    void setTextColor(COLORREF color, bool repaint = false);
    void setBackColor(COLORREF color, bool repaint = false);
    void setFont(const LOGFONTW* font = nullptr);

protected:
    void PreSubclassWindow() override;
    void OnPaint();

private:
    int32_t m_type;
    COLORREF m_textColor = 0;
    COLORREF m_backColor = 0xFFFFFF;
    CFont m_font;
    CRect m_rect{0, 0, 0, 0};

    DECLARE_MESSAGE_MAP()
};

class CColorCheck : public CColorButton {
public:
    CColorCheck();
    ~CColorCheck() override;
};

class CColorRadio : public CColorButton {
public:
    CColorRadio();
    ~CColorRadio() override;
};

// A label on a background strip of its own colour.
class CColorStatic : public CStatic {
public:
    CColorStatic();
    ~CColorStatic() override;

    void setTextColor(COLORREF color, bool repaint = false);
    void setBackColor(COLORREF color, bool repaint = false);
    void setFont(const LOGFONTW* font = nullptr);

protected:
    void PreSubclassWindow() override;
    void OnPaint();

private:
    COLORREF m_textColor;
    COLORREF m_backColor = 0xFFFFFF;
    CFont m_font;

    DECLARE_MESSAGE_MAP()
};
