// The dynamic linker over the Windows module stand-in (LoadLibraryW and friends), so kit modules are
// found, named and counted exactly as Windows modules.
#include <algorithm>
#include <mutex>
#include <vector>

#include "../base/KitText.h"
#include "RxDynamicLinker.h"
#include "RxInternal.h"
#include "RxObjectImpl.h"
#include "RxSystemServices.h"
#include "win/module.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdRxDLinkerReactor, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdRxDynamicLinker, OdRxObject)

void OdRxDLinkerReactor::rxAppWillBeLoaded(const OdString&) {}
void OdRxDLinkerReactor::rxAppLoaded(OdRxModule*) {}
void OdRxDLinkerReactor::rxAppLoadAborted(const OdString&) {}
void OdRxDLinkerReactor::rxAppWillBeUnloaded(OdRxModule*) {}
void OdRxDLinkerReactor::rxAppUnloaded(const OdString&) {}
void OdRxDLinkerReactor::rxAppUnloadAborted(OdRxModule*) {}

OdString odrxModuleFileName(HMODULE module) {
  char16_t buffer[MAX_PATH] = {};
  DWORD n = GetModuleFileNameW(module, buffer, MAX_PATH);
  return OdString(buffer, static_cast<int>(std::min<DWORD>(n, MAX_PATH)));
}

namespace {

std::u16string_view fileNamePart(std::u16string_view path) {
  size_t cut = path.find_last_of(u"\\/");
  return cut == std::u16string_view::npos ? path : path.substr(cut + 1);
}

bool hasExtension(std::u16string_view name) { return fileNamePart(name).find(u'.') != std::u16string_view::npos; }

bool sameName(std::u16string_view a, std::u16string_view b) { return kittext::compareNoCase(a, b) == 0; }

class DynamicLinkerImpl : public OdRxDynamicLinker {
  struct Entry {
    HMODULE handle = nullptr;
    OdRxModule* module = nullptr;
    OdString path;  // full path as the module layer reports it
    OdUInt32 loads = 0;
  };

  mutable std::recursive_mutex m_lock;
  std::vector<Entry> m_entries;  // in the order their loads completed
  std::vector<OdRxDLinkerReactorPtr> m_reactors;
  std::vector<std::pair<HMODULE, OdRxModule*>> m_starting;  // modules whose initApp is running

  std::vector<OdRxDLinkerReactorPtr> reactors() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_reactors;
  }

  // A request names a module by full path, by file name, or by file name without extension.
  Entry* find(const OdString& request) {
    std::u16string_view wanted = request.str();
    bool isPath = wanted.find_first_of(u"\\/") != std::u16string_view::npos;
    for (Entry& e : m_entries) {
      std::u16string_view path = e.path.str();
      if (isPath) {
        if (sameName(path, wanted)) return &e;
        continue;
      }
      std::u16string_view name = fileNamePart(path);
      if (sameName(name, wanted)) return &e;
      if (!hasExtension(wanted)) {
        size_t dot = name.rfind(u'.');
        if (dot != std::u16string_view::npos && sameName(name.substr(0, dot), wanted)) return &e;
      }
    }
    return nullptr;
  }

  Entry* findHandle(HMODULE handle) {
    for (Entry& e : m_entries)
      if (e.handle == handle) return &e;
    return nullptr;
  }

  static HMODULE loadLibrary(const OdString& name) {
    OdString path = name;
    if (OdRxSystemServices* services = odrxSystemServices()) {
      OdString found = services->findModule(name);
      if (!found.isEmpty()) path = found;
    }
    HMODULE handle = LoadLibraryW(path.c_str());
    if (!handle && !hasExtension(path.str())) handle = LoadLibraryW((path + u".tx").c_str());
    return handle;
  }

  static void fail(bool silent, OdResult code, const OdString& name, const char16_t* why) {
    if (silent) return;
    throw OdError(code, OdString(why) + u": " + name);
  }

  // Removes what a module left registered: nothing may outlive its code.
  void sweep(OdRxModule* module, HMODULE handle) {
    kitrx::removeCommandsOfModule(module, handle);
    kitrx::removeDatabaseReactorsOf(kitrx::ModuleCode(module, handle));
    kitrx::deleteClassesOfModule(module, handle);
    kitrx::removeReactorsOfModule(handle);
  }

  // A drawing that holds objects of the module keeps it: without its code they could be neither drawn,
  // saved nor closed.
  static bool inUse(const Entry& e) { return kitrx::databasesHoldObjectsOf(kitrx::ModuleCode(e.module, e.handle)); }

  void stop(size_t index) {
    const Entry entry = m_entries[index];
    for (auto& r : reactors()) r->rxAppWillBeUnloaded(entry.module);
    const OdString name = entry.path;
    try {
      entry.module->uninitApp();
    } catch (...) {
      // A failing stop still unloads: the module's code is about to go away.
    }
    sweep(entry.module, entry.handle);
    // uninitApp may have unloaded other modules, so the entry is looked up again.
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [&](const Entry& e) { return e.module == entry.module; }),
                    m_entries.end());
    entry.module->deleteModule();
    FreeLibrary(entry.handle);
    for (auto& r : reactors()) r->rxAppUnloaded(name);
  }

public:
  void addReactor(OdRxDLinkerReactor* reactor) override {
    if (!reactor) return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (auto& r : m_reactors)
      if (r.get() == reactor) return;
    m_reactors.push_back(reactor);
  }

  void removeReactor(OdRxDLinkerReactor* reactor) override {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_reactors.erase(std::remove_if(m_reactors.begin(), m_reactors.end(),
                                    [reactor](const OdRxDLinkerReactorPtr& r) { return r.get() == reactor; }),
                     m_reactors.end());
  }

  OdRxModulePtr loadModule(const OdString& moduleFileName, bool silent) override {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (moduleFileName.isEmpty()) {
      fail(silent, eInvalidInput, moduleFileName, u"No module name");
      return OdRxModulePtr();
    }
    if (Entry* e = find(moduleFileName)) {
      ++e->loads;
      return OdRxModulePtr(e->module);
    }
    for (auto& r : reactors()) r->rxAppWillBeLoaded(moduleFileName);
    auto aborted = [&](OdResult code, const char16_t* why) {
      for (auto& r : reactors()) r->rxAppLoadAborted(moduleFileName);
      fail(silent, code, moduleFileName, why);
      return OdRxModulePtr();
    };

    HMODULE handle = loadLibrary(moduleFileName);
    if (!handle) return aborted(eCantOpenFile, u"Cannot load module");
    if (Entry* e = findHandle(handle)) {  // the same module under another name
      FreeLibrary(handle);
      ++e->loads;
      return OdRxModulePtr(e->module);
    }
    for (auto& [starting, module] : m_starting) {
      if (starting == handle) {  // asked for again from its own start-up: it is being loaded already
        FreeLibrary(handle);
        return OdRxModulePtr(module);
      }
    }
    auto create = reinterpret_cast<OdRxCreateModuleObjectFunc>(reinterpret_cast<void*>(GetProcAddress(handle, "odrxCreateModuleObject")));
    if (!create) {
      FreeLibrary(handle);
      return aborted(eInvalidInput, u"Not a kit module");
    }
    if (auto version = reinterpret_cast<OdRxGetAPIVersionFunc>(reinterpret_cast<void*>(GetProcAddress(handle, "odrxGetAPIVersion")))) {
      OdInt32 major = 0, minor = 0, majorBuild = 0, minorBuild = 0;
      version(major, minor, majorBuild, minorBuild);
      if (major != ODRX_API_MAJOR_VERSION || minor != ODRX_API_MINOR_VERSION) {
        FreeLibrary(handle);
        return aborted(eInvalidInput, u"Module built for another kit version");
      }
    }
    HMODULE given = handle;
    OdRxModule* module = create(given);
    if (!module) {
      FreeLibrary(handle);
      return aborted(eInvalidInput, u"Module object not created");
    }
    kitrx::pushCurrentModule(module);
    m_starting.emplace_back(handle, module);
    try {
      module->initApp();
    } catch (...) {
      m_starting.pop_back();
      kitrx::popCurrentModule();
      // A failed start does not stay loaded, nor does anything it registered.
      sweep(module, handle);
      module->deleteModule();
      FreeLibrary(handle);
      for (auto& r : reactors()) r->rxAppLoadAborted(moduleFileName);
      if (!silent) throw;
      return OdRxModulePtr();
    }
    m_starting.pop_back();
    kitrx::popCurrentModule();
    Entry entry;
    entry.handle = handle;
    entry.module = module;
    entry.path = odrxModuleFileName(handle);
    entry.loads = 1;
    m_entries.push_back(entry);
    for (auto& r : reactors()) r->rxAppLoaded(module);
    return OdRxModulePtr(module);
  }

  bool unloadModule(const OdString& moduleFileName) override {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    Entry* e = find(moduleFileName);
    if (!e) return false;
    if (e->loads <= 1 && e->module->numRefs() == 0 && inUse(*e)) {
      OdRxModule* module = e->module;
      for (auto& r : reactors()) r->rxAppUnloadAborted(module);
      return false;  // the load stays
    }
    if (e->loads > 0) --e->loads;
    if (e->loads == 0 && e->module->numRefs() == 0) stop(static_cast<size_t>(e - m_entries.data()));
    return true;
  }

  bool unloadUnreferenced() override {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    bool any = false;
    for (bool again = true; again;) {
      again = false;
      for (size_t i = m_entries.size(); i-- > 0;) {
        if (m_entries[i].loads == 0 && m_entries[i].module->numRefs() == 0 && !inUse(m_entries[i])) {
          stop(i);
          any = again = true;
          break;
        }
      }
    }
    return any;
  }

  OdRxModulePtr getModule(const OdString& moduleFileName) override {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    Entry* e = find(moduleFileName);
    return e ? OdRxModulePtr(e->module) : OdRxModulePtr();
  }

  OdUInt32 getModuleCount() const override {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return static_cast<OdUInt32>(m_entries.size());
  }

  OdRxModulePtr getModuleAt(OdUInt32 index) override {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return index < m_entries.size() ? OdRxModulePtr(m_entries[index].module) : OdRxModulePtr();
  }

  OdUInt32 loadCount(const OdString& moduleFileName) const override {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    Entry* e = const_cast<DynamicLinkerImpl*>(this)->find(moduleFileName);
    return e ? e->loads : 0;
  }

  void removeReactorsIn(const void* moduleHandle) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_reactors.erase(std::remove_if(m_reactors.begin(), m_reactors.end(),
                                    [&](const OdRxDLinkerReactorPtr& r) {
                                      return kitrx::objectInModule(r.get(), moduleHandle);
                                    }),
                     m_reactors.end());
  }

  // Shutdown: every module, the last loaded first, whatever its counts.
  void unloadAll() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    while (!m_entries.empty()) stop(m_entries.size() - 1);
  }
};

OdStaticRxObject<DynamicLinkerImpl>& linker() {
  static OdStaticRxObject<DynamicLinkerImpl> instance;
  return instance;
}

}  // namespace

OdRxDynamicLinker* odrxDynamicLinker() { return &linker(); }

namespace kitrx {
void unloadAllModules() { linker().unloadAll(); }

void removeReactorsOfModule(const void* moduleHandle) {
  linker().removeReactorsIn(moduleHandle);
  removeCommandReactorsOfModule(moduleHandle);
}
}  // namespace kitrx
