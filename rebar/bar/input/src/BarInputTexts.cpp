#include <cstdio>
#include <string>

#include "BarInput.h"

OdString FormatTextNumber(const OdString& text, int32_t number) {
  const std::u16string s(text.c_str());
  size_t at = std::u16string::npos, end = 0;
  std::string pattern;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != u'%') continue;
    if (i + 1 < s.size() && s[i + 1] == u'%') {
      ++i;
      continue;
    }
    if (at != std::u16string::npos) return text;  // a second placeholder
    size_t j = i + 1;
    std::string flags = "%";
    while (j < s.size() && (s[j] == u'-' || s[j] == u'+' || s[j] == u' ' || s[j] == u'0' || s[j] == u'#'))
      flags += static_cast<char>(s[j++]);
    while (j < s.size() && s[j] >= u'0' && s[j] <= u'9' && flags.size() < 8) flags += static_cast<char>(s[j++]);
    if (j >= s.size() || (s[j] != u'd' && s[j] != u'i')) return text;  // not an integer placeholder
    at = i;
    end = j + 1;
    pattern = flags + "d";
  }
  if (at == std::u16string::npos) return text;
  char digits[64];
  std::snprintf(digits, sizeof digits, pattern.c_str(), static_cast<int>(number));
  std::u16string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (i == at) {
      for (const char* c = digits; *c; ++c) out += static_cast<char16_t>(*c);
      i = end - 1;
    } else if (s[i] == u'%' && i + 1 < s.size() && s[i + 1] == u'%') {
      out += u'%';
      ++i;
    } else {
      out += s[i];
    }
  }
  return OdString(out.c_str());
}
