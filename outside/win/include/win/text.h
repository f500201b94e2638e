// Text services of the stand-in: UTF-16 (char16_t) is the wide text of the whole system.
//
// Narrow text inside the system is text of the ANSI code page (1252 unless set otherwise; 1250 for Czech),
// as on Windows; UTF-8 is used only at the edges (Linux file names, console, logs). Nothing here depends on
// the process locale: numbers are read and written with '.' always.
//
// Where the system's code calls a C runtime wide function, it calls the function of this header that does
// the same on UTF-16 text:
//   wcslen -> length            wcsnlen -> lengthBounded       _wcsdup -> duplicate
//   wcscmp -> compareOrdinal    _wcsicmp -> compareNoCase      _wcsnicmp -> compareNoCaseN
//   wcscoll -> compareCollated  _wcsicoll -> compareCollatedNoCase
//   towupper/_wcsupr -> toUpper towlower/_wcslwr -> toLower    wcstok/wcstok_s -> nextToken
//   _wtoi -> toInt              _wtoi64 -> toInt64             _wtof -> toDouble
//   wcstol -> parseLong         wcstoul -> parseULong          _wcstoi64 -> parseInt64
//   _wcstoui64 -> parseUInt64   wcstod -> parseDouble
//   _itow -> intToText          _i64tow -> int64ToText         _ui64tow -> uint64ToText
//   swprintf and friends -> format, formatV, formatToBuffer    wcsftime -> formatTime
#pragma once

#include <cstdarg>
#include <ctime>
#include <string>
#include <string_view>

#include "win/types.h"

// Code page numbers.
enum : UINT {
    CP_ACP = 0,  // the ANSI code page of the process
    CP_OEMCP = 1,
    CP_MACCP = 2,
    CP_THREAD_ACP = 3,
    CP_UTF7 = 65000,
    CP_UTF8 = 65001,
};

// MultiByteToWideChar flags.
enum : DWORD {
    MB_PRECOMPOSED = 0x1,
    MB_COMPOSITE = 0x2,
    MB_USEGLYPHCHARS = 0x4,
    MB_ERR_INVALID_CHARS = 0x8,
};

// WideCharToMultiByte flags.
enum : DWORD {
    WC_DISCARDNS = 0x10,
    WC_SEPCHARS = 0x20,
    WC_DEFAULTCHAR = 0x40,
    WC_ERR_INVALID_CHARS = 0x80,
    WC_COMPOSITECHECK = 0x200,
    WC_NO_BEST_FIT_CHARS = 0x400,
};

// CompareStringW flags, locales and results.
enum : DWORD {
    NORM_IGNORECASE = 0x1,
    NORM_IGNORENONSPACE = 0x2,
    NORM_IGNORESYMBOLS = 0x4,
    SORT_DIGITSASNUMBERS = 0x8,
    LINGUISTIC_IGNORECASE = 0x10,
    LINGUISTIC_IGNOREDIACRITIC = 0x20,
    SORT_STRINGSORT = 0x1000,
    NORM_IGNOREKANATYPE = 0x10000,
    NORM_IGNOREWIDTH = 0x20000,
    NORM_LINGUISTIC_CASING = 0x8000000,
};
enum : LCID {
    LOCALE_NEUTRAL = 0x0000,
    LOCALE_INVARIANT = 0x007F,
    LOCALE_USER_DEFAULT = 0x0400,
    LOCALE_SYSTEM_DEFAULT = 0x0800,
};
enum : int32_t {
    CSTR_LESS_THAN = 1,
    CSTR_EQUAL = 2,
    CSTR_GREATER_THAN = 3,
};

// A font's character set with its ANSI code page and the code-page bit of a font signature.
struct FONTSIGNATURE {
    DWORD fsUsb[4];
    DWORD fsCsb[2];
};
struct CHARSETINFO {
    UINT ciCharset;
    UINT ciACP;
    FONTSIGNATURE fs;
};
#define TCI_SRCCHARSET 1
#define TCI_SRCCODEPAGE 2

extern "C" {
// The ANSI and OEM code pages of the process (1252 and 850 unless set otherwise).
ORVA_WIN_API UINT GetACP();
ORVA_WIN_API UINT GetOEMCP();
// One of a character set and an ANSI code page from the other, as Windows passes it: TCI_SRCCHARSET takes
// the character set as the value of the pointer itself, TCI_SRCCODEPAGE likewise the code page. FALSE for
// a set or page with no counterpart (DEFAULT_CHARSET, SYMBOL_CHARSET, OEM_CHARSET, UTF-8).
ORVA_WIN_API BOOL TranslateCharsetInfo(DWORD* source, CHARSETINFO* info, DWORD flags);

// Code-page conversion with the Windows contract: a count of -1 takes a zero-terminated source and converts
// its terminator too; a destination size of 0 asks for the size needed; a destination too small gives 0
// and ERROR_INSUFFICIENT_BUFFER. Without WC_NO_BEST_FIT_CHARS a character the code page lacks becomes a
// similar character of the code page where there is one (accents dropped, full-width forms narrowed),
// else the default character ('?' or *defaultChar); *usedDefaultChar tells whether that happened.
ORVA_WIN_API int32_t MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int32_t sourceBytes,
                                         LPWSTR dest, int32_t destChars);
ORVA_WIN_API int32_t WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR source, int32_t sourceChars,
                                         LPSTR dest, int32_t destBytes, LPCSTR defaultChar, BOOL* usedDefaultChar);

// Linguistic comparison in the sort order of the locale (locale 0 and the default locales follow the
// ANSI code page: Czech for 1250, English otherwise). A negative count takes a zero-terminated text.
// Returns CSTR_LESS_THAN, CSTR_EQUAL or CSTR_GREATER_THAN, or 0 with the error set.
ORVA_WIN_API int32_t CompareStringW(LCID locale, DWORD flags, LPCWSTR text1, int32_t count1, LPCWSTR text2,
                                    int32_t count2);
// -1, 0 or 1 in the user's sort order, with and without regard to case.
ORVA_WIN_API int32_t lstrcmpW(LPCWSTR text1, LPCWSTR text2);
ORVA_WIN_API int32_t lstrcmpiW(LPCWSTR text1, LPCWSTR text2);
ORVA_WIN_API int32_t lstrlenW(LPCWSTR text);
// Copies at most maxChars - 1 characters and always terminates (nothing is written when maxChars is 0).
ORVA_WIN_API LPWSTR lstrcpynW(LPWSTR dest, LPCWSTR source, int32_t maxChars);

// Case mapping in place. CharUpperW and CharLowerW take a text, or a single character in the low word
// of the pointer value when its high bits are zero, and then return that character mapped.
ORVA_WIN_API LPWSTR CharUpperW(LPWSTR text);
ORVA_WIN_API LPWSTR CharLowerW(LPWSTR text);
ORVA_WIN_API DWORD CharUpperBuffW(LPWSTR text, DWORD length);
ORVA_WIN_API DWORD CharLowerBuffW(LPWSTR text, DWORD length);

// The window manager's formatter: integers, characters and texts only (no floating point), at most 1023
// characters and the terminator into dest, which must hold 1024. Returns the number of characters stored.
ORVA_WIN_API int32_t wsprintfW(LPWSTR dest, LPCWSTR format, ...);
ORVA_WIN_API int32_t wvsprintfW(LPWSTR dest, LPCWSTR format, va_list args);
}

namespace win {

// ---- UTF-8 at the edges. Ill-formed input becomes U+FFFD (one per maximal ill-formed part).
ORVA_WIN_API std::u16string utf8ToUtf16(std::string_view s);
ORVA_WIN_API std::string utf16ToUtf8(std::u16string_view s);
// Strict forms: false, and out unchanged, on ill-formed input (a stray byte, a lone surrogate).
ORVA_WIN_API bool utf8ToUtf16Strict(std::string_view s, std::u16string& out);
ORVA_WIN_API bool utf16ToUtf8Strict(std::u16string_view s, std::string& out);

// ---- Code pages.
// The ANSI code page is read once from the environment variable ORVA_ACP (a code page number) and is
// 1252 when that is not set. setAnsiCodePage changes it for the process; false for a code page that
// cannot be the ANSI one (unknown, UTF-7), which leaves the setting unchanged.
ORVA_WIN_API UINT ansiCodePage();
ORVA_WIN_API bool setAnsiCodePage(UINT codePage);
ORVA_WIN_API bool isValidCodePage(UINT codePage);
// Conversions that never fail: bytes the code page does not define become U+FFFD; characters it lacks
// become best-fit characters (when bestFit) or '?', and *usedDefault tells whether '?' had to be used.
// A code page that does not exist converts as the ANSI one.
ORVA_WIN_API std::u16string narrowToWide(std::string_view bytes, UINT codePage = CP_ACP);
ORVA_WIN_API std::string wideToNarrow(std::u16string_view text, UINT codePage = CP_ACP, bool bestFit = true,
                                      bool* usedDefault = nullptr);

// ---- Zero-terminated texts. A null text counts as empty.
ORVA_WIN_API size_t length(const char16_t* text);
ORVA_WIN_API size_t lengthBounded(const char16_t* text, size_t maxChars);
// A copy on the C heap (release with free); null for a null text or when memory runs out.
ORVA_WIN_API char16_t* duplicate(const char16_t* text);
// wcstok_s: splits *context (or text when given) at any of the delimiters, in place.
ORVA_WIN_API char16_t* nextToken(char16_t* text, const char16_t* delimiters, char16_t** context);

// ---- Case and comparison. Case mapping is the simple Unicode mapping of each UTF-16 unit, the same in
// every locale. Comparisons answer a negative number, 0 or a positive number; a null text sorts before
// every other text and equals another null.
ORVA_WIN_API char16_t toUpper(char16_t c);
ORVA_WIN_API char16_t toLower(char16_t c);
ORVA_WIN_API std::u16string toUpper(std::u16string_view text);
ORVA_WIN_API std::u16string toLower(std::u16string_view text);
// Unit by unit, by value.
ORVA_WIN_API int compareOrdinal(std::u16string_view a, std::u16string_view b);
ORVA_WIN_API int compareOrdinal(const char16_t* a, const char16_t* b);
// Unit by unit after lower-case mapping, so '_' sorts before letters.
ORVA_WIN_API int compareNoCase(std::u16string_view a, std::u16string_view b);
ORVA_WIN_API int compareNoCase(const char16_t* a, const char16_t* b);
// The first maxChars units at most.
ORVA_WIN_API int compareNoCaseN(const char16_t* a, const char16_t* b, size_t maxChars);
// In the user's sort order (see CompareStringW).
ORVA_WIN_API int compareCollated(std::u16string_view a, std::u16string_view b);
ORVA_WIN_API int compareCollatedNoCase(std::u16string_view a, std::u16string_view b);

// ---- Numbers, read and written as the C runtime of Windows does in its "C" locale: blanks, a sign and
// digits; '.' is the only decimal point. `end` receives the first unread character (the text itself
// when no number was read); out-of-range values are clamped and errno is set to ERANGE. `long` is 32-bit.
ORVA_WIN_API int32_t parseLong(const char16_t* text, const char16_t** end, int base);
ORVA_WIN_API uint32_t parseULong(const char16_t* text, const char16_t** end, int base);
ORVA_WIN_API int64_t parseInt64(const char16_t* text, const char16_t** end, int base);
ORVA_WIN_API uint64_t parseUInt64(const char16_t* text, const char16_t** end, int base);
// Decimal and hexadecimal ("0x1.8p3") forms, "inf", "infinity" and "nan"; correctly rounded.
ORVA_WIN_API double parseDouble(const char16_t* text, const char16_t** end);
// _wtoi, _wtoi64, _wtof: base 10, 0 when there is no number or no text.
ORVA_WIN_API int32_t toInt(const char16_t* text);
ORVA_WIN_API int64_t toInt64(const char16_t* text);
ORVA_WIN_API double toDouble(const char16_t* text);
// Digits in radix 2..36 in lower case; a minus sign only in radix 10 (other radixes show the bits
// unsigned, so intToText(-1, 16) is "ffffffff"). An empty text for another radix.
ORVA_WIN_API std::u16string intToText(int32_t value, int radix = 10);
ORVA_WIN_API std::u16string int64ToText(int64_t value, int radix = 10);
ORVA_WIN_API std::u16string uint64ToText(uint64_t value, int radix = 10);

// ---- printf-style formatting with the wide semantics of Windows: in a wide format %s and %c take wide
// (char16_t) arguments and %S and %C narrow ones (ANSI code page); in a narrow format it is the other way
// round; %ls/%lc are always wide and %hs/%hc always narrow. %ld is 32-bit, %lld, %I64d, %Id and %zd are
// 64-bit. Floating point is correctly rounded; infinities and NaNs read "inf", "nan", "-nan(ind)".
// A null text prints "(null)". An unknown conversion is copied as it stands and %n writes nothing.
ORVA_WIN_API std::u16string format(const char16_t* fmt, ...);
ORVA_WIN_API std::u16string formatV(const char16_t* fmt, va_list args);
ORVA_WIN_API std::string formatNarrow(const char* fmt, ...);
ORVA_WIN_API std::string formatNarrowV(const char* fmt, va_list args);
// Into a buffer of `capacity` characters, always terminated when capacity > 0. Returns the length, or -1
// when the text had to be cut (the buffer holds what fits).
ORVA_WIN_API int formatToBuffer(char16_t* buffer, size_t capacity, const char16_t* fmt, ...);
ORVA_WIN_API int formatToBufferV(char16_t* buffer, size_t capacity, const char16_t* fmt, va_list args);
// Message templates of the framework: %1 to %99 insert arguments, "%1!d!" gives an insert its printf
// conversion (text when none), %% %. %! %0 %n %r %t and %b are the escapes. The arguments are integers or
// pointers in order (no floating point). An insert beyond the arguments given stays as it stands.
ORVA_WIN_API std::u16string formatMessage(const char16_t* pattern, const uintptr_t* args, size_t argCount);
ORVA_WIN_API std::u16string formatMessageV(const char16_t* pattern, va_list args);
// wcsftime in the "C" locale (so %x is MM/DD/YY).
ORVA_WIN_API std::u16string formatTime(const char16_t* fmt, const std::tm& time);

}  // namespace win
