// The nine exports of PvReoBarEdit.dll, called by name on the host's main thread. One window per kind:
// opening answers 1 (also when it is open already), -1 when the resource library or the window cannot
// be had, and closing answers 5100.
#include "DialogSlots.h"
#include "EditDist.h"

#define PVREOBAREDIT_API extern "C" __attribute__((visibility("default")))

namespace {
constexpr const char16_t* kResources = u"PvReoBarEdit.tzr";
TZEditDist* g_editDist = nullptr;
}  // namespace

PVREOBAREDIT_API int32_t ChangeDistance(RowDistRecord* record)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!record) return CloseDialogSlot(g_editDist);
    if (g_editDist) {
        g_editDist->replaceRecord(*record);
        return kDialogOpened;
    }
    return OpenDialogInto(g_editDist, static_cast<HWND>(record->mainWindow), kResources,
                    [record](CResourceTzr* loader) { return new TZEditDist(loader, *record); });
}

PVREOBAREDIT_API uint32_t SetDistArray(void (*sink)(double*))
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return sink ? HandDistances(sink) : 0;
}

PVREOBAREDIT_API void SetActiveFocus(HWND window)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    SetFocus(window);
}
