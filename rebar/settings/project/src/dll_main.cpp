// PvReoBase.dll: the application object, whose module state the entry points make current.
#include "BaseApp.h"

namespace {
CBaseApp theApp;
}

ORVA_UI_DLL_ENTRY()
