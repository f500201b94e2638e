// What the insert-to-plane page and the placement dialogs share: the level items of their lists, the copy
// of a level record the bar plug-in filled, and the clean-up of a binding held for one call.
#pragma once

#include "CSeznam.h"
#include "LevelParamRecord.h"

class CModule;

// One level of a list; constructed empty (no name, both flags clear, both values 0).
class CLevelParamData : public CSeznam {
public:
    LevelParamRecord record;
};

// The name (at most 255 characters, always terminated: the source comes from another module and need not
// be), the two flags and the two values; returns the destination.
LevelParamRecord* CopyLevelRecord(LevelParamRecord* destination, const LevelParamRecord* source);

// Releases what the binding holds, as its destruction does: the module is freed when the binding owns it.
// The binding stays safe to destroy.
void DestroyModuleBinding(CModule& binding);

// The level callback the placing dialogs hand to the plug-in's GetLevelParam: the insert-to-plane page and
// the running-metre dialog that are current each take the level.
void AddLevelToCurrentDialogs(LevelParamRecord* record);
