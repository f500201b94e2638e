// What the host tells before it pictures, plots or writes out a drawing (PNGOUT, PLOT, PREVIEW, an export,
// WBlock). Such output may run before the step that changed the drawing gives its lock back (inside an
// automation block, or in a drawing a block edited in the background), where the plug-ins' updates have
// not run yet: a hook brings up to date what a save would bring up to date first.
#pragma once

#include "OvHost.h"

class OdDbDatabase;

using OvOutputHook = void (*)(OdDbDatabase* database);
// Each hook once, in the order added; a plug-in removes its own before it unloads.
ORVA_HOST_API void ovedAddOutputHook(OvOutputHook hook);
ORVA_HOST_API void ovedRemoveOutputHook(OvOutputHook hook);
// Calls every hook with the drawing about to be output.
ORVA_HOST_API void ovedOutputBegins(OdDbDatabase* database);
