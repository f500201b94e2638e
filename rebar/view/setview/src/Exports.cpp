// The exports of PvReoSetView.dll, bound by name by the bar and formwork plug-ins, the loader plug-in and
// the dialog libraries, and the object factory the viewer bridge relays the previews' objects into.
#include <cstdarg>
#include <cstdint>
#include <memory>
#include <new>

#include "CallFunctions.h"
#include "ElVisibility.h"
#include "PageView.h"
#include "SetViewFactory.h"
#include "SetViewFrame.h"
#include "SheetView.h"
#include "View3DBars.h"

#define PVREOSETVIEW_API extern "C" __attribute__((visibility("default")))

namespace {
constexpr int kNoActualElement = 5550;

// The allocation is nothrow, so running out of memory gives RunSetViewDialog an empty pointer
// instead of std::bad_alloc. Callers that have no view kind pass -1 together with a null vector.
std::unique_ptr<CSheetView> makeSheet(int32_t kind, bool element, double* vector, HWND parent)
{
    return std::unique_ptr<CSheetView>(new (std::nothrow) CSheetView(kind, element, vector, CWnd::FromHandle(parent)));
}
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
    // Makes this DLL's module state current until the function returns, so that MFC looks up
    // dialogs and strings here and not in the calling module.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    try {
        // With no actual formwork the user gets a message and no sheet. An exception from this
        // check ends the command silently, so it can't cross the C interface.
        if (CallGetActualFormwork().isNull()) {
            CallMsgBoxById(kNoActualElement, MB_ICONSTOP);
            return;
        }
    } catch (...) {
        return;
    }
    RunSetViewDialog(
        nullptr, [] { return makeSheet(-1, false, nullptr, nullptr); },
        [](CSheetView& sheet) -> int64_t {
            sheet.currentTab = 1;
            return sheet.DoModal();
        });
}

PVREOSETVIEW_API int32_t SetView(HWND parent, int32_t kind, double* vector)
{
    return static_cast<int32_t>(RunSetViewDialog(
        parent, [&] { return makeSheet(kind, false, vector, parent); },
        [](CSheetView& sheet) -> int64_t { return ListedEndCode(sheet.DoModal()); }));
}

PVREOSETVIEW_API int32_t SetVisibilityDlg(HWND parent)
{
    return static_cast<int32_t>(RunSetViewDialog(
        parent, [&] { return makeSheet(-1, false, nullptr, parent); },
        [](CSheetView& sheet) -> int64_t {
            sheet.currentTab = 1;
            sheet.visibilityOnly = true;
            return ListedEndCode(sheet.DoModal());
        }));
}

// Runs the same sheet object again after every pick request, so the page's records and edits
// outlive the closed window. The element is picked between two runs, while the sheet isn't on
// screen. Any other end code leaves the loop and goes back through ListedEndCode.
PVREOSETVIEW_API int32_t SetElement(HWND parent, int32_t tab)
{
    return static_cast<int32_t>(RunSetViewDialog(
        parent, [&] { return makeSheet(-1, true, nullptr, parent); },
        [tab](CSheetView& sheet) -> int64_t {
            sheet.currentTab = tab;
            for (;;) {
                const INT_PTR code = sheet.DoModal();
                if (code != CSheetView::kPickRequest) return ListedEndCode(code);
                // The page stays with its records; the next run selects the picked element.
                if (sheet.page) sheet.page->requestElementPick();
            }
        }));
}

// A null direction returns -1 before a dialog is built. Otherwise the DoModal code is returned as
// it is, without ListedEndCode.
PVREOSETVIEW_API int64_t Setting3DView(HWND parent, uint8_t sample, double* direction)
{
    // OK writes the direction through the pointer.
    if (!direction) return -1;
    return RunSetViewDialog(
        nullptr,
        [&] { return std::unique_ptr<CView3DBars>(new (std::nothrow) CView3DBars(sample != 0, direction, CWnd::FromHandle(parent))); },
        [](CView3DBars& dialog) -> int64_t { return dialog.DoModal(); });
}

// The list is started and ended here. SetViewNewObject takes the arguments from it in between, so
// it must not keep the list after returning.
PVREOSETVIEW_API void newGLObj(int32_t kind, ...)
{
    va_list args;
    va_start(args, kind);
    SetViewNewObject(kind, args);
    va_end(args);
}

PVREOSETVIEW_API void SettingView() {}
