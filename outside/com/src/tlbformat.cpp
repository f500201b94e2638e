// Writer and bounded reader of the binary type library.
#include "com/tlbformat.h"

#include <cstring>

namespace com::tlb {
namespace {

constexpr uint16_t kFormat = 1;

struct Out {
  std::vector<uint8_t> b;
  void u8(uint8_t v) { b.push_back(v); }
  void u16(uint16_t v) { u8(uint8_t(v)), u8(uint8_t(v >> 8)); }
  void u32(uint32_t v) { u16(uint16_t(v)), u16(uint16_t(v >> 16)); }
  void i32(int32_t v) { u32(uint32_t(v)); }
  void f64(double d) {
    uint64_t v;
    std::memcpy(&v, &d, 8);
    u32(uint32_t(v)), u32(uint32_t(v >> 32));
  }
  void guid(const GUID& g) {
    u32(g.Data1), u16(g.Data2), u16(g.Data3);
    for (uint8_t c : g.Data4) u8(c);
  }
  void str(const std::u16string& s) {
    u32(uint32_t(s.size()));
    for (char16_t c : s) u16(c);
  }
};

struct In {
  const uint8_t* p;
  size_t n;
  size_t at = 0;
  bool ok = true;
  std::string why;
  bool need(size_t k) {
    if (!ok) return false;
    if (k > n - at) {
      ok = false;
      why = "truncated at byte " + std::to_string(at);
      return false;
    }
    return true;
  }
  uint8_t u8() { return need(1) ? p[at++] : 0; }
  uint16_t u16() {
    if (!need(2)) return 0;
    uint16_t v = uint16_t(p[at] | (p[at + 1] << 8));
    at += 2;
    return v;
  }
  uint32_t u32() {
    uint32_t lo = u16();
    return lo | (uint32_t(u16()) << 16);
  }
  int32_t i32() { return int32_t(u32()); }
  double f64() {
    uint64_t lo = u32();
    uint64_t v = lo | (uint64_t(u32()) << 32);
    double d;
    std::memcpy(&d, &v, 8);
    return d;
  }
  GUID guid() {
    GUID g{};
    g.Data1 = u32(), g.Data2 = u16(), g.Data3 = u16();
    for (uint8_t& c : g.Data4) c = u8();
    return g;
  }
  std::u16string str() {
    uint32_t k = u32();
    // A count is never trusted: it must fit in what is left.
    if (!ok || k > (n - at) / 2) {
      fail("string longer than the image");
      return {};
    }
    std::u16string s(k, u'\0');
    for (auto& c : s) c = u16();
    return s;
  }
  void fail(const std::string& w) {
    if (ok) why = w + " at byte " + std::to_string(at);
    ok = false;
  }
  size_t left() const { return ok ? n - at : 0; }
};

bool defaultKindOk(VARTYPE vt) { return vt == VT_I2 || vt == VT_I4 || vt == VT_BOOL || vt == VT_R8 || vt == VT_BSTR; }

}  // namespace

std::vector<uint8_t> write(const Library& lib) {
  Out o;
  for (char c : {'O', 'T', 'L', 'B'}) o.u8(uint8_t(c));
  o.u16(kFormat);
  o.u16(lib.libFlags);
  o.guid(lib.libid);
  o.u16(lib.major), o.u16(lib.minor);
  o.u32(lib.lcid), o.u32(lib.syskind);
  o.str(lib.name), o.str(lib.doc);
  o.u32(uint32_t(lib.types.size()));
  for (const Type& t : lib.types) {
    o.u8(uint8_t(t.kind));
    o.guid(t.guid);
    o.str(t.name), o.str(t.doc);
    o.u16(t.flags);
    if (t.kind == TKIND_ENUM) {
      o.u16(uint16_t(t.constants.size()));
      for (const Constant& c : t.constants) o.str(c.name), o.i32(c.value);
    } else if (t.kind == TKIND_COCLASS) {
      o.u16(uint16_t(t.impls.size()));
      for (const Impl& i : t.impls) o.i32(i.type), o.i32(i.flags);
    } else {
      o.i32(t.base);
      o.u16(uint16_t(t.members.size()));
      for (const Member& m : t.members) {
        o.i32(m.memid), o.u8(m.invkind), o.u16(m.slot);
        o.str(m.name), o.str(m.doc);
        o.u16(m.retVt), o.i32(m.retRef);
        o.u8(uint8_t(m.params.size()));
        for (const Param& p : m.params) {
          o.str(p.name), o.u16(p.vt), o.i32(p.ref), o.u16(p.flags);
          if (p.flags & PARAMFLAG_FHASDEFAULT) {
            o.u16(p.def.vt);
            if (p.def.vt == VT_R8) o.f64(p.def.d);
            else if (p.def.vt == VT_BSTR) o.str(p.def.s);
            else o.i32(p.def.i);
          }
        }
      }
    }
  }
  return o.b;
}

bool read(const void* data, size_t size, Library& out, std::string* error) {
  In in{static_cast<const uint8_t*>(data), data ? size : 0, 0, true, {}};
  Library lib;
  auto done = [&](bool ok) {
    if (!ok && error) *error = in.why.empty() ? "malformed type library" : in.why;
    if (ok) out = std::move(lib);
    return ok;
  };
  if (!in.need(4) || std::memcmp(in.p, "OTLB", 4) != 0) {
    in.why = "not a type library";
    return done(false);
  }
  in.at = 4;
  if (in.u16() != kFormat) {
    in.fail("unknown format version");
    return done(false);
  }
  lib.libFlags = in.u16();
  lib.libid = in.guid();
  lib.major = in.u16(), lib.minor = in.u16();
  lib.lcid = in.u32(), lib.syskind = in.u32();
  lib.name = in.str(), lib.doc = in.str();
  const uint32_t count = in.u32();
  // The smallest type record takes 31 bytes.
  if (!in.ok || count > in.left() / 31) {
    in.fail("type count beyond the image");
    return done(false);
  }
  lib.types.resize(count);
  for (Type& t : lib.types) {
    const uint8_t kind = in.u8();
    if (kind != TKIND_ENUM && kind != TKIND_INTERFACE && kind != TKIND_DISPATCH && kind != TKIND_COCLASS) {
      in.fail("unknown type kind");
      return done(false);
    }
    t.kind = TYPEKIND(kind);
    t.guid = in.guid();
    t.name = in.str(), t.doc = in.str();
    t.flags = in.u16();
    if (t.kind == TKIND_ENUM) {
      const uint16_t n = in.u16();
      if (n > in.left() / 8) {
        in.fail("constant count beyond the image");
        return done(false);
      }
      t.constants.resize(n);
      for (Constant& c : t.constants) c.name = in.str(), c.value = in.i32();
    } else if (t.kind == TKIND_COCLASS) {
      const uint16_t n = in.u16();
      if (n > in.left() / 8) {
        in.fail("interface count beyond the image");
        return done(false);
      }
      t.impls.resize(n);
      for (Impl& i : t.impls) i.type = in.i32(), i.flags = in.i32();
    } else {
      t.base = in.i32();
      const uint16_t n = in.u16();
      if (n > in.left() / 24) {
        in.fail("member count beyond the image");
        return done(false);
      }
      t.members.resize(n);
      for (Member& m : t.members) {
        m.memid = in.i32(), m.invkind = in.u8(), m.slot = in.u16();
        m.name = in.str(), m.doc = in.str();
        m.retVt = in.u16(), m.retRef = in.i32();
        if (m.invkind != INVOKE_FUNC && m.invkind != INVOKE_PROPERTYGET && m.invkind != INVOKE_PROPERTYPUT &&
            m.invkind != INVOKE_PROPERTYPUTREF) {
          in.fail("unknown member kind");
          return done(false);
        }
        const uint8_t pc = in.u8();
        if (pc > in.left() / 12) {
          in.fail("parameter count beyond the image");
          return done(false);
        }
        m.params.resize(pc);
        for (Param& p : m.params) {
          p.name = in.str(), p.vt = in.u16(), p.ref = in.i32(), p.flags = in.u16();
          if (p.flags & PARAMFLAG_FHASDEFAULT) {
            p.def.vt = in.u16();
            if (!defaultKindOk(p.def.vt)) {
              in.fail("unknown default kind");
              return done(false);
            }
            if (p.def.vt == VT_R8) p.def.d = in.f64();
            else if (p.def.vt == VT_BSTR) p.def.s = in.str();
            else p.def.i = in.i32();
          }
        }
      }
    }
    if (!in.ok) return done(false);
  }
  if (!in.ok) return done(false);
  // Every reference names a type of the library, of a kind that fits.
  const int32_t n = int32_t(lib.types.size());
  auto isInterface = [&](int32_t i) {
    return i >= 0 && i < n && (lib.types[i].kind == TKIND_INTERFACE || lib.types[i].kind == TKIND_DISPATCH);
  };
  for (int32_t ti = 0; ti < n; ++ti) {
    const Type& t = lib.types[ti];
    if (t.kind == TKIND_INTERFACE || t.kind == TKIND_DISPATCH) {
      if (t.base != kBaseIUnknown && t.base != kBaseIDispatch && t.base != kBaseNone && !isInterface(t.base)) {
        in.fail("base type out of range");
        return done(false);
      }
      // A chain of bases ends within the library's size, or it loops.
      int32_t steps = 0;
      for (int32_t b = t.base; b >= 0 && isInterface(b); b = lib.types[b].base)
        if (++steps > n) {
          in.fail("bases form a loop");
          return done(false);
        }
      for (const Member& m : t.members) {
        if (m.retVt == VT_USERDEFINED && (m.retRef < 0 || m.retRef >= n)) {
          in.fail("return type out of range");
          return done(false);
        }
        for (const Param& p : m.params)
          if (p.vt == VT_USERDEFINED && (p.ref < 0 || p.ref >= n)) {
            in.fail("parameter type out of range");
            return done(false);
          }
      }
    }
    for (const Impl& i : t.impls)
      if (!isInterface(i.type)) {
        in.fail("implemented interface out of range");
        return done(false);
      }
  }
  return done(true);
}

}  // namespace com::tlb
