#include "PvDialogText.h"

#include <cmath>
#include <cstdlib>

#include "ui/afx.h"

std::u16string pvWindowText(const CWnd& control) {
  CString text;
  control.GetWindowText(text);
  return std::u16string(text.GetString());
}

int64_t pvLeadingInteger(const std::u16string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  int64_t value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = value * 10 + (text[i] - u'0');
    if (value > INT32_MAX) value = INT64_C(1) + INT32_MAX;
  }
  return negative ? -value : value;
}

double pvLeadingDecimal(const std::u16string& text) {
  // Only the characters a decimal number is made of are handed on, so "inf", "nan" and hexadecimal forms
  // read as what their leading digits give.
  std::string narrow;
  size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  for (; i < text.size() && narrow.size() < 64; ++i) {
    const char16_t c = text[i];
    if ((c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E')
      narrow += static_cast<char>(c);
    else
      break;
  }
  const double value = std::strtod(narrow.c_str(), nullptr);
  return std::isfinite(value) ? value : 0.0;
}
