// LockWindowUpdate: the one window whose drawing a program has locked.
#include "ui/lockupdate.h"

#include <mutex>

namespace {
std::mutex g_mutex;
HWND g_locked = nullptr;
}  // namespace

namespace ui {
HWND updateLockedWindow() {
    std::lock_guard lock(g_mutex);
    return g_locked && IsWindow(g_locked) ? g_locked : nullptr;
}
}  // namespace ui

extern "C" BOOL LockWindowUpdate(HWND window) {
    HWND unlocked = nullptr;
    {
        std::lock_guard lock(g_mutex);
        if (g_locked && !IsWindow(g_locked)) g_locked = nullptr;  // a locked window that went frees the lock
        if (window) {
            if (g_locked || !IsWindow(window)) return FALSE;
            g_locked = window;
            return TRUE;
        }
        if (!g_locked) return FALSE;
        unlocked = g_locked;
        g_locked = nullptr;
    }
    // What changed while it was locked is drawn now.
    InvalidateRect(unlocked, nullptr, TRUE);
    return TRUE;
}
