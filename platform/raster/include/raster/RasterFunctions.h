// The exports of MirenRaster.dll, bound by name by the raster commands, the explorer and the kit's raster
// services. Texts are zero-terminated UTF-16; an image handle is the address of an open image's entry.
#pragma once

#include <cstddef>
#include <cstdint>

#include "raster/RasterRecords.h"

#define MIRENRASTER_API __attribute__((visibility("default")))

using RasterImageHandle = void*;

extern "C" {
MIRENRASTER_API int32_t RasterNew(int32_t unused, void* request);
MIRENRASTER_API RasterImageHandle RasterAlloc(const char16_t* fileName, int32_t unused);
MIRENRASTER_API int32_t RasterFree(RasterImageHandle image);
MIRENRASTER_API int32_t RasterFreeAllImages();
MIRENRASTER_API int32_t RasterDraw(void* request);
MIRENRASTER_API int32_t RasterDrawGi(void* request, void* giParams);
MIRENRASTER_API int32_t RasterDrawtoFrame(void* request);
MIRENRASTER_API int32_t RasterEntgetModified(void* request);
MIRENRASTER_API int32_t RasterGetImageInfo(const char16_t* fileName, RasterImageInfo* info);
MIRENRASTER_API uint8_t RasterGetOriginalImage(RasterImageHandle image, RasterOriginalImageCallback callback,
                                               void* user);
MIRENRASTER_API void RasterGetPositioning(const char16_t* fileName, double* a, double* b, double* c, double* d,
                                          double* e, double* f);
MIRENRASTER_API int32_t RasterIsPositioningAvailable(const char16_t* fileName);
MIRENRASTER_API int32_t RasterGetSupportedFormats(char16_t* buffer, intptr_t capacity, int32_t extensionsOnly);
MIRENRASTER_API void RasterDumpDebugInfo();
}
