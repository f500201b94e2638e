// Layout mapping and the drawing of a picture onto a page through the drawing calls.
#include "OvPlPageRender.h"

#include <algorithm>
#include <array>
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
    if (p.kind != K::kClip && clipEmpty()) return;
    switch (p.kind) {
      case K::kPath: {
        std::vector<Dot> pts;
        pts.reserve(p.points.size() + 1);
        for (const OdGePoint2d& q : p.points) pts.push_back(device(q.x, q.y));
        if (p.closed && !pts.empty()) pts.push_back(pts.front());
        stroke(pts, rgb, width);
        break;
      }
      case K::kArc: {
        const double rPx = p.radius * m_map.pixelsPerUnit();
        const int n = std::clamp(static_cast<int>(std::ceil(std::fabs(p.sweep) * rPx / 4.0)), 8, 4096);
        std::vector<Dot> pts;
        pts.reserve(n + 1);
        for (int i = 0; i <= n; ++i) {
          double t = p.start + p.sweep * i / n;
          pts.push_back(device(p.center.x + p.radius * std::cos(t), p.center.y + p.radius * std::sin(t)));
        }
        stroke(pts, rgb, width);
        break;
      }
      case K::kFill: fill(p, rgb); break;
      case K::kHatch:
        hatchLines(p, rgb);
        forRings(p, [&](std::vector<Dot>& ring) { stroke(ring, rgb, width); });
        break;
      case K::kText: text(p, rgb); break;
      case K::kImage: break;  // plotted as its frame, which follows as a path
      case K::kClip: clipTo(p); break;
    }
  }

private:
  // A device position before rounding: far points (an xline's ends at a large scale) are cut to the clip
  // first, as whole pixels they would wrap.
  struct Dot {
    double x, y;
  };
  Dot device(double x, double y) const { return Dot{m_map.deviceX(x), m_map.deviceY(y)}; }
  // Only positions inside the clip (hence on the page) are rounded.
  static POINT pixel(const Dot& d) { return POINT{static_cast<LONG>(std::lround(d.x)), static_cast<LONG>(std::lround(d.y))}; }

  // What follows is cut to the rectangle (a floating viewport's) inside the field until the next clip; none:
  // the field alone. The context itself does not clip, so strokes, fills and texts are cut here. A viewport
  // wholly beside the field, or with a corner at no place, leaves nothing: clamped into the field its sides
  // would meet on the field's edge and plot a line of dots there.
  void clipTo(const ovhost::PicturePrimitive& p) {
    m_clip = m_field;
    if (p.points.size() < 2) return;
    m_clip = RECT{1, 1, 0, 0};
    const Dot a = device(p.points[0].x, p.points[0].y), b = device(p.points[1].x, p.points[1].y);
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return;
    const double x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    if (x1 < m_field.left || x0 > m_field.right || y1 < m_field.top || y0 > m_field.bottom) return;
    auto side = [](double v, LONG lo, LONG hi) { return static_cast<LONG>(std::lround(std::clamp<double>(v, lo, hi))); };
    m_clip = RECT{side(x0, m_field.left, m_field.right), side(y0, m_field.top, m_field.bottom),
                  side(x1, m_field.left, m_field.right), side(y1, m_field.top, m_field.bottom)};
  }
  bool clipEmpty() const { return m_clip.left > m_clip.right || m_clip.top > m_clip.bottom; }

  // The segment a-b cut to the clip rectangle (Liang-Barsky); false when nothing of it is inside.
  bool clipSegment(Dot& a, Dot& b) const {
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return false;
    double t0 = 0.0, t1 = 1.0;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - m_clip.left, m_clip.right - a.x, a.y - m_clip.top, m_clip.bottom - a.y};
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
    const Dot from = a;
    if (t1 < 1.0) b = Dot{from.x + t1 * dx, from.y + t1 * dy};
    if (t0 > 0.0) a = Dot{from.x + t0 * dx, from.y + t0 * dy};
    return true;
  }

  // A closed ring cut to the clip rectangle (Sutherland-Hodgman), closed again in whole pixels; empty when
  // nothing is left.
  std::vector<POINT> clipRing(const std::vector<Dot>& ring) const {
    std::vector<Dot> pts(ring.begin(), ring.end() - (ring.size() > 1 && ring.front().x == ring.back().x &&
                                                             ring.front().y == ring.back().y));
    for (const Dot& d : pts)
      if (!std::isfinite(d.x) || !std::isfinite(d.y)) return {};
    for (int edge = 0; edge < 4 && !pts.empty(); ++edge) {
      const double at = edge == 0 ? m_clip.left : edge == 1 ? m_clip.right : edge == 2 ? m_clip.top : m_clip.bottom;
      const bool vertical = edge < 2;
      auto in = [&](const Dot& q) {
        switch (edge) {
          case 0: return q.x >= at;
          case 1: return q.x <= at;
          case 2: return q.y >= at;
          default: return q.y <= at;
        }
      };
      auto cross = [&](const Dot& a, const Dot& b) {
        const double t = vertical ? (at - a.x) / (b.x - a.x) : (at - a.y) / (b.y - a.y);
        return vertical ? Dot{at, a.y + t * (b.y - a.y)} : Dot{a.x + t * (b.x - a.x), at};
      };
      std::vector<Dot> next;
      for (size_t i = 0; i < pts.size(); ++i) {
        const Dot& cur = pts[i];
        const Dot& prev = pts[(i + pts.size() - 1) % pts.size()];
        if (in(cur)) {
          if (!in(prev)) next.push_back(cross(prev, cur));
          next.push_back(cur);
        } else if (in(prev)) {
          next.push_back(cross(prev, cur));
        }
      }
      pts.swap(next);
    }
    std::vector<POINT> out;
    out.reserve(pts.size() + 1);
    for (const Dot& d : pts) out.push_back(pixel(d));
    if (!out.empty()) out.push_back(out.front());
    return out;
  }

  void usePen(uint32_t rgb, int width) {
    if (m_pen && rgb == m_penRgb && width == m_penWidth) return;
    HPEN pen = CreatePen(PS_SOLID, width, colorref(rgb));
    HGDIOBJ old = SelectObject(m_dc, pen);
    if (m_pen) DeleteObject(m_pen);
    else m_oldPen = old;
    m_pen = pen, m_penRgb = rgb, m_penWidth = width;
  }

  void stroke(const std::vector<Dot>& pts, uint32_t rgb, int width) {
    if (pts.size() < 2) return;
    usePen(rgb, width);
    // The pieces inside the clip, each drawn as one run.
    std::vector<POINT> run;
    auto flush = [&] {
      if (run.size() >= 2) Polyline(m_dc, run.data(), static_cast<int>(run.size()));
      run.clear();
    };
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      Dot a = pts[i], b = pts[i + 1];
      if (!clipSegment(a, b)) {
        flush();
        continue;
      }
      const POINT from = pixel(a);
      if (run.empty() || run.back().x != from.x || run.back().y != from.y) {
        flush();
        run.push_back(from);
      }
      run.push_back(pixel(b));
    }
    flush();
  }

  template <class F>
  void forRings(const ovhost::PicturePrimitive& p, F f) {
    size_t at = 0;
    for (uint32_t n : p.ringSizes) {
      std::vector<Dot> ring;
      for (uint32_t k = 0; k < n && at + k < p.points.size(); ++k) ring.push_back(device(p.points[at + k].x, p.points[at + k].y));
      if (!ring.empty()) ring.push_back(ring.front());
      at += n;
      f(ring);
    }
  }

  // One polygon of every ring, filled even-odd: each further ring is reached from the first ring's start
  // and left back to it along the same bridge, which encloses nothing, so islands stay open.
  void fill(const ovhost::PicturePrimitive& p, uint32_t rgb) {
    std::vector<POINT> all;
    forRings(p, [&](std::vector<Dot>& ring) {
      if (ring.size() < 4) return;
      const std::vector<POINT> cut = clipRing(ring);  // strokes cut themselves; a fill's rings are cut
      if (cut.size() < 4) return;
      const bool first = all.empty();
      all.insert(all.end(), cut.begin(), cut.end());  // closed: ends at its own start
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

  // Each family of the pattern: parallel lines at its angle inside the rings (even-odd), one through its
  // point, at least 3 device pixels apart.
  void hatchLines(const ovhost::PicturePrimitive& p, uint32_t rgb) {
    for (const ovhost::PictureHatchLines& lines : p.hatchLines) hatchFamily(p, lines, rgb);
  }
  void hatchFamily(const ovhost::PicturePrimitive& p, const ovhost::PictureHatchLines& lines, uint32_t rgb) {
    const double ppu = m_map.pixelsPerUnit();
    if (p.points.size() < 3 || !(ppu > 0) || !(lines.spacing > 0)) return;
    const double step = std::max(lines.spacing, 3.0 / ppu);
    const double c = std::cos(lines.angle), s = std::sin(lines.angle);
    // Line coordinate u along the pattern, v across it.
    double vMin = 1e300, vMax = -1e300;
    for (const OdGePoint2d& q : p.points) {
      double v = -s * q.x + c * q.y;
      vMin = std::min(vMin, v), vMax = std::max(vMax, v);
    }
    if ((vMax - vMin) / step > 20000) return;  // a pattern too dense to draw line by line
    int width = std::max(1, m_dpi / 96);
    std::vector<double> cuts;
    const double through = -s * lines.through.x + c * lines.through.y;
    for (double v = through + std::floor((vMin - through) / step) * step; v < vMax; v += step) {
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
        std::vector<Dot> seg{device(c * cuts[i] - s * v, s * cuts[i] + c * v),
                             device(c * cuts[i + 1] - s * v, s * cuts[i + 1] + c * v)};
        stroke(seg, rgb, width);
      }
    }
  }

  // The corners of the cell o + a u + b v (a in a0..a1, b in 0..depth; u along the text, v down across it,
  // both of unit length).
  static std::array<Dot, 4> cellCorners(const Dot& o, const Dot& u, const Dot& v, double a0, double a1, double depth) {
    return {Dot{o.x + a0 * u.x, o.y + a0 * u.y}, Dot{o.x + a1 * u.x, o.y + a1 * u.y},
            Dot{o.x + a1 * u.x + depth * v.x, o.y + a1 * u.y + depth * v.y},
            Dot{o.x + a0 * u.x + depth * v.x, o.y + a0 * u.y + depth * v.y}};
  }
  bool clipHolds(const Dot& c) const {
    return c.x >= m_clip.left && c.x <= m_clip.right && c.y >= m_clip.top && c.y <= m_clip.bottom;
  }
  // Whether the cell meets the clip rectangle: separated on no axis of either.
  bool cellMeetsClip(const Dot& o, const Dot& u, const Dot& v, double a0, double a1, double depth) const {
    if (clipEmpty()) return false;
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
    for (const Dot& c : cellCorners(o, u, v, a0, a1, depth))
      x0 = std::min(x0, c.x), x1 = std::max(x1, c.x), y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    if (x1 < m_clip.left || x0 > m_clip.right || y1 < m_clip.top || y0 > m_clip.bottom) return false;
    const Dot sides[4] = {{double(m_clip.left), double(m_clip.top)}, {double(m_clip.right), double(m_clip.top)},
                          {double(m_clip.right), double(m_clip.bottom)}, {double(m_clip.left), double(m_clip.bottom)}};
    double ua = 1e300, ub = -1e300, va = 1e300, vb = -1e300;
    for (const Dot& c : sides) {
      const double du = (c.x - o.x) * u.x + (c.y - o.y) * u.y, dv = (c.x - o.x) * v.x + (c.y - o.y) * v.y;
      ua = std::min(ua, du), ub = std::max(ub, du), va = std::min(va, dv), vb = std::max(vb, dv);
    }
    return ub >= a0 && ua <= a1 && vb >= 0 && va <= depth;
  }

  // A text is kept when its box (the context's cells of its characters, at least the drawing's advance
  // long) meets the clip. The context draws a glyph whole, so the text is cut by characters: those whose
  // cells lie wholly outside are left out, one across the clip's side is drawn whole. The advance past the
  // glyphs (a widened text's) holds no ink: it keeps the text, never a character.
  void text(const ovhost::PicturePrimitive& p, uint32_t rgb) {
    if (p.points.empty() || p.text.empty()) return;
    const Dot base = device(p.points[0].x, p.points[0].y);
    if (!std::isfinite(base.x) || !std::isfinite(base.y)) return;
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
    // The context places a text by its box's top left corner, a character height above the base line.
    const Dot u{std::cos(turn), -std::sin(turn)}, v{std::sin(turn), std::cos(turn)};
    const Dot corner{base.x - charHeight * v.x, base.y - charHeight * v.y};
    // The whole box first: most texts lie wholly inside or wholly outside. Across a side, each character's
    // cell as the context measures it.
    const size_t n = p.text.size();
    SIZE whole{};
    if (!GetTextExtentPoint32W(m_dc, p.text.c_str(), static_cast<int>(n), &whole) || whole.cy <= 0)
      whole = SIZE{static_cast<LONG>(charHeight * n), charHeight * 5 / 4};
    const double length = std::max(double(whole.cx), p.advance * m_map.pixelsPerUnit());
    size_t first = 0, last = n;
    double from = 0;  // the advance of the characters left out at the start
    bool within = true;
    for (const Dot& c : cellCorners(corner, u, v, 0, length, whole.cy)) within = within && clipHolds(c);
    if (!within && !cellMeetsClip(corner, u, v, 0, length, whole.cy)) {
      last = 0;
    } else if (!within) {
      std::vector<double> edges(n + 1, 0.0);
      for (size_t i = 0; i < n; ++i) {
        INT w = 0;
        if (!GetCharWidth32W(m_dc, p.text[i], p.text[i], &w)) w = charHeight;
        edges[i + 1] = edges[i] + w;
      }
      while (first < n && !cellMeetsClip(corner, u, v, edges[first], edges[first + 1], whole.cy)) ++first;
      while (last > first && !cellMeetsClip(corner, u, v, edges[last - 1], edges[last], whole.cy)) --last;
      // A character of two halves stays whole.
      if (first > 0 && first < n && (p.text[first] & 0xFC00) == 0xDC00) --first;
      if (last > 0 && last < n && (p.text[last - 1] & 0xFC00) == 0xD800) ++last;
      from = edges[first];
    }
    if (first < last) {
      SetTextColor(m_dc, colorref(rgb));
      SetBkMode(m_dc, TRANSPARENT);
      UINT align = SetTextAlign(m_dc, TA_LEFT | TA_TOP);
      const Dot at{corner.x + from * u.x, corner.y + from * u.y};
      TextOutW(m_dc, static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)), p.text.c_str() + first,
               static_cast<int>(last - first));
      SetTextAlign(m_dc, align);
    }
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
