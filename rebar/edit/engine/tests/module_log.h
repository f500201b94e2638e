// The call logs of the tests' stand-in modules: each has a reader (line index into a buffer, answering the
// number of lines) and a clear entry.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "win/module.h"

template <class Fn>
Fn procOf(HMODULE module, const char* name) {
  return reinterpret_cast<Fn>(GetProcAddress(module, name));
}

// The record's bytes in hex, as the stand-ins log them.
inline std::string hexOf(const void* record, size_t size) {
  std::string out;
  char hex[3];
  for (size_t i = 0; i < size; ++i) {
    std::snprintf(hex, sizeof hex, "%02x", static_cast<const unsigned char*>(record)[i]);
    out += hex;
  }
  return out;
}

// Every line logged so far; the log is cleared.
inline std::vector<std::string> takeModuleLog(HMODULE module, const char* reader, const char* clear) {
  auto read = procOf<int (*)(int, char*, int)>(module, reader);
  std::vector<std::string> lines;
  static char line[4096];
  const int count = read(0, line, 1);
  for (int i = 0; i < count; ++i) {
    read(i, line, sizeof line);
    lines.push_back(line);
  }
  procOf<void (*)()>(module, clear)();
  return lines;
}
