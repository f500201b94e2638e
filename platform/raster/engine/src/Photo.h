// CMirenPhoto: one per call of the drawing and attaching exports. Drawing puts an IMAGE entity, a kit
// placement or an image file into a device context; attaching writes IMAGE entities and their definitions.
#pragma once

#include <cstdint>
#include <string>

#include "PhotoGeometry.h"
#include "raster/RasterRecords.h"
#include "sds.h"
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

    // A new IMAGE of the request's file (asked for without a request) with its definition and reactor;
    // 5100 with the request's new entity name set, else -5001.
    int32_t Attach(RasterNewRequest* request);
    // The request's IMAGE and its definition take the file's size and path; 5100 when both were written.
    int32_t UpdateFromFile(RasterFrameRequest* request);
};

// What the placement works from: the pick flags, the given placement and the image's pixels.
struct PlacementParams {
    int32_t pickInsertion = 1, pickSize = 1, pickRotation = 1;
    sds_point insertion = {0, 0, 0};
    double rotation = 0, size = 0, height = 0;
    int32_t pixelWidth = 0, pixelHeight = 0;
    double xResolution = 0, yResolution = 0;  // dots per inch
};

// The four world corners of the image: insertion, lower right, upper right, upper left. `upperLeft`
// carries the aspect (height / width) in its first value on entry. 5100, or -5001 when the user cancels.
int32_t PlaceImageInteractively(const PlacementParams& params, double* insertion, double* lowerRight,
                                double* upperRight, double* upperLeft);
int32_t EnsureRasterVariables();
int32_t EnsureImageDictionary(int64_t* dictionary);
int32_t MakeImageDefReactor(int64_t* reactor);
int32_t SetReactorOwner(const int64_t* reactor, const int64_t* image);
int32_t FindOrMakeImageDef(int64_t* definition, const double* pixelSize, const double* pixels,
                           const std::u16string& imageName, const std::u16string& path, const int64_t* dictionary);
// The RASTERVARIABLES units of an INSUNITS value.
int16_t RasterUnitsOf(int32_t insunits);
// The size of a pixel in millimetres at a resolution in dots per inch; a resolution within 1e-4 of 0
// gives 1/180.
double PixelSizeOf(double resolution);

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
