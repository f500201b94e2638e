// The root object, run-time classes, the class dictionary and the kit's dictionaries.
#include <atomic>
#include <map>
#include <vector>

#include "RxDictionary.h"
#include "RxInternal.h"
#include "RxModule.h"
#include "RxObjectImpl.h"

namespace kitrx {

std::recursive_mutex& registryLock() {
  static std::recursive_mutex lock;
  return lock;
}

namespace {
thread_local std::vector<OdRxModule*> t_moduleStack;
}

OdRxModule* currentModule() { return t_moduleStack.empty() ? nullptr : t_moduleStack.back(); }
void pushCurrentModule(OdRxModule* module) { t_moduleStack.push_back(module); }
void popCurrentModule() {
  if (!t_moduleStack.empty()) t_moduleStack.pop_back();
}

}  // namespace kitrx

// ---- OdRxObject -------------------------------------------------------------------------------

OdRxClass* OdRxObject::g_pDesc = nullptr;

OdRxClass* OdRxObject::desc() { return g_pDesc; }

OdRxObjectPtr OdRxObject::cast(const OdRxObject* object) { return OdRxObjectPtr(object); }

OdRxObjectPtr OdRxObject::pseudoConstructor() { return OdRxObjectPtr(); }

void OdRxObject::rxInit() { rxInit(nullptr); }

void OdRxObject::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  if (g_pDesc) throw OdError(eExtendedError);
  g_pDesc = newOdRxClass(OdString(u"OdRxObject"), nullptr, &OdRxObject::pseudoConstructor, 0, 0, 0, OdString::kEmpty,
                         OdString::kEmpty, appNameChangeFunc, 0);
}

void OdRxObject::rxUninit() {
  if (!g_pDesc) throw OdError(eNotInitializedYet);
  deleteOdRxClass(g_pDesc);
  g_pDesc = nullptr;
}

OdRxObject::~OdRxObject() = default;

OdRxObject* OdRxObject::queryX(const OdRxClass* protocolClass) const {
  if (!protocolClass) return nullptr;
  if (protocolClass == g_pDesc) {
    OdRxObject* self = const_cast<OdRxObject*>(this);
    self->addRef();
    return self;
  }
  if (g_pDesc) return g_pDesc->getX(protocolClass).detach();
  return nullptr;
}

OdRxObject* OdRxObject::x(const OdRxClass* protocolClass) const {
  OdRxObject* found = queryX(protocolClass);
  if (!found) throw OdError_NotThatKindOfClass(isA(), protocolClass);
  return found;
}

OdRxClass* OdRxObject::isA() const { return g_pDesc; }

long OdRxObject::numRefs() const { return 1; }

OdRxObjectPtr OdRxObject::clone() const {
  OdRxClass* rxClass = isA();
  if (!rxClass) throw OdError(eNotInitializedYet);
  OdRxObjectPtr copy = rxClass->create();
  if (copy.isNull()) throw OdError(eNotApplicable);
  copy->copyFrom(this);
  return copy;
}

void OdRxObject::copyFrom(const OdRxObject*) { throw OdError(eNotApplicable); }

OdRx::Ordering OdRxObject::comparedTo(const OdRxObject*) const { return OdRx::kNotOrderable; }

bool OdRxObject::isEqualTo(const OdRxObject* other) const { return other == this; }

bool OdRxObject::isKindOf(const OdRxClass* aClass) const {
  const OdRxClass* own = isA();
  return aClass && own && own->isDerivedFrom(aClass);
}

// ---- OdRxClass --------------------------------------------------------------------------------

ODRX_NO_CONS_DEFINE_MEMBERS(OdRxClass, OdRxObject)

OdRxClass::OdRxClass() = default;
OdRxClass::~OdRxClass() = default;

bool OdRxClass::isDerivedFrom(const OdRxClass* other) const {
  if (!other) return false;
  for (const OdRxClass* c = this; c; c = c->myParent())
    if (c == other) return true;
  return false;
}

namespace {

class RxClassImpl : public OdRxClass {
public:
  OdString m_name;
  OdString m_dxfName;
  OdString m_appName;
  OdRxClassPtr m_parent;  // keeps the parent valid after it is unregistered
  OdPseudoConstructorType m_constructor = nullptr;
  int m_dwgVer = 0;
  int m_maintVer = 0;
  int m_proxyFlags = 0;
  int m_customFlags = 0;
  AppNameChangeFuncPtr m_appNameCallback = nullptr;
  OdRxModule* m_module = nullptr;
  bool m_registered = true;
  std::map<const OdRxClass*, OdRxObjectPtr> m_extensions;

  OdRxObjectPtr addX(const OdRxClass* protocolClass, OdRxObject* protocolObject) override {
    if (!protocolClass) throw OdError(eInvalidInput);
    std::lock_guard<std::recursive_mutex> lock(kitrx::registryLock());
    if (!m_registered) throw OdError(eNotInitializedYet);
    OdRxObjectPtr previous;
    auto it = m_extensions.find(protocolClass);
    if (it != m_extensions.end()) previous = it->second;
    if (protocolObject) m_extensions[protocolClass] = protocolObject;
    else if (it != m_extensions.end()) m_extensions.erase(it);
    return previous;
  }

  OdRxObjectPtr getX(const OdRxClass* protocolClass) override {
    std::lock_guard<std::recursive_mutex> lock(kitrx::registryLock());
    auto it = m_extensions.find(protocolClass);
    return it == m_extensions.end() ? OdRxObjectPtr() : it->second;
  }

  OdRxObjectPtr delX(const OdRxClass* protocolClass) override {
    std::lock_guard<std::recursive_mutex> lock(kitrx::registryLock());
    auto it = m_extensions.find(protocolClass);
    if (it == m_extensions.end()) return OdRxObjectPtr();
    OdRxObjectPtr removed = it->second;
    m_extensions.erase(it);
    return removed;
  }

  OdRxObjectPtr create() const override {
    if (!m_registered) throw OdError(eNotInitializedYet);
    return m_constructor ? m_constructor() : OdRxObjectPtr();
  }
  const OdString appName() const override { return m_appName; }
  AppNameChangeFuncPtr appNameCallbackPtr() const override { return m_appNameCallback; }
  const OdString dxfName() const override { return m_dxfName; }
  const OdString name() const override { return m_name; }
  int getClassVersion(int* maintVer) const override {
    if (maintVer) *maintVer = m_maintVer;
    return m_dwgVer;
  }
  int proxyFlags() const override { return m_proxyFlags; }
  OdRxClass* myParent() const override { return m_parent.get(); }
  OdPseudoConstructorType constructor() override { return m_constructor; }
  int customFlags() const override { return m_customFlags; }
  OdRxModule* module() const override { return m_module; }
  bool isRegistered() const override { return m_registered; }

  // Called at unregistration: extensions go now, while the modules that made them are still loaded.
  void unregister() {
    m_registered = false;
    std::map<const OdRxClass*, OdRxObjectPtr> extensions;
    extensions.swap(m_extensions);
  }
};

// A dictionary with stable ids, kept sorted by key beside the entry list.
class RxDictionaryImpl : public OdRxDictionary {
  struct Entry {
    OdString key;
    OdRxObjectPtr object;
    bool used = false;
  };
  mutable std::recursive_mutex m_lock;
  std::vector<Entry> m_entries;
  std::map<std::u16string, OdUInt32> m_index;
  std::atomic<OdUInt64> m_changes{0};

  class Iterator : public OdRxDictionaryIterator {
  public:
    struct Item {
      OdString key;
      OdUInt32 id;
      OdRxObjectPtr object;
    };
    std::vector<Item> m_items;  // a snapshot: changes of the dictionary do not disturb the walk
    size_t m_pos = 0;
    bool done() const override { return m_pos >= m_items.size(); }
    bool next() override {
      if (m_pos < m_items.size()) ++m_pos;
      return !done();
    }
    OdRxObjectPtr object() const override { return done() ? OdRxObjectPtr() : m_items[m_pos].object; }
    OdString getKey() const override { return done() ? OdString() : m_items[m_pos].key; }
    OdUInt32 id() const override { return done() ? 0xFFFFFFFFu : m_items[m_pos].id; }
  };

public:
  // Moves on with every entry put, renamed or removed.
  OdUInt64 changes() const { return m_changes.load(); }

  OdRxObjectPtr getAt(const OdString& key) const override {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    auto it = m_index.find(key.str());
    return it == m_index.end() ? OdRxObjectPtr() : m_entries[it->second].object;
  }
  OdRxObjectPtr getAt(OdUInt32 id) const override {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return id < m_entries.size() && m_entries[id].used ? m_entries[id].object : OdRxObjectPtr();
  }
  OdRxObjectPtr putAt(const OdString& key, OdRxObject* object, OdUInt32* resultId) override {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    auto it = m_index.find(key.str());
    ++m_changes;
    if (it != m_index.end()) {
      OdRxObjectPtr previous = m_entries[it->second].object;
      m_entries[it->second].object = object;
      if (resultId) *resultId = it->second;
      return previous;
    }
    OdUInt32 id = static_cast<OdUInt32>(m_entries.size());
    m_entries.push_back(Entry{key, OdRxObjectPtr(object), true});
    m_index.emplace(key.str(), id);
    if (resultId) *resultId = id;
    return OdRxObjectPtr();
  }
  OdRxObjectPtr putAt(OdUInt32 id, OdRxObject* object) override {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (id >= m_entries.size() || !m_entries[id].used) throw OdError_InvalidIndex();
    ++m_changes;
    OdRxObjectPtr previous = m_entries[id].object;
    m_entries[id].object = object;
    return previous;
  }
  bool resetKey(OdUInt32 id, const OdString& newKey) override {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (id >= m_entries.size() || !m_entries[id].used || m_index.count(newKey.str())) return false;
    ++m_changes;
    m_index.erase(m_entries[id].key.str());
    m_entries[id].key = newKey;
    m_index.emplace(newKey.str(), id);
    return true;
  }
  OdRxObjectPtr remove(const OdString& key) override {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    auto it = m_index.find(key.str());
    if (it == m_index.end()) return OdRxObjectPtr();
    return remove(it->second);
  }
  OdRxObjectPtr remove(OdUInt32 id) override {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (id >= m_entries.size() || !m_entries[id].used) return OdRxObjectPtr();
    ++m_changes;
    Entry& e = m_entries[id];
    OdRxObjectPtr removed = e.object;
    m_index.erase(e.key.str());
    e.used = false;
    e.key.empty();
    e.object.release();
    return removed;
  }
  bool has(const OdString& key) const override {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_index.count(key.str()) != 0;
  }
  bool has(OdUInt32 id) const override {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return id < m_entries.size() && m_entries[id].used;
  }
  OdUInt32 idAt(const OdString& key) const override {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    auto it = m_index.find(key.str());
    return it == m_index.end() ? 0xFFFFFFFFu : it->second;
  }
  OdString keyAt(OdUInt32 id) const override {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return id < m_entries.size() && m_entries[id].used ? m_entries[id].key : OdString();
  }
  OdUInt32 numEntries() const override {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return static_cast<OdUInt32>(m_index.size());
  }
  OdRxDictionaryIteratorPtr newIterator(OdRx::DictIterType type) override {
    auto iterator = OdRxObjectImpl<Iterator>::createObject();
    Iterator* it = static_cast<Iterator*>(iterator.get());
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (type == OdRx::kDictSorted) {
      for (const auto& [key, id] : m_index) it->m_items.push_back({m_entries[id].key, id, m_entries[id].object});
    } else {
      for (OdUInt32 id = 0; id < m_entries.size(); ++id)
        if (m_entries[id].used) it->m_items.push_back({m_entries[id].key, id, m_entries[id].object});
    }
    return OdRxDictionaryIteratorPtr(iterator);
  }
  bool isCaseSensitive() const override { return true; }
};

OdRxDictionaryPtr& classDictionaryRef() {
  static OdRxDictionaryPtr dictionary = OdRxObjectImpl<RxDictionaryImpl, OdRxDictionary>::createObject();
  return dictionary;
}

}  // namespace

OdRxDictionaryPtr odrxCreateRxDictionary() { return OdRxObjectImpl<RxDictionaryImpl, OdRxDictionary>::createObject(); }

OdRxDictionaryPtr odrxClassDictionary() { return classDictionaryRef(); }

OdUInt64 kitrx::classDictionaryChanges() {
  return static_cast<const RxDictionaryImpl*>(classDictionaryRef().get())->changes();
}

OdRxDictionaryPtr odrxSysRegistry() {
  static OdRxDictionaryPtr registry = odrxCreateRxDictionary();
  return registry;
}

OdRxObjectPtr odrxCreateObject(const OdString& className) {
  OdRxClassPtr rxClass = OdRxClass::cast(odrxClassDictionary()->getAt(className));
  if (rxClass.isNull()) throw OdError(eNotInitializedYet);
  return rxClass->create();
}

OdRxClass* newOdRxClass(const OdString& className, OdRxClass* parentClass, OdPseudoConstructorType pseudoConstructor,
                        int dwgVer, int maintVer, int proxyFlags, const OdString& dxfName, const OdString& appName,
                        AppNameChangeFuncPtr appNameChangeFunc, int customFlags) {
  if (className.isEmpty()) throw OdError(eInvalidInput);
  std::lock_guard<std::recursive_mutex> lock(kitrx::registryLock());
  OdRxDictionaryPtr dictionary = odrxClassDictionary();
  if (dictionary->has(className)) throw OdError(eExtendedError);
  if (parentClass && !parentClass->isRegistered()) throw OdError(eNotInitializedYet);
  OdSmartPtr<RxClassImpl> rxClass(new OdRxObjectImpl<RxClassImpl>, kOdRxObjAttach);
  rxClass->m_name = className;
  rxClass->m_parent = parentClass;
  rxClass->m_constructor = pseudoConstructor;
  rxClass->m_dwgVer = dwgVer;
  rxClass->m_maintVer = maintVer;
  rxClass->m_proxyFlags = proxyFlags;
  rxClass->m_dxfName = dxfName;
  rxClass->m_appName = appName;
  rxClass->m_appNameCallback = appNameChangeFunc;
  rxClass->m_customFlags = customFlags;
  rxClass->m_module = kitrx::currentModule();
  dictionary->putAt(className, rxClass.get());
  return rxClass.get();  // the dictionary holds it
}

void deleteOdRxClass(OdRxClass* rxClass) {
  if (!rxClass) throw OdError(eNotInitializedYet);
  std::lock_guard<std::recursive_mutex> lock(kitrx::registryLock());
  OdRxDictionaryPtr dictionary = odrxClassDictionary();
  OdRxClassPtr keep(rxClass);
  if (dictionary->getAt(rxClass->name()).get() != rxClass) throw OdError(eNotInitializedYet);
  dictionary->remove(rxClass->name());
  if (auto* impl = dynamic_cast<RxClassImpl*>(rxClass)) impl->unregister();
  // Extensions that other classes keep for this protocol class go too: the key would dangle.
  for (OdRxDictionaryIteratorPtr it = dictionary->newIterator(OdRx::kDictCollated); !it->done(); it->next()) {
    OdRxClassPtr other = OdRxClass::cast(it->object());
    if (!other.isNull()) other->delX(rxClass);
  }
}

int kitrx::deleteClassesOfModule(const OdRxModule* module, const void* moduleHandle) {
  std::lock_guard<std::recursive_mutex> lock(registryLock());
  std::vector<OdRxClassPtr> owned;
  std::vector<OdRxClassPtr> others;
  for (OdRxDictionaryIteratorPtr it = odrxClassDictionary()->newIterator(OdRx::kDictCollated); !it->done(); it->next()) {
    OdRxClassPtr c = OdRxClass::cast(it->object());
    if (c.isNull()) continue;
    bool mine = (module && c->module() == module) ||
                addressInModule(reinterpret_cast<const void*>(c->constructor()), moduleHandle);
    (mine ? owned : others).push_back(c);
  }
  // Children first, so that each class goes before its parent.
  for (auto it = owned.rbegin(); it != owned.rend(); ++it) deleteOdRxClass(it->get());
  // Extensions made of the module's code, kept by classes of other modules.
  int removed = static_cast<int>(owned.size());
  for (auto& c : others) {
    auto* impl = dynamic_cast<RxClassImpl*>(c.get());
    if (!impl) continue;
    for (auto it = impl->m_extensions.begin(); it != impl->m_extensions.end();) {
      if (objectInModule(it->second.get(), moduleHandle)) {
        it = impl->m_extensions.erase(it);
        ++removed;
      } else {
        ++it;
      }
    }
  }
  return removed;
}

// ---- iterators and dictionaries ---------------------------------------------------------------

#define RXIMPL_DICTIONARY_CONSTR(ClassName) (OdRxObjectPtr(odrxCreateRxDictionary()))

ODRX_NO_CONS_DEFINE_MEMBERS(OdRxIterator, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdRxDictionaryIterator, OdRxIterator)
ODRX_DEFINE_MEMBERS_EX(OdRxDictionary, OdRxObject, RXIMPL_DICTIONARY_CONSTR, 0, 0, 0, OdString::kEmpty,
                       OdString::kEmpty, 0)

void OdRxDictionary::reserve(OdUInt32) {}

#include "RxDwgClassName.h"

OdString odrxDwgClassName(const OdRxClass* rxClass) {
  if (!rxClass) return OdString();
  const OdString name = rxClass->name();
  if (name.getLength() > 4 && name.left(4) == OdString(u"OdDb")) return OdString(u"AcDb") + name.mid(4);
  return name;
}

OdRxClass* odrxClassByDwgName(const OdString& name) {
  auto named = [](const OdString& n) { return OdRxClass::cast(odrxClassDictionary()->getAt(n).get()).get(); };
  if (OdRxClass* c = named(name)) return c;
  if (name.getLength() > 4 && name.left(4) == OdString(u"AcDb")) return named(OdString(u"OdDb") + name.mid(4));
  return nullptr;
}
