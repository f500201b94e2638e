// The exports of a format plug-in library ("Mrn*.dll"), looked up by name at every call. Paths are
// zero-terminated UTF-16; sizes are two floats (width, height) and rectangles four (x, y, width,
// height) in full-image pixels with pixel centres at whole numbers; booleans are one byte.
#pragma once

#include <cstdint>

namespace Gdiplus {
class Bitmap;
struct BitmapData;
}  // namespace Gdiplus

extern "C" {
// The host's configuration value `name` into the buffer: non-zero when it was read.
using RasterConfigQuery = int32_t (*)(const char16_t* name, char16_t* buffer, int32_t size);

// Its presence makes a library a plug-in; called once with the interface version 20071111.
using MrnInitExtDll = int32_t (*)(int32_t version, RasterConfigQuery query);
// Pattern lists and descriptions, comma-separated ("*.ecw;*.ers,ECW images,..."), into the buffer.
using MrnGetFilter = void (*)(char16_t* buffer, intptr_t capacity);
// A bitmap for the file or null; *handOver set when the caller is to delete it.
using MrnGetBmp = Gdiplus::Bitmap* (*)(const char16_t* path, uint8_t* handOver);

using MrnDoInitBitmap = void (*)(const char16_t* path);
using MrnGetImageSize = void (*)(const char16_t* path, float* size);
using MrnGetFullBitmap = Gdiplus::Bitmap* (*)(const char16_t* path, void* dc, intptr_t printing, const float* requested,
                                               float* resultSize, uint8_t* monochrome, Gdiplus::BitmapData** pixels,
                                               uint8_t* handOver);
using MrnExtractImageRect = Gdiplus::Bitmap* (*)(const char16_t* path, void* dc, intptr_t printing,
                                                  const float* requested, const float* rect, float* resultSize,
                                                  float* resultRect, uint8_t* monochrome, Gdiplus::BitmapData** pixels,
                                                  uint8_t* handOver);
using MrnReleaseResources = void (*)(const char16_t* path, intptr_t force);
using MrnCancelReleaseResources = void (*)(const char16_t* path);
using MrnIsGetPosAvailable = uint8_t (*)(const char16_t* path);
using MrnGetPos = void (*)(const char16_t* path, double* a, double* b, double* c, double* d, double* e, double* f);
using MrnFreeBitmap = void (*)(const char16_t* path);
}
