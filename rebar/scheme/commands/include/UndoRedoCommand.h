// Whether a command name stands for an undo or redo command: the end of those leaves the schemes alone.
// The bar tables compile the same source in.
#pragma once

#include "OdString.h"

#ifndef ORVA_UNDOREDO_API
#define ORVA_UNDOREDO_API __attribute__((visibility("default")))
#endif

// The name's command (global or local name, any group) taken by its global name; true for exactly "U",
// "UNDO", "REDO" or "MREDO". An empty name gives false.
ORVA_UNDOREDO_API bool IsUndoRedoCommandStr(const OdString& commandName);
