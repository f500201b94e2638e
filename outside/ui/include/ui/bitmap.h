// What GetObjectW tells of a bitmap loaded from a resource library: its size (32 bits a pixel, no bits
// pointer). Kept apart from gdi.h so that the few callers that ask for it include it themselves.
#pragma once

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
