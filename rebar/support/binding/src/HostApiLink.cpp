/*
 * Binds the listed exports of PvReoBase.orx to the object's function pointers while holding its
 * own load reference, separate from the module cache; users must test each pointer before calling
 * it.
 */
#include "HostApiLink.h"

#include <cstring>

#include "win/module.h"

HostApiLink::HostApiLink()
{
    struct Entry {
        const char* name;
        void* member;
    };
    // A pointer left out of this table would be neither cleared nor bound.
    const Entry entries[] = {
        {"RegisterFilterMsg", &RegisterFilterMsg},
        {"RemoveFilterMsg", &RemoveFilterMsg},
        {"RegisterWatchMsg", &RegisterWatchMsg},
        {"RemoveWatchMsg", &RemoveWatchMsg},
        {"GetAcadWinApp", &GetAcadWinApp},
        {"GetAcadDoc", &GetAcadDoc},
        {"GetAcadDwgView", &GetAcadDwgView},
        {"GetAcadFrame", &GetAcadFrame},
        {"GetAcadTextCmdLine", &GetAcadTextCmdLine},
        {"GetAcadResourceInstance", &GetAcadResourceInstance},
        {"CoordFromPixelToWorld", &CoordFromPixelToWorld},
        {"CoordFromPixelToWorld1", &CoordFromPixelToWorld1},
        {"CoordFromWorldToPixel", &CoordFromWorldToPixel},
        {"GetWinNum", &GetWinNum},
        {"SetStatusBarProgressMeter", &SetStatusBarProgressMeter},
        {"SetStatusBarProgressMeterPos", &SetStatusBarProgressMeterPos},
        {"RestoreStatusBar", &RestoreStatusBar},
        {"GetCurrentColors", &GetCurrentColors},
        {"SetCurrentColors", &SetCurrentColors},
    };
    // Clearing comes before the load, so the early return leaves every listed pointer null.
    void* null = nullptr;
    for (const Entry& e : entries) std::memcpy(e.member, &null, sizeof null);
    module = LoadLibraryW(u"PvReoBase.orx");
    if (!module) return;
    // A missing export leaves its member null; the others are still bound.
    for (const Entry& e : entries) {
        void* fn = reinterpret_cast<void*>(GetProcAddress(module, e.name));
        // Copying bytes lets one loop fill pointers of different signatures; each must be the size
        // of a void*.
        std::memcpy(e.member, &fn, sizeof fn);
    }
}

// The pointers are not cleared, so copies must not outlive the module.
HostApiLink::~HostApiLink()
{
    if (module) {
        FreeLibrary(module);
        module = nullptr;
    }
}
