/*
 * Draws a small picture of a bar table as ten numbered colour zones and turns a click on it into
 * the number of the zone that was hit. Colours come in as indexes, from a whole table record or
 * for one zone, and are kept as RGB values that the next paint reads. The first paint made while
 * the tooltip window exists also registers the drawn lines and boxes as tooltip tools. The click
 * test searches those same tools, so clicks are ignored until the tooltip has been created. A
 * static swatch for a single colour shares the index conversion and the substitute colour.
 */
#include "SettingButton.h"

#include <algorithm>
#include <string>

#include "CallFunctions.h"
#include "DbTextFormat.h"
#include "TZConcreteLayer.h"
#include "TableData.h"
#include "ui/gdi.h"

namespace {
// The layer standard's key word of the bar tables.
constexpr uint16_t kTableKeyWord = 13;
constexpr int32_t kCursor = 151;
// Tooltip texts: group 13, 5666 + zone.
constexpr int32_t kToolTipTexts = 5666;
// The colour indexes of the zones before a table record is given.
constexpr std::array<int32_t, SettingButton::kZones + 1> kStartIndexes{0, 4, 3, 2, 2, 3, 3, 3, 7, 7, 3};

COLORREF Rgb(int32_t index, int32_t substitute)
{
    return static_cast<COLORREF>(CallGetRGBColor(index, substitute));
}

// The cast cuts the fraction off, so 32.5 becomes pixel 32.
int Pixel(double value) { return static_cast<int>(value); }
}  // namespace

int32_t TableGroupColour()
{
    TZConcreteLayer layers;
    // The colour stays 0 when the layer library or its function is not there. The two text buffers
    // are only handed to the call and not used afterwards.
    int32_t colour = 0;
    if (layers.module && layers.GetParamsGroup) {
        char16_t group[260] = {}, linetype[260] = {};
        layers.GetParamsGroup(kTableKeyWord, group, &colour, linetype);
    }
    return colour;
}

// ---------------------------------------------------------------- swatch
BEGIN_MESSAGE_MAP(SlideColor, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

SlideColor::SlideColor() : m_substitute(TableGroupColour()), m_rgb(CallGetRGBColor(1, m_substitute)) {}

void SlideColor::setColor(int32_t index)
{
    m_index = index;
    m_rgb = CallGetRGBColor(index, m_substitute);
    // A colour set before the control has a window is only stored, and the first paint picks it
    // up.
    if (m_hWnd) Invalidate();
}

void SlideColor::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, static_cast<COLORREF>(m_rgb));
}

// ---------------------------------------------------------------- table picture
BEGIN_MESSAGE_MAP(SettingButton, CButton)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    // No other button message reaches the button: it never shows pressed and sends no click of its own.
    ORVA_AFX_ENTRY(WM_LBUTTONUP, 0, 0, 0, return TRUE;)
    ORVA_AFX_ENTRY(WM_LBUTTONDBLCLK, 0, 0, 0, return TRUE;)
    ORVA_AFX_ENTRY(WM_MBUTTONDOWN, 0, 0, 0, return TRUE;)
    ORVA_AFX_ENTRY(WM_MBUTTONUP, 0, 0, 0, return TRUE;)
    ORVA_AFX_ENTRY(WM_MBUTTONDBLCLK, 0, 0, 0, return TRUE;)
    ORVA_AFX_ENTRY(WM_RBUTTONDOWN, 0, 0, 0, return TRUE;)
    ORVA_AFX_ENTRY(WM_RBUTTONUP, 0, 0, 0, return TRUE;)
    ORVA_AFX_ENTRY(WM_RBUTTONDBLCLK, 0, 0, 0, return TRUE;)
END_MESSAGE_MAP()

SettingButton::SettingButton() : m_substitute(TableGroupColour())
{
    int32_t background = 0;
    CallGetAcadBackColorsRGB_Arx(&background, nullptr);  // white when the drawing cannot be asked
    m_background = static_cast<COLORREF>(background);
    // Entry 0 of the start indexes is a filler, so that the zone number indexes the array
    // directly: zone 1 starts with index 4, zone 8 with index 7.
    for (int32_t zone = 1; zone <= kZones; ++zone) m_colours[zone] = Rgb(kStartIndexes[zone], m_substitute);
    m_cursor = LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kCursor));
}

SettingButton::~SettingButton()
{
    // The dialog creates the tooltip, not this class, so there may be no window to destroy.
    if (m_toolTip.m_hWnd) m_toolTip.DestroyWindow();
}

void SettingButton::setTableData(const TableData& record)
{
    // The order of this list is the zone numbering: 1 to 5 are texts, 6 to 10 are lines. It has to
    // agree with the numbers used in paint() and with the zone lookups of the settings dialog.
    const int32_t indexes[kZones + 1] = {0,
                                         record.inscrText.colour,
                                         record.headText.colour,
                                         record.columnText.colour,
                                         record.tableText.colour,
                                         record.footText.colour,
                                         record.frameLine.colour,
                                         record.headLine.colour,
                                         record.horzLine.colour,
                                         record.vertLine.colour,
                                         record.sumRowLine.colour};
    for (int32_t zone = 1; zone <= kZones; ++zone) m_colours[zone] = Rgb(indexes[zone], m_substitute);
    repaint(true);
}

void SettingButton::setZoneColor(int32_t zone, int32_t index)
{
    if (zone < 1 || zone > kZones) return;
    m_colours[zone] = Rgb(index, m_substitute);
    // Only the colour changes and the shapes stay where they are, so the background need not be
    // erased first.
    repaint(false);
}

COLORREF SettingButton::zoneColour(int32_t zone) const
{
    return zone >= 1 && zone <= kZones ? m_colours[zone] : m_background;
}

void SettingButton::repaint(bool erase)
{
    if (m_hWnd) Invalidate(erase);
}

void SettingButton::addTool(int32_t zone, const CRect& rect)
{
    // Tools are added during one paint only; otherwise every repaint would register the same
    // rectangles again. Several shapes may carry the same zone number, as the four sides of the
    // frame do.
    if (!m_firstPaint || !m_toolTip.m_hWnd) return;
    const std::u16string text = LoadDbText(kToolTipTexts + zone);
    m_toolTip.AddTool(this, text.c_str(), &rect, static_cast<UINT_PTR>(zone));
}

void SettingButton::pen(int32_t zone, CPen& pen)
{
    // The pen stays selected after the return, so the caller must keep it alive until another pen
    // replaces it.
    pen.CreatePen(PS_SOLID, 1, m_colours[zone]);
    m_dc->SelectObject(&pen);
}

void SettingButton::line(int32_t zone, double x1, double y1, double x2, double y2)
{
    m_dc->MoveTo(Pixel(x1), Pixel(y1));
    m_dc->LineTo(Pixel(x2), Pixel(y2));
    // A level line has no height to hit, so its rectangle is widened by one pixel on each side:
    // (10,20)-(90,20) gives (9,19)-(91,21). The minimum and maximum are needed because some frame
    // sides are drawn right to left or upwards.
    addTool(zone, CRect(Pixel(std::min(x1, x2) - 1), Pixel(std::min(y1, y2) - 1), Pixel(std::max(x1, x2) + 1),
                        Pixel(std::max(y1, y2) + 1)));
}

void SettingButton::box(int32_t zone, double left, double top, double width, double height)
{
    const CRect rect(Pixel(left), Pixel(top), Pixel(left + width), Pixel(top + height));
    m_dc->FillSolidRect(&rect, m_colours[zone]);
    addTool(zone, rect);
}

void SettingButton::paint(CDC& dc, int width, int height)
{
    m_dc = &dc;
    const double W = width, H = height, m = m_margin;
    // The grid has four columns and eight rows inside the margin. With width 220, height 180 and
    // margin 10, c is 50 and r is 20.
    const double c = (W - 2 * m) / 4, r = (H - 2 * m) / 8;
    m_column = c;
    m_row = r;
    // The stock pen is selected only to learn the previous one, which must be put back before the
    // local pens are destroyed at the end of the block.
    CPen* previous = dc.SelectObject(CPen::FromHandle(static_cast<HPEN>(GetStockObject(BLACK_PEN))));
    {
        CPen frame, header, sum, rows, columns;
        pen(6, frame);
        line(6, m, m + r, W - m, m + r);
        line(6, W - m, m + r, W - m, H - m - r / 2);
        line(6, W - m, H - m - r / 2, m, H - m - r / 2);
        line(6, m, H - m - r / 2, m, m + r);
        pen(7, header);
        line(7, m, m + 2.5 * r, W - m, m + 2.5 * r);
        pen(10, sum);
        // In the 220 by 180 example the frame runs from y 30 to 160, the header line is at 60, the
        // row lines at 80, 100 and 120, and this line at 140.
        const double sumY = H - m - r - r / 2;
        line(10, m, sumY, W - m, sumY);
        pen(8, rows);
        for (double y : {m + 3.5 * r, m + 4.5 * r, m + 5.5 * r}) line(8, m, y, W - m, y);
        pen(9, columns);
        line(9, m + c, m + r, m + c, sumY);
        line(9, m + 2 * c, m + r, m + 2 * c, sumY);
        // The third column line runs on to the frame, while the other two stop at the sum line.
        // That leaves one wide and one narrow cell in the last row, where the two zone 5 boxes go.
        line(9, m + 3 * c, m + r, m + 3 * c, H - m - r / 2);
        dc.SelectObject(previous);
    }
    box(1, m, m + r / 4, 1.75 * c, r / 2);
    for (int k = 0; k < 4; ++k) box(2, m + c / 8 + k * c, m + r / 4 + 1.25 * r, 0.75 * c, r / 2);
    for (int k = 0; k < 4; ++k) box(3, m + c / 4, m + r / 4 + 2.5 * r + k * r, c / 2, r / 2);
    box(5, m + c / 4, m + r / 4 + 6.5 * r, 1.25 * c, r / 2);
    box(5, m + c / 4 + 3 * c, m + r / 4 + 6.5 * r, c / 2, r / 2);
    for (int k = 0; k < 4; ++k)
        for (int l = 0; l < 3; ++l) box(4, m + c / 4 + (l + 1) * c, m + r / 4 + 2.5 * r + k * r, c / 2, r / 2);
    // A paint before the tooltip exists registers nothing, so the flag stays up for a later one.
    if (m_toolTip.m_hWnd) m_firstPaint = false;
    m_dc = nullptr;
}

void SettingButton::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    paint(dc, client.Width(), client.Height());
}

BOOL SettingButton::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, m_background);
    return CButton::OnEraseBkgnd(dc);
}

BOOL SettingButton::OnSetCursor(CWnd*, UINT, UINT)
{
    ::SetCursor(m_cursor);
    return TRUE;
}

void SettingButton::OnLButtonDown(UINT, CPoint point)
{
    if (!m_toolTip.m_hWnd) return;
    TOOLINFOW tool{};
    const HWND owner = ::GetParent(m_hWnd);
    // The tool's id is the zone number. The message is posted, so this handler has returned before
    // the parent opens a modal dialog.
    if (m_toolTip.HitTest(this, point, &tool))
        ::PostMessageW(owner, kPictureZoneClicked, tool.uId, 0);
    else
        ::PostMessageW(owner, kPictureMissed, 0, 0);
}

BOOL SettingButton::PreTranslateMessage(MSG* msg)
{
    // The tooltip sees the mouse only through these relayed messages.
    if (m_toolTip.m_hWnd && msg->message >= WM_MOUSEMOVE && msg->message <= WM_MBUTTONDBLCLK &&
        msg->message != WM_LBUTTONDBLCLK && msg->message != WM_RBUTTONDBLCLK)
        m_toolTip.RelayEvent(msg);
    return CButton::PreTranslateMessage(msg);
}
