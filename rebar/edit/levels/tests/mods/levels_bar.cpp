// PvReoBar.orx for the level and unification dialog tests: the two marks it knows and their comparison as
// the test sets them (the segments reported index by index, the first mark's before the second's, then the
// ends of each mark); level two's three lengths and level one's rows as the test sets them, and those it got
// back. Every other function the dialog library binds all at once is there and does nothing.
#include <stdexcept>
#include <vector>
#include <string>

#include "UnifyFixture.h"
#include "win/module.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
UnifyFixture g_fixture;
std::u16string g_names[2], g_steel[2];

int markIndex(const char16_t* mark)
{
    for (int i = 0; i < 2; ++i)
        if (mark && g_names[i] == mark) return i;
    return -1;
}
}  // namespace

EXPORT void LevelsBar_SetUnify(const UnifyFixture* fixture)
{
    g_fixture = *fixture;
    for (int i = 0; i < 2; ++i) {
        g_names[i] = fixture->names[i] ? fixture->names[i] : u"";
        g_steel[i] = fixture->steel[i] ? fixture->steel[i] : u"";
    }
}

EXPORT bool GetUnifiBarData(const char16_t* mark, double* diameter, char16_t* material, double* length)
{
    const int i = markIndex(mark);
    if (i < 0) return false;
    *diameter = g_fixture.diameter[i];
    *length = g_fixture.length[i];
    g_steel[i].copy(material, 49);
    material[std::min<size_t>(g_steel[i].size(), 49)] = 0;
    return true;
}

EXPORT bool GetUnifiData(const char16_t* first, const char16_t* second, UnifyAnchorCallback anchors,
                         UnifySegmentCallback segments)
{
    if (markIndex(first) != 0 || markIndex(second) != 1) return false;
    if (g_fixture.compare == UnifyFixture::Refused) return false;
    if (g_fixture.compare == UnifyFixture::Throws) throw std::runtime_error("the definitions cannot be compared");
    for (int s = 0; s < g_fixture.segmentCount && s < 4; ++s)
        for (int m = 0; m < 2; ++m) {
            UnifySegmentData copy = g_fixture.segments[m][s];
            segments(static_cast<uint64_t>(m) | 0xAB00u, &copy);  // only the low byte names the mark
        }
    for (int m = 0; m < 2; ++m) {
        BarAnchorParams a = g_fixture.ends[m][0], b = g_fixture.ends[m][1];
        anchors(static_cast<uint64_t>(m), &a, &b);
    }
    return true;
}

namespace {
struct LevelTwo {
    bool answer = true;
    double lengths[3] = {};
} g_levelTwo;
std::vector<double> g_levelTwoBack;
}  // namespace

EXPORT void LevelsBar_SetLevelTwo(bool answer, double length, double bend, double anchorage)
{
    g_levelTwo = {answer, {length, bend, anchorage}};
    g_levelTwoBack.clear();
}
// The lengths level two gave back, three per OK; their count.
EXPORT int32_t LevelsBar_LevelTwoBack(double* out, int32_t capacity)
{
    for (size_t i = 0; i < g_levelTwoBack.size() && i < size_t(capacity); ++i) out[i] = g_levelTwoBack[i];
    return int32_t(g_levelTwoBack.size());
}

EXPORT bool GetDataLevel2(double* length, double* bend, double* anchorage)
{
    if (!g_levelTwo.answer) return false;
    *length = g_levelTwo.lengths[0];
    *bend = g_levelTwo.lengths[1];
    *anchorage = g_levelTwo.lengths[2];
    return true;
}
EXPORT void SetDataLevel2(double* length, double* bend, double* anchorage)
{
    g_levelTwoBack.insert(g_levelTwoBack.end(), {*length, *bend, *anchorage});
}

// The level-one rows the fills deliver: segments with their end records and the bar diameter.
namespace {
std::vector<UnifySegmentData> g_rows;
std::vector<BarAnchorParams> g_rowEnds;
double g_rowDiameter = 0;
bool g_rowsAnswer = true;
std::vector<UnifySegmentData> g_rowsBack;
std::vector<BarAnchorParams> g_rowEndsBack;
int32_t g_rowsAnswerBack = -5;
}  // namespace

EXPORT void LevelsBar_SetRows(const UnifySegmentData* segments, const BarAnchorParams* ends, int32_t count,
                              double diameter, bool answer)
{
    g_rows.assign(segments, segments + count);
    g_rowEnds.assign(ends, ends + count);
    g_rowDiameter = diameter;
    g_rowsAnswer = answer;
    g_rowsBack.clear();
    g_rowEndsBack.clear();
    g_rowsAnswerBack = -5;
}

EXPORT bool GetSegments(void (*row)(double, void*, void*))
{
    for (size_t i = 0; i < g_rows.size(); ++i) {
        UnifySegmentData segment = g_rows[i];
        BarAnchorParams end = g_rowEnds[i];
        row(g_rowDiameter, &segment, &end);
    }
    return g_rowsAnswer;
}

EXPORT bool GetSegments2(void (*row)(void*))
{
    for (UnifySegmentData segment : g_rows) row(&segment);
    return g_rowsAnswer;
}

// Level one's OK: the rows asked back from the dialog library (GetDataLevel1 of the tests' library), each
// segment with its end record as handed over; the answer of GetDataLevel1.
namespace {
void takeRow(void* segment, void* end)
{
    g_rowsBack.push_back(*static_cast<UnifySegmentData*>(segment));
    g_rowEndsBack.push_back(*static_cast<BarAnchorParams*>(end));
}
}  // namespace

EXPORT void SetDataLevel1()
{
    g_rowsBack.clear();
    g_rowEndsBack.clear();
    HMODULE library = GetModuleHandleW(u"PvReoEditLevels.dll");
    auto hand = library ? reinterpret_cast<int32_t (*)(void (*)(void*, void*))>(
                              reinterpret_cast<void*>(GetProcAddress(library, "GetDataLevel1")))
                        : nullptr;
    g_rowsAnswerBack = hand ? hand(takeRow) : -4;
}

// The rows handed back at the last OK of level one, at most `capacity`; their count, or -5 when no OK
// came since LevelsBar_SetRows.
EXPORT int32_t LevelsBar_RowsBack(UnifySegmentData* segments, BarAnchorParams* ends, int32_t capacity)
{
    if (g_rowsAnswerBack == -5) return -5;
    for (size_t i = 0; i < g_rowsBack.size() && i < size_t(capacity); ++i) {
        segments[i] = g_rowsBack[i];
        ends[i] = g_rowEndsBack[i];
    }
    return int32_t(g_rowsBack.size());
}
EXPORT int32_t LevelsBar_RowsAnswer() { return g_rowsAnswerBack; }

#define NOTHING(name) EXPORT int32_t name() { return 0; }
NOTHING(SetRadArcData) NOTHING(ChangeRowDist) NOTHING(FirstFreeItem) NOTHING(GetCovering)
NOTHING(Points) NOTHING(SelectBars) NOTHING(SelectCurve) NOTHING(SelectBar)
NOTHING(SetBarCut) NOTHING(GetBarCut) NOTHING(ReverseCamera) NOTHING(SetBarInsertPoint)
NOTHING(GetBarInsertPoint) NOTHING(GetShapePoints) NOTHING(CreateDef) NOTHING(TypeForms)
NOTHING(DefineFromCurve) NOTHING(DefineFromSelected) NOTHING(GetSteel) NOTHING(RestoreCurrentView)
NOTHING(InsertInCoverBM) NOTHING(GetEndPoints) NOTHING(InsertInCover) NOTHING(CoverBarSelection)
NOTHING(SaveViewUcs) NOTHING(CancelDialog) NOTHING(GetBarPoints) NOTHING(GetGlFormwork5)
NOTHING(GetBarNumbers) NOTHING(BarPreview) NOTHING(ChangeFieldWidth) NOTHING(GetCoverOrDrop)
NOTHING(CheckNameLevel) NOTHING(GetLevelParam) NOTHING(GetDistFromRefPnt) NOTHING(SetLevelParam)
NOTHING(GetRowSetting) NOTHING(GetRowSetting2) NOTHING(GetRowSetting3) NOTHING(GetBarDiameter)
NOTHING(BarForGL) NOTHING(GetGlFormwork1) NOTHING(GetGlFormwork2) NOTHING(GetGlFormwork3)
NOTHING(GetGlFormwork4) NOTHING(FirstSpace) NOTHING(NextSpace) NOTHING(PrevSpace)
NOTHING(SetPositionAdjust) NOTHING(CurrentViewExists)
NOTHING(GetGLCutsNew) NOTHING(VisibilityForGLNew) NOTHING(SetVisibleCut) NOTHING(CutNames)
NOTHING(VisButtonEnabled) NOTHING(SetCurrentView) NOTHING(Pudorys) NOTHING(CutsWithVectors)
NOTHING(GetCurrentCutName) NOTHING(GetDiameter) NOTHING(ChangeCover) NOTHING(IsItemDef)
NOTHING(GetBarNewAngles) NOTHING(SelectBarForDef)
