// The layer lists of the description dialog tests' layer manager: the layers of each key word as the test
// sets them, a key word refused on request; the list requests, ParamsGroup and the colour queries logged.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "TZConcreteLayer.h"
#include "win/text.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::map<int32_t, std::vector<std::u16string>> g_layers;
std::set<int32_t> g_refused;
std::u16string g_log;
}  // namespace

// The layers of a key word, separated by '|' (empty: none).
EXPORT void DescLayers_Set(int32_t keyWord, const char16_t* joined)
{
    std::vector<std::u16string>& list = g_layers[keyWord];
    list.clear();
    std::u16string rest = joined ? joined : u"";
    while (!rest.empty()) {
        const size_t bar = rest.find(u'|');
        list.push_back(rest.substr(0, bar));
        rest = bar == std::u16string::npos ? u"" : rest.substr(bar + 1);
    }
}
EXPORT void DescLayers_Refuse(int32_t keyWord) { g_refused.insert(keyWord); }
// Every list emptied, nothing refused, the log emptied.
EXPORT void DescLayers_Reset()
{
    g_layers.clear();
    g_refused.clear();
    g_log.clear();
}
EXPORT const char16_t* DescLayers_Log() { return g_log.c_str(); }

EXPORT uint8_t GetKeyWordLayers(TzLayerExport::LayerNameCallback callback, uint16_t keyWord)
{
    g_log += u"list " + win::intToText(keyWord) + u";";
    if (g_refused.count(keyWord)) return 0;
    for (const std::u16string& layer : g_layers[keyWord]) callback(layer.c_str());
    return 1;
}
EXPORT int32_t ParamsGroup(uint16_t keyWord, int32_t value)
{
    g_log += u"params " + win::intToText(keyWord) + u" " + win::intToText(value) + u";";
    return 1;
}
EXPORT uint8_t GetParamsGroup(uint16_t group, char16_t* groupName, int32_t* colour, char16_t* linetype)
{
    g_log += u"colour " + win::intToText(group) + u";";
    if (colour) *colour = group;
    if (groupName) groupName[0] = 0;
    if (linetype) linetype[0] = 0;
    return 1;
}
