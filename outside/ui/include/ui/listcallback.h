// List items whose text or image the parent supplies on demand: the item holds LPSTR_TEXTCALLBACKW or
// I_IMAGECALLBACK, and each read asks the parent with LVN_GETDISPINFOW (NMLVDISPINFOW) into the reader's
// buffer.
#pragma once

#include "ui/controls.h"

#define LVN_GETDISPINFOW (LVN_FIRST - 77)
#define LVN_GETDISPINFO LVN_GETDISPINFOW
#define LVN_ITEMACTIVATE (LVN_FIRST - 14)
#define I_IMAGECALLBACK (-1)
#define LVS_SHAREIMAGELISTS 0x0040u
#define LVS_EX_DOUBLEBUFFER 0x00010000u

// A list in icon mode with a normal image list lays its items out in cells of this size, row by row from
// the top left (paint, hit test and item rectangles agree).
constexpr int kListIconCellWidth = 76;
constexpr int kListIconCellHeight = 64;
