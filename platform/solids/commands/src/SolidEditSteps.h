// What the SOLIDEDIT loops share: the modelling step, texts with counts, output and the option prompts.
#pragma once

#include <string>

#include "DbDatabase.h"
#include "OvCmdQueues.h"
#include "OvEdServices.h"
#include "OvHostInterfaces.h"
#include "SolidBatch.h"
#include "SolidEdit.h"

namespace solidedit {

// The text with its first two "%d" replaced by the numbers.
std::u16string withCount(const OvString& text, int64_t first, int64_t second);
void printOnCommandLine(const std::u16string& text);
void redraw();
// A keyword prompt, asked again without keywords after the host's error (of which the queue, when given, is
// told): 5100 with the keyword, 5000, -5002, or another status of the host.
int32_t askOption(const OvString& keywords, const OvString& prompt, std::u16string& keyword,
                  IOrvaCmdQueue* failedInput = nullptr);

// The view's display off for the life of a step, put back and redrawn at its end.
class DisplayOff {
public:
  DisplayOff() {
    if (IOrvaViewInternal* view = solidcmd::activeView()) {
      m_saved = view->displayEnabled();
      view->setDisplayEnabled(false);
    }
  }
  ~DisplayOff() {
    if (IOrvaViewInternal* view = solidcmd::activeView()) {
      view->setDisplayEnabled(m_saved);
      view->update(0, true, 0);
    }
  }
  DisplayOff(const DisplayOff&) = delete;
  DisplayOff& operator=(const DisplayOff&) = delete;

private:
  bool m_saved = true;
};

}  // namespace solidedit

template <class Edit>
int32_t BaseSubEntitySelect::modellingStep(uint32_t* counter, bool count, Edit edit, int32_t onThrow) {
  solidedit::DisplayOff display;
  OdDbDatabase* db = database();
  if (count && counter) ++*counter;
  PvCommonUtils::startUndoRecording(db);
  db->startTransaction();
  int32_t rc;
  try {
    rc = edit();
    db->endTransaction();
  } catch (...) {
    db->abortTransaction();
    rc = onThrow;
  }
  return rc;
}
