// Small routines of the description commands that the description entities and row dimensions use too:
// texts and text styles, layers of the layer standard, tolerances, the running command.
#pragma once

#include <cstdint>

#include "DbObjectId.h"
#include "Ge/GePoint3d.h"
#include "OdString.h"
#include "PvReoDescriptionApi.h"

class YlRcBarVertexArray;

// A number text, in place: with a '.', the zeros at the end go, then a '.' left last. "12.500" becomes
// "12.5", "3.000" "3", and "100" stays.
PVREODESCRIPTION_API void TrimTrailingZeros(char16_t* text);

// The name of a text style record into `name`; false when the object does not open, is no text style
// record (a trace says so) or has an empty name.
PVREODESCRIPTION_API bool GetTextStyleName(OdString& name, const OdDbObjectId& id);

// The layers of a description from the layer standard: each name given and not empty (the fifth only
// with its id output) makes its key word active (8 for the main and second, 7 for the third, 11 for the
// fourth, 12 for the fifth layer) and its layer, whose id goes to its output. False at the first key word
// the layer manager refuses (the ids made before it are kept) or when the layer manager fails; an output
// whose name was not given is not written.
PVREODESCRIPTION_API bool MakeLayers(const char16_t* mainName, const char16_t* secondName, const char16_t* thirdName,
                                     const char16_t* fourthName, OdDbObjectId* mainId, OdDbObjectId* secondId,
                                     OdDbObjectId* thirdId, OdDbObjectId* fourthId, const char16_t* fifthName = nullptr,
                                     OdDbObjectId* fifthId = nullptr);

// Lets the row dimension notify the objects it dimensions: 0, or the status of a failed open.
PVREODESCRIPTION_API int32_t NotifyRowDimensionObjects(const OdDbObjectId& dimensionId);

// The smallest and largest x and y over the axis points of the vertices, at elevation 0; both at the
// origin for an empty list.
PVREODESCRIPTION_API void BarVerticesExtents(const YlRcBarVertexArray& vertices, OdGePoint3d& lowerLeft,
                                             OdGePoint3d& upperRight);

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
