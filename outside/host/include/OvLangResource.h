// The host core's loader of a module's language resource library.
#pragma once

#include "OvHost.h"
#include "win/types.h"

// lang\ENU\<module name>Res.dll beside the program, for the module of that instance handle (its file name
// without the extension gives the name); the loaded library's handle, or null when it is missing or the
// handle names no module.
extern "C" ORVA_HOST_API HINSTANCE OvLoadAppLangResourceDLL(HINSTANCE module);
