// Stand-ins for the formwork plug-in, the module plug-in and the rebar settings dialogs: one source, the
// build picks the module by a definition.
#include <cstdint>
#include <string>

#include "CallFunctions.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::u16string g_log;
}

EXPORT const char16_t* OthersDouble_Log() { return g_log.c_str(); }

#if defined(DOUBLE_FORMWORK)
EXPORT const char16_t* GetActualElementName() { return u"Wall 1"; }
EXPORT void GetElementNames(TzTextCallback cb)
{
    cb(u"Wall 1");
    cb(u"Slab 2");
}
EXPORT void SetActualElementByName(const char16_t* name) { g_log += std::u16string(u"byName ") + name + u";"; }
EXPORT int32_t GetAcadBackColorsRGB_Arx(int32_t* colour)
{
    *colour = 0x102030;
    return 1;
}
#elif defined(DOUBLE_MODULE)
EXPORT uint8_t isMobrelEntityDrawed() { return 1; }
#elif defined(DOUBLE_CONCRETE)
// The standard code and the diameter come back in the result, so the test sees what was passed.
EXPORT double ReadMaxLength(int32_t standard, double diameter) { return standard * 100.0 + diameter; }
#endif

#if defined(DOUBLE_DIALOGS)
class TZDataStore;
// The project settings library: the name of the store's dimension units.
EXPORT intptr_t GetDimUnits(char16_t* buffer, int32_t size, TZDataStore* store)
{
    const char16_t name[] = u"mm";
    if (!store || size < 3) return 0;
    for (int i = 0; i < 3; ++i) buffer[i] = name[i];
    return reinterpret_cast<intptr_t>(buffer);
}
#endif
