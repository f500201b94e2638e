// PvReoSetView.dll: the application object, whose module state the entry points make current.
#include "SetViewFrame.h"

namespace {
CSetViewDllApp theApp;
}

ORVA_UI_DLL_ENTRY()
