// A registry library that lacks TZDeleteKey, the last export the binding looks up.
#include <cstdint>

#include "win/types.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT uint8_t SetTzKey(uint8_t) { return 1; }
EXPORT int32_t SetTzType(int32_t t) { return t; }
EXPORT uint8_t OpenTzKey(const char16_t*, const char16_t*) { return 1; }
EXPORT void CloseTzKey() {}
EXPORT uint8_t TestTzKey(const char16_t*, const char16_t*) { return 1; }
EXPORT uint8_t DeleteTzKey(const char16_t*, const char16_t*) { return 1; }
EXPORT uint8_t SetTzString(const char16_t*, const char16_t*) { return 1; }
EXPORT uint8_t SetTzDword(const char16_t*, const uint32_t*) { return 1; }
EXPORT uint8_t SetTzBin(const char16_t*, const void*, uint32_t) { return 1; }
EXPORT uint8_t GetTzString(const char16_t*, char16_t*, int32_t) { return 1; }
EXPORT uint8_t GetTzDword(const char16_t*, uint32_t*) { return 1; }
EXPORT uint8_t GetTzBin(const char16_t*, void*, uint32_t) { return 1; }
EXPORT uint8_t OpenKey(HKEY, const char16_t*) { return 1; }
EXPORT void CloseKey() {}
EXPORT uint8_t TestKey(HKEY, const char16_t*) { return 1; }
EXPORT uint8_t SetString(const char16_t*, const char16_t*) { return 1; }
EXPORT uint8_t SetDword(const char16_t*, const uint32_t*) { return 1; }
EXPORT uint8_t SetBin(const char16_t*, const void*, uint32_t) { return 1; }
EXPORT uint8_t GetString(const char16_t*, char16_t*, int32_t) { return 1; }
EXPORT uint8_t GetDword(const char16_t*, uint32_t*) { return 1; }
EXPORT uint8_t GetBin(const char16_t*, void*, uint32_t) { return 1; }
