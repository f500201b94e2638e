// A module of the formwork tests' module folder, loaded by path and held while this lives: the plug-in's
// look-up by name finds it meanwhile, and finds none of that name once it is freed.
#pragma once

#include <string>

#include "win/module.h"
#include "win/text.h"

struct HeldModule {
  explicit HeldModule(const char* file)
      : module(LoadLibraryW(win::utf8ToUtf16(std::string(FORMWORK_MODS "/") + file).c_str())) {}
  ~HeldModule() {
    if (module) FreeLibrary(module);
  }
  HeldModule(const HeldModule&) = delete;
  HeldModule& operator=(const HeldModule&) = delete;
  HMODULE module;
};
