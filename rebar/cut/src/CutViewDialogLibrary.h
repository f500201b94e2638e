// The cut view dialog library, loaded by file name for a command and freed at its end.
#pragma once

#include "OdString.h"
#include "OvEd.h"
#include "YlRcCutView.h"
#include "win/module.h"

namespace cutview {

inline constexpr char16_t kDialogLibrary[] = u"PvReoCutView.dll";

struct DialogLibrary {
  HMODULE handle = LoadLibraryW(kDialogLibrary);
  DialogLibrary() = default;
  DialogLibrary(const DialogLibrary&) = delete;
  DialogLibrary& operator=(const DialogLibrary&) = delete;
  ~DialogLibrary() {
    if (handle) FreeLibrary(handle);
  }
  // False, with the line that names the library, when it did not load.
  bool loaded() const {
    if (!handle) ovPrintf(u"\n%s%s\n", YlRcCutView::getStringDBConcrete(5640), kDialogLibrary);
    return handle != nullptr;
  }
  // The entry point of that name; null, with the line that names it, when the library lacks it.
  template <class F>
  F bind(const char* name) const {
    F f = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(handle, name)));
    if (!f) ovPrintf(u"\nFunction '%s' not found!", OdString(name).c_str());
    return f;
  }
};

}  // namespace cutview
