// Vector helpers of the bar commands and jigs.
#pragma once

#include "Ge/GeVector3d.h"
#include "PvReoBarApi.h"

// Normalises v in place unless it has zero length (kit tolerance) and copies it into out; a zero vector
// stays zero. Answers out.
PVREOBAR_API OdGeVector3d& SafeUnitVector(OdGeVector3d& out, OdGeVector3d& v);
// v turned by +90 degrees about the world Z axis, into out. Answers out.
PVREOBAR_API OdGeVector3d& PerpendicularVector(OdGeVector3d& out, const OdGeVector3d& v);
