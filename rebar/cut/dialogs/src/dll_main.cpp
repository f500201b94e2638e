// PvReoCutView.dll: the application object, whose InitInstance decides whether the library loads.
#include "CutViewApp.h"

namespace {
CCutViewApp theApp;
}

ORVA_UI_DLL_ENTRY()
