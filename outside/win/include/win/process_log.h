// The record of process starts (CreateProcessW).
#pragma once

#include <string>
#include <vector>

#include "win/types.h"

namespace win {
// Every CreateProcessW call, oldest first: the application name as given (empty: none) and the command
// line split into its arguments. The Windows shell ("explorer.exe" named by the command line) is not on
// this system and is not started: its call is recorded, written to stderr as "CreateProcess <command
// line>", and answers a process that has already ended with code 0.
struct ProcessStart {
    std::u16string application;
    std::vector<std::u16string> arguments;
};
ORVA_WIN_API std::vector<ProcessStart> processStartLog();
ORVA_WIN_API void processStartClear();
}  // namespace win
