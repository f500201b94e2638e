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
// The plane through a point and away from a second point on its normal. SECTION raises OdEdCancel on a
// cancelled prompt (cancelRaises), SLICE answers -5002.
int32_t askPlaneByZAxisPoints(bool cancelRaises, OdGePlane& plane);
// The plane through a point (UCS) spanned by two UCS axes: 0 XY, 1 YZ, 2 ZX; the axes from UCSXDIR and
// UCSYDIR (SECTION) or the world axes taken through the UCS (SLICE).
int32_t askUcsPlane(OdDbCommandContext* context, int which, bool axesFromVariables, OdGePlane& plane);
// The plane of three points, the first given; SECTION asks the third from the first (thirdFromFirst).
int32_t askPlaneByThreePoints(const OdGePoint3d& first, bool thirdFromFirst, OdGePlane& plane);
}  // namespace solidcmd
