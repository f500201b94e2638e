// Reading printed pages back in tests: a command's output (pdfinfo, pdftoppm) and a PNG page's pixels.
#pragma once

#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace printtest {

inline std::string shell(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return out;
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, pipe.get())) out.append(buf, n);
  return out;
}

// A PNG page; pixel answers 0xRRGGBB, or -1 outside the picture or for a file that could not be read.
struct Page {
  explicit Page(const std::filesystem::path& p) : surface(cairo_image_surface_create_from_png(p.c_str())) {}
  ~Page() { cairo_surface_destroy(surface); }
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;
  bool ok() const { return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS; }
  int width() const { return ok() ? cairo_image_surface_get_width(surface) : 0; }
  int height() const { return ok() ? cairo_image_surface_get_height(surface) : 0; }
  long pixel(int x, int y) const {
    if (!ok() || x < 0 || y < 0 || x >= width() || y >= height()) return -1;
    cairo_surface_flush(surface);
    const uint8_t* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
  }
  cairo_surface_t* surface;
};

}  // namespace printtest
