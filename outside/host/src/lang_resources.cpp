// The interface-language resource libraries of plug-ins (OvLangResources.h) and the host's texts of them.
#include "OvLangResources.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "win/module.h"
#include "win/resource.h"
#include "ui/user.h"

namespace {

// The libraries loaded so far by resource group (the library's name without extension, in capitals).
std::map<std::u16string, HMODULE>& groups() {
  // Allocated once and never deleted, so lookups still work while other statics are destroyed at
  // exit.
  static auto* map = new std::map<std::u16string, HMODULE>;
  return *map;
}
// Guards both the group map and the list of switch callbacks.
std::mutex g_groupsLock;

std::u16string moduleFileName(HMODULE module) {
  std::vector<char16_t> path(4096, u'\0');
  const DWORD n = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
  // A full buffer means the path was cut; empty text is returned instead of a wrong path.
  if (n == 0 || n >= path.size()) return {};
  return std::u16string(path.data(), n);
}

// Changes only a to z, so keys do not depend on the locale. Storing and looking up must both go
// through it.
std::u16string upper(std::u16string text) {
  for (char16_t& c : text)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return text;
}

}  // namespace

// The host's texts of a plug-in's resource group (PvPrompts::getPrompt); null for a group not loaded.
HMODULE ovhostLangGroupResources(const char16_t* group) {
  if (!group) return nullptr;
  std::lock_guard<std::mutex> lock(g_groupsLock);
  auto it = groups().find(upper(group));
  return it == groups().end() ? nullptr : it->second;
}

namespace {
std::vector<std::pair<OvLangSwitchCallback, void*>>& switchCallbacks() {
  static auto* list = new std::vector<std::pair<OvLangSwitchCallback, void*>>;
  return *list;
}
}  // namespace

HINSTANCE OvLoadAppLangResourceDLL(HINSTANCE module, const char16_t* fileName, OvLangSwitchCallback callback,
                                   void* userData) {
  // Registered before anything is loaded, so the callback stays listed even if the load fails. The
  // same callback with the same data is listed once; with other data it is a second entry.
  if (callback) {
    std::lock_guard<std::mutex> lock(g_groupsLock);
    auto& list = switchCallbacks();
    if (std::find(list.begin(), list.end(), std::make_pair(callback, userData)) == list.end())
      list.emplace_back(callback, userData);
  }
  // The lock above is already released here, which matters because the called overload takes it
  // again.
  if (!fileName || !*fileName) return OvLoadAppLangResourceDLL(module);
  if (!module) return nullptr;
  // A name of its own is looked for in the same language folder.
  const std::u16string program = moduleFileName(nullptr);
  const size_t programSlash = program.find_last_of(u"\\/");
  if (programSlash == std::u16string::npos) return nullptr;
  std::u16string name = fileName;
  const size_t cut = name.find_last_of(u"\\/");
  // Any folder in the given name is dropped: "x\ToolsRes.dll" is looked for as "ToolsRes.dll".
  if (cut != std::u16string::npos) name = name.substr(cut + 1);
  // Mapped as data only: resources can be read, but no code of the library runs.
  HMODULE library = LoadLibraryExW((program.substr(0, programSlash + 1) + u"lang\\ENU\\" + name).c_str(), nullptr,
                                   LOAD_LIBRARY_AS_DATAFILE);
  if (!library) return nullptr;
  const size_t dot = name.find_last_of(u'.');
  std::lock_guard<std::mutex> lock(g_groupsLock);
  // Loading a group again replaces its handle, so lookups get the latest one.
  groups().insert_or_assign(upper(dot == std::u16string::npos ? name : name.substr(0, dot)), library);
  return library;
}

int ovhost::switchInterfaceLanguage() {
  std::vector<std::pair<OvLangSwitchCallback, void*>> list;
  {
    std::lock_guard<std::mutex> lock(g_groupsLock);
    // The list is copied and the lock released before the calls: a callback that loads its library
    // again takes the same lock, and std::mutex cannot be locked twice by one thread.
    list = switchCallbacks();
  }
  for (auto& [callback, data] : list) callback(data);
  return static_cast<int>(list.size());
}

HINSTANCE OvLoadAppLangResourceDLL(HINSTANCE module) {
  if (!module) return nullptr;
  const std::u16string own = moduleFileName(module);
  const std::u16string program = moduleFileName(nullptr);
  const size_t ownSlash = own.find_last_of(u"\\/");
  const size_t programSlash = program.find_last_of(u"\\/");
  if (own.empty() || program.empty() || programSlash == std::u16string::npos) return nullptr;
  std::u16string base = own.substr(ownSlash == std::u16string::npos ? 0 : ownSlash + 1);
  const size_t dot = base.find_last_of(u'.');
  // The test for dot > 0 keeps a name that starts with its only dot from becoming empty.
  if (dot != std::u16string::npos && dot > 0) base.resize(dot);
  const std::u16string name = base + u"Res";
  const std::u16string path = program.substr(0, programSlash + 1) + u"lang\\ENU\\" + name + u".dll";
  HMODULE library = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!library) return nullptr;
  std::lock_guard<std::mutex> lock(g_groupsLock);
  // The key includes the suffix: Tools.ovx is stored as TOOLSRES.
  groups().insert_or_assign(upper(name), library);
  return library;
}

OvString AppIdentity::getAppName() { return OvString(u"Orva"); }
// This is a shared system icon, so callers must not destroy it.
HICON__* AppIdentity::getAppIcon() { return LoadIconW(nullptr, IDI_APPLICATION); }

OvString OvString::loadString(HINSTANCE instance, uint32_t id, const OdChar* text, const OdChar*) {
  // Without the library's text the source wording stands (empty when none is given).
  const OvString fallback = text ? OvString(text) : OvString();
  if (!instance) return fallback;
  // A string table entry holds at most 65535 characters.
  std::vector<char16_t> buffer(65536, u'\0');
  const int n = LoadStringW(instance, id, buffer.data(), static_cast<int>(buffer.size()));
  // Zero means that the string is missing or empty; both give the fallback.
  if (n <= 0) return fallback;
  return OvString(std::u16string_view(buffer.data(), static_cast<size_t>(n)));
}
