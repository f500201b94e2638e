// Waiting for a message, for a program's own message loop (a preview that shows until it is closed), and
// the scripted user's turn on a modeless window.
#pragma once

#include "ui/api.h"
#include "ui/user.h"

extern "C" {
// Returns once a message waits (TRUE), running the timers that come due. When nothing can ever arrive
// (no timer, or the manual timer clock) the scripted user takes its turn on the active window (the
// oldest waiting block of actions, as a dialog would take it), TRUE; FALSE when it has nothing to do,
// so that the loop's owner ends what waits instead of waiting for ever.
ORVA_UI_API BOOL WaitMessage();
}

namespace ui::script {
// The oldest waiting block of actions (queued, else the action source's) done on an open window, as
// runOnWindow does them; false when no block waits, the window does not exist or a modal dialog runs.
ORVA_UI_API bool modelessTurn(HWND window);
}  // namespace ui::script
