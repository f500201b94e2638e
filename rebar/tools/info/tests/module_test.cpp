// PvReoInfo.orx in the host: loading switches nothing on, the probe switches the monitor and the window on
// and off through the exported members, unloading closes the window, a destroyed drawing lets the monitor go.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "CDocReactor.h"
#include "EdCommandStack.h"
#include "InfoColumnTable.h"
#include "OvRxModule.h"
#include "RxDynamicLinker.h"
#include "YlRcInfo1.h"
#include "YlRcInputPointMonitor.h"
#include "host_test_util.h"
#include "win/module.h"

namespace {

const std::u16string kPlugin = win::utf8ToUtf16(ORVA_BIN_DIR "/PvReoInfo.orx");
const std::u16string kProbe = win::utf8ToUtf16(INFO_PROBE);

class InfoModuleTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        startHost();
    }
    void TearDown() override {
        unloadAll();
        HostTest::TearDown();
    }
    void load() { ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(kPlugin), false).isNull()); }
    void loadProbe() { ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(kProbe), false).isNull()); }
    void unloadAll() {
        odrxDynamicLinker()->unloadModule(OdString(kProbe));
        odrxDynamicLinker()->unloadModule(OdString(kPlugin));
    }
    void probe() { ASSERT_EQ(run(u"INFOPROBE\n"), 0) << out(); }
    template <class F>
    F exported(const char* name) {
        HMODULE library = GetModuleHandleW(u"PvReoInfo.orx");
        return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(library, name)));
    }
    static size_t monitorsOf(OvApDocument* document) { return document->inputPointManager()->pointMonitors().size(); }
    static bool attachedTo(OvApDocument* document) {
        const auto& monitors = document->inputPointManager()->pointMonitors();
        return monitors.size() == 1 && monitors[0] == &infoMonitor() && document->inputPointManager()->forcedPickOn();
    }
};

TEST_F(InfoModuleTest, LoadingAndTheForwardedExportsSwitchNothingOn) {
    load();
    int32_t version[4] = {-1, -1, -1, -1};
    auto apiVersion = exported<void (*)(int32_t&, int32_t&, int32_t&, int32_t&)>("odrxGetAPIVersion");
    ASSERT_NE(apiVersion, nullptr);
    apiVersion(version[0], version[1], version[2], version[3]);
    EXPECT_EQ(std::vector<int32_t>(version, version + 4), (std::vector<int32_t>{3, 8, 1, 0}));

    for (const char* name : {"InfoBars", "RegenRCDObjects", "CopyCompletDrawing_cmd"}) {
        auto function = exported<void (*)()>(name);
        ASSERT_NE(function, nullptr) << name;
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
    EXPECT_EQ(std::memcmp(&infoColumns(), &defaults, sizeof defaults), 0);

    // The frame's sixth notification closes the window as termination does; none is open.
    OdRxModule* module = odrxDynamicLinker()->loadModule(OdString(kPlugin), false).get();
    auto* frame = dynamic_cast<OvRxModule*>(module);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->hostNotification(1, nullptr), 0);
    EXPECT_EQ(frame->hostNotification2(1, nullptr), 0);
}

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
    EXPECT_TRUE(cls->create().isNull());
    try {
        YlRcInputPointMonitor::rxInit();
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
    probe();
}

TEST_F(InfoModuleTest, SeveralDrawingsTheCurrentOneStaysAndAGoneDrawingLetsTheMonitorGo) {
    OvApDocManager* docs = ovDocManagerPtr();
    ASSERT_EQ(docs->appContextNewDocument(nullptr), eOk);
    ASSERT_EQ(docs->appContextNewDocument(nullptr), eOk);
    OvApDocument* first = docs->documentAt(0);
    OvApDocument* second = docs->documentAt(1);
    OvApDocument* third = docs->documentAt(2);
    ASSERT_EQ(docs->setCurDocument(second), eOk);
    load();
    EXPECT_EQ(docs->curDocument(), second);
    loadProbe();
    EXPECT_EQ(docs->curDocument(), second);

    // The reactor installed, the monitor in the second drawing; attaching elsewhere leaves it first.
    YlRcInputPointMonitor::rxInit();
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

}  // namespace
