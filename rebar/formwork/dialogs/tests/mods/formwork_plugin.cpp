// PvReoFormwork.orx for the dialog library's tests: the 18 names the library binds (built once more
// without TheEnd, for the library that must refuse to load), with the answers a test sets and a log of
// what the dialogs asked.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "FormworkElementData.h"
#include "win/types.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
int32_t g_theEnd = 1;
std::vector<std::u16string> g_layers;
std::vector<std::u16string> g_names;
uint8_t g_entitiesAnswer = 0, g_entitiesSolid = 0;
int32_t g_entitiesState = 0;
std::vector<std::u16string> g_cutNames, g_userCuts;
bool g_cutNamesFail = false, g_userCutsFail = false;
uint8_t g_genAnswer = 0, g_pointsAnswer = 0;
std::u16string g_log;
using NameCallback = void (*)(const char16_t*);
}  // namespace

EXPORT void FormworkPlugin_SetTheEnd(int32_t answer) { g_theEnd = answer; }
// Layers as "name;name;...".
EXPORT void FormworkPlugin_SetLayers(const char16_t* names)
{
    g_layers.clear();
    std::u16string current;
    for (const char16_t* c = names; c && *c; ++c) {
        if (*c == u';') {
            g_layers.push_back(current);
            current.clear();
        } else {
            current.push_back(*c);
        }
    }
    if (!current.empty()) g_layers.push_back(current);
}
// The formworks that exist, as "name;name;...".
EXPORT void FormworkPlugin_SetNames(const char16_t* names)
{
    const std::vector<std::u16string> layers = g_layers;
    FormworkPlugin_SetLayers(names);
    g_names = g_layers;
    g_layers = layers;
}
// What the entity selection answers and reports (a solid), and the state the add and remove calls leave.
EXPORT void FormworkPlugin_SetEntities(uint8_t answer, uint8_t solid, int32_t state)
{
    g_entitiesAnswer = answer;
    g_entitiesSolid = solid;
    g_entitiesState = state;
}
// The element's cut names (UniqueName answers 0 for them, -1 for all when `fail`) and its user cuts.
EXPORT void FormworkPlugin_SetCuts(const char16_t* names, uint8_t fail, const char16_t* userCuts, uint8_t userFail)
{
    const std::vector<std::u16string> layers = g_layers;
    FormworkPlugin_SetLayers(names);
    g_cutNames = g_layers;
    FormworkPlugin_SetLayers(userCuts);
    g_userCuts = g_layers;
    g_layers = layers;
    g_cutNamesFail = fail != 0;
    g_userCutsFail = userFail != 0;
}
// What the generator's entity selection and point pick answer.
EXPORT void FormworkPlugin_SetPicks(uint8_t entities, uint8_t points)
{
    g_genAnswer = entities;
    g_pointsAnswer = points;
}
EXPORT const char16_t* FormworkPlugin_Log() { return g_log.c_str(); }
EXPORT void FormworkPlugin_ClearLog() { g_log.clear(); }

EXPORT uint8_t FormworkNameExists(const char16_t* name)
{
    for (const std::u16string& taken : g_names)
        if (name && taken == name) return 1;
    return 0;
}
EXPORT uint8_t GetEntities(FormworkElementData* record)
{
    g_log += u"GetEntities|";
    record->fromSolids = g_entitiesSolid;
    record->depth = 99.0;
    return g_entitiesAnswer;
}
EXPORT uint8_t GetAcadLayers(NameCallback callback)
{
    for (const std::u16string& layer : g_layers) callback(layer.c_str());
    return 1;
}
EXPORT uint8_t GenGetEnts(FormworkElementData* record)
{
    g_log += u"GenGetEnts " + std::u16string(record->cutName) + u"|";
    return g_genAnswer;
}
EXPORT uint8_t GetPoints(FormworkElementData* record)
{
    g_log += u"GetPoints|";
    record->tempCutColour = 99;
    return g_pointsAnswer;
}
EXPORT uint8_t GetUserCuts(NameCallback callback)
{
    if (g_userCutsFail) return 0;
    for (const std::u16string& cut : g_userCuts) callback(cut.c_str());
    return 1;
}
EXPORT int32_t GetElementRC(uint32_t*) { return 0; }
#ifndef FORMWORK_PLUGIN_WITHOUT_THE_END
EXPORT int32_t TheEnd(int32_t keep)
{
    g_log += u"TheEnd " + std::u16string(keep ? u"1" : u"0") + u"|";
    return g_theEnd;
}
#endif
EXPORT int32_t UniqueName(const char16_t* name)
{
    if (g_cutNamesFail) return -1;
    for (const std::u16string& taken : g_cutNames)
        if (name && taken == name) return 0;
    return 1;
}
EXPORT void ShowSelection() { g_log += u"ShowSelection|"; }
EXPORT void AppendEntities(int32_t* state)
{
    g_log += u"AppendEntities|";
    *state = g_entitiesState;
}
EXPORT void RemoveEntities(int32_t* state)
{
    g_log += u"RemoveEntities|";
    *state = g_entitiesState;
}
EXPORT void SendCommandFw(const char16_t* text) { g_log += u"SendCommandFw " + std::u16string(text ? text : u"") + u"|"; }
EXPORT void LoadElement(int32_t, uint8_t) {}
EXPORT void GetElementParam(int32_t, uint8_t*, uint8_t*, double*, void*) {}
EXPORT void SetElementParam(int32_t, const uint8_t*, const uint8_t*, const double*, const void*) {}
// What the edge exchange answers, and the edges ReadEdgeData delivers through its callback (none unless
// a test sets them): per edge hasBars, start x y z, end x y z and bulge. SetEdgeData asks the answer
// callback for every edge and one past the end, and keeps the answers as text.
namespace {
int32_t g_readEdgeAnswer = 0, g_setEdgeAnswer = 0;
std::vector<std::vector<double>> g_edges;
std::string g_edgeAnswers;
using ReadCallback = void (*)(int32_t, const double*, const double*, double);
using AnswerCallback = void (*)(int32_t, int32_t*, int32_t*, double*, double*, double*, double*, double*, double*,
                                double*, double*);
}
EXPORT void FormworkPlugin_SetEdgeAnswers(int32_t read, int32_t set)
{
    g_readEdgeAnswer = read;
    g_setEdgeAnswer = set;
}
EXPORT void FormworkPlugin_SetEdges(const double* values, int32_t count)
{
    g_edges.clear();
    for (int32_t i = 0; i < count; ++i) g_edges.emplace_back(values + 8 * i, values + 8 * i + 8);
}
EXPORT const char* FormworkPlugin_EdgeAnswers() { return g_edgeAnswers.c_str(); }
EXPORT int32_t ReadEdgeData(int32_t index, void* callback)
{
    g_log += u"ReadEdgeData " + std::u16string(1, static_cast<char16_t>(u'0' + index % 10)) + u"|";
    if (callback && index >= 0 && index < static_cast<int32_t>(g_edges.size())) {
        const std::vector<double>& e = g_edges[static_cast<size_t>(index)];
        reinterpret_cast<ReadCallback>(callback)(static_cast<int32_t>(e[0]), &e[1], &e[4], e[7]);
    }
    return g_readEdgeAnswer;
}
EXPORT int32_t SetEdgeData(int32_t count, void* callback)
{
    g_log += u"SetEdgeData " + std::u16string(1, static_cast<char16_t>(u'0' + count % 10)) + u"|";
    g_edgeAnswers.clear();
    for (int32_t i = 0; callback && i <= count; ++i) {
        int32_t direction = 7, edgeClass = 7;
        double v[8] = {7, 7, 7, 7, 7, 7, 7, 7};
        reinterpret_cast<AnswerCallback>(callback)(i, &direction, &edgeClass, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5],
                                                   &v[6], &v[7]);
        char line[200];
        std::snprintf(line, sizeof line, "%d:%d %d %g %g %g %g %g %g %g %g;", i, direction, edgeClass, v[0], v[1], v[2],
                      v[3], v[4], v[5], v[6], v[7]);
        g_edgeAnswers += line;
    }
    return g_setEdgeAnswer;
}
