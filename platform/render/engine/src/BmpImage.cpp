/*
 * Keeps a picture as float colours and turns them into bytes only on output, through colorByte.
 * Rows are stored top first, while setPixel counts them from the bottom and flips the index.
 * toBgrx walks the store from top to bottom, and saveBmp walks it backwards because a BMP of
 * positive height starts with its bottom line. The headers are filled once, in the constructor,
 * and written unchanged.
 */
#include "render/BmpImage.h"

#include <cstdio>

namespace {

uint32_t strideOf(int32_t width)
{
    // BMP lines are padded to a multiple of four bytes: a width of 5 needs 15 bytes, and (15 + 3)
    // & ~3 gives 16.
    return (static_cast<uint32_t>(width) * 3u + 3u) & ~3u;
}

}  // namespace

uint8_t colorByte(float component)
{
    const double v = static_cast<double>(component) * 255.0;
    // Written as a negated test so that NaN also becomes 0 instead of reaching the integer
    // conversion.
    if (!(v > 0.0)) return 0;
    if (v >= 255.0) return 255;
    // The fraction is dropped, not rounded: 0.5 gives 127.5 and so 127.
    return static_cast<uint8_t>(static_cast<int>(v));
}

BmpImage::BmpImage(int32_t w, int32_t h)
    : width(w < 0 ? 0 : w), height(h < 0 ? 0 : h), fileHeader(new BmpFileHeader{}), infoHeader(new BmpInfoHeader{})
{
    rows.assign(static_cast<size_t>(height), std::vector<FloatRgb>(static_cast<size_t>(width)));
    const uint32_t imageSize = static_cast<uint32_t>(height) * strideOf(width);
    fileHeader->type = 0x4D42;
    // The pixels follow a 14-byte file header and a 40-byte info header. A 2 x 2 picture has
    // 8-byte lines, hence 16 pixel bytes and a file of 70.
    fileHeader->size = imageSize + 54u;
    fileHeader->offBits = 54u;
    infoHeader->size = 40u;
    infoHeader->width = width;
    infoHeader->height = height;
    infoHeader->planes = 1;
    infoHeader->bitCount = 24;
    infoHeader->compression = 0;
    infoHeader->sizeImage = imageSize;
}

BmpImage::~BmpImage()
{
    rows.clear();
    delete fileHeader;
    delete infoHeader;
}

void BmpImage::setPixel(int32_t row, int32_t column, const FloatRgb& c)
{
    if (row < 0 || row >= height || column < 0 || column >= width) return;
    // Row 0 is the bottom line: with a height of 4 it lands in rows[3].
    rows[static_cast<size_t>(height - row - 1)][static_cast<size_t>(column)] = c;
}

void BmpImage::toBgrx(std::unique_ptr<uint8_t[]>& out) const
{
    out.reset(new uint8_t[static_cast<size_t>(width) * height * 4]);
    uint8_t* p = out.get();
    for (const auto& row : rows)
        for (const FloatRgb& c : row) {
            *p++ = colorByte(c.b);
            *p++ = colorByte(c.g);
            *p++ = colorByte(c.r);
            *p++ = 0;
        }
}

bool BmpImage::saveBmp(const std::string& path) const
{
    // The file is made anew for its header, then appended to, as the picture has always been written.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(fileHeader, sizeof(BmpFileHeader), 1, f) == 1;
    // fclose comes first in the condition so the file is closed even after a failed write; it also
    // reports errors from flushing the buffer.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) return false;
    f = std::fopen(path.c_str(), "ab");
    if (!f) return false;
    ok = std::fwrite(infoHeader, sizeof(BmpInfoHeader), 1, f) == 1;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) return false;
    f = std::fopen(path.c_str(), "ab");
    if (!f) return false;
    const uint32_t stride = strideOf(width);
    // The line is zeroed once and the loop writes only the first 3 * width bytes, so the padding
    // stays zero.
    std::vector<uint8_t> line(stride, 0);
    for (int32_t r = height - 1; r >= 0 && ok; --r) {
        const auto& row = rows[static_cast<size_t>(r)];
        for (int32_t c = 0; c < width; ++c) {
            line[3 * c] = colorByte(row[c].b);
            line[3 * c + 1] = colorByte(row[c].g);
            line[3 * c + 2] = colorByte(row[c].r);
        }
        ok = std::fwrite(line.data(), 1, stride, f) == stride;
    }
    ok = std::fclose(f) == 0 && ok;
    return ok;
}
