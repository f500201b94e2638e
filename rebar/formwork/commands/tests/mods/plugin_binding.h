// The formwork plug-in's exports as the test doubles of PvReoFormwork.dll call them: by name, in the
// plug-in already loaded (null without it).
#pragma once

#include "win/module.h"

namespace {

inline HMODULE plugin() { return GetModuleHandleW(u"PvReoFormwork.orx"); }

template <class Fn>
Fn bound(const char* name) {
  HMODULE m = plugin();
  return m ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(m, name))) : nullptr;
}

}  // namespace
