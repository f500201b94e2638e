// Help on a topic of the platform's help file, through the HTML help control.
#include <string>

#include "OrvaCommon.h"
#include "OrvaPlotStyleEditor.h"
#include "OrvaProfilesManager.h"
#include "OvLanguageTools.h"
#include "win/file.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/resource.h"

namespace pse {
namespace {

constexpr int kPathLimit = 2048;
constexpr int kValueLimit = 260;
constexpr UINT kHelpContext = 15;

using HtmlHelpEntry = HWND (*)(HWND, const char16_t*, UINT, DWORD_PTR);

// Kept for the process: the help file, the control and the missing-help message.
std::u16string g_helpPath;
std::u16string g_missingFormat;
HtmlHelpEntry g_htmlHelp = nullptr;

std::u16string textValue(HKEY root, const std::u16string& key, const char16_t* name) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return {};
  char16_t buffer[kValueLimit + 1] = {};
  DWORD type = 0;
  DWORD size = kValueLimit * sizeof(char16_t);
  std::u16string text;
  if (RegQueryValueExW(opened, name, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size) == ERROR_SUCCESS &&
      (type == REG_SZ || type == REG_EXPAND_SZ))
    text.assign(buffer);
  RegCloseKey(opened);
  return text;
}

bool isFolder(const std::u16string& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::u16string moduleFolder() {
  char16_t buffer[MAX_PATH + 1] = {};
  const DWORD n = GetModuleFileNameW(AfxGetInstanceHandle(), buffer, MAX_PATH);
  std::u16string path(buffer, n < MAX_PATH ? n : 0);
  const size_t end = path.find_last_of(u"\\/");
  return end == std::u16string::npos ? std::u16string() : path.substr(0, end);
}

// Without a "Help" value of the profile: the install folder's help folder when it exists, else the
// module's own folder.
std::u16string fallbackFolder() {
  std::u16string install = textValue(HKEY_LOCAL_MACHINE, std::u16string(getRegistryORVARootL()) + u"\\2018",
                                     u"InstallDir");
  if (!install.empty()) {
    if (install.back() != u'\\') install += u'\\';
    std::u16string name;
    PvPrompts::getPrompt(name, 40402, u"ORVARES", 0, true, nullptr);
    if (!name.empty() && isFolder(install + name)) return install + name;
  }
  return moduleFolder();
}

// False when the host's resource library is missing: the user is told, and no help is shown.
bool findHelpFile() {
  if (!g_helpPath.empty()) return true;
  // The host's texts of the interface language, from the language folder beside the program.
  HMODULE resources = OvLanguageTools::LoadCurrentLangResourceFile(u"OrvaRes.dll");
  if (!resources) {
    MessageBoxW(nullptr, u"Can't load OrvaRes.dll", u"Orvalis", MB_OK | MB_ICONERROR);
    return false;
  }
  char16_t profile[kPathLimit + 1] = {};
  getRegCurrentProfileRoot(profile, kPathLimit + 1, false);
  std::u16string key(profile);
  if (key.size() > kPathLimit) key.resize(kPathLimit);
  std::u16string folder = textValue(HKEY_CURRENT_USER, key + u"\\Config", u"Help");
  if (folder.empty()) folder = fallbackFolder();
  g_helpPath = folder + u"\\orva.chm";
  PvPrompts::getPrompt(g_missingFormat, 33775, u"ORVA_RC2", 0, true, u"The help file %s is missing.");
  FreeLibrary(resources);
  return true;
}

}  // namespace

bool showHelp(uint32_t topic) {
  if (!findHelpFile()) return false;
  if (GetFileAttributesW(g_helpPath.c_str()) == INVALID_FILE_ATTRIBUTES) {
    OdString message;
    message.format(g_missingFormat.c_str(), g_helpPath.c_str());
    MessageBoxW(nullptr, message.c_str(), u"Orvalis", MB_OK | MB_ICONWARNING);
    return false;
  }
  if (!g_htmlHelp) {
    static HMODULE control = LoadLibraryW(u"HHCTRL.OCX");
    if (!control) return false;
    g_htmlHelp = reinterpret_cast<HtmlHelpEntry>(reinterpret_cast<void*>(GetProcAddress(control, reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(15)))));
    if (!g_htmlHelp) return false;
  }
  g_htmlHelp(nullptr, g_helpPath.c_str(), kHelpContext, topic);
  return true;
}

OdString resourceString(uint32_t id) {
  HINSTANCE resources = OrvaPlotStyleEditorApp::instance()->resourceInstance();
  char16_t buffer[1024] = {};
  const int n = resources ? LoadStringW(resources, id, buffer, 1024) : 0;
  return OdString(buffer, n > 0 ? n : 0);
}

}  // namespace pse
