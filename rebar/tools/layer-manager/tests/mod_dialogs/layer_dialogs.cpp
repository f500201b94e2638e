// The layer manager's dialog library PvReoLayerManager.dll for the tests, until the real one is built: it
// reaches the manager only through its virtual operations, as the real library does. The layer-set
// dialog gives a key word a new group and answers what the test set; the group and layer-name dialogs
// answer 1 with the layer name they were asked for.
#include <cstdint>
#include <string>

#include "YlRcLayerManager.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
int32_t g_answer = 1;
uint16_t g_position = 2;
std::u16string g_group = u"STEEL_";
std::u16string g_log;
}  // namespace

EXPORT void LayerDialogs_Set(int32_t answer, uint16_t position, const char16_t* group)
{
    g_answer = answer;
    g_position = position;
    g_group = group ? group : u"";
    g_log.clear();
}
EXPORT const char16_t* LayerDialogs_Log() { return g_log.c_str(); }

EXPORT int32_t SetParamsKeyWordsDll(YlRcLayerManager* manager, int32_t mode)
{
    g_log += u"keywords " + std::u16string(1, char16_t(u'0' + mode)) + u";";
    manager->saveParamsKeyWord(g_position, g_group.c_str());
    manager->setFileBIN(u"CHANGED.BIN");
    return g_answer;
}

EXPORT int32_t SetParamsGroupDll(YlRcLayerManager* manager, uint16_t position, int32_t b, int32_t c)
{
    g_log += u"group;";
    return g_answer;
}

EXPORT int32_t GetExtentGroup(YlRcLayerManager* manager, uint16_t position, bool userOnly, char16_t* text,
                              int32_t length, int32_t c, int32_t d)
{
    g_log += u"extent;";
    const std::u16string name = (userOnly ? std::u16string() : std::u16string(manager->findGroupKeyWord(position))) + u"PICKED";
    int32_t n = 0;
    for (; n + 1 < length && n < static_cast<int32_t>(name.size()); ++n) text[n] = name[n];
    if (length > 0) text[n] = 0;
    return g_answer;
}
