// What tests need of the OpenGL stand-in: the call record, the pixel formats of a window, and pictures.
#pragma once

#include <string>
#include <vector>

#include "gl/wgl.h"

namespace gl {

// One GL or GLU call made while recording: its name and its arguments as numbers (enumerations as their
// values, arrays the call reads given element by element, pointers to output or to client arrays left
// out). GL calls that GLU makes inside a call are not recorded; the calls that GLU's callbacks make are.
struct ORVA_GL_API Call {
    std::string name;
    std::vector<double> args;
    std::string text() const;  // "glColor4fv(0.8, 0.8, 0.8, 1)"
};

ORVA_GL_API void startRecording();  // empties the record
ORVA_GL_API void stopRecording();
ORVA_GL_API std::vector<Call> calls();
ORVA_GL_API size_t countCalls(const std::string& name);

// The three formats every window starts with.
ORVA_GL_API std::vector<PIXELFORMATDESCRIPTOR> defaultPixelFormats();
// Replaces the window's table of formats (and forgets a format set before).
ORVA_GL_API void setPixelFormats(HWND window, std::vector<PIXELFORMATDESCRIPTOR> formats);
// From now on SetPixelFormat fails with this error on every window (0: it works again).
ORVA_GL_API void failSetPixelFormat(DWORD error);

// The window's RGBA buffer as it is now, rows from the top, 0x00RRGGBB; empty when it has none.
ORVA_GL_API std::vector<uint32_t> windowPixels(HWND window, int* width = nullptr, int* height = nullptr);
// Writes the window's buffer as a PNG file; false with the reason when it has none or the file fails.
ORVA_GL_API bool writeWindowPng(HWND window, const std::string& path, std::string* error = nullptr);
// True when both PNG files have the same size and no colour channel of any pixel differs by more than
// `tolerance`, or at most the share `differing` (0 to 1) of the pixels does; otherwise false with the reason
// (the first pixel that differs, and how many do).
ORVA_GL_API bool comparePng(const std::string& a, const std::string& b, int tolerance = 2,
                            std::string* error = nullptr, double differing = 0.0);

}  // namespace gl
