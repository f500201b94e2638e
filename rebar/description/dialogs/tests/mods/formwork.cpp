// The formwork plug-in of the description dialog tests: LayerButtonUniversal hands its key word to the
// layer manager's ParamsGroup (so the test sees it in the layer manager's log) and answers what the test
// set (1 at first).
#include <cstdint>

#include <type_traits>

#include "CallFunctions.h"
#include "ProcAddress.h"
#include "win/module.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
int32_t g_answer = 1;
}

EXPORT void DescFormwork_SetAnswer(int32_t answer) { g_answer = answer; }

EXPORT int32_t LayerButtonUniversal(int32_t keyWord, int32_t flag)
{
    if (HMODULE manager = GetModuleHandleW(u"PvReoLayerManager.orx"))
        if (auto params = GetProcAs<int32_t (*)(uint16_t, int32_t)>(manager, "ParamsGroup"))
            params(static_cast<uint16_t>(keyWord), flag);
    return g_answer;
}
static_assert(std::is_same_v<decltype(&LayerButtonUniversal), TzExport::LayerButtonUniversal>);
