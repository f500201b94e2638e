// The dynamic linker: loads kit modules by file name or full path (found as Windows finds libraries),
// counts their loads, starts them (initApp) on the first load and stops them (uninitApp) on the last
// unload, and at shutdown unloads every module in the reverse order of their completed loads.
#pragma once

#include "RxModule.h"

class ORVA_KIT_API OdRxDLinkerReactor : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdRxDLinkerReactor);

public:
  virtual void rxAppWillBeLoaded(const OdString& moduleName);
  virtual void rxAppLoaded(OdRxModule* module);
  virtual void rxAppLoadAborted(const OdString& moduleName);
  virtual void rxAppWillBeUnloaded(OdRxModule* module);
  virtual void rxAppUnloaded(const OdString& moduleName);
  virtual void rxAppUnloadAborted(OdRxModule* module);
};
typedef OdSmartPtr<OdRxDLinkerReactor> OdRxDLinkerReactorPtr;

class ORVA_KIT_API OdRxDynamicLinker : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdRxDynamicLinker);

public:
  virtual void addReactor(OdRxDLinkerReactor* reactor) = 0;
  virtual void removeReactor(OdRxDLinkerReactor* reactor) = 0;
  // The module object, loading and starting the module first when it is not loaded; a module already
  // loaded (under any of its names) counts one more load. A name without extension is also tried with
  // ".tx" and ".dll". When the module cannot be loaded (no file, not a kit module, another interface
  // version, initApp failed) the answer is null when silent, otherwise OdError is thrown. A module whose
  // start-up failed is unloaded again, with whatever classes and commands it registered.
  virtual OdRxModulePtr loadModule(const OdString& moduleFileName, bool silent = true) = 0;
  // Takes back one load; the module is stopped and unloaded when no load is left and nothing else holds
  // its module object. False when the module is not loaded, and when the last load is refused because a
  // live database holds objects of the module's classes (erased ones too): the load stays and the linker's
  // reactors hear rxAppUnloadAborted. Close such drawings first.
  virtual bool unloadModule(const OdString& moduleFileName) = 0;
  // Unloads every module without loads left that nothing holds and no database needs, the last loaded
  // first. True when any module was unloaded.
  virtual bool unloadUnreferenced() = 0;
  // The loaded module of that name or path, or null.
  virtual OdRxModulePtr getModule(const OdString& moduleFileName) = 0;
  virtual OdUInt32 getModuleCount() const = 0;
  virtual OdRxModulePtr getModuleAt(OdUInt32 index) = 0;
  // How many loads the module has (0 when not loaded).
  virtual OdUInt32 loadCount(const OdString& moduleFileName) const = 0;
};
typedef OdSmartPtr<OdRxDynamicLinker> OdRxDynamicLinkerPtr;

ORVA_KIT_API OdRxDynamicLinker* odrxDynamicLinker();
