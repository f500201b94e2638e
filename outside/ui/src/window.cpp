// The window tree, classes, focus and capture, and the per-thread message queues.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <map>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ui/treedraw.h"
#include "ui/commctl.h"
#include "ui/listdrag.h"
#include "ui/hooks.h"
#include "ui/minmax.h"
#include "ui/screen.h"
#include "ui/sysmetrics.h"
#include "window_impl.h"
#include "win/text.h"
#include "win/thread.h"
#include "win/timer.h"

namespace ui::detail {
namespace {

// Win32-style window calls are answered here from an in-process tree of Window objects, looked up
// by handle under one recursive mutex. CreateWindowExW puts a window in the map and links it to
// its parent; state changes then reach its procedure through SendMessageW, which runs the
// procedure directly on the calling thread. Posted messages go instead to a queue per thread,
// which GetMessageW drains through PeekMessageW before it runs due timers, and DispatchMessageW
// hands them on to SendMessageW. Focus, capture, activation and key state are kept per thread. A
// procedure may destroy its own window, so code that sends a message must look the handle up again
// before it uses the Window pointer.
struct Registry {
    std::recursive_mutex mutex;
    std::unordered_map<uintptr_t, std::unique_ptr<Window>> windows;
    std::vector<std::unique_ptr<WindowClass>> classes;
    uintptr_t nextHandle = 0x10000;
    CreateHook createHook = nullptr;
    PreTranslateHook preTranslateHook = nullptr;
};

Registry& reg() {
    static Registry* r = new Registry;  // lives as long as the process: windows may outlive static destruction
    return *r;
}

// One thread's pending messages. The quit request is a flag beside the list and not an entry in
// it, so PeekMessageW can report it after the messages that were posted earlier or later.
struct Queue {
    std::deque<MSG> messages;
    bool quit = false;
    int quitCode = 0;
};

// One mutex guards the whole map, and one condition variable serves the waiting threads together.
// An entry appears the first time a thread's id is used as a key, whether by the thread itself or
// by someone posting to it.
struct Queues {
    std::mutex mutex;
    std::condition_variable wake;
    std::unordered_map<std::thread::id, Queue> byThread;
};

Queues& queues() {
    static Queues* q = new Queues;
    return *q;
}

// GetMessageW keeps a thread_local of this type in worker threads, so the destructor runs as the
// worker ends and removes its queue. Without it, a later thread given the same id would inherit
// the old messages.
struct QueueOfEndingThread {
    ~QueueOfEndingThread() {
        auto& q = queues();
        std::lock_guard lock(q.mutex);
        q.byThread.erase(std::this_thread::get_id());
    }
};

thread_local HWND t_focus = nullptr;
thread_local HWND t_capture = nullptr;
thread_local HWND t_active = nullptr;
// One byte per virtual key, 0x80 while down and 0 while up. GetKeyState tests for non-zero.
thread_local BYTE t_keys[256] = {};
thread_local POINT t_cursor;
thread_local HCURSOR t_cursorShape = nullptr;

// Key and button state follows the messages taken from the queue, as GetKeyState reports it.
void trackInput(const MSG& m) {
    // Messages outside these cases return at once and leave both the keys and the cursor point as
    // they were. Masking with 0xFF keeps wParam inside the 256 entries.
    switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: t_keys[m.wParam & 0xFF] = 0x80; break;
    case WM_KEYUP:
    case WM_SYSKEYUP: t_keys[m.wParam & 0xFF] = 0; break;
    case WM_LBUTTONDOWN: t_keys[VK_LBUTTON] = 0x80; break;
    case WM_LBUTTONUP: t_keys[VK_LBUTTON] = 0; break;
    case WM_RBUTTONDOWN: t_keys[0x02] = 0x80; break;
    case WM_RBUTTONUP: t_keys[0x02] = 0; break;
    default: return;
    }
    if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST && m.hwnd) {
        // Mouse messages carry client coordinates while t_cursor is kept in screen coordinates, so
        // the point is converted here, while the window can still be found. The signed macros keep
        // negative positions, as when the mouse is left of the window.
        POINT p{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
        ClientToScreen(m.hwnd, &p);
        t_cursor = p;
    }
}

// A linear search that ignores case, so "Button" finds "BUTTON". The pointer stays good after the
// lock is released: the list owns its classes through unique_ptr, growth moves those pointers and
// not the objects, and no class is removed.
const WindowClass* findClass(std::u16string_view name) {
    auto& r = reg();
    std::lock_guard lock(r.mutex);
    for (auto& c : r.classes)
        if (win::compareNoCase(c->name, name) == 0) return c.get();
    return nullptr;
}

// Called by the timer code for a due timer. The lParam of 0 matters: DispatchMessageW takes a
// non-zero one for a TIMERPROC address, so this message goes to the window's own procedure.
void postTimer(HWND window, UINT_PTR id, DWORD time) {
    if (IsWindow(window))
        PostMessageW(window, WM_TIMER, id, 0);
    else
        KillTimer(window, id);  // the window has gone: its timer goes with it
}

}  // namespace

// Every message looks its window up, most of them several times (the window, its parent, its state):
// each thread keeps the windows it found last. Handles are never given twice, so a kept window stays right
// until a window goes; any window going empties every thread's cache.
namespace {
std::atomic<uint64_t> g_windowsGone{0};
// A direct-mapped cache of 16 entries. The starting value of `gone` differs from the counter's 0,
// so a thread's first lookup resets the slots.
struct FoundWindows {
    uint64_t gone = ~uint64_t(0);
    std::pair<uintptr_t, Window*> slots[16] = {};
};
thread_local FoundWindows t_found;
}  // namespace

// Turns a handle into its Window, or null for a null, unknown or destroyed one. The pointer is
// borrowed from the registry and is good until that window is destroyed, which any sent message
// may cause.
Window* find(HWND h) {
    if (!h) return nullptr;
    const uintptr_t key = reinterpret_cast<uintptr_t>(h);
    FoundWindows& found = t_found;
    const uint64_t gone = g_windowsGone.load(std::memory_order_acquire);
    // The counter moved, so some window has been destroyed since this thread last looked and a
    // slot might hold a dangling pointer. The whole cache is dropped, as the counter does not say
    // which window went.
    if (found.gone != gone) {
        for (auto& slot : found.slots) slot = {};
        found.gone = gone;
    }
    // Handles step by 4, so the two low bits carry nothing and are shifted away. 0x10000 gives
    // slot 0, 0x10004 slot 1, and 0x10040 slot 0 again, where it replaces the first. An empty slot
    // has key 0, which cannot match because a null handle has returned already.
    auto& slot = found.slots[(key >> 2) & 15];
    if (slot.first == key) return slot.second;
    auto& r = reg();
    std::lock_guard lock(r.mutex);
    auto it = r.windows.find(key);
    if (it == r.windows.end()) return nullptr;
    // Kept only when no window went since the cache was checked (one going now is not kept).
    if (g_windowsGone.load(std::memory_order_acquire) == gone) slot = {key, it->second.get()};
    return it->second.get();
}

// Handles start at 0x10000 and rise by 4, so a larger handle means a window made later.
// ownedWindows and WindowFromPoint sort by handle and rely on this.
HWND makeHandle() {
    auto& r = reg();
    std::lock_guard lock(r.mutex);
    HWND h = reinterpret_cast<HWND>(r.nextHandle);
    r.nextHandle += 4;
    return h;
}

std::u16string text16(LPCWSTR text) { return text ? std::u16string(text) : std::u16string(); }

// Copies what fits and ends it with a zero, and returns the count without that zero. With maxCount
// 5, "abcdefgh" gives "abcd" and 4. A null buffer or a count of 0 or less writes nothing, not even
// the terminator.
int copyText(const std::u16string& text, LPWSTR buffer, int maxCount) {
    if (!buffer || maxCount <= 0) return 0;
    int n = std::min<int>(static_cast<int>(text.size()), maxCount - 1);
    std::memcpy(buffer, text.data(), n * sizeof(char16_t));
    buffer[n] = 0;
    return n;
}

// Sends WM_COMMAND with the control's id in the low word, the code in the high word and the
// control's handle in lParam. The answer is the parent's, or 0 when there is no parent.
LRESULT notifyParent(HWND control, WORD code) {
    HWND parent = GetParent(control);
    if (!parent) return 0;
    return SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code),
                        reinterpret_cast<LPARAM>(control));
}

// Fills in the sender fields of the caller's header, even when there is no parent to tell. The
// notification code must already be set. The send is synchronous, so a header on the caller's
// stack lives long enough and the parent may write results into it.
LRESULT notifyParentNm(HWND control, NMHDR* header) {
    header->hwndFrom = control;
    header->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(control));
    HWND parent = GetParent(control);
    if (!parent) return 0;
    return SendMessageW(parent, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}

// Runs its body once per process, whichever thread comes first. RegisterClassExW, GetClassInfoExW
// and CreateWindowExW call it before their lookup, so the built-in names are taken before a
// program can register its own.
void registerBuiltinClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct B {
            const char16_t* name;
            WNDPROC proc;
        };
        const B builtins[] = {{WC_BUTTON, withStandardLook<buttonProc>},
                              {WC_EDIT, withStandardLook<editProc>},
                              {WC_STATIC, withStandardLook<staticProc>},
                              {WC_COMBOBOX, withStandardLook<comboProc>},
                              {WC_LISTBOX, withStandardLook<listBoxProc>},
                              {WC_LISTVIEW, withStandardLook<listViewProc>},
                              {WC_TABCONTROL, withStandardLook<tabProc>},
                              {UPDOWN_CLASS, withStandardLook<upDownProc>},
                              {TRACKBAR_CLASS, withStandardLook<trackBarProc>},
                              {PROGRESS_CLASS, withStandardLook<progressProc>},
                              {WC_DIALOG, dialogClassProc},
                              {WC_SCROLLBAR, withStandardLook<scrollBarProc>},
                              {WC_TREEVIEW, withStandardLook<treeProc>},
                              {TOOLBARCLASSNAME, withStandardLook<toolbarProc>},
                              {STATUSCLASSNAME, withStandardLook<statusBarProc>},
                              {TOOLTIPS_CLASS, toolTipProc},
                              {WC_HEADER, headerProc}};
        auto& r = reg();
        std::lock_guard lock(r.mutex);
        for (auto& b : builtins) {
            auto c = std::make_unique<WindowClass>();
            c->name = b.name;
            c->proc = b.proc;
            r.classes.push_back(std::move(c));
        }
        // From here on due timers reach windows through postTimer. It belongs to the one-time work
        // because a timer needs a window, and creating a window passes through this function.
        win::setTimerSink(postTimer);
    });
}

}  // namespace ui::detail

using namespace ui::detail;

namespace ui {
// The data stays owned by the window. The pointer ends with the window or with the next
// setWindowData call.
WindowData* windowData(HWND window) {
    Window* w = find(window);
    return w ? w->data.get() : nullptr;
}
// Takes ownership of `data` in both cases: the window deletes its earlier data and keeps the new,
// and if the window is gone the new data is deleted here. The caller must not delete it or go on
// using it after a failed lookup.
void setWindowData(HWND window, WindowData* data) {
    Window* w = find(window);
    if (w)
        w->data.reset(data);
    else
        delete data;
}
size_t windowCount() {
    auto& r = reg();
    std::lock_guard lock(r.mutex);
    return r.windows.size();
}
// Lists the pop-ups owned directly by `owner`. The map has no useful order, so the result is
// sorted by handle, which is the order of creation.
std::vector<HWND> ownedWindows(HWND owner) {
    auto& r = reg();
    std::lock_guard lock(r.mutex);
    std::vector<HWND> out;
    for (auto& [handle, w] : r.windows)
        if (!w->parent && w->owner == owner) out.push_back(reinterpret_cast<HWND>(handle));
    std::sort(out.begin(), out.end());
    return out;
}
// Counts the calling thread's posted messages. A pending quit is a flag and is not counted.
size_t queuedMessageCount() {
    auto& q = queues();
    std::lock_guard lock(q.mutex);
    return q.byThread[std::this_thread::get_id()].messages.size();
}
// Replaces the calling thread's queue with a fresh one, which also forgets a pending
// PostQuitMessage.
void clearQueue() {
    auto& q = queues();
    std::lock_guard lock(q.mutex);
    q.byThread[std::this_thread::get_id()] = Queue{};
}
// The hook sees each new window before its first message. Null removes it, as CreateWindowExW
// tests the pointer before the call.
void setCreateHook(CreateHook hook) { reg().createHook = hook; }
void setPreTranslateHook(PreTranslateHook hook) { reg().preTranslateHook = hook; }
}  // namespace ui

namespace ui::detail {
// Offers a message to the installed hook before its usual translation. True means the hook took
// it; without a hook the answer is false.
bool preTranslate(HWND stop, MSG* msg) {
    auto hook = reg().preTranslateHook;
    return hook ? hook(stop, msg) : false;
}
}  // namespace ui::detail

static size_t g_beeps = 0;
static std::vector<UINT> g_beepTypes;
size_t ui::beepCount() { return g_beeps; }
std::vector<UINT> ui::beepTypes() { return g_beepTypes; }

// A running total since the window was made. UpdateWindow clears the pending flag but not this
// count, so callers compare two readings.
size_t ui::invalidationCount(HWND window) {
    Window* w = find(window);
    return w ? w->invalidations : 0;
}

extern "C" {

// Copies the fields it keeps, so the caller's structure and name string need not outlive the call.
// It fails with 0 on a missing name or procedure, and on a name that exists in any letter case,
// built-in ones included.
ATOM RegisterClassExW(const WNDCLASSEXW* wc) {
    registerBuiltinClasses();
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (findClass(wc->lpszClassName)) {
        SetLastError(1410);  // ERROR_CLASS_ALREADY_EXISTS
        return 0;
    }
    auto c = std::make_unique<WindowClass>();
    c->name = wc->lpszClassName;
    c->style = wc->style;
    c->proc = wc->lpfnWndProc;
    c->instance = wc->hInstance;
    c->background = wc->hbrBackground;
    c->extraBytes = wc->cbWndExtra;
    auto& r = reg();
    std::lock_guard lock(r.mutex);
    r.classes.push_back(std::move(c));
    // The atom is 0xC000 plus the number of classes after the new one is added. With 17 built-in
    // classes registered first, a program's first class gets 0xC000 + 18 = 0xC012.
    return static_cast<ATOM>(0xC000 + r.classes.size());
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE) {
    // Windows of the class may still exist and point at it, so a class is never freed.
    return className && findClass(className) ? TRUE : FALSE;
}

// The name in the result points into the registered class and is not a copy. It stays readable
// because classes are not freed.
BOOL GetClassInfoExW(HINSTANCE, LPCWSTR className, WNDCLASSEXW* out) {
    registerBuiltinClasses();
    const WindowClass* c = className ? findClass(className) : nullptr;
    if (!c || !out) return FALSE;
    *out = WNDCLASSEXW{sizeof(WNDCLASSEXW), c->style, c->proc, 0, c->extraBytes, c->instance, nullptr,
                       nullptr, c->background, nullptr, c->name.c_str(), nullptr};
    return TRUE;
}

int GetClassNameW(HWND window, LPWSTR buffer, int maxCount) {
    Window* w = find(window);
    return w ? copyText(w->cls->name, buffer, maxCount) : 0;
}

// Builds the window, puts it in the registry and its parent's list, then runs the hook,
// WM_NCCREATE, WM_CREATE and the first showing, in that order. Null means a bad class or parent, a
// refusal by either creation message, or a window destroyed while it was being made.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    registerBuiltinClasses();
    const WindowClass* cls = className ? findClass(className) : nullptr;
    if (!cls) {
        SetLastError(1407);  // ERROR_CANNOT_FIND_WND_CLASS
        return nullptr;
    }
    if (parent && !find(parent)) {
        SetLastError(1400);  // ERROR_INVALID_WINDOW_HANDLE
        return nullptr;
    }
    if ((style & WS_CHILD) && !parent) {
        SetLastError(1406);  // ERROR_TLW_WITH_WSCHILD
        return nullptr;
    }
    auto win = std::make_unique<Window>();
    // The raw pointer outlives the later move of `win` into the map, since moving a unique_ptr
    // leaves the Window where it is.
    Window* w = win.get();
    w->handle = makeHandle();
    w->cls = cls;
    w->proc = cls->proc;
    w->text = text16(windowName);
    // The window starts hidden even when WS_VISIBLE was asked for. ShowWindow at the end then
    // finds a real change from hidden to shown and sends its messages; with the bit already set it
    // would skip WM_SHOWWINDOW.
    w->style = style & ~WS_VISIBLE;
    if (style & WS_MAXIMIZE) w->sizeState = 1;
    w->exStyle = exStyle;
    w->instance = instance;
    w->thread = std::this_thread::get_id();
    // The menu argument has two meanings: for a child window it carries the control id, for others
    // it is the menu handle, stored further down.
    if (style & WS_CHILD) {
        w->parent = parent;
        w->id = static_cast<UINT>(reinterpret_cast<uintptr_t>(menu));
    } else if (parent) {
        // A pop-up's owner is the top-level window of the given one.
        HWND o = parent;
        // Climbs from a child to the window that contains it. If the given window is a button in a
        // panel in a dialog, the walk goes button, panel, dialog, and the dialog becomes the
        // owner.
        while (Window* ow = find(o)) {
            if (!(ow->style & WS_CHILD) || !ow->parent) break;
            o = ow->parent;
        }
        w->owner = o;
    }
    if (!(style & WS_CHILD)) w->menu = menu;
    // The rectangle is relative to the parent for a child and to the screen otherwise. Negative
    // sizes count as 0, so right and bottom do not fall below left and top.
    w->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    HWND h = w->handle;
    {
        auto& r = reg();
        std::lock_guard lock(r.mutex);
        // Registered before the first message, because SendMessageW and the handlers it runs find
        // the window by handle.
        r.windows.emplace(reinterpret_cast<uintptr_t>(h), std::move(win));
    }
    if (w->parent) find(w->parent)->children.push_back(h);  // new children go to the bottom of the Z order
    if (auto hook = reg().createHook) hook(h);

    // The handlers get the caller's own values: the style still has WS_VISIBLE if it was given,
    // and the parent is the one passed in, even when the owner was worked out to be another
    // window.
    CREATESTRUCTW cs{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style),
                     windowName, className, exStyle};
    // A zero answer refuses the window. DefWindowProcW answers TRUE, so a procedure that passes
    // this message on lets the creation continue.
    if (!SendMessageW(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        DestroyWindow(h);
        return nullptr;
    }
    // Here -1 alone refuses; 0 lets the window live. The two creation messages have different
    // failure values.
    if (SendMessageW(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(h);
        return nullptr;
    }
    // A WM_CREATE handler can destroy its own window and still answer 0, so the handle is checked
    // before it is shown or returned.
    if (!IsWindow(h)) return nullptr;
    if (style & WS_VISIBLE) ShowWindow(h, SW_SHOW);
    return h;
}

// Tears a window down from the outside in: owned pop-ups, focus and capture, WM_DESTROY, the
// children, WM_NCDESTROY, then the parent's list and the registry. The Window stays findable until
// the last step, so handlers can still read its text, data and children.
BOOL DestroyWindow(HWND window) {
    Window* w = find(window);
    if (!w) {
        SetLastError(1400);
        return FALSE;
    }
    // A handler that calls DestroyWindow on the same window during its teardown gets TRUE and
    // changes nothing; the outer call finishes the work. Without the flag the two would recurse.
    if (w->destroying) return TRUE;
    w->destroying = true;
    // Owned pop-ups go first, as on Windows.
    std::vector<HWND> owned;
    {
        auto& r = reg();
        std::lock_guard lock(r.mutex);
        // The handles are gathered under the lock and destroyed after it. Destroying inside this
        // loop would erase map entries while it walks them, and would run window procedures with
        // the registry locked.
        for (auto& [k, v] : r.windows)
            if (v->owner == window && !v->destroying) owned.push_back(v->handle);
    }
    for (HWND o : owned) DestroyWindow(o);
    if (IsWindowVisible(window)) w->style &= ~WS_VISIBLE;
    // The focus leaves a window that goes.
    if (t_focus && (t_focus == window || IsChild(window, t_focus))) {
        HWND old = t_focus;
        // Cleared before the message, so a WM_KILLFOCUS handler that calls GetFocus sees null and
        // not the dying window.
        t_focus = nullptr;
        SendMessageW(old, WM_KILLFOCUS, 0, 0);
    }
    // Capture is dropped without a WM_CAPTURECHANGED, unlike in ReleaseCapture.
    if (t_capture && (t_capture == window || IsChild(window, t_capture))) t_capture = nullptr;
    if (t_active == window) t_active = nullptr;
    SendMessageW(window, WM_DESTROY, 0, 0);
    // Children after their parent's WM_DESTROY, and before its WM_NCDESTROY.
    for (;;) {
        // Looked up again on each round, because the messages sent for a child may have changed
        // this window or its list. A destroyed child takes itself out of the list, and that is
        // what moves the loop forward.
        w = find(window);
        if (!w || w->children.empty()) break;
        HWND child = w->children.front();
        // FALSE means the handle no longer names a window, so nothing will take the entry out of
        // the list. It is erased here, or the loop would meet it for ever.
        if (!DestroyWindow(child)) {
            w->children.erase(w->children.begin());
        }
    }
    SendMessageW(window, WM_NCDESTROY, 0, 0);
    w = find(window);
    if (!w) return TRUE;
    if (w->parent) {
        // The parent's list must lose the handle before the window is freed, since code that walks
        // a child list looks up each entry.
        if (Window* p = find(w->parent)) std::erase(p->children, window);
    }
    // Declared outside the locked block so that the Window, and the data it owns, is destroyed
    // after the registry is unlocked.
    std::unique_ptr<Window> dead;
    {
        auto& r = reg();
        std::lock_guard lock(r.mutex);
        auto it = r.windows.find(reinterpret_cast<uintptr_t>(window));
        dead = std::move(it->second);
        r.windows.erase(it);
        // Raised under the same lock as the erase. find compares the counter while it holds that
        // lock, so it cannot cache a pointer whose window has just been taken out.
        g_windowsGone.fetch_add(1, std::memory_order_acq_rel);
    }
    return TRUE;
}

BOOL IsWindow(HWND window) { return find(window) ? TRUE : FALSE; }

// True at any depth below `parent`, but false for the window itself. The walk follows parents, not
// owners, so a pop-up is no child of its owner.
BOOL IsChild(HWND parent, HWND window) {
    Window* w = find(window);
    while (w && w->parent) {
        if (w->parent == parent) return TRUE;
        w = find(w->parent);
    }
    return FALSE;
}

// The answer depends on the style: a child's parent, or a top-level window's owner. notifyParent
// uses it, so an owned pop-up reports to its owner.
HWND GetParent(HWND window) {
    Window* w = find(window);
    if (!w) return nullptr;
    return (w->style & WS_CHILD) ? w->parent : w->owner;
}

// Returns the earlier parent, or the desktop handle when there was none, so null is left to mean
// failure. Making a window its own parent, or placing it under one of its descendants, is refused:
// the resulting ring would keep the parent walks from ending.
HWND SetParent(HWND window, HWND newParent) {
    Window* w = find(window);
    if (!w || (newParent && !find(newParent)) || newParent == window || IsChild(window, newParent)) return nullptr;
    HWND old = w->parent;
    if (old) std::erase(find(old)->children, window);
    w->parent = newParent;
    if (newParent) {
        // The window goes to the top of the new parent's Z order, while CreateWindowExW puts new
        // children at the bottom. Its rectangle is left alone, and its numbers now count from the
        // new parent's corner.
        find(newParent)->children.insert(find(newParent)->children.begin(), window);
        w->style |= WS_CHILD;
        w->style &= ~WS_POPUP;
    }
    return old ? old : GetDesktopWindow();
}

HWND GetDesktopWindow() {
    // A fixed handle that names no window of the tree.
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x10));
}

// Child lists run from the top of the Z order to the bottom, so GW_CHILD and GW_HWNDFIRST give the
// front entry and GW_HWNDNEXT goes downwards. A window without a parent has no sibling list here
// and gets null for the sibling relations.
HWND GetWindow(HWND window, UINT relation) {
    Window* w = find(window);
    if (!w) return nullptr;
    if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
    if (relation == GW_OWNER) return w->owner;
    if (!w->parent) return nullptr;
    auto& sib = find(w->parent)->children;
    auto it = std::find(sib.begin(), sib.end(), window);
    switch (relation) {
    case GW_HWNDFIRST: return sib.front();
    case GW_HWNDLAST: return sib.back();
    case GW_HWNDNEXT: return (it + 1) == sib.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV: return it == sib.begin() ? nullptr : *(it - 1);
    }
    return nullptr;
}

HWND GetTopWindow(HWND window) { return GetWindow(window, GW_CHILD); }

// Searches direct children alone, not grandchildren. When two share an id, the one higher in the Z
// order is found.
HWND GetDlgItem(HWND dialog, int id) {
    Window* w = find(dialog);
    if (!w) return nullptr;
    for (HWND c : w->children)
        if (Window* cw = find(c); cw && static_cast<int>(cw->id) == id) return c;
    return nullptr;
}

// Windows without WS_CHILD answer 0, and so does an unknown handle. An id of 0 therefore cannot be
// told from failure.
int GetDlgCtrlID(HWND window) {
    Window* w = find(window);
    return w && (w->style & WS_CHILD) ? static_cast<int>(w->id) : 0;
}

// Lets a procedure that replaced another through SetWindowLongPtrW pass messages on to the one it
// got back as the old value.
LRESULT CallWindowProcW(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(window, message, wParam, lParam) : 0;
}

LONG_PTR GetWindowLongPtrW(HWND window, int index) {
    Window* w = find(window);
    if (!w) {
        SetLastError(1400);
        return 0;
    }
    switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    // This index reads and writes the owner, even for a child window. The parent of a child is
    // changed by SetParent.
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->owner);
    case GWLP_ID: return static_cast<LONG_PTR>(w->id);
    // Going through LONG extends the sign, so a style with the top bit set, as WS_POPUP has, comes
    // back as a negative 64-bit number. Comparisons should be made after a cast back to DWORD.
    case GWL_STYLE: return static_cast<LONG_PTR>(static_cast<LONG>(w->style));
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(static_cast<LONG>(w->exStyle));
    case GWLP_USERDATA: return w->userData;
    }
    if (w->isDialog && index == DWLP_DLGPROC) return reinterpret_cast<LONG_PTR>(w->dlgProc);
    // Extra window data is a sparse map keyed by the exact index. An index that was not set reads
    // as 0, and a value stored at 8 is found at 8 and nowhere else.
    auto it = w->extra.find(index);
    return it == w->extra.end() ? 0 : it->second;
}

// Returns the value that was there before, which for GWLP_WNDPROC is the procedure a subclass must
// call on. As in Win32, 0 may be a real old value or a failure.
LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value) {
    Window* w = find(window);
    if (!w) {
        SetLastError(1400);
        return 0;
    }
    LONG_PTR old = GetWindowLongPtrW(window, index);
    switch (index) {
    case GWLP_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); break;
    case GWLP_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); break;
    case GWLP_HWNDPARENT: w->owner = reinterpret_cast<HWND>(value); break;
    case GWLP_ID: w->id = static_cast<UINT>(value); break;
    case GWL_STYLE: {
        // The visible bit stays as it is, whatever the caller passes. Visibility changes through
        // ShowWindow or SetWindowPos, which also send the messages that go with it.
        DWORD visible = w->style & WS_VISIBLE;
        w->style = (static_cast<DWORD>(value) & ~WS_VISIBLE) | visible;
        break;
    }
    case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(value); break;
    case GWLP_USERDATA: w->userData = value; break;
    default:
        if (w->isDialog && index == DWLP_DLGPROC)
            w->dlgProc = reinterpret_cast<DLGPROC>(value);
        else
            w->extra[index] = value;
    }
    return old;
}

// These 32-bit forms cut the value to a LONG. That suits styles and ids, while pointers and
// handles need the Ptr forms on a 64-bit build.
LONG GetWindowLongW(HWND window, int index) { return static_cast<LONG>(GetWindowLongPtrW(window, index)); }
LONG SetWindowLongW(HWND window, int index, LONG value) {
    return static_cast<LONG>(SetWindowLongPtrW(window, index, value));
}

// The fallback for messages a procedure does not handle itself. It keeps the text, font and icons
// in the Window, and this is where WM_CLOSE becomes a real destruction. Unlisted messages answer
// 0.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = find(window);
    if (!w) return 0;
    switch (message) {
    case WM_NCCREATE: return TRUE;
    case WM_SETTEXT:
        w->text = text16(reinterpret_cast<LPCWSTR>(lParam));
        return TRUE;
    // wParam is the buffer size with its terminator, as copyText expects. The answer leaves the
    // terminator out.
    case WM_GETTEXT: return copyText(w->text, reinterpret_cast<LPWSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_SETFONT: w->font = reinterpret_cast<HFONT>(wParam); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(w->font);
    // The window's icons (WM_GETICON is 0x7F); setting one answers the one it replaces.
    case WM_SETICON:
        return reinterpret_cast<LRESULT>(std::exchange(w->icons[wParam ? 1 : 0], reinterpret_cast<HICON>(lParam)));
    case 0x007F: return reinterpret_cast<LRESULT>(w->icons[wParam ? 1 : 0]);
    // A procedure that handles WM_CLOSE and does not pass it here keeps its window open, which is
    // how a program can ask before closing.
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SETCURSOR: return FALSE;
    case WM_MOUSEACTIVATE: return 1;  // MA_ACTIVATE
    case WM_RBUTTONUP: {
        // The release of the right button asks for the context menu, at the screen point.
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(window, &p);
        // Each coordinate is cut to 16 bits for the message. The signed macros restore it at the
        // other end: -5 travels as 0xFFFB and is read back as -5.
        return SendMessageW(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window),
                            MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
    }
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
    case WM_HELP:
        // Passed up to the parent, as on Windows.
        if ((w->style & WS_CHILD) && w->parent) return SendMessageW(w->parent, message, wParam, lParam);
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits of wParam are not part of the command and are masked off, so 0xF061
        // still counts as SC_CLOSE (0xF060).
        if ((wParam & 0xFFF0) == SC_CLOSE) SendMessageW(window, WM_CLOSE, 0, 0);
        return 0;
    }
    return 0;
}

// Goes through WM_SETTEXT and does not write the text itself, so a control that keeps its own text
// takes part. A null text is sent as an empty string.
BOOL SetWindowTextW(HWND window, LPCWSTR text) {
    if (!find(window)) return FALSE;
    return SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : u"")) ? TRUE : FALSE;
}

// The buffer is emptied for a missing window, so a caller that ignores the result does not read
// leftover characters.
int GetWindowTextW(HWND window, LPWSTR buffer, int maxCount) {
    if (!find(window)) {
        if (buffer && maxCount > 0) buffer[0] = 0;
        return 0;
    }
    return static_cast<int>(SendMessageW(window, WM_GETTEXT, maxCount, reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND window) {
    return static_cast<int>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) { return SetWindowTextW(GetDlgItem(dialog, id), text); }
UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int maxCount) {
    return static_cast<UINT>(GetWindowTextW(GetDlgItem(dialog, id), buffer, maxCount));
}

// The same bits give different text: 0xFFFFFFFF is shown as "-1" when signed and as "4294967295"
// when not.
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    std::u16string t = isSigned ? win::intToText(static_cast<int32_t>(value)) : win::uint64ToText(value);
    return SetDlgItemTextW(dialog, id, t.c_str());
}

// Returns 0 both for a field holding 0 and for a failure, so `translated` is what tells them
// apart. It is set to FALSE first and to TRUE after the last check has passed.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    if (translated) *translated = FALSE;
    HWND c = GetDlgItem(dialog, id);
    if (!c) return 0;
    char16_t buf[64];
    GetWindowTextW(c, buf, 64);
    const char16_t* p = buf;
    while (*p == u' ') ++p;
    const char16_t* end = nullptr;
    int64_t v = win::parseInt64(p, &end, 10);
    // Nothing could be read as a number, as with an empty field or one that starts with a letter.
    if (end == p) return 0;
    while (*end == u' ') ++end;
    // Blanks after the number are accepted, other text is not: "12 " gives 12, while "12a" stops
    // at the a and fails.
    if (*end) return 0;
    // The number is read as 64 bits so that the range can be tested before it is narrowed. "-1"
    // fails as unsigned; as signed it passes and is returned as 0xFFFFFFFF.
    if (!isSigned && (v < 0 || v > 0xFFFFFFFFll)) return 0;
    if (isSigned && (v < INT32_MIN || v > INT32_MAX)) return 0;
    if (translated) *translated = TRUE;
    return static_cast<UINT>(v);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND c = GetDlgItem(dialog, id);
    if (!c) return FALSE;
    SendMessageW(c, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    return static_cast<UINT>(SendMessageW(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0));
}

// Checks one button and unchecks the others whose ids lie in firstId to lastId, both ends
// included. If checkId is outside that range, the whole group ends up unchecked.
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
    Window* w = find(dialog);
    if (!w) return FALSE;
    // Walks a copy of the child list, because a BM_SETCHECK handler may create or destroy children
    // and so invalidate iterators into the original.
    for (HWND c : std::vector<HWND>(w->children)) {
        int id = GetDlgCtrlID(c);
        if (id >= firstId && id <= lastId) SendMessageW(c, BM_SETCHECK, id == checkId ? BST_CHECKED : 0, 0);
    }
    return TRUE;
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND c = GetDlgItem(dialog, id);
    return c ? SendMessageW(c, message, wParam, lParam) : 0;
}

// Returns whether the window was disabled before, not whether the call worked. WM_ENABLE is sent
// on a real change alone, after the style bit has been set, so the handler sees the new state.
BOOL EnableWindow(HWND window, BOOL enable) {
    Window* w = find(window);
    if (!w) return FALSE;
    BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    if (enable && wasDisabled) {
        w->style &= ~WS_DISABLED;
        SendMessageW(window, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
        w->style |= WS_DISABLED;
        // A disabled window must not keep the keyboard, and neither may a descendant of it, so the
        // focus is given up before WM_ENABLE is sent.
        if (t_focus && (t_focus == window || IsChild(window, t_focus))) SetFocus(nullptr);
        if (t_capture == window) ReleaseCapture();
        SendMessageW(window, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled;
}

// Looks at the window's own bit. A child of a disabled parent still counts as enabled here.
BOOL IsWindowEnabled(HWND window) {
    Window* w = find(window);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

namespace {
// ShowWindow's work; `tell` sends the completed change (WM_WINDOWPOSCHANGED) as the system does after a
// window shows or hides. SetWindowPos tells its own change, the showing with it.
BOOL showWindow(HWND window, int command, bool tell) {
    Window* w = find(window);
    if (!w) return FALSE;
    BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    const int stateBefore = w->sizeState;
    if (command == SW_SHOWMAXIMIZED) w->sizeState = 1;
    else if (command == SW_MINIMIZE || command == SW_SHOWMINIMIZED || command == SW_SHOWMINNOACTIVE) w->sizeState = 2;
    else if (command == SW_SHOWNORMAL || command == SW_RESTORE) w->sizeState = 0;
    // SW_MINIMIZE hides the window as well as recording the minimised state, while
    // SW_SHOWMINIMIZED records the same state and shows it.
    bool show = command != SW_HIDE && command != SW_MINIMIZE;
    // A top-level window told of a new size state, as the system tells it (SIZE_RESTORED, SIZE_MINIMIZED,
    // SIZE_MAXIMIZED), once it shows in that state.
    struct SizeNotice {
        HWND window;
        int state;
        ~SizeNotice() {
            if (state < 0) return;
            Window* now = find(window);
            if (!now) return;
            // The stored state and the message number the two cases differently: state 1
            // (maximised) is sent as 2, state 2 (minimised) as 1.
            const WPARAM kind = state == 1 ? 2 : state == 2 ? 1 : 0;
            SendMessageW(window, WM_SIZE, kind,
                         MAKELPARAM(now->rect.right - now->rect.left, now->rect.bottom - now->rect.top));
        }
    } notice{window, w->sizeState != stateBefore && !(w->style & WS_CHILD) ? w->sizeState : -1};
    if (show != static_cast<bool>(wasVisible)) {
        SendMessageW(window, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        // The WM_SHOWWINDOW handler may have destroyed the window, so the old pointer cannot be
        // used for the style change.
        w = find(window);
        if (!w) return wasVisible;
        if (show)
            w->style |= WS_VISIBLE;
        else {
            w->style &= ~WS_VISIBLE;
            if (t_focus && (t_focus == window || IsChild(window, t_focus))) SetFocus(nullptr);
        }
        if (tell) {
            w = find(window);  // a kill-focus handler may have destroyed it
            if (!w) return wasVisible;
            WINDOWPOS made{window, nullptr, w->rect.left, w->rect.top, w->rect.right - w->rect.left,
                           w->rect.bottom - w->rect.top,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW)};
            SendMessageW(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&made));
        }
    }
    return wasVisible;
}
}  // namespace

BOOL ShowWindow(HWND window, int command) { return showWindow(window, command, true); }

// A child counts as visible when it and its ancestors up to the top-level window have the bit.
// Owners do not matter. The lookup at the end is for a handle that names no window: the loop does
// not run for it, and it must answer FALSE.
BOOL IsWindowVisible(HWND window) {
    for (Window* w = find(window); w; w = (w->style & WS_CHILD) ? find(w->parent) : nullptr) {
        if (!(w->style & WS_VISIBLE)) return FALSE;
    }
    return find(window) ? TRUE : FALSE;
}

// Adds up the offsets from the window to its top-level window, whose own rectangle is in screen
// coordinates. A child at 10,10 in a panel at 5,20 in a window at 100,100 starts at 115,130.
static POINT screenOrigin(HWND window) {
    POINT p;
    for (Window* w = find(window); w; w = (w->style & WS_CHILD) ? find(w->parent) : nullptr) {
        p.x += w->rect.left;
        p.y += w->rect.top;
    }
    return p;
}

BOOL GetWindowRect(HWND window, LPRECT rect) {
    if (window == GetDesktopWindow() && rect) {
        *rect = RECT{0, 0, kDesktopWidth, kDesktopHeight};
        return TRUE;
    }
    Window* w = find(window);
    if (!w || !rect) return FALSE;
    POINT o = screenOrigin(window);
    *rect = RECT{o.x, o.y, o.x + (w->rect.right - w->rect.left), o.y + (w->rect.bottom - w->rect.top)};
    return TRUE;
}

// The client area is as large as the window itself, as no frame or caption is taken off.
// ClientToScreen uses the same corner, so the two agree.
BOOL GetClientRect(HWND window, LPRECT rect) {
    if (window == GetDesktopWindow() && rect) {
        *rect = RECT{0, 0, kDesktopWidth, kDesktopHeight};
        return TRUE;
    }
    Window* w = find(window);
    if (!w || !rect) return FALSE;
    *rect = RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
    return TRUE;
}

// Moves, resizes, reorders and shows or hides in one call. The order is WM_WINDOWPOSCHANGING, the
// size limits, the new rectangle and Z order, WM_MOVE, WM_SIZE, the showing or hiding, and one
// closing WM_WINDOWPOSCHANGED.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    Window* w = find(window);
    if (!w) return FALSE;
    // The window may change the move before it is made.
    WINDOWPOS change{window, insertAfter, x, y, cx, cy, flags};
    SendMessageW(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&change));
    // The handler may have destroyed the window or edited the structure. The values are read back
    // below, so what it wrote replaces the caller's request, flags included.
    if (!(w = find(window))) return FALSE;
    insertAfter = change.hwndInsertAfter;
    x = change.x;
    y = change.y;
    cx = change.cx;
    cy = change.cy;
    flags = change.flags;
    if (!(flags & SWP_NOSIZE) && !(w->style & WS_CHILD) && (w->style & WS_THICKFRAME)) {
        // Starts as zeros, so a window that does not answer the message has no minimum. Only the
        // minimum size is applied.
        MINMAXINFO limits{};
        SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
        if (!(w = find(window))) return FALSE;
        cx = std::max(cx, static_cast<int>(limits.ptMinTrackSize.x));
        cy = std::max(cy, static_cast<int>(limits.ptMinTrackSize.y));
    }
    RECT old = w->rect;
    // Positions come from stored settings too: sums are taken wide and kept within int, so a stored
    // corner at the end of the range cannot overflow the rectangle.
    auto sum = [](long long a, long long b) {
        return static_cast<LONG>(std::clamp(a + b, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)));
    };
    if (!(flags & SWP_NOMOVE)) {
        // The far edges move by the same distance as the near ones, and must be worked out before
        // left and top are overwritten. Moving {10,20,110,70} to x = 30 gives right = 110 + (30 -
        // 10) = 130, and the width stays 100.
        w->rect.right = sum(w->rect.right, static_cast<long long>(x) - w->rect.left);
        w->rect.bottom = sum(w->rect.bottom, static_cast<long long>(y) - w->rect.top);
        w->rect.left = x;
        w->rect.top = y;
    }
    if (!(flags & SWP_NOSIZE)) {
        // Comes after the move because it counts from the new left and top. A negative size is
        // taken as 0.
        w->rect.right = sum(w->rect.left, std::max(cx, 0));
        w->rect.bottom = sum(w->rect.top, std::max(cy, 0));
    }
    if (!(flags & SWP_NOZORDER) && w->parent) {
        auto& sib = find(w->parent)->children;
        // Taken out first so that the window is listed once, and so that the place after
        // `insertAfter` is found in the list as it will be.
        std::erase(sib, window);
        if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST)
            sib.insert(sib.begin(), window);
        else if (insertAfter == HWND_BOTTOM || insertAfter == HWND_NOTOPMOST)
            sib.push_back(window);
        else {
            auto it = std::find(sib.begin(), sib.end(), insertAfter);
            // Goes just below `insertAfter` in the Z order. If that handle is not a sibling, the
            // window goes to the bottom.
            sib.insert(it == sib.end() ? sib.end() : it + 1, window);
        }
    }
    if (old.left != w->rect.left || old.top != w->rect.top)
        SendMessageW(window, WM_MOVE, 0, MAKELPARAM(w->rect.left, w->rect.top));
    // The WM_MOVE handler may have destroyed the window, so it is looked up again before its size
    // is compared.
    if ((w = find(window)) &&
        (old.right - old.left != w->rect.right - w->rect.left || old.bottom - old.top != w->rect.bottom - w->rect.top))
        SendMessageW(window, WM_SIZE, 0, MAKELPARAM(w->rect.right - w->rect.left, w->rect.bottom - w->rect.top));
    // Passes false for `tell` because this function reports the whole change itself below. With
    // true, the window would get WM_WINDOWPOSCHANGED twice for one call.
    if (flags & SWP_SHOWWINDOW) showWindow(window, SW_SHOWNA, false);
    if (flags & SWP_HIDEWINDOW) showWindow(window, SW_HIDE, false);
    // The change as it was made, told after it.
    if (Window* now = find(window)) {
        // A change of Z order alone is not reported. The rectangle is read afresh, as the handlers
        // above may have moved the window again.
        const bool changed = old.left != now->rect.left || old.top != now->rect.top || old.right != now->rect.right ||
                             old.bottom != now->rect.bottom || (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW));
        if (changed) {
            WINDOWPOS made{window, insertAfter, now->rect.left, now->rect.top, now->rect.right - now->rect.left,
                           now->rect.bottom - now->rect.top, flags};
            SendMessageW(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&made));
        }
    }
    return TRUE;
}

BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement) {
    if (!placement || !find(window)) return FALSE;
    *placement = WINDOWPLACEMENT{};
    placement->length = sizeof(WINDOWPLACEMENT);
    // The state the window is shown in, or would show in: hidden is no show state of a placement (a
    // minimised window is hidden here, yet minimised is what it is).
    const int state = find(window)->sizeState;
    placement->showCmd = state == 2 ? SW_SHOWMINIMIZED : state == 1 ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    placement->ptMinPosition = POINT{-1, -1};
    placement->ptMaxPosition = POINT{-1, -1};
    // This is the window's present rectangle in screen coordinates, in the maximised state too.
    // SetWindowPlacement reads it the same way, so a saved placement can be handed back unchanged.
    GetWindowRect(window, &placement->rcNormalPosition);
    return TRUE;
}

BOOL SetWindowPlacement(HWND window, const WINDOWPLACEMENT* placement) {
    // The caller must set `length`. A structure left at zero or of another size is refused before
    // anything moves.
    if (!placement || !find(window) || placement->length != sizeof(WINDOWPLACEMENT)) return FALSE;
    const RECT& r = placement->rcNormalPosition;
    POINT origin{r.left, r.top};
    // The placement is in screen coordinates, while a child's position counts from its parent, so
    // the corner is converted for children. The size needs no conversion.
    if (HWND parent = GetParent(window); parent && (GetWindowLongW(window, GWL_STYLE) & WS_CHILD))
        ScreenToClient(parent, &origin);
    SetWindowPos(window, nullptr, origin.x, origin.y, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // Shown after the move, so a WM_SIZE sent for a new size state carries the restored size.
    ShowWindow(window, static_cast<int>(placement->showCmd));
    return TRUE;
}

namespace {
// Range and position of one scroll bar control. A fresh entry has the range 0 to 0, so a position
// set before the range is held at 0.
struct ScrollState {
    int minimum = 0, maximum = 0, position = 0;
};
// Entries are made on first use and keyed by handle. Handles are not reused, so a new window does
// not meet an older one's values.
std::map<HWND, ScrollState>& scrollStates() {
    static std::map<HWND, ScrollState> states;
    return states;
}
}  // namespace

// A maximum below the minimum is raised to it: 5 and 3 give the range 5 to 5. The position is then
// pulled into the new range, which keeps minimum <= position <= maximum.
BOOL SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL) {
    if (bar != SB_CTL || !find(window)) return FALSE;
    ScrollState& st = scrollStates()[window];
    st.minimum = minimum;
    st.maximum = std::max(minimum, maximum);
    st.position = std::clamp(st.position, st.minimum, st.maximum);
    return TRUE;
}

BOOL GetScrollRange(HWND window, int bar, int* minimum, int* maximum) {
    if (bar != SB_CTL || !find(window)) return FALSE;
    const ScrollState& st = scrollStates()[window];
    if (minimum) *minimum = st.minimum;
    if (maximum) *maximum = st.maximum;
    return TRUE;
}

// Returns the position before the call. With a range of 0 to 100, a request for 150 stores 100.
int SetScrollPos(HWND window, int bar, int position, BOOL) {
    if (bar != SB_CTL || !find(window)) return 0;
    ScrollState& st = scrollStates()[window];
    const int previous = st.position;
    st.position = std::clamp(position, st.minimum, st.maximum);
    return previous;
}

int GetScrollPos(HWND window, int bar) {
    if (bar != SB_CTL || !find(window)) return 0;
    return scrollStates()[window].position;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL ClientToScreen(HWND window, LPPOINT point) {
    if (!find(window) || !point) return FALSE;
    POINT o = screenOrigin(window);
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND window, LPPOINT point) {
    if (!find(window) || !point) return FALSE;
    POINT o = screenOrigin(window);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

// Moves points from one window's coordinates to another's. A null or unknown handle stands for the
// screen, whose origin is 0,0. From a window at x = 100 to one at x = 30 the shift is +70. The
// result packs the two shifts as 16-bit halves.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    POINT a = from && find(from) ? screenOrigin(from) : POINT{};
    POINT b = to && find(to) ? screenOrigin(to) : POINT{};
    LONG dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

// Marks the whole window; the rectangle is not kept. No paint message is queued here: UpdateWindow
// sends it when it finds the mark.
BOOL InvalidateRect(HWND window, const RECT*, BOOL) {
    Window* w = find(window);
    if (!w) return FALSE;
    ++w->invalidations;
    w->updatePending = true;
    return TRUE;
}
// Paints an invalidated window at once, as the system does; nothing pending, nothing sent.
BOOL UpdateWindow(HWND window) {
    Window* w = find(window);
    if (!w) return FALSE;
    if (!w->updatePending) return TRUE;
    // Cleared before the message is sent, so an InvalidateRect made while painting stays pending
    // for the next call.
    w->updatePending = false;
    SendMessageW(window, WM_PAINT, 0, 0);
    return TRUE;
}

// Takes a point in the parent's client coordinates and looks at direct children, hidden ones too.
// The first hit from the top of the Z order wins. A point inside the parent but on no child gives
// the parent, and one outside gives null.
HWND ChildWindowFromPoint(HWND parent, POINT point) {
    Window* w = find(parent);
    if (!w) return nullptr;
    RECT rc;
    GetClientRect(parent, &rc);
    if (point.x < rc.left || point.y < rc.top || point.x >= rc.right || point.y >= rc.bottom) return nullptr;
    for (HWND c : w->children) {
        Window* cw = find(c);
        if (point.x >= cw->rect.left && point.x < cw->rect.right && point.y >= cw->rect.top &&
            point.y < cw->rect.bottom)
            return c;
    }
    return parent;
}

// Takes a screen point. Unlike ChildWindowFromPoint it skips hidden windows and goes down to the
// deepest visible child under the point.
HWND WindowFromPoint(POINT point) {
    // Top-level windows, most recent first; then down the visible children.
    std::vector<HWND> tops;
    {
        auto& r = reg();
        std::lock_guard lock(r.mutex);
        for (auto& [k, v] : r.windows)
            if (!(v->style & WS_CHILD) && (v->style & WS_VISIBLE)) tops.push_back(v->handle);
    }
    // Later windows have larger handles, so descending order puts the newest first. That stands in
    // for a Z order of top-level windows.
    std::sort(tops.begin(), tops.end(), [](HWND a, HWND b) { return a > b; });
    for (HWND t : tops) {
        RECT rc;
        GetWindowRect(t, &rc);
        if (point.x < rc.left || point.y < rc.top || point.x >= rc.right || point.y >= rc.bottom) continue;
        HWND cur = t;
        for (;;) {
            POINT p = point;
            ScreenToClient(cur, &p);
            HWND next = nullptr;
            for (HWND c : find(cur)->children) {
                Window* cw = find(c);
                if ((cw->style & WS_VISIBLE) && p.x >= cw->rect.left && p.x < cw->rect.right &&
                    p.y >= cw->rect.top && p.y < cw->rect.bottom) {
                    next = c;
                    break;
                }
            }
            // No visible child lies under the point, so this window is the answer. Otherwise the
            // search goes one level down, with the point converted again for that window.
            if (!next) return cur;
            cur = next;
        }
    }
    return nullptr;
}

// Returns the window that had the focus, and null if the given window does not exist. Null as the
// argument takes the focus away. Setting the focus where it already is sends no messages.
HWND SetFocus(HWND window) {
    if (window && !find(window)) return nullptr;
    HWND old = t_focus;
    if (old == window) return old;
    // Set before the messages go out, so GetFocus inside a WM_KILLFOCUS handler names the new
    // window. It also lets the check below notice that a handler moved the focus.
    t_focus = window;
    if (old && find(old)) SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    // A handler of WM_KILLFOCUS may move the focus itself; then that move stands.
    if (t_focus != window) return old;
    if (window) SendMessageW(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND GetFocus() {
    // The focus is stored per thread, and DestroyWindow clears the calling thread's alone. A
    // handle left over from a window that another thread destroyed is dropped here.
    if (t_focus && !find(t_focus)) t_focus = nullptr;
    return t_focus;
}

// An unknown or null window releases the capture. The earlier holder is told after the change,
// with the new holder in lParam, and hears nothing when it takes the capture again itself.
HWND SetCapture(HWND window) {
    HWND old = t_capture;
    t_capture = find(window) ? window : nullptr;
    if (old && old != t_capture && find(old))
        SendMessageW(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(t_capture));
    return old;
}

BOOL ReleaseCapture() {
    HWND old = t_capture;
    t_capture = nullptr;
    if (old && find(old)) SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() { return t_capture && find(t_capture) ? t_capture : nullptr; }

HWND GetActiveWindow() { return t_active && find(t_active) ? t_active : nullptr; }
HWND SetActiveWindow(HWND window) {
    HWND old = GetActiveWindow();
    // A null or unknown window leaves the activation where it is, and the function then just
    // reports the active window.
    if (window && find(window)) t_active = window;
    // Both windows of a change are told (WA_INACTIVE 0, WA_ACTIVE 1), so that a pop-up can close when it
    // loses the activation.
    HWND now = t_active;
    if (now != old && now == window) {
        if (old) SendMessageW(old, WM_ACTIVATE, 0, reinterpret_cast<LPARAM>(now));
        // Checked again, as the WM_ACTIVATE handler of the window that lost the activation may
        // have destroyed this one.
        if (find(now)) SendMessageW(now, WM_ACTIVATE, 1, reinterpret_cast<LPARAM>(old));
    }
    return old;
}
HWND GetForegroundWindow() { return GetActiveWindow(); }
BOOL SetForegroundWindow(HWND window) { return SetActiveWindow(window) || window ? TRUE : FALSE; }

// Calls the procedure directly and returns its answer, on the calling thread even when another
// thread made the window. An unknown window gives 0, which cannot be told from an answer of 0. The
// Window is not touched after the call, so the procedure may destroy it.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = find(window);
    if (!w) {
        SetLastError(1400);
        return 0;
    }
    return w->proc ? w->proc(window, message, wParam, lParam) : 0;
}

static BOOL postTo(std::thread::id thread, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto& q = queues();
    {
        std::lock_guard lock(q.mutex);
        MSG m{window, message, wParam, lParam, static_cast<DWORD>(win::clockNow()), {}};
        // Indexing creates the queue if the target thread has not used one yet, so a message
        // posted before a worker first asks for one is kept.
        q.byThread[thread].messages.push_back(m);
    }
    // Waiting threads share one condition variable, so all of them are woken and each looks at its
    // own queue. Waking one could wake the wrong thread.
    q.wake.notify_all();
    return TRUE;
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    std::thread::id thread = std::this_thread::get_id();
    if (window) {
        Window* w = find(window);
        if (!w) {
            SetLastError(1400);
            return FALSE;
        }
        // The message goes to the queue of the thread that made the window, whichever thread posts
        // it. Without a window it goes to the caller's own queue.
        thread = w->thread;
    }
    return postTo(thread, window, message, wParam, lParam);
}

BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    // A thread made by CreateThread is reached by its id; any other id means the calling thread's queue.
    std::thread::id target;
    if (!win::findCreatedThread(threadId, &target)) return PostMessageW(nullptr, message, wParam, lParam);
    return postTo(target, nullptr, message, wParam, lParam);
}

// Sets the flag and leaves the queue alone, so messages already posted are still delivered before
// the loop ends. A second call replaces the exit code.
void PostQuitMessage(int exitCode) {
    auto& q = queues();
    std::lock_guard lock(q.mutex);
    Queue& mine = q.byThread[std::this_thread::get_id()];
    mine.quit = true;
    mine.quitCode = exitCode;
}

static bool matches(const MSG& m, HWND window, UINT lo, UINT hi) {
    // A window filter lets through messages for that window and its descendants. Messages without
    // a window do not pass it. IsChild takes the registry lock while PeekMessageW holds the queue
    // lock, so code that holds the registry lock must not go on to take the queue lock.
    if (window && m.hwnd != window && !IsChild(window, m.hwnd)) return false;
    if (lo == 0 && hi == 0) return true;
    return m.message >= lo && m.message <= hi;
}

// Finds the first message that passes the filters, in posting order. Without PM_REMOVE it stays
// queued, and neither the key state nor the message hooks are touched, so a message counts as
// input once, when it is taken.
BOOL PeekMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT remove) {
    auto& q = queues();
    std::unique_lock lock(q.mutex);
    Queue& mine = q.byThread[std::this_thread::get_id()];
    for (auto it = mine.messages.begin(); it != mine.messages.end(); ++it) {
        if (!matches(*it, window, filterMin, filterMax)) continue;
        // Copied before the erase, which ends the queue's own copy.
        MSG found = *it;
        if (remove & PM_REMOVE) mine.messages.erase(it);
        // Unlocked before the hooks run. The queue mutex is not recursive, so a hook that posts or
        // peeks would otherwise block its own thread.
        lock.unlock();
        if (remove & PM_REMOVE) {
            trackInput(found);
            ui::detail::runMessageHooks(&found);
        }
        if (msg) *msg = found;
        return TRUE;
    }
    // Quit is reported after the queue has been searched without a match, and to an unfiltered
    // call alone. A loop that filters by window or message does not see it here, and the flag
    // waits for the next unfiltered call.
    if (mine.quit && !window && (filterMin == 0 && filterMax == 0)) {
        if (msg) *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(mine.quitCode), 0, 0, {}};
        if (remove & PM_REMOVE) mine.quit = false;
        return TRUE;
    }
    return FALSE;
}

// Takes posted messages first and runs timers when none match, so a busy queue holds timers back.
// FALSE means WM_QUIT, and it ends the usual loop.
BOOL GetMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax) {
    for (;;) {
        MSG m;
        if (PeekMessageW(&m, window, filterMin, filterMax, PM_REMOVE)) {
            if (msg) *msg = m;
            return m.message == WM_QUIT ? FALSE : TRUE;
        }
        if (win::isCreatedThread()) {
            // A worker waits for what other threads post to it (the process's timers are the UI thread's);
            // its queue goes with it when it ends.
            static thread_local QueueOfEndingThread dropAtEnd;
            auto& q = queues();
            std::unique_lock lock(q.mutex);
            Queue& mine = q.byThread[std::this_thread::get_id()];
            // Looked at again under the lock, because a message may have come in since
            // PeekMessageW let go of it. The wait ends after 100 ms at the latest, and the loop
            // then peeks again whatever the cause.
            if (mine.messages.empty() && !mine.quit) q.wake.wait_for(lock, std::chrono::milliseconds(100));
            continue;
        }
        // A window timer that ran has posted its WM_TIMER through postTimer, so the queue is
        // searched again before any waiting.
        if (win::runDueTimers() > 0) continue;
        DWORD wait = win::msUntilNextTimer();
        if (wait == INFINITE || win::clockIsManual()) {
            // Nothing can ever arrive: the loop ends as if told to quit, instead of waiting for ever.
            if (msg) *msg = MSG{nullptr, WM_QUIT, 0, 0, 0, {}};
            return FALSE;
        }
        win::waitForNextTimer(wait);
    }
}

// A WM_TIMER with a procedure in lParam calls that procedure and bypasses the window's own.
// Messages without a window are dropped with 0, so a loop must handle thread messages before it
// calls this.
LRESULT DispatchMessageW(const MSG* msg) {
    if (!msg || !msg->hwnd) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, msg->wParam, static_cast<DWORD>(win::clockNow()));
        return 0;
    }
    return SendMessageW(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL TranslateMessage(const MSG* msg) {
    // Key messages of the scripted user carry their character themselves (WM_CHAR is posted with them),
    // all but Escape's: its character follows only a key-down that reached the loop's translation, as a
    // dialog takes Escape's key-down for Cancel and no character is made.
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) PostMessageW(msg->hwnd, WM_CHAR, VK_ESCAPE, msg->lParam);
    return TRUE;
}

// The id is a hash of the thread's id cut to 32 bits. GetWindowThreadProcessId derives it the same
// way, so comparing the two tells whether the caller made the window.
DWORD GetCurrentThreadId() {
    return static_cast<DWORD>(std::hash<std::thread::id>{}(std::this_thread::get_id()));
}

DWORD GetWindowThreadProcessId(HWND window, LPDWORD processId) {
    Window* w = find(window);
    if (!w) return 0;
    if (processId) *processId = 1;
    return static_cast<DWORD>(std::hash<std::thread::id>{}(w->thread));
}

// Returns TRUE also when the callback ends the walk early. A parent that does not exist has no
// children to visit and gives TRUE as well.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param) {
    if (!proc) return FALSE;
    // Depth first, each window before its own children; the list is taken first, as the callback may
    // change the tree.
    std::vector<HWND> all;
    std::vector<HWND> todo;
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) todo.push_back(c);
    // The list is used as a stack, taken from the back, so siblings go in reversed to come out in
    // Z order. With children A (holding A1 and A2) and B, the stack is B, A; A comes out, A2 and
    // A1 go in, and the visit runs A, A1, A2, B.
    std::reverse(todo.begin(), todo.end());
    while (!todo.empty()) {
        HWND h = todo.back();
        todo.pop_back();
        all.push_back(h);
        std::vector<HWND> kids;
        for (HWND c = GetWindow(h, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) kids.push_back(c);
        todo.insert(todo.end(), kids.rbegin(), kids.rend());
    }
    // An earlier callback may have destroyed windows further down the list. Those are skipped and
    // do not end the walk.
    for (HWND h : all)
        if (IsWindow(h) && !proc(h, param)) break;
    return TRUE;
}

namespace {
std::atomic<int> g_screenWidth{0}, g_screenHeight{0};
}

// Fixed measurements, apart from the screen size, which setScreenSize can replace. An index not
// listed gives 0.
int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN: return g_screenWidth > 0 ? g_screenWidth.load() : kDesktopWidth;
    case SM_CYSCREEN: return g_screenHeight > 0 ? g_screenHeight.load() : kDesktopHeight;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL: return 17;
    case SM_CYCAPTION: return 23;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CYMENU: return 20;
    // The client area of a maximised window: the desktop less a caption (no task bar here).
    case SM_CXFULLSCREEN: return kDesktopWidth;
    // The 23 must match the SM_CYCAPTION answer above; change both together.
    case SM_CYFULLSCREEN: return kDesktopHeight - 23;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    // The check and radio marks of buttons and menus.
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK: return 13;
    // The smallest top-level window: a caption with its buttons.
    case SM_CXMIN: return 136;
    case SM_CYMIN: return 39;
    }
    return 0;
}

// The top bit means down, which makes the SHORT negative, so tests for `< 0` and for `& 0x8000`
// both work. The low toggle bit is not reported.
SHORT GetKeyState(int key) { return static_cast<SHORT>(t_keys[key & 0xFF] ? 0x8000 : 0); }
// Gives the same answer as GetKeyState, so it too changes when a key message is taken from the
// queue.
SHORT GetAsyncKeyState(int key) { return GetKeyState(key); }
BOOL GetCursorPos(LPPOINT point) {
    if (!point) return FALSE;
    *point = t_cursor;
    return TRUE;
}
DWORD GetMessagePos() {
    // Each half passes through WORD first. A negative x would otherwise spread its sign bits over
    // y: -1 must become 0xFFFF and not 0xFFFFFFFF.
    return static_cast<DWORD>(static_cast<WORD>(t_cursor.x)) | static_cast<DWORD>(static_cast<WORD>(t_cursor.y)) << 16;
}

// Changes what GetCursorPos and GetMessagePos report on this thread. No mouse message is posted
// for it.
BOOL SetCursorPos(int x, int y) {
    t_cursor = POINT{x, y};
    return TRUE;
}
// For a numeric resource name the handle is that number itself, so loading the same cursor twice
// gives equal handles. A name given as a string gives null.
HCURSOR LoadCursorW(HINSTANCE, LPCWSTR name) {
    return IS_INTRESOURCE(name) && name ? reinterpret_cast<HCURSOR>(const_cast<char16_t*>(name)) : nullptr;
}
HCURSOR SetCursor(HCURSOR cursor) { return std::exchange(t_cursorShape, cursor); }
HCURSOR GetCursor() { return t_cursorShape; }
HICON LoadIconW(HINSTANCE, LPCWSTR name) {
    return IS_INTRESOURCE(name) && name ? reinterpret_cast<HICON>(const_cast<char16_t*>(name)) : nullptr;
}
// Nothing is freed, as LoadIconW's handles are plain resource numbers. A null icon is reported as
// a failure.
BOOL DestroyIcon(HICON icon) { return icon ? TRUE : FALSE; }

// Makes no sound: it counts the call and records its type, and beepCount and beepTypes read these
// back.
BOOL MessageBeep(UINT type) {
    ++g_beeps;
    g_beepTypes.push_back(type);
    return TRUE;
}

}  // extern "C"

namespace ui {
// A width or height of 0 or less brings back the built-in desktop size for that direction. The two
// are tested separately.
void setScreenSize(int width, int height) {
    g_screenWidth = width;
    g_screenHeight = height;
}
}  // namespace ui

// A child window answers null, because its menu argument was stored as the control id.
HMENU GetMenu(HWND window) {
    Window* w = ui::detail::find(window);
    return w && !(w->style & WS_CHILD) ? w->menu : nullptr;
}

BOOL SetMenu(HWND window, HMENU menu) {
    Window* w = ui::detail::find(window);
    if (!w || (w->style & WS_CHILD)) return FALSE;
    // Replaces the stored handle and nothing more: the earlier menu is not destroyed, and the bar
    // is not counted as redrawn until DrawMenuBar is called.
    w->menu = menu;
    return TRUE;
}

// Counts a redraw for menuBarRedraws to report. A window without a menu has no bar, so the call
// fails and the count stays.
BOOL DrawMenuBar(HWND window) {
    Window* w = ui::detail::find(window);
    if (!w || !w->menu) return FALSE;
    ++w->menuBarRedraws;
    return TRUE;
}

namespace ui {
int menuBarRedraws(HWND window) {
    Window* w = ui::detail::find(window);
    return w ? w->menuBarRedraws : 0;
}
}  // namespace ui
