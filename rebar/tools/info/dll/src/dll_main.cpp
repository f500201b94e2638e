// PvReoInfo.dll: the application object, whose module state the export makes current.
#include "DlgDetails.h"

namespace {
CInfoDllApp theApp;
}

ORVA_UI_DLL_ENTRY()
