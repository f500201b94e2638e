// A table plug-in under its module name that only counts how often the renumbering asks it to bring the
// tables up to date.
#include <cstdint>

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
int32_t g_updates = 0;
}

PROBE_EXPORT bool UpdateTablesContents() {
  ++g_updates;
  return true;
}

PROBE_EXPORT int32_t TableProbeUpdates() { return g_updates; }
