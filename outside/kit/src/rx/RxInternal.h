// Kit-internal links between the class registry, the dynamic linker and the command stack.
#pragma once

#include <cstdint>
#include <mutex>
#include <unordered_set>
#include <utility>
#include <vector>

#include "RxObject.h"

namespace kitrx {

// One lock for the class registry and protocol extensions (recursive: creating and releasing objects
// may come back into the registry).
std::recursive_mutex& registryLock();

// The module whose initApp is running on this thread (null outside a module start-up). Classes and
// commands registered meanwhile belong to it, so that nothing of an unloaded module stays behind.
OdRxModule* currentModule();
void pushCurrentModule(OdRxModule* module);
void popCurrentModule();

// Whether an address lies in the loaded library with that handle, and whether an object's class is
// defined there.
bool addressInModule(const void* address, const void* moduleHandle);
bool objectInModule(const OdRxObject* object, const void* moduleHandle);

// A loaded module's code and the classes it registered, taken once so that every object of a drawing can
// be asked whether it is the module's without a walk of the loaded libraries per object.
class ModuleCode {
public:
  ModuleCode(const OdRxModule* module, const void* moduleHandle);
  bool holds(const void* address) const;
  // The object's class is defined by the module's code, or it or one of its parents was registered by it.
  bool defines(const OdRxObject* object) const;

private:
  std::vector<std::pair<uintptr_t, uintptr_t>> m_ranges;
  std::unordered_set<const OdRxClass*> m_classes;
};

// Whether a live database still holds an object of the module (erased ones too): its code must stay as
// long as the database does.
bool databasesHoldObjectsOf(const ModuleCode& code);
// Database reactors and the objects' transient reactors of the module's code are taken off every live
// database, as the module's stop leaves them.
void removeDatabaseReactorsOf(const ModuleCode& code);

// What a module leaves behind when it stops: classes it registered (or whose pseudo-constructor is its
// code), protocol extensions and commands implemented by its code. Each answers how many it removed.
int deleteClassesOfModule(const OdRxModule* module, const void* moduleHandle);
int removeCommandsOfModule(const OdRxModule* module, const void* moduleHandle);
// Reactors implemented by the module's code are dropped from the linker and the command stack.
void removeReactorsOfModule(const void* moduleHandle);
void removeCommandReactorsOfModule(const void* moduleHandle);

// A count that moves on whenever the class dictionary gains, loses or replaces an entry: what is derived
// from the registered classes may be kept while it stays the same.
OdUInt64 classDictionaryChanges();

// Registration of the kit's own run-time classes (at library load) and their removal (at unload).
// ensureRuntimeClasses registers them once, whoever calls first; kit classes registered during the
// library's static start-up call it before their own rxInit.
void ensureRuntimeClasses();
void registerRuntimeClasses();
void unregisterRuntimeClasses();

// Shutdown: unloads every module, the last loaded first.
void unloadAllModules();

}  // namespace kitrx
