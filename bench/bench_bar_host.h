// The host of the benchmarks that work on bars in a drawing: the formwork and bar plug-ins loaded.
#pragma once

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "OvHost.h"
#include "win/text.h"

namespace orvabench {

inline void startBarHost() {
  ovhost::Options o;
  o.nologo = true;
  o.modules = {win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoFormwork.orx"),
               win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoBar.orx")};
  ovhost::start(o);
  // The program links the modules, which let go of each other only when the process ends.
  for (const char* module : {"/PvReoBase.orx", "/PvReoFormwork.orx", "/PvReoBar.orx"})
    dlopen((std::string(ORVA_BIN_DIR) + module).c_str(), RTLD_NOW | RTLD_NODELETE);
  // The formwork module's reactors go before the host's drawing at exit: leave without tearing down.
  std::atexit([] {
    std::cout.flush();
    std::fflush(nullptr);
    std::_Exit(0);
  });
}

}  // namespace orvabench
