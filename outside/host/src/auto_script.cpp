// "!auto" ... "!end" blocks (docs/scripts.md): the script as an automation client of the host, late-bound
// through the application's ProgID, GetIDsOfNames, Invoke and IEnumVARIANT.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "HostImpl.h"
#include "HostScript.h"
#include "OvDoc.h"
#include "com/com.h"
#include "win/text.h"

namespace ovhost {
namespace {

// A failure of a line: the HRESULT that the member answered, and what went wrong when the member or the
// script language itself says.
struct Failure {
  Failure(HRESULT code, std::u16string text = {}) : hr(code), why(std::move(text)) {}
  HRESULT hr;
  std::u16string why;
};

// The system's text of the codes members and the script language answer, for errors that bring none.
const char16_t* codeText(HRESULT hr) {
  switch (uint32_t(hr)) {
    case 0x80004001u: return u"Not implemented";
    case 0x80004002u: return u"No such interface supported";
    case 0x80004003u: return u"Invalid pointer";
    case 0x80004005u: return u"Unspecified error";
    case 0x8007000Eu: return u"Not enough memory resources are available to complete this operation.";
    case 0x80070005u: return u"Access is denied.";
    case 0x80070057u: return u"The parameter is incorrect.";
    case 0x80020003u: return u"Member not found.";
    case 0x80020004u: return u"Parameter not found.";
    case 0x80020005u: return u"Type mismatch.";
    case 0x80020006u: return u"Unknown name.";
    case 0x80020008u: return u"Bad variable type.";
    case 0x8002000Au: return u"Out of present range.";
    case 0x8002000Bu: return u"Invalid index.";
    case 0x8002000Eu: return u"Invalid number of parameters.";
    case 0x8002000Fu: return u"Parameter not optional.";
    default: return nullptr;
  }
}

Failure syntax(const char16_t* why) { return Failure{E_INVALIDARG, std::u16string(u"Syntax error: ") + why}; }

struct Var {
  VARIANT v;
  Var() { VariantInit(&v); }
  Var(const Var& o) {
    VariantInit(&v);
    VariantCopy(&v, &o.v);
  }
  Var& operator=(const Var& o) {
    if (this != &o) VariantCopy(&v, &o.v);
    return *this;
  }
  ~Var() { VariantClear(&v); }
};

bool isSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r'; }
bool isIdStart(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_'; }
bool isId(char16_t c) { return isIdStart(c) || (c >= u'0' && c <= u'9'); }

std::u16string trim(const std::u16string& s) {
  size_t b = 0, e = s.size();
  while (b < e && isSpace(s[b])) ++b;
  while (e > b && isSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// Shortest text that reads back as the same double: the lowest %g precision that does, or the plain
// decimal form when that is shorter (0.1 is "0.1"; 1e-20 stays "1e-20").
std::u16string numberText(double d) {
  // A whole number prints with all its digits (100, 150000000000), as a client writes it.
  if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) {
    char whole[32];
    std::snprintf(whole, sizeof whole, "%.0f", d == 0 ? 0.0 : d);
    return win::utf8ToUtf16(whole);
  }
  char general[40];
  for (int p = 1; p <= 17; ++p) {
    std::snprintf(general, sizeof general, "%.*g", p, d);
    if (std::strtod(general, nullptr) == d) break;
  }
  std::string best = general;
  if (std::isfinite(d) && std::fabs(d) < 1e21) {
    char plain[64];
    for (int p = 0; p <= 20; ++p) {
      std::snprintf(plain, sizeof plain, "%.*f", p, d);
      if (std::strtod(plain, nullptr) != d) continue;
      if (std::strlen(plain) <= best.size()) best = plain;
      break;
    }
  }
  return win::utf8ToUtf16(best);
}

std::u16string valueText(const VARIANT& in) {
  VARIANT v;
  VariantInit(&v);
  if (FAILED(VariantCopyInd(&v, &in))) return u"?";
  std::u16string out;
  if (v.vt & VT_ARRAY) {
    out = u"[";
    VARTYPE vt = VT_EMPTY;
    SafeArrayGetVartype(v.parray, &vt);
    int32_t lo = 0, hi = -1;
    if (SafeArrayGetDim(v.parray) == 1) SafeArrayGetLBound(v.parray, 1, &lo), SafeArrayGetUBound(v.parray, 1, &hi);
    for (int32_t i = lo; i <= hi; ++i) {
      VARIANT e;
      VariantInit(&e);
      if (vt == VT_VARIANT) {
        SafeArrayGetElement(v.parray, &i, &e);
      } else {
        e.vt = vt;
        SafeArrayGetElement(v.parray, &i, &e.llVal);
      }
      out += (i > lo ? u", " : u"") + valueText(e);
      VariantClear(&e);
    }
    out += u"]";
  } else {
    switch (v.vt) {
      case VT_EMPTY: out = u"empty"; break;
      case VT_NULL: out = u"null"; break;
      case VT_BOOL:
        out = v.boolVal == VARIANT_TRUE ? u"True" : v.boolVal == VARIANT_FALSE ? u"False" : win::utf8ToUtf16(std::to_string(v.boolVal));
        break;
      case VT_BSTR: out = u"\"" + com::text(v.bstrVal) + u"\""; break;
      case VT_R8: out = numberText(v.dblVal); break;
      case VT_R4: out = numberText(v.fltVal); break;
      case VT_DISPATCH:
      case VT_UNKNOWN: out = v.punkVal ? u"<object>" : u"nothing"; break;
      case VT_ERROR: out = v.scode == DISP_E_PARAMNOTFOUND ? u"missing" : u"error"; break;
      default: {
        VARIANT t;
        VariantInit(&t);
        out = SUCCEEDED(VariantChangeType(&t, &v, 0, VT_BSTR)) ? com::text(t.bstrVal) : u"?";
        VariantClear(&t);
      }
    }
  }
  VariantClear(&v);
  return out;
}

class Interpreter {
public:
  explicit Interpreter(IDispatch* app) {
    if (app) {
      Var a;
      a.v.vt = VT_DISPATCH;
      a.v.pdispVal = app;
      app->AddRef();
      m_vars[u"APP"] = a;
    }
  }

  // The number of lines that failed so far; each was printed and written to the error stream.
  int failures() const { return m_failures; }

  void run(const std::vector<ScriptLine>& lines, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
      m_line = &lines[i];
      const std::u16string line = trim(lines[i].text);
      if (line.empty() || line[0] == u';') continue;
      if (startsWord(line, u"for")) {
        size_t end = matchingNext(lines, i, to);
        runFor(line, lines, i + 1, end);
        i = end;
        continue;
      }
      if (startsWord(line, u"next")) continue;  // a next without its for
      try {
        statement(line);
      } catch (const Failure& f) {
        fail(line, f);
      }
      // What a member posted (closing a document) takes effect before the next line, as the member
      // returned; inside a running command it waits for the command prompt.
      if (host().commandNames.empty()) runPostedCommands();
    }
  }

private:
  static bool startsWord(const std::u16string& line, const char16_t* word) {
    std::u16string w = word;
    return line.size() >= w.size() && win::toUpper(line.substr(0, w.size())) == win::toUpper(w) &&
           (line.size() == w.size() || isSpace(line[w.size()]));
  }

  static size_t matchingNext(const std::vector<ScriptLine>& lines, size_t at, size_t to) {
    int depth = 0;
    for (size_t i = at; i < to; ++i) {
      const std::u16string l = trim(lines[i].text);
      if (startsWord(l, u"for")) ++depth;
      else if (startsWord(l, u"next") && --depth == 0) return i;
    }
    return to;
  }

  // The line, its code and the error's text on the command line; the same with the line's place in the
  // script on the error stream, so a caller of a batch run sees it.
  void fail(const std::u16string& line, const Failure& f) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08X", uint32_t(f.hr));
    std::u16string why = f.why;
    if (why.empty() && codeText(f.hr)) why = codeText(f.hr);
    const std::u16string report =
        line + u" = error 0x" + win::utf8ToUtf16(buf) + (why.empty() ? u"" : u": " + why);
    ovPrintf(u"%s\n", report.c_str());
    ++m_failures;
    if (m_line)
      std::fprintf(stderr, "%s:%d: %s\n", win::utf16ToUtf8(m_line->source).c_str(), m_line->line,
                   win::utf16ToUtf8(report).c_str());
  }

  void runFor(const std::u16string& line, const std::vector<ScriptLine>& lines, size_t from, size_t to) {
    // for NAME in EXPR
    std::u16string rest = trim(line.substr(3));
    size_t n = 0;
    while (n < rest.size() && isId(rest[n])) ++n;
    const std::u16string name = win::toUpper(rest.substr(0, n));
    std::u16string tail = trim(rest.substr(n));
    if (name.empty() || !startsWord(tail, u"in")) {
      fail(line, syntax(u"for NAME in COLLECTION"));
      return;
    }
    IEnumVARIANT* e = nullptr;
    try {
      Var collection = evaluate(trim(tail.substr(2)));
      if (collection.v.vt != VT_DISPATCH || !collection.v.pdispVal) throw Failure{DISP_E_TYPEMISMATCH};
      Var enumerator = invoke(collection.v.pdispVal, DISPID_NEWENUM, DISPATCH_PROPERTYGET | DISPATCH_METHOD, {});
      if ((enumerator.v.vt != VT_UNKNOWN && enumerator.v.vt != VT_DISPATCH) || !enumerator.v.punkVal)
        throw Failure{DISP_E_TYPEMISMATCH};
      HRESULT hr = enumerator.v.punkVal->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&e));
      if (FAILED(hr)) throw Failure{hr};
    } catch (const Failure& f) {
      fail(line, f);
      return;
    }
    for (;;) {
      Var item;
      ULONG fetched = 0;
      if (e->Next(1, &item.v, &fetched) != S_OK || fetched != 1) break;
      m_vars[name] = item;
      run(lines, from, to);
    }
    e->Release();
  }

  void statement(const std::u16string& line) {
    if (line[0] == u'?') {
      const std::u16string expr = trim(line.substr(1));
      Var v = evaluate(expr);
      ovPrintf(u"%s = %s\n", expr.c_str(), valueText(v.v).c_str());
      return;
    }
    // An assignment: the first '=' outside quotes and brackets.
    const size_t eq = findAssign(line);
    if (eq == std::u16string::npos) {
      Var ignored = evaluate(line);
      return;
    }
    const std::u16string target = trim(line.substr(0, eq));
    Var value = evaluate(trim(line.substr(eq + 1)));
    const size_t dot = target.rfind(u'.');
    if (dot == std::u16string::npos) {
      if (target.empty() || !isIdStart(target[0])) throw syntax(u"a variable or a property is assigned");
      m_vars[win::toUpper(target)] = value;
      return;
    }
    Var object = evaluate(target.substr(0, dot));
    if (object.v.vt != VT_DISPATCH || !object.v.pdispVal) throw Failure{DISP_E_TYPEMISMATCH};
    put(object.v.pdispVal, trim(target.substr(dot + 1)), value);
  }

  static size_t findAssign(const std::u16string& s) {
    int depth = 0;
    bool quoted = false;
    for (size_t i = 0; i < s.size(); ++i) {
      const char16_t c = s[i];
      if (c == u'"') quoted = !quoted;
      else if (quoted) continue;
      else if (c == u'(' || c == u'[') ++depth;
      else if (c == u')' || c == u']') --depth;
      else if (c == u'=' && depth == 0) return i;
    }
    return std::u16string::npos;
  }

  // ---- expressions

  Var evaluate(const std::u16string& text) {
    m_text = text;
    m_at = 0;
    Var v = postfix();
    skip();
    if (m_at != m_text.size()) throw syntax(u"unexpected text after the expression");
    return v;
  }

  void skip() {
    while (m_at < m_text.size() && isSpace(m_text[m_at])) ++m_at;
  }
  bool take(char16_t c) {
    skip();
    if (m_at < m_text.size() && m_text[m_at] == c) {
      ++m_at;
      return true;
    }
    return false;
  }
  std::u16string identifier() {
    skip();
    const size_t b = m_at;
    while (m_at < m_text.size() && isId(m_text[m_at])) ++m_at;
    if (b == m_at) throw syntax(u"a name is expected");
    return m_text.substr(b, m_at - b);
  }

  std::vector<Var> arguments() {
    std::vector<Var> args;
    if (take(u')')) return args;
    do args.push_back(outputArgument() ? byReference() : postfix());
    while (take(u','));
    if (!take(u')')) throw syntax(u"')' is expected");
    return args;
  }

  // A bare variable that holds nothing (or is new) as an argument: an output argument, passed by
  // reference as automation clients pass their variables, so the member fills it.
  bool outputArgument() {
    skip();
    size_t e = m_at;
    if (e >= m_text.size() || !isIdStart(m_text[e])) return false;
    while (e < m_text.size() && isId(m_text[e])) ++e;
    size_t after = e;
    while (after < m_text.size() && isSpace(m_text[after])) ++after;
    if (after < m_text.size() && m_text[after] != u',' && m_text[after] != u')') return false;
    const std::u16string upper = win::toUpper(m_text.substr(m_at, e - m_at));
    if (upper == u"TRUE" || upper == u"FALSE" || upper == u"MISSING" || upper == u"EMPTY") return false;
    auto it = m_vars.find(upper);
    if (it != m_vars.end()) return it->second.v.vt == VT_EMPTY;
    return !enumConstant(upper);
  }

  Var byReference() {
    const std::u16string upper = win::toUpper(identifier());
    Var& target = m_vars[upper];
    Var ref;
    ref.v.vt = VT_BYREF | VT_VARIANT;
    ref.v.pvarVal = &target.v;
    return ref;
  }

  Var postfix() {
    Var v = primary();
    while (take(u'.')) {
      const std::u16string name = identifier();
      std::vector<Var> args;
      if (take(u'(')) args = arguments();
      if (v.v.vt != VT_DISPATCH || !v.v.pdispVal) throw Failure{DISP_E_TYPEMISMATCH};
      v = call(v.v.pdispVal, name, args);
    }
    return v;
  }

  Var primary() {
    skip();
    if (m_at >= m_text.size()) throw syntax(u"an expression is expected");
    const char16_t c = m_text[m_at];
    Var v;
    if (c == u'"') {
      const size_t e = m_text.find(u'"', m_at + 1);
      if (e == std::u16string::npos) throw syntax(u"the text has no closing quote");
      const std::u16string s = m_text.substr(m_at + 1, e - m_at - 1);
      m_at = e + 1;
      v.v.vt = VT_BSTR;
      v.v.bstrVal = SysAllocStringLen(s.data(), UINT(s.size()));
      return v;
    }
    if (c == u'[') {
      ++m_at;
      return array(VT_EMPTY);
    }
    if ((c >= u'0' && c <= u'9') || c == u'-' || c == u'.') return number();
    if (c == u'(') {
      ++m_at;
      v = postfix();
      if (!take(u')')) throw syntax(u"')' is expected");
      return v;
    }
    const std::u16string name = identifier();
    const std::u16string upper = win::toUpper(name);
    if (upper == u"I2" && take(u'[')) return array(VT_I2);
    if (upper == u"OBJ" && take(u'[')) return array(VT_DISPATCH);
    if (upper == u"TRUE" || upper == u"FALSE") {
      v.v.vt = VT_BOOL;
      v.v.boolVal = upper == u"TRUE" ? VARIANT_TRUE : VARIANT_FALSE;
      return v;
    }
    if (upper == u"MISSING") {
      v.v.vt = VT_ERROR;
      v.v.scode = DISP_E_PARAMNOTFOUND;
      return v;
    }
    if (upper == u"EMPTY") return v;
    auto it = m_vars.find(upper);
    if (it != m_vars.end()) return it->second;
    // The object model's enumeration constants by name (vovSelectionSetAll); a variable of that name
    // holds over it.
    if (const VARIANT* constant = enumConstant(upper)) {
      VariantCopy(&v.v, constant);
      return v;
    }
    throw Failure{DISP_E_UNKNOWNNAME, u"Unknown name: " + name};
  }

  Var number() {
    const size_t b = m_at;
    if (m_text[m_at] == u'-') ++m_at;
    bool real = false;
    while (m_at < m_text.size() &&
           ((m_text[m_at] >= u'0' && m_text[m_at] <= u'9') || m_text[m_at] == u'.' || m_text[m_at] == u'e' ||
            m_text[m_at] == u'E' || ((m_text[m_at] == u'-' || m_text[m_at] == u'+') && (m_text[m_at - 1] == u'e' || m_text[m_at - 1] == u'E')))) {
      if (m_text[m_at] == u'.' || m_text[m_at] == u'e' || m_text[m_at] == u'E') real = true;
      ++m_at;
    }
    const std::string t = win::utf16ToUtf8(m_text.substr(b, m_at - b));
    char* end = nullptr;
    Var v;
    if (real) {
      v.v.vt = VT_R8;
      v.v.dblVal = std::strtod(t.c_str(), &end);
    } else {
      const long long n = std::strtoll(t.c_str(), &end, 10);
      // A whole number past 32 bits is a double, as in the clients' script languages.
      if (n < INT32_MIN || n > INT32_MAX) {
        v.v.vt = VT_R8;
        v.v.dblVal = std::strtod(t.c_str(), &end);
      } else {
        v.v.vt = VT_I4;
        v.v.lVal = int32_t(n);
      }
    }
    if (!end || *end) throw syntax(u"not a number");
    return v;
  }

  // [a, b, ...] after its '[': doubles when every element is a number, shorts for i2[...], objects for
  // obj[...] (each element an object or nothing), else variants.
  Var array(VARTYPE kind) {
    std::vector<Var> items;
    if (!take(u']')) {
      do items.push_back(postfix());
      while (take(u','));
      if (!take(u']')) throw syntax(u"']' is expected");
    }
    if (kind == VT_EMPTY) {
      kind = VT_R8;
      for (const Var& i : items)
        if (i.v.vt != VT_R8 && i.v.vt != VT_I4) kind = VT_VARIANT;
    }
    SAFEARRAY* a = SafeArrayCreateVector(kind, 0, ULONG(items.size()));
    if (!a) throw Failure{E_OUTOFMEMORY};
    for (int32_t i = 0; i < int32_t(items.size()); ++i) {
      if (kind == VT_DISPATCH) {
        const VARIANT& item = items[size_t(i)].v;
        HRESULT hr = item.vt == VT_DISPATCH ? S_OK : DISP_E_TYPEMISMATCH;
        // A null element stays null (the array starts so).
        if (SUCCEEDED(hr) && item.pdispVal) hr = SafeArrayPutElement(a, &i, item.pdispVal);
        if (FAILED(hr)) {
          SafeArrayDestroy(a);
          throw Failure{hr};
        }
        continue;
      }
      VARIANT e;
      VariantInit(&e);
      HRESULT hr = kind == VT_VARIANT ? VariantCopy(&e, &items[size_t(i)].v)
                                      : VariantChangeType(&e, &items[size_t(i)].v, 0, kind);
      if (SUCCEEDED(hr)) hr = SafeArrayPutElement(a, &i, kind == VT_VARIANT ? static_cast<void*>(&e) : &e.llVal);
      VariantClear(&e);
      if (FAILED(hr)) {
        SafeArrayDestroy(a);
        throw Failure{hr};
      }
    }
    Var v;
    v.v.vt = VT_ARRAY | kind;
    v.v.parray = a;
    return v;
  }

  // The constants of the enumerations in the application's type library, read once a block needs one.
  const VARIANT* enumConstant(const std::u16string& upper) {
    if (!m_constantsRead) {
      m_constantsRead = true;
      auto app = m_vars.find(u"APP");
      if (app != m_vars.end() && app->second.v.vt == VT_DISPATCH && app->second.v.pdispVal) readConstants(app->second.v.pdispVal);
    }
    auto it = m_constants.find(upper);
    return it == m_constants.end() ? nullptr : &it->second.v;
  }

  void readConstants(IDispatch* app) {
    ITypeInfo* info = nullptr;
    ITypeLib* lib = nullptr;
    UINT at = 0;
    if (FAILED(app->GetTypeInfo(0, 0, &info)) || !info) return;
    const HRESULT hr = info->GetTypeLib(&lib, &at);
    info->Release();
    if (FAILED(hr) || !lib) return;
    for (UINT t = 0; t < lib->GetTypeInfoCount(); ++t) {
      TYPEKIND kind{};
      ITypeInfo* e = nullptr;
      if (FAILED(lib->GetTypeInfoType(t, &kind)) || kind != TKIND_ENUM || FAILED(lib->GetTypeInfo(t, &e)) || !e) continue;
      for (UINT i = 0;; ++i) {
        MEMBERID id = 0;
        Var value;
        if (FAILED(e->GetVarDesc(i, &id, &value.v))) break;
        BSTR name = nullptr;
        if (SUCCEEDED(e->GetDocumentation(id, &name, nullptr, nullptr, nullptr)) && name)
          m_constants[win::toUpper(com::text(name))] = value;
        SysFreeString(name);
      }
      e->Release();
    }
    lib->Release();
  }

  // ---- late binding

  static DISPID idOf(IDispatch* object, const std::u16string& name) {
    LPOLESTR n = const_cast<LPOLESTR>(name.c_str());
    DISPID id = DISPID_UNKNOWN;
    const HRESULT hr = object->GetIDsOfNames(IID_NULL, &n, 1, 0, &id);
    if (FAILED(hr)) throw Failure{hr};
    return id;
  }

  // An array of two or three numbers where the member takes a point object: the point the library makes
  // of it, as clients pass points. False when the argument is no such array.
  bool arrayToPoint(Var& arg) {
    if (arg.v.vt != (VT_ARRAY | VT_R8) || SafeArrayGetDim(arg.v.parray) != 1) return false;
    int32_t lo = 0, hi = -1;
    SafeArrayGetLBound(arg.v.parray, 1, &lo), SafeArrayGetUBound(arg.v.parray, 1, &hi);
    if (hi - lo + 1 < 2 || hi - lo + 1 > 3) return false;
    std::vector<Var> xyz;
    for (int32_t i = lo; i <= hi; ++i) {
      Var c;
      c.v.vt = VT_R8;
      SafeArrayGetElement(arg.v.parray, &i, &c.v.dblVal);
      xyz.push_back(c);
    }
    auto app = m_vars.find(u"APP");
    if (app == m_vars.end() || app->second.v.vt != VT_DISPATCH || !app->second.v.pdispVal) return false;
    Var library = call(app->second.v.pdispVal, u"Library", {});
    if (library.v.vt != VT_DISPATCH || !library.v.pdispVal) return false;
    arg = call(library.v.pdispVal, u"CreatePoint", xyz);
    return true;
  }

  // invoke, with arrays given for point arguments made points (the member refuses such an argument
  // before it runs, so asking again changes nothing twice).
  Var invokeWithPoints(IDispatch* object, DISPID id, uint16_t flags, std::vector<Var> args) {
    for (size_t tries = 0;; ++tries) {
      UINT bad = UINT(-1);
      try {
        return invoke(object, id, flags, args, false, &bad);
      } catch (const Failure& f) {
        if (f.hr != DISP_E_TYPEMISMATCH || tries >= args.size() || bad >= args.size()) throw;
        if (!arrayToPoint(args[args.size() - 1 - bad])) throw;
      }
    }
  }

  static Var invoke(IDispatch* object, DISPID id, uint16_t flags, const std::vector<Var>& args, bool put = false,
                    UINT* badArgument = nullptr) {
    std::vector<VARIANT> rg(args.size());
    for (size_t i = 0; i < args.size(); ++i) rg[i] = args[args.size() - 1 - i].v;  // borrowed, reversed
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{rg.data(), put ? &named : nullptr, UINT(rg.size()), put ? 1u : 0u};
    Var result;
    EXCEPINFO excep{};
    UINT argErr = 0;
    SetErrorInfo(0, nullptr);  // what an earlier member left is not this one's
    HRESULT hr = object->Invoke(id, IID_NULL, 0, flags, &params, put ? nullptr : &result.v, &excep, &argErr);
    if (badArgument && (hr == DISP_E_TYPEMISMATCH || hr == DISP_E_PARAMNOTFOUND)) *badArgument = argErr;
    std::u16string why = excep.bstrDescription ? com::text(excep.bstrDescription) : u"";
    SysFreeString(excep.bstrSource), SysFreeString(excep.bstrDescription), SysFreeString(excep.bstrHelpFile);
    if (hr == DISP_E_EXCEPTION) hr = excep.scode ? excep.scode : hr;
    if (FAILED(hr)) {
      if (why.empty()) why = errorInfoText();
      throw Failure{hr, why};
    }
    return result;
  }

  // The object's own error information, when it keeps any.
  static std::u16string errorInfoText() {
    IErrorInfo* info = nullptr;
    std::u16string why;
    if (GetErrorInfo(0, &info) == S_OK && info) {
      BSTR d = nullptr;
      if (SUCCEEDED(info->GetDescription(&d)) && d) why = com::text(d);
      SysFreeString(d);
      info->Release();
    }
    return why;
  }

  Var call(IDispatch* object, const std::u16string& name, const std::vector<Var>& args) {
    return invokeWithPoints(object, idOf(object, name), DISPATCH_METHOD | DISPATCH_PROPERTYGET, args);
  }

  void put(IDispatch* object, const std::u16string& name, const Var& value) {
    const DISPID id = idOf(object, name);
    Var v = value;
    try {
      invoke(object, id, DISPATCH_PROPERTYPUT, {v}, true);
    } catch (const Failure& f) {
      if (f.hr != DISP_E_TYPEMISMATCH || !arrayToPoint(v)) throw;
      invoke(object, id, DISPATCH_PROPERTYPUT, {v}, true);
    }
  }

  std::map<std::u16string, Var> m_vars;
  std::u16string m_text;
  size_t m_at = 0;
  const ScriptLine* m_line = nullptr;
  int m_failures = 0;
  std::map<std::u16string, Var> m_constants;
  bool m_constantsRead = false;
};

}  // namespace

int runAutoBlock(const std::vector<ScriptLine>& lines) {
  CLSID clsid{};
  IDispatch* app = nullptr;
  HRESULT hr = CLSIDFromProgID(u"Orvalis.Application", &clsid);
  if (SUCCEEDED(hr)) hr = CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IDispatch, reinterpret_cast<void**>(&app));
  int failures = 0;
  if (FAILED(hr)) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08X", uint32_t(hr));
    ovPrintf(u"App = error 0x%s\n", win::utf8ToUtf16(buf).c_str());
    ++failures;
  }
  {
    Interpreter interpreter(app);
    interpreter.run(lines, 0, lines.size());
    failures += interpreter.failures();
  }
  com::release(app);
  return failures;
}

}  // namespace ovhost
