// PvReoSetView.dll for the tests: the view settings and visibility sheets log their calls ("SETVIEW SetView
// <kind>", "SETVIEW SetVisibilityDlg") and answer as the test sets it (by default OK, 1). SetElement is
// there to be bound. The visibility sheet shows the test its parent when the test gives a probe.
#include <cstdint>

#include "call_log.h"

namespace {
int32_t g_answer = 1;
void (*g_probe)(void* parent) = nullptr;
}  // namespace

MODULE_EXPORT void SetView_SetAnswer(int32_t answer) { g_answer = answer; }
MODULE_EXPORT int SetView_Log(int index, char* buffer, int size) { return call_log::read(index, buffer, size); }

MODULE_EXPORT int32_t SetView(void* /*parent*/, int32_t kind, void* /*unused*/)
{
    call_log::add("SETVIEW SetView %d", kind);
    return g_answer;
}
// A test that loaded the module itself may look at the calling dialog while the sheet is open.
MODULE_EXPORT void SetView_SetProbe(void (*probe)(void* parent)) { g_probe = probe; }
MODULE_EXPORT int32_t SetVisibilityDlg(void* parent)
{
    call_log::add("SETVIEW SetVisibilityDlg");
    if (g_probe) g_probe(parent);
    return g_answer;
}

MODULE_STUB(SetElement)
