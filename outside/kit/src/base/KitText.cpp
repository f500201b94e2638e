// The kit's text services are those of the Windows stand-in, so the kit converts, formats and compares
// exactly as the system's other modules do.
#include "KitText.h"

#include "win/text.h"

namespace kittext {

OdUInt32 ansiCodePage() { return win::ansiCodePage(); }

std::u16string toWide(std::string_view bytes, OdUInt32 codePage) { return win::narrowToWide(bytes, codePage); }

std::string toNarrow(std::u16string_view text, OdUInt32 codePage) { return win::wideToNarrow(text, codePage); }

std::u16string formatV(const char16_t* format, va_list args) {
  if (!format) return std::u16string();
  va_list copy;
  va_copy(copy, args);
  std::u16string s = win::formatV(format, copy);
  va_end(copy);
  return s;
}

std::string formatNarrowV(const char* format, va_list args) {
  if (!format) return std::string();
  va_list copy;
  va_copy(copy, args);
  std::string s = win::formatNarrowV(format, copy);
  va_end(copy);
  return s;
}

char16_t toUpper(char16_t c) { return win::toUpper(c); }
char16_t toLower(char16_t c) { return win::toLower(c); }

int compareNoCase(std::u16string_view a, std::u16string_view b) { return win::compareNoCase(a, b); }

int compareCollated(std::u16string_view a, std::u16string_view b, bool noCase) {
  return noCase ? win::compareCollatedNoCase(a, b) : win::compareCollated(a, b);
}

}  // namespace kittext
