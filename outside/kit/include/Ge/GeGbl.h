// Process-wide settings of the geometry library.
#pragma once

#include "Ge/GeTol.h"

struct ORVA_KIT_API OdGeContext {
  // The tolerance every geometry call uses when the caller gives none: 1e-10 for points and vectors.
  // One instance per process (it lives in the kit library).
  static OdGeTol gTol;
};
