// LockWindowUpdate: one window of the process at a time has its drawing locked while a program refills
// it; unlocking repaints it.
#pragma once

#include "ui/api.h"
#include "ui/user.h"

extern "C" {
// A window locks (TRUE) when none is locked; null unlocks the locked one (FALSE when none was).
ORVA_UI_API BOOL LockWindowUpdate(HWND window);
}

namespace ui {
// The window whose drawing is locked, or null.
ORVA_UI_API HWND updateLockedWindow();
}  // namespace ui
