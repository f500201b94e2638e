// The debug monitor window: a modeless tool window with the open images, the memory they hold and the
// proxies of the selected one, the engine's trace log, the timing of the last draws and every live bitmap
// data object. It listens as a monitor of the chain and as the data registry's monitor; notifications
// come from any thread and become messages posted to the window, whose handlers do the work on its own
// thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <string>

#include "BitmapData.h"
#include "ImageCache.h"
#include "Monitor.h"
#include "ui/afx.h"
#include "ui/afxmt.h"

// The window's private messages (wParam 0). The proxy panel takes kRefreshTotals with an entry as its
// own RefreshProxyList.
constexpr UINT kRefreshImageList = WM_USER + 128;
constexpr UINT kRefreshReferences = WM_USER + 129;
constexpr UINT kRefreshTotals = WM_USER + 130;
constexpr UINT kRefreshProxyList = WM_USER + 130;
constexpr UINT kRefreshBitmapDataList = WM_USER + 131;
constexpr UINT kRefreshLog = WM_USER + 132;

// 1234567 as 1'234'567.
std::u16string GroupDigits(uint64_t n);
// "memory/disk", both grouped.
std::u16string MemoryPair(uint64_t memory, uint64_t disk);
// The display name of a data object's kind ("NULLBitmapData" for none).
const char16_t* KindName(CMirenBitmapData* data);
// The GDI+ name of a pixel format; null for a format without one.
const char16_t* PixelFormatName(Gdiplus::PixelFormat format);
// A path shortened to about 18 characters for the performance list: the drive, the start of the folder,
// "...\" and the file name.
std::u16string ShortImageName(const std::u16string& path);
// The identifier trace messages carry for an entry or a data object: the low 32 bits of its address.
inline uint32_t TraceIdOf(const void* object)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(object));
}

class CMirenDebugMonitorDialog;

// The borderless panel with the proxies of the selected image (template 102).
class CMirenInternalCacheDebugDialog : public CDialog {
public:
    explicit CMirenInternalCacheDebugDialog(CMirenDebugMonitorDialog* owner);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void ShowImageDetails();
    // Refills the list for the current image; an entry that is not the current image changes nothing.
    void RefreshProxyList(CMirenBitmapCashBase* entry);

    CEdit m_size;
    CEdit m_format;
    CListCtrl m_proxies;
    CMirenDebugMonitorDialog* m_owner;

protected:
    LRESULT OnRefreshProxyList(WPARAM, LPARAM entry);
    DECLARE_MESSAGE_MAP()
};

class CMirenDebugMonitorDialog : public CDialog, public IMirenMonitor, public IMirenBitmapDataRegisteryMonitor {
public:
    struct LogEntry {
        std::u16string text;  // the trace's text and "\n"
        uint32_t ticks;
        uint32_t imageId;
        uint8_t error;
        uint32_t extra;
    };

    CMirenDebugMonitorDialog();
    ~CMirenDebugMonitorDialog() override;

    void OnImageListChanged() override;
    void OnImageReferenceChanged(CMirenBitmapCashBase* entry) override;
    void OnProxiesChanged(CMirenBitmapCashBase* entry) override;
    void OnTraceMessage(uint32_t id, uint32_t clock, const char16_t* text, uint8_t flag, uint32_t extra) override;
    void OnDrawBegin(const void* request, double width, double height) override;
    void OnDrawEnd(const void* request) override;
    void OnImageMemoryChanged(CMirenBitmapCashBase* entry) override;
    void OnBitmapDataChanged(CMirenBitmapData* data) override;
    void OnRegistryChanged() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnCancel() override;
    BOOL DestroyWindow() override;

    void RefreshImageList();
    void OnImageSelected();
    void RefreshReferences();
    void RefreshTotals();
    // One object's row, or every row for none.
    void RefreshBitmapDataList(CMirenBitmapData* data);
    void RefreshLog();

    // Pointers only: the entries may be gone; they are read while registered, under the registry lock.
    CMirenBitmapCashBase* CurrentImage() const { return m_currentImage; }
    CMirenBitmapCashBase* ListSelection() const { return m_listSelection; }
    size_t LogLineCount();

    CListBox m_imageList;
    CEdit m_name;
    CEdit m_references;
    CTabCtrl m_logTab;
    CWnd m_logView;
    CListCtrl m_performance;
    CEdit m_allocated;
    CEdit m_cachedOnDisk;
    CTabCtrl m_listTab;
    CListCtrl m_bitmapData;
    CMirenInternalCacheDebugDialog m_proxyPanel;

protected:
    afx_msg void OnDestroy();
    afx_msg void OnLogTabChanged(NMHDR*, LRESULT* result);
    afx_msg void OnListTabChanged(NMHDR*, LRESULT* result);
    LRESULT OnRefreshImageList(WPARAM, LPARAM);
    LRESULT OnRefreshReferences(WPARAM, LPARAM);
    LRESULT OnRefreshTotals(WPARAM, LPARAM);
    LRESULT OnRefreshBitmapDataList(WPARAM, LPARAM data);
    LRESULT OnRefreshLog(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    // Out of the monitor chain; the open flag is cleared.
    void Leave();

    std::atomic<CMirenBitmapCashBase*> m_currentImage{nullptr};
    int64_t m_drawStart = 0;
    std::deque<LogEntry> m_log;
    uint32_t m_lineCount = 0;
    CCriticalSection m_logLock;
    // A refresh of the log is waiting: traces that come before it are shown by it.
    std::atomic<bool> m_logRefreshPosted{false};
    std::atomic<CMirenBitmapCashBase*> m_listSelection{nullptr};
};

// "Monitor" of the debug command: one window at most; while it is open further calls do nothing. A
// window left hidden by OK or Cancel is deleted by the next call.
void OpenDebugMonitor();
// Destroys and deletes the window (the first thing RasterFreeAllImages does).
void CloseDebugMonitor();
// The process-wide window object, or none.
CMirenDebugMonitorDialog* DebugMonitorWindow();
bool IsDebugMonitorOpen();
