// What a benchmark program ends once its benchmarks have run, before its process's statics go: the host it
// started. An exit handler would come too late: it runs after every static made since it was set (a
// plug-in's state, the UI framework's, the GL library's, the plug-ins' caches) is gone, and stopping the
// host then closes what is still open through them.
#pragma once

#include <vector>

namespace orvabench {

inline std::vector<void (*)()>& endOfRun() {
  static std::vector<void (*)()> ends;
  return ends;
}

// Run by the benchmarks' main once they have run, the last given first.
inline void atEndOfRun(void (*end)()) { endOfRun().push_back(end); }

inline void runEndOfRun() {
  std::vector<void (*)()>& ends = endOfRun();
  while (!ends.empty()) {
    void (*end)() = ends.back();
    ends.pop_back();
    end();
  }
}

}  // namespace orvabench
