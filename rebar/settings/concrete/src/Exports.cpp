// The 21 exports of PvReoConcrete.dll, bound by name by the other modules (their types: ConcreteExports.h).

#include <algorithm>
#include <new>
#include <string_view>
#include <type_traits>

#include "BarDrawSheet.h"
#include "BarSetting.h"
#include "ConcreteExports.h"
#include "ConcreteFrame.h"
#include "DescMasks.h"
#include "DimensionDlg.h"
#include "DlgAbout.h"
#include "FormworkDrawDlg.h"
#include "MaxLengthTable.h"
#include "NetDrawSheet.h"
#include "Rounding.h"
#include "RowDrawStyle.h"
#include "TZDataBarDraw.h"
#include "TZDataNet.h"
#include "TZSheet.h"
#include "UnitsAndInputs.h"

// C linkage keeps the plain function name in the library, which binding by name needs. Renaming an
// export therefore breaks its callers even though everything here still builds.
#define PVREOCONCRETE_API extern "C" __attribute__((visibility("default")))

// Runs without testing the resource library: without it the template is not found and nothing shows.
PVREOCONCRETE_API int32_t About_cmd()
{
    // Has to stand ahead of the dialog: it switches MFC to this module's state, so that templates
    // are looked up here and not in the calling program. The former state returns when the
    // function ends.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    try {
        // Declared outside the dialog's block, so the resources stay loaded until the dialog has
        // been deleted.
        ConcreteResources resources;
        if (DlgAbout* dialog = new (std::nothrow) DlgAbout(AfxGetMainWnd())) {
            dialog->DoModal();
            delete dialog;
        }
        // Tells whether the resource library was loaded, not how the dialog was closed. Without
        // memory for the dialog nothing is shown, but the answer is the same.
        return resources.isLoaded() ? 1 : 0;
    } catch (...) {
        // Exceptions stop here because callers bind a plain C function and could not handle them.
        return 0;
    }
}
PVREOCONCRETE_API void BarDrawDlg(TZDataConcrete* record, int32_t, HWND parent)
{
    // Nothing can be edited without a record. The exports that return nothing leave quietly; those
    // with a result answer -1.
    if (!record) return;
    RunConcreteDialogExport([&]() -> int32_t {
        BarDrawSheet sheet(record, 0, CWnd::FromHandle(parent));
        return static_cast<int32_t>(sheet.DoModal());
    });
}
PVREOCONCRETE_API int32_t BarDrawDlgEx(int32_t flags, HWND parent)
{
    // The settings come from RunOwningConcreteExport, not from the caller, which is why this
    // variant takes no record and has no null test.
    return RunOwningConcreteExport([&](TZDataConcrete& settings) -> int32_t {
        BarDrawSheet sheet(&settings, flags, CWnd::FromHandle(parent));
        return static_cast<int32_t>(sheet.DoModal());
    });
}
// The caller's record is edited in place and, on OK, also becomes the drawing's settings.
PVREOCONCRETE_API int32_t BarDrawDlgEx1(int32_t flags, TZDataConcrete* record)
{
    if (!record) return -1;
    return RunConcreteDialogExport([&]() -> int32_t {
        BarDrawSheet sheet(record, flags, AfxGetMainWnd());
        const int32_t result = static_cast<int32_t>(sheet.DoModal());
        // Result 1 is IDOK. With any other result the drawing's settings are not set from this
        // record.
        if (result == 1) CallSetConcreteSettings(*record);
        return result;
    });
}
PVREOCONCRETE_API void BarSetting_cmd()
{
    RunOwningConcreteExport([](TZDataConcrete& settings) -> int32_t {
        // The pointer is tested before its first character, so a null class and an empty one both
        // fall back to B30.
        const char16_t* concrete = settings.getConcreteClass();
        BarSetting dialog(settings.dataBar, concrete && concrete[0] ? concrete : u"B30", settings.Standard,
                          AfxGetMainWnd());
        // BarSetting and TZSheet go through RunConcretePickLoop in each export here, while the
        // other dialogs call DoModal themselves. A new export for one of these two should keep to
        // that.
        return RunConcretePickLoop(dialog);
    });
}
PVREOCONCRETE_API void ConcreteDimDlg(TZDataConcreteDim* record, HWND parent)
{
    // DimensionDlg itself would open without a record and store nothing on OK; here the call ends
    // before a dialog appears.
    if (!record) return;
    RunConcreteDialogExport([&]() -> int32_t {
        DimensionDlg dialog(record, CWnd::FromHandle(parent));
        return static_cast<int32_t>(dialog.DoModal());
    });
}
PVREOCONCRETE_API void ConcreteDimDlgEx()
{
    RunOwningConcreteExport([&](TZDataConcrete& settings) -> int32_t {
        // The dialog works on the part inside the settings, so what its OnOK writes lands in them
        // directly. There is no parent window to pass on.
        DimensionDlg dialog(&settings.dataConcreteDim, nullptr);
        return static_cast<int32_t>(dialog.DoModal());
    });
}
PVREOCONCRETE_API int32_t Dialog1(TZDataBar* record, const char16_t* concreteClass, int32_t standard)
{
    if (!record) return -1;
    return RunConcreteDialogExport([&]() -> int32_t {
        // The caller's class is handed on as it is: the B30 fallback belongs to BarSetting_cmd
        // only.
        BarSetting dialog(*record, concreteClass, standard, AfxGetMainWnd());
        return RunConcretePickLoop(dialog);
    });
}
PVREOCONCRETE_API void FormworkSetDlg(TZDataFormworkDraw* record, HWND parent)
{
    if (!record) return;
    RunConcreteDialogExport([&]() -> int32_t {
        FormworkDrawDlg dialog(record, CWnd::FromHandle(parent));
        return static_cast<int32_t>(dialog.DoModal());
    });
}
PVREOCONCRETE_API void FormworkSetDlgEx(HWND parent)
{
    RunOwningConcreteExport([&](TZDataConcrete& settings) -> int32_t {
        // Takes the formwork part of the settings by address, so the dialog edits it where it lies
        // instead of a copy that would have to be put back.
        FormworkDrawDlg dialog(&settings.dataFormworkDraw, CWnd::FromHandle(parent));
        return static_cast<int32_t>(dialog.DoModal());
    });
}
PVREOCONCRETE_API void NetDrawDlg(TZDataNetDraw* record)
{
    if (!record) return;
    RunConcreteDialogExport([&]() -> int32_t {
        // Neither mesh export receives a window from its caller, so the sheet is created without a
        // parent.
        SheetNetDraw sheet(record, nullptr);
        return static_cast<int32_t>(sheet.DoModal());
    });
}
PVREOCONCRETE_API void NetDrawDlgEx()
{
    RunOwningConcreteExport([&](TZDataConcrete& settings) -> int32_t {
        SheetNetDraw sheet(&settings.dataNetDraw, nullptr);
        return static_cast<int32_t>(sheet.DoModal());
    });
}
PVREOCONCRETE_API int32_t RowDrawStyleDlg()
{
    return RunOwningConcreteExport([](TZDataConcrete& settings) -> int32_t {
        // A reference, not a copy: the assignments after OK must reach the settings themselves.
        TZDataBarDraw& draw = settings.dataBarDraw;
        RowDrawStyle dialog(draw.DescParallel != 0 ? 1 : 0, draw.RowDimStyle, draw.BarRowStyle, draw.BarRowDim,
                            draw.RowDimFirstAndLast ? 1 : 0, draw.RowDimFirstAndLastDist ? 1 : 0, AfxGetMainWnd());
        const int32_t result = static_cast<int32_t>(dialog.DoModal());
        // The dialog got plain values, so its choices have to be fetched from it, and only after
        // OK. DescParallel is input alone and is not written back.
        if (result == 1) {
            draw.BarRowStyle = dialog.rowStyle();
            draw.RowDimStyle = dialog.rowDimStyle();
            draw.RowDimFirstAndLast = dialog.firstAndLast() != 0;
            draw.RowDimFirstAndLastDist = dialog.firstAndLastDist() != 0;
        }
        return result;
    });
}
PVREOCONCRETE_API int32_t SelDescriptionMask(const char16_t* mask, const char16_t* caption, int32_t optionFlag,
                                             uint32_t* markInCircle, uint32_t* withoutRefLine, char16_t* buffer,
                                             int32_t size, HWND parent, int32_t kind)
{
    // The two flags are read before the dialog opens and written after it, so both pointers are
    // required. The buffer needs room for at least the terminator, hence a size of 1 or more.
    if (!markInCircle || !withoutRefLine || !buffer || size < 1) return -1;
    return RunConcreteDialogExport([&]() -> int32_t {
        SelDescMask dialog(mask, caption, optionFlag, static_cast<int32_t>(*markInCircle),
                           static_cast<int32_t>(*withoutRefLine), CWnd::FromHandle(parent), kind);
        const int32_t result = static_cast<int32_t>(dialog.DoModal());
        // Unless the dialog ends with OK, the caller's buffer and both flags keep what they held.
        if (result != 1) return result;
        // A view, not a copy: it must be used while the dialog still exists, as the lines below
        // do.
        const std::u16string_view selected(dialog.selectedMask());
        // Whole when it fits with its terminator, else its first size - 1 characters.
        const size_t n = std::min(selected.size(), static_cast<size_t>(size - 1));
        // With size 5 the mask "ABCDEF" is stored as "ABCD" and a terminator; with size 1 only the
        // terminator is written.
        std::copy_n(selected.data(), n, buffer);
        buffer[n] = 0;
        int32_t circle = 0, noLine = 0;
        // The dialog fills signed integers and the caller's flags are unsigned, so the values pass
        // through locals.
        dialog.getOptions(&circle, &noLine);
        *markInCircle = static_cast<uint32_t>(circle);
        *withoutRefLine = static_cast<uint32_t>(noLine);
        return result;
    });
}
PVREOCONCRETE_API void SettingsBarAndNet(TZDataItemingBar* bar, TZDataItemingNet* net, int32_t sizeMode)
{
    // Both records are required, even though only the bar page is shown, because the sheet is
    // built with the two of them.
    if (!bar || !net) return;
    // The bar page alone, although the mesh record comes along.
    RunConcreteDialogExport([&]() -> int32_t {
        // The fixed arguments are no caption and an edge distance of 1; a caller who has to choose
        // the pages uses SettingsBarAndNetEx1 or SettingsBarAndNetEx2.
        TZSheet sheet(bar, net, sizeMode, TZSheet::kNoMeshPage, nullptr, 1, AfxGetMainWnd());
        return RunConcretePickLoop(sheet);
    });
}
PVREOCONCRETE_API int32_t SettingsBarAndNetEx1(int32_t flags, int32_t edgeDistance)
{
    return RunOwningConcreteExport([&](TZDataConcrete& settings) -> int32_t {
        // Both records are parts of the same settings, and the size mode comes from them too, as 1
        // or 0. In SettingsBarAndNet and SettingsBarAndNetEx2 the caller supplies all three.
        TZSheet sheet(&settings.dataItemingBar, &settings.dataItemingNet, settings.SizeTextScale ? 1 : 0, flags,
                      nullptr, edgeDistance, AfxGetMainWnd());
        return RunConcretePickLoop(sheet);
    });
}
// The short form for callers without choices: the drawing's own settings, no mesh page and an edge
// distance of 1.
PVREOCONCRETE_API int32_t SettingsBarAndNetEx() { return SettingsBarAndNetEx1(TZSheet::kNoMeshPage, 1); }
PVREOCONCRETE_API int32_t SettingsBarAndNetEx2(TZDataItemingBar* bar, TZDataItemingNet* net, int32_t sizeMode,
                                               int32_t flags, const char16_t* caption)
{
    if (!bar || !net) return -1;
    return RunConcreteDialogExport([&]() -> int32_t {
        // The only one of these exports that lets the caller set the sheet's caption; the edge
        // distance stays fixed at 1.
        TZSheet sheet(bar, net, sizeMode, flags, caption, 1, AfxGetMainWnd());
        return RunConcretePickLoop(sheet);
    });
}

// Gives the caller a length in either case: if the lookup throws, the default for the diameter is
// returned, and the result does not show which of the two it was.
PVREOCONCRETE_API double ReadMaxLength(int32_t standard, double diameter)
{
    try {
        return ReadMaxLengthOf(standard, diameter);
    } catch (...) {
        return DefaultMaxLength(diameter);
    }
}

PVREOCONCRETE_API int32_t RoundingDlg(HWND parent, UnitsAndInputs* units, double* lineSegment, double* arcSegment,
                                      double* rounding, uint8_t* divideSame, uint8_t* firstLonger,
                                      int32_t* roundingType)
{
    // The dialog writes through every value pointer.
    if (!lineSegment || !arcSegment || !rounding || !divideSame || !firstLonger || !roundingType) return -1;
    return RunConcreteDialogExport([&]() -> int32_t {
        // Stands in when the caller passes no units. It is declared before the dialog so that it
        // is destroyed after it, because the dialog holds a pointer to it.
        UnitsAndInputs own;
        Rounding dialog(CWnd::FromHandle(parent), units ? units : &own, lineSegment, arcSegment, rounding, divideSame,
                        firstLonger, roundingType);
        return static_cast<int32_t>(dialog.DoModal());
    });
}

PVREOCONCRETE_API void SetComboBox(UnitsAndInputs* units, CComboBox* segmentList, CComboBox* totalList,
                                   int32_t* segmentIndex, int32_t* totalIndex, double* segmentStep, double* arcStep,
                                   double* totalStep)
{
    // Both lists and both indexes are required, since they are passed on by reference. Units may
    // be null, and a local object then takes their place.
    if (!segmentList || !totalList || !segmentIndex || !totalIndex) return;
    // Set by hand because this export fills the caller's lists without going through one of the
    // dialog wrappers.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    try {
        // No second list: the arc step only takes part in the choice of the total steps, its index starting
        // at the first step.
        UnitsAndInputs own;
        CComboBox noList;
        int32_t arcIndex = 0;
        (units ? units : &own)
            ->fillRoundingStepLists(*segmentList, noList, *totalList, *segmentIndex, arcIndex, *totalIndex,
                                    segmentStep, arcStep, totalStep);
    } catch (...) {
    }
}

// Each export has the type its callers bind.
#define CONCRETE_EXPORT_TYPE(name) static_assert(std::is_same_v<decltype(&name), ConcreteExport::name>, #name);
// A C name carries no parameter types, so a caller with a different signature would still bind and
// then pass wrong arguments. Comparing each function with the type in ConcreteExports.h stops the
// build instead and names the export. A new export needs its type there and a line here.
CONCRETE_EXPORT_TYPE(About_cmd)
CONCRETE_EXPORT_TYPE(BarDrawDlg)
CONCRETE_EXPORT_TYPE(BarDrawDlgEx)
CONCRETE_EXPORT_TYPE(BarDrawDlgEx1)
CONCRETE_EXPORT_TYPE(BarSetting_cmd)
CONCRETE_EXPORT_TYPE(ConcreteDimDlg)
CONCRETE_EXPORT_TYPE(ConcreteDimDlgEx)
CONCRETE_EXPORT_TYPE(Dialog1)
CONCRETE_EXPORT_TYPE(FormworkSetDlg)
CONCRETE_EXPORT_TYPE(FormworkSetDlgEx)
CONCRETE_EXPORT_TYPE(NetDrawDlg)
CONCRETE_EXPORT_TYPE(NetDrawDlgEx)
CONCRETE_EXPORT_TYPE(ReadMaxLength)
CONCRETE_EXPORT_TYPE(RoundingDlg)
CONCRETE_EXPORT_TYPE(RowDrawStyleDlg)
CONCRETE_EXPORT_TYPE(SelDescriptionMask)
CONCRETE_EXPORT_TYPE(SetComboBox)
CONCRETE_EXPORT_TYPE(SettingsBarAndNet)
CONCRETE_EXPORT_TYPE(SettingsBarAndNetEx)
CONCRETE_EXPORT_TYPE(SettingsBarAndNetEx1)
CONCRETE_EXPORT_TYPE(SettingsBarAndNetEx2)
