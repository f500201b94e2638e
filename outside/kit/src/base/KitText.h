// Text services of the kit: code-page conversion, formatting and caseless comparison, in one place so
// that OdString, OdAnsiString and the rest of the kit convert the same way.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

#include "OdaCommon.h"

namespace kittext {

// Windows code page numbers; 0 is the process ANSI code page.
std::u16string toWide(std::string_view bytes, OdUInt32 codePage = 0);
std::string toNarrow(std::u16string_view text, OdUInt32 codePage = 0);
OdUInt32 ansiCodePage();

std::u16string formatV(const char16_t* format, va_list args);
std::string formatNarrowV(const char* format, va_list args);

char16_t toUpper(char16_t c);
char16_t toLower(char16_t c);
int compareNoCase(std::u16string_view a, std::u16string_view b);
int compareCollated(std::u16string_view a, std::u16string_view b, bool noCase);

}  // namespace kittext
