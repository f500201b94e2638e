// A module loaded by path and held while this lives: the plug-in's look-up by name finds it meanwhile, and
// finds none of that name once it is freed (the test's process searches neither bin nor the tests' module
// folder by name). Companions of the plug-in come from bin, its doubles from the tests' module folder.
#pragma once

#include <string>

#include "win/module.h"
#include "win/text.h"

struct HeldModule {
  explicit HeldModule(const char* file, const char* folder = FORMWORK_MODS)
      : module(LoadLibraryW(win::utf8ToUtf16(std::string(folder) + "/" + file).c_str())) {}
  ~HeldModule() {
    if (module) FreeLibrary(module);
  }
  HeldModule(const HeldModule&) = delete;
  HeldModule& operator=(const HeldModule&) = delete;
  HMODULE module;
};
