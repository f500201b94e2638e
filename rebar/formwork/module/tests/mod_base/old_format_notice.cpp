// The project settings library as the owner of shapes meets it: its old-format notice counts its calls and
// ends, as the real one does, by raising the reinforcement exception.
#include <cstdint>

#include "YlTzException.h"

namespace {
int32_t g_calls = 0;
}

extern "C" __attribute__((visibility("default"))) void DialogRCD() {
  ++g_calls;
  throw YlRcException(nullptr, 0, nullptr, nullptr, 1004);
}

extern "C" __attribute__((visibility("default"))) int32_t NoticeCalls() { return g_calls; }
