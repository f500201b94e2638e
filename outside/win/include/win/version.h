// Version resources of modules (VERSIONINFO in a resource script) and the version of the system.
#pragma once

#include "win/types.h"

#define RT_VERSION MAKEINTRESOURCEW(16)

struct VS_FIXEDFILEINFO {
    DWORD dwSignature;  // 0xFEEF04BD
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;
    DWORD dwFileVersionLS;
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
};
static_assert(sizeof(VS_FIXEDFILEINFO) == 52);

struct OSVERSIONINFOW {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    WCHAR szCSDVersion[128];
};
static_assert(sizeof(OSVERSIONINFOW) == 276);
using LPOSVERSIONINFOW = OSVERSIONINFOW*;
#define VER_PLATFORM_WIN32_WINDOWS 1
#define VER_PLATFORM_WIN32_NT 2

extern "C" {
// The size of the module file's version resource (0 when it has none); handle gets 0.
ORVA_WIN_API DWORD GetFileVersionInfoSizeW(LPCWSTR fileName, LPDWORD handle);
// Copies the resource; a buffer shorter than it gets the start, marked as that long.
ORVA_WIN_API BOOL GetFileVersionInfoW(LPCWSTR fileName, DWORD handle, DWORD length, LPVOID data);
// "\" gives the VS_FIXEDFILEINFO, "\VarFileInfo\Translation" the language and code page pairs,
// "\StringFileInfo\<language><code page>\<name>" a text (length in characters, terminator included).
// Keys compare without regard to case. The block is read no further than its own length.
ORVA_WIN_API BOOL VerQueryValueW(LPCVOID block, LPCWSTR subBlock, LPVOID* buffer, PUINT length);
// The language's name in English ("English (United States)"); 0 and an empty text for one without a name.
ORVA_WIN_API DWORD VerLanguageNameW(DWORD language, LPWSTR name, DWORD size);
// Windows NT (platform 2) 6.2, build 9200, as Windows answers a program without a manifest.
ORVA_WIN_API BOOL GetVersionExW(LPOSVERSIONINFOW info);
}
