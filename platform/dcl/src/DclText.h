// The engine's 8-bit text: strings of its resource library in the ANSI code page, their formatting, and
// the conversions at the exports' edge.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "win/types.h"

// Result codes of the host, used inside the engine too.
constexpr int32_t DCL_OK = 5100;
constexpr int32_t DCL_ERROR = -5001;

namespace dcl {

// The resource library the engine's strings, templates and built-in texts come from (TileworkRes.dll);
// null until the application object (or a test) sets it.
HMODULE resources();
void setResources(HMODULE module);

// String `id` of the resource library in the ANSI code page; `found` tells whether it was there (an
// absent string reads as empty).
std::string loadString(uint32_t id, bool* found = nullptr);

// The pattern with its "%s" and "%d" replaced by the arguments in order ("%%" is one '%'); a placeholder
// without an argument stays empty, other '%' sequences stay as they are. The arguments are texts already,
// so a pattern from outside can never read beyond what was given.
std::string formatText(const std::string& pattern, std::initializer_list<std::string> args);
// String `id` formatted with the arguments.
std::string formatString(uint32_t id, std::initializer_list<std::string> args);

// UTF-16 from the exports into ANSI text; false when a character has no form in the code page.
bool toAnsi(const char16_t* text, std::string& out);
std::u16string fromAnsi(const std::string& text);

}  // namespace dcl
