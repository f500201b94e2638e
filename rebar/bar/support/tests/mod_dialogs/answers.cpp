// The answers the real dialogs never give, for the picks and the element bridge, which are handed their
// dialog library: the export answers what the test set and counts its calls. Built once as
// Warning2DAnswers.dll (Warning2D) and once as ElementWarningAnswers.dll (ElementWarning).
#include <cstdint>

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
int32_t g_answer = 1;
int32_t g_calls = 0;
int32_t g_flag = -1;
}  // namespace

EXPORT void Answer_Set(int32_t answer) {
  g_answer = answer;
  g_calls = 0;
}
EXPORT int32_t Answer_Calls() { return g_calls; }
EXPORT int32_t Answer_Flag() { return g_flag; }

EXPORT int32_t DIALOG_EXPORT(void*, int32_t flag) {
  ++g_calls;
  g_flag = flag;
  return g_answer;
}
