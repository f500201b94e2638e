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
