// The host core's services for platform modules (OrvaCommon.h).
#include "OrvaCommon.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "win/path.h"
#include "win/text.h"
#include "ui/afx.h"
#include "ui/bitmap.h"
#include "DbCmColor.h"

#include "HostImpl.h"
#include "HostWindows.h"
#include "sds.h"
#include "win/module.h"
#include "win/resource.h"

HMODULE ovhostLangGroupResources(const char16_t* group);

namespace {
HMODULE g_translation = nullptr;

// The host's resource library, loaded on first use and kept for the process.
HMODULE hostResources() {
  static HMODULE module = LoadLibraryW(u"OrvaRes.dll");
  return module;
}

bool isHostTable(const char16_t* table) {
  const std::u16string name = table ? table : u"";
  return name == u"ORVA_RC2" || name == u"ORVARES" || name == u"RASTERUISTRINGS";
}

// The resource library of a plug-in's group, when OvLoadAppLangResourceDLL loaded it; else the loaded
// plug-in "<group>.orx" that carries its resources itself.
HMODULE tableResources(const char16_t* table) {
  if (isHostTable(table)) return hostResources();
  if (HMODULE library = ovhostLangGroupResources(table)) return library;
  if (!table || !*table) return nullptr;
  return GetModuleHandleW((std::u16string(table) + u".orx").c_str());
}
}  // namespace

namespace CommandUtils {
void registerCommand(const char16_t* group, const char16_t* globalName, const char16_t* localName, int32_t flags,
                     OdEdCommandFunction function, OdRxModule* module) {
  if (!group || !globalName || !function) return;
  odedRegCmds()->addCommand(OdString(group), OdString(globalName), OdString(localName ? localName : globalName),
                            flags, function, module);
}

void registerCommand(OdEdCommand* command) {
  if (command) odedRegCmds()->addCommand(command);
}
}  // namespace CommandUtils

namespace PvPrompts {
bool getPrompt(std::u16string& text, uint32_t id, const char16_t* table, int32_t, bool useDefault,
               const char16_t* defaultText) {
  if (HMODULE resources = tableResources(table)) {
    char16_t buffer[1024] = {};
    const int n = LoadStringW(resources, id, buffer, 1024);
    if (n > 0) {
      text.assign(buffer, static_cast<size_t>(n));
      return true;
    }
  }
  if (useDefault) text = defaultText ? defaultText : u"";
  return false;
}
}  // namespace PvPrompts

HWND OrvaSharedGlobals::GetMainHWND() {
  void* main = nullptr;
  sds_getmainhwnd(&main);
  return static_cast<HWND>(main);
}

namespace {
int32_t g_mainWindowRequests = 0;
bool g_mainWindowMissing = false;
bool g_explorerOpen = false;
bool g_nonModalOpening = false;
}  // namespace

COrvaMainWindow* OrvaSharedGlobals::GetCMainWindow() {
  static COrvaMainWindow main;
  ++g_mainWindowRequests;
  return g_mainWindowMissing ? nullptr : &main;
}
int32_t OrvaSharedGlobals::GetCMainWindowRequests() { return g_mainWindowRequests; }
void OrvaSharedGlobals::SetCMainWindowMissing(bool missing) { g_mainWindowMissing = missing; }
void OrvaSharedGlobals::SetExplorerWindowIsOpen(bool open) { g_explorerOpen = open; }
bool OrvaSharedGlobals::GetExplorerWindowIsOpen() { return g_explorerOpen; }
void OrvaSharedGlobals::setNonModalDialogOpening(bool opening) { g_nonModalOpening = opening; }
bool OrvaSharedGlobals::getNonModalDialogOpening() { return g_nonModalOpening; }

int32_t COrvaMainWindow::documentWindowCount() const {
  const ovhost::FrameHooks& hooks = ovhost::frameHooks();
  return hooks.list ? static_cast<int32_t>(hooks.list().size()) : 0;
}

const tagRGBQUAD* OrvaSharedGlobals::Get_PaletteColors() {
  static const auto palette = [] {
    std::array<RGBQUAD, 256> entries{};
    for (int index = 1; index <= 255; ++index) {
      const OdUInt32 rgb = OdCmEntityColor::lookUpRGB(static_cast<OdUInt8>(index));
      entries[static_cast<size_t>(index - 1)] = RGBQUAD{static_cast<BYTE>(rgb & 0xFF), static_cast<BYTE>((rgb >> 8) & 0xFF),
                                                        static_cast<BYTE>((rgb >> 16) & 0xFF), 0};
    }
    return entries;
  }();
  return palette.data();
}

HMODULE OrvaSharedGlobals::GetTranslationInstance() { return g_translation; }

void OrvaSharedGlobals::SetTranslationInstance(HMODULE instance) { g_translation = instance; }

namespace {
std::u16string g_resDatabase;
int32_t g_resLanguage = 0;
}  // namespace

void PvPrompts::initResDatabase(const char16_t* databasePath, int32_t language) {
  g_resDatabase = databasePath ? databasePath : u"";
  g_resLanguage = language;
}

std::u16string PvPrompts::resDatabase(int32_t* language) {
  if (language) *language = g_resLanguage;
  return g_resDatabase;
}

bool PvPrompts::setDialogAndControlText(HWND dialog, uint32_t templateId, const char16_t* group, bool withCaption) {
  HMODULE resources = tableResources(group);
  if (!dialog || !resources) return false;
  const std::optional<win::DialogTemplate> t = win::findDialogTemplate(resources, templateId);
  if (!t) return false;
  if (withCaption && !t->caption.empty()) SetWindowTextW(dialog, t->caption.c_str());
  for (const win::DialogControl& c : t->controls) {
    if (c.text.empty() || c.textResource || c.id == 0xFFFF || c.id == 0xFFFFFFFFu) continue;
    const std::u16string kind = win::toLower(c.className);
    if (kind == u"edit" || kind == u"combobox") continue;
    if (HWND item = GetDlgItem(dialog, static_cast<int>(c.id))) SetWindowTextW(item, c.text.c_str());
  }
  return true;
}

bool PvPrompts::setPropertyPageTitles(CPropertySheet* sheet, const char16_t* group, bool) {
  HMODULE resources = tableResources(group);
  if (!sheet || !resources) return false;
  CTabCtrl* tabs = sheet->GetTabControl();
  bool all = true;
  for (int i = 0; i < sheet->GetPageCount(); ++i) {
    CPropertyPage* page = sheet->GetPage(i);
    const std::optional<win::DialogTemplate> t =
        page && page->m_nIDTemplate ? win::findDialogTemplate(resources, page->m_nIDTemplate) : std::nullopt;
    if (!t) {
      all = false;
      continue;
    }
    if (!tabs || t->caption.empty()) continue;
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char16_t*>(t->caption.c_str());
    tabs->SetItem(i, &item);
  }
  return all;
}

void PvPrompts::updateDialogTitle(HWND) {}

namespace {
void copyMenuTexts(HMENU menu, HMENU source) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    if (HMENU sub = GetSubMenu(menu, i)) {
      copyMenuTexts(sub, source);
      continue;
    }
    const UINT command = GetMenuItemID(menu, i);
    if (command == 0 || command == 0xFFFFFFFFu) continue;
    char16_t text[512] = {};
    if (GetMenuStringW(source, command, text, 512, MF_BYCOMMAND) <= 0) continue;
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = text;
    SetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
  }
}
}  // namespace

bool PvPrompts::setMenuText(HMENU menu, uint32_t menuId, const char16_t* group) {
  HMODULE resources = tableResources(group);
  if (!menu || !resources) return false;
  HMENU source = LoadMenuW(resources, MAKEINTRESOURCEW(menuId));
  if (!source) return false;
  copyMenuTexts(menu, source);
  DestroyMenu(source);
  return true;
}

__ResourceString::__ResourceString(uint32_t id, const char16_t* group) {
  PvPrompts::getPrompt(m_text, id, group, 0, true, nullptr);
}

void GlobalSearch::ModuleSearch::AddSpecificPath(const char16_t* folder) {
  if (folder && *folder) m_folders.emplace_back(folder);
}

bool GlobalSearch::ModuleSearch::FindModule(const char16_t* name) {
  m_result.clear();
  if (!name || !*name) return false;
  const std::u16string file(name);
  std::vector<std::u16string> folders = m_folders;
  char16_t program[1024] = {};
  const DWORD n = GetModuleFileNameW(nullptr, program, 1024);
  std::u16string self(program, n);
  const size_t slash = self.find_last_of(u"\\/");
  if (slash != std::u16string::npos) folders.push_back(self.substr(0, slash + 1));
  if (const char* path = std::getenv("PATH")) {
    std::string entry;
    for (const char* p = path;; ++p) {
      if (*p == ':' || *p == ';' || !*p) {
        if (!entry.empty()) folders.push_back(win::windowsPath(entry));
        entry.clear();
        if (!*p) break;
      } else {
        entry.push_back(*p);
      }
    }
  }
  const PathAccess access;
  for (std::u16string folder : folders) {
    if (folder.back() != u'\\' && folder.back() != u'/') folder += u'\\';
    const std::u16string candidate = folder + file;
    if (access.exists(candidate.c_str())) {
      m_result = candidate;
      return true;
    }
  }
  return false;
}

bool GlobalSearch::PathAccess::exists(const char16_t* path) const {
  if (!path || !*path) return false;
  std::string host = win::hostPath(path);
  std::error_code ec;
  return !host.empty() && std::filesystem::exists(host, ec);
}

int32_t GlobalSearch::Find(const char16_t* name, char16_t* result, int32_t capacity) {
  if (!result || capacity <= 0) return RTERROR;
  return sds_findfile(name, result, capacity);
}

std::u16string GlobalSearch::FindFile(const std::u16string& name, int32_t) {
  if (name.empty()) return {};
  std::vector<char16_t> found(4096, 0);
  return Find(name.c_str(), found.data(), int32_t(found.size())) == RTNORM ? std::u16string(found.data()) : std::u16string();
}
