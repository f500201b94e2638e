// The placing command's callbacks of the tests' bar plug-in: the levels the test sets (a command runs from
// the start, with two levels: "Top", a cover of 25, and "Bottom", an axis distance of 40), the position
// InsertInCover answers, and a log of every call. Built into the host's module, each call also prints
// "PLANECB <kind> <values>".
#include <cstdio>
#include <cstring>
#include <vector>

#include "LevelParamRecord.h"
#include "plane_calls.h"

#define EXPORT_FN extern "C" __attribute__((visibility("default")))

#if defined(HOST_COMMANDS)
#include "OvHost.h"
#endif

namespace {

std::vector<LevelParamRecord> defaultLevels()
{
    std::vector<LevelParamRecord> levels(2);
    std::memcpy(levels[0].name, u"Top", 4 * sizeof(char16_t));
    levels[0].surface = 1;
    levels[0].distance = 25;
    std::memcpy(levels[1].name, u"Bottom", 7 * sizeof(char16_t));
    levels[1].side = 1;
    levels[1].distance = 40;
    return levels;
}

uint8_t g_running = 1;
int32_t g_current = 0;
std::vector<LevelParamRecord> g_levels = defaultLevels();
PlaneAnswer g_answer;
uint8_t g_formworkAnswer = 1;
std::vector<PlaneCall> g_calls;

void keep(const PlaneCall& call)
{
    g_calls.push_back(call);
#if defined(HOST_COMMANDS)
    ovPrintf(u"PLANECB %d %d %d %d %d %g %g %g %g\n", call.kind, call.index, call.pick, call.side, call.levelMode,
             call.distance, call.angles[0], call.angles[1], call.angles[2]);
#endif
}

}  // namespace

bool LevelsFromDialog(std::vector<LevelParamRecord>& levels);

// A running command or none, its levels (null keeps the default ones) and its current level.
EXPORT_FN void PlaneCb_SetLevels(uint8_t running, const LevelParamRecord* levels, int32_t count, int32_t current)
{
    g_running = running;
    g_levels = levels ? std::vector<LevelParamRecord>(levels, levels + count) : defaultLevels();
    g_current = current;
    g_calls.clear();
}
EXPORT_FN void PlaneCb_SetAnswer(const PlaneAnswer* answer, uint8_t formwork)
{
    g_answer = answer ? *answer : PlaneAnswer{};
    g_formworkAnswer = formwork;
}
// The call at the index; the count when out is null.
EXPORT_FN int32_t PlaneCb_Calls(int32_t index, PlaneCall* out)
{
    if (out && index >= 0 && index < static_cast<int32_t>(g_calls.size())) *out = g_calls[index];
    return static_cast<int32_t>(g_calls.size());
}

// The level at the index; the count when out is null.
EXPORT_FN int32_t PlaneCb_Levels(int32_t index, LevelParamRecord* out)
{
    if (out && index >= 0 && index < static_cast<int32_t>(g_levels.size())) *out = g_levels[index];
    return static_cast<int32_t>(g_levels.size());
}

// Each level goes out in a copy of its own, freed after the call, as the command hands them over.
EXPORT_FN uint8_t GetLevelParam(void (*add)(LevelParamRecord*), int32_t* current)
{
    if (!g_running) return 0;
    for (const LevelParamRecord& level : g_levels) {
        auto* copy = new LevelParamRecord(level);
        if (add) add(copy);
        delete copy;
    }
    if (current) *current = g_current;
    return 1;
}

EXPORT_FN uint8_t SetLevelParam(int32_t index, uint8_t runDialog)
{
    PlaneCall call;
    call.kind = PlaneCall::SetLevelParam;
    call.index = index;
    call.pick = runDialog;
    keep(call);
    if (runDialog && !LevelsFromDialog(g_levels)) return 0;
    g_current = index;
    return 1;
}

EXPORT_FN uint8_t InsertInCover(double distance, uint8_t pick, double* start, double* end, double* offset,
                                double* angle, uint8_t* side, uint8_t levelMode, void* /*sheetCall*/)
{
    PlaneCall call;
    call.kind = PlaneCall::InsertInCover;
    call.distance = distance;
    call.pick = pick;
    call.side = side ? *side : 0;
    call.levelMode = levelMode;
    call.angles[0] = angle ? *angle : 0;
    keep(call);
    if (!g_answer.answer) return 0;
    std::memcpy(start, g_answer.start, sizeof g_answer.start);
    std::memcpy(end, g_answer.end, sizeof g_answer.end);
    std::memcpy(offset, g_answer.offset, sizeof g_answer.offset);
    *angle = g_answer.angle;
    if (side && g_answer.toggleSide) *side = !*side;
    return 1;
}

// The plane's frame is the drawing's: the angles stay as they are.
EXPORT_FN void GetBarNewAngles(double* first, double* second, double* plane)
{
    PlaneCall call;
    call.kind = PlaneCall::GetBarNewAngles;
    call.angles[0] = *first;
    call.angles[1] = *second;
    call.angles[2] = *plane;
    keep(call);
}

void DrawRunningMetreElement();

EXPORT_FN uint8_t GetGlFormwork5()
{
    PlaneCall call;
    call.kind = PlaneCall::GetGlFormwork5;
    keep(call);
    if (g_formworkAnswer) DrawRunningMetreElement();
    return g_formworkAnswer;
}
