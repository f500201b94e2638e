// Stand-in for the view settings library PvReoSetView.dll: ElementWarning and SetElement answer what a
// test told them (SetElementWarningAnswer, SetElementAnswer) and say on the command line that they were
// asked. SetElement runs its pick first when told to: the formwork plug-in's GetElementRC, as the sheet's
// pick button does, and reports the index it got.
#include <cstdint>

#include "OvHost.h"
#include "win/module.h"
#include "win/types.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
int32_t g_answer = 0;
int32_t g_sheetAnswer = 1;
bool g_pick = false;
}  // namespace

EXPORT int32_t ElementWarning(HWND, int32_t) {
  ovPrintf(u"ElementWarning %d\n", static_cast<int>(g_answer));
  return g_answer;
}

EXPORT void SetElementWarningAnswer(int32_t answer) { g_answer = answer; }

EXPORT int32_t SetElement(HWND, int32_t mode) {
  ovPrintf(u"SetElement %d\n", static_cast<int>(mode));
  if (g_pick) {
    HMODULE formwork = LoadLibraryW(u"PvReoFormwork.orx");
    using GetElementRCFn = int32_t (*)(uint32_t*);
    auto pick = formwork ? reinterpret_cast<GetElementRCFn>(reinterpret_cast<void*>(GetProcAddress(formwork, "GetElementRC"))) : nullptr;
    if (pick) {
      uint32_t index = 99;
      const int32_t found = pick(&index);
      ovPrintf(u"GetElementRC %d %u\n", static_cast<int>(found), static_cast<unsigned>(index));
    }
    if (formwork) FreeLibrary(formwork);
  }
  return g_sheetAnswer;
}

EXPORT void SetElementAnswer(int32_t answer, int32_t pick) {
  g_sheetAnswer = answer;
  g_pick = pick != 0;
}
