// PvReoItemManager.orx for the tests of the edit plug-in (built once without its exports): ShiftPrompt,
// RenameItemEx, EraseItem and RedrawDescriptions answer as the test sets them and log each call with its
// arguments.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#define MODULE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

int32_t g_answer = 1;
std::vector<std::string> g_log;

void log(const char* format, long a, long b = 0, long c = 0) {
  char line[128];
  std::snprintf(line, sizeof line, format, a, b, c);
  g_log.push_back(line);
}

}  // namespace

MODULE_EXPORT void ItemMgr_SetAnswer(int32_t answer) { g_answer = answer; }
MODULE_EXPORT void ItemMgr_Clear() { g_log.clear(); }
// Line index into the buffer; the number of lines.
MODULE_EXPORT int ItemMgr_Log(int index, char* buffer, int size) {
  if (index >= 0 && index < static_cast<int>(g_log.size()) && buffer && size > 0) {
    std::strncpy(buffer, g_log[index].c_str(), static_cast<size_t>(size) - 1);
    buffer[size - 1] = 0;
  }
  return static_cast<int>(g_log.size());
}

#ifndef WITHOUT_ITEM_EXPORTS
MODULE_EXPORT uint8_t ShiftPrompt(int32_t a, int32_t b, int32_t c) {
  log("ShiftPrompt %ld %ld %ld", a, b, c);
  return g_answer ? 1 : 0;
}
MODULE_EXPORT bool RenameItemEx(int32_t from, int32_t to, int32_t ask) {
  log("RenameItemEx %ld %ld %ld", from, to, ask);
  return g_answer != 0;
}
MODULE_EXPORT void EraseItem(int32_t mark) { log("EraseItem %ld", mark); }
// The definition id crosses as the kit's id value; logged as set or null.
MODULE_EXPORT bool RedrawDescriptions(void* definition) {
  log("RedrawDescriptions %ld", definition ? 1 : 0);
  return g_answer != 0;
}
#endif
