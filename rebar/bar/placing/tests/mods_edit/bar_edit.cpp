// The row dialog library as the restoring of bindings sees it: BindingWarning records each call.
#include <cstdint>
#include <vector>

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::vector<int32_t> calls;  // the percent, negative for a close
}

EXPORT int32_t BindingWarning(void*, void*, int32_t percent, bool show) {
  calls.push_back(show ? percent : -1);
  return 1;
}

EXPORT const std::vector<int32_t>* Binding_Calls() { return &calls; }
EXPORT void Binding_Clear() { calls.clear(); }

// The row distance editor's dialog: each opening or refresh is logged with its record and handed to the
// test's hook (which plays the user's buttons); a close answers closeAnswer. SetDistArray hands on the
// distances the test queued.
#include "RowDistRecord.h"

namespace {
std::vector<RowDistRecord> records;
int32_t closes = 0;
int32_t closeAnswer = 5100;
void (*hook)(RowDistRecord*) = nullptr;
std::vector<double> queued;
}  // namespace

EXPORT int32_t ChangeDistance(RowDistRecord* record) {
  if (!record) {
    ++closes;
    return closeAnswer;
  }
  records.push_back(*record);
  if (hook) hook(record);
  return 1;
}

EXPORT uint32_t SetDistArray(void (*sink)(double*)) {
  for (double& d : queued) sink(&d);
  return static_cast<uint32_t>(queued.size());
}

EXPORT void Dist_Reset(void (*h)(RowDistRecord*), int32_t answer) {
  records.clear();
  closes = 0;
  closeAnswer = answer;
  hook = h;
}
EXPORT void Dist_Queue(const double* values, int32_t count) { queued.assign(values, values + count); }
EXPORT const std::vector<RowDistRecord>* Dist_Records() { return &records; }
EXPORT int32_t Dist_Closes() { return closes; }
