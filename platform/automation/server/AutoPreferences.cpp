// The application preferences: each property one host system variable.
#include "AutoPreferences.h"

#include "AutoApp.h"
#include "AutoPreferencesFiles.h"
#include "Sysvars.h"
#include "DbCmColor.h"
#include "OvApp.h"
#include "sds.h"

using namespace ORVA_AUTOMATION;

namespace {

HRESULT getInt(COrvaApp* app, const char16_t* name, int32_t* pVal) {
  if (!pVal) return E_POINTER;
  if (!app) return E_FAIL;
  return autosys::readInt(name, *pVal);
}

HRESULT putInt(COrvaApp* app, const char16_t* name, int32_t value) {
  if (!app) return E_FAIL;
  return autosys::writeInt(name, value);
}

// A flag kept as `on` in the variable.
HRESULT getFlag(COrvaApp* app, const char16_t* name, int32_t on, VARIANT_BOOL* pVal) {
  if (!pVal) return E_POINTER;
  int32_t v = 0;
  HRESULT hr = getInt(app, name, &v);
  if (SUCCEEDED(hr)) *pVal = v == on ? VARIANT_TRUE : VARIANT_FALSE;
  return hr;
}

HRESULT putFlag(COrvaApp* app, const char16_t* name, int32_t on, VARIANT_BOOL value) {
  return putInt(app, name, value == VARIANT_TRUE ? on : 0);
}

HRESULT getText(COrvaApp* app, const char16_t* name, BSTR* pVal) {
  if (!pVal) return E_POINTER;
  if (!app) return E_FAIL;
  return autosys::readText(name, pVal);
}

HRESULT putText(COrvaApp* app, const char16_t* name, BSTR value) {
  if (!app) return E_FAIL;
  if (!value || !*value) return E_INVALIDARG;
  return autosys::writeText(name, value);
}

}  // namespace

CAutoAppPreferences::CAutoAppPreferences() : m_app(orvaApp()) {}
CAutoAppPreferences::~CAutoAppPreferences() = default;

HRESULT CAutoAppPreferences::get_Application(IOrvaApplication** pVal) { return autoGetApplication(pVal); }
HRESULT CAutoAppPreferences::get_Parent(IOrvaApplication** pVal) {
  if (!pVal) return E_POINTER;
  return autoGetApplication(pVal);
}

HRESULT CAutoAppPreferences::get_CursorSize(int32_t* p) { return getInt(m_app, u"CURSORSIZE", p); }
HRESULT CAutoAppPreferences::put_CursorSize(int32_t v) { return putInt(m_app, u"CURSORSIZE", v); }
HRESULT CAutoAppPreferences::get_CursorXColor(Colors* p) {
  return getInt(m_app, u"COLORX", reinterpret_cast<int32_t*>(p));
}
HRESULT CAutoAppPreferences::put_CursorXColor(Colors v) { return putInt(m_app, u"COLORX", v); }
HRESULT CAutoAppPreferences::get_CursorYColor(Colors* p) {
  return getInt(m_app, u"COLORY", reinterpret_cast<int32_t*>(p));
}
HRESULT CAutoAppPreferences::put_CursorYColor(Colors v) { return putInt(m_app, u"COLORY", v); }
HRESULT CAutoAppPreferences::get_CursorZColor(Colors* p) {
  return getInt(m_app, u"COLORZ", reinterpret_cast<int32_t*>(p));
}
HRESULT CAutoAppPreferences::put_CursorZColor(Colors v) { return putInt(m_app, u"COLORZ", v); }
HRESULT CAutoAppPreferences::get_DisplayScrollBars(VARIANT_BOOL* p) { return getFlag(m_app, u"WNDLSCRL", 1, p); }
HRESULT CAutoAppPreferences::put_DisplayScrollBars(VARIANT_BOOL v) { return putFlag(m_app, u"WNDLSCRL", 1, v); }

HRESULT CAutoAppPreferences::get_DockedVisibleLines(int32_t* pVal) {
  if (!pVal) return E_POINTER;
  if (!m_app) return E_FAIL;
  double xyz[3];
  HRESULT hr = autosys::readPoint(u"WNDSCMD", xyz);
  if (SUCCEEDED(hr)) *pVal = int32_t(xyz[1] / 22.0);  // cut toward zero
  return hr;
}

HRESULT CAutoAppPreferences::put_DockedVisibleLines(int32_t lines) {
  if (!m_app) return E_FAIL;
  const double xyz[3] = {0, lines * 22.0, 0};
  return autosys::writePoint(u"WNDSCMD", xyz);
}

HRESULT CAutoAppPreferences::get_Files(IOrvaPreferencesFiles** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  ATL::CComObject<CAutoPreferencesFiles>* files = nullptr;
  if (FAILED(ATL::CComObject<CAutoPreferencesFiles>::CreateInstance(&files))) return E_FAIL;
  return files->QueryInterface(ORVA_UUIDOF(IOrvaPreferencesFiles), reinterpret_cast<void**>(pVal));
}

HRESULT CAutoAppPreferences::get_GraphicsWinBackgrndColor(int32_t* pVal) {
  if (!pVal) return E_POINTER;
  int32_t packed = 0;
  HRESULT hr = getInt(m_app, u"BKGCOLOR", &packed);
  if (FAILED(hr)) return hr;
  OdCmColor c;
  c.setColor(static_cast<OdUInt32>(packed));
  *pVal = int32_t(uint16_t(c.colorIndex()));
  return S_OK;
}

// An index the kit refuses (outside 0..257) is E_INVALIDARG with the colour kept: the kit's error must not
// leave the member, and 65543 is no colour 7.
HRESULT CAutoAppPreferences::put_GraphicsWinBackgrndColor(int32_t index) {
  OdCmColor c;
  try {
    if (index < INT16_MIN || index > INT16_MAX) return E_INVALIDARG;
    c.setColorIndex(static_cast<OdInt16>(index));
  } catch (...) {
    return E_INVALIDARG;
  }
  return putInt(m_app, u"BKGCOLOR", static_cast<int32_t>(c.color()));
}

HRESULT CAutoAppPreferences::get_HistoryLines(int32_t* p) { return getInt(m_app, u"SCRLHIST", p); }
HRESULT CAutoAppPreferences::put_HistoryLines(int32_t v) { return putInt(m_app, u"SCRLHIST", v); }
HRESULT CAutoAppPreferences::get_MaxOrvalisWindow(VARIANT_BOOL* p) { return getFlag(m_app, u"WNDLMAIN", 2, p); }
HRESULT CAutoAppPreferences::put_MaxOrvalisWindow(VARIANT_BOOL v) { return putFlag(m_app, u"WNDLMAIN", 2, v); }
HRESULT CAutoAppPreferences::get_AutoSaveInterval(int32_t* p) { return getInt(m_app, u"SAVETIME", p); }

HRESULT CAutoAppPreferences::put_AutoSaveInterval(int32_t minutes) {
  if (minutes <= 0) return E_INVALIDARG;
  return putInt(m_app, u"SAVETIME", minutes);
}

HRESULT CAutoAppPreferences::get_LogFileName(BSTR* p) { return getText(m_app, u"LOGFILENAME", p); }
HRESULT CAutoAppPreferences::put_LogFileName(BSTR v) { return putText(m_app, u"LOGFILENAME", v); }
HRESULT CAutoAppPreferences::get_LogFileOn(VARIANT_BOOL* p) { return getFlag(m_app, u"LOGFILEMODE", 1, p); }

HRESULT CAutoAppPreferences::put_LogFileOn(VARIANT_BOOL on) {
  if (!m_app) return E_FAIL;
  putFlag(m_app, u"LOGFILEMODE", 1, on);  // the host's answer is not looked at
  sds_printf(u" ");
  return S_OK;
}

HRESULT CAutoAppPreferences::get_AltFontFile(BSTR* p) { return getText(m_app, u"FONT", p); }
HRESULT CAutoAppPreferences::put_AltFontFile(BSTR v) { return putText(m_app, u"FONT", v); }
