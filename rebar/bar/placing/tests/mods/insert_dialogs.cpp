// The laying dialogs as the cut insertion sees them: Kladeni and ZmenaVKladeni answer the codes the test
// queued (2, Cancel, once the queue is empty), keep every record as received, and a hook the test sets may
// act as the dialog before it answers (choose the laying, write the record back). KladeniRada and
// KladeniOblouk answer from queues of their own and keep both records they were given; KladeniOblouk
// fails (-1) once its queue is empty, as its Cancel only opens it again.
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "CKladeniData.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::deque<int32_t> g_layingAnswers, g_changeAnswers;
std::vector<CKladeniData> g_layingLog;
std::vector<std::u16string> g_changeLog;
void (*g_layingHook)(CKladeniData*) = nullptr;
std::deque<int32_t> g_rowAnswers;
std::vector<std::pair<CKladeniData, CKladeniData>> g_rowLog;
std::deque<int32_t> g_arcAnswers;
std::vector<std::pair<CKladeniData, CKladeniData>> g_arcLog;

int32_t next(std::deque<int32_t>& answers, int32_t otherwise) {
  if (answers.empty()) return otherwise;
  const int32_t answer = answers.front();
  answers.pop_front();
  return answer;
}
}  // namespace

EXPORT void Laying_Reset(const int32_t* laying, int32_t layingCount, const int32_t* change, int32_t changeCount) {
  g_layingAnswers.assign(laying, laying + layingCount);
  g_changeAnswers.assign(change, change + changeCount);
  g_layingLog.clear();
  g_changeLog.clear();
  g_layingHook = nullptr;
}
EXPORT void Laying_Hook(void (*hook)(CKladeniData*)) { g_layingHook = hook; }
EXPORT const std::vector<CKladeniData>* Laying_Log() { return &g_layingLog; }
EXPORT const std::vector<std::u16string>* Laying_ChangeLog() { return &g_changeLog; }

EXPORT int32_t Kladeni(CKladeniData* record) {
  if (!record || !record->mainWindow) return -1;
  g_layingLog.push_back(*record);
  if (g_layingHook) g_layingHook(record);
  return next(g_layingAnswers, 2);
}

EXPORT int32_t ZmenaVKladeni(void*, const char16_t* marks, uint8_t* followUp) {
  g_changeLog.push_back(marks ? marks : u"");
  if (followUp) *followUp = 0;
  return next(g_changeAnswers, 17);
}

EXPORT void RowLaying_Reset(const int32_t* answers, int32_t count) {
  g_rowAnswers.assign(answers, answers + count);
  g_rowLog.clear();
}
EXPORT const std::vector<std::pair<CKladeniData, CKladeniData>>* RowLaying_Log() { return &g_rowLog; }

EXPORT int32_t KladeniRada(CKladeniData* input, CKladeniData* solved) {
  g_rowLog.emplace_back(*input, *solved);
  return next(g_rowAnswers, 2);
}

EXPORT void ArcLaying_Reset(const int32_t* answers, int32_t count) {
  g_arcAnswers.assign(answers, answers + count);
  g_arcLog.clear();
}
EXPORT const std::vector<std::pair<CKladeniData, CKladeniData>>* ArcLaying_Log() { return &g_arcLog; }

EXPORT int32_t KladeniOblouk(CKladeniData* input, CKladeniData* solved) {
  g_arcLog.emplace_back(*input, *solved);
  return next(g_arcAnswers, -1);
}
