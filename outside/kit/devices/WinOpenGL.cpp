// WinOpenGL_x64.txv: a device that paints through OpenGL 1.1 on the window of "WindowHDC": a pixel
// format of the window (double-buffered RGBA), a rendering context made current for the update, lines of
// their width with round ends, fills and glyph outlines tessellated by GLU (odd winding), then
// SwapBuffers, which keeps the buffer as the window's picture.
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <vector>

#include "GsBase.h"
#include "RxModule.h"
#include "gl/wgl.h"
#include "ui/gdi.h"

namespace {

// Paints a list of drawing items into a window through OpenGL. Each update runs through present,
// which takes the window's HDC from a property, makes a context current on it, sets up pixel
// coordinates with y running down, paints the items in list order and swaps the buffers. Paths and
// dots issue GL calls directly, while fills and glyph outlines are rings handed to one
// tessellator, whose callbacks also issue GL calls and so need the current context. The context is
// kept between updates and made again only when the HDC changes. The module at the end creates
// these devices.
void color(OdUInt32 rgb) { glColor3ub(GLubyte((rgb >> 16) & 0xFF), GLubyte((rgb >> 8) & 0xFF), GLubyte(rgb & 0xFF)); }

// The GLU tessellator over rings of points; combined vertices live until it is done.
class Tessellator {
public:
  Tessellator() : m_tess(gluNewTess()) {
    gluTessCallback(m_tess, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(&glBegin));
    gluTessCallback(m_tess, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(&glVertex3dv));
    gluTessCallback(m_tess, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(&glEnd));
    // The _DATA form also receives the pointer given to gluTessBeginPolygon, so the static
    // function can reach its Tessellator. The other callbacks need no such pointer and go straight
    // to the GL functions.
    gluTessCallback(m_tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&combine));
    gluTessProperty(m_tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    // All points lie in the plane z = 0, so giving the normal spares GLU working one out from the
    // vertices.
    gluTessNormal(m_tess, 0, 0, 1);
  }
  ~Tessellator() { gluDeleteTess(m_tess); }
  void fill(const std::vector<std::vector<OdGePoint2d>>& rings) {
    // GLU keeps the vertex pointers until gluTessEndPolygon. A list never moves its elements as it
    // grows, so the pointers stay good, and it must outlive that call.
    std::list<std::vector<GLdouble>> vertices;
    m_combined.clear();
    gluTessBeginPolygon(m_tess, this);
    for (const auto& ring : rings) {
      if (ring.size() < 3) continue;
      gluTessBeginContour(m_tess);
      for (const OdGePoint2d& p : ring) {
        vertices.push_back({p.x, p.y, 0.0});
        gluTessVertex(m_tess, vertices.back().data(), vertices.back().data());
      }
      gluTessEndContour(m_tess);
    }
    gluTessEndPolygon(m_tess);
  }

private:
  static void combine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* self) {
    auto* t = static_cast<Tessellator*>(self);
    // Called where contours cross or points merge. The new vertex must stay at its address until
    // the polygon ends, hence the list; the weights are ignored because a vertex carries only its
    // position.
    t->m_combined.push_back({coords[0], coords[1], coords[2]});
    *out = t->m_combined.back().data();
  }
  GLUtesselator* m_tess;
  std::list<std::vector<GLdouble>> m_combined;
};

// The whole part is signed and the fraction always counts upwards: value -2 with fract 49152 gives
// -2 + 0.75 = -1.25.
double fixedOf(const FIXED& f) { return f.value + f.fract / 65536.0; }

class WinOpenGlDevice : public OdGsBaseDevice {
public:
  ~WinOpenGlDevice() override {
    if (m_context) wglDeleteContext(m_context);
  }

protected:
  void present(const OdGsPaintList& list) override {
    HDC dc = reinterpret_cast<HDC>(integerProperty(OdString(u"WindowHDC")));
    if (!dc || !bind(dc)) return;
    glViewport(0, 0, list.width, list.height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom is the height and top is 0, so one unit is one pixel, with the origin at the top
    // left.
    glOrtho(0, list.width, list.height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    // glClear obeys the scissor box, so the test must be off for the whole window to be cleared.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(((list.background >> 16) & 0xFF) / 255.0f, ((list.background >> 8) & 0xFF) / 255.0f,
                 (list.background & 0xFF) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    Tessellator tess;
    for (const OdGsPaintItem& item : list.items) {
      switch (item.kind) {
        case OdGsPaintItem::kClip: {
          const OdGePoint2d& a = item.points[0];
          const OdGePoint2d& b = item.points[1];
          glEnable(GL_SCISSOR_TEST);
          // GL measures the scissor box from the bottom edge. In a window 600 high, a clip from y
          // 100 to 200 starts at 600 - 200 = 400 and is 100 high. It holds for the items that
          // follow, until the next clip.
          glScissor(GLint(std::floor(a.x)), GLint(list.height - std::ceil(b.y)), GLsizei(std::ceil(b.x - a.x)),
                    GLsizei(std::ceil(b.y - a.y)));
          break;
        }
        case OdGsPaintItem::kPath: path(item); break;
        case OdGsPaintItem::kDot: dot(item.points[0], item.width, item.rgb); break;
        case OdGsPaintItem::kFill: fill(tess, item); break;
        case OdGsPaintItem::kText: text(dc, tess, item); break;
      }
    }
    glDisable(GL_SCISSOR_TEST);
    glFinish();
    SwapBuffers(dc);
  }

private:
  HDC m_dc = nullptr;
  // Owned by the device and made for m_dc; null until a bind succeeds in creating one.
  HGLRC m_context = nullptr;

  // The window's first double-buffered RGBA format, set once; a context made for it.
  bool bind(HDC dc) {
    if (m_dc != dc || !m_context) {
      if (m_context) wglDeleteContext(m_context), m_context = nullptr;
      // Windows lets a window's pixel format be set only once, so one already present is kept. The
      // format must be in place before wglCreateContext.
      if (!GetPixelFormat(dc)) {
        PIXELFORMATDESCRIPTOR want{};
        want.nSize = sizeof(want);
        want.nVersion = 1;
        want.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
        want.iPixelType = PFD_TYPE_RGBA;
        want.cColorBits = 24;
        const int format = ChoosePixelFormat(dc, &want);
        if (!format || !SetPixelFormat(dc, format, &want)) return false;
      }
      m_context = wglCreateContext(dc);
      m_dc = dc;
    }
    // If creation failed, the context is null and the answer false; the next update then tries
    // again.
    return m_context && wglMakeCurrent(dc, m_context);
  }

  static void dot(const OdGePoint2d& c, double width, OdUInt32 rgb) {
    const double r = std::max(0.5, width / 2);
    color(rgb);
    glBegin(GL_TRIANGLE_FAN);
    glVertex2d(c.x, c.y);
    // Four slices per pixel of radius, kept within 8 to 64: a width of 10 gives radius 5 and 20
    // slices.
    const int n = std::clamp(int(r * 4), 8, 64);
    // Running to i == n repeats the first rim point, which closes the fan.
    for (int i = 0; i <= n; ++i) glVertex2d(c.x + r * std::cos(2 * M_PI * i / n), c.y + r * std::sin(2 * M_PI * i / n));
    glEnd();
  }

  // Thin lines as GL lines; wider ones as quads with round joins, as the picture paints them.
  static void path(const OdGsPaintItem& item) {
    std::vector<OdGePoint2d> pts = item.points;
    if (item.closed && !pts.empty()) pts.push_back(pts.front());
    color(item.rgb);
    if (item.width <= 1.5f) {
      glLineWidth(1.0f);
      glBegin(GL_LINE_STRIP);
      // The half pixel moves whole coordinates onto pixel centres, so a thin line doesn't fall on
      // the border between two pixels.
      for (const OdGePoint2d& p : pts) glVertex2d(p.x + 0.5, p.y + 0.5);
      glEnd();
      return;
    }
    const double h = item.width / 2;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      OdGeVector2d d = pts[i + 1] - pts[i];
      // A repeated point has no direction to normalize; the disc painted at it below still shows.
      if (d.isZeroLength()) continue;
      d.normalize();
      // The segment's normal, half the width long: for direction (1, 0) and width 4 it is (0, 2),
      // so the quad reaches 2 pixels to either side.
      const OdGeVector2d n(-d.y * h, d.x * h);
      glBegin(GL_QUADS);
      glVertex2d(pts[i].x + n.x, pts[i].y + n.y);
      glVertex2d(pts[i + 1].x + n.x, pts[i + 1].y + n.y);
      glVertex2d(pts[i + 1].x - n.x, pts[i + 1].y - n.y);
      glVertex2d(pts[i].x - n.x, pts[i].y - n.y);
      glEnd();
    }
    // Discs of the line's width fill the wedges between neighbouring quads and round off the open
    // ends.
    for (const OdGePoint2d& p : pts) dot(p, item.width, item.rgb);
  }

  static void fill(Tessellator& tess, const OdGsPaintItem& item) {
    std::vector<std::vector<OdGePoint2d>> rings;
    size_t at = 0;
    for (OdUInt32 n : item.ringSizes) {
      // Both ends are clamped to the points present: with 10 points and ring sizes 4 and 8, the
      // second ring gets points 4 to 9.
      rings.emplace_back(item.points.begin() + std::ptrdiff_t(std::min(at, item.points.size())),
                         item.points.begin() + std::ptrdiff_t(std::min(at + n, item.points.size())));
      at += n;
    }
    color(item.rgb);
    tess.fill(rings);
  }

  // Each character's outline from the framework's font (1000 units high), placed along the text's
  // direction and stretched to the length the kit measured.
  static void text(HDC dc, Tessellator& tess, const OdGsPaintItem& item) {
    if (item.height < 0.5 || item.points.empty() || item.text.empty()) return;
    HDC memory = CreateCompatibleDC(dc);
    LOGFONTW font{};
    // A negative height asks for the em size rather than the cell height, which makes 1000 outline
    // units one font size, as the scale below expects.
    font.lfHeight = -1000;
    const std::u16string face = item.face.empty() ? u"Arial" : item.face;
    // At most 31 characters are copied, so the last of the 32 stays zero and ends the name.
    std::copy_n(face.c_str(), std::min<size_t>(face.size(), 31), font.lfFaceName);
    HFONT handle = CreateFontIndirectW(&font);
    HGDIOBJ old = SelectObject(memory, handle);
    const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    struct Glyph {
      std::vector<std::vector<OdGePoint2d>> rings;
      double advance = 0;
    };
    std::vector<Glyph> glyphs;
    double total = 0;
    for (char16_t ch : item.text) {
      Glyph& g = glyphs.emplace_back();
      GLYPHMETRICS metrics{};
      // With no buffer, the call returns the size needed and fills the metrics. A space has no
      // outline but still has its advance, which is therefore added before the skip.
      const DWORD size = GetGlyphOutlineW(memory, ch, GGO_NATIVE, &metrics, 0, nullptr, &identity);
      g.advance = metrics.gmCellIncX;
      total += g.advance;
      if (size == GDI_ERROR || size == 0) continue;
      std::vector<unsigned char> buffer(size);
      if (GetGlyphOutlineW(memory, ch, GGO_NATIVE, &metrics, size, buffer.data(), &identity) == GDI_ERROR) continue;
      outline(buffer, g.rings);
    }
    // The font must be out of the memory DC before it can be deleted.
    SelectObject(memory, old);
    DeleteObject(handle);
    DeleteDC(memory);
    // Font units to pixels: capitals (0.72 of the font size) the text's height.
    const double scale = item.height / 0.72 / 1000.0;
    // With height 7.2 the scale is 0.01, so glyphs 3000 units wide in all take 30 pixels; a
    // measured advance of 45 stretches them by 1.5. Without a usable measure, the item's width
    // factor applies.
    const double stretch = item.advance > 0 && total > 0 ? item.advance / (total * scale) : item.widthFactor;
    const double c = std::cos(item.angle), s = std::sin(item.angle), shear = std::tan(item.oblique);
    const OdGePoint2d base = item.points[0];
    color(item.rgb);
    double pen = 0;
    for (Glyph& g : glyphs) {
      for (auto& ring : g.rings)
        for (OdGePoint2d& p : ring) {
          const double x = (pen + p.x + p.y * shear) * scale * stretch, y = p.y * scale;
          // The screen's y runs down; the text turns counter-clockwise as seen.
          p.set(base.x + x * c - y * s, base.y - (x * s + y * c));
        }
      // Each glyph is a polygon of its own: odd winding opens the holes within a letter, and
      // overlapping neighbours don't cancel each other out.
      tess.fill(g.rings);
      pen += g.advance;
    }
  }

  // GGO_NATIVE records: contours of lines and quadratic pieces (flattened), y upwards.
  static void outline(const std::vector<unsigned char>& buffer, std::vector<std::vector<OdGePoint2d>>& rings) {
    // Two nested walks: contours, each with a header whose cb counts the whole contour in bytes,
    // and within each the curve records, a type and a count followed by the points. Sizes are
    // checked before reading, and a bad one ends the walk with the rings gathered so far. Records
    // are copied out with memcpy, since the byte buffer promises them no alignment.
    size_t at = 0;
    while (at + sizeof(TTPOLYGONHEADER) <= buffer.size()) {
      TTPOLYGONHEADER header;
      std::memcpy(&header, buffer.data() + at, sizeof header);
      if (header.cb < sizeof header || at + header.cb > buffer.size()) return;
      std::vector<OdGePoint2d>& ring = rings.emplace_back();
      OdGePoint2d last(fixedOf(header.pfxStart.x), fixedOf(header.pfxStart.y));
      ring.push_back(last);
      size_t p = at + sizeof header;
      const size_t end = at + header.cb;
      while (p + 4 <= end) {
        WORD type, count;
        std::memcpy(&type, buffer.data() + p, 2);
        std::memcpy(&count, buffer.data() + p + 2, 2);
        if (p + 4 + size_t(count) * sizeof(POINTFX) > end) return;
        std::vector<OdGePoint2d> pts(count);
        for (WORD i = 0; i < count; ++i) {
          POINTFX f;
          std::memcpy(&f, buffer.data() + p + 4 + i * sizeof(POINTFX), sizeof f);
          pts[i].set(fixedOf(f.x), fixedOf(f.y));
        }
        if (type == TT_PRIM_LINE) {
          // last carries the end point over as the start of the next record.
          for (const OdGePoint2d& q : pts) ring.push_back(last = q);
        } else {
          // Quadratic B-spline: on-curve points halfway between successive control points.
          for (WORD i = 0; i + 1 < count; ++i) {
            const OdGePoint2d& ctrl = pts[i];
            // For points A, B, C the first piece runs to the middle of A and B with control A, the
            // second to C with control B.
            const OdGePoint2d to = i + 2 < count ? OdGePoint2d((pts[i].x + pts[i + 1].x) / 2, (pts[i].y + pts[i + 1].y) / 2) : pts[i + 1];
            // Eight chords per piece; k starts at 1 because the piece's start is already in the
            // ring.
            for (int k = 1; k <= 8; ++k) {
              const double t = k / 8.0, u = 1 - t;
              ring.emplace_back(u * u * last.x + 2 * u * t * ctrl.x + t * t * to.x, u * u * last.y + 2 * u * t * ctrl.y + t * t * to.y);
            }
            last = to;
          }
        }
        p += 4 + size_t(count) * sizeof(POINTFX);
      }
      at = end;
    }
  }
};

// Gives out window devices tied to this module; a request for a bitmap device gets a null pointer.
class WinOpenGlModule : public OdGsBaseModule {
public:
  OdGsDevicePtr createDevice() override {
    OdSmartPtr<WinOpenGlDevice> device = OdRxObjectImpl<WinOpenGlDevice>::createObject();
    device->setModule(this);
    return OdGsDevicePtr(device.get());
  }
  OdGsDevicePtr createBitmapDevice() override { return OdGsDevicePtr(); }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(WinOpenGlModule)
