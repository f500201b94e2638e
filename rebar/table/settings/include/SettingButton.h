// The two colour controls of the table settings: the swatch of one colour index (line and text dialogs)
// and the picture of a small table in the colours of a table's text and line records (format page and
// appearance dialog), whose ten zones carry tooltips and tell the owner which one was clicked. By block
// (0) and by layer (256) show the colour of the bar tables' layer group.
#pragma once

#include <array>
#include <cstdint>

#include "ui/afx.h"
#include "ui/afxext.h"

class TableData;

// Messages to the picture's owner, posted on a left button press.
inline constexpr UINT kPictureZoneClicked = 0x8001;  // WM_APP + 1, wParam the zone (1-10)
inline constexpr UINT kPictureMissed = 0x8002;       // WM_APP + 2, wParam 0

// The colour index of the bar tables' layer group, 0 when the layer manager cannot be asked.
int32_t TableGroupColour();

class SlideColor : public CStatic {
public:
    SlideColor();
    int32_t getColor() const { return m_index; }
    void setColor(int32_t index);
    int32_t rgb() const { return m_rgb; }

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    int32_t m_substitute;
    int32_t m_index = 1;
    int32_t m_rgb;
};

class SettingButton : public CButton {
public:
    static constexpr int32_t kZones = 10;
    // Zones 1-5 are texts, 6-10 lines.
    static constexpr int32_t kFirstLineZone = 6;

    SettingButton();
    ~SettingButton() override;

    // The ten zone colours from the table's records.
    void setTableData(const TableData& record);
    void setZoneColor(int32_t zone, int32_t index);
    // The RGB value a zone is drawn in (1-10), the background otherwise.
    COLORREF zoneColour(int32_t zone) const;
    COLORREF backgroundColour() const { return m_background; }

    // The picture into a client rectangle of that size; the tools are registered on the first paint after
    // the tooltip control exists.
    void paint(CDC& dc, int width, int height);
    // The measures of the last paint: column width and row height.
    double columnWidth() const { return m_column; }
    double rowHeight() const { return m_row; }

    BOOL PreTranslateMessage(MSG* msg) override;

    // Created by the owner, with the picture as its owner.
    CToolTipCtrl m_toolTip;

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    void OnLButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void pen(int32_t zone, CPen& pen);
    void line(int32_t zone, double x1, double y1, double x2, double y2);
    void box(int32_t zone, double left, double top, double width, double height);
    void addTool(int32_t zone, const CRect& rect);
    void repaint(bool erase);

    std::array<COLORREF, kZones + 1> m_colours{};  // by zone, 0 unused
    COLORREF m_background;
    int32_t m_substitute;
    CDC* m_dc = nullptr;
    double m_margin = 6, m_column = 0, m_row = 0;
    bool m_firstPaint = true;
    HCURSOR m_cursor = nullptr;
};
