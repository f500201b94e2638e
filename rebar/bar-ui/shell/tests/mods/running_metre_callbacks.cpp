// The running-metre command's callbacks of the tests' bar plug-in: the bars placed at an axis distance (or
// dragged), the element's end points, as the test sets the answers, and a log of every call. Built into the
// host's module, each call also prints "BMCB <kind> <axis> <interactive> <side> <level>".
#include <vector>

#include "running_metre_calls.h"
#include "win/module.h"

#define EXPORT_FN extern "C" __attribute__((visibility("default")))

#if defined(HOST_COMMANDS)
#include "OvHost.h"
#endif

struct CKladeniBmData;

namespace {

RunningMetreAnswer g_answer;
std::vector<RunningMetreCall> g_calls;
double g_lastAxis = 0.0;  // of the last placement that was not interactive

void keep(const RunningMetreCall& call)
{
    g_calls.push_back(call);
#if defined(HOST_COMMANDS)
    ovPrintf(u"BMCB %d %g %d %d %d\n", call.kind, call.axis, call.interactive, call.side, call.levelGiven);
#endif
}

}  // namespace

// The answers (null: the defaults); the log starts again.
EXPORT_FN void BmCb_SetAnswer(const RunningMetreAnswer* answer)
{
    g_answer = answer ? *answer : RunningMetreAnswer{};
    g_calls.clear();
}

// The call at the index; the count when out is null.
EXPORT_FN int32_t BmCb_Calls(int32_t index, RunningMetreCall* out)
{
    if (out && index >= 0 && index < static_cast<int32_t>(g_calls.size())) *out = g_calls[index];
    return static_cast<int32_t>(g_calls.size());
}

EXPORT_FN uint8_t InsertInCoverBM(double axis, uint8_t interactive, uint8_t* side, uint8_t levelGiven,
                                  CKladeniBmData* /*record*/)
{
    RunningMetreCall call;
    call.kind = RunningMetreCall::InsertInCoverBM;
    call.axis = axis;
    call.interactive = interactive;
    call.side = side ? *side : 0;
    call.levelGiven = levelGiven;
    keep(call);
    if (!interactive) g_lastAxis = axis;
    const uint8_t answer = interactive ? g_answer.dragged : g_answer.placed;
    if (answer && interactive && side && g_answer.turnSide) *side = !*side;
    return answer;
}

EXPORT_FN uint8_t GetEndPoints(double* first, double* second)
{
    RunningMetreCall call;
    call.kind = RunningMetreCall::GetEndPoints;
    keep(call);
    if (!g_answer.endPoints) return 0;
    for (int i = 0; i < 3; ++i) {
        first[i] = g_answer.first[i];
        second[i] = g_answer.second[i];
    }
    return 1;
}

// The element as the running-metre view shows it, sent through the dialog library's scene export: its
// section (600 by 300, between the two end points' plane and the face) and the bars as a line at the last
// axis distance from the face.
void DrawRunningMetreElement()
{
    HMODULE library = GetModuleHandleW(u"PvReoBar.dll");
    void* found = library ? reinterpret_cast<void*>(GetProcAddress(library, "newGLObj2")) : nullptr;
    auto add = reinterpret_cast<void (*)(int32_t, ...)>(found);
    if (!add) return;
    const double corners[4][3] = {{0, 0, 0}, {600, 0, 0}, {600, 300, 0}, {0, 300, 0}};
    add(3, corners[0], corners[1], corners[2], corners[3], int32_t(1), 15);
    const double first[3] = {30, g_lastAxis, 0.1}, last[3] = {570, g_lastAxis, 0.1};
    add(1, first, last, int32_t(2));
}
