// Help of the raster dialogs: topics of the host's help file by help context (Help button and F1), and
// the raster help file as a whole (the title bar's help button).
#pragma once

#include <cstdint>
#include <string>

#include "win/types.h"

// The title bar's help button as a system command.
#ifndef SC_CONTEXTHELP
#define SC_CONTEXTHELP 0xF180
#endif

// The help contexts of the raster dialogs.
inline constexpr uint32_t kHelpImageManager = 179;
inline constexpr uint32_t kHelpImageDetails = 194;
inline constexpr uint32_t kHelpImageAttach = 196;
inline constexpr uint32_t kHelpDisplaySettings = 198;

// The topic of `context` in the host's help file, shown through the HTML help library in the host's main
// window; nothing when the file cannot be found (the user is told) or the library is missing.
void showHelpTopic(uint32_t context);
// The host's help file is known and exists; else the user is told (OK box) and false.
bool findHelpFile();
// The help file found (empty before the first lookup).
const std::u16string& HelpFilePath();
// Forgets the help file found, so that the next lookup reads the registry afresh.
void ForgetHelpFile();
// The raster help file beside the host's program, opened with the shell for `dialog`.
void OpenRasterHelpFile(HWND dialog);

// `folder` and `name` joined with exactly one backslash (none when the folder is empty).
std::u16string JoinHelpPath(const std::u16string& folder, const std::u16string& name);
