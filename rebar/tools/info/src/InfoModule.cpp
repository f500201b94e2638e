// PvReoInfo.orx on the static module frame. Loading sets up the monitor and the column table and switches
// nothing on; unloading closes the list window. Whoever switches the bar information on registers the
// monitor's class, installs a CDocReactor, attaches the monitor and opens the window through the exported
// members.
#include "CBaseModuleOdrx.h"
#include "InfoColumnTable.h"
#include "PvReoInfoApi.h"
#include "RxModule.h"
#include "YlRcInfo1.h"
#include "YlRcInputPointMonitor.h"
#include "win/types.h"

namespace {

YlRcInputPointMonitor g_monitor;
YlRcInfo1* g_window = nullptr;

InfoColumnTable defaultColumns() {
    InfoColumnTable table;
    initInfoColumnTable(table);
    return table;
}
InfoColumnTable g_columns = defaultColumns();

void Nothing() {}

void CloseWindow() {
    try {
        closeInfoWindow();
    } catch (...) {
    }
}

// Callbacks 6 and 7 are called as FrameNotification.
int32_t CloseOnNotification(OvRxModule*, int32_t, void*) {
    CloseWindow();
    return 0;
}
int32_t IgnoreNotification(OvRxModule*, int32_t, void*) { return 0; }

}  // namespace

namespace info {
void setInfoWindow(YlRcInfo1* window) { g_window = window; }
YlRcInfo1* currentInfoWindow() { return g_window; }
}  // namespace info

YlRcInputPointMonitor& infoMonitor() { return g_monitor; }
YlRcInfo1* infoWindow() { return g_window; }
InfoColumnTable& infoColumns() { return g_columns; }

void closeInfoWindow() {
    if (!g_window) return;
    YlRcInfo1* window = g_window;
    g_window = nullptr;
    delete window;
}

extern "C" PVREOINFO_API OdRxModule* odrxCreateModuleObject(HMODULE& module) {
    try {
        return static_cast<OdRxModule*>(getRxModule(module, Nothing, CloseWindow, Nothing, Nothing, Nothing,
                                                    reinterpret_cast<OvRxModule::Callback>(&CloseOnNotification),
                                                    reinterpret_cast<OvRxModule::Callback>(&IgnoreNotification)));
    } catch (...) {
        return nullptr;
    }
}

extern "C" PVREOINFO_API void odrxGetAPIVersion(int32_t& major, int32_t& minor, int32_t& majorBuild,
                                               int32_t& minorBuild) {
    major = 3;
    minor = 8;
    majorBuild = 1;
    minorBuild = 0;
}

// Forwarded by the loader and left without work: they switch nothing on.
extern "C" PVREOINFO_API void InfoBars() {}
extern "C" PVREOINFO_API void RegenRCDObjects() {}
// CopyCompletDrawing_cmd, the complete copy of a concrete element, lives in CopyCompletDrawing.cpp.
