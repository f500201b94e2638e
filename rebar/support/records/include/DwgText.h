// Wide texts of the rebar drawing objects in the drawing filer, as narrow bytes of the ANSI code page.
//
// Forms: counted (Int32 n, then n bytes with the zero byte; no text is n = 0), counted with escapes,
// short counted (Int16 n, then n bytes; no text is stored as the empty text), zero-terminated (read only),
// and fixed fields of len bytes, plain or with escapes. An escape "\U+hhhh" (four hexadecimal digits,
// written in lower case) stands for a UTF-16 unit that the code page cannot represent.
//
// Readers return eOk, or the filer's failure (its status is set too), or eInvalidInput for a count that
// is negative or larger than the stream; on failure the destination is left as it was. The texts the
// counted and zero-terminated readers return belong to the caller: release them with FreeDwgText
// (the same heap as TZData::freeText).
#pragma once

#include <cstdint>

#include "OdResult.h"
#include "win/types.h"

class OdDbDwgFiler;

OdResult WriteDwgText(OdDbDwgFiler* filer, const char16_t* text);
OdResult WriteDwgTextEscaped(OdDbDwgFiler* filer, const char16_t* text);
OdResult WriteDwgTextShort(OdDbDwgFiler* filer, const char16_t* text);
// A null text fills the field with zero bytes, so the stream keeps its length.
OdResult WriteDwgTextFixed(OdDbDwgFiler* filer, const char16_t* text, uint32_t len);
OdResult WriteDwgTextFixedEscaped(OdDbDwgFiler* filer, const char16_t* text, uint32_t len);

OdResult ReadDwgText(OdDbDwgFiler* filer, char16_t** text);
OdResult ReadDwgTextEscaped(OdDbDwgFiler* filer, char16_t** text);
OdResult ReadDwgTextShort(OdDbDwgFiler* filer, char16_t** text);
OdResult ReadDwgTextZ(OdDbDwgFiler* filer, char16_t** text);
// dest holds len characters; without dest the field is still consumed.
OdResult ReadDwgTextFixed(OdDbDwgFiler* filer, char16_t* dest, uint32_t len);
OdResult ReadDwgTextFixedEscaped(OdDbDwgFiler* filer, char16_t* dest, uint32_t len);

void FreeDwgText(char16_t* text);

// dest must hold 7 bytes per source character; the output ends only where a zero character was given.
char* WideToNarrowEscaped(char* dest, const char16_t* source, int32_t sourceChars, UINT codePage);
// dest must hold one character per source byte, plus one when the source does not include its zero byte.
char16_t* NarrowToWideEscaped(char16_t* dest, const char* source, int32_t sourceBytes, UINT codePage);
// The next well-formed escape in the first `left` bytes of a zero-terminated text, or null.
const char* FindTextEscape(const char* text, int32_t left);
