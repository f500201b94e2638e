// The length-change dialog as the row trimming sees it: each call answers the next queued code (17 once
// the queue is empty) after writing the next queued segment flags, and the calls are counted with the
// arguments they brought.
#include <cstdint>
#include <deque>
#include <vector>

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::deque<int32_t> g_answers;
std::deque<std::vector<int32_t>> g_flags;
std::vector<std::vector<int32_t>> g_calls;  // count, mode, permission, selection, flags as received
}  // namespace

EXPORT void ChangeLength_Reset(const int32_t* answers, int32_t count) {
  g_answers.assign(answers, answers + count);
  g_flags.clear();
  g_calls.clear();
}
EXPORT void ChangeLength_QueueFlags(const int32_t* flags, int32_t count) { g_flags.emplace_back(flags, flags + count); }
EXPORT const std::vector<std::vector<int32_t>>* ChangeLength_Calls() { return &g_calls; }

EXPORT int32_t ChangeLengthDlg(void*, int32_t* choice, int32_t** segmentFlags, int32_t flagCount, int32_t mode,
                               int32_t allowPick, int32_t selectionMode, uint8_t*) {
  std::vector<int32_t> call{flagCount, mode, allowPick, selectionMode};
  for (int32_t i = 0; i < flagCount; ++i) call.push_back((*segmentFlags)[i]);
  g_calls.push_back(call);
  const int32_t answer = g_answers.empty() ? 17 : g_answers.front();
  if (!g_answers.empty()) g_answers.pop_front();
  if (answer == 1 || answer == 13 || answer == 28) {
    if (!g_flags.empty()) {
      for (int32_t i = 0; i < flagCount && i < static_cast<int32_t>(g_flags.front().size()); ++i)
        (*segmentFlags)[i] = g_flags.front()[i];
      g_flags.pop_front();
    }
    *choice = 1;
  }
  return answer;
}
