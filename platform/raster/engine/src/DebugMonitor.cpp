/*
 * Shows the raster engine's live state in a modeless MFC window and feeds it from engine
 * notifications. A notification other than a draw event posts a message, and the message's handler
 * rereads the registries under their locks, copies what it needs into strings and only then fills
 * the controls. Image and data pointers kept between messages serve as identities: they are looked
 * up in the registry again before anything behind them is read. Selecting an image sets the
 * current image that the references field and the proxy panel read, so it has to be set before
 * either is refreshed. OpenDebugMonitor and CloseDebugMonitor own the single window object, while
 * a separate flag tells whether it is in use.
 */
#include "DebugMonitor.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "sds.h"
#include "ui/lockupdate.h"
#include "ui/richedit.h"
#include "win/crt.h"
#include "win/process.h"
#include "win/text.h"

using namespace Gdiplus;

namespace {

// These must match the control ids in the dialog templates. kSize, kFormat and kProxyList belong
// to the proxy panel (102), the others to the monitor window (101).
constexpr int kImageList = 1001, kReferences = 1002, kName = 1003, kPanelHolder = 1004, kSize = 1005,
              kFormat = 1007, kProxyList = 1008, kLogTab = 1009, kLogView = 1000, kPerformance = 1011,
              kAllocated = 1012, kCachedOnDisk = 1013, kDataList = 1014, kListTab = 1015;
constexpr size_t kLogLines = 2000;
// Applied when a draw ends, so the list can briefly hold more rows than this while a draw is
// running.
constexpr int kPerformanceRows = 20;
// The floor for the first proxy column: a list 300 pixels wide would leave 300 - 310 = -10, and 80
// is used instead.
constexpr int kSizeColumnLeast = 80;

// Owned here. It can be set while g_open is false, because a window closed by OK or Cancel is only
// hidden and its object waits for the next open or close call.
CMirenDebugMonitorDialog* g_window = nullptr;
std::atomic<bool> g_open{false};

// The caller holds the registry lock.
bool registered(CMirenBitmapCashBase* entry)
{
    // Compares addresses without reading through entry, so a pointer to an image that is already
    // gone can be tested. Null and a registry without a list both give false.
    const ImageList* list = ImageRegistry();
    return entry && list && std::find(list->begin(), list->end(), entry) != list->end();
}

std::u16string dataReferences(CMirenBitmapData* data)
{
    // The count comes first, then the state letters: two references on a locked object marked for
    // deletion read "2UD".
    std::u16string text = win::format(u"%d", data->RefCount());
    if (data->IsLocked()) text += u"U";
    if (data->IsMarkedForDelete()) text += u"D";
    return text;
}

// Builds two groups split by a bar: cache state on the left, pixel source on the right. A capital
// letter means the state holds, a small one that it does not, and a tilde that the group does not
// apply. A swapped kind 13 object that is not in memory gives "Cr|p"; a kind 3 object with an
// image and no external pixel info gives "~~|Oe".
std::u16string dataFlags(CMirenBitmapData* data)
{
    const int32_t kind = data->GetKind();
    std::u16string flags;
    auto* cached = dynamic_cast<CMirenBitmapCashedData*>(data);
    // The kind and the cast must both agree; a null cast result falls through to the tildes
    // instead of being dereferenced.
    if ((kind == 13 || kind == 14) && cached) {
        flags += cached->IsSwapped() ? u"C" : u"c";
        flags += cached->IsInMemory() ? u"R" : u"r";
    } else {
        flags += u"~~";
    }
    flags += u"|";
    auto* decoded = dynamic_cast<CMirenBitmapDataFromBitmap*>(data);
    if (kind == 8 || kind == 13 || kind == 14) {
        flags += u"p";
    } else if (kind == 3 && decoded) {
        flags += decoded->HasImage() ? u"O" : u"o";
        flags += decoded->HasExternalPixelInfo() ? u"E" : u"e";
    } else {
        flags += u"~";
    }
    return flags;
}

// The texts of one data object's row, read under the data registry lock.
struct DataRow {
    // Once the registry lock is released this is just the row's identity, stored as item data and
    // compared, not dereferenced.
    CMirenBitmapData* data;
    std::u16string type, memory, references, flags;
};

// Calls into the object, so it must run between LockRegistry and UnlockRegistry while the object
// is known to be alive.
DataRow dataRow(CMirenBitmapData* data)
{
    return {data, KindName(data), MemoryPair(data->GetAllocatedMemory(false), data->GetAllocatedMemory(true)),
            dataReferences(data), dataFlags(data)};
}

void setDataRow(CListCtrl& list, int row, const DataRow& r)
{
    // Column 0 is left out because the type text is given when the row is inserted; an update of
    // an existing row changes the other three.
    list.SetItemText(row, 1, r.memory.c_str());
    list.SetItemText(row, 2, r.references.c_str());
    list.SetItemText(row, 3, r.flags.c_str());
}

// The image entry of a draw request (its handle at offset 24).
CMirenBitmapCashBase* requestEntry(const void* request)
{
    // The bytes are copied instead of read through a cast pointer, which avoids any alignment or
    // aliasing assumption about the request. The result may be null or stale, so callers pass it
    // through registered() before use.
    CMirenBitmapCashBase* entry = nullptr;
    if (request) std::memcpy(&entry, static_cast<const uint8_t*>(request) + 24, sizeof entry);
    return entry;
}

int64_t performanceCounter()
{
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

}  // namespace

// ---- display texts ---------------------------------------------------------------------------------

std::u16string GroupDigits(uint64_t n)
{
    std::u16string digits = win::format(u"%llu", static_cast<unsigned long long>(n));
    // Works from the right, so an inserted mark does not shift the positions still to come. For
    // 1234567, at = 7 inserts at 4 and gives 1234'567, at = 4 inserts at 1 and gives 1'234'567,
    // and at = 1 ends the loop. Numbers of up to three digits stay as they are.
    for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, u'\'');
    return digits;
}

std::u16string MemoryPair(uint64_t memory, uint64_t disk) { return GroupDigits(memory) + u"/" + GroupDigits(disk); }

// The numbers are those GetKind returns, and dataFlags tests the same ones, so a new kind needs a
// look at both.
const char16_t* KindName(CMirenBitmapData* data)
{
    if (!data) return u"NULLBitmapData";
    switch (data->GetKind()) {
    case 3: return u"FromBmp";
    case 5: return u"FromBmpData";
    case 8: return u"PackedData";
    case 13: return u"CashedBmp";
    case 14: return u"CashedBmpData";
    case -1: return u"Base";
    default: return u"UnknownClass";
    }
}

const char16_t* PixelFormatName(PixelFormat format)
{
    struct Name {
        PixelFormat format;
        const char16_t* name;
    };
    static constexpr Name names[] = {
        {PixelFormat1bppIndexed, u"1bppIndexed"},     {PixelFormat4bppIndexed, u"4bppIndexed"},
        {PixelFormat8bppIndexed, u"8bppIndexed"},     {PixelFormat16bppGrayScale, u"16bppGrayScale"},
        {PixelFormat16bppRGB555, u"16bppRGB555"},     {PixelFormat16bppRGB565, u"16bppRGB565"},
        {PixelFormat16bppARGB1555, u"16bppARGB1555"}, {PixelFormat24bppRGB, u"24bppRGB"},
        {PixelFormat32bppRGB, u"32bppRGB"},           {PixelFormat32bppARGB, u"32bppARGB"},
        {PixelFormat32bppPARGB, u"32bppPARGB"},       {PixelFormat48bppRGB, u"48bppRGB"},
        {PixelFormat64bppARGB, u"64bppARGB"},         {PixelFormat64bppPARGB, u"64bppPARGB"},
        {PixelFormat32bppCMYK, u"32bppCMYK"},
    };
    for (const Name& n : names)
        if (n.format == format) return n.name;
    // ShowImageDetails takes null as the sign to print the raw value in hexadecimal.
    return nullptr;
}

std::u16string ShortImageName(const std::u16string& path)
{
    char16_t drive[_MAX_DRIVE] = {}, dir[_MAX_DIR] = {}, name[_MAX_FNAME] = {}, ext[_MAX_EXT] = {};
    _wsplitpath(path.c_str(), drive, dir, name, ext);
    const std::u16string d(drive), folder(dir), f(name), e(ext);
    // What is left for the folder out of 15 characters. For C:\images\holiday\photo.png it is 15 -
    // (2 + 5 + 4) = 4, so the folder is cut to "\ima". The sum is made signed because a long file
    // name drives the result below zero.
    const int room = 15 - static_cast<int>(d.size() + f.size() + e.size());
    // If the folder fits, the whole path has at most 15 characters and substr returns all of it.
    // If the name alone exceeds the room, the path is simply cut after 18 characters.
    if (room < 0 || static_cast<int>(folder.size()) <= room) return path.substr(0, 18);
    std::u16string text = d + folder.substr(0, static_cast<size_t>(room));
    bool emptied = false;
    if (3 + e.size() + f.size() <= 5) {
        text.clear();
        emptied = true;
    }
    text += u"...\\";
    if (!emptied && e.size() + f.size() - 1 <= 5) {
        text.clear();
        emptied = true;
    }
    const std::u16string file = f + e;
    text += emptied ? file : file.substr(0, f.size() + e.size() - 1);
    return text;
}

// ---- the proxy panel -----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMirenInternalCacheDebugDialog, CDialog)
ON_MESSAGE(kRefreshProxyList, OnRefreshProxyList)
END_MESSAGE_MAP()

CMirenInternalCacheDebugDialog::CMirenInternalCacheDebugDialog(CMirenDebugMonitorDialog* owner)
    : CDialog(102u, nullptr), m_owner(owner)
{
}

void CMirenInternalCacheDebugDialog::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, kSize, m_size);
    DDX_Control(dx, kFormat, m_format);
    DDX_Control(dx, kProxyList, m_proxies);
}

BOOL CMirenInternalCacheDebugDialog::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches the control members to their windows.
    // Before it m_proxies has no window to measure or to add columns to.
    CDialog::OnInitDialog();
    RECT client{};
    m_proxies.GetClientRect(&client);
    const int width = static_cast<int>(client.right - client.left);
    // The other five columns take 310 pixels, more than this list has: the sizes keep room for " 0) 1000x800"
    // rather than a width below nothing, which no header would let the user widen.
    m_proxies.InsertColumn(0, u"Size", LVCFMT_LEFT, std::max(width - 310, kSizeColumnLeast));
    m_proxies.InsertColumn(1, u"MemAlloc", LVCFMT_LEFT, 100);
    m_proxies.InsertColumn(2, u"BmpDataType", LVCFMT_LEFT, 120);
    m_proxies.InsertColumn(3, u"Lock", LVCFMT_LEFT, 30);
    m_proxies.InsertColumn(4, u"Mark", LVCFMT_LEFT, 30);
    m_proxies.InsertColumn(5, u"Release", LVCFMT_LEFT, 30);
    return TRUE;
}

void CMirenInternalCacheDebugDialog::ShowImageDetails()
{
    // Both texts are gathered under the registry lock and shown after it is released, so no window
    // message is sent while the lock is held. They stay empty, and blank the two fields, when
    // there is no current image or it is not of kind 12.
    std::u16string size, format;
    {
        ImageRegistryLock lock;
        CMirenBitmapCashBase* entry = m_owner->CurrentImage();
        auto* image = registered(entry) && entry->GetKind() == 12 ? dynamic_cast<CMirenBitmapCash*>(entry) : nullptr;
        if (image) {
            size = win::format(u"%d x %d", image->width, image->height);
            const char16_t* name = PixelFormatName(image->pixelFormat);
            format = name ? std::u16string(name) : win::format(u"(0x%X) Unknown format", image->pixelFormat);
        }
    }
    m_size.SetWindowText(size.c_str());
    m_format.SetWindowText(format.c_str());
    RefreshProxyList(nullptr);
}

// Works in two passes: the proxies are copied into rows under the locks, then the list is rebuilt
// from the rows alone. A null entry means "refresh whatever is current", and the list ends up
// empty if that is nothing.
void CMirenInternalCacheDebugDialog::RefreshProxyList(CMirenBitmapCashBase* entry)
{
    struct Row {
        std::u16string text;
        // Null marks a slot without a proxy; otherwise the address becomes the row's item data.
        ProxyImage* proxy = nullptr;
        std::u16string memory, kind, lock, mark, release;
    };
    std::vector<Row> rows;
    {
        ImageRegistryLock lock;
        CMirenBitmapCashBase* current = m_owner->CurrentImage();
        // A posted refresh can arrive after the selection has moved on. Returning here leaves the
        // list as it is for the image now shown.
        if (entry && entry != current) return;
        auto* image = registered(current) && current->GetKind() == 12 ? dynamic_cast<CMirenBitmapCash*>(current) : nullptr;
        for (int32_t i = 0; image && i < image->count; ++i) {
            // count may run past the end of the proxies vector; such slots are listed as empty,
            // like those holding null.
            ProxyImage* proxy = static_cast<size_t>(i) < image->proxies.size() ? image->proxies[i] : nullptr;
            if (!proxy) {
                Row empty;
                empty.text = win::format(u"%2d) ------", i);
                rows.push_back(std::move(empty));
                continue;
            }
            // Taken inside the registry lock. Code that needs both must keep this order, registry
            // first and proxy second, or two threads can block each other.
            std::lock_guard level(*proxy);
            rows.push_back({win::format(u"%2d) %dx%d", i, proxy->width, proxy->height), proxy,
                            MemoryPair(proxy->GetAllocatedMemory(false), proxy->GetAllocatedMemory(true)),
                            KindName(proxy->data), proxy->loaded ? u"L" : u"", proxy->markForResourceRelease ? u"M" : u"",
                            proxy->releaseResourceMode ? u"R" : u""});
        }
    }
    // Stops the list from repainting row by row. Windows allows one locked window at a time, so
    // the null call at the end has to be reached on every path from here.
    LockWindowUpdate(m_proxies.GetSafeHwnd());
    m_proxies.DeleteAllItems();
    for (const Row& r : rows) {
        const int at = m_proxies.InsertItem(m_proxies.GetItemCount(), r.text.c_str());
        if (at < 0) continue;
        m_proxies.SetItemData(at, reinterpret_cast<DWORD_PTR>(r.proxy));
        // An empty slot has just its "------" text; the remaining columns stay blank.
        if (!r.proxy) continue;
        m_proxies.SetItemText(at, 1, r.memory.c_str());
        m_proxies.SetItemText(at, 2, r.kind.c_str());
        m_proxies.SetItemText(at, 3, r.lock.c_str());
        m_proxies.SetItemText(at, 4, r.mark.c_str());
        m_proxies.SetItemText(at, 5, r.release.c_str());
    }
    LockWindowUpdate(nullptr);
}

LRESULT CMirenInternalCacheDebugDialog::OnRefreshProxyList(WPARAM, LPARAM entry)
{
    // kRefreshProxyList has the same number as kRefreshTotals, so the window it is posted to
    // decides its meaning. It must go to the panel and not to the monitor window.
    RefreshProxyList(reinterpret_cast<CMirenBitmapCashBase*>(entry));
    return 0;
}

// ---- the monitor window --------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMirenDebugMonitorDialog, CDialog)
ON_WM_DESTROY()
ON_LBN_SELCHANGE(kImageList, OnImageSelected)
ON_NOTIFY(TCN_SELCHANGE, kLogTab, OnLogTabChanged)
ON_NOTIFY(TCN_SELCHANGE, kListTab, OnListTabChanged)
ON_MESSAGE(kRefreshImageList, OnRefreshImageList)
ON_MESSAGE(kRefreshReferences, OnRefreshReferences)
ON_MESSAGE(kRefreshTotals, OnRefreshTotals)
ON_MESSAGE(kRefreshBitmapDataList, OnRefreshBitmapDataList)
ON_MESSAGE(kRefreshLog, OnRefreshLog)
END_MESSAGE_MAP()

CMirenDebugMonitorDialog::CMirenDebugMonitorDialog() : CDialog(101u, nullptr), m_proxyPanel(this) {}

CMirenDebugMonitorDialog::~CMirenDebugMonitorDialog()
{
    // The window goes while the object is whole, so that its WM_DESTROY takes it out of the chain.
    if (GetSafeHwnd()) DestroyWindow();
    // Covers an object that has no window, for which DestroyWindow was not called above.
    Leave();
    // Done here and not in Leave, so a window hidden by OK or Cancel remains the data registry's
    // monitor until its object is deleted.
    ClearRegistryMonitor(this);
}

void CMirenDebugMonitorDialog::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, kLogView, m_logView);
    DDX_Control(dx, kImageList, m_imageList);
    DDX_Control(dx, kReferences, m_references);
    DDX_Control(dx, kName, m_name);
    DDX_Control(dx, kLogTab, m_logTab);
    DDX_Control(dx, kPerformance, m_performance);
    DDX_Control(dx, kAllocated, m_allocated);
    DDX_Control(dx, kCachedOnDisk, m_cachedOnDisk);
    DDX_Control(dx, kDataList, m_bitmapData);
    DDX_Control(dx, kListTab, m_listTab);
}

BOOL CMirenDebugMonitorDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The panel becomes a child of the holder control and so takes its position from it.
    m_proxyPanel.Create(102u, GetDlgItem(kPanelHolder));
    m_logTab.InsertItem(0, u"All");
    m_logTab.InsertItem(1, u"Selected Image");
    m_logTab.InsertItem(2, u"Errors");

    RECT client{};
    m_performance.GetClientRect(&client);
    int width = static_cast<int>(client.right - client.left);
    // 170 is the sum of the two fixed columns, 90 and 80; the name gets the rest. The bitmap data
    // list does the same with 180 = 110 + 30 + 40.
    m_performance.InsertColumn(0, u"Name", LVCFMT_RIGHT, width - 170);
    m_performance.InsertColumn(1, u"Size", LVCFMT_LEFT, 90);
    m_performance.InsertColumn(2, u"Time", LVCFMT_LEFT, 80);

    m_listTab.InsertItem(0, u"Performance");
    m_listTab.InsertItem(1, u"Bitmap data");
    // The list tab starts on "Performance", so the other list starts hidden; OnListTabChanged
    // swaps the two.
    m_bitmapData.ShowWindow(SW_HIDE);
    m_bitmapData.GetClientRect(&client);
    width = static_cast<int>(client.right - client.left);
    m_bitmapData.InsertColumn(0, u"Type", LVCFMT_LEFT, width - 180);
    m_bitmapData.InsertColumn(1, u"MemAlloc", LVCFMT_LEFT, 110);
    m_bitmapData.InsertColumn(2, u"Ref", LVCFMT_LEFT, 30);
    m_bitmapData.InsertColumn(3, u"Flags", LVCFMT_LEFT, 40);

    // Registration comes after all the controls exist, since a draw on another thread may write to
    // m_performance from this point on. The first fill comes after registration, so a change made
    // in between is either read by the fill or posted as a message.
    RegisterMonitor(this);
    SetRegistryMonitor(this);
    RefreshImageList();
    RefreshTotals();
    RefreshBitmapDataList(nullptr);
    return TRUE;
}

// One closing can run this several times, for instance through DestroyWindow, then OnDestroy, then
// the destructor, so each step must tolerate being repeated.
void CMirenDebugMonitorDialog::Leave()
{
    UnregisterMonitor(this);
    // Lets the next OpenDebugMonitor pass its check and build a new window.
    g_open = false;
}

void CMirenDebugMonitorDialog::OnOK()
{
    Leave();
    CDialog::OnOK();
}

void CMirenDebugMonitorDialog::OnCancel()
{
    Leave();
    CDialog::OnCancel();
}

void CMirenDebugMonitorDialog::OnDestroy()
{
    // Reached also when Windows destroys the dialog together with its owner, a path that does not
    // go through the DestroyWindow override.
    Leave();
    CDialog::OnDestroy();
}

BOOL CMirenDebugMonitorDialog::DestroyWindow()
{
    Leave();
    return CDialog::DestroyWindow();
}

// ---- notifications: from any thread; only the draws work on the window directly ----

void CMirenDebugMonitorDialog::OnImageListChanged()
{
    // Posting returns at once, so the engine thread does not wait for the window. The totals are
    // refreshed as well because an image that comes or goes changes both sums.
    PostMessage(kRefreshImageList);
    PostMessage(kRefreshTotals);
}

void CMirenDebugMonitorDialog::OnImageReferenceChanged(CMirenBitmapCashBase* entry)
{
    // Only addresses are compared, without a lock; RefreshReferences checks the registry before it
    // reads the entry.
    if (entry == m_currentImage) PostMessage(kRefreshReferences);
}

void CMirenDebugMonitorDialog::OnProxiesChanged(CMirenBitmapCashBase* entry)
{
    if (entry == m_listSelection) m_proxyPanel.PostMessage(kRefreshProxyList, 0, reinterpret_cast<LPARAM>(entry));
}

void CMirenDebugMonitorDialog::OnTraceMessage(uint32_t id, uint32_t clock, const char16_t* text, uint8_t flag,
                                              uint32_t extra)
{
    {
        std::lock_guard lock(m_logLock);
        // A null text becomes an empty line. The line is stored before the refresh flag is tested,
        // an order RefreshLog depends on.
        m_log.push_back({std::u16string(text ? text : u"") + u"\n", clock, id, flag, extra});
        ++m_lineCount;
        // m_lineCount moves in step with m_log, so the 2001st line pushes out the oldest one.
        while (m_lineCount > kLogLines) {
            m_log.pop_front();
            --m_lineCount;
        }
    }
    // One refresh shows every line added before it runs; a burst of traces does not queue a refill each.
    if (!m_logRefreshPosted.exchange(true)) PostMessage(kRefreshLog);
}

// Adds a row whose item data is the request's address, the key by which OnDrawEnd finds it again.
// The row is added even when the image is not registered, with an empty name.
void CMirenDebugMonitorDialog::OnDrawBegin(const void* request, double width, double height)
{
    std::u16string name;
    {
        ImageRegistryLock lock;
        CMirenBitmapCashBase* entry = requestEntry(request);
        if (registered(entry)) name = ShortImageName(entry->path);
    }
    const int row = m_performance.InsertItem(m_performance.GetItemCount(), name.c_str());
    if (row >= 0) {
        m_performance.SetItemData(row, reinterpret_cast<DWORD_PTR>(request));
        const std::u16string size = win::format(u"%.0fx%.0f", static_cast<double>(static_cast<float>(width)),
                                                static_cast<double>(static_cast<float>(height)));
        m_performance.SetItemText(row, 1, size.c_str());
    }
    // Taken last, so the work of adding the row is not counted in the draw's time. There is one
    // start time for the window, so the timing relies on each begin being followed by its own end.
    m_drawStart = performanceCounter();
}

void CMirenDebugMonitorDialog::OnDrawEnd(const void* request)
{
    // Read first, before the list is touched, for the same reason the start is read last.
    const int64_t now = performanceCounter();
    while (m_performance.GetItemCount() > kPerformanceRows) m_performance.DeleteItem(0);
    const int64_t elapsed = now - m_drawStart;
    LARGE_INTEGER frequency{};
    // 30000 ticks at a frequency of 10000000 make 0.003 seconds.
    const double seconds = QueryPerformanceFrequency(&frequency) && frequency.QuadPart
                               ? static_cast<double>(elapsed) / static_cast<double>(frequency.QuadPart)
                               : static_cast<uint32_t>(elapsed) / 1000.0;
    for (int row = 0; row < m_performance.GetItemCount(); ++row) {
        const DWORD_PTR data = m_performance.GetItemData(row);
        // Zero marks a row whose time is already written.
        if (!data) continue;
        if (data == reinterpret_cast<DWORD_PTR>(request)) {
            m_performance.SetItemText(row, 2, win::format(u"%.3lf", seconds).c_str());
            // Clearing the key matters because a later request may have the same address and must
            // not overwrite this row.
            m_performance.SetItemData(row, 0);
            m_performance.EnsureVisible(row, FALSE);
        } else {
            // A row still open when a different request ends. Its key stays, so its own end can
            // still replace the text with a time.
            m_performance.SetItemText(row, 2, u"ERROR");
        }
    }
}

void CMirenDebugMonitorDialog::OnImageMemoryChanged(CMirenBitmapCashBase* entry)
{
    PostMessage(kRefreshTotals);
    if (entry == m_listSelection) m_proxyPanel.PostMessage(kRefreshProxyList, 0, reinterpret_cast<LPARAM>(entry));
}

void CMirenDebugMonitorDialog::OnBitmapDataChanged(CMirenBitmapData* data)
{
    // The object may be gone when the message is handled; RefreshBitmapDataList only compares this
    // address with those in the registry.
    PostMessage(kRefreshBitmapDataList, 0, reinterpret_cast<LPARAM>(data));
}

void CMirenDebugMonitorDialog::OnRegistryChanged() { PostMessage(kRefreshBitmapDataList, 0, 0); }

// ---- the refreshes, on the window's thread ----

void CMirenDebugMonitorDialog::RefreshImageList()
{
    LockWindowUpdate(m_imageList.GetSafeHwnd());
    const int selected = m_imageList.GetCurSel();
    auto* remembered = selected >= 0 ? reinterpret_cast<CMirenBitmapCashBase*>(m_imageList.GetItemData(selected)) : nullptr;
    // While the list is rebuilt no image counts as selected, so OnProxiesChanged posts nothing for
    // the old one. OnImageSelected sets the selection again at the end.
    m_listSelection = nullptr;
    m_imageList.ResetContent();
    // Paths are copied so that the registry lock is free again before the list box is filled.
    std::vector<std::pair<std::u16string, CMirenBitmapCashBase*>> entries;
    {
        ImageRegistryLock lock;
        if (const ImageList* list = ImageRegistry())
            for (CMirenBitmapCashBase* entry : *list) entries.emplace_back(entry->path, entry);
    }
    for (const auto& [path, entry] : entries) {
        const int at = m_imageList.AddString(path.c_str());
        if (at >= 0) m_imageList.SetItemData(at, reinterpret_cast<DWORD_PTR>(entry));
    }
    // Found by its item data once the sorted list is whole, since later insertions move the rows.
    bool found = false;
    // Matching by address and not by path keeps the selection right when two entries share a path.
    for (int i = 0; remembered && i < m_imageList.GetCount(); ++i) {
        if (reinterpret_cast<CMirenBitmapCashBase*>(m_imageList.GetItemData(i)) != remembered) continue;
        m_imageList.SetCurSel(i);
        m_listSelection = remembered;
        found = true;
        break;
    }
    // The remembered image has gone, or nothing was selected: the first row takes over.
    if (!found && m_imageList.GetCount() > 0) m_imageList.SetCurSel(0);
    LockWindowUpdate(nullptr);
    // Called directly because SetCurSel does not send the selection notification to the parent.
    OnImageSelected();
}

void CMirenDebugMonitorDialog::OnImageSelected()
{
    const int selected = m_imageList.GetCurSel();
    CMirenBitmapCashBase* entry =
        selected >= 0 ? reinterpret_cast<CMirenBitmapCashBase*>(m_imageList.GetItemData(selected)) : nullptr;
    // Holds the row's entry even if it has just left the registry, whereas m_currentImage becomes
    // null in that case.
    m_listSelection = entry;
    std::u16string path;
    bool decoded = false;
    {
        ImageRegistryLock lock;
        if (!registered(entry)) entry = nullptr;
        if (entry) {
            path = entry->path;
            decoded = entry->GetKind() == 12;
        }
    }
    // Must come before RefreshReferences and ShowImageDetails, which both read it.
    m_currentImage = entry;
    m_name.SetWindowText(path.c_str());
    m_proxyPanel.ShowWindow(decoded ? SW_SHOW : SW_HIDE);
    RefreshReferences();
    PostMessage(kRefreshLog);
    m_proxyPanel.ShowImageDetails();
}

void CMirenDebugMonitorDialog::RefreshReferences()
{
    std::u16string text;
    {
        ImageRegistryLock lock;
        CMirenBitmapCashBase* entry = m_currentImage;
        if (registered(entry)) {
            // The count with its state letters: three references on an entry marked for deletion
            // and not opened read "3DI".
            text = win::format(u"%d", entry->ref);
            if (entry->markForDelete) text += u"D";
            if (!entry->opened) text += u"I";
        }
    }
    m_references.SetWindowText(text.c_str());
}

void CMirenDebugMonitorDialog::RefreshTotals()
{
    uint64_t memory = 0, disk = 0;
    {
        ImageRegistryLock lock;
        if (const ImageList* list = ImageRegistry())
            for (CMirenBitmapCashBase* entry : *list) {
                memory += entry->GetAllocatedMemory(false);
                disk += entry->GetAllocatedMemory(true);
            }
    }
    m_allocated.SetWindowText(GroupDigits(memory).c_str());
    m_cachedOnDisk.SetWindowText(GroupDigits(disk).c_str());
}

void CMirenDebugMonitorDialog::RefreshBitmapDataList(CMirenBitmapData* data)
{
    std::vector<DataRow> rows;
    {
        // The registry stays locked until UnlockRegistry, so the rows are built as plain strings
        // in between and the list control is filled afterwards.
        const std::list<CMirenBitmapData*>& objects = LockRegistry();
        for (CMirenBitmapData* object : objects)
            if (!data || object == data) rows.push_back(dataRow(object));
        UnlockRegistry();
    }
    LockWindowUpdate(m_bitmapData.GetSafeHwnd());
    if (!data) {
        m_bitmapData.DeleteAllItems();
        for (const DataRow& r : rows) {
            const int at = m_bitmapData.InsertItem(m_bitmapData.GetItemCount(), r.type.c_str());
            if (at < 0) continue;
            m_bitmapData.SetItemData(at, reinterpret_cast<DWORD_PTR>(r.data));
            setDataRow(m_bitmapData, at, r);
        }
    } else if (!rows.empty()) {
        // Only an existing row is updated. An object not yet listed gets its row from the next
        // full refill, and one that has left the registry changes nothing here.
        for (int row = 0; row < m_bitmapData.GetItemCount(); ++row)
            if (m_bitmapData.GetItemData(row) == reinterpret_cast<DWORD_PTR>(data)) {
                setDataRow(m_bitmapData, row, rows.front());
                break;
            }
    }
    LockWindowUpdate(nullptr);
}

void CMirenDebugMonitorDialog::RefreshLog()
{
    // Cleared before the log is read. A trace that still found the flag set had already stored its
    // line, so the text below includes it; a later one posts a new refresh. Clearing it after the
    // read could leave a line unshown until the next trace.
    m_logRefreshPosted = false;
    // No selected tab (-1) counts as the first one, "All".
    const bool everything = m_logTab.GetCurSel() <= 0;
    const uint32_t id = TraceIdOf(m_listSelection.load());
    {
        std::lock_guard lock(m_logLock);
        std::u16string text;
        for (const LogEntry& e : m_log)
            if (everything || e.imageId == id) text += e.text;
        m_logView.SetWindowText(text.c_str());
    }
    // Pages down to the newest line. EM_SCROLL answers with success in the high word and the
    // number of lines moved in the low word, so the loop ends once nothing moves.
    for (;;) {
        const LRESULT scrolled = m_logView.SendMessage(EM_SCROLL, SB_PAGEDOWN, 0);
        if (!HIWORD(scrolled) || !LOWORD(scrolled)) break;
    }
}

size_t CMirenDebugMonitorDialog::LogLineCount()
{
    // Traces add and drop lines from other threads, so even the size is read under the log lock.
    std::lock_guard lock(m_logLock);
    return m_log.size();
}

void CMirenDebugMonitorDialog::OnLogTabChanged(NMHDR*, LRESULT* result)
{
    PostMessage(kRefreshLog);
    *result = 0;
}

void CMirenDebugMonitorDialog::OnListTabChanged(NMHDR*, LRESULT* result)
{
    const bool performance = m_listTab.GetCurSel() == 0;
    m_performance.ShowWindow(performance ? SW_SHOW : SW_HIDE);
    m_bitmapData.ShowWindow(performance ? SW_HIDE : SW_SHOW);
    *result = 0;
}

LRESULT CMirenDebugMonitorDialog::OnRefreshImageList(WPARAM, LPARAM)
{
    RefreshImageList();
    return 0;
}

LRESULT CMirenDebugMonitorDialog::OnRefreshReferences(WPARAM, LPARAM)
{
    RefreshReferences();
    return 0;
}

LRESULT CMirenDebugMonitorDialog::OnRefreshTotals(WPARAM, LPARAM)
{
    RefreshTotals();
    return 0;
}

LRESULT CMirenDebugMonitorDialog::OnRefreshBitmapDataList(WPARAM, LPARAM data)
{
    // A zero parameter, as OnRegistryChanged posts it, becomes null and refills the whole list.
    RefreshBitmapDataList(reinterpret_cast<CMirenBitmapData*>(data));
    return 0;
}

LRESULT CMirenDebugMonitorDialog::OnRefreshLog(WPARAM, LPARAM)
{
    RefreshLog();
    return 0;
}

// ---- opening and closing -------------------------------------------------------------------------------

void OpenDebugMonitor()
{
    // Testing and setting in one step lets just one of two simultaneous callers go on.
    if (g_open.exchange(true)) return;
    // Makes MFC look up the dialog templates in this module and not in the host program.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // The rich edit window class has to be registered before a dialog that uses it is created. On
    // failure the flag is given back, so a later call can try again.
    if (!AfxInitRichEdit()) {
        g_open = false;
        return;
    }
    // Owned by the host's main window; a host without a window of its own answers a token that is none.
    void* main = nullptr;
    sds_getmainhwnd(&main);
    CWnd* parent = main && IsWindow(static_cast<HWND>(main)) ? CWnd::FromHandle(static_cast<HWND>(main)) : nullptr;
    delete g_window;  // a hidden one: its window's going clears the flag, set again for the new window
    g_window = nullptr;
    g_open = true;
    auto* window = new CMirenDebugMonitorDialog;
    if (window->Create(101u, parent)) {
        window->ShowWindow(SW_SHOW);
        window->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    } else {
        g_open = false;
    }
    // Kept even if Create failed; the object is then deleted by the next open or close call.
    g_window = window;
}

void CloseDebugMonitor()
{
    if (g_window) {
        CMirenDebugMonitorDialog* window = g_window;
        // Cleared first, so DebugMonitorWindow does not hand out an object that is being torn
        // down.
        g_window = nullptr;
        if (window->GetSafeHwnd()) window->DestroyWindow();
        delete window;
    }
    g_open = false;
}

CMirenDebugMonitorDialog* DebugMonitorWindow() { return g_window; }

bool IsDebugMonitorOpen() { return g_open; }
