// Modules by name: shared objects loaded under their Windows file names.
#pragma once

#include "win/types.h"

extern "C" {
ORVA_WIN_API HMODULE LoadLibraryW(LPCWSTR fileName);
ORVA_WIN_API HMODULE LoadLibraryExW(LPCWSTR fileName, HANDLE reserved, DWORD flags);
ORVA_WIN_API BOOL FreeLibrary(HMODULE module);
ORVA_WIN_API FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
ORVA_WIN_API HMODULE GetModuleHandleW(LPCWSTR moduleName);
ORVA_WIN_API DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);
}
