// Cut-outs of random rectangles from an image whose pixels were swapped to their temporary file: the
// first bytes choose the pixel format, the size and the rectangle, the rest are pixels.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "BitmapData.h"

namespace {
constexpr Gdiplus::PixelFormat kFormats[] = {
    Gdiplus::PixelFormat1bppIndexed, Gdiplus::PixelFormat4bppIndexed, Gdiplus::PixelFormat8bppIndexed,
    Gdiplus::PixelFormat16bppRGB565, Gdiplus::PixelFormat24bppRGB,    Gdiplus::PixelFormat32bppARGB,
    Gdiplus::PixelFormat48bppRGB,    Gdiplus::PixelFormat64bppARGB,   Gdiplus::PixelFormat32bppCMYK};

int32_t take(const uint8_t*& p, const uint8_t* end)
{
    int16_t v = 0;
    if (end - p >= 2) {
        std::memcpy(&v, p, 2);
        p += 2;
    }
    return v;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const uint8_t* p = data;
    const uint8_t* end = data + size;
    if (size < 1) return 0;
    const Gdiplus::PixelFormat format = kFormats[*p++ % (sizeof kFormats / sizeof kFormats[0])];
    const uint32_t width = 1 + static_cast<uint32_t>(take(p, end) & 0xFF);
    const uint32_t height = 1 + static_cast<uint32_t>(take(p, end) & 0xFF);
    int32_t rect[4] = {take(p, end), take(p, end), take(p, end), take(p, end)};
    const uint32_t stride = static_cast<uint32_t>(StrideOf(width, format));
    Gdiplus::BitmapData* pixels = NewPixelRecord(width, height, stride, format);
    if (!pixels) return 0;
    const size_t bytes = static_cast<size_t>(stride) * height;
    std::memset(pixels->Scan0, 0, bytes);
    std::memcpy(pixels->Scan0, p, std::min(bytes, static_cast<size_t>(end - p)));
    CMirenBitmapCashedData* image = CreateFromBitmapData(pixels, nullptr, bytes, true, 0x7FFFFFFF, 1);
    image->AddRef();
    image->Release();  // unreferenced and unpinned: the pixels go to the swap file
    int32_t x = rect[0], y = rect[1], w = rect[2], h = rect[3];
    if (CMirenBitmapData* cut = image->ExtractRectFromSwap(x, y, w, h, false, 0, 0)) {
        if (x < 0 || y < 0 || w <= 0 || h <= 0 || static_cast<uint32_t>(y + h) > height) __builtin_trap();
        cut->Release();
    }
    image->MarkForDelete();
    FlushBitmapDataRelease();
    return 0;
}
