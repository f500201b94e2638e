// Bar settings changed for the length of a test scope.
#pragma once

#include "CallFunctions.h"
#include "TZDataBar.h"
#include "win/module.h"

// Segments shorter than the minimum raise 355 while the scope lasts.
class ShortSegmentWarning {
public:
  explicit ShortSegmentWarning(double minimum) : m_saved(CallGetDataBar()->MinLenSectBar) {
    CallGetDataBar()->MinLenSectBar = minimum;
  }
  ~ShortSegmentWarning() { CallGetDataBar()->MinLenSectBar = m_saved; }

private:
  double m_saved;
};

// The test dialog library, held loaded so its answers last across the calls that load it by name.
class Dialogs {
public:
  Dialogs() : m_library(LoadLibraryW(u"PvReoBar.dll")) {}
  ~Dialogs() {
    if (m_library) FreeLibrary(m_library);
  }
  void answer(int32_t a) { reinterpret_cast<void (*)(int32_t)>(GetProcAddress(m_library, "ErrBar_Set"))(a); }
  int32_t asked() { return reinterpret_cast<int32_t (*)()>(GetProcAddress(m_library, "ErrBar_Asked"))(); }
  int32_t text() { return reinterpret_cast<int32_t (*)()>(GetProcAddress(m_library, "ErrBar_LastText"))(); }
  bool loaded() const { return m_library != nullptr; }

private:
  HMODULE m_library;
};
