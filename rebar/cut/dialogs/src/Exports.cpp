// The exports of PvReoCutView.dll, in the library's export order.
#include <memory>
#include <new>

#include "CallFunctions.h"
#include "CutSheet.h"
#include "CutViewApp.h"
#include "CutViewDialogs.h"
#include "CutViewExports.h"
#include "TZDataConcrete.h"

using namespace CutViewDialogs;

namespace {

// Every export runs in the library's module state, and no exception leaves the library.
template <class Body>
int32_t guarded(Body&& body) noexcept
{
    // The state is switched back when this scope ends, so the body has to run inside it.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    try {
        return body();
    } catch (...) {
        // A caller can't tell an exception from a refused start, as both give -1; the void exports
        // drop the value.
        return -1;
    }
}

// What every dialog export checks first: an active element and the resource library.
bool startChecks()
{
    CCutViewApp* app = CutViewApp();
    // The order matters: without an active element the user gets the message and the resource
    // library isn't loaded.
    return app && app->checkActiveElement() && app->loadResources();
}

// The dialog code a DrawCutDlg pick ends with.
enum : int32_t {
    // These values share the result of DoModal with IDOK, IDCANCEL and -1, so none of them may
    // equal those.
    kPickLayer = 107,
    kPickView = 117,
    kPickFormworkSettings = 127,
    kPickCutPlane = 128,
    kPickBarDrawSettings = 129,
    kPickNetDrawSettings = 130,
    kPickFormworkCuts = 131,
    kPickMarkLayer = 142,
};
constexpr uint16_t kDescriptionLayerGroup = 17;

using SetViewFn = int32_t (*)(HWND parent, int32_t element, double* vector);
using LayerDlgFn = int32_t (*)(uint16_t keyWord, int32_t value1, int32_t value2);

}  // namespace

// Opens the sheet modeless and returns 1 while it stays open; -1 means that nothing was opened.
// The record is handed to the sheet, which lives on after this call.
CUTVIEW_DLL_API int32_t CutDlg(CCutViewData* record)
{
    return guarded([&]() -> int32_t {
        if (!record || g_cutSheet) return -1;
        if (!startChecks()) return -1;
        CMCutSheet* sheet = new (std::nothrow) CMCutSheet(0, record, CWnd::FromHandle(record->mainWindow));
        if (!sheet) {
            ShowText(record->mainWindow, kNoDialog, kStopIcon);
            return -1;
        }
        // Set before the check below, so both failure paths have to clear it again; left set, it
        // would make each later call refuse to open a sheet.
        g_cutSheet = sheet;
        if (!sheet->created) {
            // A window that was made deletes its sheet as it goes.
            if (sheet->GetSafeHwnd()) sheet->DestroyWindow();
            else delete sheet;
            g_cutSheet = nullptr;
            return -1;
        }
        if (CCutViewApp* app = CutViewApp()) app->m_pMainWnd = sheet;
        return 1;
    });
}

// Runs the sheet modally. A pick inside it ends DoModal with a code, the matching dialog runs
// here, and the loop shows the same sheet object again until OK, Cancel or a failure returns its
// result.
CUTVIEW_DLL_API int32_t CutDlgEdit(CCutViewData* record, uint8_t onlyDescription)
{
    return guarded([&]() -> int32_t {
        if (!record || g_cutSheet) return -1;
        if (!startChecks()) return -1;
        CCutViewApp* app = CutViewApp();
        // Mode 2 edits the description only and mode 1 the rest as well, while CutDlg passes 0.
        // The pointer frees the sheet on every way out, exceptions included.
        std::unique_ptr<CMCutSheet> sheet(new (std::nothrow)
                                              CMCutSheet(onlyDescription ? 2 : 1, record, CWnd::FromHandle(record->mainWindow)));
        if (!sheet) {
            ShowText(record->mainWindow, kNoDialog, kStopIcon);
            return -1;
        }
        g_cutSheet = sheet.get();
        for (;;) {
            const int32_t result = static_cast<int32_t>(sheet->DoModal());
            switch (result) {
            case IDOK:
            case IDCANCEL:
            case -1:
                return result;
            case kPickLayer:
                sheet->chooseLayer(1);
                break;
            case kPickMarkLayer:
                sheet->chooseLayer(2);
                break;
            case kPickBarDrawSettings: {
                TZDataConcrete settings;
                CallGetConcreteSettings(settings);
                // The stored settings come first and the page's own bar style is laid over them,
                // so the dialog opens with what the page shows.
                if (sheet->cutPage) sheet->cutPage->copyBarStyleToSettings(settings);
                app->runBarDrawSettingsDialog(sheet->cutPage, &settings);
                // Copied back whatever the dialog answered, because runBarDrawSettingsDialog
                // reports no result; the sheet then reopens over the updated record.
                record->barDrawNotPerPar = settings.dataBarDraw.BarDraw;
                record->barDrawSwitch = settings.dataBarDraw.BarDrawInView;
                break;
            }
            case kPickNetDrawSettings:
                app->runNetDrawSettingsDialog();
                break;
            // An unknown code just shows the sheet again, whereas DrawCutDlg ends with -1 on one.
            default:
                break;
            }
        }
    });
}

// Same loop as CutDlgEdit over a single dialog, but with its own results: 14 for OK, 2 for Cancel
// and -1 for a failure. It doesn't look at g_cutSheet, so an open sheet doesn't stop it.
CUTVIEW_DLL_API int32_t DrawCutDlg(CCutViewData* record)
{
    return guarded([&]() -> int32_t {
        if (!record || !startChecks()) return -1;
        CCutViewApp* app = CutViewApp();
        std::unique_ptr<CDrawCutDlg> dialog(new (std::nothrow) CDrawCutDlg(CWnd::FromHandle(record->mainWindow)));
        if (!dialog) {
            ShowText(record->mainWindow, kNoDialog, kStopIcon);
            return -1;
        }
        // Has to be set before the first DoModal, as the constructor gets only the parent window.
        dialog->record = record;
        for (;;) {
            switch (dialog->DoModal()) {
            case IDOK:
                return 14;
            case IDCANCEL:
                return 2;
            case kPickLayer:
                // An answer of -1 from the layer dialog ends the whole command; any other answer
                // returns to the drawing dialog.
                if (CModule::slotAs<LayerDlgFn>(app->commonDll.LayerDlg)(kDescriptionLayerGroup, 0, 1) == -1) return -1;
                break;
            case kPickView: {
                MSetViewDll setView;
                // If the view module can't be bound, the pick has no effect and the dialog comes
                // back.
                if (setView.bindAll()) {
                    const int32_t answer = CModule::slotAs<SetViewFn>(setView.SetView)(record->mainWindow, -1, nullptr);
                    // Any answer but -1 and 2 drops the cut plane picked earlier; those two leave
                    // it as it was.
                    if (answer != -1 && answer != 2) dialog->cutPlanePicked = false;
                }
                break;
            }
            case kPickFormworkSettings:
                app->runFormworkSettingsDialog(record->mainWindow);
                break;
            case kPickCutPlane:
                // Only the answer 1 counts as a picked plane; otherwise the dialog reopens with
                // its state unchanged.
                if (CModule::slotAs<CutArx::GetCutPlane>(dialog->cutBinding.GetCutPlane)() == 1) dialog->pickedCutPlane();
                break;
            case kPickBarDrawSettings: {
                TZDataConcrete settings;
                CallGetConcreteSettings(settings);
                app->runBarDrawSettingsDialog(dialog.get(), &settings);
                break;
            }
            case kPickNetDrawSettings:
                app->runNetDrawSettingsDialog();
                break;
            case kPickFormworkCuts:
                // Like the layer dialog's -1, a false here ends the command instead of reopening
                // the dialog.
                if (!dialog->pickFormworkCuts()) return -1;
                break;
            default:
                return -1;
            }
        }
    });
}

CUTVIEW_DLL_API void EndCutDlg()
{
    guarded([]() -> int32_t {
        // The cast holds because CutDlg and CutDlgEdit store nothing but a CMCutSheet in
        // g_cutSheet; new code that sets it must do the same.
        if (g_cutSheet) static_cast<CMCutSheet*>(g_cutSheet)->closeSheet();
        if (g_visibilityDialog && g_modelessOpen) g_visibilityDialog->DestroyWindow();
        return 0;
    });
}

CUTVIEW_DLL_API void UpdateVisDlg()
{
    guarded([]() -> int32_t {
        // Without an open visibility dialog the call does nothing, so a caller needn't check
        // first.
        if (g_visibilityDialog) g_visibilityDialog->loadFromRecord();
        return 0;
    });
}

// Opens the visibility dialog modeless and returns 1, or -1 if it wasn't opened. It reads the
// record again on each UpdateVisDlg, so the record must outlive the dialog.
CUTVIEW_DLL_API int32_t VisibilityInCutDlg(BarCutVisibilityData* record)
{
    return guarded([&]() -> int32_t {
        // One dialog at a time: a second would lose the first, still open beside the command.
        if (!record || g_visibilityDialog) return -1;
        if (!startChecks()) return -1;
        CVisibilityInCut* dialog = new (std::nothrow) CVisibilityInCut(record, CWnd::FromHandle(record->mainWindow));
        if (!dialog) {
            ShowText(record->mainWindow, kNoDialog, kStopIcon);
            return -1;
        }
        if (!dialog->created) {
            // A window that was made deletes its object as it goes.
            if (dialog->GetSafeHwnd()) dialog->DestroyWindow();
            else delete dialog;
            return -1;
        }
        // Unlike g_cutSheet in CutDlg, this is set only once the window stands, so the failure
        // paths above have nothing to clear.
        g_visibilityDialog = dialog;
        if (CCutViewApp* app = CutViewApp()) app->m_pMainWnd = dialog;
        return 1;
    });
}
