// PvReoBarTable.dll: the application object, whose module state the export makes current, and the export
// through which the table plug-in drives the settings window, and the element and layer filter.
#include "ElemLayerDlg.h"
#include "ElemLayerTable.h"
#include <type_traits>

#include "TableData.h"
#include "TablesDLL.h"

namespace {
CTablesDLLApp theApp;
}

ORVA_UI_DLL_ENTRY()

extern "C" __attribute__((visibility("default"))) int32_t ColumnBarTable(int32_t mode, int32_t tableKind,
                                                                          InsertTable* table, int32_t editFlag)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    try {
        return RunColumnBarTable(mode, tableKind, table, editFlag);
    } catch (...) {
        return 0;
    }
}

extern "C" __attribute__((visibility("default"))) int32_t ElemLayerTable(
    uint8_t* selectElements, OdArray<OdString>* names, OdArray<double>* counts, OdArray<int32_t>* flags,
    uint8_t* selectLayers, OdArray<OdString>* layers, OdArray<int32_t>* layerFlags, uint8_t* includeOverwritten,
    int32_t mode)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    try {
        return RunElemLayerTable(selectElements, names, counts, flags, selectLayers, layers, layerFlags,
                                 includeOverwritten, mode);
    } catch (...) {
        return IDCANCEL;
    }
}
static_assert(std::is_same_v<decltype(&ElemLayerTable), ElemLayerTableFunction>, "the callers' signature");
