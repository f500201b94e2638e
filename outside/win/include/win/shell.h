// The shell's verbs on files and addresses. Nothing is opened here: each call is recorded, so a test (or
// a log) sees what the program asked the shell to open.
#pragma once

#include <string>
#include <vector>

#include "win/types.h"

extern "C" {
// Answers a value above 32 (42) for the verbs "open" and null, else SE_ERR_NOASSOC (31). The call is
// appended to win::shellExecuteLog() and written to stderr as one line:
//   ShellExecute verb="open" file="https://..." parameters="" show=5
ORVA_WIN_API HINSTANCE ShellExecuteW(HWND window, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters,
                                     LPCWSTR directory, INT show);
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
