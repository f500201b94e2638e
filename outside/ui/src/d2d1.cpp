// Direct2D over cairo: bitmaps are RGB24 image surfaces (the B, G, R, A bytes of a pixel are cairo's
// layout on a little-endian machine; the fourth byte is ignored, as the alpha mode "ignore" wants), a
// window render target paints onto a surface of its pixel size and gives it to its window at EndDraw.
#include "ui/d2d1.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "ui/palette.h"

namespace {

// Guards the three globals below, which all factories and targets share. It is not recursive, so
// code that holds it must not call record() or GetDesktopDpi(), which take it themselves.
std::mutex g_lock;
std::vector<d2d::Call> g_calls;
FLOAT g_dpi = 96;
bool g_available = true;

// The library takes the COM stand-in's header only, so IUnknown's identifier is spelled out here.
constexpr GUID kIUnknown = {0x00000000, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// The drawing methods call this before they check for an open frame, so a call that then draws
// nothing is still in the log.
void record(const char* name, std::vector<double> values) {
  std::lock_guard lock(g_lock);
  g_calls.push_back({name, std::move(values)});
}

// Supplies the IUnknown part for the classes below, which add only their own interface's methods.
template <class Interface>
class Counted : public Interface {
public:
  ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
  ULONG STDMETHODCALLTYPE Release() override {
    // The decremented value is kept in a local because m_refs is gone once the object has deleted
    // itself.
    const ULONG left = --m_refs;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // Only IUnknown is answered here; a class that exposes its own identifier overrides this, as
    // Factory does.
    if (!IsEqualGUID(riid, kIUnknown)) return E_NOINTERFACE;
    *out = static_cast<IUnknown*>(this);
    AddRef();
    return S_OK;
  }
  // Virtual, so that "delete this" in Release() runs the derived destructor and frees its cairo
  // objects.
  virtual ~Counted() = default;

private:
  // Starts at one: whoever calls new owns that reference, and a failed creation is undone with
  // Release().
  std::atomic<ULONG> m_refs{1};
};

class Factory;

class Bitmap : public Counted<ID2D1Bitmap> {
public:
  // A DPI that is not positive becomes 96, which also keeps the divisions in GetSize() from
  // dividing by zero.
  Bitmap(ID2D1Factory* factory, D2D1_SIZE_U size, FLOAT dpiX, FLOAT dpiY)
      : m_factory(factory), m_size(size), m_dpiX(dpiX > 0 ? dpiX : 96), m_dpiY(dpiY > 0 ? dpiY : 96) {
    m_surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(size.width), static_cast<int>(size.height));
  }
  ~Bitmap() override { cairo_surface_destroy(m_surface); }
  // Cairo reports a failed creation through the surface's status, not a null pointer, so creators
  // must ask this before handing the object out.
  bool valid() const { return cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS; }
  cairo_surface_t* surface() const { return m_surface; }

  void STDMETHODCALLTYPE GetFactory(ID2D1Factory** factory) const override {
    if (!factory) return;
    *factory = m_factory;
    if (m_factory) m_factory->AddRef();
  }
  // Size in device-independent pixels: 300 pixels at 144 DPI give 200.
  D2D1_SIZE_F STDMETHODCALLTYPE GetSize() const override {
    return {m_size.width * 96.0f / m_dpiX, m_size.height * 96.0f / m_dpiY};
  }
  D2D1_SIZE_U STDMETHODCALLTYPE GetPixelSize() const override { return m_size; }
  // Copies rows into the pixel rectangle dst, or the whole bitmap when dst is null. The source
  // starts at the rectangle's own corner: for {2, 1, 5, 3}, its row 0 goes to bitmap row 1, 8
  // bytes in, 12 bytes long.
  HRESULT STDMETHODCALLTYPE CopyFromMemory(const D2D1_RECT_U* dst, const void* src, UINT32 pitch) override {
    if (!src) return E_INVALIDARG;
    D2D1_RECT_U r = dst ? *dst : D2D1_RECT_U{0, 0, m_size.width, m_size.height};
    // The order of the edges is tested first because they are unsigned: the width computed in the
    // pitch test would wrap if left exceeded right.
    if (r.left > r.right || r.top > r.bottom || r.right > m_size.width || r.bottom > m_size.height)
      return E_INVALIDARG;
    if (pitch < (r.right - r.left) * 4) return E_INVALIDARG;
    // Cairo requires a flush before its pixels are touched directly and mark_dirty afterwards, or
    // it may work from stale contents.
    cairo_surface_flush(m_surface);
    unsigned char* data = cairo_image_surface_get_data(m_surface);
    const int stride = cairo_image_surface_get_stride(m_surface);
    const auto* from = static_cast<const unsigned char*>(src);
    for (UINT32 y = r.top; y < r.bottom; ++y)
      std::memcpy(data + static_cast<size_t>(y) * stride + r.left * 4, from + static_cast<size_t>(y - r.top) * pitch,
                  (r.right - r.left) * 4);
    cairo_surface_mark_dirty(m_surface);
    return S_OK;
  }

private:
  ID2D1Factory* m_factory;
  D2D1_SIZE_U m_size;
  FLOAT m_dpiX, m_dpiY;
  cairo_surface_t* m_surface = nullptr;
};

class HwndTarget : public Counted<ID2D1HwndRenderTarget> {
public:
  HwndTarget(ID2D1Factory* factory, HWND hwnd, D2D1_SIZE_U size, FLOAT dpiX, FLOAT dpiY)
      : m_factory(factory), m_hwnd(hwnd), m_size(size), m_dpiX(dpiX), m_dpiY(dpiY) {
    // The target keeps its factory alive until its destructor releases it.
    m_factory->AddRef();
    m_surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(size.width), static_cast<int>(size.height));
  }
  ~HwndTarget() override {
    if (m_cr) cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
    m_factory->Release();
  }
  // Same rule as for Bitmap: to be checked straight after construction.
  bool valid() const { return cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS; }

  void STDMETHODCALLTYPE GetFactory(ID2D1Factory** factory) const override {
    if (!factory) return;
    *factory = m_factory;
    m_factory->AddRef();
  }
  HWND STDMETHODCALLTYPE GetHwnd() const override { return m_hwnd; }
  D2D1_SIZE_F STDMETHODCALLTYPE GetSize() const override {
    return {m_size.width * 96.0f / m_dpiX, m_size.height * 96.0f / m_dpiY};
  }
  HRESULT STDMETHODCALLTYPE CreateBitmap(D2D1_SIZE_U size, const void* src, UINT32 pitch,
                                         const D2D1_BITMAP_PROPERTIES& properties, ID2D1Bitmap** bitmap) override {
    if (!bitmap) return E_POINTER;
    *bitmap = nullptr;
    // Sides must be 1 to 16384 pixels and the format BGRA; other input is refused before anything
    // is allocated.
    if (properties.pixelFormat.format != DXGI_FORMAT_B8G8R8A8_UNORM || size.width == 0 || size.height == 0 ||
        size.width > 16384 || size.height > 16384)
      return E_INVALIDARG;
    auto* made = new Bitmap(m_factory, size, properties.dpiX, properties.dpiY);
    if (!made->valid()) {
      made->Release();
      return E_FAIL;
    }
    // Without source memory the bitmap keeps the zeroed pixels of a new cairo image surface, which
    // show as black.
    if (src && made->CopyFromMemory(nullptr, src, pitch) != S_OK) {
      made->Release();
      return E_INVALIDARG;
    }
    *bitmap = made;
    return S_OK;
  }
  void STDMETHODCALLTYPE BeginDraw() override {
    record("BeginDraw", {});
    // A context left by a BeginDraw() without EndDraw() is dropped; what it painted stays on the
    // surface.
    if (m_cr) cairo_destroy(m_cr);
    m_cr = cairo_create(m_surface);
    // Device-independent pixels: 96 a inch.
    cairo_scale(m_cr, m_dpiX / 96.0, m_dpiY / 96.0);
    // Kept so that SetTransform() can put the DPI scale back under every new matrix.
    cairo_get_matrix(m_cr, &m_base);
  }
  void STDMETHODCALLTYPE SetTransform(const D2D1_MATRIX_3X2_F& t) override {
    record("SetTransform", {t._11, t._12, t._21, t._22, t._31, t._32});
    if (!m_cr) return;
    cairo_matrix_t m;
    cairo_matrix_init(&m, t._11, t._12, t._21, t._22, t._31, t._32);
    cairo_matrix_t full;
    // Cairo applies the first operand first, so the caller's matrix works in device-independent
    // pixels and the DPI scale follows. At 192 DPI a shift of 10 moves 20 pixels. Starting from
    // m_base makes each call replace the former transform, not add to it.
    cairo_matrix_multiply(&full, &m, &m_base);
    cairo_set_matrix(m_cr, &full);
  }
  void STDMETHODCALLTYPE Clear(const D2D1_COLOR_F& c) override {
    record("Clear", {c.r, c.g, c.b, c.a});
    if (!m_cr) return;
    cairo_save(m_cr);
    cairo_set_source_rgba(m_cr, c.r, c.g, c.b, c.a);
    // SOURCE overwrites what is there where the default operator would blend; the save and restore
    // around it keep this from leaking into later drawing.
    cairo_set_operator(m_cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(m_cr);
    cairo_restore(m_cr);
  }
  void STDMETHODCALLTYPE DrawBitmap(ID2D1Bitmap* bitmap, const D2D1_RECT_F& d, FLOAT opacity,
                                    D2D1_BITMAP_INTERPOLATION_MODE mode, const D2D1_RECT_F* source) override {
    record("DrawBitmap", {d.left, d.top, d.right, d.bottom, opacity, static_cast<double>(mode)});
    // Gives null for a null bitmap or one of another class, since only Bitmap has a cairo surface
    // to paint from.
    auto* b = dynamic_cast<Bitmap*>(bitmap);
    if (!m_cr || !b) return;
    const D2D1_SIZE_U px = b->GetPixelSize();
    const D2D1_RECT_F s = source ? *source : D2D1_RECT_F{0, 0, static_cast<FLOAT>(px.width), static_cast<FLOAT>(px.height)};
    const double sw = s.right - s.left, sh = s.bottom - s.top, dw = d.right - d.left, dh = d.bottom - d.top;
    // Empty rectangles are left out because a zero scale cannot be inverted and would put the
    // cairo context into a lasting error state.
    if (sw <= 0 || sh <= 0 || dw == 0 || dh == 0) return;
    cairo_save(m_cr);
    // The clip is set before the translate and scale, while coordinates are still the target's. It
    // also hides the parts of the bitmap outside the source rectangle, which the paint would
    // otherwise show.
    cairo_rectangle(m_cr, d.left, d.top, dw, dh);
    cairo_clip(m_cr);
    cairo_translate(m_cr, d.left, d.top);
    cairo_scale(m_cr, dw / sw, dh / sh);
    // After the scale, one unit is one source unit, and the offset brings the source corner to the
    // destination corner. With source {20, 0, 70, 50} and destination {10, 10, 110, 110} the scale
    // is 2 and source x 20 lands on 10.
    cairo_set_source_surface(m_cr, b->surface(), -s.left, -s.top);
    cairo_pattern_set_filter(cairo_get_source(m_cr), mode == D2D1_BITMAP_INTERPOLATION_MODE_LINEAR
                                                         ? CAIRO_FILTER_BILINEAR
                                                         : CAIRO_FILTER_NEAREST);
    cairo_paint_with_alpha(m_cr, std::clamp(static_cast<double>(opacity), 0.0, 1.0));
    cairo_restore(m_cr);
  }
  // Closes the frame and hands the window a copy of the pixels, so later drawing does not alter
  // the picture already given. Without a BeginDraw() before it, it fails and the window keeps its
  // picture.
  HRESULT STDMETHODCALLTYPE EndDraw() override {
    record("EndDraw", {});
    if (!m_cr) return E_FAIL;
    cairo_destroy(m_cr);
    m_cr = nullptr;
    cairo_surface_flush(m_surface);
    ui::WindowPicture picture;
    picture.width = static_cast<int>(m_size.width);
    picture.height = static_cast<int>(m_size.height);
    picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
    const unsigned char* data = cairo_image_surface_get_data(m_surface);
    const int stride = cairo_image_surface_get_stride(m_surface);
    for (int y = 0; y < picture.height; ++y) {
      // Rows are found by stride, as cairo may pad them beyond width * 4 bytes.
      const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
      // The unused top byte is cleared: 0xFF102030 becomes 0x102030.
      for (int x = 0; x < picture.width; ++x) picture.pixels[static_cast<size_t>(y) * picture.width + x] = row[x] & 0xFFFFFF;
    }
    if (m_hwnd) ui::setWindowPicture(m_hwnd, std::move(picture));
    return S_OK;
  }

private:
  ID2D1Factory* m_factory;
  HWND m_hwnd;
  D2D1_SIZE_U m_size;
  FLOAT m_dpiX, m_dpiY;
  cairo_surface_t* m_surface = nullptr;
  // Non-null only between BeginDraw() and EndDraw(); the drawing methods use it to tell whether a
  // frame is open.
  cairo_t* m_cr = nullptr;
  cairo_matrix_t m_base{};
};

class Factory : public Counted<ID2D1Factory> {
public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    // A null out falls through to the base, which returns E_POINTER.
    if (out && IsEqualGUID(riid, IID_ID2D1Factory)) {
      *out = static_cast<ID2D1Factory*>(this);
      AddRef();
      return S_OK;
    }
    return Counted<ID2D1Factory>::QueryInterface(riid, out);
  }
  void STDMETHODCALLTYPE GetDesktopDpi(FLOAT* dpiX, FLOAT* dpiY) override {
    std::lock_guard lock(g_lock);
    if (dpiX) *dpiX = g_dpi;
    if (dpiY) *dpiY = g_dpi;
  }
  HRESULT STDMETHODCALLTYPE CreateHwndRenderTarget(const D2D1_RENDER_TARGET_PROPERTIES& properties,
                                                   const D2D1_HWND_RENDER_TARGET_PROPERTIES& hwnd,
                                                   ID2D1HwndRenderTarget** target) override {
    if (!target) return E_POINTER;
    *target = nullptr;
    {
      // The lock has its own block because GetDesktopDpi() below takes it again and would
      // deadlock.
      std::lock_guard lock(g_lock);
      if (!g_available) return E_FAIL;
    }
    const DXGI_FORMAT format = properties.pixelFormat.format;
    if (!hwnd.hwnd || (format != DXGI_FORMAT_UNKNOWN && format != DXGI_FORMAT_B8G8R8A8_UNORM) ||
        hwnd.pixelSize.width > 16384 || hwnd.pixelSize.height > 16384)
      return E_INVALIDARG;
    FLOAT dpiX = properties.dpiX, dpiY = properties.dpiY;
    // If either value is not positive, both are replaced by the desktop's: {144, 0} becomes {96,
    // 96} by default.
    if (dpiX <= 0 || dpiY <= 0) GetDesktopDpi(&dpiX, &dpiY);
    auto* made = new HwndTarget(this, hwnd.hwnd, hwnd.pixelSize, dpiX, dpiY);
    if (!made->valid()) {
      made->Release();
      return E_FAIL;
    }
    *target = made;
    return S_OK;
  }
};

}  // namespace

// The new factory's first reference passes to the caller. The availability switch is not consulted
// here; it acts when a render target is created.
extern "C" HRESULT D2D1CreateFactory(D2D1_FACTORY_TYPE, REFIID riid, const void*, void** factory) {
  if (!factory) return E_POINTER;
  *factory = nullptr;
  if (!IsEqualGUID(riid, IID_ID2D1Factory)) return E_INVALIDARG;
  *factory = static_cast<ID2D1Factory*>(new Factory());
  return S_OK;
}

namespace d2d {
// Returns a copy, so the caller can read it without the lock while drawing goes on.
std::vector<Call> recordedCalls() {
  std::lock_guard lock(g_lock);
  return g_calls;
}
void clearRecordedCalls() {
  std::lock_guard lock(g_lock);
  g_calls.clear();
}
// Read when a target is created, so existing targets keep their DPI; a value that is not positive
// restores 96.
void setDesktopDpi(FLOAT dpi) {
  std::lock_guard lock(g_lock);
  g_dpi = dpi > 0 ? dpi : 96;
}
// Affects later target creation only; targets already made go on drawing.
void setAvailable(bool available) {
  std::lock_guard lock(g_lock);
  g_available = available;
}
}  // namespace d2d
