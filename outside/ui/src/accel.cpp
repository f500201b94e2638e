#include "ui/accel.h"

#include <mutex>
#include <unordered_set>
#include <vector>

#include "win/resource.h"

struct HACCEL__ {
    std::vector<ACCEL> entries;
};

namespace {

// Tables alive, so a stale or made-up handle is refused instead of read.
std::mutex& tablesLock() {
    static std::mutex m;
    return m;
}
std::unordered_set<HACCEL>& tables() {
    static auto* t = new std::unordered_set<HACCEL>;
    return *t;
}

HACCEL adopt(std::vector<ACCEL> entries) {
    auto* h = new HACCEL__{std::move(entries)};
    std::lock_guard<std::mutex> lock(tablesLock());
    tables().insert(h);
    return h;
}

bool down(int key) { return GetKeyState(key) < 0; }

}  // namespace

HACCEL LoadAcceleratorsW(HINSTANCE instance, LPCWSTR name) {
    auto* module = reinterpret_cast<HMODULE>(instance);
    HRSRC found = name ? FindResourceW(module, name, RT_ACCELERATOR) : nullptr;
    const void* data = found ? LockResource(LoadResource(module, found)) : nullptr;
    auto parsed = data ? win::parseAcceleratorTable(data, SizeofResource(module, found)) : std::nullopt;
    if (!parsed) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    std::vector<ACCEL> entries;
    entries.reserve(parsed->size());
    for (const win::AcceleratorEntry& e : *parsed) entries.push_back(ACCEL{e.flags, e.key, e.command});
    return adopt(std::move(entries));
}

HACCEL CreateAcceleratorTableW(const ACCEL* entries, int count) {
    if (!entries || count <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return adopt(std::vector<ACCEL>(entries, entries + count));
}

BOOL DestroyAcceleratorTable(HACCEL table) {
    std::lock_guard<std::mutex> lock(tablesLock());
    if (!tables().erase(table)) return FALSE;
    delete table;
    return TRUE;
}

int TranslateAcceleratorW(HWND window, HACCEL table, const MSG* message) {
    if (!message) return 0;
    const UINT m = message->message;
    const bool key = m == WM_KEYDOWN || m == WM_SYSKEYDOWN;
    if (!key && m != WM_CHAR && m != WM_SYSCHAR) return 0;
    ACCEL hit{};
    bool found = false;
    {
        std::lock_guard<std::mutex> lock(tablesLock());
        if (!tables().count(table)) {
            SetLastError(ERROR_INVALID_HANDLE);
            return 0;
        }
        // Alt held makes the system messages; their context bit says so even when the state is not kept.
        const bool alt = down(VK_MENU) || ((m == WM_SYSKEYDOWN || m == WM_SYSCHAR) && (message->lParam & (1 << 29)));
        const BYTE state = static_cast<BYTE>((down(VK_SHIFT) ? FSHIFT : 0) | (down(VK_CONTROL) ? FCONTROL : 0) |
                                             (alt ? FALT : 0));
        for (const ACCEL& a : table->entries) {
            if (a.key != message->wParam || ((a.fVirt & FVIRTKEY) != 0) != key) continue;
            const BYTE wanted = key ? (FSHIFT | FCONTROL | FALT) : FALT;
            if ((a.fVirt & wanted) != (state & wanted)) continue;
            hit = a;
            found = true;
            break;
        }
    }
    if (!found || !IsWindow(window)) return 0;
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(hit.cmd, 1), 0);
    return 1;
}
