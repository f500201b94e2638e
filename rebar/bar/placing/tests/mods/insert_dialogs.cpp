// The laying dialog library as the cut insertion sees it: KladeniRada answers the codes the test queued
// (2, Cancel, once the queue is empty) and keeps a copy of both records as received.
#include <deque>
#include <utility>
#include <vector>

#include "CKladeniData.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::deque<int32_t> g_answers;
std::vector<std::pair<CKladeniData, CKladeniData>> g_log;
}  // namespace

EXPORT void Laying_Reset(const int32_t* answers, int32_t count) {
  g_answers.assign(answers, answers + count);
  g_log.clear();
}
EXPORT const std::vector<std::pair<CKladeniData, CKladeniData>>* Laying_Log() { return &g_log; }

EXPORT int32_t KladeniRada(CKladeniData* input, CKladeniData* solved) {
  g_log.emplace_back(*input, *solved);
  if (g_answers.empty()) return 2;
  const int32_t answer = g_answers.front();
  g_answers.pop_front();
  return answer;
}
