/*
 * Shows message boxes for a text number or a ready text, putting a fixed English message where no
 * text can be had.
 */
#include "PvReoBarMessages.h"

#include "CallFunctions.h"
#include "OdString.h"
#include "YlRcKeywordArray.h"
#include "win/text.h"

// These cases use literals because looking up a text would depend on the very mechanism that
// failed.
int32_t ShowMessageById(int32_t textId, int32_t flags, void*) {
  // Ids 0 and below mark failures of the text lookup itself.
  switch (textId) {
    case -3:
      return CallMsgBox(u"KVRError: System failure, here's the time to pray", flags);
    case -2:
      return CallMsgBox(u"KVRError: System unstable, trying to quit", flags);
    case -1:
      return CallMsgBox(u"KVRError: Error in string loading mechanism", flags);
    case 0:
      return CallMsgBox(u"KVRError: Control code zero", flags);
    default:
      break;
  }
  OdString text;
  GetTextById(text, textId);
  if (text.isEmpty())
    return CallMsgBox(win::format(u"Error %d. Another error in string table mechanism!", textId).c_str(), flags);
  return CallMsgBox(text.c_str(), flags);
}

int32_t ShowMessageText(const char16_t* text, int32_t flags, void*) {
  // A missing text replaces the caller's flags with 48 too.
  if (!text || !text[0]) return CallMsgBox(u"Unknown error", 48);
  return CallMsgBox(text, flags);
}
