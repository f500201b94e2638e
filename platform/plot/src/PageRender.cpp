// Layout mapping and the drawing of a picture onto a page through the drawing calls.
#include "OvPlPageRender.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "OvPlPlotConfigManager.h"
#include "print/winspool.h"
#include "ui/hooks.h"

OvPlPageDevice OvPlPageDevice::of(HDC dc, int landscapeTurn) {
  OvPlPageDevice d;
  d.physicalWidth = GetDeviceCaps(dc, PHYSICALWIDTH);
  d.physicalHeight = GetDeviceCaps(dc, PHYSICALHEIGHT);
  d.offsetX = GetDeviceCaps(dc, PHYSICALOFFSETX);
  d.offsetY = GetDeviceCaps(dc, PHYSICALOFFSETY);
  d.printableWidth = GetDeviceCaps(dc, HORZRES);
  d.printableHeight = GetDeviceCaps(dc, VERTRES);
  d.dpiX = GetDeviceCaps(dc, LOGPIXELSX);
  d.dpiY = GetDeviceCaps(dc, LOGPIXELSY);
  d.landscapeTurn = landscapeTurn;
  return d;
}

double OvPlPageMapping::deviceX(double x) const {
  return minCornerX + (x - (centreX - fieldWidth / 2)) / fieldWidth * (maxCornerX - minCornerX);
}
double OvPlPageMapping::deviceY(double y) const {
  return minCornerY + (y - (centreY - fieldHeight / 2)) / fieldHeight * (maxCornerY - minCornerY);
}
double OvPlPageMapping::pixelsPerUnit() const { return std::fabs(maxCornerX - minCornerX) / fieldWidth; }

bool ovplMapLayout(const OdDbPlotSettings& ps, const OvPlPageDevice& d, const OvPlPlotArea& a, bool preview,
                   int lineweight, OvPlPageMapping& out) {
  if (d.dpiX <= 0 || d.dpiY <= 0 || d.physicalWidth <= 0 || d.physicalHeight <= 0) return false;
  const double lw = lineweight > 0 ? lineweight / 100.0 : 0.5;
  const double dx = d.dpiX / 25.4, dy = d.dpiY / 25.4;
  bool fit = ps.useStandardScale() && ps.stdScaleType() == OdDbPlotSettings::kScaleToFit;
  bool centred = ps.plotCentered();
  const bool mm = ps.plotPaperUnits() != OdDbPlotSettings::kInches;
  double ox = 0, oy = 0, L = 0, B = 0, R = 0, T = 0;
  ps.getPlotOrigin(ox, oy);
  ps.getPlotPaperMargins(L, B, R, T);

  // The margins turn with the paper; printing turns a quarter the other way on a printer whose
  // landscape is 270 degrees.
  int r = ps.plotRotation();
  if (!preview && (r == 1 || r == 3) && d.landscapeTurn == 270) r = 4 - r;
  double nL = L, nR = R, nT = T, nB = B;
  switch (r) {
    case 1: nL = T, nR = B, nT = R, nB = L, std::swap(ox, oy); break;
    case 2:
      if (preview) nL = R, nR = L, nT = B, nB = T;
      else nL = R, nR = L, nT = T, nB = B;
      break;
    case 3:
      if (preview) nL = B, nR = T, nT = L, nB = R;
      else nL = B, nR = T, nT = R, nB = L;
      std::swap(ox, oy);
      break;
    default: break;
  }
  L = nL, R = nR, T = nT, B = nB;

  double s = 1.0;
  if (ps.useStandardScale()) {
    ps.getStdScale(s);
  } else {
    double num = 0, den = 0;
    ps.getCustomPrintScale(num, den);
    s = den > 0 ? num / den : 0.0;
  }
  if (fit && !(s > 0)) s = 1.0;  // fit replaces it; the allowance still needs one
  if (!(s > 0) || !std::isfinite(s)) return false;

  // The margins are at least the strips the device cannot print, on all four sides: a field fitted to the
  // paper alone loses what lies in the far strips.
  L = std::max(L, d.offsetX / dx);
  T = std::max(T, d.offsetY / dy);
  if (d.printableWidth > 0) R = std::max(R, (d.physicalWidth - d.offsetX - d.printableWidth) / dx);
  if (d.printableHeight > 0) B = std::max(B, (d.physicalHeight - d.offsetY - d.printableHeight) / dy);
  const double W = d.physicalWidth / dx - L - R, H = d.physicalHeight / dy - T - B;
  const double bx = L - d.offsetX / dx, by = T - d.offsetY / dy;
  if (!(W > 0) || !(H > 0)) return false;

  double cx = a.viewCentreX, cy = a.viewCentreY, w = a.viewWidth, h = a.viewHeight;
  // The allowance is paper: the lineweight around the field. At a fixed scale it is that many drawing
  // units; fitted, the scale is chosen so that field and allowance fill the printable area together, so
  // strokes at the field's edge stay on the page whatever the drawing's size.
  auto window = [&](double x0, double y0, double x1, double y1) {
    if (fit) {
      const double fw = (x1 - x0) * (mm ? 1.0 : 25.4), fh = (y1 - y0) * (mm ? 1.0 : 25.4);
      const double sx = fw > 0 ? (W - 2 * lw) / fw : 0, sy = fh > 0 ? (H - 2 * lw) / fh : 0;
      const double fitted = fw > 0 && fh > 0 ? std::min(sx, sy) : std::max(sx, sy);
      if (fitted > 0 && std::isfinite(fitted)) s = fitted;
    }
    const double allowance = lw / s / (mm ? 1.0 : 25.4);
    x0 -= allowance, y0 -= allowance, x1 += allowance, y1 += allowance;
    w = x1 - x0, h = y1 - y0, cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  };
  switch (ps.plotType()) {
    case OdDbPlotSettings::kExtents:
      if (a.hasExtents) window(a.minX, a.minY, a.maxX, a.maxY);
      break;
    case OdDbPlotSettings::kWindow: {
      double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      ps.getPlotWindowArea(x0, y0, x1, y1);
      window(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
      break;
    }
    case OdDbPlotSettings::kLimits: window(a.limitsMinX, a.limitsMinY, a.limitsMaxX, a.limitsMaxY); break;
    case OdDbPlotSettings::kLayout:
      w = W / s, h = H / s;
      cx = w / 2 - ox / s, cy = h / 2 - oy / s;
      if (!mm) cx /= 25.4, cy /= 25.4, w /= 25.4, h /= 25.4;
      ox = oy = 0;
      fit = centred = false;
      break;
    default: break;  // the display and views: the current display
  }
  if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h)) return false;

  double wp = mm ? w : w * 25.4, hp = mm ? h : h * 25.4;
  if (fit) s = std::min(W / wp, H / hp);
  if (centred) ox = (W - wp * s) / 2, oy = (H - hp * s) / 2;

  OvPlPageMapping m;
  m.rotation = r;
  m.left = L, m.right = R, m.top = T, m.bottom = B;
  m.printableWidth = W, m.printableHeight = H;
  m.scale = s;
  m.originX = ox, m.originY = oy;
  m.centreX = cx, m.centreY = cy, m.fieldWidth = w, m.fieldHeight = h;
  // The origin is measured from the printable area's lower left as the sheet is read (device y points
  // down): printed half turned, that corner is the device's upper right, and the offset runs left and down
  // from it (taken as the device's own x and y it put the plot off the sheet). A field that fills the
  // printable area (the layout, a centred plot) lands the same either way.
  double left = (bx + ox) * dx, right = (wp * s + bx + ox) * dx;
  double top = (by + oy) * dy, bottom = (hp * s + by + oy) * dy;
  if (r < 2) {
    top = (by + H - oy - hp * s) * dy, bottom = (by + H - oy) * dy;
  } else if (!preview) {
    right = (bx + W - ox) * dx, left = (bx + W - ox - wp * s) * dx;
  }
  m.rectLeft = std::trunc(left), m.rectRight = std::trunc(right);
  m.rectTop = std::trunc(top), m.rectBottom = std::trunc(bottom);
  // The drawing maps through the exact corners: the rectangle's truncation to whole dots would shorten
  // every length by up to a dot over the field (6000 at 1:100 must be 60 mm, not 59.94).
  if (r < 2) {
    m.minCornerX = left, m.minCornerY = bottom, m.maxCornerX = right, m.maxCornerY = top;
  } else {
    m.minCornerX = right, m.minCornerY = top, m.maxCornerX = left, m.maxCornerY = bottom;
  }
  out = m;
  return true;
}

OvPlStyleColours::OvPlStyleColours() {
  rgb.fill(-1);
  weightMm.fill(-1.0);
}

OvPlStyleColours OvPlStyleColours::fromTable(const OvPsPlotStyleTable* table) {
  OvPlStyleColours c;
  // A named table's styles belong to objects by name, not to colour indices: taken by position, its
  // second style would recolour every object of colour 2.
  if (!table || !table->isAciTableAvailable()) return c;
  const OdUInt32 n = std::min<OdUInt32>(table->plotStyleSize(), 255);
  for (OdUInt32 i = 0; i < n; ++i) {
    OvPsPlotStylePtr style = table->getPlotStyleAt(i);
    if (style.isNull()) continue;
    OvPsPlotStyleData data;
    style->getData(data);
    const uint32_t colour = data.color & 0xFFFFFF;
    if (colour != 0xFFFFFF) c.rgb[i + 1] = colour;
    if (data.lineweight >= 0 && data.lineweight < table->lineweightSize()) {
      double mm = table->getLineweightAt(static_cast<OdUInt32>(data.lineweight));
      if (mm > 0) c.weightMm[i + 1] = mm;
    }
  }
  return c;
}

namespace {

COLORREF colorref(uint32_t rgb) { return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16); }

class Painter {
public:
  // Everything is cut to the plotted field: a window, the limits or the display plot only what they hold,
  // not what lies beside them on a page of another aspect.
  Painter(HDC dc, const OvPlPageMapping& m, int dpi, const OvPlStyleColours* styles)
      : m_dc(dc), m_map(m), m_dpi(dpi), m_styles(styles) {
    m_field = RECT{static_cast<LONG>(std::floor(std::min(m.minCornerX, m.maxCornerX))),
                   static_cast<LONG>(std::floor(std::min(m.minCornerY, m.maxCornerY))),
                   static_cast<LONG>(std::ceil(std::max(m.minCornerX, m.maxCornerX))),
                   static_cast<LONG>(std::ceil(std::max(m.minCornerY, m.maxCornerY)))};
    m_clip = m_field;
  }
  ~Painter() {
    if (m_pen) {
      SelectObject(m_dc, m_oldPen);
      DeleteObject(m_pen);
    }
  }

  void draw(const ovhost::PicturePrimitive& p) {
    using K = ovhost::PicturePrimitive;
    uint32_t rgb = p.rgb;
    int width = std::max(1, static_cast<int>(std::lround(p.width * m_dpi / 96.0)));
    if (m_styles && p.aci > 0) {
      if (m_styles->rgb[p.aci] >= 0) rgb = static_cast<uint32_t>(m_styles->rgb[p.aci]);
      if (m_styles->weightMm[p.aci] > 0) width = std::max(1, static_cast<int>(std::lround(m_styles->weightMm[p.aci] * m_dpi / 25.4)));
    }
    switch (p.kind) {
      case K::kPath: {
        std::vector<POINT> pts;
        pts.reserve(p.points.size() + 1);
        for (const OdGePoint2d& q : p.points) pts.push_back(point(q.x, q.y));
        if (p.closed && !pts.empty()) pts.push_back(pts.front());
        stroke(pts, rgb, width);
        break;
      }
      case K::kArc: {
        const double rPx = p.radius * m_map.pixelsPerUnit();
        const int n = std::clamp(static_cast<int>(std::ceil(std::fabs(p.sweep) * rPx / 4.0)), 8, 4096);
        std::vector<POINT> pts;
        pts.reserve(n + 1);
        for (int i = 0; i <= n; ++i) {
          double t = p.start + p.sweep * i / n;
          pts.push_back(point(p.center.x + p.radius * std::cos(t), p.center.y + p.radius * std::sin(t)));
        }
        stroke(pts, rgb, width);
        break;
      }
      case K::kFill: fill(p, rgb); break;
      case K::kHatch:
        hatchLines(p, rgb);
        forRings(p, [&](std::vector<POINT>& ring) { stroke(ring, rgb, width); });
        break;
      case K::kText: text(p, rgb); break;
      case K::kImage: break;  // plotted as its frame, which follows as a path
      case K::kClip: clipTo(p); break;
    }
  }

private:
  POINT point(double x, double y) const {
    return POINT{static_cast<LONG>(std::lround(m_map.deviceX(x))), static_cast<LONG>(std::lround(m_map.deviceY(y)))};
  }

  // What follows is cut to the rectangle (a floating viewport's) inside the field until the next clip; none:
  // the field alone. The context itself does not clip, so strokes and fills are cut here.
  void clipTo(const ovhost::PicturePrimitive& p) {
    m_clip = m_field;
    if (p.points.size() < 2) return;
    const POINT a = point(p.points[0].x, p.points[0].y), b = point(p.points[1].x, p.points[1].y);
    m_clip = RECT{std::max(m_field.left, std::min(a.x, b.x)), std::max(m_field.top, std::min(a.y, b.y)),
                  std::min(m_field.right, std::max(a.x, b.x)), std::min(m_field.bottom, std::max(a.y, b.y))};
  }
  bool inside(const POINT& q) const {
    return q.x >= m_clip.left && q.x <= m_clip.right && q.y >= m_clip.top && q.y <= m_clip.bottom;
  }

  // The segment a-b cut to the clip rectangle (Liang-Barsky); false when nothing of it is inside.
  bool clipSegment(POINT& a, POINT& b) const {
    double t0 = 0.0, t1 = 1.0;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {double(a.x - m_clip.left), double(m_clip.right - a.x), double(a.y - m_clip.top),
                         double(m_clip.bottom - a.y)};
    for (int i = 0; i < 4; ++i) {
      if (p[i] == 0) {
        if (q[i] < 0) return false;
        continue;
      }
      const double t = q[i] / p[i];
      if (p[i] < 0) t0 = std::max(t0, t);
      else t1 = std::min(t1, t);
      if (t0 > t1) return false;
    }
    const POINT from = a;
    if (t1 < 1.0) b = POINT{static_cast<LONG>(std::lround(from.x + t1 * dx)), static_cast<LONG>(std::lround(from.y + t1 * dy))};
    if (t0 > 0.0) a = POINT{static_cast<LONG>(std::lround(from.x + t0 * dx)), static_cast<LONG>(std::lround(from.y + t0 * dy))};
    return true;
  }

  // A closed ring cut to the clip rectangle (Sutherland-Hodgman), closed again; empty when nothing is left.
  std::vector<POINT> clipRing(const std::vector<POINT>& ring) const {
    std::vector<POINT> pts(ring.begin(), ring.end() - (ring.size() > 1 && ring.front().x == ring.back().x &&
                                                               ring.front().y == ring.back().y));
    for (int edge = 0; edge < 4 && !pts.empty(); ++edge) {
      auto in = [&](const POINT& q) {
        switch (edge) {
          case 0: return q.x >= m_clip.left;
          case 1: return q.x <= m_clip.right;
          case 2: return q.y >= m_clip.top;
          default: return q.y <= m_clip.bottom;
        }
      };
      auto cross = [&](const POINT& a, const POINT& b) {
        const double at = edge == 0 ? m_clip.left : edge == 1 ? m_clip.right : edge == 2 ? m_clip.top : m_clip.bottom;
        const bool vertical = edge < 2;
        const double t = vertical ? (at - a.x) / double(b.x - a.x) : (at - a.y) / double(b.y - a.y);
        return vertical ? POINT{static_cast<LONG>(at), static_cast<LONG>(std::lround(a.y + t * (b.y - a.y)))}
                        : POINT{static_cast<LONG>(std::lround(a.x + t * (b.x - a.x))), static_cast<LONG>(at)};
      };
      std::vector<POINT> next;
      for (size_t i = 0; i < pts.size(); ++i) {
        const POINT& cur = pts[i];
        const POINT& prev = pts[(i + pts.size() - 1) % pts.size()];
        if (in(cur)) {
          if (!in(prev)) next.push_back(cross(prev, cur));
          next.push_back(cur);
        } else if (in(prev)) {
          next.push_back(cross(prev, cur));
        }
      }
      pts.swap(next);
    }
    if (!pts.empty()) pts.push_back(pts.front());
    return pts;
  }

  void usePen(uint32_t rgb, int width) {
    if (m_pen && rgb == m_penRgb && width == m_penWidth) return;
    HPEN pen = CreatePen(PS_SOLID, width, colorref(rgb));
    HGDIOBJ old = SelectObject(m_dc, pen);
    if (m_pen) DeleteObject(m_pen);
    else m_oldPen = old;
    m_pen = pen, m_penRgb = rgb, m_penWidth = width;
  }

  void stroke(const std::vector<POINT>& pts, uint32_t rgb, int width) {
    if (pts.size() < 2) return;
    usePen(rgb, width);
    // The pieces inside the clip, each drawn as one run.
    std::vector<POINT> run;
    auto flush = [&] {
      if (run.size() >= 2) Polyline(m_dc, run.data(), static_cast<int>(run.size()));
      run.clear();
    };
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      POINT a = pts[i], b = pts[i + 1];
      if (!clipSegment(a, b)) {
        flush();
        continue;
      }
      if (run.empty() || run.back().x != a.x || run.back().y != a.y) {
        flush();
        run.push_back(a);
      }
      run.push_back(b);
    }
    flush();
  }

  template <class F>
  void forRings(const ovhost::PicturePrimitive& p, F f) {
    size_t at = 0;
    for (uint32_t n : p.ringSizes) {
      std::vector<POINT> ring;
      for (uint32_t k = 0; k < n && at + k < p.points.size(); ++k) ring.push_back(point(p.points[at + k].x, p.points[at + k].y));
      if (!ring.empty()) ring.push_back(ring.front());
      at += n;
      f(ring);
    }
  }

  // One polygon of every ring, filled even-odd: each further ring is reached from the first ring's start
  // and left back to it along the same bridge, which encloses nothing, so islands stay open.
  void fill(const ovhost::PicturePrimitive& p, uint32_t rgb) {
    std::vector<POINT> all;
    forRings(p, [&](std::vector<POINT>& ring) {
      if (ring.size() >= 4) ring = clipRing(ring);  // strokes cut themselves; a fill's rings are cut
      if (ring.size() < 4) return;
      const bool first = all.empty();
      all.insert(all.end(), ring.begin(), ring.end());  // closed: ends at its own start
      if (!first) all.push_back(all.front());
    });
    if (all.size() < 4) return;
    HBRUSH brush = CreateSolidBrush(colorref(rgb));
    HGDIOBJ oldBrush = SelectObject(m_dc, brush);
    HGDIOBJ oldPen = SelectObject(m_dc, GetStockObject(NULL_PEN));
    Polygon(m_dc, all.data(), static_cast<int>(all.size()));
    SelectObject(m_dc, oldPen);
    SelectObject(m_dc, oldBrush);
    DeleteObject(brush);
  }

  // Parallel lines at the pattern's angle inside the rings (even-odd), at least 3 device pixels apart.
  void hatchLines(const ovhost::PicturePrimitive& p, uint32_t rgb) {
    const double ppu = m_map.pixelsPerUnit();
    if (p.points.size() < 3 || !(ppu > 0)) return;
    const double step = std::max(p.spacing, 3.0 / ppu);
    const double c = std::cos(p.angle), s = std::sin(p.angle);
    // Line coordinate u along the pattern, v across it.
    double vMin = 1e300, vMax = -1e300;
    for (const OdGePoint2d& q : p.points) {
      double v = -s * q.x + c * q.y;
      vMin = std::min(vMin, v), vMax = std::max(vMax, v);
    }
    if ((vMax - vMin) / step > 20000) return;  // a pattern too dense to draw line by line
    int width = std::max(1, m_dpi / 96);
    std::vector<double> cuts;
    for (double v = std::floor(vMin / step) * step + step / 2; v < vMax; v += step) {
      cuts.clear();
      size_t at = 0;
      for (uint32_t n : p.ringSizes) {
        for (uint32_t k = 0; k < n && at + k < p.points.size(); ++k) {
          const OdGePoint2d& a = p.points[at + k];
          const OdGePoint2d& b = p.points[at + (k + 1) % n];
          double va = -s * a.x + c * a.y, vb = -s * b.x + c * b.y;
          if ((va <= v) == (vb <= v)) continue;
          double t = (v - va) / (vb - va);
          cuts.push_back(c * (a.x + t * (b.x - a.x)) + s * (a.y + t * (b.y - a.y)));
        }
        at += n;
      }
      std::sort(cuts.begin(), cuts.end());
      for (size_t i = 0; i + 1 < cuts.size(); i += 2) {
        std::vector<POINT> seg{point(c * cuts[i] - s * v, s * cuts[i] + c * v),
                               point(c * cuts[i + 1] - s * v, s * cuts[i + 1] + c * v)};
        stroke(seg, rgb, width);
      }
    }
  }

  void text(const ovhost::PicturePrimitive& p, uint32_t rgb) {
    if (p.points.empty() || p.text.empty()) return;
    if (!inside(point(p.points[0].x, p.points[0].y))) return;  // not cut: shown by its base point
    // The drawing's height is that of the capitals, about 0.72 of a font's size.
    const double capitals = p.height * m_map.pixelsPerUnit();
    const LONG charHeight = static_cast<LONG>(std::lround(capitals / 0.72 / 1.15));
    if (charHeight < 1) return;
    // The page's y axis points down; a half turn of the plot turns the text with it.
    const double turn = p.angle + (m_map.rotation >= 2 ? M_PI : 0.0);
    LOGFONTW f{};
    f.lfHeight = -charHeight;
    f.lfEscapement = static_cast<LONG>(std::lround(std::remainder(turn, 2 * M_PI) * 1800.0 / M_PI));
    f.lfWeight = FW_NORMAL;
    std::u16string face = p.face;
    if (face.empty() || face == u"txt" || face == u"simplex" || face == u"TXT") face = u"sans-serif";
    std::copy_n(face.begin(), std::min<size_t>(face.size(), 31), f.lfFaceName);
    HFONT font = CreateFontIndirectW(&f);
    HGDIOBJ old = SelectObject(m_dc, font);
    SetTextColor(m_dc, colorref(rgb));
    SetBkMode(m_dc, TRANSPARENT);
    UINT align = SetTextAlign(m_dc, TA_LEFT | TA_TOP);
    // The context places a text by its box's top left corner, a character height above the base line.
    const double bx = m_map.deviceX(p.points[0].x), by = m_map.deviceY(p.points[0].y);
    TextOutW(m_dc, static_cast<int>(std::lround(bx - charHeight * std::sin(turn))),
             static_cast<int>(std::lround(by - charHeight * std::cos(turn))), p.text.c_str(), static_cast<int>(p.text.size()));
    SetTextAlign(m_dc, align);
    SelectObject(m_dc, old);
    DeleteObject(font);
  }

  HDC m_dc;
  const OvPlPageMapping& m_map;
  int m_dpi;
  const OvPlStyleColours* m_styles;
  RECT m_field{}, m_clip{};
  HPEN m_pen = nullptr;
  HGDIOBJ m_oldPen = nullptr;
  uint32_t m_penRgb = 0;
  int m_penWidth = 0;
};

}  // namespace

size_t ovplDrawPicture(HDC dc, const ovhost::PictureScene& scene, const OvPlPageMapping& mapping, int dpi,
                       const OvPlStyleColours* styles) {
  if (!dc || !(mapping.fieldWidth > 0) || !(mapping.fieldHeight > 0) || dpi <= 0) return 0;
  Painter painter(dc, mapping, dpi, styles);
  for (const ovhost::PicturePrimitive& p : scene.primitives) painter.draw(p);
  return scene.primitives.size();
}

namespace {

// Up to three parts of a stamp text split at commas, the empty ones left out.
std::vector<std::u16string> stampParts(const std::u16string& text) {
  std::vector<std::u16string> parts;
  size_t from = 0;
  for (;;) {
    size_t comma = text.find(u',', from);
    std::u16string part = text.substr(from, comma == std::u16string::npos ? std::u16string::npos : comma - from);
    if (!part.empty() && parts.size() < 3) parts.push_back(part);
    if (comma == std::u16string::npos) break;
    from = comma + 1;
  }
  return parts;
}

size_t stampLine(HDC dc, const std::u16string& text, int y, UINT upDown, int pw) {
  std::vector<std::u16string> parts = stampParts(text);
  struct Place {
    int x;
    UINT across;
  };
  std::vector<Place> places;
  if (parts.size() == 1) places = {{pw / 2, TA_CENTER}};
  else if (parts.size() == 2) places = {{pw / 2, TA_CENTER}, {pw, TA_RIGHT}};
  else places = {{0, TA_LEFT}, {pw / 2, TA_CENTER}, {pw, TA_RIGHT}};
  for (size_t i = 0; i < parts.size(); ++i) {
    SetTextAlign(dc, places[i].across | upDown);
    TextOutW(dc, places[i].x, y, parts[i].c_str(), static_cast<int>(parts[i].size()));
  }
  return parts.size();
}

}  // namespace

bool ovplDrawPlotStamp(HDC dc) {
  OvPlPlotConfigManager* manager = ovplPlotConfigManagerPtr();
  OvPlPlotStampData data;
  if (!dc || !manager->plotStampOn() || !manager->plotStampData(data)) return false;
  const int pw = GetDeviceCaps(dc, HORZRES), ph = GetDeviceCaps(dc, VERTRES);
  const UINT align = GetTextAlign(dc);
  const std::u16string header = data.header().c_str(), footer = data.footer().c_str();
  size_t drawn = 0;
  if (!header.empty()) drawn += stampLine(dc, header, 0, TA_TOP, pw);
  if (!footer.empty()) drawn += stampLine(dc, footer, ph, TA_BOTTOM, pw);
  SetTextAlign(dc, align);
  return drawn > 0;
}
