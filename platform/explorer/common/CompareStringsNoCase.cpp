/*
 * Ranks two strings with CompareStringW, reading each up to its terminating zero.
 */
#include "CompareStringsNoCase.h"

#include "win/text.h"

int CompareStringsNoCase(const OdString& first, const OdString& second) {
  return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, first.c_str(), -1, second.c_str(), -1) - 2;
}
