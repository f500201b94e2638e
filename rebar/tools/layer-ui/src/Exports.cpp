// The three exports of PvReoLayerManager.dll, each called by the layer manager plug-in for one dialog on
// its manager. No exception leaves them: the plug-in is another module; a failure answers 0.
#include "LayerDllApp.h"
#include "LayerSetDialog.h"
#include "TZConcreteLayer.h"

#define PVREOLAYERDLL_API extern "C" __attribute__((visibility("default")))

namespace {

// The dialog of one key word from a bound plug-in: its prompt and group (a missing text counts as empty).
template <class Work>
int32_t RunGroupExport(YlRcLayerManager* manager, uint16_t keyWord, int32_t hidePick, int32_t chooseMode, Work&& work)
{
    try {
        // Without a manager there are no users to show.
        if (!manager) return 0;
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        TZConcreteLayer layers;
        if (!layers.FindNatPromptKeyWord || !layers.ActGroup) return 0;
        LayerResources resources;
        if (!resources.isLoaded()) return 0;
        LayerUserCall call;
        call.manager = manager;
        call.keyWord = keyWord;
        call.hidePick = hidePick;
        call.chooseMode = chooseMode;
        if (const char16_t* prompt = layers.FindNatPromptKeyWord(manager, keyWord)) call.prompt = prompt;
        if (const char16_t* group = layers.ActGroup(manager, keyWord)) call.group = group;
        return work(call);
    } catch (...) {
        return 0;
    }
}

const LayerUserRunner kLayerUserDialog = [](LayerUserCall& call) { return RunLayerUserDialog(call); };

}  // namespace

PVREOLAYERDLL_API int32_t SetParamsKeyWordsDll(YlRcLayerManager* manager, int32_t mode)
{
    try {
        if (!manager) return 0;
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        LayerResources resources;
        if (!resources.isLoaded()) return 0;
        return RunLayerSetDialog(manager, mode);
    } catch (...) {
        return 0;
    }
}

PVREOLAYERDLL_API int32_t SetParamsGroupDll(YlRcLayerManager* manager, uint16_t keyWord, int32_t hidePick,
                                            int32_t chooseMode)
{
    return RunGroupExport(manager, keyWord, hidePick, chooseMode, [manager](LayerUserCall& call) {
        return RunParamsGroup(call, kLayerUserDialog, [manager] { SaveLayerStandardAs(manager); });
    });
}

PVREOLAYERDLL_API int32_t GetExtentGroup(YlRcLayerManager* manager, uint16_t keyWord, uint8_t userOnly,
                                         char16_t* buffer, int32_t length, int32_t hidePick, int32_t chooseMode)
{
    return RunGroupExport(manager, keyWord, hidePick, chooseMode, [&](LayerUserCall& call) {
        return RunExtentGroup(call, userOnly != 0, buffer, length, kLayerUserDialog,
                              [manager] { SaveLayerStandardAs(manager); });
    });
}
