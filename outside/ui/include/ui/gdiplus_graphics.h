// GDI+ drawing over cairo: graphics on a device context (into the pixels of a memory context's bitmap;
// on a window's context as one recorded image), bitmaps over a caller's pixels, images drawn through a
// 5 x 5 colour matrix, paths as fills and clips, solid and hatch brushes. Coordinates are device pixels
// with pixel edges at whole numbers, in every pixel offset mode.
#pragma once

#include "ui/gdiplus.h"

namespace Gdiplus {

enum Unit { UnitWorld = 0, UnitDisplay = 1, UnitPixel = 2 };
enum InterpolationMode {
    InterpolationModeInvalid = -1,
    InterpolationModeDefault = 0,
    InterpolationModeLowQuality = 1,
    InterpolationModeHighQuality = 2,
    InterpolationModeBilinear = 3,
    InterpolationModeBicubic = 4,
    InterpolationModeNearestNeighbor = 5,
    InterpolationModeHighQualityBilinear = 6,
    InterpolationModeHighQualityBicubic = 7,
};
enum CompositingMode { CompositingModeSourceOver = 0, CompositingModeSourceCopy = 1 };
enum CompositingQuality {
    CompositingQualityDefault = 0,
    CompositingQualityHighSpeed = 1,
    CompositingQualityHighQuality = 2,
    CompositingQualityGammaCorrected = 3,
    CompositingQualityAssumeLinear = 4,
};
enum PixelOffsetMode {
    PixelOffsetModeDefault = 0,
    PixelOffsetModeHighSpeed = 1,
    PixelOffsetModeHighQuality = 2,
    PixelOffsetModeNone = 3,
    PixelOffsetModeHalf = 4,
};
enum SmoothingMode {
    SmoothingModeDefault = 0,
    SmoothingModeHighSpeed = 1,
    SmoothingModeHighQuality = 2,
    SmoothingModeNone = 3,
    SmoothingModeAntiAlias = 4,
};
enum FillMode { FillModeAlternate = 0, FillModeWinding = 1 };
enum CombineMode { CombineModeReplace = 0, CombineModeIntersect = 1 };
enum HatchStyle { HatchStyleHorizontal = 0, HatchStyleVertical = 1, HatchStyleForwardDiagonal = 2,
                  HatchStyleBackwardDiagonal = 3, HatchStyleCross = 4, HatchStyleDiagonalCross = 5 };
enum ColorAdjustType { ColorAdjustTypeDefault = 0 };
enum ColorMatrixFlags { ColorMatrixFlagsDefault = 0 };

// A row vector (r, g, b, a, 1) of channels from 0 to 1 times the matrix.
struct ColorMatrix {
    REAL m[5][5];
};

struct PointF {
    REAL X = 0, Y = 0;
};

class GpGraphics;
class GpPath;
class GpBrush;
class GpImageAttributes;
using GpImage = Bitmap;
using GpSolidFill = GpBrush;
using GpHatch = GpBrush;
using GpUnit = Unit;
using DrawImageAbort = BOOL (*)(void*);

// Graphics on the context: its selected bitmap's pixels, or a picture of its window's client area that
// the context records as one image when the graphics are deleted. InvalidParameter for anything else.
ORVA_UI_API Status GdipCreateFromHDC(HDC dc, GpGraphics** graphics);
ORVA_UI_API Status GdipDeleteGraphics(GpGraphics* graphics);
ORVA_UI_API Status GdipSetInterpolationMode(GpGraphics* graphics, InterpolationMode mode);
ORVA_UI_API Status GdipGetInterpolationMode(GpGraphics* graphics, InterpolationMode* mode);
ORVA_UI_API Status GdipSetCompositingMode(GpGraphics* graphics, CompositingMode mode);
ORVA_UI_API Status GdipSetCompositingQuality(GpGraphics* graphics, CompositingQuality quality);
ORVA_UI_API Status GdipSetPageUnit(GpGraphics* graphics, Unit unit);
ORVA_UI_API Status GdipSetPixelOffsetMode(GpGraphics* graphics, PixelOffsetMode mode);
ORVA_UI_API Status GdipSetSmoothingMode(GpGraphics* graphics, SmoothingMode mode);
// The path's area becomes the clip (a copy: the path may go).
ORVA_UI_API Status GdipSetClipPath(GpGraphics* graphics, GpPath* path, CombineMode mode);

ORVA_UI_API Status GdipCreatePath(FillMode fill, GpPath** path);
// One closed figure of the points.
ORVA_UI_API Status GdipAddPathPolygon(GpPath* path, const PointF* points, INT count);
ORVA_UI_API Status GdipDeletePath(GpPath* path);

ORVA_UI_API Status GdipCreateSolidFill(ARGB color, GpSolidFill** brush);
// Lines 8 pixels apart in the fore colour over the back colour.
ORVA_UI_API Status GdipCreateHatchBrush(HatchStyle style, ARGB fore, ARGB back, GpHatch** brush);
ORVA_UI_API Status GdipDeleteBrush(GpBrush* brush);
ORVA_UI_API Status GdipFillPath(GpGraphics* graphics, GpBrush* brush, GpPath* path);

// A bitmap over the caller's rows (no copy; they must outlive it): a positive stride, the formats the
// decoders give. Deleted with GdipDisposeImage.
ORVA_UI_API Status GdipCreateBitmapFromScan0(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0,
                                             GpBitmap** bitmap);
ORVA_UI_API Status GdipSetImagePalette(GpImage* image, const ColorPalette* palette);
ORVA_UI_API Status GdipDisposeImage(GpImage* image);

ORVA_UI_API Status GdipCreateImageAttributes(GpImageAttributes** attributes);
ORVA_UI_API Status GdipSetImageAttributesColorMatrix(GpImageAttributes* attributes, ColorAdjustType type,
                                                     BOOL enable, const ColorMatrix* matrix,
                                                     const ColorMatrix* grayMatrix, ColorMatrixFlags flags);
ORVA_UI_API Status GdipDisposeImageAttributes(GpImageAttributes* attributes);

// The source rectangle (pixels of the image) drawn into the destination rectangle.
ORVA_UI_API Status GdipDrawImageRectRect(GpGraphics* graphics, GpImage* image, REAL dstX, REAL dstY, REAL dstWidth,
                                         REAL dstHeight, REAL srcX, REAL srcY, REAL srcWidth, REAL srcHeight,
                                         GpUnit srcUnit, const GpImageAttributes* attributes,
                                         DrawImageAbort callback = nullptr, void* callbackData = nullptr);
// The source rectangle drawn into the parallelogram of three points: its upper-left, upper-right and
// lower-left corners.
ORVA_UI_API Status GdipDrawImagePointsRect(GpGraphics* graphics, GpImage* image, const PointF* points, INT count,
                                           REAL srcX, REAL srcY, REAL srcWidth, REAL srcHeight, GpUnit srcUnit,
                                           const GpImageAttributes* attributes, DrawImageAbort callback = nullptr,
                                           void* callbackData = nullptr);

}  // namespace Gdiplus
