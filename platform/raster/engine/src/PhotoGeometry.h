// Where an image lands on a device and which part of it can be seen there: the geometry step of every
// draw, worked out from an IMAGE entity's list or from the placement the display pipeline hands over,
// without decoding a pixel. Device coordinates are pixels with y growing downwards; image coordinates put
// pixel (i, j) at (i, j), rows counted up from the bottom row.
#pragma once

#include <cstdint>
#include <vector>

#include "ImageCache.h"
#include "raster/RasterRecords.h"
#include "sds.h"

struct PointD {
    double x = 0, y = 0;
};
struct PointF {
    float x = 0, y = 0;
};

// What the geometry step hands the cache and the pixel callback for one draw.
struct DrawGeometry {
    RectF source;           // visible part in source pixels, y counted from the top row
    PointD corners[4];      // whole image: corner (0, 0), (w, 0), (0, h), (w, h); (0, 0) the insertion corner
    PointD visible[4];      // visible part: left-bottom, right-bottom, left-top, right-top
    int32_t width = 0, height = 0;
    int32_t brightness = 0;  // recentred to -50..50
    int32_t contrast = 0;
    int32_t fade = 0;        // recentred: 50 + 3 · fade for a fade from 0 up
    int32_t displayFlags = 0;
    int32_t clipActive = 0;
    int32_t clipType = 0;    // 1 rectangular, 2 polygonal
};

// The clip polygon of a draw in device pixels; empty when clipping is off.
using ClipPolygon = std::vector<PointF>;

// The device position of an image point: origin + x · u + y · v (an affine map, as every view of the
// host is, so three mapped points fix it).
struct DeviceMap {
    PointD origin, u, v;
    PointD at(double x, double y) const
    {
        return {origin.x + x * u.x + y * v.x, origin.y + x * u.y + y * v.y};
    }
};

// A drawing point through the request's view (M · p + t) and the host's conversion to device pixels.
bool ApplyViewTransform(const RasterDrawRequest& request, const double p[3], PointD& device);

bool QuadTouchesRect(const PointD quad[4], const RectF& rect);
bool SegmentTouchesRect(PointD a, PointD b, const RectF& rect);

// Narrows the bounds (left, bottom, right, top in pixel-centre coordinates) to what can appear in the
// clip rectangle, with up to one pixel of margin and never past the bounds given; false when nothing can.
bool FindVisiblePart(const DeviceMap& map, double bounds[4], const RectF& clip);

// The geometry of an IMAGE entity's list against the clip rectangle. With an entry whose size differs from
// the list's group 13 by half a pixel or more the entity is rewritten to the entry's size instead and
// nothing is drawn now. `clamp` keeps clip vertices inside the image. False when nothing is to be drawn
// (a group missing, the image hidden or wholly outside the rectangle).
bool GeometryFromEntityList(sds_resbuf* list, CMirenBitmapCashBase* entry, DrawGeometry& geometry,
                            const RasterDrawRequest& request, ClipPolygon& clip, const RectF& clipRect, bool clamp);
// The same for the request's entity, read with sds_entget.
bool ComputeEntityGeometry(CMirenBitmapCashBase* entry, DrawGeometry& geometry, const RasterDrawRequest& request,
                           ClipPolygon& clip, const RectF& clipRect, bool clamp);
// The geometry of a placement given in device pixels.
bool ComputeGiGeometry(const RasterGiImageParams& params, DrawGeometry& geometry, ClipPolygon& clip,
                       const RectF& clipRect);

// Brightness 50 is neutral (0); a fade from 0 up becomes 50 + 3 · fade, a negative one stays.
inline int32_t RecentreBrightness(int32_t b) { return b - 50; }
inline int32_t RecentreFade(int32_t f) { return f >= 0 ? 3 * f + 50 : f; }

// ---- colour matrices (GDI+ layout: a row vector times the matrix, row 4 the offsets) ----------------------

struct ColorMatrix5 {
    float m[5][5];
};
ColorMatrix5 IdentityColorMatrix();
// Order 1 appends (m = m · other), order 0 prepends (m = other · m); column 4 keeps its values.
void ColorMatrixMultiply(ColorMatrix5& m, const ColorMatrix5& other, int32_t order);
// Always appends diag(r, g, b, a, 1).
void ColorMatrixScale(ColorMatrix5& m, float r, float g, float b, float a);
void ColorMatrixTranslate(ColorMatrix5& m, float r, float g, float b, float a, int32_t order);
// The matrix of contrast (0 to 100, 50 neutral) and recentred brightness, before any fade.
ColorMatrix5 AdjustmentMatrix(int32_t contrast, int32_t recentredBrightness);
// Appends the fade: channels scaled by 1 - g and moved by g · the target colour (0 to 255 each), g being
// (recentred fade - 50) / 300.
void ColorMatrixFade(ColorMatrix5& m, int32_t recentredFade, uint8_t r, uint8_t g, uint8_t b);
