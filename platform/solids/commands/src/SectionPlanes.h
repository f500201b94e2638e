// The plane routines SECTION shares with SLICE: the plane of a picked planar curve, and the plane through
// a point facing the viewer.
#pragma once

#include <cstdint>

#include "DbCommandContext.h"
#include "Ge/GePlane.h"

namespace solidcmd {
// 5100 with the plane of the picked circle, ellipse, arc, spline or 2D polyline; -5002 when cancelled.
int32_t askPlaneByObject(OdDbCommandContext* context, OdGePlane& plane);
// 5100 with the plane through the point given (in world coordinates) normal to the active view's line of
// sight; -5002 when cancelled.
int32_t askPlaneByView(OdDbCommandContext* context, OdGePlane& plane);
// Raises the error of a prompt status: OdEdCancel for -5001, OdError 5 for the host's fail (-5004).
void raiseOnError(int32_t status);
}  // namespace solidcmd
