// The laying callbacks of the placing commands as the laying dialogs call them: the formwork of the
// cut-insertion command sent to the preview factory (an element and named cuts), and rows solved simply
// over a set laying length, with answers the tests queue. Each call is logged and its input kept.
#include <cmath>
#include <cstdint>
#include <deque>
#include <string>

#include "CKladeniBmData.h"
#include "CKladeniData.h"
#include "call_log.h"
#include "win/module.h"

namespace {
using FactoryFn = void (*)(int32_t code, ...);

uint8_t g_formworkAnswer = 1;
std::u16string g_cuts = u"A-A;B-B";
FactoryFn g_factory = nullptr;
std::deque<int32_t> g_rowAnswers;
double g_rowLength = 1000;
CKladeniData g_lastLaying;
CKladeniBmData g_lastRunningMetre;
int32_t g_rowCalls = 0;

int32_t nextAnswer()
{
    if (g_rowAnswers.empty()) return 1;
    const int32_t answer = g_rowAnswers.front();
    g_rowAnswers.pop_front();
    return answer;
}

// The row over the set length: the given spacing gives the count, a given count the spacing; what is
// left over is shared by the two end spaces.
void solve(const CKladeniData& in, CKladeniData& out)
{
    out = in;
    out.length = in.style == 1 && in.length > 0 ? in.length : g_rowLength;
    const double usable = out.length - in.firstDistance - in.lastDistance;
    if (in.style == 0 && in.cenDistance > 0) {
        out.countBars = std::floor(usable / in.cenDistance) + 1;
    } else if (in.style == 2 && in.countBars > 1) {
        out.cenDistance = usable / (in.countBars - 1);
    } else if (in.style == 3) {
        out.countBars = std::floor(in.countBarsM * out.length / 1000);
    }
    const double laid = out.countBars > 1 ? (out.countBars - 1) * out.cenDistance : 0;
    out.firstSpacing = out.lastSpacing = (usable - laid) / 2;
    out.minDistance = out.maxDistance = out.cenDistance;
}

int32_t row(const char* name, CKladeniData* laying, CKladeniData* result)
{
    ++g_rowCalls;
    g_lastLaying = *laying;
    call_log::add("ROW %s style %d modify %d spacing %.2f count %.2f length %.2f", name, laying->style,
                  laying->modify, laying->cenDistance, laying->countBars, laying->length);
    const int32_t answer = nextAnswer();
    if (answer == 1) solve(*laying, *result);
    return answer;
}
}  // namespace

// What GetGlFormwork1 answers and the cuts it sends ("A;B"); the factory null: newGLObj1 of the loaded
// PvReoInsert.dll.
MODULE_EXPORT void LayingCb_SetFormwork(uint8_t answer, const char16_t* cuts, FactoryFn factory)
{
    g_formworkAnswer = answer;
    g_cuts = cuts ? cuts : u"";
    g_factory = factory;
}
// The answers of the next row calls (1 solved, 0 refused, -1 failed; 1 once they run out) and the
// laying length of the solved rows; the call count starts again.
MODULE_EXPORT void LayingCb_SetRows(const int32_t* answers, int32_t count, double length)
{
    g_rowAnswers.assign(answers, answers + (count > 0 ? count : 0));
    g_rowLength = length;
    g_rowCalls = 0;
}
MODULE_EXPORT int32_t LayingCb_LastRow(CKladeniData* laying, CKladeniBmData* runningMetre)
{
    if (laying) *laying = g_lastLaying;
    if (runningMetre) {
        *runningMetre = g_lastRunningMetre;
        runningMetre->extraValue = g_lastRunningMetre.extraValue;
    }
    return g_rowCalls;
}

MODULE_EXPORT uint8_t GetGlFormwork1()
{
    call_log::add("LAYING GetGlFormwork1");
    FactoryFn factory = g_factory;
    if (!factory)
        if (HMODULE insert = GetModuleHandleW(u"PvReoInsert.dll"))
            factory = reinterpret_cast<FactoryFn>(GetProcAddress(insert, "newGLObj1"));
    if (!g_formworkAnswer || !factory) return g_formworkAnswer;
    static const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
    factory(-2, x, y, z);
    static const double p[4][3] = {{0, 0, 0}, {1000, 0, 0}, {1000, 400, 0}, {0, 400, 0}};
    factory(-1, u"", 3, 0);
    factory(3, p[0], p[1], p[2], p[3], 1, 15);
    int32_t index = 0;
    for (const std::u16string& cut : call_log::splitList(g_cuts.c_str())) {
        const double a[3] = {100.0 + 200 * index, 0, 0}, b[3] = {100.0 + 200 * index, 400, 0};
        factory(-1, cut.c_str(), 6, 0);
        factory(1, a, b, 2);
        ++index;
    }
    return 1;
}

MODULE_EXPORT int32_t GetRowSetting(CKladeniData* laying, CKladeniData* result)
{
    return row("GetRowSetting", laying, result);
}

MODULE_EXPORT int32_t GetRowSetting2(CKladeniData* laying, CKladeniData* result)
{
    return row("GetRowSetting2", laying, result);
}

// The running-metre row, typed as the bar plug-in's export: 1 when the second record holds the row, 0
// refused, -1 failed.
MODULE_EXPORT int32_t GetRowSetting3(CKladeniBmData* first, CKladeniBmData* second)
{
    ++g_rowCalls;
    // Kept whole: the assignment leaves the coefficient out, which a test wants to see as it came.
    g_lastRunningMetre = *first;
    g_lastRunningMetre.extraValue = first->extraValue;
    call_log::add("ROW GetRowSetting3 mode %d spacing %.2f", first->layingMode, first->spacing);
    const int32_t answer = nextAnswer();
    if (answer != 1) return answer;
    *second = *first;
    second->laidWidth = g_rowLength;
    if (first->layingMode == 0 && first->spacing > 0)
        second->countBars = std::floor((g_rowLength - 2 * first->edgeDistance) / first->spacing) + 1;
    return 1;
}
