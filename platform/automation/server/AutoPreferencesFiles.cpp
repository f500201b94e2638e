// The preferences files: file locations in system variables and in the host's search-paths record.
#include "AutoPreferencesFiles.h"

#include "AutoApp.h"
#include "OvApp.h"
#include "Sysvars.h"

using namespace ORVA_AUTOMATION;

namespace {

HRESULT getVar(COrvaApp* app, const char16_t* name, BSTR* pVal) {
  if (!pVal) return E_POINTER;
  if (!app) return E_FAIL;
  return autosys::readText(name, pVal);
}

HRESULT putVar(COrvaApp* app, const char16_t* name, BSTR value) {
  if (!value || !*value) return E_INVALIDARG;
  if (!app) return E_FAIL;
  return autosys::writeText(name, value);
}

HRESULT getRecord(COrvaApp* app, OvSearchPath kind, BSTR* pVal) {
  if (!pVal) return E_POINTER;
  if (!app) return E_FAIL;
  const std::u16string t = app->searchPath(kind);
  *pVal = SysAllocStringLen(t.data(), UINT(t.size()));
  return S_OK;
}

// The record takes the text and is committed; a location with a variable of its own then writes it too
// (the record keeps the new text even when that write fails).
HRESULT putRecord(COrvaApp* app, OvSearchPath kind, BSTR value, const char16_t* variable) {
  if (!value || !*value) return E_INVALIDARG;
  if (!app) return E_FAIL;
  app->setSearchPath(kind, com::text(value));
  app->commitSearchPaths(0);
  return variable ? autosys::writeText(variable, value) : S_OK;
}

}  // namespace

CAutoPreferencesFiles::CAutoPreferencesFiles() : m_app(orvaApp()) {}
CAutoPreferencesFiles::~CAutoPreferencesFiles() = default;

HRESULT CAutoPreferencesFiles::get_Application(IOrvaApplication** pVal) { return autoGetApplication(pVal); }

HRESULT CAutoPreferencesFiles::get_Parent(IOrvaApplicationPreferences** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  IOrvaApplication* app = nullptr;
  if (FAILED(autoGetApplication(&app)) || !app) return E_FAIL;
  const HRESULT hr = app->get_Preferences(pVal);  // a new preferences object
  app->Release();
  return hr;
}

HRESULT CAutoPreferencesFiles::get_TempFilePath(BSTR* pVal) { return getVar(m_app, u"SAVEFILEPATH", pVal); }

HRESULT CAutoPreferencesFiles::put_TempFilePath(BSTR value) {
  if (!value || !*value) return E_INVALIDARG;
  // Only the first folder of a list is taken; a leading semicolon keeps the text whole.
  std::u16string text = com::text(value);
  const size_t semicolon = text.find(u';');
  if (semicolon != std::u16string::npos && semicolon > 0) text.resize(semicolon);
  if (!m_app) return E_FAIL;
  return autosys::writeText(u"SAVEFILEPATH", text.c_str());
}

HRESULT CAutoPreferencesFiles::get_AltFontFile(BSTR* p) { return getVar(m_app, u"FONTALT", p); }
HRESULT CAutoPreferencesFiles::put_AltFontFile(BSTR v) { return putVar(m_app, u"FONTALT", v); }

HRESULT CAutoPreferencesFiles::get_BlockFilePath(BSTR* p) { return getRecord(m_app, OvSearchPath::Blocks, p); }
HRESULT CAutoPreferencesFiles::put_BlockFilePath(BSTR v) {
  return putRecord(m_app, OvSearchPath::Blocks, v, nullptr);
}

HRESULT CAutoPreferencesFiles::get_ColorBookPath(BSTR* p) { return getRecord(m_app, OvSearchPath::ColorBooks, p); }
HRESULT CAutoPreferencesFiles::put_ColorBookPath(BSTR v) {
  return putRecord(m_app, OvSearchPath::ColorBooks, v, nullptr);
}

HRESULT CAutoPreferencesFiles::get_DrawingFilePath(BSTR* p) { return getRecord(m_app, OvSearchPath::Drawings, p); }
HRESULT CAutoPreferencesFiles::put_DrawingFilePath(BSTR v) {
  return putRecord(m_app, OvSearchPath::Drawings, v, nullptr);
}

HRESULT CAutoPreferencesFiles::get_FontFileMap(BSTR* p) { return getVar(m_app, u"FONTMAP", p); }
HRESULT CAutoPreferencesFiles::put_FontFileMap(BSTR v) { return putVar(m_app, u"FONTMAP", v); }

HRESULT CAutoPreferencesFiles::get_FontFilePath(BSTR* p) { return getRecord(m_app, OvSearchPath::Fonts, p); }
HRESULT CAutoPreferencesFiles::put_FontFilePath(BSTR v) {
  return putRecord(m_app, OvSearchPath::Fonts, v, nullptr);
}

HRESULT CAutoPreferencesFiles::get_HatchPatternPath(BSTR* p) { return getRecord(m_app, OvSearchPath::HatchPatterns, p); }
HRESULT CAutoPreferencesFiles::put_HatchPatternPath(BSTR v) {
  return putRecord(m_app, OvSearchPath::HatchPatterns, v, u"HATCHPAT");
}

HRESULT CAutoPreferencesFiles::get_HelpFilePath(BSTR* p) { return getRecord(m_app, OvSearchPath::Help, p); }
HRESULT CAutoPreferencesFiles::put_HelpFilePath(BSTR v) {
  return putRecord(m_app, OvSearchPath::Help, v, nullptr);
}

HRESULT CAutoPreferencesFiles::get_LogFilePath(BSTR* p) { return getVar(m_app, u"LOGFILENAME", p); }
HRESULT CAutoPreferencesFiles::put_LogFilePath(BSTR v) { return putVar(m_app, u"LOGFILENAME", v); }

HRESULT CAutoPreferencesFiles::get_MenuFile(BSTR* p) { return getRecord(m_app, OvSearchPath::Menu, p); }
HRESULT CAutoPreferencesFiles::put_MenuFile(BSTR v) {
  return putRecord(m_app, OvSearchPath::Menu, v, u"MENU");
}

HRESULT CAutoPreferencesFiles::get_PrintOutputPath(BSTR* p) { return getRecord(m_app, OvSearchPath::PrintOutput, p); }
HRESULT CAutoPreferencesFiles::put_PrintOutputPath(BSTR v) {
  return putRecord(m_app, OvSearchPath::PrintOutput, v, nullptr);
}

HRESULT CAutoPreferencesFiles::get_PrintStylePath(BSTR* p) { return getRecord(m_app, OvSearchPath::PrintStyles, p); }
HRESULT CAutoPreferencesFiles::put_PrintStylePath(BSTR v) {
  return putRecord(m_app, OvSearchPath::PrintStyles, v, nullptr);
}

HRESULT CAutoPreferencesFiles::get_QNewTemplateFile(BSTR* p) { return getVar(m_app, u"BASEFILE", p); }
HRESULT CAutoPreferencesFiles::put_QNewTemplateFile(BSTR v) { return putVar(m_app, u"BASEFILE", v); }

HRESULT CAutoPreferencesFiles::get_TemplateDWGPath(BSTR* p) { return getRecord(m_app, OvSearchPath::Templates, p); }
HRESULT CAutoPreferencesFiles::put_TemplateDWGPath(BSTR v) {
  return putRecord(m_app, OvSearchPath::Templates, v, u"TEMPLATES");
}

HRESULT CAutoPreferencesFiles::get_TempXRefPath(BSTR* p) { return getRecord(m_app, OvSearchPath::TempXRefs, p); }
HRESULT CAutoPreferencesFiles::put_TempXRefPath(BSTR v) {
  return putRecord(m_app, OvSearchPath::TempXRefs, v, nullptr);
}
