// The translation assistant switch: whether the assistant is loaded when the host starts (per user, the
// platform root's "Settings"), and the two commands of the group "VARDAPLANTRANSLATION".
#pragma once

#include <cstdint>

#include "win/types.h"

class IOrvaIOManager;

namespace translation {

// The assistant's library, loaded by file name.
inline constexpr char16_t kAssistantLibrary[] = u"PvTranslationx64.dll";
inline constexpr char16_t kCommandGroup[] = u"VARDAPLANTRANSLATION";

// False when the Settings key or the value is missing.
bool readSwitch(bool& on);
// Creates the Settings key when it is missing (a new user).
bool writeSwitch(bool on);

// Loads the assistant into the shared handle unless it is loaded already; the shared handle.
HMODULE ensureAssistant();
// Frees the assistant when the shared handle is set and clears it.
void freeAssistant();

// "TRANSLATION_ASSIST": the assistant's dialog with 4 and the host's main window; errors are dropped.
void showAssistant();
// "TRANSLATION_ENABLEONSTARTUP" over the host's command-line input (null: the command ends at once).
void askSwitch(IOrvaIOManager* io);
// The module's start: a missing value is written as off; with the switch on the assistant is loaded.
void startUp();

}  // namespace translation
