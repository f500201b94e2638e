// The host started for a benchmark with the formwork and bar plug-ins, its drawing the working one.
#pragma once

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <iostream>
#include <string>

#include "HostScript.h"
#include "OvEd.h"
#include "OvHost.h"
#include "RxDynamicLinker.h"
#include "bench_end.h"
#include "win/text.h"

namespace orvabench {

// A host command with its answers, as typed; no answer left for the next one.
inline bool runAnswered(const std::u16string& command, const std::u16string& answers) {
  ovhost::scriptClear();
  ovhost::scriptAppend(answers);
  const bool done = ovhost::runCommand(command);
  ovhost::scriptClear();
  return done;
}

inline OdDbDatabase* startHostWithBarModules(const std::string& binDir) {
  ovhost::Options o;
  o.nologo = true;
  o.modules = {win::utf8ToUtf16(binDir + "/PvReoFormwork.orx"), win::utf8ToUtf16(binDir + "/PvReoBar.orx")};
  ovhost::start(o);
  // The program links the modules, which let go of each other only when the process ends.
  for (const char* module : {"/PvReoBase.orx", "/PvReoFormwork.orx", "/PvReoBar.orx"})
    dlopen((binDir + module).c_str(), RTLD_NOW | RTLD_NODELETE);
  // Stopped once the benchmarks have run, before any static goes.
  orvabench::atEndOfRun([] { ovhost::stop(); });
  return curDoc()->database();
}

// The host started once for the process with the plug-ins of bin named (each "/<file>"), stopped once the
// benchmarks have run.
inline void startHostOnce(const std::string& binDir, std::initializer_list<const char*> modules) {
  static bool started = false;
  if (started) return;
  started = true;
  ovhost::Options o;
  o.nologo = true;
  for (const char* module : modules) o.modules.push_back(win::utf8ToUtf16(binDir + module));
  ovhost::start(o);
  orvabench::atEndOfRun([] { ovhost::stop(); });
}

// A new drawing of its own in place of the one before (open documents all hear each command): what earlier
// runs left (erased objects, names taken) is not in it. Null when none opens.
inline OdDbDatabase* newDrawing() {
  ovhost::scriptClear();
  ovhost::runCommand(u"CLOSE");
  return ovhost::runCommand(u"NEW") ? curDoc()->database() : nullptr;
}

// Kit modules of bin loaded through the kit's linker and kept to the end of the process.
inline void loadKitModules(const std::string& binDir, std::initializer_list<const char*> modules) {
  for (const char* module : modules) {
    odrxDynamicLinker()->loadModule(OdString(win::utf8ToUtf16(binDir + module).c_str()), false);
    dlopen((binDir + module).c_str(), RTLD_NOW | RTLD_NODELETE);
  }
}

}  // namespace orvabench
