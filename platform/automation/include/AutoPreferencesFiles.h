// The preferences files object (coclass PreferencesFiles): the host's file locations, in system variables
// and in the host's search-paths record.
#pragma once

#include "OrvaAuto.h"
#include "Orvalis.h"

// Offers the host's file locations to automation clients as text properties. Apart from the two
// that lead to the application and the parent, each property is a get and put pair carrying a
// BSTR. The object keeps no path itself, only a pointer to the application, so what is read or
// written lives outside it and outlasts its release.
class COrvaApp;

// The CLSID given to CComCoClass lets a class factory make the object directly, with no arguments
// and without going through the preferences object.
class ORVA_AUTO_API CAutoPreferencesFiles
    : public ATL::CComObjectRootEx<ATL::CComSingleThreadModel>,
      public ATL::CComCoClass<CAutoPreferencesFiles, &ORVA_AUTOMATION::CLSID_PreferencesFiles>,
      public ATL::IDispatchImpl<ORVA_AUTOMATION::IOrvaPreferencesFiles> {
public:
  CAutoPreferencesFiles();
  virtual ~CAutoPreferencesFiles();

  // The first entry also answers for IUnknown, so keep the object's own interface there; IDispatch
  // is served through the same interface.
  BEGIN_COM_MAP(CAutoPreferencesFiles)
  COM_INTERFACE_ENTRY(ORVA_AUTOMATION::IOrvaPreferencesFiles)
  COM_INTERFACE_ENTRY2(IDispatch, ORVA_AUTOMATION::IOrvaPreferencesFiles)
  END_COM_MAP()

  HRESULT STDMETHODCALLTYPE get_Application(ORVA_AUTOMATION::IOrvaApplication** pVal) override;
  // Typed as the application preferences, one level below what get_Application returns.
  HRESULT STDMETHODCALLTYPE get_Parent(ORVA_AUTOMATION::IOrvaApplicationPreferences** pVal) override;
  // The preferences object has a property of the same name and type, so a change to how one
  // behaves should be checked against the other.
  HRESULT STDMETHODCALLTYPE get_AltFontFile(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE put_AltFontFile(BSTR v) override;
  HRESULT STDMETHODCALLTYPE get_BlockFilePath(BSTR* pVal) override;
  // The BSTR passed in stays the caller's, so text needed after the call must be copied. A null
  // BSTR is by convention an empty string.
  HRESULT STDMETHODCALLTYPE put_BlockFilePath(BSTR v) override;
  HRESULT STDMETHODCALLTYPE get_ColorBookPath(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE put_ColorBookPath(BSTR v) override;
  HRESULT STDMETHODCALLTYPE get_DrawingFilePath(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE put_DrawingFilePath(BSTR v) override;
  HRESULT STDMETHODCALLTYPE get_FontFileMap(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE put_FontFileMap(BSTR v) override;
  HRESULT STDMETHODCALLTYPE get_FontFilePath(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE put_FontFilePath(BSTR v) override;
  HRESULT STDMETHODCALLTYPE get_HatchPatternPath(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE put_HatchPatternPath(BSTR v) override;
  HRESULT STDMETHODCALLTYPE get_HelpFilePath(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE put_HelpFilePath(BSTR v) override;
  HRESULT STDMETHODCALLTYPE get_LogFilePath(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE put_LogFilePath(BSTR v) override;
  HRESULT STDMETHODCALLTYPE get_MenuFile(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE put_MenuFile(BSTR v) override;
  HRESULT STDMETHODCALLTYPE get_PrintOutputPath(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE put_PrintOutputPath(BSTR v) override;
  HRESULT STDMETHODCALLTYPE get_PrintStylePath(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE put_PrintStylePath(BSTR v) override;
  HRESULT STDMETHODCALLTYPE get_QNewTemplateFile(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE put_QNewTemplateFile(BSTR v) override;
  HRESULT STDMETHODCALLTYPE get_TempFilePath(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE put_TempFilePath(BSTR v) override;
  HRESULT STDMETHODCALLTYPE get_TemplateDWGPath(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE put_TemplateDWGPath(BSTR v) override;
  HRESULT STDMETHODCALLTYPE get_TempXRefPath(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE put_TempXRefPath(BSTR v) override;

private:
  // Not a counted reference, and null until it is set.
  COrvaApp* m_app = nullptr;
};
