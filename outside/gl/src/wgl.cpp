// Pixel formats, rendering contexts and buffers of windows over OSMesa.
#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "state.h"
#include "ui/palette.h"

namespace {

// The GL side of a window, made on first use by windowOf or setPixelFormats. `format` is an index
// counted from 1, with 0 for none set. The buffer stays empty until wglMakeCurrent; width and
// height are those of the buffer, not of the window as it is now.
struct Window {
    std::vector<PIXELFORMATDESCRIPTOR> formats = gl::defaultPixelFormats();
    int format = 0;
    std::vector<uint8_t> buffer;  // RGBA, rows from the bottom (OSMesa's order)
    int width = 0, height = 0;
};

// Handed out as an HGLRC by casting its pointer. `format` is the window's format at creation, and
// wglMakeCurrent accepts only windows with the same one.
struct Context {
    OSMesaContext mesa = nullptr;
    HWND window = nullptr;
    int format = 0;
};

// The mutex guards everything here and may be locked again by the thread that holds it. The map
// never moves its entries, so a Window pointer stays valid while other windows are added. The set
// owns the contexts and tells live handles from stale ones.
struct State {
    std::recursive_mutex mutex;
    std::map<HWND, Window> windows;
    std::set<Context*> contexts;
    // While nonzero, SetPixelFormat fails with this code for every window.
    DWORD failError = 0;
};
State& state() {
    // Never freed, so it can still be used while static objects are destroyed at exit.
    static State* s = new State;
    return *s;
}

// Each thread has its own current context, so these two need no lock.
thread_local HGLRC currentContext = nullptr;
thread_local HDC currentDc = nullptr;

// The caller must hold the state's mutex. Returns null for a DC without a live window; otherwise
// adds a default entry for a window not seen before. `handle` is written even when the result is
// null.
Window* windowOf(HDC dc, HWND* handle = nullptr) {
    HWND w = WindowFromDC(dc);
    if (handle) *handle = w;
    if (!w || !IsWindow(w)) return nullptr;
    return &state().windows[w];
}

PIXELFORMATDESCRIPTOR rgba(DWORD flags, BYTE depth) {
    PIXELFORMATDESCRIPTOR p{};
    p.nSize = sizeof p;
    p.nVersion = 1;
    p.dwFlags = flags;
    p.iPixelType = PFD_TYPE_RGBA;
    p.cColorBits = 32;
    p.cRedBits = p.cGreenBits = p.cBlueBits = p.cAlphaBits = 8;
    p.cRedShift = 16, p.cGreenShift = 8, p.cBlueShift = 0, p.cAlphaShift = 24;
    p.cAccumBits = 64;
    p.cAccumRedBits = p.cAccumGreenBits = p.cAccumBlueBits = p.cAccumAlphaBits = 16;
    p.cDepthBits = depth;
    p.cStencilBits = 8;
    return p;
}

constexpr DWORD kWindowGl = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;

// A pixel of the buffer as the window shows it. A format that needs a palette keeps only its colour bits
// and shows the entry of the palette realised in the context (the plain expansion of the bits without one).
uint32_t shown(const uint8_t* rgba, const PIXELFORMATDESCRIPTOR* f, const std::vector<PALETTEENTRY>& palette) {
    uint32_t r = rgba[0], g = rgba[1], b = rgba[2];
    // Formats without a palette, and windows without a valid format, show the colour as it is,
    // with the alpha dropped.
    if (!f || !(f->dwFlags & PFD_NEED_PALETTE) || f->cColorBits > 8) return r << 16 | g << 8 | b;
    // Keeps the high bits: 255 in 3 bits becomes 7, in 2 bits 3.
    auto keep = [](uint32_t v, int bits) { return bits <= 0 ? 0u : v >> (8 - bits); };
    // Stretches the kept bits back over 0..255: 7 of 3 bits gives 7 * 255 / 7 = 255, and 3 gives
    // 109.
    auto expand = [](uint32_t v, int bits) { return bits <= 0 ? 0u : v * 255 / ((1u << bits) - 1); };
    uint32_t kr = keep(r, f->cRedBits), kg = keep(g, f->cGreenBits), kb = keep(b, f->cBlueBits);
    // For the 3-3-2 format pure red is 7, pure green 7 << 3 = 56 and pure blue 3 << 6 = 192.
    uint32_t index = kr << f->cRedShift | kg << f->cGreenShift | kb << f->cBlueShift;
    // An index past the end of a short palette falls through to the plain expansion.
    if (index < palette.size())
        return uint32_t(palette[index].peRed) << 16 | uint32_t(palette[index].peGreen) << 8 | palette[index].peBlue;
    return expand(kr, f->cRedBits) << 16 | expand(kg, f->cGreenBits) << 8 | expand(kb, f->cBlueBits);
}

// Turns the buffer upside down, since its rows start at the bottom and the result's at the top: in
// a window 48 high, row 0 of the result is row 47 of the buffer. The format may be 0 while a
// buffer exists, after setPixelFormats, and then the colours are taken unchanged.
std::vector<uint32_t> pixelsOf(const Window& w, const std::vector<PALETTEENTRY>& palette) {
    std::vector<uint32_t> out(static_cast<size_t>(w.width) * w.height);
    const PIXELFORMATDESCRIPTOR* f =
        w.format >= 1 && w.format <= static_cast<int>(w.formats.size()) ? &w.formats[w.format - 1] : nullptr;
    for (int y = 0; y < w.height; ++y)
        for (int x = 0; x < w.width; ++x)
            out[static_cast<size_t>(y) * w.width + x] =
                shown(&w.buffer[(static_cast<size_t>(w.height - 1 - y) * w.width + x) * 4], f, palette);
    return out;
}

// Completes pending drawing so that the buffer can be read. It calls Mesa's entry point directly,
// which keeps this glFinish out of the call record, and does nothing on a thread without a current
// context.
void finish() {
    static auto real = reinterpret_cast<void (*)()>(gl::detail::mesaProc("glFinish"));
    if (real && currentContext) real();
}

}  // namespace

namespace gl {

// The order is part of the contract: callers name a format by its position, counted from 1.
std::vector<PIXELFORMATDESCRIPTOR> defaultPixelFormats() {
    PIXELFORMATDESCRIPTOR hardware = rgba(kWindowGl | PFD_SWAP_EXCHANGE, 24);
    PIXELFORMATDESCRIPTOR generic = rgba(kWindowGl | PFD_GENERIC_FORMAT | PFD_SUPPORT_GDI, 32);
    PIXELFORMATDESCRIPTOR rgb332 = rgba(kWindowGl | PFD_GENERIC_FORMAT | PFD_NEED_PALETTE, 16);
    rgb332.cColorBits = 8;
    // Red takes the low bits 0..2 of the index, green 3..5 and blue 6..7.
    rgb332.cRedBits = 3, rgb332.cRedShift = 0;
    rgb332.cGreenBits = 3, rgb332.cGreenShift = 3;
    rgb332.cBlueBits = 2, rgb332.cBlueShift = 6;
    rgb332.cAlphaBits = rgb332.cAlphaShift = 0;
    rgb332.cAccumBits = rgb332.cAccumRedBits = rgb332.cAccumGreenBits = rgb332.cAccumBlueBits = 0;
    rgb332.cAccumAlphaBits = 0;
    return {hardware, generic, rgb332};
}

// Resets the chosen format, because the old index may mean another entry in the new table. A
// format can then be set again; until the same index is set, wglMakeCurrent refuses contexts made
// earlier for this window.
void setPixelFormats(HWND window, std::vector<PIXELFORMATDESCRIPTOR> formats) {
    std::lock_guard lock(state().mutex);
    Window& w = state().windows[window];
    w.formats = std::move(formats);
    w.format = 0;
}

void failSetPixelFormat(DWORD error) {
    std::lock_guard lock(state().mutex);
    state().failError = error;
}

// Reads the buffer as drawn so far, not the picture of the last swap. It looks the window up
// without adding an entry.
std::vector<uint32_t> windowPixels(HWND window, int* width, int* height) {
    finish();
    std::lock_guard lock(state().mutex);
    auto it = state().windows.find(window);
    if (it == state().windows.end() || it->second.buffer.empty()) {
        if (width) *width = 0;
        if (height) *height = 0;
        return {};
    }
    if (width) *width = it->second.width;
    if (height) *height = it->second.height;
    // No palette is passed, so a palette format shows its expanded colour bits here, unlike in
    // SwapBuffers.
    return pixelsOf(it->second, {});
}

}  // namespace gl

extern "C" {

int DescribePixelFormat(HDC dc, int index, UINT size, LPPIXELFORMATDESCRIPTOR descriptor) {
    std::lock_guard lock(state().mutex);
    Window* w = windowOf(dc);
    if (!w) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    int count = static_cast<int>(w->formats.size());
    // Asking only for the count needs no valid index.
    if (!descriptor) return count;
    if (index < 1 || index > count) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return 0;
    }
    const PIXELFORMATDESCRIPTOR& f = w->formats[index - 1];
    // A caller with a smaller structure gets just its first `size` bytes.
    std::memcpy(descriptor, &f, std::min<size_t>(size, sizeof f));
    return count;
}

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* request) {
    std::lock_guard lock(state().mutex);
    Window* w = windowOf(dc);
    if (!w || !request) {
        SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return 0;
    }
    // Of the requested flags only these three are compulsory; the generic flag merely sways the
    // score.
    const DWORD needed = request->dwFlags & kWindowGl;
    const bool generic = request->dwFlags & PFD_GENERIC_FORMAT;
    int best = 0;
    long bestScore = -1;
    for (size_t i = 0; i < w->formats.size(); ++i) {
        const PIXELFORMATDESCRIPTOR& f = w->formats[i];
        if (f.iPixelType != request->iPixelType || (f.dwFlags & needed) != needed) continue;
        // Colour and depth are bytes and add at most 510, so agreement on the generic flag
        // outweighs both.
        long score = (((f.dwFlags & PFD_GENERIC_FORMAT) != 0) == generic) ? 1000 : 0;
        score += std::min(f.cColorBits, request->cColorBits) + std::min(f.cDepthBits, request->cDepthBits);
        // Strictly greater, so the earlier format wins a tie; starting from -1 lets even a score
        // of 0 be chosen.
        if (score > bestScore) bestScore = score, best = static_cast<int>(i) + 1;
    }
    if (!best) SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return best;
}

BOOL SetPixelFormat(HDC dc, int index, const PIXELFORMATDESCRIPTOR*) {
    std::lock_guard lock(state().mutex);
    Window* w = windowOf(dc);
    if (!w) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (state().failError) {
        SetLastError(state().failError);
        return FALSE;
    }
    // Once set, a format cannot be changed, but setting the same one again succeeds.
    if (index < 1 || index > static_cast<int>(w->formats.size()) || (w->format && w->format != index)) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return FALSE;
    }
    w->format = index;
    return TRUE;
}

int GetPixelFormat(HDC dc) {
    std::lock_guard lock(state().mutex);
    Window* w = windowOf(dc);
    if (!w || !w->format) {
        SetLastError(w ? ERROR_INVALID_PIXEL_FORMAT : ERROR_INVALID_HANDLE);
        return 0;
    }
    return w->format;
}

HGLRC wglCreateContext(HDC dc) {
    std::lock_guard lock(state().mutex);
    HWND handle = nullptr;
    Window* w = windowOf(dc, &handle);
    if (!w || !w->format) {
        SetLastError(w ? ERROR_INVALID_PIXEL_FORMAT : ERROR_INVALID_HANDLE);
        return nullptr;
    }
    const PIXELFORMATDESCRIPTOR& f = w->formats[w->format - 1];
    auto c = std::make_unique<Context>();
    // A format with any depth gets at least 16 bits. The null share context means that display
    // lists are not shared between contexts.
    c->mesa = OSMesaCreateContextExt(OSMESA_RGBA, f.cDepthBits ? std::max<int>(16, f.cDepthBits) : 0, f.cStencilBits, 0,
                                     nullptr);
    if (!c->mesa) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    c->window = handle;
    c->format = w->format;
    // From here the set owns the context, and wglDeleteContext frees it. Before this point the
    // unique_ptr cleans up after a failure.
    Context* raw = c.release();
    state().contexts.insert(raw);
    return reinterpret_cast<HGLRC>(raw);
}

BOOL wglMakeCurrent(HDC dc, HGLRC context) {
    std::lock_guard lock(state().mutex);
    // A null context releases the current one, and the DC is not looked at.
    if (!context) {
        OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
        currentContext = nullptr;
        currentDc = nullptr;
        return TRUE;
    }
    Context* c = reinterpret_cast<Context*>(context);
    HWND handle = nullptr;
    Window* w = windowOf(dc, &handle);
    // The set is asked before `c` is read, so a deleted handle is refused without touching freed
    // memory.
    if (!state().contexts.count(c) || !w) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (w->format != c->format) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return FALSE;
    }
    RECT r{};
    GetClientRect(handle, &r);
    // At least 1 x 1, since OSMesa refuses an empty buffer.
    int width = std::max<LONG>(1, r.right - r.left), height = std::max<LONG>(1, r.bottom - r.top);
    // The buffer is replaced only when the size changes, so its contents outlast a switch between
    // contexts. A resized window gets its new buffer only at the next call.
    if (width != w->width || height != w->height || w->buffer.empty()) {
        w->width = width;
        w->height = height;
        w->buffer.assign(static_cast<size_t>(width) * height * 4, 0);
    }
    // OSMesa draws straight into the vector's memory, so the vector must keep its storage while a
    // context is current on it.
    if (!OSMesaMakeCurrent(c->mesa, w->buffer.data(), GL_UNSIGNED_BYTE, width, height)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    c->window = handle;
    currentContext = context;
    currentDc = dc;
    return TRUE;
}

BOOL wglDeleteContext(HGLRC context) {
    std::lock_guard lock(state().mutex);
    Context* c = reinterpret_cast<Context*>(context);
    // Erasing doubles as the check of the handle, so a second delete fails here.
    if (!state().contexts.erase(c)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The context is released from this thread before it is destroyed.
    if (currentContext == context) {
        OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
        currentContext = nullptr;
        currentDc = nullptr;
    }
    OSMesaDestroyContext(c->mesa);
    delete c;
    return TRUE;
}

HGLRC wglGetCurrentContext() { return currentContext; }
HDC wglGetCurrentDC() { return currentDc; }

// Copies the buffer into a picture that the window keeps until the next swap; later drawing does
// not alter it. The buffer itself is not cleared.
BOOL SwapBuffers(HDC dc) {
    finish();
    HWND handle = nullptr;
    ui::WindowPicture picture;
    {
        // The lock ends with this block, so the picture is handed to the ui code without it.
        std::lock_guard lock(state().mutex);
        Window* w = windowOf(dc, &handle);
        if (!w || w->buffer.empty()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        std::vector<PALETTEENTRY> palette;
        // A palette that is selected but not realised leaves the list empty, and the window shows
        // the plain colours.
        if (ui::isRealized(dc)) palette = ui::paletteEntries(ui::selectedPalette(dc));
        picture.width = w->width;
        picture.height = w->height;
        picture.pixels = pixelsOf(*w, palette);
    }
    if (gl::detail::recording()) gl::detail::record({"SwapBuffers", {}});
    ui::setWindowPicture(handle, std::move(picture));
    return TRUE;
}

}  // extern "C"
