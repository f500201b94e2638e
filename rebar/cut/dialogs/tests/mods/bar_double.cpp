// The bar plug-in as the drawing dialog binds it: the element's cuts with their directions and its
// current cut as the test sets them, the views made current logged; the other names answer nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "Ge/GeVector3d.h"

// Every exported name has C linkage and default visibility, so a library loaded at run time can
// find it by its plain name. The CutBar_ functions write the state in the unnamed namespace, and
// the functions below them answer from that state or add to the log. A test resets first, sets its
// cuts and answers, lets the dialog run and reads the log last.
#define EXPORT extern "C" __attribute__((visibility("default")))
#define STUB(name) EXPORT void name() {}

namespace {
struct Cut {
    std::u16string name;
    OdGeVector3d direction;
};
std::vector<Cut> g_cuts;
std::u16string g_current;
// The first decides whether the two cut lists answer at all, the second is only what Pudorys
// returns.
bool g_listed = true, g_planView = true;
std::u16string g_log;
}  // namespace

// The state lives as long as the loaded library, so without this call a test starts with the cuts
// and log of the one before.
EXPORT void CutBar_Reset()
{
    g_cuts.clear();
    g_current.clear();
    g_listed = g_planView = true;
    g_log.clear();
}
EXPORT void CutBar_AddCut(const char16_t* name, double x, double y, double z) { g_cuts.push_back({name, {x, y, z}}); }
EXPORT void CutBar_SetCurrent(const char16_t* name) { g_current = name ? name : u""; }
EXPORT void CutBar_SetAnswers(uint8_t listed, uint8_t planView) { g_listed = listed, g_planView = planView; }
// The pointer reaches into g_log and holds only until the next logged call or reset.
EXPORT const char16_t* CutBar_Log() { return g_log.c_str(); }

// Names arrive in the order they were added and the index given back is 0, the first cut. A
// refusal calls nothing and leaves the index untouched, while an empty list still succeeds.
EXPORT bool CutNames(void (*onName)(const char16_t*), int32_t* index)
{
    if (!g_listed) return false;
    for (const Cut& cut : g_cuts) onName(cut.name.c_str());
    if (index) *index = 0;
    return true;
}
EXPORT bool CutsWithVectors(void (*onCut)(const char16_t*, const OdGeVector3d*))
{
    if (!g_listed) return false;
    for (const Cut& cut : g_cuts) onCut(cut.name.c_str(), &cut.direction);
    return true;
}
// Copies at most 99 units and then the terminator, so the buffer needs room for 100. Without a
// current cut it stays unwritten.
EXPORT bool GetCurrentCutName(char16_t* buffer)
{
    if (g_current.empty()) return false;
    buffer[g_current.copy(buffer, 99)] = 0;
    return true;
}
// Logs only the name, a null one as empty: a cut A gives "SetCurrentView A|". The kind and the
// flag leave no trace.
EXPORT bool SetCurrentView(int32_t kind, const char16_t* name, bool)
{
    g_log += u"SetCurrentView " + std::u16string(name ? name : u"") + u"|";
    return true;
}
// The call is logged even when the answer is false, so a test can tell a refused plan view from
// one never asked for.
EXPORT bool Pudorys(int32_t, bool)
{
    g_log += u"Pudorys|";
    return g_planView;
}

STUB(VisButtonEnabled) STUB(SetVisibleCut) STUB(GetGLCutsNew) STUB(VisibilityForGLNew) STUB(GetDiameter)
STUB(ChangeRowDist) STUB(CurrentViewExists) STUB(SetDataLevel1) STUB(GetSegments) STUB(GetSegments2)
STUB(GetDataLevel2) STUB(SetDataLevel2) STUB(SetPositionAdjust) STUB(FirstFreeItem) STUB(FirstSpace)
STUB(NextSpace) STUB(PrevSpace) STUB(GetGlFormwork1) STUB(GetGlFormwork2) STUB(GetGlFormwork3)
STUB(GetGlFormwork4) STUB(ChangeCover) STUB(BarForGL) STUB(GetBarDiameter) STUB(GetRowSetting)
STUB(GetRowSetting2) STUB(GetRowSetting3) STUB(SetLevelParam) STUB(GetDistFromRefPnt) STUB(GetLevelParam)
STUB(CheckNameLevel) STUB(GetCoverOrDrop) STUB(ChangeFieldWidth) STUB(BarPreview) STUB(GetBarNumbers)
STUB(GetGlFormwork5) STUB(GetBarPoints) STUB(SaveViewUcs) STUB(CancelDialog) STUB(InsertInCover)
STUB(CoverBarSelection) STUB(InsertInCoverBM) STUB(GetEndPoints) STUB(RestoreCurrentView) STUB(GetSteel)
STUB(SetRadArcData) STUB(CreateDef) STUB(TypeForms) STUB(DefineFromCurve) STUB(DefineFromSelected)
STUB(GetShapePoints) STUB(SetBarInsertPoint) STUB(GetBarInsertPoint) STUB(SetBarCut) STUB(GetBarCut)
STUB(ReverseCamera) STUB(SelectBar) STUB(SelectCurve) STUB(SelectBars) STUB(Points)
STUB(GetCovering) STUB(SelectBarForDef) STUB(IsItemDef) STUB(GetBarNewAngles)
