// Texts of the text database with a number put into them: nothing may crash or read past the text; a
// text without "%" comes back as it is, and a filled text grows by at most the 63 characters of one formatted number.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "BarInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  int32_t number = 0;
  for (int i = 0; i < 4; ++i) number = static_cast<int32_t>(static_cast<uint32_t>(number) << 8 | data[i]);
  std::u16string text;
  for (size_t i = 4; i + 1 < size; i += 2) {
    const char16_t c = static_cast<char16_t>(data[i] | data[i + 1] << 8);
    if (c == 0) break;
    text += c;
  }
  const OdString shown = FormatTextNumber(OdString(text.c_str()), number);
  const std::u16string out(shown.c_str());
  if (text.find(u'%') == std::u16string::npos && out != text) abort();
  if (out.size() > text.size() + 64) abort();
  return 0;
}
