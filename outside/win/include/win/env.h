// The process environment with Windows semantics: names compared without regard to case (a variable keeps
// the spelling it was first set with), sizes counted in UTF-16 units. It is the POSIX environment itself
// (values in UTF-8), so getenv-based code and child processes see every change. Changes are serialised by
// one lock; code that calls setenv/getenv directly on other threads at the same time is not protected.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "win/types.h"


extern "C" {
// The value's length without terminator when it fits in size units; the size needed including the
// terminator when it does not (buffer untouched); 0 with ERROR_ENVVAR_NOT_FOUND when the name is not set.
ORVA_WIN_API DWORD GetEnvironmentVariableW(LPCWSTR name, LPWSTR buffer, DWORD size);
// A null value deletes the variable.
ORVA_WIN_API BOOL SetEnvironmentVariableW(LPCWSTR name, LPCWSTR value);
// Replaces each %NAME% of a set variable; unknown names stay as written. Returns the size of the result
// including the terminator, whether or not it fitted; 0 on failure.
ORVA_WIN_API DWORD ExpandEnvironmentStringsW(LPCWSTR source, LPWSTR destination, DWORD size);
// The run-time's forms. _wgetenv's result stays valid until that variable is read again after a change.
// _wputenv takes "NAME=value"; an empty value deletes the variable.
ORVA_WIN_API char16_t* _wgetenv(const char16_t* name);
ORVA_WIN_API int _wputenv(const char16_t* assignment);
// The Windows folder: %windir% when set, else "C:\\Windows". The length copied without the terminator, or
// the size needed with it when the buffer is too small.
ORVA_WIN_API UINT GetWindowsDirectoryW(LPWSTR buffer, UINT size);
// Critical-error boxes never show here; the mode is kept and handed back as Windows does.
ORVA_WIN_API UINT SetErrorMode(UINT mode);
}
#define SEM_FAILCRITICALERRORS 0x0001u
#define SEM_NOOPENFILEERRORBOX 0x8000u

namespace win {
ORVA_WIN_API std::optional<std::u16string> getEnv(std::u16string_view name);
// A null value deletes the variable. False for an empty name or one that contains '='.
ORVA_WIN_API bool setEnv(std::u16string_view name, std::optional<std::u16string_view> value);
ORVA_WIN_API std::u16string expandEnv(std::u16string_view text);
}  // namespace win
