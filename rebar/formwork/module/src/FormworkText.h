// Owned wide texts of the formwork classes: the same heap as the texts the drawing readers hand out, so
// either kind is released with FreeDwgText.
#pragma once

#include <cstdlib>
#include <cstring>

namespace formwork {

// A copy of text (null for null); null as well when memory runs out.
inline char16_t* copyText(const char16_t* text) {
  if (!text) return nullptr;
  size_t n = 0;
  while (text[n]) ++n;
  auto* out = static_cast<char16_t*>(std::malloc((n + 1) * sizeof(char16_t)));
  if (out) std::memcpy(out, text, (n + 1) * sizeof(char16_t));
  return out;
}

}  // namespace formwork
