#include "OdDToStr.h"

#include <cstdio>
#include <cstdlib>

void odDToStr(char* buffer, double value, char format, int precision) {
  // The conversion is built from a fixed set, never from the caller's character: an unknown one is 'g'.
  const char conversion[] = {'%', '.', '*', format == 'e' || format == 'f' ? format : 'g', 0};
  if (precision < 0) precision = 0;
  if (precision > 40) precision = 40;
  constexpr std::size_t kBufferBytes = 64;  // what callers are told to give; a longer 'f' text is cut
  std::snprintf(buffer, kBufferBytes, conversion, precision, value);
}

double odStrToD(const char* text, char** end) {
  if (!text) {
    if (end) *end = nullptr;
    return 0.0;
  }
  return std::strtod(text, end);
}
