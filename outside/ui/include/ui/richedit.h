// The rich edit control as the dialogs use it: class "RICHEDIT", made available by AfxInitRichEdit, a
// multi-line edit that shows its text from its first visible line and scrolls by lines and pages. The
// scrolling messages also work on multi-line edits.
#pragma once

#include "ui/api.h"
#include "ui/user.h"

#define RICHEDIT_CLASS10A u"RICHEDIT"

#define EM_SCROLL 0x00B5
#define EM_LINESCROLL 0x00B6
#define EM_GETFIRSTVISIBLELINE 0x00CE

// Registers the class (once); FALSE when the library is made unavailable.
ORVA_UI_API BOOL AfxInitRichEdit();

namespace ui {
// Tests: AfxInitRichEdit fails while the library is unavailable (windows of the class made before stay).
ORVA_UI_API void setRichEditAvailable(bool available);
}  // namespace ui
