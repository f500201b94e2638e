// Layered window attributes, kept per window handle (handles are never reused).
#include <map>
#include <mutex>

#include "ui/user.h"

namespace {
struct Layered {
    COLORREF key;
    BYTE alpha;
    DWORD flags;
};
std::mutex g_lock;
std::map<HWND, Layered>& table()
{
    static std::map<HWND, Layered> t;
    return t;
}
// The style is asked for on each call, so attributes already stored cannot be read while the
// window lacks WS_EX_LAYERED.
bool isLayered(HWND window)
{
    return IsWindow(window) && (static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)) & WS_EX_LAYERED) != 0;
}
}  // namespace

extern "C" BOOL SetLayeredWindowAttributes(HWND window, COLORREF key, BYTE alpha, DWORD flags)
{
    if (!isLayered(window)) return FALSE;
    std::lock_guard<std::mutex> hold(g_lock);
    // Replaces all three values, whichever of them flags names.
    table()[window] = Layered{key, alpha, flags};
    return TRUE;
}

extern "C" BOOL GetLayeredWindowAttributes(HWND window, COLORREF* key, BYTE* alpha, DWORD* flags)
{
    if (!isLayered(window)) return FALSE;
    std::lock_guard<std::mutex> hold(g_lock);
    auto it = table().find(window);
    // A layered window whose attributes were never set has no entry and fails too. The out values
    // are then left untouched.
    if (it == table().end()) return FALSE;
    if (key) *key = it->second.key;
    if (alpha) *alpha = it->second.alpha;
    if (flags) *flags = it->second.flags;
    return TRUE;
}
