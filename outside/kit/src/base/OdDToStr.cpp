#include "OdDToStr.h"

#include <cstdio>
#include <cstdlib>

void odDToStr(char* buffer, double value, char format, int precision) {
  char spec[8] = {'%', '.', '*', format == 'e' || format == 'f' ? format : 'g', 0};
  if (precision < 0) precision = 0;
  if (precision > 40) precision = 40;
  std::snprintf(buffer, 64, spec, precision, value);
}

double odStrToD(const char* text, char** end) {
  if (!text) {
    if (end) *end = nullptr;
    return 0.0;
  }
  return std::strtod(text, end);
}
