// The exports besides StartBar, newGLObj2 and ErrBarExists: warnings and questions, the bar breaks dialog,
// the end treatment dialog, mark selection and the placement dialogs. Each creates its dialog for the call,
// runs it and turns its end code into the result; none lets an exception out.
#include <memory>
#include <new>
#include <string>

#include "BarApp.h"
#include "BarDialogParams.h"
#include "BarWarnings.h"
#include "DbTextFormat.h"
#include "EndTreatmentSession.h"
#include "ExportLoops.h"
#include "LomPrutuDlg.h"
#include "PlacementDialogs.h"
#include "RowDistPart.h"
#include "ShellExports.h"
#include "win/msgbox.h"

namespace {

// The placement definition dialog of a DefinePlace call with the modal flag clear.
CDefinePlace* g_modelessPlace = nullptr;

// The window can be gone while the object is still there, so the handle is tested first. The
// window must go before its object is deleted, and the cleared pointer makes a second call do
// nothing.
void destroyModelessPlace()
{
    if (!g_modelessPlace) return;
    if (g_modelessPlace->GetSafeHwnd()) g_modelessPlace->DestroyWindow();
    delete g_modelessPlace;
    g_modelessPlace = nullptr;
}

// For a window MFC does not know, FromHandle gives a temporary object that MFC may delete when
// idle. Callers therefore convert the handle anew for each use and do not keep the pointer.
CWnd* windowOf(HWND handle) { return handle ? CWnd::FromHandle(handle) : nullptr; }

// Reads the first field of the record as a window handle, so it fits only records that begin with
// their parent window. A null record gives a null parent, and one test in the caller then covers
// both.
HWND parentOf(const void* record) { return record ? *static_cast<HWND const*>(record) : nullptr; }

// Text 5157 owned by the parent: the dialog object could not be made.
void reportNotCreated(HWND parent) { ShowDbText(parent, 5157, MB_ICONSTOP); }

// Answers IDYES or IDNO, or 0 if the box cannot be shown. No is the default button, so a hasty
// Enter does not agree.
int questionBox(HWND owner, const std::u16string& text)
{
    const std::u16string caption = LoadDbText(5101);
    return MessageBoxW(owner, text.c_str(), caption.c_str(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
}

// Runs a dialog once after checking the resources; `failure` when they or the dialog are missing (with text
// 5157 when `report`).
template <class Dialog, class... Args>
int32_t showOnce(int32_t failure, bool report, HWND parent, Args&&... args)
{
    if (!BarApp().ensureResources()) return failure;
    // The parent comes last in the constructor, after the dialog's own arguments. Plain new would
    // throw when memory runs out; this form gives null, which the next test turns into `failure`.
    std::unique_ptr<Dialog> dialog(new (std::nothrow) Dialog(std::forward<Args>(args)..., windowOf(parent)));
    if (!dialog) {
        if (report) reportNotCreated(parent);
        return failure;
    }
    // The end code goes back untranslated. Callers with a table of their own apply it to `failure`
    // as well, and their tables leave -1 as it is.
    return int32_t(dialog->DoModal());
}

// The loops' views of the placement dialogs.
struct DefinePlaceRun : DefinePlaceLoopDialog {
    // Held by reference, so the dialog must outlive the run. Each showing uses the same object,
    // which lets values in its fields last from one showing to the next.
    CDefinePlace& dialog;
    explicit DefinePlaceRun(CDefinePlace& d) : dialog(d) {}
    int32_t showModal() override { return int32_t(dialog.DoModal()); }
    void pickPlacement(int32_t kind, int32_t cover) override { dialog.pickDistance(kind, cover != 0); }
    // The direct cover pick has no use for the second value, so it is dropped.
    void pickPlacementAlt(int32_t kind, int32_t) override { dialog.pickCoverDirect(kind); }
    bool checkPlacement() override { return dialog.pickFieldWidth(); }
};

// A modal dialog shown again after each pick, its picks by code.
template <class Dialog, class Pick>
struct PickRun : PickLoopDialog {
    Dialog& dialog;
    // A copy of the callable. The lambdas passed in capture by reference, so the copy still works
    // on the caller's dialog.
    Pick picks;
    PickRun(Dialog& d, Pick p) : dialog(d), picks(p) {}
    int32_t showModal() override { return int32_t(dialog.DoModal()); }
    int32_t pick(int32_t code) override { return picks(code); }
};

// The picks of the insert-to-plane dialog: 12 with the parent, 109 its callback.
int32_t insertToPlanePick(CInsertToPlane& dialog, CWnd* parent, int32_t code)
{
    // This result reaches the loop, which ends on -1. The other picks answer 0 and so cannot end
    // it.
    if (code == 109) return dialog.boundCallback(2, 0, 1);
    if (code == 12) dialog.pickWithParent(code, parent);
    else dialog.pick(code);
    return 0;
}

// The picks of the placement-in-cut dialog: 103 ends the exchange when the layer dialog fails.
int32_t umisteniPick(CUmisteni& dialog, int32_t code)
{
    switch (code) {
    case 102: dialog.selectBar(); return 0;
    // Any answer other than -1 becomes 0, and the dialog is shown again.
    case 103: return dialog.layerSettings() == -1 ? -1 : 0;
    case 104: dialog.defineView(); return 0;
    // RunUmisteniLoop passes only 102 to 105, so this is 105.
    default: dialog.pickAngle(); return 0;
    }
}

// Ties a dialog, its pick function and one of the loops together. The adapter lives on the stack
// until the loop returns, so nothing may keep a reference to it.
template <class Dialog, class Pick>
int32_t runPickLoop(Dialog& dialog, int32_t (*loop)(PickLoopDialog&), Pick picks)
{
    PickRun<Dialog, Pick> run(dialog, picks);
    return loop(run);
}

}  // namespace

int32_t AnchorDlg(HWND parent, double diameter, uint8_t kindLocked, BarAnchorParams* params, double pickScale,
                  uint8_t picksAllowed)
{
    // Makes this library's MFC state current until the function returns, so that resources and
    // window maps are its own and not the caller's. It stands before any other MFC use, and each
    // export begins the same way.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return GuardedExport(-1, [&]() -> int32_t {
        if (!params) return -1;
        // The dialog templates come from the resource library, so it must be loaded before a
        // dialog is made.
        if (!BarApp().ensureResources()) return -1;
        std::unique_ptr<EndTreatmentSession> dialog =
            MakeEndTreatmentSession(parent, *params, diameter, kindLocked != 0, pickScale, picksAllowed != 0);
        if (!dialog) {
            reportNotCreated(parent);
            return -1;
        }
        // Without a parent nothing is shown, and the filled record counts as confirmed.
        if (!parent) {
            dialog->fillWithoutShowing();
            return 1;
        }
        return RunAnchorLoop(*dialog);
    });
}

int32_t BarWarning1(HWND parent, const uint32_t* marks, const double* diameters, const char16_t* firstSteel,
                    const char16_t* secondSteel)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return GuardedExport(-1, [&] {
        return BarWarning1Result(
            showOnce<CBarWarning_1>(-1, false, parent, marks, diameters, firstSteel, secondSteel));
    });
}

int32_t BarWarning2(HWND parent)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return GuardedExport(-1, [&] { return BarWarning2Result(showOnce<CBarWarning_2>(-1, false, parent)); });
}

int32_t BarWarningDlg(HWND parent, const char16_t* mark)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return GuardedExport(-1, [&] { return BarWarningDlgResult(showOnce<CBarWarning>(-1, false, parent, mark)); });
}

int32_t BmWarningDlg(HWND parent, double* diameter, const char16_t* material, const char16_t* mark)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return GuardedExport(-1, [&] {
        // The end code is returned without a table. The dialog gets the diameter as a pointer to
        // const, so it sees the caller's value but is not given it to change.
        return showOnce<CBmWarning>(-1, true, parent, static_cast<const double*>(diameter), material, mark);
    });
}

// One entry for three tasks: a null record closes the modeless dialog, the flag runs a modal one
// through its picks, and otherwise a modeless one is opened and left open after the return.
int32_t DefinePlace(BarPlacementData* record, uint8_t modal)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return GuardedExport(-1, [&]() -> int32_t {
        if (!record) {
            destroyModelessPlace();
            return 5100;
        }
        HWND parent = static_cast<HWND>(record->mainWindow);
        if (modal) {
            // Only the modal dialog insists on a parent window; the modeless one is also made
            // without.
            if (!parent) return -1;
            if (!BarApp().ensureResources()) return -1;
            CDefinePlace dialog(true, record, windowOf(parent));
            DefinePlaceRun run(dialog);
            // The layout is passed by value before the first showing, so a pick that changes it in
            // the record does not alter what codes 14 and 15 do in this run.
            return RunDefinePlaceLoop(run, record->layout);
        }
        if (!BarApp().ensureResources()) return -1;
        // A second modeless dialog takes the place of the first, whose window goes with it.
        destroyModelessPlace();
        std::unique_ptr<CDefinePlace> dialog(new (std::nothrow) CDefinePlace(false, record, windowOf(parent)));
        // With the modal flag false the constructor is expected to have made the window already,
        // so a missing handle means failure. The new object is then deleted, and the earlier
        // dialog is gone by this point as well.
        if (!dialog || !dialog->GetSafeHwnd()) return -1;
        // From here the global owns the dialog, and destroyModelessPlace is what deletes it.
        g_modelessPlace = dialog.release();
        return 1;
    });
}

int32_t ErrBar(HWND owner, int32_t textId, BOOL threeLines)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return GuardedExport(-1, [&] {
        // Each text is cut to 100 characters to keep the question short.
        const std::u16string text = LoadDbText(textId).substr(0, 100);
        if (!threeLines) return int32_t(questionBox(owner, text));
        std::u16string joined = LoadDbText(5137).substr(0, 100) + u"\n" + text + u"\n" + LoadDbText(5138).substr(0, 100);
        // Three texts of 100 characters and two line breaks make 302 at most, which stays within
        // the 500.
        return int32_t(questionBox(owner, joined.substr(0, 500)));
    });
}

int32_t GetLevelParamDlg(void (*callback)(void*))
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return GuardedExport(1, [&] {
        // Without an open level dialog the callback is not called, yet the answer is still 1. The
        // result therefore does not tell whether any rows were delivered.
        if (CDefLevelDlg* open = OpenLevelDialog()) open->exportLevels(callback);
        return 1;
    });
}

int32_t InsertToBm(void* record)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return GuardedExport(-1, [&]() -> int32_t {
        // The handle is read before the record's type is used, so the record must be a
        // CKladeniBmData that begins with its parent window.
        HWND parent = parentOf(record);
        if (!parent) return -1;
        if (!BarApp().ensureResources()) return -1;
        std::unique_ptr<CInsertToBm> dialog(
            new (std::nothrow) CInsertToBm(static_cast<CKladeniBmData*>(record), windowOf(parent)));
        if (!dialog) {
            reportNotCreated(parent);
            return -1;
        }
        // The dialog's own pick answers each code, and its -1 counts only for 137 and 138, as
        // RunInsertToBmLoop decides.
        return runPickLoop(*dialog, RunInsertToBmLoop, [&](int32_t code) { return dialog->pick(code); });
    });
}

int32_t InsertToPlane(BarPlacementData* record)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return GuardedExport(-1, [&]() -> int32_t {
        HWND parent = parentOf(record);
        if (!parent) return -1;
        if (!BarApp().ensureResources()) return -1;
        CInsertToPlane dialog(record->barGiven, windowOf(parent));
        // The record must be set before the first showing, since the picks and the showings work
        // on this one dialog.
        dialog.setRecord(record);
        return runPickLoop(dialog, RunInsertToPlaneLoop,
                           [&](int32_t code) { return insertToPlanePick(dialog, windowOf(parent), code); });
    });
}

int32_t LomyPrutuDlg(HWND parent, int32_t* style)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return GuardedExport(-1, [&] {
        if (!BarApp().ensureResources()) return -1;
        std::unique_ptr<CLomPrutuDlg> dialog(new (std::nothrow) CLomPrutuDlg(windowOf(parent)));
        if (!dialog) return -1;
        const int32_t result = LomyPrutuResult(int32_t(dialog->DoModal()));
        // The style is written only after a confirmed choice, so on 2 or -1 the caller's value
        // stays. The field can still be read because the object outlives its window.
        if (result == 1 && style) *style = dialog->style;
        return result;
    });
}

int32_t RowDistPartDlgFunct(int32_t command, RowDistPartParams* record)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // The failure value is 3 here, the same answer as for a dialog that cannot be shown.
    return GuardedExport(3, [&] { return RunRowDistPartDlg(command, record); });
}

int32_t SelectLMPosNum(HWND parent, LMItemsList* chain)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return GuardedExport(0, [&] {
        if (!BarApp().ensureResources()) return 0;
        std::unique_ptr<CSelectLMPos> dialog(new (std::nothrow) CSelectLMPos(windowOf(parent), chain));
        // The end code of the dialog is the chosen mark itself, so no table is applied. DoModal's
        // own -1 passes through as well.
        return dialog ? int32_t(dialog->DoModal()) : 0;
    });
}

int32_t UmistVPrurezu(SectionPlacementParams* record)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return GuardedExport(-1, [&]() -> int32_t {
        // The window is taken from the named field, so this record need not begin with it.
        HWND parent = record ? record->mainWindow : nullptr;
        if (!parent) return -1;
        if (!BarApp().ensureResources()) return -1;
        std::unique_ptr<CUmisteni> dialog(new (std::nothrow) CUmisteni(windowOf(parent)));
        if (!dialog) {
            reportNotCreated(parent);
            return -1;
        }
        // Comes before the loop so that the first showing already has the record.
        dialog->setRecord(record);
        return runPickLoop(*dialog, RunUmisteniLoop,
                           [&](int32_t code) { return umisteniPick(*dialog, code); });
    });
}

int32_t Warning2D(HWND parent, int32_t value)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return GuardedExport(-1, [&] {
        // The comparison comes before the narrowing to a byte. A plain cast would turn 256 into 0
        // and choose the first wording.
        return Warning2DResult(showOnce<CWarning2D_Dlg>(-1, true, parent, uint8_t(value != 0)));
    });
}

int32_t WarningCut(HWND parent)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // OK comes back as 29, while 21 keeps its number. Cancel and a failed showing both give -1.
    return GuardedExport(-1, [&] { return WarningCutResult(showOnce<CCutWarning>(-1, true, parent)); });
}

int32_t WarningDlg(HWND owner, const char16_t* text)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return GuardedExport(-1, [&] {
        // Text 5133 must hold exactly one "%s"; otherwise it is shown as it stands, without the
        // caller's text. The loaded pattern is a temporary that lives until the whole expression
        // is done, so its pointer stays valid.
        return int32_t(questionBox(owner, FormatDbTextArgs(LoadDbText(5133).c_str(), {DbTextArgument::text(text)})));
    });
}
