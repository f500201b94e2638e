// The process clipboard and the global memory blocks that carry its data. One clipboard per process;
// text is put as CF_UNICODETEXT in a block of GlobalAlloc that the clipboard then owns.
#pragma once

#include <cstddef>

#include "ui/api.h"
#include "win/types.h"

using HGLOBAL = void*;

#define GMEM_FIXED 0x0000u
#define GMEM_MOVEABLE 0x0002u
#define GMEM_ZEROINIT 0x0040u
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define CF_TEXT 1u
#define CF_UNICODETEXT 13u

extern "C" {
ORVA_UI_API HGLOBAL GlobalAlloc(UINT flags, size_t bytes);
ORVA_UI_API LPVOID GlobalLock(HGLOBAL block);
ORVA_UI_API BOOL GlobalUnlock(HGLOBAL block);
ORVA_UI_API size_t GlobalSize(HGLOBAL block);
// Null when freed; the block itself when it is unknown.
ORVA_UI_API HGLOBAL GlobalFree(HGLOBAL block);

// Opening fails while another window holds the clipboard open.
ORVA_UI_API BOOL OpenClipboard(HWND owner);
ORVA_UI_API BOOL CloseClipboard();
ORVA_UI_API BOOL EmptyClipboard();
// The clipboard takes the block (and frees the one it held for that format); null when not open.
ORVA_UI_API HANDLE SetClipboardData(UINT format, HANDLE data);
// The block of that format, still the clipboard's; null when not open or absent.
ORVA_UI_API HANDLE GetClipboardData(UINT format);
ORVA_UI_API BOOL IsClipboardFormatAvailable(UINT format);
}
