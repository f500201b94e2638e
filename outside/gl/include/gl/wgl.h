// OpenGL on the UI framework's windows: pixel formats and rendering contexts over Mesa's off-screen
// renderer.
//
// The system's code includes Mesa's <GL/gl.h> and <GL/glu.h> and links libOrvaGl.so, which exports the
// GL and GLU entry points and forwards them to Mesa (never libGL). A rendering context draws into an
// RGBA buffer of its window's client size; SwapBuffers keeps that buffer as the window's picture
// (ui::windowPicture), which ui::renderWindowPng shows in place of the window's recorded drawing.
//
// Each window offers a table of pixel formats (gl::setPixelFormats replaces it): 1 a "hardware" RGBA
// format, 2 a generic RGBA format, 3 a generic 8-bit 3-3-2 format that needs a palette. A window's pixel
// format is set once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ui/gdi.h"

#define ORVA_GL_API __attribute__((visibility("default")))

struct HGLRC__;
using HGLRC = HGLRC__*;

struct PIXELFORMATDESCRIPTOR {
    WORD nSize;
    WORD nVersion;
    DWORD dwFlags;
    BYTE iPixelType;
    BYTE cColorBits;
    BYTE cRedBits;
    BYTE cRedShift;
    BYTE cGreenBits;
    BYTE cGreenShift;
    BYTE cBlueBits;
    BYTE cBlueShift;
    BYTE cAlphaBits;
    BYTE cAlphaShift;
    BYTE cAccumBits;
    BYTE cAccumRedBits;
    BYTE cAccumGreenBits;
    BYTE cAccumBlueBits;
    BYTE cAccumAlphaBits;
    BYTE cDepthBits;
    BYTE cStencilBits;
    BYTE cAuxBuffers;
    BYTE iLayerType;
    BYTE bReserved;
    DWORD dwLayerMask;
    DWORD dwVisibleMask;
    DWORD dwDamageMask;
};
using LPPIXELFORMATDESCRIPTOR = PIXELFORMATDESCRIPTOR*;
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40);
static_assert(offsetof(PIXELFORMATDESCRIPTOR, iPixelType) == 8 && offsetof(PIXELFORMATDESCRIPTOR, cDepthBits) == 23);
static_assert(offsetof(PIXELFORMATDESCRIPTOR, dwLayerMask) == 28);

#define PFD_DOUBLEBUFFER 0x00000001u
#define PFD_STEREO 0x00000002u
#define PFD_DRAW_TO_WINDOW 0x00000004u
#define PFD_DRAW_TO_BITMAP 0x00000008u
#define PFD_SUPPORT_GDI 0x00000010u
#define PFD_SUPPORT_OPENGL 0x00000020u
#define PFD_GENERIC_FORMAT 0x00000040u
#define PFD_NEED_PALETTE 0x00000080u
#define PFD_NEED_SYSTEM_PALETTE 0x00000100u
#define PFD_SWAP_EXCHANGE 0x00000200u
#define PFD_SWAP_COPY 0x00000400u
#define PFD_SWAP_LAYER_BUFFERS 0x00000800u
#define PFD_GENERIC_ACCELERATED 0x00001000u
#define PFD_TYPE_RGBA 0
#define PFD_TYPE_COLORINDEX 1
#define PFD_MAIN_PLANE 0
#define ERROR_INVALID_PIXEL_FORMAT 2000

extern "C" {
// The number of formats of the context's window; with a descriptor, also the description of format
// `index` (1-based). 0 with ERROR_INVALID_PIXEL_FORMAT for an index outside the table.
ORVA_GL_API int DescribePixelFormat(HDC dc, int index, UINT size, LPPIXELFORMATDESCRIPTOR descriptor);
// The format that fits the request best: same pixel type, the requested window, OpenGL and double-buffer
// flags, generic or not as requested, then the most colour and depth bits up to those asked for; 0 when
// none has the pixel type and flags.
ORVA_GL_API int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor);
// Once per window: setting the format it already has succeeds, another one fails.
ORVA_GL_API BOOL SetPixelFormat(HDC dc, int index, const PIXELFORMATDESCRIPTOR* descriptor);
ORVA_GL_API int GetPixelFormat(HDC dc);
ORVA_GL_API HGLRC wglCreateContext(HDC dc);
ORVA_GL_API BOOL wglMakeCurrent(HDC dc, HGLRC context);
ORVA_GL_API BOOL wglDeleteContext(HGLRC context);
ORVA_GL_API HGLRC wglGetCurrentContext();
ORVA_GL_API HDC wglGetCurrentDC();
ORVA_GL_API BOOL SwapBuffers(HDC dc);
}
