// PvReoBar.dll: the application object and the exports that run the bar definition.
#include <memory>
#include <new>

#include "BarApp.h"
#include "DbTextFormat.h"
#include "ExportLoops.h"
#include "SheetBar.h"
#include "ShellExports.h"
#include "win/msgbox.h"

namespace {
CBarApp theApp;

void cancelDialog()
{
    // The CancelDialog slot may be empty, in which case cancelling does nothing here.
    if (theApp.bar.CancelDialog) CModule::slotAs<uint8_t (*)()>(theApp.bar.CancelDialog)();
}
}  // namespace

ORVA_UI_DLL_ENTRY()

CBarApp& BarApp() { return theApp; }

int32_t StartBar(BarSheetCall* call, BarPlacementData* placement)
{
    // Makes this library's module state current until return, so MFC looks up resources here and
    // not in the calling program.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return GuardedExport(-1, [&]() -> int32_t {
        if (!call) return -1;
        if (!theApp.ensureResources()) return -1;
        // Runs before the sheet exists, and before the catalogue is loaded.
        CModule::slotAs<uint8_t (*)()>(theApp.bar.SaveViewUcs)();
        if (!theApp.loadShapeCatalogue()) return -1;
        std::unique_ptr<CSheetBar> sheet(new (std::nothrow) CSheetBar(
            placement, call, CWnd::FromHandle(static_cast<HWND>(call->mainWindow))));
        // The nothrow new yields null when memory runs out, which becomes the ordinary -1 result.
        if (!sheet) return -1;
        return RunBarSheet(*sheet, call, cancelDialog);
    });
}

int32_t ErrBarExists(HWND owner, int32_t mark)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return GuardedExport(-1, [&]() -> int32_t {
        // The database text is cut to 500 characters before the mark is put in, so the finished
        // message can be longer.
        const std::u16string text =
            FormatDbText(LoadDbText(5148).substr(0, 500).c_str(), DbTextArgument::integer(mark), 2);
        const std::u16string caption = LoadDbText(5101);
        // The second button is the default, so pressing Enter answers No.
        return MessageBoxW(owner, text.c_str(), caption.c_str(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    });
}
