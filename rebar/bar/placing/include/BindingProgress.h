// The progress window of the restoring of bindings (BindingWarning of PvReoBarEdit.dll): opened at 0 when
// the library is there, moved on in steps of at least the minimum, closed when the record goes.
#pragma once

#include <cstdint>

#include "PvReoBarApi.h"
#include "win/types.h"

class PVREOBAR_API BindingProgress {
public:
  typedef int32_t (*BindingWarningFunction)(HWND main, HWND view, int32_t percent, bool show);

  BindingProgress(int32_t total, double minimumStep);
  ~BindingProgress();
  BindingProgress(const BindingProgress&) = delete;
  BindingProgress& operator=(const BindingProgress&) = delete;

  // Item i of the current phase done: ceil(100 i / total); item 0 shows nothing.
  void step(int32_t index);
  void setPercent(double percent);
  // A new phase of n items, counted from 0 again; the window is not told.
  void restart(int32_t total);
  bool isBound() const { return library != nullptr; }

  BindingWarningFunction entry = nullptr;
  HMODULE library = nullptr;
  int32_t total = 1;
  double minimumStep = 2.0;
  double lastPercent = 0.0;
  HWND mainWindow = nullptr;
  HWND viewWindow = nullptr;
};
