// regsvr32.exe: registers an in-process server (its DllRegisterServer), or with /u unregisters it.
//
//   regsvr32.exe [/u] [/s] MODULE
//
// Exit codes, as the Windows tool's: 0 done, 1 usage, 3 the module did not load, 4 it lacks the entry
// point, 5 the entry point failed.
#include <cstdio>
#include <cstring>
#include <string>

#include "com/com.h"
#include "win/module.h"
#include "win/text.h"

int main(int argc, char** argv) {
  bool unregister = false, silent = false;
  const char* module = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "/u") || !std::strcmp(argv[i], "-u")) unregister = true;
    else if (!std::strcmp(argv[i], "/s") || !std::strcmp(argv[i], "-s")) silent = true;
    else if (!module) module = argv[i];
    else module = nullptr, i = argc;
  }
  if (!module) {
    std::fprintf(stderr, "usage: regsvr32.exe [/u] [/s] MODULE\n");
    return 1;
  }
  HMODULE h = LoadLibraryW(win::utf8ToUtf16(module).c_str());
  if (!h) {
    std::fprintf(stderr, "regsvr32: %s could not be loaded (error %u)\n", module, static_cast<unsigned>(GetLastError()));
    return 3;
  }
  const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
  auto call = reinterpret_cast<HRESULT (*)()>(reinterpret_cast<void*>(GetProcAddress(h, entry)));
  if (!call) {
    std::fprintf(stderr, "regsvr32: %s has no %s\n", module, entry);
    return 4;
  }
  const HRESULT hr = call();
  if (FAILED(hr)) {
    std::fprintf(stderr, "regsvr32: %s in %s failed (0x%08X)\n", entry, module, static_cast<unsigned>(hr));
    return 5;
  }
  if (!silent) std::printf("%s in %s succeeded.\n", entry, module);
  return 0;
}
