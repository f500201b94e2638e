#include "MaskCodes.h"

#include "win/text.h"

void TrimTrailingZerosAnySeparator(char16_t* text) {
  if (!text) return;
  size_t n = win::length(text);
  bool separator = false;
  for (size_t i = 0; i < n && !separator; ++i) separator = text[i] == u'.' || text[i] == u',';
  if (!separator) return;
  while (n > 0 && text[n - 1] == u'0') text[--n] = u'\0';
  if (n > 0 && (text[n - 1] == u'.' || text[n - 1] == u',')) text[--n] = u'\0';
}
