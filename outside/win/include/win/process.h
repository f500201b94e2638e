// Processes: CreateProcessW over posix_spawn with an argument vector (never a shell), exit codes, waits, the
// input-idle signal, command lines split and built with the Windows rules, and the real-time clock calls.
//
// Input idle: a started process finds in ORVA_IDLE_FD a pipe its parent watches; when it is ready for input
// it calls win::signalInputIdle (OrvaSignalInputIdle), which WaitForInputIdle in the parent then reports.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "win/file.h"
#include "win/types.h"

struct STARTUPINFOW {
    DWORD cb;
    LPWSTR lpReserved;
    LPWSTR lpDesktop;
    LPWSTR lpTitle;
    DWORD dwX;
    DWORD dwY;
    DWORD dwXSize;
    DWORD dwYSize;
    DWORD dwXCountChars;
    DWORD dwYCountChars;
    DWORD dwFillAttribute;
    DWORD dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    LPBYTE lpReserved2;
    HANDLE hStdInput;
    HANDLE hStdOutput;
    HANDLE hStdError;
};
using LPSTARTUPINFOW = STARTUPINFOW*;
static_assert(sizeof(STARTUPINFOW) == 104);
static_assert(offsetof(STARTUPINFOW, dwFlags) == 60 && offsetof(STARTUPINFOW, wShowWindow) == 64);

struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
};
using LPPROCESS_INFORMATION = PROCESS_INFORMATION*;
static_assert(sizeof(PROCESS_INFORMATION) == 24);

#define STILL_ACTIVE 259u
#define WAIT_OBJECT_0 0u
#define WAIT_ABANDONED 0x80u
#define WAIT_TIMEOUT 258u
#define MAXIMUM_WAIT_OBJECTS 64u
#define WAIT_FAILED 0xFFFFFFFFu

#define DEBUG_PROCESS 0x1u
#define CREATE_SUSPENDED 0x4u
#define DETACHED_PROCESS 0x8u
#define CREATE_NEW_CONSOLE 0x10u
#define NORMAL_PRIORITY_CLASS 0x20u
#define CREATE_NEW_PROCESS_GROUP 0x200u
#define CREATE_UNICODE_ENVIRONMENT 0x400u
#define CREATE_NO_WINDOW 0x08000000u

#define STARTF_USESHOWWINDOW 0x1u
#define STARTF_USESTDHANDLES 0x100u

extern "C" {
// With no application name the first token of the command line names the program, searched for in the
// program's own folder, the current folder and PATH, with ".exe" added when the name has no extension (a
// name without extension is also tried as written, for Linux programs). The command line is split into the
// child's argv with the Windows rules. Console, window and priority flags have no effect; CREATE_SUSPENDED
// and DEBUG_PROCESS are refused; standard handles are not passed on.
ORVA_WIN_API BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                                 LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                                 LPVOID environment, LPCWSTR currentDirectory, LPSTARTUPINFOW startupInfo,
                                 LPPROCESS_INFORMATION processInformation);
// STILL_ACTIVE while the process runs, then its exit code (a process ended by a signal: 3 for an abort,
// 0xC0000005 for a memory fault, 1 for any other, or the code given to TerminateProcess).
ORVA_WIN_API BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);
// Process and thread handles (a thread handle stands for the process's main thread and ends with it).
ORVA_WIN_API DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
// 1 to MAXIMUM_WAIT_OBJECTS process or thread handles: with waitAll, WAIT_OBJECT_0 once every one has
// ended; otherwise WAIT_OBJECT_0 + the index of the first that has. WAIT_TIMEOUT when the time runs out,
// WAIT_FAILED for a bad count or handle.
ORVA_WIN_API DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);
// 0 once the process has signalled that it is idle for input, WAIT_TIMEOUT when it has not within the
// time, WAIT_FAILED when it ended without signalling.
ORVA_WIN_API DWORD WaitForInputIdle(HANDLE process, DWORD milliseconds);
ORVA_WIN_API BOOL TerminateProcess(HANDLE process, UINT exitCode);
ORVA_WIN_API DWORD GetCurrentProcessId();
ORVA_WIN_API void GetStartupInfoW(LPSTARTUPINFOW startupInfo);
// The command line of this process, rebuilt from its argv.
ORVA_WIN_API LPWSTR GetCommandLineW();
// One allocation (pointers followed by the texts): release it with free(), which is what LocalFree does.
ORVA_WIN_API LPWSTR* CommandLineToArgvW(LPCWSTR commandLine, int* argc);
ORVA_WIN_API void OrvaSignalInputIdle();

// Real time, independent of the timer clock of win/timer.h.
ORVA_WIN_API void Sleep(DWORD milliseconds);
ORVA_WIN_API DWORD GetTickCount();
ORVA_WIN_API ULONGLONG GetTickCount64();
// A monotonic counter of 10 MHz, as Windows reports on current machines.
ORVA_WIN_API BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
ORVA_WIN_API BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
}

namespace win {
// Splits a command line as the Windows run-time does: the program name runs to the first blank or is
// quoted (no escapes); in the arguments 2n backslashes before a quote give n backslashes and a quote that
// opens or closes a quoted part, 2n+1 give n backslashes and a literal quote, and "" inside a quoted part
// gives a literal quote.
ORVA_WIN_API std::vector<std::u16string> splitCommandLine(std::u16string_view commandLine);
// One argument written so that splitCommandLine gives it back unchanged.
ORVA_WIN_API std::u16string quoteArgument(std::u16string_view argument);
// A command line whose split is argv again. The program name cannot hold a quote: any is dropped.
ORVA_WIN_API std::u16string buildCommandLine(const std::vector<std::u16string>& argv);
// Tells the parent that this process is ready for input; later calls do nothing.
ORVA_WIN_API void signalInputIdle();
}  // namespace win
