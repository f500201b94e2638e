// Bytes as lower-case hexadecimal, for the tests' and the test modules' record logs.
#pragma once

#include <cstddef>
#include <string>

inline std::string hex(const void* data, size_t size) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < size; ++i) {
    const unsigned char b = static_cast<const unsigned char*>(data)[i];
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}
