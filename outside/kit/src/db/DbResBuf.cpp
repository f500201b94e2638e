/*
 * Implements chains of typed values, in which a type code decides which stored field of a buffer
 * counts. _getType maps the code to a value type, and kindOf folds that into the kind which
 * getters and setters check and on which comparing and filing branch. A buffer can hold another
 * chain, so copying, comparing and filing recurse, and setResBuf and dwgInChain limit the depth.
 * Writing and reading must agree field by field, because the stream describes itself only by type
 * codes and counts.
 */
#include <algorithm>
#include <cstring>

#include "DbFiler.h"
#include "DbInternal.h"
#include "DbResBuf.h"
#include "DbSelectionSet.h"
#include "RxObjectImpl.h"

// The tests run upward and each range takes what the earlier lines left, so their order matters.
// Code 105 passes the test for 102, is caught as a handle, and never reaches the range up to 109;
// code 70 falls through to the range up to 79 and is a 16-bit integer.
OdDxfCode::Type OdDxfCode::_getType(int code) {
  using namespace OdResBufType;
  if (code < 0) return Unknown;
  if (code == 5) return Handle;
  if (code == 8) return LayerName;
  // Of the codes left here, 1, 3 and 4 are strings and the rest are names.
  if (code <= 9) return (code == 0 || code == 2 || code == 6 || code == 7 || code == 9) ? Name : String;
  if (code <= 19) return Point;
  if (code <= 39) return Double;
  if (code <= 49) return Double;
  if (code <= 59) return Angle;
  if (code <= 79) return Integer16;
  if (code <= 89) return Unknown;
  if (code <= 99) return Integer32;
  if (code <= 102) return String;
  if (code == 105) return Handle;
  if (code <= 109) return Unknown;
  if (code <= 112) return Point;
  if (code <= 149) return Double;
  if (code <= 159) return Unknown;
  if (code <= 169) return Integer64;
  if (code <= 179) return Integer16;
  if (code <= 209) return Unknown;
  if (code <= 219) return Point;
  if (code <= 239) return Double;
  if (code <= 269) return Unknown;
  if (code <= 279) return Integer16;
  if (code <= 289) return Integer8;
  if (code <= 299) return Bool;
  if (code <= 309) return String;
  if (code <= 319) return BinaryChunk;
  if (code <= 329) return Handle;
  if (code <= 339) return SoftPointerId;
  if (code <= 349) return HardPointerId;
  if (code <= 359) return SoftOwnershipId;
  if (code <= 369) return HardOwnershipId;
  if (code <= 389) return Integer16;
  if (code <= 399) return HardPointerId;
  if (code <= 409) return Integer16;
  if (code <= 419) return String;
  if (code <= 429) return Integer32;
  if (code <= 439) return String;
  if (code <= 459) return Integer32;
  if (code <= 469) return Double;
  if (code <= 479) return String;
  if (code <= 481) return HardPointerId;
  // Has to come before the range that ends at the same code.
  if (code == 999) return String;
  if (code <= 999) return Unknown;
  if (code == 1003) return LayerName;
  if (code == 1004) return BinaryChunk;
  if (code == 1005) return Handle;
  // The exact tests above have already taken 1003 to 1005 out of this range.
  if (code <= 1009) return String;
  if (code <= 1019) return Point;
  if (code <= 1059) return Double;
  if (code <= 1070) return Integer16;
  if (code == 1071) return Integer32;
  // Above 1071 there are no ranges, just single codes.
  switch (code) {
    case kRtReal: case kRtOrient: return Double;
    case kRtAngle: return Angle;
    case kRtPoint: case kRt3dPoint: return Point;
    case kRtShort: return Integer16;
    case kRtLong: return Integer32;
    case kRtString: return String;
    case kRtEntName: case kRtPickSet: return ObjectId;
    default: return Unknown;
  }
}

OdResBuf::OdResBuf() = default;
OdResBuf::~OdResBuf() {
  // Long chains are unlinked one by one, not by recursion.
  OdResBufPtr next = m_next;
  // Dropping this buffer's link leaves the local pointer as the next buffer's only holder, unless
  // someone else shares it. In A, B, C, freeing A empties B's link before B goes, so each
  // destructor finds nothing to follow. The loop stops at a shared buffer and leaves it and its
  // tail whole.
  m_next.release();
  while (!next.isNull() && next->numRefs() == 1) {
    OdResBufPtr after = next->m_next;
    next->m_next.release();
    next = after;
  }
}

OdResBuf::Kind OdResBuf::kindOf(int restype) {
  // 5011 is the colour code of the host's property values; the kit's own is 5022.
  if (restype == OdResBufType::kRtColor || restype == 5011) return Kind::kColor;
  if (restype == OdResBufType::kRtResBuf) return Kind::kResBuf;
  // A code that maps to no kind carries no value, and is filed as the bare code.
  switch (OdDxfCode::_getType(restype)) {
    case OdDxfCode::Name: case OdDxfCode::String: case OdDxfCode::LayerName: return Kind::kString;
    case OdDxfCode::Bool: return Kind::kBool;
    case OdDxfCode::Integer8: case OdDxfCode::Integer16: case OdDxfCode::Integer32: case OdDxfCode::Integer64:
      return Kind::kInt;
    case OdDxfCode::Double: case OdDxfCode::Angle: return Kind::kDouble;
    case OdDxfCode::Point: return Kind::kPoint;
    case OdDxfCode::BinaryChunk: return Kind::kBinary;
    case OdDxfCode::Handle: return Kind::kHandle;
    case OdDxfCode::ObjectId: case OdDxfCode::SoftPointerId: case OdDxfCode::HardPointerId:
    case OdDxfCode::SoftOwnershipId: case OdDxfCode::HardOwnershipId: return Kind::kId;
    default: return Kind::kNone;
  }
}

void OdResBuf::check(Kind kind) const {
  // Throws on a mismatch, so an accessor cannot touch a field that the type code does not select.
  if (kindOf(m_type) != kind) throw OdError_InvalidResBuf();
}

OdResBufPtr OdResBuf::newRb(int restype) {
  OdResBufPtr rb = OdRxObjectImpl<OdResBuf>::createObject();
  rb->m_type = restype;
  return rb;
}
OdResBufPtr OdResBuf::newRb(int restype, const OdString& v) { OdResBufPtr rb = newRb(restype); rb->setString(v); return rb; }
OdResBufPtr OdResBuf::newRb(int restype, OdInt32 v) {
  OdResBufPtr rb = newRb(restype);
  // An integer argument also serves codes of other kinds: code 40 with 1 stores 1.0, and code 290
  // with 1 stores true. A code that is none of the three throws in setInt32.
  if (kindOf(restype) == Kind::kBool) rb->setBool(v != 0);
  else if (kindOf(restype) == Kind::kDouble) rb->setDouble(v);
  else rb->setInt32(v);
  return rb;
}
OdResBufPtr OdResBuf::newRb(int restype, double v) { OdResBufPtr rb = newRb(restype); rb->setDouble(v); return rb; }
OdResBufPtr OdResBuf::newRb(int restype, const OdGePoint3d& v) { OdResBufPtr rb = newRb(restype); rb->setPoint3d(v); return rb; }
OdResBufPtr OdResBuf::newRb(int restype, const OdDbObjectId& v) { OdResBufPtr rb = newRb(restype); rb->setObjectId(v); return rb; }

// The stored fields stay as they are, so after a change of kind the value has to be set anew.
void OdResBuf::setRestype(int restype) { m_type = restype; }

// Hands back the detached rest of the chain; if the caller drops it and nobody else holds it, it
// is freed.
OdResBufPtr OdResBuf::setNext(OdResBuf* next) {
  OdResBufPtr old = m_next;
  m_next = next;
  return old;
}

OdResBufPtr OdResBuf::insert(OdResBuf* rb) {
  if (!rb) return OdResBufPtr();
  // Held in a pointer, because overwriting the link could free the rest. Inserting B, C after A in
  // A, D gives A, B, C, D. The inserted chain must not be part of this one already, or the links
  // would close into a ring.
  OdResBufPtr after = m_next;
  m_next = rb;
  rb->last()->m_next = after;
  return OdResBufPtr(rb);
}

OdResBufPtr OdResBuf::last() const {
  const OdResBuf* rb = this;
  while (!rb->m_next.isNull()) rb = rb->m_next.get();
  return OdResBufPtr(rb);
}

const OdString& OdResBuf::getString() const { check(Kind::kString); return m_string; }
void OdResBuf::setString(const OdString& v) { check(Kind::kString); m_string = v; }
bool OdResBuf::getBool() const {
  // Integer codes serve as flags too, with any value but 0 counting as true.
  if (kindOf(m_type) == Kind::kInt) return m_int != 0;
  check(Kind::kBool);
  return m_int != 0;
}
void OdResBuf::setBool(bool v) {
  if (kindOf(m_type) != Kind::kInt) check(Kind::kBool);
  m_int = v ? 1 : 0;
}
OdInt8 OdResBuf::getInt8() const { check(Kind::kInt); return static_cast<OdInt8>(m_int); }
void OdResBuf::setInt8(OdInt8 v) { check(Kind::kInt); m_int = v; }
// Integers of all widths share one 64-bit field, and the narrow getters cut it down: 70000 reads
// here as 4464.
OdInt16 OdResBuf::getInt16() const { check(Kind::kInt); return static_cast<OdInt16>(m_int); }
void OdResBuf::setInt16(OdInt16 v) { check(Kind::kInt); m_int = v; }
OdInt32 OdResBuf::getInt32() const { check(Kind::kInt); return static_cast<OdInt32>(m_int); }
void OdResBuf::setInt32(OdInt32 v) { check(Kind::kInt); m_int = v; }
OdInt64 OdResBuf::getInt64() const { check(Kind::kInt); return m_int; }
void OdResBuf::setInt64(OdInt64 v) { check(Kind::kInt); m_int = v; }
double OdResBuf::getDouble() const { check(Kind::kDouble); return m_double; }
void OdResBuf::setDouble(double v) { check(Kind::kDouble); m_double = v; }
const OdGePoint3d& OdResBuf::getPoint3d() const { check(Kind::kPoint); return m_point; }
void OdResBuf::setPoint3d(const OdGePoint3d& v) { check(Kind::kPoint); m_point = v; }
OdGePoint2d OdResBuf::getPoint2d() const { check(Kind::kPoint); return OdGePoint2d(m_point.x, m_point.y); }
// Flat values share the 3D field, so setting one also resets z to 0.
void OdResBuf::setPoint2d(const OdGePoint2d& v) { setPoint3d(OdGePoint3d(v.x, v.y, 0.0)); }
OdGeVector2d OdResBuf::getVector2d() const { check(Kind::kPoint); return OdGeVector2d(m_point.x, m_point.y); }
void OdResBuf::setVector2d(const OdGeVector2d& v) { setPoint3d(OdGePoint3d(v.x, v.y, 0.0)); }
OdGeVector3d OdResBuf::getVector3d() const { check(Kind::kPoint); return OdGeVector3d(m_point.x, m_point.y, m_point.z); }
void OdResBuf::setVector3d(const OdGeVector3d& v) { setPoint3d(OdGePoint3d(v.x, v.y, v.z)); }

// A pick set's buffer keeps its id getters (the kit reads a selection's entity through them) besides.
OdDbSelectionSet* OdResBuf::getPickSet() const {
  // Tests the exact code, because the kind of a pick set is the same as that of plain object ids.
  if (m_type != OdResBufType::kRtPickSet) throw OdError_InvalidResBuf();
  return static_cast<OdDbSelectionSet*>(m_object.get());
}
void OdResBuf::setPickSet(OdDbSelectionSet* v) {
  if (m_type != OdResBufType::kRtPickSet) throw OdError_InvalidResBuf();
  m_object = v;
}
OdResBuf* OdResBuf::getResBuf() const {
  check(Kind::kResBuf);
  return static_cast<OdResBuf*>(m_object.get());
}
namespace {
// Chains nest to a depth no real value needs; a deeper one would be filed and then refused as it is read
// back (as a damaged stream's claim is), so none is made.
constexpr int kMaxNesting = 32;

// The levels of nesting of the chain (1 for a chain holding no other), and whether it, or a chain nested in
// it, holds the buffer.
int nestingOf(const OdResBuf* chain, const OdResBuf* target, bool& holds) {
  // Chains side by side count by the deepest, not by their sum, so a flat chain gives 1, one that
  // holds flat chains gives 2, and null gives 0. The flag is only ever set to true, so the caller
  // starts it as false.
  int deepest = 0;
  for (const OdResBuf* rb = chain; rb; rb = rb->next().get()) {
    if (rb == target) holds = true;
    if (rb->restype() == OdResBufType::kRtResBuf) deepest = std::max(deepest, nestingOf(rb->getResBuf(), target, holds));
  }
  return chain ? deepest + 1 : 0;
}
}  // namespace

void OdResBuf::setResBuf(OdResBuf* v) {
  check(Kind::kResBuf);
  // A chain that holds this buffer would hold itself: it would never be freed, and its copies, comparisons
  // and filing would never end.
  bool holds = false;
  const int levels = nestingOf(v, this, holds);
  if (holds) throw OdError(eInvalidInput, OdString(u"A result buffer cannot hold a chain it is in"));
  // The nested chain may have up to 31 levels. With one outer chain around it that makes 32, which
  // fits the depths 0 to 31 that dwgInChain accepts. Null has 0 levels and simply clears the
  // value.
  if (levels >= kMaxNesting) throw OdError(eInvalidInput, OdString(u"Result buffers nested too deep"));
  m_object = v;
}
const OdArray<OdUInt8>& OdResBuf::getBinaryChunk() const { check(Kind::kBinary); return m_binary; }
void OdResBuf::setBinaryChunk(const OdArray<OdUInt8>& v) { check(Kind::kBinary); m_binary = v; }

OdDbHandle OdResBuf::getHandle() const {
  // A buffer that stores an id can give its handle, but setHandle refuses such a buffer, as it has
  // no database in which to look up an id.
  if (kindOf(m_type) == Kind::kId) return m_id.getHandle();
  check(Kind::kHandle);
  return m_handle;
}
void OdResBuf::setHandle(const OdDbHandle& v) {
  if (kindOf(m_type) == Kind::kId) throw OdError_InvalidResBuf();
  check(Kind::kHandle);
  m_handle = v;
}
OdDbObjectId OdResBuf::getObjectId(OdDbDatabase* database) const {
  // A stored handle becomes an id only with a database to look it up in; without one the answer is
  // null.
  if (kindOf(m_type) == Kind::kHandle) return database ? database->getOdDbObjectId(m_handle) : OdDbObjectId();
  check(Kind::kId);
  return m_id;
}
void OdResBuf::setObjectId(const OdDbObjectId& v) {
  if (kindOf(m_type) == Kind::kHandle) {
    // Only the handle is kept, so which database the id came from is lost.
    m_handle = v.getHandle();
    return;
  }
  check(Kind::kId);
  m_id = v;
}
OdCmColor OdResBuf::getColor() const {
  if (kindOf(m_type) == Kind::kInt) {
    OdCmColor c;
    // An integer code holds a colour as its index, cut to 16 bits. Setting one stores just the
    // index, so nothing else of the colour survives.
    c.setColorIndex(static_cast<OdInt16>(m_int));
    return c;
  }
  check(Kind::kColor);
  return m_color;
}
void OdResBuf::setColor(const OdCmColor& v) {
  if (kindOf(m_type) == Kind::kInt) {
    m_int = v.colorIndex();
    return;
  }
  check(Kind::kColor);
  m_color = v;
}

void OdResBuf::copyFrom(const OdRxObject* source) {
  const OdResBuf* src = dynamic_cast<const OdResBuf*>(source);
  if (!src) throw OdError_NotThatKindOfClass(source ? source->isA() : nullptr, desc());
  // Takes over the value but not the source's place in a chain.
  assignValue(*src);
}

// Copies all the fields whatever the kind, but not the next link. A nested chain is shared with
// the source afterwards, until copyChain replaces it.
void OdResBuf::assignValue(const OdResBuf& source) {
  const OdResBuf* src = &source;
  m_type = src->m_type;
  m_string = src->m_string;
  m_int = src->m_int;
  m_double = src->m_double;
  m_point = src->m_point;
  m_binary = src->m_binary;
  m_id = src->m_id;
  m_handle = src->m_handle;
  m_color = src->m_color;
  m_object = src->m_object;
}

OdResBufPtr OdResBuf::copyChain(const OdResBuf* head) {
  OdResBufPtr first, tail;
  for (const OdResBuf* rb = head; rb; rb = rb->m_next.get()) {
    OdResBufPtr c = newRb(rb->m_type);
    c->assignValue(*rb);
    // Nested chains are copied in depth, so changing the copy cannot reach the source. A pick
    // set's object stays shared.
    if (kindOf(rb->m_type) == Kind::kResBuf) c->m_object = copyChain(static_cast<const OdResBuf*>(rb->m_object.get()));
    if (first.isNull()) first = c;
    else tail->m_next = c;
    tail = c;
  }
  return first;
}

// Equal chains have the same codes and values in the same order. Doubles and coordinates are
// compared exactly, with no tolerance.
bool OdResBuf::chainsEqual(const OdResBuf* a, const OdResBuf* b) {
  for (; a && b; a = a->m_next.get(), b = b->m_next.get()) {
    if (a->m_type != b->m_type) return false;
    switch (kindOf(a->m_type)) {
      case Kind::kString: if (a->m_string != b->m_string) return false; break;
      case Kind::kBool: case Kind::kInt: if (a->m_int != b->m_int) return false; break;
      case Kind::kDouble: if (a->m_double != b->m_double) return false; break;
      case Kind::kPoint:
        if (a->m_point.x != b->m_point.x || a->m_point.y != b->m_point.y || a->m_point.z != b->m_point.z) return false;
        break;
      case Kind::kBinary:
        // The sizes are compared first, so memcmp stays within both chunks, and it is not called
        // for empty ones.
        if (a->m_binary.size() != b->m_binary.size() ||
            (a->m_binary.size() && std::memcmp(a->m_binary.getPtr(), b->m_binary.getPtr(), a->m_binary.size())))
          return false;
        break;
      case Kind::kHandle: if (a->m_handle != b->m_handle) return false; break;
      case Kind::kId: if (a->m_id != b->m_id) return false; break;
      case Kind::kColor: if (a->m_color != b->m_color) return false; break;
      case Kind::kResBuf:
        if (!chainsEqual(static_cast<const OdResBuf*>(a->m_object.get()), static_cast<const OdResBuf*>(b->m_object.get())))
          return false;
        break;
      case Kind::kNone: break;
    }
    // The switch has compared a pick set's id already; the set itself is compared by identity, not
    // by content.
    if (a->m_type == OdResBufType::kRtPickSet && a->m_object != b->m_object) return false;
  }
  // If one chain ends before the other, they differ.
  return a == nullptr && b == nullptr;
}

void OdResBuf::dwgOutChain(OdDbDwgFiler* filer, const OdResBuf* head) {
  // The count goes first, because the stream has no end mark for a chain.
  OdInt32 n = 0;
  for (const OdResBuf* rb = head; rb; rb = rb->m_next.get()) ++n;
  filer->wrInt32(n);
  for (const OdResBuf* rb = head; rb; rb = rb->m_next.get()) {
    filer->wrInt32(rb->m_type);
    switch (kindOf(rb->m_type)) {
      case Kind::kString: filer->wrString(rb->m_string); break;
      case Kind::kBool: filer->wrBool(rb->m_int != 0); break;
      // Integers of every width go out as 64 bits, and the reader relies on that.
      case Kind::kInt: filer->wrInt64(rb->m_int); break;
      case Kind::kDouble: filer->wrDouble(rb->m_double); break;
      case Kind::kPoint: filer->wrPoint3d(rb->m_point); break;
      case Kind::kBinary:
        filer->wrInt32(static_cast<OdInt32>(rb->m_binary.size()));
        filer->wrBytes(rb->m_binary.getPtr(), rb->m_binary.size());
        break;
      case Kind::kHandle: filer->wrDbHandle(rb->m_handle); break;
      case Kind::kId:
        // Keeps the strength of the reference that the code implies: 360 is written as a hard
        // owner and 340 as a hard pointer, while 330 and pick sets fall to the soft pointer.
        switch (OdDxfCode::_getType(rb->m_type)) {
          case OdDxfCode::HardPointerId: filer->wrHardPointerId(rb->m_id); break;
          case OdDxfCode::SoftOwnershipId: filer->wrSoftOwnershipId(rb->m_id); break;
          case OdDxfCode::HardOwnershipId: filer->wrHardOwnershipId(rb->m_id); break;
          default: filer->wrSoftPointerId(rb->m_id); break;
        }
        break;
      case Kind::kColor: rb->m_color.dwgOut(filer); break;
      // A null nested chain writes a count of 0, which reads back as null.
      case Kind::kResBuf: dwgOutChain(filer, static_cast<const OdResBuf*>(rb->m_object.get())); break;
      case Kind::kNone: break;
    }
  }
}

OdResBufPtr OdResBuf::dwgInChain(OdDbDwgFiler* filer) { return dwgInChain(filer, 0); }

// Nested chains are read to a depth no real value needs; deeper is damage, refused before the stack runs
// out.
OdResBufPtr OdResBuf::dwgInChain(OdDbDwgFiler* filer, int depth) {
  if (depth >= kMaxNesting) throw OdError(eInvalidInput, OdString(u"Result buffers nested too deep"));
  OdInt32 n = filer->rdInt32();
  if (n < 0) throw OdError(eInvalidInput, OdString(u"Negative result buffer count"));
  OdResBufPtr first, tail;
  // Testing the filer on each turn ends the loop soon after the data runs out, however large a
  // damaged count is.
  for (OdInt32 i = 0; i < n && filer->filerStatus() == eOk; ++i) {
    OdResBufPtr rb = newRb(filer->rdInt32());
    switch (kindOf(rb->m_type)) {
      case Kind::kString: rb->m_string = filer->rdString(); break;
      case Kind::kBool: rb->m_int = filer->rdBool() ? 1 : 0; break;
      case Kind::kInt: rb->m_int = filer->rdInt64(); break;
      case Kind::kDouble: rb->m_double = filer->rdDouble(); break;
      case Kind::kPoint: rb->m_point = filer->rdPoint3d(); break;
      case Kind::kBinary: {
        // Chunks up to 67108864 bytes are accepted, and the size is checked before anything is
        // allocated.
        OdInt32 size = filer->rdInt32();
        // A damaged size must not turn into a huge allocation.
        if (size < 0 || size > (1 << 26)) throw OdError(eInvalidInput, OdString(u"Bad binary chunk size"));
        std::vector<OdUInt8> bytes(static_cast<std::size_t>(size));
        filer->rdBytes(bytes.data(), static_cast<OdUInt32>(size));
        rb->m_binary.clear();
        for (OdUInt8 b : bytes) rb->m_binary.push_back(b);
        break;
      }
      case Kind::kHandle: rb->m_handle = filer->rdDbHandle(); break;
      case Kind::kId:
        // Must mirror the branches of dwgOutChain, so that each reference is read by the call
        // matching the one that wrote it.
        switch (OdDxfCode::_getType(rb->m_type)) {
          case OdDxfCode::HardPointerId: rb->m_id = filer->rdHardPointerId(); break;
          case OdDxfCode::SoftOwnershipId: rb->m_id = filer->rdSoftOwnershipId(); break;
          case OdDxfCode::HardOwnershipId: rb->m_id = filer->rdHardOwnershipId(); break;
          default: rb->m_id = filer->rdSoftPointerId(); break;
        }
        break;
      case Kind::kColor: rb->m_color.dwgIn(filer); break;
      // Each nested chain is one level deeper, and this is what the depth limit counts.
      case Kind::kResBuf: rb->m_object = dwgInChain(filer, depth + 1); break;
      case Kind::kNone: break;
    }
    if (first.isNull()) first = rb;
    else tail->m_next = rb;
    tail = rb;
  }
  // A chain cut short by a read error is thrown away, never returned in part. dwgInFields depends
  // on this to keep its object's old xdata.
  if (filer->filerStatus() != eOk) throw OdError(filer->filerStatus());
  return first;
}
