// The dialogs of the field commands as the tests drive them: each export answers from a queue the test
// filled (its own default once the queue is empty) and counts its calls. KladeniTVyztuze and KladeniVyztuze
// copy the test's record into the command's on OK, keeping what the command wrote (the radial one keeps
// what each call was handed); StartBar may run a hook first.
// SetActiveFocus (of the row dialogs' library) keeps the window it was given; ReadMaxLength (of the settings
// library) answers 12 m, or 14 m above 12 mm, as that library does without its steel tables.
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "BarSheetRecords.h"
#include "CKladeniData.h"
#include "InsertRecords.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::map<std::string, std::deque<int32_t>> g_answers;
std::map<std::string, int32_t> g_calls;
TangentialLayingData g_record;
RadialLayingData g_radial;
std::vector<RadialLayingData> g_radialSeen;
void (*g_startHook)(BarSheetCall*) = nullptr;
void* g_focus = nullptr;
double g_covers[2] = {-1, -1};

int32_t next(const char* name, int32_t otherwise) {
  ++g_calls[name];
  std::deque<int32_t>& queue = g_answers[name];
  if (queue.empty()) return otherwise;
  const int32_t answer = queue.front();
  queue.pop_front();
  return answer;
}
// OK (1) hands the test's record over, with the window, cut flag and scale the command wrote and what keep
// takes from the command's record as well.
template <class Record, class Keep>
int32_t placingDialog(const char* name, Record* record, const Record& test, Keep keep) {
  const int32_t answer = next(name, 2);
  if (answer == 1) {
    Record given = test;
    given.mainWindow = record->mainWindow;
    given.cutGiven = record->cutGiven;
    given.scale = record->scale;
    keep(given, *record);
    *record = given;
  }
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
// The edge covers the modal placement definition hands back; negative: the record's own.
EXPORT void Mods_Covers(double first, double second) { g_covers[0] = first, g_covers[1] = second; }

EXPORT int32_t KladeniTVyztuze(TangentialLayingData* record) {
  return placingDialog("KladeniTVyztuze", record, g_record, [](TangentialLayingData& given, const TangentialLayingData& own) {
    given.layingType = own.layingType;
  });
}

EXPORT void Mods_RadialRecord(const RadialLayingData* record) {
  g_radial = *record;
  g_radialSeen.clear();
}
EXPORT int32_t Mods_RadialSeen(int32_t index, RadialLayingData* record) {
  if (index < 0 || static_cast<size_t>(index) >= g_radialSeen.size()) return 0;
  *record = g_radialSeen[index];
  return 1;
}

EXPORT int32_t KladeniVyztuze(RadialLayingData* record) {
  g_radialSeen.push_back(*record);
  return placingDialog("KladeniVyztuze", record, g_radial,
                       [](RadialLayingData& given, const RadialLayingData& own) { given.style = own.style; });
}

EXPORT int32_t BarWarning2(void*) { return next("BarWarning2", 1); }
EXPORT int32_t KladeniRada(CKladeniData*, CKladeniData*) { return next("KladeniRada", 1); }

EXPORT int32_t DefinePlace(InsertToPlaneParams* record, int32_t modal) {
  if (!record) return 5100;
  if (!modal) {
    ++g_calls["DefinePlace0"];
    return 1;
  }
  if (g_covers[0] >= 0) record->extraCover1 = g_covers[0];
  if (g_covers[1] >= 0) record->extraCover2 = g_covers[1];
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
