#include "MCutArx.h"

#include <cstddef>
#include <iterator>

MCutArx::MCutArx() : CModule(u"PvReoCutView.orx", true) {}

bool MCutArx::bindAll()
{
    // The order the plug-in's names are looked up in, which decides the name a failure shows.
    struct Slot {
        void*& slot;
        const char* name;
    } const slots[] = {{ChangeText, "ChangeText"},         {GetCutPlane, "GetCutPlane"},
                       {SetFormworkCuts, "SetFormworkCuts"}, {Get3DCuts, "Get3DCuts"},
                       {SetVisibility, "SetVisibility"},     {SetVisibilityUse, "SetVisibilityUse"},
                       {SetVisibilityExit, "SetVisibilityExit"}, {SetVisibilityUndo, "SetVisibilityUndo"}};
    for (const Slot& s : slots)
        if (!resolve(s.slot, s.name)) return false;
    return true;
}
