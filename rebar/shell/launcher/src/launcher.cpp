// The launcher: text database test, splash window, host start.
#include "launcher/launcher.h"

#include <cstdlib>
#include <cstring>

#include "config/install_info.h"
#include "config/ini_config.h"
#include "ui/transcript.h"
#include "win/env.h"
#include "win/file.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/resource.h"
#include "win/shell.h"
#include "win/text.h"

const char16_t kDriverDownloadAddress[] = u"https://www.microsoft.com/download/details.aspx?id=54920";

namespace {

constexpr char16_t kCaption[] = u"MobrelRC.exe";
constexpr DWORD kSourceCopy = 0x00CC0020;
constexpr UINT_PTR kWaitTimer = 1;
constexpr UINT_PTR kGraceTimer = 2;
constexpr UINT kTimerPeriod = 4000;

std::u16string moduleFolder(HMODULE module)
{
    char16_t buffer[4096] = {};
    GetModuleFolder(module, buffer, 4096, false);
    return buffer;
}

// The activation window: a 10 x 10 pop-up that restores itself and ends, so that the launcher's windows
// come to the front.
INT_PTR activationProc(HWND window, UINT message, WPARAM, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        PostMessageW(window, 1025, 0, 0);
        return TRUE;
    case 1025:
        SendMessageW(window, WM_SYSCOMMAND, SC_RESTORE, 0);
        PostMessageW(window, 1026, 0, 0);
        return TRUE;
    case 1026:
        EndDialog(window, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

void runActivationWindow()
{
    // The head and three empty fields (menu, class, title): no controls.
    alignas(4) unsigned char bytes[24] = {};
    DLGTEMPLATE head{0x90000080u, 0, 0, static_cast<short>(GetSystemMetrics(SM_CXFULLSCREEN)),
                     static_cast<short>(GetSystemMetrics(SM_CYFULLSCREEN)), 10, 10};
    std::memcpy(bytes, &head, sizeof(head));
    DialogBoxIndirectParamW(nullptr, reinterpret_cast<const DLGTEMPLATE*>(bytes), nullptr, activationProc, 0);
}

}  // namespace

// ---- text database

int32_t TextDatabaseDecision(int32_t testResult, int32_t platformDriverOnly, bool access32, bool allowPlatformDriver)
{
    if (testResult == 0) {
        if (platformDriverOnly == 0) return 0;
        if (!access32) return 3;
        return allowPlatformDriver ? 0 : 4;
    }
    if (testResult == 5) return access32 ? 4 : 3;
    return 5;
}

TextDatabaseProbe ProbeTextDatabase(const std::u16string& folder, int32_t localeId, int32_t assistId)
{
    TextDatabaseProbe probe;
    std::u16string path = folder;
    if (path.empty() || (path.back() != u'\\' && path.back() != u'/')) path += u'\\';
    const std::u16string library = path + u"PvReoODBC.dll";

    using TestFn = int32_t (*)(const char16_t*, int32_t, HWND, int32_t, int32_t*);
    using ExitFn = void (*)();
    using Access32Fn = int32_t (*)();
    if (HMODULE odbc = LoadLibraryW(library.c_str())) {
        if (auto test = reinterpret_cast<TestFn>(GetProcAddress(odbc, "tzODBCTestW")))
            probe.testResult = test(path.c_str(), localeId, nullptr, assistId, &probe.platformDriverOnly);
        if (auto exitFn = reinterpret_cast<ExitFn>(GetProcAddress(odbc, "tzODBCExit"))) exitFn();
        FreeLibrary(odbc);
    }
    if (HMODULE odbc = LoadLibraryW(library.c_str())) {
        if (auto access32 = reinterpret_cast<Access32Fn>(GetProcAddress(odbc, "tzODBCIsAccess32Installed")))
            probe.access32 = access32() != 0;
        FreeLibrary(odbc);
    }
    return probe;
}

std::optional<std::u16string> LoadStringExactLanguage(HMODULE module, UINT id, LANGID language)
{
    const void* image = win::moduleSymbol(module, "OrvaResources");
    const auto* size = static_cast<const uint64_t*>(win::moduleSymbol(module, "OrvaResourcesSize"));
    if (!image || !size) return std::nullopt;
    auto items = win::readResourceImage(image, static_cast<size_t>(*size));
    if (!items) return std::nullopt;
    for (const auto& item : *items) {
        if (item.type.number != 6 || item.name.number != id / 16 + 1 || item.language != language) continue;
        auto block = win::parseStringBlock(item.data, item.size);
        if (!block) return std::nullopt;
        const std::u16string& text = (*block)[id % 16];
        if (text.empty()) return std::nullopt;
        return text.substr(0, 1023);
    }
    return std::nullopt;
}

// ---- splash geometry

SIZE SplashWindowSize(int32_t bitmapWidth, int32_t bitmapHeight, int32_t screenWidth, int32_t screenHeight,
                      int32_t borderWidth, int32_t borderHeight)
{
    const bool fits = bitmapWidth > 0 && bitmapWidth < screenWidth && bitmapHeight > 0 && bitmapHeight < screenHeight;
    SIZE size;
    size.cx = (fits ? bitmapWidth : 640) + 2 * borderWidth;
    size.cy = (fits ? bitmapHeight : 480) + 2 * borderHeight;
    return size;
}

bool BitmapResourceSize(HMODULE module, UINT id, int32_t* width, int32_t* height)
{
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), RT_BITMAP);
    if (!found) return false;
    const auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(module, found)));
    size_t size = SizeofResource(module, found);
    if (!bytes) return false;
    if (size >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
        if (size < 14) return false;
        bytes += 14;
        size -= 14;
    }
    if (size < 12) return false;
    int32_t w = 0, h = 0;
    std::memcpy(&w, bytes + 4, 4);
    std::memcpy(&h, bytes + 8, 4);
    *width = w;
    *height = h < 0 ? -h : h;
    return true;
}

// ---- the host process

bool ProcessHostWatch::isIdle() { return m_process->hProcess && WaitForInputIdle(m_process->hProcess, 0) == 0; }

bool ProcessHostWatch::hasExited()
{
    DWORD code = 0;
    return m_process->hProcess && GetExitCodeProcess(m_process->hProcess, &code) && code != STILL_ACTIVE;
}

bool StartHost(HWND owner, HMODULE resources, const std::u16string& launcherFolder, const HostStart& start,
               PROCESS_INFORMATION& process)
{
    _wputenv((u"TZ_PROFILE_DIR=" + launcherFolder).c_str());
    _wputenv(u"MOBRELSTANDALONE=1");

    STARTUPINFOW startup{};
    GetStartupInfoW(&startup);
    startup.dwFlags |= STARTF_USESHOWWINDOW;
    startup.wShowWindow = 1;

    char16_t current[260] = {};
    GetCurrentDirectoryW(260, current);

    // The host gets exactly these arguments: no switch value can end its quotes early.
    std::vector<std::u16string> argv{start.executable};
    for (auto& a : start.commandLine.to_arguments()) argv.push_back(a);
    std::u16string commandLine = win::buildCommandLine(argv);

    ExtendPath(launcherFolder.c_str());

    std::vector<char16_t> writable(commandLine.begin(), commandLine.end());
    writable.push_back(0);
    if (CreateProcessW(nullptr, writable.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr,
                       current[0] ? current : nullptr, &startup, &process))
        return true;

    char16_t format[1024] = {};
    if (LoadStringW(resources, 2, format, 1024) <= 0) std::memcpy(format, u"%s", sizeof(u"%s"));
    MessageBoxW(owner, win::format(format, start.executable.c_str()).c_str(), kCaption, MB_ICONERROR);
    return false;
}

// ---- splash

BEGIN_MESSAGE_MAP(CMobrelRCDlg, CDialog)
ON_WM_PAINT()
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL CMobrelRCDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    ModifyStyleEx(0, WS_EX_LAYERED);
    SetLayeredWindowAttributes(m_hWnd, 0, kAlpha, LWA_ALPHA);
    m_icon = AfxGetApp() ? AfxGetApp()->LoadIcon(kIconId) : LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kIconId));
    SetIcon(m_icon, TRUE);
    SetIcon(m_icon, FALSE);
    m_bitmap.LoadBitmap(kBitmapId);
    int32_t width = 0, height = 0;
    BitmapResourceSize(AfxGetResourceHandle(), kBitmapId, &width, &height);
    m_size = SplashWindowSize(width, height, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                              GetSystemMetrics(SM_CXBORDER), GetSystemMetrics(SM_CYBORDER));
    SetWindowPos(nullptr, (GetSystemMetrics(SM_CXSCREEN) - m_size.cx) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - m_size.cy) / 2, m_size.cx, m_size.cy, SWP_NOZORDER | SWP_NOREDRAW);

    if (m_launcherFolder.empty()) m_launcherFolder = moduleFolder(nullptr);

    if (!productKey.empty()) {
        ProductInstallInfo install(productKey, productRegistryView);
        install.read(m_hWnd);
    }

    if (startHost && startHost(m_hWnd))
        SetTimer(kWaitTimer, kTimerPeriod);
    else
        EndDialog(IDCANCEL);
    return TRUE;
}

void CMobrelRCDlg::OnPaint()
{
    CPaintDC dc(this);
    if (!m_memReady) {
        m_memDC.CreateCompatibleDC(&dc);
        m_oldBitmap = m_memDC.SelectObject(&m_bitmap);
        m_memReady = true;
    }
    CRect client;
    GetClientRect(&client);
    dc.BitBlt(0, 0, client.Width(), client.Height(), &m_memDC, 0, 0, kSourceCopy);
}

void CMobrelRCDlg::OnTimer(UINT_PTR id)
{
    if (id == kWaitTimer) {
        if (watch && watch->isIdle()) {
            KillTimer(kWaitTimer);
            SetTimer(kGraceTimer, kTimerPeriod);
        } else if (!watch || watch->hasExited()) {
            KillTimer(kWaitTimer);
            EndDialog(IDOK);
        }
    } else if (id == kGraceTimer) {
        KillTimer(kGraceTimer);
        EndDialog(IDOK);
    }
}

void CMobrelRCDlg::OnDestroy()
{
    if (m_memReady) {
        m_memDC.SelectObject(m_oldBitmap);
        ::DeleteDC(m_memDC.Detach());
        m_memReady = false;
    }
    CDialog::OnDestroy();
}

// ---- ODBC error dialog

void CODBCErrorDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kLinkId, m_link);
}

BOOL CODBCErrorDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(kTextId, m_message.c_str());
    if (auto link = LoadStringExactLanguage(AfxGetResourceHandle(), 6, m_language)) m_link.SetWindowText(link->c_str());
    m_link.SetURL(kDriverDownloadAddress);
    return TRUE;
}

// ---- application

bool CMobrelRCApp::TestTextDatabase(const std::u16string& launcherFolder)
{
    const ini_config& config = EnsureConfigStore();
    const int32_t localeId = config.locale_id();
    const int32_t assistId = config.has_assist_id() ? config.assist_id() : -1;
    TextDatabaseProbe probe = ProbeTextDatabase(launcherFolder + u"\\", localeId, assistId);
    int32_t stringId = TextDatabaseDecision(probe.testResult, probe.platformDriverOnly, probe.access32,
                                            m_allowPlatformDriver);
    if (stringId == 0) return true;
    const LANGID language = static_cast<LANGID>(localeId | 0x400);
    std::string why = "the text database test failed (test " + std::to_string(probe.testResult) + ", message " +
                      std::to_string(stringId) + ")";
    if (auto text = LoadStringExactLanguage(m_resources, static_cast<UINT>(stringId), language)) {
        CODBCErrorDlg dialog(*text, language);
        dialog.DoModal();
        why += ": " + win::utf16ToUtf8(*text);
    }
    // Headless, the dialog is gone before anybody reads it: the run's output says why nothing started.
    ui::transcript::note("MobrelRC.exe: the host was not started: " + why);
    return false;
}

BOOL CMobrelRCApp::InitInstance()
{
    // 1. The resource library beside the program.
    char16_t self[1024] = {};
    DWORD n = GetModuleFileNameW(nullptr, self, 1024);
    if (n == 0 || n >= 1024) {
        MessageBoxW(nullptr, win::format(u"Invalid module name '%s'.", self).c_str(), nullptr,
                    MB_SYSTEMMODAL | MB_ICONERROR);
        std::exit(-1);
    }
    std::u16string path(self, n);
    size_t slash = path.find_last_of(u"\\/");
    size_t dot = path.find_last_of(u'.');
    if (dot != std::u16string::npos && (slash == std::u16string::npos || dot > slash))
        path.replace(dot + 1, std::u16string::npos, u"tzr");
    else
        path += u".tzr";
    m_resources = LoadLibraryW(path.c_str());
    if (!m_resources) {
        MessageBoxW(nullptr, win::format(u"Unable to load resource library '%s'.", path.c_str()).c_str(), nullptr,
                    MB_SYSTEMMODAL | MB_ICONERROR);
        std::exit(-1);
    }
    AfxSetResourceHandle(m_resources);

    // 2.
    runActivationWindow();

    // 4. The switch that accepts the platform's own database driver.
    std::u16string commandLine = GetCommandLineW();
    size_t start = 0;
    if (!commandLine.empty() && commandLine[0] == u'"') {
        size_t close = commandLine.find(u'"', 1);
        start = close == std::u16string::npos ? commandLine.size() : close + 1;
    } else {
        start = std::min(commandLine.find(u' '), commandLine.size());
    }
    m_allowPlatformDriver = commandLine.find(u"allowvardaodbc", start) != std::u16string::npos;
    if (m_arguments.empty()) m_arguments = win::splitCommandLine(commandLine);

    const std::u16string folder = moduleFolder(nullptr);
    try {
        // 5-6.
        if (TestTextDatabase(folder)) {
            const ini_config& config = EnsureConfigStore();
            CMobrelRCDlg splash;
            splash.m_launcherFolder = folder;
            splash.productKey = config.product_key();
            splash.productRegistryView = config.product_registry_view();
            ProcessHostWatch watch(&m_hostProcess);
            splash.watch = &watch;
            splash.startHost = [&](HWND owner) {
                HostStart hostStart;
                return PrepareHost(owner, config, m_arguments, folder, hostStart) &&
                       StartHost(owner, m_resources, folder, hostStart, m_hostProcess);
            };
            m_pMainWnd = &splash;
            splash.DoModal();
            m_pMainWnd = nullptr;
            if (!m_hostProcess.hProcess) ui::transcript::note("MobrelRC.exe: the host was not started.");
        }
    } catch (const config_file_exception& e) {
        // Without the product definition nothing can be prepared: said as for the resource library.
        MessageBoxW(nullptr, win::format(u"Unable to load '%s\\%s'.", folder.c_str(), e.file_name().c_str()).c_str(),
                    nullptr, MB_SYSTEMMODAL | MB_ICONERROR);
        FreeLibrary(m_resources);
        std::exit(-1);
    }

    // 7.
    FreeLibrary(m_resources);
    m_resources = nullptr;
    return FALSE;
}
