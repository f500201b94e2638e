// The unit conversions of the description plug-in, bound to the base plug-in once for the module: binding
// looks every export up anew, and descriptions read their settings each time one is made, also when a
// drawing is opened. The base plug-in is linked to this one, so the bound functions stay valid.
#pragma once

#include "UnitsAndInputs.h"

inline UnitsAndInputs& DescriptionUnits() {
  static UnitsAndInputs units;
  return units;
}
