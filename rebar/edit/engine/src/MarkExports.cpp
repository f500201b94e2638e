// The mark number check the property sheet of the edit dialogs calls by name before it accepts a typed mark.
#include "EditEngine.h"
#include "ProcAddress.h"
#include "PvReoBarMessages.h"
#include "YlRcBarItems.h"
#include "win/module.h"

extern "C" {

// A typed mark that is free, not a mark at all, or the edited mark itself may be used; a mark in use only
// when the user agrees to shift the marks (the item manager asks). Without the item manager or its question
// the number is refused.
PVREOEDIT_API uint8_t ValidItemNumber(int32_t mark, uint8_t /*unused*/) {
  if (mark <= 0 || mark == EditState().editedMark) return 1;
  OdDbObjectId id;
  if (GetBarDefinitionIdByNumber(mark, id) != 0 || id.isNull()) return 1;
  HMODULE items = LoadLibraryW(u"PvReoItemManager.orx");
  if (!items) {
    ShowMessageById(5068, 16);
    return 0;
  }
  using ShiftPromptFn = uint8_t (*)(int32_t, int32_t, int32_t);
  uint8_t answer = 0;
  // The question names the typed mark as the first one to shift and as the one taken.
  if (auto ask = GetProcAs<ShiftPromptFn>(items, "ShiftPrompt")) answer = ask(mark, mark, mark) ? 1 : 0;
  FreeLibrary(items);
  return answer;
}

}  // extern "C"
