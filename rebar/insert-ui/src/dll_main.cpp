// PvReoInsert.dll: the application object and the entry points of the placing dialogs.
#include <memory>
#include <new>

#include "AdjustDlg.h"
#include "CKladeniBmData.h"
#include "CKladeniData.h"
#include "InsertApp.h"
#include "InsertBM.h"
#include "InsRadArc.h"
#include "InsTRadArc.h"
#include "InsertExports.h"
#include "InsertLoops.h"
#include "InsertRecords.h"
#include "InsSheet.h"
#include "InsSheetRow.h"
#include "SmallDialogs.h"
#include "UiKit.h"

namespace {
// MFC expects one global application object per module. The entry points below share it to load
// the resource library before they build a dialog.
CInsertApp theApp;

constexpr int kStopIcon = 16;

// A heap dialog that could not be made: text 5157 owned by the caller's window.
int32_t dialogNotMade(HWND owner)
{
    CallMsgBoxByIdEx(owner, 5157, kStopIcon, nullptr);
    return -1;
}

// Adapter through which RunModifyRowLoop drives CModifyRow. The dialog has a single value to pick,
// so pick ignores its code, and confirm copies spacing and mode to the caller's pointers.
class ModifyRowRun : public InsertLoopDialog {
public:
    ModifyRowRun(CModifyRow& dialog, double* spacing, int32_t* mode) : dialog(dialog), spacing(spacing), mode(mode) {}
    int32_t showModal() override { return static_cast<int32_t>(dialog.DoModal()); }
    int32_t pick(int32_t) override
    {
        dialog.pickSpacing();
        return 1;
    }
    void confirm(int32_t) override
    {
        *spacing = dialog.spacing;
        *mode = dialog.mode;
    }

private:
    CModifyRow& dialog;
    double* spacing;
    int32_t* mode;
};
}  // namespace

ORVA_UI_DLL_ENTRY()

namespace {
// Translates the pick codes of the loop into calls on the sheet or its current page. A handled
// code gives 1; an unknown code, a missing page or a failed layer dialog gives -1. Confirm copies
// nothing, as the sheet was handed the caller's record itself.
class LayingSheetRun : public InsertLoopDialog {
public:
    explicit LayingSheetRun(CInsSheet& sheet) : sheet(sheet) {}
    int32_t showModal() override { return static_cast<int32_t>(sheet.DoModal()); }
    void confirm(int32_t) override {}
    int32_t pick(int32_t code) override
    {
        using LayerDlgFn = int32_t (*)(uint16_t kind, int32_t first, int32_t second);
        // The layer dialog is called through a function pointer held by the sheet's common module,
        // so the signature in LayerDlgFn must match the function behind it.
        if (code == 107) return CModule::slotAs<LayerDlgFn>(sheet.common.LayerDlg)(2, 0, 1) == -1 ? -1 : 1;
        if (code == 117) {
            sheet.showViewSettings(CWnd::FromHandle(sheet.record->mainWindow));
            return 1;
        }
        // Codes 107 and 117 are dealt with above because they need no page; the remaining codes
        // act on one.
        CInsPage* page = sheet.page;
        if (!page) return -1;
        switch (code) {
        case 111: page->pickAngle(); break;
        case 112: page->pickMinDistance(); break;
        case 113: page->pickCenDistance(); break;
        case 114: page->pickMaxDistance(); break;
        case 118: page->pickFirstAxis(); break;
        case 119: page->pickFirstCover(); break;
        case 120: page->pickLastAxis(); break;
        case 121: page->pickLastCover(); break;
        default: return -1;
        }
        return 1;
    }

private:
    CInsSheet& sheet;
};
}  // namespace

int32_t Kladeni(CKladeniData* record)
{
    // Must come before any resource or window work: it makes MFC use this DLL's module state
    // instead of the calling program's until the function returns.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return GuardedExport(-1, [&]() -> int32_t {
        if (!record || !record->mainWindow) return -1;
        if (!theApp.loadResourceLibrary()) return -1;
        // The nothrow form yields null when memory runs out, which leads to message 5157 and -1
        // instead of an exception.
        std::unique_ptr<CInsSheet> sheet(
            new (std::nothrow) CInsSheet(record->barPicked, CWnd::FromHandle(record->mainWindow)));
        if (!sheet) return dialogNotMade(record->mainWindow);
        // The record has to be in place before the loop starts, since code 117 reads the main
        // window from it.
        sheet->record = record;
        LayingSheetRun run(*sheet);
        return RunLayingSheetLoop(run);
    });
}

namespace {
// Serves the row, arc and running metre variants of the row sheet. Only the last passes first and
// second, so the conversion in confirm is skipped for the other two.
class RowSheetRun : public InsertLoopDialog {
public:
    RowSheetRun(CInsSheetRow& sheet, CKladeniBmData* first, CKladeniBmData* second)
        : sheet(sheet), first(first), second(second)
    {
    }
    int32_t showModal() override { return static_cast<int32_t>(sheet.DoModal()); }
    int32_t pick(int32_t code) override
    {
        CRowParamsPage* page = sheet.paramsPage();
        if (!page) return -1;
        // The page needs its way back to the sheet before it handles the code, so the pointer is
        // set again on each pick.
        page->sheet = &sheet;
        return page->pick(code) ? 1 : -1;
    }
    void confirm(int32_t) override
    {
        if (!first || !second) return;
        copyLayingToRunningMetre(*sheet.laying, *first);
        copyLayingToRunningMetre(*sheet.result, *second);
    }

private:
    CInsSheetRow& sheet;
    CKladeniBmData* first;
    CKladeniBmData* second;
};

// Common body of three entry points: mode 0 comes from KladeniRada, 1 from KladeniOblouk and 2
// from KladeniBmRada. The callers must already have checked the records and the main window,
// because record is dereferenced here without a test.
int32_t rowSheet(int32_t mode, CKladeniData* record, CKladeniData* result, CKladeniBmData* first = nullptr,
                 CKladeniBmData* second = nullptr)
{
    if (!theApp.loadResourceLibrary()) return -1;
    std::unique_ptr<CInsSheetRow> sheet(
        new (std::nothrow) CInsSheetRow(mode, record, result, CWnd::FromHandle(record->mainWindow)));
    if (!sheet) return dialogNotMade(record->mainWindow);
    sheet->setRunningMetreRecords(first, second);
    RowSheetRun run(*sheet, first, second);
    // Mode 1 passes 16 to the loop; modes 0 and 2 pass 15.
    return RunRowSheetLoop(run, mode == 1 ? 16 : 15);
}
}  // namespace

int32_t KladeniRada(CKladeniData* record, CKladeniData* result)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return GuardedExport(-1, [&]() -> int32_t {
        if (!record || !result || !record->mainWindow) return -1;
        return rowSheet(0, record, result);
    });
}

int32_t KladeniOblouk(CKladeniData* record, CKladeniData* result)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return GuardedExport(-1, [&]() -> int32_t {
        if (!record || !result || !record->mainWindow) return -1;
        return rowSheet(1, record, result);
    });
}

// Lets the row sheet work on running metre records by converting both into local laying records.
// Changes return to the caller's records only through RowSheetRun::confirm. The locals stay alive
// throughout, because rowSheet returns only after its loop has ended.
int32_t KladeniBmRada(CKladeniBmData* first, CKladeniBmData* second)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return GuardedExport(-1, [&]() -> int32_t {
        if (!first || !second || !first->mainWindow) return -1;
        // The main window was checked on first, but rowSheet takes its parent from laying, so the
        // conversion has to carry that handle over.
        CKladeniData laying, result;
        copyRunningMetreToLaying(*first, laying);
        copyRunningMetreToLaying(*second, result);
        return rowSheet(2, &laying, &result, first, second);
    });
}

namespace {
// Maps pick codes to methods of CInsertBM. Most cases break out to the common result 1, whatever
// the method did; only the layer dialog can report -1 for a known code.
class InsertBMRun : public PickLoopDialog {
public:
    explicit InsertBMRun(CInsertBM& dialog) : dialog(dialog) {}
    int32_t showModal() override { return static_cast<int32_t>(dialog.DoModal()); }
    int32_t pick(int32_t code) override
    {
        switch (code) {
        case 106: dialog.takeBarSteel(); break;
        case 107: return dialog.runLayerDialog() == -1 ? -1 : 1;
        case 110: dialog.pickDistance(); break;
        case 111: dialog.pickAngle(); break;
        case 115: dialog.pickAxisDistance(); break;
        case 116: dialog.pickCover(); break;
        case 117: CInsertBM::showViewSettings(dialog.record->mainWindow, nullptr); break;
        case 121: dialog.pickEndCover(); break;
        case 143: dialog.takeBarDiameter(); break;
        default: return -1;
        }
        return 1;
    }

private:
    CInsertBM& dialog;
};
}  // namespace

int32_t KladeniBm(CKladeniBmData* record)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return GuardedExport(-1, [&]() -> int32_t {
        if (!record || !record->mainWindow) return -1;
        if (!theApp.loadResourceLibrary()) return -1;
        std::unique_ptr<CInsertBM> dialog(new (std::nothrow) CInsertBM(record, CWnd::FromHandle(record->mainWindow)));
        if (!dialog) return dialogNotMade(record->mainWindow);
        // The adapter keeps a plain reference, so the dialog is declared first and destroyed last.
        InsertBMRun run(*dialog);
        return RunPlacingLoop(run);
    });
}

namespace {
// Pick adapter for CInsRadArc, with the same result rule as InsertBMRun: 1 for a handled code, -1
// for an unknown one or a failed layer dialog.
class RadialRun : public PickLoopDialog {
public:
    explicit RadialRun(CInsRadArc& dialog) : dialog(dialog) {}
    int32_t showModal() override { return static_cast<int32_t>(dialog.DoModal()); }
    int32_t pick(int32_t code) override
    {
        switch (code) {
        case 106: dialog.steelFromBar(); break;
        case 107: return dialog.runLayerDialog() == -1 ? -1 : 1;
        case 117: CInsRadArc::showViewSettings(dialog.record->mainWindow, nullptr); break;
        case 143: dialog.diameterFromBar(); break;
        // These codes go to pickValue unchanged, unlike in TangentialRun, where they are turned
        // into small indexes.
        case 112: case 113: case 114: case 144: case 145: case 146: dialog.pickValue(code); break;
        default: return -1;
        }
        return 1;
    }

private:
    CInsRadArc& dialog;
};
}  // namespace

// The record must outlive the loop: the dialog is built on the caller's pointer, and RadialRun
// reads the main window through it for code 117.
int32_t KladeniVyztuze(RadialLayingData* record)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return GuardedExport(-1, [&]() -> int32_t {
        if (!record || !record->mainWindow) return -1;
        if (!theApp.loadResourceLibrary()) return -1;
        std::unique_ptr<CInsRadArc> dialog(new (std::nothrow) CInsRadArc(record, CWnd::FromHandle(record->mainWindow)));
        if (!dialog) return dialogNotMade(record->mainWindow);
        RadialRun run(*dialog);
        return RunPlacingLoop(run);
    });
}

namespace {
// Pick adapter for CInsTRadArc, whose pickValue takes an index from 0 to 6 instead of the pick
// code.
class TangentialRun : public PickLoopDialog {
public:
    explicit TangentialRun(CInsTRadArc& dialog) : dialog(dialog) {}
    int32_t showModal() override { return static_cast<int32_t>(dialog.DoModal()); }
    int32_t pick(int32_t code) override
    {
        switch (code) {
        case 106: dialog.steelFromBar(); break;
        case 107: return dialog.runLayerDialog() == -1 ? -1 : 1;
        case 117: CInsTRadArc::showViewSettings(dialog.record->mainWindow, nullptr); break;
        case 143: dialog.diameterFromBar(); break;
        // Subtracting 118 gives indexes 0 to 3, so code 120 becomes 2. The three cases below fill
        // 4, 6 and 5 by hand because their codes are not consecutive with these.
        case 118: case 119: case 120: case 121: dialog.pickValue(code - 118); break;
        case 113: dialog.pickValue(4); break;
        case 114: dialog.pickValue(6); break;
        case 146: dialog.pickValue(5); break;
        default: return -1;
        }
        return 1;
    }

private:
    CInsTRadArc& dialog;
};
}  // namespace

// Tangential counterpart of KladeniVyztuze: the same checks and loop, with its own record, dialog
// and adapter types.
int32_t KladeniTVyztuze(TangentialLayingData* record)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return GuardedExport(-1, [&]() -> int32_t {
        if (!record || !record->mainWindow) return -1;
        if (!theApp.loadResourceLibrary()) return -1;
        std::unique_ptr<CInsTRadArc> dialog(new (std::nothrow) CInsTRadArc(record, CWnd::FromHandle(record->mainWindow)));
        if (!dialog) return dialogNotMade(record->mainWindow);
        TangentialRun run(*dialog);
        return RunPlacingLoop(run);
    });
}

// The bar count and row length are input only, while spacing and mode go both ways. All four
// pointers are required; parent is not checked.
int32_t ModifyRow(HWND parent, const double* barCount, double* spacing, const double* rowLength, int32_t* mode,
                  int32_t countLimit, double scale)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return GuardedExport(-1, [&]() -> int32_t {
        if (!barCount || !spacing || !rowLength || !mode) return -1;
        if (!theApp.loadResourceLibrary()) return -1;
        std::unique_ptr<CModifyRow> dialog(new (std::nothrow) CModifyRow(*spacing, scale, CWnd::FromHandle(parent)));
        if (!dialog) return dialogNotMade(parent);
        dialog->countLimit = countLimit;
        dialog->barCount = *barCount;
        dialog->rowLength = *rowLength;
        // Anything but 0 or 1 becomes 0, so a mode of 7 opens as 0. The corrected value is written
        // to the caller's variable at once, before the dialog is shown.
        if (*mode < 0 || *mode > 1) *mode = 0;
        dialog->mode = *mode;
        ModifyRowRun run(*dialog, spacing, mode);
        return RunModifyRowLoop(run);
    });
}

// Shows one modal dialog without a pick loop and converts its DoModal result through
// ZmenaVKladeniResult. The flag behind followUp is read before the dialog and written back after
// it, reduced to 0 or 1 both times, whichever way the dialog was closed.
int32_t ZmenaVKladeni(HWND parent, const char16_t* objectText, uint8_t* followUp)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return GuardedExport(-1, [&]() -> int32_t {
        if (!parent || !followUp) return -1;
        if (!theApp.loadResourceLibrary()) return -1;
        std::unique_ptr<CZmenaVKladeni> dialog(new (std::nothrow) CZmenaVKladeni(objectText, CWnd::FromHandle(parent)));
        if (!dialog) return dialogNotMade(parent);
        dialog->followUp = *followUp ? 1 : 0;
        const int32_t result = ZmenaVKladeniResult(static_cast<int32_t>(dialog->DoModal()));
        *followUp = dialog->followUp != 0 ? 1 : 0;
        return result;
    });
}

// Shows a modal dialog whose outcome is not passed on. It can live on the stack because DoModal
// returns only after the window has closed.
void Continue(HWND parent)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    GuardedExport(0, [&]() -> int32_t {
        if (!theApp.loadResourceLibrary()) return 0;
        CContinueDlg dialog(CWnd::FromHandle(parent));
        dialog.DoModal();
        return 0;
    });
}

// Opens or closes the modeless adjust panel, returning 1 on success and -1 otherwise. Closing
// fails when no panel is open; opening fails when one already is, so there is at most one. The
// panel goes on using value after this call returns, so the caller's variable must outlive it.
int32_t AdjustDlg(HWND parent, uint8_t close, int32_t mode, double* value)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return GuardedExport(-1, [&]() -> int32_t {
        CAdjustDlg* open = OpenAdjustPanel();
        if (close) {
            if (!open) return -1;
            open->DestroyWindow();
            return 1;
        }
        if (open || !value) return -1;
        if (!theApp.loadResourceLibrary()) return -1;
        // A raw pointer is deliberate here: the panel has to survive this call, so no local owner
        // may delete it on return.
        auto* panel = new (std::nothrow) CAdjustDlg(mode, value, CWnd::FromHandle(parent));
        if (!panel) return dialogNotMade(parent);
        // Exactly one of the two cleanups may run. A panel that has a window is disposed of by
        // destroying that window, and only one without a window is deleted directly.
        if (!panel->created) {
            if (panel->m_hWnd) panel->DestroyWindow();
            else delete panel;
            return -1;
        }
        theApp.m_pMainWnd = panel;
        panel->ShowWindow(SW_SHOW);
        return 1;
    });
}

void UpdateAdjust()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    GuardedExport(0, [&]() -> int32_t {
        // Without an open panel this does nothing. Otherwise the panel puts back the value it held
        // before its last change.
        if (CAdjustDlg* open = OpenAdjustPanel()) open->restorePreviousValue();
        return 0;
    });
}

