// The entry points and the application object of PvReoEdit.dll. An entry point whose dialog is not in the
// library makes its checks and then answers as when its dialog cannot be shown.
#include "EditExports.h"

#include <algorithm>
#include <cstdarg>
#include <memory>
#include <new>

#include "AnchorDialog.h"
#include "BarEditParams.h"
#include "BubleSheet.h"
#include "BarSheet.h"
#include "CallFunctions.h"
#include "EditCalculations.h"
#include "EditDllApp.h"
#include "EditPreviews.h"
#include "ExportLoops.h"
#include "FormworkEditData.h"
#include "FormworkSheet.h"
#include "HoleDlg.h"
#include "ItemUnificationDlg.h"
#include "ItemUnificationParam.h"
#include "LengthDialogs.h"
#include "LevelDlg.h"
#include "LevelOneRows.h"
#include "NewBarsDistData.h"
#include "RingOverlapDialog.h"
#include "RowDescSheet.h"
#include "SegmentDialogParams.h"
#include "SegmentEditor.h"
#include "SpacingDialog.h"
#include "SumBarEdit.h"
#include "TZDataConcrete.h"
#include "UnitsAndInputs.h"
#include "VertexDialog.h"

namespace {
// The entry points reach this object directly for the resources, the anchor length data and the
// mandrel record.
CYlRcEditDllApp theApp;
}  // namespace

// ExitInstance runs on unload under the library's own module state, so the resource source it puts back is
// its own and never the caller's.
ORVA_UI_DLL_ENTRY()

namespace {

// Asked after the cheap argument checks and before a dialog object is built, because the dialogs
// take their templates from these resources. A false answer makes the entry point return -1.
bool resourcesReady() { return theApp.ensureResources(); }

// What the entry points of dialogs the library does not hold yet answer once their checks passed.
constexpr int32_t kNoDialog = -1;

// Runs the body of an entry point under this library's module state, which has to be switched
// before any resource or window is touched and is put back when this frame is left. The -1 handed
// to GuardedExport is the same answer the entry points give for a missing record.
template <class Work>
int32_t guarded(Work&& work)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return GuardedExport(-1, std::forward<Work>(work));
}
}  // namespace

// Tells whether the record holds all that the new spacing is worked out from. A minimum spacing of
// exactly -1 is accepted beside the positive ones, while 0 or -2 is refused. Texts must be
// non-null and not empty, and a NaN fails its comparison and so counts as missing.
bool NewBarsDistComplete(const NewBarsDistData& r)
{
    auto present = [](const char16_t* text) { return text && text[0]; };
    return r.owner && r.oldDiameter > 0 && r.newDiameter > 0 && (r.minSpacing > 0 || r.minSpacing == -1) &&
           r.coefficient > 0 && present(r.concreteClass) && present(r.oldSteel) && present(r.newSteel);
}

PVREOEDIT_API int32_t AnchorDlg(HWND owner, void* objectId, double diameter, BarAnchorParams* anchor)
{
    return guarded([&]() -> int32_t {
        if (!anchor || !resourcesReady()) return -1;
        CWnd* parent = CWnd::FromHandle(owner);
        CChangeKU dialog(anchor, objectId, diameter, parent);
        return RunAnchorDialog(dialog, parent);
    });
}

PVREOEDIT_API int32_t AnchorLengthDlg(HWND owner, AnchorLengthData* record)
{
    return guarded([&]() -> int32_t {
        // A zero diameter is refused before any settings are read or a window is made.
        if (!record || record->diameter == 0) return -1;
        if (!resourcesReady()) return -1;
        TZDataConcrete concrete;
        CallGetConcreteSettings(concrete);
        CWnd* parent = CWnd::FromHandle(owner);
        std::unique_ptr<CDialog> dialog;
        // The current concrete standard picks the dialog class. A standard without a class of its
        // own ends with -1 and shows no message.
        switch (concrete.Standard) {
        case kStandardCsn: dialog.reset(new (std::nothrow) CAnchorCSN(record, parent)); break;
        case kStandardEuro: dialog.reset(new (std::nothrow) CAnchorEuro(record, parent)); break;
        case kStandardDin: dialog.reset(new (std::nothrow) CAnchorDin(0, record, parent)); break;
        default: return -1;
        }
        if (!dialog) return -1;
        const int32_t result = static_cast<int32_t>(dialog->DoModal());
        if (result == 1) {
            // Only a confirmed dialog changes the value here: it is divided by 1000, so 850
            // becomes 0.85, then passed by address to rozmerProNacteni, and what that leaves in
            // length is stored. After a cancel this step must not run, or the caller's value would
            // be scaled although nothing was chosen.
            double length = record->anchorValue / 1000;
            UnitsAndInputs units;
            units.rozmerProNacteni(&length, nullptr, -1, 0);
            record->anchorValue = length;
        }
        return result;
    });
}

PVREOEDIT_API int32_t BarEdit(BarEditParams* record)
{
    return guarded([&]() -> int32_t {
        if (!record || !record->parentWindow) return -1;
        HWND owner = static_cast<HWND>(record->parentWindow);
        CWnd* parent = CWnd::FromHandle(owner);
        if (!parent || !resourcesReady()) return -1;
        // The sheet is created on the heap without throwing, so that a lack of memory can be
        // reported to the owner window and answered with -1.
        std::unique_ptr<CBarSheet> sheet(new (std::nothrow) CBarSheet(record, parent));
        if (!sheet) {
            CallMsgBoxByIdEx(owner, 5157, MB_ICONSTOP, nullptr);
            return -1;
        }
        return RunBarSheet(*sheet, *record, parent);
    });
}

PVREOEDIT_API int32_t BubleDlg(DescEditRecord* record, TZDataItemingBar* bar, TZDataItemingNet* net, int32_t flag)
{
    return guarded([&] { return record && resourcesReady() ? RunBubleDlg(record, bar, net, flag) : -1; });
}

PVREOEDIT_API int32_t CurDiaDlg(HWND owner, BarStartParams* record)
{
    return guarded([&]() -> int32_t {
        // The dialog reads and writes through the record from its construction on.
        if (!record) return -1;
        if (!resourcesReady()) return -1;
        CCurDiameter dialog(CallGetConcreteStandard(), record, CWnd::FromHandle(owner));
        // Code 116 means the user wants to pick the cover in the drawing. The modal dialog has to
        // be closed for that, so the pick runs between two showings of the same object. Any other
        // code is final and goes to the caller unchanged.
        for (;;) {
            const int32_t code = static_cast<int32_t>(dialog.DoModal());
            if (code != 116) return code;
            dialog.pickCover();
        }
    });
}

PVREOEDIT_API int32_t EditBarSegmentsDlg(SegmentDialogParams* record)
{
    return guarded([&]() -> int32_t {
        // One segment editor at a time: while currentSegmentEditor is set, a second call is turned
        // away with -1 and leaves the open editor alone.
        if (currentSegmentEditor || !record || !record->mainWindow) return -1;
        // Usually current already (the opener runs inside another entry point); a direct caller gets it too.
        if (!resourcesReady()) return -1;
        return OpenSegmentEditor(record, theApp.getAnchorLengthData());
    });
}

PVREOEDIT_API int32_t FormworkEdit(FormworkEditData* record)
{
    return guarded([&] {
        if (!record || !record->owner) return -1;
        return resourcesReady() ? RunFormworkEdit(record) : -1;
    });
}

PVREOEDIT_API int32_t GetDataLevel1(LevelItemCallback callback) { return HandOverCurrentLevelRows(callback); }

PVREOEDIT_API int32_t HoleCreationDlg(void* record)
{
    return guarded([&]() -> int32_t {
        auto* data = static_cast<HoleCreationData*>(record);
        // The record arrives untyped, so null is the only mistake that can be noticed here; the
        // caller must pass a HoleCreationData.
        if (!data || !resourcesReady()) return -1;
        std::unique_ptr<CHoleDlg> dialog(new (std::nothrow)
                                             CHoleDlg(data, CWnd::FromHandle(static_cast<HWND>(data->parent))));
        if (!dialog) {
            CallMsgBoxById(5157, MB_ICONSTOP);
            return -1;
        }
        // One object through every pick, so the working values and the mark choice survive.
        for (;;) {
            const int32_t code = static_cast<int32_t>(dialog->DoModal());
            if (code == 116) {
                HolePickCover(*dialog);
            } else if (code == 117) {
                HoleSetView(*dialog, static_cast<HWND>(data->parent));
            } else {
                // Codes 1, 2 and 31 to 34 are the answers a caller may see. Anything else, for
                // example the -1 of a dialog that could not be created, becomes -1. A new pick
                // code needs its own branch above, otherwise it would end the loop as a failure.
                return code == 1 || code == 2 || (code >= 31 && code <= 34) ? code : -1;
            }
        }
    });
}

PVREOEDIT_API int32_t ItemUnificationDlg(void* record)
{
    return guarded([&]() -> int32_t {
        auto* data = static_cast<ItemUnificationData*>(record);
        if (!data || !resourcesReady()) return -1;
        CItemUnificationDlg dialog(data, CWnd::FromHandle(static_cast<HWND>(data->parent)));
        for (;;) {
            const int32_t code = static_cast<int32_t>(dialog.DoModal());
            // 127 asks for an element to be picked in the drawing, after which the same dialog
            // opens again with its state. Of the remaining codes only 1 and 2 are passed on.
            if (code != 127) return code == 1 || code == 2 ? code : -1;
            UnificationSetElement(dialog, static_cast<HWND>(data->parent));
        }
    });
}

PVREOEDIT_API int32_t ItemUnificationParam(HWND parent, const char16_t* firstMark, const char16_t* secondMark,
                                           uint8_t* result)
{
    return guarded([&] { return resourcesReady() ? RunItemUnificationParam(parent, firstMark, secondMark, result) : -1; });
}

PVREOEDIT_API int32_t LevelDlg(void* record)
{
    return guarded([&] {
        return record && resourcesReady() ? RunLevelDlg(static_cast<LevelDlgParams*>(record)) : -1;
    });
}

PVREOEDIT_API int32_t NewBarsDist(NewBarsDistData* record)
{
    return guarded([&] {
        if (!record) return -1;
        // An incomplete record gets its own answer, 12, distinct from the -1 of a missing record
        // or a failed dialog. It is tested before the resources, so a caller learns of it even
        // when no dialog could be shown.
        if (!NewBarsDistComplete(*record)) return 12;
        if (!resourcesReady()) return -1;
        std::unique_ptr<CNewDistance> dialog(
            new (std::nothrow) CNewDistance(record, CWnd::FromHandle(static_cast<HWND>(record->owner))));
        if (!dialog) {
            CallMsgBoxById(5157, MB_ICONSTOP);
            return -1;
        }
        const int32_t result = static_cast<int32_t>(dialog->DoModal());
        return result == 1 || result == 2 ? result : -1;
    });
}

PVREOEDIT_API int32_t RowDescDlg(RowDimEditRecord* record)
{
    return guarded([&] { return record && resourcesReady() ? RunRowDescDlg(record) : -1; });
}

PVREOEDIT_API int32_t SumBarEdit(BarEditParams* record)
{
    return guarded([&]() -> int32_t {
        if (!record || !record->parentWindow) return -1;
        HWND owner = static_cast<HWND>(record->parentWindow);
        CWnd* parent = CWnd::FromHandle(owner);
        if (!parent || !resourcesReady()) return -1;
        // The dialog works on the caller's record and is run by RunSumBarEdit, which needs the
        // same record and parent again.
        std::unique_ptr<CSumBarEditDialog> dialog(new (std::nothrow) CSumBarEditDialog(record, parent));
        if (!dialog) {
            CallMsgBoxByIdEx(owner, 5157, MB_ICONERROR, nullptr);
            return -1;
        }
        return RunSumBarEdit(*dialog, *record, parent);
    });
}

PVREOEDIT_API void UpdateSegmentsDlg()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // There is no result to return, so the 0 only satisfies GuardedExport and its answer is
    // dropped.
    GuardedExport(0, [] {
        UpdateSegmentEditor();
        return 0;
    });
}

// Edits the bend diameters of a bar on a working copy. The steel, concrete and diameter of the bar
// first go into the mandrel record of the application object, which the dialog is built on. This
// happens before the bends are counted, so a bar without bends updates that record too.
PVREOEDIT_API int32_t VertexDlg(HWND owner, void* objectId, BarEditParams* record)
{
    return guarded([&]() -> int32_t {
        if (!record || !resourcesReady()) return -1;
        BarStartParams* mandrel = theApp.getBarStartParams();
        if (!mandrel) return -1;
        // Both fields are copied at their full 50 characters, so a text that fills its field
        // without a terminator stays as it was.
        std::copy(record->steelGrade, record->steelGrade + 50, mandrel->steelClassText);
        std::copy(record->concreteClass, record->concreteClass + 50, mandrel->concreteClassText);
        mandrel->barDiameterMm = record->barDiameter;
        // No bends means nothing to ask; the answer is the same 1 as after a confirmed dialog.
        if (record->bendDiameterCount == 0) return 1;
        // Bends without their values have nothing to show and nowhere to write back to.
        if (record->bendDiameterCount < 0 || !record->bendDiameters) return -1;
        const auto count = static_cast<size_t>(record->bendDiameterCount);
        // The copy is declared before the dialog that points into it, so it is destroyed after the
        // dialog.
        std::unique_ptr<double[]> values(new (std::nothrow) double[count]);
        if (!values) return -1;
        std::copy(record->bendDiameters, record->bendDiameters + count, values.get());
        CWnd* parent = CWnd::FromHandle(owner);
        CChangeVertex dialog(objectId, mandrel, values.get(), static_cast<uint32_t>(count), parent);
        const int32_t result = RunVertexDialog(dialog, parent);
        // Only OK writes the diameters back. With three bends, all three are replaced at once, and
        // after a cancel the caller's array is untouched.
        if (result == 1) std::copy(values.get(), values.get() + count, record->bendDiameters);
        return result;
    });
}

PVREOEDIT_API void newGLObj(int32_t kind, ...)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    va_list args;
    va_start(args, kind);
    // Only kind is typed; the number and types of the other arguments follow from it, so a caller
    // has to pass exactly what AddPreviewObject reads for that kind. va_end must follow in this
    // same function.
    AddPreviewObject(kind, args);
    va_end(args);
}

PVREOEDIT_API int32_t ringOverlapDlg(HWND owner, void* objectId, BarEditParams* record)
{
    return guarded([&]() -> int32_t {
        if (!record || !resourcesReady()) return -1;
        CRingOverlapDlg dialog(record, objectId, CWnd::FromHandle(owner));
        // The dialog's code is returned as it is, without narrowing it to a few known answers.
        return static_cast<int32_t>(dialog.DoModal());
    });
}
