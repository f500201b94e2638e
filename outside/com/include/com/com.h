// COM and OLE Automation as the system's modules call them: result codes, GUIDs, BSTR, VARIANT,
// SAFEARRAY, the standard interfaces and the functions under their Windows names (docs/com.md).
// Layouts are Windows' own (x64): the records cross modules and clients read their fields directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "win/types.h"

// Declares the binary contract that COM clients and servers share: result codes, record layouts,
// abstract interfaces and the functions that work on them. Control normally runs from a class id
// to a class factory, from there to an object, and then by QueryInterface to its other interfaces;
// late-bound callers go through IDispatch, which type information can serve. Field order and the
// order of virtual methods are part of the contract, so moving either breaks modules built
// separately. Interface pointers handed out are counted references, and descriptors go back to the
// object that lent them.
#define ORVA_COM_API __attribute__((visibility("default")))
#define STDMETHODCALLTYPE

// Result codes.
#ifndef S_OK
#define S_OK (static_cast<HRESULT>(0))
#endif
#ifndef S_FALSE
// A success code, so SUCCEEDED(S_FALSE) is true. Where it means "fewer than asked" or "no", as
// with the enumerators and DllCanUnloadNow, callers must compare with S_OK.
#define S_FALSE (static_cast<HRESULT>(1))
#endif
#ifndef E_FAIL
// The top bit marks failure. Cast to a signed 32-bit HRESULT, 0x80004005 becomes -2147467259,
// which is what the sign test in FAILED relies on.
#define E_FAIL (static_cast<HRESULT>(0x80004005u))
#endif
#ifndef E_INVALIDARG
#define E_INVALIDARG (static_cast<HRESULT>(0x80070057u))
#endif
#define E_NOTIMPL (static_cast<HRESULT>(0x80004001u))
// IConnectionPointImpl's Advise turns exactly this answer from a sink into CONNECT_E_CANNOTCONNECT
// and passes other failures on, so a QueryInterface that reports a missing interface with another
// code changes what the client sees.
#define E_NOINTERFACE (static_cast<HRESULT>(0x80004002u))
#define E_POINTER (static_cast<HRESULT>(0x80004003u))
#define E_ABORT (static_cast<HRESULT>(0x80004004u))
#define E_UNEXPECTED (static_cast<HRESULT>(0x8000FFFFu))
#define E_OUTOFMEMORY (static_cast<HRESULT>(0x8007000Eu))
#define E_ACCESSDENIED (static_cast<HRESULT>(0x80070005u))
// The object layer returns this when an outer object is given but the first interface asked for is
// not IUnknown; the outer object needs the inner IUnknown to control the aggregate.
#define CLASS_E_NOAGGREGATION (static_cast<HRESULT>(0x80040110u))
#define CLASS_E_CLASSNOTAVAILABLE (static_cast<HRESULT>(0x80040111u))
#define REGDB_E_CLASSNOTREG (static_cast<HRESULT>(0x80040154u))
#define CO_E_CLASSSTRING (static_cast<HRESULT>(0x800401F3u))
#define CO_E_DLLNOTFOUND (static_cast<HRESULT>(0x800401F8u))
#define CO_E_ERRORINDLL (static_cast<HRESULT>(0x800401F9u))
// Serves two cases in the object layer: Unadvise with a cookie that names no sink, and
// FindConnectionPoint for an event interface that is not in the map.
#define CONNECT_E_NOCONNECTION (static_cast<HRESULT>(0x80040200u))
#define CONNECT_E_ADVISELIMIT (static_cast<HRESULT>(0x80040201u))
#define CONNECT_E_CANNOTCONNECT (static_cast<HRESULT>(0x80040202u))
#define DISP_E_UNKNOWNINTERFACE (static_cast<HRESULT>(0x80020001u))
#define DISP_E_MEMBERNOTFOUND (static_cast<HRESULT>(0x80020003u))
#define DISP_E_PARAMNOTFOUND (static_cast<HRESULT>(0x80020004u))
#define DISP_E_TYPEMISMATCH (static_cast<HRESULT>(0x80020005u))
#define DISP_E_UNKNOWNNAME (static_cast<HRESULT>(0x80020006u))
#define DISP_E_NONAMEDARGS (static_cast<HRESULT>(0x80020007u))
#define DISP_E_BADVARTYPE (static_cast<HRESULT>(0x80020008u))
#define DISP_E_EXCEPTION (static_cast<HRESULT>(0x80020009u))
#define DISP_E_OVERFLOW (static_cast<HRESULT>(0x8002000Au))
#define DISP_E_BADINDEX (static_cast<HRESULT>(0x8002000Bu))
#define DISP_E_UNKNOWNLCID (static_cast<HRESULT>(0x8002000Cu))
#define DISP_E_ARRAYISLOCKED (static_cast<HRESULT>(0x8002000Du))
#define DISP_E_BADPARAMCOUNT (static_cast<HRESULT>(0x8002000Eu))
#define DISP_E_PARAMNOTOPTIONAL (static_cast<HRESULT>(0x8002000Fu))
#define TYPE_E_ELEMENTNOTFOUND (static_cast<HRESULT>(0x8002802Bu))
#define TYPE_E_LIBNOTREGISTERED (static_cast<HRESULT>(0x8002801Du))
#define TYPE_E_INVDATAREAD (static_cast<HRESULT>(0x80028018u))
#define TYPE_E_UNSUPFORMAT (static_cast<HRESULT>(0x80028019u))
#define TYPE_E_CANTLOADLIBRARY (static_cast<HRESULT>(0x80029C4Au))
#define TYPE_E_REGISTRYACCESS (static_cast<HRESULT>(0x8002801Cu))
// Tests only the sign, so each non-negative code counts as success, S_FALSE included.
#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)

// The first three fields are integers in native byte order and the last eight are plain bytes. On
// x64 a Data1 of 0x00020400 therefore lies in memory as 00 04 02 00, which differs from its order
// in the text form.
struct GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
};
// 4 + 2 + 2 + 8 bytes leave no padding, so the record can be exchanged as 16 raw bytes.
static_assert(sizeof(GUID) == 16);
using IID = GUID;
using CLSID = GUID;
using REFIID = const IID&;
using REFCLSID = const CLSID&;
using REFGUID = const GUID&;
// The compare takes a fixed length of 8, so zero bytes inside Data4 do not end it early as they
// would in a C string comparison.
inline bool operator==(const GUID& a, const GUID& b) {
  return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
         std::char_traits<char>::compare(reinterpret_cast<const char*>(a.Data4),
                                         reinterpret_cast<const char*>(b.Data4), 8) == 0;
}
inline bool operator!=(const GUID& a, const GUID& b) { return !(a == b); }
inline bool IsEqualGUID(const GUID& a, const GUID& b) { return a == b; }
inline bool IsEqualIID(const GUID& a, const GUID& b) { return a == b; }

using OLECHAR = char16_t;
using LPOLESTR = char16_t*;
using LPCOLESTR = const char16_t*;
using BSTR = char16_t*;
using VARIANT_BOOL = int16_t;
using VARTYPE = uint16_t;
using SCODE = int32_t;
using DISPID = int32_t;
using MEMBERID = int32_t;
using DATE = double;
// All 16 bits are set, so a C++ true stored as 1 is not equal to VARIANT_TRUE. Testing against
// VARIANT_FALSE accepts both.
#define VARIANT_TRUE (static_cast<VARIANT_BOOL>(-1))
#define VARIANT_FALSE (static_cast<VARIANT_BOOL>(0))

// The low bits give the base type and VT_ARRAY and VT_BYREF are added to it: an array of VT_I4 is
// 0x2003, and 0x2003 & VT_TYPEMASK gives 3 again. Switching on vt without the mask misses the
// combined forms.
enum VARENUM : uint16_t {
  VT_EMPTY = 0, VT_NULL = 1, VT_I2 = 2, VT_I4 = 3, VT_R4 = 4, VT_R8 = 5, VT_CY = 6, VT_DATE = 7, VT_BSTR = 8,
  VT_DISPATCH = 9, VT_ERROR = 10, VT_BOOL = 11, VT_VARIANT = 12, VT_UNKNOWN = 13, VT_DECIMAL = 14, VT_I1 = 16,
  VT_UI1 = 17, VT_UI2 = 18, VT_UI4 = 19, VT_I8 = 20, VT_UI8 = 21, VT_INT = 22, VT_UINT = 23, VT_VOID = 24,
  VT_HRESULT = 25, VT_PTR = 26, VT_SAFEARRAY = 27, VT_USERDEFINED = 29,
  VT_ARRAY = 0x2000, VT_BYREF = 0x4000, VT_TYPEMASK = 0x0fff
};

// Dispatch ids and flags.
#define DISPID_UNKNOWN (-1)
#define DISPID_VALUE 0
// Used as a named argument: in a property put, the new value is the argument whose entry in
// rgdispidNamedArgs is this id.
#define DISPID_PROPERTYPUT (-3)
#define DISPID_NEWENUM (-4)
// These are bits and can be combined; a caller whose syntax does not tell a method call from a
// property read passes 0x1 | 0x2 = 0x3.
#define DISPATCH_METHOD 0x1
#define DISPATCH_PROPERTYGET 0x2
#define DISPATCH_PROPERTYPUT 0x4
#define DISPATCH_PROPERTYPUTREF 0x8

// VariantChangeType flags.
#define VARIANT_NOVALUEPROP 0x01
#define VARIANT_ALPHABOOL 0x02

struct IUnknown;
struct IDispatch;
struct SAFEARRAY;

// A fixed-point amount scaled by 10,000: 1.25 is held as 12500.
struct CY {
  int64_t int64;
};

// vt decides which union member is valid and what clearing must free, so vt and the payload have
// to change together. A stale vt of VT_BSTR over a plain number would make the number be freed as
// a string pointer.
struct VARIANT {
  VARTYPE vt;
  uint16_t wReserved1, wReserved2, wReserved3;
  union {
    int64_t llVal;
    int32_t lVal;
    uint8_t bVal;
    int16_t iVal;
    float fltVal;
    double dblVal;
    VARIANT_BOOL boolVal;
    SCODE scode;
    CY cyVal;
    DATE date;
    BSTR bstrVal;
    IUnknown* punkVal;
    IDispatch* pdispVal;
    SAFEARRAY* parray;
    uint8_t* pbVal;
    int16_t* piVal;
    int32_t* plVal;
    int64_t* pllVal;
    float* pfltVal;
    double* pdblVal;
    VARIANT_BOOL* pboolVal;
    SCODE* pscode;
    BSTR* pbstrVal;
    IUnknown** ppunkVal;
    IDispatch** ppdispVal;
    SAFEARRAY** pparray;
    VARIANT* pvarVal;
    // Overlays the typed pointers above. With VT_BYREF set it addresses storage that belongs to
    // the caller, so the VARIANT does not own what it points to.
    void* byref;
    int8_t cVal;
    uint16_t uiVal;
    uint32_t ulVal;
    uint64_t ullVal;
    int32_t intVal;
    uint32_t uintVal;
    // The one member of 16 bytes; the others take 8 or fewer. It brings the whole record to 8 + 16
    // = 24 bytes, and without it arrays of VARIANT would have a different stride.
    struct {
      void* pvRecord;
      void* pRecInfo;
    } brecord;
  };
};
using VARIANTARG = VARIANT;
static_assert(sizeof(VARIANT) == 24 && offsetof(VARIANT, lVal) == 8);

// The upper bound is lLbound + cElements - 1: five elements from 1 end at 5, and an empty
// dimension from 0 has the upper bound -1.
struct SAFEARRAYBOUND {
  uint32_t cElements;
  int32_t lLbound;
};
// A header of variable length: rgsabound is declared with one entry but continues in memory for
// cDims entries. Three dimensions need 24 + 3 * 8 = 48 bytes, so copying a SAFEARRAY by value or
// by sizeof loses bounds.
struct SAFEARRAY {
  uint16_t cDims;
  uint16_t fFeatures;
  uint32_t cbElements;
  // Counts outstanding locks. Each SafeArrayLock or SafeArrayAccessData needs its matching unlock
  // call, or the array stays locked.
  uint32_t cLocks;
  void* pvData;
  SAFEARRAYBOUND rgsabound[1];
};
// The fields before pvData end at byte 12 and the pointer is aligned to 16; one bound of 8 bytes
// after offset 24 gives 32.
static_assert(offsetof(SAFEARRAY, pvData) == 16 && offsetof(SAFEARRAY, rgsabound) == 24 && sizeof(SAFEARRAY) == 32);
#define FADF_AUTO 0x0001
#define FADF_FIXEDSIZE 0x0010
#define FADF_BSTR 0x0100
#define FADF_UNKNOWN 0x0200
#define FADF_DISPATCH 0x0400
#define FADF_VARIANT 0x0800
#define FADF_HAVEVARTYPE 0x0080

// Arguments are stored last first: for f(a, b), rgvarg[0] is b and rgvarg[1] is a. Named arguments
// come at the front, rgdispidNamedArgs[i] naming rgvarg[i], so cArgs - cNamedArgs are positional.
// A simple property put has both counts at 1.
struct DISPPARAMS {
  VARIANTARG* rgvarg;
  DISPID* rgdispidNamedArgs;
  uint32_t cArgs;
  uint32_t cNamedArgs;
};
static_assert(sizeof(DISPPARAMS) == 24);

// Filled when Invoke answers DISP_E_EXCEPTION. The caller then owns the three strings and frees
// them; when pfnDeferredFillIn is set, it has to be called before the strings are read.
struct EXCEPINFO {
  uint16_t wCode;
  uint16_t wReserved;
  BSTR bstrSource;
  BSTR bstrDescription;
  BSTR bstrHelpFile;
  uint32_t dwHelpContext;
  void* pvReserved;
  HRESULT (*pfnDeferredFillIn)(EXCEPINFO*);
  SCODE scode;
};
// Padding after wReserved and after dwHelpContext puts the pointers on 8-byte boundaries; scode
// ends at byte 60 and the record is rounded up to 64.
static_assert(sizeof(EXCEPINFO) == 64 && offsetof(EXCEPINFO, scode) == 56);

// Type information: the parts of the Windows records that callers read.
enum TYPEKIND : int32_t {
  // The values follow from position, so TKIND_COCLASS is 5 and TKIND_UNION is 7; a new name in the
  // middle would renumber those after it.
  TKIND_ENUM = 0, TKIND_RECORD, TKIND_MODULE, TKIND_INTERFACE, TKIND_DISPATCH, TKIND_COCLASS, TKIND_ALIAS, TKIND_UNION
};
// The values equal the DISPATCH_ flags bit for bit, so a member's kind can be tested directly
// against the flags of a call.
enum INVOKEKIND : int32_t {
  INVOKE_FUNC = 1, INVOKE_PROPERTYGET = 2, INVOKE_PROPERTYPUT = 4, INVOKE_PROPERTYPUTREF = 8
};
enum SYSKIND : int32_t { SYS_WIN16 = 0, SYS_WIN32, SYS_MAC, SYS_WIN64 };
enum REGKIND : int32_t { REGKIND_DEFAULT = 0, REGKIND_REGISTER, REGKIND_NONE };
#define TYPEFLAG_FAPPOBJECT 0x01
#define TYPEFLAG_FCANCREATE 0x02
#define TYPEFLAG_FHIDDEN 0x10
#define TYPEFLAG_FDUAL 0x40
#define TYPEFLAG_FNONEXTENSIBLE 0x80
#define TYPEFLAG_FOLEAUTOMATION 0x100
#define TYPEFLAG_FDISPATCHABLE 0x1000
// Bits that combine: a return value is an out parameter marked as retval, 0x02 | 0x08 = 0x0A.
#define PARAMFLAG_FIN 0x01
#define PARAMFLAG_FOUT 0x02
#define PARAMFLAG_FRETVAL 0x08
#define PARAMFLAG_FOPT 0x10
#define PARAMFLAG_FHASDEFAULT 0x20
// A source interface is one the coclass calls on its clients' sinks rather than implements; the
// default event interface carries both bits, 0x3.
#define IMPLTYPEFLAG_FDEFAULT 0x1
#define IMPLTYPEFLAG_FSOURCE 0x2

// These fields together identify a registered library. DllUnregisterServer passes them on to the
// unregister call before it gives the record back with ReleaseTLibAttr.
struct TLIBATTR {
  GUID guid;
  LCID lcid;
  SYSKIND syskind;
  uint16_t wMajorVerNum;
  uint16_t wMinorVerNum;
  uint16_t wLibFlags;
};

// Our own summary of a type (the Windows TYPEATTR is far larger and nothing here reads the rest).
struct TYPEATTR {
  GUID guid;
  LCID lcid;
  TYPEKIND typekind;
  // Bounds the index of GetFuncDesc, 0 to cFuncs - 1. A property that can be read and written adds
  // two.
  uint16_t cFuncs;   // own members (each accessor counts)
  uint16_t cVars;    // enumeration constants
  uint16_t cImplTypes;
  uint16_t wTypeFlags;
  uint16_t wMajorVerNum;
  uint16_t wMinorVerNum;
};

// One member as the type library declares it.
struct FUNCDESC {
  // The accessors of one property share this id, so a member is identified by memid together with
  // invkind.
  MEMBERID memid;
  INVOKEKIND invkind;
  int16_t cParams;
  int16_t cParamsOpt;
  int16_t oVft;  // vtable slot
  VARTYPE vtReturn;  // the retval parameter's type, VT_EMPTY when none
};

// Each interface below inherits these three methods, which fixes them as vtable slots 0, 1 and 2.
struct IUnknown {
  // On success the pointer carries a reference that the caller must release. Asking for
  // IID_IUnknown has to give the same pointer each time, since clients compare it to tell whether
  // two interfaces belong to one object; the object layer uses the first map entry for that.
  virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) = 0;
  virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
  // The call that brings the count to zero may destroy the object, so neither the pointer nor
  // anything borrowed from the object may be used afterwards.
  virtual ULONG STDMETHODCALLTYPE Release() = 0;

protected:
  // Protected and not virtual: delete through an interface pointer does not compile, and no
  // destructor entry is added to the vtable, which would shift the slots of the derived
  // interfaces.
  ~IUnknown() = default;
};

struct ITypeInfo;
struct ITypeLib;

// Adds slots 3 to 6, so the first member of a dual interface derived from it sits in slot 7.
struct IDispatch : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) = 0;
  // The first name is the member and any further names are its parameters, whose ids then go into
  // rgdispidNamedArgs.
  virtual HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                                                  DISPID* rgDispId) = 0;
  // riid is reserved: IDispatchImpl refuses anything but IID_NULL with DISP_E_UNKNOWNINTERFACE.
  // puArgErr is an index into rgvarg, so it counts in the reversed order.
  virtual HRESULT STDMETHODCALLTYPE Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, uint16_t wFlags,
                                           DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                                           UINT* puArgErr) = 0;

protected:
  ~IDispatch() = default;
};

struct ITypeInfo : IUnknown {
  // The record is lent. It goes back through ReleaseTypeAttr on the same object, before that
  // object is released.
  virtual HRESULT STDMETHODCALLTYPE GetTypeAttr(TYPEATTR** ppTypeAttr) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetTypeLib(ITypeLib** ppTLib, UINT* pIndex) = 0;
  // index counts the type's own members (not its bases').
  virtual HRESULT STDMETHODCALLTYPE GetFuncDesc(UINT index, FUNCDESC** ppFuncDesc) = 0;
  // Writes at most cMaxNames strings, the member's name first and then its parameters', and
  // reports how many in pcNames. The caller frees each string written.
  virtual HRESULT STDMETHODCALLTYPE GetNames(MEMBERID memid, BSTR* rgBstrNames, UINT cMaxNames, UINT* pcNames) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, MEMBERID* pMemId) = 0;
  // pvInstance has no type to check, so it must already point at the interface this type
  // information describes. IDispatchImpl casts to T* first; the address of another base would send
  // the call through the wrong vtable.
  virtual HRESULT STDMETHODCALLTYPE Invoke(void* pvInstance, MEMBERID memid, uint16_t wFlags,
                                           DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                                           UINT* puArgErr) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDocumentation(MEMBERID memid, BSTR* pBstrName, BSTR* pBstrDocString,
                                                     uint32_t* pdwHelpContext, BSTR* pBstrHelpFile) = 0;
  // Implemented types of a coclass (index from 0), the base of an interface (index 0).
  virtual HRESULT STDMETHODCALLTYPE GetRefTypeOfImplType(UINT index, uint32_t* pRefType) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetImplTypeFlags(UINT index, int32_t* pImplTypeFlags) = 0;
  // Takes the handle that GetRefTypeOfImplType gave on this same type information; following a
  // base or a coclass member therefore takes both calls in that order.
  virtual HRESULT STDMETHODCALLTYPE GetRefTypeInfo(uint32_t hRefType, ITypeInfo** ppTInfo) = 0;
  // Enumeration constants (index from 0): name and value.
  virtual HRESULT STDMETHODCALLTYPE GetVarDesc(UINT index, MEMBERID* memid, VARIANT* value) = 0;
  virtual void STDMETHODCALLTYPE ReleaseTypeAttr(TYPEATTR* pTypeAttr) = 0;
  virtual void STDMETHODCALLTYPE ReleaseFuncDesc(FUNCDESC* pFuncDesc) = 0;

protected:
  ~ITypeInfo() = default;
};

struct ITypeLib : IUnknown {
  // Returns the count itself and not an HRESULT; valid indexes run from 0 to one less than it.
  virtual UINT STDMETHODCALLTYPE GetTypeInfoCount() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, ITypeInfo** ppTInfo) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetTypeInfoType(UINT index, TYPEKIND* pTKind) = 0;
  // CAtlModule keeps the reference returned here in its cache until the module object is
  // destroyed, and adds one for a client only where it hands the pointer out.
  virtual HRESULT STDMETHODCALLTYPE GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** ppTinfo) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetLibAttr(TLIBATTR** ppTLibAttr) = 0;
  // The index is signed because -1 stands for the library itself in Windows' convention.
  virtual HRESULT STDMETHODCALLTYPE GetDocumentation(int32_t index, BSTR* pBstrName, BSTR* pBstrDocString,
                                                     uint32_t* pdwHelpContext, BSTR* pBstrHelpFile) = 0;
  virtual void STDMETHODCALLTYPE ReleaseTLibAttr(TLIBATTR* pTLibAttr) = 0;

protected:
  ~ITypeLib() = default;
};

struct IEnumVARIANT : IUnknown {
  // Each element written belongs to the caller, who clears it with VariantClear.
  virtual HRESULT STDMETHODCALLTYPE Next(ULONG celt, VARIANT* rgVar, ULONG* pCeltFetched) = 0;
  virtual HRESULT STDMETHODCALLTYPE Skip(ULONG celt) = 0;
  virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
  virtual HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** ppEnum) = 0;

protected:
  ~IEnumVARIANT() = default;
};

struct IClassFactory : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) = 0;
  // In the object layer this moves the same module count as live objects do, so each TRUE needs a
  // later FALSE before DllCanUnloadNow can answer S_OK.
  virtual HRESULT STDMETHODCALLTYPE LockServer(BOOL fLock) = 0;

protected:
  ~IClassFactory() = default;
};

struct IConnectionPointContainer;
struct IEnumConnections;
struct IEnumConnectionPoints;

// An entry from an enumerator holds a counted pUnk that the caller releases. The object layer's
// cookies are slot position plus one, so the first sink has cookie 1 and 0 names no connection.
struct CONNECTDATA {
  IUnknown* pUnk;
  uint32_t dwCookie;
};

struct IConnectionPoint : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* pIID) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** ppCPC) = 0;
  // The object layer queries the sink for the event interface and keeps that reference until
  // Unadvise. A sink that also holds the source forms a cycle which only Unadvise breaks.
  virtual HRESULT STDMETHODCALLTYPE Advise(IUnknown* pUnkSink, uint32_t* pdwCookie) = 0;
  // A cookie is good for one call. With cookies 1, 2 and 3 in use, removing 2 frees its slot and
  // the next Advise gets 2 again.
  virtual HRESULT STDMETHODCALLTYPE Unadvise(uint32_t dwCookie) = 0;
  virtual HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** ppEnum) = 0;

protected:
  ~IConnectionPoint() = default;
};

struct IConnectionPointContainer : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** ppEnum) = 0;
  // The pointer is counted, and in the object layer a connection point forwards its references to
  // its container, so holding the point keeps the whole container alive.
  virtual HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) = 0;

protected:
  ~IConnectionPointContainer() = default;
};

struct IEnumConnections : IUnknown {
  // With three entries left and five asked for, the object layer's enumerator writes three, sets
  // pcFetched to 3 and returns S_FALSE. A null pcFetched is accepted there only when at most one
  // entry is asked for.
  virtual HRESULT STDMETHODCALLTYPE Next(ULONG cConnections, CONNECTDATA* rgcd, ULONG* pcFetched) = 0;
  virtual HRESULT STDMETHODCALLTYPE Skip(ULONG cConnections) = 0;
  virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
  // The object layer's copy starts at the current position, not at the beginning, and takes its
  // own references to the entries.
  virtual HRESULT STDMETHODCALLTYPE Clone(IEnumConnections** ppEnum) = 0;

protected:
  ~IEnumConnections() = default;
};

struct IEnumConnectionPoints : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Next(ULONG cConnections, IConnectionPoint** ppCP, ULONG* pcFetched) = 0;
  virtual HRESULT STDMETHODCALLTYPE Skip(ULONG cConnections) = 0;
  virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
  virtual HRESULT STDMETHODCALLTYPE Clone(IEnumConnectionPoints** ppEnum) = 0;

protected:
  ~IEnumConnectionPoints() = default;
};

struct IProvideClassInfo : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetClassInfo(ITypeInfo** ppTI) = 0;

protected:
  ~IProvideClassInfo() = default;
};

#define GUIDKIND_DEFAULT_SOURCE_DISP_IID 1
// Derives from IProvideClassInfo, so GetClassInfo stays in slot 3 and GetGUID follows in slot 4;
// one implementation can answer for both interfaces.
struct IProvideClassInfo2 : IProvideClassInfo {
  virtual HRESULT STDMETHODCALLTYPE GetGUID(uint32_t dwGuidKind, GUID* pGUID) = 0;

protected:
  ~IProvideClassInfo2() = default;
};

struct ISupportErrorInfo : IUnknown {
  // The answer is S_OK for yes and S_FALSE for no. SUCCEEDED accepts both, so callers compare with
  // S_OK.
  virtual HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID riid) = 0;

protected:
  ~ISupportErrorInfo() = default;
};

struct IErrorInfo : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetGUID(GUID* pGUID) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetSource(BSTR* pBstrSource) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDescription(BSTR* pBstrDescription) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetHelpFile(BSTR* pBstrHelpFile) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetHelpContext(uint32_t* pdwHelpContext) = 0;

protected:
  ~IErrorInfo() = default;
};

// The writing side of an error object. After filling it in, the creator queries it for IErrorInfo
// and passes that to SetErrorInfo.
struct ICreateErrorInfo : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE SetGUID(REFGUID rguid) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetSource(LPOLESTR szSource) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetDescription(LPOLESTR szDescription) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetHelpFile(LPOLESTR szHelpFile) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetHelpContext(uint32_t dwHelpContext) = 0;

protected:
  ~ICreateErrorInfo() = default;
};

#define EXTCONN_STRONG 0x0001
#define EXTCONN_WEAK 0x0002
struct IExternalConnection : IUnknown {
  // Returns the number of connections and not an HRESULT, so FAILED must not be applied to it.
  virtual uint32_t STDMETHODCALLTYPE AddConnection(uint32_t extconn, uint32_t reserved) = 0;
  virtual uint32_t STDMETHODCALLTYPE ReleaseConnection(uint32_t extconn, uint32_t reserved,
                                                       BOOL fLastReleaseCloses) = 0;

protected:
  ~IExternalConnection() = default;
};

// Class contexts and registration flags.
#define CLSCTX_INPROC_SERVER 0x1
#define CLSCTX_INPROC_HANDLER 0x2
#define CLSCTX_LOCAL_SERVER 0x4
#define CLSCTX_REMOTE_SERVER 0x10
#define CLSCTX_INPROC (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER)
#define CLSCTX_SERVER (CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)
// The bits add up to 0x1 + 0x2 + 0x4 + 0x10 = 0x17; CLSCTX_SERVER leaves out the in-process
// handler and is 0x15.
#define CLSCTX_ALL (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)
#define REGCLS_SINGLEUSE 0
#define REGCLS_MULTIPLEUSE 1

extern "C" {
// The standard interfaces' published identifiers.
ORVA_COM_API extern const IID IID_NULL;
// The identifiers are objects with linkage rather than macros, because the object layer takes
// their addresses as template arguments and in its interface maps.
ORVA_COM_API extern const IID IID_IUnknown;
ORVA_COM_API extern const IID IID_IDispatch;
ORVA_COM_API extern const IID IID_ITypeInfo;
ORVA_COM_API extern const IID IID_ITypeLib;
ORVA_COM_API extern const IID IID_IEnumVARIANT;
ORVA_COM_API extern const IID IID_IClassFactory;
ORVA_COM_API extern const IID IID_IConnectionPoint;
ORVA_COM_API extern const IID IID_IConnectionPointContainer;
ORVA_COM_API extern const IID IID_IEnumConnections;
ORVA_COM_API extern const IID IID_IEnumConnectionPoints;
ORVA_COM_API extern const IID IID_IProvideClassInfo;
ORVA_COM_API extern const IID IID_IProvideClassInfo2;
ORVA_COM_API extern const IID IID_ISupportErrorInfo;
ORVA_COM_API extern const IID IID_IErrorInfo;
ORVA_COM_API extern const IID IID_ICreateErrorInfo;
ORVA_COM_API extern const IID IID_IExternalConnection;
#define GUID_NULL IID_NULL
#define CLSID_NULL IID_NULL

// BSTR: the length in bytes is kept in the 4 bytes before the text, which is always terminated.
ORVA_COM_API BSTR SysAllocString(const OLECHAR* text);
// length counts 16-bit units, and the text may contain zeros; SysAllocStringByteLen counts bytes
// instead.
ORVA_COM_API BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
ORVA_COM_API BSTR SysAllocStringByteLen(const char* bytes, UINT length);
// Replaces the string behind target, so other copies of the old pointer must not be used
// afterwards.
ORVA_COM_API BOOL SysReAllocString(BSTR* target, const OLECHAR* text);
ORVA_COM_API void SysFreeString(BSTR text);
ORVA_COM_API UINT SysStringLen(BSTR text);
// Counts bytes where SysStringLen counts 16-bit units: 6 against 3 for "abc".
ORVA_COM_API UINT SysStringByteLen(BSTR text);

// VARIANT.
ORVA_COM_API void VariantInit(VARIANT* v);
// Reads vt to decide what to free, so the VARIANT must have been initialised; one with random
// contents could free a random address.
ORVA_COM_API HRESULT VariantClear(VARIANT* v);
ORVA_COM_API HRESULT VariantCopy(VARIANT* target, const VARIANT* source);
// A by-reference source is copied as the value it refers to.
ORVA_COM_API HRESULT VariantCopyInd(VARIANT* target, const VARIANT* source);
// Windows' rules, never the locale: reals to integers round half to even, texts parse with '.', an object
// gives its default member's value (unless VARIANT_NOVALUEPROP).
ORVA_COM_API HRESULT VariantChangeType(VARIANT* target, const VARIANT* source, uint16_t flags, VARTYPE vt);
ORVA_COM_API HRESULT VariantChangeTypeEx(VARIANT* target, const VARIANT* source, LCID lcid, uint16_t flags,
                                          VARTYPE vt);

// SAFEARRAY.
ORVA_COM_API SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dims, SAFEARRAYBOUND* bounds);
ORVA_COM_API SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, int32_t lowerBound, ULONG elements);
ORVA_COM_API HRESULT SafeArrayDestroy(SAFEARRAY* array);
ORVA_COM_API HRESULT SafeArrayCopy(SAFEARRAY* source, SAFEARRAY** target);
ORVA_COM_API UINT SafeArrayGetDim(SAFEARRAY* array);
ORVA_COM_API UINT SafeArrayGetElemsize(SAFEARRAY* array);
ORVA_COM_API HRESULT SafeArrayGetVartype(SAFEARRAY* array, VARTYPE* vt);
// Dimensions are counted from 1 in Windows' convention, not from 0 like the entries of rgsabound.
ORVA_COM_API HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dim, int32_t* bound);
ORVA_COM_API HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dim, int32_t* bound);
// indices holds one index per dimension. For strings and interfaces value is the pointer itself,
// whereas SafeArrayGetElement takes the address of a variable to fill.
ORVA_COM_API HRESULT SafeArrayPutElement(SAFEARRAY* array, int32_t* indices, void* value);
ORVA_COM_API HRESULT SafeArrayGetElement(SAFEARRAY* array, int32_t* indices, void* value);
ORVA_COM_API HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data);
ORVA_COM_API HRESULT SafeArrayUnaccessData(SAFEARRAY* array);
ORVA_COM_API HRESULT SafeArrayLock(SAFEARRAY* array);
ORVA_COM_API HRESULT SafeArrayUnlock(SAFEARRAY* array);
ORVA_COM_API HRESULT SafeArrayRedim(SAFEARRAY* array, SAFEARRAYBOUND* lastBound);

// Error information of the thread.
ORVA_COM_API HRESULT SetErrorInfo(ULONG reserved, IErrorInfo* info);
ORVA_COM_API HRESULT GetErrorInfo(ULONG reserved, IErrorInfo** info);
ORVA_COM_API HRESULT CreateErrorInfo(ICreateErrorInfo** info);

// Start-up and memory.
ORVA_COM_API HRESULT CoInitialize(void* reserved);
// S_FALSE means the thread was initialised already; it is still a success and needs its own
// CoUninitialize.
ORVA_COM_API HRESULT CoInitializeEx(void* reserved, uint32_t flags);
ORVA_COM_API void CoUninitialize();
// Memory that crosses a module boundary is allocated here and freed with CoTaskMemFree, so both
// sides use one allocator.
ORVA_COM_API void* CoTaskMemAlloc(size_t size);
ORVA_COM_API void CoTaskMemFree(void* p);

// Classes: objects registered by the running program, then InprocServer32 of the class in HKCR
// (HKCU\Software\Classes over HKLM\Software\Classes) through LoadLibraryW and DllGetClassObject.
ORVA_COM_API HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* factory, uint32_t context, uint32_t flags,
                                           uint32_t* cookie);
ORVA_COM_API HRESULT CoRevokeClassObject(uint32_t cookie);
ORVA_COM_API HRESULT CoGetClassObject(REFCLSID clsid, uint32_t context, void* serverInfo, REFIID riid, void** ppv);
ORVA_COM_API HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, uint32_t context, REFIID riid, void** ppv);
// A ProgID names its class through the running program's own table first (OrvaRegisterProgID: what the
// program's installer would write into HKCR), then HKCR\<ProgID>\CLSID.
ORVA_COM_API HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid);
// The program's own ProgID of a class it publishes with CoRegisterClassObject; CLSID_NULL removes it.
ORVA_COM_API HRESULT OrvaRegisterProgID(LPCOLESTR progId, REFCLSID clsid);
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", or a ProgID.
ORVA_COM_API HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid);
ORVA_COM_API HRESULT IIDFromString(LPCOLESTR text, IID* iid);
// 39 characters with the terminator; returns the count written (0 when the buffer is short).
ORVA_COM_API int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int size);

// Type libraries (our binary format, docs/com.md): a file, or "module\n" with a TYPELIB resource
// ("path\\2" takes resource 2).
ORVA_COM_API HRESULT LoadTypeLib(LPCOLESTR file, ITypeLib** lib);
ORVA_COM_API HRESULT LoadTypeLibEx(LPCOLESTR file, REGKIND kind, ITypeLib** lib);
ORVA_COM_API HRESULT LoadRegTypeLib(REFGUID libid, uint16_t major, uint16_t minor, LCID lcid, ITypeLib** lib);
// A library from bytes in memory (bounded reader; the bytes are copied).
ORVA_COM_API HRESULT OrvaLoadTypeLibFromMemory(const void* data, size_t size, ITypeLib** lib);
ORVA_COM_API HRESULT RegisterTypeLib(ITypeLib* lib, LPCOLESTR fullPath, LPCOLESTR helpDir);
ORVA_COM_API HRESULT RegisterTypeLibForUser(ITypeLib* lib, LPCOLESTR fullPath, LPCOLESTR helpDir);
ORVA_COM_API HRESULT UnRegisterTypeLib(REFGUID libid, uint16_t major, uint16_t minor, LCID lcid, SYSKIND kind);
// The counterpart of RegisterTypeLibForUser: DllUnregisterServer picks between the two forms by
// the same perUser flag as registration, so the flag has to match on both occasions.
ORVA_COM_API HRESULT UnRegisterTypeLibForUser(REFGUID libid, uint16_t major, uint16_t minor, LCID lcid,
                                              SYSKIND kind);
// A dispatch implementation over type information: the object answers the interface the type describes.
ORVA_COM_API HRESULT DispInvoke(void* object, ITypeInfo* info, DISPID id, uint16_t flags, DISPPARAMS* params,
                                VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr);
ORVA_COM_API HRESULT DispGetIDsOfNames(ITypeInfo* info, LPOLESTR* names, UINT count, DISPID* ids);
}

// Generated invokers: for each dual interface the type-library compiler emits one function per member
// (in the order of its own members) that calls the vtable slot with arguments already converted to the
// declared types (in parameters by value, out parameters as VT_BYREF) and stores the retval in `result`.
using OrvaInvoker = HRESULT (*)(void* self, VARIANT* args, VARIANT* result);
// invokers must hold count entries in the order of the interface's own members; a missing or
// swapped entry would make a call reach a different member.
struct OrvaInvokerTable {
  const IID* iid;
  uint32_t count;
  const OrvaInvoker* invokers;
};
extern "C" {
// count is the number of tables; the number of invokers is in each table.
ORVA_COM_API void OrvaRegisterInvokers(const OrvaInvokerTable* tables, uint32_t count);
ORVA_COM_API void OrvaUnregisterInvokers(const OrvaInvokerTable* tables, uint32_t count);
}

namespace com {
// UTF-16 text of a BSTR (null is empty).
inline std::u16string text(BSTR b) { return b ? std::u16string(b, SysStringLen(b)) : std::u16string(); }
ORVA_COM_API std::u16string guidText(const GUID& guid);
ORVA_COM_API bool parseGuid(std::u16string_view text, GUID& guid);
// Releases and clears an interface pointer.
template <class T>
void release(T*& p) {
  // The pointer is cleared before Release runs, because Release may destroy the object and lead
  // back to code that looks at p. That code then finds null instead of a dying object, and a
  // second call does nothing.
  if (p) {
    T* q = p;
    p = nullptr;
    q->Release();
  }
}
}  // namespace com
