// The debug monitor window, driven by the scripted user: opening and leaving it, the image list with the
// proxies of the selected image, the data objects and their flags, the log and its tabs, the timing of
// draws, entries that go while the window still shows them, and its display texts.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <optional>
#include <regex>
#include <thread>

#include "DebugMonitor.h"
#include "ImageLoading.h"
#include "HostScript.h"
#include "OvHost.h"
#include "RasterHost.h"
#include "raster/RasterFunctions.h"
#include "raster_fixture.h"
#include "ui/raster.h"
#include "ui/richedit.h"
#include "ui/script.h"
#include "ui/transcript.h"

using namespace Gdiplus;
using rastertest::RasterTest;

namespace {

class MonitorWindowTest : public RasterTest {
protected:
    void SetUp() override
    {
        RasterTest::SetUp();
        ui::transcript::clear();
        resources_ = rastertest::loadResourceLibrary();
        ASSERT_NE(resources_, nullptr);
        SetRasterResources(resources_);
        state_.emplace(AfxGetStaticModuleState());
        previous_ = AfxGetResourceHandle();
        AfxSetResourceHandle(resources_);
        ui::clearQueue();
    }
    void TearDown() override
    {
        CloseDebugMonitor();
        pump();
        AfxSetResourceHandle(previous_);
        state_.reset();
        RasterTest::TearDown();
        SetRasterResources(nullptr);
        FreeLibrary(resources_);
    }
    // "Monitor" answered to the debug command.
    static void answerMonitor()
    {
        ovhost::scriptClear();
        ovhost::scriptAppend(u"Monitor\n");
        RasterDumpDebugInfo();
        ovhost::scriptClear();
    }
    static CMirenDebugMonitorDialog& window()
    {
        CMirenDebugMonitorDialog* w = DebugMonitorWindow();
        EXPECT_NE(w, nullptr);
        return *w;
    }
    // The posted refreshes, once the threads that post them have nothing left to do.
    static void pump()
    {
        MSG m;
        for (int n = 0; n < 100000 && PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE); ++n) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
    }
    static void settle()
    {
        WaitForCacheThreads();
        FlushBitmapDataRelease();
        pump();
    }
    static void act(const char16_t* actions)
    {
        std::string error;
        EXPECT_TRUE(ui::script::runOnWindow(window().GetSafeHwnd(), actions, &error)) << error;
        pump();
    }
    static std::u16string text(const CWnd& w)
    {
        CString t;
        w.GetWindowText(t);
        return t.str();
    }
    static std::vector<std::u16string> column(const CListCtrl& list, int subItem)
    {
        std::vector<std::u16string> texts;
        for (int i = 0; i < list.GetItemCount(); ++i) texts.push_back(list.GetItemText(i, subItem).str());
        return texts;
    }
    // The data list's Ref and Flags of an object, or empty texts without its row.
    static std::pair<std::u16string, std::u16string> dataRowOf(CMirenBitmapData* data)
    {
        CListCtrl& list = window().m_bitmapData;
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItemData(i) == reinterpret_cast<DWORD_PTR>(data))
                return {list.GetItemText(i, 2).str(), list.GetItemText(i, 3).str()};
        return {};
    }
    // A decoded image of w x h, open, and the window shown.
    RasterImageHandle imageAndWindow(const std::string& name, uint32_t w, uint32_t h)
    {
        writeRgbPng(name, w, h);
        RasterImageHandle image = RasterAlloc(wpath(name).c_str(), 0);
        answerMonitor();
        settle();
        return image;
    }
    void discoverPlugins()
    {
        std::lock_guard lock(PluginLock());
        DiscoverPlugins();
    }

    HINSTANCE resources_ = nullptr;
    std::optional<AFX_MAINTAIN_STATE2> state_;
    HINSTANCE previous_ = nullptr;
};

// A draw request as the drawing code hands it over: the image handle at offset 24.
struct Request {
    uint8_t bytes[160] = {};
    explicit Request(RasterImageHandle image) { std::memcpy(bytes + 24, &image, sizeof image); }
};

}  // namespace

// Answering "Monitor" twice opens one window. Each way of leaving it (OK, Cancel, the close box, the
// window destroyed) takes it out of the monitor chain and clears the open flag; OK and Cancel leave it
// hidden, and the next "Monitor" deletes that object and opens a fresh window. Freeing all images
// closes the window.
TEST_F(MonitorWindowTest, OneWindowAtATimeAndEachWayOfLeavingIt)
{
    answerMonitor();
    CMirenDebugMonitorDialog* first = DebugMonitorWindow();
    ASSERT_NE(first, nullptr);
    const HWND firstWindow = first->GetSafeHwnd();
    EXPECT_TRUE(IsWindowVisible(firstWindow));
    answerMonitor();
    EXPECT_EQ(DebugMonitorWindow(), first);
    EXPECT_EQ(first->GetSafeHwnd(), firstWindow);
    EXPECT_TRUE(HasMonitors());
    EXPECT_EQ(text(*first), u"Miren Image Debug Monitor");
    const std::vector<std::string> told = ui::transcript::lines();
    EXPECT_EQ(std::count(told.begin(), told.end(),
                         "ui: dialog MirenRasterRes.dll 101 \"Miren Image Debug Monitor\" opened (modeless)"),
              1);

    struct Way {
        const char* name;
        void (*leave)();
        bool stays;  // the window exists, hidden
    } ways[] = {
        {"OK", [] { act(u"ok"); }, true},
        {"Cancel", [] { act(u"cancel"); }, true},
        {"close box", [] { window().SendMessage(WM_CLOSE); pump(); }, true},  // a posted Cancel
        {"destroyed", [] { window().DestroyWindow(); }, false},
    };
    for (const Way& way : ways) {
        ASSERT_TRUE(IsDebugMonitorOpen()) << way.name;
        const HWND shown = window().GetSafeHwnd();
        EXPECT_TRUE(IsWindowVisible(shown)) << way.name;
        way.leave();
        EXPECT_FALSE(IsDebugMonitorOpen()) << way.name;
        EXPECT_FALSE(HasMonitors()) << way.name;
        EXPECT_EQ(IsWindow(shown) != FALSE, way.stays) << way.name;
        if (way.stays) {
            EXPECT_FALSE(IsWindowVisible(shown)) << way.name;
        }
        answerMonitor();
        EXPECT_FALSE(IsWindow(shown)) << way.name;  // an object left hidden goes with its window
    }

    const HWND last = window().GetSafeHwnd();
    RasterFreeAllImages();
    EXPECT_EQ(DebugMonitorWindow(), nullptr);
    EXPECT_FALSE(IsWindow(last));
    EXPECT_FALSE(IsDebugMonitorOpen());
    EXPECT_FALSE(HasMonitors());
}

// Without the rich edit library, or without the window's template, no window opens and the open flag is
// clear, so that a later answer tries again.
TEST_F(MonitorWindowTest, NoWindowWithoutTheRichEditLibraryOrTheTemplate)
{
    ui::setRichEditAvailable(false);
    answerMonitor();
    ui::setRichEditAvailable(true);
    EXPECT_FALSE(IsDebugMonitorOpen());
    EXPECT_EQ(DebugMonitorWindow(), nullptr);

    AfxSetResourceHandle(nullptr);
    answerMonitor();
    EXPECT_FALSE(IsDebugMonitorOpen());
    ASSERT_NE(DebugMonitorWindow(), nullptr);
    EXPECT_EQ(DebugMonitorWindow()->GetSafeHwnd(), nullptr);
    EXPECT_FALSE(HasMonitors());

    AfxSetResourceHandle(resources_);
    answerMonitor();
    EXPECT_TRUE(IsDebugMonitorOpen());
    EXPECT_NE(window().GetSafeHwnd(), nullptr);
}

// With nothing open the lists and fields are empty, the totals 0 and the proxy panel hidden. With a
// decoded image of 1000 x 800 and a plug-in image, the sorted list holds both; the decoded one shows its
// name, references, size, format and the rows of its ten proxy slots; the plug-in image hides the panel.
// The window with its log is left as a picture.
TEST_F(MonitorWindowTest, ImagesTheirProxiesAndTheTotalsOfTheCache)
{
    answerMonitor();
    settle();
    CMirenDebugMonitorDialog& w = window();
    EXPECT_EQ(w.m_imageList.GetCount(), 0);
    EXPECT_EQ(text(w.m_references), u"");
    EXPECT_EQ(text(w.m_name), u"");
    EXPECT_EQ(text(w.m_allocated), u"0");
    EXPECT_EQ(text(w.m_cachedOnDisk), u"0");
    EXPECT_FALSE(w.m_proxyPanel.IsWindowVisible());

    discoverPlugins();
    writeRgbPng("big.png", 1000, 800);
    ASSERT_TRUE(testimg::writeBytes(path("map.ecw"), {'E', 'C', 'W', 0}));
    writeRgbPng("map.ecw.png", 30, 20);  // what the test plug-in serves for map.ecw
    RasterImageHandle decodedImage = RasterAlloc(wpath("big.png").c_str(), 0);
    RasterImageHandle pluginImage = RasterAlloc(wpath("map.ecw").c_str(), 0);
    ASSERT_NE(decodedImage, nullptr);
    ASSERT_NE(pluginImage, nullptr);
    BroadcastTrace(TraceIdOf(decodedImage), u"big.png was read");
    BroadcastTrace(TraceIdOf(pluginImage), u"map.ecw was served");
    settle();

    ASSERT_EQ(w.m_imageList.GetCount(), 2);
    CString first;
    w.m_imageList.GetText(0, first);
    EXPECT_EQ(first.str(), wpath("big.png"));
    act(u"select 1001 0");
    EXPECT_EQ(w.ListSelection(), static_cast<CMirenBitmapCashBase*>(decodedImage));
    EXPECT_EQ(text(w.m_name), wpath("big.png"));
    EXPECT_EQ(text(w.m_references), u"1");
    EXPECT_TRUE(w.m_proxyPanel.IsWindowVisible());
    EXPECT_EQ(text(w.m_proxyPanel.m_size), u"1000 x 800");
    EXPECT_EQ(text(w.m_proxyPanel.m_format), u"24bppRGB");
    const std::vector<std::u16string> slots = {u" 0) 1000x800", u" 1) 500x400", u" 2) ------", u" 3) ------",
                                               u" 4) ------",   u" 5) ------",  u" 6) ------", u" 7) ------",
                                               u" 8) ------",   u" 9) ------"};
    EXPECT_EQ(column(w.m_proxyPanel.m_proxies, 0), slots);
    EXPECT_EQ(w.m_proxyPanel.m_proxies.GetItemData(2), 0u);
    EXPECT_EQ(w.m_proxyPanel.m_proxies.GetItemText(0, 3).str(), u"L");
    EXPECT_GE(w.m_proxyPanel.m_proxies.GetColumnWidth(0), 80);  // the list is narrower than its other columns
    // In memory or, once the swap setting is on, on disk.
    uint64_t memory = 0, disk = 0;
    for (RasterImageHandle h : {decodedImage, pluginImage}) {
        memory += static_cast<CMirenBitmapCashBase*>(h)->GetAllocatedMemory(false);
        disk += static_cast<CMirenBitmapCashBase*>(h)->GetAllocatedMemory(true);
    }
    EXPECT_GT(memory + disk, 1000u);
    EXPECT_EQ(text(w.m_allocated), GroupDigits(memory));
    EXPECT_EQ(text(w.m_cachedOnDisk), GroupDigits(disk));

    // A second reference shows at once; the plug-in image has no proxies to show.
    RasterImageHandle again = RasterAlloc(wpath("big.png").c_str(), 0);
    pump();
    EXPECT_EQ(text(w.m_references), u"2");
    RasterFree(again);
    pump();
    act(u"select 1001 1");
    EXPECT_EQ(text(w.m_name), wpath("map.ecw"));
    EXPECT_FALSE(w.m_proxyPanel.IsWindowVisible());
    EXPECT_EQ(text(w.m_proxyPanel.m_size), u"");

    // The scripted user's picture of the window, beside the other pictures of the tests.
    const std::filesystem::path pictures = std::filesystem::path(RASTER_TEST_DIR) / "raster-monitor";
    std::filesystem::create_directories(pictures);
    std::filesystem::remove(pictures / "debug-monitor-two-images.png");
    setenv("ORVA_UI_SNAPSHOTS", pictures.c_str(), 1);
    act(u"select 1001 0; snapshot debug-monitor-two-images");
    unsetenv("ORVA_UI_SNAPSHOTS");
    EXPECT_TRUE(std::filesystem::exists(pictures / "debug-monitor-two-images.png"));
    RasterFree(decodedImage);
    RasterFree(pluginImage);
}

// The data list shows every registered object with its kind, memory, references and flags: a cached
// object never swapped cR|p, swapped out Cr|p, restored CR|p; its handed-over record ~~|~; a decoded
// file's bitmap ~~|Oe. The list tab switches between the draws and the objects.
TEST_F(MonitorWindowTest, BitmapDataRowsFollowTheObjectsThroughASwap)
{
    answerMonitor();
    settle();
    act(u"tab 1 1015");
    EXPECT_TRUE(window().m_bitmapData.IsWindowVisible());
    EXPECT_FALSE(window().m_performance.IsWindowVisible());

    BitmapData* record = rastertest::patternRecord(512, 256, PixelFormat32bppARGB);
    CMirenBitmapCashedData* cached = CreateFromBitmapData(record, nullptr, 512u * 4 * 256, true, 1073741824, 524288);
    cached->AddRef();
    settle();
    EXPECT_EQ(dataRowOf(cached), std::make_pair(std::u16string(u"1"), std::u16string(u"cR|p")));
    EXPECT_EQ(dataRowOf(cached->Source()).second, u"~~|~");
    cached->Release();  // unused: its pixels go to the swap file
    ASSERT_TRUE(cached->IsSwapped());
    settle();
    EXPECT_EQ(dataRowOf(cached), std::make_pair(std::u16string(u"0"), std::u16string(u"Cr|p")));
    CListCtrl& list = window().m_bitmapData;
    for (int i = 0; i < list.GetItemCount(); ++i)
        if (list.GetItemData(i) == reinterpret_cast<DWORD_PTR>(cached)) {
            EXPECT_EQ(list.GetItemText(i, 0).str(), u"CashedBmpData");
            EXPECT_EQ(list.GetItemText(i, 1).str(), u"0/" + GroupDigits(512u * 4 * 256));
        }
    cached->AddRef();
    rastertest::pixelsOf(cached);
    settle();
    EXPECT_EQ(dataRowOf(cached).second, u"CR|p");
    cached->MarkForDelete();
    cached->Release();
    settle();
    EXPECT_EQ(dataRowOf(cached).second, u"");  // deleted: its row went

    writeRgbPng("f.png", 64, 48);
    CMirenBitmapCashedData* file = CreateFromFile(wpath("f.png").c_str(), false, 0, 0);
    ASSERT_NE(file, nullptr);
    file->AddRef();
    settle();
    EXPECT_EQ(dataRowOf(file).second, u"cR|p");
    EXPECT_EQ(dataRowOf(file->Source()).second, u"~~|Oe");
    file->MarkForDelete();
    file->Release();
    settle();
    act(u"tab 0 1015");
    EXPECT_TRUE(window().m_performance.IsWindowVisible());
}

// The log keeps the last 2000 lines (the 2001st removes the first) and shows its end. "Selected Image"
// and "Errors" alike show only the lines of the selected image.
TEST_F(MonitorWindowTest, LogKeepsTwoThousandLinesAndItsTabsFilterBySelection)
{
    RasterImageHandle image = imageAndWindow("a.png", 20, 20);
    act(u"select 1001 0");
    for (int i = 1; i <= 2001; ++i)
        BroadcastTrace(i % 100 == 0 ? TraceIdOf(image) : 7u, win::format(u"trace %d", i).c_str());
    pump();
    CMirenDebugMonitorDialog& w = window();
    EXPECT_EQ(w.LogLineCount(), 2000u);
    const std::u16string all = text(w.m_logView);
    EXPECT_EQ(all.substr(0, 8), u"trace 2\n");
    EXPECT_EQ(all.substr(all.size() - 11), u"trace 2001\n");
    const LRESULT first = w.m_logView.SendMessage(EM_GETFIRSTVISIBLELINE);
    EXPECT_GT(first, 1900);  // scrolled to its end
    EXPECT_EQ(LOWORD(w.m_logView.SendMessage(EM_SCROLL, SB_PAGEDOWN)), 0);

    std::u16string selected;
    for (int i = 100; i <= 2000; i += 100) selected += win::format(u"trace %d\n", i);
    act(u"tab 1 1009");
    EXPECT_EQ(text(w.m_logView), selected);
    act(u"tab 2 1009");
    EXPECT_EQ(text(w.m_logView), selected);
    act(u"tab 0 1009");
    EXPECT_EQ(text(w.m_logView), all);
    RasterFree(image);
}

// Each draw adds a row with the short name and the size; its end times it. The 21st finished draw takes
// the oldest row away; a draw that began while another ran shows ERROR once the later one ends.
TEST_F(MonitorWindowTest, DrawsAreTimedAndTheListKeepsTwentyRows)
{
    RasterImageHandle image = imageAndWindow("drawn.png", 20, 20);
    CListCtrl& list = window().m_performance;
    std::vector<Request> requests(23, Request(image));
    for (int i = 0; i < 20; ++i) {
        BroadcastDrawBegin(&requests[i], 640.4 + i, 480.6);
        BroadcastDrawEnd(&requests[i]);
    }
    ASSERT_EQ(list.GetItemCount(), 20);
    EXPECT_EQ(list.GetItemText(0, 0).str(), ShortImageName(wpath("drawn.png")));
    EXPECT_EQ(list.GetItemText(0, 1).str(), u"640x481");
    const std::wregex seconds(L"[0-9]+\\.[0-9]{3}");
    const std::u16string time = list.GetItemText(0, 2).str();
    EXPECT_TRUE(std::regex_match(std::wstring(time.begin(), time.end()), seconds)) << win::utf16ToUtf8(time);
    EXPECT_EQ(list.GetItemData(0), 0u);

    BroadcastDrawBegin(&requests[20], 700, 10);
    BroadcastDrawEnd(&requests[20]);  // the 21st: the oldest row goes
    ASSERT_EQ(list.GetItemCount(), 20);
    EXPECT_EQ(list.GetItemText(0, 1).str(), u"641x481");
    EXPECT_EQ(list.GetItemText(19, 1).str(), u"700x10");

    BroadcastDrawBegin(&requests[21], 10, 10);  // never ends
    BroadcastDrawBegin(&requests[22], 20, 20);
    BroadcastDrawEnd(&requests[22]);
    ASSERT_EQ(list.GetItemCount(), 20);
    EXPECT_EQ(list.GetItemText(0, 1).str(), u"643x481");
    EXPECT_EQ(list.GetItemText(18, 2).str(), u"ERROR");
    EXPECT_EQ(list.GetItemData(18), reinterpret_cast<DWORD_PTR>(&requests[21]));
    EXPECT_NE(list.GetItemText(19, 2).str(), u"ERROR");
    EXPECT_EQ(list.GetItemData(19), 0u);
    RasterFree(image);
}

// An entry deleted while the window still holds it as its current image and selection shows as none:
// the window reads it only while it is registered.
TEST_F(MonitorWindowTest, AnEntryThatWentIsNotReadAgain)
{
    RasterImageHandle image = imageAndWindow("gone.png", 1000, 800);
    act(u"select 1001 0");
    CMirenDebugMonitorDialog& w = window();
    ASSERT_EQ(w.CurrentImage(), static_cast<CMirenBitmapCashBase*>(image));
    ASSERT_EQ(w.m_proxyPanel.m_proxies.GetItemCount(), 10);
    DeleteAllImages();  // the refreshes it posted are not handled yet
    WaitForCacheThreads();
    w.RefreshReferences();
    w.m_proxyPanel.ShowImageDetails();
    EXPECT_EQ(text(w.m_references), u"");
    EXPECT_EQ(text(w.m_proxyPanel.m_size), u"");
    EXPECT_EQ(w.m_proxyPanel.m_proxies.GetItemCount(), 0);
    w.OnImageSelected();
    EXPECT_EQ(text(w.m_name), u"");
    EXPECT_EQ(w.CurrentImage(), nullptr);
    w.RefreshImageList();
    EXPECT_EQ(w.m_imageList.GetCount(), 0);
    EXPECT_EQ(w.ListSelection(), nullptr);
}

// Closing and opening the window while another thread keeps notifying: once the window is out of the
// chain no notification reaches it, so deleting it is safe.
TEST_F(MonitorWindowTest, ClosingWhileAnotherThreadNotifies)
{
    std::atomic<bool> stop{false};
    std::thread notifier([&] {
        while (!stop) {
            BroadcastImageMemoryChanged(nullptr);
            BroadcastTrace(1, u"busy");
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    for (int round = 0; round < 30; ++round) {
        answerMonitor();
        MSG m;
        for (int n = 0; n < 50 && PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE); ++n) DispatchMessageW(&m);
        CloseDebugMonitor();
    }
    stop = true;
    notifier.join();
    ui::clearQueue();  // what is left was posted to windows that are gone
    EXPECT_FALSE(HasMonitors());
}

TEST(MonitorWindowTexts, DigitsNamesAndShortPaths)
{
    const std::pair<uint64_t, const char16_t*> digits[] = {
        {0, u"0"}, {999, u"999"}, {1000, u"1'000"}, {1234567, u"1'234'567"}, {18446744073709551615ull, u"18'446'744'073'709'551'615"}};
    for (const auto& [n, text] : digits) EXPECT_EQ(GroupDigits(n), text) << n;
    EXPECT_EQ(MemoryPair(1000, 20), u"1'000/20");

    const std::pair<const char16_t*, const char16_t*> names[] = {
        {u"C:\\images\\photo.jpg", u"C:\\ima...\\photo.jp"},          // the start of the folder, the name cut
        {u"C:\\a.jpg", u"C:\\a.jpg"},                                    // fits
        {u"C:\\verylongfilename.jpeg", u"C:\\verylongfilenam"},          // no room: the first 18 characters
        {u"C:\\folder\\sub\\a.b", u"a.b"},                  // a short name stands alone
        {u"C:\\folder\\longsubfolder\\a", u"...\\a"},      // a very short one after the separator
        {u"D:\\photos\\2024\\summer\\beach.png", u"D:\\pho...\\beach.pn"},
    };
    for (const auto& [path, shortName] : names) EXPECT_EQ(ShortImageName(path), shortName) << win::utf16ToUtf8(path);

    EXPECT_EQ(std::u16string(PixelFormatName(PixelFormat24bppRGB)), u"24bppRGB");
    EXPECT_EQ(std::u16string(PixelFormatName(PixelFormat32bppCMYK)), u"32bppCMYK");
    EXPECT_EQ(PixelFormatName(0x12345), nullptr);
    CMirenEmptyBitmapData empty;
    EXPECT_EQ(std::u16string(KindName(nullptr)), u"NULLBitmapData");
    EXPECT_EQ(std::u16string(KindName(&empty)), u"UnknownClass");
}
