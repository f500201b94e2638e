// A raster engine of the tests: the nine functions the raster commands bind, answering what they were
// called with; built once more without RasterDumpDebugInfo.
#include <cstdint>

#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT int32_t RasterNew(int32_t, void*) { return 5100; }
EXPORT int32_t RasterDrawtoFrame(void*) { return 1; }
EXPORT int32_t RasterEntgetModified(void*) { return 1; }
EXPORT int32_t RasterFreeAllImages() { return 7; }
EXPORT int32_t RasterGetImageInfo(const char16_t*, void*) { return 0; }
EXPORT int32_t RasterGetSupportedFormats(char16_t*, intptr_t, int32_t) { return 1; }
EXPORT int32_t RasterIsPositioningAvailable(const char16_t*) { return 0; }
EXPORT void RasterGetPositioning(const char16_t*, double*, double*, double*, double*, double*, double*) {}
#ifndef FAKE_ENGINE_WITHOUT_DUMP
EXPORT void RasterDumpDebugInfo() {}
#endif
