// The dialog libraries of the bar commands. Each command object loads and frees its own references; the
// first load that finds a library also takes one for the plug-in, held until the plug-in's unload message,
// so that later command objects find the library mapped and bound.
#pragma once

#include "win/types.h"

// LoadLibraryW for a command object: the caller frees the handle as before.
HMODULE LoadDialogLibrary(const char16_t* name);

// Gives back the plug-in's references (its unload); a later command object takes them again.
void ReleaseDialogLibraries();
