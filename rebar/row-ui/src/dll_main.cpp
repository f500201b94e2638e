// PvReoBarEdit.dll: the application object.
#include "BarEditApp.h"

namespace {
CBarEditApp theApp;
}

ORVA_UI_DLL_ENTRY()

CBarEditApp& BarEditApp() { return theApp; }
