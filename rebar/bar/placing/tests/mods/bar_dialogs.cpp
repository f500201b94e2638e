// The bar dialog library as the cut insertion sees it: StartBar and UmistVPrurezu answer the codes the
// test queued (0 once the queue is empty) and keep a copy of each record as received; a hook the test
// sets may act as the dialog before it answers (define a mark, write the record back).
#include <cstring>
#include <deque>
#include <vector>

#include "BarSheetRecords.h"
#include "SectionPlacementParams.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::deque<int32_t> g_startAnswers, g_placeAnswers;
std::vector<BarSheetCall> g_startLog;
std::vector<SectionPlacementParams> g_placeLog;
void (*g_startHook)(BarSheetCall*) = nullptr;
void (*g_placeHook)(SectionPlacementParams*) = nullptr;

int32_t next(std::deque<int32_t>& answers) {
  if (answers.empty()) return 0;
  const int32_t answer = answers.front();
  answers.pop_front();
  return answer;
}
}  // namespace

EXPORT void Dialogs_Reset(const int32_t* start, int32_t startCount, const int32_t* place, int32_t placeCount) {
  g_startAnswers.assign(start, start + startCount);
  g_placeAnswers.assign(place, place + placeCount);
  g_startLog.clear();
  g_placeLog.clear();
  g_startHook = nullptr;
  g_placeHook = nullptr;
}
EXPORT void Dialogs_Hooks(void (*start)(BarSheetCall*), void (*place)(SectionPlacementParams*)) {
  g_startHook = start;
  g_placeHook = place;
}
EXPORT const std::vector<BarSheetCall>* Dialogs_StartLog() { return &g_startLog; }
EXPORT const std::vector<SectionPlacementParams>* Dialogs_PlaceLog() { return &g_placeLog; }

EXPORT int32_t StartBar(BarSheetCall* record, void*) {
  g_startLog.push_back(*record);
  if (g_startHook) g_startHook(record);
  return next(g_startAnswers);
}

EXPORT int32_t UmistVPrurezu(SectionPlacementParams* record) {
  g_placeLog.push_back(*record);
  if (g_placeHook) g_placeHook(record);
  return next(g_placeAnswers);
}
