// An oblique edge's pair text over random texts: the input's UTF-16 units. Both values are pieces of the
// text, and a pair written from them reads back the same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "EdgeData.h"

using namespace FormworkDialogs;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string text;
  for (size_t i = 0; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  const auto pair = ReadPair(text);
  if (!pair) return 0;
  if (pair->first.size() + pair->second.size() >= text.size()) std::abort();
  // A first value without a bar survives being written and read again.
  if (pair->first.find(u'|') == std::u16string::npos) {
    const auto again = ReadPair(MakePair(pair->first, pair->second));
    if (!again || again->first != pair->first || again->second != pair->second) std::abort();
  }
  return 0;
}
