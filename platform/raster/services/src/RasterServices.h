// The kit's raster services (module "RxRasterServices_x64"): images decoded by the raster engine
// (MirenRaster.dll, bound by name at initApp), and BMP, DIB and RLE files read by a reader of its own when
// the engine cannot be used.
#pragma once

#include <atomic>
#include <cstdint>

#include "OdArray.h"
#include "OdStreamBuf.h"
#include "RxRasterServices.h"
#include "raster/RasterRecords.h"
#include "win/types.h"

// The engine functions the module binds; all null until a bind succeeds.
struct EngineBinding {
    HMODULE library = nullptr;
    void* draw = nullptr;  // bound only to check it is there
    void* (*alloc)(const char16_t* fileName, int32_t unused) = nullptr;
    int32_t (*free)(void* image) = nullptr;
    uint8_t (*originalImage)(void* image, RasterOriginalImageCallback callback, void* user) = nullptr;
};
const EngineBinding& Engine();
// Loads the library by name and binds the four functions; nothing is bound when one is missing. A second
// call does nothing while a library is bound.
void BindEngine(const char16_t* libraryName);
// Frees the library and forgets the functions (the tests' way to run without the engine).
void ForgetEngine();

// An engine image handle shared by an image and its clones; the last user gives it back.
struct ImageHandleRef {
    void* handle = nullptr;
    std::atomic<int32_t> useCount{1};
};

class OvMirenGiRasterImage : public OdGiRasterImage {
public:
    ~OvMirenGiRasterImage() override;

    // A new image sharing the bytes and the engine handle.
    OdRxObjectPtr clone() const override;
    // Every field but the handle; the bytes are shared.
    void copyFrom(const OdRxObject* source) override;

    OdUInt32 pixelWidth() const override { return static_cast<OdUInt32>(m_width); }
    OdUInt32 pixelHeight() const override { return static_cast<OdUInt32>(m_height); }
    OdUInt32 colorDepth() const override { return m_depth; }
    // Rows 4-byte aligned: ((width × depth + 31) ÷ 32) × 4, as the engine's rows and BMP files have them.
    OdUInt32 scanLineSize() const override;
    // Rows from `firstLine`, bottom row first; only rows inside the image are copied.
    void scanLines(OdUInt8* bytes, OdUInt32 firstLine, OdUInt32 numLines = 1) const override;
    const OdUInt8* scanLines() const { return m_pixels.getPtr(); }

    // The two resolutions (pixels per unit); the units code (0 none, 3 metres).
    int32_t defaultResolution(double& x, double& y) const;
    OdUInt32 numColors() const override { return m_palette.length() / 4; }
    int transparentColor() const override { return m_transparent; }
    // Red in bits 0 to 7, green 8 to 15, blue 16 to 23, alpha 24 to 31; an index past the palette raises
    // OdError(eInvalidIndex).
    ODCOLORREF color(OdUInt32 index) const override;
    OdUInt32 paletteDataSize() const override { return m_palette.length(); }
    void paletteData(OdUInt8* bytes) const override;
    OdUInt32 scanLinesAlignment() const override { return 4; }

    // The layout of a pixel (of a palette entry when there is a palette).
    PixelFormatInfo pixelFormat() const override;

    int32_t m_format = 0;  // engine pixel format, low 16 bits
    int32_t m_width = 0, m_height = 0;
    uint16_t m_depth = 0;
    double m_xResolution = 0, m_yResolution = 0;
    int32_t m_units = 0;
    OdUInt8Array m_pixels;   // bottom row first
    OdUInt8Array m_palette;  // blue, green, red, alpha per entry
    ImageHandleRef* m_holder = nullptr;
    int32_t m_transparent = -1;
};
typedef OdSmartPtr<OvMirenGiRasterImage> OvMirenGiRasterImagePtr;

// Gives the image the handle (the holder it had loses a user) and fills it from the engine's pixels.
void AttachEngineImage(OvMirenGiRasterImage* image, void* handle);
// The engine's original-image callback: `user` is the image.
void FillFromEngineImage(const RasterOriginalImageDesc* desc, const void* palette, const void* pixels,
                         int64_t byteCount, void* user);
// A BMP stream (40-byte or 12-byte header, uncompressed); null for anything else, and for a palette or
// pixel block the stream cannot hold.
OdGiRasterImagePtr ReadBmp(OdStreamBuf* stream);

class MirenRasterModule : public OdRxRasterServices {
public:
    void initApp() override;
    void uninitApp() override {}
    using OdRxRasterServices::loadRasterImage;
    // The engine first, then the BMP reader for names ending in bmp, dib or rle.
    OdGiRasterImagePtr loadRasterImage(const OdString& fileName) override;
    OdGiRasterImagePtr loadRasterImage(OdStreamBuf* stream) { return ReadBmp(stream); }
};
