// PvReoBarSummary.dll: the application object, whose InitInstance decides whether the library loads.
#include "BarDllApp.h"

namespace {
CBarDllApp theApp;
}

ORVA_UI_DLL_ENTRY()
