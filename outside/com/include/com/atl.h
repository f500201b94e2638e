// The object layer the automation server is written on, after the names it uses: the module with its
// lock count, root objects, CComObject, CComCoClass, IDispatchImpl over the module's type library,
// chained interface maps, connection points with a dynamic sink array, IProvideClassInfo2Impl.
// Header-only: each module that includes it keeps its own module pointer (hidden visibility).
#pragma once

#include <atomic>
#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <new>
#include <vector>

#include "com/com.h"
#include "com/registrar.h"
#include "win/module.h"
#include "win/resource.h"

namespace com {
// The identifier of an interface type; specialised for the standard interfaces here and for the
// library's interfaces by the type-library compiler.
template <class I>
struct Uuid;
#define ORVA_COM_UUID(I, iid)                                  \
  template <>                                                  \
  struct Uuid<I> {                                             \
    static const IID& value() { return iid; }                  \
  }
ORVA_COM_UUID(IUnknown, IID_IUnknown);
ORVA_COM_UUID(IDispatch, IID_IDispatch);
ORVA_COM_UUID(IEnumVARIANT, IID_IEnumVARIANT);
ORVA_COM_UUID(IClassFactory, IID_IClassFactory);
ORVA_COM_UUID(IConnectionPoint, IID_IConnectionPoint);
ORVA_COM_UUID(IConnectionPointContainer, IID_IConnectionPointContainer);
ORVA_COM_UUID(IProvideClassInfo, IID_IProvideClassInfo);
ORVA_COM_UUID(IProvideClassInfo2, IID_IProvideClassInfo2);
ORVA_COM_UUID(ISupportErrorInfo, IID_ISupportErrorInfo);
ORVA_COM_UUID(IExternalConnection, IID_IExternalConnection);
}  // namespace com
#define ORVA_UUIDOF(I) (::com::Uuid<I>::value())

namespace ATL {

class CAtlModule {
public:
  virtual ~CAtlModule() {
    for (auto& e : m_infos) e.info->Release();
    if (m_typeLib) m_typeLib->Release();
  }
  LONG Lock() { return ++m_nLockCnt; }
  LONG Unlock() { return --m_nLockCnt; }
  LONG GetLockCount() const { return m_nLockCnt.load(); }
  HMODULE moduleHandle() const { return m_hInst; }
  // The type library of the module's TYPELIB resource 1, loaded once.
  ITypeLib* typeLib() {
    if (!m_typeLib && m_hInst) {
      HRSRC r = FindResourceW(m_hInst, reinterpret_cast<LPCWSTR>(uintptr_t(1)), u"TYPELIB");
      const void* bytes = r ? LockResource(LoadResource(m_hInst, r)) : nullptr;
      if (bytes) OrvaLoadTypeLibFromMemory(bytes, SizeofResource(m_hInst, r), &m_typeLib);
    }
    return m_typeLib;
  }
  // Registry script `id` of the module's "REGISTRY" resources, applied (or reversed), %MODULE% standing for
  // the module's path; `extra` adds replacements of the caller's.
  HRESULT UpdateRegistryFromResource(UINT id, bool reg,
                                     const std::vector<std::pair<std::u16string, std::u16string>>& extra = {}) {
    char16_t path[1024];
    const DWORD n = m_hInst ? GetModuleFileNameW(m_hInst, path, 1024) : 0;
    if (!n || n >= 1024) return E_FAIL;
    CRegObject ro;
    ro.AddReplacement(u"MODULE", path);
    for (const auto& r : extra) ro.AddReplacement(r.first.c_str(), r.second.c_str());
    return reg ? ro.ResourceRegister(path, id, u"REGISTRY") : ro.ResourceUnregister(path, id, u"REGISTRY");
  }
  // Type information of an interface or coclass of the module's library (not counted for the caller).
  ITypeInfo* typeInfo(const GUID& guid) {
    for (auto& e : m_infos)
      if (e.guid == guid) return e.info;
    ITypeLib* lib = typeLib();
    ITypeInfo* info = nullptr;
    if (!lib || FAILED(lib->GetTypeInfoOfGuid(guid, &info))) return nullptr;
    m_infos.push_back({guid, info});
    return info;
  }

protected:
  std::atomic<LONG> m_nLockCnt{0};
  HMODULE m_hInst = nullptr;
  ITypeLib* m_typeLib = nullptr;
  struct Info {
    GUID guid;
    ITypeInfo* info;
  };
  std::vector<Info> m_infos;
};

// The module of the code that includes this header (one per shared library).
__attribute__((visibility("hidden"))) inline CAtlModule* _pAtlModule = nullptr;

inline void moduleLock() {
  if (_pAtlModule) _pAtlModule->Lock();
}
inline void moduleUnlock() {
  if (_pAtlModule) _pAtlModule->Unlock();
}

// The classes a module publishes (OBJECT_ENTRY_AUTO): its class id, its registry script and its creation
// (aggregated under `outer` when one is given).
struct _ATL_OBJMAP_ENTRY {
  const CLSID* pclsid;
  HRESULT (*UpdateRegistry)(bool reg);
  HRESULT (*CreateInstance)(IUnknown* outer, REFIID iid, void** ppv);
};
// The object map of the module that includes this header (one per shared library).
__attribute__((visibility("hidden"))) inline std::vector<const _ATL_OBJMAP_ENTRY*>& _atlObjectMap() {
  static std::vector<const _ATL_OBJMAP_ENTRY*> map;
  return map;
}
struct _ATL_OBJMAP_AUTO {
  explicit _ATL_OBJMAP_AUTO(const _ATL_OBJMAP_ENTRY* e) { _atlObjectMap().push_back(e); }
};
#define OBJECT_ENTRY_AUTO(clsid, class)                                                                  \
  static const ::ATL::_ATL_OBJMAP_ENTRY _atlObjEntry_##class = {&(clsid), &class::UpdateRegistry,           \
                                                               &class::_CreateObject};                    \
  static const ::ATL::_ATL_OBJMAP_AUTO _atlObjAuto_##class(&_atlObjEntry_##class);

// The registry script of a class (a "REGISTRY" resource), or none.
#define DECLARE_REGISTRY_RESOURCEID(id)                                                                  \
  static HRESULT UpdateRegistry(bool reg) {                                                             \
    return ::ATL::_pAtlModule ? ::ATL::_pAtlModule->UpdateRegistryFromResource(id, reg) : E_UNEXPECTED;  \
  }
#define DECLARE_NO_REGISTRY() \
  static HRESULT UpdateRegistry(bool) { return S_OK; }
// A module's own script, with %APPID% standing for its application id.
#define DECLARE_REGISTRY_APPID_RESOURCEID(id, appid)                                                     \
  HRESULT UpdateRegistryAppId(bool reg) { return UpdateRegistryFromResource(id, reg, {{u"APPID", appid}}); }
#define DECLARE_LIBID(libid) \
  static const GUID& GetLibraryId() { return libid; }

// The class object handed out for a class of the map: it keeps the module loaded while a client holds it.
class CComClassFactory final : public IClassFactory {
public:
  explicit CComClassFactory(HRESULT (*create)(IUnknown*, REFIID, void**)) : m_create(create) { moduleLock(); }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (iid != IID_IUnknown && iid != IID_IClassFactory) return E_NOINTERFACE;
    *ppv = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++m_ref; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG r = --m_ref;
    if (!r) delete this;
    return r;
  }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    return m_create(outer, iid, ppv);
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
    if (lock) moduleLock();
    else moduleUnlock();
    return S_OK;
  }

private:
  ~CComClassFactory() { moduleUnlock(); }
  ULONG m_ref = 0;
  HRESULT (*m_create)(IUnknown*, REFIID, void**);
};

// A DLL's module: class objects of its object map, the registry scripts of its classes and of itself, and
// its type library.
template <class T>
class CAtlDllModuleT : public CAtlModule {
public:
  CAtlDllModuleT() {
    _pAtlModule = this;
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&_pAtlModule), &info)) m_hInst = static_cast<HMODULE>(info.dli_fbase);
  }
  ~CAtlDllModuleT() override {
    if (_pAtlModule == this) _pAtlModule = nullptr;
  }
  HRESULT DllCanUnloadNow() { return GetLockCount() == 0 ? S_OK : S_FALSE; }
  HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!m_hInst) return E_UNEXPECTED;
    for (const _ATL_OBJMAP_ENTRY* e : _atlObjectMap())
      if (*e->pclsid == clsid) {
        auto* f = new (std::nothrow) CComClassFactory(e->CreateInstance);
        if (!f) return E_OUTOFMEMORY;
        f->AddRef();
        HRESULT hr = f->QueryInterface(iid, ppv);
        f->Release();
        return hr;
      }
    return CLASS_E_CLASSNOTAVAILABLE;
  }
  // The module's own script (DECLARE_REGISTRY_APPID_RESOURCEID), if it has one.
  HRESULT UpdateRegistryAppId(bool) { return S_OK; }
  // Writes the scripts of the module and of its classes, then registers the module's type library (for
  // the user when perUser).
  HRESULT DllRegisterServer(bool perUser = false) {
    HRESULT hr = static_cast<T*>(this)->UpdateRegistryAppId(true);
    for (const _ATL_OBJMAP_ENTRY* e : _atlObjectMap())
      if (SUCCEEDED(hr)) hr = e->UpdateRegistry(true);
    if (FAILED(hr)) return hr;
    ITypeLib* lib = typeLib();
    if (!lib) return _atlObjectMap().empty() ? TYPE_E_CANTLOADLIBRARY : S_OK;
    char16_t path[260];
    if (!GetModuleFileNameW(m_hInst, path, 260)) return E_FAIL;
    return perUser ? RegisterTypeLibForUser(lib, path, nullptr) : RegisterTypeLib(lib, path, nullptr);
  }
  // Takes back what registration wrote; whatever is missing already is no failure.
  HRESULT DllUnregisterServer(bool perUser = false) {
    for (const _ATL_OBJMAP_ENTRY* e : _atlObjectMap()) e->UpdateRegistry(false);
    static_cast<T*>(this)->UpdateRegistryAppId(false);
    ITypeLib* lib = typeLib();
    if (!lib) return S_OK;
    TLIBATTR* a = nullptr;
    if (FAILED(lib->GetLibAttr(&a))) return S_OK;
    if (perUser)
      UnRegisterTypeLibForUser(a->guid, a->wMajorVerNum, a->wMinorVerNum, a->lcid, a->syskind);
    else
      UnRegisterTypeLib(a->guid, a->wMajorVerNum, a->wMinorVerNum, a->lcid, a->syskind);
    lib->ReleaseTLibAttr(a);
    return S_OK;
  }
};

struct CComSingleThreadModel {
  static ULONG Increment(LONG* p) { return ULONG(++*p); }
  static ULONG Decrement(LONG* p) { return ULONG(--*p); }
};

struct _ATL_INTMAP_ENTRY {
  const IID* piid;                         // null: a chained map
  void* (*cast)(void* self);               // the interface (or the base, for a chain) of the object
  const _ATL_INTMAP_ENTRY* (*chain)();     // the base's map
};

inline HRESULT internalQueryInterface(void* self, const _ATL_INTMAP_ENTRY* entries, REFIID iid, void** ppv,
                                      bool identity = true) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (identity && iid == IID_IUnknown && entries[0].piid) {
    auto* unk = static_cast<IUnknown*>(entries[0].cast(self));
    unk->AddRef();
    *ppv = unk;
    return S_OK;
  }
  for (const _ATL_INTMAP_ENTRY* e = entries; e->cast; ++e) {
    if (e->piid) {
      if (*e->piid == iid) {
        auto* unk = static_cast<IUnknown*>(e->cast(self));
        unk->AddRef();
        *ppv = unk;
        return S_OK;
      }
    } else if (e->chain) {
      if (SUCCEEDED(internalQueryInterface(e->cast(self), e->chain(), iid, ppv, false))) return S_OK;
    }
  }
  return E_NOINTERFACE;
}

template <class ThreadModel>
class CComObjectRootEx {
public:
  ULONG InternalAddRef() { return ThreadModel::Increment(&m_dwRef); }
  ULONG InternalRelease() { return ThreadModel::Decrement(&m_dwRef); }
  HRESULT FinalConstruct() { return S_OK; }
  void FinalRelease() {}
  LONG m_dwRef = 0;
};

template <class T, const CLSID* pclsid = &IID_NULL>
class CComCoClass {
public:
  static const CLSID& GetObjectCLSID() { return *pclsid; }
  // A new object of the class for `iid`; aggregated under `outer` when one is given, which must then ask
  // for IUnknown (defined after the object templates below).
  static HRESULT _CreateObject(IUnknown* outer, REFIID iid, void** ppv);
};

#define BEGIN_COM_MAP(x)                                                   \
public:                                                                    \
  using _ComMapClass = x;                                                  \
  static const ::ATL::_ATL_INTMAP_ENTRY* _GetEntries() {                   \
    static const ::ATL::_ATL_INTMAP_ENTRY entries[] = {
#define COM_INTERFACE_ENTRY(I)                                                              \
  {&ORVA_UUIDOF(I), [](void* p) -> void* { return static_cast<I*>(static_cast<_ComMapClass*>(p)); }, nullptr},
#define COM_INTERFACE_ENTRY_IID(iid, I)                                                     \
  {&(iid), [](void* p) -> void* { return static_cast<I*>(static_cast<_ComMapClass*>(p)); }, nullptr},
#define COM_INTERFACE_ENTRY2(I, I2)                                                         \
  {&ORVA_UUIDOF(I),                                                                         \
   [](void* p) -> void* { return static_cast<I*>(static_cast<I2*>(static_cast<_ComMapClass*>(p))); }, nullptr},
#define COM_INTERFACE_ENTRY_CHAIN(Base)                                                     \
  {nullptr, [](void* p) -> void* { return static_cast<Base*>(static_cast<_ComMapClass*>(p)); }, &Base::_GetEntries},
#define END_COM_MAP()                                                                       \
  {nullptr, nullptr, nullptr}};                                                             \
  return entries;                                                                           \
  }                                                                                         \
  HRESULT _InternalQueryInterface(REFIID iid, void** ppv) {                                 \
    return ::ATL::internalQueryInterface(this, _GetEntries(), iid, ppv);                    \
  }                                                                                         \
  IUnknown* GetUnknown() { return static_cast<IUnknown*>(_GetEntries()[0].cast(this)); }

// The live object: reference counting over the root, the module locked while it exists.
template <class Base>
class CComObject final : public Base {
public:
  CComObject() { moduleLock(); }
  ~CComObject() {
    // References taken by the destruction's own work cannot start a second one.
    this->m_dwRef = -(INT32_MAX / 2);
    this->FinalRelease();
    moduleUnlock();
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return this->InternalAddRef(); }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG l = this->InternalRelease();
    if (l == 0) delete this;
    return l;
  }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override {
    return this->_InternalQueryInterface(iid, ppv);
  }
  // A new object with no reference, its FinalConstruct run; null and the failure when that fails.
  static HRESULT CreateInstance(CComObject<Base>** pp) {
    if (!pp) return E_POINTER;
    *pp = nullptr;
    auto* p = new (std::nothrow) CComObject<Base>();
    if (!p) return E_OUTOFMEMORY;
    p->m_dwRef = 1;  // FinalConstruct may hand out and take back references
    HRESULT hr = p->FinalConstruct();
    p->m_dwRef = 0;
    if (FAILED(hr)) {
      delete p;
      return hr;
    }
    *pp = p;
    return S_OK;
  }
};

// An object aggregated into an outer one: its interfaces answer with the outer object's identity and
// references; the aggregate's own (inner) IUnknown counts and queries for it.
template <class Base>
class CComContainedObject : public Base {
public:
  explicit CComContainedObject(IUnknown* outer) : m_outer(outer) {}
  ULONG STDMETHODCALLTYPE AddRef() override { return m_outer->AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return m_outer->Release(); }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override { return m_outer->QueryInterface(iid, ppv); }
  IUnknown* m_outer;
};

template <class Contained>
class CComAggObject final : public IUnknown {
public:
  explicit CComAggObject(IUnknown* outer) : m_contained(outer) { moduleLock(); }
  ~CComAggObject() {
    m_dwRef = -(INT32_MAX / 2);
    m_contained.FinalRelease();
    moduleUnlock();
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++m_dwRef); }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG l = ULONG(--m_dwRef);
    if (l == 0) delete this;
    return l;
  }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (iid == IID_IUnknown) {
      *ppv = static_cast<IUnknown*>(this);
      AddRef();
      return S_OK;
    }
    return m_contained._InternalQueryInterface(iid, ppv);
  }
  static HRESULT CreateInstance(IUnknown* outer, CComAggObject<Contained>** pp) {
    if (!pp) return E_POINTER;
    *pp = nullptr;
    if (!outer) return E_POINTER;
    auto* p = new (std::nothrow) CComAggObject<Contained>(outer);
    if (!p) return E_OUTOFMEMORY;
    p->m_dwRef = 1;
    HRESULT hr = p->m_contained.FinalConstruct();
    p->m_dwRef = 0;
    if (FAILED(hr)) {
      delete p;
      return hr;
    }
    *pp = p;
    return S_OK;
  }

  CComContainedObject<Contained> m_contained;
  LONG m_dwRef = 0;
};

template <class T, const CLSID* pclsid>
HRESULT CComCoClass<T, pclsid>::_CreateObject(IUnknown* outer, REFIID iid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (outer) {
    if (iid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
    CComAggObject<T>* a = nullptr;
    HRESULT hr = CComAggObject<T>::CreateInstance(outer, &a);
    if (FAILED(hr)) return hr;
    a->AddRef();
    hr = a->QueryInterface(iid, ppv);
    a->Release();
    return hr;
  }
  CComObject<T>* o = nullptr;
  HRESULT hr = CComObject<T>::CreateInstance(&o);
  if (FAILED(hr)) return hr;
  o->AddRef();
  hr = o->QueryInterface(iid, ppv);
  o->Release();
  return hr;
}

// A dual interface: type information, names and invocation from the module's type library.
template <class T, const IID* piid = nullptr>
class IDispatchImpl : public T {
public:
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 1;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** info) override {
    if (!info) return E_POINTER;
    *info = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    ITypeInfo* t = typeInfo();
    if (!t) return TYPE_E_CANTLOADLIBRARY;
    t->AddRef();
    *info = t;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    ITypeInfo* t = typeInfo();
    return t ? t->GetIDsOfNames(names, count, ids) : TYPE_E_CANTLOADLIBRARY;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID, uint16_t flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* excep, UINT* argErr) override {
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    ITypeInfo* t = typeInfo();
    return t ? t->Invoke(static_cast<T*>(this), id, flags, params, result, excep, argErr) : TYPE_E_CANTLOADLIBRARY;
  }

private:
  static ITypeInfo* typeInfo() { return _pAtlModule ? _pAtlModule->typeInfo(piid ? *piid : ORVA_UUIDOF(T)) : nullptr; }
};

template <const CLSID* pcoclsid, const IID* psrcid>
class IProvideClassInfo2Impl : public IProvideClassInfo2 {
public:
  HRESULT STDMETHODCALLTYPE GetClassInfo(ITypeInfo** info) override {
    if (!info) return E_POINTER;
    *info = _pAtlModule ? _pAtlModule->typeInfo(*pcoclsid) : nullptr;
    if (!*info) return E_FAIL;
    (*info)->AddRef();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetGUID(uint32_t kind, GUID* guid) override {
    if (!guid) return E_POINTER;
    if (kind == GUIDKIND_DEFAULT_SOURCE_DISP_IID && psrcid) {
      *guid = *psrcid;
      return S_OK;
    }
    *guid = IID_NULL;
    return E_INVALIDARG;
  }
};

// Sinks of a connection point: slots of counted references, a cookie being a slot's position plus one.
// Four slots at first, doubled when full; freed slots are reused, lowest first.
class CComDynamicUnkArray {
public:
  CComDynamicUnkArray() = default;
  CComDynamicUnkArray(const CComDynamicUnkArray&) = delete;
  CComDynamicUnkArray& operator=(const CComDynamicUnkArray&) = delete;
  ~CComDynamicUnkArray() { clear(); }
  // The cookie, 0 when no slot can be had (the caller keeps its reference then).
  uint32_t Add(IUnknown* sink) {
    if (m_size == 0) {
      m_slots = static_cast<IUnknown**>(std::calloc(4, sizeof(IUnknown*)));
      if (!m_slots) return 0;
      m_size = 4;
    }
    for (uint32_t i = 0; i < m_size; ++i)
      if (!m_slots[i]) {
        m_slots[i] = sink;
        return i + 1;
      }
    if (m_size >= (1u << 30)) return 0;
    auto* grown = static_cast<IUnknown**>(std::realloc(m_slots, sizeof(IUnknown*) * m_size * 2));
    if (!grown) return 0;
    for (uint32_t i = m_size; i < m_size * 2; ++i) grown[i] = nullptr;
    m_slots = grown;
    const uint32_t cookie = m_size + 1;
    m_slots[m_size] = sink;
    m_size *= 2;
    return cookie;
  }
  // The sink of the cookie taken out (the caller releases it); null when the cookie names no sink.
  IUnknown* Remove(uint32_t cookie) {
    if (cookie == 0 || cookie > m_size || !m_slots[cookie - 1]) return nullptr;
    IUnknown* s = m_slots[cookie - 1];
    m_slots[cookie - 1] = nullptr;
    return s;
  }
  uint32_t GetSize() const { return m_size; }
  IUnknown* GetAt(uint32_t i) const { return i < m_size ? m_slots[i] : nullptr; }
  void clear() {
    for (uint32_t i = 0; i < m_size; ++i) com::release(m_slots[i]);
    std::free(m_slots);
    m_slots = nullptr;
    m_size = 0;
  }

private:
  IUnknown** m_slots = nullptr;
  uint32_t m_size = 0;
};

// Enumerators over snapshots (each entry counted): of connections and of connection points.
inline IUnknown* counted(const CONNECTDATA& c) { return c.pUnk; }
inline IUnknown* counted(IConnectionPoint* p) { return p; }

template <class Itf, class Item, const IID* piid>
class CComEnumSnapshot final : public Itf {
public:
  explicit CComEnumSnapshot(std::vector<Item> items, size_t at = 0) : m_items(std::move(items)), m_at(at) {
    moduleLock();
    for (auto& i : m_items) counted(i)->AddRef();
  }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (iid != IID_IUnknown && iid != *piid) return E_NOINTERFACE;
    *ppv = static_cast<Itf*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++m_ref; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG r = --m_ref;
    if (!r) delete this;
    return r;
  }
  HRESULT STDMETHODCALLTYPE Next(ULONG n, Item* out, ULONG* fetched) override {
    if (!out || (n > 1 && !fetched)) return E_POINTER;
    ULONG k = 0;
    for (; k < n && m_at < m_items.size(); ++k, ++m_at) {
      out[k] = m_items[m_at];
      counted(out[k])->AddRef();
    }
    if (fetched) *fetched = k;
    return k == n ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Skip(ULONG n) override {
    m_at = std::min(m_items.size(), m_at + n);
    return m_at < m_items.size() ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Reset() override {
    m_at = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Clone(Itf** pp) override {
    if (!pp) return E_POINTER;
    auto* c = new (std::nothrow) CComEnumSnapshot(m_items, m_at);
    if (!c) return E_OUTOFMEMORY;
    c->AddRef();
    *pp = c;
    return S_OK;
  }

private:
  ~CComEnumSnapshot() {
    for (auto& i : m_items) counted(i)->Release();
    moduleUnlock();
  }
  ULONG m_ref = 0;
  std::vector<Item> m_items;
  size_t m_at;
};
using CComEnumConnections = CComEnumSnapshot<IEnumConnections, CONNECTDATA, &IID_IEnumConnections>;
using CComEnumConnectionPoints = CComEnumSnapshot<IEnumConnectionPoints, IConnectionPoint*, &IID_IEnumConnectionPoints>;

// A connection point of the container T for the event interface *piid. The point is an inner object
// whose references are the container's.
template <class T, const IID* piid, class CDV = CComDynamicUnkArray>
class IConnectionPointImpl {
public:
  CDV m_vec;

  class Point final : public IConnectionPoint {
  public:
    explicit Point(IConnectionPointImpl* outer) : m_outer(outer) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override {
      if (!ppv) return E_POINTER;
      *ppv = nullptr;
      if (iid != IID_IUnknown && iid != IID_IConnectionPoint) return E_NOINTERFACE;
      *ppv = static_cast<IConnectionPoint*>(this);
      AddRef();
      return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return m_outer->container()->AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return m_outer->container()->Release(); }
    HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override {
      if (!iid) return E_POINTER;
      *iid = *piid;
      return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** pp) override {
      if (!pp) return E_POINTER;
      return m_outer->container()->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(pp));
    }
    HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, uint32_t* cookie) override {
      if (cookie) *cookie = 0;
      if (!sink || !cookie) return E_POINTER;
      IUnknown* events = nullptr;
      HRESULT hr = sink->QueryInterface(*piid, reinterpret_cast<void**>(&events));
      if (hr == E_NOINTERFACE) return CONNECT_E_CANNOTCONNECT;
      if (FAILED(hr)) return hr;
      const uint32_t c = m_outer->m_vec.Add(events);
      if (!c) {
        events->Release();
        return CONNECT_E_ADVISELIMIT;
      }
      *cookie = c;
      return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Unadvise(uint32_t cookie) override {
      IUnknown* s = m_outer->m_vec.Remove(cookie);
      if (!s) return CONNECT_E_NOCONNECTION;
      s->Release();
      return S_OK;
    }
    HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** pp) override {
      if (!pp) return E_POINTER;
      *pp = nullptr;
      std::vector<CONNECTDATA> items;
      try {
        for (uint32_t i = 0; i < m_outer->m_vec.GetSize(); ++i)
          if (IUnknown* s = m_outer->m_vec.GetAt(i)) items.push_back({s, i + 1});
      } catch (...) {
        return E_OUTOFMEMORY;
      }
      auto* e = new (std::nothrow) CComEnumConnections(std::move(items));
      if (!e) return E_OUTOFMEMORY;
      e->AddRef();
      *pp = e;
      return S_OK;
    }

  private:
    IConnectionPointImpl* m_outer;
  };

  IConnectionPointImpl() : m_point(this) {}
  IConnectionPoint* connectionPoint() { return &m_point; }
  IUnknown* container() { return static_cast<T*>(this)->GetUnknown(); }

private:
  Point m_point;
};

struct _ATL_CONNMAP_ENTRY {
  const IID* piid;
  IConnectionPoint* (*point)(void* self);
};

#define BEGIN_CONNECTION_POINT_MAP(x)                                                      \
  using _CPMapClass = x;                                                                   \
  static const ::ATL::_ATL_CONNMAP_ENTRY* GetConnMap(int* count) {                          \
    static const ::ATL::_ATL_CONNMAP_ENTRY entries[] = {
#define CONNECTION_POINT_ENTRY(iid)                                                        \
  {&(iid), [](void* p) -> IConnectionPoint* {                                              \
     return static_cast<_CPMapClass*>(p)->_CPFor(iid);                                      \
   }},
#define END_CONNECTION_POINT_MAP()                                                         \
  {nullptr, nullptr}};                                                                     \
  if (count) *count = int(sizeof entries / sizeof entries[0]) - 1;                         \
  return entries;                                                                          \
  }

template <class T>
class IConnectionPointContainerImpl : public IConnectionPointContainer {
public:
  HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** pp) override {
    if (!pp) return E_POINTER;
    *pp = nullptr;
    std::vector<IConnectionPoint*> points;
    int n = 0;
    for (const _ATL_CONNMAP_ENTRY* e = T::GetConnMap(&n); e->piid; ++e) points.push_back(e->point(static_cast<T*>(this)));
    auto* en = new (std::nothrow) CComEnumConnectionPoints(std::move(points));
    if (!en) return E_OUTOFMEMORY;
    en->AddRef();
    *pp = en;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID iid, IConnectionPoint** pp) override {
    if (!pp) return E_POINTER;
    *pp = nullptr;
    for (const _ATL_CONNMAP_ENTRY* e = T::GetConnMap(nullptr); e->piid; ++e)
      if (*e->piid == iid) {
        *pp = e->point(static_cast<T*>(this));
        (*pp)->AddRef();
        return S_OK;
      }
    return CONNECT_E_NOCONNECTION;
  }
};

}  // namespace ATL
