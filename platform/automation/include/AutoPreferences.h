// The application preferences object (coclass ApplicationPreferences): host settings kept in system
// variables, each property one variable.
#pragma once

#include "OrvaAuto.h"
#include "Orvalis.h"

// Offers application settings to automation clients as typed property pairs. The object stores no
// setting itself; its one data member is the pointer to the application, so it has no cached value
// that could go stale, and two instances do not hold differing copies. Numbers, colours, flags and
// names each cross the interface in their own automation type. File locations are a separate
// object reached through get_Files.
class COrvaApp;

// CComCoClass ties the class to its CLSID and supplies the default class factory. A factory passes
// no arguments, which is why the constructor takes none.
class ORVA_AUTO_API CAutoAppPreferences
    : public ATL::CComObjectRootEx<ATL::CComSingleThreadModel>,
      public ATL::CComCoClass<CAutoAppPreferences, &ORVA_AUTOMATION::CLSID_ApplicationPreferences>,
      public ATL::IDispatchImpl<ORVA_AUTOMATION::IOrvaApplicationPreferences> {
public:
  CAutoAppPreferences();
  virtual ~CAutoAppPreferences();

  BEGIN_COM_MAP(CAutoAppPreferences)
  COM_INTERFACE_ENTRY(ORVA_AUTOMATION::IOrvaApplicationPreferences)
  COM_INTERFACE_ENTRY2(IDispatch, ORVA_AUTOMATION::IOrvaApplicationPreferences)
  END_COM_MAP()

  HRESULT STDMETHODCALLTYPE get_Application(ORVA_AUTOMATION::IOrvaApplication** pVal) override;
  // Has the same type as get_Application, since the application itself is the parent of this
  // object.
  HRESULT STDMETHODCALLTYPE get_Parent(ORVA_AUTOMATION::IOrvaApplication** pVal) override;
  HRESULT STDMETHODCALLTYPE get_CursorSize(int32_t* pVal) override;
  HRESULT STDMETHODCALLTYPE put_CursorSize(int32_t v) override;
  HRESULT STDMETHODCALLTYPE get_CursorXColor(ORVA_AUTOMATION::Colors* pVal) override;
  HRESULT STDMETHODCALLTYPE put_CursorXColor(ORVA_AUTOMATION::Colors v) override;
  HRESULT STDMETHODCALLTYPE get_CursorYColor(ORVA_AUTOMATION::Colors* pVal) override;
  HRESULT STDMETHODCALLTYPE put_CursorYColor(ORVA_AUTOMATION::Colors v) override;
  HRESULT STDMETHODCALLTYPE get_CursorZColor(ORVA_AUTOMATION::Colors* pVal) override;
  HRESULT STDMETHODCALLTYPE put_CursorZColor(ORVA_AUTOMATION::Colors v) override;
  HRESULT STDMETHODCALLTYPE get_DisplayScrollBars(VARIANT_BOOL* pVal) override;
  HRESULT STDMETHODCALLTYPE put_DisplayScrollBars(VARIANT_BOOL v) override;
  HRESULT STDMETHODCALLTYPE get_DockedVisibleLines(int32_t* pVal) override;
  HRESULT STDMETHODCALLTYPE put_DockedVisibleLines(int32_t v) override;
  // Read-only: the object handed out has its own properties to change. Its get_Parent is typed as
  // this class's interface, so a client can walk back up.
  HRESULT STDMETHODCALLTYPE get_Files(ORVA_AUTOMATION::IOrvaPreferencesFiles** pVal) override;
  HRESULT STDMETHODCALLTYPE get_GraphicsWinBackgrndColor(int32_t* pVal) override;
  HRESULT STDMETHODCALLTYPE put_GraphicsWinBackgrndColor(int32_t v) override;
  HRESULT STDMETHODCALLTYPE get_HistoryLines(int32_t* pVal) override;
  HRESULT STDMETHODCALLTYPE put_HistoryLines(int32_t v) override;
  HRESULT STDMETHODCALLTYPE get_MaxOrvalisWindow(VARIANT_BOOL* pVal) override;
  HRESULT STDMETHODCALLTYPE put_MaxOrvalisWindow(VARIANT_BOOL v) override;
  HRESULT STDMETHODCALLTYPE get_AutoSaveInterval(int32_t* pVal) override;
  HRESULT STDMETHODCALLTYPE put_AutoSaveInterval(int32_t v) override;
  // The string handed out is the caller's to free with SysFreeString.
  HRESULT STDMETHODCALLTYPE get_LogFileName(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE put_LogFileName(BSTR v) override;
  HRESULT STDMETHODCALLTYPE get_LogFileOn(VARIANT_BOOL* pVal) override;
  HRESULT STDMETHODCALLTYPE put_LogFileOn(VARIANT_BOOL v) override;
  HRESULT STDMETHODCALLTYPE get_AltFontFile(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE put_AltFontFile(BSTR v) override;

private:
  // A plain pointer that keeps no reference, so it does not hold the application alive.
  COrvaApp* m_app = nullptr;
};
