/*
 * Supplies what the row dialogs run on: module binding, message boxes by text id, the length
 * check, the numeric edit and the shared dialog behaviour. A key message reaches the dialog's
 * PreTranslateMessage, which offers it to the child controls first; a numeric edit turns Enter
 * into kMsgEnter, and the dialog then commits that edit. The host filter is registered while the
 * window is initialised and has to be removed when it is destroyed. The mouse and timer handlers
 * share the tracking flag, which keeps timer 1 from being started twice.
 */
#include "BarEditApp.h"

#include <cmath>

#include "ContextHelp.h"
#include "DbTextFormat.h"
#include "HostApiLink.h"
#include "PvReoODBC.h"
#include "ProcAddress.h"
#include "sds.h"
#include "ui/controls.h"
#include "win/module.h"

namespace baredit {

namespace {
// Counts CModule objects that hold a module, not distinct modules: two objects for the same file
// count as 2.
int g_loadedModules = 0;
}

CModule::CModule(const char16_t* fileName, bool freeOnDestroy) : freeOnDestroy(freeOnDestroy)
{
    module = fileName ? LoadLibraryW(fileName) : nullptr;
    if (module) {
        loaded = true;
        ++g_loadedModules;
    } else if (fileName) {
        // Reached only for a name that failed to load; a null name leaves the object unloaded
        // without a message.
        msgBoxById(nullptr, 5102, 48, fileName);
    }
}

CModule::~CModule()
{
    if (!loaded) return;
    // With freeOnDestroy false the module stays in the process, yet the count still drops.
    if (freeOnDestroy) FreeLibrary(module);
    --g_loadedModules;
}

int CModule::loadedCount() { return g_loadedModules; }

}  // namespace baredit

BEGIN_MESSAGE_MAP(CBarEditApp, CWinApp)
END_MESSAGE_MAP()

CBarEditApp::CBarEditApp() : CWinApp(u"PvReoBarEdit") {}
BOOL CBarEditApp::InitInstance() { return CWinApp::InitInstance(); }
int CBarEditApp::ExitInstance() { return CWinApp::ExitInstance(); }

int msgBoxById(HWND owner, int textId, int flags, const char16_t* argument)
{
    if (!argument) return ShowDbText(owner, textId, flags);
    return ShowDbTextWith(owner, textId, flags, DbTextArgument::text(argument));
}

int32_t filterHostMessage(void* hostMessage)
{
    MSG* message = static_cast<MSG*>(hostMessage);
    void* main = nullptr;
    sds_getmainhwnd(&main);
    CWnd* window = CWnd::FromHandle(static_cast<HWND>(main));
    // The host gets 1 when its main window consumed the message, and 0 also when there is no such
    // window.
    return window && window->PreTranslateMessage(message) ? 1 : 0;
}

namespace {
constexpr WPARAM kVkCancel = 3;
}

// NaN and the infinities fail isfinite; 0 is taken, -0.5 is not.
bool IsTakenLength(double value) { return std::isfinite(value) && value >= 0.0; }

// ---------------------------------------------------------------- the numeric edit

BEGIN_MESSAGE_MAP(CEditNewII, CEdit)
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

BOOL CEditNewII::PreTranslateMessage(MSG* msg)
{
    if (msg->hwnd != m_hWnd) return FALSE;
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
        // Rewritten in place and passed on: FALSE lets CRowDialog::PreTranslateMessage go on to
        // its kMsgEnter branch, which commits this edit.
        msg->message = kMsgEnter;
        return FALSE;
    }
    if (msg->message == WM_CHAR && (inputFlags & 2)) {
        const WPARAM c = msg->wParam;
        // A minus, a comma or a control character such as Ctrl+V (22) falls through to the beep
        // and is swallowed by TRUE.
        if ((c >= '0' && c <= '9') || c == '.' || c == VK_BACK) return FALSE;
        MessageBeep(static_cast<UINT>(-1));
        return TRUE;
    }
    return FALSE;
}

void CEditNewII::OnKillFocus(CWnd*) { Default(); }

// ---------------------------------------------------------------- the dialogs' common part

BEGIN_MESSAGE_MAP(CRowDialog, CDialog)
    ON_WM_DESTROY()
    ON_BN_CLICKED(9, OnHelpButton)
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_MESSAGE(kMsgCursorInside, OnCursorInside)
END_MESSAGE_MAP()

CRowDialog::CRowDialog(CResourceTzr* loader, UINT templateId, int helpTopic, bool followsMouse)
    : resources(loader), host(new HostApiLink), barModule(u"PvReoBar.orx", true), templateId(templateId),
      helpTopic(helpTopic), followsMouse(followsMouse)
{
}

CRowDialog::~CRowDialog()
{
    // A dialog whose window never existed still holds its loader.
    resources.reset();
    // Members are destroyed after this body, so the host link goes while barModule still holds the
    // bar plug-in.
    delete host;
}

bool CRowDialog::createWindow(CWnd* parent)
{
    if (!Create(templateId, parent) || !m_hWnd) return false;
    ShowWindow(SW_SHOW);
    return true;
}

BOOL CRowDialog::OnInitDialog()
{
    ModifyStyleEx(0, WS_EX_CONTEXTHELP);
    SendMessage(WM_SETICON, 0, 0);
    CDialog::OnInitDialog();
    translateAndFilter();
    return TRUE;
}

void CRowDialog::translateAndFilter()
{
    if (HMODULE odbc = GetModuleHandleW(u"PvReoODBC.dll"))
        if (auto translate = GetProcAs<decltype(&tzODBCDialog)>(odbc, "tzODBCDialog"))
            translate(m_hWnd, 10, static_cast<int32_t>(templateId));
    if (host->RegisterFilterMsg) host->RegisterFilterMsg(&filterHostMessage);
}

void CRowDialog::OnDestroy()
{
    if (host->RemoveFilterMsg) host->RemoveFilterMsg(&filterHostMessage);
    if (tracking) KillTimer(1);
    // The loader goes with the window; the destructor's reset then finds it already empty.
    resources.reset();
    Default();
}

void CRowDialog::OnHelpButton() { ShowHelpTopic(m_hWnd, helpTopic); }

CString CRowDialog::formatLength(double value)
{
    char16_t buffer[400] = {};
    units.formatujDouble(buffer, value, 0);
    return CString(buffer);
}

void CRowDialog::selectAllOf(HWND edit)
{
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    ::SendMessageW(edit, EM_SCROLLCARET, 0, 0);
}

BOOL CRowDialog::PreTranslateMessage(MSG* msg)
{
    // The children first, top of the z-order down; each may rewrite the message in place.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (CWnd* control = CWnd::FromHandlePermanent(child); control && control->PreTranslateMessage(msg))
            return TRUE;
    // Escape never closes the dialog: the command's prompt decides when it goes.
    if (msg->message == WM_KEYDOWN && (msg->wParam == kVkCancel || msg->wParam == VK_ESCAPE)) return FALSE;
    // Only direct children of the dialog count. The text is selected after the commit, so the next
    // typing replaces it.
    if (msg->message == kMsgEnter && ::GetParent(msg->hwnd) == m_hWnd) {
        HWND edit = msg->hwnd;
        commitEdit(::GetDlgCtrlID(edit));
        selectAllOf(edit);
        return TRUE;
    }
    if (preTranslateOwn(msg)) return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

void CRowDialog::OnMouseMove(UINT, CPoint)
{
    Default();
    if (!followsMouse || tracking) return;
    // Set first, so later mouse moves return early until OnTimer sees the cursor leave and clears
    // it.
    tracking = true;
    SetFocus();
    cursorInside = true;
    SetTimer(1, 100, nullptr);
}

void CRowDialog::OnTimer(UINT_PTR id)
{
    if (id != 1 || !tracking) return;
    POINT cursor{};
    GetCursorPos(&cursor);
    CRect window;
    GetWindowRect(&window);
    // No mouse move arrives once the cursor has left, so its position is polled every 100 ms. The
    // whole window rectangle counts, so a cursor over a child control or the title bar is still
    // inside.
    if (window.PtInRect(cursor)) return;
    ::SetFocus(mainWindow);
    tracking = false;
    cursorInside = false;
    KillTimer(1);
}

LRESULT CRowDialog::OnCursorInside(WPARAM, LPARAM) { return cursorInside ? 1 : 0; }
