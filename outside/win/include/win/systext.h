// The system's error texts and the Unicode text test.
#pragma once

#include "win/types.h"

#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200u
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000u
#define IS_TEXT_UNICODE_STATISTICS 0x0002
#define IS_TEXT_UNICODE_SIGNATURE 0x0008
#define IS_TEXT_UNICODE_REVERSE_SIGNATURE 0x0080

extern "C" {
// The system's text of an error number (FORMAT_MESSAGE_FROM_SYSTEM into the caller's buffer, inserts
// never expanded), with its line end: the count of characters written, 0 for a number without a text
// (ERROR_MR_MID_NOT_FOUND) or a buffer too small (ERROR_INSUFFICIENT_BUFFER).
ORVA_WIN_API DWORD FormatMessageW(DWORD flags, const void* source, DWORD messageId, DWORD languageId, LPWSTR buffer,
                                  DWORD size, void* arguments);
// Whether the bytes look like UTF-16LE text: a byte-order mark FF FE (signature), or, by statistics, an
// even count whose characters mostly have a zero high byte and hold no zero character. `tests` (may be
// null: all) names the tests asked for and gets back those that passed.
ORVA_WIN_API BOOL IsTextUnicode(const void* buffer, int size, int* tests);
}
