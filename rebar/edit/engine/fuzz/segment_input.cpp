// What a user types at the segment prompts: a keyword list and an answer out of random text, through the
// keyword matcher, the typed-number reader and the prompt format. Nothing may crash or read past a text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "EditEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string list, input;
  std::u16string* into = &list;
  for (size_t i = 0; i < size; ++i) {
    const char16_t c = static_cast<char16_t>(data[i]);
    if (c == 0 && into == &list) {
      into = &input;
      continue;
    }
    if (c != 0) into->push_back(c);
  }
  const int32_t index = KeywordIndex(list.c_str(), input.c_str());
  if (index < -1) __builtin_trap();
  const double value = ReadTypedNumber(input.c_str());
  const std::u16string prompt = FormatSegmentPrompt(list.c_str(), value);
  if (prompt.empty() || prompt[0] != u'\n') __builtin_trap();
  char16_t copy[8];
  CopyTextOrEmpty(copy, 8, input.c_str());
  if (std::u16string(copy).size() > 7) __builtin_trap();
  return 0;
}
