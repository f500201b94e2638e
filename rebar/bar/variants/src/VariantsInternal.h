// Helpers of the definition variants; not part of the module's interface.
#pragma once

#include <cstdint>

class OdDbObject;

// The host's current command is UNDO, U, REDO or EXPLODE: bar counts stay as they are then.
bool IsUndoLikeCommand();
// The number of placed bars that still refer to the formwork cut (0 for another object).
int32_t FormworkCutReferenceCount(const OdDbObject* cut);
