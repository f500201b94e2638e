// Pictures of windows as PNG files, and their comparison.
#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "state.h"

namespace gl {

// The pixels come from windowPixels, top row first and as 0x00RRGGBB. An empty vector means the
// window has no buffer yet, and then no file is touched. The error text is optional and is written
// only on failure.
bool writeWindowPng(HWND window, const std::string& path, std::string* error) {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels = windowPixels(window, &width, &height);
    if (pixels.empty()) {
        if (error) *error = "the window has no OpenGL buffer";
        return false;
    }
    // RGB24 ignores the top byte of each pixel, which windowPixels leaves at zero; as ARGB32 the
    // same pixels would be fully transparent.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    // Row by row, because cairo chooses its own stride, while the source rows are packed without
    // gaps.
    for (int y = 0; y < height; ++y)
        std::memcpy(data + static_cast<size_t>(y) * stride, pixels.data() + static_cast<size_t>(y) * width, width * 4u);
    // Cairo must be told that its memory was changed directly before it reads the surface again.
    cairo_surface_mark_dirty(s);
    cairo_status_t status = cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
    if (status != CAIRO_STATUS_SUCCESS) {
        if (error) *error = "cannot write " + path + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

// Two pictures match when their sizes are equal and at most the share `differing` of their pixels
// is off by more than `tolerance` in some channel. With tolerance 2, channel values 0x10 and 0x12
// still match, 0x10 and 0x13 do not.
bool comparePng(const std::string& a, const std::string& b, int tolerance, std::string* error, double differing) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    cairo_surface_t* sa = cairo_image_surface_create_from_png(a.c_str());
    cairo_surface_t* sb = cairo_image_surface_create_from_png(b.c_str());
    // Frees both surfaces on every return. A failed load yields an error surface, not null, so its
    // status can be asked and it can be destroyed like the others.
    struct Release {
        cairo_surface_t *a, *b;
        ~Release() { cairo_surface_destroy(a), cairo_surface_destroy(b); }
    } release{sa, sb};
    if (cairo_surface_status(sa) != CAIRO_STATUS_SUCCESS) return fail("cannot read " + a);
    if (cairo_surface_status(sb) != CAIRO_STATUS_SUCCESS) return fail("cannot read " + b);
    int w = cairo_image_surface_get_width(sa), h = cairo_image_surface_get_height(sa);
    if (w != cairo_image_surface_get_width(sb) || h != cairo_image_surface_get_height(sb))
        return fail("sizes differ: " + std::to_string(w) + " x " + std::to_string(h) + " and " +
                    std::to_string(cairo_image_surface_get_width(sb)) + " x " +
                    std::to_string(cairo_image_surface_get_height(sb)));
    bool alphaA = cairo_image_surface_get_format(sa) == CAIRO_FORMAT_ARGB32;
    bool alphaB = cairo_image_surface_get_format(sb) == CAIRO_FORMAT_ARGB32;
    const unsigned char* da = cairo_image_surface_get_data(sa);
    const unsigned char* db = cairo_image_surface_get_data(sb);
    int stA = cairo_image_surface_get_stride(sa), stB = cairo_image_surface_get_stride(sb);
    // A negative share counts as zero, so the first differing pixel fails the comparison.
    const double allowed = std::max(0.0, differing) * static_cast<double>(w) * h;
    size_t count = 0;
    char first[96] = {};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t pa = reinterpret_cast<const uint32_t*>(da + static_cast<size_t>(y) * stA)[x];
            uint32_t pb = reinterpret_cast<const uint32_t*>(db + static_cast<size_t>(y) * stB)[x];
            // The top byte of a picture without alpha has no meaning; filling it makes such a
            // picture equal to an opaque one with alpha.
            if (!alphaA) pa |= 0xFF000000u;
            if (!alphaB) pb |= 0xFF000000u;
            for (int shift = 0; shift < 32; shift += 8) {
                int ca = (pa >> shift) & 0xFF, cb = (pb >> shift) & 0xFF;
                if (std::abs(ca - cb) > tolerance) {
                    // Only the first difference is described, even if the comparison fails many
                    // pixels later.
                    if (count++ == 0)
                        std::snprintf(first, sizeof first, "pixel (%d, %d) differs: %08X and %08X", x, y, pa, pb);
                    if (static_cast<double>(count) > allowed)
                        return fail(std::string(first) + (differing > 0 ? " (more than the share allowed)" : ""));
                    // A pixel counts once, however many of its channels differ.
                    break;
                }
            }
        }
    return true;
}

}  // namespace gl
