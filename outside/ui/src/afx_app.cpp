// Module states, applications and the resource handle of the current module.
#include <dlfcn.h>

#include <cstdio>
#include <vector>

#include "ui/afx.h"
#include "win/module.h"
#include "win/process.h"
#include "win/text.h"
#include "win/resource.h"
#include "win/timer.h"

namespace {

AFX_MODULE_STATE*& programState() {
    static AFX_MODULE_STATE* p = nullptr;
    return p;
}

// The state used when neither the program nor a scope has made one current.
AFX_MODULE_STATE& fallbackState() {
    static AFX_MODULE_STATE* s = new AFX_MODULE_STATE(reinterpret_cast<const void*>(&fallbackState));
    return *s;
}

// Never destroyed: a library freed at process exit (a module cache's destructor) still enters its state
// after the thread's own objects are gone.
std::vector<AFX_MODULE_STATE*>& stateStack() {
    thread_local std::vector<AFX_MODULE_STATE*>* stack = new std::vector<AFX_MODULE_STATE*>;
    return *stack;
}
size_t g_stateErrors = 0;

HINSTANCE moduleOf(const void* address) {
    Dl_info info{};
    if (address && dladdr(address, &info) && info.dli_fbase) return static_cast<HINSTANCE>(info.dli_fbase);
    return nullptr;
}

}  // namespace

AFX_MODULE_STATE::AFX_MODULE_STATE(const void* addressInModule, bool moduleState) {
    m_hCurrentInstanceHandle = moduleOf(addressInModule);
    m_hCurrentResourceHandle = m_hCurrentInstanceHandle;
    // The program's own state is the base of every thread's chain of states.
    HINSTANCE program = reinterpret_cast<HINSTANCE>(GetModuleHandleW(nullptr));
    if (moduleState && !programState() && program && program == m_hCurrentInstanceHandle)
        programState() = this;
}

AFX_MODULE_STATE* AfxGetModuleState() {
    if (!stateStack().empty()) return stateStack().back();
    if (programState()) return programState();
    return &fallbackState();
}

AFX_MAINTAIN_STATE2::AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* state) : m_state(state) {
    stateStack().push_back(state ? state : AfxGetModuleState());
}

AFX_MAINTAIN_STATE2::~AFX_MAINTAIN_STATE2() {
    AFX_MODULE_STATE* mine = m_state ? m_state : nullptr;
    if (stateStack().empty() || (mine && stateStack().back() != mine)) {
        ++g_stateErrors;
        std::fprintf(stderr, "ui: module state scopes ended out of order\n");
        for (size_t i = stateStack().size(); i-- > 0;)
            if (stateStack()[i] == mine) {
                stateStack().erase(stateStack().begin() + static_cast<long>(i));
                return;
            }
        return;
    }
    stateStack().pop_back();
}

size_t ui::moduleStateErrors() { return g_stateErrors; }

HINSTANCE AfxGetResourceHandle() { return AfxGetModuleState()->m_hCurrentResourceHandle; }
void AfxSetResourceHandle(HINSTANCE resources) { AfxGetModuleState()->m_hCurrentResourceHandle = resources; }
HINSTANCE AfxGetInstanceHandle() { return AfxGetModuleState()->m_hCurrentInstanceHandle; }
CWinApp* AfxGetApp() { return AfxGetModuleState()->m_pCurrentWinApp; }
CWnd* AfxGetMainWnd() {
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd) return app->m_pMainWnd;
    if (programState() && programState()->m_pCurrentWinApp) return programState()->m_pCurrentWinApp->m_pMainWnd;
    return nullptr;
}
const char16_t* AfxGetAppName() {
    const char16_t* n = AfxGetModuleState()->m_lpszCurrentAppName;
    return n ? n : u"";
}

int AfxMessageBox(const char16_t* text, UINT type, UINT) {
    CWnd* main = AfxGetMainWnd();
    HWND owner = ::GetActiveWindow();
    if (!owner && main) owner = main->GetSafeHwnd();
    return MessageBoxW(owner, text, AfxGetAppName(), type);
}

int AfxMessageBox(UINT textId, UINT type, UINT helpId) {
    CString text;
    text.LoadString(textId);
    return AfxMessageBox(text, type, helpId);
}

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

CWinApp::CWinApp(const char16_t* appName, AFX_MODULE_STATE* state) : m_pModuleState(state) {
    if (appName) m_appName = appName;
    m_pszAppName = appName ? m_appName.c_str() : nullptr;
    m_hInstance = state->m_hCurrentInstanceHandle;
    state->m_pCurrentWinApp = this;
    state->m_lpszCurrentAppName = m_pszAppName;
}

CWinApp::~CWinApp() {
    if (m_pModuleState && m_pModuleState->m_pCurrentWinApp == this) m_pModuleState->m_pCurrentWinApp = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }
int CWinApp::ExitInstance() { return 0; }
BOOL CWinApp::PreTranslateMessage(MSG* msg) {
    return CWnd::WalkPreTranslateTree(m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr, msg);
}

int CWinApp::Run() {
    MSG m;
    for (;;) {
        BOOL r = GetMessageW(&m, nullptr, 0, 0);
        if (r == 0) break;
        if (r < 0) break;  // nothing left that could ever arrive
        if (!PreTranslateMessage(&m)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
    }
    return ExitInstance();
}

HICON CWinApp::LoadIcon(UINT id) const {
    // An icon stands for its resource: the handle is the resource number, when the module has it.
    HMODULE res = reinterpret_cast<HMODULE>(AfxGetResourceHandle());
    if (!FindResourceW(res, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(14)))  // RT_GROUP_ICON
        if (!FindResourceW(res, MAKEINTRESOURCEW(id), RT_ICON)) return nullptr;
    return reinterpret_cast<HICON>(static_cast<uintptr_t>(id));
}

int32_t AfxDllMain(AFX_MODULE_STATE* state, uint32_t reason) {
    if (!state || !state->m_pCurrentWinApp) return 1;
    AFX_MANAGE_STATE(state);
    CWinApp* app = state->m_pCurrentWinApp;
    if (reason == DLL_PROCESS_ATTACH) {
        if (!app->InitInstance()) {
            app->ExitInstance();
            return 0;
        }
        return 1;
    }
    if (reason == DLL_PROCESS_DETACH) app->ExitInstance();
    return 1;
}

int AfxWinMain() {
    CWinApp* app = AfxGetApp();
    if (!app) return -1;
    if (!app->InitInstance()) return app->ExitInstance();
    return app->Run();
}

// ---------------------------------------------------------------- the command line

void CCommandLineInfo::ParseParam(const char16_t* param, BOOL flag, BOOL last) {
    std::u16string p(param ? param : u"");
    if (flag) {
        const std::u16string f = win::toLower(p);
        if (f == u"pt") m_nShellCommand = FilePrintTo;
        else if (f == u"p") m_nShellCommand = FilePrint;
        else if (f == u"dde") m_nShellCommand = FileDDE;
        else if (f == u"register" || f == u"regserver") m_nShellCommand = AppRegister;
        else if (f == u"unregister" || f == u"unregserver") m_nShellCommand = AppUnregister;
        else if (f == u"embedding") { m_bRunEmbedded = TRUE; m_bShowSplash = FALSE; }
        else if (f == u"automation") { m_bRunAutomated = TRUE; m_bShowSplash = FALSE; }
    } else if (m_nShellCommand == FilePrintTo && m_strFileName.IsEmpty() == FALSE) {
        // print-to: the file, then printer, driver and port
        if (m_strPrinterName.IsEmpty()) m_strPrinterName = p.c_str();
        else if (m_strDriverName.IsEmpty()) m_strDriverName = p.c_str();
        else if (m_strPortName.IsEmpty()) m_strPortName = p.c_str();
    } else if (m_strFileName.IsEmpty()) {
        m_strFileName = p.c_str();
        if (m_nShellCommand == FileNew) m_nShellCommand = FileOpen;
    }
    (void)last;
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv) return;
    for (int i = 1; i < argc; ++i) {
        const char16_t* arg = argv[i];
        // A Linux path is a parameter here, though it starts with the Windows flag character.
        const std::u16string a(arg);
        const bool flag = a[0] == u'-' || (a[0] == u'/' && a.find_first_of(u"/\\", 1) == std::u16string::npos);
        info.ParseParam(flag ? arg + 1 : arg, flag, i == argc - 1);
    }
    free(argv);
}
