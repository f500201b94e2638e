// A host plug-in for the engine's end-to-end test: DCLLOAD asks for a DCL file, has Tilework.dll load it
// (after initialising it once with the error log on, at DCLPROBE_LOG) and unload it again, and prints
// each result with the file number.
#include <cstdlib>
#include <string>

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

void dclLoad(OdEdCommandContext*)
{
    char16_t name[512] = u"";
    if (sds_getstring(1, u"DCL file: ", name, 512) != RTNORM) return;
    if (!engine()) {
        ovPrintf(u"Tilework.dll not loaded\n");
        return;
    }
    static bool initialised = false;
    if (!initialised) {
        const char* log = std::getenv("DCLPROBE_LOG");
        ovPrintf(u"init %d\n", bound<Init>("dlg_init_dialog")(nullptr, 1, log ? log : "DclProbe.log"));
        initialised = true;
    }
    int32_t number = 0;
    const int32_t loaded = bound<Load>("dlg_load_dialog")(name, &number);
    ovPrintf(u"load %d %d\n", loaded, number);
    if (loaded == RTNORM) ovPrintf(u"unload %d\n", bound<Unload>("dlg_unload_dialog")(number));
}

class DclProbeModule : public OdRxModule {
public:
    void initApp() override { odedRegCmds()->addCommand(u"DCL_PROBE", u"DCLLOAD", u"DCLLOAD", 0, dclLoad, this); }
    void uninitApp() override { odedRegCmds()->removeGroup(u"DCL_PROBE"); }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(DclProbeModule)
