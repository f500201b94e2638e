// The steel profile command: the resource library beside the plug-in, the dialog and insertion passes over
// one profile document, and the whole run as the plug-in's command export calls it.
#pragma once

#include <cstdint>
#include <functional>

#include "win/types.h"

class YlSDocument;

// The library of that name in the folder of `self` (the plug-in); null when the plug-in's path cannot be
// read or the library does not load.
HMODULE LoadResourceLibrary(HMODULE self, const char16_t* fileName);

// Shows the dialog (true: ended with OK) and inserts the chosen view, repeating the insertion while
// REPEAT_INSERT is on and the dialog while REPEAT_DLG is on, each only after a completed insertion. The
// settings are written after each confirmed pass. Answers the last insertion's status (0: none).
int32_t RunInsertPasses(YlSDocument& document, const std::function<bool(YlSDocument&)>& showDialog);

// The command: nothing at all without the resource library; everything that goes wrong below it ends the
// run quietly with the resource module restored.
void RunInsertSteel(HMODULE self);
