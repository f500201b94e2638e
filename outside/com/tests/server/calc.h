// The calculator of the test library, used in the test program and behind the test server.
#pragma once

#include "TestLib.h"

class Calc : public ATL::CComObjectRootEx<ATL::CComSingleThreadModel>,
             public ATL::CComCoClass<Calc, &ORVA_AUTOMATION::CLSID_Calc>,
             public ATL::IDispatchImpl<ORVA_AUTOMATION::ICalc2> {
public:
  BEGIN_COM_MAP(Calc)
  COM_INTERFACE_ENTRY(ORVA_AUTOMATION::ICalc2)
  COM_INTERFACE_ENTRY(ORVA_AUTOMATION::ICalc)
  COM_INTERFACE_ENTRY2(IDispatch, ORVA_AUTOMATION::ICalc2)
  END_COM_MAP()

  double value = 0;
  int32_t lastB = 0;
  VARTYPE lastC = VT_EMPTY;

  HRESULT STDMETHODCALLTYPE get_Value(double* p) override {
    if (!p) return E_POINTER;
    *p = value;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Value(double v) override {
    value = v;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Add(double a, int32_t b, VARIANT c, double* p) override {
    lastB = b;
    lastC = c.vt;
    *p = a + b;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Fail(int32_t code) override { return code; }
  HRESULT STDMETHODCALLTYPE Swap(BSTR* text) override {
    SysFreeString(*text);
    *text = SysAllocString(u"swapped");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Item(int32_t index, BSTR* p) override {
    if (index < 0) return E_INVALIDARG;
    *p = SysAllocString(u"item");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Shade(ORVA_AUTOMATION::Shade* p) override {
    *p = ORVA_AUTOMATION::Dark;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Echo(VARIANT v, VARIANT* p) override { return VariantCopy(p, &v); }
  HRESULT STDMETHODCALLTYPE Twice(ORVA_AUTOMATION::ICalc* other, double* p) override {
    if (!other) return E_INVALIDARG;
    double v = 0;
    other->get_Value(&v);
    *p = 2 * v;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Extra(int32_t* p) override {
    *p = 42;
    return S_OK;
  }
};

// A module whose type library is the test library's file.
class TestModule : public ATL::CAtlModule {
public:
  explicit TestModule(const char16_t* tlb) {
    LoadTypeLib(tlb, &m_typeLib);
    ATL::_pAtlModule = this;
  }
  ~TestModule() override {
    if (ATL::_pAtlModule == this) ATL::_pAtlModule = nullptr;
  }
};
