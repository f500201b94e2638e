// The dialogs of the tangential commands as the tests drive them: each export answers from a queue the
// test filled (its own default once the queue is empty) and counts its calls. KladeniTVyztuze copies the
// test's record into the command's on OK, keeping what the command wrote; StartBar may run a hook first.
// SetActiveFocus (of the row dialogs' library) keeps the window it was given; ReadMaxLength (of the settings
// library) answers 12 m, or 14 m above 12 mm, as that library does without its steel tables.
#include <cstring>
#include <deque>
#include <map>
#include <string>

#include "BarSheetRecords.h"
#include "CKladeniData.h"
#include "InsertRecords.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::map<std::string, std::deque<int32_t>> g_answers;
std::map<std::string, int32_t> g_calls;
TangentialLayingData g_record;
void (*g_startHook)(BarSheetCall*) = nullptr;
void* g_focus = nullptr;

int32_t next(const char* name, int32_t otherwise) {
  ++g_calls[name];
  std::deque<int32_t>& queue = g_answers[name];
  if (queue.empty()) return otherwise;
  const int32_t answer = queue.front();
  queue.pop_front();
  return answer;
}
}  // namespace

EXPORT void Mods_Answers(const char* name, const int32_t* answers, int32_t count) {
  g_answers[name].assign(answers, answers + count);
  g_calls[name] = 0;
}
EXPORT int32_t Mods_Calls(const char* name) { return g_calls[name]; }
EXPORT void Mods_Record(const TangentialLayingData* record) { g_record = *record; }
EXPORT void Mods_StartHook(void (*hook)(BarSheetCall*)) { g_startHook = hook; }

EXPORT int32_t KladeniTVyztuze(TangentialLayingData* record) {
  const int32_t answer = next("KladeniTVyztuze", 2);
  if (answer == 1) {
    TangentialLayingData given = g_record;
    given.mainWindow = record->mainWindow;
    given.layingType = record->layingType;
    given.cutGiven = record->cutGiven;
    given.scale = record->scale;
    *record = given;
  }
  return answer;
}

EXPORT int32_t BarWarning2(void*) { return next("BarWarning2", 1); }
EXPORT int32_t KladeniRada(CKladeniData*, CKladeniData*) { return next("KladeniRada", 1); }

EXPORT int32_t DefinePlace(InsertToPlaneParams* record, int32_t modal) {
  if (!record) return 5100;
  if (!modal) {
    ++g_calls["DefinePlace0"];
    return 1;
  }
  return next("DefinePlace", 1);
}

EXPORT int32_t StartBar(BarSheetCall* call, void*) {
  if (g_startHook) g_startHook(call);
  return next("StartBar", 1);
}

EXPORT void SetActiveFocus(void* window) {
  ++g_calls["SetActiveFocus"];
  g_focus = window;
}
EXPORT void* Mods_Focus() { return g_focus; }

EXPORT double ReadMaxLength(int32_t, double diameter) { return diameter > 12.0 ? 14.0 : 12.0; }
