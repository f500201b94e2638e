// PvReoLayerManager.orx for the insert-to-plane tests: the layer sets of every kind are the list the test
// sets ("Bars", "Mesh" at first); the calls are logged, the group dialog answers what the test sets (1).
#include <cstdint>
#include <string>
#include <vector>

#include "win/text.h"
#include "win/types.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::vector<std::u16string> g_layers = {u"Bars", u"Mesh"};
std::u16string g_log;
int32_t g_groupAnswer = 1;
}  // namespace

// The layer sets, separated by '|' (empty: none); the group dialog's answer; the log emptied.
EXPORT void Layers_Set(const char16_t* joined, int32_t groupAnswer)
{
    g_layers.clear();
    std::u16string rest = joined ? joined : u"";
    while (!rest.empty()) {
        const size_t bar = rest.find(u'|');
        g_layers.push_back(rest.substr(0, bar));
        rest = bar == std::u16string::npos ? u"" : rest.substr(bar + 1);
    }
    g_groupAnswer = groupAnswer;
    g_log.clear();
}
EXPORT const char16_t* Layers_Log() { return g_log.c_str(); }

EXPORT uint8_t GetKeyWordLayers(void (*callback)(const char16_t*), uint16_t keyWord)
{
    g_log += u"list " + win::intToText(keyWord) + u";";
    for (const std::u16string& layer : g_layers) callback(layer.c_str());
    return 1;
}
EXPORT uint8_t SetActualUser(uint16_t keyWord, uint16_t position)
{
    g_log += u"current " + win::intToText(keyWord) + u" " + win::intToText(position) + u";";
    return 1;
}
EXPORT int32_t DeleteUser(HWND, const char16_t* name, uint16_t position, uint16_t keyWord)
{
    g_log += u"delete " + std::u16string(name) + u" " + win::intToText(position) + u" " + win::intToText(keyWord) + u";";
    return 1;
}
EXPORT int32_t ParamsGroup(uint16_t keyWord, int32_t value1, int32_t value2)
{
    g_log += u"group " + win::intToText(keyWord) + u" " + win::intToText(value1) + u" " + win::intToText(value2) + u";";
    return g_groupAnswer;
}
