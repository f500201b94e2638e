// PvReoBar.orx for the view settings tests: the actual element's cuts as the test sets them, sent into the
// factory the test names as the viewer bridge would relay them (axes, then per object a marker and a
// line), its current cut, and the cuts shown or hidden and the views made current, logged.
#include <cstdint>
#include <string>
#include <vector>

// Answers the bar plug-in's exports from globals that the SetViewBar_ functions fill. The two load
// exports replay the cuts through the stored factory in the order they were added, so a test must
// set the factory and the cuts before a preview loads. SetVisibleCut and SetCurrentView change
// nothing but the shared log, where each call leaves one entry ending in "|".
#define EXPORT extern "C" __attribute__((visibility("default")))
#define STUB(name) EXPORT void name() {}

namespace {
using Factory = void (*)(int32_t, ...);
struct Cut {
    std::u16string name;
    int32_t image;
    bool visible;
};
std::vector<Cut> g_cuts;
std::u16string g_current;
std::u16string g_log;
Factory g_factory = nullptr;
bool g_loads = true, g_currentViewAnswer = true;
int g_loadCount = 0;

// The marker (-1) must go before its line. The factory is variadic, so nothing converts the
// arguments: they have to be passed in exactly the types the receiver reads.
void send(int32_t code, const char16_t* label, int32_t extra, int32_t colour, double offset)
{
    g_factory(-1, label, code, extra);
    const double start[3] = {offset, 0, 0}, end[3] = {offset, 10, 5};
    g_factory(1, start, end, colour);
}

void sendAxes()
{
    static const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
    g_factory(-2, x, y, z);
}
}  // namespace

// Keeps g_factory, so a test can reset between cases without setting the factory again.
EXPORT void SetViewBar_Reset()
{
    g_cuts.clear();
    g_current.clear();
    g_log.clear();
    g_loads = g_currentViewAnswer = true;
    g_loadCount = 0;
}
EXPORT void SetViewBar_SetFactory(Factory factory) { g_factory = factory; }
EXPORT void SetViewBar_AddCut(const char16_t* name, int32_t image, uint8_t visible)
{
    // The name must not be null, since a string is built from it; SetViewBar_SetCurrent takes null
    // as empty.
    g_cuts.push_back({name, image, visible != 0});
}
EXPORT void SetViewBar_SetCurrent(const char16_t* name) { g_current = name ? name : u""; }
EXPORT void SetViewBar_SetAnswers(uint8_t loads, uint8_t currentView) { g_loads = loads, g_currentViewAnswer = currentView; }
EXPORT const char16_t* SetViewBar_Log() { return g_log.c_str(); }
EXPORT int SetViewBar_LoadCount() { return g_loadCount; }

EXPORT bool GetGLCutsNew(bool, const double*)
{
    // Counted before the checks, so a refused load counts too.
    ++g_loadCount;
    if (!g_loads || !g_factory) return false;
    sendAxes();
    send(3, u"", 0, 3, -5);
    double offset = 0;
    // The offset grows before each call: three cuts stand at 3, 6 and 9, clear of the outline at
    // -5.
    for (const Cut& cut : g_cuts) send(6, cut.name.c_str(), cut.image, 6, offset += 3);
    return true;
}
EXPORT bool VisibilityForGLNew(bool, int32_t visible, int32_t hidden)
{
    ++g_loadCount;
    if (!g_loads || !g_factory) return false;
    sendAxes();
    send(3, u"", 0, 3, -5);
    double offset = 0;
    for (const Cut& cut : g_cuts) {
        // The look serves as both code and colour. With visible 2 and hidden 6, a hidden third cut
        // is sent with code 6 and colour 6 at offset 9.
        const int32_t look = cut.visible ? visible : hidden;
        send(look, cut.name.c_str(), cut.image, look, offset += 3);
    }
    return true;
}
EXPORT bool GetCurrentCutName(char16_t* buffer)
{
    // copy returns the number of characters written, at most 99, so the terminator lands at index
    // 99 at the latest and the buffer needs room for 100. An empty name still gets its terminator.
    buffer[g_current.copy(buffer, 99)] = 0;
    return !g_current.empty();
}
EXPORT bool SetVisibleCut(const char16_t* name, bool visible)
{
    g_log += u"SetVisibleCut " + std::u16string(name ? name : u"") + (visible ? u" 1|" : u" 0|");
    return true;
}
EXPORT bool SetCurrentView(int32_t kind, const char16_t* name, bool)
{
    // Writes the sign and a single digit, so the kind must lie between -9 and 9: -1 gives "-1".
    // The cast keeps the sum a character, not an int.
    g_log += u"SetCurrentView " + std::u16string(kind < 0 ? u"-" : u"") + char16_t(u'0' + (kind < 0 ? -kind : kind)) +
             u" " + std::u16string(name ? name : u"") + u"|";
    return g_currentViewAnswer;
}

// These do nothing and return no value; they only let the names resolve.
STUB(CutNames) STUB(VisButtonEnabled) STUB(Pudorys) STUB(CutsWithVectors) STUB(GetDiameter)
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
