// The readability rule of description texts: a direction more than 120.5 degrees from the X axis reads
// upside down and is turned by a further half turn.
#pragma once

#include "Ge/GeVector3d.h"
#include "PvReoDescriptionApi.h"

// The angle brought into [0, 2 pi] by whole turns at once (a positive multiple of a turn gives 2 pi), so
// that any finite angle, however large, is reduced in one step.
PVREODESCRIPTION_API double ReduceToTurn(double angle);
// The direction a description stores for the text angle `angle`: below 1e-5 in size the X axis, past
// the threshold turned by a half turn. False, and `direction` untouched, when the angle is not finite.
PVREODESCRIPTION_API bool TextDirectionFor(double angle, OdGeVector3d& direction);
// The text angle of a stored direction: its angle about Z, plus a half turn past the threshold (and
// then not reduced again).
PVREODESCRIPTION_API double TextAngleOf(const OdGeVector3d& direction);
