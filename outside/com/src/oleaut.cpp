// BSTR, VARIANT, SAFEARRAY and VariantChangeType.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "com/com.h"
#include "win/text.h"

namespace {

struct BstrHeader {
  uint32_t pad;
  uint32_t bytes;
};

BSTR allocBytes(const void* data, UINT bytes) {
  // Length prefix, the text, a wide terminator (and one more byte when the length is odd).
  auto* raw = static_cast<char*>(std::malloc(sizeof(BstrHeader) + size_t(bytes) + 4));
  if (!raw) return nullptr;
  auto* h = reinterpret_cast<BstrHeader*>(raw);
  h->pad = 0;
  h->bytes = bytes;
  char* text = raw + sizeof(BstrHeader);
  if (data)
    std::memcpy(text, data, bytes);
  else
    std::memset(text, 0, bytes);
  std::memset(text + bytes, 0, 4);
  return reinterpret_cast<BSTR>(text);
}

BstrHeader* header(BSTR b) { return reinterpret_cast<BstrHeader*>(reinterpret_cast<char*>(b) - sizeof(BstrHeader)); }

size_t length16(const OLECHAR* s) {
  size_t n = 0;
  while (s[n]) ++n;
  return n;
}

}  // namespace

extern "C" {

BSTR SysAllocString(const OLECHAR* text) {
  if (!text) return nullptr;
  return allocBytes(text, UINT(length16(text) * 2));
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
  if (length > 0x3fffffffu) return nullptr;
  return allocBytes(text, length * 2);
}

BSTR SysAllocStringByteLen(const char* bytes, UINT length) {
  if (length > 0x7fffffffu) return nullptr;
  return allocBytes(bytes, length);
}

BOOL SysReAllocString(BSTR* target, const OLECHAR* text) {
  if (!target) return FALSE;
  BSTR b = SysAllocString(text ? text : u"");
  if (!b) return FALSE;
  SysFreeString(*target);
  *target = b;
  return TRUE;
}

void SysFreeString(BSTR text) {
  if (text) std::free(header(text));
}

UINT SysStringLen(BSTR text) { return text ? header(text)->bytes / 2 : 0; }
UINT SysStringByteLen(BSTR text) { return text ? header(text)->bytes : 0; }

void VariantInit(VARIANT* v) {
  if (!v) return;
  std::memset(v, 0, sizeof *v);
}

HRESULT VariantClear(VARIANT* v) {
  if (!v) return E_INVALIDARG;
  if (!(v->vt & VT_BYREF)) {
    if (v->vt & VT_ARRAY) {
      if (v->parray) SafeArrayDestroy(v->parray);
    } else {
      switch (v->vt) {
        case VT_BSTR: SysFreeString(v->bstrVal); break;
        case VT_DISPATCH:
        case VT_UNKNOWN:
          if (v->punkVal) v->punkVal->Release();
          break;
        default: break;
      }
    }
  }
  VariantInit(v);
  return S_OK;
}

HRESULT VariantCopy(VARIANT* target, const VARIANT* source) {
  if (!target || !source) return E_INVALIDARG;
  if (target == source) return S_OK;
  VARIANT copy;
  std::memcpy(&copy, source, sizeof copy);
  if (!(source->vt & VT_BYREF)) {
    if (source->vt & VT_ARRAY) {
      copy.parray = nullptr;
      if (source->parray) {
        HRESULT hr = SafeArrayCopy(source->parray, &copy.parray);
        if (FAILED(hr)) return hr;
      }
    } else if (source->vt == VT_BSTR && source->bstrVal) {
      copy.bstrVal = SysAllocStringByteLen(reinterpret_cast<const char*>(source->bstrVal),
                                           SysStringByteLen(source->bstrVal));
      if (!copy.bstrVal) return E_OUTOFMEMORY;
    } else if ((source->vt == VT_DISPATCH || source->vt == VT_UNKNOWN) && source->punkVal) {
      source->punkVal->AddRef();
    }
  }
  VariantClear(target);
  *target = copy;
  return S_OK;
}

HRESULT VariantCopyInd(VARIANT* target, const VARIANT* source) {
  if (!target || !source) return E_INVALIDARG;
  if (!(source->vt & VT_BYREF)) return VariantCopy(target, source);
  if (!source->byref) return E_INVALIDARG;
  const VARTYPE base = source->vt & ~VT_BYREF;
  if (base == VT_VARIANT) return VariantCopyInd(target, source->pvarVal);
  VARIANT value;
  VariantInit(&value);
  value.vt = base;
  if (base & VT_ARRAY) {
    value.parray = *source->pparray;
  } else {
    switch (base) {
      case VT_I1: case VT_UI1: value.bVal = *source->pbVal; break;
      case VT_I2: case VT_UI2: case VT_BOOL: value.iVal = *source->piVal; break;
      case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: case VT_ERROR: case VT_R4: value.lVal = *source->plVal; break;
      case VT_I8: case VT_UI8: case VT_R8: case VT_CY: case VT_DATE: value.llVal = *source->pllVal; break;
      case VT_BSTR: value.bstrVal = *source->pbstrVal; break;
      case VT_DISPATCH: case VT_UNKNOWN: value.punkVal = *source->ppunkVal; break;
      default: return DISP_E_BADVARTYPE;
    }
  }
  return VariantCopy(target, &value);
}

}  // extern "C"

// ---------------------------------------------------------------------------------------------------
// VariantChangeType

namespace {

// A number read from a variant, as wide as it needs.
struct Number {
  bool real = false;
  int64_t i = 0;
  uint64_t u = 0;
  bool isUnsigned = false;
  double d = 0;
};

double roundHalfEven(double d) {
  double r = std::nearbyint(d);  // the default rounding mode is to nearest, ties to even
  return r;
}

// Texts parse as numbers with '.', leading and trailing blanks allowed, never the locale.
bool parseNumber(const std::u16string& s, Number& n) {
  std::string a = win::utf16ToUtf8(s);
  size_t b = a.find_first_not_of(" \t");
  size_t e = a.find_last_not_of(" \t");
  if (b == std::string::npos) return false;
  a = a.substr(b, e - b + 1);
  for (char c : a)
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
      return false;
  const char* p = a.c_str();
  char* end = nullptr;
  errno = 0;
  double d = std::strtod(p, &end);
  if (end != p + a.size() || errno == ERANGE) return false;
  n.real = true;
  n.d = d;
  return true;
}

HRESULT readNumber(const VARIANT& v, Number& n) {
  switch (v.vt) {
    case VT_EMPTY: n.i = 0; return S_OK;
    case VT_I1: n.i = v.cVal; return S_OK;
    case VT_UI1: n.i = v.bVal; return S_OK;
    case VT_I2: n.i = v.iVal; return S_OK;
    case VT_UI2: n.i = v.uiVal; return S_OK;
    case VT_BOOL: n.i = v.boolVal ? -1 : 0; return S_OK;
    case VT_I4: case VT_INT: n.i = v.lVal; return S_OK;
    case VT_UI4: case VT_UINT: n.i = v.ulVal; return S_OK;
    case VT_I8: n.i = v.llVal; return S_OK;
    case VT_UI8: n.u = v.ullVal; n.isUnsigned = true; return S_OK;
    case VT_R4: n.real = true; n.d = v.fltVal; return S_OK;
    case VT_R8: case VT_DATE: n.real = true; n.d = v.dblVal; return S_OK;
    case VT_CY: n.real = true; n.d = double(v.cyVal.int64) / 10000.0; return S_OK;
    case VT_BSTR: return parseNumber(com::text(v.bstrVal), n) ? S_OK : DISP_E_TYPEMISMATCH;
    default: return DISP_E_TYPEMISMATCH;
  }
}

// The number as an integer in [lo, hi]; reals round half to even.
HRESULT toInteger(const Number& n, int64_t lo, int64_t hi, int64_t& out) {
  if (n.real) {
    if (std::isnan(n.d)) return DISP_E_OVERFLOW;
    double r = roundHalfEven(n.d);
    if (r < double(lo) || r > double(hi)) return DISP_E_OVERFLOW;
    out = static_cast<int64_t>(r);
    return S_OK;
  }
  if (n.isUnsigned) {
    if (n.u > uint64_t(hi)) return DISP_E_OVERFLOW;
    out = int64_t(n.u);
    return S_OK;
  }
  if (n.i < lo || n.i > hi) return DISP_E_OVERFLOW;
  out = n.i;
  return S_OK;
}

std::u16string realText(double d) {
  // Windows gives up to 15 significant digits.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15G", d);
  std::string s = buf;
  return win::utf8ToUtf16(s);
}

HRESULT valueOfObject(IDispatch* d, VARIANT& out) {
  if (!d) return DISP_E_TYPEMISMATCH;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  VariantInit(&out);
  HRESULT hr = d->Invoke(DISPID_VALUE, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &out, nullptr, nullptr);
  return FAILED(hr) ? DISP_E_TYPEMISMATCH : S_OK;
}

HRESULT changeType(VARIANT& out, const VARIANT& in, uint16_t flags, VARTYPE vt, int depth);

HRESULT toBstr(const VARIANT& in, uint16_t flags, BSTR& out) {
  std::u16string s;
  switch (in.vt) {
    case VT_EMPTY: break;
    case VT_BSTR: s = com::text(in.bstrVal); break;
    case VT_BOOL:
      s = (flags & VARIANT_ALPHABOOL) ? (in.boolVal ? u"True" : u"False") : (in.boolVal ? u"-1" : u"0");
      break;
    case VT_R4: s = realText(in.fltVal); break;
    case VT_R8: case VT_DATE: s = realText(in.dblVal); break;
    default: {
      Number n;
      HRESULT hr = readNumber(in, n);
      if (FAILED(hr)) return hr;
      if (n.real) s = realText(n.d);
      else s = win::utf8ToUtf16(n.isUnsigned ? std::to_string(n.u) : std::to_string(n.i));
    }
  }
  out = SysAllocStringLen(s.data(), UINT(s.size()));
  return out ? S_OK : E_OUTOFMEMORY;
}

HRESULT changeType(VARIANT& out, const VARIANT& in, uint16_t flags, VARTYPE vt, int depth) {
  if (depth > 4) return DISP_E_TYPEMISMATCH;
  if (in.vt & VT_BYREF) {
    VARIANT value;
    VariantInit(&value);
    HRESULT hr = VariantCopyInd(&value, &in);
    if (FAILED(hr)) return hr;
    hr = changeType(out, value, flags, vt, depth + 1);
    VariantClear(&value);
    return hr;
  }
  VariantInit(&out);
  if (in.vt == vt) return VariantCopy(&out, &in);
  if ((in.vt & VT_ARRAY) || (vt & VT_ARRAY)) return DISP_E_TYPEMISMATCH;
  if (vt == VT_VARIANT) return VariantCopy(&out, &in);
  // An object: its default member's value, then the conversion of that.
  if ((in.vt == VT_DISPATCH) && vt != VT_UNKNOWN && vt != VT_DISPATCH) {
    if (flags & VARIANT_NOVALUEPROP) return DISP_E_TYPEMISMATCH;
    VARIANT value;
    HRESULT hr = valueOfObject(in.pdispVal, value);
    if (FAILED(hr)) return hr;
    hr = changeType(out, value, flags, vt, depth + 1);
    VariantClear(&value);
    return hr;
  }
  if (in.vt == VT_NULL) return vt == VT_NULL ? S_OK : DISP_E_TYPEMISMATCH;
  switch (vt) {
    case VT_EMPTY: return S_OK;
    case VT_NULL: out.vt = VT_NULL; return S_OK;
    case VT_BSTR: {
      BSTR b = nullptr;
      HRESULT hr = toBstr(in, flags, b);
      if (FAILED(hr)) return hr;
      out.vt = VT_BSTR;
      out.bstrVal = b;
      return S_OK;
    }
    case VT_DISPATCH:
    case VT_UNKNOWN: {
      if (in.vt == VT_EMPTY && vt == VT_DISPATCH) {
        out.vt = VT_DISPATCH;
        out.pdispVal = nullptr;
        return S_OK;
      }
      if (in.vt != VT_UNKNOWN && in.vt != VT_DISPATCH) return DISP_E_TYPEMISMATCH;
      if (!in.punkVal) {
        out.vt = vt;
        return S_OK;
      }
      void* p = nullptr;
      if (FAILED(in.punkVal->QueryInterface(vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown, &p)))
        return DISP_E_TYPEMISMATCH;
      out.vt = vt;
      out.byref = p;
      return S_OK;
    }
    case VT_BOOL: {
      if (in.vt == VT_BSTR) {
        std::u16string s = win::toUpper(com::text(in.bstrVal));
        size_t b = s.find_first_not_of(u" \t"), e = s.find_last_not_of(u" \t");
        s = b == std::u16string::npos ? std::u16string() : s.substr(b, e - b + 1);
        if (s == u"TRUE" || s == u"#TRUE#") {
          out.vt = VT_BOOL;
          out.boolVal = VARIANT_TRUE;
          return S_OK;
        }
        if (s == u"FALSE" || s == u"#FALSE#") {
          out.vt = VT_BOOL;
          out.boolVal = VARIANT_FALSE;
          return S_OK;
        }
      }
      Number n;
      HRESULT hr = readNumber(in, n);
      if (FAILED(hr)) return hr;
      out.vt = VT_BOOL;
      out.boolVal = (n.real ? n.d != 0 : (n.isUnsigned ? n.u != 0 : n.i != 0)) ? VARIANT_TRUE : VARIANT_FALSE;
      return S_OK;
    }
    case VT_R4:
    case VT_R8:
    case VT_DATE: {
      Number n;
      HRESULT hr = readNumber(in, n);
      if (FAILED(hr)) return hr;
      double d = n.real ? n.d : (n.isUnsigned ? double(n.u) : double(n.i));
      if (vt == VT_R4) {
        if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) return DISP_E_OVERFLOW;
        out.fltVal = float(d);
      } else {
        out.dblVal = d;
      }
      out.vt = vt;
      return S_OK;
    }
    case VT_ERROR:
      if (in.vt == VT_I4 || in.vt == VT_UI4) {
        out.vt = VT_ERROR;
        out.scode = in.lVal;
        return S_OK;
      }
      return DISP_E_TYPEMISMATCH;
    default: break;
  }
  static const struct {
    VARTYPE vt;
    int64_t lo, hi;
  } ranges[] = {{VT_I1, -128, 127},       {VT_UI1, 0, 255},
                {VT_I2, -32768, 32767},   {VT_UI2, 0, 65535},
                {VT_I4, INT32_MIN, INT32_MAX}, {VT_INT, INT32_MIN, INT32_MAX},
                {VT_UI4, 0, UINT32_MAX},  {VT_UINT, 0, UINT32_MAX},
                {VT_I8, INT64_MIN, INT64_MAX}, {VT_UI8, 0, INT64_MAX}};
  for (const auto& r : ranges) {
    if (r.vt != vt) continue;
    if (in.vt == VT_ERROR) return DISP_E_TYPEMISMATCH;
    Number n;
    HRESULT hr = readNumber(in, n);
    if (FAILED(hr)) return hr;
    int64_t value = 0;
    hr = toInteger(n, r.lo, r.hi, value);
    if (FAILED(hr)) return hr;
    out.vt = vt;
    switch (vt) {
      case VT_I1: out.cVal = int8_t(value); break;
      case VT_UI1: out.bVal = uint8_t(value); break;
      case VT_I2: out.iVal = int16_t(value); break;
      case VT_UI2: out.uiVal = uint16_t(value); break;
      case VT_I4: case VT_INT: out.lVal = int32_t(value); break;
      case VT_UI4: case VT_UINT: out.ulVal = uint32_t(value); break;
      default: out.llVal = value; break;
    }
    return S_OK;
  }
  return DISP_E_BADVARTYPE;
}

}  // namespace

extern "C" HRESULT VariantChangeType(VARIANT* target, const VARIANT* source, uint16_t flags, VARTYPE vt) {
  if (!target || !source) return E_INVALIDARG;
  VARIANT out;
  HRESULT hr = changeType(out, *source, flags, vt, 0);
  if (FAILED(hr)) {
    VariantClear(&out);
    return hr;
  }
  VariantClear(target);
  *target = out;
  return S_OK;
}

extern "C" HRESULT VariantChangeTypeEx(VARIANT* target, const VARIANT* source, LCID, uint16_t flags, VARTYPE vt) {
  return VariantChangeType(target, source, flags, vt);
}

// ---------------------------------------------------------------------------------------------------
// SAFEARRAY

namespace {

UINT elementSize(VARTYPE vt) {
  switch (vt) {
    case VT_I1: case VT_UI1: return 1;
    case VT_I2: case VT_UI2: case VT_BOOL: return 2;
    case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: case VT_R4: case VT_ERROR: return 4;
    case VT_I8: case VT_UI8: case VT_R8: case VT_CY: case VT_DATE: return 8;
    case VT_BSTR: case VT_DISPATCH: case VT_UNKNOWN: return sizeof(void*);
    case VT_VARIANT: return sizeof(VARIANT);
    default: return 0;
  }
}

// The element type is kept in the 4 bytes before the descriptor (FADF_HAVEVARTYPE), as Windows does.
struct ArrayBlock {
  uint32_t pad;
  uint32_t vt;
};

uint64_t elementCount(const SAFEARRAY* a) {
  uint64_t n = 1;
  for (UINT i = 0; i < a->cDims; ++i) n *= a->rgsabound[i].cElements;
  return n;
}

void clearElements(SAFEARRAY* a) {
  const uint64_t n = elementCount(a);
  if (!a->pvData) return;
  if (a->fFeatures & FADF_BSTR) {
    auto* p = static_cast<BSTR*>(a->pvData);
    for (uint64_t i = 0; i < n; ++i) SysFreeString(p[i]), p[i] = nullptr;
  } else if (a->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
    auto* p = static_cast<IUnknown**>(a->pvData);
    for (uint64_t i = 0; i < n; ++i) com::release(p[i]);
  } else if (a->fFeatures & FADF_VARIANT) {
    auto* p = static_cast<VARIANT*>(a->pvData);
    for (uint64_t i = 0; i < n; ++i) VariantClear(&p[i]);
  }
}

// Offset of an element; false when an index is out of bounds. indices[d] is dimension d + 1 (the first
// varies fastest); the descriptor keeps the bounds in reverse order.
bool offsetOf(const SAFEARRAY* a, const int32_t* indices, uint64_t& offset) {
  uint64_t stride = 1, index = 0;
  for (UINT d = 0; d < a->cDims; ++d) {
    const SAFEARRAYBOUND& b = a->rgsabound[a->cDims - 1 - d];
    const int64_t i = int64_t(indices[d]) - b.lLbound;
    if (i < 0 || uint64_t(i) >= b.cElements) return false;
    index += uint64_t(i) * stride;
    stride *= b.cElements;
  }
  offset = index * a->cbElements;
  return true;
}

VARTYPE arrayVartype(const SAFEARRAY* a) {
  return VARTYPE(reinterpret_cast<const ArrayBlock*>(a)[-1].vt);
}

}  // namespace

extern "C" {

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dims, SAFEARRAYBOUND* bounds) {
  const UINT size = elementSize(vt);
  if (!size || dims == 0 || dims > 64 || !bounds) return nullptr;
  uint64_t count = 1;
  for (UINT i = 0; i < dims; ++i) {
    count *= bounds[i].cElements;
    if (count > (uint64_t(1) << 31)) return nullptr;
  }
  const size_t descriptor = offsetof(SAFEARRAY, rgsabound) + sizeof(SAFEARRAYBOUND) * dims;
  auto* raw = static_cast<char*>(std::calloc(1, sizeof(ArrayBlock) + descriptor));
  if (!raw) return nullptr;
  reinterpret_cast<ArrayBlock*>(raw)->vt = vt;
  auto* a = reinterpret_cast<SAFEARRAY*>(raw + sizeof(ArrayBlock));
  a->cDims = uint16_t(dims);
  a->cbElements = size;
  a->fFeatures = FADF_HAVEVARTYPE;
  if (vt == VT_BSTR) a->fFeatures |= FADF_BSTR;
  if (vt == VT_UNKNOWN) a->fFeatures |= FADF_UNKNOWN;
  if (vt == VT_DISPATCH) a->fFeatures |= FADF_DISPATCH;
  if (vt == VT_VARIANT) a->fFeatures |= FADF_VARIANT;
  // Windows keeps the bounds in reverse order of declaration.
  for (UINT i = 0; i < dims; ++i) a->rgsabound[i] = bounds[dims - 1 - i];
  a->pvData = count ? std::calloc(size_t(count), size) : nullptr;
  if (count && !a->pvData) {
    std::free(raw);
    return nullptr;
  }
  return a;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, int32_t lowerBound, ULONG elements) {
  SAFEARRAYBOUND b{elements, lowerBound};
  return SafeArrayCreate(vt, 1, &b);
}

HRESULT SafeArrayDestroy(SAFEARRAY* a) {
  if (!a) return S_OK;
  if (a->cLocks) return DISP_E_ARRAYISLOCKED;
  clearElements(a);
  std::free(a->pvData);
  std::free(reinterpret_cast<char*>(a) - sizeof(ArrayBlock));
  return S_OK;
}

HRESULT SafeArrayCopy(SAFEARRAY* source, SAFEARRAY** target) {
  if (!source || !target) return E_INVALIDARG;
  *target = nullptr;
  std::vector<SAFEARRAYBOUND> bounds(source->cDims);
  for (UINT i = 0; i < source->cDims; ++i) bounds[i] = source->rgsabound[source->cDims - 1 - i];
  SAFEARRAY* a = SafeArrayCreate(arrayVartype(source), source->cDims, bounds.data());
  if (!a) return E_OUTOFMEMORY;
  const uint64_t n = elementCount(source);
  if (source->fFeatures & FADF_BSTR) {
    auto* s = static_cast<BSTR*>(source->pvData);
    auto* t = static_cast<BSTR*>(a->pvData);
    for (uint64_t i = 0; i < n; ++i)
      if (s[i]) t[i] = SysAllocStringByteLen(reinterpret_cast<const char*>(s[i]), SysStringByteLen(s[i]));
  } else if (source->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
    auto* s = static_cast<IUnknown**>(source->pvData);
    auto* t = static_cast<IUnknown**>(a->pvData);
    for (uint64_t i = 0; i < n; ++i)
      if ((t[i] = s[i])) t[i]->AddRef();
  } else if (source->fFeatures & FADF_VARIANT) {
    auto* s = static_cast<VARIANT*>(source->pvData);
    auto* t = static_cast<VARIANT*>(a->pvData);
    for (uint64_t i = 0; i < n; ++i) VariantCopy(&t[i], &s[i]);
  } else if (n) {
    std::memcpy(a->pvData, source->pvData, size_t(n) * source->cbElements);
  }
  *target = a;
  return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* a) { return a ? a->cDims : 0; }
UINT SafeArrayGetElemsize(SAFEARRAY* a) { return a ? a->cbElements : 0; }

HRESULT SafeArrayGetVartype(SAFEARRAY* a, VARTYPE* vt) {
  if (!a || !vt) return E_INVALIDARG;
  *vt = arrayVartype(a);
  return S_OK;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* a, UINT dim, int32_t* bound) {
  if (!a || !bound) return E_INVALIDARG;
  if (dim < 1 || dim > a->cDims) return DISP_E_BADINDEX;
  *bound = a->rgsabound[a->cDims - dim].lLbound;
  return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* a, UINT dim, int32_t* bound) {
  if (!a || !bound) return E_INVALIDARG;
  if (dim < 1 || dim > a->cDims) return DISP_E_BADINDEX;
  const SAFEARRAYBOUND& b = a->rgsabound[a->cDims - dim];
  *bound = int32_t(int64_t(b.lLbound) + int64_t(b.cElements) - 1);
  return S_OK;
}

HRESULT SafeArrayPutElement(SAFEARRAY* a, int32_t* indices, void* value) {
  if (!a || !indices || !value) return E_INVALIDARG;
  uint64_t off = 0;
  if (!offsetOf(a, indices, off)) return DISP_E_BADINDEX;
  char* slot = static_cast<char*>(a->pvData) + off;
  if (a->fFeatures & FADF_BSTR) {
    BSTR src = static_cast<BSTR>(value);
    BSTR copy = SysAllocStringByteLen(reinterpret_cast<const char*>(src), SysStringByteLen(src));
    if (!copy) return E_OUTOFMEMORY;
    SysFreeString(*reinterpret_cast<BSTR*>(slot));
    *reinterpret_cast<BSTR*>(slot) = copy;
  } else if (a->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
    auto* p = static_cast<IUnknown*>(value);
    p->AddRef();
    com::release(*reinterpret_cast<IUnknown**>(slot));
    *reinterpret_cast<IUnknown**>(slot) = p;
  } else if (a->fFeatures & FADF_VARIANT) {
    return VariantCopy(reinterpret_cast<VARIANT*>(slot), static_cast<VARIANT*>(value));
  } else {
    std::memcpy(slot, value, a->cbElements);
  }
  return S_OK;
}

HRESULT SafeArrayGetElement(SAFEARRAY* a, int32_t* indices, void* value) {
  if (!a || !indices || !value) return E_INVALIDARG;
  uint64_t off = 0;
  if (!offsetOf(a, indices, off)) return DISP_E_BADINDEX;
  char* slot = static_cast<char*>(a->pvData) + off;
  if (a->fFeatures & FADF_BSTR) {
    BSTR src = *reinterpret_cast<BSTR*>(slot);
    BSTR copy = src ? SysAllocStringByteLen(reinterpret_cast<const char*>(src), SysStringByteLen(src)) : nullptr;
    if (src && !copy) return E_OUTOFMEMORY;
    *static_cast<BSTR*>(value) = copy;
  } else if (a->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
    IUnknown* p = *reinterpret_cast<IUnknown**>(slot);
    if (p) p->AddRef();
    *static_cast<IUnknown**>(value) = p;
  } else if (a->fFeatures & FADF_VARIANT) {
    VariantInit(static_cast<VARIANT*>(value));
    return VariantCopy(static_cast<VARIANT*>(value), reinterpret_cast<VARIANT*>(slot));
  } else {
    std::memcpy(value, slot, a->cbElements);
  }
  return S_OK;
}

HRESULT SafeArrayLock(SAFEARRAY* a) {
  if (!a) return E_INVALIDARG;
  ++a->cLocks;
  return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* a) {
  if (!a) return E_INVALIDARG;
  if (!a->cLocks) return E_UNEXPECTED;
  --a->cLocks;
  return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* a, void** data) {
  if (!a || !data) return E_INVALIDARG;
  SafeArrayLock(a);
  *data = a->pvData;
  return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* a) { return SafeArrayUnlock(a); }

HRESULT SafeArrayRedim(SAFEARRAY* a, SAFEARRAYBOUND* lastBound) {
  if (!a || !lastBound) return E_INVALIDARG;
  if (a->cLocks) return DISP_E_ARRAYISLOCKED;
  // Only the last dimension (the slowest, rgsabound[0]) changes.
  const uint64_t oldCount = elementCount(a);
  uint64_t rest = 1;
  for (UINT i = 1; i < a->cDims; ++i) rest *= a->rgsabound[i].cElements;
  const uint64_t newCount = rest * lastBound->cElements;
  if (newCount > (uint64_t(1) << 31)) return E_OUTOFMEMORY;
  char* base = static_cast<char*>(a->pvData);
  for (uint64_t i = newCount; i < oldCount; ++i) {
    char* slot = base + i * a->cbElements;
    if (a->fFeatures & FADF_BSTR) SysFreeString(*reinterpret_cast<BSTR*>(slot));
    else if (a->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) com::release(*reinterpret_cast<IUnknown**>(slot));
    else if (a->fFeatures & FADF_VARIANT) VariantClear(reinterpret_cast<VARIANT*>(slot));
  }
  if (!newCount) {
    std::free(a->pvData);
    a->pvData = nullptr;
  } else {
    void* data = std::realloc(a->pvData, size_t(newCount) * a->cbElements);
    if (!data) return E_OUTOFMEMORY;
    if (newCount > oldCount)
      std::memset(static_cast<char*>(data) + oldCount * a->cbElements, 0, size_t(newCount - oldCount) * a->cbElements);
    a->pvData = data;
  }
  a->rgsabound[0] = *lastBound;
  return S_OK;
}

}  // extern "C"
