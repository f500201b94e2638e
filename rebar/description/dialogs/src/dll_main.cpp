// PvReoDescription.dll: the application object, whose module state the entry points make current.
#include "DescDialogsFrame.h"

namespace {
CDescription_DLLApp theApp;
}

ORVA_UI_DLL_ENTRY()
