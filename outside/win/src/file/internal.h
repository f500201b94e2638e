// Shared inside libOrvaWin only: the handle table, path parsing and a few helpers of the file, process and
// pipe services. Nothing here is exported.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win/file.h"
#include "win/types.h"

struct stat;
struct timespec;

namespace win::detail {

// ---- handles -----------------------------------------------------------------------------------------

enum class Kind { File, Find, Process, Thread, PipeServer, PipeClient, Mapping, Worker };

struct Object {
    virtual ~Object() = default;
    virtual Kind kind() const = 0;
    // Called by CloseHandle while other threads may still hold the object (a blocked ConnectNamedPipe),
    // when the last handle to it is closed (DuplicateHandle gives an object several).
    virtual void onClose() {}
    std::atomic<int> handles{0};  // entries of the handle table that name this object
};

// Files and pipes: what ReadFile, WriteFile and FlushFileBuffers work on.
struct IoObject : Object {
    // Each returns 0 or a Windows error code.
    virtual DWORD read(void* buf, DWORD size, DWORD& done) = 0;
    virtual DWORD write(const void* buf, DWORD size, DWORD& done) = 0;
    virtual DWORD flush() = 0;
};

HANDLE addHandle(std::shared_ptr<Object> obj);
std::shared_ptr<Object> lookupHandle(HANDLE h);
std::shared_ptr<Object> takeHandle(HANDLE h);  // removes it from the table

template <class T>
std::shared_ptr<T> lookupAs(HANDLE h)
{
    return std::dynamic_pointer_cast<T>(lookupHandle(h));
}

// The descriptor of a file handle (not a folder), with its access; -1 for any other handle. The handle
// keeps it: a caller that keeps using it past the handle's life duplicates it.
int fileDescriptorOf(HANDLE handle, bool* canRead, bool* canWrite);

// ---- errors ------------------------------------------------------------------------------------------

DWORD errnoToWin(int e);
// Sets the last error from errno (or the given code) and returns FALSE, for the common failure exit.
BOOL failErrno();
BOOL fail(DWORD code);

// ENOENT refined as Windows does: ERROR_PATH_NOT_FOUND when the folder is missing, else FILE_NOT_FOUND.
DWORD notFoundCode(const std::string& hostPath);
// The hidden, system, temporary and not-indexed attributes of a file this process created (by its
// descriptor), and their end when it deletes the file.
void keepAttributes(int fd, DWORD attributes);
void forgetAttributes(const std::string& hostPath);
// Windows attributes of a file from its status (struct stat), with the attributes kept above.
DWORD attributesOf(const struct ::stat& st);
FILETIME toFileTime(const struct ::timespec& t);

// ---- text --------------------------------------------------------------------------------------------

// Length of a zero-terminated UTF-16 text (0 for null).
size_t length16(const char16_t* s);
// Compares without regard to case (Unicode simple case folding).
int compareCaseless(std::u16string_view a, std::u16string_view b);
bool equalCaseless(std::u16string_view a, std::u16string_view b);
bool equalCaselessUtf8(std::string_view a, std::string_view b);
std::u16string foldCase(std::u16string_view s);
// Copies a result into a caller's buffer with the Windows size rules: the length without terminator when it
// fits, else the size needed including the terminator (buffer untouched).
DWORD copyOut(std::u16string_view s, char16_t* buf, DWORD size);

// ---- environment -------------------------------------------------------------------------------------

// Reads a variable of the process environment (names compared without regard to case).
std::optional<std::string> envGet(std::string_view name);
// "NAME=value" entries of the whole environment, for a child process.
std::vector<std::string> envBlock();

// ---- pipes -------------------------------------------------------------------------------------------

// Whether a name has the form \\.\pipe\<name>.
bool isPipeName(std::u16string_view name);
// The client end of a named pipe for CreateFileW; null with error set when there is none.
HANDLE openPipeClient(std::u16string_view name, DWORD access, DWORD& error);

// ---- paths -------------------------------------------------------------------------------------------

struct ParsedPath {
    enum class Root { Drive, Unc, Posix } root = Root::Posix;
    char16_t drive = u'C';          // upper case, for Root::Drive
    std::u16string server, share;   // for Root::Unc
    std::vector<std::u16string> parts;  // components below the root
    bool trailingSeparator = false;
};

// Turns any path the system may give (drive, UNC, root-relative, relative, Linux absolute) into an absolute
// one, with "." and ".." resolved lexically as Windows does (".." stops at the root). Linux absolute paths
// keep their components as written when keepPosix is set. Empty when the path cannot name a file.
std::optional<ParsedPath> parsePath(std::u16string_view path, bool keepPosix, DWORD* error = nullptr);
// The Linux folder a drive letter or a UNC share stands for (no trailing slash; "/" stays "/").
std::string driveRoot(char16_t drive);
std::string uncRoot();
// Linux path of a parsed path; with caseFallback, components that do not exist as written are looked up
// without regard to case.
std::string toHost(const ParsedPath& p, bool caseFallback);
// Windows form of a parsed path: "X:\a\b", "\\server\share\a", or "/a/b" for Linux paths.
std::u16string toWindows(const ParsedPath& p);

// hostPath, with the last component kept as written (for names that are about to be created or renamed).
std::string hostPathForCreate(std::u16string_view path);

// mkdir -p; true when the folder exists afterwards.
bool makeFolders(const std::string& path, unsigned mode);
// The login name, made safe as one path component.
std::string userName();

// The folder the running program lies in (Linux form, no trailing slash).
std::string programFolder();

// ---- threads -----------------------------------------------------------------------------------------

// A handle of a thread made by CreateThread: true with the wait's result in *result, false for any other
// handle (a process or its main thread).
bool waitCreatedThread(HANDLE h, DWORD milliseconds, DWORD* result);

}  // namespace win::detail
