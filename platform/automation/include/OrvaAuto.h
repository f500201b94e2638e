// OrvaAuto.dll, the automation server: its exported entry points (docs/automation.md).
#pragma once

#include <cstdint>

#include "com/com.h"

#ifdef ORVA_AUTO_BUILD
#define ORVA_AUTO_API __attribute__((visibility("default")))
#else
#define ORVA_AUTO_API __attribute__((visibility("default")))
#endif

namespace ORVA_AUTOMATION {
struct IOrvaApplication;
}

extern "C" {
// A new application object with one reference (neither FinalConstruct nor Init run); null without memory.
ORVA_AUTO_API ORVA_AUTOMATION::IOrvaApplication* CreateOrvaAutoApplication();
// Flag 0: nothing. Otherwise loads the module's type library (kept for the caller at `lib` when given,
// registered by the default kind) and registers it as DllRegisterServer does.
ORVA_AUTO_API HRESULT RegisterAutomation(int32_t flag, ITypeLib** lib);
ORVA_AUTO_API HRESULT UnregisterAutomation();
ORVA_AUTO_API HRESULT DllRegisterServer();
ORVA_AUTO_API HRESULT DllUnregisterServer();
ORVA_AUTO_API HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv);
ORVA_AUTO_API HRESULT DllCanUnloadNow();
}
