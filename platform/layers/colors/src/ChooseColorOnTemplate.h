// The system colour dialog on a template of the current resource module with a hook, as the colour dialog
// and the colour-book editor run it: flags 0x53, starting from 0x808080.
#pragma once

#include "ui/commdlg.h"

namespace colorbooks {
// Nonzero when the user pressed OK; `result` then holds the colour. A missing template makes the call fail.
BOOL ChooseColorOnTemplate(UINT templateId, HWND owner, COLORREF* customColors, LPCCHOOKPROC hook, COLORREF* result);
}  // namespace colorbooks
