// The tests' in-process server: DllGetClassObject hands out a factory of calculators.
#include "calc.h"
#include "win/text.h"

namespace {

TestModule& module() {
  static TestModule m(win::utf8ToUtf16(TEST_TLB).c_str());
  return m;
}

class Factory final : public IClassFactory {
public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (iid != IID_IUnknown && iid != IID_IClassFactory) return E_NOINTERFACE;
    *ppv = static_cast<IClassFactory*>(this);
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** ppv) override {
    if (outer) return CLASS_E_NOAGGREGATION;
    module();
    ATL::CComObject<Calc>* c = nullptr;
    HRESULT hr = ATL::CComObject<Calc>::CreateInstance(&c);
    if (FAILED(hr)) return hr;
    c->AddRef();
    hr = c->QueryInterface(iid, ppv);
    c->Release();
    return hr;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

Factory g_factory;

}  // namespace

extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (clsid != ORVA_AUTOMATION::CLSID_Calc) return CLASS_E_CLASSNOTAVAILABLE;
  return g_factory.QueryInterface(iid, ppv);
}
