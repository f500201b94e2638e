// PvReoReg.dll: settings access over the registry. Callers bind these by name (LoadLibraryW +
// GetProcAddress); the declarations give the exact signatures for that binding.
#pragma once

#include <cstdint>

#include "win/types.h"

#if defined(PVREOREG_BUILD)
#define PVREOREG_API extern "C" __attribute__((visibility("default")))
#else
#define PVREOREG_API extern "C"
#endif

// Product keys: below the product root of the selected hive; values go to the newest open product key.
PVREOREG_API uint8_t SetTzKey(uint8_t localMachine);
PVREOREG_API int32_t SetTzType(int32_t productType);
PVREOREG_API uint8_t OpenTzKey(const char16_t* section, const char16_t* subsection);
PVREOREG_API void CloseTzKey();
PVREOREG_API uint8_t TestTzKey(const char16_t* section, const char16_t* subsection);
PVREOREG_API uint8_t DeleteTzKey(const char16_t* section, const char16_t* subsection);
PVREOREG_API uint8_t SetTzString(const char16_t* name, const char16_t* text);
PVREOREG_API uint8_t SetTzDword(const char16_t* name, const uint32_t* value);
PVREOREG_API uint8_t SetTzBin(const char16_t* name, const void* data, uint32_t byteCount);
PVREOREG_API uint8_t GetTzString(const char16_t* name, char16_t* buffer, int32_t capacity);
PVREOREG_API uint8_t GetTzDword(const char16_t* name, uint32_t* value);
PVREOREG_API uint8_t GetTzBin(const char16_t* name, void* buffer, uint32_t byteCount);
// How many values the current product key holds (a bound for readers of numbered values).
PVREOREG_API uint8_t GetTzValueCount(uint32_t* count);

// The one generic key, below a hive handle given by the caller.
PVREOREG_API uint8_t OpenKey(HKEY hive, const char16_t* path);
PVREOREG_API void CloseKey();
PVREOREG_API uint8_t TestKey(HKEY hive, const char16_t* path);
PVREOREG_API uint8_t TZDeleteKey(HKEY hive, const char16_t* path);
PVREOREG_API uint8_t DeleteKey(HKEY hive, const char16_t* path);  // same function as TZDeleteKey
PVREOREG_API uint8_t SetString(const char16_t* name, const char16_t* text);
PVREOREG_API uint8_t SetDword(const char16_t* name, const uint32_t* value);
PVREOREG_API uint8_t SetBin(const char16_t* name, const void* data, uint32_t byteCount);
PVREOREG_API uint8_t GetString(const char16_t* name, char16_t* buffer, int32_t capacity);
PVREOREG_API uint8_t GetDword(const char16_t* name, uint32_t* value);
PVREOREG_API uint8_t GetBin(const char16_t* name, void* buffer, uint32_t byteCount);
