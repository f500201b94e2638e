// The exports of PvReoSetView.dll, bound by name by the bar and formwork plug-ins, the loader plug-in and
// the dialog libraries. The view settings sheet and the 3D bars view come with their own dialogs; until then
// SetView, SetElement, SetVisibilityDlg and Setting3DView answer -1 and the visibility command stops once it
// knows there is an actual element.
#include <cstdint>
#include <memory>
#include <new>

#include "CallFunctions.h"
#include "ElVisibility.h"
#include "SetViewFrame.h"

#define PVREOSETVIEW_API extern "C" __attribute__((visibility("default")))

namespace {
constexpr int32_t kNotYet = -1;
constexpr int kNoActualElement = 5550;
}  // namespace

PVREOSETVIEW_API int32_t ElementWarning(HWND parent, uint8_t thirdChoice)
{
    return static_cast<int32_t>(RunSetViewDialog(
        nullptr,
        [&] { return std::unique_ptr<CElVisibility>(new (std::nothrow) CElVisibility(thirdChoice != 0, CWnd::FromHandle(parent))); },
        [](CElVisibility& dialog) -> int64_t { return ListedEndCode(dialog.DoModal(), true); }));
}

PVREOSETVIEW_API void ControlVisibility_cmd()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    try {
        if (CallGetActualFormwork().isNull()) {
            CallMsgBoxById(kNoActualElement, MB_ICONSTOP);
            return;
        }
    } catch (...) {
    }
}

PVREOSETVIEW_API int32_t SetView(HWND, int32_t, double*) { return kNotYet; }
PVREOSETVIEW_API int32_t SetElement(HWND, int32_t) { return kNotYet; }
PVREOSETVIEW_API int32_t SetVisibilityDlg(HWND) { return kNotYet; }

PVREOSETVIEW_API int64_t Setting3DView(HWND, uint8_t, double* direction)
{
    // OK writes the direction through the pointer.
    if (!direction) return -1;
    return kNotYet;
}

PVREOSETVIEW_API void SettingView() {}
