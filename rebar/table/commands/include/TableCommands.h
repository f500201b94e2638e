// The table commands and what they ask of the drawing: whether it has bars at all, which free-length
// marks the chosen elements hold, and which elements and layers the user takes.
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

// The element and layer filter: the named elements of model space and the user layers of the element key
// word, chosen in the settings library's dialog (mode 0 a new table, 2 an existing one, whose elements and
// layers come in; 4 an export). On 1 the chosen elements and layers are in the lists and the elements
// keep the counts and flags the user changed; 2 without model space, layer manager or dialog, the lists
// then as they came. All elements of model space are listed in every case.
PVREOBARTABLE_API int32_t ChooseElementsAndLayers(OdArray<OdDbObjectId>& elementIds, OdArray<OdDbObjectId>& layerIds,
                                                  int32_t* includeOverwritten, OdArray<OdDbObjectId>& allElements,
                                                  int32_t mode);

// The commands the loader calls by name: a new column, row or free-length table, and the edit of a picked
// one.
extern "C" PVREOBARTABLE_API void BarTable_cmd();
extern "C" PVREOBARTABLE_API void BarRowTable_cmd();
extern "C" PVREOBARTABLE_API void BarFreeLengthTable_cmd();
extern "C" PVREOBARTABLE_API void BarTableEdit_cmd();
