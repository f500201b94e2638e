// Kit modules: every plug-in has one module object (an OdRxModule) and exports the two entry points
//   extern "C" OdRxModule* odrxCreateModuleObject(HMODULE& module);
//   extern "C" void odrxGetAPIVersion(OdInt32& major, OdInt32& minor, OdInt32& majorBuild, OdInt32& minorBuild);
// which ODRX_DEFINE_DYNAMIC_MODULE writes. The dynamic linker calls odrxCreateModuleObject after loading the
// file, checks the version, then calls initApp; uninitApp before unloading, then deleteModule.
#pragma once

#include <atomic>

#include "RxObject.h"
#include "win/types.h"

class ORVA_KIT_API OdRxModule : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdRxModule);

protected:
  OdRxModule();

public:
  ~OdRxModule() override;
  // Slots after those of OdRxObject, in this order.
  virtual void* sysData() = 0;
  virtual void deleteModule() = 0;
  virtual void initApp() = 0;
  virtual void uninitApp() = 0;
  virtual OdString moduleName() const = 0;
};
typedef OdSmartPtr<OdRxModule> OdRxModulePtr;

// The kit interface version a module is built for.
enum {
  ODRX_API_MAJOR_VERSION = 3,
  ODRX_API_MINOR_VERSION = 8,
  ODRX_API_MAJOR_BUILD = 1,
  ODRX_API_MINOR_BUILD = 0,
};

// The full path of a loaded library (as GetModuleFileNameW reports it, at most 260 characters).
ORVA_KIT_API OdString odrxModuleFileName(HMODULE module);

// The module object of a loaded library: a reference count (which never deletes the module; that is
// deleteModule's job), the library's instance handle and its file name.
template <class T, class TBase = T>
class OdRxWin32Module : public T {
  std::atomic<long> m_nLockCount{0};
  HMODULE m_hModule;
  OdRxModule** m_pSingleton;

public:
  // singleton: the module's pointer to its one module object, cleared when the module object is deleted.
  explicit OdRxWin32Module(HMODULE module, OdRxModule** singleton = nullptr)
      : m_hModule(module), m_pSingleton(singleton) {}
  void addRef() override { ++m_nLockCount; }
  void release() override { --m_nLockCount; }
  long numRefs() const override { return m_nLockCount.load(); }
  void* sysData() override { return m_hModule; }
  void deleteModule() override {
    if (m_pSingleton) *m_pSingleton = nullptr;
    delete this;
  }
  OdString moduleName() const override { return odrxModuleFileName(m_hModule); }
};

// A module object that is not a loaded library (built into a program): its name is given.
template <class T>
class OdRxStaticModule : public T {
  std::atomic<long> m_nLockCount{0};
  OdString m_name;
  void* m_sysData;

public:
  explicit OdRxStaticModule(const OdString& name, void* sysData = nullptr) : m_name(name), m_sysData(sysData) {}
  void addRef() override { ++m_nLockCount; }
  void release() override { --m_nLockCount; }
  long numRefs() const override { return m_nLockCount.load(); }
  void* sysData() override { return m_sysData; }
  void deleteModule() override { delete this; }
  OdString moduleName() const override { return m_name; }
};


// The entry points of a plug-in whose module class is ModuleClass. The first call of
// odrxCreateModuleObject makes the module object, which takes over the handle (the caller's variable
// becomes null); later calls answer the same object until the kit deletes it.
#define ODRX_DEFINE_DYNAMIC_MODULE(ModuleClass)                                                         \
  static OdRxModule* g_pSingletonModule = nullptr;                                                    \
  extern "C" __attribute__((visibility("default"))) OdRxModule* odrxCreateModuleObject(HMODULE& module) { \
    if (!g_pSingletonModule) {                                                                        \
      g_pSingletonModule = new OdRxWin32Module<ModuleClass>(module, &g_pSingletonModule);              \
      module = nullptr;                                                                               \
    }                                                                                                 \
    return g_pSingletonModule;                                                                        \
  }                                                                                                   \
  extern "C" __attribute__((visibility("default"))) void odrxGetAPIVersion(                           \
      OdInt32& major, OdInt32& minor, OdInt32& majorBuild, OdInt32& minorBuild) {                     \
    major = ODRX_API_MAJOR_VERSION;                                                                   \
    minor = ODRX_API_MINOR_VERSION;                                                                   \
    majorBuild = ODRX_API_MAJOR_BUILD;                                                                \
    minorBuild = ODRX_API_MINOR_BUILD;                                                                \
  }

typedef OdRxModule* (*OdRxCreateModuleObjectFunc)(HMODULE& module);
typedef void (*OdRxGetAPIVersionFunc)(OdInt32& major, OdInt32& minor, OdInt32& majorBuild, OdInt32& minorBuild);
