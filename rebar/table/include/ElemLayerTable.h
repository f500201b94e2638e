// The element and layer filter of the settings library PvReoBarTable.dll, as the table plug-in and the
// scheme dialogs call it: found by name in the library, which is loaded for the one call.
#pragma once

#include <cstdint>

#include "OdArray.h"
#include "OdString.h"

// (select by elements, element names, piece counts, element flags, select by layers, layer key words,
// key-word flags, include overwritten marks, caller: 0 new table, 1 new scheme, 2 edited table, 3 edited
// scheme, 4 export). The switches are bytes; the arrays are updated in place. 1 when the user confirmed.
using ElemLayerTableFunction = int32_t (*)(uint8_t* selectElements, OdArray<OdString>* names, OdArray<double>* counts,
                                           OdArray<int32_t>* flags, uint8_t* selectLayers, OdArray<OdString>* keyWords,
                                           OdArray<int32_t>* keyWordFlags, uint8_t* includeOverwritten, int32_t mode);

constexpr char kElemLayerTableExport[] = "ElemLayerTable";
constexpr char16_t kTableSettingsLibrary[] = u"PvReoBarTable.dll";
