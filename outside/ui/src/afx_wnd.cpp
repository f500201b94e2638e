// CWnd: window objects, message maps, reflection and pre-translation.
#include <memory>
#include <unordered_map>
#include <vector>

#include "ui/parentasks.h"
#include "ui/afx.h"
#include "win/text.h"
#include "win/timer.h"

namespace {

// Window handles and the objects that own them. The map is allocated and never freed, so objects
// destroyed during program exit can still look themselves up.
std::unordered_map<HWND, CWnd*>& permanent() {
    static auto* m = new std::unordered_map<HWND, CWnd*>;
    return *m;
}
// Objects made by FromHandle for windows without one; the map owns them, and callers must not
// delete them.
std::unordered_map<HWND, std::unique_ptr<CWnd>>& temporary() {
    static auto* m = new std::unordered_map<HWND, std::unique_ptr<CWnd>>;
    return *m;
}

// The object that the next CreateWindowEx of this thread belongs to.
thread_local CWnd* t_wndInit = nullptr;
// The messages being handled, innermost last (Default passes the innermost on).
struct Current {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// AfxWndProc pushes before calling the object and pops after it, so nested messages stack up.
thread_local std::vector<Current> t_current;

void createHook(HWND h);
bool preTranslateHook(HWND stop, MSG* msg) { return CWnd::WalkPreTranslateTree(stop, msg) != FALSE; }

// Registers both hooks during static initialisation, so window creation and key handling find them
// without an explicit call.
struct HookInstaller {
    HookInstaller() {
        ui::setCreateHook(createHook);
        ui::setPreTranslateHook(preTranslateHook);
    }
};
HookInstaller g_installer;

}  // namespace

// Gives the free functions in this file one way to reach m_pfnSuper.
struct AfxAccess {
    static void subclass(CWnd* w, HWND h) {
        // Registered before the procedure is swapped, so AfxWndProc finds the object from its
        // first message.
        permanent()[h] = w;
        w->m_hWnd = h;
        WNDPROC old = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(h, GWLP_WNDPROC));
        // Storing AfxWndProc as its own predecessor would make DefWindowProc call back into it
        // without end.
        if (old != AfxWndProc) {
            w->m_pfnSuper = old;
            SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc));
        }
    }
    static WNDPROC& super(CWnd* w) { return w->m_pfnSuper; }
};

namespace {
void createHook(HWND h) {
    if (CWnd* w = t_wndInit) {
        // Cleared first, so that child windows made while this one is being created aren't claimed
        // by the same object.
        t_wndInit = nullptr;
        AfxAccess::subclass(w, h);
    }
}
}  // namespace

namespace ui::detail {
// Callers must pass null after creation, or a window that was never made leaves the object waiting
// for an unrelated one.
void afxSetWndInit(CWnd* w) { t_wndInit = w; }
}  // namespace ui::detail

// ---------------------------------------------------------------- run-time classes
CRuntimeClass* CObject::GetThisClass() {
    static CRuntimeClass rc{"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, nullptr};
    return &rc;
}
CRuntimeClass* CObject::GetRuntimeClass() const { return GetThisClass(); }
CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
// Follows the base-class functions up to CObject, which has none. A class counts as derived from
// itself, and classes are compared by address.
BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    for (const CRuntimeClass* c = this; c; c = c->m_pfnGetBaseClass ? c->m_pfnGetBaseClass() : nullptr)
        if (c == base) return TRUE;
    return FALSE;
}
IMPLEMENT_DYNAMIC(CCmdTarget, CObject)
IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

// ---------------------------------------------------------------- command targets
const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}
const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

namespace {
// Whether a class's message map (with its bases') has an entry for a message and code at all: most
// messages a window gets have none, and the maps never change, so each thread remembers the answer.
struct MapAnswer {
    const AFX_MSGMAP* map = nullptr;
    const AFX_MSGMAP_ENTRY* entries = nullptr;  // with the map's address: a map of a module loaded later
    UINT message = 0, code = 0;                 // where an unloaded one was is not taken for it
    bool any = false;
};
thread_local MapAnswer t_mapAnswers[64];

// A small cache in which each question has one slot and a newcomer overwrites the old answer. The
// coded flag needn't be in the key because the message alone determines it.
bool mapHasEntry(const AFX_MSGMAP* top, UINT message, UINT code, bool coded) {
    // The division drops address bits that alignment makes zero. With a quotient of 100, message 5
    // and code 0 this is 100 ^ 155 = 255, and the mask gives slot 63.
    const size_t slot = (reinterpret_cast<uintptr_t>(top) / alignof(AFX_MSGMAP) ^ message * 31u ^ code * 131u) & 63u;
    MapAnswer& a = t_mapAnswers[slot];
    if (a.map == top && a.entries == top->lpEntries && a.message == message && a.code == code) return a.any;
    bool any = false;
    for (const AFX_MSGMAP* map = top; map && !any; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn && !any; ++e)
            any = e->nMessage == message && (!coded || e->nCode == code);
    a = {top, top->lpEntries, message, code, any};
    return any;
}
}  // namespace

// Searches the class's own map before those of its bases, so a derived handler comes first. Only
// WM_COMMAND and WM_NOTIFY compare the id, against an inclusive range; reflected ones compare the
// code but no id.
BOOL CCmdTarget::DispatchMapEntry(UINT message, UINT code, UINT id, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    bool ranged = message == WM_COMMAND || message == WM_NOTIFY;
    bool coded = ranged || message == WM_REFLECT_BASE + WM_COMMAND || message == WM_REFLECT_BASE + WM_NOTIFY;
    // The id isn't part of this quick test, so the loop below may still find no match.
    if (!mapHasEntry(GetMessageMap(), message, coded ? code : 0, coded)) return FALSE;
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e) {
            if (e->nMessage != message) continue;
            if (coded && e->nCode != code) continue;
            if (ranged && (id < e->nID || id > e->nLastID)) continue;
            LRESULT r = 0;
            BOOL handled = e->pfn(this, message, wParam, lParam, &r);
            if (result) *result = r;
            // When a handler without a code declines, the search goes on to later entries and the
            // base maps.
            if (handled) return TRUE;
            if (coded) return FALSE;  // an _EX handler that declined
        }
    }
    return FALSE;
}

// ---------------------------------------------------------------- CWnd
CWnd::CWnd() = default;

// Only an object registered for its window destroys it. Temporary objects and the wndTop family
// hold a handle without being registered, so their destruction leaves the window alone.
CWnd::~CWnd() {
    if (m_hWnd && IsWindow(m_hWnd) && permanent().count(m_hWnd) && permanent()[m_hWnd] == this) {
        // An object that goes before its window takes the window with it, as on Windows.
        HWND h = m_hWnd;
        ::DestroyWindow(h);
        // Still registered if the window's messages didn't go through AfxWndProc, as after Attach;
        // otherwise WM_NCDESTROY has already detached the object.
        if (permanent().count(h) && permanent()[h] == this) {
            permanent().erase(h);
            if (m_pfnSuper && IsWindow(h)) SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
        }
    }
    m_hWnd = nullptr;
}

CWnd::operator HWND() const { return m_hWnd; }
HWND CWnd::GetSafeHwnd() const { return m_hWnd; }

namespace {
// A temporary object of the control class that matches the window's class, so that code that treats the
// result of GetDlgItem as the control's class gets an object of that class.
std::unique_ptr<CWnd> makeTemporary(HWND window) {
    char16_t cls[64] = {};
    GetClassNameW(window, cls, 64);
    // Window class names ignore case, so they are compared in lower case.
    std::u16string c = win::toLower(cls);
    if (c == u"button") return std::make_unique<CButton>();
    if (c == u"edit") return std::make_unique<CEdit>();
    if (c == u"static") return std::make_unique<CStatic>();
    if (c == u"combobox") return std::make_unique<CComboBox>();
    if (c == u"listbox") return std::make_unique<CListBox>();
    if (c == u"syslistview32") return std::make_unique<CListCtrl>();
    if (c == u"systabcontrol32") return std::make_unique<CTabCtrl>();
    if (c == u"msctls_updown32") return std::make_unique<CSpinButtonCtrl>();
    if (c == u"msctls_trackbar32") return std::make_unique<CSliderCtrl>();
    if (c == u"msctls_progress32") return std::make_unique<CProgressCtrl>();
    if (c == u"scrollbar") return std::make_unique<CScrollBar>();
    return std::make_unique<CWnd>();
}
}  // namespace

CWnd* CWnd::FromHandlePermanent(HWND window) {
    auto it = permanent().find(window);
    return it == permanent().end() ? nullptr : it->second;
}

// Prefers the registered object and otherwise makes or reuses a temporary one, so it returns null
// only for a null handle. The objects are held by pointer, so their addresses stay the same when
// the map grows.
CWnd* CWnd::FromHandle(HWND window) {
    if (!window) return nullptr;
    if (CWnd* p = FromHandlePermanent(window)) return p;
    auto& temps = temporary();
    // Cleared before the entry is looked up, and only of windows that no longer exist, so pointers
    // to living windows' objects stay valid.
    if (temps.size() > 256) std::erase_if(temps, [](const auto& kv) { return !IsWindow(kv.first); });
    auto& t = temps[window];
    if (!t) {
        t = makeTemporary(window);
        t->m_hWnd = window;
    }
    return t.get();
}

// Registers the object without replacing the window procedure: lookups and reflected notifications
// find it, but the window's own messages don't pass through it.
BOOL CWnd::Attach(HWND window) {
    if (!window || m_hWnd || !IsWindow(window)) return FALSE;
    m_hWnd = window;
    permanent()[window] = this;
    return TRUE;
}

HWND CWnd::Detach() {
    HWND h = m_hWnd;
    if (h) {
        auto it = permanent().find(h);
        // The entry is removed only if it names this object; a temporary object must not
        // unregister the real one.
        if (it != permanent().end() && it->second == this) permanent().erase(it);
    }
    m_hWnd = nullptr;
    return h;
}

// Refuses a window that already has a registered object.
BOOL CWnd::SubclassWindow(HWND window) {
    if (!window || m_hWnd || !IsWindow(window) || FromHandlePermanent(window)) return FALSE;
    // Set before PreSubclassWindow, so an override can use the window while its old procedure is
    // still in place.
    m_hWnd = window;
    PreSubclassWindow();
    AfxAccess::subclass(this, window);
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    if (!parent) return FALSE;
    return SubclassWindow(::GetDlgItem(parent->GetSafeHwnd(), static_cast<int>(id)));
}

// Puts the old procedure back before the object is unregistered, then returns the handle of the
// window, which lives on.
HWND CWnd::UnsubclassWindow() {
    if (m_pfnSuper && m_hWnd) SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

BOOL CWnd::CreateEx(DWORD exStyle, const char16_t* className, const char16_t* windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU idOrMenu, LPVOID param) {
    if (m_hWnd) return FALSE;
    t_wndInit = this;
    HWND h = CreateWindowExW(exStyle, className, windowName, style, x, y, width, height, parent, idOrMenu,
                             AfxGetInstanceHandle(), param);
    // If creation failed before the hook ran, the object would otherwise be given the next window
    // made on this thread.
    if (t_wndInit == this) t_wndInit = nullptr;
    if (!h) {
        // The hook had already tied the object to a window that didn't survive its creation.
        if (m_hWnd) Detach();
        return FALSE;
    }
    return TRUE;
}

BOOL CWnd::Create(const char16_t* className, const char16_t* windowName, DWORD style, const RECT& rect, CWnd* parent,
                  UINT id, LPVOID param) {
    return CreateEx(0, className, windowName, style | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), param);
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd) return FALSE;
    return ::DestroyWindow(m_hWnd);
}

// The procedure of every subclassed window: finds the object, records the message for Default and
// passes it to the virtual WindowProc.
LRESULT AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* w = CWnd::FromHandlePermanent(window);
    if (!w) return DefWindowProcW(window, message, wParam, lParam);
    t_current.push_back({window, message, wParam, lParam});
    LRESULT r = w->WindowProc(message, wParam, lParam);
    t_current.pop_back();
    // The object may have been deleted while handling the message. Its destructor unregisters it,
    // so w is touched only if the table still names it.
    if (message == WM_NCDESTROY && CWnd::FromHandlePermanent(window) == w) {
        WNDPROC super = AfxAccess::super(w);
        if (super) SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(super));
        w->Detach();
        // Must come last, as an override may delete the object.
        w->PostNcDestroy();
    }
    return r;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT r = 0;
    if (!OnWndMsg(message, wParam, lParam, &r)) r = DefWindowProc(message, wParam, lParam);
    return r;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // No earlier procedure is known for a window that was only attached, so the system default is
    // used.
    if (m_pfnSuper) return CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return DefWindowProcW(m_hWnd, message, wParam, lParam);
}

// For use inside a message handler: passes on the message as it arrived, whatever the handler did
// with its own copies of the parameters. Outside a handler there is nothing to pass on, and the
// result is 0.
LRESULT CWnd::Default() {
    if (t_current.empty()) return 0;
    Current c = t_current.back();
    return DefWindowProc(c.message, c.wParam, c.lParam);
}

// Returns TRUE when the message was handled; otherwise WindowProc runs the default procedure.
// Commands and notifications go through their own virtual methods, the rest through the message
// map.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    LRESULT r = 0;
    if (message == WM_COMMAND) {
        if (OnCommand(wParam, lParam)) {
            *result = 1;
            return TRUE;
        }
        return FALSE;
    }
    if (message == WM_NOTIFY) {
        if (!lParam) return FALSE;
        return OnNotify(wParam, lParam, result);
    }
    if (DispatchMapEntry(message, 0, 0, wParam, lParam, &r)) {
        *result = r;
        return TRUE;
    }
    // Owner drawing and scrolling of a control without a handler in the parent go to the control itself.
    HWND child = nullptr;
    if (message == WM_DRAWITEM && lParam) child = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)->hwndItem;
    // Here wParam is a control id; 0 stands for a menu, which has no child window.
    if (message == WM_MEASUREITEM && wParam) child = ::GetDlgItem(m_hWnd, static_cast<int>(wParam));
    if ((message == WM_HSCROLL || message == WM_VSCROLL || message == WM_VKEYTOITEM || message == WM_CTLCOLORSCROLLBAR) &&
        lParam)
        child = reinterpret_cast<HWND>(lParam);
    if (child) {
        // Reached only when this window's own map didn't take the message.
        if (CWnd* c = FromHandlePermanent(child); c && c->OnChildNotify(message, wParam, lParam, &r)) {
            *result = r;
            return TRUE;
        }
    }
    return FALSE;
}

// A control's registered object sees its notification first, and this window's map only if that
// declines.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    HWND control = reinterpret_cast<HWND>(lParam);
    UINT id = LOWORD(wParam);
    UINT code = HIWORD(wParam);
    if (control) {
        LRESULT r = 0;
        if (CWnd* c = FromHandlePermanent(control); c && c->OnChildNotify(WM_COMMAND, wParam, lParam, &r)) return TRUE;
    } else if (code == 1) {
        // An accelerator for command 100 arrives with wParam 0x00010064, that is id 100 and code
        // 1; code 0 lets the same entry serve menus and accelerators.
        code = 0;  // an accelerator is a command
    }
    return DispatchMapEntry(WM_COMMAND, code, id, wParam, lParam, nullptr);
}

// Needs a valid lParam, which OnWndMsg checks first. The sender's own object gets the notification
// before this window's map.
BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    auto* nm = reinterpret_cast<NMHDR*>(lParam);
    if (nm->hwndFrom) {
        if (CWnd* c = FromHandlePermanent(nm->hwndFrom); c && c->OnChildNotify(WM_NOTIFY, wParam, lParam, result))
            return TRUE;
    }
    return DispatchMapEntry(WM_NOTIFY, nm->code, static_cast<UINT>(nm->idFrom), wParam, lParam, result);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return ReflectChildNotify(message, wParam, lParam, result);
}

// Offers a parent's message to the control's own map, shifted by WM_REFLECT_BASE so that it can't
// be confused with a message sent to the control itself.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_COMMAND)
        return DispatchMapEntry(WM_REFLECT_BASE + WM_COMMAND, HIWORD(wParam), 0, wParam, lParam, result);
    if (message == WM_NOTIFY)
        return DispatchMapEntry(WM_REFLECT_BASE + WM_NOTIFY, reinterpret_cast<NMHDR*>(lParam)->code, 0, wParam,
                                lParam, result);
    return DispatchMapEntry(WM_REFLECT_BASE + message, 0, 0, wParam, lParam, result);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }
void CWnd::PreSubclassWindow() {}
void CWnd::PostNcDestroy() {}
void CWnd::DoDataExchange(CDataExchange*) {}

// Offers the message to each registered object from the target window upwards, including stop, and
// ends at the first that takes it.
BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* msg) {
    for (HWND h = msg->hwnd; h; h = ::GetParent(h)) {
        if (CWnd* w = FromHandlePermanent(h); w && w->PreTranslateMessage(msg)) return TRUE;
        if (h == stop) break;
    }
    return FALSE;
}

// Runs DoDataExchange in the given direction. Only CUserException counts as a failed check; other
// exceptions pass to the caller.
BOOL CWnd::UpdateData(BOOL saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const CUserException&) {
        return FALSE;
    }
    return TRUE;
}

CWnd* CWnd::GetTopLevelParent() const {
    HWND h = m_hWnd;
    while (h && (GetWindowLongW(h, GWL_STYLE) & WS_CHILD)) h = ::GetParent(h);
    return FromHandle(h);
}

void CWnd::GetWindowText(CString& text) const {
    int n = GetWindowTextLength();
    // One unit more than the text for the terminator; until ReleaseBuffer, that unit counts in the
    // length.
    char16_t* buf = text.GetBufferSetLength(n + 1);
    ::GetWindowTextW(m_hWnd, buf, n + 1);
    text.ReleaseBuffer();
}

int CWnd::GetDlgItemText(int id, CString& text) const {
    HWND c = ::GetDlgItem(m_hWnd, id);
    // Emptied before the test, so a missing control doesn't leave old text behind.
    text.Empty();
    if (!c) return 0;
    FromHandle(c)->GetWindowText(text);
    return text.GetLength();
}

int CWnd::GetCheckedRadioButton(int first, int last) const {
    for (int id = first; id <= last; ++id)
        if (::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED) return id;
    return 0;
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) {
    // Removal comes first, so a bit in both arguments ends up set.
    DWORD old = GetStyle(), now = (old & ~remove) | add;
    if (old == now) return FALSE;
    SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>(now));
    // Changing the bits alone neither shows nor enables a window, so these two are also carried
    // out by the matching calls.
    if ((now & WS_VISIBLE) != (old & WS_VISIBLE)) ::ShowWindow(m_hWnd, (now & WS_VISIBLE) ? SW_SHOWNA : SW_HIDE);
    if ((now & WS_DISABLED) != (old & WS_DISABLED)) ::EnableWindow(m_hWnd, !(now & WS_DISABLED));
    // With flags such as SWP_FRAMECHANGED the window recalculates its frame; position, size and
    // order stay as they are.
    if (flags) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, flags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags) {
    DWORD old = GetExStyle(), now = (old & ~remove) | add;
    if (old == now) return FALSE;
    SetWindowLongW(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(now));
    if (flags) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, flags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER);
    return TRUE;
}

namespace {
// Wraps a special ordering value instead of a real window. It isn't registered, so the object has
// nothing to destroy.
CWnd placeOf(HWND h) {
    CWnd w;
    w.m_hWnd = h;
    return w;
}
}  // namespace
const CWnd CWnd::wndTop = placeOf(HWND_TOP);
const CWnd CWnd::wndBottom = placeOf(HWND_BOTTOM);
const CWnd CWnd::wndTopMost = placeOf(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost = placeOf(HWND_NOTOPMOST);

BOOL CWnd::SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags) {
    return ::SetWindowPos(m_hWnd, after ? after->m_hWnd : nullptr, x, y, cx, cy, flags);
}

void CWnd::ClientToScreen(LPRECT r) const {
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(r));
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(r) + 1);
}

void CWnd::ScreenToClient(LPRECT r) const {
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(r));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(r) + 1);
}

// Centres on the given window, else on the parent or owner, else on the desktop.
void CWnd::CenterWindow(CWnd* alternateOwner) {
    RECT me, around{0, 0, kDesktopWidth, kDesktopHeight};
    ::GetWindowRect(m_hWnd, &me);
    HWND owner = alternateOwner ? alternateOwner->m_hWnd : ::GetParent(m_hWnd);
    if (owner) ::GetWindowRect(owner, &around);
    int w = me.right - me.left, h = me.bottom - me.top;
    // With an owner from 100 to 500 and a width of 200, x is (100 + 500 - 200) / 2 = 200, leaving
    // 100 on each side.
    int x = (around.left + around.right - w) / 2, y = (around.top + around.bottom - h) / 2;
    // A child is positioned in its parent's client coordinates, not the screen's.
    if (GetStyle() & WS_CHILD) {
        POINT p{x, y};
        ::ScreenToClient(::GetParent(m_hWnd), &p);
        x = p.x, y = p.y;
    }
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, void (*proc)(HWND, UINT, UINT_PTR, DWORD)) {
    return ::SetTimer(m_hWnd, id, elapse, proc);
}
BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

int CWnd::MessageBox(const char16_t* text, const char16_t* caption, UINT type) {
    return MessageBoxW(m_hWnd, text, caption ? caption : AfxGetAppName(), type);
}

namespace {
// Counts per window how often a modal state began (first) and ended (second). Both only go up, so
// two begins and one end read as 2 and 1.
std::unordered_map<HWND, std::pair<int, int>>& modalStates() {
    static std::unordered_map<HWND, std::pair<int, int>> states;
    return states;
}
}  // namespace

CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }
BOOL CWnd::SetMenu(CMenu* menu) { return ::SetMenu(m_hWnd, menu ? menu->GetSafeHmenu() : nullptr); }
void CWnd::BeginModalState() { ++modalStates()[m_hWnd].first; }
void CWnd::EndModalState() { ++modalStates()[m_hWnd].second; }

namespace ui {
int modalStateBegins(HWND window) {
    // Looked up with find, so asking about a window adds no entry.
    auto it = modalStates().find(window);
    return it == modalStates().end() ? 0 : it->second.first;
}
int modalStateEnds(HWND window) {
    auto it = modalStates().find(window);
    return it == modalStates().end() ? 0 : it->second.second;
}
}  // namespace ui
