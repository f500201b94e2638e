// PvReoItemManager.dll: the application object, whose start binds the plug-in.
#include "ItemManagerDlg.h"

namespace {
CItemManagerDllApp theApp;
}

CItemManagerDllApp& ItemApp() { return theApp; }

ORVA_UI_DLL_ENTRY()
