// InfoProbe.orx: switches the bar information on and off as a user of the exported members would. The
// command INFOPROBE switches it on in the current drawing (class registered, document reactor installed,
// monitor attached, list window opened) and, once on, off again (the window stays until it is closed or
// PvReoInfo.orx goes).
#include <memory>

#include "CBaseModuleOdrx.h"
#include "CDocReactor.h"
#include "EdCommandStack.h"
#include "RxModule.h"
#include "YlRcInfo1.h"
#include "YlRcInputPointMonitor.h"

#define INFOPROBE_API __attribute__((visibility("default")))

namespace {

std::unique_ptr<CDocReactor> g_reactor;

void switchOn() {
    if (!YlRcInputPointMonitor::desc()) YlRcInputPointMonitor::rxInit();
    if (!g_reactor) g_reactor = std::make_unique<CDocReactor>();
    infoMonitor().attachToDocument(curDoc());
    if (!infoWindow()) {
        auto* window = new YlRcInfo1(nullptr);
        window->Create(kInfoWindowTemplate, nullptr);
    }
}

void switchOff() {
    infoMonitor().detachFromDocument();
    g_reactor.reset();
    if (YlRcInputPointMonitor::desc()) YlRcInputPointMonitor::rxUninit();
}

void probe(OdEdCommandContext*) {
    try {
        if (infoMonitor().document())
            switchOff();
        else
            switchOn();
    } catch (...) {
    }
}

void init() { odedRegCmds()->addCommand(u"INFOPROBE", u"INFOPROBE", u"INFOPROBE", OdEdCommand::kModal, probe); }

void term() {
    try {
        switchOff();
        odedRegCmds()->removeGroup(OdString(u"INFOPROBE"));
    } catch (...) {
    }
}

void nothing() {}

}  // namespace

extern "C" INFOPROBE_API OdRxModule* odrxCreateModuleObject(HMODULE& module) {
    return static_cast<OdRxModule*>(getRxModule(module, init, term, nothing, nothing, nothing, nullptr, nullptr));
}

extern "C" INFOPROBE_API void odrxGetAPIVersion(int32_t& major, int32_t& minor, int32_t& majorBuild,
                                               int32_t& minorBuild) {
    major = 3;
    minor = 8;
    majorBuild = 1;
    minorBuild = 0;
}
