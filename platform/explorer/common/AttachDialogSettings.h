// What the reference attach dialogs (the reference manager's and the explorer's) remember per profile
// under "Dialogs\XattachDialog": the three on-screen switches and the kind of path kept.
#pragma once

#include <string>

#include "win/registry.h"

struct AttachDialogSettings {
  int locationOnScreen = 1;
  int scaleOnScreen = 0;
  int rotationOnScreen = 0;
  int retainPath = 0;  // 0 full, 1 relative, 2 no path
};

// The key below HKEY_CURRENT_USER, in the current registry profile.
std::u16string attachDialogKeyPath();
// A value that is missing, not a DWORD or out of range keeps the default.
AttachDialogSettings readAttachDialogSettings(HKEY key);
void writeAttachDialogSettings(HKEY key, const AttachDialogSettings& settings);
