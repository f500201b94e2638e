// Whether a matrix keeps every shape: a motion, a mirroring or a uniform scaling (its axis columns
// perpendicular and of one length). Reinforcement cannot follow any other (a non-uniform scaling, a
// shear): its entities refuse one with eNotApplicable, as the kit's circle does, and change nothing.
#pragma once

#include "Ge/GeMatrix3d.h"
#include "PvReoBarApi.h"

PVREOBAR_API bool KeepsShapes(const OdGeMatrix3d& m);

// Whether the matrix is a plain uniform scaling (SCALE, a units change): its turning part one factor on
// the diagonal, other than 1 or -1 (a point mirror keeps lengths) and not 0. Bar references refuse it
// outside a units change; what follows their bars (a cut view's cut) stays with them. A scaling with a
// turn is a view's frame (bars laid through a scaled cut view) and is taken; so is a turn whose diagonal
// entries happen to be equal (about a body diagonal).
PVREOBAR_API bool ScalesUniformly(const OdGeMatrix3d& m);
