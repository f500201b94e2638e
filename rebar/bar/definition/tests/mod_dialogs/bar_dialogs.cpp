// The bar dialog library for the tests: ErrBar answers what the test put in and counts the questions.
#include <cstdint>

#include "win/types.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
int32_t g_answer = 6;
int32_t g_asked = 0;
int32_t g_lastText = 0;
}  // namespace

EXPORT void ErrBar_Set(int32_t answer) {
  g_answer = answer;
  g_asked = 0;
  g_lastText = 0;
}
EXPORT int32_t ErrBar_Asked() { return g_asked; }
EXPORT int32_t ErrBar_LastText() { return g_lastText; }

EXPORT int32_t ErrBar(HWND, int32_t textId, BOOL) {
  ++g_asked;
  g_lastText = textId;
  return g_answer;
}
