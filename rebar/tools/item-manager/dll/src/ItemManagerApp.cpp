// PvReoItemManager.dll: the application object and the exports through which the plug-in and other
// dialog libraries open, update and close the window. No exception leaves an export.
#include <algorithm>
#include <climits>

#include "ItemManagerDlg.h"
#include "ProcAddress.h"
#include "PvReoODBC.h"
#include "TzRegistry.h"
#include "sds.h"
#include "win/text.h"

#define ITEMWINDOW_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
constexpr int32_t kTextWindowNotCreated = 5157;
// The modeless window is its own owner: PostNcDestroy clears this pointer and deletes the object,
// so it must be read afresh after anything that can destroy the window.
CManagerDlg* g_modeless = nullptr;
// Borrowed from the unique_ptr in ModalManagerDlg and set around DoModal, so that updates arriving
// during its message loop reach the modal window too.
CManagerDlg* g_modal = nullptr;
}  // namespace

CItemManagerDllApp::CItemManagerDllApp() : CWinApp(nullptr) {}

BOOL CItemManagerDllApp::InitInstance()
{
    // A FALSE from here makes MFC fail the library's attach, so the dialogs do not run with the
    // plug-in unbound.
    if (!plugin.bindAll()) return FALSE;
    return CWinApp::InitInstance();
}

int CItemManagerDllApp::ExitInstance()
{
    CloseMenuDialog();
    resources.release();
    return CWinApp::ExitInstance();
}

CManagerDlg*& ModelessWindow() { return g_modeless; }
CManagerDlg*& ModalWindow() { return g_modal; }

namespace {
// The owner's window object; a handle that is no window owns nothing.
CWnd* ownerOf(HWND owner) { return owner && IsWindow(owner) ? CWnd::FromHandle(owner) : nullptr; }

// Both windows, the modeless one first.
template <class Fn>
void forEachWindow(Fn fn)
{
    // A window without a handle is skipped, and an exception in one window does not keep the other
    // from its update.
    for (CManagerDlg* window : {g_modeless, g_modal})
        if (window && window->GetSafeHwnd()) {
            try {
                fn(*window);
            } catch (...) {
            }
        }
}
}  // namespace

ITEMWINDOW_EXPORT int32_t ManagerDlg(HWND owner)
{
    // The caller arrives with its own MFC module state; the resource and window lookups below need
    // this library's.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    try {
        if (g_modeless) return -1;
        if (!ItemApp().LoadResources()) return -1;
        // The constructor also creates the window and runs OnInitDialog, so the outcome is read
        // from setUp afterwards. Until the next assignment g_modeless is still null for code
        // called from there.
        auto* window = new (std::nothrow) CManagerDlg(false, nullptr, 0, ownerOf(owner));
        if (!window) {
            CallMsgBoxByIdEx(owner, kTextWindowNotCreated, MB_ICONERROR, nullptr);
            return -1;
        }
        g_modeless = window;
        if (window->setUp) {
            ItemApp().m_pMainWnd = window;
            return 1;
        }
        // With a handle, DestroyWindow ends in PostNcDestroy, which deletes the object; a second
        // delete here would free it twice.
        if (window->GetSafeHwnd()) window->DestroyWindow();
        else delete window;
        g_modeless = nullptr;
        return -1;
    } catch (...) {
        return -1;
    }
}

ITEMWINDOW_EXPORT int32_t ModalManagerDlg(HWND owner, char16_t* buffer, int32_t length, uint8_t planarOnly)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    try {
        if (g_modal) return -1;
        if (!ItemApp().LoadResources()) return -1;
        std::unique_ptr<CManagerDlg> window(new (std::nothrow) CManagerDlg(true, buffer, length, ownerOf(owner)));
        if (!window) {
            CallMsgBoxByIdEx(owner, kTextWindowNotCreated, MB_ICONERROR, nullptr);
            return -1;
        }
        // The modal constructor creates no window, so there is still time to set this before
        // OnInitDialog fills the tree with it.
        window->planarOnly = planarOnly;
        g_modal = window.get();
        // The return value is the dialog's end code, such as IDOK or IDCANCEL; the picked mark
        // itself travels through buffer, which OnOK writes.
        const INT_PTR result = window->DoModal();
        g_modal = nullptr;
        return static_cast<int32_t>(result);
    } catch (...) {
        // Unwinding has already deleted the window, so the pointer must not stay behind.
        g_modal = nullptr;
        return -1;
    }
}

ITEMWINDOW_EXPORT void ShowManager()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    try {
        if (!g_modeless || !g_modeless->GetSafeHwnd()) return;
        if (g_modeless->IsIconic()) g_modeless->ShowWindow(SW_RESTORE);
        else g_modeless->SetFocus();
    } catch (...) {
    }
}

ITEMWINDOW_EXPORT void DestroyManager()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    try {
        if (CManagerDlg* window = g_modeless) {
            // The placement and the filter box are read from the live window, so they are saved
            // before it is destroyed.
            window->SavePlacement();
            if (ItemApp().m_pMainWnd == window) ItemApp().m_pMainWnd = nullptr;
            if (window->GetSafeHwnd()) window->DestroyWindow();
            else delete window;
        }
    } catch (...) {
    }
    g_modeless = nullptr;
}

ITEMWINDOW_EXPORT bool IsManagerActive() { return g_modeless != nullptr; }

// An open window answers with its check box, the modeless one before the modal one. With neither
// open the stored value decides, and a missing key or value counts as off.
ITEMWINDOW_EXPORT int32_t IsFilterActive()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    try {
        if (g_modeless && g_modeless->GetSafeHwnd()) return g_modeless->IsFilterOn() ? 1 : 0;
        if (g_modal && g_modal->GetSafeHwnd()) return g_modal->IsFilterOn() ? 1 : 0;
        TzRegistry registry(0, u"PvReoReg.dll");
        if (!registry.openTzKey(itemdlg::kAppName, u"CManagerDlg")) return 0;
        uint32_t stored = 0;
        const bool read = registry.GetTzDword(u"IsFilter", &stored) != 0;
        registry.CloseTzKey();
        return read && stored ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

ITEMWINDOW_EXPORT void UpdateManager(const ItemRowData* row)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!row) return;
    forEachWindow([&](CManagerDlg& w) { w.OnUpdateMark(*row); });
}

ITEMWINDOW_EXPORT void RemoveBarFromDlg(int32_t mark)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    forEachWindow([&](CManagerDlg& w) { w.OnRemoveMark(mark); });
}

ITEMWINDOW_EXPORT void RenameBarNumber(int32_t oldMark, int32_t newMark)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    forEachWindow([&](CManagerDlg& w) { w.OnRenameMark(oldMark, newMark); });
}

// A nonzero flag empties the windows and fills them again; 0 only empties them.
ITEMWINDOW_EXPORT void ChangeDwg(uint8_t flag)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    forEachWindow([&](CManagerDlg& w) { w.OnChangeDwg(flag != 0); });
}

ITEMWINDOW_EXPORT void ChangeDwgName(const char16_t* name)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!name) return;
    forEachWindow([&](CManagerDlg& w) { w.OnChangeDwgName(name); });
}
