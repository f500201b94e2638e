// The picture of one of the twelve row description styles: which bars of a row are drawn, how its
// dimension line is divided and labelled and where the description sits, in the layer standard's colours
// over the drawing's background. Drawn entirely by itself. The settings dialogs and the description
// dialogs both show it; they differ in how a click reaches the parent, in the cursor, the background
// erase and the background colour when the drawing cannot be asked, which the owner picks at
// construction.
#pragma once

#include <cstdint>

#include "ui/afx.h"

class RowStyleSlide : public CButton {
public:
    enum class Owner : int32_t {
        // A click or a double click posts kPictureMessage (0, the picture's window); white without a
        // drawing background.
        kSettings,
        // A click posts WM_COMMAND (the control id, the parent's window), a double click WM_USER as above;
        // the owner's cursor; black unless the formwork plug-in answers the background.
        kDescription,
    };
    static constexpr int32_t kStyleCount = 12;
    // The settings dialogs' message of a picture: not WM_USER, which a dialog is asked on Enter (DM_GETDEFID).
    static constexpr UINT kPictureMessage = WM_APP + 0x52;

    // The colours are read once here.
    RowStyleSlide(int32_t style, bool parallel, Owner owner = Owner::kSettings);
    ~RowStyleSlide() override;

    void setStyle(int32_t style, bool parallel);
    void setSelected(bool selected);
    int32_t style() const { return m_style; }
    bool selected() const { return m_selected; }
    // The cursor shown over the picture (description dialogs); not owned.
    void setCursor(HCURSOR cursor) { m_cursor = cursor; }

    // The picture into the client rectangle of that size (the paint message's work).
    void paint(CDC& dc, int width, int height);

    COLORREF backgroundColour() const { return m_background; }
    COLORREF dimensionColour() const { return m_dimension; }
    COLORREF descriptionColour() const { return m_description; }
    COLORREF markColour() const { return m_mark; }
    // The geometry of the last drawing: width, height, column width and half height.
    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }
    int32_t columnWidth() const { return m_column; }
    int32_t halfHeight() const { return m_half; }

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    void OnLButtonDown(UINT, CPoint);
    void OnLButtonDblClk(UINT, CPoint);
    DECLARE_MESSAGE_MAP()

private:
    enum Placement { kCentred, kRight, kBelow };
    struct Geometry;
    void drawStyle(CDC& dc, const Geometry& g);
    void bars(CDC& dc, const Geometry& g, int32_t pattern);
    void dimension(CDC& dc, const Geometry& g, int32_t pattern, int x1, int x2, int y, bool endTicks,
                   bool positionTicks);
    void totalDimension(CDC& dc, const Geometry& g, int x1, int x2, int y);
    void arrows(CDC& dc, const Geometry& g, int x1, int x2, int y);
    void leader(CDC& dc, std::initializer_list<POINT> points);
    void describe(CDC& dc, const Geometry& g, int x, int y, Placement placement, bool vertical);
    void text(CDC& dc, int height, bool vertical, COLORREF colour, int x, int y, const std::u16string& text,
              UINT align);

    int32_t m_style;
    bool m_selected = false;
    Owner m_owner;
    HCURSOR m_cursor = nullptr;
    COLORREF m_background, m_dimension, m_description, m_mark;
    int32_t m_width = 0, m_height = 0, m_column = 0, m_half = 0;
    bool m_parallel;
    CPen m_barPen, m_bubblePen, m_dimensionPen;
    LOGFONTW m_font{};
};
