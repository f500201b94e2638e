// What GetObjectW tells of a bitmap loaded from a resource library: its size (32 bits a pixel, no bits
// pointer). Kept apart from gdi.h so that the few callers that ask for it include it themselves.
#pragma once

#include <cstddef>

#include "ui/gdi.h"

extern "C" {
typedef struct tagBITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
} BITMAP;
}

// Device-independent bitmaps: a section's pixels are memory of the caller's (24 bits a pixel, rows of a
// multiple of 4 bytes, bottom row first for a positive height); a blit from it reads them as they are then.
extern "C" {
typedef struct tagBITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
} BITMAPINFOHEADER;
typedef struct tagRGBQUAD {
    BYTE rgbBlue, rgbGreen, rgbRed, rgbReserved;
} RGBQUAD;
typedef struct tagBITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
} BITMAPINFO;
#define BI_RGB 0u
#define DIB_RGB_COLORS 0u
// 24 bits a pixel, uncompressed, one plane, at most 16384 pixels each way; null for anything else.
ORVA_UI_API HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                                     DWORD offset);
// The pixels of a bitmap (a DIB section, a resource's or a mapped one) as a device-independent bitmap.
// Without `bits` only the header is filled (24 bits a pixel for a DIB section, else 32). Otherwise `lines`
// scan lines from `start` are written in the header's 24 or 32 bits a pixel, the bottom line first for a
// positive height; the answer is the number of lines written (0 on failure).
ORVA_UI_API int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage);

// Stretch modes of a context (kept per context, BLACKONWHITE at first); every mode stretches as
// COLORONCOLOR does, taking the nearest source pixel. The previous mode, 0 for an unknown context.
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4
ORVA_UI_API int SetStretchBltMode(HDC dc, int mode);
ORVA_UI_API int GetStretchBltMode(HDC dc);
// Draws the source part of a device-independent bitmap (BI_RGB, 1, 4, 8, 24 or 32 bits a pixel; the
// colour table follows the header for 8 bits or fewer, biClrUsed entries or all) stretched into the
// destination rectangle. `bits` must hold every row the header states, each padded to 4 bytes. The number
// of source lines, 0 for anything it cannot draw.
ORVA_UI_API int StretchDIBits(HDC dc, int x, int y, int width, int height, int sourceX, int sourceY,
                              int sourceWidth, int sourceHeight, const void* bits, const BITMAPINFO* info,
                              UINT usage, DWORD rop);
}
static_assert(sizeof(BITMAPINFOHEADER) == 40, "BITMAPINFOHEADER layout");
static_assert(offsetof(BITMAPINFOHEADER, biCompression) == 16, "BITMAPINFOHEADER layout");
