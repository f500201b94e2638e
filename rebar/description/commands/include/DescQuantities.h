// The quantities of one description, or of the bubble of a bar scheme, edited in the quantities dialog of
// the description dialog library and stored when the user confirms.
#pragma once

#include <cstdint>

#include "DbObjectId.h"
#include "PvReoDescriptionApi.h"

// 0 only when the description (the scheme's bubble) lies on a locked layer, after message 6052; 1 in every
// other case. A new description is offered its quantities only for values, not Cancel.
PVREODESCRIPTION_API uint8_t EditDescriptionQuantities(bool isNew, const OdDbObjectId& id);
