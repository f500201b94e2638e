// Type libraries and type information over the binary format, and Invoke from type information.
#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "com/com.h"
#include "com/tlbformat.h"
#include "win/module.h"
#include "win/path.h"
#include "win/resource.h"
#include "win/text.h"

namespace {

using com::tlb::Library;
using com::tlb::Member;
using com::tlb::Param;
using com::tlb::Type;

// Both sides are upper-cased before comparing, so "vALUE" equals "Value". A null b matches
// nothing, so GetIDsOfNames can pass on a caller's name without testing it first.
bool sameName(const std::u16string& a, const char16_t* b) {
  return b && win::toUpper(a) == win::toUpper(std::u16string(b));
}

// The length comes from the string object, not from a terminator, so embedded zero characters
// survive. The caller owns the BSTR.
BSTR bstr(const std::u16string& s) { return SysAllocStringLen(s.data(), UINT(s.size())); }

// Invokers registered by the modules that implement the interfaces.
struct InvokerKey {
  GUID iid;
  // A byte-wise order has no meaning as a GUID order, but it is consistent, which is what the map
  // needs. It relies on GUID having no padding bytes.
  bool operator<(const InvokerKey& o) const { return std::memcmp(&iid, &o.iid, sizeof iid) < 0; }
};
// A function-local static is built on first use, so a module may register its tables during static
// initialization, whatever the order in which the modules start.
std::mutex& invokerLock() {
  static std::mutex m;
  return m;
}
// The map holds pointers to the registrants' tables, not copies, so a table must stay in place
// until it is unregistered. Hold invokerLock() around each access.
std::map<InvokerKey, const OrvaInvokerTable*>& invokers() {
  static std::map<InvokerKey, const OrvaInvokerTable*> m;
  return m;
}
// Here index is the member's position in its own type's member list, not its member id. An unknown
// interface or a position past the table's count gives null. The lock ends with the lookup, so the
// member itself later runs without it.
OrvaInvoker findInvoker(const GUID& iid, size_t index) {
  std::lock_guard<std::mutex> guard(invokerLock());
  auto it = invokers().find({iid});
  if (it == invokers().end() || index >= it->second->count) return nullptr;
  return it->second->invokers[index];
}

class LibImpl;

// A light view of one type: a library pointer and an index, with no data of its own. GetTypeInfo
// makes a new object per call, so two pointers to the same type can differ.
class TypeInfoImpl final : public ITypeInfo {
public:
  TypeInfoImpl(LibImpl* lib, int32_t index);
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_ITypeInfo) {
      *ppv = static_cast<ITypeInfo*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++m_ref; }
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE GetTypeAttr(TYPEATTR** attr) override;
  HRESULT STDMETHODCALLTYPE GetTypeLib(ITypeLib** lib, UINT* index) override;
  HRESULT STDMETHODCALLTYPE GetFuncDesc(UINT index, FUNCDESC** desc) override;
  HRESULT STDMETHODCALLTYPE GetNames(MEMBERID memid, BSTR* names, UINT max, UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(void* instance, MEMBERID memid, uint16_t flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* excep, UINT* argErr) override;
  HRESULT STDMETHODCALLTYPE GetDocumentation(MEMBERID memid, BSTR* name, BSTR* doc, uint32_t* context,
                                             BSTR* file) override;
  HRESULT STDMETHODCALLTYPE GetRefTypeOfImplType(UINT index, uint32_t* ref) override;
  HRESULT STDMETHODCALLTYPE GetImplTypeFlags(UINT index, int32_t* flags) override;
  HRESULT STDMETHODCALLTYPE GetRefTypeInfo(uint32_t ref, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetVarDesc(UINT index, MEMBERID* memid, VARIANT* value) override;
  // Pairs with the plain new in GetTypeAttr. A TYPEATTR from there must come back here, not to
  // another allocator.
  void STDMETHODCALLTYPE ReleaseTypeAttr(TYPEATTR* attr) override { delete attr; }
  void STDMETHODCALLTYPE ReleaseFuncDesc(FUNCDESC* desc) override { delete desc; }

  // The reference points into the library's data and stays valid while this object holds the
  // library. The index is not checked here, because LibImpl::GetTypeInfo checks it before
  // constructing the object.
  const Type& type() const;
  const Library& library() const;

private:
  // Private, so that outside code ends the object through Release, which also gives back the
  // library.
  ~TypeInfoImpl() = default;
  // The type and its bases, the type first.
  std::vector<int32_t> chain() const;
  // Does the work for Invoke and may throw, for example when a vector cannot allocate. Invoke is
  // the layer that turns exceptions into a result code.
  HRESULT invoke(void* instance, MEMBERID memid, uint16_t flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* excep, UINT* argErr);

  // Starts at zero, so whoever creates the object must call AddRef before handing it out. A
  // Release straight after construction would wrap the count instead of deleting.
  ULONG m_ref = 0;
  LibImpl* m_lib;
  int32_t m_index;
};

// Owns the parsed library, which does not change after construction. That is why pointers to its
// types, members and parameters can be kept during a call. Type infos hold a reference to the
// library and it holds none to them, so there is no cycle.
class LibImpl final : public ITypeLib {
public:
  explicit LibImpl(Library lib) : m_data(std::move(lib)) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_ITypeLib) {
      *ppv = static_cast<ITypeLib*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++m_ref; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG r = --m_ref;
    if (!r) delete this;
    return r;
  }
  UINT STDMETHODCALLTYPE GetTypeInfoCount() override { return UINT(m_data.types.size()); }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, ITypeInfo** info) override {
    if (!info) return E_INVALIDARG;
    *info = nullptr;
    if (index >= m_data.types.size()) return TYPE_E_ELEMENTNOTFOUND;
    // The nothrow form turns a failed allocation into E_OUTOFMEMORY instead of an exception
    // crossing the interface.
    auto* t = new (std::nothrow) TypeInfoImpl(this, int32_t(index));
    if (!t) return E_OUTOFMEMORY;
    t->AddRef();
    *info = t;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoType(UINT index, TYPEKIND* kind) override {
    if (!kind) return E_INVALIDARG;
    if (index >= m_data.types.size()) return TYPE_E_ELEMENTNOTFOUND;
    *kind = m_data.types[index].kind;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** info) override {
    if (!info) return E_INVALIDARG;
    *info = nullptr;
    // Enumerations are passed over even if their GUID matches. Where two other types share a GUID,
    // the first in library order is returned.
    for (size_t i = 0; i < m_data.types.size(); ++i)
      if (m_data.types[i].kind != TKIND_ENUM && m_data.types[i].guid == guid) return GetTypeInfo(UINT(i), info);
    return TYPE_E_ELEMENTNOTFOUND;
  }
  HRESULT STDMETHODCALLTYPE GetLibAttr(TLIBATTR** attr) override {
    if (!attr) return E_INVALIDARG;
    *attr = new (std::nothrow)
        TLIBATTR{m_data.libid, m_data.lcid, SYSKIND(m_data.syskind), m_data.major, m_data.minor, m_data.libFlags};
    return *attr ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE GetDocumentation(int32_t index, BSTR* name, BSTR* doc, uint32_t* context,
                                             BSTR* file) override {
    const std::u16string* n = &m_data.name;
    const std::u16string* d = &m_data.doc;
    // A negative index asks for the library's own name and text, and zero or more asks for the
    // type at that position. The range is checked before an output is written, so a bad index
    // leaves them untouched.
    if (index >= 0) {
      if (size_t(index) >= m_data.types.size()) return TYPE_E_ELEMENTNOTFOUND;
      n = &m_data.types[index].name;
      d = &m_data.types[index].doc;
    }
    if (name) *name = bstr(*n);
    if (doc) *doc = bstr(*d);
    if (context) *context = 0;
    if (file) *file = nullptr;
    return S_OK;
  }
  void STDMETHODCALLTYPE ReleaseTLibAttr(TLIBATTR* attr) override { delete attr; }

  const Library& data() const { return m_data; }

private:
  ~LibImpl() = default;
  ULONG m_ref = 0;
  Library m_data;
};

// Keeps the library alive for as long as this type info exists, even after the caller has released
// its own library pointer.
TypeInfoImpl::TypeInfoImpl(LibImpl* lib, int32_t index) : m_lib(lib), m_index(index) { m_lib->AddRef(); }

ULONG TypeInfoImpl::Release() {
  ULONG r = --m_ref;
  if (!r) {
    // This may be the last reference and delete the library, so nothing after it may use type() or
    // library().
    m_lib->Release();
    delete this;
  }
  return r;
}

const Type& TypeInfoImpl::type() const { return m_lib->data().types[m_index]; }
const Library& TypeInfoImpl::library() const { return m_lib->data(); }

std::vector<int32_t> TypeInfoImpl::chain() const {
  std::vector<int32_t> c;
  const auto& types = library().types;
  // An index outside the type list ends the walk, which covers the negative bases. The size test
  // bounds the list if the bases form a loop: with 3 types at most 4 entries are collected. For a
  // type 2 whose base is 1, which has a negative base, the result is {2, 1}.
  for (int32_t i = m_index; i >= 0 && size_t(i) < types.size() && c.size() <= types.size(); i = types[i].base)
    c.push_back(i);
  return c;
}

HRESULT TypeInfoImpl::GetTypeAttr(TYPEATTR** attr) {
  if (!attr) return E_INVALIDARG;
  const Type& t = type();
  uint16_t impls = uint16_t(t.impls.size());
  // Such a type reports one implemented type, its base, even when that base is a negative one.
  // This agrees with GetRefTypeOfImplType, which accepts index 0 alone for these kinds. A coclass
  // reports the length of its list.
  if (t.kind != TKIND_ENUM && t.kind != TKIND_COCLASS && t.base != com::tlb::kBaseNone) impls = 1;
  *attr = new (std::nothrow) TYPEATTR{t.guid, library().lcid, t.kind, uint16_t(t.members.size()),
                                      uint16_t(t.constants.size()), impls, t.flags, library().major,
                                      library().minor};
  return *attr ? S_OK : E_OUTOFMEMORY;
}

HRESULT TypeInfoImpl::GetTypeLib(ITypeLib** lib, UINT* index) {
  if (!lib) return E_INVALIDARG;
  // The returned pointer carries its own reference, which the caller releases.
  m_lib->AddRef();
  *lib = m_lib;
  if (index) *index = UINT(m_index);
  return S_OK;
}

HRESULT TypeInfoImpl::GetFuncDesc(UINT index, FUNCDESC** desc) {
  if (!desc) return E_INVALIDARG;
  const Type& t = type();
  // The index covers the type's own members. Inherited ones are reached through the base's type
  // info, unlike the lookups by member id, which follow chain().
  if (index >= t.members.size()) return TYPE_E_ELEMENTNOTFOUND;
  const Member& m = t.members[index];
  int16_t opt = 0, count = 0;
  VARTYPE ret = m.retVt;
  for (const Param& p : m.params) {
    ++count;
    // A parameter with both flags counts once. With a required a, a defaulted b, an optional c and
    // a retval, count is 4 and opt is 2.
    if (p.flags & (PARAMFLAG_FOPT | PARAMFLAG_FHASDEFAULT)) ++opt;
  }
  *desc = new (std::nothrow) FUNCDESC{m.memid, INVOKEKIND(m.invkind), count, opt, int16_t(m.slot), ret};
  return *desc ? S_OK : E_OUTOFMEMORY;
}

HRESULT TypeInfoImpl::GetNames(MEMBERID memid, BSTR* names, UINT max, UINT* count) {
  if (!names || !count) return E_INVALIDARG;
  *count = 0;
  // The search starts at the type itself and stops at the first match. When a get and a put share
  // an id, the names come from whichever is declared first.
  for (int32_t ti : chain())
    for (const Member& m : library().types[ti].members) {
      if (m.memid != memid) continue;
      // The member's name takes slot 0 and its parameters follow in declaration order until max is
      // reached. The retval is left out. With max 0 the call still succeeds and count stays 0. The
      // caller frees the strings.
      if (max > 0) names[(*count)++] = bstr(m.name);
      for (const Param& p : m.params)
        if (*count < max && !(p.flags & PARAMFLAG_FRETVAL)) names[(*count)++] = bstr(p.name);
      return S_OK;
    }
  return TYPE_E_ELEMENTNOTFOUND;
}

HRESULT TypeInfoImpl::GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) {
  if (!names || !ids || count == 0) return E_INVALIDARG;
  // The unknown id also serves below as the mark for "not matched yet", so the entries must be set
  // before the search.
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  const Member* found = nullptr;
  // Accessors of one property share a name and an id but can have different parameters, so
  // parameter names are looked up in all of them.
  std::vector<const Member*> same;
  for (int32_t ti : chain())
    for (const Member& m : library().types[ti].members)
      if (sameName(m.name, names[0])) {
        // The first match, nearest to the type itself, fixes the id. A base member with the same
        // name but another id is not collected.
        if (!found) found = &m;
        if (m.memid == found->memid) same.push_back(&m);
      }
  if (!found) return DISP_E_UNKNOWNNAME;
  ids[0] = found->memid;
  HRESULT hr = S_OK;
  // A parameter's id is its zero-based position. For "add", "B", "zz" the results are Add's id, 1
  // and DISPID_UNKNOWN. The loop goes on after a miss, so the names that do match are still filled
  // in although the call returns DISP_E_UNKNOWNNAME.
  for (UINT i = 1; i < count; ++i) {
    for (const Member* m : same)
      for (size_t p = 0; p < m->params.size() && ids[i] == DISPID_UNKNOWN; ++p)
        if (sameName(m->params[p].name, names[i])) ids[i] = DISPID(p);
    if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
  }
  return hr;
}

HRESULT TypeInfoImpl::GetDocumentation(MEMBERID memid, BSTR* name, BSTR* doc, uint32_t* context, BSTR* file) {
  const std::u16string* n = nullptr;
  const std::u16string* d = nullptr;
  // The id -1 stands for the type itself rather than one of its members.
  if (memid == -1) {
    n = &type().name, d = &type().doc;
  } else {
    // There is no early exit. The test of n keeps the first match, so a derived member wins over a
    // base member with the same id.
    for (int32_t ti : chain())
      for (const Member& m : library().types[ti].members)
        if (!n && m.memid == memid) n = &m.name, d = &m.doc;
    // An enumeration constant's member id is 0x40000000 and its index (GetVarDesc); it has no text.
    static const std::u16string none;
    const auto& constants = type().constants;
    // Reached when no member had the id, so members take precedence over constants. Id 0x40000002
    // names constants[2].
    if (!n && memid >= 0x40000000 && size_t(memid - 0x40000000) < constants.size())
      n = &constants[size_t(memid - 0x40000000)].name, d = &none;
  }
  if (!n) return TYPE_E_ELEMENTNOTFOUND;
  if (name) *name = bstr(*n);
  if (doc) *doc = bstr(*d);
  if (context) *context = 0;
  if (file) *file = nullptr;
  return S_OK;
}

HRESULT TypeInfoImpl::GetRefTypeOfImplType(UINT index, uint32_t* ref) {
  if (!ref) return E_INVALIDARG;
  const Type& t = type();
  // A coclass refers to its listed interfaces by type index. The other kinds have at most one
  // entry, their base.
  if (t.kind == TKIND_COCLASS) {
    if (index >= t.impls.size()) return TYPE_E_ELEMENTNOTFOUND;
    *ref = uint32_t(t.impls[index].type);
    return S_OK;
  }
  if (index != 0 || t.base == com::tlb::kBaseNone) return TYPE_E_ELEMENTNOTFOUND;
  *ref = uint32_t(t.base);  // the negative bases name IUnknown and IDispatch
  return S_OK;
}

HRESULT TypeInfoImpl::GetImplTypeFlags(UINT index, int32_t* flags) {
  if (!flags) return E_INVALIDARG;
  const Type& t = type();
  // These flags belong to the entries of a coclass. A plain interface has none, so even index 0 is
  // refused there.
  if (t.kind != TKIND_COCLASS || index >= t.impls.size()) return TYPE_E_ELEMENTNOTFOUND;
  *flags = t.impls[index].flags;
  return S_OK;
}

HRESULT TypeInfoImpl::GetRefTypeInfo(uint32_t ref, ITypeInfo** info) {
  if (!info) return E_INVALIDARG;
  *info = nullptr;
  // GetRefTypeOfImplType can hand out a negative base as an unsigned value, and the cast brings
  // its sign back. Such a base has no entry in the library. Other references are type indexes,
  // which GetTypeInfo checks.
  if (int32_t(ref) < 0) return TYPE_E_ELEMENTNOTFOUND;
  return m_lib->GetTypeInfo(ref, info);
}

HRESULT TypeInfoImpl::GetVarDesc(UINT index, MEMBERID* memid, VARIANT* value) {
  const Type& t = type();
  if (index >= t.constants.size()) return TYPE_E_ELEMENTNOTFOUND;
  if (memid) *memid = MEMBERID(0x40000000 + index);
  if (value) {
    // Frees what the variant held before, so the caller must pass an initialized one.
    VariantClear(value);
    value->vt = VT_I4;
    value->lVal = t.constants[index].value;
  }
  return S_OK;
}

// What a declared type is at the call: the value type and, for an interface, the one asked for.
struct Resolved {
  VARTYPE vt = VT_EMPTY;
  // Borrowed: it points into the library or at a constant, so it must not outlive the library.
  // Null means the parameter is not an interface.
  const GUID* iid = nullptr;
};

// A reference to an enumeration becomes VT_I4. One to a dispatch interface becomes VT_DISPATCH,
// and other kinds become VT_UNKNOWN, both with the type's own GUID. A reference outside the
// library leaves VT_USERDEFINED and no interface.
Resolved resolve(const Library& lib, VARTYPE vt, int32_t ref) {
  Resolved r{vt, nullptr};
  if (vt == VT_USERDEFINED && ref >= 0 && size_t(ref) < lib.types.size()) {
    const Type& t = lib.types[ref];
    if (t.kind == TKIND_ENUM) {
      r.vt = VT_I4;
    } else {
      r.vt = t.kind == TKIND_DISPATCH ? VT_DISPATCH : VT_UNKNOWN;
      r.iid = &t.guid;
    }
  } else if (vt == VT_DISPATCH) {
    r.iid = &IID_IDispatch;
  } else if (vt == VT_UNKNOWN) {
    r.iid = &IID_IUnknown;
  }
  return r;
}

// The Automation convention for "argument left out": an error variant with exactly this code.
// Other error values are ordinary arguments.
bool isMissing(const VARIANT& v) { return v.vt == VT_ERROR && v.scode == DISP_E_PARAMNOTFOUND; }

void setDefault(const com::tlb::Default& d, VARTYPE vt, VARIANT& out) {
  VARIANT v;
  VariantInit(&v);
  v.vt = d.vt;
  // The value must go into the union member that its tag names. VT_BOOL is 16 bits wide and so
  // shares the branch of VT_I2.
  if (d.vt == VT_R8) v.dblVal = d.d;
  else if (d.vt == VT_BSTR) v.bstrVal = bstr(d.s);
  else if (d.vt == VT_I2 || d.vt == VT_BOOL) v.iVal = int16_t(d.i);
  else v.lVal = d.i;
  if (vt == VT_VARIANT || vt == d.vt) {
    // A bitwise copy that hands a BSTR over to out, so v must not be cleared on this path. The
    // conversion below makes a new value, and there v is cleared.
    out = v;
    return;
  }
  VariantChangeType(&out, &v, 0, vt);
  VariantClear(&v);
}

// Stores a typed value held in a temporary (by its union) into a by-reference VARIANT of the caller.
void writeBack(VARIANT* target, VARTYPE vt, VARIANT& value) {
  // Frees the old value of the caller's variant before it is overwritten.
  VariantClear(target);
  // The member wrote through a pointer into the union alone, so the temporary still has no type
  // tag. Without this line the caller would receive an empty variant.
  value.vt = vt;
  *target = value;
  // Ownership has moved to target. If the temporary kept its tag, Cleanup would free a string that
  // the caller now holds.
  VariantInit(&value);
}

HRESULT TypeInfoImpl::Invoke(void* instance, MEMBERID memid, uint16_t flags, DISPPARAMS* params, VARIANT* result,
                             EXCEPINFO* excep, UINT* argErr) {
  // A C++ exception must not cross the COM boundary. This catches those of the preparation as well
  // as those of the called member, and reports them all as DISP_E_EXCEPTION with E_FAIL in scode.
  try {
    return invoke(instance, memid, flags, params, result, excep, argErr);
  } catch (...) {
    // Nothing raised inside a member leaves it.
    if (excep) {
      std::memset(excep, 0, sizeof *excep);
      excep->scode = E_FAIL;
    }
    return DISP_E_EXCEPTION;
  }
}

// Works in a fixed order: choose the member, map arguments to parameters, convert them, call the
// registered invoker, then store outputs and the result. Errors before the call return early and
// leave result untouched.
HRESULT TypeInfoImpl::invoke(void* instance, MEMBERID memid, uint16_t flags, DISPPARAMS* params, VARIANT* result,
                             EXCEPINFO* excep, UINT* argErr) {
  // Named arguments are part of cArgs. If there were more of them than cArgs, the unsigned
  // subtraction that gives the positional count would wrap.
  if (!instance || !params || (params->cArgs && !params->rgvarg) || params->cNamedArgs > params->cArgs ||
      (params->cNamedArgs && !params->rgdispidNamedArgs))
    return E_INVALIDARG;
  const bool put = flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF);
  const Member* member = nullptr;
  int32_t owner = -1;
  // The position inside the owning type, which findInvoker needs. The member id would not do,
  // since accessors share it.
  size_t ownIndex = 0;
  for (int32_t ti : chain()) {
    const auto& ms = library().types[ti].members;
    for (size_t i = 0; i < ms.size() && !member; ++i) {
      const Member& m = ms[i];
      if (m.memid != memid) continue;
      // The id alone is not enough. With one id for get and put, the flags decide which accessor
      // runs. The two put kinds are interchangeable here, and a caller may combine the method and
      // get flags to accept either.
      const bool fits = put ? (m.invkind == INVOKE_PROPERTYPUT || m.invkind == INVOKE_PROPERTYPUTREF)
                            : ((flags & DISPATCH_METHOD) && m.invkind == INVOKE_FUNC) ||
                                  ((flags & DISPATCH_PROPERTYGET) && m.invkind == INVOKE_PROPERTYGET);
      if (fits) member = &m, owner = ti, ownIndex = i;
    }
    if (member) break;
  }
  if (!member) return DISP_E_MEMBERNOTFOUND;
  const Library& lib = library();

  // The parameters the caller fills (the retval is ours) and where each argument comes from.
  std::vector<const Param*> declared;
  const Param* retval = nullptr;
  for (const Param& p : member->params) {
    if (p.flags & PARAMFLAG_FRETVAL) retval = &p;
    else declared.push_back(&p);
  }
  const UINT named = params->cNamedArgs;
  const UINT positional = params->cArgs - named;
  // One entry per declared parameter, with -1 for one that the caller gave nothing for.
  std::vector<int> source(declared.size(), -1);  // index into rgvarg
  // Must come before the loop, which would otherwise write past the end of source.
  if (positional > declared.size()) return DISP_E_BADPARAMCOUNT;
  // DISPPARAMS lists arguments last first, with the named ones in front. For 3 arguments of which
  // 1 is named, parameter 0 takes rgvarg[2], parameter 1 takes rgvarg[1], and rgvarg[0] is the
  // named one.
  for (UINT i = 0; i < positional; ++i) source[i] = int(params->cArgs - 1 - i);
  for (UINT n = 0; n < named; ++n) {
    DISPID id = params->rgdispidNamedArgs[n];
    size_t at;
    if (id == DISPID_PROPERTYPUT) {
      if (!put || declared.empty()) return DISP_E_PARAMNOTFOUND;
      // The new value of a property is its last parameter, after any index arguments.
      at = declared.size() - 1;
    } else if (id >= 0 && size_t(id) < declared.size()) {
      at = size_t(id);
    } else {
      if (argErr) *argErr = n;
      return DISP_E_PARAMNOTFOUND;
    }
    // A parameter can be filled once. One positional argument plus a named argument 0 both aim at
    // parameter 0 and are refused.
    if (source[at] != -1) return DISP_E_PARAMNOTFOUND;
    source[at] = int(n);
  }

  // Arguments converted to the declared types; what we made is cleared after the call.
  std::vector<VARIANT> args(member->params.size());
  // Owns the converted values. Entries of args are bitwise copies of these or of the caller's
  // variants, so args itself must not be cleared.
  std::vector<VARIANT> temps(member->params.size());
  // Set where a member's output first goes into a temporary: the caller's variant to fill
  // afterwards, with its type in writeVt.
  std::vector<VARIANT*> writeTo(member->params.size(), nullptr);
  std::vector<VARTYPE> writeVt(member->params.size(), VT_EMPTY);
  std::vector<IUnknown*> held;
  for (auto& v : args) VariantInit(&v);
  for (auto& v : temps) VariantInit(&v);
  // Its destructor runs on each return from here on and when an exception passes, so the early
  // returns below need no release code.
  struct Cleanup {
    std::vector<VARIANT>& temps;
    std::vector<IUnknown*>& held;
    ~Cleanup() {
      for (auto& v : temps) VariantClear(&v);
      for (IUnknown* u : held) u->Release();
    }
  } cleanup{temps, held};

  // d counts the declared parameters while pi counts all of them, so source is read without the
  // retval and the retval keeps its empty slot in args.
  size_t d = 0;
  for (size_t pi = 0; pi < member->params.size(); ++pi) {
    const Param& p = member->params[pi];
    if (&p == retval) continue;
    const int from = source[d++];
    const Resolved r = resolve(lib, p.vt, p.ref);
    const VARIANT* arg = from >= 0 ? &params->rgvarg[from] : nullptr;
    // An argument marked as missing is treated like one not given, so defaults and optional rules
    // apply. A VARIANT parameter receives the mark itself and can test for it.
    if (arg && isMissing(*arg) && r.vt != VT_VARIANT) arg = nullptr;
    // Reports the position in rgvarg, not the parameter number. An overflow keeps its own code,
    // and other conversion errors become a type mismatch. Use it only while arg is set, since from
    // is -1 for an argument that was not passed.
    const auto mismatch = [&](HRESULT hr) {
      if (argErr) *argErr = UINT(from);
      return hr == DISP_E_OVERFLOW ? DISP_E_OVERFLOW : DISP_E_TYPEMISMATCH;
    };
    if (p.flags & PARAMFLAG_FOUT) {
      if (!arg || !(arg->vt & VT_BYREF) || !arg->byref) {
        if (!arg && (p.flags & PARAMFLAG_FOPT)) {
          args[pi].vt = VT_BYREF | r.vt;
          args[pi].byref = &temps[pi].llVal;
          continue;
        }
        if (!arg) return DISP_E_BADPARAMCOUNT;
        return mismatch(DISP_E_TYPEMISMATCH);
      }
      const VARTYPE given = arg->vt & ~VT_BYREF;
      if (r.vt == VT_VARIANT) {
        if (given != VT_VARIANT) return mismatch(DISP_E_TYPEMISMATCH);
        args[pi] = *arg;
      } else if (given == r.vt) {
        args[pi] = *arg;
      } else if (given == VT_VARIANT) {
        // Filled into a temporary of the declared type, then stored into the caller's variant.
        args[pi].vt = VT_BYREF | r.vt;
        // llVal only supplies the address of the union, where all its value members start. The
        // member writes its own type there.
        args[pi].byref = &temps[pi].llVal;
        writeTo[pi] = arg->pvarVal;
        writeVt[pi] = r.vt;
      } else {
        return mismatch(DISP_E_TYPEMISMATCH);
      }
      continue;
    }
    if (!arg) {
      // Tested before the optional flag, so a parameter with both gets its default.
      if (p.flags & PARAMFLAG_FHASDEFAULT) {
        setDefault(p.def, r.vt, temps[pi]);
        // Shares the bits while the temporary keeps ownership, so a default string is freed once,
        // by Cleanup.
        args[pi] = temps[pi];
        if (r.iid) args[pi].byref = nullptr;
        continue;
      }
      if (p.flags & PARAMFLAG_FOPT) {
        if (r.vt == VT_VARIANT) {
          // A VARIANT has room for the missing mark, so the member can tell an omitted argument
          // from an empty one.
          args[pi].vt = VT_ERROR;
          args[pi].scode = DISP_E_PARAMNOTFOUND;
        } else {
          args[pi].vt = r.vt;  // zero of the type; an interface is null
        }
        continue;
      }
      return DISP_E_BADPARAMCOUNT;
    }
    if (r.vt == VT_VARIANT) {
      args[pi] = *arg;  // as the caller gave it, borrowed
      continue;
    }
    if (r.iid) {
      VARIANT unk;
      VariantInit(&unk);
      // Goes through IUnknown first, so that different kinds of object variant are accepted. A
      // value that is no object, such as the number 3, fails here.
      HRESULT hr = VariantChangeType(&unk, arg, 0, VT_UNKNOWN);
      if (FAILED(hr)) return mismatch(hr);
      void* p2 = nullptr;
      // A null object is allowed and reaches the member as a null pointer, without a query.
      if (unk.punkVal) {
        // The member calls through the declared interface's table, so it needs that exact pointer
        // and not another interface of the same object.
        hr = unk.punkVal->QueryInterface(*r.iid, &p2);
        VariantClear(&unk);
        if (FAILED(hr) || !p2) return mismatch(DISP_E_TYPEMISMATCH);
        // The query added a reference. It is released after the call, so a member that keeps the
        // pointer must add its own.
        held.push_back(static_cast<IUnknown*>(p2));
      }
      args[pi].vt = r.vt;
      args[pi].byref = p2;
      continue;
    }
    // The converted copy lives in temps and the caller's variant is not changed. The text "2.5"
    // for a VT_R8 parameter becomes the number 2.5.
    HRESULT hr = VariantChangeType(&temps[pi], arg, 0, r.vt);
    if (FAILED(hr)) return mismatch(hr);
    args[pi] = temps[pi];
  }

  // Looked up under the type that declares the member, not the one Invoke was called on. An
  // inherited member therefore uses its base's table and its position there.
  OrvaInvoker call = findInvoker(lib.types[owner].guid, ownIndex);
  // The type information may describe a member for which no module has registered an invoker. The
  // caller sees the same error as for an unknown id.
  if (!call) return DISP_E_MEMBERNOTFOUND;
  VARIANT ret;
  VariantInit(&ret);
  HRESULT hr = call(instance, args.data(), &ret);
  // Done before hr is looked at, so outputs reach the caller even from a failing member, and
  // before Cleanup, which would otherwise still own them.
  for (size_t pi = 0; pi < member->params.size(); ++pi)
    if (writeTo[pi]) writeBack(writeTo[pi], writeVt[pi], temps[pi]);
  if (FAILED(hr)) {
    VariantClear(&ret);
    // The member's own code travels in scode. A caller that passes no EXCEPINFO learns only that
    // the member failed.
    if (excep) {
      std::memset(excep, 0, sizeof *excep);
      excep->scode = hr;
    }
    return DISP_E_EXCEPTION;
  }
  if (result) {
    // Frees the previous content, so result must be initialized. The assignment after it moves
    // ownership, and ret is not cleared on that path.
    VariantClear(result);
    *result = ret;
  } else {
    VariantClear(&ret);
  }
  (void)retval;
  return S_OK;
}

// Writes lib on success alone. The callers set it to null first, so a failed load leaves null
// behind.
HRESULT loadFromBytes(const void* data, size_t size, ITypeLib** lib) {
  Library l;
  if (!com::tlb::read(data, size, l)) return TYPE_E_INVDATAREAD;
  auto* impl = new (std::nothrow) LibImpl(std::move(l));
  if (!impl) return E_OUTOFMEMORY;
  impl->AddRef();
  *lib = impl;
  return S_OK;
}

HRESULT loadFromModule(const std::u16string& file, int resource, ITypeLib** lib) {
  // A module already in the process is used as it is. GetModuleHandleW adds no reference, so
  // loaded records whether there is one to give back.
  HMODULE module = GetModuleHandleW(file.c_str());
  bool loaded = false;
  if (!module) {
    // Mapped as data, so the module's code does not run just to read a resource.
    module = LoadLibraryExW(file.c_str(), nullptr, 0x00000002 /* LOAD_LIBRARY_AS_DATAFILE */);
    loaded = module != nullptr;
  }
  if (!module) return TYPE_E_CANTLOADLIBRARY;
  HRESULT hr = TYPE_E_CANTLOADLIBRARY;
  // An integer resource name is passed as a small number in the pointer argument, as
  // MAKEINTRESOURCE does.
  HRSRC r = FindResourceW(module, reinterpret_cast<LPCWSTR>(uintptr_t(resource)), u"TYPELIB");
  if (r) {
    const void* bytes = LockResource(LoadResource(module, r));
    // The bytes belong to the module, so they are parsed before FreeLibrary below.
    hr = bytes ? loadFromBytes(bytes, SizeofResource(module, r), lib) : TYPE_E_CANTLOADLIBRARY;
  }
  if (loaded) FreeLibrary(module);
  return hr;
}

}  // namespace

extern "C" {

void OrvaRegisterInvokers(const OrvaInvokerTable* tables, uint32_t count) {
  std::lock_guard<std::mutex> guard(invokerLock());
  // Keeps the address of the caller's table. A second registration for the same interface replaces
  // the first.
  for (uint32_t i = 0; i < count; ++i) invokers()[{*tables[i].iid}] = &tables[i];
}

void OrvaUnregisterInvokers(const OrvaInvokerTable* tables, uint32_t count) {
  std::lock_guard<std::mutex> guard(invokerLock());
  for (uint32_t i = 0; i < count; ++i) {
    auto it = invokers().find({*tables[i].iid});
    // The address is compared so that a module removes its own entry and not one that another
    // module registered later for the same interface.
    if (it != invokers().end() && it->second == &tables[i]) invokers().erase(it);
  }
}

HRESULT OrvaLoadTypeLibFromMemory(const void* data, size_t size, ITypeLib** lib) {
  if (!lib) return E_INVALIDARG;
  *lib = nullptr;
  return loadFromBytes(data, size, lib);
}

HRESULT LoadTypeLibEx(LPCOLESTR file, REGKIND kind, ITypeLib** lib) {
  if (!file || !lib) return E_INVALIDARG;
  *lib = nullptr;
  std::u16string name = file;
  // "module.dll\2": resource 2 of the module.
  int resource = 1;
  if (size_t slash = name.find_last_of(u"\\/"); slash != std::u16string::npos && slash + 1 < name.size()) {
    const std::u16string tail = name.substr(slash + 1);
    // The last part counts as a resource number if it has one to five digits. "dir/12345" means
    // resource 12345 of "dir", while "dir/123456" is taken whole as a file name. The limit also
    // keeps the number well inside an int.
    if (std::all_of(tail.begin(), tail.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }) &&
        tail.size() < 6) {
      resource = win::toInt(tail.c_str());
      name = name.substr(0, slash);
    }
  }
  HRESULT hr;
  std::ifstream in(win::hostPath(name), std::ios::binary);
  std::string head(4, '\0');
  // The content decides, not the file name. A missing file, one shorter than four bytes or one
  // with another start is tried as a module.
  if (in && in.read(head.data(), 4) && head == "OTLB") {
    // The reader expects the whole image, including the four bytes already consumed.
    in.seekg(0);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    hr = loadFromBytes(bytes.data(), bytes.size(), lib);
  } else {
    hr = loadFromModule(name, resource, lib);
  }
  if (SUCCEEDED(hr) && kind == REGKIND_REGISTER) {
    // Registers the path as the caller gave it, with its resource suffix, rather than the
    // shortened name.
    HRESULT reg = RegisterTypeLib(*lib, file, nullptr);
    if (FAILED(reg)) {
      (*lib)->Release();
      *lib = nullptr;
      return reg;
    }
  }
  return hr;
}

// With the default kind the library is loaded and not registered, since LoadTypeLibEx acts on
// REGKIND_REGISTER alone.
HRESULT LoadTypeLib(LPCOLESTR file, ITypeLib** lib) { return LoadTypeLibEx(file, REGKIND_DEFAULT, lib); }

HRESULT DispInvoke(void* object, ITypeInfo* info, DISPID id, uint16_t flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* excepInfo, UINT* argErr) {
  // Just info is checked here, because the call goes through it. The other arguments are checked
  // by the type info's own Invoke.
  if (!info) return E_INVALIDARG;
  return info->Invoke(object, id, flags, params, result, excepInfo, argErr);
}

HRESULT DispGetIDsOfNames(ITypeInfo* info, LPOLESTR* names, UINT count, DISPID* ids) {
  if (!info) return E_INVALIDARG;
  return info->GetIDsOfNames(names, count, ids);
}

}  // extern "C"
