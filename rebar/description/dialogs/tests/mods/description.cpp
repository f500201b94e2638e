// The description plug-in of the description dialog tests: ModelessParams gives "U:" and "L:" with the
// two halves of the mask around its '\' and logs the object's kind; SendString logs its text.
#include <cstdint>
#include <string>
#include <type_traits>

#include "DescriptionExports.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::u16string g_log;

void put(const std::u16string& text, char16_t* buffer)
{
    if (!buffer) return;
    const std::u16string cut = text.substr(0, kDescPreviewLine - 1);
    cut.copy(buffer, cut.size());
    buffer[cut.size()] = 0;
}
}  // namespace

EXPORT const char16_t* DescPlugin_Log() { return g_log.c_str(); }
EXPORT void DescPlugin_Reset() { g_log.clear(); }

EXPORT uint8_t ModelessParams(const char16_t* mask, char16_t* upper, char16_t* lower, int32_t kind, OdDbObjectId)
{
    const std::u16string text = mask ? mask : u"";
    const size_t slash = text.find(u'\\');
    put(u"U:" + text.substr(0, slash), upper);
    put(u"L:" + (slash == std::u16string::npos ? std::u16string() : text.substr(slash + 1)), lower);
    g_log += u"params " + std::u16string(1, static_cast<char16_t>(u'0' + kind)) + u";";
    return 1;
}
static_assert(std::is_same_v<decltype(&ModelessParams), ModelessParamsFunction>);

EXPORT int64_t SendString(const char16_t* text)
{
    g_log += u"send " + std::u16string(text ? text : u"") + u";";
    return 0;
}
