// INI files through the Windows profile-string calls. File names are Windows-form; a name without a folder
// lies in the Windows folder (SHGetFolderPathW with CSIDL_WINDOWS). Files are read as UTF-16LE with a
// byte-order mark, UTF-8 with a mark, or ANSI, and written back in the form they had.
#pragma once

#include "win/types.h"

extern "C" {
// A null section lists the section names, a null key the key names of the section: each name ends with a
// zero and the list with one more; a list cut short ends in two zeros and returns size - 2. A value is cut
// to size - 1 characters. A missing file, section or key gives the default (trailing blanks removed).
ORVA_WIN_API DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer,
                                            DWORD size, LPCWSTR fileName);
ORVA_WIN_API UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT defaultValue, LPCWSTR fileName);
// The section as key=value strings, each ending with a zero, and one more zero at the end.
ORVA_WIN_API DWORD GetPrivateProfileSectionW(LPCWSTR section, LPWSTR buffer, DWORD size, LPCWSTR fileName);
ORVA_WIN_API DWORD GetPrivateProfileSectionNamesW(LPWSTR buffer, DWORD size, LPCWSTR fileName);
// A null value deletes the key, a null key the whole section.
ORVA_WIN_API BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR fileName);
// Replaces the section by the key=value strings of `keysAndValues` (zero-separated, two zeros at the end);
// null deletes the section.
ORVA_WIN_API BOOL WritePrivateProfileSectionW(LPCWSTR section, LPCWSTR keysAndValues, LPCWSTR fileName);
// The same on win.ini in the Windows folder.
ORVA_WIN_API DWORD GetProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer,
                                     DWORD size);
}
