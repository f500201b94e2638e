// Thumbnails of drawing files for the shell: the host core's picture of a drawing's model space.
#pragma once

#include "OvHost.h"
#include "ui/menu.h"
#include "ui/user.h"

// Opens the drawing at `path` (Windows form or the platform's) for reading with the references it saved
// loaded (one unloaded or not found draws nothing), paints its model space as PNGOUT paints a space, and
// answers a 24-bit device-independent bitmap of `size` holding the picture (DeleteObject frees it). Null
// when the file cannot be read or the size is not a picture's.
ORVA_HOST_API HBITMAP CreateThumbnail(SIZE size, const char16_t* path);
