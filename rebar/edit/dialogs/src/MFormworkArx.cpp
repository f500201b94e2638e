#include "MFormworkArx.h"

#include <cstddef>

const char* const kFormworkArxNames[18] = {
    "FormworkNameExists", "GetEntities", "GetAcadLayers", "GenGetEnts", "GetPoints", "GetUserCuts",
    "GetElementRC", "TheEnd", "UniqueName", "ShowSelection", "AppendEntities", "RemoveEntities",
    "SendCommandFw", "LoadElement", "GetElementParam", "SetElementParam", "ReadEdgeData", "SetEdgeData",
};

MFormworkArx::MFormworkArx() : CModule(u"PvReoFormwork.orx", true) {}

bool MFormworkArx::bindAll()
{
    void** slots[] = {&FormworkNameExists, &GetEntities, &GetAcadLayers, &GenGetEnts, &GetPoints, &GetUserCuts,
                      &GetElementRC, &TheEnd, &UniqueName, &ShowSelection, &AppendEntities, &RemoveEntities,
                      &SendCommandFw, &LoadElement, &GetElementParam, &SetElementParam, &ReadEdgeData,
                      &SetEdgeData};
    static_assert(sizeof slots / sizeof slots[0] == sizeof kFormworkArxNames / sizeof kFormworkArxNames[0]);
    for (size_t i = 0; i < sizeof slots / sizeof slots[0]; ++i)
        if (!resolve(*slots[i], kFormworkArxNames[i])) return false;
    return true;
}

bool MFormworkArx::bindFunctions()
{
    void** slots[] = {&SendCommandFw, &LoadElement, &GetElementRC, &GetElementParam, &SetElementParam,
                      &FormworkNameExists, &GetEntities, &GetAcadLayers, &GenGetEnts, &GetPoints, &GetUserCuts,
                      &TheEnd, &ShowSelection, &AppendEntities, &RemoveEntities, &UniqueName, &ReadEdgeData,
                      &SetEdgeData};
    static const char* const names[] = {"SendCommandFw", "LoadElement", "GetElementRC", "GetElementParam",
                                        "SetElementParam", "FormworkNameExists", "GetEntities", "GetAcadLayers",
                                        "GenGetEnts", "GetPoints", "GetUserCuts", "TheEnd", "ShowSelection",
                                        "AppendEntities", "RemoveEntities", "UniqueName", "ReadEdgeData",
                                        "SetEdgeData"};
    static_assert(sizeof slots / sizeof slots[0] == sizeof names / sizeof names[0]);
    for (size_t i = 0; i < sizeof slots / sizeof slots[0]; ++i)
        if (!resolve(*slots[i], names[i])) return false;
    return true;
}
