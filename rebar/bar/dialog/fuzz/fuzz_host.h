// The host of the dialog services' fuzz targets: started once per process with the formwork and bar
// plug-ins, each input on a drawing of its own.
#pragma once

#include <cstdlib>

#include "OvHost.h"
#include "win/module.h"

// Started at the first call; false when the host cannot start.
inline bool StartFuzzHost() {
  static const bool started = [] {
    ovhost::Options o;
    o.nologo = true;
    // The formwork plug-in first, as the loader does: bars are placed in its cuts.
    o.modules = {u"PvReoFormwork.orx", u"PvReoBar.orx"};
    if (!ovhost::start(o)) return false;
    // A module loaded and freed within an input leaves the fuzzer's counters of it unmapped: the registry
    // library, loaded by name at each settings read, stays loaded.
    LoadLibraryW(u"PvReoReg.dll");
    return true;
  }();
  return started;
}

// Called after an input: the host stops at exit before the kit's statics go, and before those the modules
// made on their first use (the first input made them).
inline void StopFuzzHostAtExit() {
  static const bool registered = std::atexit([] { ovhost::stop(); }) == 0;
  (void)registered;
}
