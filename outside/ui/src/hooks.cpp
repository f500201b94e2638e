/*
 * Keeps a process-wide chain of message hooks and answers device capability queries. A message
 * enters at the newest hook, and older ones see it only if each hook passes it on through
 * CallNextHookEx. Capability queries go to an installed source first and fall back to the screen
 * DPI.
 */
#include "ui/hooks.h"

#include <algorithm>
#include <vector>

#include "window_impl.h"

namespace {
struct Hook {
    HOOKPROC proc;
    HHOOK handle;
};
std::vector<Hook>& hooks() {
    static auto* h = new std::vector<Hook>;  // the last set first
    return *h;
}
// Starts at 1 so that no handle is null, and counts on without reuse, so a removed hook's handle
// does not match a later one.
uintptr_t g_nextHook = 1;
int g_dpi = 96;
ui::DeviceCapsSource g_capsSource = nullptr;
ui::DcDeleted g_dcDeleted = nullptr;

LRESULT callFrom(size_t index, int code, WPARAM wp, LPARAM lp) {
    auto& h = hooks();
    // Running past the oldest hook ends the chain with 0.
    return index < h.size() ? h[index].proc(code, wp, lp) : 0;
}
}  // namespace

namespace ui {
void setScreenDpi(int dpi) { g_dpi = dpi; }
size_t messageHookCount() { return hooks().size(); }
void setDeviceContextHooks(DeviceCapsSource caps, DcDeleted deleted) {
    g_capsSource = caps;
    g_dcDeleted = deleted;
}
void notifyDcDeleted(HDC dc) {
    if (g_dcDeleted) g_dcDeleted(dc);
}
}  // namespace ui

namespace ui::detail {
void runMessageHooks(MSG* msg) {
    if (!hooks().empty()) callFrom(0, HC_ACTION, PM_REMOVE, reinterpret_cast<LPARAM>(msg));
}
}  // namespace ui::detail

extern "C" {

HHOOK SetWindowsHookExW(int kind, HOOKPROC proc, HINSTANCE, DWORD) {
    if (kind != WH_GETMESSAGE || !proc) return nullptr;
    HHOOK handle = reinterpret_cast<HHOOK>(g_nextHook++);
    // Inserting at the front makes the newest hook index 0, where runMessageHooks starts.
    hooks().insert(hooks().begin(), Hook{proc, handle});
    return handle;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wp, LPARAM lp) {
    auto& h = hooks();
    auto it = std::find_if(h.begin(), h.end(), [hook](const Hook& x) { return x.handle == hook; });
    // The place is looked up by handle on each call, since indexes shift as hooks come and go. A
    // hook already removed gets 0.
    return it == h.end() ? 0 : callFrom(static_cast<size_t>(it - h.begin()) + 1, code, wp, lp);
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
    auto& h = hooks();
    auto it = std::find_if(h.begin(), h.end(), [hook](const Hook& x) { return x.handle == hook; });
    if (it == h.end()) return FALSE;
    h.erase(it);
    return TRUE;
}

int GetDeviceCaps(HDC dc, int index) {
    int value = 0;
    if (g_capsSource && g_capsSource(dc, index, &value)) return value;
    return index == LOGPIXELSX || index == LOGPIXELSY ? g_dpi : 0;
}
}
