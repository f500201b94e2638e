// Modules by name: shared objects loaded under their Windows file names.
//
// A bare name ("PvReoBase.orx") is found as Windows finds it: a module of that name already loaded, then
// the program's folder, the system folder (the folder of libOrvaWin.so), the current folder and the
// folders of PATH. Names match without regard to case; a name without extension gets ".dll" (a trailing
// '.' means "no extension"). A module handle is the module's load address, as on Windows.
//
// A module may export the attach hook
//     extern "C" int32_t OrvaDllMain(void* module, uint32_t reason, void* reserved);
// LoadLibraryW calls it with DLL_PROCESS_ATTACH after the first load (0 refuses the load: the module is
// unloaded again and the load fails with ERROR_DLL_INIT_FAILED), FreeLibrary with DLL_PROCESS_DETACH
// before the last reference goes.
#pragma once

#include <string>

#include "win/types.h"

#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1

// LoadLibraryExW flags. A data-file load maps the module as any other (its resources are readable) but
// runs no attach hook; the search-path flag changes nothing here, as full paths are taken as given.
#define DONT_RESOLVE_DLL_REFERENCES 0x00000001u
#define LOAD_LIBRARY_AS_DATAFILE 0x00000002u
#define LOAD_WITH_ALTERED_SEARCH_PATH 0x00000008u
#define LOAD_LIBRARY_AS_IMAGE_RESOURCE 0x00000020u
#define LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE 0x00000040u

extern "C" {
ORVA_WIN_API HMODULE LoadLibraryW(LPCWSTR fileName);
ORVA_WIN_API HMODULE LoadLibraryExW(LPCWSTR fileName, HANDLE reserved, DWORD flags);
ORVA_WIN_API BOOL FreeLibrary(HMODULE module);
ORVA_WIN_API FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
ORVA_WIN_API HMODULE GetModuleHandleW(LPCWSTR moduleName);
// The name in the ANSI code page.
ORVA_WIN_API HMODULE GetModuleHandleA(LPCSTR moduleName);
// The module's full path as win::windowsPath gives it: "X:\..." below a configured drive root, else the
// Linux path with '/' (which the file layer takes back unchanged).
ORVA_WIN_API DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);
}

namespace win {
// Linux path of the folder holding the module (null: the program), without a trailing '/'; empty when
// the handle names no loaded module.
ORVA_WIN_API std::string moduleFolder(HMODULE module);

// An export of the module itself, function or data, under the rules of GetProcAddress (a symbol that only
// a dependency of the module defines is not the module's). Null when missing; null module: the program.
ORVA_WIN_API void* moduleSymbol(HMODULE module, const char* name);

// The dynamic loader's account of the last load of this thread that failed after its file was found
// (missing dependency, bad format); empty otherwise. For logs only.
ORVA_WIN_API std::string moduleLoadError();
}  // namespace win
