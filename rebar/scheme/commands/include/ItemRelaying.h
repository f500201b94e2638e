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
// The bar reference a picked bar, bar cut or scheme cut stands for. With take set the definition receives
// the reference's definition; otherwise a reference of another definition than the given one is null.
PVREOBARSUMMARY_API OdDbObjectId ResolveBarReference(const OdDbObjectId& object, OdDbObjectId& definition, bool take);
// True when the definition does not open as a bar definition or is a free-length mark.
PVREOBARSUMMARY_API bool IsFreeLengthDefinition(const OdDbObjectId& definition);
// The dialog's list of target marks: every mark of the working drawing's bar dictionary, in its order, that
// is neither a yard, a base nor a free-length definition, with 1 for a spatial bar. False when the
// named-object dictionary does not open or the last entry does not open as a definition.
using RelayMarkSink = void (*)(const char16_t* mark, int32_t, int32_t, int32_t spatial);
PVREOBARSUMMARY_API bool EnumerateRelayMarks(RelayMarkSink add);
// 0 when the typed mark may take the bars; 1 when it names no definition (silently), a free-length mark
// (text 5940) or a yard or base definition (text 5944).
PVREOBARSUMMARY_API int32_t CheckRelayMark(const char16_t* mark);

// The relaying command (YlRcItemRelaying, text 10033): bars of one mark picked (the pick-first set, or a
// pick, then further bars of the same mark), the target mark and placement from the relaying dialog, and
// every picked bar re-pointed at the target mark where it sat, changed by that placement.
extern "C" PVREOBARSUMMARY_API void ItemRelaying_cmd();
