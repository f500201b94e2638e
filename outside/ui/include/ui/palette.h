// Logical palettes and window pictures.
//
// Palettes are kept per device context: SelectPalette puts one into a context, RealizePalette maps it
// (every entry counts as mapped), and both are logged so that tests can see what a window asked for.
// A window picture is a block of pixels that stands for the window's recorded drawing: the OpenGL
// stand-in sets it at SwapBuffers, and ui::renderWindowPng draws it in place of the window's drawing.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "ui/gdi.h"

struct HPALETTE__;
using HPALETTE = HPALETTE__*;
// A colour that stands for the entry of the palette selected where it is painted.
#define PALETTEINDEX(i) (0x01000000u | static_cast<COLORREF>(static_cast<WORD>(i)))

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};
struct LOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];
};
static_assert(sizeof(PALETTEENTRY) == 4 && sizeof(LOGPALETTE) == 8);

extern "C" {
// Null for a null description or one without entries. DeleteObject frees a palette.
ORVA_UI_API HPALETTE CreatePalette(const LOGPALETTE* palette);
// The palette the context held before (null for none); null for an unknown context or palette.
ORVA_UI_API HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
// The number of entries mapped; GDI_ERROR when the context holds no palette.
ORVA_UI_API UINT RealizePalette(HDC dc);
// The window the context draws into; null for a memory context or an unknown one.
ORVA_UI_API HWND WindowFromDC(HDC dc);
}

namespace ui {
struct PaletteEvent {
    enum Kind { Select, Realize } kind = Select;
    HDC dc = nullptr;
    HWND window = nullptr;
    HPALETTE palette = nullptr;
    bool background = false;  // Select: forced into the background
};
ORVA_UI_API std::vector<PaletteEvent> paletteLog();
ORVA_UI_API void clearPaletteLog();
// The palette selected into a context, and the entries of a palette (empty for an unknown one).
ORVA_UI_API HPALETTE selectedPalette(HDC dc);
ORVA_UI_API bool isRealized(HDC dc);
ORVA_UI_API std::vector<PALETTEENTRY> paletteEntries(HPALETTE palette);

struct WindowPicture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, rows from the top
};
// Replaces the window's picture; an empty picture (no pixels) removes it.
ORVA_UI_API void setWindowPicture(HWND window, WindowPicture picture);
ORVA_UI_API std::optional<WindowPicture> windowPicture(HWND window);
}  // namespace ui
