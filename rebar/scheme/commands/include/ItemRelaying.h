// Moving the placed bars of one mark onto another: the pieces the relaying dialog calls back into.
#pragma once

#include "DbObjectId.h"
#include "PvReoBarSummaryApi.h"

// The characters the relaying dialog's mark buffer holds, its terminator included.
constexpr int kRelayMarkBuffer = 195;

// The definition a picked bar, bar cut or scheme stands for; null for anything else.
PVREOBARSUMMARY_API OdDbObjectId ResolveBarDefinition(const OdDbObjectId& object);
// True when the definition does not open or is a yard or base definition: its bars cannot be relaid.
PVREOBARSUMMARY_API bool IsYardOrBaseDefinition(const OdDbObjectId& definition);
// The dialog's pick of the target mark: the mark of the picked bar, cut or scheme, at most
// kRelayMarkBuffer - 1 characters and the terminator; empty when nothing fit was picked (a yard or base
// mark is refused with text 5944).
PVREOBARSUMMARY_API void PickRelayMark(char16_t* mark);
