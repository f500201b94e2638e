// Stand-in for the view settings library PvReoSetView.dll: ElementWarning answers what a test told it
// (SetElementWarningAnswer) and says on the command line that it was asked.
#include <cstdint>

#include "OvHost.h"
#include "win/types.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
int32_t g_answer = 0;
}  // namespace

EXPORT int32_t ElementWarning(HWND, int32_t) {
  ovPrintf(u"ElementWarning %d\n", static_cast<int>(g_answer));
  return g_answer;
}

EXPORT void SetElementWarningAnswer(int32_t answer) { g_answer = answer; }
