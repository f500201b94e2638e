// PvReoBarTable.dll: the application object, whose module state the export makes current, and the export
// through which the table plug-in drives the settings window.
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
