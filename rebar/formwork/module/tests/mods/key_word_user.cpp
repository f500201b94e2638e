// The layer manager stand-in's key words: the user's key word of a name is "U<code>-<name>", for every
// name but "none", which has no key word.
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
