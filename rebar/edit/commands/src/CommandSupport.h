// What the commands of the plug-in start from: their selections and the view.
#pragma once

#include "DbObjectId.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"

// The one pick-first entity, when exactly one is selected; null otherwise.
OdDbObjectId SinglePickFirst();
// The entities of a host selection in the mode (null: the user selects); false unless the host answers
// with a selection.
bool SelectEntities(const char16_t* mode, OdArray<OdDbObjectId>& ids);
// The z axis of the current UCS in world coordinates, unit length; world z without a UCS.
OdGeVector3d UcsZInWorld();
