// Whether a matrix keeps every shape: a motion, a mirroring or a uniform scaling (its axis columns
// perpendicular and of one length). Reinforcement cannot follow any other (a non-uniform scaling, a
// shear): its entities refuse one with eNotApplicable, as the kit's circle does, and change nothing.
#pragma once

#include "Ge/GeMatrix3d.h"
#include "PvReoBarApi.h"

PVREOBAR_API bool KeepsShapes(const OdGeMatrix3d& m);
