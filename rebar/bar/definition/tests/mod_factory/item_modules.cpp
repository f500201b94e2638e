// The item manager for the factory tests, under its real file name. The renumbering is done by the test
// through a hook; every call is counted with its arguments. Built without ITEM_MANAGER it lacks its export.
#include <cstdint>

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
int32_t g_calls = 0;
intptr_t g_first = 0;
intptr_t g_second = 0;
}  // namespace

EXPORT int32_t ItemDouble_Calls() { return g_calls; }
EXPORT intptr_t ItemDouble_First() { return g_first; }
EXPORT intptr_t ItemDouble_Second() { return g_second; }
EXPORT void ItemDouble_Reset() { g_calls = 0, g_first = 0, g_second = 0; }

#ifdef ITEM_MANAGER
namespace {
int32_t (*g_rename)(int32_t, int32_t) = nullptr;
}
EXPORT void ItemDouble_SetRename(int32_t (*rename)(int32_t, int32_t)) { g_rename = rename; }
EXPORT int32_t RenameItem(int32_t oldMark, int32_t newMark) {
  ++g_calls;
  g_first = oldMark;
  g_second = newMark;
  return g_rename ? g_rename(oldMark, newMark) : 0;
}
#endif

