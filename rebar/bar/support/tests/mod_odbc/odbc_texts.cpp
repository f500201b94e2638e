// A text database for the keyword tests: each text has a neutral wording (flags with low byte 1) and the
// user's wording, put in by the test.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "win/types.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::map<std::tuple<int32_t, int32_t, bool>, std::u16string>& texts() {
  static std::map<std::tuple<int32_t, int32_t, bool>, std::u16string> t;
  return t;
}
}  // namespace

EXPORT void OdbcTexts_Set(int32_t group, int32_t id, int32_t neutral, const char16_t* text) {
  texts()[{group, id, neutral != 0}] = text;
}
EXPORT void OdbcTexts_Clear() { texts().clear(); }

EXPORT int32_t tzODBCStringW(int32_t group, int32_t id, char16_t* buffer, int32_t capacity, int32_t, HMODULE,
                             int32_t flags) {
  auto it = texts().find({group, id, (flags & 0xFF) == 1});
  if (it == texts().end() || capacity <= 0) return 0;
  const size_t n = std::min(it->second.size(), static_cast<size_t>(capacity - 1));
  it->second.copy(buffer, n);
  buffer[n] = u'\0';
  return static_cast<int32_t>(n);
}
