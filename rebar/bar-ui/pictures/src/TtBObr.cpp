// The shape picture control: settings, painting, click cycling, dragging and the drawing primitives.
#include "TtBObr.h"

#include <cmath>

#include "picture_kit.h"

// The flag bits are independent of each other. Without flag 1 the active text has the window
// colour, so marking a label blanks it out instead of turning it black. The system colour is read
// once here; a later change of it is not followed.
CTtBObr::CTtBObr(unsigned flags)
    : cycleOnClick(flags & 2), dragOnMove(flags & 8), notifyParent(flags & 4) {
    COLORREF window = GetSysColor(COLOR_WINDOW);
    activeTextColor = (flags & 1) ? RGB(0, 0, 0) : window;
    labelBackColor = window;
    backColor = window;
}

CTtBObr::~CTtBObr() = default;

// Neither this nor setShapeType repaints, and both leave the active variant as it was; a caller
// that wants the new picture shown has to invalidate the control.
void CTtBObr::setShapeGroup(int32_t group) { shapeGroup = group; }
void CTtBObr::setShapeType(int32_t type) { shapeType = type; }

void CTtBObr::setActiveDimension(int32_t index) {
    // Any index is accepted here; drawLabels marks nothing when it lies outside the shape's
    // variants.
    activeDimension = index;
    Invalidate(TRUE);
}

// Applies to the first pass over the labels; the active ones are drawn with activeTextColor on
// backColor.
void CTtBObr::setLabelColors(COLORREF text, COLORREF background) {
    labelTextColor = text;
    labelBackColor = background;
    Invalidate(TRUE);
}

void CTtBObr::hideActiveLabels() {
    // Text and background now share one colour, so the second pass paints plain boxes over the
    // active labels. This lasts until activeTextColor is assigned again.
    activeTextColor = backColor;
    Invalidate(TRUE);
}

BEGIN_MESSAGE_MAP(CTtBObr, CButton)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_PAINT()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_RBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

// The button never sees the mouse: no press, focus or click of its own.
void CTtBObr::OnLButtonDown(UINT, CPoint) { stepShapeType(+1); }
void CTtBObr::OnLButtonUp(UINT, CPoint) {}
// Windows sends a double click in place of the second press, so stepping here too makes each of
// several quick clicks count.
void CTtBObr::OnLButtonDblClk(UINT, CPoint) { stepShapeType(+1); }
void CTtBObr::OnRButtonDown(UINT, CPoint) { stepShapeType(-1); }
void CTtBObr::OnRButtonUp(UINT, CPoint) {}
void CTtBObr::OnRButtonDblClk(UINT, CPoint) { stepShapeType(-1); }

// With group 0, a step forward from 20 gives 21, which wraps to 1, and a step back from 1 gives 0,
// which wraps to 20.
void CTtBObr::stepShapeType(int step) {
    if (cycleOnClick) {
        shapeType += step;
        // Each wrap is an equality with the value just outside the group's range, so a type set from
        // outside the range steps on unwrapped.
        struct Range {
            int32_t first, last;
        };
        static const Range groups[] = {{1, 20}, {50, 67}, {100, 120}};
        // With any other group number the type still steps, but never wraps.
        if (shapeGroup >= 0 && shapeGroup < 3) {
            const Range& g = groups[shapeGroup];
            if (shapeType == g.last + 1)
                shapeType = g.first;
            else if (shapeType == g.first - 1)
                shapeType = g.last;
        }
        // The index counts the variants of one shape, so a new shape starts at its first.
        activeDimension = 0;
        Invalidate(TRUE);
    }
    CWnd* parent = GetParent();
    // Does not depend on cycleOnClick: with flag 4 alone a click reports the unchanged type. The
    // message is posted, so the parent handles it after this click has been dealt with.
    if (notifyParent && parent)
        parent->PostMessage(WM_SHAPE_TYPE_PICKED, 0, static_cast<LPARAM>(shapeType));
}

// While the button is up, each move notes where the cursor is within the drag window; while it is
// down, the window is placed so that this offset holds. With the window at (100, 100) and the
// cursor at (150, 130) the offset is (50, 30), and a drag to (170, 140) puts the window at (120,
// 110).
void CTtBObr::OnMouseMove(UINT keys, CPoint point) {
    if (dragOnMove) {
        CPoint screen = point;
        ClientToScreen(&screen);
        if (keys & MK_LBUTTON) {
            if (!captured) {
                // Capture keeps the moves coming when the cursor leaves the control, and is taken
                // once per drag.
                SetCapture();
                captured = true;
            }
            if (dragWindow)
                dragWindow->SetWindowPos(nullptr, screen.x - dragOffsetX, screen.y - dragOffsetY, 0, 0,
                                         SWP_NOSIZE | SWP_NOZORDER);
            // Repaints at once what the moved window has uncovered, instead of waiting until the
            // drag pauses.
            if (ownerWindow) ownerWindow->UpdateWindow();
        } else {
            if (dragWindow) {
                CRect r;
                dragWindow->GetWindowRect(&r);
                dragOffsetX = screen.x - r.left;
                dragOffsetY = screen.y - r.top;
            }
            // The button-up handler does nothing, so a drag ends here, at the first move that
            // arrives with the button released.
            if (captured) {
                ReleaseCapture();
                captured = false;
                if (ownerWindow) ownerWindow->SetFocus();
            }
        }
    }
    Default();
}

void CTtBObr::fillBackground(CDC* dc, const RECT& rect) {
    CBrush brush(backColor);
    dc->FillRect(&rect, &brush);
}

void CTtBObr::OnPaint() {
    // Made first and on every path, because it is what validates the update region; without it
    // Windows would keep sending paint messages.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    fillBackground(&dc, client);
    {
        CBrush frame(RGB(0, 0, 0));
        dc.FrameRect(&client, &frame);
    }
    // Set before the picture routine runs, since the routines take the control and a device
    // context and no sizes.
    cx = (client.right - client.left) / 2;
    cy = (client.bottom - client.top) / 2;
    xl = client.left + 10;
    xr = client.right - 10;
    yt = client.top + 10;
    yb = client.bottom - 10;
    CFont* font = GetFont();
    // Without a font the control shows its background and frame but no picture at all.
    if (!font) return;
    LOGFONTW lf{};
    font->GetLogFont(&lf);
    int h = lf.lfHeight;
    // A negative height is the character height without leading, so a third, rounded up, is added:
    // -12 gives 12 + 4 = 16 and -11 gives 11 + 4 = 15. A positive height gets 4 more, and 0 stands
    // for 15.
    if (h < 0)
        textHeight = static_cast<int32_t>(-h + std::ceil(-h / 3.0));
    else if (h > 0)
        textHeight = h + 4;
    else
        textHeight = 15;
    // A type without a picture leaves the empty frame.
    if (Picture picture = pictureOf(shapeType)) (this->*picture)(&dc);
}

// ---------------------------------------------------------------- primitives

void CTtBObr::drawCrossMark(CDC* dc, int x, int y) {
    pictures::line(dc, x - 5, y - 5, x + 5, y + 5);
    pictures::line(dc, x - 5, y + 5, x + 5, y - 5);
}

void CTtBObr::drawPointMark(CDC* dc, int x, int y) {
    pictures::line(dc, x, y - 5, x, y + 5);
    pictures::line(dc, x - 5, y, x + 5, y);
}

void CTtBObr::drawTick(CDC* dc, int x, int y) { pictures::line(dc, x - 5, y + 5, x + 5, y - 5); }
void CTtBObr::drawSteepTick(CDC* dc, int x, int y) { pictures::line(dc, x - 2, y + 5, x + 2, y - 5); }
void CTtBObr::drawFlatTick(CDC* dc, int x, int y) { pictures::line(dc, x - 5, y, x + 5, y); }

namespace {
// Only -1 is replaced. 0 gives no extension on that side, and other negative values would run to
// the opposite side.
int extension(int v) { return v == -1 ? 10 : v; }
}  // namespace

// The first pair of lengths belongs to x1, the second to x2. With y 50, up1 -1 and down1 0, the
// line at x1 runs from 40 to 50.
void CTtBObr::drawDimensionH(CDC* dc, int x1, int x2, int y, int up1, int down1, int up2, int down2) {
    pictures::line(dc, x1, y, x2, y);
    pictures::line(dc, x1, y - extension(up1), x1, y + extension(down1));
    pictures::line(dc, x2, y - extension(up2), x2, y + extension(down2));
    drawTick(dc, x1, y);
    drawTick(dc, x2, y);
}

void CTtBObr::drawDimensionV(CDC* dc, int x, int y1, int y2, int left1, int right1, int left2, int right2) {
    pictures::line(dc, x, y1, x, y2);
    pictures::line(dc, x - extension(left1), y1, x + extension(right1), y1);
    pictures::line(dc, x - extension(left2), y2, x + extension(right2), y2);
    drawTick(dc, x, y1);
    drawTick(dc, x, y2);
}

void CTtBObr::drawDimensionHOpen(CDC* dc, int x1, int x2, int y) {
    pictures::line(dc, x1, y, x2, y);
    pictures::line(dc, x2, y - 10, x2, y + 10);
    // The open end still gets its tick; just the extension line is left out.
    drawTick(dc, x1, y);
    drawTick(dc, x2, y);
}

void CTtBObr::drawDimensionVOpen(CDC* dc, int x, int y1, int y2) {
    pictures::line(dc, x, y1, x, y2);
    pictures::line(dc, x - 10, y2, x + 10, y2);
    drawTick(dc, x, y1);
    drawTick(dc, x, y2);
}

OdGeVector2d SafeUnitVector2d(OdGeVector2d& v) {
    if (!v.isZeroLength()) v.normalize();
    return v;
}

double PointDistance(const OdGePoint2d& p, const OdGePoint2d& q) {
    double dx = p.x - q.x, dy = p.y - q.y;
    return std::sqrt(dx * dx + dy * dy);
}

// ---------------------------------------------------------------- what the pictures share

namespace pictures {

void polyline(CDC* dc, std::initializer_list<POINT> points) {
    auto it = points.begin();
    // An empty list draws nothing, and a single point only moves the pen position.
    if (it == points.end()) return;
    dc->MoveTo(*it);
    for (++it; it != points.end(); ++it) dc->LineTo(*it);
}

LabelPass::LabelPass(CTtBObr& control, CDC* dc) : m_control(control), m_dc(dc) {
    m_font = control.GetFont();
    // Without a font the pass holds nothing, and drawLabels stops before writing any text.
    // Otherwise the previous font is kept for the destructor to put back.
    if (!m_font) return;
    dc->SetBkColor(control.labelBackColor);
    dc->SetTextColor(control.labelTextColor);
    m_old = dc->SelectObject(m_font);
}

LabelPass::~LabelPass() {
    // The control's font must not stay selected once the labels are done. The text colours are not
    // put back.
    if (m_font) m_dc->SelectObject(m_old);
}

void LabelPass::text(const char16_t* text, int x, int y) {
    m_dc->TextOut(x, y, text, static_cast<int>(std::char_traits<char16_t>::length(text)));
}

// Changes colours only; text written from here on covers what the first pass wrote at the same
// place.
void LabelPass::active() {
    m_dc->SetBkColor(m_control.backColor);
    m_dc->SetTextColor(m_control.activeTextColor);
}

// Writes every label in the normal colours first, then those of the active variant once more on
// top. Each variant is a list of names separated by single spaces.
void drawLabels(CTtBObr& control, CDC* dc, const std::vector<Label>& labels, std::initializer_list<const char16_t*> variants) {
    LabelPass pass(control, dc);
    if (!pass) return;
    for (const Label& l : labels) pass.text(l.text, l.x, l.y);
    int index = control.activeDimension;
    // An index outside the list leaves all labels in the normal colours.
    if (index < 0 || index >= static_cast<int>(variants.size())) return;
    pass.active();
    std::u16string_view names(variants.begin()[index]);
    while (!names.empty()) {
        // For "a b" the first round takes "a" and leaves "b"; the second finds no space, takes the
        // rest and ends the loop.
        size_t end = names.find(u' ');
        std::u16string_view name = names.substr(0, end);
        // The search does not stop at the first match, so labels that share a text or a name are
        // all marked.
        for (const Label& l : labels)
            if (name == l.text || (l.name && name == l.name)) pass.text(l.text, l.x, l.y);
        names = end == std::u16string_view::npos ? std::u16string_view() : names.substr(end + 1);
    }
}

}  // namespace pictures
