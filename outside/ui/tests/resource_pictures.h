// The images of a resource script's icons and bitmaps read from their files, to check a picture's pixels
// against: 32-bit icons (their alpha) and 24-bit bitmaps, uncompressed, as the resource scripts hold them.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "png_reader.h"
#include "ui/gdi.h"

struct ResourcePicture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0xAARRGGBB, rows from the top
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

namespace resource_pictures_detail {
inline uint32_t le(const std::vector<uint8_t>& d, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | (at + static_cast<size_t>(i) < d.size() ? d[at + static_cast<size_t>(i)] : 0);
    return v;
}
// A device-independent bitmap from its header on: 24 or 32 bits, rows from the bottom; an icon's
// header gives twice its height (the mask's rows follow).
inline ResourcePicture dib(const std::vector<uint8_t>& d, size_t at, bool icon) {
    ResourcePicture p;
    const int width = static_cast<int>(le(d, at + 4, 4)), height = static_cast<int>(le(d, at + 8, 4)) / (icon ? 2 : 1);
    const int bits = static_cast<int>(le(d, at + 14, 2));
    if (width <= 0 || height <= 0 || (bits != 24 && bits != 32)) return p;
    const size_t stride = (static_cast<size_t>(width) * bits / 8 + 3) / 4 * 4, first = at + le(d, at, 4);
    if (first + stride * static_cast<size_t>(height) > d.size()) return p;
    p.width = width, p.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t px = first + stride * static_cast<size_t>(height - 1 - y) + static_cast<size_t>(x) * bits / 8;
            const uint32_t alpha = bits == 32 ? d[px + 3] : 0xFFu;
            p.pixels.push_back(alpha << 24 | uint32_t(d[px + 2]) << 16 | uint32_t(d[px + 1]) << 8 | d[px]);
        }
    return p;
}
inline std::vector<uint8_t> bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}
}  // namespace resource_pictures_detail

// A system colour as a picture's pixel holds it (0xRRGGBB).
inline uint32_t systemColour(int index) {
    const DWORD c = GetSysColor(index);  // 0x00BBGGRR
    return (c & 0xFFu) << 16 | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

// The image of an .ico file of that size, else its first (width 0 when it cannot be read).
inline ResourcePicture readIcon(const std::string& path, int width = 0, int height = 0) {
    using namespace resource_pictures_detail;
    const std::vector<uint8_t> d = bytes(path);
    if (d.size() < 22 || le(d, 2, 2) != 1) return {};
    size_t entry = 6;
    for (size_t i = 0, n = le(d, 4, 2); i < n && 6 + 16 * (i + 1) <= d.size(); ++i) {
        const size_t e = 6 + 16 * i;
        if ((d[e] ? d[e] : 256) == width && (d[e + 1] ? d[e + 1] : 256) == height) entry = e;
    }
    return dib(d, le(d, entry + 12, 4), true);
}

// A .bmp file (width 0 when it cannot be read).
inline ResourcePicture readBitmap(const std::string& path) {
    using namespace resource_pictures_detail;
    const std::vector<uint8_t> d = bytes(path);
    if (d.size() < 54 || d[0] != 'B' || d[1] != 'M') return {};
    return dib(d, 14, false);
}

// How many opaque pixels of the image (those not of `transparent`, 0xRRGGBB, when one is given) the
// picture does not show at x, y; -1 when the image does not lie inside the picture. 0: drawn there.
inline int missingPixels(const Picture& picture, int x, int y, const ResourcePicture& image,
                         int64_t transparent = -1) {
    if (image.width == 0 || x < 0 || y < 0 || x + image.width > picture.width || y + image.height > picture.height)
        return -1;
    int missing = 0;
    for (int row = 0; row < image.height; ++row)
        for (int column = 0; column < image.width; ++column) {
            const uint32_t p = image.at(column, row);
            if ((p >> 24) != 0xFF || (transparent >= 0 && (p & 0xFFFFFF) == static_cast<uint32_t>(transparent))) continue;
            missing += picture.at(x + column, y + row) != (p & 0xFFFFFF);
        }
    return missing;
}

// How many opaque pixels an image has (what missingPixels counts at most).
inline int opaquePixels(const ResourcePicture& image, int64_t transparent = -1) {
    int n = 0;
    for (uint32_t p : image.pixels)
        n += (p >> 24) == 0xFF && !(transparent >= 0 && (p & 0xFFFFFF) == static_cast<uint32_t>(transparent));
    return n;
}

// How many places of the picture show the grey box with a cross that stands for an image without pixels:
// pixels whose 3 x 3 neighbourhood is the box's grey (a text's smoothed edge never fills one).
inline int crossedBoxPixels(const Picture& picture) {
    constexpr uint32_t kBoxGrey = 0xD9D9D9u;
    int n = 0;
    for (int y = 1; y + 1 < picture.height; ++y)
        for (int x = 1; x + 1 < picture.width; ++x) {
            bool all = true;
            for (int dy = -1; dy <= 1 && all; ++dy)
                for (int dx = -1; dx <= 1 && all; ++dx) all = picture.at(x + dx, y + dy) == kBoxGrey;
            n += all;
        }
    return n;
}

// Where the picture shows the image whole (its opaque pixels, those not of `transparent`), top left
// corners in rows from the top.
inline std::vector<std::pair<int, int>> placesOf(const Picture& picture, const ResourcePicture& image,
                                                 int64_t transparent = -1) {
    std::vector<std::pair<int, int>> found;
    if (opaquePixels(image, transparent) == 0) return found;
    for (int y = 0; y + image.height <= picture.height; ++y)
        for (int x = 0; x + image.width <= picture.width; ++x)
            if (missingPixels(picture, x, y, image, transparent) == 0) found.emplace_back(x, y);
    return found;
}

// The raised bands of a report list's header in the picture: rows where at least `length` pixels in a row
// are `light` with the same pixels `dark` `height` - 1 rows below and `face` two rows below (above any
// title). Answers the top left of each band's first such run.
inline std::vector<std::pair<int, int>> headerBands(const Picture& picture, uint32_t light, uint32_t face, uint32_t dark,
                                                    int length, int height = 20) {
    std::vector<std::pair<int, int>> found;
    for (int y = 0; y + height <= picture.height; ++y) {
        int run = 0;
        for (int x = 0; x < picture.width; ++x) {
            const bool band = picture.at(x, y) == light && picture.at(x, y + 2) == face &&
                              picture.at(x, y + height - 1) == dark;
            run = band ? run + 1 : 0;
            if (run == length) {
                found.emplace_back(x - length + 1, y);
                break;
            }
        }
    }
    return found;
}
