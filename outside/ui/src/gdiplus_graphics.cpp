// GDI+ drawing over cairo (ui/gdiplus_graphics.h).
#include "ui/gdiplus_graphics.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "ui/clipbox.h"
#include "window_impl.h"

namespace Gdiplus {

// One polygon in device pixels. The last point is not joined to the first here; Canvas::addPath
// closes each figure when it replays it.
struct Figure {
    std::vector<PointF> points;
};

// A list of polygons that serves both as a shape to fill and as a clip. It is a plain value, so
// copying it gives an independent path.
class GpPath {
public:
    // Alternate becomes cairo's even-odd rule and winding its non-zero rule. With two nested
    // squares drawn in the same direction, alternate leaves the inner one as a hole and winding
    // fills it.
    FillMode fill = FillModeAlternate;
    std::vector<Figure> figures;
};

// One type stands for both brush kinds: hatch tells them apart. A solid brush uses fore alone; a
// hatch brush draws its lines in fore over back. Both colours are 0xAARRGGBB, not premultiplied.
class GpBrush {
public:
    bool hatch = false;
    HatchStyle style = HatchStyleHorizontal;
    ARGB fore = 0, back = 0;
};

// The matrix counts only while hasMatrix is set, so switching it off can leave the old values in
// place.
class GpImageAttributes {
public:
    bool hasMatrix = false;
    ColorMatrix matrix{};
};

// Drawing state that lasts between calls. Each drawing call builds a fresh Canvas from it, so a
// changed setting takes effect from the next call on and never alters pixels already drawn.
class GpGraphics {
public:
    // Premultiplied 32-bit pixels in rows of width * 4 bytes. This is either the context's own
    // canvas, drawn on directly, or a private picture made by GdipCreateFromHDC when recordTo is
    // set.
    std::shared_ptr<ui::Image> target;
    HDC recordTo = nullptr;  // a window's context: the picture is recorded there at the end
    // Set by the Canvas constructor. Without it GdipDeleteGraphics has nothing to record and
    // leaves the window's context alone.
    bool drawn = false;
    InterpolationMode interpolation = InterpolationModeBilinear;
    CompositingMode compositing = CompositingModeSourceOver;
    CompositingQuality quality = CompositingQualityDefault;
    PixelOffsetMode pixelOffset = PixelOffsetModeDefault;
    SmoothingMode smoothing = SmoothingModeNone;
    Unit pageUnit = UnitDisplay;
    // Kept apart from clip because a clip path with no figures shuts out all drawing, while no
    // clip at all lets everything through.
    bool clipped = false;
    GpPath clip;
};

namespace {

// A cairo context over the graphics' pixels with its clip and compositing set.
struct Canvas {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    // The surface wraps the target's pixels without copying them, so the pixel vector must not be
    // resized or freed while a Canvas lives. The transformation stays at identity, which makes
    // path coordinates device pixels.
    explicit Canvas(GpGraphics& g)
    {
        ui::Image& t = *g.target;
        surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(t.pixels.data()),
                                                      CAIRO_FORMAT_ARGB32, t.width, t.height, t.width * 4);
        cr = cairo_create(surface);
        // SOURCE replaces the covered pixels, alpha included; OVER blends with what is there.
        cairo_set_operator(cr, g.compositing == CompositingModeSourceCopy ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
        if (g.clipped) {
            // The clip is cut without antialiasing, so a pixel is wholly in or out. The mode has
            // to be set before cairo_clip and is set again below for the drawing itself.
            // cairo_clip also consumes the path, so nothing of it leaks into the next fill.
            cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
            addPath(g.clip);
            cairo_clip(cr);
        }
        cairo_set_antialias(cr, g.smoothing == SmoothingModeAntiAlias || g.smoothing == SmoothingModeHighQuality
                                    ? CAIRO_ANTIALIAS_DEFAULT
                                    : CAIRO_ANTIALIAS_NONE);
        g.drawn = true;
    }
    ~Canvas()
    {
        // The context goes first, then the flush brings any pending drawing into the target's
        // pixels before the surface that wraps them is released.
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        cairo_surface_destroy(surface);
    }
    // Replaces the current path and also sets the fill rule, which stays in force for the next
    // clip or fill. A brush path added after the clip therefore uses its own rule, and the clip
    // already made keeps the other.
    void addPath(const GpPath& p)
    {
        cairo_new_path(cr);
        cairo_set_fill_rule(cr, p.fill == FillModeWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
        for (const Figure& f : p.figures) {
            for (size_t i = 0; i < f.points.size(); ++i) {
                if (i == 0) cairo_move_to(cr, f.points[i].X, f.points[i].Y);
                else cairo_line_to(cr, f.points[i].X, f.points[i].Y);
            }
            cairo_close_path(cr);
        }
    }
};

// One channel as 0 to 1, by its bit position: 24 alpha, 16 red, 8 green, 0 blue.
double channel(ARGB c, int shift) { return ((c >> shift) & 0xFF) / 255.0; }

// Clamps before scaling, since a colour matrix can push a channel outside 0 to 1: 1.2 gives 255,
// -0.3 gives 0 and 0.5 gives 128.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Scales a channel of few bits to 0..255, rounding to nearest so that both ends are exact. With 5
// bits, 31 gives 255 and 16 gives (4080 + 15) / 31 = 132.
uint8_t expand(uint32_t v, int bits) { return static_cast<uint8_t>((v * 255 + ((1u << bits) - 1) / 2) / ((1u << bits) - 1)); }

// Undoes premultiplication with rounding: 64 at alpha 128 gives (16320 + 64) / 128 = 128. Alpha 0
// holds no colour and would divide by zero, and the cap at 255 covers a channel larger than its
// alpha.
uint8_t unpremultiply(uint8_t c, uint8_t a) { return a == 0 ? 0 : static_cast<uint8_t>(std::min(255, (c * 255 + a / 2) / a)); }

// Pixel x of a row as 0xAARRGGBB, not premultiplied.
ARGB readPixel(PixelFormat f, const uint8_t* row, int x, const std::vector<ARGB>& palette)
{
    // An index past the palette's end reads as opaque black, as does every index when the palette
    // is empty.
    auto indexed = [&](uint32_t i) { return i < palette.size() ? palette[i] : 0xFF000000u; };
    auto argb = [](uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; };
    switch (f) {
    // The leftmost pixel is the highest bit: pixel 10 is bit 5 of byte 1.
    case PixelFormat1bppIndexed: return indexed((row[x / 8] >> (7 - x % 8)) & 1);
    // The even pixel of each pair sits in the high four bits.
    case PixelFormat4bppIndexed: return indexed(x % 2 ? row[x / 2] & 0xF : row[x / 2] >> 4);
    case PixelFormat8bppIndexed: return indexed(row[x]);
    case PixelFormat16bppGrayScale: {
        // Samples are little-endian, so the second byte is the high one; the low byte is dropped.
        const uint8_t v = row[2 * x + 1];
        return argb(255, v, v, v);
    }
    case PixelFormat16bppRGB555: case PixelFormat16bppARGB1555: {
        const uint32_t v = row[2 * x] | (row[2 * x + 1] << 8);
        const uint32_t a = f == PixelFormat16bppARGB1555 ? ((v >> 15) ? 255 : 0) : 255;
        return argb(a, expand((v >> 10) & 31, 5), expand((v >> 5) & 31, 5), expand(v & 31, 5));
    }
    case PixelFormat16bppRGB565: {
        const uint32_t v = row[2 * x] | (row[2 * x + 1] << 8);
        return argb(255, expand((v >> 11) & 31, 5), expand((v >> 5) & 63, 6), expand(v & 31, 5));
    }
    case PixelFormat24bppRGB: return argb(255, row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    case PixelFormat32bppRGB: case PixelFormat32bppCMYK: return argb(255, row[4 * x + 2], row[4 * x + 1], row[4 * x]);
    case PixelFormat32bppARGB: return argb(row[4 * x + 3], row[4 * x + 2], row[4 * x + 1], row[4 * x]);
    case PixelFormat32bppPARGB: {
        const uint8_t a = row[4 * x + 3];
        return argb(a, unpremultiply(row[4 * x + 2], a), unpremultiply(row[4 * x + 1], a), unpremultiply(row[4 * x], a));
    }
    // Channels lie in memory as blue, green, red with 16 bits each. Only the high bytes are taken,
    // at offsets 1, 3 and 5; the 64-bit formats add alpha at 7.
    case PixelFormat48bppRGB: return argb(255, row[6 * x + 5], row[6 * x + 3], row[6 * x + 1]);
    case PixelFormat64bppARGB: return argb(row[8 * x + 7], row[8 * x + 5], row[8 * x + 3], row[8 * x + 1]);
    case PixelFormat64bppPARGB: {
        const uint8_t a = row[8 * x + 7];
        return argb(a, unpremultiply(row[8 * x + 5], a), unpremultiply(row[8 * x + 3], a),
                    unpremultiply(row[8 * x + 1], a));
    }
    default: return 0;
    }
}

// The pixels of the region as a premultiplied cairo surface, each through the colour matrix when given.
cairo_surface_t* regionSurface(Bitmap* image, const Rect& region, const GpImageAttributes* attributes)
{
    BitmapData data{};
    // Locking in the image's own format leaves the conversion to readPixel. From here on each way
    // out has to unlock. The caller owns the surface returned and takes nullptr as failure.
    if (image->LockBits(&region, ImageLockModeRead, image->GetPixelFormat(), &data) != Ok) return nullptr;
    std::vector<ARGB> palette;
    // The size is in bytes and covers the header as well as the entries, hence the byte block. If
    // the palette can't be read, the vector stays empty.
    if (const INT size = image->GetPaletteSize(); size > 0) {
        std::vector<uint8_t> block(static_cast<size_t>(size));
        auto* p = reinterpret_cast<ColorPalette*>(block.data());
        if (image->GetPalette(p, size) == Ok) {
            const auto* entries = reinterpret_cast<const ARGB*>(block.data() + offsetof(ColorPalette, Entries));
            palette.assign(entries, entries + p->Count);
        }
    }
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, region.Width, region.Height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        image->UnlockBits(&data);
        cairo_surface_destroy(s);
        return nullptr;
    }
    // cairo wants a flush before its pixels are touched directly and a mark_dirty afterwards, or
    // it may work from stale contents.
    cairo_surface_flush(s);
    unsigned char* out = cairo_image_surface_get_data(s);
    const int outStride = cairo_image_surface_get_stride(s);
    const bool matrix = attributes && attributes->hasMatrix;
    // Without attributes this binds to a temporary, which the reference keeps alive to the end of
    // the function.
    const ColorMatrix& m = attributes ? attributes->matrix : ColorMatrix{};
    for (INT y = 0; y < region.Height; ++y) {
        // The offset is computed in 64 bits, so a tall image can't overflow an int, and the sign
        // of the stride is kept.
        const auto* row = static_cast<const uint8_t*>(data.Scan0) + int64_t(data.Stride) * y;
        auto* to = reinterpret_cast<uint32_t*>(out + int64_t(outStride) * y);
        // The rows locked start at the region's left edge; sub-byte formats keep its bit offset 0.
        for (INT x = 0; x < region.Width; ++x) {
            ARGB c = readPixel(data.PixelFormat, row, x, palette);
            uint32_t a = c >> 24, r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
            if (matrix) {
                // The matrix works on plain colour, so it runs before premultiplying. The constant
                // 1 as fifth input makes row 4 of the matrix an offset added to each channel.
                const float in[5] = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f, 1.0f};
                float v[4];
                for (int j = 0; j < 4; ++j) {
                    v[j] = 0;
                    // Rows are inputs and columns are outputs. With an identity matrix whose
                    // m[3][3] is 0.5, an opaque pixel keeps its colour and gets alpha 128. The
                    // fifth column is not needed.
                    for (int k = 0; k < 5; ++k) v[j] += in[k] * m.m[k][j];
                }
                r = toByte(v[0]), g = toByte(v[1]), b = toByte(v[2]), a = toByte(v[3]);
            }
            // Rounded premultiplication, as ARGB32 requires: red 255 at alpha 128 is stored as
            // (32640 + 127) / 255 = 128. No result exceeds 255, so the channels can't run into
            // each other.
            to[x] = (a << 24) | ((r * a + 127) / 255 << 16) | ((g * a + 127) / 255 << 8) | ((b * a + 127) / 255);
        }
    }
    image->UnlockBits(&data);
    cairo_surface_mark_dirty(s);
    return s;
}

cairo_filter_t filterOf(InterpolationMode mode)
{
    switch (mode) {
    case InterpolationModeNearestNeighbor: return CAIRO_FILTER_NEAREST;
    case InterpolationModeHighQuality: case InterpolationModeBicubic: case InterpolationModeHighQualityBilinear:
    case InterpolationModeHighQualityBicubic: return CAIRO_FILTER_GOOD;
    default: return CAIRO_FILTER_BILINEAR;
    }
}

// Draws the source rectangle of the image so that pattern space maps to user space by `toUser` (source
// pixel coordinates to device), clipped to the parallelogram of the three points.
Status drawMapped(GpGraphics* g, Bitmap* image, const cairo_matrix_t& toUser, const PointF corners[3], REAL srcX,
                  REAL srcY, REAL srcWidth, REAL srcHeight, const GpImageAttributes* attributes)
{
    // Checked before anything is allocated or drawn. An empty source rectangle, or one wholly
    // outside the image, is then a success that draws nothing.
    if (!g || !image || image->GetLastStatus() != Ok) return InvalidParameter;
    if (!(srcWidth != 0 && srcHeight != 0)) return Ok;
    // The pixels the source rectangle touches, within the image.
    const double x0 = std::min<double>(srcX, srcX + srcWidth), x1 = std::max<double>(srcX, srcX + srcWidth);
    // A negative width or height is a mirrored source, so the ends are put in order first.
    // Rounding outwards keeps partly covered pixels: from 1.5 with width 2, the columns 1 to 3 are
    // read.
    const double y0 = std::min<double>(srcY, srcY + srcHeight), y1 = std::max<double>(srcY, srcY + srcHeight);
    const int w = static_cast<int>(image->GetWidth()), h = static_cast<int>(image->GetHeight());
    int left = std::clamp(static_cast<int>(std::floor(x0)), 0, w), right = std::clamp(static_cast<int>(std::ceil(x1)), 0, w);
    const int top = std::clamp(static_cast<int>(std::floor(y0)), 0, h), bottom = std::clamp(static_cast<int>(std::ceil(y1)), 0, h);
    if (right <= left || bottom <= top) return Ok;
    // Rows of fewer than 8 bits a pixel are locked from a whole byte on.
    const UINT bits = GetPixelFormatSize(image->GetPixelFormat());
    // At 1 bit a pixel, left 13 becomes 8; at 4 bits, 5 becomes 4. The right edge stays, so the
    // region only grows, and the translation below uses the new left to keep the picture in place.
    if (bits > 0 && bits < 8) left -= left % static_cast<int>(8 / bits);
    cairo_surface_t* pixels = regionSurface(image, Rect(left, top, right - left, bottom - top), attributes);
    if (!pixels) return OutOfMemory;

    cairo_matrix_t m = toUser;
    cairo_matrix_translate(&m, left, top);  // region pixels to source pixels first
    // A cairo pattern matrix maps user space to pattern space, the reverse of what was built,
    // hence the inversion. It comes before the Canvas, so a degenerate destination does not mark
    // the graphics as drawn.
    if (cairo_matrix_invert(&m) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(pixels);
        return Ok;  // a degenerate destination covers nothing
    }
    Canvas c(*g);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(pixels);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_filter(pattern, filterOf(g->interpolation));
    // Samples beyond the region repeat its edge pixels, so filtering doesn't blend the border with
    // transparency.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_set_source(c.cr, pattern);
    cairo_new_path(c.cr);
    cairo_move_to(c.cr, corners[0].X, corners[0].Y);
    cairo_line_to(c.cr, corners[1].X, corners[1].Y);
    // The fourth corner follows from the other three: second plus third minus first. For (10,20),
    // (210,20) and (10,120) it is (210,120).
    cairo_line_to(c.cr, corners[1].X + corners[2].X - corners[0].X, corners[1].Y + corners[2].Y - corners[0].Y);
    cairo_line_to(c.cr, corners[2].X, corners[2].Y);
    cairo_close_path(c.cr);
    cairo_fill(c.cr);
    // The context holds its own references to the pattern and through it to the surface, so both
    // can be released before the Canvas is destroyed.
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(pixels);
    return Ok;
}

// Builds one 8 by 8 cell for GdipFillPath to repeat, with lines one pixel wide. The caller
// destroys the surface.
cairo_surface_t* hatchTile(const GpBrush& b)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    auto premultiplied = [](ARGB c) {
        const uint32_t a = c >> 24;
        auto p = [a](uint32_t v) { return (v * a + 127) / 255; };
        return (a << 24) | (p((c >> 16) & 0xFF) << 16) | (p((c >> 8) & 0xFF) << 8) | p(c & 0xFF);
    };
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            bool line = false;
            switch (b.style) {
            case HatchStyleHorizontal: line = y == 0; break;
            case HatchStyleVertical: line = x == 0; break;
            // y runs downwards, so x == y falls from the upper left to the lower right.
            case HatchStyleForwardDiagonal: line = x == y; break;
            case HatchStyleBackwardDiagonal: line = x == 7 - y; break;
            case HatchStyleCross: line = x == 0 || y == 0; break;
            // Both diagonals. GdipCreateHatchBrush limits the style, so a brush it made gets here
            // only for the diagonal cross.
            default: line = x == y || x == 7 - y; break;
            }
            reinterpret_cast<uint32_t*>(data + stride * y)[x] = premultiplied(line ? b.fore : b.back);
        }
    cairo_surface_mark_dirty(s);
    return s;
}

}  // namespace

// Chooses between drawing straight on the context's canvas and collecting a picture for a window
// that has none. On failure the caller's pointer is left null. The result is released with
// GdipDeleteGraphics.
Status GdipCreateFromHDC(HDC dc, GpGraphics** graphics)
{
    if (!graphics) return InvalidParameter;
    *graphics = nullptr;
    HWND window = nullptr;
    if (!ui::detail::isDc(dc, &window)) return InvalidParameter;
    auto g = std::make_unique<GpGraphics>();
    g->target = ui::detail::canvasOfDc(dc);
    if (!g->target) {
        RECT box{};
        // An empty or complex clip region is refused here, so the sizes below come from a single
        // rectangle.
        if (!window || GetClipBox(dc, &box) != SIMPLEREGION) return InvalidParameter;
        g->target = std::make_shared<ui::Image>();
        // The right and bottom edges serve as the size, not the box's width and height, so device
        // coordinates index the picture without an offset. A box from (10,10) to (200,100) gives
        // 200 by 100 pixels, all transparent at first.
        g->target->width = box.right;
        g->target->height = box.bottom;
        g->target->pixels.assign(size_t(box.right) * size_t(box.bottom), 0);
        g->recordTo = dc;
    }
    *graphics = g.release();
    return Ok;
}

// For a window's context this is the step that delivers the picture, so the context must still be
// valid here, and drawings don't reach it earlier.
Status GdipDeleteGraphics(GpGraphics* graphics)
{
    if (!graphics) return InvalidParameter;
    if (graphics->recordTo && graphics->drawn)
        ui::detail::drawImage(graphics->recordTo, RECT{0, 0, graphics->target->width, graphics->target->height},
                              graphics->target);
    delete graphics;
    return Ok;
}

Status GdipSetInterpolationMode(GpGraphics* g, InterpolationMode mode)
{
    // A mode out of range leaves the earlier one in force.
    if (!g || mode < InterpolationModeDefault || mode > InterpolationModeHighQualityBicubic) return InvalidParameter;
    g->interpolation = mode;
    return Ok;
}
Status GdipGetInterpolationMode(GpGraphics* g, InterpolationMode* mode)
{
    if (!g || !mode) return InvalidParameter;
    *mode = g->interpolation;
    return Ok;
}
Status GdipSetCompositingMode(GpGraphics* g, CompositingMode mode)
{
    if (!g) return InvalidParameter;
    g->compositing = mode;
    return Ok;
}
Status GdipSetCompositingQuality(GpGraphics* g, CompositingQuality quality)
{
    if (!g) return InvalidParameter;
    g->quality = quality;
    return Ok;
}
Status GdipSetPageUnit(GpGraphics* g, Unit unit)
{
    if (!g) return InvalidParameter;
    g->pageUnit = unit;  // the device has 96 pixels an inch: display units are pixels
    return Ok;
}
Status GdipSetPixelOffsetMode(GpGraphics* g, PixelOffsetMode mode)
{
    if (!g) return InvalidParameter;
    g->pixelOffset = mode;
    return Ok;
}
Status GdipSetSmoothingMode(GpGraphics* g, SmoothingMode mode)
{
    if (!g) return InvalidParameter;
    g->smoothing = mode;
    return Ok;
}
Status GdipSetClipPath(GpGraphics* g, GpPath* path, CombineMode mode)
{
    if (!g || !path || mode != CombineModeReplace) return InvalidParameter;
    // The path is copied, so the caller may change or delete its own right away. Only replacing is
    // supported; other combine modes are refused and leave the clip as it was.
    g->clip = *path;
    g->clipped = true;
    return Ok;
}

Status GdipCreatePath(FillMode fill, GpPath** path)
{
    if (!path) return InvalidParameter;
    *path = new GpPath;
    (*path)->fill = fill;
    return Ok;
}
Status GdipAddPathPolygon(GpPath* path, const PointF* points, INT count)
{
    // Fewer than three points enclose no area. The points are copied, and each call adds a
    // separate figure, which the path's fill mode combines with the others.
    if (!path || !points || count < 3) return InvalidParameter;
    path->figures.push_back(Figure{std::vector<PointF>(points, points + count)});
    return Ok;
}
Status GdipDeletePath(GpPath* path)
{
    if (!path) return InvalidParameter;
    delete path;
    return Ok;
}

Status GdipCreateSolidFill(ARGB color, GpSolidFill** brush)
{
    if (!brush) return InvalidParameter;
    *brush = new GpBrush{false, HatchStyleHorizontal, color, 0};
    return Ok;
}
Status GdipCreateHatchBrush(HatchStyle style, ARGB fore, ARGB back, GpHatch** brush)
{
    // The range check keeps hatchTile to the styles it can draw.
    if (!brush || style < HatchStyleHorizontal || style > HatchStyleDiagonalCross) return InvalidParameter;
    *brush = new GpBrush{true, style, fore, back};
    return Ok;
}
Status GdipDeleteBrush(GpBrush* brush)
{
    if (!brush) return InvalidParameter;
    delete brush;
    return Ok;
}
Status GdipFillPath(GpGraphics* g, GpBrush* brush, GpPath* path)
{
    if (!g || !brush || !path) return InvalidParameter;
    // The Canvas applies the clip, compositing and smoothing in force now, and its destructor
    // completes the drawing on return.
    Canvas c(*g);
    cairo_surface_t* tile = nullptr;
    if (brush->hatch) {
        tile = hatchTile(*brush);
        cairo_pattern_t* p = cairo_pattern_create_for_surface(tile);
        // The cell repeats from the device origin, not from the shape, so hatches of neighbouring
        // shapes line up. Nearest filtering keeps the thin lines sharp.
        cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
        cairo_pattern_set_filter(p, CAIRO_FILTER_NEAREST);
        cairo_set_source(c.cr, p);
        cairo_pattern_destroy(p);
    } else {
        // cairo takes these values unpremultiplied, so the brush colour goes in as it is.
        cairo_set_source_rgba(c.cr, channel(brush->fore, 16), channel(brush->fore, 8), channel(brush->fore, 0),
                              channel(brush->fore, 24));
    }
    c.addPath(*path);
    cairo_fill(c.cr);
    if (tile) cairo_surface_destroy(tile);
    return Ok;
}

Status GdipCreateBitmapFromScan0(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0, GpBitmap** bitmap)
{
    if (!bitmap) return InvalidParameter;
    *bitmap = nullptr;
    auto* b = new Bitmap(width, height, stride, format, scan0);
    // The constructor reports failure through its status, so a failed bitmap is deleted and the
    // caller gets the status and a null pointer.
    const Status status = b->GetLastStatus();
    if (status == Ok) *bitmap = b;
    else delete b;
    return status;
}
Status GdipSetImagePalette(GpImage* image, const ColorPalette* palette)
{
    if (!image) return InvalidParameter;
    return image->SetPalette(palette);
}
Status GdipDisposeImage(GpImage* image)
{
    if (!image) return InvalidParameter;
    delete image;
    return Ok;
}

Status GdipCreateImageAttributes(GpImageAttributes** attributes)
{
    if (!attributes) return InvalidParameter;
    *attributes = new GpImageAttributes;
    return Ok;
}
Status GdipSetImageAttributesColorMatrix(GpImageAttributes* attributes, ColorAdjustType, BOOL enable,
                                         const ColorMatrix* matrix, const ColorMatrix*, ColorMatrixFlags)
{
    // Enabling needs a matrix, disabling does not. The matrix is copied, so the caller's need not
    // outlive the call.
    if (!attributes || (enable && !matrix)) return InvalidParameter;
    attributes->hasMatrix = enable;
    if (enable) attributes->matrix = *matrix;
    return Ok;
}
Status GdipDisposeImageAttributes(GpImageAttributes* attributes)
{
    if (!attributes) return InvalidParameter;
    delete attributes;
    return Ok;
}

Status GdipDrawImageRectRect(GpGraphics* g, GpImage* image, REAL dstX, REAL dstY, REAL dstWidth, REAL dstHeight,
                             REAL srcX, REAL srcY, REAL srcWidth, REAL srcHeight, GpUnit, const GpImageAttributes* attributes,
                             DrawImageAbort, void*)
{
    // Upper left, upper right and lower left corner. A negative destination width or height swaps
    // the sides and so mirrors the image.
    const PointF corners[3] = {{dstX, dstY}, {dstX + dstWidth, dstY}, {dstX, dstY + dstHeight}};
    return GdipDrawImagePointsRect(g, image, corners, 3, srcX, srcY, srcWidth, srcHeight, UnitPixel, attributes);
}

Status GdipDrawImagePointsRect(GpGraphics* g, GpImage* image, const PointF* points, INT count, REAL srcX, REAL srcY,
                               REAL srcWidth, REAL srcHeight, GpUnit, const GpImageAttributes* attributes,
                               DrawImageAbort, void*)
{
    if (!points || count != 3) return InvalidParameter;
    // Has to come before the divisions by the source size below.
    if (!(srcWidth != 0 && srcHeight != 0)) return Ok;
    // Source pixel coordinates to device: the upper-left corner of the source lands on the first point.
    cairo_matrix_t toUser;
    // The first two points give the step for one source pixel across, the first and third the step
    // for one down. A 100 by 50 source on (10,20), (210,20), (10,120) scales by 2 both ways, so
    // source point (100,50) lands on (210,120). Slanted points give rotation or shear.
    cairo_matrix_init(&toUser, (points[1].X - points[0].X) / srcWidth, (points[1].Y - points[0].Y) / srcWidth,
                      (points[2].X - points[0].X) / srcHeight, (points[2].Y - points[0].Y) / srcHeight, points[0].X,
                      points[0].Y);
    // cairo applies this translation before the matrix, so the source corner is moved to the
    // origin first and then lands on the first point.
    cairo_matrix_translate(&toUser, -srcX, -srcY);
    return drawMapped(g, image, toUser, points, srcX, srcY, srcWidth, srcHeight, attributes);
}

}  // namespace Gdiplus
