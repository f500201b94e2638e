// The small pictures of the bar and mesh settings pages: a bar seen in a cut (BarInCutSld, clickable), a
// cranked bar drawn thin or thick (BarThick), a bar mark (CircSlide) and a mesh mark (BoxSlide). They only
// show: the owning page keeps the values (the marks point at its working copies) and repaints them after a
// change. Background and drawing colours are read once, when a picture is built: the drawing's background
// (white when the drawing cannot be asked) and the colours the layer standard gives the pictures' layer
// groups (index 7 when the layer manager cannot say).
#pragma once

#include <cstdint>

#include "ui/afx.h"

namespace bar_previews {
// The layer groups the pictures draw in, numbered as the layer standard's key words.
constexpr uint16_t kBar = 2, kBarNumber = 7, kBarMark = 8, kMeshNumber = 9, kMeshMark = 10;
// The RGB colour of a layer group: its colour index from the layer manager (7 when there is none or it
// does not know the group), turned into RGB by the base plug-in.
COLORREF LayerColour(uint16_t group);
// The drawing's background: white unless the drawing answers.
COLORREF Background();
}  // namespace bar_previews

class BarInCutSld : public CButton {
public:
    // The style notification a mode-0 picture posts to its owner after a click.
    static constexpr UINT kStyleChanged = WM_USER + 1;
    static constexpr WPARAM kStyleChangedCode = 513;
    static constexpr COLORREF kDisabled = 0x808080;

    BarInCutSld(bool frame, CWnd* owner);
    ~BarInCutSld() override;

    void setParams(int32_t style, int32_t mode, int32_t flag, CWnd* owner);
    void setStyle(int32_t style);
    int32_t getStyle() const { return m_style; }
    int32_t getFlag() const { return m_flag; }
    int32_t mode() const { return m_mode; }
    COLORREF background() const { return m_background; }
    COLORREF colour() const { return m_colour; }

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnLButtonDown(UINT, CPoint);
    DECLARE_MESSAGE_MAP()

private:
    void symbol(CDC& dc, int x, int y, int r) const;

    COLORREF m_background;
    COLORREF m_colour;
    int32_t m_style = 0;
    int32_t m_mode = 0;
    int32_t m_flag = 0;
    bool m_frame;
    CWnd* m_owner;
};

class BarThick : public CStatic {
public:
    BarThick();
    ~BarThick() override;
    // Before the window exists; 0 draws one pixel wide.
    void setWidth(int32_t width) { m_width = width; }
    int32_t width() const { return m_width; }

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    COLORREF m_background;
    int32_t m_width = 0;
    COLORREF m_colour;
};

// What the two marks share: background, the mark and leader pens, the number's colour and font.
class MarkSlide : public CStatic {
public:
    ~MarkSlide() override;
    COLORREF background() const { return m_background; }
    COLORREF markColour() const { return m_markColour; }
    COLORREF textColour() const { return m_textColour; }
    // The factor that makes a font's capitals as tall as the wanted text height; false when the font has
    // no height above its internal leading (nothing can be scaled then).
    static bool capitalFactor(int textHeight, const TEXTMETRICW& metrics, double* factor);

protected:
    MarkSlide(uint16_t markGroup, uint16_t textGroup);
    BOOL OnEraseBkgnd(CDC* dc);
    // The client rectangle as the window rectangle in the control's own coordinates.
    CRect frame() const;
    // The pixels per drawing unit that fit a mark of that size into 90 % of the smaller side; false when
    // there is nothing to scale (the mark's sizes all 0, or not numbers).
    static bool scale(const CRect& frame, double size, double* k);
    LOGFONTW font(int height, bool rotated) const;
    // The leader from its start point on the mark towards the lower left, where the marked bar would be.
    void leader(CDC& dc, const CRect& frame, POINT start, const POINT* bend) const;

    COLORREF m_background;
    COLORREF m_markColour;
    COLORREF m_textColour;
    CPen m_markPen, m_leaderPen;
    LOGFONTW m_font{};
    DECLARE_MESSAGE_MAP()
};

class CircSlide : public MarkSlide {
public:
    CircSlide();
    // The page's working values, in this order; null until bound (nothing but the background is drawn).
    void setValues(double* diaCircle, double* diaCircleMultHeight, double* textHeightNumItem,
                   double* attachLineLength, int* attachLine, int* attachLinePerpToText, int* diaType,
                   int* textRotated);
    // The pixel sizes of the last paint.
    int diameter() const { return m_diameter; }
    int leaderLength() const { return m_leader; }
    int textHeight() const { return m_textHeight; }

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    double* m_diaCircle = nullptr;
    double* m_diaCircleMultHeight = nullptr;
    double* m_textHeight_ = nullptr;
    double* m_attachLineLength = nullptr;
    int* m_attachLine = nullptr;
    int* m_attachLinePerpToText = nullptr;
    int* m_diaType = nullptr;
    int* m_rotated = nullptr;
    int m_diameter = 0, m_leader = 0, m_textHeight = 0;
};

class BoxSlide : public MarkSlide {
public:
    BoxSlide();
    void setValues(double* boxWidth, double* boxHeight, double* boxHeightMult, double* textHeightNumItem,
                   double* attachLineLength, int* attachLine, int* attachLinePerpToText, int* boxWidthAlongText,
                   int* boxHeightMultHeight, int* textRotated);
    int boxWidth() const { return m_boxWidth; }
    int boxHeight() const { return m_boxHeight; }
    int leaderLength() const { return m_leader; }
    int textHeight() const { return m_textHeight; }

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    double* m_boxWidth_ = nullptr;
    double* m_boxHeight_ = nullptr;
    double* m_boxHeightMult = nullptr;
    double* m_textHeight_ = nullptr;
    double* m_attachLineLength = nullptr;
    int* m_attachLine = nullptr;
    int* m_attachLinePerpToText = nullptr;
    int* m_boxWidthAlongText = nullptr;
    int* m_boxHeightMultHeight = nullptr;
    int* m_rotated = nullptr;
    int m_boxWidth = 0, m_boxHeight = 0, m_leader = 0, m_textHeight = 0;
};
