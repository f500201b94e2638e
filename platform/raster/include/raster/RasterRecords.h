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

extern "C" {

// What RasterDraw and RasterDrawGi draw: an IMAGE entity of the current drawing into a device context.
struct RasterDrawRequest {
    int64_t entity[2];          // the host's entity name of the IMAGE
    void* dc;                   // HDC to draw into
    void* image;                // the image's cache entry (an image handle)
    void* unused0;
    int32_t drawMode;           // 0 or 1 the image, 2 a solid fill, 3 a cross-hatch; others nothing
    int32_t pixelUnit;          // non-zero for a printer: page unit pixels, the cache's draw flag
    double view[9];             // view matrix, row by row
    double translation[3];      // view translation
    int32_t unused1;
    uint32_t colour;            // COLORREF: fill colour and target colour of the fade
    int32_t clipArea;           // non-zero: only the clip boundary's area is filled
    int32_t padding;
};
static_assert(sizeof(RasterDrawRequest) == 160);
static_assert(offsetof(RasterDrawRequest, dc) == 16);
static_assert(offsetof(RasterDrawRequest, image) == 24);
static_assert(offsetof(RasterDrawRequest, drawMode) == 40);
static_assert(offsetof(RasterDrawRequest, pixelUnit) == 44);
static_assert(offsetof(RasterDrawRequest, view) == 48);
static_assert(offsetof(RasterDrawRequest, translation) == 120);
static_assert(offsetof(RasterDrawRequest, colour) == 148);
static_assert(offsetof(RasterDrawRequest, clipArea) == 152);

// The placement the display pipeline hands RasterDrawGi, all in device pixels.
struct RasterGiImageParams {
    double origin[3];           // lower-left outer corner (z not read)
    double u[3];                // one pixel along a row
    double v[3];                // one pixel up a column
    int32_t clipCount;          // 0 none, 2 a rectangle by two corners, more a polygon
    const double* clipPoints;   // clipCount points of three doubles
    uint8_t transparent;
    double brightness;          // 0 to 100, 50 neutral
    double contrast;            // 0 to 100, 50 neutral
    double fade;                // 0 to 100
    double width;               // image pixels
    double height;
};
static_assert(sizeof(RasterGiImageParams) == 136);
static_assert(offsetof(RasterGiImageParams, origin) == 0);
static_assert(offsetof(RasterGiImageParams, u) == 24);
static_assert(offsetof(RasterGiImageParams, v) == 48);
static_assert(offsetof(RasterGiImageParams, clipCount) == 72);
static_assert(offsetof(RasterGiImageParams, clipPoints) == 80);
static_assert(offsetof(RasterGiImageParams, transparent) == 88);
static_assert(offsetof(RasterGiImageParams, brightness) == 96);
static_assert(offsetof(RasterGiImageParams, contrast) == 104);
static_assert(offsetof(RasterGiImageParams, fade) == 112);
static_assert(offsetof(RasterGiImageParams, width) == 120);
static_assert(offsetof(RasterGiImageParams, height) == 128);

// An image file drawn into a preview (RasterDrawtoFrame), or, with a null context, the file an IMAGE
// entity is to be read from again (RasterEntgetModified).
struct RasterFrameRequest {
    void* dc;                   // CDC*, or null for the entity update
    void* unused;
    int32_t left, top, right, bottom;  // target rectangle
    const char16_t* path;       // image file
    int32_t brightness;         // 0 to 100; recentred in place while drawing
    int32_t contrast;
    int32_t fade;               // 0 to 100; recentred in place while drawing
    int32_t skipDrawing;        // non-zero: load and size the image, draw nothing
    int64_t entity[2];          // the IMAGE of the entity update
};
static_assert(sizeof(RasterFrameRequest) == 72);
static_assert(offsetof(RasterFrameRequest, dc) == 0);
static_assert(offsetof(RasterFrameRequest, left) == 16);
static_assert(offsetof(RasterFrameRequest, path) == 32);
static_assert(offsetof(RasterFrameRequest, brightness) == 40);
static_assert(offsetof(RasterFrameRequest, contrast) == 44);
static_assert(offsetof(RasterFrameRequest, fade) == 48);
static_assert(offsetof(RasterFrameRequest, skipDrawing) == 52);
static_assert(offsetof(RasterFrameRequest, entity) == 56);

// What RasterNew attaches, filled by the raster commands; the insertion point is stored x, z, y.
struct RasterNewRequest {
    int32_t pickInsertion;      // non-zero: the insertion point is asked for
    double insertionX;
    double insertionZ;
    double insertionY;
    int32_t pickSize;           // non-zero: the size is asked for
    double size;                // a scale when height is 0, else the width in drawing units
    double height;              // drawing units, or 0
    int32_t pickRotation;       // non-zero: the rotation is asked for
    double rotation;            // radians
    int32_t reserved;
    const char16_t* loadPath;   // the file read; empty: the stored path
    const char16_t* storedPath; // the path of the definition and of messages
    const char16_t* imageName;  // the definition's key; empty: the file's base name
    int16_t displayFlags;       // group 70 of the new IMAGE
    int64_t newEntity[2];       // out: the new IMAGE, zero until success
};
static_assert(sizeof(RasterNewRequest) == 128);
static_assert(offsetof(RasterNewRequest, pickInsertion) == 0);
static_assert(offsetof(RasterNewRequest, insertionX) == 8);
static_assert(offsetof(RasterNewRequest, insertionZ) == 16);
static_assert(offsetof(RasterNewRequest, insertionY) == 24);
static_assert(offsetof(RasterNewRequest, pickSize) == 32);
static_assert(offsetof(RasterNewRequest, size) == 40);
static_assert(offsetof(RasterNewRequest, height) == 48);
static_assert(offsetof(RasterNewRequest, pickRotation) == 56);
static_assert(offsetof(RasterNewRequest, rotation) == 64);
static_assert(offsetof(RasterNewRequest, reserved) == 72);
static_assert(offsetof(RasterNewRequest, loadPath) == 80);
static_assert(offsetof(RasterNewRequest, storedPath) == 88);
static_assert(offsetof(RasterNewRequest, imageName) == 96);
static_assert(offsetof(RasterNewRequest, displayFlags) == 104);
static_assert(offsetof(RasterNewRequest, newEntity) == 112);

}  // extern "C"
