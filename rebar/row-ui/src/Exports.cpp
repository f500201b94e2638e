// The nine exports of PvReoBarEdit.dll, called by name on the host's main thread. One window per kind:
// opening answers 1 (also when it is open already), -1 when the resource library or the window cannot
// be had, and closing answers 5100.
#include "DialogSlots.h"
#include "BindingDialogs.h"
#include "EditDist.h"

// C linkage keeps the names unmangled, which a lookup by name needs.
#define PVREOBAREDIT_API extern "C" __attribute__((visibility("default")))

namespace {
constexpr const char16_t* kResources = u"PvReoBarEdit.tzr";
// Each pointer doubles as the open flag of its window, so a second request finds the existing
// dialog.
TZEditDist* g_editDist = nullptr;
CEditMultiRow* g_multiRow = nullptr;
TZEditBinding* g_binding = nullptr;
RestoreBindWarn* g_progress = nullptr;

// The windows a dialog keeps: the owner of its messages and the view whose prompt it ends.
template <class Dialog>
int32_t keepWindows(Dialog* dialog, int32_t result, HWND main, HWND view)
{
    // The dialog is touched only after a successful opening, since its slot need not hold one
    // otherwise.
    if (result == kDialogOpened) {
        dialog->mainWindow = main;
        dialog->viewWindow = view;
    }
    return result;
}
}  // namespace

// A null record closes the window, a record for an open window replaces its contents, and
// otherwise a new window is opened.
PVREOBAREDIT_API int32_t ChangeDistance(RowDistRecord* record)
{
    // Makes this library's module state current, resources included, until the function returns;
    // the host calls in with its own.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!record) return CloseDialogSlot(g_editDist);
    if (g_editDist) {
        g_editDist->replaceRecord(*record);
        return kDialogOpened;
    }
    const int32_t result = OpenDialogInto(g_editDist, static_cast<HWND>(record->mainWindow), kResources,
                                          [record](CResourceTzr* loader) { return new TZEditDist(loader, *record); });
    // The slot is passed by value, so it has to be read after OpenDialogInto has filled it.
    return keepWindows(g_editDist, result, static_cast<HWND>(record->mainWindow), static_cast<HWND>(record->viewWindow));
}

// Gives spacings out rather than taking them in. It has some to give only while applyToRow is
// calling the plug-in; at other times, or with a null sink, the answer is 0.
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

PVREOBAREDIT_API int32_t MakeBinding(HWND main, HWND view, double* cover, bool locked, bool open)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!open) return CloseDialogSlot(g_binding);
    // An open window is left as it is; the new cover and lock state are ignored.
    if (g_binding) return kDialogOpened;
    const double value = cover ? *cover : 0.0;
    const int32_t result = OpenDialogInto(g_binding, main, kResources, [value, locked](CResourceTzr* loader) {
        return new TZEditBinding(loader, value, locked);
    });
    return keepWindows(g_binding, result, main, view);
}

PVREOBAREDIT_API bool IsActiveSettingView()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Answers false when the dialog is closed, just as when nothing was requested.
    return g_binding && g_binding->settingsRequested;
}

PVREOBAREDIT_API void SetSettingView(bool requested)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Without an open dialog the request is dropped, not remembered for the next one.
    if (g_binding) g_binding->settingsRequested = requested;
}

// Repeated calls with open set drive the display: while the window exists, each one passes on its
// percentage.
PVREOBAREDIT_API int32_t BindingWarning(HWND main, HWND view, int32_t percent, bool open)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!open) return CloseDialogSlot(g_progress);
    if (g_progress) {
        g_progress->setPercent(percent);
        return kDialogOpened;
    }
    const int32_t result =
        OpenDialogInto(g_progress, main, kResources, [](CResourceTzr* loader) { return new RestoreBindWarn(loader); });
    return keepWindows(g_progress, result, main, view);
}

PVREOBAREDIT_API int32_t MultiRowsDlg(HWND main, HWND view, double* rowDistance, double* maxOffset,
                                      AnchorLengthData* record, bool open)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!open) return CloseDialogSlot(g_multiRow);
    if (g_multiRow) return kDialogOpened;
    // Zeroed, so a null record yields an empty one. The factory captures these locals by reference
    // and so has to run before this function returns.
    AnchorLengthData copy{};
    if (record) copy = *record;
    const double distance = rowDistance ? *rowDistance : 0.0, offset = maxOffset ? *maxOffset : 0.0;
    const int32_t result = OpenDialogInto(g_multiRow, main, kResources, [&](CResourceTzr* loader) {
        return new CEditMultiRow(loader, distance, offset, copy);
    });
    return keepWindows(g_multiRow, result, main, view);
}

PVREOBAREDIT_API int32_t GetDataMultiRowsDlg(double* rowDistance, double* maxOffset, double* minOffset)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // All or nothing: one null pointer or a closed dialog gives 0 and leaves the outputs
    // untouched.
    if (!g_multiRow || !rowDistance || !maxOffset || !minOffset) return 0;
    g_multiRow->readValues(*rowDistance, *maxOffset, *minOffset);
    return 1;
}
