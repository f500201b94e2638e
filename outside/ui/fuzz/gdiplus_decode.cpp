// One GDI+ file decoder over any bytes (GDIPLUS_DECODER names its function): a decoded image must be
// whole, with its rows inside the block and its palette no longer than its format can index.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "gdiplus_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Small pictures only: a header may claim a block of a gigabyte, which the fuzzer need not fill.
    Gdiplus::detail::setMaxPixelBytes(uint64_t(16) << 20);
    Gdiplus::DecodedImage image;
    if (Gdiplus::detail::GDIPLUS_DECODER(data, size, image) != Gdiplus::Ok) return 0;
    const uint64_t bits = Gdiplus::GetPixelFormatSize(image.format);
    if (!image.pixels || !image.width || !image.height || image.stride <= 0 ||
        uint64_t(image.stride) < (uint64_t(image.width) * bits + 7) / 8)
        __builtin_trap();
    if (bits <= 8 && image.palette.size() > (size_t(1) << bits)) __builtin_trap();
    // Every byte of the block is readable and written.
    uint8_t sum = 0;
    for (uint64_t i = 0, n = uint64_t(image.stride) * image.height; i < n; ++i) sum ^= image.pixels[i];
    volatile uint8_t keep = sum;
    (void)keep;
    return 0;
}
