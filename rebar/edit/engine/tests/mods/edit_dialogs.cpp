// PvReoEdit.dll for the tests of the edit plug-in: the four dialogs of the bar edit (built once without
// ringOverlapDlg), the segment dialog and the new bar spacing dialog answer as the test sets them and log each
// record they are handed as "<entry> <hex of its bytes>". The segment dialog plays the user's side of the
// modeless dialog from the actions a test gives it (EditDlg_SegmentAct): it writes its fields into the record,
// sets the state and posts a line feed to the view window, as the real dialog does.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BarEditParams.h"
#include "NewBarsDistData.h"
#include "SegmentDialogParams.h"
#include "ui/user.h"

#define MODULE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

int32_t g_answer = 1;
double g_factor = 1.0;
std::vector<std::string> g_log;
// Bytes the dialog writes into the record it is handed when it accepts, each at its offset; and the bend
// diameters the bend dialog writes into the engine's array (none: untouched).
struct Patch {
  int32_t offset;
  std::vector<unsigned char> bytes;
};
std::vector<Patch> g_patches;
double g_bend = -1.0;
// The open segment dialog's record (null: none open).
SegmentDialogParams* g_segments = nullptr;
bool g_refuseSegments = false;
int32_t g_segmentUpdates = 0;

void patch(void* record, size_t size) {
  if (!record || g_answer < 0 || g_answer == 2) return;
  for (const Patch& p : g_patches)
    if (p.offset >= 0 && p.offset + p.bytes.size() <= size)
      std::memcpy(static_cast<unsigned char*>(record) + p.offset, p.bytes.data(), p.bytes.size());
}

void log(const char* entry, const void* record, size_t size) {
  std::string line = entry;
  line += ' ';
  const auto* bytes = static_cast<const unsigned char*>(record);
  char hex[3];
  for (size_t i = 0; record && i < size; ++i) {
    std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
    line += hex;
  }
  g_log.push_back(line);
}

}  // namespace

MODULE_EXPORT void EditDlg_SetAnswer(int32_t answer) { g_answer = answer; }
MODULE_EXPORT void EditDlg_SetFactor(double factor) { g_factor = factor; }
MODULE_EXPORT void EditDlg_SetPatch(int32_t offset, const void* bytes, int32_t size) {
  if (!bytes || size <= 0) return;
  const auto* from = static_cast<const unsigned char*>(bytes);
  g_patches.push_back({offset, std::vector<unsigned char>(from, from + size)});
}
MODULE_EXPORT void EditDlg_SetBends(double diameter) { g_bend = diameter; }
MODULE_EXPORT void EditDlg_Clear() {
  g_log.clear();
  g_segments = nullptr;
  g_refuseSegments = false;
  g_segmentUpdates = 0;
  g_patches.clear();
  g_bend = -1.0;
}
// Line index into the buffer; the number of lines.
MODULE_EXPORT int EditDlg_Log(int index, char* buffer, int size) {
  if (index >= 0 && index < static_cast<int>(g_log.size()) && buffer && size > 0) {
    std::strncpy(buffer, g_log[index].c_str(), static_cast<size_t>(size) - 1);
    buffer[size - 1] = 0;
  }
  return static_cast<int>(g_log.size());
}

MODULE_EXPORT int32_t BarEdit(BarEditParams* params) {
  log("BarEdit", params, sizeof(BarEditParams));
  patch(params, sizeof(BarEditParams));
  return params ? g_answer : -1;
}
MODULE_EXPORT int32_t VertexDlg(void* /*owner*/, void* /*id*/, BarEditParams* params) {
  log("VertexDlg", params, sizeof(BarEditParams));
  patch(params, sizeof(BarEditParams));
  if (params && g_answer == 1 && g_bend >= 0.0 && params->bendDiameters)
    for (int32_t i = 0; i < params->bendDiameterCount; ++i) params->bendDiameters[i] = g_bend;
  return params ? g_answer : -1;
}
MODULE_EXPORT int32_t AnchorDlg(void* /*owner*/, void* /*id*/, double /*diameterMm*/, BarAnchorParams* anchor) {
  log("AnchorDlg", anchor, sizeof(BarAnchorParams));
  patch(anchor, sizeof(BarAnchorParams));
  return anchor ? g_answer : -1;
}
#ifndef WITHOUT_RING_OVERLAP
MODULE_EXPORT int32_t ringOverlapDlg(void* /*owner*/, void* /*id*/, BarEditParams* params) {
  log("ringOverlapDlg", params, sizeof(BarEditParams));
  patch(params, sizeof(BarEditParams));
  return params ? g_answer : -1;
}
#endif
// The modeless segment dialog: one at a time, refused (-1) while one is open or when the test says so.
MODULE_EXPORT void EditDlg_RefuseSegments(int32_t refuse) { g_refuseSegments = refuse != 0; }
MODULE_EXPORT int32_t EditDlg_SegmentsOpen() { return g_segments ? 1 : 0; }
MODULE_EXPORT int32_t EditDlg_SegmentUpdates() { return g_segmentUpdates; }

MODULE_EXPORT int32_t EditBarSegmentsDlg(SegmentDialogParams* params) {
  log("EditBarSegmentsDlg", params, sizeof(SegmentDialogParams));
  if (!params || g_refuseSegments || g_segments) return -1;
  g_segments = params;
  return 1;
}

// Shows the record again, or goes away when the editor closes it.
MODULE_EXPORT void UpdateSegmentsDlg() {
  if (!g_segments) return;
  ++g_segmentUpdates;
  log("UpdateSegmentsDlg", g_segments, sizeof(SegmentDialogParams));
  if (g_segments->dialogState == SegmentDialogParams::kClosed) g_segments = nullptr;
}

// What the user does in the open dialog, as words and values: "kind 2", "variant 1", "length 1500",
// "angle 30" (degrees), "anchorage 300", "cover 25", "shift 40" change fields and post a request (state 1);
// "ok" and "cancel" post state 2 or 3 and close the dialog. False without an open dialog or for an unknown word.
MODULE_EXPORT int32_t EditDlg_SegmentAct(const char* action) {
  if (!g_segments || !action) return 0;
  SegmentDialogParams& p = *g_segments;
  int32_t state = SegmentDialogParams::kRequest;
  const char* at = action;
  char word[32];
  int used = 0;
  while (std::sscanf(at, " %31s%n", word, &used) == 1) {
    at += used;
    const std::string w = word;
    if (w == "ok" || w == "cancel") {
      state = w == "ok" ? SegmentDialogParams::kFinished : SegmentDialogParams::kClosed;
      continue;
    }
    double value = 0.0;
    if (std::sscanf(at, " %lf%n", &value, &used) != 1) return 0;
    at += used;
    if (w == "kind") p.editKind = static_cast<int32_t>(value);
    else if (w == "variant") p.anchorageVariant = static_cast<int32_t>(value);
    else if (w == "length") p.segmentLength = value;
    else if (w == "angle") p.segmentAngle = value * 3.141592653589793 / 180.0;
    else if (w == "anchorage") p.anchorageLength = value;
    else if (w == "cover") p.cover = value;
    else if (w == "shift") p.shiftDistance = value;
    else return 0;
  }
  p.dialogState = state;
  log("EditDlg_SegmentAct", &p, sizeof(SegmentDialogParams));
  PostMessageW(static_cast<HWND>(p.viewWindow), WM_CHAR, u'\n', 0);
  if (state != SegmentDialogParams::kRequest) g_segments = nullptr;
  return 1;
}
// The new bar spacing dialog: accepted (1) with the factor set, the coefficient untouched otherwise.
MODULE_EXPORT int64_t NewBarsDist(NewBarsDistData* data) {
  log("NewBarsDist", data, sizeof(NewBarsDistData));
  if (!data) return -1;
  if (g_answer == 1) data->coefficient = g_factor;
  return g_answer;
}
