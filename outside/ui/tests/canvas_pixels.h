// The pixels of a memory context's bitmap, read back through a blit into a window's context: 0x00RRGGBB,
// rows from the top; empty when the blit carried none.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/gdi.h"

namespace uitest {

inline std::vector<uint32_t> canvasPixels(HWND window, HDC memory, int width, int height)
{
    HDC screen = GetDC(window);
    BitBlt(screen, 0, 0, width, height, memory, 0, 0, SRCCOPY);
    ReleaseDC(window, screen);
    auto ops = ui::drawing(window);
    std::vector<uint32_t> out;
    if (ops.empty() || !ops.back().image) return out;
    for (uint32_t p : ops.back().image->pixels) out.push_back(p & 0xFFFFFF);
    return out;
}

}  // namespace uitest
