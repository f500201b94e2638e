// Small pieces the sources of the cut insertion share: the host statuses they pass on, the host's main
// window for the dialogs, and a numbered prompt.
#pragma once

#include "OdString.h"
#include "YlRcKeywordArray.h"
#include "sds.h"

namespace barinsert {

constexpr int kStatusNormal = 5100;
constexpr int kStatusNone = 5000;
constexpr int kStatusError = -5001;
constexpr int kStatusCancel = -5002;
constexpr int kStatusKeyword = -5005;

inline void* MainWindow() {
  void* window = nullptr;
  sds_getmainhwnd(&window);
  return window;
}

// The text of group 13 on a line of its own.
inline OdString Prompt(int textId) {
  OdString text;
  GetTextById(text, textId);
  return OdString(u"\n") + text;
}

}  // namespace barinsert
