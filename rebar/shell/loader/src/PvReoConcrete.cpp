// PvReoConcrete.orx: the module object and its start-up, which brings the rebar application into the host.
#include <optional>
#include <string>

#include "OvHost.h"
#include "OvEd.h"
#include "OvHostInterfaces.h"
#include "RxDynamicLinker.h"
#include "RxModule.h"
#include "config/ini_config.h"
#include "loader/concrete.h"
#include "sds.h"
#include "win/env.h"
#include "win/file.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"

namespace {

// Brings the rebar application up inside the host when the plug-in is loaded. OrvaDllMain keeps
// the library handle, initApp hands it to ConcreteInitApp, and that runs its steps in a fixed
// order: configuration, menus, ribbon, text database, plug-ins, data folders, commands. Missing
// configuration ends the start before the menus are touched, while a missing plug-in or text
// database does not stop the later steps. Both handles below are shared by the whole process, and
// uninitApp releases neither.
HMODULE g_instance = nullptr;
// Non-null after openTextDatabase only when the library's init reported success. Keeping it loaded
// matters to the commands, which find the library by its module name.
HMODULE g_textDatabase = nullptr;

// Loaded in this order. Each name is appended directly to the folder, which therefore has to end
// with a separator or be empty.
const char16_t* const kPlugins[] = {
    u"PvReoBase.orx",     u"PvReoFormwork.orx",     u"PvReoCutView.orx",      u"PvReoBar.orx",
    u"PvReoLayerManager.orx", u"PvReoEdit.orx",     u"PvReoInfo.orx",         u"PvReoItemManager.orx",
    u"PvReoDoubleClick.orx", u"PvReoBarSummary.orx", u"PvReoDescription.orx", u"PvReoBarTable.orx",
};

// A data folder goes to the host's variables (sds_getenv) and to the process environment, where the shape
// catalogue, the design-code tables and PvReoCommon.dll read it. A folder the process environment already
// names is kept: the two then agree on it.
void publishFolder(const char16_t* name, const std::u16string& folder)
{
    // A variable that exists but is empty counts as not given, so the folder is used.
    const std::optional<std::u16string> given = win::getEnv(name);
    const std::u16string value = given && !given->empty() ? *given : folder;
    sds_setenv(name, value.c_str());
    win::setEnv(name, value);
}

bool fileExists(const std::u16string& path)
{
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void loadMenus(const std::u16string& userData, IOrvaMainInternal* main, IOrvaIOManager* io)
{
    for (const char16_t* base : {u"MOBREL-BASIC", u"MOBREL-RC"}) {
        // The path stays without an extension, because the host commands get it that way; only the
        // existence check adds ".cui".
        const std::u16string path = userData + u"\\Menu\\" + base;
        if (!fileExists(path + u".cui")) continue;
        if (!main || !io) continue;
        main->setPathArgument(path.c_str());
        io->executeHostCommand(4081, 0);
        // Set again so that the second command does not depend on what the first one left of the
        // argument.
        main->setPathArgument(path.c_str());
        io->executeHostCommand(4070, 0);
    }
}

// A profile without saved ribbon state gets the ribbon's default commands.
void checkRibbon(IOrvaSysvarManager* sysvars)
{
    OvRibbonBar* ribbon = ovedGetRibbonBar();
    if (!sysvars || !ovedGetOrvaFrame() || !ribbon) return;
    sds_resbuf value{};
    // Stays false when the profile name cannot be read, so the ribbon is reset in that case too.
    bool saved = false;
    if (sysvars->getVar(u"CPROFILE", &value) == RTNORM && value.restype == RTSTR && value.resval.rstring) {
        const std::u16string section = std::u16string(u"Profiles\\") + value.resval.rstring + u"\\ControlBars\\ControlBar";
        // The string returned by getVar is released here, after its text has been copied into the
        // section.
        free(value.resval.rstring);
        char16_t path[1024] = {};
        ovedGetRegSectionPath(section.c_str(), path, 1024);
        // The key ends in the ribbon's control id: 59398 gives "MFCRibbonBar-59398". That the key
        // exists is enough; no value is read.
        const std::u16string key = std::u16string(path) + u"\\MFCRibbonBar-" + win::format(u"%d", ribbon->dialogControlId());
        HKEY handle = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &handle) == ERROR_SUCCESS) {
            saved = true;
            RegCloseKey(handle);
        }
    }
    if (!saved) ribbon->resetCommands();
}

void openTextDatabase(const std::u16string& folder, const ini_config& config)
{
    const int32_t assist = config.has_assist_id() ? config.assist_id() : -1;
    if (g_textDatabase) return;
    std::u16string path = folder;
    if (path.empty() || (path.back() != u'\\' && path.back() != u'/')) path += u'\\';
    g_textDatabase = LoadLibraryW((path + u"PvReoODBC.dll").c_str());
    if (!g_textDatabase) return;
    using InitFn = int32_t (*)(const char16_t*, uint8_t, int32_t, HWND, int32_t);
    auto init = reinterpret_cast<InitFn>(GetProcAddress(g_textDatabase, "tzODBCInitW"));
    void* mainWindow = nullptr;
    sds_getmainhwnd(&mainWindow);
    // Non-zero means success and leaves the library loaded. The flag before the locale tells
    // whether the configuration names one at all. A missing export or a zero result falls through
    // to the clean-up.
    if (init && init(path.c_str(), config.has_locale_id() ? 1 : 0, config.locale_id(), static_cast<HWND>(mainWindow),
                     assist) != 0)
        return;
    // The exit function lives in the library, so it has to run before FreeLibrary. The handle is
    // then cleared, which lets a later call try again.
    if (auto exitFn = reinterpret_cast<void (*)()>(GetProcAddress(g_textDatabase, "tzODBCExit"))) exitFn();
    FreeLibrary(g_textDatabase);
    g_textDatabase = nullptr;
}

}  // namespace

void ConcreteInitApp(HMODULE module)
{
    // 1. The first request makes the configuration object; without config.ini the application cannot
    // start, and the host is told why rather than being taken down.
    std::u16string userData;
    try {
        GetUserDataLanguageFolder(userData);
    } catch (const config_file_exception& e) {
        ovPrintf(u"PvReoConcrete.orx: %s cannot be loaded; the rebar application is not started.\n",
                 e.file_name().c_str());
        return;
    }
    const ini_config& config = EnsureConfigStore();

    IOrvaMainInternal* main = getMainInternalInterface(nullptr);
    IOrvaIOManager* io = getIOManagerInterface(nullptr);
    IOrvaSysvarManager* sysvars = getSysvarManagerInterface(nullptr);

    loadMenus(userData, main, io);
    checkRibbon(sysvars);
    // Runs after the menu loop whether or not a menu file was found.
    if (main && io) {
        main->setPathArgument(u"");
        io->executeHostCommand(4081, 0);
    }

    char16_t name[520] = {};
    DWORD n = GetModuleFileNameW(module, name, 520);
    // A length of 520 means the path was truncated. The folder is then left empty rather than cut
    // from an incomplete path.
    const std::u16string folder = n > 0 && n < 520 ? ModuleFolderOf(std::u16string(name, n)) : std::u16string();

    openTextDatabase(folder, config);

    if (OdRxDynamicLinker* linker = odrxDynamicLinker()) {
        for (const char16_t* plugin : kPlugins) {
            // The try is inside the loop so that one failing plug-in does not keep the following
            // ones from loading.
            try {
                OdRxModulePtr loaded = linker->loadModule(OdString(folder + plugin), false);
            } catch (...) {
                // A missing or failing plug-in costs only its own commands.
            }
        }
        std::u16string common;
        GetCommonDataLanguageFolder(common);
        publishFolder(u"TZRCDWG", common + u"\\DWG");
        publishFolder(u"TZRCDAT", common + u"\\DAT");
        publishFolder(u"TZRCBIN", userData + u"\\BIN");
        publishFolder(u"TZRCUDAT", userData + u"\\DAT");
        // The folder already ends in its separator: "C:\Mobrel\" gives "C:\Mobrel\cs\Help".
        publishFolder(u"TZRCHLP", folder + u"cs\\Help");
    }

    // Outside the linker block, so the commands are registered even when there is no linker.
    RegisterConcreteCommands(folder);
}

class PvReoConcrete : public OdRxModule {
public:
    // Uses sysData() when OrvaDllMain has not stored a handle.
    void initApp() override { ConcreteInitApp(g_instance ? g_instance : static_cast<HMODULE>(sysData())); }
    // The commands, the text database and the loaded plug-ins stay until the process ends.
    void uninitApp() override {}
};

ODRX_DEFINE_DYNAMIC_MODULE(PvReoConcrete)

extern "C" __attribute__((visibility("default"))) int32_t OrvaDllMain(void* module, uint32_t reason, void*)
{
    if (reason == DLL_PROCESS_ATTACH) g_instance = static_cast<HMODULE>(module);
    return 1;
}
