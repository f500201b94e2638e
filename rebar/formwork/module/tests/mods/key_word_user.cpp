// The layer manager double's key words: the user's key word of a name is "U<code>-<name>", for every
// name but "none", which has no key word. Its ParamsGroup calls are logged (LayerDouble_Log).
#include <cstdint>
#include <string>

#include "win/text.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT uint8_t GetKeyWordUser(const char16_t* name, uint16_t keyWord, char16_t* output) {
  const std::u16string given(name ? name : u"");
  if (given == u"none" || !output) return 0;
  win::formatToBuffer(output, 256, u"U%d-%s", static_cast<int>(keyWord), given.c_str());
  return 1;
}

namespace {
std::u16string g_log;
}

EXPORT const char16_t* LayerDouble_Log() { return g_log.c_str(); }

EXPORT int32_t ParamsGroup(uint16_t keyWord, int32_t value) {
  g_log += u"ParamsGroup " + win::intToText(keyWord) + u" " + win::intToText(value) + u";";
  return 5;
}
