#include <cstdio>
#include <cstring>
#include <string>

#include "BarFromDrawing.h"
#include "BarInput.h"

namespace {

// The text with its one placeholder of the given conversions (flags, width and, with `precision`, a
// precision allowed) put through snprintf with the value; any other text is given back as it is.
template <class Value>
OdString formatOne(const OdString& text, const char* conversions, bool precision, Value value) {
  const std::u16string s(text.c_str());
  size_t at = std::u16string::npos, end = 0;
  std::string pattern;
  auto digits = [&](size_t& j, std::string& piece) {
    for (int count = 0; j < s.size() && s[j] >= u'0' && s[j] <= u'9' && count < 2; ++count)
      piece += static_cast<char>(s[j++]);
  };
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != u'%') continue;
    if (i + 1 < s.size() && s[i + 1] == u'%') {
      ++i;
      continue;
    }
    if (at != std::u16string::npos) return text;  // a second placeholder
    size_t j = i + 1;
    std::string piece = "%";
    while (j < s.size() && (s[j] == u'-' || s[j] == u'+' || s[j] == u' ' || s[j] == u'0' || s[j] == u'#'))
      piece += static_cast<char>(s[j++]);
    digits(j, piece);
    if (precision && j < s.size() && s[j] == u'.') {
      piece += static_cast<char>(s[j++]);
      digits(j, piece);
    }
    if (j >= s.size() || s[j] > 0x7f || !std::strchr(conversions, static_cast<char>(s[j]))) return text;
    piece += static_cast<char>(s[j]);
    at = i;
    end = j + 1;
    pattern = piece;
  }
  if (at == std::u16string::npos) return text;
  char formatted[64];  // a longer number (a wide field) is cut: a text grows by 63 characters at most
  std::snprintf(formatted, sizeof formatted, pattern.c_str(), value);
  std::u16string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (i == at) {
      for (const char* c = formatted; *c; ++c) out += static_cast<char16_t>(*c);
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

}  // namespace

OdString FormatTextNumber(const OdString& text, int32_t number) {
  return formatOne(text, "di", false, static_cast<int>(number));
}

OdString FormatTextReal(const OdString& text, double value) { return formatOne(text, "fge", true, value); }
