// The CAD host stand-in (libOrvaHost.so): command-line output and the host program's parts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#define ORVA_HOST_API __attribute__((visibility("default")))

// Command-line output: to stdout and to the host log (wide printf rules: %s wide, %S narrow).
extern "C" ORVA_HOST_API int32_t ovPrintf(const char16_t* format, ...);
// A message queued for the command line; the headless host has no queue to wait behind, so it is
// written as ovPrintf writes it.
extern "C" ORVA_HOST_API int32_t ovPrintfAsync(const char16_t* format, ...);

namespace ovhost {

// What Orva.exe was started with. Unknown switches are kept and ignored.
struct Options {
  std::u16string profile;                // /p
  bool nologo = false;                   // /nologo
  std::vector<std::u16string> modules;   // /ld, in order
  std::u16string script;                 // /b
  std::u16string drawing;                // a drawing to open at start
  std::vector<std::u16string> ignored;   // anything else
};

// Reads the program's arguments (without the program name). False with a message for a switch that
// lacks its value.
ORVA_HOST_API bool parseCommandLine(const std::vector<std::u16string>& args, Options& options,
                                    std::u16string& error);

// The whole program: start, run the script (or standard input), stop. Answers the exit code: 0 when
// every command succeeded, 1 when one failed, 2 when the host could not start.
ORVA_HOST_API int runHost(const Options& options);

// The parts of runHost, for tests that drive the host in their own process.
// start: the profile, the kit, a first document (or the drawing), the modules; false with a message
// on stderr when a module cannot be loaded.
ORVA_HOST_API bool start(const Options& options);
// Runs commands from the script queue until it is exhausted or QUIT; answers how many commands failed.
ORVA_HOST_API int runCommands();
// Unloads the modules (last loaded first), closes the documents and stops the kit.
ORVA_HOST_API void stop();
ORVA_HOST_API bool isRunning();
// Runs one command as if typed (its answers come from the script queue); true when it succeeded.
ORVA_HOST_API bool runCommand(const std::u16string& name);
// Why the last command failed (empty when it did not).
ORVA_HOST_API std::u16string lastFailure();

// Everything written to the command line since start (or the last clearOutput).
ORVA_HOST_API std::u16string output();
ORVA_HOST_API void clearOutput();
// The log file (UTF-8) that receives the command-line output as well; empty: none. ORVA_HOST_LOG sets it
// at start.
ORVA_HOST_API void setLogFile(const std::string& path);
// One line (UTF-8) into the log file only: what the UI framework tells of the dialogs.
ORVA_HOST_API void appendToLog(const std::string& line);

// The registry key (under HKEY_CURRENT_USER) whose "Profiles" subkey holds the host profiles.
ORVA_HOST_API std::u16string hostUserKey();
// A value of the loaded profile ("Config\\MENU", "Version"...), empty when absent.
ORVA_HOST_API std::u16string profileValue(const std::u16string& name);

}  // namespace ovhost
