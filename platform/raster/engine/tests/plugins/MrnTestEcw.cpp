// A format plug-in of the tests in the program's folder: *.ecw (which the one in "MrnExt" takes over),
// .ers, and *.ECW with its own description. It only tells sizes.
#include <string>

#include "raster/RasterPlugin.h"

#define PLUGIN_API extern "C" __attribute__((visibility("default")))

PLUGIN_API int32_t InitExtDll(int32_t, RasterConfigQuery) { return 1; }

PLUGIN_API void GetFilter(char16_t* buffer, intptr_t capacity)
{
    const std::u16string text = u"*.ecw;.ers,ECW and ERS images,*.ECW,Capital ECW,*.ntf";
    text.copy(buffer, static_cast<size_t>(capacity) - 1);
    buffer[text.size()] = u'\0';
}

PLUGIN_API void GetImageSize(const char16_t*, float* size)
{
    size[0] = 300;
    size[1] = 200;
}
