// Files, folders and special folders. Paths are given in the Windows form the system builds; they are mapped
// to Linux paths by win::hostPath (win/path.h). File, find, process and pipe handles share one handle table,
// so CloseHandle closes any of them and a handle of one kind is refused where another is expected.
// Share modes are accepted but not enforced; the read-only mark is enforced for everybody, as on Windows.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "win/types.h"

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

struct OVERLAPPED;  // asynchronous I/O is not offered: every call is given a null OVERLAPPED
using LPOVERLAPPED = OVERLAPPED*;
using LPHANDLE = HANDLE*;
using LPWORD = WORD*;

// 100-nanosecond intervals since 1 January 1601 (UTC).
struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};
using LPFILETIME = FILETIME*;
static_assert(sizeof(FILETIME) == 8);

union LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    };
    LONGLONG QuadPart;
};
using PLARGE_INTEGER = LARGE_INTEGER*;
static_assert(sizeof(LARGE_INTEGER) == 8);

struct WIN32_FIND_DATAW {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    char16_t cFileName[MAX_PATH];
    char16_t cAlternateFileName[14];
};
using LPWIN32_FIND_DATAW = WIN32_FIND_DATAW*;
static_assert(sizeof(WIN32_FIND_DATAW) == 592);
static_assert(offsetof(WIN32_FIND_DATAW, cFileName) == 44);

// Volume serial number and file index identify a file however it is reached (device and inode here).
struct BY_HANDLE_FILE_INFORMATION {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD dwVolumeSerialNumber;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD nNumberOfLinks;
    DWORD nFileIndexHigh;
    DWORD nFileIndexLow;
};
using LPBY_HANDLE_FILE_INFORMATION = BY_HANDLE_FILE_INFORMATION*;
static_assert(sizeof(BY_HANDLE_FILE_INFORMATION) == 52);

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define GENERIC_EXECUTE 0x20000000u
#define GENERIC_ALL 0x10000000u
#define FILE_READ_DATA 0x0001u
#define FILE_WRITE_DATA 0x0002u
#define FILE_APPEND_DATA 0x0004u
#define FILE_READ_ATTRIBUTES 0x0080u

#define FILE_SHARE_READ 0x1u
#define FILE_SHARE_WRITE 0x2u
#define FILE_SHARE_DELETE 0x4u

#define CREATE_NEW 1u
#define CREATE_ALWAYS 2u
#define OPEN_EXISTING 3u
#define OPEN_ALWAYS 4u
#define TRUNCATE_EXISTING 5u

#define FILE_ATTRIBUTE_READONLY 0x1u
#define FILE_ATTRIBUTE_HIDDEN 0x2u
#define FILE_ATTRIBUTE_SYSTEM 0x4u
#define FILE_ATTRIBUTE_DIRECTORY 0x10u
#define FILE_ATTRIBUTE_ARCHIVE 0x20u
#define FILE_ATTRIBUTE_NORMAL 0x80u
#define FILE_ATTRIBUTE_TEMPORARY 0x100u
#define FILE_ATTRIBUTE_REPARSE_POINT 0x400u  // listed for symbolic links
#define FILE_ATTRIBUTE_NOT_CONTENT_INDEXED 0x2000u
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu

#define FILE_FLAG_WRITE_THROUGH 0x80000000u
#define FILE_FLAG_OVERLAPPED 0x40000000u
#define FILE_FLAG_NO_BUFFERING 0x20000000u
#define FILE_FLAG_RANDOM_ACCESS 0x10000000u
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000u
#define FILE_FLAG_DELETE_ON_CLOSE 0x04000000u
#define FILE_FLAG_BACKUP_SEMANTICS 0x02000000u
#define FILE_FLAG_FIRST_PIPE_INSTANCE 0x00080000u

#define FILE_BEGIN 0u
#define FILE_CURRENT 1u
#define FILE_END 2u
#define INVALID_FILE_SIZE 0xFFFFFFFFu
#define INVALID_SET_FILE_POINTER 0xFFFFFFFFu

#define DUPLICATE_CLOSE_SOURCE 0x1u
#define DUPLICATE_SAME_ACCESS 0x2u

// Mappings of the page file or of a file (win/sysinfo.h gives the granularity views start on).
#define PAGE_READONLY 0x02u
#define PAGE_READWRITE 0x04u
#define FILE_MAP_WRITE 0x0002u
#define FILE_MAP_READ 0x0004u
#define FILE_MAP_ALL_ACCESS 0xF001Fu

#define MOVEFILE_REPLACE_EXISTING 0x1u
#define MOVEFILE_COPY_ALLOWED 0x2u
#define MOVEFILE_WRITE_THROUGH 0x8u

// Special folders.
#define CSIDL_PERSONAL 0x0005
#define CSIDL_APPDATA 0x001a
#define CSIDL_LOCAL_APPDATA 0x001c
#define CSIDL_COMMON_APPDATA 0x0023
#define CSIDL_WINDOWS 0x0024
#define CSIDL_SYSTEM 0x0025
#define CSIDL_PROGRAM_FILES 0x0026
#define CSIDL_PROGRAM_FILESX86 0x002a
#define CSIDL_PROGRAM_FILES_COMMON 0x002b
#define CSIDL_PROGRAM_FILES_COMMONX86 0x002c
#define CSIDL_FLAG_CREATE 0x8000
#define CSIDL_FLAG_MASK 0xFF00
#define SHGFP_TYPE_CURRENT 0
#define SHGFP_TYPE_DEFAULT 1

#ifndef S_OK
#define S_OK (static_cast<HRESULT>(0))
#endif
#ifndef S_FALSE
#define S_FALSE (static_cast<HRESULT>(1))
#endif
#ifndef E_FAIL
#define E_FAIL (static_cast<HRESULT>(0x80004005u))
#endif
#ifndef E_INVALIDARG
#define E_INVALIDARG (static_cast<HRESULT>(0x80070057u))
#endif

extern "C" {
// A name of the form \\.\pipe\<name> opens the client end of a named pipe (win/pipe.h).
ORVA_WIN_API HANDLE CreateFileW(LPCWSTR fileName, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                                DWORD disposition, DWORD flagsAndAttributes, HANDLE templateFile);
ORVA_WIN_API BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped);
ORVA_WIN_API BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPOVERLAPPED overlapped);
ORVA_WIN_API BOOL FlushFileBuffers(HANDLE file);
ORVA_WIN_API BOOL CloseHandle(HANDLE handle);
ORVA_WIN_API DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh);
ORVA_WIN_API BOOL GetFileSizeEx(HANDLE file, PLARGE_INTEGER size);
ORVA_WIN_API DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD method);
ORVA_WIN_API BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distance, PLARGE_INTEGER newPosition, DWORD method);
ORVA_WIN_API BOOL GetFileInformationByHandle(HANDLE file, LPBY_HANDLE_FILE_INFORMATION info);
// A second handle to the same object, within this process (both process handles GetCurrentProcess());
// access and inheritance are those of the source. A file's position is shared by both handles.
ORVA_WIN_API HANDLE GetCurrentProcess();
ORVA_WIN_API BOOL DuplicateHandle(HANDLE sourceProcess, HANDLE source, HANDLE targetProcess, LPHANDLE target,
                                  DWORD access, BOOL inherit, DWORD options);
// The creation time is the last change (Linux keeps no creation time); SetFileTime keeps none either.
ORVA_WIN_API BOOL GetFileTime(HANDLE file, LPFILETIME creation, LPFILETIME access, LPFILETIME write);
ORVA_WIN_API BOOL SetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* access, const FILETIME* write);

ORVA_WIN_API void GetSystemTimeAsFileTime(LPFILETIME time);
// Local times differ from UTC by the time zone's current offset, daylight saving included, whatever the
// date converted (as Windows does).
ORVA_WIN_API BOOL FileTimeToLocalFileTime(const FILETIME* utc, LPFILETIME local);
ORVA_WIN_API BOOL LocalFileTimeToFileTime(const FILETIME* local, LPFILETIME utc);
// MS-DOS dates (years 1980 to 2107) and times (two-second steps), no time zone.
ORVA_WIN_API BOOL FileTimeToDosDateTime(const FILETIME* time, LPWORD date, LPWORD dosTime);
ORVA_WIN_API BOOL DosDateTimeToFileTime(WORD date, WORD dosTime, LPFILETIME time);

// Mappings without a name: of the page file (file INVALID_HANDLE_VALUE; zeroed memory of the given size)
// or of an open file (size 0: the file's; a larger size grows it). Released when the mapping's handle and
// every view are gone. A view of a file starts at a multiple of the allocation granularity.
ORVA_WIN_API HANDLE CreateFileMappingW(HANDLE file, LPSECURITY_ATTRIBUTES security, DWORD protect, DWORD maximumSizeHigh,
                                       DWORD maximumSizeLow, LPCWSTR name);
ORVA_WIN_API LPVOID MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow, SIZE_T bytes);
ORVA_WIN_API BOOL UnmapViewOfFile(LPCVOID view);

ORVA_WIN_API DWORD GetFileAttributesW(LPCWSTR fileName);
// Only FILE_ATTRIBUTE_READONLY has an effect (the owner's write permission); the other marks are accepted.
ORVA_WIN_API BOOL SetFileAttributesW(LPCWSTR fileName, DWORD attributes);
ORVA_WIN_API BOOL PathFileExistsW(LPCWSTR path);
ORVA_WIN_API BOOL DeleteFileW(LPCWSTR fileName);
ORVA_WIN_API BOOL CopyFileW(LPCWSTR existingFile, LPCWSTR newFile, BOOL failIfExists);
ORVA_WIN_API BOOL MoveFileExW(LPCWSTR existingFile, LPCWSTR newFile, DWORD flags);
ORVA_WIN_API BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES security);
ORVA_WIN_API BOOL RemoveDirectoryW(LPCWSTR path);

// Wildcards '*' and '?' in the last component, matched without regard to case; names in caseless order.
ORVA_WIN_API HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data);
ORVA_WIN_API BOOL FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW data);
ORVA_WIN_API BOOL FindClose(HANDLE find);

ORVA_WIN_API DWORD GetTempPathW(DWORD size, LPWSTR buffer);
ORVA_WIN_API UINT GetTempFileNameW(LPCWSTR path, LPCWSTR prefix, UINT unique, LPWSTR tempFileName);
// Narrow forms: texts in the ANSI code page; sizes and results count bytes.
ORVA_WIN_API DWORD GetTempPathA(DWORD size, LPSTR buffer);
ORVA_WIN_API UINT GetTempFileNameA(LPCSTR path, LPCSTR prefix, UINT unique, LPSTR tempFileName);
// The first folder of `path` (';'-separated; null: the program's folder, the current folder and PATH)
// holding `fileName` (with `extension` appended when the name has none). Answers the length of the full
// path without its terminator, or the size needed with it when the buffer is too small; 0 when no folder
// holds the file (ERROR_FILE_NOT_FOUND). `filePart` (may be null) points at the name in the buffer.
ORVA_WIN_API DWORD SearchPathW(LPCWSTR path, LPCWSTR fileName, LPCWSTR extension, DWORD size, LPWSTR buffer,
                               LPWSTR* filePart);
ORVA_WIN_API DWORD SearchPathA(LPCSTR path, LPCSTR fileName, LPCSTR extension, DWORD size, LPSTR buffer,
                               LPSTR* filePart);
ORVA_WIN_API DWORD GetFullPathNameW(LPCWSTR fileName, DWORD size, LPWSTR buffer, LPWSTR* filePart);
ORVA_WIN_API DWORD GetCurrentDirectoryW(DWORD size, LPWSTR buffer);
ORVA_WIN_API BOOL SetCurrentDirectoryW(LPCWSTR path);

ORVA_WIN_API HRESULT SHGetFolderPathW(HWND owner, int folder, HANDLE token, DWORD flags, LPWSTR path);
ORVA_WIN_API BOOL SHGetSpecialFolderPathW(HWND owner, LPWSTR path, int folder, BOOL create);
}

namespace win {
// Opens a file as _wfopen does ("r", "w", "a", "+", "b", "t", ", ccs=UTF-8"). The stream itself does no
// newline translation: write text that must have CR LF line ends with writeText. With ccs=UTF-8 a new file
// gets a byte-order mark and a read skips one. Null with errno set on failure.
ORVA_WIN_API FILE* openFile(std::u16string_view path, std::u16string_view mode);
// A text-mode stream as _wfopen gives it with "r", "w" or "a" (and "t"; no "+"): each '\n' written
// becomes CR LF, and a CR before a LF is dropped when reading. Seeking works on the file's own bytes.
ORVA_WIN_API FILE* openTextFile(std::u16string_view path, std::u16string_view mode);
// Writes text as a Windows text-mode stream does: every '\n' becomes "\r\n". False on a write error.
ORVA_WIN_API bool writeText(FILE* file, std::string_view text);
ORVA_WIN_API bool writeText(FILE* file, std::u16string_view text);  // as UTF-8
// Whether two paths name the same file or folder (device and inode), e.g. through two spellings or links.
ORVA_WIN_API bool sameFile(std::u16string_view a, std::u16string_view b);
// Replaces the file at `path` (Windows form or the platform's) by `bytes` so that no failure and no crash
// leaves it partly written: the bytes go into a new file of a random name in the same folder, created
// exclusively and following no link, which is synced and renamed over the name; the folder is synced
// after. The new file keeps the old one's permissions (a new one gets the umask's); a symbolic link at the
// name stays, and the file it leads to is the one replaced; a read-only file is not replaced
// (ERROR_ACCESS_DENIED). On failure the old file is as it was, nothing
// is left behind and GetLastError tells why (ERROR_DISK_FULL for a full disk).
ORVA_WIN_API bool replaceFileAtomically(std::u16string_view path, std::string_view bytes);
// The same for a path of the platform's (UTF-8).
ORVA_WIN_API bool replaceHostFileAtomically(const std::string& hostPath, std::string_view bytes);
}  // namespace win
