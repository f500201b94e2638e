// PlotStyleHost.exe: the plot-style editor without the CAD host. With a table file on its command line it
// opens that table in the editor; without one it runs the add-table wizard on the current profile's
// plot-style folder. It ends when that command returns.
#include "DbResBuf.h"
#include "EdCommandStack.h"
#include "OdaKit.h"
#include "OrvaCommon.h"
#include "OrvaInterfaces.h"
#include "OvLanguageTools.h"
#include "OvPlUtils.h"
#include "PenSettings.h"
#include "PsServices.h"
#include "RxDynamicLinker.h"
#include "ui/afx.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/registry.h"

namespace {

constexpr char16_t kProfiles[] = u"Software\\Pelvare\\Vardaplan\\2018\\Profiles\\";

std::u16string registryString(HKEY key, const char16_t* name) {
  DWORD type = 0, size = 0;
  if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ) return {};
  std::vector<char16_t> buffer(size / sizeof(char16_t) + 1, 0);
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(buffer.data()), &size) != ERROR_SUCCESS)
    return {};
  return std::u16string(buffer.data());
}

OdResBufPtr resBuf(int kind) { return OdResBuf::newRb(kind); }

// The wizard into the profile's plot-style folder, with the pens of its plot settings.
void addTable() {
  std::u16string profile = u"Default";
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kProfiles, 0, KEY_READ, &key) == ERROR_SUCCESS) {
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(key, nullptr, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
      const std::u16string named = registryString(key, nullptr);
      if (!named.empty()) profile = named;
    }
    RegCloseKey(key);
  }
  const std::u16string config = std::u16string(kProfiles) + profile + u"\\Config\\";
  std::u16string folder;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, config.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
    folder = registryString(key, u"PRINTSTYLEPATH");
    RegCloseKey(key);
  }
  if (folder.empty()) {
    char16_t path[1024] = {};
    const DWORD n = GetModuleFileNameW(nullptr, path, 1024);
    const std::u16string self(path, n);
    const size_t slash = self.find_last_of(u"\\/");
    if (n == 0 || slash == std::u16string::npos) return;
    folder = self.substr(0, slash + 1);
  }

  OdArray<PenSettings> pens;
  pens.resize(256);
  const OdArray<PenSettings> none;
  bool inches = false, read = false;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, (config + u"plot").c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
    read = PenSettings::readFromReg(key, pens, &inches);
    RegCloseKey(key);
  }

  OdEdCommandContextPtr context = OrvaEdCommandContext::createObject(nullptr, nullptr);
  if (context.isNull()) throw OdError(eNotThatKindOfClass);
  OdResBufPtr name = resBuf(5005), path = resBuf(5005), list = resBuf(160), unit = resBuf(290);
  name->setString(OdString());
  path->setString(OdString(folder.c_str()));
  list->setInt64(static_cast<OdInt64>(reinterpret_cast<intptr_t>(read ? &pens : &none)));
  unit->setBool(inches);
  context->setArbitraryData(u"fileName", name.get());
  context->setArbitraryData(u"path", path.get());
  context->setArbitraryData(u"pPensArray", list.get());
  context->setArbitraryData(u"bRegSettingsInches", unit.get());
  odedRegCmds()->executeCommand(u"_PSEADD", context.get(), 3);
}

class CPlotStyleHostApp : public CWinApp {
public:
  ~CPlotStyleHostApp() override = default;
  BOOL InitInstance() override;
  int ExitInstance() override;

private:
  MyServices m_services;
  bool m_started = false;
};

CPlotStyleHostApp theApp;

BOOL CPlotStyleHostApp::InitInstance() {
  AfxEnableControlContainer();
  try {
    odInitialize(&m_services.system, &m_services.host);
    m_started = true;
  } catch (...) {
    MessageBoxW(nullptr, u"DWGdirect Initialization error", u"PlotStyleHost", MB_OK);
    return FALSE;
  }
  for (const char16_t* module : {u"OrvaPlotStyleServices.orx", u"OrvaPlotStyleEditor.orx"}) {
    try {
      odrxDynamicLinker()->loadModule(module, true);
    } catch (...) {
      // The command that needs it fails later in the command stack.
    }
  }
  const uint16_t language = OvLanguageTools::getCurrentUILanguage(true);
  if (char16_t* database = OvLanguageTools::getTranslationsDatabase()) {
    PvPrompts::initResDatabase(database, language);
    delete[] database;
  }
  CCommandLineInfo info;
  ParseCommandLine(info);
  try {
    if (info.m_nShellCommand == CCommandLineInfo::FileOpen) {
      if (!info.m_strFileName.IsEmpty()) OvPlUtils::editPStyleTable(OdString(info.m_strFileName.GetString()), nullptr);
    } else if (info.m_nShellCommand == CCommandLineInfo::FileNew) {
      addTable();
    }
  } catch (const OdError& e) {
    MessageBoxW(nullptr, e.description().c_str(), u"PlotStyleHost", MB_OK | MB_ICONERROR);
  }
  return FALSE;
}

int CPlotStyleHostApp::ExitInstance() {
  if (m_started) odUninitialize();
  m_started = false;
  return CWinApp::ExitInstance();
}

}  // namespace

int main() { return AfxWinMain(); }
