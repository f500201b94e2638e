// How often the entries of a dictionary or the members of a group changed, in any drawing of the process
// (set, removed, renamed, read in, given back by an undo). A list made from a dictionary or a group is
// still its list while this count is unchanged and none of its objects was erased or unerased since.
#pragma once

#include "OdaCommon.h"

ORVA_KIT_API OdUInt64 oddbEntryChanges();
