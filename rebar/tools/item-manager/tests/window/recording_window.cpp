// The item manager's window library PvReoItemManager.dll for the tests: every export call is logged with
// its arguments, a row record in hex; ManagerDlg and IsFilterActive answer as the test sets them. Built
// also without DestroyManager and without ManagerDlg. In the host program the lines go to the file that
// ITEM_WINDOW_LOG names, with "Detached" when the library is freed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ItemManagerRecords.h"

#define WINDOW_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::vector<std::string> g_log;
int32_t g_managerAnswer = 1;
bool g_filterActive = false;

void log(const std::string& line) {
  g_log.push_back(line);
  if (const char* file = std::getenv("ITEM_WINDOW_LOG")) {
    if (FILE* out = std::fopen(file, "a")) {
      std::fprintf(out, "%s\n", line.c_str());
      std::fclose(out);
    }
  }
}
std::string number(long v) { return std::to_string(v); }

}  // namespace

WINDOW_EXPORT int32_t OrvaDllMain(void*, uint32_t reason, void*) {
  if (reason == 0) log("Detached");
  return 1;
}

WINDOW_EXPORT void Window_Clear() { g_log.clear(); }
WINDOW_EXPORT void Window_SetManagerAnswer(int32_t answer) { g_managerAnswer = answer; }
WINDOW_EXPORT void Window_SetFilterActive(bool active) { g_filterActive = active; }
// The line at the index into the buffer; the number of lines.
WINDOW_EXPORT int32_t Window_Log(int32_t index, char* buffer, int32_t size) {
  if (index >= 0 && index < int32_t(g_log.size()) && buffer && size > 0) {
    std::strncpy(buffer, g_log[size_t(index)].c_str(), size_t(size) - 1);
    buffer[size - 1] = 0;
  }
  return int32_t(g_log.size());
}

#ifndef WITHOUT_MANAGER_DLG
WINDOW_EXPORT int32_t ManagerDlg(void* owner) {
  log(std::string("ManagerDlg ") + (owner ? "owner" : "none"));
  return g_managerAnswer;
}
#endif
WINDOW_EXPORT void ShowManager() { log("ShowManager"); }
#ifndef WITHOUT_DESTROY
WINDOW_EXPORT void DestroyManager() { log("DestroyManager"); }
#endif
WINDOW_EXPORT void UpdateManager(ItemRowData* row) {
  std::string line = "UpdateManager ";
  const auto* bytes = reinterpret_cast<const unsigned char*>(row);
  char hex[3];
  for (size_t i = 0; row && i < sizeof(ItemRowData); ++i) {
    std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
    line += hex;
  }
  log(line);
}
WINDOW_EXPORT void RemoveBarFromDlg(int32_t mark) { log("RemoveBarFromDlg " + number(mark)); }
WINDOW_EXPORT void RenameBarNumber(int32_t from, int32_t to) { log("RenameBarNumber " + number(from) + " " + number(to)); }
WINDOW_EXPORT void ChangeDwg(uint8_t flag) { log("ChangeDwg " + number(flag)); }
WINDOW_EXPORT void ChangeDwgName(const char16_t* name) {
  std::string narrow;
  for (const char16_t* p = name; p && *p; ++p) narrow += char(*p < 128 ? *p : '?');
  log("ChangeDwgName " + narrow);
}
WINDOW_EXPORT bool IsFilterActive() { return g_filterActive; }
