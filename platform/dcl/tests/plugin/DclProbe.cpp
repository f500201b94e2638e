// A host plug-in for the engine's end-to-end test: DCLLOAD asks for a DCL file, has Tilework.dll load it
// (after initialising it once with the error log on, at DCLPROBE_LOG) and unload it again, and prints
// each result with the file number. DCLRUN asks for a file and a dialog name, runs the dialog with a
// default callback that prints each packet and ends the dialog as the tile's "(done_dialog N)" action
// says, and prints the status and DIASTAT.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Tilework.h"

#include "OvHost.h"
#include "RxModule.h"
#include "EdCommandStack.h"
#include "sds.h"
#include "win/module.h"
#include "win/text.h"

namespace {

using Init = int32_t (*)(const char*, int32_t, const char*);
using Load = int32_t (*)(const char16_t*, int32_t*);
using Unload = int32_t (*)(int32_t);

HMODULE engine()
{
    static HMODULE module = LoadLibraryW(u"Tilework.dll");
    return module;
}

template <typename F>
F bound(const char* name)
{
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(engine(), name)));
}

// The engine, initialised once; false when it is not there.
bool ready()
{
    if (!engine()) {
        ovPrintf(u"Tilework.dll not loaded\n");
        return false;
    }
    static bool initialised = false;
    if (!initialised) {
        const char* log = std::getenv("DCLPROBE_LOG");
        ovPrintf(u"init %d\n", bound<Init>("dlg_init_dialog")(nullptr, 1, log ? log : "DclProbe.log"));
        initialised = true;
    }
    return true;
}

std::u16string attribute(DclCallbackPacket* packet, const char16_t* name)
{
    char16_t buffer[256] = u"";
    if (bound<decltype(&dlg_get_attr_string)>("dlg_get_attr_string")(packet->tile, name, buffer, 256) != RTNORM) return {};
    return buffer;
}

void printPacket(DclCallbackPacket* packet)
{
    const std::u16string key = attribute(packet, u"key"), action = attribute(packet, u"action");
    ovPrintf(u"packet %ls %d %ls\n", key.c_str(), packet->reason, packet->value ? packet->value : u"");
    int status = 0;
    if (std::sscanf(win::wideToNarrow(action).c_str(), "(done_dialog %d)", &status) == 1)
        bound<decltype(&dlg_done_dialog)>("dlg_done_dialog")(packet->dialog, status);
}

void dclRun(OdEdCommandContext*)
{
    char16_t name[512] = u"", dialog[128] = u"";
    if (sds_getstring(1, u"DCL file: ", name, 512) != RTNORM) return;
    if (sds_getstring(0, u"Dialog: ", dialog, 128) != RTNORM) return;
    if (!ready()) return;
    int32_t number = 0;
    const int32_t loaded = bound<Load>("dlg_load_dialog")(name, &number);
    ovPrintf(u"load %d %d\n", loaded, number);
    if (loaded != RTNORM) return;
    int32_t* handle = nullptr;
    const int32_t made = bound<decltype(&dlg_new_dialog)>("dlg_new_dialog")(dialog, number, printPacket, &handle);
    ovPrintf(u"new %d\n", made);
    if (made == RTNORM) {
        int32_t status = -99;
        const int32_t ran = bound<decltype(&dlg_start_dialog)>("dlg_start_dialog")(handle, &status);
        ovPrintf(u"start %d status %d\n", ran, status);
        sds_resbuf value{};
        if (sds_getvar(u"DIASTAT", &value) == RTNORM) ovPrintf(u"DIASTAT %d\n", int(value.resval.rint));
    }
    ovPrintf(u"unload %d\n", bound<Unload>("dlg_unload_dialog")(number));
}

void dclLoad(OdEdCommandContext*)
{
    char16_t name[512] = u"";
    if (sds_getstring(1, u"DCL file: ", name, 512) != RTNORM) return;
    if (!ready()) return;
    int32_t number = 0;
    const int32_t loaded = bound<Load>("dlg_load_dialog")(name, &number);
    ovPrintf(u"load %d %d\n", loaded, number);
    if (loaded == RTNORM) ovPrintf(u"unload %d\n", bound<Unload>("dlg_unload_dialog")(number));
}

class DclProbeModule : public OdRxModule {
public:
    void initApp() override
    {
        odedRegCmds()->addCommand(u"DCL_PROBE", u"DCLLOAD", u"DCLLOAD", 0, dclLoad, this);
        odedRegCmds()->addCommand(u"DCL_PROBE", u"DCLRUN", u"DCLRUN", 0, dclRun, this);
    }
    void uninitApp() override { odedRegCmds()->removeGroup(u"DCL_PROBE"); }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(DclProbeModule)
