// The stand-in printer driver's own property dialog (DocumentPropertiesW with DM_IN_PROMPT).
#pragma once

#include "print/winspool.h"

namespace winspool {
// Shows copies, orientation and paper of the settings; on OK they hold the user's choices (the paper as
// dmPaperSize only) and the answer is IDOK, else IDCANCEL and the settings are unchanged.
int promptDriverSettings(HWND owner, const Printer& printer, DEVMODEW& settings);
}  // namespace winspool
