/*
 * Paints and drives three button controls: a slide that pictures bars by state, symbol and choice,
 * a picker of nine points, and an icon that steps through nine states. Each keeps its state in
 * members, changes it on a mouse press and then refreshes its picture. The slide posts an ordinary
 * click to its parent when its symbol changes, the icon button hands its parent a message
 * directly, and the point picker tells nobody.
 */
#include "CutControls.h"

#include "CallFunctions.h"
#include "CutViewApp.h"
#include "TZConcreteLayer.h"
#include "TZDataConcrete.h"

namespace {

constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kMagenta = RGB(255, 0, 255);
// The layer standard's group whose colour draws the bars, and the colour index taken without one.
constexpr uint16_t kBarGroup = 2;
constexpr int32_t kDefaultColourIndex = 6, kByBlockLayerIndex = 7;

COLORREF drawingBackground()
{
    // White stands if the call below writes nothing; the second colour is only there because the
    // call asks for it.
    int32_t background = 0xFFFFFF, second = 0xFFFFFF;
    CallGetAcadBackColorsRGB_Arx(&background, &second);
    return static_cast<COLORREF>(background);
}

COLORREF barColour()
{
    int32_t index = kDefaultColourIndex;
    {
        TZConcreteLayer layers;
        int32_t given = 0;
        // The group's colour counts only if the call succeeds and gives something other than 0;
        // otherwise the default index stays.
        if (layers.GetParamsGroup && layers.GetParamsGroup(kBarGroup, nullptr, &given, nullptr) && given != 0)
            index = given;
    }
    return static_cast<COLORREF>(CallGetRGBColor(index, kByBlockLayerIndex));
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// CBarInCutSlide

BEGIN_MESSAGE_MAP(CBarInCutSlide, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_ENABLE()
END_MESSAGE_MAP()

CBarInCutSlide::CBarInCutSlide() : backColour(drawingBackground()), drawColour(barColour()) {}

void CBarInCutSlide::setStyle(int newState, int newClickMode, bool newFramed, int newSymbol, int newChoice)
{
    state = newState;
    clickMode = newClickMode;
    framed = newFramed;
    // A value of -1 means keep the present one, so a caller can change the state without knowing
    // the symbol or the choice.
    if (newSymbol != -1) symbol = newSymbol;
    if (newChoice != -1) choice = newChoice;
    repaint();
}

void CBarInCutSlide::setSymbol(int newSymbol)
{
    symbol = newSymbol;
    repaint();
}

void CBarInCutSlide::repaint()
{
    // The setters may run before the control has a window; the members are then simply picked up
    // by the first paint.
    if (m_hWnd && ::IsWindow(m_hWnd)) Invalidate();
}

// Fetches the current settings, changes the bar drawing fields and writes all of it back, so
// unrelated fields survive. States 1 to 3 become projections 0 to 2: state 3 with choice 1 writes
// projection 2 and BarDrawInCutSheme 1, and leaves BarDrawInCutView as it was. Without a window
// nothing is saved.
void CBarInCutSlide::saveToBarDrawSettings()
{
    if (!m_hWnd || !::IsWindow(m_hWnd)) return;
    TZDataConcrete settings;
    CallGetConcreteSettings(settings);
    TZDataBarDraw& draw = settings.dataBarDraw;
    switch (state) {
    case 1:
        draw.TypeProjection = 0;
        break;
    case 2:
        draw.TypeProjection = 1;
        draw.BarDrawInCutView = choice;
        break;
    case 3:
        draw.TypeProjection = 2;
        draw.BarDrawInCutSheme = choice;
        break;
    default:
        // No projection chosen: the settings stay as they are, the symbol too.
        return;
    }
    draw.BarDrawInDia = symbol;
    CallSetConcreteSettings(settings);
}

BOOL CBarInCutSlide::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, backColour);
    return TRUE;
}

// Draws the current symbol around x, y with the pen and brush the caller selected: 1 is a filled
// disc, 2 a cross, 3 a cross inside a circle, and 0 a plain circle.
void CBarInCutSlide::drawSymbol(CDC& dc, int x, int y, int r)
{
    switch (symbol) {
    case 1: {
        dc.Ellipse(x - r, y - r, x + r, y + r);
        break;
    }
    case 2:
    case 3:
        dc.MoveTo(x - r, y);
        dc.LineTo(x + r, y);
        dc.MoveTo(x, y - r);
        dc.LineTo(x, y + r);
        // Symbol 3 goes on into the next case to get its circle around the cross.
        if (symbol == 2) break;
        [[fallthrough]];
    default: {
        // An outline: the brush left out.
        CGdiObject* hollow = dc.SelectStockObject(NULL_BRUSH);
        dc.Ellipse(x - r, y - r, x + r, y + r);
        // The caller's brush goes back in, because the same device context is used for further
        // drawing.
        if (hollow) ::SelectObject(dc.m_hDC, hollow->GetSafeHandle());
        break;
    }
    }
}

void CBarInCutSlide::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // All marks are placed in multiples of r: a height of 80 gives r = 10, so corner marks are
    // centred 20 pixels from the edges.
    const int r = client.Height() / 8;
    const int cx = (client.left + client.right) / 2, cy = (client.top + client.bottom) / 2;
    const int left = client.left, top = client.top, right = client.right, bottom = client.bottom;

    // The raised edge is left out for state 2 with a symbol other than 0, unless the mode is 1. In
    // mode 3 that is just the case where click() changes nothing.
    if (framed && !(state == 2 && symbol != 0 && clickMode != 1)) {
        // A raised edge: the outer ring lit top-left and dark bottom-right, the inner one a pixel in.
        dc.Draw3dRect(&client, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_3DDKSHADOW));
        CRect inner = client;
        inner.DeflateRect(1, 1);
        dc.Draw3dRect(&inner, ::GetSysColor(COLOR_BTNFACE), ::GetSysColor(COLOR_BTNSHADOW));
    }
    const COLORREF colour = IsWindowEnabled() ? drawColour : kGrey;
    CPen pen;
    pen.CreatePen(PS_SOLID, 0, colour);
    CBrush brush;
    brush.CreateSolidBrush(colour);
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&brush);

    switch (state) {
    case 0:
        drawSymbol(dc, cx, cy, r);
        break;
    case 1:
        drawSymbol(dc, left + 2 * r, bottom - 2 * r, r);
        drawSymbol(dc, right - 2 * r, top + 2 * r, r);
        drawSymbol(dc, right - 2 * r, bottom - 2 * r, r);
        break;
    case 2: {
        // Two vertical lines form the sides of a bar seen lengthwise; what closes its ends depends
        // on the symbol and, for symbol 0, on the choice.
        const int y1 = top + 2 * r, y2 = bottom - 2 * r;
        dc.MoveTo(cx - r, y1);
        dc.LineTo(cx - r, y2);
        dc.MoveTo(cx + r, y1);
        dc.LineTo(cx + r, y2);
        if ((choice == 1 && symbol == 0) || symbol > 0) {
            drawSymbol(dc, cx, y1, r);
            drawSymbol(dc, cx, y2, r);
            // Fills the space between the two end discs, which makes one solid bar with round
            // ends.
            if (symbol == 1) {
                CRect bar(cx - r, y1, cx + r, y2);
                dc.FillSolidRect(&bar, colour);
            }
        }
        // Arcs run counter-clockwise from the first point to the second, so the upper one bulges
        // up and the lower one down, closing the ends with half circles.
        if ((choice == 0 && symbol == 0) || symbol == 2) {
            dc.Arc(cx - r, y1 - r, cx + r, y1 + r, cx + r, y1, cx - r, y1);
            dc.Arc(cx - r, y2 - r, cx + r, y2 + r, cx - r, y2, cx + r, y2);
        }
        break;
    }
    case 3: {
        drawSymbol(dc, left + 2 * r, bottom - 2 * r, r);
        drawSymbol(dc, left + 2 * r, top + 2 * r, r);
        drawSymbol(dc, right - 2 * r, bottom - 2 * r, r);
        // The head of an arrow at the top right: its tip is at top + r and its two wings at top +
        // 3r.
        dc.MoveTo(right - 3 * r, top + 3 * r);
        dc.LineTo(right - 2 * r, top + r);
        dc.LineTo(right - r, top + 3 * r);
        CPen dotted;
        // A dotted style works only with a pen one pixel wide, which width 0 gives.
        dotted.CreatePen(PS_DOT, 0, colour);
        // Choice 0 draws the two vertical lines dotted, choice 1 solid. The pointer stays null
        // when no pen was swapped, so the restore below is skipped.
        CPen* solid = choice == 0 ? dc.SelectObject(&dotted) : nullptr;
        dc.MoveTo(right - 2 * r, top + r);
        dc.LineTo(right - 2 * r, bottom - 3 * r);
        dc.MoveTo(left + 2 * r, top + 3 * r);
        dc.LineTo(left + 2 * r, bottom - 3 * r);
        if (solid) dc.SelectObject(solid);
        break;
    }
    default:
        break;
    }
    // The pen and brush are destroyed when the function ends, so the device context has to let go
    // of them first.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

void CBarInCutSlide::click()
{
    switch (clickMode) {
    case 1:
        // With symbol 0 the cycle is state 1, state 2 with choice 0 and 1, state 3 with choice 0
        // and 1, then state 1 again. With another symbol, state 2 takes a single step, as its
        // picture does not depend on the choice. State 4 enters the cycle at state 2.
        if (state == 1) {
            state = 2;
            choice = 0;
        } else if (state == 2 && symbol == 0 && choice == 0) {
            choice = 1;
        } else if (state == 2) {
            state = 3;
            choice = 0;
        } else if (state == 3 && choice == 0) {
            choice = 1;
        } else if (state == 3) {
            state = 1;
            choice = 0;
        } else if (state == 4) {
            state = 2;
            choice = 0;
        }
        repaint();
        break;
    case 2:
        // Steps through 0, 1, 2, 3 and back to 0.
        symbol = symbol >= 3 ? 0 : symbol + 1;
        repaint();
        // The press is not passed to the base button, so the parent would get no click by itself.
        // Posting one lets the parent read the new symbol after this handler has returned.
        if (CWnd* parent = GetParent())
            parent->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
        break;
    case 3:
        // The choice switches only where OnPaint uses it: in state 3, or in state 2 with symbol 0.
        if ((state == 2 && symbol == 0) || state == 3) {
            choice = choice == 0 ? 1 : 0;
            repaint();
        }
        break;
    default:
        break;
    }
}

void CBarInCutSlide::OnLButtonDown(UINT, CPoint) { click(); }

// The second press of a quick pair arrives as a double click, so it must step too or fast clicking
// would lose every other one.
void CBarInCutSlide::OnLButtonDblClk(UINT, CPoint) { click(); }

// OnPaint picks grey or the bar colour by the enabled state, so a change of it needs a new
// picture.
void CBarInCutSlide::OnEnable(BOOL) { repaint(); }

LRESULT CBarInCutSlide::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The other buttons and the keys do nothing here, and the button never shows itself pressed.
    switch (message) {
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
        return 0;
    default:
        return CButton::WindowProc(message, wParam, lParam);
    }
}

// ---------------------------------------------------------------------------------------------------------
// CDrawCutPoints

BEGIN_MESSAGE_MAP(CDrawCutPoints, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

void CDrawCutPoints::setSelected(int index)
{
    selected = index;
    if (m_hWnd && ::IsWindow(m_hWnd)) Invalidate();
}

// Numbers the points row by row: 0 is top left, 4 the centre, 8 bottom right, so point 5 is column
// 2 of row 1. A width of 100 with a margin of 10 gives columns at 10, 50 and 90. Painting and hit
// testing both call it first, so the points follow the present window size.
void CDrawCutPoints::computePoints()
{
    CRect client;
    GetClientRect(&client);
    const int w = client.Width(), h = client.Height(), m = margin;
    const int xs[3] = {m, w / 2, w - m}, ys[3] = {m, h / 2, h - m};
    for (int i = 0; i < 9; ++i) points[i] = POINT{xs[i % 3], ys[i / 3]};
}

BOOL CDrawCutPoints::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, RGB(0, 0, 0));
    return TRUE;
}

void CDrawCutPoints::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(0, 0, 0));
    computePoints();
    // The index is used on the array below, so anything outside 0 to 8 falls back to the first
    // point.
    if (selected < 0 || selected > 8) selected = 0;
    CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
    CPen thin, thick;
    thin.CreatePen(PS_SOLID, 1, kMagenta);
    thick.CreatePen(PS_SOLID, 2, kMagenta);
    CPen* oldPen = dc.SelectObject(&thin);
    dc.Rectangle(points[0].x, points[0].y, points[8].x, points[8].y);
    dc.SelectObject(&thick);
    const int m = margin;
    // The thick rectangle lies one margin inside the thin one, whose corners are points 0 and 8.
    dc.Rectangle(points[0].x + m, points[0].y + m, points[8].x - m, points[8].y - m);
    const bool enabled = IsWindowEnabled() != FALSE;
    CPen mark;
    mark.CreatePen(PS_SOLID, 0, enabled ? markColour : kGrey);
    dc.SelectObject(&mark);
    const int d = crossHalf;
    for (const POINT& p : points) {
        dc.MoveTo(p.x - d, p.y - d);
        dc.LineTo(p.x + d, p.y + d);
        dc.MoveTo(p.x - d, p.y + d);
        dc.LineTo(p.x + d, p.y - d);
    }
    if (enabled) {
        // The chosen point in bold: each diagonal again, a pixel down and a pixel right.
        const POINT p = points[selected];
        const POINT shifts[3] = {{0, 0}, {0, 1}, {1, 0}};
        for (const POINT& s : shifts) {
            dc.MoveTo(p.x - d + s.x, p.y - d + s.y);
            dc.LineTo(p.x + d + s.x, p.y + d + s.y);
            dc.MoveTo(p.x - d + s.x, p.y + d + s.y);
            dc.LineTo(p.x + d + s.x, p.y - d + s.y);
        }
    }
    dc.SelectObject(oldPen);
    if (oldBrush) ::SelectObject(dc.m_hDC, oldBrush->GetSafeHandle());
}

void CDrawCutPoints::OnLButtonDown(UINT, CPoint point)
{
    if (!IsWindowEnabled()) return;
    computePoints();
    for (int i = 0; i < 9; ++i) {
        const POINT& p = points[i];
        // The target is the square around a drawn cross, edges included. If squares overlap in a
        // small control the lower index wins, and a press outside them all keeps the selection.
        if (point.x >= p.x - crossHalf && point.x <= p.x + crossHalf && point.y >= p.y - crossHalf &&
            point.y <= p.y + crossHalf) {
            setSelected(i);
            return;
        }
    }
}

// The base class is not called, so the button's own click handling does not run.
void CDrawCutPoints::OnLButtonUp(UINT, CPoint) {}

void CDrawCutPoints::OnLButtonDblClk(UINT, CPoint) {}

// ---------------------------------------------------------------------------------------------------------
// CIconView

BEGIN_MESSAGE_MAP(CIconView, CButton)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONDBLCLK()
END_MESSAGE_MAP()

UINT CIconView::iconOf(int forState)
{
    static const UINT icons[9] = {131, 132, 134, 136, 138, 139, 140, 141, 142};
    if (forState == -1) return 0;
    // State -1 means no icon and was answered above with 0; other values outside the table get the
    // first icon.
    return forState >= 0 && forState <= 8 ? icons[forState] : icons[0];
}

void CIconView::showIcon()
{
    const UINT id = iconOf(state);
    if (id == 0) return;
    icon = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id));
    if (m_hWnd && ::IsWindow(m_hWnd)) SetIcon(icon);
}

void CIconView::setState(int newState)
{
    state = newState;
    // Without a window only the state is kept; PreSubclassWindow loads the matching icon once
    // there is one.
    if (m_hWnd && ::IsWindow(m_hWnd) && state != -1) showIcon();
}

// The button is drawn by its owner: a raised face with the state's icon in the middle (the face alone for
// state -1, which has none).
void CIconView::DrawItem(LPDRAWITEMSTRUCT item)
{
    RECT face = item->rcItem;
    const UINT pushed = (item->itemState & ODS_SELECTED) ? DFCS_PUSHED : 0u;
    ::DrawFrameControl(item->hDC, &face, DFC_BUTTON, DFCS_BUTTONPUSH | pushed);
    const UINT id = iconOf(state);
    if (id == 0) return;
    // The icon of the state it has now, also before its window was subclassed.
    HICON shown = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id));
    constexpr int kIconSize = 32;
    // Centres the icon: a face from 0 to 50 puts its left edge at 9.
    const int x = (face.left + face.right - kIconSize) / 2, y = (face.top + face.bottom - kIconSize) / 2;
    ::DrawIconEx(item->hDC, x, y, shown, kIconSize, kIconSize, 0, nullptr, DI_NORMAL);
}

void CIconView::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    showIcon();
}

void CIconView::step(int by)
{
    // Wraps at both ends: 8 goes on to 0 and 0 goes back to 8. From -1, a step forward gives 0 and
    // a step back gives 8.
    state = by > 0 ? (state >= 8 ? 0 : state + 1) : (state <= 0 ? 8 : state - 1);
    showIcon();
    CWnd* parent = GetParent();
    if (!parent) return;
    MSG message{};
    message.hwnd = m_hWnd;
    message.message = CutViewDialogs::kSymbolChanged;
    message.wParam = 0;
    message.lParam = state;
    // A direct call, not a posted message: the parent handles it before step returns and finds the
    // new state in lParam. It must recognise kSymbolChanged in its PreTranslateMessage.
    parent->PreTranslateMessage(&message);
}

void CIconView::OnLButtonDown(UINT, CPoint) { step(1); }

void CIconView::OnLButtonDblClk(UINT, CPoint) { step(1); }

void CIconView::OnRButtonDown(UINT, CPoint) { step(-1); }

void CIconView::OnRButtonDblClk(UINT, CPoint) { step(-1); }
