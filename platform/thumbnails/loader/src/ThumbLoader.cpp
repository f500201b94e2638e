// ThumbLoader.dll: the server's module (its application id, type library and class) and the four entry
// points of an in-process server.
#include "PreviewLoader.h"

namespace {

class CThumbLoaderModule : public ATL::CAtlDllModuleT<CThumbLoaderModule> {
public:
  DECLARE_LIBID(ORVA_AUTOMATION::LIBID_ThumbLoaderLib)
  DECLARE_REGISTRY_APPID_RESOURCEID(101, u"{B827F952-CE7A-4FAA-AA68-6B63E578F8B2}")
};
CThumbLoaderModule _AtlModule;

}  // namespace

#define THUMB_EXPORT extern "C" __attribute__((visibility("default")))

THUMB_EXPORT HRESULT DllCanUnloadNow() { return _AtlModule.DllCanUnloadNow(); }
THUMB_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** ppv) {
  return _AtlModule.DllGetClassObject(clsid, iid, ppv);
}
THUMB_EXPORT HRESULT DllRegisterServer() { return _AtlModule.DllRegisterServer(); }
THUMB_EXPORT HRESULT DllUnregisterServer() { return _AtlModule.DllUnregisterServer(); }
