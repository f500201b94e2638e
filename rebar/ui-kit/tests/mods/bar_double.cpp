// A bar plug-in with the exports the dialog libraries bind; LACK_TWO leaves out SetRadArcData and
// SelectBarForDef, LACK_LAST only SelectBarForDef; PICK answers the picks of GetDiameter and GetSteel with
// the bar that BarKit_SetPick describes.
#include <cstdint>
#include <string>

// Gives a loader the export names of a bar plug-in, nearly all as empty functions, so that binding
// by name can be tested with a full or a reduced set. In the PICK build, BarKit_SetPick stores one
// bar in module state, and GetDiameter and GetSteel answer from it until the next call changes it.
// Before the first call both report that nothing was picked.
#define EXPORT(name) extern "C" __attribute__((visibility("default"))) void name() {}
#define EXPORT_FN extern "C" __attribute__((visibility("default")))

#if defined(PICK)
namespace {
bool g_picked = false;
double g_diameter = 0;  // drawing units
std::u16string g_grade;
}  // namespace
EXPORT_FN void BarKit_SetPick(uint8_t picked, double diameter, const char16_t* grade)
{
    // The grade is copied, so the caller's text need not outlive the call; null becomes an empty
    // grade.
    g_picked = picked != 0, g_diameter = diameter, g_grade = grade ? grade : u"";
}
EXPORT_FN uint8_t GetDiameter(double* diameter, char16_t* grade)
{
    // Without a pick the output arguments stay untouched.
    if (!g_picked) return 0;
    *diameter = g_diameter;
    // copy returns the number of characters written, which is also the terminator's index: "B500"
    // fills 0 to 3 and ends at 4. The caller's buffer needs room for 256 characters.
    grade[g_grade.copy(grade, 255)] = 0;
    return 1;
}
EXPORT_FN uint8_t GetSteel(char16_t* grade)
{
    if (!g_picked) return 0;
    // The limit is lower here, so 100 characters of room are enough.
    grade[g_grade.copy(grade, 99)] = 0;
    return 1;
}
#else
// Without PICK the two names must still exist, or binding them would fail.
EXPORT(GetDiameter) EXPORT(GetSteel)
#endif

EXPORT(CutNames) EXPORT(VisButtonEnabled) EXPORT(SetCurrentView) EXPORT(Pudorys) EXPORT(CutsWithVectors)
EXPORT(GetCurrentCutName) EXPORT(SetVisibleCut) EXPORT(GetGLCutsNew) EXPORT(VisibilityForGLNew)
EXPORT(ChangeRowDist) EXPORT(CurrentViewExists) EXPORT(SetDataLevel1) EXPORT(GetSegments) EXPORT(GetSegments2)
EXPORT(GetDataLevel2) EXPORT(SetDataLevel2) EXPORT(SetPositionAdjust) EXPORT(FirstFreeItem) EXPORT(FirstSpace)
EXPORT(NextSpace) EXPORT(PrevSpace) EXPORT(GetGlFormwork1) EXPORT(GetGlFormwork2) EXPORT(GetGlFormwork3)
EXPORT(GetGlFormwork4) EXPORT(ChangeCover) EXPORT(BarForGL) EXPORT(GetBarDiameter) EXPORT(GetRowSetting)
EXPORT(GetRowSetting2) EXPORT(GetRowSetting3) EXPORT(SetLevelParam) EXPORT(GetDistFromRefPnt) EXPORT(GetLevelParam)
EXPORT(CheckNameLevel) EXPORT(GetCoverOrDrop) EXPORT(ChangeFieldWidth) EXPORT(BarPreview) EXPORT(GetBarNumbers)
EXPORT(GetGlFormwork5) EXPORT(GetBarPoints) EXPORT(SaveViewUcs) EXPORT(CancelDialog) EXPORT(InsertInCover)
EXPORT(CoverBarSelection) EXPORT(InsertInCoverBM) EXPORT(GetEndPoints) EXPORT(RestoreCurrentView)
EXPORT(CreateDef) EXPORT(TypeForms) EXPORT(DefineFromCurve) EXPORT(DefineFromSelected) EXPORT(GetShapePoints)
EXPORT(SetBarInsertPoint) EXPORT(GetBarInsertPoint) EXPORT(SetBarCut) EXPORT(GetBarCut) EXPORT(ReverseCamera)
EXPORT(SelectBar) EXPORT(SelectCurve) EXPORT(SelectBars) EXPORT(Points) EXPORT(GetCovering) EXPORT(IsItemDef)
EXPORT(GetBarNewAngles)
#if !defined(LACK_TWO)
EXPORT(SetRadArcData)
#endif
#if !defined(LACK_TWO) && !defined(LACK_LAST)
EXPORT(SelectBarForDef)
#endif
