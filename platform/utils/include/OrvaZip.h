// Zip archives: reading (items by index or name, into files or memory) and writing (items from files,
// handles or memory), and the removal of a folder with everything in it.
//
// Names of files and folders given to the reading functions and to the file-system functions are in the
// ANSI code page; the writing functions take Windows handles and UTF-16 names. Every function answers a
// result code (ZR_OK is 0, the others below); a null handle gives ZR_ARGS, one of the other kind ZR_ZMODE.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "OrvaUtilsApi.h"

struct HZIP__;
using HZIP = HZIP__*;
using ZRESULT = uint32_t;

// One item, as GetZipItem and FindZipItem describe it. Times are seconds since 1970.
struct ZIPENTRY {
    int32_t index;    // the item's number, or (index -1 asked) the number of items
    char name[260];   // ANSI, made safe: no drive, no leading separator, no ".." step
    uint32_t attr;    // the high half of the external attributes (Unix mode), 0x4000 added for a folder
    int64_t atime;
    int64_t ctime;
    int64_t mtime;
    uint32_t comp_size;
    uint32_t unc_size;
};
static_assert(sizeof(ZIPENTRY) == 304);
static_assert(offsetof(ZIPENTRY, attr) == 264);
static_assert(offsetof(ZIPENTRY, atime) == 272);
static_assert(offsetof(ZIPENTRY, comp_size) == 296);

enum : ZRESULT {
    ZR_OK = 0,
    ZR_NODUPH = 0x100,      // duplicating a handle failed
    ZR_NOFILE = 0x200,      // a file cannot be opened or made, or the source is no readable archive
    ZR_NOALLOC = 0x300,     // the memory of an in-memory archive cannot be had
    ZR_WRITE = 0x400,       // writing failed
    ZR_NOTFOUND = 0x500,    // no item of that name
    ZR_MORE = 0x600,        // more of the item remains (extraction into memory)
    ZR_CORRUPT = 0x700,     // the item's local header does not match the directory
    ZR_READ = 0x800,        // reading or seeking in the source failed
    ZR_PASSWORD = 0x1000,   // wrong password
    ZR_ARGS = 0x10000,      // bad arguments, or a null handle
    ZR_MEMSIZE = 0x30000,   // the memory block is too small
    ZR_FAILED = 0x40000,    // the archive has failed before
    ZR_ENDED = 0x50000,     // the archive has already been closed
    ZR_MISSIZE = 0x60000,   // the source's stated size was wrong
    ZR_ZMODE = 0x80000,     // the handle is of the other kind
    ZR_NOTINITED = 0x1000000,  // the archive object is in the wrong state
    ZR_SEEK = 0x2000000,       // the output or source cannot seek
    ZR_NOCHANGE = 0x4000000,   // the storage method would have to change on an output that cannot seek
    ZR_FLATE = 0x5000000,      // an error inside compression or decompression
};

// Sources and targets of the writing functions.
enum : uint32_t {
    ZIP_HANDLE = 1,    // an open Windows file handle
    ZIP_FILENAME = 2,  // a UTF-16 file name
    ZIP_MEMORY = 3,    // a block of memory
    ZIP_FOLDER = 4,    // a folder item (ZipAdd only)
};

// ---- reading: null on failure; the base folder is the current folder.
ORVA_UTILS_API HZIP OpenZip(const char* fileName, const char* password);
// A copy of the archive in memory is read.
ORVA_UTILS_API HZIP OpenZip(void* data, unsigned int length, const char* password);
// The archive begins at the file's position, which must be known (a regular file); the file stays open.
ORVA_UTILS_API HZIP OpenZipHandle(FILE* file, const char* password);
// Index -1: the number of items in entry->index.
ORVA_UTILS_API ZRESULT GetZipItem(HZIP zip, int index, ZIPENTRY* entry);
ORVA_UTILS_API ZRESULT FindZipItem(HZIP zip, const char* name, bool ignoreCase, int* index, ZIPENTRY* entry);
// Into a file: below the base folder unless the name begins with a separator or a drive; missing folders
// are made, the item's times set. A folder item makes the folder.
ORVA_UTILS_API ZRESULT UnzipItem(HZIP zip, int index, const char* fileName);
ORVA_UTILS_API ZRESULT UnzipItemHandle(HZIP zip, int index, FILE* file);
// Into memory, continuing where the last call for the same index stopped: ZR_MORE while more remains.
ORVA_UTILS_API ZRESULT UnzipItem(HZIP zip, int index, void* buffer, unsigned int length);
ORVA_UTILS_API ZRESULT SetUnzipBaseDir(HZIP zip, const char* folder);
ORVA_UTILS_API ZRESULT CloseZipU(HZIP zip);

// ---- writing: flags ZIP_HANDLE (duplicated), ZIP_FILENAME (created or replaced) or ZIP_MEMORY (length
// bytes at target, or a page-file block of length bytes when target is null). Null on failure.
ORVA_UTILS_API HZIP CreateZipZ(void* target, unsigned int length, uint32_t flags);
// Names are folded to their base letters (the table of the library), then converted to ANSI; folders and
// archives of other packers (.Z .zip .zoo .arc .lzh .arj .gz .tgz) are stored, everything else deflated.
ORVA_UTILS_API ZRESULT ZipAdd(HZIP zip, const char16_t* name, void* source, unsigned int length, uint32_t flags);
ORVA_UTILS_API ZRESULT CloseZipZ(HZIP zip);

// ---- folders (ANSI paths).
ORVA_UTILS_API int IsDots(const char* name);
// Removes a folder below a drive root ("X:\..." only) with everything in it; links are removed, never
// followed. Nonzero on success.
ORVA_UTILS_API int RecursiveDelete(const char* folder);
