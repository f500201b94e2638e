// SettingsTest.orx: a module of the host program that calls the drawing-owning exports of
// PvReoConcrete.dll as the dialog libraries do. SETTINGSTEST reads an export name and calls it on the open
// drawing (SettingsBarAndNetEx1 with flags 0 and the edge distance editable, ConcreteDimDlgEx,
// FormworkSetDlgEx on the host's main window, BarDrawDlgEx with flags 1 on it as the description dialogs
// call it, RowDrawStyleDlg), then prints "SETTINGSTEST <export> <result>" ("done" for the exports without
// one).
#include <cstdint>
#include <string>

#include "ConcreteExports.h"
#include "EdCommandStack.h"
#include "OvHost.h"
#include "RxModule.h"
#include "sds.h"
#include "win/module.h"
#include "win/text.h"

namespace {

HMODULE g_library = nullptr;

void print(const std::u16string& line) { ovPrintf(u"%s\n", line.c_str()); }

template <class Fn>
Fn bound(const char* name)
{
    return g_library ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(g_library, name))) : nullptr;
}

void settingsTest(OdEdCommandContext*)
{
    char16_t buffer[256] = {};
    if (sds_getstring(0, u"\nExport: ", buffer, 256) != RTNORM) return;
    const std::u16string name = buffer;
    if (!g_library) g_library = LoadLibraryW(u"PvReoConcrete.dll");
    void* main = nullptr;
    sds_getmainhwnd(&main);
    std::u16string result = u"missing";
    if (name == u"SettingsBarAndNetEx1") {
        if (auto fn = bound<ConcreteExport::SettingsBarAndNetEx1>("SettingsBarAndNetEx1"))
            result = win::format(u"%d", fn(0, 1));
    } else if (name == u"ConcreteDimDlgEx") {
        if (auto fn = bound<ConcreteExport::ConcreteDimDlgEx>("ConcreteDimDlgEx")) {
            fn();
            result = u"done";
        }
    } else if (name == u"FormworkSetDlgEx") {
        if (auto fn = bound<ConcreteExport::FormworkSetDlgEx>("FormworkSetDlgEx")) {
            fn(static_cast<HWND>(main));
            result = u"done";
        }
    } else if (name == u"BarDrawDlgEx") {
        if (auto fn = bound<ConcreteExport::BarDrawDlgEx>("BarDrawDlgEx"))
            result = win::format(u"%d", fn(1, static_cast<HWND>(main)));
    } else if (name == u"RowDrawStyleDlg") {
        if (auto fn = bound<ConcreteExport::RowDrawStyleDlg>("RowDrawStyleDlg")) result = win::format(u"%d", fn());
    } else {
        result = u"unknown";
    }
    print(u"SETTINGSTEST " + name + u" " + result);
}

class SettingsTestModule : public OdRxModule {
public:
    void initApp() override
    {
        odedRegCmds()->addCommand(u"SETTINGS_TEST", u"SETTINGSTEST", u"SETTINGSTEST", OdEdCommand::kModal,
                                  settingsTest);
    }
    void uninitApp() override
    {
        odedRegCmds()->removeGroup(u"SETTINGS_TEST");
        if (g_library) FreeLibrary(g_library);
        g_library = nullptr;
    }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(SettingsTestModule)
