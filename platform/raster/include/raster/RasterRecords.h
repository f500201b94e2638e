// The records the raster engine's exports share with their callers (the raster commands, the explorer and
// the kit's raster services), declared once with their byte layout fixed.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

// The image's information; the caller allocates it (and the raster commands zero it first).
struct RasterImageInfo {
    int32_t bitsPerPixel;       // -1 when the pixel format cannot be read
    int32_t colorKind;          // 1 indexed, 2 grey, 3 RGB555, 4 RGB565, 5 ARGB1555, 6 RGB, 7 ARGB, 8 PARGB, 9 CMYK
    uint32_t fileSize;          // low 32 bits
    int32_t fileFormat;         // written only for a recognised raw format
    uint32_t width;
    uint32_t height;
    double horizontalDpi;
    double verticalDpi;
    char16_t creationTime[100];  // UTC, "%d/%m/%Y  %H:%M:%S"
    char16_t fullPath[512];      // the path under which the file was found
};
static_assert(sizeof(RasterImageInfo) == 1264);
static_assert(offsetof(RasterImageInfo, bitsPerPixel) == 0);
static_assert(offsetof(RasterImageInfo, colorKind) == 4);
static_assert(offsetof(RasterImageInfo, fileSize) == 8);
static_assert(offsetof(RasterImageInfo, fileFormat) == 12);
static_assert(offsetof(RasterImageInfo, width) == 16);
static_assert(offsetof(RasterImageInfo, height) == 20);
static_assert(offsetof(RasterImageInfo, horizontalDpi) == 24);
static_assert(offsetof(RasterImageInfo, verticalDpi) == 32);
static_assert(offsetof(RasterImageInfo, creationTime) == 40);
static_assert(offsetof(RasterImageInfo, fullPath) == 240);

// The pixel block handed to an original-image callback; valid during the call only.
struct RasterOriginalImageDesc {
    int32_t width;
    int32_t height;
    int32_t bitsPerPixel;  // bits 8 to 15 of the pixel format
    int32_t byteCount;     // stride × height
    int32_t pixelFormat;   // a GDI+ pixel format value
};
static_assert(sizeof(RasterOriginalImageDesc) == 20);
static_assert(offsetof(RasterOriginalImageDesc, width) == 0);
static_assert(offsetof(RasterOriginalImageDesc, height) == 4);
static_assert(offsetof(RasterOriginalImageDesc, bitsPerPixel) == 8);
static_assert(offsetof(RasterOriginalImageDesc, byteCount) == 12);
static_assert(offsetof(RasterOriginalImageDesc, pixelFormat) == 16);

// Description, palette (GDI+ ColorPalette layout) or null, first pixel row (top row, stride bytes apart) or
// null, the block's byte count, the caller's data. The result is ignored.
using RasterOriginalImageCallback = void (*)(const RasterOriginalImageDesc* desc, const void* palette,
                                             const void* pixels, int64_t byteCount, void* user);

}  // extern "C"
