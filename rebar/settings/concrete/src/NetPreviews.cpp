/*
 * Paints the small preview pictures of the mesh drawing settings. NetSlide takes the background
 * and line colours once, at construction, and fills the background on erase; the derived classes
 * then draw over it in OnPaint, scaled to their client rectangle. What is drawn depends on the
 * kind given to the constructor and, for NetDrawSld, on the mode set later. Pens and fonts
 * selected into the paint context are replaced by the former ones before the handler ends.
 */
#include "NetPreviews.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "DbTextFormat.h"
#include "LayerColours.h"
#include "ui/gdi.h"

namespace {
// Key words of the layer standard.
constexpr uint16_t kMesh = 3, kNumber = 7, kMarkFrame = 8, kDescription = 11;
constexpr int32_t kSampleText = 6631;
// The degree the escapement is counted in: slightly more than pi / 180, as stored drawings expect.
constexpr double kDegree = 0.017444444444444446;

void line(CDC& dc, int x1, int y1, int x2, int y2)
{
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
}
// The closed frame two pixels inside the client rectangle.
void frame(CDC& dc, const CRect& r)
{
    dc.MoveTo(r.left + 2, r.top + 2);
    dc.LineTo(r.left + 2, r.bottom - 2);
    dc.LineTo(r.right - 2, r.bottom - 2);
    dc.LineTo(r.right - 2, r.top + 2);
    dc.LineTo(r.left + 2, r.top + 2);
}
}  // namespace

// ---------------------------------------------------------------- NetSlide

BEGIN_MESSAGE_MAP(NetSlide, CStatic)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

NetSlide::NetSlide(int32_t lineWidth) : m_background(DrawingBackground()), m_lineColour(KeyWordColour(kMesh))
{
    // Width 0 gives a pen one pixel wide.
    m_linePen.CreatePen(PS_SOLID, lineWidth, m_lineColour);
}

NetSlide::~NetSlide() = default;

BOOL NetSlide::OnEraseBkgnd(CDC* dc)
{
    if (!dc) return FALSE;
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, m_background);
    // TRUE tells Windows that the background is done, so the default erase does not paint over it.
    return TRUE;
}

// ---------------------------------------------------------------- NetDrawSld

BEGIN_MESSAGE_MAP(NetDrawSld, NetSlide)
    ON_WM_PAINT()
END_MESSAGE_MAP()

NetDrawSld::NetDrawSld(int32_t kind) : NetSlide(0), m_kind(kind)
{
    // The width stays 0 because Windows draws a PS_DOT pen wider than one pixel as solid.
    m_extentPen.CreatePen(PS_DOT, 0, m_lineColour);
}

NetDrawSld::~NetDrawSld() = default;

void NetDrawSld::setMode(int32_t mode)
{
    m_mode = mode;
    // The mode may be set before the control has a window. The erase is requested because OnPaint
    // adds lines without clearing those of the former mode.
    if (GetSafeHwnd()) Invalidate(TRUE);
}

void NetDrawSld::OnPaint()
{
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    // The division comes first and drops the remainder: a width of 103 gives 75, not 77. The
    // quarter left free at the right and bottom takes the extent lines or the binder profile.
    const int w3 = r.right / 4 * 3, h3 = r.bottom / 4 * 3;
    const int l = r.left + 3, t = r.top + 3;
    CPen* old = dc.SelectObject(&m_linePen);
    auto outline = [&] {
        dc.MoveTo(l, t);
        dc.LineTo(l, h3);
        dc.LineTo(w3, h3);
        dc.LineTo(w3, t);
        dc.LineTo(l, t);
        line(dc, l, h3, w3, t);
    };
    // Leaves the dotted pen selected, so it has to be drawn after outline().
    auto extents = [&] {
        dc.SelectObject(&m_extentPen);
        line(dc, l, r.bottom - 5, w3, r.bottom - 5);
        line(dc, r.right - 5, t, r.right - 5, h3);
    };
    auto binderOutline = [&] {
        const int a = r.bottom / 4;
        // Two boxes a quarter of the height each, with a quarter between them: a height of 80 puts
        // their tops at 3 and 43 and their bottoms at 23 and 63.
        for (const int top : {t, t + 2 * a}) {
            dc.MoveTo(l, top);
            dc.LineTo(l, top + a);
            dc.LineTo(w3, top + a);
            dc.LineTo(w3, top);
            dc.LineTo(l, top);
            line(dc, l, top + a, w3, top);
        }
    };
    auto binderProfile = [&] {
        // An open trapezoid, wide at the top. A width of 105 gives c = 5 and s = 15, so the line
        // runs through x = 102, 100, 85 and 80.
        const int c = r.right / 21, s = r.right / 7, y = r.bottom / 4 + t;
        dc.MoveTo(r.right - 3, t);
        dc.LineTo(r.right - c, y);
        dc.LineTo(r.right - c - s, y);
        dc.LineTo(r.right - c - s - c, t);
    };
    // For meshes mode 0 draws outline and extents, 1 the outline, 2 the extents. For binder meshes
    // 0 and 1 draw boxes and profile, 2 the boxes, 3 the profile. Other modes leave the bare
    // background.
    if (m_kind == 0) {
        if (m_mode == 0 || m_mode == 1) outline();
        if (m_mode == 0 || m_mode == 2) extents();
    } else if (m_kind == 1) {
        if (m_mode >= 0 && m_mode <= 2) binderOutline();
        if (m_mode == 0 || m_mode == 1 || m_mode == 3) binderProfile();
    }
    dc.SelectObject(old);
}

// ---------------------------------------------------------------- NetInCutSld

BEGIN_MESSAGE_MAP(NetInCutSld, NetSlide)
    ON_WM_PAINT()
END_MESSAGE_MAP()

NetInCutSld::NetInCutSld(int32_t lineWidth, int32_t kind) : NetSlide(lineWidth), m_kind(kind) {}

NetInCutSld::~NetInCutSld() = default;

void NetInCutSld::OnPaint()
{
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    constexpr int m = 4;
    // A quarter of the width between the margins. With a width of 108, q is 25 and the binder
    // profile has its corners at x = 4, 29, 79 and 104.
    const int q = (r.right - r.left - 2 * m) / 4;
    CPen* old = dc.SelectObject(&m_linePen);
    if (m_kind == 0) {
        line(dc, r.left + m, r.bottom - m, r.right - m, r.bottom - m);
    } else if (m_kind == 1) {
        dc.MoveTo(r.left + m, r.top + m);
        dc.LineTo(r.left + q + m, r.bottom - m);
        dc.LineTo(r.right - m - q, r.bottom - m);
        dc.LineTo(r.right - m, r.top + m);
    }
    dc.SelectObject(old);
}

// ---------------------------------------------------------------- NetInViewSld

BEGIN_MESSAGE_MAP(NetInViewSld, NetSlide)
    ON_WM_PAINT()
END_MESSAGE_MAP()

NetInViewSld::NetInViewSld(int32_t kind)
    : NetSlide(0), m_kind(kind), m_numberColour(0), m_descriptionColour(0)
{
    m_framePen.CreatePen(PS_SOLID, 1, KeyWordColour(kMarkFrame));
    m_numberColour = KeyWordColour(kNumber);
    m_descriptionColour = KeyWordColour(kDescription);
    m_font.lfHeight = 17;
    m_font.lfWeight = 400;
    m_font.lfQuality = 2;
    m_font.lfPitchAndFamily = 0x31;
    const char16_t face[] = u"Arial";
    std::copy(std::begin(face), std::end(face), m_font.lfFaceName);
}

NetInViewSld::~NetInViewSld() = default;

void NetInViewSld::OnPaint()
{
    CPaintDC dc(this);
    const CString sample(LoadDbText(kSampleText).c_str());
    CRect r;
    GetClientRect(&r);
    CPen* oldPen = dc.SelectObject(&m_linePen);
    frame(dc, r);
    const int q = (r.bottom - r.top) / 4;
    // Replaces the height set in the constructor, so the text grows with the control.
    m_font.lfHeight = q;
    const int cx = r.right / 2, cy = r.bottom / 2;
    CFont first;
    first.CreateFontIndirect(&m_font);
    CFont* oldFont = dc.SelectObject(&first);
    dc.SetTextColor(m_numberColour);
    dc.SetBkMode(TRANSPARENT);
    ::SetTextAlign(dc.GetSafeHdc(), TA_BOTTOM | TA_CENTER);

    if (m_kind == 0) {
        line(dc, r.left + 2, r.bottom - 2, r.right - 2, r.top + 2);
        const double theta = std::atan2(static_cast<double>(r.bottom), static_cast<double>(r.right));
        const CSize extent = dc.GetTextExtent(sample);
        // Half the length of the whole mark, used to centre it: a frame of side q, a gap of q / 2,
        // then the text. With q = 20 and a text 60 wide, f is 45. The text is measured while the
        // unturned font is selected.
        const double f = (extent.cx + 1.5 * q) / 2;
        const double cosT = std::cos(theta), sinT = std::sin(theta);
        // The mark drawn along the diagonal: mirrored across, turned about the centre, then shifted.
        auto place = [&](double u, double v) {
            // Growing u moves up and right along the text direction, growing v moves up and left
            // at a right angle to it.
            return CPoint(static_cast<int>(2.0 * cx - f + (u - cx) * cosT - (v + cy) * sinT),
                          static_cast<int>(2.0 * cy - q - (u - cx) * sinT - (v + cy) * cosT));
        };
        // Windows counts the escapement in tenths of a degree, counterclockwise: a square control
        // gives 450.
        m_font.lfEscapement = static_cast<LONG>(theta / kDegree * 10);
        CFont turned;
        turned.CreateFontIndirect(&m_font);
        dc.SelectObject(&turned);
        // The number is centred on the lower edge of the frame, at u = q / 2, while the
        // description starts half a q beyond the frame.
        const CPoint number = place(q / 2.0, 0);
        dc.TextOut(number.x, number.y, CString(u"1"));
        dc.SetTextColor(m_descriptionColour);
        ::SetTextAlign(dc.GetSafeHdc(), TA_BOTTOM | TA_LEFT);
        const CPoint description = place(q + q / 2.0, 0);
        dc.TextOut(description.x, description.y, sample);
        dc.SelectObject(&m_framePen);
        const CPoint corners[] = {place(0, 0), place(q, 0), place(q, q), place(0, q), place(0, 0)};
        dc.MoveTo(corners[0]);
        for (int i = 1; i < 5; ++i) dc.LineTo(corners[i]);
        // The turned font is destroyed at the end of this block and must not be selected in the
        // context by then.
        dc.SelectObject(&first);
    } else if (m_kind == 1) {
        const int a = static_cast<int>(q / 1.5);
        // The diagonal stops at the circle: drawn up to where it enters it and on from where it leaves.
        const double x0 = r.left + 2, y0 = r.bottom - 2, dx = (r.right - 2) - x0, dy = (r.top + 2) - y0;
        const double fx = x0 - cx, fy = y0 - cy;
        // Points on the diagonal are start + t * (dx, dy), with t from 0 to 1, and the roots of
        // this quadratic are where it crosses the circle. A client area of 104 by 104 gives a =
        // 17, t1 = 0.38 and t2 = 0.62, so the line is left out between these two.
        const double qa = dx * dx + dy * dy, qb = 2 * (fx * dx + fy * dy), qc = fx * fx + fy * fy - double(a) * a;
        const double disc = qb * qb - 4 * qa * qc;
        // Without a length or two distinct crossings the whole diagonal is drawn, which also keeps
        // the division and the square roots below valid.
        if (qa <= 0 || disc <= 0) {
            line(dc, r.left + 2, r.bottom - 2, r.right - 2, r.top + 2);
        } else {
            // Clamping keeps both pieces on the diagonal when the circle reaches past its ends; a
            // piece with no length is then skipped.
            const double t1 = std::clamp((-qb - std::sqrt(disc)) / (2 * qa), 0.0, 1.0);
            const double t2 = std::clamp((-qb + std::sqrt(disc)) / (2 * qa), 0.0, 1.0);
            if (t1 > 0) line(dc, r.left + 2, r.bottom - 2, int(x0 + t1 * dx), int(y0 + t1 * dy));
            if (t2 < 1) line(dc, int(x0 + t2 * dx), int(y0 + t2 * dy), r.right - 2, r.top + 2);
        }
        // The text is aligned by its bottom, so half its height below the centre places it in the
        // middle of the circle.
        dc.TextOut(cx, cy + q / 2, CString(u"1"));
        dc.MoveTo(cx - a, cy);
        dc.LineTo(cx - a - r.right / 5, cy);
        dc.LineTo(cx - a - r.right / 8, cy - a);
        // The right-hand figure is the left one turned half a turn about the centre.
        dc.MoveTo(cx + a, cy);
        dc.LineTo(cx + a + r.right / 5, cy);
        dc.LineTo(cx + a + r.right / 8, cy + a);
        dc.SelectObject(&m_framePen);
        // Equal start and end points make Arc draw the full circle.
        dc.Arc(cx - a, cy - a, cx + a, cy + a, cx + a, cy, cx + a, cy);
    }
    dc.SelectObject(oldFont);
    dc.SelectObject(oldPen);
}

// ---------------------------------------------------------------- NetRowInViewSld

BEGIN_MESSAGE_MAP(NetRowInViewSld, NetSlide)
    ON_WM_PAINT()
END_MESSAGE_MAP()

NetRowInViewSld::NetRowInViewSld(int32_t kind, int32_t count) : NetSlide(0), m_kind(kind), m_count(std::max(count, 1)) {}

NetRowInViewSld::~NetRowInViewSld() = default;

void NetRowInViewSld::OnPaint()
{
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    CPen* old = dc.SelectObject(&m_linePen);
    frame(dc, r);
    // Kind 0 shows the row as one mesh with a single diagonal; kind 1 draws a diagonal per mesh in
    // the loop below.
    if (m_kind == 0) line(dc, r.left + 2, r.bottom - 2, r.right - 2, r.top + 2);
    // The constructor raises m_count to at least 1, so the division is valid. A width of 204 with
    // 5 meshes gives g = 40 and gap = 8.
    const int g = (r.right - r.left - 4) / m_count, stub = (r.bottom - r.top) / 5, gap = g / 5;
    const int top = r.top + 2, bottom = r.bottom - 2;
    CPoint start(r.left + 2, bottom);
    auto stubs = [&](int x) {
        line(dc, x, top, x, top + stub);
        line(dc, x, bottom, x, bottom - stub);
    };
    for (int i = 1; i <= m_count; ++i) {
        const int x = i * g + 2;
        const bool joint = i < m_count;
        int x2 = x + gap;
        if (m_kind == 1) {
            if (joint) {
                line(dc, x, top, x, bottom);
                line(dc, x2, top, x2, bottom);
            } else {
                x2 = x;
            }
            // Neighbouring meshes overlap by gap: with the numbers above the first diagonal runs
            // from x = 2 to 50, and the second starts at 42. The last mesh has no joint and ends
            // at 202, on the frame.
            line(dc, start.x, start.y, x2, top);
            start = CPoint(x2 - gap, bottom);
        } else if (joint) {
            stubs(x);
            stubs(x2);
        }
    }
    dc.SelectObject(old);
}
