// The shell's verbs on files and addresses. Nothing is opened here: each call is recorded, so a test (or
// a log) sees what the program asked the shell to open.
#pragma once

#include <string>
#include <vector>

#include "win/types.h"

#define SEE_MASK_NOCLOSEPROCESS 0x00000040u
#define SE_ERR_FNF 2
#define SE_ERR_NOASSOC 31

struct SHELLEXECUTEINFOW {
    DWORD cbSize;
    ULONG fMask;
    HWND hwnd;
    LPCWSTR lpVerb;
    LPCWSTR lpFile;
    LPCWSTR lpParameters;
    LPCWSTR lpDirectory;
    int nShow;
    HINSTANCE hInstApp;
    void* lpIDList;
    LPCWSTR lpClass;
    HKEY hkeyClass;
    DWORD dwHotKey;
    HANDLE hIcon;
    HANDLE hProcess;
};
static_assert(sizeof(SHELLEXECUTEINFOW) == 112);

extern "C" {
// Answers a value above 32 (42) for the verbs "open" and null, else SE_ERR_NOASSOC (31). The call is
// appended to win::shellExecuteLog() and written to stderr as one line:
//   ShellExecute verb="open" file="https://..." parameters="" show=5
ORVA_WIN_API HINSTANCE ShellExecuteW(HWND window, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters,
                                     LPCWSTR directory, INT show);
// A program (verb null or "open", the file found with ".exe" added when it has no extension, in the
// program's folder, the system folder, the current folder or PATH) is started with the parameters as
// the rest of its command line; with SEE_MASK_NOCLOSEPROCESS its process handle is handed back. hInstApp
// is 42 when it started, SE_ERR_FNF when no such program exists. Anything else goes as ShellExecuteW.
ORVA_WIN_API BOOL ShellExecuteExW(SHELLEXECUTEINFOW* info);
}

namespace win {
struct ShellExecuteCall {
    std::u16string verb;
    std::u16string file;
    std::u16string parameters;
    std::u16string directory;
    int show = 0;
};
ORVA_WIN_API std::vector<ShellExecuteCall> shellExecuteLog();
ORVA_WIN_API void shellExecuteClear();
}  // namespace win
