// The module's entry points. The module reports the kit build it was made for, 3.8.6752.0.
#include "PvCustomBlocksModule.h"

static OdRxModule* g_pSingletonModule = nullptr;

extern "C" __attribute__((visibility("default"))) OdRxModule* odrxCreateModuleObject(HMODULE& module) {
  if (!g_pSingletonModule) {
    g_pSingletonModule = new OdRxWin32Module<PvCustomBlocks_Module>(module, &g_pSingletonModule);
    module = nullptr;
  }
  return g_pSingletonModule;
}

extern "C" __attribute__((visibility("default"))) void odrxGetAPIVersion(OdInt32& major, OdInt32& minor,
                                                                         OdInt32& majorBuild, OdInt32& minorBuild) {
  major = 3;
  minor = 8;
  majorBuild = 6752;
  minorBuild = 0;
}
