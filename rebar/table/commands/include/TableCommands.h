// What the table commands ask of the drawing: whether it has bars at all, and which free-length marks
// the chosen elements hold.
#pragma once

#include <cstdint>

#include "DbObjectId.h"
#include "OdArray.h"
#include "PvReoBarTableApi.h"

// Whether the working drawing's named-object dictionary holds "YLRC_BAR_DICT".
PVREOBARTABLE_API bool HasBarDictionary();

// The free-length marks (not yard marks) that the bars of the elements refer to, each once, in the order
// first met (elements as given, bars in each element's order), with their mark numbers; true when there
// is at least one.
PVREOBARTABLE_API bool CollectFreeLengthItems(const OdArray<OdDbObjectId>& elements, OdArray<OdDbObjectId>& definitions,
                                              OdArray<int32_t>& marks);
