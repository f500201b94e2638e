// Locale information by language id: the names a program shows for a language.
#pragma once

#include "win/types.h"

#define LOCALE_SENGLANGUAGE 0x00001001u
#define LOCALE_SNATIVELANGNAME 0x00000004u
#define LOCALE_SNATIVELANGUAGENAME 0x00000004u
#define LOCALE_SISO639LANGNAME 0x00000059u
#define LOCALE_ILANGUAGE 0x00000001u
#define LOCALE_SABBREVLANGNAME 0x00000003u
#define LOCALE_RETURN_NUMBER 0x20000000u

extern "C" {
// LOCALE_SNATIVELANGNAME: the language's name in itself ("čeština" for 1029, "Deutsch" for 1031);
// LOCALE_SENGLANGUAGE: its English name; LOCALE_SISO639LANGNAME: its two-letter code. The count of
// characters written with the terminator; with size 0 the count needed. 0 for an unknown id or type
// (ERROR_INVALID_PARAMETER) or a buffer too small (ERROR_INSUFFICIENT_BUFFER, buffer untouched).
ORVA_WIN_API int GetLocaleInfoW(LCID locale, DWORD type, LPWSTR buffer, int size);
// The system's default language: ORVA_SYSTEM_LANGID (a number, decimal or 0x hex) when set, else 0x0409.
ORVA_WIN_API LANGID GetSystemDefaultLangID();
}
