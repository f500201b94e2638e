// A minimal Direct2D over cairo: a single-threaded factory, window render targets and bitmaps of 32-bit
// B, G, R, A pixels. A render target paints into a picture of its window's size and hands it to the window
// at EndDraw (ui::setWindowPicture), so snapshots of the window show what was drawn. The calls a render
// target takes are recorded for tests (d2d::recordedCalls).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "com/com.h"
#include "ui/api.h"
#include "win/types.h"

using FLOAT = float;
using UINT32 = uint32_t;

enum D2D1_FACTORY_TYPE { D2D1_FACTORY_TYPE_SINGLE_THREADED = 0, D2D1_FACTORY_TYPE_MULTI_THREADED = 1 };
enum DXGI_FORMAT { DXGI_FORMAT_UNKNOWN = 0, DXGI_FORMAT_B8G8R8A8_UNORM = 87 };
enum D2D1_ALPHA_MODE {
  D2D1_ALPHA_MODE_UNKNOWN = 0,
  D2D1_ALPHA_MODE_PREMULTIPLIED = 1,
  D2D1_ALPHA_MODE_STRAIGHT = 2,
  D2D1_ALPHA_MODE_IGNORE = 3
};
enum D2D1_RENDER_TARGET_TYPE { D2D1_RENDER_TARGET_TYPE_DEFAULT = 0, D2D1_RENDER_TARGET_TYPE_SOFTWARE = 1 };
enum D2D1_RENDER_TARGET_USAGE { D2D1_RENDER_TARGET_USAGE_NONE = 0 };
enum D2D1_FEATURE_LEVEL { D2D1_FEATURE_LEVEL_DEFAULT = 0 };
enum D2D1_PRESENT_OPTIONS { D2D1_PRESENT_OPTIONS_NONE = 0 };
enum D2D1_BITMAP_INTERPOLATION_MODE {
  D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR = 0,
  D2D1_BITMAP_INTERPOLATION_MODE_LINEAR = 1
};

struct D2D1_PIXEL_FORMAT {
  DXGI_FORMAT format = DXGI_FORMAT_UNKNOWN;
  D2D1_ALPHA_MODE alphaMode = D2D1_ALPHA_MODE_UNKNOWN;
};
struct D2D1_SIZE_U {
  UINT32 width = 0, height = 0;
};
struct D2D1_SIZE_F {
  FLOAT width = 0, height = 0;
};
struct D2D1_RECT_F {
  FLOAT left = 0, top = 0, right = 0, bottom = 0;
};
struct D2D1_RECT_U {
  UINT32 left = 0, top = 0, right = 0, bottom = 0;
};
struct D2D1_COLOR_F {
  FLOAT r = 0, g = 0, b = 0, a = 0;
};
// x' = x _11 + y _21 + _31, y' = x _12 + y _22 + _32.
struct D2D1_MATRIX_3X2_F {
  FLOAT _11 = 1, _12 = 0, _21 = 0, _22 = 1, _31 = 0, _32 = 0;
};
struct D2D1_BITMAP_PROPERTIES {
  D2D1_PIXEL_FORMAT pixelFormat;
  FLOAT dpiX = 96, dpiY = 96;
};
struct D2D1_RENDER_TARGET_PROPERTIES {
  D2D1_RENDER_TARGET_TYPE type = D2D1_RENDER_TARGET_TYPE_DEFAULT;
  D2D1_PIXEL_FORMAT pixelFormat;
  FLOAT dpiX = 0, dpiY = 0;
  D2D1_RENDER_TARGET_USAGE usage = D2D1_RENDER_TARGET_USAGE_NONE;
  D2D1_FEATURE_LEVEL minLevel = D2D1_FEATURE_LEVEL_DEFAULT;
};
struct D2D1_HWND_RENDER_TARGET_PROPERTIES {
  HWND hwnd = nullptr;
  D2D1_SIZE_U pixelSize;
  D2D1_PRESENT_OPTIONS presentOptions = D2D1_PRESENT_OPTIONS_NONE;
};

struct ID2D1Factory;
struct ID2D1Resource : IUnknown {
  virtual void STDMETHODCALLTYPE GetFactory(ID2D1Factory** factory) const = 0;
};

struct ID2D1Bitmap : ID2D1Resource {
  virtual D2D1_SIZE_F STDMETHODCALLTYPE GetSize() const = 0;
  virtual D2D1_SIZE_U STDMETHODCALLTYPE GetPixelSize() const = 0;
  virtual HRESULT STDMETHODCALLTYPE CopyFromMemory(const D2D1_RECT_U* dstRect, const void* srcData, UINT32 pitch) = 0;
};

struct ID2D1RenderTarget : ID2D1Resource {
  virtual HRESULT STDMETHODCALLTYPE CreateBitmap(D2D1_SIZE_U size, const void* srcData, UINT32 pitch,
                                                 const D2D1_BITMAP_PROPERTIES& properties, ID2D1Bitmap** bitmap) = 0;
  virtual void STDMETHODCALLTYPE BeginDraw() = 0;
  virtual void STDMETHODCALLTYPE SetTransform(const D2D1_MATRIX_3X2_F& transform) = 0;
  virtual void STDMETHODCALLTYPE Clear(const D2D1_COLOR_F& color) = 0;
  virtual void STDMETHODCALLTYPE DrawBitmap(ID2D1Bitmap* bitmap, const D2D1_RECT_F& destination, FLOAT opacity,
                                            D2D1_BITMAP_INTERPOLATION_MODE mode, const D2D1_RECT_F* source) = 0;
  virtual HRESULT STDMETHODCALLTYPE EndDraw() = 0;
  virtual D2D1_SIZE_F STDMETHODCALLTYPE GetSize() const = 0;
};

struct ID2D1HwndRenderTarget : ID2D1RenderTarget {
  virtual HWND STDMETHODCALLTYPE GetHwnd() const = 0;
};

struct ID2D1Factory : IUnknown {
  virtual void STDMETHODCALLTYPE GetDesktopDpi(FLOAT* dpiX, FLOAT* dpiY) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateHwndRenderTarget(const D2D1_RENDER_TARGET_PROPERTIES& properties,
                                                           const D2D1_HWND_RENDER_TARGET_PROPERTIES& hwndProperties,
                                                           ID2D1HwndRenderTarget** target) = 0;
};

inline constexpr GUID IID_ID2D1Factory = {0x06152247, 0x6f50, 0x465a, {0x92, 0x45, 0x11, 0x8b, 0xfd, 0x3b, 0x60, 0x07}};

// E_INVALIDARG for an interface other than ID2D1Factory.
extern "C" ORVA_UI_API HRESULT D2D1CreateFactory(D2D1_FACTORY_TYPE type, REFIID riid, const void* options,
                                                void** factory);
inline HRESULT D2D1CreateFactory(D2D1_FACTORY_TYPE type, ID2D1Factory** factory) {
  return D2D1CreateFactory(type, IID_ID2D1Factory, nullptr, reinterpret_cast<void**>(factory));
}

namespace D2D1 {
inline D2D1_PIXEL_FORMAT PixelFormat(DXGI_FORMAT format = DXGI_FORMAT_UNKNOWN,
                                     D2D1_ALPHA_MODE alpha = D2D1_ALPHA_MODE_UNKNOWN) {
  return {format, alpha};
}
inline D2D1_RENDER_TARGET_PROPERTIES RenderTargetProperties(
    D2D1_RENDER_TARGET_TYPE type = D2D1_RENDER_TARGET_TYPE_DEFAULT, D2D1_PIXEL_FORMAT format = PixelFormat(),
    FLOAT dpiX = 0, FLOAT dpiY = 0, D2D1_RENDER_TARGET_USAGE usage = D2D1_RENDER_TARGET_USAGE_NONE,
    D2D1_FEATURE_LEVEL level = D2D1_FEATURE_LEVEL_DEFAULT) {
  return {type, format, dpiX, dpiY, usage, level};
}
inline D2D1_HWND_RENDER_TARGET_PROPERTIES HwndRenderTargetProperties(
    HWND hwnd, D2D1_SIZE_U size = {}, D2D1_PRESENT_OPTIONS options = D2D1_PRESENT_OPTIONS_NONE) {
  return {hwnd, size, options};
}
inline D2D1_SIZE_U SizeU(UINT32 width = 0, UINT32 height = 0) { return {width, height}; }
inline D2D1_RECT_F RectF(FLOAT left, FLOAT top, FLOAT right, FLOAT bottom) { return {left, top, right, bottom}; }
inline D2D1_BITMAP_PROPERTIES BitmapProperties(D2D1_PIXEL_FORMAT format = PixelFormat(), FLOAT dpiX = 96,
                                               FLOAT dpiY = 96) {
  return {format, dpiX, dpiY};
}
inline D2D1_COLOR_F ColorF(FLOAT r, FLOAT g, FLOAT b, FLOAT a = 1) { return {r, g, b, a}; }
struct Matrix3x2F : D2D1_MATRIX_3X2_F {
  static Matrix3x2F Translation(FLOAT x, FLOAT y) {
    Matrix3x2F m;
    m._31 = x;
    m._32 = y;
    return m;
  }
  static Matrix3x2F Identity() { return Matrix3x2F(); }
};
}  // namespace D2D1

namespace d2d {
// One call a render target took: its name and its numbers (SetTransform: the six entries; Clear: r, g,
// b, a; DrawBitmap: the destination's left, top, right, bottom, the opacity and the interpolation mode).
struct Call {
  std::string name;
  std::vector<double> values;
};
ORVA_UI_API std::vector<Call> recordedCalls();
ORVA_UI_API void clearRecordedCalls();
// The resolution GetDesktopDpi reports (96 by default), and whether render targets can be made (a test's
// way to take Direct2D away).
ORVA_UI_API void setDesktopDpi(FLOAT dpi);
ORVA_UI_API void setAvailable(bool available);
}  // namespace d2d
