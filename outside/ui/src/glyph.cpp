// Glyph outlines from the fixed font table.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "ui/gdi.h"
#include "window_impl.h"

namespace {

double toDouble(FIXED f) { return f.value + f.fract / 65536.0; }

FIXED toFixed(double v) {
    auto raw = static_cast<int32_t>(std::lround(v * 65536.0));
    FIXED f;
    f.value = static_cast<short>(raw >> 16);
    f.fract = static_cast<WORD>(raw & 0xFFFF);
    return f;
}

struct Pt {
    double x, y;
};

}  // namespace

extern "C" {

// No font contour is read: each visible character gets the same arch, sized from its advance width
// and the font's ascent. The metrics are filled before the buffer is looked at, so a size query or
// a short buffer still sets them.
DWORD GetGlyphOutlineW(HDC dc, UINT ch, UINT format, GLYPHMETRICS* metrics, DWORD size, LPVOID buffer, const MAT2* matrix) {
    if (!metrics || !matrix || (format != GGO_METRICS && format != GGO_NATIVE)) return GDI_ERROR;
    TEXTMETRICW tm;
    INT width = 0;
    if (!GetTextMetricsW(dc, &tm) || !GetCharWidth32W(dc, ch, ch, &width)) return GDI_ERROR;
    const double m11 = toDouble(matrix->eM11), m12 = toDouble(matrix->eM12), m21 = toDouble(matrix->eM21),
                 m22 = toDouble(matrix->eM22);
    // Points are row vectors: eM21 carries y into x, and eM12 carries x into y.
    auto apply = [&](Pt p) { return Pt{p.x * m11 + p.y * m21, p.x * m12 + p.y * m22}; };

    // The contour, y up from the base line: start, one line record, two quadratic records.
    bool visible = ch > u' ';
    // For width 8 and ascent 12, l = 1, r = 7, mid = 4 and a = 12. The lower limits of 2 keep the
    // shape from collapsing for a very narrow character.
    double l = 1, r = std::max(2, width - 1), a = std::max<LONG>(2, tm.tmAscent), mid = (l + r) / 2;
    // With those numbers the line goes from (1, 0) through (7, 0) to (7, 6); the curves have
    // controls (7, 12) and (1, 12) and end at (4, 12) and (1, 6).
    std::vector<Pt> points = {{l, 0}, {r, 0}, {r, a / 2}, {r, a}, {mid, a}, {l, a}, {l, a / 2}};
    for (Pt& p : points) p = apply(p);

    *metrics = GLYPHMETRICS{};
    Pt inc = apply(Pt{static_cast<double>(width), 0});
    metrics->gmCellIncX = static_cast<short>(std::lround(inc.x));
    metrics->gmCellIncY = static_cast<short>(std::lround(inc.y));
    if (visible) {
        // The box is measured after the matrix is applied, and curve control points count in it.
        // Under an identity matrix the example gives 6 by 12 with origin (1, 12), the top left
        // corner as y grows upward.
        double minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
        for (const Pt& p : points) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        metrics->gmBlackBoxX = static_cast<UINT>(std::lround(maxX - minX));
        metrics->gmBlackBoxY = static_cast<UINT>(std::lround(maxY - minY));
        metrics->gmptGlyphOrigin = POINT{static_cast<LONG>(std::floor(minX)), static_cast<LONG>(std::ceil(maxY))};
    } else {
        metrics->gmBlackBoxX = metrics->gmBlackBoxY = 1;
    }
    if (format == GGO_METRICS) return 1;
    // A blank succeeds with no outline bytes; its advance and 1 by 1 box are already set.
    if (!visible) return 0;

    constexpr DWORD kHeader = sizeof(TTPOLYGONHEADER);
    constexpr DWORD kRecord = 4 + 2 * sizeof(POINTFX);  // each record holds two points
    // 16 + 3 * 20 = 76 bytes, the same for each visible character.
    const DWORD needed = kHeader + 3 * kRecord;
    if (!buffer || size == 0) return needed;
    if (size < needed) return GDI_ERROR;

    auto* out = static_cast<unsigned char*>(buffer);
    std::memset(out, 0, needed);
    // The header's size covers the records too, so a reader knows where the contour ends. It also
    // holds the start point, which no record repeats.
    TTPOLYGONHEADER header{needed, TT_POLYGON_TYPE, POINTFX{toFixed(points[0].x), toFixed(points[0].y)}};
    std::memcpy(out, &header, kHeader);
    const WORD types[] = {TT_PRIM_LINE, TT_PRIM_QSPLINE, TT_PRIM_QSPLINE};
    for (size_t i = 0; i < 3; ++i) {
        unsigned char* rec = out + kHeader + i * kRecord;
        WORD head[2] = {types[i], 2};
        std::memcpy(rec, head, 4);
        for (size_t k = 0; k < 2; ++k) {
            // Record 0 takes points 1 and 2, record 1 takes 3 and 4, record 2 takes 5 and 6.
            const Pt& p = points[1 + i * 2 + k];
            POINTFX fx{toFixed(p.x), toFixed(p.y)};
            std::memcpy(rec + 4 + k * sizeof(POINTFX), &fx, sizeof fx);
        }
    }
    return needed;
}

// Only the low byte counts, and it is used directly as a UTF-16 unit, with no code page
// conversion: 0xE9 is U+00E9.
DWORD GetGlyphOutlineA(HDC dc, UINT ch, UINT format, GLYPHMETRICS* metrics, DWORD size, LPVOID buffer, const MAT2* matrix) {
    return GetGlyphOutlineW(dc, ch & 0xFF, format, metrics, size, buffer, matrix);
}

}  // extern "C"

// ---------------------------------------------------------------- bitmap resources
#include "win/module.h"
#include "win/resource.h"

extern "C" {

// A numbered bitmap's handle is the number itself, so loading it twice gives equal handles.
HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name) {
    if (!name) return nullptr;
    HMODULE module = instance ? reinterpret_cast<HMODULE>(instance) : GetModuleHandleW(nullptr);
    UINT id = 0;
    if (IS_INTRESOURCE(name)) {
        id = LOWORD(reinterpret_cast<ULONG_PTR>(name));
    } else if (name[0] == u'#') {
        for (const char16_t* p = name + 1; *p; ++p) {
            // The limit is tested before each multiplication, so id stays below 655360 and cannot
            // wrap. "#" alone leaves 0, which is refused below along with numbers above 0xFFFF.
            if (*p < u'0' || *p > u'9' || id > 0xFFFF) return nullptr;
            id = id * 10 + static_cast<UINT>(*p - u'0');
        }
    } else {
        // A named bitmap has no number to stand for it: it gets a handle of its own, freed by DeleteObject.
        HRSRC found = module ? FindResourceW(module, name, RT_BITMAP) : nullptr;
        if (!found) return nullptr;
        const auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(module, found)));
        std::shared_ptr<const ui::Image> image = ui::detail::decodeImage(bytes, SizeofResource(module, found));
        return image ? reinterpret_cast<HBITMAP>(ui::detail::ownBitmap(std::move(image))) : nullptr;
    }
    if (id == 0 || id > 0xFFFF) return nullptr;
    if (!module || !FindResourceW(module, MAKEINTRESOURCEW(id), RT_BITMAP)) return nullptr;
    // The handle carries only the number, so the module it was found in is passed on separately.
    ui::detail::rememberBitmap(id, module);
    return reinterpret_cast<HBITMAP>(static_cast<uintptr_t>(id));
}

HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name) {
    if (!name) return nullptr;
    if (IS_INTRESOURCE(name)) return LoadBitmapW(instance, reinterpret_cast<LPCWSTR>(name));
    std::u16string wide;
    // Going through unsigned char keeps bytes from 0x80 up from being sign-extended.
    for (const char* p = name; *p; ++p) wide += static_cast<char16_t>(static_cast<unsigned char>(*p));
    return LoadBitmapW(instance, wide.c_str());
}

// Takes bitmaps by number only and ignores the requested size. Unlike LoadBitmapW, it returns an
// owned bitmap rather than the number.
HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int, int, UINT flags) {
    if (type != IMAGE_BITMAP || !name || !IS_INTRESOURCE(name)) return nullptr;
    const UINT id = LOWORD(reinterpret_cast<ULONG_PTR>(name));
    // COLORREF 0x00BBGGRR as an opaque 0xAARRGGBB pixel.
    auto argb = [](COLORREF c) { return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu); };
    std::shared_ptr<ui::Image> image;
    if (!instance) {
        if (id != OBM_COMBO) return nullptr;
        // The combo box arrow: a black triangle pointing down, centred on the button face.
        image = std::make_shared<ui::Image>();
        image->width = image->height = 16;
        image->pixels.assign(16 * 16, argb(GetSysColor(COLOR_BTNFACE)));
        // Rows 6 to 9 get 7, 5, 3 and 1 black pixels, from x = 4 to 10 down to x = 7 alone.
        for (int row = 0; row < 4; ++row)
            for (int x = 4 + row; x < 11 - row; ++x) image->pixels[size_t((6 + row) * 16 + x)] = 0xFF000000u;
    } else {
        std::shared_ptr<const ui::Image> source = ui::detail::resourceImage(reinterpret_cast<HMODULE>(instance), id, false);
        if (!source) return nullptr;
        // The source is shared and const, so recolouring needs a copy.
        image = std::make_shared<ui::Image>(*source);
        if ((flags & LR_LOADTRANSPARENT) && !image->pixels.empty()) {
            // The top left pixel names the transparent colour. It is saved first because the loop
            // overwrites that pixel too.
            const uint32_t first = image->pixels[0], window = argb(GetSysColor(COLOR_WINDOW));
            for (uint32_t& pixel : image->pixels)
                if (pixel == first) pixel = window;
        }
    }
    return ui::detail::ownBitmap(std::move(image));
}

}  // extern "C"
