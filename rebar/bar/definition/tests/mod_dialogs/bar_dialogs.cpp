// The bar dialog library for the tests: ErrBar answers what the test put in and counts the questions.
#include <cstdint>

#include "win/types.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
int32_t g_answer = 6;
int32_t g_asked = 0;
int32_t g_lastText = 0;
}  // namespace

EXPORT void ErrBar_Set(int32_t answer) {
  g_answer = answer;
  g_asked = 0;
  g_lastText = 0;
}
EXPORT int32_t ErrBar_Asked() { return g_asked; }
EXPORT int32_t ErrBar_LastText() { return g_lastText; }

EXPORT int32_t ErrBar(HWND, int32_t textId, BOOL) {
  ++g_asked;
  g_lastText = textId;
  return g_answer;
}

// The mark dialogs answer from a queue the test fills (-1 once it is empty) and keep the mark texts asked.
namespace {
int32_t g_markAnswers[8];
int32_t g_markAnswerCount = 0;
int32_t g_markAsked = 0;
char16_t g_markTexts[8][20];

int32_t nextMarkAnswer(const char16_t* mark) {
  if (g_markAsked < 8) {
    int i = 0;
    for (; mark && mark[i] && i < 19; ++i) g_markTexts[g_markAsked][i] = mark[i];
    g_markTexts[g_markAsked][i] = 0;
  }
  const int32_t answer = g_markAsked < g_markAnswerCount ? g_markAnswers[g_markAsked] : -1;
  ++g_markAsked;
  return answer;
}
}  // namespace

EXPORT void MarkDialogs_Set(const int32_t* answers, int32_t count) {
  g_markAnswerCount = count < 8 ? count : 8;
  for (int32_t i = 0; i < g_markAnswerCount; ++i) g_markAnswers[i] = answers[i];
  g_markAsked = 0;
}
EXPORT int32_t MarkDialogs_Asked() { return g_markAsked; }
EXPORT const char16_t* MarkDialogs_Text(int32_t index) { return index >= 0 && index < 8 ? g_markTexts[index] : u""; }

EXPORT int32_t WarningDlg(HWND, const char16_t* mark) { return nextMarkAnswer(mark); }
EXPORT int32_t BarWarningDlg(HWND, const char16_t* mark) { return nextMarkAnswer(mark); }

// The equal running-metre mark warning answers from the same queue and keeps the diameter it was shown.
namespace {
double g_bmDiameter = 0.0;
}  // namespace
EXPORT double BmWarningDlg_Diameter() { return g_bmDiameter; }
EXPORT int32_t BmWarningDlg(HWND, double* diameter, const char16_t*, const char16_t* mark) {
  g_bmDiameter = diameter ? *diameter : 0.0;
  return nextMarkAnswer(mark);
}

// The running-metre mark selection answers from the same queue and keeps the chain it was shown.
#include "LMItemsList.h"
namespace {
int32_t g_lmMarks[8];
int32_t g_lmCount = 0;
char16_t g_lmLastSteel[20];
}  // namespace
EXPORT int32_t SelectLMPosNum_Count() { return g_lmCount; }
EXPORT int32_t SelectLMPosNum_Mark(int32_t index) { return index >= 0 && index < 8 ? g_lmMarks[index] : -1; }
EXPORT const char16_t* SelectLMPosNum_LastSteel() { return g_lmLastSteel; }
EXPORT int32_t SelectLMPosNum(HWND, LMItemsList* first) {
  g_lmCount = 0;
  g_lmLastSteel[0] = 0;
  for (const LMItemsList* e = first; e; e = e->next) {
    if (g_lmCount < 8) g_lmMarks[g_lmCount] = e->mark;
    ++g_lmCount;
    int i = 0;
    for (; e->firstText && e->firstText[i] && i < 19; ++i) g_lmLastSteel[i] = e->firstText[i];
    g_lmLastSteel[i] = 0;
  }
  return nextMarkAnswer(u"");
}
