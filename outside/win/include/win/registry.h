// The registry: hives, keys and typed values kept in one SQLite file that every process of a user shares.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "win/types.h"

// Predefined keys (sign-extended, as on 64-bit Windows).
#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG_PTR>(static_cast<LONG>(0x80000000u)))))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG_PTR>(static_cast<LONG>(0x80000001u)))))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG_PTR>(static_cast<LONG>(0x80000002u)))))
#define HKEY_USERS (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG_PTR>(static_cast<LONG>(0x80000003u)))))

// Value types.
enum : DWORD {
    REG_NONE = 0,
    REG_SZ = 1,
    REG_EXPAND_SZ = 2,
    REG_BINARY = 3,
    REG_DWORD = 4,
    REG_DWORD_LITTLE_ENDIAN = 4,
    REG_DWORD_BIG_ENDIAN = 5,
    REG_LINK = 6,
    REG_MULTI_SZ = 7,
    REG_QWORD = 11,
    REG_QWORD_LITTLE_ENDIAN = 11,
};

// Access rights of a key handle.
enum : REGSAM {
    KEY_QUERY_VALUE = 0x0001,
    KEY_SET_VALUE = 0x0002,
    KEY_CREATE_SUB_KEY = 0x0004,
    KEY_ENUMERATE_SUB_KEYS = 0x0008,
    KEY_NOTIFY = 0x0010,
    KEY_CREATE_LINK = 0x0020,
    KEY_WOW64_64KEY = 0x0100,
    KEY_WOW64_32KEY = 0x0200,
    KEY_WOW64_RES = 0x0300,
    KEY_READ = 0x20019,
    KEY_EXECUTE = 0x20019,
    KEY_WRITE = 0x20006,
    KEY_ALL_ACCESS = 0xF003F,
};

// RegCreateKeyExW options and dispositions.
enum : DWORD {
    REG_OPTION_RESERVED = 0,
    REG_OPTION_NON_VOLATILE = 0,
    REG_OPTION_VOLATILE = 1,
    REG_OPTION_CREATE_LINK = 2,
    REG_OPTION_BACKUP_RESTORE = 4,
    REG_OPTION_OPEN_LINK = 8,
    REG_CREATED_NEW_KEY = 1,
    REG_OPENED_EXISTING_KEY = 2,
};

extern "C" {
// The security attributes and last-write time arguments take the caller's SECURITY_ATTRIBUTES or
// FILETIME (two DWORDs: low, high; 100 ns since 1601) through an untyped pointer.
ORVA_WIN_API LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result);
ORVA_WIN_API LONG RegOpenKeyW(HKEY key, LPCWSTR subKey, PHKEY result);
ORVA_WIN_API LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options,
                                  REGSAM access, const void* securityAttributes, PHKEY result,
                                  LPDWORD disposition);
ORVA_WIN_API LONG RegCreateKeyW(HKEY key, LPCWSTR subKey, PHKEY result);
ORVA_WIN_API LONG RegCloseKey(HKEY key);
ORVA_WIN_API LONG RegFlushKey(HKEY key);

ORVA_WIN_API LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                                   LPDWORD dataSize);
// Several values of one key read at once (one transaction): each entry's data is placed in turn in the
// buffer, `ve_valueptr` pointing at it. A missing value fails the call with its error; a buffer too small
// answers ERROR_MORE_DATA with the size needed in *totalSize.
struct VALENTW {
    LPWSTR ve_valuename;
    DWORD ve_valuelen;
    DWORD_PTR ve_valueptr;
    DWORD ve_type;
};
ORVA_WIN_API LONG RegQueryMultipleValuesW(HKEY key, VALENTW* values, DWORD count, LPWSTR buffer, LPDWORD totalSize);
ORVA_WIN_API LONG RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data,
                                 DWORD dataSize);
ORVA_WIN_API LONG RegDeleteValueW(HKEY key, LPCWSTR valueName);

// RegDeleteKeyW refuses a key that still has subkeys (ERROR_ACCESS_DENIED); RegDeleteTreeW removes a
// whole subtree, or with a null subkey everything below the key while the key itself stays.
ORVA_WIN_API LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey);
ORVA_WIN_API LONG RegDeleteKeyExW(HKEY key, LPCWSTR subKey, REGSAM access, DWORD reserved);
ORVA_WIN_API LONG RegDeleteTreeW(HKEY key, LPCWSTR subKey);
// Copies the values and subkeys of key\subKey (or of key itself) into target.
ORVA_WIN_API LONG RegCopyTreeW(HKEY key, LPCWSTR subKey, HKEY target);

// Subkeys enumerate in the order of their names without regard to case, values in the order they were
// first written; ERROR_NO_MORE_ITEMS past the last one.
ORVA_WIN_API LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD reserved,
                                LPWSTR keyClass, LPDWORD classLength, void* lastWriteTime);
ORVA_WIN_API LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR valueName, LPDWORD valueNameLength,
                                LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize);
ORVA_WIN_API LONG RegQueryInfoKeyW(HKEY key, LPWSTR keyClass, LPDWORD classLength, LPDWORD reserved,
                                   LPDWORD subKeys, LPDWORD maxSubKeyLength, LPDWORD maxClassLength,
                                   LPDWORD values, LPDWORD maxValueNameLength, LPDWORD maxValueLength,
                                   LPDWORD securityDescriptorSize, void* lastWriteTime);

// The shell's key helpers: SHDeleteKeyW removes key\subKey with everything below it, SHCopyKeyW copies
// the contents of key\subKey into target.
ORVA_WIN_API LONG SHDeleteKeyW(HKEY key, LPCWSTR subKey);
ORVA_WIN_API LONG SHCopyKeyW(HKEY key, LPCWSTR subKey, HKEY target, DWORD reserved);

// Points this process at another registry file (UTF-8 Linux path); null or empty returns to the default.
ORVA_WIN_API void OrvaRegistrySetPath(const char* path);
}

namespace win {
// The registry file: ORVA_REGISTRY, else $XDG_CONFIG_HOME/orva/registry.db, else ~/.config/orva/registry.db.
// Setting a path closes the open file; the next call opens the new one. Handles opened before the change
// become invalid.
ORVA_WIN_API void registrySetPath(const std::string& path);
ORVA_WIN_API std::string registryPath();

// .reg text ("Windows Registry Editor Version 5.00"). A key path is a full name such as
// "HKEY_CURRENT_USER\Software\Yldon"; an empty path exports every hive. Results are ERROR_* codes; on
// failure `error` (when given) receives a readable reason.
ORVA_WIN_API LONG regExportText(std::u16string_view keyPath, std::u16string& text, std::string* error = nullptr);
// Writes the export as UTF-16LE with a byte-order mark to a Windows-form file name.
ORVA_WIN_API LONG regExportFile(std::u16string_view fileName, std::u16string_view keyPath,
                                std::string* error = nullptr);
// Reads a .reg image (UTF-16LE with BOM, UTF-8, or ANSI for REGEDIT4 files). The whole image is checked
// before anything is applied, and it is applied in one transaction, so a malformed file changes nothing.
// With apply false the image is only checked.
ORVA_WIN_API LONG regImportBytes(const void* data, size_t size, std::string* error = nullptr, bool apply = true);
ORVA_WIN_API LONG regImportFile(std::u16string_view fileName, std::string* error = nullptr);

// A key Windows always has: when RegOpenKeyExW finds root\path missing, fill is called once per process
// to make it (it writes the key with the registry calls), and the key is opened again. Null removes it.
ORVA_WIN_API void registerKeyFiller(HKEY root, std::u16string_view path, void (*fill)());
}  // namespace win
