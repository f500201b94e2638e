/*
 * Draws the current item's outline for the current view number, scaled to fit the pane. OnDraw
 * fetches the shape record and its corners, has fitExtents compute the drawing-to-pixel transform,
 * and then lets drawShape walk the segments with one pen per line kind. Nothing is drawn if the
 * document, item, record or a finite scale is lacking. The transform, its copy and its inverse are
 * kept as members and change together after a successful fit.
 */
#include "YlSPreview.h"

#include <cmath>

#include "YlSDocument.h"
#include "YlSShape.h"

IMPLEMENT_DYNCREATE(YlSPreview, CView)
BEGIN_MESSAGE_MAP(YlSPreview, CView)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

// Adding a half before truncating rounds non-negative coordinates to the nearest pixel: 10.4 gives
// 10, 10.5 gives 11.
POINT pixel(const OdGeMatrix2d& transform, const OdGePoint2d& p) {
    const OdGePoint2d q = transform * p;
    return POINT{static_cast<LONG>(std::trunc(q.x + 0.5)), static_cast<LONG>(std::trunc(q.y + 0.5))};
}

}  // namespace

int YlSPreview::OnCreate(LPCREATESTRUCT cs) {
    m_node = tzMFC::nodeOf(cs);
    return CView::OnCreate(cs);
}

void YlSPreview::OnDestroy() {
    if (m_node) m_node->setPaneObject(nullptr);
    Default();
}

YlSDocument* YlSPreview::document() const { return dynamic_cast<YlSDocument*>(tzMFC::ownerDataOf(m_node)); }

void YlSPreview::OnUpdate(CView* sender, LPARAM, CObject*) {
    if (sender != this && document()) Invalidate(TRUE);
}

BOOL YlSPreview::OnEraseBkgnd(CDC* dc) {
    if (YlSDocument* doc = document()) {
        CRect client;
        GetClientRect(&client);
        dc->FillSolidRect(&client, doc->backgroundColour);
    }
    return TRUE;
}

// Uses the smaller of the two scales and centres the outline within an 8 pixel margin. For a 216
// by 116 client and corners (0,0) and (100,100), the scales are 1 by height and 2 by width, so s
// is 1, tx 58 and ty 108; (0,0) lands at (58,108) and (100,100) at (158,8). The negative y axis
// turns the drawing's upward y into the screen's downward y. The transform is left untouched on
// failure.
bool YlSPreview::fitExtents(const OdGePoint2d& low, const OdGePoint2d& high, const CRect& client,
                            OdGeMatrix2d& transform) {
    CRect inner = client;
    inner.DeflateRect(8, 8);
    if (inner.left >= inner.right || inner.top >= inner.bottom) return false;
    const double dx = high.x - low.x, dy = high.y - low.y;
    // A flat outline puts no limit on this direction, so the other one decides the scale.
    const double byHeight = dy != 0.0 ? std::fabs((client.Height() - 16) / dy) : HUGE_VAL;
    const double byWidth = dx != 0.0 ? std::fabs((client.Width() - 16) / dx) : HUGE_VAL;
    // An outline that is a point (or missing, corners at the origin) would scale to infinity.
    const double s = std::fmin(byHeight, byWidth);
    if (!std::isfinite(s)) return false;
    const double tx = (client.left + client.right) / 2.0 - s * (low.x + high.x) / 2.0;
    const double ty = (client.top + client.bottom) / 2.0 + s * (low.y + high.y) / 2.0;
    transform.setCoordSystem(OdGePoint2d(tx, ty), OdGeVector2d(s, 0.0), OdGeVector2d(0.0, -s));
    return true;
}

void YlSPreview::drawShape(CDC& dc, const YlSShapeRecord& record, const OdGeMatrix2d& transform, CPen* const pens[4]) {
    for (size_t i = 0; i < record.segments.size(); ++i) {
        // A segment without a kind, or with one outside 0 to 3, is drawn with whichever pen is
        // already selected.
        const int32_t kind = i < record.kinds.size() ? record.kinds[i] : -1;
        if (kind >= 0 && kind < 4 && pens[kind]) dc.SelectObject(pens[kind]);
        const YlSCurve& curve = record.segments[i];
        if (curve.isLine()) {
            dc.MoveTo(pixel(transform, curve.start));
            dc.LineTo(pixel(transform, curve.end));
            continue;
        }
        OdGePoint2d first = curve.start, second = curve.end;
        // GDI draws arcs counterclockwise by default, so a clockwise curve has its ends swapped to
        // cover the same stretch.
        if (!curve.isCounterClockwise()) std::swap(first, second);
        const OdGePoint2d centre = transform * curve.centre();
        const OdGePoint2d end = transform * second;
        const double r = centre.distanceTo(end);
        // Written as a negation so that a NaN radius is skipped too, along with radii of a pixel
        // or less.
        if (!(r > 1.0)) continue;
        const CRect square(static_cast<int>(std::trunc(centre.x - r + 0.5)), static_cast<int>(std::trunc(centre.y - r + 0.5)),
                           static_cast<int>(std::trunc(centre.x + r + 0.5)), static_cast<int>(std::trunc(centre.y + r + 0.5)));
        const POINT a = pixel(transform, first), b = pixel(transform, second);
        if (a.x == b.x && a.y == b.y) {
            // Ellipse fills its inside with the selected brush; the null brush leaves what was
            // drawn there before.
            CGdiObject* brush = dc.SelectStockObject(NULL_BRUSH);
            dc.Ellipse(&square);
            if (brush) dc.SelectObject(static_cast<CBrush*>(brush));
        } else {
            dc.Arc(&square, a, b);
        }
    }
}

void YlSPreview::OnDraw(CDC* dc) {
    YlSDocument* doc = document();
    if (!doc) return;
    YlSHandleItem* item = doc->getCurrentItem();
    if (!item) return;
    const YlSShapeRecord* record = getShape(item, doc->getCurrentViewNumber());
    if (!record) return;
    OdGePoint2d low, high;
    getCorners(*record, low, high);
    CRect client;
    GetClientRect(&client);
    if (!fitExtents(low, high, client, m_transform)) return;
    m_transformCopy = m_transform;
    m_inverse = m_transform.inverse();

    // The styles stand for view edges, section outline, hidden edges and axes, in that order.
    struct {
        CPen& pen;
        int style;
    } made[] = {{m_visiblePen, 0}, {m_hiddenPen, 2}, {m_outlinePen, 1}, {m_axisPen, 3}};
    // Pens are created on the first draw and reused for as long as their handles exist.
    for (auto& m : made)
        if (!m.pen.GetSafeHandle())
            m.pen.CreatePen(PS_SOLID, doc->stylePenWidth[m.style], static_cast<COLORREF>(doc->styleRgb[m.style]));
    // The position here is the segment kind that drawShape looks up, and it differs from the style
    // numbering above: kind 1 takes style 2, kind 2 takes style 1.
    CPen* pens[4] = {&m_visiblePen, &m_hiddenPen, &m_outlinePen, &m_axisPen};
    CPen* before = CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(dc->GetSafeHdc(), 1 /* pen */)));
    drawShape(*dc, *record, m_transform, pens);
    // The pens are members that outlive this device context, so none may stay selected in it.
    if (before) dc->SelectObject(before);
}
