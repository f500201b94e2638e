// A message box takes the keyboard focus while it is open and gives it back when closed, so the control
// that had it sees its focus go and come back (an edit notifies EN_KILLFOCUS, then EN_SETFOCUS).
#include "ui/user.h"
#include "win/msgbox.h"

namespace {

HWND takeFocus() {
    HWND had = GetFocus();
    if (had) SetFocus(nullptr);
    return had;
}

void giveFocusBack(HWND had) {
    if (had && IsWindow(had)) SetFocus(had);
}

struct Install {
    Install() { win::msgBoxSetFocusHooks(&takeFocus, &giveFocusBack); }
    ~Install() { win::msgBoxSetFocusHooks(nullptr, nullptr); }
} install;

}  // namespace
