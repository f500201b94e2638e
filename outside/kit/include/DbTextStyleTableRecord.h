// Filling a graphics text style from a drawing's text style record.
#pragma once

#include "DbObjectId.h"
#include "DbSymbolTable.h"
#include "GiTextStyle.h"

// The record's font files, typeface, size, width factor and obliquing angle, its backward (flag bit 2),
// upside-down (flag bit 4) and vertical settings, and its name; tracking 1, no under- or overline.
ORVA_KIT_API void giFromDbTextStyle(const OdDbTextStyleTableRecord* record, OdGiTextStyle& style);
// The same for the record of an id (opened for read). An id that does not open as a text style record
// leaves the style unchanged.
ORVA_KIT_API void giFromDbTextStyle(const OdDbObjectId& styleId, OdGiTextStyle& style);
