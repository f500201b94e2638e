// Recording device contexts and GDI objects.
#include "ui/gdi.h"
#include "ui/clipbox.h"
#include "ui/hooks.h"
#include "ui/palette.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "ui/bitmap.h"
#include "ui/mapping.h"
#include "ui/palette.h"
#include "window_impl.h"
#include "win/text.h"

namespace {

// One record serves every kind of GDI object here; `kind` tells which fields count. A brush uses
// color, hollow and hatch, a pen uses color, style, width and endCap. SelectObject and GetObjectW
// branch on it, so a new kind has to be handled in both.
struct Object {
    enum Kind { Pen, Brush, Font, Bitmap, Region } kind = Pen;
    COLORREF color = 0;
    int style = PS_SOLID;
    int width = 1;
    bool hollow = false;
    // -1 means not hatched. Zero cannot serve for that, because HS_HORIZONTAL is 0.
    int hatch = -1;  // hatched brushes
    // -1 marks a pen that carries no end cap of its own; PS_ENDCAP_ROUND is 0, so zero would
    // already be a choice.
    int endCap = -1;  // geometric pens
    LOGFONTW font{};
    // Stock objects are shared through the caches in Gdi. DeleteObject reports success for them
    // but leaves them alive, and liveGdiObjects does not count them.
    bool stock = false;
    std::vector<POINT> points;  // a region's polygon; its fill mode in style
};

// Everything SaveDC copies and RestoreDC puts back, held by value so that a save is one push. The
// four handles are borrowed: selecting an object does not keep it alive, and op() and fontOf look
// it up afresh each time.
struct State {
    HGDIOBJ pen, brush, font, bitmap;
    COLORREF text = 0, bk = 0xFFFFFF;
    int bkMode = OPAQUE;
    UINT textAlign = TA_LEFT | TA_TOP;
    int arcDirection = AD_COUNTERCLOCKWISE;
    POINT pos;
    // The mapping (ui/mapping.h).
    int mapMode = 1;
    // Both origins zero and both extents one make the mapping the identity. An extent must not
    // become zero, as mapAxis and playOps divide by it; setExtent refuses such values.
    POINT windowOrg{0, 0}, viewportOrg{0, 0};
    SIZE windowExt{1, 1}, viewportExt{1, 1};
    int rop2 = R2_COPYPEN;
    int stretchMode = 1;  // BLACKONWHITE
};

// A context collects drawing calls in `ops` instead of painting them. They leave by one of three
// ways: into the window's drawing on release, into the pixels of the selected canvas bitmap
// through flushCanvas, or to a caller through takeOps or takeDrawing.
struct Dc {
    HWND window = nullptr;
    State st;
    std::vector<State> saved;
    std::vector<ui::DrawOp> ops;
};

// The shared tables, all guarded by the one mutex. It has to be recursive: GetStockObject, for
// example, holds it while calling add, which locks it again.
struct Gdi {
    std::recursive_mutex mutex;
    // Objects and contexts sit behind unique_ptr, so the raw pointers that object() and dc()
    // return survive a rehash of the map. They end when the entry is erased.
    std::unordered_map<HGDIOBJ, std::unique_ptr<Object>> objects;
    std::unordered_map<HDC, std::unique_ptr<Dc>> dcs;
    // Finished drawing per window. Each released context appends to it, and it grows until
    // clearDrawing empties it.
    std::unordered_map<HWND, std::vector<ui::DrawOp>> drawings;
    std::unordered_map<int, HGDIOBJ> stock;
    std::unordered_map<int, HBRUSH> sysBrushes;
    // One counter numbers both objects and contexts and only moves up, so a deleted handle is not
    // given out again to something else.
    uintptr_t next = 0x30000;
};
Gdi& gdi() {
    // Allocated once and not destroyed, so calls made while other static objects are torn down at
    // exit still find the tables.
    static Gdi* g = new Gdi;
    return *g;
}

HGDIOBJ add(Object o) {
    auto& g = gdi();
    std::lock_guard lock(g.mutex);
    HGDIOBJ h = reinterpret_cast<HGDIOBJ>(g.next);
    g.next += 4;
    g.objects.emplace(h, std::make_unique<Object>(o));
    return h;
}

// Null for an unknown or deleted handle. Callers rely on that to tell these objects from bitmaps
// with pixels, palettes and system colour numbers, which are not in this table.
Object* object(HGDIOBJ h) {
    auto& g = gdi();
    std::lock_guard lock(g.mutex);
    auto it = g.objects.find(h);
    return it == g.objects.end() ? nullptr : it->second.get();
}

Dc* dc(HDC h) {
    auto& g = gdi();
    std::lock_guard lock(g.mutex);
    auto it = g.dcs.find(h);
    return it == g.dcs.end() ? nullptr : it->second.get();
}

// Falls back to the default font when the selected handle is gone or is not a font, so measuring
// and recording text always have one to work with.
LOGFONTW fontOf(const State& s) {
    Object* f = object(s.font);
    return f && f->kind == Object::Font ? f->font : ui::defaultFont();
}

// Makes a context for a window, or a memory context when window is null. The handle must later go
// through release or takeDrawing, which are what remove it from the table.
HDC makeDc(HWND window) {
    auto& g = gdi();
    // make_unique value-initialises the Dc, so the bitmap handle, which has no initialiser of its
    // own, starts as null. flushCanvas and canvasOfDc test for that.
    auto d = std::make_unique<Dc>();
    d->window = window;
    d->st.pen = GetStockObject(BLACK_PEN);
    d->st.brush = GetStockObject(WHITE_BRUSH);
    // The window is asked for its font before the mutex is taken, so its procedure does not run
    // under the lock taken below. A window that answers null gets the stock GUI font on the next
    // line.
    d->st.font = window ? reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0)) : nullptr;
    if (!d->st.font) d->st.font = GetStockObject(DEFAULT_GUI_FONT);
    std::lock_guard lock(g.mutex);
    HDC h = reinterpret_cast<HDC>(g.next);
    g.next += 4;
    g.dcs.emplace(h, std::move(d));
    return h;
}

// What a memory context drew so far goes into the pixels of the compatible bitmap selected into it.
void flushCanvas(Dc* d) {
    // Without a canvas the operations stay queued, so they can still reach the window or be taken
    // by a caller. Calling this with nothing to flush costs little and changes nothing.
    if (!d || d->ops.empty() || !d->st.bitmap) return;
    std::shared_ptr<ui::Image> canvas = ui::detail::canvasOf(d->st.bitmap);
    if (!canvas) return;
    std::vector<ui::DrawOp> ops = std::move(d->ops);
    // A moved-from vector has no promised content; clear makes it certainly empty, so no operation
    // is painted twice.
    d->ops.clear();
    ui::detail::paintIntoCanvas(*canvas, ops);
}

// Ends a context for both ReleaseDC and DeleteDC. The flush comes first, since a memory context's
// drawing has no window to go to and would be lost with the entry. Whatever is still queued for a
// window is then appended behind what earlier contexts drew there.
void release(HDC h) {
    auto& g = gdi();
    std::lock_guard lock(g.mutex);
    auto it = g.dcs.find(h);
    if (it == g.dcs.end()) return;
    flushCanvas(it->second.get());
    if (it->second->window) {
        auto& dst = g.drawings[it->second->window];
        dst.insert(dst.end(), it->second->ops.begin(), it->second->ops.end());
    }
    g.dcs.erase(it);
    ui::detail::forgetTemporaryDc(h);
}

// Starts an operation as a snapshot of the context: colours, pen, brush and font are copied as
// values, not as handles. A later SelectObject, SetTextColor or DeleteObject therefore leaves
// recorded operations unchanged. If the pen or brush handle no longer resolves, the DrawOp's own
// defaults stand.
ui::DrawOp op(Dc* d, ui::DrawOp::Kind kind) {
    ui::DrawOp o;
    o.kind = kind;
    if (Object* p = object(d->st.pen)) {
        o.penColor = p->color;
        o.penStyle = p->style;
        o.penWidth = p->width;
        o.penEndCap = p->endCap;
    }
    if (Object* b = object(d->st.brush)) {
        o.brushColor = b->color;
        o.hollow = b->hollow;
        o.brushHatch = b->hatch;
    }
    o.textColor = d->st.text;
    o.bkColor = d->st.bk;
    o.bkMode = d->st.bkMode;
    LOGFONTW f = fontOf(d->st);
    o.face = f.lfFaceName;
    o.fontHeight = f.lfHeight;
    o.fontWeight = f.lfWeight;
    o.fontEscapement = f.lfEscapement;
    return o;
}

// Character height of a font: a negative height is it; a positive one is the cell, of which 80 % is the
// character; 0 takes the default.
int charHeight(const LOGFONTW& f) {
    if (f.lfHeight < 0) return -f.lfHeight;
    // A cell of 12 gives 9.6, rounded to a character height of 10.
    if (f.lfHeight > 0) return std::max(1, static_cast<int>(std::lround(f.lfHeight * 0.8)));
    return 11;
}

// The inverse of charHeight: a positive height already is the cell, otherwise the character height
// is enlarged by a quarter. Height -11 gives 13.75, so 14; height 0 counts as 11 and gives 14 as
// well.
int cellHeight(const LOGFONTW& f) { return f.lfHeight > 0 ? f.lfHeight : static_cast<int>(std::lround(charHeight(f) * 1.25)); }

// What a character's width depends on, worked out once per font rather than per character: the face's
// pitch asks for a lower-cased copy of its name.
struct Widths {
    explicit Widths(const LOGFONTW& font)
        : height(charHeight(font)), bold(font.lfWeight >= FW_BOLD) {
        // A paint measures many texts in one face: the last face's answer is kept.
        thread_local std::u16string lastFace;
        thread_local bool lastFixed = false;
        // The name is measured with a bound because a face that fills the whole array has no
        // terminator.
        size_t length = 0;
        while (length < LF_FACESIZE && font.lfFaceName[length]) ++length;
        const std::u16string_view name(font.lfFaceName, length);
        // The cache belongs to the thread, so it needs no lock. An empty name always takes this
        // branch, which keeps the initial state from being mistaken for a cached answer.
        if (lastFace.empty() || name != lastFace) {
            const std::u16string face = win::toLower(name);
            lastFixed = face.find(u"courier") != std::u16string::npos || face.find(u"fixed") != std::u16string::npos;
            lastFace.assign(name);
        }
        // The pitch bits can differ between two fonts of the same face, so they are added per font
        // and stay out of the cached answer.
        fixed = lastFixed || (font.lfPitchAndFamily & 3) == 1;
    }
    // Widths are estimated from classes of characters, with no font file involved. At height 11 an
    // 'x' is 56 % = 6.16, so 6 pixels; 'W' is 9.68, so 10; 'i' is 3.08, so 3. In a fixed face each
    // is 6.6, so 7. Bold adds one pixel, and no character is narrower than one.
    int of(char16_t c) const {
        int share;  // per cent of the character height
        if (fixed)
            share = 60;
        else if (std::u16string_view(u"il.,:;'|!jI ").find(c) != std::u16string_view::npos)
            share = 28;
        else if (std::u16string_view(u"ftr()[]-").find(c) != std::u16string_view::npos)
            share = 36;
        else if (c == u'm' || c == u'w' || c == u'M' || c == u'W' || c == u'@')
            share = 88;
        else if (c >= u'A' && c <= u'Z')
            share = 68;
        else
            share = 56;
        int w = std::max(1, static_cast<int>(std::lround(height * share / 100.0)));
        if (bold) ++w;
        return w;
    }
    int height;
    bool bold;
    bool fixed = false;
};

// Adds up the characters' rounded widths without kerning. GetCharWidth32W uses the same widths, so
// a text's extent equals the sum of the widths that call reports. Line ends are not interpreted;
// DrawTextW splits its text first.
SIZE extent(const LOGFONTW& f, std::u16string_view text) {
    SIZE s;
    const Widths widths(f);
    for (char16_t c : text) s.cx += widths.of(c);
    s.cy = cellHeight(f);
    return s;
}

}  // namespace

namespace ui {

LOGFONTW defaultFont() {
    LOGFONTW f{};
    // Negative, so it is the character height itself: 11 pixels, in a cell of 14.
    f.lfHeight = -11;
    f.lfWeight = FW_NORMAL;
    f.lfCharSet = DEFAULT_CHARSET;
    const char16_t face[] = u"MS Shell Dlg";
    // sizeof counts the terminator too, so the copied name ends properly.
    std::memcpy(f.lfFaceName, face, sizeof face);
    return f;
}

int charWidth(const LOGFONTW& font, char16_t c) { return Widths(font).of(c); }

// Returns a copy, so the caller can walk it while further painting adds to the stored list.
std::vector<DrawOp> drawing(HWND window) {
    std::lock_guard lock(gdi().mutex);
    auto it = gdi().drawings.find(window);
    return it == gdi().drawings.end() ? std::vector<DrawOp>{} : it->second;
}

void clearDrawing(HWND window) {
    std::lock_guard lock(gdi().mutex);
    gdi().drawings.erase(window);
}

// Counts the pens, brushes and fonts that were created and not yet deleted. Bitmaps and regions
// are passed over, as are the shared stock and system brushes.
GdiCounts liveGdiObjects() {
    std::lock_guard lock(gdi().mutex);
    GdiCounts n;
    for (auto& [handle, o] : gdi().objects) {
        if (o->stock) continue;
        if (o->kind == Object::Pen) ++n.pens;
        if (o->kind == Object::Brush) ++n.brushes;
        if (o->kind == Object::Font) ++n.fonts;
    }
    return n;
}

// Takes what was recorded so far and leaves the context alive and usable; takeDrawing below ends
// the context as well.
std::vector<DrawOp> takeOps(HDC h) {
    auto& g = gdi();
    std::lock_guard lock(g.mutex);
    auto it = g.dcs.find(h);
    if (it == g.dcs.end()) return {};
    std::vector<DrawOp> ops = std::move(it->second->ops);
    it->second->ops.clear();
    return ops;
}

// Paints a window from scratch and returns the result. The old drawing goes first, even for a
// window that no longer exists, so stale operations do not mix with new ones.
std::vector<DrawOp> paint(HWND window) {
    clearDrawing(window);
    if (!IsWindow(window)) return {};
    HDC d = GetDC(window);
    SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(d), 0);
    // The erase context is released before WM_PAINT is sent, because release is what appends its
    // operations: the background must come before the content painted over it.
    ReleaseDC(window, d);
    SendMessageW(window, WM_PAINT, 0, 0);
    return drawing(window);
}

}  // namespace ui

namespace ui::detail {
bool deletePalette(HGDIOBJ object);  // palette.cpp

// The font selected into a device context (the default font when none was).
bool selectedFont(HDC h, LOGFONTW& font) {
    Dc* d = dc(h);
    if (!d) return false;
    font = fontOf(d->st);
    return true;
}

// Ends a context and hands its operations to the caller. Unlike release it neither flushes them
// into a bitmap nor adds them to the window's drawing.
std::vector<ui::DrawOp> takeDrawing(HDC h) {
    auto& g = gdi();
    std::lock_guard lock(g.mutex);
    auto it = g.dcs.find(h);
    if (it == g.dcs.end()) return {};
    std::vector<ui::DrawOp> ops = std::move(it->second->ops);
    g.dcs.erase(it);
    forgetTemporaryDc(h);
    return ops;
}
}  // namespace ui::detail

extern "C" {

// A null window is accepted and gives a context tied to no window, whose operations join no
// window's drawing on release. A handle that is not null and no longer names a window yields null.
HDC GetDC(HWND window) { return window && !IsWindow(window) ? nullptr : makeDc(window); }
int ReleaseDC(HWND, HDC d) {
    // The handle is checked first because release is silent about unknown ones; a second release
    // of the same context therefore returns 0.
    if (!dc(d)) return 0;
    release(d);
    return 1;
}

// Works without a PAINTSTRUCT too, but EndPaint finds the context only through paint->hdc, so such
// a caller has to release the returned handle itself.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    HDC d = GetDC(window);
    if (paint && d) {
        *paint = PAINTSTRUCT{};
        paint->hdc = d;
        GetClientRect(window, &paint->rcPaint);
    }
    return d;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) { return paint ? ReleaseDC(window, paint->hdc) : FALSE; }

HDC CreateCompatibleDC(HDC) { return makeDc(nullptr); }
HDC CreateICA(LPCSTR driver, LPCSTR, LPCSTR, const void*) {
    if (!driver || win::compareNoCase(win::narrowToWide(driver), u"DISPLAY") != 0) return nullptr;
    return makeDc(nullptr);
}
HWND WindowFromDC(HDC h) {
    Dc* d = dc(h);
    return d ? d->window : nullptr;
}
// Ends the context as ReleaseDC does and then tells the hook. By that time the handle no longer
// resolves, so the hook receives it as a mere number.
BOOL DeleteDC(HDC d) {
    if (!dc(d)) return FALSE;
    release(d);
    ui::notifyDcDeleted(d);
    return TRUE;
}

int SaveDC(HDC h) {
    Dc* d = dc(h);
    if (!d) return 0;
    d->saved.push_back(d->st);
    // The result is the new depth, counted from 1, which RestoreDC accepts as a positive argument.
    return static_cast<int>(d->saved.size());
}

BOOL RestoreDC(HDC h, int saved) {
    Dc* d = dc(h);
    if (!d) return FALSE;
    int n = static_cast<int>(d->saved.size());
    // A negative number counts back from the newest save, a positive one is the value SaveDC
    // returned. With three saves, -1 gives index 2 and 1 gives index 0; 0 gives index -1 and is
    // refused.
    int index = saved < 0 ? n + saved : saved - 1;
    if (index < 0 || index >= n) return FALSE;
    d->st = d->saved[index];
    // The restored level is dropped together with those above it. After RestoreDC(h, -1) with
    // three saves, two are left.
    d->saved.resize(index);
    return TRUE;
}

HPEN CreatePen(int style, int width, COLORREF color) {
    Object o;
    o.kind = Object::Pen;
    o.style = style;
    o.width = width;
    o.color = color;
    return static_cast<HPEN>(add(o));
}

// Takes only pens that a plain Object can describe: custom dash lists and brushes other than solid
// or null are refused with a null handle. A null brush becomes a PS_NULL pen.
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles) {
    const int lineStyle = static_cast<int>(style & PS_STYLE_MASK);
    if (!brush || styleCount != 0 || styles || (brush->lbStyle != BS_SOLID && brush->lbStyle != BS_NULL)) return nullptr;
    Object o;
    o.kind = Object::Pen;
    o.style = brush->lbStyle == BS_NULL ? PS_NULL : lineStyle;
    o.color = brush->lbColor;
    const bool geometric = (style & PS_GEOMETRIC) != 0;
    // A cosmetic pen is one pixel wide whatever width was passed; only a geometric one keeps its
    // width and end cap.
    o.width = geometric ? static_cast<int>(width) : 1;
    if (geometric) o.endCap = static_cast<int>(style & PS_ENDCAP_MASK);
    return static_cast<HPEN>(add(o));
}

HBRUSH CreateSolidBrush(COLORREF color) {
    Object o;
    o.kind = Object::Brush;
    o.color = color;
    return static_cast<HBRUSH>(add(o));
}

HBRUSH CreateHatchBrush(int style, COLORREF color) {
    // The range check also keeps `hatch` non-negative, which is how GetObjectW recognises a
    // hatched brush.
    if (style < HS_HORIZONTAL || style > HS_DIAGCROSS) return nullptr;
    Object o;
    o.kind = Object::Brush;
    o.color = color;
    o.hatch = style;
    return static_cast<HBRUSH>(add(o));
}

HFONT CreateFontIndirectW(const LOGFONTW* font) {
    if (!font) return nullptr;
    Object o;
    o.kind = Object::Font;
    o.font = *font;
    return static_cast<HFONT>(add(o));
}

// Creates each stock object on first use and returns the same handle from then on. The lock spans
// lookup and insertion, so two threads cannot both create one. An unknown index returns null and
// leaves nothing in the cache.
HGDIOBJ GetStockObject(int index) {
    auto& g = gdi();
    std::lock_guard lock(g.mutex);
    auto it = g.stock.find(index);
    if (it != g.stock.end()) return it->second;
    Object o;
    o.stock = true;
    switch (index) {
    case WHITE_BRUSH: o.kind = Object::Brush, o.color = RGB(255, 255, 255); break;
    case LTGRAY_BRUSH: o.kind = Object::Brush, o.color = RGB(192, 192, 192); break;
    case GRAY_BRUSH: o.kind = Object::Brush, o.color = RGB(128, 128, 128); break;
    case DKGRAY_BRUSH: o.kind = Object::Brush, o.color = RGB(64, 64, 64); break;
    case BLACK_BRUSH: o.kind = Object::Brush, o.color = 0; break;
    case NULL_BRUSH: o.kind = Object::Brush, o.hollow = true; break;
    case WHITE_PEN: o.kind = Object::Pen, o.color = RGB(255, 255, 255); break;
    case BLACK_PEN: o.kind = Object::Pen; break;
    case NULL_PEN: o.kind = Object::Pen, o.style = PS_NULL; break;
    // The system font is that of code page 1250, so single-byte texts and their glyphs agree.
    case SYSTEM_FONT: o.kind = Object::Font, o.font = ui::defaultFont(), o.font.lfCharSet = EASTEUROPE_CHARSET; break;
    case DEFAULT_GUI_FONT: o.kind = Object::Font, o.font = ui::defaultFont(); break;
    default: return nullptr;
    }
    HGDIOBJ h = add(o);
    g.stock[index] = h;
    return h;
}

HGDIOBJ SelectObject(HDC h, HGDIOBJ obj) {
    Dc* d = dc(h);
    // The object table is asked first; only a handle it does not know is tried as a bitmap with
    // pixels.
    Object* o = object(obj);
    if (d && !o && (ui::detail::canvasOf(obj) || ui::detail::bitmapImage(obj))) {
        // A bitmap with pixels (a resource library's, whose handle is its number, or one of its own): what
        // blits from this context copy.
        flushCanvas(d);
        // The queued operations were meant for the bitmap selected until now, so they are painted
        // into it before the handle changes. Otherwise they would end up in the new one.
        HGDIOBJ old = d->st.bitmap;
        d->st.bitmap = obj;
        return old;
    }
    // Null tells the caller that nothing was selected. For a bitmap null can also be the correct
    // previous value, as a fresh context has none.
    if (!d || !o) return nullptr;
    HGDIOBJ* slot = o->kind == Object::Pen ? &d->st.pen : o->kind == Object::Brush ? &d->st.brush
                    : o->kind == Object::Font ? &d->st.font : &d->st.bitmap;
    HGDIOBJ old = *slot;
    *slot = obj;
    return old;
}

// Handles outside the object table are offered to the bitmaps and then to the palettes. A context
// that still has the object selected is not told; its next lookup just finds nothing and falls
// back to defaults.
BOOL DeleteObject(HGDIOBJ obj) {
    auto& g = gdi();
    std::lock_guard lock(g.mutex);
    auto it = g.objects.find(obj);
    if (it == g.objects.end())
        return ui::detail::releaseBitmap(obj) || ui::detail::deletePalette(obj) ? TRUE : FALSE;
    if (!it->second->stock) {
        g.objects.erase(it);
        ui::detail::forgetTemporaryObject(obj);
    }
    return TRUE;
}

// A null `out` asks for the size needed. Brushes and bitmaps are written whole or not at all,
// while a font may be cut to the size given. Pens and regions return 0.
int GetObjectW(HGDIOBJ obj, int size, LPVOID out) {
    Object* o = object(obj);
    if (!o)
        if (auto image = ui::detail::bitmapImage(obj)) {
            if (!out) return sizeof(BITMAP);
            if (size < static_cast<int>(sizeof(BITMAP))) return 0;
            // A bitmap is described as 32 bits per pixel, so a row takes four bytes per pixel. The
            // pointer to the pixels stays null, so callers cannot reach them this way.
            BITMAP b{0, image->width, image->height, image->width * 4, 1, 32, nullptr};
            std::memcpy(out, &b, sizeof b);
            return sizeof b;
        }
    if (o && o->kind == Object::Brush) {
        if (!out) return sizeof(LOGBRUSH);
        if (size < static_cast<int>(sizeof(LOGBRUSH))) return 0;
        const LOGBRUSH b{o->hollow ? BS_NULL : o->hatch >= 0 ? BS_HATCHED : BS_SOLID, o->color,
                         static_cast<ULONG_PTR>(o->hatch >= 0 ? o->hatch : 0)};
        std::memcpy(out, &b, sizeof b);
        return sizeof b;
    }
    if (!o || o->kind != Object::Font) return 0;
    if (!out) return sizeof(LOGFONTW);
    // A negative size would turn into a huge copy.
    if (size <= 0) return 0;
    int n = std::min<int>(size, sizeof(LOGFONTW));
    std::memcpy(out, &o->font, n);
    return n;
}

// Returns the borrowed handle as it was selected. It can be null for a bitmap, or name an object
// that has been deleted since.
HGDIOBJ GetCurrentObject(HDC h, UINT kind) {
    Dc* d = dc(h);
    if (!d) return nullptr;
    return kind == 1 ? d->st.pen : kind == 2 ? d->st.brush : kind == 6 ? d->st.font : kind == 7 ? d->st.bitmap : nullptr;
}

// An index not listed gives 0, which is also the answer for the black text colours, so the result
// does not show whether an index is known.
DWORD GetSysColor(int index) {
    switch (index) {
    case 0: return RGB(200, 200, 200);  // COLOR_SCROLLBAR, the track of scroll bars
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT: return 0;
    case COLOR_HIGHLIGHT: return RGB(0, 120, 215);
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_BTNFACE: return RGB(240, 240, 240);
    case COLOR_BTNSHADOW: return RGB(160, 160, 160);
    case COLOR_GRAYTEXT: return RGB(109, 109, 109);
    case COLOR_BTNTEXT: return 0;
    case COLOR_BTNHIGHLIGHT: return RGB(255, 255, 255);
    case COLOR_3DDKSHADOW: return RGB(105, 105, 105);
    case COLOR_3DLIGHT: return RGB(227, 227, 227);
    case 24: return RGB(255, 255, 225);  // COLOR_INFOBK, behind tooltips and notes
    case 26: return RGB(0, 102, 204);    // COLOR_HOTLIGHT, links
    }
    return 0;
}

HBRUSH GetSysColorBrush(int index) {
    auto& g = gdi();
    std::lock_guard lock(g.mutex);
    auto it = g.sysBrushes.find(index);
    if (it != g.sysBrushes.end()) return it->second;
    Object o;
    o.kind = Object::Brush;
    o.color = GetSysColor(index);
    // Marked as stock because the cache keeps handing out this handle: a caller's DeleteObject
    // must not destroy a brush that others share.
    o.stock = true;
    HBRUSH b = static_cast<HBRUSH>(add(o));
    g.sysBrushes[index] = b;
    return b;
}

COLORREF SetTextColor(HDC h, COLORREF color) {
    Dc* d = dc(h);
    // All bits set cannot be an ordinary RGB colour, whose top byte is zero, so it marks the
    // failure clearly.
    if (!d) return 0xFFFFFFFFu;
    return std::exchange(d->st.text, color);
}
COLORREF SetBkColor(HDC h, COLORREF color) {
    Dc* d = dc(h);
    if (!d) return 0xFFFFFFFFu;
    return std::exchange(d->st.bk, color);
}
int SetBkMode(HDC h, int mode) {
    Dc* d = dc(h);
    if (!d) return 0;
    return std::exchange(d->st.bkMode, mode);
}

UINT SetTextAlign(HDC h, UINT align) {
    Dc* d = dc(h);
    if (!d) return GDI_ERROR;
    UINT old = d->st.textAlign;
    d->st.textAlign = align;
    return old;
}
UINT GetTextAlign(HDC h) {
    Dc* d = dc(h);
    return d ? d->st.textAlign : GDI_ERROR;
}

BOOL MoveToEx(HDC h, int x, int y, LPPOINT previous) {
    Dc* d = dc(h);
    if (!d) return FALSE;
    // Stored before the position is overwritten, so the caller gets the old one even if `previous`
    // is used to move back later.
    if (previous) *previous = d->st.pos;
    d->st.pos = POINT{x, y};
    return TRUE;
}

// The endpoints keep their direction while the rectangle is put in order. From (10, 5) to (2, 9)
// the box is left 2, top 5, right 10, bottom 9.
static void segment(ui::DrawOp& o, POINT from, POINT to) {
    o.from = from;
    o.to = to;
    o.rect = RECT{std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x), std::max(from.y, to.y)};
}

BOOL LineTo(HDC h, int x, int y) {
    Dc* d = dc(h);
    if (!d) return FALSE;
    auto o = op(d, ui::DrawOp::Line);
    segment(o, d->st.pos, POINT{x, y});
    // The position moves to the end, so successive LineTo calls form a connected path. Polyline
    // neither reads nor changes it.
    d->st.pos = o.to;
    d->ops.push_back(std::move(o));
    return TRUE;
}

// One line per segment; the context's state is looked up once, as it is the same for all of them.
BOOL Polyline(HDC h, const POINT* points, int count) {
    Dc* d = dc(h);
    if (!d || !points || count < 2) return FALSE;
    const ui::DrawOp line = op(d, ui::DrawOp::Line);
    for (int i = 1; i < count; ++i) {
        ui::DrawOp o = line;
        segment(o, points[i - 1], points[i]);
        d->ops.push_back(std::move(o));
    }
    return TRUE;
}

// Records a shape that needs only the context's state and a rectangle. On success the new
// operation is the last in `ops`, and callers add their extra fields there before anything else is
// recorded.
static BOOL figure(HDC h, ui::DrawOp::Kind kind, RECT r) {
    Dc* d = dc(h);
    if (!d) return FALSE;
    auto o = op(d, kind);
    o.rect = r;
    d->ops.push_back(o);
    return TRUE;
}

BOOL Rectangle(HDC h, int l, int t, int r, int b) { return figure(h, ui::DrawOp::Rectangle, RECT{l, t, r, b}); }
BOOL Ellipse(HDC h, int l, int t, int r, int b) { return figure(h, ui::DrawOp::Ellipse, RECT{l, t, r, b}); }

BOOL Arc(HDC h, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    Dc* d = dc(h);
    if (!d) return FALSE;
    auto o = op(d, ui::DrawOp::Arc);
    o.rect = RECT{l, t, r, b};
    o.from = POINT{xs, ys};
    o.to = POINT{xe, ye};
    // The direction is copied in now, so a later SetArcDirection does not turn arcs already
    // recorded.
    o.clockwise = d->st.arcDirection == AD_CLOCKWISE;
    d->ops.push_back(o);
    return TRUE;
}

// Angles are in degrees and run counterclockwise from the positive x axis. Around (50, 50) with
// radius 10, a start of 0 and a sweep of 90 go from (60, 50) to (50, 40). The sign of the sweep
// sets the direction; the context's arc direction is not consulted.
BOOL AngleArc(HDC h, int x, int y, DWORD radius, float startAngle, float sweepAngle) {
    Dc* d = dc(h);
    if (!d) return FALSE;
    const double kDegree = 3.14159265358979323846 / 180.0;
    const double r = static_cast<double>(radius);
    auto at = [&](double degrees) {
        // The sine is subtracted on the next line because y grows downwards here.
        return POINT{x + static_cast<LONG>(std::lround(r * std::cos(degrees * kDegree))),
                     y - static_cast<LONG>(std::lround(r * std::sin(degrees * kDegree)))};
    };
    const POINT start = at(startAngle), end = at(double(startAngle) + sweepAngle);
    // The current position is joined to the start of the arc by a line, which is left out when the
    // two already coincide after rounding.
    if (start.x != d->st.pos.x || start.y != d->st.pos.y) {
        auto line = op(d, ui::DrawOp::Line);
        segment(line, d->st.pos, start);
        d->ops.push_back(std::move(line));
    }
    auto o = op(d, ui::DrawOp::Arc);
    const LONG ri = static_cast<LONG>(radius);
    o.rect = RECT{x - ri, y - ri, x + ri, y + ri};
    o.from = start;
    o.to = end;
    o.clockwise = sweepAngle < 0;
    d->ops.push_back(o);
    // The position ends up on the arc's end, so a following LineTo or AngleArc continues from
    // there.
    d->st.pos = end;
    return TRUE;
}

int SetArcDirection(HDC h, int direction) {
    Dc* d = dc(h);
    if (!d || (direction != AD_COUNTERCLOCKWISE && direction != AD_CLOCKWISE)) return 0;
    return std::exchange(d->st.arcDirection, direction);
}

int GetArcDirection(HDC h) {
    Dc* d = dc(h);
    return d ? d->st.arcDirection : 0;
}

BOOL DrawFrameControl(HDC h, LPRECT r, UINT type, UINT state) {
    // The condition records as well as checks: figure comes last, so a call with a bad rectangle
    // or another control type adds no operation.
    if (!r || type != DFC_BUTTON || !figure(h, ui::DrawOp::FrameControl, *r)) return FALSE;
    ui::DrawOp& o = dc(h)->ops.back();
    o.format = type;
    o.controlState = state;
    return TRUE;
}

// Records a rectangle painted with a brush passed by the caller instead of the selected one. op()
// fills in the selected brush first; a known handle overrides it, an unknown non-null value is
// read as a colour number, and null leaves the selected brush in force.
static int brushFigure(HDC h, ui::DrawOp::Kind kind, const RECT* r, HBRUSH brush) {
    Dc* d = dc(h);
    if (!d || !r) return 0;
    auto o = op(d, kind);
    o.rect = *r;
    if (Object* b = object(brush)) {
        o.brushColor = b->color;
        o.hollow = b->hollow;
        o.brushHatch = b->hatch;
        // A PALETTEINDEX colour paints the entry of the palette selected into the context (black without).
        if ((o.brushColor >> 24) == 0x01) {
            // The colour is resolved while recording: 0x01000005 becomes the RGB value of entry 5
            // now, so a later change of palette does not affect this operation.
            const std::vector<PALETTEENTRY> entries = ui::paletteEntries(ui::selectedPalette(h));
            const size_t index = o.brushColor & 0xFFFF;
            o.brushColor = index < entries.size()
                               ? RGB(entries[index].peRed, entries[index].peGreen, entries[index].peBlue)
                               : RGB(0, 0, 0);
        }
    } else if (brush) {
        // A system colour index plus one, as Windows accepts for class brushes.
        o.brushColor = GetSysColor(static_cast<int>(reinterpret_cast<uintptr_t>(brush)) - 1);
        // op() copied this flag from the selected brush. With NULL_BRUSH selected, the system
        // colour would otherwise be recorded as hollow.
        o.hollow = false;
    }
    d->ops.push_back(o);
    return 1;
}

int FillRect(HDC h, const RECT* r, HBRUSH brush) { return brushFigure(h, ui::DrawOp::Fill, r, brush); }

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
    // At least three points are required, and the region code depends on it: PtInRegion takes size
    // minus one and FillRgn reads the first point without checking again.
    if (!points || count < 3 || (fillMode != ALTERNATE && fillMode != WINDING)) return nullptr;
    Object o;
    o.kind = Object::Region;
    o.style = fillMode;
    o.points.assign(points, points + count);
    return static_cast<HRGN>(add(o));
}

// Approximates the ellipse by 36 points, ten degrees apart. For the box 0, 0, 20, 10 the centre is
// (10, 5), the first point is (20, 5) and the tenth is (10, 10). An empty or reversed box gives
// null.
HRGN CreateEllipticRgn(int l, int t, int r, int b) {
    if (r <= l || b <= t) return nullptr;
    std::vector<POINT> ring;
    const double cx = (l + r) / 2.0, cy = (t + b) / 2.0, rx = (r - l) / 2.0, ry = (b - t) / 2.0;
    for (int i = 0; i < 36; ++i) {
        const double a = i * 3.14159265358979323846 / 18.0;
        ring.push_back(POINT{static_cast<LONG>(std::lround(cx + rx * std::cos(a))), static_cast<LONG>(std::lround(cy + ry * std::sin(a)))});
    }
    return CreatePolygonRgn(ring.data(), static_cast<int>(ring.size()), ALTERNATE);
}

BOOL PtInRegion(HRGN region, int x, int y) {
    Object* r = object(region);
    if (!r || r->kind != Object::Region) return FALSE;
    // Crossings of a ray to the right (even-odd; the polygons made here do not cross themselves).
    bool inside = false;
    const std::vector<POINT>& p = r->points;
    // j trails i by one and starts at the last point, so the closing edge is tested as well.
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        // An edge counts only when its ends lie on different sides of the row. This skips
        // horizontal edges, so the division below cannot be by zero, and a corner shared by two
        // edges is not counted twice on the way through.
        if ((p[i].y > y) == (p[j].y > y)) continue;
        const double cross = p[j].x + double(y - p[j].y) * (p[i].x - p[j].x) / double(p[i].y - p[j].y);
        // The strict comparison leaves the right border out. In a square from 0 to 10, x = 0 is
        // inside and x = 10 is not; the row test treats top and bottom alike.
        if (x < cross) inside = !inside;
    }
    return inside ? TRUE : FALSE;
}

// Recorded as a Region operation with the bounding box in `rect` and the fill mode in `format`.
// The operation owns a copy of the points, so the region may be deleted right after the call.
BOOL FillRgn(HDC h, HRGN region, HBRUSH brush) {
    Object* r = object(region);
    if (!r || r->kind != Object::Region) return FALSE;
    RECT box{r->points[0].x, r->points[0].y, r->points[0].x, r->points[0].y};
    for (const POINT& p : r->points) {
        box.left = std::min(box.left, p.x), box.top = std::min(box.top, p.y);
        box.right = std::max(box.right, p.x), box.bottom = std::max(box.bottom, p.y);
    }
    const std::vector<POINT> points = r->points;
    const UINT mode = static_cast<UINT>(r->style);
    if (!brushFigure(h, ui::DrawOp::Region, &box, brush)) return FALSE;
    ui::DrawOp& o = dc(h)->ops.back();
    o.points = points;
    o.format = mode;
    return TRUE;
}
// Recorded as a fill followed by separate outline segments, in that order so the outline lies on
// top. A triangle yields one Region and three Line operations.
BOOL Polygon(HDC h, const POINT* points, int count) {
    Dc* d = dc(h);
    if (!d || !points || count < 2) return FALSE;
    RECT box{points[0].x, points[0].y, points[0].x, points[0].y};
    for (int i = 0; i < count; ++i) {
        box.left = std::min(box.left, points[i].x), box.top = std::min(box.top, points[i].y);
        box.right = std::max(box.right, points[i].x), box.bottom = std::max(box.bottom, points[i].y);
    }
    if (!brushFigure(h, ui::DrawOp::Region, &box, static_cast<HBRUSH>(d->st.brush))) return FALSE;
    ui::DrawOp& o = dc(h)->ops.back();
    o.points.assign(points, points + count);
    o.format = ALTERNATE;
    std::vector<POINT> ring(points, points + count);
    // Polyline does not close a figure, so the first point is repeated to draw the last side.
    ring.push_back(points[0]);
    return Polyline(h, ring.data(), static_cast<int>(ring.size()));
}
int FrameRect(HDC h, const RECT* r, HBRUSH brush) { return brushFigure(h, ui::DrawOp::Frame, r, brush); }
BOOL DrawFocusRect(HDC h, const RECT* r) { return r && figure(h, ui::DrawOp::FocusRect, *r); }

// The shared end of the TextOut calls and DrawStateW: shifts the anchor by the context's
// alignment, then records the text with its measured box.
static BOOL text(HDC h, int x, int y, std::u16string t) {
    Dc* d = dc(h);
    if (!d) return FALSE;
    auto o = op(d, ui::DrawOp::Text);
    const LOGFONTW font = fontOf(d->st);
    SIZE s = extent(font, t);
    const UINT across = d->st.textAlign & TA_CENTER, upDown = d->st.textAlign & TA_BASELINE;
    // TA_CENTER contains the bit of TA_RIGHT, and TA_BASELINE that of TA_BOTTOM, so the masked
    // values are compared whole instead of being tested for a bit. A text 40 wide at x = 100
    // starts at 80 when centred and at 60 when right-aligned.
    if (across == TA_CENTER) x -= s.cx / 2;
    else if (across == TA_RIGHT) x -= s.cx;
    if (upDown == TA_BOTTOM) y -= s.cy;
    else if (upDown == TA_BASELINE) y -= charHeight(font);
    o.rect = RECT{x, y, x + s.cx, y + s.cy};
    o.text = std::move(t);
    d->ops.push_back(o);
    return TRUE;
}

// Handles plain and prefixed text; other kinds return FALSE and record nothing. A length of 0
// means the string ends at its terminator. For prefixed text the marking '&' is removed, so
// "&Open" is measured and stored as "Open".
BOOL DrawStateW(HDC h, HBRUSH, DRAWSTATEPROC, LPARAM data, WPARAM length, int x, int y, int cx, int cy, UINT flags) {
    const UINT kind = flags & 0xFu;
    const auto* t = reinterpret_cast<const char16_t*>(data);
    if (!dc(h) || !t || (kind != DST_TEXT && kind != DST_PREFIXTEXT)) return FALSE;
    std::u16string s = length ? std::u16string(t, length) : std::u16string(t);
    if (kind == DST_PREFIXTEXT) {
        std::u16string shown;
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] == u'&' && i + 1 < s.size()) ++i;
            shown += s[i];
        }
        s = shown;
    }
    if (!text(h, x, y, std::move(s))) return FALSE;
    // text has just added the operation, so it is turned into StateText in place. The state flags
    // travel in `format`.
    ui::DrawOp& o = dc(h)->ops.back();
    o.kind = ui::DrawOp::StateText;
    o.format = flags;
    // A given size replaces the measured box; without one the box computed by text stays.
    if (cx > 0 && cy > 0) o.rect = RECT{x, y, x + cx, y + cy};
    return TRUE;
}

BOOL TextOutW(HDC h, int x, int y, LPCWSTR t, int count) {
    if (!t || count < 0) return FALSE;
    return text(h, x, y, std::u16string(t, count));
}

BOOL TextOutA(HDC h, int x, int y, LPCSTR t, int count) {
    if (!t || count < 0) return FALSE;
    std::u16string w;
    // The cast through unsigned char keeps bytes from 0x80 up from being sign-extended: 0xE9
    // becomes U+00E9 and not U+FFE9.
    for (int i = 0; i < count; ++i) w += static_cast<char16_t>(static_cast<unsigned char>(t[i]));
    return text(h, x, y, w);
}

// Prepares the text, splits it into lines, then either measures or records one Text operation per
// line. Both ways return the total height, so a DT_CALCRECT call predicts what drawing with the
// same width will take.
int DrawTextW(HDC h, LPCWSTR t, int count, LPRECT rect, UINT format) {
    Dc* d = dc(h);
    if (!d || !t || !rect) return 0;
    std::u16string s = count < 0 ? std::u16string(t) : std::u16string(t, count);
    if (!(format & DT_NOPREFIX)) {
        // '&' marks the next character; "&&" is one '&'.
        std::u16string shown;
        for (size_t i = 0; i < s.size(); ++i) {
            // "Save &As" becomes "Save As" and "A && B" becomes "A & B". A lone '&' at the very
            // end has nothing to mark and is kept.
            if (s[i] == u'&' && i + 1 < s.size()) ++i;
            shown += s[i];
        }
        s = shown;
    }
    LOGFONTW f = fontOf(d->st);
    int lineHeight = cellHeight(f);
    // Lines: the text's own line ends, and word wrapping within the rectangle's width.
    std::vector<std::u16string> lines;
    if (format & DT_SINGLELINE) {
        lines.push_back(s);
    } else {
        LONG width = rect->right - rect->left;
        std::u16string line;
        // The loop runs one step past the end so that the last line is pushed by the same branch
        // as the others. An empty text therefore gives one empty line and one line of height.
        for (size_t i = 0; i <= s.size(); ++i) {
            if (i == s.size() || s[i] == u'\n') {
                // Drops the '\r' of a "\r\n" pair, which would otherwise be measured and drawn.
                if (!line.empty() && line.back() == u'\r') line.pop_back();
                lines.push_back(line);
                line.clear();
                continue;
            }
            line += s[i];
            // The line is measured again after each character and broken at its last space once
            // too wide. At height 11 and width 20, "ab cd" reaches 21 with the 'c', so "ab" is
            // pushed and "c" starts the next line.
            if ((format & DT_WORDBREAK) && extent(f, line).cx > width) {
                size_t space = line.rfind(u' ');
                // A word without a space is not split and may run past the width. A space in the
                // first place is no break either, as it would push an empty line.
                if (space != std::u16string::npos && space > 0) {
                    lines.push_back(line.substr(0, space));
                    line = line.substr(space + 1);
                }
            }
        }
    }
    LONG widest = 0;
    for (auto& l : lines) widest = std::max(widest, extent(f, l).cx);
    int height = lineHeight * static_cast<int>(lines.size());
    // Only the right and bottom edges are changed, and nothing is recorded.
    if (format & DT_CALCRECT) {
        rect->right = rect->left + widest;
        rect->bottom = rect->top + height;
        return height;
    }
    int y = rect->top;
    // Vertical placement applies to single lines only; several lines start at the top. With a
    // rectangle from 0 to 20 and a line height of 14, the line starts at 3.
    if ((format & DT_SINGLELINE) && (format & DT_VCENTER)) y = (rect->top + rect->bottom - height) / 2;
    if ((format & DT_SINGLELINE) && (format & DT_BOTTOM)) y = rect->bottom - height;
    for (auto& l : lines) {
        LONG w = extent(f, l).cx;
        int x = rect->left;
        // Each line is aligned by its own width. DT_RIGHT is tested second and wins when both
        // flags are set.
        if (format & DT_CENTER) x = (rect->left + rect->right - w) / 2;
        if (format & DT_RIGHT) x = rect->right - w;
        auto o = op(d, ui::DrawOp::Text);
        o.text = l;
        o.format = format;
        o.rect = RECT{x, y, x + w, y + lineHeight};
        d->ops.push_back(o);
        y += lineHeight;
    }
    return height;
}

BOOL GetTextExtentPoint32W(HDC h, LPCWSTR t, int count, SIZE* size) {
    Dc* d = dc(h);
    // A null text is accepted together with a count of 0 and measures as zero wide and one cell
    // high.
    if (!d || !size || (!t && count > 0) || count < 0) return FALSE;
    *size = extent(fontOf(d->st), std::u16string_view(t ? t : u"", count));
    return TRUE;
}

BOOL GetTextExtentPoint32A(HDC h, LPCSTR t, int count, SIZE* size) {
    if ((!t && count > 0) || count < 0) return FALSE;
    const std::u16string w = win::narrowToWide(std::string_view(t ? t : "", static_cast<size_t>(count)));
    // The count passed on is that of the widened text, not the byte count.
    return GetTextExtentPoint32W(h, w.c_str(), static_cast<int>(w.size()), size);
}

BOOL GetCharWidth32W(HDC h, UINT first, UINT last, INT* widths) {
    Dc* d = dc(h);
    if (!d || !widths || last < first) return FALSE;
    const Widths font(fontOf(d->st));
    // The range is inclusive, so the caller's array needs last - first + 1 entries.
    for (UINT c = first; c <= last; ++c) widths[c - first] = font.of(static_cast<char16_t>(c));
    return TRUE;
}

// Single-byte characters, widened byte by byte as TextOutA widens them.
BOOL GetCharWidthA(HDC h, UINT first, UINT last, INT* widths) {
    if (first > 0xFF || last > 0xFF) return FALSE;
    return GetCharWidth32W(h, first, last, widths);
}

BOOL GetCharWidth32A(HDC h, UINT first, UINT last, INT* widths) { return GetCharWidthA(h, first, last, widths); }

// Derived from the same heights and widths as the text measuring, so layouts made from the metrics
// agree with recorded boxes. Height -11 gives a cell of 14, an ascent of 11, a descent of 3 and an
// internal leading of 3.
BOOL GetTextMetricsW(HDC h, TEXTMETRICW* m) {
    Dc* d = dc(h);
    if (!d || !m) return FALSE;
    LOGFONTW f = fontOf(d->st);
    std::memset(m, 0, sizeof *m);
    m->tmHeight = cellHeight(f);
    m->tmAscent = static_cast<LONG>(std::lround(m->tmHeight * 0.8));
    // Taken as the remainder instead of being rounded by itself, so ascent and descent always add
    // up to the height.
    m->tmDescent = m->tmHeight - m->tmAscent;
    m->tmInternalLeading = m->tmHeight - charHeight(f);
    m->tmAveCharWidth = ui::charWidth(f, u'x');
    m->tmMaxCharWidth = ui::charWidth(f, u'W');
    m->tmWeight = f.lfWeight ? f.lfWeight : FW_NORMAL;
    m->tmCharSet = f.lfCharSet;
    m->tmPitchAndFamily = f.lfPitchAndFamily;
    m->tmFirstChar = 0x20;
    m->tmLastChar = 0xFFFC;
    m->tmDefaultChar = u'?';
    m->tmBreakChar = u' ';
    m->tmDigitizedAspectX = m->tmDigitizedAspectY = 96;
    return TRUE;
}

BOOL BitBlt(HDC h, int x, int y, int cx, int cy, HDC source, int x1, int y1, DWORD rop) {
    if (!figure(h, ui::DrawOp::Blit, RECT{x, y, x + cx, y + cy})) return FALSE;
    Dc* d = dc(h);
    d->ops.back().rop = rop;
    // The pixels of the bitmap selected into the source, from (x1, y1), where the operation reads them.
    bool readsSource = ((rop >> 2) ^ rop) & 0x330000u;
    Dc* s = dc(source);
    if (s && readsSource) flushCanvas(s);
    if (s && readsSource)
        if (auto image = ui::detail::bitmapImage(s->st.bitmap)) {
            d->ops.back().image = std::move(image);
            d->ops.back().imageOrigin = POINT{x1, y1};
        }
    return TRUE;
}

int SetROP2(HDC h, int mode) {
    Dc* d = dc(h);
    if (!d || mode < R2_BLACK || mode > R2_WHITE) return 0;
    return std::exchange(d->st.rop2, mode);
}

int GetROP2(HDC h) {
    Dc* d = dc(h);
    return d ? d->st.rop2 : 0;
}

int SetStretchBltMode(HDC h, int mode) {
    Dc* d = dc(h);
    if (!d || mode < BLACKONWHITE || mode > HALFTONE) return 0;
    return std::exchange(d->st.stretchMode, mode);
}

int GetStretchBltMode(HDC h) {
    Dc* d = dc(h);
    return d ? d->st.stretchMode : 0;
}

// Converts and scales the bitmap at once into an image of the destination's size, which drawImage
// then records. The operation holds its own pixels, so the caller's bits may go afterwards.
// Unsupported formats and source areas outside the bitmap return 0 before a pixel is read.
int StretchDIBits(HDC h, int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth,
                  int sourceHeight, const void* bits, const BITMAPINFO* info, UINT, DWORD) {
    if (!dc(h) || !bits || !info || width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return 0;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    const int bpp = header.biBitCount;
    if (header.biCompression != BI_RGB || header.biWidth <= 0 || header.biHeight == 0) return 0;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return 0;
    if (width > 16384 || height > 16384) return 0;
    const int64_t fullWidth = header.biWidth;
    // Widened before negating, because the lowest 32-bit height has no positive counterpart in 32
    // bits. The sums below are made in 64 bits for the same reason.
    const int64_t fullHeight = header.biHeight < 0 ? -int64_t(header.biHeight) : int64_t(header.biHeight);
    if (sourceX < 0 || sourceY < 0 || sourceX + int64_t(sourceWidth) > fullWidth ||
        sourceY + int64_t(sourceHeight) > fullHeight)
        return 0;
    // Rows are padded to four bytes: five pixels of 24 bits are 120 bits, which take 16 bytes.
    const size_t stride = size_t((fullWidth * bpp + 31) / 32 * 4);
    const auto* rows = static_cast<const uint8_t*>(bits);
    // The number of colour table entries that may be read. A count of 0 means the full table, 16
    // entries at 4 bits, and a count too large is held to that as well.
    const uint32_t colors = bpp > 8 ? 0 : (header.biClrUsed && header.biClrUsed < (1u << bpp) ? header.biClrUsed : 1u << bpp);
    // The source's pixel at (sx, sy) counted from the top, as 0xAARRGGBB.
    auto pixel = [&](int64_t sx, int64_t sy) -> uint32_t {
        // A positive height means the bottom row is stored first: of ten rows, the top one is row
        // 9 in memory.
        const int64_t row = header.biHeight > 0 ? fullHeight - 1 - sy : sy;
        const uint8_t* p = rows + size_t(row) * stride;
        uint32_t index = 0;
        switch (bpp) {
            case 32:
            case 24: {
                const uint8_t* q = p + size_t(sx) * size_t(bpp / 8);
                // Bytes lie in the order blue, green, red. The fourth byte of a 32-bit pixel is
                // ignored and the result is made opaque.
                return 0xFF000000u | uint32_t(q[2]) << 16 | uint32_t(q[1]) << 8 | q[0];
            }
            case 8: index = p[sx]; break;
            // The left pixel of a pair is in the high four bits; for single-bit pixels the
            // leftmost is likewise the highest bit.
            case 4: index = (p[sx / 2] >> (sx % 2 ? 0 : 4)) & 0xF; break;
            default: index = (p[sx / 8] >> (7 - sx % 8)) & 1; break;
        }
        // An index beyond the table gives opaque black instead of reading past the entries.
        if (index >= colors) return 0xFF000000u;
        const RGBQUAD& c = info->bmiColors[index];
        return 0xFF000000u | uint32_t(c.rgbRed) << 16 | uint32_t(c.rgbGreen) << 8 | c.rgbBlue;
    };
    auto image = std::make_shared<ui::Image>();
    image->width = width;
    image->height = height;
    image->pixels.resize(size_t(width) * size_t(height));
    // Nearest source pixel for each destination pixel: rows and columns are dropped or repeated.
    for (int dy = 0; dy < height; ++dy) {
        // Rounds down, so the last row stays below sourceY + sourceHeight. Stretching 4 rows to 8
        // makes destination row 5 read source row 2. The product is made in 64 bits so it cannot
        // overflow.
        const int64_t sy = sourceY + int64_t(dy) * sourceHeight / height;
        for (int dx = 0; dx < width; ++dx)
            image->pixels[size_t(dy) * size_t(width) + size_t(dx)] = pixel(sourceX + int64_t(dx) * sourceWidth / width, sy);
    }
    ui::detail::drawImage(h, RECT{x, y, x + width, y + height}, std::move(image));
    return sourceHeight;
}

DWORD GetTabbedTextExtentA(HDC h, LPCSTR text, int count, int tabCount, const int* tabStops) {
    Dc* d = dc(h);
    if (!d || !text || count < 0) return 0;
    const LOGFONTW f = fontOf(d->st);
    const Widths font(f);
    // A single positive stop is an interval that repeats. Otherwise tabs fall every eight widths
    // of 'x', which is 48 pixels at height 11.
    const int every = tabCount == 1 && tabStops && tabStops[0] > 0 ? tabStops[0] : 8 * font.of(u'x');
    int x = 0, next = 0;
    for (int i = 0; i < count; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c != '\t') {
            x += font.of(static_cast<char16_t>(c));
            continue;
        }
        // The first stop beyond x: the listed ones in turn, else steps of `every`.
        while (tabCount > 1 && tabStops && next < tabCount && tabStops[next] <= x) ++next;
        // With stops at 30 and 60, a tab at 35 goes to 60. Once the list is used up, the interval
        // takes over: with 48, a tab at 20 goes to 48 and one at exactly 48 goes to 96.
        if (tabCount > 1 && tabStops && next < tabCount) x = tabStops[next];
        else x = every > 0 ? (x / every + 1) * every : x;
    }
    // Width and height share one DWORD, so a width over 65535 is held at that value instead of
    // wrapping round.
    return MAKELONG(static_cast<WORD>(std::min(x, 0xFFFF)), static_cast<WORD>(cellHeight(f)));
}

// BitBlt does the recording, with the destination size in `rect`; the source size is added to the
// same operation afterwards.
BOOL StretchBlt(HDC h, int x, int y, int cx, int cy, HDC source, int x1, int y1, int cx1, int cy1, DWORD rop) {
    if (!BitBlt(h, x, y, cx, cy, source, x1, y1, rop)) return FALSE;
    dc(h)->ops.back().sourceExtent = SIZE{cx1, cy1};
    return TRUE;
}

// Each curve takes two control points and an end point, and its start is the end of the one
// before, hence the multiple of three. The box covers the control points too, and a Bézier curve
// does not leave their hull, so it encloses the whole curve.
static BOOL bezier(HDC h, POINT start, const POINT* p, DWORD count, bool moveTo) {
    Dc* d = dc(h);
    if (!d || !p || count == 0 || count % 3 != 0) return FALSE;
    auto o = op(d, ui::DrawOp::Bezier);
    o.points.push_back(start);
    o.points.insert(o.points.end(), p, p + count);
    o.rect = RECT{start.x, start.y, start.x, start.y};
    for (const POINT& q : o.points) {
        o.rect.left = std::min(o.rect.left, q.x);
        o.rect.top = std::min(o.rect.top, q.y);
        o.rect.right = std::max(o.rect.right, q.x);
        o.rect.bottom = std::max(o.rect.bottom, q.y);
    }
    o.from = start;
    o.to = p[count - 1];
    d->ops.push_back(o);
    if (moveTo) d->st.pos = o.to;
    return TRUE;
}

BOOL PolyBezier(HDC h, const POINT* p, DWORD count) {
    if (!p || count < 4) return FALSE;
    // The first point is the start, so 4, 7 or 10 points are valid; 5 leaves 4 and is refused by
    // bezier. The current position is neither used nor moved.
    return bezier(h, p[0], p + 1, count - 1, false);
}

BOOL PolyBezierTo(HDC h, const POINT* p, DWORD count) {
    Dc* d = dc(h);
    return d ? bezier(h, d->st.pos, p, count, true) : FALSE;
}

}  // extern "C"

namespace ui::detail {
// Records a Blit that carries its own pixels. A null image or an unknown context is passed over
// silently.
void drawImage(HDC h, RECT r, std::shared_ptr<const ui::Image> image) {
    if (!image || !figure(h, ui::DrawOp::Blit, r)) return;
    dc(h)->ops.back().image = std::move(image);
}

// The queue is flushed first so the returned pixels include all that the context has drawn. Null
// when no bitmap, or one without a canvas, is selected.
std::shared_ptr<ui::Image> canvasOfDc(HDC h) {
    Dc* d = dc(h);
    if (!d || !d->st.bitmap) return nullptr;
    flushCanvas(d);
    return ui::detail::canvasOf(d->st.bitmap);
}

bool isDc(HDC h, HWND* window) {
    Dc* d = dc(h);
    if (!d) return false;
    if (window) *window = d->window;
    return true;
}
}  // namespace ui::detail

// ---------------------------------------------------------------- mapping modes
namespace {
// Scales the distance from one origin and adds the other. With origin 0 and extent 100 mapped to
// origin 10 and extent 50, the value 30 becomes 15 + 10 = 25. The floating-point product avoids
// integer overflow, and halves round away from zero.
LONG mapAxis(LONG v, LONG fromOrg, LONG fromExt, LONG toExt, LONG toOrg) {
    const long double d = static_cast<long double>(v - fromOrg) * toExt / fromExt;
    return static_cast<LONG>(std::llround(d)) + toOrg;
}
// Applied by LPtoDP and playOps. The recording calls in this file store coordinates as they are
// given.
POINT toDevice(const State& s, POINT p) {
    return POINT{mapAxis(p.x, s.windowOrg.x, s.windowExt.cx, s.viewportExt.cx, s.viewportOrg.x),
                 mapAxis(p.y, s.windowOrg.y, s.windowExt.cy, s.viewportExt.cy, s.viewportOrg.y)};
}
template <typename T>
BOOL getMapping(HDC h, T State::*which, T* out) {
    Dc* d = dc(h);
    if (!d || !out) return FALSE;
    *out = d->st.*which;
    return TRUE;
}
}  // namespace

extern "C" {
int SetMapMode(HDC h, int mode) {
    Dc* d = dc(h);
    if (!d || (mode != MM_TEXT && mode != MM_ANISOTROPIC)) return 0;
    int previous = d->st.mapMode;
    d->st.mapMode = mode;
    // MM_TEXT maps unit to unit, so the extents go back to one; the origins are kept and still
    // shift. Switching to MM_ANISOTROPIC leaves the extents as they are.
    if (mode == MM_TEXT) d->st.windowExt = d->st.viewportExt = SIZE{1, 1};
    return previous;
}
int GetMapMode(HDC h) {
    Dc* d = dc(h);
    return d ? d->st.mapMode : 0;
}
static BOOL setExtent(HDC h, SIZE State::*which, int x, int y, SIZE* previous) {
    Dc* d = dc(h);
    // Extents can be changed only in MM_ANISOTROPIC, which keeps those of MM_TEXT at one. Zero is
    // refused because the extents are used as divisors; negative values are allowed and mirror the
    // axis.
    if (!d || d->st.mapMode != MM_ANISOTROPIC || x == 0 || y == 0) return FALSE;
    if (previous) *previous = d->st.*which;
    d->st.*which = SIZE{x, y};
    return TRUE;
}
BOOL SetWindowExtEx(HDC h, int x, int y, SIZE* previous) { return setExtent(h, &State::windowExt, x, y, previous); }
BOOL SetViewportExtEx(HDC h, int x, int y, SIZE* previous) { return setExtent(h, &State::viewportExt, x, y, previous); }
BOOL GetWindowExtEx(HDC h, SIZE* size) { return getMapping(h, &State::windowExt, size); }
BOOL GetViewportExtEx(HDC h, SIZE* size) { return getMapping(h, &State::viewportExt, size); }
static BOOL setOrigin(HDC h, POINT State::*which, int x, int y, POINT* previous) {
    Dc* d = dc(h);
    if (!d) return FALSE;
    if (previous) *previous = d->st.*which;
    d->st.*which = POINT{x, y};
    return TRUE;
}
BOOL SetWindowOrgEx(HDC h, int x, int y, POINT* previous) { return setOrigin(h, &State::windowOrg, x, y, previous); }
BOOL SetViewportOrgEx(HDC h, int x, int y, POINT* previous) { return setOrigin(h, &State::viewportOrg, x, y, previous); }
BOOL GetWindowOrgEx(HDC h, POINT* point) { return getMapping(h, &State::windowOrg, point); }
BOOL GetViewportOrgEx(HDC h, POINT* point) { return getMapping(h, &State::viewportOrg, point); }
BOOL LPtoDP(HDC h, POINT* points, int count) {
    Dc* d = dc(h);
    if (!d || count < 0 || (count && !points)) return FALSE;
    for (int i = 0; i < count; ++i) points[i] = toDevice(d->st, points[i]);
    return TRUE;
}
BOOL DPtoLP(HDC h, POINT* points, int count) {
    Dc* d = dc(h);
    if (!d || count < 0 || (count && !points)) return FALSE;
    const State& s = d->st;
    // The same formula as toDevice with window and viewport exchanged: in the example at mapAxis,
    // 25 goes back to 30. Rounding can make a round trip differ when the extents shrink.
    for (int i = 0; i < count; ++i)
        points[i] = POINT{mapAxis(points[i].x, s.viewportOrg.x, s.viewportExt.cx, s.windowExt.cx, s.windowOrg.x),
                          mapAxis(points[i].y, s.viewportOrg.y, s.viewportExt.cy, s.windowExt.cy, s.windowOrg.y)};
    return TRUE;
}
}  // extern "C"

namespace ui {
// Replays recorded operations into another context, converting their coordinates by that context's
// mapping. Colours, pens and fonts come along inside each operation; the target's own selections
// are not applied.
bool playOps(HDC h, const std::vector<DrawOp>& ops) {
    Dc* d = dc(h);
    if (!d) return false;
    const State s = d->st;
    // Absolute values, because a mirrored axis must not turn pen widths or font heights negative.
    const double sx = std::fabs(double(s.viewportExt.cx) / s.windowExt.cx);
    const double sy = std::fabs(double(s.viewportExt.cy) / s.windowExt.cy);
    auto point = [&](POINT& p) { p = toDevice(s, p); };
    auto rect = [&](RECT& r) {
        POINT a{r.left, r.top}, b{r.right, r.bottom};
        point(a), point(b);
        r = RECT{a.x, a.y, b.x, b.y};
    };
    for (DrawOp o : ops) {
        rect(o.rect);
        point(o.from), point(o.to);
        for (POINT& p : o.points) point(p);
        // A pen of width 0 or 1 keeps its width at any scale. Thicker ones scale by the mean of
        // both axes: with factors 2 and 0.5, a width of 4 becomes 5.
        if (o.penWidth > 1) o.penWidth = std::max(1, static_cast<int>(std::lround(o.penWidth * (sx + sy) / 2)));
        // The sign is kept, as it separates character height from cell height. A height that
        // rounds to 0 becomes 1 or -1, since 0 would ask for the default size; a 0 given at the
        // start stays for that reason.
        if (o.fontHeight) o.fontHeight = static_cast<LONG>(std::lround(o.fontHeight * sy)) ?: (o.fontHeight < 0 ? -1 : 1);
        d->ops.push_back(std::move(o));
    }
    return true;
}
}  // namespace ui

// A window context reports the client area, a memory context the size of its selected bitmap.
// Asking for the canvas also flushes the context's queued drawing into it.
extern "C" int GetClipBox(HDC h, LPRECT rect) {
    HWND window = nullptr;
    if (!rect || !ui::detail::isDc(h, &window)) return 0;
    *rect = RECT{0, 0, 1, 1};  // a memory context's own one-pixel bitmap
    if (window) {
        GetClientRect(window, rect);
    } else if (std::shared_ptr<ui::Image> canvas = ui::detail::canvasOfDc(h)) {
        *rect = RECT{0, 0, canvas->width, canvas->height};
    } else {
        Dc* d = dc(h);
        if (std::shared_ptr<const ui::Image> image = d && d->st.bitmap ? ui::detail::bitmapImage(d->st.bitmap) : nullptr)
            *rect = RECT{0, 0, image->width, image->height};
    }
    // A box without area, such as the client area of a window shrunk to nothing, is reported as
    // empty.
    return rect->right > rect->left && rect->bottom > rect->top ? SIMPLEREGION : NULLREGION;
}

// A rectangle is stored as a four-point polygon, so PtInRegion and FillRgn need no case of their
// own for it. One without width or height is accepted and contains no point.
extern "C" HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    const POINT corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    return CreatePolygonRgn(corners, 4, ALTERNATE);
}

extern "C" HRGN CreateRectRgnIndirect(const RECT* rect) {
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

extern "C" int SelectClipRgn(HDC h, HRGN region) {
    if (!ui::detail::isDc(h, nullptr)) return 0;
    return region ? SIMPLEREGION : NULLREGION;
}
