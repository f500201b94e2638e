// The binary type library (docs/com.md): what the type-library compiler writes and LoadTypeLib reads.
// Little-endian, read by a bounded reader: a short or hostile image is refused, never read past its end.
//
//   "OTLB" u16 format(1) u16 libFlags  GUID libid  u16 major u16 minor  u32 lcid  u32 syskind
//   str name  str doc  u32 typeCount  type...
//   type:   u8 kind  GUID guid  str name  str doc  u16 typeFlags  then by kind:
//     enum:      u16 count, (str name, i32 value)...
//     interface/dispatch: i32 base (-1 IUnknown, -2 IDispatch, -3 none, else a type index)
//                u16 count, member...
//     coclass:   u16 count, (i32 type index, i32 implFlags)...
//   member: i32 memid  u8 invkind  u16 slot  str name  str doc  u16 retVt  i32 retRef
//           u8 paramCount, (str name, u16 vt, i32 ref, u16 flags, default)...
//   default (when flags has PARAMFLAG_FHASDEFAULT): u16 vt, then i32 (VT_I2/I4/BOOL), f64 (VT_R8) or str
//   str: u32 count of UTF-16 units, the units
// A vt of VT_USERDEFINED names the type `ref` (an enumeration or an interface).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "com/com.h"

namespace com::tlb {

constexpr int32_t kBaseIUnknown = -1;
constexpr int32_t kBaseIDispatch = -2;
constexpr int32_t kBaseNone = -3;

struct Default {
  VARTYPE vt = VT_EMPTY;
  int32_t i = 0;
  double d = 0;
  std::u16string s;
};

struct Param {
  std::u16string name;
  VARTYPE vt = VT_EMPTY;
  int32_t ref = -1;
  uint16_t flags = 0;
  Default def;
};

struct Member {
  int32_t memid = 0;
  uint8_t invkind = INVOKE_FUNC;
  uint16_t slot = 0;
  std::u16string name, doc;
  VARTYPE retVt = VT_EMPTY;
  int32_t retRef = -1;
  std::vector<Param> params;
};

struct Constant {
  std::u16string name;
  int32_t value = 0;
};

struct Impl {
  int32_t type = -1;
  int32_t flags = 0;
};

struct Type {
  TYPEKIND kind = TKIND_ENUM;
  GUID guid{};
  std::u16string name, doc;
  uint16_t flags = 0;
  int32_t base = kBaseNone;
  std::vector<Constant> constants;
  std::vector<Member> members;
  std::vector<Impl> impls;
};

struct Library {
  GUID libid{};
  uint16_t libFlags = 0;
  uint16_t major = 1, minor = 0;
  uint32_t lcid = 0;
  uint32_t syskind = SYS_WIN32;
  std::u16string name, doc;
  std::vector<Type> types;
};

ORVA_COM_API std::vector<uint8_t> write(const Library& lib);
// False with a reason when the image is short, malformed or its references point nowhere; `lib` is
// assigned only on success.
ORVA_COM_API bool read(const void* data, size_t size, Library& lib, std::string* error = nullptr);

}  // namespace com::tlb
