// CMirenPhoto: one per call of the drawing and attaching exports. Drawing puts an IMAGE entity, a kit
// placement or an image file into a device context; attaching writes IMAGE entities and their definitions.
#pragma once

#include <cstdint>

#include "PhotoGeometry.h"
#include "raster/RasterRecords.h"
#include "ui/user.h"

namespace Gdiplus {
struct BitmapData;
struct ColorPalette;
}  // namespace Gdiplus

class CMirenPhoto {
public:
    virtual ~CMirenPhoto() = default;

    // 5100 in every path that completes, drawn or not; a request without an image handle draws nothing.
    int32_t Draw(RasterDrawRequest* request);
    int32_t DrawGi(RasterDrawRequest* request, const RasterGiImageParams* params);
    int32_t DrawClipArea(RasterDrawRequest* request);
    // 5100 when the file was found, -5001 when not.
    int32_t DrawToFrame(RasterFrameRequest* request);
};

// What the pixel callback of Draw and DrawGi reads.
struct DrawContext {
    DrawGeometry geometry;
    SizeF resultSize;  // the supplied bitmap, in its own pixels
    SizeF fullSize;    // the full image, in source pixels
    int32_t monochrome = 0;
    int32_t quality = 1;
    RectF resultRect;  // x and y: where the supplied bitmap's region starts, in its own pixels
    int32_t clipActive = 0;
    const ClipPolygon* clip = nullptr;
    int32_t clipCount = 0;
    const RasterDrawRequest* request = nullptr;
};

void DrawLockedPixels(Gdiplus::BitmapData* pixels, Gdiplus::ColorPalette* palette, void* context);
void DrawFramePixels(Gdiplus::BitmapData* pixels, Gdiplus::ColorPalette* palette, void* frameRequest);

// The interpolation mode of a draw: high quality 2 or low quality 1, unless the host's configuration value
// "MirenHighQualityInterpolationMode" or "MirenLowQualityInterpolationMode" names another from 0 to 7.
int32_t InterpolationModeFor(bool highQuality);

// The destination of DrawToFrame: the source fitted into the target, centred, aspect kept.
RECT FitRect(const RECT& target, const RECT& source);
