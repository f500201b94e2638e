#pragma once

#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "Ge/GeExtents3d.h"

// Operation 0 and 1: the cut's coordinate system becomes the current UCS and the view turns to look along
// its normal (0 leaves a view that already does alone); 2 does nothing.
void TurnEditorToCut(const YlRcFormworkCut* cut, Formwork::ViewOps op);
// Whether the active viewport looks along z already.
bool ActiveViewLooksAlong(const OdGeVector3d& z);
// The view looks along z at the extents seen in the frame (origin, x, y, z): 1.1 times their far corner
// wide and high, centred on them, turned by the line in which the frame's plane meets the world XY plane;
// with fallback a far corner at the frame's origin gives the near corner's size instead. All views regenerate.
void LookAtFrame(const OdGePoint3d& origin, const OdGeVector3d& x, const OdGeVector3d& y, const OdGeVector3d& z,
                 const OdGeExtents3d& extents, bool fallback);
