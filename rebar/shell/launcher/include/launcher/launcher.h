// MobrelRC.exe: the program a user starts. It tests the text database, shows a splash window, prepares
// the host profile, starts the host with the loader plug-in and ends once the host is ready for input or
// has ended.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "launcher/host_setup.h"
#include "ui/afx.h"
#include "ui/afxlinkctrl.h"
#include "win/process.h"

// Outcome of the text database test: 0 passed, else the number of the string to show (3, 4 or 5).
// testResult: tzODBCTestW's answer (2 when the library or the export is missing); platformDriverOnly: its
// out flag; access32: tzODBCIsAccess32Installed; allowPlatformDriver: the launcher's switch.
int32_t TextDatabaseDecision(int32_t testResult, int32_t platformDriverOnly, bool access32, bool allowPlatformDriver);

// The launcher's part of the text database test: loads <folder>PvReoODBC.dll twice as the test needs it.
struct TextDatabaseProbe {
    int32_t testResult = 2;
    int32_t platformDriverOnly = 0;
    bool access32 = false;
};
TextDatabaseProbe ProbeTextDatabase(const std::u16string& folder, int32_t localeId, int32_t assistId);

// A string of the resource library in exactly this language (no fallback to other languages).
std::optional<std::u16string> LoadStringExactLanguage(HMODULE module, UINT id, LANGID language);

// The splash window's size: the bitmap's size plus the borders, or 640 x 480 plus the borders when the
// bitmap's width or height is not strictly between 0 and the screen's.
SIZE SplashWindowSize(int32_t bitmapWidth, int32_t bitmapHeight, int32_t screenWidth, int32_t screenHeight,
                      int32_t borderWidth, int32_t borderHeight);
// Width and height of a bitmap resource (a .bmp file's bytes, with or without its file header).
bool BitmapResourceSize(HMODULE module, UINT id, int32_t* width, int32_t* height);

// What the splash asks of the host it started.
class HostWatch {
public:
    virtual ~HostWatch() = default;
    virtual bool isIdle() = 0;    // ready for input
    virtual bool hasExited() = 0; // its exit code can be read and is not STILL_ACTIVE
};

class ProcessHostWatch : public HostWatch {
public:
    explicit ProcessHostWatch(const PROCESS_INFORMATION* process) : m_process(process) {}
    bool isIdle() override;
    bool hasExited() override;

private:
    const PROCESS_INFORMATION* m_process;
};

// Starts the host: environment, working folder, and an argument vector built from the command line
// object (so no value can change how the line splits). The failure message (string 2) is shown here.
bool StartHost(HWND owner, HMODULE resources, const std::u16string& launcherFolder, const HostStart& start,
               PROCESS_INFORMATION& process);

class CMobrelRCDlg : public CDialog {
public:
    enum { IDD = 102 };
    static constexpr UINT kBitmapId = 136;
    static constexpr UINT kIconId = 128;
    static constexpr BYTE kAlpha = 190;

    explicit CMobrelRCDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

    // Prepares and starts the host; true when it runs. Set by the application (tests set their own).
    std::function<bool(HWND owner)> startHost;
    // Watches the started host.
    HostWatch* watch = nullptr;
    // The product key of the installation record read on opening (empty: not read).
    std::u16string productKey;
    uint32_t productRegistryView = 0;

    std::u16string m_launcherFolder;
    SIZE windowSize() const { return m_size; }

protected:
    BOOL OnInitDialog() override;
    void OnPaint();
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CBitmap m_bitmap;
    CDC m_memDC;
    CBitmap* m_oldBitmap = nullptr;
    bool m_memReady = false;
    HICON m_icon = nullptr;
    SIZE m_size{};
};

class CODBCErrorDlg : public CDialog {
public:
    enum { IDD = 103 };
    static constexpr UINT kLinkId = 1000;
    static constexpr UINT kTextId = 1001;
    CODBCErrorDlg(const std::u16string& message, LANGID language, CWnd* parent = nullptr)
        : CDialog(IDD, parent), m_message(message), m_language(language)
    {
    }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

private:
    std::u16string m_message;
    LANGID m_language;
    CMFCLinkCtrl m_link;
};

// Where the database driver can be downloaded.
extern const char16_t kDriverDownloadAddress[];

class CMobrelRCApp : public CWinApp {
public:
    CMobrelRCApp() : CWinApp(u"MobrelRC") {}
    BOOL InitInstance() override;

    // The text database test with its decision; shows the error dialog on failure.
    bool TestTextDatabase(const std::u16string& folder);

    PROCESS_INFORMATION m_hostProcess{};
    bool m_allowPlatformDriver = false;
    HMODULE m_resources = nullptr;
    std::vector<std::u16string> m_arguments;  // the launcher's argument vector, program first
};
