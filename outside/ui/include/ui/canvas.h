// The pixels of a memory bitmap, for callers that paint into them with a library of their own and then
// draw over them through a context (the host's pictures with the raster engine's images).
#pragma once

#include <cstdint>

#include "ui/api.h"
#include "ui/gdi.h"

namespace ui {

// The pixels of a bitmap made by CreateCompatibleBitmap: width x height premultiplied 0xAARRGGBB, rows from
// the top with no gap between them; null for any other object. They live as long as the bitmap; GDI+
// graphics on a context with the bitmap selected draw into them.
ORVA_UI_API uint32_t* bitmapPixels(HBITMAP bitmap, int* width, int* height);

}  // namespace ui
