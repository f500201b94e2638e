// PvReoFormwork.dll: the application object, whose InitInstance decides whether the library loads.
#include "FormworkApp.h"

namespace {
CFormworkApp theApp;
}

ORVA_UI_DLL_ENTRY()
