// The server module: its ATL module and exported entry points.
#include <cstring>

#include "AutoApp.h"

namespace {

// Holds the server's single ATL module object and the exported functions that hand out the
// application object, register the server and answer COM's class object and unload questions. The
// DLL entry points forward to the module, and RegisterAutomation and UnregisterAutomation add the
// type library to that work.
class CAutoModule : public ATL::CAtlDllModuleT<CAutoModule> {};
CAutoModule _AtlModule;

}  // namespace

extern "C" {

ORVA_AUTOMATION::IOrvaApplication* CreateOrvaAutoApplication() {
  auto* app = new (std::nothrow) ATL::CComObject<CAutoApp>();
  if (!app) return nullptr;
  ORVA_AUTOMATION::IOrvaApplication* itf = app;
  // The object starts with no reference; this one passes to the caller, who must release it.
  itf->AddRef();
  return itf;
}

HRESULT RegisterAutomation(int32_t flag, ITypeLib** lib) {
  if (flag == 0) return S_OK;
  char16_t path[260];
  if (!GetModuleFileNameW(_AtlModule.moduleHandle(), path, 260)) return E_FAIL;
  ITypeLib* loaded = nullptr;
  HRESULT hr = LoadTypeLibEx(path, lib ? REGKIND_DEFAULT : REGKIND_NONE, &loaded);
  if (FAILED(hr)) return hr;
  // The loaded library goes to the caller with its reference, before the server registration whose
  // result is returned. Without lib the load only proves that the type library can be read.
  if (lib)
    *lib = loaded;
  else
    loaded->Release();
  return DllRegisterServer();
}

HRESULT UnregisterAutomation() {
  UnRegisterTypeLib(ORVA_AUTOMATION::LIBID_Orvalis, 1, 0, 0, SYS_WIN32);
  DllUnregisterServer();
  return S_OK;
}

HRESULT DllRegisterServer() {
  // Per-user registration when the process asks for it (ATL's per-user setting).
  const char* perUser = std::getenv("ORVA_ATL_PERUSER");
  // Just the exact text "1" counts; an unset variable passes false.
  return _AtlModule.DllRegisterServer(perUser && std::strcmp(perUser, "1") == 0);
}

HRESULT DllUnregisterServer() {
  const char* perUser = std::getenv("ORVA_ATL_PERUSER");
  return _AtlModule.DllUnregisterServer(perUser && std::strcmp(perUser, "1") == 0);
}

HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv) { return _AtlModule.DllGetClassObject(clsid, riid, ppv); }

HRESULT DllCanUnloadNow() { return _AtlModule.DllCanUnloadNow(); }

}  // extern "C"
