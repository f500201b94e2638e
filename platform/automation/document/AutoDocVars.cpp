// The document's system variables (of its own drawing, through the kit) and the host's LISP variables.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "AutoDoc.h"
#include "AutoEntities.h"
#include "AutoValues.h"
#include "DbSysVarDesc.h"
#include "DocInternal.h"
#include "OvApp.h"
#include "sds.h"
#include "win/text.h"

using namespace ORVA_AUTOMATION;

namespace {
std::u16string text(BSTR s) { return s ? std::u16string(s, SysStringLen(s)) : std::u16string(); }

// A new free point's IDispatch into the variant; E_FAIL when none can be made.
HRESULT pointVariant(const OdGePoint3d& at, VARIANT* out) {
  IOrvaPoint* p = nullptr;
  if (FAILED(autoent::newPoint(at, &p))) return E_FAIL;
  IDispatch* d = nullptr;
  const HRESULT hr = p->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&d));
  p->Release();
  if (FAILED(hr) || !d) return E_FAIL;
  out->vt = VT_DISPATCH;
  out->pdispVal = d;
  return S_OK;
}

// The point object a variant holds: the conversion's error for a value that is no object, E_FAIL for an
// object that is no point.
HRESULT pointOf(const VARIANT& value, OdGePoint3d& at) {
  VARIANT d;
  VariantInit(&d);
  HRESULT hr = VariantChangeType(&d, &value, 0, VT_DISPATCH);
  if (FAILED(hr)) return hr;
  IOrvaPoint* p = nullptr;
  if (!d.pdispVal || FAILED(d.pdispVal->QueryInterface(ORVA_UUIDOF(IOrvaPoint), reinterpret_cast<void**>(&p))) || !p) {
    VariantClear(&d);
    return E_FAIL;
  }
  at = autoent::readPoint(p);
  p->Release();
  VariantClear(&d);
  return S_OK;
}

// The point a system variable takes: a point object, or an array of two or three doubles (z 0 for two),
// as clients pass coordinates; an array of another length is E_INVALIDARG.
HRESULT variablePointOf(const VARIANT& value, OdGePoint3d& at) {
  SAFEARRAY* array = autoVectorOf(value, VT_R8);
  if (!array) return pointOf(value, at);
  LONG lower = 0, upper = -1;
  if (FAILED(SafeArrayGetLBound(array, 1, &lower)) || FAILED(SafeArrayGetUBound(array, 1, &upper)))
    return E_INVALIDARG;
  const int64_t n = int64_t(upper) - lower + 1;
  if (n != 2 && n != 3) return E_INVALIDARG;
  double xyz[3] = {0, 0, 0};
  for (LONG i = 0; i < LONG(n); ++i) {
    LONG index = lower + i;
    if (FAILED(SafeArrayGetElement(array, &index, &xyz[i]))) return E_INVALIDARG;
  }
  at.set(xyz[0], xyz[1], xyz[2]);
  return S_OK;
}

// A value converted to a type; S_OK or the conversion's error.
HRESULT convert(const VARIANT& value, VARTYPE vt, VARIANT& out) {
  VariantInit(&out);
  return VariantChangeType(&out, &value, 0, vt);
}

// A plain LISP symbol: no blank, parenthesis, quote, semicolon or line break, and not empty.
bool isPlainSymbol(const std::u16string& name) {
  if (name.empty()) return false;
  for (char16_t c : name)
    if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'(' || c == u')' || c == u'\'' || c == u'"' ||
        c == u';')
      return false;
  return true;
}

// A text as a LISP string literal's contents: backslashes and quotes escaped.
std::u16string lispEscaped(const std::u16string& s) {
  std::u16string out;
  for (char16_t c : s) {
    if (c == u'\\' || c == u'"') out += u'\\';
    out += c;
  }
  return out;
}

std::u16string format(const char* fmt, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, fmt, value);
  return win::utf8ToUtf16(buffer);
}

char16_t* copyText(const std::u16string& s) {
  auto* p = static_cast<char16_t*>(std::malloc((s.size() + 1) * sizeof(char16_t)));
  if (p) std::memcpy(p, s.c_str(), (s.size() + 1) * sizeof(char16_t));
  return p;
}
}  // namespace

HRESULT CAutoDoc::GetVariable(BSTR name, VARIANT* pVal) {
  if (!pVal) return E_POINTER;
  VariantInit(pVal);
  OdDbDatabase* db = m_document ? m_document->database() : nullptr;
  if (!db) return E_FAIL;
  const OdString upper(win::toUpper(text(name)).c_str());
  return autoent::guarded([&]() -> HRESULT {
    OdResBufPtr rb;
    try {
      rb = db->getSysVar(upper);
    } catch (const OdError&) {
      return E_INVALIDARG;  // a name the drawing does not know
    }
    if (rb.isNull()) return E_FAIL;
    if (OdSysVarDescPtr desc = odDbSysVarDesc(upper); !desc.isNull()) desc->applyValueRoutine(db, rb.get(), 0);
    switch (rb->restype()) {
      case OdResBufType::kRtReal:
      case OdResBufType::kRtAngle:
      case OdResBufType::kRtOrient:
        pVal->vt = VT_R8;
        pVal->dblVal = rb->getDouble();
        return S_OK;
      case OdResBufType::kRtShort:
        pVal->vt = VT_I2;
        pVal->iVal = rb->getInt16();
        return S_OK;
      case OdResBufType::kRtLong:
        pVal->vt = VT_I4;
        pVal->lVal = rb->getInt32();
        return S_OK;
      case OdResBufType::kRtString:
        pVal->vt = VT_BSTR;
        pVal->bstrVal = autoent::toBstr(rb->getString());
        return S_OK;
      case OdResBufType::kRtPoint: {
        OdGePoint3d p = rb->getPoint3d();
        p.z = 0;
        return pointVariant(p, pVal);
      }
      case OdResBufType::kRt3dPoint: return pointVariant(rb->getPoint3d(), pVal);
      default: return E_FAIL;
    }
  });
}

// Value converted to the variable's type (a point variable takes a point object or an array of two or
// three doubles); a value that does not convert writes nothing and answers the conversion's error.
HRESULT CAutoDoc::SetVariable(BSTR name, VARIANT value) {
  OdDbDatabase* db = m_document ? m_document->database() : nullptr;
  if (!db) return E_FAIL;
  const OdString upper(win::toUpper(text(name)).c_str());
  // The kit keeps CTAB for reading only: the layout is switched as ActiveLayout switches it.
  if (upper == u"CTAB") {
    VARIANT v;
    const HRESULT hr = convert(value, VT_BSTR, v);
    if (FAILED(hr)) return hr;
    const OdString layout = autoent::fromBstr(v.bstrVal);
    VariantClear(&v);
    return activateLayout(m_document, layout);
  }
  return autoent::guarded([&]() -> HRESULT {
    OdResBufPtr current;
    try {
      current = db->getSysVar(upper);
    } catch (const OdError&) {
      return E_INVALIDARG;
    }
    if (current.isNull()) return E_FAIL;
    const OdSysVarDescPtr desc = odDbSysVarDesc(upper);
    if (!desc.isNull()) desc->applyValueRoutine(db, current.get(), 0);
    OdResBufPtr rb = OdResBuf::newRb(current->restype());
    VARIANT v;
    HRESULT hr = S_OK;
    switch (current->restype()) {
      case OdResBufType::kRtReal:
      case OdResBufType::kRtAngle:
      case OdResBufType::kRtOrient:
        if (FAILED(hr = convert(value, VT_R8, v))) return hr;
        rb->setDouble(v.dblVal);
        break;
      case OdResBufType::kRtShort:
        if (FAILED(hr = convert(value, VT_I2, v))) return hr;
        rb->setInt16(v.iVal);
        break;
      case OdResBufType::kRtLong:
        if (FAILED(hr = convert(value, VT_I4, v))) return hr;
        rb->setInt32(v.lVal);
        break;
      case OdResBufType::kRtString:
        if (FAILED(hr = convert(value, VT_BSTR, v))) return hr;
        rb->setString(autoent::fromBstr(v.bstrVal));
        VariantClear(&v);
        break;
      case OdResBufType::kRtPoint:
      case OdResBufType::kRt3dPoint: {
        OdGePoint3d p;
        if (FAILED(hr = variablePointOf(value, p))) return hr;
        if (current->restype() == OdResBufType::kRtPoint) p.z = 0;
        rb->setPoint3d(p);
        break;
      }
      default: return E_FAIL;
    }
    if (!desc.isNull()) desc->applyValueRoutine(db, rb.get(), 1);
    // The current layer, linetype and text style never name an external reference's record (`X|WALLS`),
    // as ActiveLayer and SETVAR refuse it: its detach or reload takes the record away from new objects.
    if ((upper == u"CLAYER" || upper == u"CELTYPE" || upper == u"TEXTSTYLE") &&
        rb->restype() == OdResBufType::kRtString && rb->getString().find(u'|') >= 0)
      return E_INVALIDARG;
    try {
      db->setSysVar(upper, rb.get());
    } catch (const OdError&) {
      return E_INVALIDARG;  // a value the drawing refuses
    }
    return S_OK;
  });
}

HRESULT CAutoDoc::GetLispVariable(BSTR name, VARIANT* pVal) {
  if (!pVal) return E_POINTER;
  VariantInit(pVal);
  const std::u16string n = text(name);
  if (n.empty()) return E_INVALIDARG;
  COrvaApp* app = orvaApp();
  // A closed document's link is empty, which the host reads as the current drawing.
  if (!app || !m_document) return E_FAIL;
  sds_resbuf rb{};
  if (app->getLispVariable(m_document, n, &rb) < 0) return E_INVALIDARG;
  switch (rb.restype) {
    case RTREAL: case RTANG: case RTORINT:
      pVal->vt = VT_R8;
      pVal->dblVal = rb.resval.rreal;
      return S_OK;
    case RTSHORT:
      pVal->vt = VT_I2;
      pVal->iVal = rb.resval.rint;
      return S_OK;
    case RTLONG:
      pVal->vt = VT_I4;
      pVal->lVal = rb.resval.rlong;
      return S_OK;
    case RTSTR:
      pVal->vt = VT_BSTR;
      pVal->bstrVal = SysAllocString(rb.resval.rstring ? rb.resval.rstring : u"");
      std::free(rb.resval.rstring);
      return S_OK;
    case RTPOINT:  // a 2D point's third coordinate is 0, whatever the buffer holds there
      return pointVariant(OdGePoint3d(rb.resval.rpoint[0], rb.resval.rpoint[1], 0), pVal);
    case RT3DPOINT: return pointVariant(OdGePoint3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]), pVal);
    case RTNIL:
    case RTT:
      pVal->vt = VT_BOOL;
      pVal->boolVal = rb.restype == RTT ? VARIANT_TRUE : VARIANT_FALSE;
      return S_OK;
    default: return E_FAIL;
  }
}

// The name must be a plain symbol and a text value is escaped: what the client gives never changes the
// shape of the assignment.
HRESULT CAutoDoc::SetLispVariable(BSTR name, VARIANT valueArg) {
  const std::u16string n = text(name);
  if (n.empty() || !isPlainSymbol(n)) return E_INVALIDARG;
  COrvaApp* app = orvaApp();
  if (!app || !m_document) return E_FAIL;
  VARIANT value;
  VariantInit(&value);
  if (FAILED(VariantCopyInd(&value, &valueArg))) return E_INVALIDARG;
  const std::u16string head = u"(Setq " + n + u"  ";
  std::u16string expression;
  sds_resbuf* rb = nullptr;
  HRESULT hr = S_OK;
  switch (value.vt) {
    case VT_I2:
      rb = sds_newrb(RTSHORT);
      if (rb) rb->resval.rint = value.iVal;
      expression = head + win::intToText(value.iVal) + u" )";
      break;
    case VT_I4:
      rb = sds_newrb(RTLONG);
      if (rb) rb->resval.rlong = value.lVal;
      expression = head + win::intToText(value.lVal) + u" )";
      break;
    case VT_R4:
      rb = sds_newrb(RTREAL);
      if (rb) rb->resval.rreal = value.fltVal;
      expression = head + format("%f", value.fltVal) + u" )";
      break;
    case VT_R8:
      rb = sds_newrb(RTREAL);
      if (rb) rb->resval.rreal = value.dblVal;
      expression = head + format("%e", value.dblVal) + u" )";
      break;
    case VT_BSTR: {
      const std::u16string t = text(value.bstrVal);
      rb = sds_newrb(RTSTR);
      if (rb) rb->resval.rstring = copyText(t);
      expression = head + u"\"" + lispEscaped(t) + u"\" )";
      break;
    }
    case VT_DISPATCH: {
      OdGePoint3d p;
      if (FAILED(pointOf(value, p))) {
        hr = E_FAIL;
        break;
      }
      rb = sds_newrb(RT3DPOINT);
      if (rb) rb->resval.rpoint[0] = p.x, rb->resval.rpoint[1] = p.y, rb->resval.rpoint[2] = p.z;
      expression = head + u"'(" + format("%e", p.x) + u" " + format("%e", p.y) + u" " + format("%e", p.z) + u" ) )";
      break;
    }
    case VT_BOOL:
      rb = sds_newrb(value.boolVal ? RTT : RTNIL);
      expression = head + (value.boolVal ? u"T)" : u"nil)");
      break;
    default: hr = E_INVALIDARG;
  }
  VariantClear(&value);
  if (FAILED(hr)) return hr;
  if (!rb) return E_FAIL;
  // The host takes the buffer over.
  return app->setLispVariable(m_document, expression, rb) < 0 ? E_INVALIDARG : S_OK;
}

HRESULT CAutoDoc::EvaluateLispExpression(BSTR, VARIANT* pVal) { return AutoNotImplemented(pVal); }
