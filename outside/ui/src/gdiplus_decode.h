// The file decoders of the GDI+ stand-in: bytes of a BMP, JPEG, PNG or TIFF file to pixels in the GDI+
// format the real decoders give. Kept apart from gdiplus.cpp so each decoder can be fuzzed on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "ui/gdiplus.h"

namespace Gdiplus {

struct DecodedImage {
    uint32_t width = 0, height = 0;
    PixelFormat format = PixelFormatUndefined;
    INT stride = 0;  // rows run top-down, each 4-byte aligned
    std::unique_ptr<uint8_t[]> pixels;
    uint8_t* borrowed = nullptr;  // a caller's rows in place of pixels
    std::vector<ARGB> palette;
    UINT paletteFlags = 0;
    REAL dpiX = 96, dpiY = 96;
    GUID rawFormat = ImageFormatUndefined;
};

namespace detail {

// The largest pixel block a decoder allocates: a header may claim any size, and a file that really holds
// more than this is refused with OutOfMemory rather than risked.
inline constexpr uint64_t kMaxPixelBytes = uint64_t(1) << 30;

// Lowers the limit (0 restores kMaxPixelBytes); the fuzz targets keep their inputs small with it.
void setMaxPixelBytes(uint64_t bytes);
// GDI+'s stride: rows padded to 32 bits. 0 when one row would pass the limit.
uint64_t strideFor(uint64_t width, UINT bits);
// Sizes the image's block (uninitialised) for its width, height and format; false with nothing allocated
// when the block is too large or the sizes are zero.
bool allocatePixels(DecodedImage& image);

Status decodeBmp(const uint8_t* data, size_t size, DecodedImage& out);
Status decodePng(const uint8_t* data, size_t size, DecodedImage& out);
Status decodeJpeg(const uint8_t* data, size_t size, DecodedImage& out);
Status decodeTiff(const uint8_t* data, size_t size, DecodedImage& out);
// By the file's signature; UnknownImageFormat for any other file, GIF, EMF, WMF and icons among them.
Status decodeAny(const uint8_t* data, size_t size, DecodedImage& out);
// Whether the first bytes (8 are enough) are the signature of a kind decodeAny reads.
bool isDecodableSignature(const uint8_t* data, size_t size);

}  // namespace detail
}  // namespace Gdiplus
