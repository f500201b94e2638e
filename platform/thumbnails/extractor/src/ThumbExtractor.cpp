// ThumbExtractor.dll: the application object, which sets up the server's module when the library loads,
// and the four entry points of an in-process server.
#include "Extractor.h"
#include "ui/afx.h"

namespace {

class CThumbExtractorModule : public ATL::CAtlDllModuleT<CThumbExtractorModule> {
public:
  DECLARE_LIBID(ORVA_AUTOMATION::LIBID_ThumbExtractorLib)
};
CThumbExtractorModule _AtlModule;

// The framework's application of a thumbnail extension library.
class CExtractImageApp : public CWinApp {};

class CThumbExtractorApp : public CExtractImageApp {
public:
  BOOL InitInstance() override {
    // The server's module (its object map and type library) is ready once the library has its handle.
    return _AtlModule.moduleHandle() != nullptr && CWinApp::InitInstance();
  }
};
CThumbExtractorApp theApp;

}  // namespace

ORVA_UI_DLL_ENTRY()

#define THUMB_EXPORT extern "C" __attribute__((visibility("default")))

THUMB_EXPORT HRESULT DllCanUnloadNow() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return _AtlModule.DllCanUnloadNow();
}

THUMB_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** ppv) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return _AtlModule.DllGetClassObject(clsid, iid, ppv);
}

THUMB_EXPORT HRESULT DllRegisterServer() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return _AtlModule.DllRegisterServer();
}

THUMB_EXPORT HRESULT DllUnregisterServer() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  _AtlModule.DllUnregisterServer();
  return S_OK;
}
