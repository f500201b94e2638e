// Stand-in for the formwork dialog library PvReoFormwork.dll: IsEntity says on the command line what the
// drawing dialog was told; LayerNoExists gives the answer a test set with SetLayerNoExistsAnswer.
#include <cstdint>

#include "OvHost.h"
#include "win/types.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
int32_t g_answer = 7;
}  // namespace

EXPORT void IsEntity(uint8_t changed) { ovPrintf(u"IsEntity %d\n", static_cast<int>(changed)); }

EXPORT int32_t LayerNoExists(HWND, const char16_t* name) {
  ovPrintf(u"LayerNoExists %s\n", name ? name : u"");
  return g_answer;
}

EXPORT void SetLayerNoExistsAnswer(int32_t answer) { g_answer = answer; }
