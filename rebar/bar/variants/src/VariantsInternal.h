// Helpers of the definition variants; not part of the module's interface.
#pragma once

#include <cstdint>

#include "DbObjectId.h"

class OdDbObject;
class OdRxClass;

// The host's current command is UNDO, U, REDO or EXPLODE: bar counts stay as they are then.
bool IsUndoLikeCommand();
// The number of placed bars that still refer to the formwork cut (0 for another object).
int32_t FormworkCutReferenceCount(const OdDbObject* cut);
// Whether a live bar of the definition names the formwork cut though its list does not hold it (old copies,
// older drawings).
bool CutNamedByUnlistedBarOf(const OdDbObject* cut, const OdDbObjectId& definition);
// The registered class of that name, null while its plug-in is not loaded: descriptions and schemes are
// recognised through it.
OdRxClass* ClassNamed(const char16_t* name);
// The object is of the named class or derived from it; false while that class is not registered.
bool IsKindOfNamed(const OdDbObject* object, const char16_t* name);
