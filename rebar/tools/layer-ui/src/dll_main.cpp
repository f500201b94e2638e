// PvReoLayerManager.dll: the application object, whose module state the exports make current.
#include "LayerDllApp.h"

namespace {
CLayerDllApp theApp;
}

ORVA_UI_DLL_ENTRY()
