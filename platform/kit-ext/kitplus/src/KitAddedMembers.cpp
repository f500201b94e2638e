// Members that callers bind to by the kit's names but that the kit's headers do not declare: each is a
// function of this library under the member's mangled name, taking the object as its first argument as
// the member would. The declarations cannot be added to the kit's headers without rebuilding every module
// of the system; the export list (exports.map) names each, and the tests check each name against its
// demangled form.
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <new>
#include <string>

#include "DbFile.h"
#include "DbResBuf.h"
#include "DbSubentId.h"
#include "OdError.h"
#include "RxSystemServices.h"
#include "win/file.h"

#define KIT_MEMBER(ret, fn, args, mangled) \
  ret fn args __asm__(mangled);            \
  ret fn args

static_assert(sizeof(OdDbObjectId) == sizeof(OdDbStub*), "an id is its stub");

namespace {

template <class Id>
void constructId(Id* self, OdDbStub* stub) {
  new (self) Id(OdDbObjectId(stub));
}

}  // namespace

// ---- object ids: what the kit leaves to the compiler (copying) or does not declare (stub forms)

KIT_MEMBER(OdDbObjectId*, idAssignStub, (OdDbObjectId * self, OdDbStub* stub), "_ZN12OdDbObjectIdaSEP8OdDbStub") {
  std::memcpy(static_cast<void*>(self), &stub, sizeof stub);
  return self;
}
KIT_MEMBER(void, idNullC1, (OdDbObjectId * self), "_ZN12OdDbObjectIdC1Ev") { idAssignStub(self, nullptr); }
KIT_MEMBER(void, idNullC2, (OdDbObjectId * self), "_ZN12OdDbObjectIdC2Ev") { idAssignStub(self, nullptr); }
KIT_MEMBER(void, idCopyC1, (OdDbObjectId * self, const OdDbObjectId& id), "_ZN12OdDbObjectIdC1ERKS_") {
  std::memcpy(static_cast<void*>(self), &id, sizeof id);
}
KIT_MEMBER(void, idCopyC2, (OdDbObjectId * self, const OdDbObjectId& id), "_ZN12OdDbObjectIdC2ERKS_") {
  std::memcpy(static_cast<void*>(self), &id, sizeof id);
}
KIT_MEMBER(OdDbObjectId*, idAssign, (OdDbObjectId * self, const OdDbObjectId& id), "_ZN12OdDbObjectIdaSERKS_") {
  std::memcpy(static_cast<void*>(self), &id, sizeof id);
  return self;
}
KIT_MEMBER(bool, idEqualStub, (const OdDbObjectId* self, OdDbStub* stub), "_ZNK12OdDbObjectIdeqEP8OdDbStub") {
  return *self == OdDbObjectId(stub);
}
KIT_MEMBER(bool, idUnequalStub, (const OdDbObjectId* self, OdDbStub* stub), "_ZNK12OdDbObjectIdneEP8OdDbStub") {
  return *self != OdDbObjectId(stub);
}
KIT_MEMBER(OdDbStub*, idArrow, (const OdDbObjectId* self), "_ZNK12OdDbObjectIdptEv") { return self->stub(); }

// The typed ids share the bodies above: they are ids with a filing kind only.
#define TYPED_ID_MEMBERS(T, M)                                                                                  \
  KIT_MEMBER(void, T##NullC1, (T * self), "_ZN" M "C1Ev") { idAssignStub(self, nullptr); }                    \
  KIT_MEMBER(void, T##NullC2, (T * self), "_ZN" M "C2Ev") { idAssignStub(self, nullptr); }                    \
  KIT_MEMBER(void, T##FromStubC1, (T * self, OdDbStub * stub), "_ZN" M "C1EP8OdDbStub") {                      \
    constructId(self, stub);                                                                                    \
  }                                                                                                             \
  KIT_MEMBER(void, T##FromStubC2, (T * self, OdDbStub * stub), "_ZN" M "C2EP8OdDbStub") {                      \
    constructId(self, stub);                                                                                    \
  }                                                                                                             \
  KIT_MEMBER(T*, T##AssignStub, (T * self, OdDbStub * stub), "_ZN" M "aSEP8OdDbStub") {                        \
    idAssignStub(self, stub);                                                                                   \
    return self;                                                                                                \
  }                                                                                                             \
  KIT_MEMBER(T*, T##AssignId, (T * self, const OdDbObjectId& id), "_ZN" M "aSERK12OdDbObjectId") {             \
    idAssign(self, id);                                                                                         \
    return self;                                                                                                \
  }                                                                                                             \
  KIT_MEMBER(T*, T##AssignSame, (T * self, const T& id), "_ZN" M "aSERKS_") {                                 \
    idAssign(self, id);                                                                                         \
    return self;                                                                                                \
  }                                                                                                             \
  KIT_MEMBER(bool, T##Equal, (const T* self, const OdDbObjectId& id), "_ZNK" M "eqERK12OdDbObjectId") {         \
    return static_cast<const OdDbObjectId&>(*self) == id;                                                       \
  }                                                                                                             \
  KIT_MEMBER(bool, T##Unequal, (const T* self, const OdDbObjectId& id), "_ZNK" M "neERK12OdDbObjectId") {       \
    return static_cast<const OdDbObjectId&>(*self) != id;                                                       \
  }                                                                                                             \
  KIT_MEMBER(bool, T##EqualStub, (const T* self, OdDbStub* stub), "_ZNK" M "eqEP8OdDbStub") {                  \
    return idEqualStub(self, stub);                                                                             \
  }                                                                                                             \
  KIT_MEMBER(bool, T##UnequalStub, (const T* self, OdDbStub* stub), "_ZNK" M "neEP8OdDbStub") {                \
    return idUnequalStub(self, stub);                                                                           \
  }                                                                                                             \
  KIT_MEMBER(OdDbStub*, T##ToStub, (const T* self), "_ZNK" M "cvP8OdDbStubEv") { return self->stub(); }        \
  KIT_MEMBER(OdDbStub*, T##Arrow, (const T* self), "_ZNK" M "ptEv") { return self->stub(); }

TYPED_ID_MEMBERS(OdDbHardOwnershipId, "19OdDbHardOwnershipId")
TYPED_ID_MEMBERS(OdDbHardPointerId, "17OdDbHardPointerId")
TYPED_ID_MEMBERS(OdDbSoftOwnershipId, "19OdDbSoftOwnershipId")
TYPED_ID_MEMBERS(OdDbSoftPointerId, "17OdDbSoftPointerId")

// ---- full sub-entity paths: the array forms

namespace {

void pathFromIds(OdDbFullSubentPath* self, const OdDbObjectIdArray& ids, const OdDbSubentId& subentId) {
  new (self) OdDbFullSubentPath(subentId.type(), subentId.index());
  self->objectIds() = ids;  // shares the buffer
}

void pathFromStubs(OdDbFullSubentPath* self, const OdArray<OdDbStub*>& stubs, const OdDbSubentId& subentId) {
  // An array of stubs is another array type: its ids are copied, not shared.
  OdDbObjectIdArray ids;
  ids.reserve(stubs.size());
  for (unsigned i = 0; i < stubs.size(); ++i) ids.append(OdDbObjectId(stubs[i]));
  pathFromIds(self, ids, subentId);
}

}  // namespace

KIT_MEMBER(void, pathIdsC1, (OdDbFullSubentPath * self, const OdDbObjectIdArray& ids, const OdDbSubentId& s),
           "_ZN18OdDbFullSubentPathC1ERK7OdArrayI12OdDbObjectId18OdObjectsAllocatorIS1_EERK12OdDbSubentId") {
  pathFromIds(self, ids, s);
}
KIT_MEMBER(void, pathIdsC2, (OdDbFullSubentPath * self, const OdDbObjectIdArray& ids, const OdDbSubentId& s),
           "_ZN18OdDbFullSubentPathC2ERK7OdArrayI12OdDbObjectId18OdObjectsAllocatorIS1_EERK12OdDbSubentId") {
  pathFromIds(self, ids, s);
}
KIT_MEMBER(void, pathStubsC1, (OdDbFullSubentPath * self, const OdArray<OdDbStub*>& ids, const OdDbSubentId& s),
           "_ZN18OdDbFullSubentPathC1ERK7OdArrayIP8OdDbStub18OdObjectsAllocatorIS2_EERK12OdDbSubentId") {
  pathFromStubs(self, ids, s);
}
KIT_MEMBER(void, pathStubsC2, (OdDbFullSubentPath * self, const OdArray<OdDbStub*>& ids, const OdDbSubentId& s),
           "_ZN18OdDbFullSubentPathC2ERK7OdArrayIP8OdDbStub18OdObjectsAllocatorIS2_EERK12OdDbSubentId") {
  pathFromStubs(self, ids, s);
}
KIT_MEMBER(void, pathCopyIds, (const OdDbFullSubentPath* self, OdDbObjectIdArray& ids),
           "_ZNK18OdDbFullSubentPath9objectIdsER7OdArrayI12OdDbObjectId18OdObjectsAllocatorIS1_EE") {
  ids = self->objectIds();
}

// ---- result buffers: the typed constructors the kit does not declare, and inequality

namespace {

// The buffer of the type code, then the setter the value's type asks for; a setter that throws releases
// the buffer on its way out.
template <class Set>
OdResBufPtr newRbWith(int restype, Set set) {
  OdResBufPtr rb = OdResBuf::newRb(restype);
  set(*rb);
  return rb;
}

}  // namespace

KIT_MEMBER(OdResBufPtr, rbBool, (int t, bool v), "_ZN8OdResBuf5newRbEib") {
  return newRbWith(t, [&](OdResBuf& rb) { rb.setBool(v); });
}
KIT_MEMBER(OdResBufPtr, rbInt8, (int t, OdInt8 v), "_ZN8OdResBuf5newRbEia") {
  return newRbWith(t, [&](OdResBuf& rb) { rb.setInt8(v); });
}
KIT_MEMBER(OdResBufPtr, rbUInt8, (int t, OdUInt8 v), "_ZN8OdResBuf5newRbEih") {
  return newRbWith(t, [&](OdResBuf& rb) { rb.setInt8(static_cast<OdInt8>(v)); });
}
KIT_MEMBER(OdResBufPtr, rbInt16, (int t, OdInt16 v), "_ZN8OdResBuf5newRbEis") {
  return newRbWith(t, [&](OdResBuf& rb) { rb.setInt16(v); });
}
KIT_MEMBER(OdResBufPtr, rbUInt16, (int t, OdUInt16 v), "_ZN8OdResBuf5newRbEit") {
  return newRbWith(t, [&](OdResBuf& rb) { rb.setInt16(static_cast<OdInt16>(v)); });
}
KIT_MEMBER(OdResBufPtr, rbUInt32, (int t, OdUInt32 v), "_ZN8OdResBuf5newRbEij") {
  return newRbWith(t, [&](OdResBuf& rb) { rb.setInt32(static_cast<OdInt32>(v)); });
}
KIT_MEMBER(OdResBufPtr, rbInt64, (int t, OdInt64 v), "_ZN8OdResBuf5newRbEil") {
  return newRbWith(t, [&](OdResBuf& rb) { rb.setInt64(v); });
}
KIT_MEMBER(OdResBufPtr, rbUInt64, (int t, OdUInt64 v), "_ZN8OdResBuf5newRbEim") {
  return newRbWith(t, [&](OdResBuf& rb) { rb.setInt64(static_cast<OdInt64>(v)); });
}
KIT_MEMBER(OdResBufPtr, rbText, (int t, const OdChar* v), "_ZN8OdResBuf5newRbEiPKDs") {
  return newRbWith(t, [&](OdResBuf& rb) { rb.setString(OdString(v)); });
}
KIT_MEMBER(OdResBufPtr, rbColor, (int t, const OdCmColor& v), "_ZN8OdResBuf5newRbEiRK9OdCmColor") {
  return newRbWith(t, [&](OdResBuf& rb) { rb.setColor(v); });
}

KIT_MEMBER(OdResBufPtr, rbPoint2d, (int t, const OdGePoint2d& v), "_ZN8OdResBuf5newRbEiRK11OdGePoint2d") {
  return newRbWith(t, [&](OdResBuf& rb) { rb.setPoint2d(v); });
}
KIT_MEMBER(OdResBufPtr, rbVector2d, (int t, const OdGeVector2d& v), "_ZN8OdResBuf5newRbEiRK12OdGeVector2d") {
  return newRbWith(t, [&](OdResBuf& rb) { rb.setVector2d(v); });
}
KIT_MEMBER(OdResBufPtr, rbVector3d, (int t, const OdGeVector3d& v), "_ZN8OdResBuf5newRbEiRK12OdGeVector3d") {
  return newRbWith(t, [&](OdResBuf& rb) { rb.setVector3d(v); });
}
KIT_MEMBER(OdResBufPtr, rbPickSet, (int t, OdDbSelectionSet* v), "_ZN8OdResBuf5newRbEiP16OdDbSelectionSet") {
  return newRbWith(t, [&](OdResBuf& rb) { rb.setPickSet(v); });
}
KIT_MEMBER(OdResBufPtr, rbResBuf, (int t, OdResBuf* v), "_ZN8OdResBuf5newRbEiPS_") {
  return newRbWith(t, [&](OdResBuf& rb) { rb.setResBuf(v); });
}
// Wide text is of 32-bit characters here: each becomes its one or two 16-bit units; one that is no
// character (past U+10FFFF, or a lone surrogate) the replacement character.
KIT_MEMBER(OdResBufPtr, rbWideText, (int t, const wchar_t* v), "_ZN8OdResBuf5newRbEiPKw") {
  std::u16string text;
  for (const wchar_t* c = v; c && *c; ++c) {
    const char32_t u = static_cast<char32_t>(*c);
    if (u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) {
      text += u'\uFFFD';
    } else if (u >= 0x10000) {
      text += static_cast<char16_t>(0xD800 + ((u - 0x10000) >> 10));
      text += static_cast<char16_t>(0xDC00 + ((u - 0x10000) & 0x3FF));
    } else {
      text += static_cast<char16_t>(u);
    }
  }
  return newRbWith(t, [&](OdResBuf& rb) { rb.setString(OdString(text.c_str(), static_cast<int>(text.size()))); });
}

KIT_MEMBER(bool, rbUnequal, (const OdResBuf* self, const OdResBuf& other), "_ZNK8OdResBufneERKS_") {
  // Equality of the two buffers' types and values, not of what follows them.
  OdResBufPtr a = OdResBuf::newRb(self->restype());
  OdResBufPtr b = OdResBuf::newRb(other.restype());
  a->copyFrom(self);
  b->copyFrom(&other);
  return !OdResBuf::chainsEqual(a.get(), b.get());
}

// ---- the database's file form of writing

// The kit reads a drawing whole and holds no input open once it is read: nothing to close.
KIT_MEMBER(void, dbCloseInput, (OdDbDatabase*), "_ZN12OdDbDatabase10closeInputEv") {}

// The file through the system services, then the kit's reading from a stream; the stream goes before the
// call returns, so nothing of the file stays open.
KIT_MEMBER(void, dbReadFile,
           (OdDbDatabase * self, const OdString& fileName, bool partialLoad, Oda::FileShareMode shareMode,
            const OdPassword& password, bool allowCPConversion),
           "_ZN12OdDbDatabase8readFileERK8OdStringbN3Oda13FileShareModeES2_b") {
  OdStreamBufPtr in = odrxSystemServices()->createFile(fileName, Oda::kFileRead, shareMode, Oda::kOpenExisting);
  self->readFile(in.get(), partialLoad, nullptr, password, allowCPConversion);
}

namespace {

// A name beside the file, in its folder, that no other write of this process uses.
OdString temporaryNameBeside(const OdString& fileName) {
  static std::atomic<unsigned> counter{0};
  const std::string suffix = ".~" + std::to_string(getpid()) + "-" + std::to_string(++counter) + ".tmp";
  OdString name = fileName;
  name += suffix.c_str();
  return name;
}

}  // namespace

// The drawing goes into a new file beside the name, which replaces the old file only once it is whole: a
// write that fails keeps the user's drawing as it was.
KIT_MEMBER(void, dbWriteFile,
           (OdDbDatabase * self, const OdString& fileName, OdDb::SaveType type, OdDb::DwgVersion version,
            bool saveThumbnail, int dxfPrecision),
           "_ZN12OdDbDatabase9writeFileERK8OdStringN4OdDb8SaveTypeENS3_10DwgVersionEbi") {
  (void)saveThumbnail;  // a drawing's thumbnail is written when it has one (odDbSetThumbnailBitmap)
  dbCloseInput(self);
  std::string bytes;
  if (type == OdDb::kDxf) {
    bytes = odDbSaveDxf(self, dxfPrecision);
  } else {
    const std::vector<OdUInt8> image = odDbSaveDrawing(self, version);
    bytes.assign(image.begin(), image.end());
  }
  const OdString temporary = temporaryNameBeside(fileName);
  try {
    OdStreamBufPtr out =
        odrxSystemServices()->createFile(temporary, Oda::kFileWrite, Oda::kShareDenyReadWrite, Oda::kCreateAlways);
    for (std::size_t at = 0; at < bytes.size();) {
      const OdUInt32 n = static_cast<OdUInt32>(std::min<std::size_t>(bytes.size() - at, 1u << 20));
      out->putBytes(bytes.data() + at, n);
      at += n;
    }
  } catch (...) {
    DeleteFileW(temporary.c_str());
    throw;
  }
  if (!MoveFileExW(temporary.c_str(), fileName.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    DeleteFileW(temporary.c_str());
    throw OdError_CantOpenFile(fileName);
  }
}
