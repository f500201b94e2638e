// Helpers shared by the store sources: C-heap copies and whole-text number parsing.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace ini_detail {

inline char16_t* copy_text(const char16_t* text, size_t length)
{
    auto* out = static_cast<char16_t*>(std::malloc((length + 1) * sizeof(char16_t)));
    if (!out) return nullptr;
    if (length) std::memcpy(out, text, length * sizeof(char16_t));
    out[length] = 0;
    return out;
}

inline char16_t* copy_text(const std::u16string& text) { return copy_text(text.data(), text.size()); }

// The whole text as a base-10 integer; an empty text is 0. Out-of-range values fail rather than clamp.
bool parse_int_whole(const char16_t* text, int32_t* value);
// The whole text as a floating-point number; an empty text is 0.
bool parse_double_whole(const char16_t* text, double* value);

}  // namespace ini_detail
