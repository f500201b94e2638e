// PvReoConcrete.dll: the application object, whose module state the entry points make current.
#include "ConcreteFrame.h"

namespace {
CConcreteApp theApp;
}

ORVA_UI_DLL_ENTRY()
