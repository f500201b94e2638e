// The raster back end: paints recorded drawing into a PNG file, so that a person can look at what a
// window or an owner-drawn control drew. Fonts are whatever the system's font configuration gives for the
// recorded face; the positions and sizes come from the recording, not from the glyphs.
#pragma once

#include <string>
#include <vector>

#include "ui/gdi.h"

typedef struct _cairo cairo_t;

namespace ui {

// Paints the operations onto a cairo context in its current user space (one unit a device pixel), as
// renderPng paints them; the print spooler paints its pages with it.
ORVA_UI_API void paintOps(cairo_t* cr, const std::vector<DrawOp>& ops);

// Paints the operations onto a width x height picture filled with the background colour and writes it to
// the PNG file at path (a Linux path in UTF-8). False with the reason in *error for a size that is not
// positive or too large, or a file that cannot be written.
ORVA_UI_API bool renderPng(const std::vector<DrawOp>& ops, int width, int height, const std::string& path,
                           COLORREF background = 0xFFFFFF, std::string* error = nullptr);

// Has the window and its visible children paint themselves (ui::paint) and writes the picture of its
// client area, each child's drawing placed at the child's position, to the PNG file at path.
// A window that has a picture (ui::setWindowPicture, set by the OpenGL stand-in at SwapBuffers) is drawn
// as that picture instead of its recorded drawing.
ORVA_UI_API bool renderWindowPng(HWND window, const std::string& path, std::string* error = nullptr);

// What a character of the Symbol face stands for, as the raster back end draws it (198: the diameter
// sign); characters the face does not change come back as they are.
ORVA_UI_API char16_t symbolFaceCharacter(char16_t c);

}  // namespace ui
