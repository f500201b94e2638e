#include "Slide.h"

#include <cmath>

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;

// A step from p by a length at an angle (degrees, counter-clockwise on the screen), truncated.
POINT polar(POINT p, int length, double degrees)
{
    return POINT{p.x + static_cast<LONG>(length * std::cos(degrees * kDegree)),
                 p.y - static_cast<LONG>(length * std::sin(degrees * kDegree))};
}

}  // namespace

BEGIN_MESSAGE_MAP(Slide, CStatic)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

Slide::Slide(int32_t penWidth) : m_penWidth(penWidth)
{
    m_barBrush.CreateSolidBrush(RGB(255, 0, 255));
    m_barBrush.GetLogBrush(&m_barLogBrush);
    m_barPen.CreatePen(static_cast<int>(PS_GEOMETRIC | PS_ENDCAP_FLAT), penWidth, &m_barLogBrush);
    m_mandrelPen.CreatePen(PS_DOT, 0, RGB(0, 0, 0));
}

Slide::~Slide() = default;

BOOL Slide::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    CBrush face(GetSysColor(COLOR_BTNFACE));
    dc->FillRect(&client, &face);
    return static_cast<BOOL>(Default());
}

void Slide::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const int W = client.Width(), H = client.Height();
    const int t = W / 3, r0 = t / 4, k = m_penWidth / 2 + 1, R = r0 + k;
    const POINT centres[3] = {{t / 2, H / 2}, {W / 2, H / 2}, {t / 2 + 2 * t, H / 2}};

    CPen* oldPen = dc.SelectObject(&m_mandrelPen);
    dc.SetArcDirection(AD_COUNTERCLOCKWISE);
    for (int station = 0; station < 3; ++station) {
        const POINT c = centres[station];
        dc.SelectObject(&m_mandrelPen);
        dc.Arc(c.x - r0, c.y - r0, c.x + r0, c.y + r0, c.x + r0, c.y, c.x + r0, c.y);

        dc.SelectObject(&m_barPen);
        const int left = c.x - R, top = c.y - R, right = c.x + R, bottom = c.y + R;
        const int mid = left + (right - left) / 2;
        if (station == 0) {
            // Hook of 135 degrees: in from the right along the top, round the left, a tail down to the right.
            dc.MoveTo(mid, top);
            dc.LineTo(right + t / 4, top);
            dc.Arc(left, top, right, bottom, mid, top, left, bottom);
            const POINT p1 = polar(c, R, 222), p2 = polar(p1, t / 4, 315);
            dc.MoveTo(p1);
            dc.LineTo(p2);
        } else if (station == 1) {
            // Bend of 45 degrees.
            dc.MoveTo(left, top);
            dc.LineTo(mid, top);
            dc.Arc(left, top, right, bottom, right, top, mid, top);
            const POINT p1 = polar(c, R, 48), p2 = polar(p1, t / 2, 315);
            dc.MoveTo(p1);
            dc.LineTo(p2);
        } else {
            // Hook of 180 degrees: both legs to the left, the right half of the circle between them.
            dc.MoveTo(mid, bottom - 1);
            dc.LineTo(left - t / 4, bottom - 1);
            dc.Arc(left, top, right, bottom, mid, bottom - 1, mid, top);
            dc.MoveTo(mid, top);
            dc.LineTo(left - t / 4, top);
        }
    }
    dc.SelectObject(oldPen);
}
