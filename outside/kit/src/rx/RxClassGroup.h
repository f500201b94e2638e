// The kit's own groups of run-time classes (database, entities, graphics interface, drawing files).
// A group registers the first time one of its classes is asked for its class (desc), so its classes
// exist before any database, also for modules that derive from them, and whatever order the kit
// library's static objects start in.
#pragma once

#include <cstddef>
#include <mutex>

#include "RxInternal.h"

// The run-time members of a class whose desc() first registers its group (Ensure).
#define KIT_DEFINE_GROUP_MEMBERS(ClassName, ParentClass, Ensure, DoCreate, DwgVer, MaintVer, DxfName, AppName) \
  OdRxClass* ClassName::g_pDesc = nullptr;                                                                \
  OdRxClass* ClassName::desc() {                                                                          \
    if (!g_pDesc) Ensure();                                                                               \
    return g_pDesc;                                                                                       \
  }                                                                                                       \
  OdRxClass* ClassName::isA() const { return desc(); }                                                    \
  OdRxObject* ClassName::queryX(const OdRxClass* protocolClass) const {                                   \
    return ::odQueryXImpl<ClassName, ParentClass>(this, protocolClass);                                   \
  }                                                                                                       \
  ODRX_DEFINE_PSEUDOCONSTRUCTOR(ClassName, DoCreate)                                                      \
  ODRX_DEFINE_INIT_MEMBERS(ClassName, ParentClass, ClassName::pseudoConstructor, DwgVer, MaintVer, 0, DxfName, \
                           AppName, 0)

// The same for database classes, registered under the database's application name.
#define KIT_DEFINE_DB_GROUP_MEMBERS(ClassName, ParentClass, Ensure, DoCreate, DxfName)                      \
  KIT_DEFINE_GROUP_MEMBERS(ClassName, ParentClass, Ensure, DoCreate, OdDb::kDHL_CURRENT, OdDb::kMRelease0, \
                           OdString(DxfName), OdString(u"ObjectDBX Classes"))

namespace kitrx {

// Registers a class unless it is registered already.
template <class C>
void initClass() {
  if (!C::g_pDesc) C::rxInit();
}

// The registration state of one group. Keep it at namespace scope: it is constant-initialised, so it
// serves calls that come before the static objects of its source file start.
class ClassGroup {
public:
  typedef void (*Fn)();
  template <std::size_t N>
  constexpr ClassGroup(const Fn (&init)[N], const Fn (&uninit)[N]) : m_init(init), m_uninit(uninit), m_count(N) {}

  // Registers the group, parents first, unless it is registered or being registered; ready() tells
  // whether what it derives from exists yet (else a later call registers). True when this call
  // registered it: the caller then keeps a function-local UnregisterAtExit.
  template <class Ready>
  bool ensure(std::recursive_mutex& lock, Ready ready) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (m_registered || m_registering) return false;
    if (!ready()) return false;
    m_registering = true;
    for (std::size_t i = 0; i < m_count; ++i) m_init[i]();
    m_registering = false;
    m_registered = true;
    return true;
  }

  // Children first; errors at process end are of no use to anyone.
  void unregister() const {
    if (!m_registered) return;
    for (std::size_t i = m_count; i-- > 0;) {
      try {
        m_uninit[i]();
      } catch (...) {
      }
    }
  }

private:
  const Fn* m_init;
  const Fn* m_uninit;
  std::size_t m_count;
  bool m_registering = false;
  bool m_registered = false;
};

// The group of the classes an X-macro list names (each entry's first argument), in the list's order.
#define KIT_GROUP_INIT(ClassName, ...) &kitrx::initClass<ClassName>,
#define KIT_GROUP_UNINIT(ClassName, ...) &ClassName::rxUninit,
#define KIT_DEFINE_CLASS_GROUP(Group, List)                                      \
  constexpr kitrx::ClassGroup::Fn Group##Init[] = {List(KIT_GROUP_INIT)};        \
  constexpr kitrx::ClassGroup::Fn Group##Uninit[] = {List(KIT_GROUP_UNINIT)};    \
  constinit kitrx::ClassGroup Group(Group##Init, Group##Uninit)

// Made once the group is registered, so that it goes before what was there when it came.
struct UnregisterAtExit {
  const ClassGroup& group;
  ~UnregisterAtExit() { group.unregister(); }
};

// Registers a group when the library loads, after the run-time classes; a failure leaves it to the
// first use.
struct RegisterAtLoad {
  explicit RegisterAtLoad(void (*ensure)()) {
    try {
      ensureRuntimeClasses();
      ensure();
    } catch (...) {
    }
  }
};

}  // namespace kitrx
