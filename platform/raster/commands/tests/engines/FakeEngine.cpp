// A raster engine of the tests: the nine functions the raster commands bind, answering what they were
// called with; built once more without RasterDumpDebugInfo. Image information comes from the file name:
// none for a name holding "missing", else 64 x 32 pixels at the resolution after "dpi" (0 without).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "raster/RasterRecords.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::u16string g_lastPath;
int64_t g_lastEntity[2] = {0, 0};
}  // namespace

EXPORT int32_t RasterNew(int32_t, void*) { return 5100; }
EXPORT int32_t RasterDrawtoFrame(void*) { return 1; }
EXPORT int32_t RasterEntgetModified(void* request)
{
    const auto* r = static_cast<const RasterFrameRequest*>(request);
    g_lastPath = r && r->path ? r->path : u"";
    g_lastEntity[0] = r ? r->entity[0] : 0;
    g_lastEntity[1] = r ? r->entity[1] : 0;
    return 1;
}
EXPORT int32_t RasterFreeAllImages() { return 7; }
EXPORT int32_t RasterGetImageInfo(const char16_t* name, RasterImageInfo* info)
{
    if (!name || !info) return 0;
    const std::u16string file = name;
    if (file.find(u"missing") != std::u16string::npos) return 0;
    if (file.find(u"notimage") != std::u16string::npos) {  // found, as the engine answers a file it cannot read
        info->bitsPerPixel = -1;
        info->width = info->height = 0;
        return 1;
    }
    info->width = 64;
    info->height = 32;
    const size_t dpi = file.find(u"dpi");
    info->horizontalDpi = 0;
    for (size_t i = dpi == std::u16string::npos ? file.size() : dpi + 3; i < file.size() && file[i] >= u'0' && file[i] <= u'9'; ++i)
        info->horizontalDpi = info->horizontalDpi * 10 + (file[i] - u'0');
    info->verticalDpi = info->horizontalDpi;
    return 1;
}
EXPORT int32_t RasterGetSupportedFormats(char16_t*, intptr_t, int32_t) { return 1; }
EXPORT int32_t RasterIsPositioningAvailable(const char16_t*) { return 0; }
EXPORT void RasterGetPositioning(const char16_t*, double*, double*, double*, double*, double*, double*) {}
#ifndef FAKE_ENGINE_WITHOUT_DUMP
EXPORT void RasterDumpDebugInfo() {}
#endif
// What the last RasterEntgetModified was given.
EXPORT const char16_t* FakeEngineLastPath() { return g_lastPath.c_str(); }
EXPORT const int64_t* FakeEngineLastEntity() { return g_lastEntity; }
