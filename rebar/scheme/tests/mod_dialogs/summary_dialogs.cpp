// The scheme dialog library for the tests, under its real file name: the replace-all dialog answers what the
// test set and fills the relaying matrix it was given; every call is counted with its marks.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Ge/GeMatrix3d.h"
#include "SchemeRecords.h"
#include "win/module.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
int32_t g_answer = 1;
OdGeMatrix3d g_relay;
int32_t g_calls = 0;
std::u16string g_oldMark, g_newMark;
}  // namespace

EXPORT void ReplaceAll_Set(int32_t answer, const OdGeMatrix3d* relay) {
  g_answer = answer;
  g_relay = relay ? *relay : OdGeMatrix3d::kIdentity;
  g_calls = 0;
  g_oldMark.clear();
  g_newMark.clear();
}
EXPORT int32_t ReplaceAll_Calls() { return g_calls; }
EXPORT const char16_t* ReplaceAll_OldMark() { return g_oldMark.c_str(); }
EXPORT const char16_t* ReplaceAll_NewMark() { return g_newMark.c_str(); }

EXPORT int32_t showDlgReplaceAll(void*, const char16_t* oldMark, const char16_t* newMark, OdGeMatrix3d* relay) {
  ++g_calls;
  g_oldMark = oldMark ? oldMark : u"";
  g_newMark = newMark ? newMark : u"";
  if (g_answer == 1 && relay) *relay = g_relay;
  return g_answer;
}

// The scheme dialog: the four records it was given are kept, the test's edit (when set) changes them as a
// user would, and the answer is the test's.
namespace {
using SummaryEdit = void (*)(void* data, void* settings, void* lines, void* itemSettings);
int32_t g_summaryAnswer = 1;
SummaryEdit g_summaryEdit = nullptr;
int32_t g_summaryCalls = 0;
void* g_summaryRecords[4] = {};
}  // namespace

EXPORT void SummaryDlg_Set(int32_t answer, SummaryEdit edit) {
  g_summaryAnswer = answer;
  g_summaryEdit = edit;
  g_summaryCalls = 0;
  for (void*& r : g_summaryRecords) r = nullptr;
}
EXPORT int32_t SummaryDlg_Calls() { return g_summaryCalls; }
EXPORT void* SummaryDlg_Record(int32_t index) { return index >= 0 && index < 4 ? g_summaryRecords[index] : nullptr; }

EXPORT int32_t showSummaryDlg(void* data, void* settings, void* lines, void* itemSettings) {
  ++g_summaryCalls;
  void* records[4] = {data, settings, lines, itemSettings};
  for (int i = 0; i < 4; ++i) g_summaryRecords[i] = records[i];
  if (g_summaryEdit) g_summaryEdit(data, settings, lines, itemSettings);
  return g_summaryAnswer;
}

// The scheme edit dialog: the test's edit sees (and may change) the five records while the dialog is up;
// the answer is the test's.
namespace {
using EditDialogEdit = void (*)(void* data, void* settings, void* lines, void* itemSettings, uint32_t* itemFlags);
int32_t g_editAnswer = 1;
EditDialogEdit g_editEdit = nullptr;
int32_t g_editCalls = 0;
}  // namespace

EXPORT void EditDlg_Set(int32_t answer, EditDialogEdit edit) {
  g_editAnswer = answer;
  g_editEdit = edit;
  g_editCalls = 0;
}
EXPORT int32_t EditDlg_Calls() { return g_editCalls; }

EXPORT int32_t showDlgForEdit(void* data, void* settings, void* lines, void* itemSettings, uint32_t* itemFlags) {
  ++g_editCalls;
  if (g_editEdit) g_editEdit(data, settings, lines, itemSettings, itemFlags);
  return g_editAnswer;
}

// The opening dialog: the record it was given is kept; the test's edit changes it (answer 1) or, as a
// preview the user then cancels, changes a copy that the scheme in the drawing is shown through the
// plug-in's setSumOpenParams.
namespace {
using OpeningEdit = void (*)(SumOpenParam* record);
int32_t g_openingAnswer = 1;
OpeningEdit g_openingEdit = nullptr;
int32_t g_openingCalls = 0;
SumOpenParam g_openingShown;
}  // namespace

EXPORT void OpeningDlg_Set(int32_t answer, OpeningEdit edit) {
  g_openingAnswer = answer;
  g_openingEdit = edit;
  g_openingCalls = 0;
  g_openingShown = SumOpenParam();
}
EXPORT int32_t OpeningDlg_Calls() { return g_openingCalls; }
EXPORT const SumOpenParam* OpeningDlg_Shown() { return &g_openingShown; }

EXPORT int32_t showDlgOpening(OdDbObjectId* scheme, SumOpenParam* record) {
  ++g_openingCalls;
  if (!record) return 0;
  g_openingShown = *record;
  if (g_openingAnswer == 1) {
    if (g_openingEdit) g_openingEdit(record);
    return 1;
  }
  SumOpenParam preview = *record;
  if (g_openingEdit) g_openingEdit(&preview);
  using Preview = void (*)(const OdDbObjectId*, const SumOpenParam*);
  if (void* plugin = GetModuleHandleW(u"PvReoBarSummary.orx"))
    if (auto show = reinterpret_cast<Preview>(GetProcAddress(static_cast<HMODULE>(plugin), "setSumOpenParams")))
      show(scheme, &preview);
  return g_openingAnswer;
}
