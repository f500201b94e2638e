// The plug-in's only export: the command the loader forwards InsertS to.
#include <cstdint>

#include "InsertSteel.h"
#include "win/module.h"

#define PVREOSTEEL_API extern "C" __attribute__((visibility("default")))

namespace {
HMODULE g_self = nullptr;
}

PVREOSTEEL_API int32_t OrvaDllMain(void* module, uint32_t reason, void*)
{
    if (reason == DLL_PROCESS_ATTACH) g_self = static_cast<HMODULE>(module);
    if (reason == DLL_PROCESS_DETACH) g_self = nullptr;
    return 1;
}

PVREOSTEEL_API void InsertS_cmd()
{
    RunInsertSteel(g_self ? g_self : GetModuleHandleW(u"PvReoSteel.orx"));
}
