// PvReoInfo.orx in the host: loading switches nothing on, the probe switches the monitor and the window on
// and off through the exported members, unloading closes the window, a destroyed drawing lets the monitor go.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "CDocReactor.h"
#include "EdCommandStack.h"
#include "InfoColumnTable.h"
#include "OvRxModule.h"
#include "ProcAddress.h"
#include "RxDynamicLinker.h"
#include "YlRcInfo1.h"
#include "YlRcInputPointMonitor.h"
#include "host_test_util.h"
#include "HostWindows.h"
#include "InfoWindowState.h"
#include "TzRegistry.h"
#include "ui/listdrag.h"
#include "ui/menu.h"
#include "ui/script.h"
#include "win/module.h"

namespace {

// The directory and the probe's path come in as string literal macros of the build, so adjacent
// literals join before the conversion to UTF-16 that OdString takes here.
const std::u16string kPlugin = win::utf8ToUtf16(ORVA_BIN_DIR "/PvReoInfo.orx");
const std::u16string kProbe = win::utf8ToUtf16(INFO_PROBE);

// Fixture around the host: the plug-in and the probe are loaded by each test itself, so a test can
// look at the state between the two loads. The helpers read the monitors from the document and the
// window from infoWindow(), not from copies of their own.
class InfoModuleTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        startHost();
        // The chosen columns outlive an unload of the plug-in: each test starts from the defaults.
        initInfoColumnTable(infoColumns());
    }
    // The modules go while the host still runs; HostTest::TearDown comes last. This also cleans up
    // after a test that left the probe switched on or stopped at an ASSERT.
    void TearDown() override {
        unloadAll();
        HostTest::TearDown();
    }
    void load() { ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(kPlugin), false).isNull()); }
    void loadProbe() { ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(kProbe), false).isNull()); }
    // The probe goes first, in reverse order of loading, since it works through the plug-in's
    // exported members. Some tests have unloaded both already or never loaded the probe, so the
    // calls must also bear a module that is not there.
    void unloadAll() {
        odrxDynamicLinker()->unloadModule(OdString(kProbe));
        odrxDynamicLinker()->unloadModule(OdString(kPlugin));
    }
    // One run of the command flips the state: the first switches on, the second off. A test must
    // therefore count its calls; an ASSERT here leaves only this helper, not the test that called
    // it.
    void probe() { ASSERT_EQ(run(u"INFOPROBE\n"), 0) << out(); }
    // Looks an export up by name in the module that is already loaded. GetModuleHandleW takes no
    // reference, so the pointer is good only until the plug-in is unloaded. The step through void*
    // lets the generic function pointer be cast to the wanted signature; a missing name gives
    // null, which callers assert on.
    template <class F>
    F exported(const char* name) {
        HMODULE library = GetModuleHandleW(u"PvReoInfo.orx");
        return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(library, name)));
    }
    static size_t monitorsOf(OvApDocument* document) { return document->inputPointManager()->pointMonitors().size(); }
    // Attached means three things at once: exactly one monitor in the document, that one being the
    // plug-in's own object by address, and the forced pick switched on. A second registration of
    // the same monitor would make the size 2 and fail here.
    static bool attachedTo(OvApDocument* document) {
        const auto& monitors = document->inputPointManager()->pointMonitors();
        return monitors.size() == 1 && monitors[0] == &infoMonitor() && document->inputPointManager()->forcedPickOn();
    }
};

TEST_F(InfoModuleTest, LoadingAndTheForwardedExportsSwitchNothingOn) {
    load();
    // Filled with -1 so that a number the function does not write shows up as a difference from 3,
    // 8, 1, 0.
    int32_t version[4] = {-1, -1, -1, -1};
    auto apiVersion = exported<void (*)(int32_t&, int32_t&, int32_t&, int32_t&)>("odrxGetAPIVersion");
    ASSERT_NE(apiVersion, nullptr);
    apiVersion(version[0], version[1], version[2], version[3]);
    EXPECT_EQ(std::vector<int32_t>(version, version + 4), (std::vector<int32_t>{3, 8, 1, 0}));

    for (const char* name : {"InfoBars", "RegenRCDObjects", "CopyCompletDrawing_cmd"}) {
        auto function = exported<void (*)()>(name);
        ASSERT_NE(function, nullptr) << name;
        // Repeated calls must leave no trace: the checks after the loop still find no window, no
        // document, no registered class and no forced pick.
        for (int i = 0; i < 50; ++i) function();
    }
    EXPECT_EQ(infoWindow(), nullptr);
    EXPECT_EQ(infoMonitor().document(), nullptr);
    EXPECT_EQ(YlRcInputPointMonitor::desc(), nullptr);
    EXPECT_EQ(monitorsOf(curDoc()), 0u);
    EXPECT_FALSE(curDoc()->inputPointManager()->forcedPickOn());
    // The default columns: the mark alone.
    InfoColumnTable defaults;
    initInfoColumnTable(defaults);
    // A comparison of the raw bytes takes in the ids, flags and widths together, so a load that
    // touched a single slot would be noticed.
    EXPECT_EQ(std::memcmp(&infoColumns(), &defaults, sizeof defaults), 0);

    // The frame's sixth notification closes the window as termination does; none is open.
    OdRxModule* module = odrxDynamicLinker()->loadModule(OdString(kPlugin), false).get();
    auto* frame = dynamic_cast<OvRxModule*>(module);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->hostNotification(1, nullptr), 0);
    EXPECT_EQ(frame->hostNotification2(1, nullptr), 0);
}

// Registration is strictly paired: rxInit may run again only after rxUninit. The test ends with
// the class unregistered, as the other tests expect to find it.
TEST_F(InfoModuleTest, TheMonitorClassIsRegisteredOnceWithoutName) {
    load();
    YlRcInputPointMonitor::rxInit();
    OdRxClass* cls = YlRcInputPointMonitor::desc();
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(std::u16string(cls->name().c_str()), u"YlRcInputPointMonitor");
    EXPECT_EQ(cls->myParent(), OvEdInputPointMonitor::desc());
    EXPECT_TRUE(cls->dxfName().isEmpty());
    EXPECT_TRUE(cls->appName().isEmpty());
    EXPECT_EQ(cls->getClassVersion(), 0);
    // The descriptor offers no way to make an object by class: create() gives a null pointer,
    // although the class has a parent and a name.
    EXPECT_TRUE(cls->create().isNull());
    try {
        YlRcInputPointMonitor::rxInit();
        // Reached only when the call above did not throw, so a silent second registration fails
        // the test instead of passing unnoticed.
        ADD_FAILURE() << "registered twice";
    } catch (const OdError& error) {
        EXPECT_EQ(error.code(), 313);
    }
    YlRcInputPointMonitor::rxUninit();
    try {
        YlRcInputPointMonitor::rxUninit();
        ADD_FAILURE() << "unregistered twice";
    } catch (const OdError& error) {
        EXPECT_EQ(error.code(), 255);
    }
}

TEST_F(InfoModuleTest, TheProbeSwitchesOnAndOffAndUnloadingClosesTheWindow) {
    load();
    loadProbe();
    OvApDocument* drawing = curDoc();
    probe();
    EXPECT_NE(YlRcInputPointMonitor::desc(), nullptr);
    EXPECT_EQ(infoMonitor().document(), drawing);
    EXPECT_TRUE(attachedTo(drawing));
    YlRcInfo1* window = infoWindow();
    ASSERT_NE(window, nullptr);
    // The handle is kept by value because the window object is deleted at unloading; afterwards
    // IsWindow can still be asked about the handle, but not about the pointer.
    const HWND handle = window->GetSafeHwnd();
    ASSERT_TRUE(::IsWindow(handle));
    EXPECT_TRUE(::IsWindow(::GetDlgItem(handle, kInfoListControl)));

    // Off: detached, the class gone, the forced pick off again; the window stays.
    probe();
    EXPECT_EQ(infoMonitor().document(), nullptr);
    EXPECT_EQ(monitorsOf(drawing), 0u);
    EXPECT_FALSE(drawing->inputPointManager()->forcedPickOn());
    EXPECT_EQ(YlRcInputPointMonitor::desc(), nullptr);
    EXPECT_EQ(infoWindow(), window);

    // On and off again: the same monitor, the window not opened twice.
    probe();
    EXPECT_TRUE(attachedTo(drawing));
    EXPECT_EQ(infoWindow(), window);
    // Leaves the probe off, so that the unloading below meets an open window but no attached
    // monitor. The next test covers unloading while the monitor is attached.
    probe();

    odrxDynamicLinker()->unloadModule(OdString(kProbe));
    odrxDynamicLinker()->unloadModule(OdString(kPlugin));
    EXPECT_EQ(infoWindow(), nullptr);
    EXPECT_FALSE(::IsWindow(handle));
}

TEST_F(InfoModuleTest, UnloadingWithTheProbeOnLeavesNoMonitorBehind) {
    load();
    loadProbe();
    OvApDocument* drawing = curDoc();
    probe();
    ASSERT_TRUE(attachedTo(drawing));
    odrxDynamicLinker()->unloadModule(OdString(kProbe));
    // Checked between the two unloads: it is the probe's going that takes the monitor out, before
    // the plug-in that holds the monitor object is unloaded.
    EXPECT_EQ(monitorsOf(drawing), 0u);
    EXPECT_FALSE(drawing->inputPointManager()->forcedPickOn());
    odrxDynamicLinker()->unloadModule(OdString(kPlugin));
    EXPECT_EQ(infoWindow(), nullptr);
    // Unloading again, with nothing open, does nothing more.
    odrxDynamicLinker()->unloadModule(OdString(kPlugin));
    EXPECT_EQ(infoWindow(), nullptr);
}

TEST_F(InfoModuleTest, TheCloseButtonDeletesTheWindowAndClearsThePointer) {
    load();
    loadProbe();
    probe();
    ASSERT_NE(infoWindow(), nullptr);
    const HWND handle = infoWindow()->GetSafeHwnd();
    ::SendMessageW(handle, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(infoWindow(), nullptr);
    EXPECT_FALSE(::IsWindow(handle));
    // Closing the window does not switch the probe off. This call does, and it must manage with
    // the window already gone.
    probe();
}

// With the document the host started with there are three. The monitor can be in one of them at a
// time, and its forced pick is a setting of that document, so moving the monitor has to switch it
// off in the one it leaves.
TEST_F(InfoModuleTest, SeveralDrawingsTheCurrentOneStaysAndAGoneDrawingLetsTheMonitorGo) {
    OvApDocManager* docs = ovDocManagerPtr();
    ASSERT_EQ(docs->appContextNewDocument(nullptr), eOk);
    ASSERT_EQ(docs->appContextNewDocument(nullptr), eOk);
    OvApDocument* first = docs->documentAt(0);
    OvApDocument* second = docs->documentAt(1);
    OvApDocument* third = docs->documentAt(2);
    ASSERT_EQ(docs->setCurDocument(second), eOk);
    load();
    // Loading the plug-in, and then the probe, must not make another drawing current; the second
    // is chosen because it is neither the first nor the newest.
    EXPECT_EQ(docs->curDocument(), second);
    loadProbe();
    EXPECT_EQ(docs->curDocument(), second);

    // The reactor installed, the monitor in the second drawing; attaching elsewhere leaves it first.
    YlRcInputPointMonitor::rxInit();
    // Stands in a local variable, so it is there for both closings below. The class was registered
    // by hand just before because this test never runs the probe's command.
    CDocReactor reactor;
    infoMonitor().attachToDocument(second);
    EXPECT_TRUE(attachedTo(second));
    infoMonitor().attachToDocument(third);
    EXPECT_EQ(monitorsOf(second), 0u);
    EXPECT_FALSE(second->inputPointManager()->forcedPickOn());
    EXPECT_TRUE(attachedTo(third));

    // Another drawing goes: the monitor stays in its own and remembers it.
    infoMonitor().attachToDocument(first);
    ASSERT_EQ(docs->closeDocument(third), eOk);
    EXPECT_TRUE(attachedTo(first));
    EXPECT_EQ(infoMonitor().document(), first);
    // Its own drawing goes: taken out before the host destroys it.
    ASSERT_EQ(docs->closeDocument(first), eOk);
    EXPECT_EQ(infoMonitor().document(), nullptr);
    // Detaching with no document does nothing.
    infoMonitor().detachFromDocument();
    EXPECT_EQ(monitorsOf(second), 0u);
    YlRcInputPointMonitor::rxUninit();
}

// The list window over the module's table and the registry of the test.
class InfoWindowTest : public InfoModuleTest {
protected:
    void SetUp() override {
        InfoModuleTest::SetUp();
        // Loaded before the plug-in, because the window reads its placement and columns through
        // this library when it opens.
        registryLibrary = LoadLibraryW(win::utf8ToUtf16(ORVA_BIN_DIR "/PvReoReg.dll").c_str());
        ASSERT_NE(registryLibrary, nullptr);
        ui::popupClear();
        ui::clearImageDragLog();
        load();
        loadProbe();
        initInfoColumnTable(infoColumns());
    }
    // The library is freed last: unloading the plug-in closes an open window, and a closing window
    // still writes its placement and columns to the registry.
    void TearDown() override {
        ui::popupClear();
        InfoModuleTest::TearDown();
        FreeLibrary(registryLibrary);
    }
    // Runs the probe only when no window is there. After close() the probe is still on, so a
    // single run would switch it off and open nothing; a test that reopens has to call probe()
    // once by itself first.
    YlRcInfo1* open() {
        if (!infoWindow()) probe();
        EXPECT_NE(infoWindow(), nullptr);
        return infoWindow();
    }
    // SendMessage returns after the window has handled the command, so infoWindow() is already
    // null on the next line. A window must be open.
    void close() { ::SendMessageW(infoWindow()->GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0); }
    CListCtrl& list() { return infoWindow()->list(); }
    std::vector<int> widths() {
        std::vector<int> out;
        // Stops at the first index past 0 whose width is 0, which is also what an index beyond the
        // last column gives. With one column of 100 the loop stores 100, finds 0 at index 1 and
        // returns {100}. Index 0 is left to GetColumn to decide.
        for (int c = 0; list().GetColumnWidth(c) > 0 || c == 0; ++c) {
            LVCOLUMNW column{};
            column.mask = LVCF_WIDTH;
            if (!list().GetColumn(c, &column)) break;
            out.push_back(column.cx);
        }
        return out;
    }
    int listWidth() {
        CRect r;
        list().GetWindowRect(&r);
        return r.Width();
    }
    static void pump() {
        MSG m;
        // Takes what is waiting and returns once the queue is empty, so it cannot block a test.
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
    }
    // A right press on the list at a point of its client area, pre-translated as the loop does.
    void rightPress(int x, int y, UINT answer) {
        CPoint at(x, y);
        // The message carries the point twice: client coordinates in lParam and screen coordinates
        // in the pt member. Both must name the same spot, as in a real press.
        list().ClientToScreen(&at);
        ::SetCursorPos(at.x, at.y);
        // Queued before the press, because the menu is answered while the press is being handled.
        // Zero queues nothing, for a menu that is looked at but not used.
        if (answer) ui::menuPushAnswer(answer);
        MSG m{list().GetSafeHwnd(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(x, y), 0, at};
        // Dispatched only if no window took the message in pre-translation, as a message loop
        // would do; otherwise a press could be handled twice.
        if (!CWnd::WalkPreTranslateTree(nullptr, &m)) ::DispatchMessageW(&m);
        pump();
    }
    // False both when the key does not open and when ReadExactBin refuses the value, so a true
    // result means the buffer was filled. The key is closed on either outcome of the read.
    bool storedBin(const char16_t* name, void* buffer, uint32_t size) {
        TzRegistry registry(0, u"PvReoReg.dll");
        if (!registry.openTzKey(kInfoRegistrySection, kInfoRegistryKey)) return false;
        const bool read = ReadExactBin(registry, name, buffer, size);
        registry.CloseTzKey();
        return read;
    }
    void store(const char16_t* name, const void* bytes, uint32_t size) {
        TzRegistry registry(0, u"PvReoReg.dll");
        ASSERT_TRUE(registry.openTzKey(kInfoRegistrySection, kInfoRegistryKey));
        registry.SetTzBin(name, bytes, size);
        registry.CloseTzKey();
    }
    HMODULE registryLibrary = nullptr;
};

TEST_F(InfoWindowTest, FirstOpeningShowsTheMarkColumnAndOthersGetANinth) {
    open();
    EXPECT_EQ(widths(), std::vector<int>{100});
    EXPECT_EQ(list().GetItemCount(), 0);  // no row before the cursor found one
    EXPECT_EQ(::SendMessageW(infoWindow()->GetSafeHwnd(), kInfoFocusQuery, 0, 0), 0);
    // The icon is the window's small icon.
    constexpr UINT kGetIcon = 0x007F;
    EXPECT_EQ(::SendMessageW(infoWindow()->GetSafeHwnd(), kGetIcon, FALSE, 0), static_cast<LRESULT>(kInfoWindowIcon));
    ::SendMessageW(list().GetSafeHwnd(), WM_COMMAND, 32773, 0);  // length on
    // A column without a width of its own gets a ninth of the list's width in whole pixels: a list
    // 450 wide would give 50. The mark keeps its 100.
    EXPECT_EQ(widths(), (std::vector<int>{100, listWidth() / 9}));
    EXPECT_EQ(infoColumns().visible[2], kInfoShown);
    ::SendMessageW(list().GetSafeHwnd(), WM_COMMAND, 32773, 0);  // and off
    EXPECT_EQ(widths(), std::vector<int>{100});
    // The mark has no command: choosing it changes nothing.
    ::SendMessageW(list().GetSafeHwnd(), WM_COMMAND, 32771, 0);
    EXPECT_EQ(infoColumns().visible[0], kInfoShown);
}

// The menu's commands follow the column ids, not the slots: 32771 belongs to id 104, 32772 to 105,
// 32773 to 106. 32780 opens the column dialog.
TEST_F(InfoWindowTest, TheHeaderMenuTogglesAColumnAndClosingStoresPlacementAndColumns) {
    open();
    rightPress(10, 5, 32772);  // on the header: diameter on
    ASSERT_EQ(ui::popupLog().size(), 1u);
    HMENU menu = ui::popupLog()[0].menu;
    EXPECT_TRUE(GetMenuState(menu, 32771, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(GetMenuState(menu, 32771, MF_BYCOMMAND) & MF_CHECKED);
    // The logged menu keeps the state it was shown with. Diameter is therefore still unchecked
    // here, although the answer 32772 has made the column visible by now.
    EXPECT_FALSE(GetMenuState(menu, 32772, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED));
    EXPECT_FALSE(GetMenuState(menu, 32780, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_EQ(infoColumns().visible[1], kInfoShown);
    ASSERT_EQ(widths().size(), 2u);
    list().SetColumnWidth(1, 77);  // the user drags it wider

    // Below the header: no menu, the press goes on.
    rightPress(10, kListHeaderHeight + 8, 32773);
    // Still the one entry from the press on the header. Had a menu opened here, its answer 32773
    // would have switched the length on.
    EXPECT_EQ(ui::popupLog().size(), 1u);
    ui::popupClear();

    CRect placed;
    infoWindow()->GetWindowRect(&placed);
    close();
    EXPECT_EQ(infoWindow(), nullptr);
    InfoColumnTable stored{};
    ASSERT_TRUE(storedBin(kInfoColumnsValue, &stored, sizeof stored));
    EXPECT_EQ(stored.visible[1], kInfoShown);
    // The dragged width is known to the list alone until the window closes; closing has to read it
    // back into the table before storing. 77 differs from the width the column was given.
    EXPECT_EQ(stored.widths[1], 77);
    WINDOWPLACEMENT placement{};
    ASSERT_TRUE(storedBin(kInfoPlacementValue, &placement, sizeof placement));
    EXPECT_EQ(placement.length, sizeof placement);
    EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWNORMAL));

    // The next opening, from defaults in memory, takes both back.
    initInfoColumnTable(infoColumns());
    // The table in memory was just reset, so the 77 found below can come only from the registry.
    // The probe is switched off first because open() needs its next run to switch on.
    probe();  // off
    open();
    EXPECT_EQ(widths(), (std::vector<int>{100, 77}));
    CRect again;
    infoWindow()->GetWindowRect(&again);
    EXPECT_EQ(again, placed);
}

TEST_F(InfoWindowTest, AStoredTableTheListCannotUseLeavesTheDefaults) {
    // Differs from the defaults in slot 3 being shown, so the number of columns tells which table
    // was taken: 2 for the stored one, 1 for the defaults.
    InfoColumnTable good;
    initInfoColumnTable(good);
    good.visible[3] = kInfoShown;
    struct Case {
        const char* what;
        void (*spoil)(InfoColumnTable&);
        uint32_t size;
    };
    // Each case spoils one thing. The ids run from 104 to 112 and may occur once each, so 105 in
    // slot 4 repeats the diameter and 113 is one too high. A full table has 108 bytes; the short
    // value ends 8 bytes early.
    const Case cases[] = {
        {"repeated id", [](InfoColumnTable& t) { t.ids[4] = 105; }, 108},
        {"id out of range", [](InfoColumnTable& t) { t.ids[8] = 113; }, 108},
        {"flag neither 0 nor 8", [](InfoColumnTable& t) { t.visible[5] = 1; }, 108},
        {"negative width", [](InfoColumnTable& t) { t.widths[3] = -20; }, 108},
        {"short value", [](InfoColumnTable&) {}, 100},
        {"usable", [](InfoColumnTable&) {}, 108},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InfoColumnTable table = good;
        c.spoil(table);
        // Written anew in each round and before the window opens, since closing the window in the
        // round before may have stored a table of its own.
        store(kInfoColumnsValue, &table, c.size);
        initInfoColumnTable(infoColumns());
        open();
        const bool usable = std::string(c.what) == "usable";
        EXPECT_EQ(widths().size(), usable ? 2u : 1u);
        InfoColumnTable defaults;
        initInfoColumnTable(defaults);
        // Apart from the number of columns, the ids themselves must be untouched: one bad entry
        // rejects the whole table, with no part of it taken over.
        EXPECT_EQ(std::memcmp(infoColumns().ids, (usable ? good : defaults).ids, sizeof defaults.ids), 0);
        closeInfoWindow();
        probe();  // off
    }
}

TEST_F(InfoWindowTest, TheDiameterItemSwitchesTheDiameterWhereverItStands) {
    // As the column dialog leaves it: the diameter moved to slot 4.
    std::swap(infoColumns().ids[1], infoColumns().ids[4]);
    open();
    ::SendMessageW(list().GetSafeHwnd(), WM_COMMAND, 32772, 0);
    // Flags belong to slots and the swap moved only the ids, so the command has to look for the
    // slot holding id 105. That is slot 4 now; going by the default position would light slot 1.
    EXPECT_EQ(infoColumns().visible[4], kInfoShown);
    EXPECT_EQ(infoColumns().visible[1], kInfoHidden);
    rightPress(10, 5, 0);
    ASSERT_EQ(ui::popupLog().size(), 1u);
    EXPECT_TRUE(GetMenuState(ui::popupLog()[0].menu, 32772, MF_BYCOMMAND) & MF_CHECKED);
    // Item 32775 belongs to id 108, which now stands in slot 1 and stays hidden.
    EXPECT_FALSE(GetMenuState(ui::popupLog()[0].menu, 32775, MF_BYCOMMAND) & MF_CHECKED);
}

TEST_F(InfoWindowTest, TheColumnDialogRebuildsTheColumns) {
    open();
    // The column dialog is owned by the host's main window.
    HWND main = ::CreateWindowExW(0, WC_DIALOG, u"Orva", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    ovhost::setHostWindows(main, nullptr);
    // Length up twice to the top, shown; OK.
    ASSERT_TRUE(ui::script::load(u"select 3 2\nclick 4\nclick 4\nclick 6\nok\n"));
    ::SendMessageW(list().GetSafeHwnd(), WM_COMMAND, 32780, 0);
    // The script was loaded before the command because the dialog runs inside the SendMessage
    // call. A step it could not carry out is counted here rather than failing by itself.
    EXPECT_EQ(ui::script::errorCount(), 0u);
    ui::script::clear();
    EXPECT_EQ(infoColumns().ids[0], 106);
    EXPECT_EQ(infoColumns().ids[1], 104);
    EXPECT_EQ(widths().size(), 2u);
    showInfoRow(0, u"1", u"12", u"2.5", u"B500B", u"", u"W1", u"4", u"", u"2");
    // The values are passed in a fixed order, with the mark first and the length third. The list
    // places them by column id, so the length lands in column 0 and the mark in column 1.
    EXPECT_EQ(std::u16string(list().GetItemText(0, 0).GetString()), u"2.500");
    EXPECT_EQ(std::u16string(list().GetItemText(0, 1).GetString()), u"1");
    // The host lets go of the window before it is destroyed, so no later dialog is given a dead
    // owner.
    ovhost::setHostWindows(nullptr, nullptr);
    ::DestroyWindow(main);
}

// A column change writes the rows shown again under their new columns, with no empty row on top.
TEST_F(InfoWindowTest, AColumnChangeWritesTheRowsAgain) {
    open();
    showInfoRow(0, u"1", u"12", u"2.5", u"", u"", u"", u"", u"", u"");
    showInfoRow(1, u"2", u"16", u"4.1", u"", u"", u"", u"", u"", u"");
    const auto text = [&](int row, int column) { return std::u16string(list().GetItemText(row, column).GetString()); };
    ::SendMessageW(list().GetSafeHwnd(), WM_COMMAND, 32773, 0);  // length on
    ASSERT_EQ(list().GetItemCount(), 2);
    EXPECT_EQ(text(0, 0), u"1");
    EXPECT_EQ(text(0, 1), u"2.500");
    EXPECT_EQ(text(1, 1), u"4.100");
    ::SendMessageW(list().GetSafeHwnd(), WM_COMMAND, 32772, 0);  // diameter on, before the length
    ASSERT_EQ(list().GetItemCount(), 2);
    EXPECT_EQ(text(1, 0), u"2");
    // The diameter stands in slot 1, before the length in slot 2, so switching it on moves the
    // length from column 1 to column 2. The texts must move with their columns.
    EXPECT_EQ(text(1, 1), u"16");
    EXPECT_EQ(text(1, 2), u"4.100");
    clearInfoRows();
    ::SendMessageW(list().GetSafeHwnd(), WM_COMMAND, 32772, 0);
    // Clearing drops the remembered rows as well as those in the list; otherwise this column
    // change would write the two old rows back.
    EXPECT_EQ(list().GetItemCount(), 0);
}

// After the column dialog put the length first and the mark second: the length's item hides the length, the
// mark's is grayed; the length, first and not yet sized, is as wide as its caption.
TEST_F(InfoWindowTest, TheMenuActsOnTheColumnsWhereTheyNowStand) {
    HMODULE odbc = LoadLibraryW(win::utf8ToUtf16(CATALOGUE_TEST_MODS "/odbc/PvReoODBC.dll").c_str());
    ASSERT_NE(odbc, nullptr);
    auto setText = GetProcAs<void (*)(int32_t, int32_t, const char16_t*)>(odbc, "OdbcDouble_SetText");
    ASSERT_NE(setText, nullptr);
    const std::u16string caption = u"Length of the bar in metres";
    setText(19, 106, caption.c_str());
    InfoColumnTable& columns = infoColumns();
    std::swap(columns.ids[0], columns.ids[2]);
    // From 104, 105, 106 the first swap makes 106, 105, 104 and this one 106, 104, 105. The flags
    // and widths stay with their slots, which is why they are set by hand below.
    std::swap(columns.ids[1], columns.ids[2]);  // 106, 104, 105, ...
    columns.widths[0] = 0;
    columns.widths[1] = kInfoMarkWidth;
    columns.visible[1] = kInfoShown;
    open();
    const std::vector<int> shown = widths();
    ASSERT_EQ(shown.size(), 2u);
    CClientDC dc(&list());
    EXPECT_GT(shown[0], dc.GetTextExtent(caption.c_str(), static_cast<int>(caption.size())).cx);
    // The caption is long enough to need more than a tenth of the list, so the width has to come
    // from the text and not from a share of the list.
    EXPECT_GT(shown[0], listWidth() / 10);

    rightPress(10, 5, 32773);
    ASSERT_EQ(ui::popupLog().size(), 1u);
    HMENU menu = ui::popupLog()[0].menu;
    EXPECT_TRUE(GetMenuState(menu, 32771, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(GetMenuState(menu, 32771, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(GetMenuState(menu, 32773, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(GetMenuState(menu, 32773, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_EQ(columns.visible[0], kInfoHidden);
    EXPECT_EQ(widths().size(), 1u);
    closeInfoWindow();
    FreeLibrary(odbc);
}

TEST_F(InfoWindowTest, LengthsShowThreeDecimalsAndRowZeroClears) {
    open();
    infoColumns().visible[2] = kInfoShown;
    // The flag was set directly in the table and not through the command, so the columns must be
    // rebuilt before a length can be shown.
    infoWindow()->fillColumns();
    const struct {
        const char16_t* given;
        const char16_t* shown;
    } cases[] = {{u"0.5", u"0.500"}, {u"12.3456", u"12.346"}, {u"2.345000", u"2.345"}, {u"", u"0.000"}};
    for (const auto& c : cases) {
        showInfoRow(0, u"7", u"", c.given, u"", u"", u"", u"", u"", u"");
        showInfoRow(1, u"8", u"", c.given, u"", u"", u"", u"", u"", u"");
        // Each round starts again at row 0, which empties the list first. Without that the second
        // round would end with more than two rows.
        ASSERT_EQ(list().GetItemCount(), 2);
        EXPECT_EQ(std::u16string(list().GetItemText(0, 1).GetString()), c.shown);
    }
    clearInfoRows();
    EXPECT_EQ(list().GetItemCount(), 0);
}

TEST_F(InfoWindowTest, LayoutFollowsTheWindowAndSnapsBackBelowTheMinimum) {
    open();
    HWND window = infoWindow()->GetSafeHwnd();
    HWND button = ::GetDlgItem(window, IDCANCEL);
    auto rectOf = [&](HWND h) {
        RECT r;
        ::GetWindowRect(h, &r);
        return CRect(r);
    };
    const CRect frame = rectOf(window), listAt = rectOf(list().GetSafeHwnd()), buttonAt = rectOf(button);
    // The starting height must not be below the minimum already, or the first resize would be
    // measured against a window that snaps back.
    ASSERT_GE(frame.Height(), kInfoMinWindowHeight);
    ::SetWindowPos(window, nullptr, 0, 0, frame.Width() + 41, frame.Height() + 30, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(rectOf(list().GetSafeHwnd()).Width(), listAt.Width() + 41);
    EXPECT_EQ(rectOf(list().GetSafeHwnd()).Height(), listAt.Height() + 30);
    // The button moves by half of the added width, 41 / 2 = 20 in whole numbers, and so stays
    // centred; downwards it follows the full 30.
    EXPECT_EQ(rectOf(button).left - buttonAt.left, 20);
    EXPECT_EQ(rectOf(button).top - buttonAt.top, 30);
    EXPECT_EQ(rectOf(button).Width(), buttonAt.Width());

    // Below 110 high: back to the size it had.
    ::SetWindowPos(window, nullptr, 0, 0, frame.Width(), kInfoMinWindowHeight - 1, SWP_NOMOVE | SWP_NOZORDER);
    // The refused size asked for the old width too, and that is dropped with the height: the
    // window returns to the last accepted size in both directions.
    EXPECT_EQ(rectOf(window).Width(), frame.Width() + 41);
    EXPECT_EQ(rectOf(window).Height(), frame.Height() + 30);
    // Just above it, the list keeps at least 35.
    ::SetWindowPos(window, nullptr, 0, 0, frame.Width(), kInfoMinWindowHeight, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_GE(rectOf(list().GetSafeHwnd()).Height(), kInfoMinListHeight);
}

TEST_F(InfoWindowTest, AHeaderDragShowsTheImageUntilItEnds) {
    open();
    // The drag image is the picture of the row of the header item's index: a row to take it from.
    showInfoRow(0, u"1", u"12", u"2.5", u"", u"", u"", u"", u"", u"");
    HWND header = reinterpret_cast<HWND>(::SendMessageW(list().GetSafeHwnd(), LVM_GETHEADER, 0, 0));
    ASSERT_NE(header, nullptr);
    // Made by hand in place of a mouse drag: the header as sender, the notification code, then
    // item 0. It goes to the list, which is the header's parent and gets such notifications.
    NMHEADER begin{{header, 0, HDN_BEGINDRAG}, 0, 0, nullptr};
    EXPECT_EQ(::SendMessageW(list().GetSafeHwnd(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&begin)), 0);
    EXPECT_TRUE(infoWindow()->list().dragging());
    EXPECT_TRUE(ui::imageDragging());
    EXPECT_EQ(::GetCapture(), list().GetSafeHwnd());
    const std::vector<std::string> started = ui::imageDragLog();
    // Asserted before the entries are read by index, so a short log fails the test instead of
    // being read past its end.
    ASSERT_GE(started.size(), 4u);
    EXPECT_EQ(started[0], "DragShowNolock 1");
    EXPECT_EQ(started[1], "SetDragCursorImage 0 0 0");
    EXPECT_EQ(started[2], "BeginDrag 0 0 0");

    NMHEADER end{{header, 0, HDN_ENDDRAG}, 0, 0, nullptr};
    EXPECT_EQ(::SendMessageW(list().GetSafeHwnd(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&end)), 0);
    EXPECT_FALSE(infoWindow()->list().dragging());
    EXPECT_FALSE(ui::imageDragging());
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(ui::imageDragLog().back(), "EndDrag");
    // An end without a drag does nothing.
    const size_t calls = ui::imageDragLog().size();
    EXPECT_EQ(::SendMessageW(list().GetSafeHwnd(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&end)), 0);
    // The same number of logged calls shows that the second end did not reach the image functions
    // at all.
    EXPECT_EQ(ui::imageDragLog().size(), calls);
}

TEST_F(InfoWindowTest, PictureOfTheWindowWithThreeRows) {
    HMODULE odbc = LoadLibraryW(win::utf8ToUtf16(CATALOGUE_TEST_MODS "/odbc/PvReoODBC.dll").c_str());
    ASSERT_NE(odbc, nullptr);
    auto setText = GetProcAs<void (*)(int32_t, int32_t, const char16_t*)>(odbc, "OdbcDouble_SetText");
    ASSERT_NE(setText, nullptr);
    const char16_t* captions[] = {u"Mark", u"Diameter", u"Length", u"Material", u"Name",
                                  u"Element", u"In drawing", u"Material name", u"In element"};
    // The captions are set before the window opens, because the columns take their texts when they
    // are filled.
    for (int i = 0; i < kInfoSlots; ++i) setText(19, kInfoFirstColumn + i, captions[i]);
    for (int slot : {1, 2, 5, 6, 8}) infoColumns().visible[slot] = kInfoShown;
    open();
    EXPECT_EQ(std::u16string(list().GetItemText(0, 0).GetString()), u"");
    LVCOLUMNW column{};
    char16_t text[64] = {};
    column.mask = LVCF_TEXT;
    column.pszText = text;
    column.cchTextMax = 64;
    // GetColumn copies into the buffer given in pszText, at most cchTextMax characters. Slots 0, 1
    // and 2 are all shown, so column 2 is the length.
    ASSERT_TRUE(list().GetColumn(2, &column));
    EXPECT_EQ(std::u16string(text), u"Length");
    showInfoRow(0, u"1", u"12", u"2.345", u"B500B", u"", u"Wall W1", u"24", u"", u"12");
    showInfoRow(1, u"2", u"16", u"4.1", u"B500B", u"", u"Wall W1", u"8", u"", u"8");
    showInfoRow(2, u"5", u"8", u"0.9", u"B500B", u"", u"", u"40", u"", u"");
    EXPECT_EQ(list().GetItemCount(), 3);
    std::filesystem::create_directories(PICTURE_DIR);
    ::setenv("ORVA_UI_SNAPSHOTS", PICTURE_DIR, 1);
    std::string error;
    EXPECT_TRUE(ui::script::runOnWindow(infoWindow()->GetSafeHwnd(), u"snapshot info-window\n", &error)) << error;
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(PICTURE_DIR) / "info-window.png"));
    // The window goes before the library that supplied its captions is freed.
    closeInfoWindow();
    FreeLibrary(odbc);
}

}  // namespace
