// What the test viewer bridge's ReadObjects was given last.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DbObjectId.h"

struct RecordedReadObjectsCall {
  int calls = 0;
  std::vector<OdDbObjectId> ids;
  std::vector<std::u16string> names;
  std::vector<int32_t> values, types;
  double x[3] = {}, y[3] = {}, z[3] = {};
  int32_t target = 0;
  bool fail = false;
};
