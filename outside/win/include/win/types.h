// Basic Windows types of the stand-in. Widths are fixed as on 64-bit Windows (LONG and DWORD are 32-bit);
// wide text is UTF-16 (char16_t).
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(ORVA_WIN_BUILD)
// Keeps the marked functions exported even when the library itself is compiled with hidden
// visibility. Code that includes the header without ORVA_WIN_BUILD gets an empty macro.
#define ORVA_WIN_API __attribute__((visibility("default")))
#else
#define ORVA_WIN_API
#endif

using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using QWORD = uint64_t;
using LONG = int32_t;
using ULONG = uint32_t;
using LONGLONG = int64_t;
using ULONGLONG = uint64_t;
using INT = int32_t;
using UINT = uint32_t;
using SHORT = int16_t;
using USHORT = uint16_t;
using BOOL = int32_t;
using BOOLEAN = uint8_t;
using CHAR = char;
using WCHAR = char16_t;
using TCHAR = char16_t;
using LPSTR = char*;
using LPCSTR = const char*;
using LPWSTR = char16_t*;
using LPCWSTR = const char16_t*;
using LPTSTR = char16_t*;
using LPCTSTR = const char16_t*;
using LPVOID = void*;
using LPCVOID = const void*;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;
using PUINT = UINT*;
using PLONG = LONG*;
using INT_PTR = intptr_t;
using UINT_PTR = uintptr_t;
using LONG_PTR = intptr_t;
using ULONG_PTR = uintptr_t;
using DWORD_PTR = uintptr_t;
using SIZE_T = size_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using HRESULT = int32_t;
using LCID = uint32_t;
using LANGID = uint16_t;
using COLORREF = uint32_t;
using ATOM = uint16_t;

using HANDLE = void*;
// The tag structs are declared but have no body here, so each handle is a distinct pointer type:
// passing an HWND where an HKEY is expected does not compile, while either converts to HANDLE
// (void*) implicitly.
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE__*;
struct HKEY__;
using HKEY = HKEY__*;
using PHKEY = HKEY*;
struct HWND__;
using HWND = HWND__*;
using FARPROC = intptr_t (*)();
using REGSAM = DWORD;

#ifndef TRUE
// BOOL is a 32-bit integer and a nonzero value other than 1 also means true, so test a result
// directly or against FALSE, not against TRUE.
#define TRUE 1
#define FALSE 0
#endif
#ifndef MAX_PATH
#define MAX_PATH 260
#endif
// All bits set, hence not null: a check for null alone does not catch it.
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)))
// The largest DWORD. msUntilNextTimer returns it when there is no timer, so test for it before
// using the result as a number of milliseconds.
#define INFINITE 0xFFFFFFFFu

// b is widened to an unsigned DWORD before the shift, so its top bit never lands in the sign bit
// of an int. MAKELONG(0x5678, 0x1234) is 0x12345678.
#define MAKELONG(a, b) (static_cast<LONG>((static_cast<WORD>(a)) | (static_cast<DWORD>(static_cast<WORD>(b))) << 16))
#define LOWORD(l) (static_cast<WORD>(static_cast<DWORD_PTR>(l) & 0xffff))
// Takes bits 16 to 31 and drops whatever lies above, so a 64-bit WPARAM or a sign-extended LPARAM
// works too. HIWORD(0x12345678) is 0x1234.
#define HIWORD(l) (static_cast<WORD>((static_cast<DWORD_PTR>(l) >> 16) & 0xffff))
// Carries a 16-bit number in the pointer value itself. The result points at no text, so test with
// IS_INTRESOURCE before reading through such a pointer.
#define MAKEINTRESOURCEW(i) (reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
// True when nothing is set above the low 16 bits, which includes a null pointer.
#define IS_INTRESOURCE(p) ((reinterpret_cast<ULONG_PTR>(p) >> 16) == 0)
// Red sits in the lowest byte: RGB(0x11, 0x22, 0x33) is 0x332211. Each part is cut to 8 bits, so
// 256 counts as 0.
#define RGB(r, g, b) (static_cast<COLORREF>((static_cast<BYTE>(r)) | (static_cast<WORD>(static_cast<BYTE>(g)) << 8) | (static_cast<DWORD>(static_cast<BYTE>(b)) << 16)))

// Error codes the system names (GetLastError and registry results).
enum : LONG {
    // The values are in no strict order, and a second name for the same number compiles silently,
    // so search the whole list before adding a code.
    ERROR_SUCCESS = 0,
    ERROR_INVALID_FUNCTION = 1,
    ERROR_FILE_NOT_FOUND = 2,
    ERROR_PATH_NOT_FOUND = 3,
    ERROR_ACCESS_DENIED = 5,
    ERROR_INVALID_HANDLE = 6,
    ERROR_NOT_ENOUGH_MEMORY = 8,
    ERROR_BAD_FORMAT = 11,
    ERROR_INVALID_DATA = 13,
    ERROR_OUTOFMEMORY = 14,
    ERROR_SHARING_VIOLATION = 32,
    ERROR_HANDLE_EOF = 38,
    ERROR_FILE_EXISTS = 80,
    ERROR_INVALID_PARAMETER = 87,
    ERROR_INSUFFICIENT_BUFFER = 122,
    ERROR_MOD_NOT_FOUND = 126,
    ERROR_PROC_NOT_FOUND = 127,
    ERROR_DIR_NOT_EMPTY = 145,
    ERROR_ALREADY_EXISTS = 183,
    ERROR_MORE_DATA = 234,
    ERROR_NO_MORE_ITEMS = 259,
    ERROR_DLL_INIT_FAILED = 1114,
    ERROR_INVALID_FLAGS = 1004,
    ERROR_NO_UNICODE_TRANSLATION = 1113,
    ERROR_PIPE_BUSY = 231,
    ERROR_BROKEN_PIPE = 109,
    ERROR_PIPE_CONNECTED = 535,
    ERROR_KEY_DELETED = 1018,
    ERROR_BADKEY = 1010,
    ERROR_CANTOPEN = 1011,
    ERROR_CANTREAD = 1012,
    ERROR_CANTWRITE = 1013,
    ERROR_CANCELLED = 1223,
    ERROR_REGISTRY_CORRUPT = 1015,
    ERROR_TIMEOUT = 1460,
    ERROR_RESOURCE_DATA_NOT_FOUND = 1812,
    ERROR_RESOURCE_TYPE_NOT_FOUND = 1813,
    ERROR_RESOURCE_NAME_NOT_FOUND = 1814,
    ERROR_TOO_MANY_OPEN_FILES = 4,
    ERROR_NOT_SAME_DEVICE = 17,
    ERROR_NO_MORE_FILES = 18,
    ERROR_GEN_FAILURE = 31,
    ERROR_NOT_SUPPORTED = 50,
    ERROR_BAD_NETPATH = 53,
    ERROR_CANNOT_MAKE = 82,
    ERROR_DISK_FULL = 112,
    ERROR_SEM_TIMEOUT = 121,
    ERROR_INVALID_NAME = 123,
    ERROR_NEGATIVE_SEEK = 131,
    ERROR_BAD_PATHNAME = 161,
    ERROR_BAD_EXE_FORMAT = 193,
    ERROR_FILENAME_EXCED_RANGE = 206,
    ERROR_NO_DATA = 232,
    ERROR_PIPE_NOT_CONNECTED = 233,
    ERROR_DIRECTORY = 267,
    ERROR_PIPE_LISTENING = 536,
    ERROR_OPERATION_ABORTED = 995,
    ERROR_ENVVAR_NOT_FOUND = 203,
    ERROR_INVALID_MSGBOX_STYLE = 1158,
    ERROR_INVALID_ADDRESS = 487,
};

extern "C" {
// The code belongs to the calling thread, and success does not always reset it: read it right
// after the call that failed.
ORVA_WIN_API DWORD GetLastError();
ORVA_WIN_API void SetLastError(DWORD code);
}
