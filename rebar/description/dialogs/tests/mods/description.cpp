// The description plug-in of the description dialog tests: ModelessParams gives "U:" and "L:" with the
// two halves of the mask around its '\' and logs the object's kind, ItemlessParams "set:" and the mask;
// SendString, ChangeMasks and ChangeDescLayer log what they are given.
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

EXPORT uint8_t ItemlessParams(const char16_t* mask, char16_t* upper, char16_t* lower, int32_t, const OdDbObjectIdArray* objects)
{
    if (!objects) return 0;
    const std::u16string text = mask ? mask : u"";
    put(u"set:" + text, upper);
    put(u"", lower);
    g_log += u"itemless;";
    return 1;
}
EXPORT void ChangeMasks(const char16_t* mask, YlShBarDescription* description)
{
    g_log += u"masks " + std::u16string(mask ? mask : u"") + (description ? u" open;" : u" none;");
}
EXPORT void ChangeDescLayer(const char16_t* layer, YlShBarDescription* description)
{
    g_log += u"layer " + std::u16string(layer ? layer : u"") + (description ? u" open;" : u" none;");
}
static_assert(std::is_same_v<decltype(&ItemlessParams), ItemlessParamsFunction>);
static_assert(std::is_same_v<decltype(&ChangeMasks), ChangeMasksFunction>);
static_assert(std::is_same_v<decltype(&ChangeDescLayer), ChangeDescLayerFunction>);
