// A format plug-in of the tests with only a size and cut-outs: whole-image requests reach it as the
// cut-out of the whole image. Its "GetFilter" fills the whole buffer without a terminator.
#include <string>

#include "raster/RasterPlugin.h"

#define PLUGIN_API extern "C" __attribute__((visibility("default")))

namespace {
std::u16string g_log;
}

PLUGIN_API const char16_t* MrnTestLog() { return g_log.c_str(); }

PLUGIN_API int32_t InitExtDll(int32_t, RasterConfigQuery) { return 1; }

PLUGIN_API void GetFilter(char16_t* buffer, intptr_t capacity)
{
    const std::u16string text = u"*.szo,Size only,";
    for (intptr_t i = 0; i < capacity; ++i)
        buffer[i] = i < static_cast<intptr_t>(text.size()) ? text[static_cast<size_t>(i)] : u'x';
}

PLUGIN_API void GetImageSize(const char16_t*, float* size)
{
    size[0] = 64;
    size[1] = 48;
}

PLUGIN_API Gdiplus::Bitmap* ExtractImageRect(const char16_t*, void*, intptr_t, const float* requested, const float* rect,
                                             float* resultSize, float*, uint8_t*, Gdiplus::BitmapData**, uint8_t*)
{
    const std::string text = "rect " + std::to_string(rect[0]) + " " + std::to_string(rect[1]) + " " +
                             std::to_string(rect[2]) + " " + std::to_string(rect[3]);
    g_log.assign(text.begin(), text.end());
    resultSize[0] = requested[0];
    resultSize[1] = requested[1];
    return nullptr;
}
