// Binding of the formwork plug-in PvReoFormwork.orx for the dialog libraries that work on its elements
// (the formwork dialogs, the view settings and the edit dialogs): one slot per export, resolved by name.
#pragma once

#include "CModule.h"

class MFormworkArx : public CModule {
public:
    MFormworkArx();
    // Resolves all 18 names in slot order; false at the first missing one (text 5102 with its name).
    bool bindAll();
    // The same 18 names in the order the edit dialogs resolve them (a missing one is reported by the first
    // it meets).
    bool bindFunctions();

    void* FormworkNameExists = nullptr;
    void* GetEntities = nullptr;
    void* GetAcadLayers = nullptr;
    void* GenGetEnts = nullptr;
    void* GetPoints = nullptr;
    void* GetUserCuts = nullptr;
    void* GetElementRC = nullptr;
    void* TheEnd = nullptr;
    void* UniqueName = nullptr;
    void* ShowSelection = nullptr;
    void* AppendEntities = nullptr;
    void* RemoveEntities = nullptr;
    void* SendCommandFw = nullptr;
    void* LoadElement = nullptr;
    void* GetElementParam = nullptr;
    void* SetElementParam = nullptr;
    void* ReadEdgeData = nullptr;
    void* SetEdgeData = nullptr;
};

// The names in slot order, as bindAll resolves them.
extern const char* const kFormworkArxNames[18];
