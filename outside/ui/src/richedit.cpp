// The rich edit class: the edit control's procedure and look under the class name the dialogs' templates
// give, registered on demand as the rich edit library is loaded.
#include "ui/richedit.h"

#include <atomic>
#include <mutex>

#include "window_impl.h"

namespace {
std::atomic<bool> g_available{true};
}

namespace ui {
void setRichEditAvailable(bool available) { g_available = available; }
}  // namespace ui

BOOL AfxInitRichEdit() {
    if (!g_available) return FALSE;
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSEXW c{};
        c.cbSize = sizeof c;
        c.lpfnWndProc = ui::detail::withStandardLook<ui::detail::editProc>;
        c.lpszClassName = RICHEDIT_CLASS10A;
        RegisterClassExW(&c);
    });
    return TRUE;
}
