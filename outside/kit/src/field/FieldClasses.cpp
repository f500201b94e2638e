// The classes of fields, the field engine and expression values, and the process's field engine.
#include <mutex>

#include "../rx/RxClassGroup.h"
#include "DbEvalVariant.h"
#include "FdField.h"
#include "FieldInternal.h"
#include "RxObjectImpl.h"

// Attaches the new object, so the pointer takes over the reference that new gave instead of adding
// another.
#define FIELD_DB_CONSTR(ClassName) (OdRxObjectPtr(new ClassName, kOdRxObjAttach))

// The one list behind both the class members and the registration group below; a class added here
// gets both, with its parent, constructor and DXF name.
#define KITFIELD_CLASSES(X)                                              \
  X(OdFieldValue, OdRxObject, RXIMPL_CONSTR, u"")                        \
  X(OdDbField, OdDbObject, FIELD_DB_CONSTR, u"FIELD")                    \
  X(OdFdFieldResult, OdRxObject, RXIMPL_CONSTR, u"")                     \
  X(OdFdFieldEvaluator, OdRxObject, EMPTY_CONSTR, u"")                   \
  X(OdFdFieldEvaluatorLoader, OdRxObject, EMPTY_CONSTR, u"")             \
  X(OdFdFieldEngine, OdRxObject, EMPTY_CONSTR, u"")                      \
  X(OdDbEvalVariant, OdRxObject, RXIMPL_CONSTR, u"")

#define KITFIELD_DEFINE(ClassName, Parent, Constr, Dxf) \
  KIT_DEFINE_DB_GROUP_MEMBERS(ClassName, Parent, kitfield::ensureClasses, Constr, Dxf)
KITFIELD_CLASSES(KITFIELD_DEFINE)

namespace {
std::recursive_mutex g_lock;
KIT_DEFINE_CLASS_GROUP(g_classes, KITFIELD_CLASSES);

// Holds the loaders in order of registration, which is also the order in which getEvaluator asks
// them. Each access to the list takes m_lock.
class FieldEngine : public OdFdFieldEngine {
public:
  void registerEvaluatorLoader(OdFdFieldEvaluatorLoader* loader) override {
    // Null and an already known loader are ignored, so one unregister call undoes any number of
    // registrations of the same loader.
    if (!loader) return;
    std::lock_guard<std::mutex> guard(m_lock);
    for (const auto& known : m_loaders)
      if (known.get() == loader) return;
    m_loaders.push_back(OdSmartPtr<OdFdFieldEvaluatorLoader>(loader));
  }
  void unregisterEvaluatorLoader(OdFdFieldEvaluatorLoader* loader) override {
    std::lock_guard<std::mutex> guard(m_lock);
    for (unsigned i = 0; i < m_loaders.size(); ++i)
      if (m_loaders[i].get() == loader) {
        m_loaders.removeAt(i);
        return;
      }
  }
  int evaluatorLoaderCount() const override {
    std::lock_guard<std::mutex> guard(m_lock);
    return int(m_loaders.size());
  }
  OdFdFieldEvaluatorLoader* getEvaluatorLoader(int index) const override {
    std::lock_guard<std::mutex> guard(m_lock);
    // The sign is tested before the cast, since -1 as unsigned would be a huge index; a bad index
    // gives null.
    return index >= 0 && unsigned(index) < m_loaders.size() ? m_loaders[index].get() : nullptr;
  }
  OdFdFieldEvaluator* getEvaluator(const OdString& evaluatorId) const override {
    // The list is copied under the lock and the loaders are asked after its release. m_lock is not
    // recursive, so a loader calling back into the engine would otherwise deadlock. The copied
    // smart pointers keep the loaders alive if one is unregistered meanwhile.
    OdArray<OdSmartPtr<OdFdFieldEvaluatorLoader>> loaders;
    {
      std::lock_guard<std::mutex> guard(m_lock);
      loaders = m_loaders;
    }
    for (const auto& loader : loaders)
      if (OdFdFieldEvaluator* evaluator = loader->getEvaluator(evaluatorId)) return evaluator;
    return nullptr;
  }

private:
  mutable std::mutex m_lock;
  OdArray<OdSmartPtr<OdFdFieldEvaluatorLoader>> m_loaders;
};
}  // namespace

void kitfield::ensureClasses() {
  if (g_classes.ensure(g_lock, [] { return OdRxObject::desc() && OdDbObject::desc(); })) {
    // Constructed the first time ensure answers true, so nothing is set up for exit before that.
    static kitrx::UnregisterAtExit unregisterAtExit{g_classes};
  }
}

namespace {
kitrx::RegisterAtLoad g_atLoad(&kitfield::ensureClasses);
}  // namespace

OdFdFieldEnginePtr oddbGetFieldEngine() {
  // Made on the first call and shared by all callers, so a loader registered through one pointer
  // is seen through the others.
  static OdStaticRxObject<FieldEngine> engine;
  return OdFdFieldEnginePtr(&engine);
}

void OdFdFieldResult::setFieldValue(const OdValue* value) {
  // The flag tells a result with no value from one given an empty OdValue; null also drops the
  // earlier value.
  m_hasValue = value != nullptr;
  m_value = value ? *value : OdValue();
}

void OdFdFieldResult::setEvaluationStatus(int status, int errorCode, const OdString& message) {
  m_hasStatus = true;
  m_status = status;
  m_errorCode = errorCode;
  m_message = message;
}

OdResult OdDbEvalVariant::init(const OdResBuf* value) {
  if (!value) {
    m_value = nullptr;
    return eOk;
  }
  // Only the first link is kept: the chain is copied whole, then the copy is cut after its head,
  // leaving the caller's chain untouched.
  OdResBufPtr copy = OdResBuf::copyChain(value);
  copy->setNext(nullptr);
  m_value = copy;
  return eOk;
}
