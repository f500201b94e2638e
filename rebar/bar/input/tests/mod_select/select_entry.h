// One scripted answer of the test selection: its result and, for 0, the object, pick point and marker;
// for 23 the keyword typed.
#pragma once

#include <cstdint>

#include "DbObjectId.h"
#include "Ge/GePoint3d.h"

struct SelectEntry {
  int32_t result;
  OdDbObjectId id;
  OdGePoint3d point;
  int32_t marker;
  const char16_t* keyword = nullptr;
};
