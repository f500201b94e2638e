// Pictures of the kit's devices for the tests: a device of a module of the module folder, its pixels
// however it shows them, PNG files of pixels and their comparison with a pixel's neighbours.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Gs.h"
#include "RxDynamicLinker.h"
#include "RxVariant.h"
#include "gl/record.h"
#include "ui/gdi.h"
#include "ui/raster.h"

// Pixels 0x00RRGGBB, the top row first.
struct Pixels {
  int width = 0, height = 0;
  std::vector<uint32_t> data;
  uint32_t at(int x, int y) const { return data[size_t(y) * size_t(width) + size_t(x)]; }
};

inline OdGsDevicePtr kitDevice(const char16_t* moduleFile) {
  OdGsModulePtr module = OdGsModule::cast(odrxDynamicLinker()->loadModule(OdString(moduleFile), false).get());
  return module.isNull() ? OdGsDevicePtr() : module->createDevice();
}

inline void setIntegerProperty(OdGsDevice* device, const char16_t* name, OdInt64 value) {
  OdRxVariantPtr v = OdRxVariant::create();
  v->setInt64(value);
  device->properties()->putAt(OdString(name), v.get());
}

// The "RasterImage" of a bitmap device: 24-bit rows, the bottom one first, blue green red.
inline Pixels rasterPixels(OdGsDevice* device) {
  Pixels p;
  OdGiRasterImagePtr image = OdGiRasterImage::cast(device->properties()->getAt(OdString(u"RasterImage")).get());
  if (image.isNull()) return p;
  p.width = int(image->pixelWidth()), p.height = int(image->pixelHeight());
  std::vector<OdUInt8> line(image->scanLineSize());
  p.data.resize(size_t(p.width) * size_t(p.height));
  for (int y = 0; y < p.height; ++y) {
    image->scanLines(line.data(), OdUInt32(p.height - 1 - y), 1);
    for (int x = 0; x < p.width; ++x)
      p.data[size_t(y) * size_t(p.width) + size_t(x)] =
          (uint32_t(line[3 * size_t(x) + 2]) << 16) | (uint32_t(line[3 * size_t(x) + 1]) << 8) | line[3 * size_t(x)];
  }
  return p;
}

inline bool writePixelsPng(const Pixels& p, const std::string& path) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, p.width, p.height);
  cairo_surface_flush(s);
  unsigned char* bytes = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      reinterpret_cast<uint32_t*>(bytes + size_t(y) * size_t(stride))[x] = p.at(x, y);
  cairo_surface_mark_dirty(s);
  const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  return ok;
}

inline Pixels readPixelsPng(const std::string& path) {
  Pixels p;
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_flush(s);
    p.width = cairo_image_surface_get_width(s), p.height = cairo_image_surface_get_height(s);
    const unsigned char* bytes = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        p.data.push_back(reinterpret_cast<const uint32_t*>(bytes + size_t(y) * size_t(stride))[x] & 0xFFFFFFu);
  }
  cairo_surface_destroy(s);
  return p;
}

inline bool nearColour(uint32_t a, uint32_t b, int tolerance) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
  return true;
}

// Whether a pixel within one of (x, y) has more than half of the colour's strength (an edge pixel of a
// smoothed line of one pixel has at least half).
inline bool showsNear(const Pixels& p, int x, int y, uint32_t rgb) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int u = x + dx, v = y + dy;
      if (u >= 0 && v >= 0 && u < p.width && v < p.height && nearColour(p.at(u, v), rgb, 127)) return true;
    }
  return false;
}

// The share of the pixels of `a` outside `skip` (x0, y0, x1, y1) that no pixel of `b` within one pixel of
// their place matches within `tolerance` per channel, taken both ways.
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
  bool holds(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};
inline double unmatchedShare(const Pixels& a, const Pixels& b, int tolerance, const PixelBox& skip) {
  if (a.width != b.width || a.height != b.height || a.data.empty()) return 1.0;
  size_t unmatched = 0;
  auto oneWay = [&](const Pixels& from, const Pixels& to) {
    for (int y = 0; y < from.height; ++y)
      for (int x = 0; x < from.width; ++x) {
        if (skip.holds(x, y)) continue;
        bool found = false;
        for (int dy = -1; dy <= 1 && !found; ++dy)
          for (int dx = -1; dx <= 1 && !found; ++dx) {
            const int u = x + dx, v = y + dy;
            found = u >= 0 && v >= 0 && u < to.width && v < to.height && nearColour(from.at(x, y), to.at(u, v), tolerance);
          }
        unmatched += found ? 0 : 1;
      }
  };
  oneWay(a, b);
  oneWay(b, a);
  return double(unmatched) / (2.0 * double(a.data.size()));
}
