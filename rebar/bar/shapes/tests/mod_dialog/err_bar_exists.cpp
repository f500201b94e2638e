// The bar dialog library for the catalogue tests: ErrBarExists answers what the test set and keeps the marks
// it was asked about.
#include <cstdint>

#include "win/types.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
int32_t g_answers[4] = {6, 6, 6, 6};
int32_t g_asked = 0;
int32_t g_marks[4] = {};
}  // namespace

EXPORT void ErrBarExists_Set(int32_t first, int32_t second) {
  g_answers[0] = first;
  g_answers[1] = second;
  g_answers[2] = g_answers[3] = second;
  g_asked = 0;
}
EXPORT int32_t ErrBarExists_Asked() { return g_asked; }
EXPORT int32_t ErrBarExists_Mark(int32_t index) { return index >= 0 && index < 4 ? g_marks[index] : 0; }
EXPORT int32_t ErrBarExists(HWND, int32_t mark) {
  const int32_t i = g_asked < 4 ? g_asked : 3;
  g_marks[i] = mark;
  ++g_asked;
  return g_answers[i];
}
