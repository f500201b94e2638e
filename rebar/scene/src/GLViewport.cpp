/*
 * Manages an OpenGL viewport and, for a window, the device context, pixel format, palette and
 * rendering context behind it. createContext drives the setup in a fixed order: device context,
 * pixel format, palette, rendering context, then the stored clear colour and the viewport
 * rectangle. The rectangle comes either from stored coordinates or from the window's client area,
 * and each time it is applied a flag is raised that takeChanged reads and clears. A registry value
 * decides whether a hardware or a software pixel format is tried first.
 */
#include "GLViewport.h"

#include <GL/gl.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ui/user.h"
#include "win/file.h"
#include "win/msgbox.h"
#include "win/registry.h"
#include "win/text.h"

GL_IMPLEMENT_ABSTRACT_CLASS(GLViewport, GLObject)
GL_IMPLEMENT_CLASS(GLViewportWin, GLViewport)

namespace {

const char16_t kSettingKey[] = u"Software\\Yldon\\OpenGL";
const char16_t kSettingValue[] = u"UseHardware";

// Bytes go out low first, as BMP headers need on any host: put32 of 0x12345678 appends 78 56 34
// 12.
void put16(std::vector<uint8_t>& b, uint16_t v) { b.push_back(v & 0xFF), b.push_back(v >> 8); }
void put32(std::vector<uint8_t>& b, uint32_t v) { put16(b, v & 0xFFFF), put16(b, v >> 16); }

// The twelve system colours that a 3-3-2 palette keeps at fixed entries.
struct SystemColor {
    int entry;
    uint8_t r, g, b;
};
const SystemColor kSystemColors[] = {
    {3, 128, 0, 0},     {24, 0, 128, 0},      {27, 128, 128, 0},    {64, 0, 0, 128},
    {67, 128, 0, 128},  {88, 0, 128, 128},    {91, 128, 128, 128},  {164, 160, 160, 164},
    {173, 192, 192, 192}, {181, 192, 220, 192}, {236, 166, 202, 240}, {247, 255, 251, 240},
};

bool acceptable(const PIXELFORMATDESCRIPTOR& p) {
    const DWORD need = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    // The masked comparison demands all three flags at once; a plain nonzero test would accept a
    // format that has just one of them.
    return p.iPixelType == PFD_TYPE_RGBA && (p.dwFlags & need) == need && p.cColorBits >= 24 && p.cDepthBits >= 16;
}

}  // namespace

// A missing key or value reads as 0, which selects software. The buffer is one byte, so a longer
// stored value makes the query fail and also gives 0.
uint8_t ReadUseHardwareSetting() {
    HKEY key = nullptr;
    if (RegOpenKeyW(HKEY_CURRENT_USER, kSettingKey, &key) != ERROR_SUCCESS) return 0;
    uint8_t value = 0;
    DWORD size = 1, type = 0;
    if (RegQueryValueExW(key, kSettingValue, nullptr, &type, &value, &size) != ERROR_SUCCESS) value = 0;
    RegCloseKey(key);
    return value;
}

void WriteUseHardwareSetting(bool hardware) {
    HKEY key = nullptr;
    // RegCreateKeyW opens the key if it exists and creates it otherwise, so the first write needs
    // no separate setup.
    if (RegCreateKeyW(HKEY_CURRENT_USER, kSettingKey, &key) != ERROR_SUCCESS) return;
    const uint8_t value = hardware ? 1 : 0;
    RegSetValueExW(key, kSettingValue, 0, REG_BINARY, &value, 1);
    RegCloseKey(key);
}

// Cuts a channel out of palette index i and spreads it over 0 to 255. For i = 0xAB with 3 red bits
// at shift 0, 3 green at 3 and 2 blue at 6, the fields are 3, 5 and 2, giving 0x6D, 0xB6 and 0xAA.
// Widths other than 1 to 3 give 0.
uint8_t PaletteComponent(int i, int bits, int shift) {
    static const uint8_t one[] = {0, 255};
    static const uint8_t two[] = {0x00, 0x55, 0xAA, 0xFF};
    static const uint8_t three[] = {0x00, 0x24, 0x49, 0x6D, 0x92, 0xB6, 0xDB, 0xFF};
    const int v = (i >> shift) & 0xFF;
    switch (bits) {
    case 1: return one[v & 1];
    case 2: return two[v & 3];
    case 3: return three[v & 7];
    default: return 0;
    }
}

// Rates format f against request r in two ranks; findBestPixelFormat looks at second only when
// first ties. Three shared flags and an equal pixel type give first = 4, or 3 if f is generic and
// r did not ask for that.
void ScorePixelFormat(const PIXELFORMATDESCRIPTOR& f, const PIXELFORMATDESCRIPTOR& r, int& first, int& second) {
    first = 0;
    // The loop ends when the single bit is shifted out of the 32-bit value and leaves 0.
    for (DWORD bit = 1; bit; bit <<= 1)
        if ((f.dwFlags & bit) && (r.dwFlags & bit)) ++first;
    if ((f.dwFlags & PFD_GENERIC_FORMAT) && !(r.dwFlags & PFD_GENERIC_FORMAT)) --first;
    if (f.iPixelType == r.iPixelType) ++first;
    second = 0;
    const BYTE* fb = &f.cColorBits;
    const BYTE* rb = &r.cColorBits;
    // The 17 byte members from cColorBits to cAuxBuffers lie next to each other and are walked as
    // an array. A member counts when both sides are nonzero, whatever the amounts.
    for (int i = 0; i < 17; ++i)
        if (fb[i] && rb[i]) ++second;
}

// GLViewport

void GLViewport::setRect(int32_t a0, int32_t a1, int32_t b0, int32_t b1) {
    x0 = a0, x1 = a1, y0 = b0, y1 = b1;
    applyViewport();
}

void GLViewport::setClearColor(float r, float g, float b, float a) {
    // The stored copy outlives the rendering context; createContext sets it again on a new one.
    clearColor[0] = r, clearColor[1] = g, clearColor[2] = b, clearColor[3] = a;
    glClearColor(r, g, b, a);
}

void GLViewport::getClearColor(float& r, float& g, float& b, float& a) const {
    r = clearColor[0], g = clearColor[1], b = clearColor[2], a = clearColor[3];
}

void GLViewport::applyClearColor() const { glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]); }

void GLViewport::setUseClientRect(bool on) {
    useClientRect = on;
    applyViewport();
}

// Reading clears the flag, so one change is reported to one caller only; applyViewport raises it
// again.
bool GLViewport::takeChanged() {
    bool was = changed;
    changed = false;
    return was;
}

// Reads from whichever context is current, so the caller must have made the right one current.
// Empty or reversed rectangles, sides above 65535 and a null path are refused before any OpenGL
// call.
bool GLViewport::saveBitmap(int32_t a0, int32_t a1, int32_t b0, int32_t b1, const char16_t* path) {
    const int64_t w = int64_t(a1) - a0, h = int64_t(b1) - b0;
    if (w <= 0 || h <= 0 || w > 65535 || h > 65535 || !path) return false;
    // Read tightly packed, write each row padded to 4 bytes as BMP readers expect.
    const size_t row = size_t(w) * 3, padded = (row + 3) & ~size_t(3);
    std::vector<uint8_t> pixels(row * size_t(h));
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    // Alignment 1 makes OpenGL write rows without gaps, matching the buffer of row * h bytes; with
    // 4, a row of 15 bytes would take 16 and overrun it. The previous setting is put back
    // afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(a0, b0, GLsizei(w), GLsizei(h), GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    // OpenGL delivers red, green, blue, while 24-bit BMP pixels are stored blue first.
    for (size_t i = 0; i + 2 < pixels.size(); i += 3) std::swap(pixels[i], pixels[i + 2]);

    const uint32_t image = uint32_t(padded * size_t(h));
    std::vector<uint8_t> file;
    file.reserve(54 + image);
    file.push_back('B'), file.push_back('M');
    // The pixel data starts at byte 54, after a 14-byte file header and a 40-byte info header.
    put32(file, image + 54), put16(file, 0), put16(file, 0), put32(file, 54);
    put32(file, 40), put32(file, uint32_t(w)), put32(file, uint32_t(h)), put16(file, 1), put16(file, 24);
    put32(file, 0), put32(file, image), put32(file, 2835), put32(file, 2835), put32(file, 0), put32(file, 0);
    // glReadPixels returns the bottom row first and a BMP of positive height stores it first too,
    // so the rows need no reversal. A width of 5 gives 15 bytes and one zero of padding.
    for (int64_t y = 0; y < h; ++y) {
        const uint8_t* from = pixels.data() + size_t(y) * row;
        file.insert(file.end(), from, from + row);
        file.insert(file.end(), padded - row, 0);
    }
    FILE* f = win::openFile(path, u"wb");
    if (!f) return false;
    const bool ok = fwrite(file.data(), 1, file.size(), f) == file.size();
    // fclose stands on the left so that the file is closed even after a short write; it can also
    // report a late write error itself.
    return fclose(f) == 0 && ok;
}

// GLViewportWin

GLViewportWin::~GLViewportWin() { releaseContext(); }

// Can be called in any state of setup, since it tests each handle and nulls both at the end. The
// context is made non-current and deleted before the device context it drew on is released.
void GLViewportWin::releaseContext() {
    if (context) {
        if (wglGetCurrentContext() == context) wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(context);
    }
    if (dc) ReleaseDC(window, dc);
    context = nullptr, dc = nullptr;
}

bool GLViewportWin::createContext() {
    releaseContext();
    dc = GetDC(window);
    // The pixel format must be set on the device context before wglCreateContext, which relies on
    // it.
    if (!setupPixelFormat()) {
        releaseContext();
        return false;
    }
    setupPalette();
    context = wglCreateContext(dc);
    // makeCurrent rejects a null context, so this one test covers a failed creation as well as a
    // failed switch.
    if (!makeCurrent()) {
        releaseContext();
        return false;
    }
    glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
    glDepthFunc(GL_LESS);
    glEnable(GL_DEPTH_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    applyViewport();
    return true;
}

bool GLViewportWin::setupPixelFormat() {
    const uint8_t hardware = ReadUseHardwareSetting();
    int hw = 0, sw = 0;
    const int count = DescribePixelFormat(dc, 1, 0, nullptr);
    // Format numbers start at 1, which leaves 0 free to mean that none was found. The first
    // acceptable format of each kind wins.
    for (int i = 1; i <= count; ++i) {
        PIXELFORMATDESCRIPTOR p{};
        if (!DescribePixelFormat(dc, i, sizeof p, &p) || !acceptable(p)) continue;
        if (p.dwFlags & PFD_GENERIC_FORMAT) {
            if (!sw) sw = i;
        } else if (!hw) {
            hw = i;
        }
    }
    if (!hw || !sw) {
        PIXELFORMATDESCRIPTOR want{};
        want.nSize = 40, want.nVersion = 1;
        want.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
        want.iPixelType = PFD_TYPE_RGBA;
        want.cColorBits = 32, want.cRedBits = want.cGreenBits = want.cBlueBits = want.cAlphaBits = 8;
        want.cAccumBits = 64, want.cDepthBits = 32, want.cStencilBits = 8, want.cAuxBuffers = 8;
        if (!sw) sw = ChoosePixelFormat(dc, &want);
        want.dwFlags |= PFD_GENERIC_FORMAT;
        if (!hw) hw = ChoosePixelFormat(dc, &want);
    }
    PIXELFORMATDESCRIPTOR p{};
    if (hardware) {
        DescribePixelFormat(dc, hw, sizeof p, &p);
        // If the hardware format is refused, control falls through to the software one, and the
        // message appears only when that fails too.
        if (SetPixelFormat(dc, hw, &p)) return true;
    }
    DescribePixelFormat(dc, sw, sizeof p, &p);
    if (SetPixelFormat(dc, sw, &p)) return true;
    MessageBoxW(nullptr, win::format(u"SetPixelFormat failed, Error:%d", int(GetLastError())).c_str(), nullptr, MB_OK);
    return false;
}

// Does nothing unless the chosen format asks for a palette, so it has to run after
// setupPixelFormat.
void GLViewportWin::setupPalette() {
    PIXELFORMATDESCRIPTOR p{};
    if (!DescribePixelFormat(dc, GetPixelFormat(dc), sizeof p, &p) || !(p.dwFlags & PFD_NEED_PALETTE)) return;
    const int n = 1 << p.cColorBits;
    std::vector<uint8_t> storage(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * size_t(n));
    auto* log = reinterpret_cast<LOGPALETTE*>(storage.data());
    log->palVersion = 0x300;
    log->palNumEntries = WORD(n);
    PALETTEENTRY* e = log->palPalEntry;
    for (int i = 0; i < n; ++i) {
        e[i].peRed = PaletteComponent(i, p.cRedBits, p.cRedShift);
        e[i].peGreen = PaletteComponent(i, p.cGreenBits, p.cGreenShift);
        e[i].peBlue = PaletteComponent(i, p.cBlueBits, p.cBlueShift);
        e[i].peFlags = 0;
    }
    // The fixed entries fit the 3-3-2 layout only. There the computed entry 3 is (0x6D, 0, 0) and
    // gets replaced by (128, 0, 0).
    if (p.cColorBits == 8 && p.cRedBits == 3 && p.cRedShift == 0 && p.cGreenBits == 3 && p.cGreenShift == 3 &&
        p.cBlueBits == 2 && p.cBlueShift == 6)
        for (const SystemColor& c : kSystemColors) e[c.entry] = {c.r, c.g, c.b, 0};
    if (palette) DeleteObject(reinterpret_cast<HGDIOBJ>(palette));
    palette = CreatePalette(log);
    previousPalette = SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
}

// Returns true only if it really switched: false also means that this context was current already,
// not just that something failed.
bool GLViewportWin::makeCurrent() {
    if (!dc || !context) return false;
    if (wglGetCurrentContext() == context && wglGetCurrentDC() == dc) return false;
    return wglMakeCurrent(dc, context);
}

void GLViewportWin::getRect(int32_t& a0, int32_t& a1, int32_t& b0, int32_t& b1) {
    if (useClientRect) {
        RECT r{};
        GetClientRect(window, &r);
        a0 = r.left, a1 = r.right, b0 = r.top, b1 = r.bottom;
    } else {
        a0 = x0, a1 = x1, b0 = y0, b1 = y1;
    }
}

void GLViewportWin::getSize(int32_t& width, int32_t& height) {
    int32_t a0, a1, b0, b1;
    getRect(a0, a1, b0, b1);
    width = a1 - a0, height = b1 - b0;
}

double GLViewportWin::getAspectRatio() {
    int32_t w, h;
    getSize(w, h);
    return h == 0 ? 1.0 : double(w) / double(h);
}

// The ratio is the longer side over the shorter: 800 by 600 and 600 by 800 both give 1.333, with
// wide true for the first only. Zero height gives 1, and zero width is divided by as 1.
double GLViewportWin::getAspectRatioOriented(bool& wide) {
    int32_t w, h;
    getSize(w, h);
    if (h == 0) {
        wide = false;
        return 1.0;
    }
    wide = w > h;
    return wide ? double(w) / h : double(h) / (w ? w : 1);
}

void GLViewportWin::applyViewport() {
    int32_t a0, a1, b0, b1;
    getRect(a0, a1, b0, b1);
    makeCurrent();
    glViewport(a0, b0, a1 - a0, b1 - b0);
    makeCurrent();
    changed = true;
}

int GLViewportWin::findBestPixelFormat(const PIXELFORMATDESCRIPTOR& request) {
    const int count = DescribePixelFormat(dc, 1, 0, nullptr);
    int best = 0, bestFirst = 0, bestSecond = 0;
    for (int i = 1; i <= count; ++i) {
        PIXELFORMATDESCRIPTOR p{};
        if (!DescribePixelFormat(dc, i, sizeof p, &p)) continue;
        int first, second;
        ScorePixelFormat(p, request, first, second);
        // The !best test takes the first readable format whatever its score, which may be
        // negative. Strict comparisons keep the lower number on a full tie; 0 comes back if no
        // format could be described.
        if (!best || first > bestFirst || (first == bestFirst && second > bestSecond))
            best = i, bestFirst = first, bestSecond = second;
    }
    return best;
}

int GLViewportWin::showPixelFormat(int number) {
    PIXELFORMATDESCRIPTOR p{};
    if (!DescribePixelFormat(dc, number, sizeof p, &p)) return 0;
    static const struct {
        DWORD flag;
        const char* text;
    } kFlags[] = {
        {PFD_DRAW_TO_WINDOW, "PFD_DRAW_TO_WINDOW\n"}, {PFD_DRAW_TO_BITMAP, "PFD_DRAW_TO_BITMAP\n"},
        {PFD_SUPPORT_GDI, "PFD_SUPPORT_GDI\n"},       {PFD_SUPPORT_OPENGL, "PFD_SUPPORT_OPENGL\n"},
        {PFD_GENERIC_ACCELERATED, "PFD_GENERIC_ACCELERATED\n"}, {PFD_GENERIC_FORMAT, "PFD_GENERIC_FORMAT\n"},
        {PFD_NEED_PALETTE, "PFD_NEED_PALETTE\n"},     {PFD_NEED_SYSTEM_PALETTE, "PFD_NEED_SYSTEM_PALETTE\n"},
        {PFD_DOUBLEBUFFER, "PFD_DOUBLEBUFFER\n"},     {PFD_STEREO, "PFD_STEREO\n"},
        {PFD_SWAP_LAYER_BUFFERS, "PFD_SWAP_LAYER_BUFFERS\n"}, {PFD_SWAP_EXCHANGE, "PFD_SWAP_EXCHANGE\n"},
        {PFD_SWAP_COPY, "PFD_SWAP_COPY\n"},
    };
    // The labels must stay in the order of the structure's 17 byte members, because the loop below
    // pairs them by index.
    static const char* const kFields[] = {
        "ColorsBits: %d\n", "cRedBits: %d\n", "cRedShift: %d\n", "cGreenBits: %d\n", "cGreenShift: %d\n",
        "cBlueBits: %d\n", "cBlueShift: %d\n", "cAlphaBits: %d\n", "cAlphaShift: %d\n", "cAccumBits: %d\n",
        "cAccumRedBits: %d\n", "cAccumGreenBits: %d\n", "cAccumBlueBits: %d\n", "cAccumAlphaBits: %d\n",
        "cDepthBits: %d\n", "cStencilBits: %d\n", "cAuxBuffers: %d\n",
    };
    std::string text = std::to_string(number) + "\n";
    for (const auto& f : kFlags)
        if (p.dwFlags & f.flag) text += f.text;
    text += "\n";
    text += p.iPixelType == PFD_TYPE_RGBA ? "PFD_TYPE_RGBA\n" : "PFD_TYPE_COLORINDEX\n";
    text += "\n";
    const BYTE* bytes = &p.cColorBits;
    for (int i = 0; i < 17; ++i) text += win::formatNarrow(kFields[i], int(bytes[i]));
    return MessageBoxW(nullptr, win::utf8ToUtf16(text).c_str(), u"", MB_OK);
}
