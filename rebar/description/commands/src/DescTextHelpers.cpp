#include "DescTextHelpers.h"

#include "win/text.h"

void TrimTrailingZeros(char16_t* text) {
  if (!text) return;
  size_t n = win::length(text);
  bool point = false;
  for (size_t i = 0; i < n; ++i) point = point || text[i] == u'.';
  if (!point) return;
  while (n > 0 && text[n - 1] == u'0') text[--n] = u'\0';
  if (n > 0 && text[n - 1] == u'.') text[--n] = u'\0';
}
