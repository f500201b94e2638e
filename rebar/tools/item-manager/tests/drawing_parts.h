// Marks, placed bars and formwork elements of a test drawing: made alike by the tests' own process and by
// the test commands inside the host program.
#pragma once

#include <cstdint>

#include "DbDatabase.h"

namespace itemtest {

// A stored definition under the mark in the working drawing (each mark its own shape: an L of leg
// 1 + mark / 100); null when it could not be stored.
OdDbObjectId AddMark(int32_t mark, double d, const char16_t* material, const char16_t* name);
// A single placed bar of the definition, in the formwork cut when one is given.
OdDbObjectId AddBar(OdDbDatabase* db, const OdDbObjectId& definition, const OdDbObjectId& cut = OdDbObjectId());
// An element of the name with one formwork cut; the cut's id.
OdDbObjectId AddElement(OdDbDatabase* db, const char16_t* name);

}  // namespace itemtest
