// PvReoEdit.dll for the tests of the edit plug-in's commands: the property sheet, the formwork edit sheet
// and the scheme editor answer as the test tells them and log each record they are handed as
// "<entry> <hex of its bytes>". The sheets write the bytes a test gives them into the record they
// accept; the scheme editor plays the segment changes a test gives it through the plug-in's callbacks, as
// the real editor does (PvReoEdit.orx looked up by name for each call).
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "BarEditParams.h"
#include "FormworkEditData.h"
#include "win/module.h"

#define MODULE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

int32_t g_answer = 2;
std::vector<std::string> g_log;
struct Patch {
  int32_t offset;
  std::vector<unsigned char> bytes;
};
std::vector<Patch> g_patches;
struct SegmentChange {
  int32_t segment;
  double length, oldLength;
};
std::vector<SegmentChange> g_changes;

void log(const char* entry, const void* record, size_t size) {
  std::string line = entry;
  line += ' ';
  char hex[3];
  for (size_t i = 0; record && i < size; ++i) {
    std::snprintf(hex, sizeof hex, "%02x", static_cast<const unsigned char*>(record)[i]);
    line += hex;
  }
  g_log.push_back(line);
}

// Written only into a record the dialog accepts (OK, or the sheet's apply to the selection or the mark).
void patch(void* record, size_t size) {
  if (!record || (g_answer != 1 && g_answer != 36 && g_answer != 37)) return;
  for (const Patch& p : g_patches)
    if (p.offset >= 0 && p.offset + p.bytes.size() <= size)
      std::memcpy(static_cast<unsigned char*>(record) + p.offset, p.bytes.data(), p.bytes.size());
}

template <class Fn>
Fn callback(HMODULE plugin, const char* name) {
  return plugin ? reinterpret_cast<Fn>(GetProcAddress(plugin, name)) : nullptr;
}

}  // namespace

MODULE_EXPORT void CmdDlg_SetAnswer(int32_t answer) { g_answer = answer; }
MODULE_EXPORT void CmdDlg_SetPatch(int32_t offset, const void* bytes, int32_t size) {
  if (!bytes || size <= 0) return;
  const auto* from = static_cast<const unsigned char*>(bytes);
  g_patches.push_back({offset, std::vector<unsigned char>(from, from + size)});
}
MODULE_EXPORT void CmdDlg_AddSegmentChange(int32_t segment, double length, double oldLength) {
  g_changes.push_back({segment, length, oldLength});
}
// The log read so far goes; what the test told the dialogs stays until the reset.
MODULE_EXPORT void CmdDlg_Clear() { g_log.clear(); }
MODULE_EXPORT void CmdDlg_Reset() {
  g_log.clear();
  g_patches.clear();
  g_changes.clear();
  g_answer = 2;
}
MODULE_EXPORT int CmdDlg_Log(int index, char* buffer, int size) {
  if (index >= 0 && index < static_cast<int>(g_log.size()) && buffer && size > 0) {
    std::strncpy(buffer, g_log[index].c_str(), static_cast<size_t>(size) - 1);
    buffer[size - 1] = 0;
  }
  return static_cast<int>(g_log.size());
}

MODULE_EXPORT int32_t BarEdit(BarEditParams* params) {
  log("BarEdit", params, sizeof(BarEditParams));
  if (!params) return -1;
  patch(params, sizeof(BarEditParams));
  return g_answer;
}

MODULE_EXPORT int32_t FormworkEdit(FormworkEditData* record) {
  log("FormworkEdit", record, sizeof(FormworkEditData));
  if (!record) return -1;
  patch(record, sizeof(FormworkEditData));
  return g_answer;
}

// The scheme editor: each segment change through ChangeSeg (a length change, not the first of the apply),
// then the scheme redrawn and the list refilled; "ChangeSeg <segment> <answer>" logged per change.
MODULE_EXPORT int32_t SumBarEdit(BarEditParams* record) {
  log("SumBarEdit", record, sizeof(BarEditParams));
  if (!record) return -1;
  if (g_answer != 1) return g_answer;
  HMODULE plugin = LoadLibraryW(u"PvReoEdit.orx");
  using ChangeSegFn = uint8_t (*)(int32_t, double, double, double, uint8_t, uint8_t, int32_t);
  const auto changeSeg = callback<ChangeSegFn>(plugin, "ChangeSeg");
  const auto redraw = callback<uint8_t (*)()>(plugin, "RedrawSummary");
  const auto fill = callback<uint8_t (*)(BarEditParams*)>(plugin, "FillSegmentInfo");
  for (const SegmentChange& c : g_changes) {
    const uint8_t done = changeSeg ? changeSeg(c.segment, c.length, 0.0, c.oldLength, 0, 0, -1) : 0;
    g_log.push_back("ChangeSeg " + std::to_string(c.segment) + " " + std::to_string(done));
  }
  if (redraw) redraw();
  if (fill) fill(record);
  if (plugin) FreeLibrary(plugin);
  return 1;
}
