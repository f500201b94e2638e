// The description plug-in of the description dialog tests: ModelessParams gives "U:" and "L:" with the
// two halves of the mask around its '\' and logs the object's kind, ItemlessParams "set:" and the mask;
// SendString, ChangeMasks and ChangeDescLayer log what they are given; the cut store of the automatic
// description holds the cuts and marks per kind the test sets, AddEntities puts one cut of a new mark into
// kind 1, RemoveEntities empties it, ShowEntities only logs.
#include <cstdint>
#include <string>
#include <type_traits>

#include "DescriptionExports.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::u16string g_log;
// Cuts and marks per kind 1 to 6.
int32_t g_cuts[6] = {}, g_marks[6] = {};

void put(const std::u16string& text, char16_t* buffer)
{
    if (!buffer) return;
    const std::u16string cut = text.substr(0, kDescPreviewLine - 1);
    cut.copy(buffer, cut.size());
    buffer[cut.size()] = 0;
}
}  // namespace


EXPORT void DescPlugin_SetStore(int32_t kind, int32_t cuts, int32_t marks)
{
    g_cuts[kind - 1] = cuts;
    g_marks[kind - 1] = marks;
}

EXPORT int32_t GetNumbersForDialog(DescCountRequest* request)
{
    if (!request) return 0;
    request->cuts = request->marks = 0;
    for (int k = 0; k < 5; ++k)
        if (request->kinds[k]) request->cuts += g_cuts[k], request->marks += g_marks[k];
    request->cutsOfKind6 = request->kinds[5] ? g_cuts[5] : 0;
    request->marksOfKind6 = request->kinds[5] ? g_marks[5] : 0;
    g_log += u"count;";
    return request->marksOfKind6;
}
EXPORT int32_t AddEntities()
{
    ++g_cuts[0];
    ++g_marks[0];
    g_log += u"add;";
    return 0;
}
EXPORT void RemoveEntities(void*)
{
    for (int k = 0; k < 6; ++k) g_cuts[k] = g_marks[k] = 0;
    g_log += u"remove;";
}
EXPORT int32_t ShowEntities()
{
    g_log += u"show;";
    return 0;
}
static_assert(std::is_same_v<decltype(&GetNumbersForDialog), GetNumbersForDialogFunction>);
static_assert(std::is_same_v<decltype(&AddEntities), AddEntitiesFunction>);
static_assert(std::is_same_v<decltype(&RemoveEntities), RemoveEntitiesFunction>);
static_assert(std::is_same_v<decltype(&ShowEntities), ShowEntitiesFunction>);

EXPORT const char16_t* DescPlugin_Log() { return g_log.c_str(); }
EXPORT void DescPlugin_Reset()
{
    g_log.clear();
    for (int k = 0; k < 6; ++k) g_cuts[k] = g_marks[k] = 0;
}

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
