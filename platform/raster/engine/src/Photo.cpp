/*
 * Draws cached images with GDI+ into device contexts: as an image in a view, as a filled or
 * hatched shape, or as a preview in a frame. Draw and DrawGi compute the geometry, ask the cache
 * entry for suitable pixels and pass DrawLockedPixels to the data object's ProcessData.
 * DrawToFrame does the same with DrawFramePixels. Both paths wait on an event before they release
 * the data, because the callbacks work on the caller's own objects. The entry stays locked while
 * its pixels are fetched and drawn.
 */
#include "Photo.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "CResBuf.h"
#include "ImageCache.h"
#include "Monitor.h"
#include "RasterHost.h"
#include "sds.h"
#include "ui/afx.h"
#include "ui/clipbox.h"
#include "ui/gdiplus_graphics.h"
#include "win/text.h"

namespace gp = Gdiplus;

namespace {

// Also the answer when there is nothing to draw. kFailed comes only from DrawToFrame, for a null
// request or a file that cannot be resolved.
constexpr int32_t kOk = 5100;
constexpr int32_t kFailed = -5001;

// The clip rectangle of the request's context: false for an empty clip region (nothing to draw).
bool clipRectOf(HDC dc, RectF& rect)
{
    RECT box{};
    const int kind = GetClipBox(dc, &box);
    if (kind == NULLREGION) return false;
    // Zero means the clip box could not be read; the client area of the current view is used
    // instead, or an empty box without a view.
    if (kind == 0) {
        box = RECT{};
        if (void* view = sds_getviewhwnd()) GetClientRect(static_cast<HWND>(view), &box);
    }
    // Both edges are counted in: a box from 10 to 20 gives a start of 10 and a width of 11.
    rect = {static_cast<float>(box.left), static_cast<float>(box.top), static_cast<float>(box.right - box.left + 1),
            static_cast<float>(box.bottom - box.top + 1)};
    return true;
}

double distance(PointD a, PointD b)
{
    const sds_point p{a.x, a.y, 0}, q{b.x, b.y, 0};
    return sds_distance(p, q);
}

// Image quality of the drawing's raster variables (group 71): 1 high, 0 draft; 1 without them.
int32_t qualityFlag()
{
    sds_name nod{};
    if (sds_namedobjdict(nod) != RTNORM) return 1;
    CResBuf vars(sds_dictsearch(nod, u"ACAD_IMAGE_VARS", 0));
    int16_t quality = 1;
    if (vars.GetValue(71, &quality, true) != RTNORM) return 1;
    return quality;
}

gp::ARGB opaque(uint32_t colour)
{
    // The request's colour has red in its low byte, GDI+ has blue there, so the two change places:
    // 0x0000FF becomes 0xFFFF0000.
    return 0xFF000000u | ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

// Diagonal cross in the colour's complement over a transparent ground.
gp::GpBrush* hatchBrush(uint32_t colour)
{
    const uint32_t r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    gp::GpHatch* brush = nullptr;
    // The lines get alpha 240 and the ground alpha 0. Red, 0x0000FF, gives lines of 0xF000FFFF. A
    // failed call leaves the brush null, which the callers test.
    gp::GdipCreateHatchBrush(gp::HatchStyleDiagonalCross, (240u << 24) | ((255 - r) << 16) | ((255 - g) << 8) | (255 - b),
                             0x0000000Fu, &brush);
    return brush;
}

// The caller deletes the path. GDI+ needs at least three points for a polygon, so callers with a
// variable number of points check that first.
gp::GpPath* pathOf(const ClipPolygon& points)
{
    gp::GpPath* path = nullptr;
    gp::GdipCreatePath(gp::FillModeAlternate, &path);
    std::vector<gp::PointF> p;
    for (const PointF& q : points) p.push_back({q.x, q.y});
    if (path) gp::GdipAddPathPolygon(path, p.data(), static_cast<INT>(p.size()));
    return path;
}

gp::GpPath* quadPath(const DrawGeometry& g)
{
    const PointD* q = g.visible;
    // The corners are stored as left bottom, right bottom, left top, right top. Taking them as 2,
    // 3, 1, 0 goes round the outline; the stored order would cross itself like a bow tie.
    ClipPolygon points = {{float(q[2].x), float(q[2].y)}, {float(q[3].x), float(q[3].y)}, {float(q[1].x), float(q[1].y)},
                          {float(q[0].x), float(q[0].y)}};
    return pathOf(points);
}

// Draw modes 2 (solid) and 3 (cross-hatch): the clip polygon with clipping on, else the visible part.
void fillImage(const RasterDrawRequest& request, const DrawGeometry& g, const ClipPolygon& clip)
{
    gp::GpGraphics* graphics = nullptr;
    if (gp::GdipCreateFromHDC(static_cast<HDC>(request.dc), &graphics) != gp::Ok) return;
    gp::GdipSetInterpolationMode(graphics, gp::InterpolationModeLowQuality);
    if (request.pixelUnit) gp::GdipSetPageUnit(graphics, gp::UnitPixel);
    gp::GdipSetPixelOffsetMode(graphics, gp::PixelOffsetModeHighSpeed);
    gp::GpBrush* brush = nullptr;
    if (request.drawMode == 3) {
        // The hatch has to blend, because copying would write its transparent ground over the
        // picture beneath.
        gp::GdipSetCompositingMode(graphics, gp::CompositingModeSourceOver);
        gp::GdipSetCompositingQuality(graphics, gp::CompositingQualityHighSpeed);
        brush = hatchBrush(request.colour);
    } else {
        gp::GdipSetCompositingMode(graphics, gp::CompositingModeSourceCopy);
        gp::GdipCreateSolidFill(opaque(request.colour), &brush);
    }
    gp::GpPath* path = nullptr;
    if (g.clipActive) {
        // With clipping on and fewer than three points the path stays null, and nothing is filled.
        if (clip.size() > 2) path = pathOf(clip);
    } else {
        path = quadPath(g);
    }
    if (brush && path) gp::GdipFillPath(graphics, brush, path);
    if (path) gp::GdipDeletePath(path);
    if (brush) gp::GdipDeleteBrush(brush);
    gp::GdipDeleteGraphics(graphics);
}

// Draw and DrawGi: the geometry, then the cache's pixels through the callback, or a fill.
int32_t drawImage(RasterDrawRequest& request, const RasterGiImageParams* params)
{
    auto* entry = static_cast<CMirenBitmapCashBase*>(request.image);
    if (!entry) return kOk;
    // The entry is its own lock. It is held to the end of the function, including the wait for the
    // pixels.
    std::lock_guard lock(*entry);
    RectF clipRect;
    if (!clipRectOf(static_cast<HDC>(request.dc), clipRect)) return kOk;
    DrawContext context;
    ClipPolygon clip;
    DrawGeometry& g = context.geometry;
    const bool visible = params ? ComputeGiGeometry(*params, g, clip, clipRect)
                                : ComputeEntityGeometry(entry, g, request, clip, clipRect, true);
    if (visible) {
        // Distances instead of coordinate differences, so a rotated image gives its true edge
        // lengths: corners at (0, 0) and (30, 40) give 50. The cache receives this size as the
        // requested one.
        const double width = distance(g.corners[2], g.corners[3]), height = distance(g.corners[2], g.corners[0]);
        BroadcastDrawBegin(&request, width, height);
        if (request.drawMode == 0 || request.drawMode == 1) {
            context.quality = qualityFlag();
            context.clipActive = g.clipActive;
            // The context only points to the local clip polygon and the request, so both must
            // outlive the callback.
            context.clip = &clip;
            context.clipCount = static_cast<int32_t>(clip.size());
            context.request = &request;
            CMirenBitmapData* data = nullptr;
            bool monochrome = false;
            entry->GetImageForView(&data, request.dc, request.pixelUnit != 0,
                                   SizeF{static_cast<float>(width), static_cast<float>(height)}, g.source,
                                   &context.resultRect, &context.resultSize, &context.fullSize, &monochrome);
            context.monochrome = monochrome;
            if (data) {
                // Starts unsignalled and stays signalled once set, so the wait below also returns
                // when the work has ended before it begins.
                CEvent done(FALSE, TRUE);
                data->ProcessData(DrawLockedPixels, &context, &done);
                done.Lock();
                // Gives back the reference that came with GetImageForView, and only after the
                // callback has finished with the pixels.
                data->Release();
                BroadcastDrawEnd(&request);
            }
        } else {
            // Other draw modes paint nothing, but their end is still reported to the monitors.
            if (request.drawMode == 2 || request.drawMode == 3) fillImage(request, g, clip);
            BroadcastDrawEnd(&request);
        }
    }
    // Also reached when the geometry found nothing visible; false asks for an unforced release.
    entry->ReleaseResources(false);
    return kOk;
}

// An integer of the whole text, or false.
bool parseInt(const char16_t* text, long& value)
{
    std::string narrow;
    for (const char16_t* p = text; *p; ++p) {
        // Characters beyond ASCII cannot be part of a number, and refusing them makes the
        // narrowing cast exact.
        if (*p > 0x7F) return false;
        narrow.push_back(static_cast<char>(*p));
    }
    if (narrow.empty()) return false;
    char* end = nullptr;
    value = std::strtol(narrow.c_str(), &end, 10);
    // The number must reach the end of the text: "5" passes, "5x" and "5 " do not.
    return end && *end == '\0';
}

gp::GpBitmap* bitmapOver(gp::BitmapData* pixels, gp::ColorPalette* palette)
{
    gp::GpBitmap* bitmap = nullptr;
    if (!pixels || !pixels->Scan0) return nullptr;
    // GDI+ does not copy the pixels but works on the given memory, so the bitmap must be disposed
    // of before that memory is unlocked or freed.
    if (gp::GdipCreateBitmapFromScan0(static_cast<INT>(pixels->Width), static_cast<INT>(pixels->Height), pixels->Stride,
                                      pixels->PixelFormat, static_cast<BYTE*>(pixels->Scan0), &bitmap) != gp::Ok)
        return nullptr;
    // Indexed pixels are only numbers into a palette; without this call GDI+ would use its own
    // default colours for them.
    if (palette) gp::GdipSetImagePalette(bitmap, palette);
    return bitmap;
}

double length(PointD a, PointD b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Image attributes carrying the matrix; null when none could be made.
gp::GpImageAttributes* attributesOf(const ColorMatrix5& m)
{
    gp::GpImageAttributes* attributes = nullptr;
    if (gp::GdipCreateImageAttributes(&attributes) != gp::Ok) return nullptr;
    gp::ColorMatrix matrix;
    // Copies the whole 5 x 5 matrix in one go, which needs both types to keep it as the same run
    // of floats.
    std::memcpy(matrix.m, m.m, sizeof matrix.m);
    gp::GdipSetImageAttributesColorMatrix(attributes, gp::ColorAdjustTypeDefault, TRUE, &matrix, nullptr,
                                          gp::ColorMatrixFlagsDefault);
    return attributes;
}

// Display flag 8 (transparency) blends over what is there; otherwise the pixels replace it.
void setCompositing(gp::GpGraphics* graphics, int32_t displayFlags)
{
    if (displayFlags & 8) {
        gp::GdipSetCompositingMode(graphics, gp::CompositingModeSourceOver);
        gp::GdipSetCompositingQuality(graphics, gp::CompositingQualityAssumeLinear);
    } else {
        gp::GdipSetCompositingMode(graphics, gp::CompositingModeSourceCopy);
    }
}

}  // namespace

int32_t InterpolationModeFor(bool highQuality)
{
    const int32_t fallback = highQuality ? gp::InterpolationModeHighQuality : gp::InterpolationModeLowQuality;
    std::u16string buffer(2048, u'\0');
    if (sds_getcfg(highQuality ? u"MirenHighQualityInterpolationMode" : u"MirenLowQualityInterpolationMode",
                   buffer.data(), 2048) != RTNORM)
        return fallback;
    long value = 0;
    // GDI+ numbers its interpolation modes from 0 to 7. A setting of "8", "-1" or "2.5" gives the
    // fallback.
    if (!parseInt(buffer.c_str(), value) || value < 0 || value > 7) return fallback;
    return static_cast<int32_t>(value);
}

// Runs as the ProcessData callback with a DrawContext as user data. It maps the visible source
// part into the supplied bitmap, which may be a smaller copy or a cut-out, and draws it onto the
// visible corners.
void DrawLockedPixels(gp::BitmapData* pixels, gp::ColorPalette* palette, void* user)
{
    const DrawContext& c = *static_cast<const DrawContext*>(user);
    const DrawGeometry& g = c.geometry;
    const RasterDrawRequest& request = *c.request;
    // The scale from full image to supplied data: 500 of 1000 pixels gives 0.5. An unknown full
    // size counts as 1 and avoids a division by zero.
    const float cx = c.fullSize.width > 0 ? c.resultSize.width / c.fullSize.width : 1;
    const float cy = c.fullSize.height > 0 ? c.resultSize.height / c.fullSize.height : 1;
    const PointD lb = g.visible[0], rb = g.visible[1], lt = g.visible[2], rt = g.visible[3];
    (void)rb;
    double width = std::fabs(rt.x - lt.x), height = std::fabs(lb.y - lt.y);
    // A tilted edge is longer than its horizontal extent, so its real length replaces the
    // difference; the same goes for the height below.
    if (std::fabs(rt.y - lt.y) > 0.0001) width = length(lt, rt);
    if (std::fabs(lb.x - lt.x) > 0.0001) height = length(lt, lb);

    gp::GpGraphics* graphics = nullptr;
    if (gp::GdipCreateFromHDC(static_cast<HDC>(request.dc), &graphics) != gp::Ok) return;
    ColorMatrix5 m = AdjustmentMatrix(g.contrast, g.brightness);
    gp::GdipSetInterpolationMode(graphics, static_cast<gp::InterpolationMode>(InterpolationModeFor(c.quality != 0)));
    if (request.pixelUnit) gp::GdipSetPageUnit(graphics, gp::UnitPixel);
    // Only clip type 2 sets a clip path. GDI+ takes the shape over into the clip region, so the
    // path can be deleted right away.
    if (c.clipActive && g.clipType == 2 && c.clip && c.clip->size() > 2) {
        gp::GpPath* path = pathOf(*c.clip);
        if (path) {
            gp::GdipSetClipPath(graphics, path, gp::CombineModeReplace);
            gp::GdipDeletePath(path);
        }
    }
    // Comes after contrast and brightness, so the fade works on the already adjusted colours. The
    // colour's bytes are passed as red, green, blue.
    ColorMatrixFade(m, g.fade, request.colour & 0xFF, (request.colour >> 8) & 0xFF, (request.colour >> 16) & 0xFF);
    gp::GpImageAttributes* attributes = attributesOf(m);
    setCompositing(graphics, g.displayFlags);
    gp::GpBitmap* bitmap = bitmapOver(pixels, palette);
    // The source in the supplied bitmap's own pixels, edges at whole numbers as the drawing takes them.
    const float x = (g.source.x + 0.5f) * cx - c.resultRect.x - 0.5f;
    // Half a pixel is added before scaling and taken off after it, so that pixel edges are scaled
    // and not centres. With cy 0.5, source.y 99.5 and resultRect.y 40 this gives 100 * 0.5 - 40 -
    // 0.5 = 9.5.
    const float y = (g.source.y + 0.5f) * cy - c.resultRect.y - 0.5f;
    const float w = g.source.width * cx, h = g.source.height * cy;
    // Fade 50, contrast 50 and brightness 0 count as unchanged; the image is then drawn without
    // attributes, which spares GDI+ the colour matrix.
    const bool adjusted = g.fade != 50 || g.contrast != 50 || g.brightness != 0;
    const gp::GpImageAttributes* used = adjusted ? attributes : nullptr;
    if (bitmap) {
        // An upright image that is neither mirrored nor turned, within half a unit, can be drawn
        // to a plain rectangle. Other positions need the three-corner call below, which can also
        // rotate, shear and mirror.
        if (std::fabs(lt.y - rt.y) < 0.5 && lt.x < rt.x && std::fabs(lt.x - lb.x) < 0.5 && lt.y < lb.y) {
            const auto start = std::chrono::steady_clock::now();
            gp::GdipDrawImageRectRect(graphics, bitmap, static_cast<float>(lt.x), static_cast<float>(lt.y),
                                      static_cast<float>(width), static_cast<float>(height), x, y, w, h, gp::UnitPixel,
                                      used);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            if (HasMonitors()) {
                char text[256];
                std::snprintf(text, sizeof text, "Draw bmp size %fx%f to screen rect %fx%f in %.3f msec", w, h, width,
                              height, ms);
                // Id 0, because the message belongs to no particular data object.
                BroadcastTrace(0, win::utf8ToUtf16(text).c_str());
            }
        } else {
            if (request.pixelUnit) gp::GdipSetInterpolationMode(graphics, gp::InterpolationModeBilinear);
            // GDI+ expects upper left, upper right and lower left, and works out the fourth corner
            // itself; this is why the right bottom corner is not used.
            const gp::PointF corners[3] = {{static_cast<float>(lt.x), static_cast<float>(lt.y)},
                                           {static_cast<float>(rt.x), static_cast<float>(rt.y)},
                                           {static_cast<float>(lb.x), static_cast<float>(lb.y)}};
            gp::GdipDrawImagePointsRect(graphics, bitmap, corners, 3, x, y, w, h, gp::UnitPixel, used);
        }
        // Must happen before the callback returns, since the bitmap uses the locked pixels
        // directly.
        gp::GdipDisposeImage(bitmap);
    }
    if (attributes) gp::GdipDisposeImageAttributes(attributes);
    gp::GdipDeleteGraphics(graphics);
}

RECT FitRect(const RECT& target, const RECT& source)
{
    const double tw = target.right - target.left, th = target.bottom - target.top;
    const double sw = source.right - source.left, sh = source.bottom - source.top;
    // An empty source has no ratio to keep and would divide by zero below.
    if (!(sw > 0) || !(sh > 0)) return source;
    const double sx = tw / sw, sy = th / sh;
    if (sx == sy) return source;
    // The smaller scale lets the whole source fit, centred in the target: 100 x 100 into 200 x 100
    // has scales 2 and 1, and gives the rectangle 50, 0, 150, 100.
    const double s = std::min(sx, sy);
    const long cx = (target.left + target.right) / 2, cy = (target.top + target.bottom) / 2;
    return RECT{static_cast<LONG>(cx - s * sw / 2), static_cast<LONG>(cy - s * sh / 2), static_cast<LONG>(cx + s * sw / 2),
                static_cast<LONG>(cy + s * sh / 2)};
}

// Runs as the ProcessData callback of DrawToFrame with the frame request as user data. It fits the
// whole bitmap into the request's rectangle, and it stores the recentred brightness and fade back
// into that request.
void DrawFramePixels(gp::BitmapData* pixels, gp::ColorPalette* palette, void* user)
{
    auto& request = *static_cast<RasterFrameRequest*>(user);
    request.brightness = RecentreBrightness(request.brightness);
    request.fade = RecentreFade(request.fade);
    ColorMatrix5 m = AdjustmentMatrix(request.contrast, request.brightness);
    uint32_t background = 0;
    sds_resbuf value{};
    if (sds_getvar(u"BKGCOLOR", &value) == RTNORM) {
        // The variable may arrive as a long or a short, and restype tells which member of the
        // union is filled.
        background = static_cast<uint32_t>(value.restype == RTLONG ? value.resval.rlong : value.resval.rint);
        // A background with colour index 192 is taken as white, so the fade goes towards black.
        // When the variable cannot be read, the background stays 0 and the fade goes towards
        // white.
        if (sds_getColorIndex(static_cast<int32_t>(background)) == 192) background = 0xFFFFFF;
    }
    // Towards the complement of the background.
    ColorMatrixFade(m, request.fade, 255 - (background & 0xFF), 255 - ((background >> 8) & 0xFF),
                    255 - ((background >> 16) & 0xFF));
    gp::GpImageAttributes* attributes = attributesOf(m);
    gp::GpBitmap* bitmap = bitmapOver(pixels, palette);
    auto* cdc = static_cast<CDC*>(request.dc);
    gp::GpGraphics* graphics = nullptr;
    // Tested in this order, so a graphics object is only made when there is both a bitmap and a
    // context; it is deleted within the branch.
    if (bitmap && cdc && gp::GdipCreateFromHDC(cdc->m_hDC, &graphics) == gp::Ok) {
        const RECT target{request.left, request.top, request.right, request.bottom};
        const RECT whole{0, 0, static_cast<LONG>(pixels->Width), static_cast<LONG>(pixels->Height)};
        const RECT to = FitRect(target, whole);
        gp::GdipSetInterpolationMode(graphics, gp::InterpolationModeLowQuality);
        gp::GdipSetCompositingMode(graphics, gp::CompositingModeSourceCopy);
        gp::GdipSetSmoothingMode(graphics, gp::SmoothingModeNone);
        gp::GdipSetPixelOffsetMode(graphics, gp::PixelOffsetModeHighSpeed);
        gp::GdipDrawImageRectRect(graphics, bitmap, static_cast<float>(to.left), static_cast<float>(to.top),
                                  static_cast<float>(to.right - to.left), static_cast<float>(to.bottom - to.top), 0, 0,
                                  static_cast<float>(pixels->Width), static_cast<float>(pixels->Height), gp::UnitPixel,
                                  attributes);
        gp::GdipDeleteGraphics(graphics);
    }
    if (bitmap) gp::GdipDisposeImage(bitmap);
    if (attributes) gp::GdipDisposeImageAttributes(attributes);
}

// Null parameters make drawImage compute the geometry from the request and the entry, where DrawGi
// supplies its own.
int32_t CMirenPhoto::Draw(RasterDrawRequest* request) { return request ? drawImage(*request, nullptr) : kOk; }

int32_t CMirenPhoto::DrawGi(RasterDrawRequest* request, const RasterGiImageParams* params)
{
    return request && params ? drawImage(*request, params) : kOk;
}

// Fills just the clip polygon in the request's colour or hatch. No cache entry is needed, so the
// geometry is computed with a null entry, and without active clipping nothing is drawn.
int32_t CMirenPhoto::DrawClipArea(RasterDrawRequest* request)
{
    if (!request) return kOk;
    RectF clipRect;
    if (!clipRectOf(static_cast<HDC>(request->dc), clipRect)) return kOk;
    DrawGeometry g;
    ClipPolygon clip;
    if (!ComputeEntityGeometry(nullptr, g, *request, clip, clipRect, false) || !g.clipActive || clip.size() <= 1)
        return kOk;
    gp::GpGraphics* graphics = nullptr;
    if (gp::GdipCreateFromHDC(static_cast<HDC>(request->dc), &graphics) != gp::Ok) return kOk;
    gp::GpBrush* brush = nullptr;
    if (request->drawMode == 3) {
        gp::GdipSetCompositingMode(graphics, gp::CompositingModeSourceOver);
        gp::GdipSetCompositingQuality(graphics, gp::CompositingQualityHighSpeed);
        brush = hatchBrush(request->colour);
    } else {
        // The solid fill follows the transparency flag here, whereas fillImage replaces what is
        // there.
        setCompositing(graphics, g.displayFlags);
        gp::GdipSetPixelOffsetMode(graphics, gp::PixelOffsetModeHighSpeed);
        gp::GdipCreateSolidFill(opaque(request->colour), &brush);
    }
    if (brush && clip.size() > 2) {
        gp::GpPath* path = pathOf(clip);
        if (path) {
            gp::GdipFillPath(graphics, brush, path);
            gp::GdipDeletePath(path);
        }
    }
    if (brush) gp::GdipDeleteBrush(brush);
    gp::GdipDeleteGraphics(graphics);
    return kOk;
}

int32_t CMirenPhoto::DrawToFrame(RasterFrameRequest* request)
{
    std::u16string resolved;
    if (!request || !ResolveImageFile(request->path, resolved)) return kFailed;
    // Comes with a reference, which UnrefImage gives back below.
    CMirenBitmapCashBase* entry = FindOrOpenImage(resolved.c_str());
    if (!entry) return kOk;
    CMirenBitmapData* data = nullptr;
    {
        // The inner block ends the lock before UnrefImage, because the lock is part of the entry
        // and must not be held when the entry may go.
        std::lock_guard lock(*entry);
        auto* cdc = static_cast<CDC*>(request->dc);
        RECT box{};
        if (cdc) GetClipBox(cdc->m_hDC, &box);
        double tw = box.right - box.left, th = box.bottom - box.top;
        // Without a usable clip box the preview is sized for 256 x 256.
        if (tw == 0 && th == 0) tw = th = 256;
        const SizeF size = entry->GetImageSize();
        // The larger ratio makes the whole image fit: 4000 x 2000 in a 400 x 400 box gives 10 and
        // 5, so 400 x 200 is requested.
        double s = std::max(tw > 0 ? size.width / tw : 0.0, th > 0 ? size.height / th : 0.0);
        // An image without a size gives 0, which must not become the divisor below.
        if (std::fabs(s) < 1e-10) s = 1;
        SizeF got;
        bool monochrome = false;
        // The context carries no printing flag here: previews are drawn on the screen.
        entry->GetFullBitmap(&data, cdc ? cdc->m_hDC : nullptr, false,
                             SizeF{static_cast<float>(size.width / s), static_cast<float>(size.height / s)}, &got,
                             &monochrome);
        // With skipDrawing set the pixels have still been requested from the cache; only the
        // painting is left out.
        if (request->skipDrawing == 0 && data && cdc) {
            CEvent done(FALSE, TRUE);
            data->ProcessData(DrawFramePixels, request, &done);
            done.Lock();
        }
    }
    UnrefImage(entry);
    // The data has its own reference, so it can be released after the entry's.
    if (data) data->Release();
    return kOk;
}
