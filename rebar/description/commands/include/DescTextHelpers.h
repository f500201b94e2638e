// Small text helpers of the description commands that the description entities use too.
#pragma once

#include "DbObjectId.h"
#include "PvReoDescriptionApi.h"

// A number text, in place: with a '.', the zeros at the end go, then a '.' left last. "12.500" becomes
// "12.5", "3.000" "3", and "100" stays.
PVREODESCRIPTION_API void TrimTrailingZeros(char16_t* text);

// The text style of that name in the working drawing, else the drawing's current one; false (and a
// trace) when neither gives a valid id.
PVREODESCRIPTION_API bool GetTextStyleIdByName(const char16_t* name, OdDbObjectId& id);

class UnitsAndInputs;

// The unit services of the base plug-in, bound once for the module: PvReoBase.orx, which this module
// links against, outlives every call, and binding them by name costs more than most conversions.
PVREODESCRIPTION_API UnitsAndInputs& BoundUnits();

// The smallest length step the drawing displays, in drawing units: 0.005 without unit settings, otherwise
// 1 / the dimension-text unit factor, a tenth of that per decimal place of the length display (at most 5).
PVREODESCRIPTION_API double GetDisplayTolerance();

// Inserts the value before the first entry greater than it; an equal value goes after its equals.
template <class List, class Value>
void InsertSorted(List& list, const Value& value) {
  unsigned i = 0;
  while (i < list.length() && !(value < list[i])) ++i;
  list.insertAt(i, value);
}

// Whether the running command is EXPLODE (with `explode`) or YLRCDRAWINGEXPLODE (with `drawingExplode`):
// false unless CMDACTIVE says a command or a transparent one runs; CMDNAMES is cut at its first apostrophe
// and leading '_' and '.' are skipped. False when a variable cannot be read.
PVREODESCRIPTION_API bool IsExplodeCommandActive(bool explode, bool drawingExplode);
