// The type-library compiler (docs/com.md describes the source language).
#include "tlbc.h"

#include <cctype>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>

namespace tlbc {
namespace {

using namespace com::tlb;

std::u16string wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

struct Token {
  enum Kind { Word, Number, String, Guid, Punct, End } kind = End;
  std::string text;
};

// Splits one line into tokens; false on a malformed token.
bool tokenize(const std::string& line, std::vector<Token>& out, std::string& error) {
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      size_t e = line.find('"', i + 1);
      if (e == std::string::npos) return error = "unterminated text", false;
      out.push_back({Token::String, line.substr(i + 1, e - i - 1)});
      i = e + 1;
    } else if (c == '{') {
      size_t e = line.find('}', i);
      if (e == std::string::npos) return error = "unterminated GUID", false;
      out.push_back({Token::Guid, line.substr(i, e - i + 1)});
      i = e + 1;
    } else if (c == '-' && i + 1 < line.size() && line[i + 1] == '>') {
      out.push_back({Token::Punct, "->"});
      i += 2;
    } else if (std::isdigit(static_cast<unsigned char>(c)) ||
               (c == '-' && i + 1 < line.size() && (std::isdigit(static_cast<unsigned char>(line[i + 1])) || line[i + 1] == '.'))) {
      size_t e = i + 1;
      while (e < line.size() && (std::isalnum(static_cast<unsigned char>(line[e])) || line[e] == '.')) ++e;
      out.push_back({Token::Number, line.substr(i, e - i)});
      i = e;
    } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      size_t e = i + 1;
      while (e < line.size() && (std::isalnum(static_cast<unsigned char>(line[e])) || line[e] == '_')) ++e;
      out.push_back({Token::Word, line.substr(i, e - i)});
      i = e;
    } else if (std::string("(),=:").find(c) != std::string::npos) {
      out.push_back({Token::Punct, std::string(1, c)});
      ++i;
    } else {
      return error = std::string("unexpected character '") + c + "'", false;
    }
  }
  return true;
}

bool parseGuidText(const std::string& t, GUID& g) {
  std::u16string w = wide(t);
  return com::parseGuid(w, g);
}

// A parameter or result type as written.
struct TypeName {
  std::string name;  // short long double float BSTR BOOL VARIANT IDispatch IUnknown, or a type of the library
};

struct SrcParam {
  std::string name, type;
  bool out = false, opt = false, retval = false;
  bool hasDefault = false;
  Token def;
};

struct SrcMember {
  std::string kind;  // get put method event
  std::string name, doc, ret;
  bool explicitId = false;
  int32_t id = 0;
  std::vector<SrcParam> params;
  int line = 0;
};

struct SrcType {
  std::string kind;  // enum interface dispinterface coclass
  std::string name, doc, base;
  GUID guid{};
  bool hasGuid = false;
  uint16_t flags = 0;
  bool numbered = false;  // members numbered from 1 in declaration order
  std::vector<std::pair<std::string, int32_t>> constants;
  std::vector<SrcMember> members;
  std::vector<std::pair<std::string, int32_t>> impls;  // name, impl flags
  int line = 0;
};

struct Source {
  std::string name, doc;
  GUID libid{};
  uint16_t major = 1, minor = 0;
  uint32_t lcid = 0;
  std::vector<SrcType> types;
};

bool parseNumber(const std::string& t, int64_t& v) {
  try {
    size_t used = 0;
    v = std::stoll(t, &used, 0);
    return used == t.size();
  } catch (...) {
    return false;
  }
}

bool parseParams(const std::vector<Token>& t, size_t& i, std::vector<SrcParam>& out, std::string& error) {
  if (i >= t.size() || t[i].text != "(") return true;
  ++i;
  while (i < t.size() && t[i].text != ")") {
    SrcParam p;
    while (i < t.size() && t[i].kind == Token::Word && (t[i].text == "opt" || t[i].text == "out")) {
      if (t[i].text == "opt") p.opt = true;
      else p.out = true;
      ++i;
    }
    if (i + 1 >= t.size() || t[i].kind != Token::Word || t[i + 1].kind != Token::Word)
      return error = "a parameter is a type and a name", false;
    p.type = t[i].text;
    p.name = t[i + 1].text;
    i += 2;
    if (i < t.size() && t[i].text == "=") {
      if (i + 1 >= t.size()) return error = "a default value is missing", false;
      p.hasDefault = true;
      p.opt = true;
      p.def = t[i + 1];
      i += 2;
    }
    out.push_back(p);
    if (i < t.size() && t[i].text == ",") ++i;
  }
  if (i >= t.size()) return error = "missing ')'", false;
  ++i;
  return true;
}

bool parse(const std::string& text, Source& src, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int n = 0;
  SrcType* current = nullptr;
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(n) + ": " + why;
    return false;
  };
  bool haveLibrary = false;
  while (std::getline(in, line)) {
    ++n;
    std::vector<Token> t;
    std::string why;
    if (!tokenize(line, t, why)) return fail(why);
    if (t.empty()) continue;
    const std::string& head = t[0].text;
    if (!current) {
      if (head == "library") {
        if (t.size() < 4 || t[1].kind != Token::Word || t[2].kind != Token::Guid || !parseGuidText(t[2].text, src.libid))
          return fail("library NAME {GUID} VERSION [lcid=N] [\"help\"]");
        src.name = t[1].text;
        size_t dot = t[3].text.find('.');
        int64_t ma = 0, mi = 0;
        if (dot == std::string::npos || !parseNumber(t[3].text.substr(0, dot), ma) ||
            !parseNumber(t[3].text.substr(dot + 1), mi))
          return fail("the version is MAJOR.MINOR");
        src.major = uint16_t(ma), src.minor = uint16_t(mi);
        for (size_t i = 4; i < t.size(); ++i) {
          if (t[i].text == "lcid" && i + 2 < t.size() && t[i + 1].text == "=") {
            int64_t v;
            if (!parseNumber(t[i + 2].text, v)) return fail("bad lcid");
            src.lcid = uint32_t(v);
            i += 2;
          } else if (t[i].kind == Token::String) {
            src.doc = t[i].text;
          } else {
            return fail("unexpected '" + t[i].text + "'");
          }
        }
        haveLibrary = true;
        continue;
      }
      if (!haveLibrary) return fail("the source starts with its library line");
      if (head != "enum" && head != "interface" && head != "dispinterface" && head != "coclass")
        return fail("expected enum, interface, dispinterface or coclass");
      if (t.size() < 2 || t[1].kind != Token::Word) return fail("a type needs a name");
      SrcType ty;
      ty.kind = head;
      ty.name = t[1].text;
      ty.line = n;
      size_t i = 2;
      if (head == "interface") {
        if (i + 1 >= t.size() || t[i].text != ":" || t[i + 1].kind != Token::Word)
          return fail("interface NAME : BASE {GUID} ...");
        ty.base = t[i + 1].text;
        i += 2;
      }
      for (; i < t.size(); ++i) {
        const Token& k = t[i];
        if (k.kind == Token::Guid) {
          if (!parseGuidText(k.text, ty.guid)) return fail("bad GUID " + k.text);
          ty.hasGuid = true;
        } else if (k.kind == Token::String) {
          ty.doc = k.text;
        } else if (k.text == "dual") {
          ty.flags |= TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE;
        } else if (k.text == "hidden") {
          ty.flags |= TYPEFLAG_FHIDDEN;
        } else if (k.text == "nonextensible") {
          ty.flags |= TYPEFLAG_FNONEXTENSIBLE;
        } else if (k.text == "appobject") {
          ty.flags |= TYPEFLAG_FAPPOBJECT;
        } else if (k.text == "creatable") {
          ty.flags |= TYPEFLAG_FCANCREATE;
        } else if (k.text == "numbered") {
          ty.numbered = true;
        } else {
          return fail("unknown attribute '" + k.text + "'");
        }
      }
      if (head != "enum" && !ty.hasGuid) return fail(ty.name + " needs a GUID");
      if (head == "dispinterface") ty.flags |= TYPEFLAG_FDISPATCHABLE;
      for (const auto& other : src.types)
        if (other.name == ty.name) return fail(ty.name + " is declared twice");
      src.types.push_back(ty);
      current = &src.types.back();
      continue;
    }
    if (head == "end") {
      current = nullptr;
      continue;
    }
    if (current->kind == "enum") {
      int64_t v;
      if (t.size() != 3 || t[1].text != "=" || !parseNumber(t[2].text, v)) return fail("NAME = VALUE");
      current->constants.push_back({head, int32_t(v)});
      continue;
    }
    if (current->kind == "coclass") {
      if (t.size() != 2) return fail("default|source|implements INTERFACE");
      int32_t f = head == "default" ? IMPLTYPEFLAG_FDEFAULT
                  : head == "source" ? (IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE)
                  : head == "implements" ? 0 : -1;
      if (f < 0) return fail("default|source|implements INTERFACE");
      current->impls.push_back({t[1].text, f});
      continue;
    }
    SrcMember m;
    m.line = n;
    size_t i = 1;
    if (current->kind == "dispinterface") {
      int64_t id;
      if (head != "event" || t.size() < 3 || !parseNumber(t[1].text, id)) return fail("event ID NAME(params)");
      m.kind = "method";
      m.explicitId = true;
      m.id = int32_t(id);
      i = 2;
    } else {
      if (head != "get" && head != "put" && head != "method") return fail("get, put or method");
      m.kind = head;
    }
    if (i >= t.size() || t[i].kind != Token::Word) return fail("a member needs a name");
    m.name = t[i++].text;
    if (!parseParams(t, i, m.params, why)) return fail(why);
    for (; i < t.size(); ++i) {
      if (t[i].text == "->" && i + 1 < t.size()) {
        m.ret = t[++i].text;
      } else if (t[i].text == "id" && i + 2 < t.size() && t[i + 1].text == "=") {
        int64_t v;
        if (!parseNumber(t[i + 2].text, v)) return fail("bad id");
        m.explicitId = true;
        m.id = int32_t(v);
        i += 2;
      } else if (t[i].kind == Token::String) {
        m.doc = t[i].text;
      } else {
        return fail("unexpected '" + t[i].text + "'");
      }
    }
    if (m.kind == "get" && m.ret.empty()) return fail("a get has a result");
    if (m.kind == "put" && (m.params.empty() || !m.ret.empty())) return fail("a put takes its value and gives nothing");
    current->members.push_back(m);
  }
  if (current) return fail(current->name + " has no end");
  if (!haveLibrary) return fail("no library line");
  return true;
}

// ---------------------------------------------------------------------------------------------------

struct Builtin {
  const char* name;
  VARTYPE vt;
  const char* cpp;      // in-parameter type
  const char* field;    // VARIANT field of the value
  const char* pfield;   // VARIANT field of the pointer
};
const Builtin kBuiltins[] = {
    {"short", VT_I2, "int16_t", "iVal", "piVal"},        {"long", VT_I4, "int32_t", "lVal", "plVal"},
    {"double", VT_R8, "double", "dblVal", "pdblVal"},    {"float", VT_R4, "float", "fltVal", "pfltVal"},
    {"BSTR", VT_BSTR, "BSTR", "bstrVal", "pbstrVal"},    {"BOOL", VT_BOOL, "VARIANT_BOOL", "boolVal", "pboolVal"},
    {"VARIANT", VT_VARIANT, "VARIANT", "", "pvarVal"},   {"IDispatch", VT_DISPATCH, "IDispatch*", "", ""},
    {"IUnknown", VT_UNKNOWN, "IUnknown*", "", ""},
};

const Builtin* builtin(const std::string& n) {
  for (const auto& b : kBuiltins)
    if (n == b.name) return &b;
  return nullptr;
}

class Generator {
public:
  Generator(const Source& s, const std::string& ns) : m_src(s), m_ns(ns) {
    for (size_t i = 0; i < s.types.size(); ++i) m_index[s.types[i].name] = int32_t(i);
  }

  bool build(Library& lib, std::string& error);
  std::string header(const std::string& name) const;
  std::string invokers(const std::string& headerName) const;

private:
  const SrcType* find(const std::string& n) const {
    auto it = m_index.find(n);
    return it == m_index.end() ? nullptr : &m_src.types[it->second];
  }
  bool isInterface(const SrcType* t) const { return t && (t->kind == "interface" || t->kind == "dispinterface"); }
  bool isDual(const SrcType* t) const { return t && t->kind == "interface" && (t->flags & TYPEFLAG_FDUAL); }
  // The declared type for the binary library.
  bool vtOf(const std::string& n, VARTYPE& vt, int32_t& ref) const {
    if (const Builtin* b = builtin(n)) {
      vt = b->vt, ref = -1;
      return true;
    }
    const SrcType* t = find(n);
    if (!t || t->kind == "coclass") return false;
    vt = VT_USERDEFINED, ref = m_index.at(n);
    return true;
  }
  std::string q(const std::string& n) const { return "::" + m_ns + "::" + n; }
  std::string inType(const std::string& n) const {
    if (const Builtin* b = builtin(n)) return b->cpp;
    const SrcType* t = find(n);
    return isInterface(t) ? q(n) + "*" : q(n);
  }
  std::string guidInit(const GUID& g) const {
    char buf[128];
    std::snprintf(buf, sizeof buf, "{0x%08X, 0x%04X, 0x%04X, {0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X}}",
                  g.Data1, g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5],
                  g.Data4[6], g.Data4[7]);
    return buf;
  }
  std::string iidName(const SrcType& t) const {
    return (t.kind == "dispinterface" ? "DIID_" : t.kind == "coclass" ? "CLSID_" : "IID_") + t.name;
  }
  std::string methodName(const SrcMember& m) const {
    return m.kind == "get" ? "get_" + m.name : m.kind == "put" ? "put_" + m.name : m.name;
  }
  std::string signature(const SrcMember& m) const;
  std::string invoker(const SrcType& t, const SrcMember& m, size_t index) const;

  const Source& m_src;
  std::string m_ns;
  std::map<std::string, int32_t> m_index;
};

bool Generator::build(Library& lib, std::string& error) {
  lib = Library();
  lib.libid = m_src.libid;
  lib.major = m_src.major, lib.minor = m_src.minor;
  lib.lcid = m_src.lcid;
  lib.syskind = SYS_WIN32;
  lib.name = wide(m_src.name), lib.doc = wide(m_src.doc);
  auto fail = [&](int line, const std::string& why) {
    error = "line " + std::to_string(line) + ": " + why;
    return false;
  };
  for (const SrcType& s : m_src.types) {
    Type t;
    t.name = wide(s.name), t.doc = wide(s.doc), t.guid = s.guid, t.flags = s.flags;
    if (s.kind == "enum") {
      t.kind = TKIND_ENUM;
      for (const auto& c : s.constants) t.constants.push_back({wide(c.first), c.second});
    } else if (s.kind == "coclass") {
      t.kind = TKIND_COCLASS;
      for (const auto& i : s.impls) {
        const SrcType* it = find(i.first);
        if (!isInterface(it)) return fail(s.line, i.first + " is not an interface of the library");
        t.impls.push_back({m_index.at(i.first), i.second});
      }
    } else {
      t.kind = (s.kind == "dispinterface" || isDual(&s)) ? TKIND_DISPATCH : TKIND_INTERFACE;
      // Depth below IDispatch gives the member ids' high word; slots follow the bases' members.
      int depth = 0;
      int slots = 7;
      if (s.kind == "dispinterface") {
        t.base = kBaseIDispatch;
      } else if (s.base == "IDispatch") {
        t.base = kBaseIDispatch;
      } else if (s.base == "IUnknown") {
        t.base = kBaseIUnknown;
        slots = 3;
        depth = -1;
      } else {
        const SrcType* b = find(s.base);
        if (!b || b->kind != "interface") return fail(s.line, "unknown base " + s.base);
        t.base = m_index.at(s.base);
        int guard = 0;
        for (const SrcType* c = b; c && ++guard < 64; c = find(c->base)) {
          ++depth;
          slots += int(c->members.size());
          if (c->base == "IDispatch" || c->base == "IUnknown") break;
        }
        if (guard >= 64) return fail(s.line, "the bases of " + s.name + " loop");
      }
      std::map<std::string, int32_t> firstPosition;
      int numbered = 0;
      std::map<std::string, int32_t> numberedIds;
      for (size_t i = 0; i < s.members.size(); ++i) {
        const SrcMember& sm = s.members[i];
        Member m;
        m.name = wide(sm.name), m.doc = wide(sm.doc);
        m.invkind = sm.kind == "get" ? INVOKE_PROPERTYGET : sm.kind == "put" ? INVOKE_PROPERTYPUT : INVOKE_FUNC;
        m.slot = uint16_t(slots + int(i));
        if (sm.explicitId) {
          m.memid = sm.id;
        } else if (s.numbered) {
          auto it = numberedIds.find(sm.name);
          m.memid = it != numberedIds.end() && sm.kind != "method" ? it->second : ++numbered;
          numberedIds.emplace(sm.name, m.memid);
        } else {
          auto it = firstPosition.find(sm.name);
          const int32_t pos = (it != firstPosition.end() && sm.kind != "method") ? it->second : int32_t(i);
          m.memid = int32_t(uint32_t(0x6002 + depth) << 16) | pos;
        }
        if (sm.kind != "method") firstPosition.emplace(sm.name, int32_t(i));
        // Two accessors of one property share its id, even when it was fixed on one of them.
        for (const Member& other : t.members)
          if (other.name == m.name && other.invkind != INVOKE_FUNC && m.invkind != INVOKE_FUNC && !sm.explicitId)
            m.memid = other.memid;
        for (const SrcParam& sp : sm.params) {
          Param p;
          p.name = wide(sp.name);
          if (!vtOf(sp.type, p.vt, p.ref)) return fail(sm.line, "unknown type " + sp.type);
          p.flags = sp.out ? PARAMFLAG_FOUT : PARAMFLAG_FIN;
          if (sp.opt) p.flags |= PARAMFLAG_FOPT;
          if (sp.hasDefault) {
            p.flags |= PARAMFLAG_FHASDEFAULT;
            const Token& d = sp.def;
            if (d.kind == Token::String) {
              p.def.vt = VT_BSTR, p.def.s = wide(d.text);
            } else if (d.text == "True" || d.text == "False") {
              p.def.vt = VT_BOOL, p.def.i = d.text == "True" ? -1 : 0;
            } else if (d.kind == Token::Number) {
              const bool real = sp.type == "double" || sp.type == "float" || d.text.find('.') != std::string::npos;
              if (real) {
                p.def.vt = VT_R8;
                try {
                  p.def.d = std::stod(d.text);
                } catch (...) {
                  return fail(sm.line, "bad default " + d.text);
                }
              } else {
                int64_t v;
                if (!parseNumber(d.text, v)) return fail(sm.line, "bad default " + d.text);
                p.def.vt = sp.type == "short" ? VT_I2 : sp.type == "BOOL" ? VT_BOOL : VT_I4;
                p.def.i = int32_t(v);
              }
            } else {
              return fail(sm.line, "bad default " + d.text);
            }
          }
          m.params.push_back(p);
        }
        if (!sm.ret.empty()) {
          if (!vtOf(sm.ret, m.retVt, m.retRef)) return fail(sm.line, "unknown type " + sm.ret);
          Param r;
          r.name = u"pVal";
          r.vt = m.retVt, r.ref = m.retRef;
          r.flags = PARAMFLAG_FOUT | PARAMFLAG_FRETVAL;
          m.params.push_back(r);
        }
        t.members.push_back(m);
      }
    }
    lib.types.push_back(std::move(t));
  }
  return true;
}

std::string Generator::signature(const SrcMember& m) const {
  std::string s = methodName(m) + "(";
  bool first = true;
  for (const SrcParam& p : m.params) {
    if (!first) s += ", ";
    first = false;
    s += p.out ? inType(p.type) + "* " + p.name : inType(p.type) + " " + p.name;
  }
  if (!m.ret.empty()) {
    if (!first) s += ", ";
    s += inType(m.ret) + "* pVal";
  }
  return s + ")";
}

std::string Generator::invoker(const SrcType& t, const SrcMember& m, size_t index) const {
  std::ostringstream o;
  o << "HRESULT inv_" << t.name << "_" << index << "(void* self, VARIANT* a, VARIANT* r) {\n";
  o << "  (void)a;\n  (void)r;\n";
  if (!m.ret.empty()) {
    const Builtin* b = builtin(m.ret);
    if (b && b->vt == VT_VARIANT) o << "  VARIANT v;\n  VariantInit(&v);\n";
    else o << "  " << inType(m.ret) << " v{};\n";
  }
  o << "  HRESULT hr = static_cast<" << q(t.name) << "*>(self)->" << methodName(m) << "(";
  for (size_t i = 0; i < m.params.size(); ++i) {
    const SrcParam& p = m.params[i];
    if (i) o << ", ";
    const Builtin* b = builtin(p.type);
    const std::string at = "a[" + std::to_string(i) + "]";
    if (p.out) {
      if (b && *b->pfield) o << at << "." << b->pfield;
      else o << "reinterpret_cast<" << inType(p.type) << "*>(" << at << ".byref)";
    } else if (b && b->vt == VT_VARIANT) {
      o << at;
    } else if (b && *b->field) {
      o << at << "." << b->field;
    } else if (b || isInterface(find(p.type))) {
      o << "static_cast<" << inType(p.type) << ">(" << at << ".byref)";
    } else {
      o << "static_cast<" << inType(p.type) << ">(" << at << ".lVal)";
    }
  }
  if (!m.ret.empty()) o << (m.params.empty() ? "" : ", ") << "&v";
  o << ");\n";
  if (!m.ret.empty()) {
    const Builtin* b = builtin(m.ret);
    const SrcType* rt = find(m.ret);
    o << "  if (FAILED(hr)) {\n";
    if (b && b->vt == VT_BSTR) o << "    SysFreeString(v);\n";
    else if (b && b->vt == VT_VARIANT) o << "    VariantClear(&v);\n";
    else if ((b && (b->vt == VT_DISPATCH || b->vt == VT_UNKNOWN)) || isInterface(rt)) o << "    if (v) v->Release();\n";
    o << "    return hr;\n  }\n";
    if (b && b->vt == VT_VARIANT) {
      o << "  *r = v;\n";
    } else if (b && *b->field) {
      o << "  r->vt = " << b->vt << ";\n  r->" << b->field << " = v;\n";
    } else if ((b && b->vt == VT_DISPATCH) || isDual(rt) || (rt && rt->kind == "dispinterface")) {
      o << "  r->vt = VT_DISPATCH;\n  r->pdispVal = static_cast<IDispatch*>(v);\n";
    } else if (b || isInterface(rt)) {
      o << "  r->vt = VT_UNKNOWN;\n  r->punkVal = static_cast<IUnknown*>(v);\n";
    } else {
      o << "  r->vt = VT_I4;\n  r->lVal = static_cast<int32_t>(v);\n";
    }
  }
  o << "  return hr;\n}\n";
  return o.str();
}

std::string Generator::header(const std::string& name) const {
  std::ostringstream o;
  o << "// Generated by the type-library compiler from the library source: do not edit.\n";
  o << "// " << name << ": the library " << m_src.name << ".\n";
  o << "#pragma once\n\n#include <cstdint>\n\n#include \"com/atl.h\"\n#include \"com/com.h\"\n\n";
  o << "namespace " << m_ns << " {\n\n";
  o << "inline constexpr GUID LIBID_" << m_src.name << " = " << guidInit(m_src.libid) << ";\n\n";
  for (const SrcType& t : m_src.types) {
    if (t.kind == "enum") {
      o << "enum " << t.name << " : int32_t {\n";
      for (const auto& c : t.constants) o << "  " << c.first << " = " << c.second << ",\n";
      o << "};\n";
    }
  }
  o << "\n";
  for (const SrcType& t : m_src.types)
    if (t.kind != "enum") o << "inline constexpr GUID " << iidName(t) << " = " << guidInit(t.guid) << ";\n";
  o << "\n";
  for (const SrcType& t : m_src.types)
    if (isInterface(&t)) o << "struct " << t.name << ";\n";
  o << "\n";
  // Interfaces after their bases.
  std::vector<bool> done(m_src.types.size(), false);
  std::function<void(const SrcType&)> emit = [&](const SrcType& t) {
    const size_t i = size_t(m_index.at(t.name));
    if (done[i]) return;
    done[i] = true;
    if (const SrcType* b = find(t.base)) emit(*b);
    const std::string base = t.kind == "dispinterface" ? "IDispatch" : find(t.base) ? q(t.base) : t.base;
    o << "struct " << t.name << " : " << base << " {\n";
    if (t.kind != "dispinterface")
      for (const SrcMember& m : t.members) o << "  virtual HRESULT STDMETHODCALLTYPE " << signature(m) << " = 0;\n";
    o << "\nprotected:\n  ~" << t.name << "() = default;\n};\n\n";
  };
  for (const SrcType& t : m_src.types)
    if (isInterface(&t)) emit(t);
  o << "}  // namespace " << m_ns << "\n\nnamespace com {\n";
  for (const SrcType& t : m_src.types)
    if (isInterface(&t)) o << "ORVA_COM_UUID(" << q(t.name) << ", " << q(iidName(t)) << ");\n";
  o << "}  // namespace com\n";
  return o.str();
}

std::string Generator::invokers(const std::string& headerName) const {
  std::ostringstream o;
  o << "// Generated by the type-library compiler from the library source: do not edit.\n";
  o << "#include \"" << headerName << "\"\n\nnamespace {\n\n";
  std::ostringstream tables;
  size_t count = 0;
  for (const SrcType& t : m_src.types) {
    if (t.kind != "interface" || t.members.empty()) continue;
    for (size_t i = 0; i < t.members.size(); ++i) o << invoker(t, t.members[i], i) << "\n";
    o << "const OrvaInvoker invokers_" << t.name << "[] = {";
    for (size_t i = 0; i < t.members.size(); ++i) o << (i ? ", " : "") << "&inv_" << t.name << "_" << i;
    o << "};\n\n";
    tables << "    {&" << q(iidName(t)) << ", " << t.members.size() << ", invokers_" << t.name << "},\n";
    ++count;
  }
  if (count) {
    o << "const OrvaInvokerTable tables[] = {\n" << tables.str() << "};\n\n";
    o << "struct Registration {\n  Registration() { OrvaRegisterInvokers(tables, " << count << "); }\n"
      << "  ~Registration() { OrvaUnregisterInvokers(tables, " << count << "); }\n} registration;\n\n";
  }
  o << "}  // namespace\n";
  return o.str();
}

}  // namespace

bool compile(const std::string& source, const std::string& ns, const std::string& headerName, Result& out,
             std::string& error) {
  Source src;
  if (!parse(source, src, error)) return false;
  Generator g(src, ns);
  Result r;
  if (!g.build(r.library, error)) return false;
  r.header = g.header(headerName);
  r.invokers = g.invokers(headerName);
  out = std::move(r);
  return true;
}

}  // namespace tlbc
