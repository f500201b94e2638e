/*
 * Draws a picture into a static control through one Direct2D window target. PreSubclassWindow
 * creates the factory and the target once the control has its window, setImage replaces the
 * bitmap, and the erase and paint handlers both draw it through drawBitmap. A null pointer stands
 * for whatever could not be created; the callers test for it, because drawBitmap itself needs both
 * target and bitmap. The wheel changes only the zoom and asks for a repaint.
 */
#include "PvBitmapViewer.h"

#include <algorithm>

namespace {
const D2D1_PIXEL_FORMAT kPixelFormat = D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_IGNORE);

// Nulling the pointer lets the same field be released again or refilled; a null one is left alone.
template <class T>
void releaseInto(T*& p) {
  if (p) p->Release();
  p = nullptr;
}
}  // namespace

BEGIN_MESSAGE_MAP(PvBitmapViewer, CStatic)
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
  ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

PvBitmapViewer::~PvBitmapViewer() {
  releaseInto(bitmap);
  releaseInto(factory);
  releaseInto(renderTarget);
}

void PvBitmapViewer::PreSubclassWindow() {
  CStatic::PreSubclassWindow();
  if (!factory && D2D1CreateFactory(D2D1_FACTORY_TYPE_SINGLE_THREADED, &factory) != S_OK) factory = nullptr;
  if (factory && !renderTarget) {
    RECT rc{};
    GetClientRect(&rc);
    // A negative extent would become a huge number as UINT32, so it is raised to 0 first.
    const D2D1_SIZE_U size = D2D1::SizeU(static_cast<UINT32>(std::max<LONG>(rc.right - rc.left, 0)),
                                         static_cast<UINT32>(std::max<LONG>(rc.bottom - rc.top, 0)));
    if (factory->CreateHwndRenderTarget(D2D1::RenderTargetProperties(D2D1_RENDER_TARGET_TYPE_DEFAULT, kPixelFormat),
                                        D2D1::HwndRenderTargetProperties(m_hWnd, size), &renderTarget) != S_OK)
      renderTarget = nullptr;
  }
}

void PvBitmapViewer::setImage(std::unique_ptr<uint8_t[]> pixels, int32_t width, int32_t height) {
  releaseInto(bitmap);
  if (renderTarget && factory && pixels && width > 0 && height > 0) {
    FLOAT dpiX = 96, dpiY = 96;
    factory->GetDesktopDpi(&dpiX, &dpiY);
    const D2D1_SIZE_U size = D2D1::SizeU(static_cast<UINT32>(width), static_cast<UINT32>(height));
    if (renderTarget->CreateBitmap(size, nullptr, 0, D2D1::BitmapProperties(kPixelFormat, dpiX, dpiY), &bitmap) != S_OK)
      bitmap = nullptr;
    // Rows are width * 4 bytes apart, without padding. A failed copy drops the bitmap, so no
    // unfilled one is drawn.
    if (bitmap && bitmap->CopyFromMemory(nullptr, pixels.get(), static_cast<UINT32>(width) * 4) != S_OK)
      releaseInto(bitmap);
  }
  pixels.reset();
  if (m_hWnd) UpdateWindow();
}

// The picture's rectangle: fitted by the larger of the ratios between picture and control (in either
// direction), then divided by the zoom, centred on the control.
void PvBitmapViewer::drawBitmap() {
  RECT rc{};
  GetClientRect(&rc);
  const double w = rc.right - rc.left, h = rc.bottom - rc.top;
  const D2D1_SIZE_F size = bitmap->GetSize();
  const double bw = size.width, bh = size.height;
  // For a picture of 400 x 300 in a control of 200 x 200, bh / h is 1.5 and bw / w is 2, so s = 2:
  // drawn 200 x 150 at zoom 1 and 400 x 300 at zoom 0.5.
  double s = 1.0;
  if (bh < h) s = h / bh;
  else if (bh > h) s = std::max(s, bh / h);
  if (bw < w) s = std::max(s, w / bw);
  else if (bw > w) s = std::max(s, bw / w);
  s *= zoom;
  const double cx = rc.right / 2.0, cy = rc.bottom / 2.0, dw = bw / s, dh = bh / s;
  const D2D1_RECT_F destination = D2D1::RectF(static_cast<FLOAT>(cx - dw / 2), static_cast<FLOAT>(cy - dh / 2),
                                              static_cast<FLOAT>(cx + dw / 2), static_cast<FLOAT>(cy + dh / 2));
  renderTarget->DrawBitmap(bitmap, destination, 1.0f, D2D1_BITMAP_INTERPOLATION_MODE_LINEAR, nullptr);
}

// The whole picture is drawn here: grey, then the bitmap.
BOOL PvBitmapViewer::OnEraseBkgnd(CDC*) {
  if (!renderTarget) return TRUE;
  renderTarget->BeginDraw();
  renderTarget->SetTransform(D2D1::Matrix3x2F::Translation(panX, panY));
  renderTarget->Clear(D2D1::ColorF(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1.0f));
  if (bitmap) drawBitmap();
  renderTarget->EndDraw();
  return TRUE;
}

void PvBitmapViewer::OnPaint() {
  // Constructed before the early return because it validates the window; otherwise WM_PAINT would
  // keep coming while there is no bitmap.
  CPaintDC validate(this);
  if (!bitmap || !renderTarget) return;
  renderTarget->BeginDraw();
  renderTarget->SetTransform(D2D1::Matrix3x2F::Translation(panX, panY));
  drawBitmap();
  renderTarget->EndDraw();
}

BOOL PvBitmapViewer::OnMouseWheel(UINT, short delta, CPoint) {
  if (delta < 0) {
    zoom -= 0.1;
    // drawBitmap divides by the zoom, so it has to stay above 0.
    if (zoom <= 0.0) zoom = 0.0000001;
  } else {
    zoom += 0.1;
  }
  Invalidate(TRUE);
  return TRUE;
}
