/*
 * Keeps an object's fields in memory as a type tag byte followed by the raw value bytes, and gives
 * them back with the tag checked. Writing goes through put, which cuts the data at the position
 * and appends; reading tries takeExact first and falls back on beginRead and take, which convert
 * or fail. Both directions share m_pos, while m_bytes and m_size describe either the filer's own
 * vector or a caller's view. Ids pass through the readId and wroteId hooks, by which the deep
 * clone filer gathers owned and hard-pointed objects as an object files out.
 */
#include <cstring>

#include "DbInternal.h"
#include "RxObjectImpl.h"

// ---- OdDbFiler / OdDbDwgFiler / OdDbDxfFiler ---------------------------------------------------------

OdDbFiler::OdDbFiler() = default;
OdDbFiler::~OdDbFiler() = default;
OdResult OdDbFiler::filerStatus() const { return m_status; }
void OdDbFiler::setFilerStatus(OdResult status) { m_status = status; }
void OdDbFiler::resetFilerStatus() { m_status = eOk; }
OdDbDatabase* OdDbFiler::database() const { return nullptr; }
OdDb::DwgVersion OdDbFiler::dwgVersion(OdDb::MaintReleaseVer* maintVer) const {
  if (maintVer) *maintVer = OdDb::kMRelease0;
  return OdDb::kDHL_CURRENT;
}
OdDbIdMapping* OdDbDwgFiler::idMapping() const { return nullptr; }

// ---- OdDbMemoryFiler --------------------------------------------------------------------------------

OdDbMemoryFiler::OdDbMemoryFiler() = default;
OdDbMemoryFiler::~OdDbMemoryFiler() = default;

const char* OdDbMemoryFiler::fieldTypeName(FieldType type) {
  static const char* const names[] = {"nothing",        "Bool",           "Int8",          "Int16",
                                      "Int32",          "Int64",          "Double",        "String",
                                      "Bytes",          "DbHandle",       "SoftOwnershipId", "HardOwnershipId",
                                      "HardPointerId",  "SoftPointerId",  "Point2d",       "Point3d",
                                      "Vector2d",       "Vector3d",       "Scale3d"};
  // The names stand in the order of the FieldType values, so a new type needs its name at the same
  // place. A tag byte from damaged data may lie past the last one.
  return type <= kScale3d ? names[type] : "unknown";
}

// Turns a view into the filer's own copy before the vector is used. The content is the same, so
// m_pos stays valid.
void OdDbMemoryFiler::own() {
  if (!m_viewing) return;
  m_data.assign(m_bytes, m_bytes + m_size);
  sync();
}

const std::vector<OdUInt8>& OdDbMemoryFiler::data() const {
  // Although const, this may copy: a view must be in the vector before a reference to the vector
  // can stand for the data.
  const_cast<OdDbMemoryFiler*>(this)->own();
  return m_data;
}

void OdDbMemoryFiler::setData(const std::vector<OdUInt8>& data) {
  m_data = data;
  sync();
  m_pos = 0;
  m_status = eOk;
}

void OdDbMemoryFiler::swapData(std::vector<OdUInt8>& data) {
  // Without this the caller would get what the vector held before the view, not the viewed bytes.
  own();
  m_data.swap(data);
  sync();
  m_pos = 0;
  m_status = eOk;
}

// Copies nothing: the bytes must stay alive and unchanged while they are viewed. A write, or a
// call of data(), ends the view by copying it.
void OdDbMemoryFiler::setView(const OdUInt8* data, std::size_t length) {
  m_bytes = data;
  m_size = length;
  m_viewing = true;
  m_pos = 0;
  m_status = eOk;
}

void OdDbMemoryFiler::setData(const OdUInt8* data, OdUInt64 length) {
  m_data.assign(data, data + length);
  sync();
  m_pos = 0;
  m_status = eOk;
}

void OdDbMemoryFiler::reset() {
  // clear keeps the vector's capacity, so a filer used again fills the same buffer.
  m_data.clear();
  sync();
  m_pos = 0;
  m_status = eOk;
}

// Peeks at the tag without moving; kNoField means the end of the data. The byte is not checked, so
// damaged data can give a value that is no FieldType.
OdDbMemoryFiler::FieldType OdDbMemoryFiler::nextFieldType() const {
  return m_pos < m_size ? static_cast<FieldType>(m_bytes[m_pos]) : kNoField;
}

void OdDbMemoryFiler::seek(OdInt64 offset, OdDb::FilerSeekType seekType) {
  OdInt64 base = seekType == OdDb::kSeekFromStart ? 0
                 : seekType == OdDb::kSeekFromCurrent ? static_cast<OdInt64>(m_pos)
                                                      : static_cast<OdInt64>(m_size);
  OdInt64 target = base + offset;
  // The end itself is a valid place, where appending goes on. With 20 bytes, -4 from the end gives
  // 16, and +1 from the end gives 21 and throws, leaving m_pos and m_status as they were.
  if (target < 0 || target > static_cast<OdInt64>(m_size))
    throw OdError(eInvalidInput, OdString(u"Filer seek outside its data"));
  m_pos = static_cast<std::size_t>(target);
}

// Does not return, and callers rely on that: they use the data right after their check without
// testing again.
void OdDbMemoryFiler::fail(OdResult code, const char* what) {
  // The first failure is the one to tell: a reader that went on after it fails again for another reason.
  if (m_status == eOk) m_status = code;
  OdString text(what);
  throw OdError(code, text);
}

void OdDbMemoryFiler::put(const void* bytes, std::size_t n) {
  // The steps below work on the vector, which does not hold the bytes of a view until they are
  // copied in.
  own();
  // Writing in the middle overwrites from there on (as a rewound file would).
  if (m_pos < m_data.size()) m_data.resize(m_pos);
  // Appended, not resized and copied over: no zero fill of the new bytes.
  const OdUInt8* from = static_cast<const OdUInt8*>(bytes);
  // An object files hundreds of bytes in small fields: start with room for them rather than doubling up from one.
  if (m_data.capacity() == 0) m_data.reserve(512);
  if (n) m_data.insert(m_data.end(), from, from + n);
  // The insert may have moved the vector's buffer, and the resize changed its length, so m_bytes
  // and m_size must be taken again before the next read.
  sync();
  m_pos = m_data.size();
}

void OdDbMemoryFiler::take(void* bytes, std::size_t n) {
  // Compared with what is left rather than as m_pos + n, which could wrap for a huge n. This
  // relies on m_pos never being past m_size.
  if (n > m_size - m_pos) fail(eEndOfFile, "Filer read past the end of its data");
  if (n == 0) return;  // an empty read may come with no buffer at all
  std::memcpy(bytes, m_bytes + m_pos, n);
  m_pos += n;
}

namespace {
// A range test: it holds only while the numeric kinds stay next to each other in the enumeration,
// from kBool to kDouble.
bool isNumeric(OdDbMemoryFiler::FieldType t) {
  return t >= OdDbMemoryFiler::kBool && t <= OdDbMemoryFiler::kDouble;
}
bool isId(OdDbMemoryFiler::FieldType t) {
  return t >= OdDbMemoryFiler::kSoftOwnershipId && t <= OdDbMemoryFiler::kSoftPointerId;
}
}  // namespace

// Checks the tag and steps over it. The stored kind is returned because it, not the wanted one,
// tells how many value bytes follow.
OdDbMemoryFiler::FieldType OdDbMemoryFiler::beginRead(FieldType wanted) {
  if (m_pos >= m_size) fail(eEndOfFile, "Filer read past the end of its data");
  FieldType stored = static_cast<FieldType>(m_bytes[m_pos]);
  // Unless strict, numbers read as other numbers and ids as other kinds of id: an Int16 may be
  // read as a double, but a String read as an Int32 fails.
  bool ok = stored == wanted || (!m_strict && ((isNumeric(stored) && isNumeric(wanted)) || (isId(stored) && isId(wanted))));
  if (!ok) {
    char text[160];
    std::snprintf(text, sizeof text, "Filer field at offset %llu is %s, read as %s",
                  static_cast<unsigned long long>(m_pos), fieldTypeName(stored), fieldTypeName(wanted));
    fail(eWrongFieldType, text);
  }
  ++m_pos;
  return stored;
}

namespace {
// Runs a read; when it fails the position goes back to the field.
template <class Read>
auto keepingPosition(std::size_t& pos, Read read) -> decltype(read()) {
  std::size_t start = pos;
  try {
    return read();
  } catch (...) {
    // The caller can then try the same field as another type. The filer's status still keeps the
    // failure.
    pos = start;
    throw;
  }
}
}  // namespace

double OdDbMemoryFiler::readNumber(FieldType wanted) {
  return keepingPosition(m_pos, [&]() -> double {
    // Kept for the message: when the range check fails, m_pos is already past the value.
    const std::size_t at = m_pos;
    FieldType stored = beginRead(wanted);
    double v;
    switch (stored) {
      case kBool: case kInt8: { OdInt8 n; take(&n, 1); v = n; break; }
      case kInt16: { OdInt16 n; take(&n, 2); v = n; break; }
      case kInt32: { OdInt32 n; take(&n, 4); v = n; break; }
      case kInt64: { OdInt64 n; take(&n, 8); v = static_cast<double>(n); break; }
      // Only kDouble is left here, since beginRead lets nothing but numeric kinds through for a
      // numeric request.
      default: take(&v, 8); break;
    }
    // A converted value must fit the integer kind asked for (NaN fits none): past it the conversion would
    // be undefined, and the value is damage.
    bool fits = true;
    switch (wanted) {
      // The later cast drops the fraction, so the bounds lie one whole step outside the range:
      // 127.9 becomes 127 and -128.9 becomes -128, while 128.0 is refused.
      case kInt8: fits = v > -129.0 && v < 128.0; break;
      case kInt16: fits = v > -32769.0 && v < 32768.0; break;
      case kInt32: fits = v > -2147483649.0 && v < 2147483648.0; break;
      // Near this size doubles are far more than 1 apart, so the lower bound is included itself
      // instead of a value one below it.
      case kInt64: fits = v >= -0x1p63 && v < 0x1p63; break;
      default: break;
    }
    if (!fits) {
      char text[160];
      std::snprintf(text, sizeof text, "Filer field at offset %llu does not fit %s",
                    static_cast<unsigned long long>(at), fieldTypeName(wanted));
      fail(eWrongFieldType, text);
    }
    return v;
  });
}

// A field stored as the type it is read as is taken as it stands: what readNumber would give for it, without
// the conversion through a double and its range checks (an object's stream is read this way field by field).
namespace {
template <class T>
T valueAt(const OdUInt8* p) {
  T v;
  // Values follow a one-byte tag and are seldom aligned, so they are copied out rather than read
  // through a cast pointer.
  std::memcpy(&v, p, sizeof v);
  return v;
}
}  // namespace

bool OdDbMemoryFiler::rdBool() {
  // takeExact gives null when the field cannot be taken directly; readNumber then converts it or
  // reports why not. An Int32 of 0 reads as false, a double of 0.5 as true.
  if (const OdUInt8* p = takeExact(kBool, 1)) return p[0] != 0;
  return readNumber(kBool) != 0.0;
}
OdInt8 OdDbMemoryFiler::rdInt8() {
  if (const OdUInt8* p = takeExact(kInt8, 1)) return valueAt<OdInt8>(p);
  return static_cast<OdInt8>(readNumber(kInt8));
}
OdInt16 OdDbMemoryFiler::rdInt16() {
  if (const OdUInt8* p = takeExact(kInt16, 2)) return valueAt<OdInt16>(p);
  return static_cast<OdInt16>(readNumber(kInt16));
}
OdInt32 OdDbMemoryFiler::rdInt32() {
  if (const OdUInt8* p = takeExact(kInt32, 4)) return valueAt<OdInt32>(p);
  // A stored double loses its fraction here: 3.9 reads as 3.
  return static_cast<OdInt32>(readNumber(kInt32));
}
double OdDbMemoryFiler::rdDouble() {
  if (const OdUInt8* p = takeExact(kDouble, 8)) return valueAt<double>(p);
  return readNumber(kDouble);
}

OdInt64 OdDbMemoryFiler::rdInt64() {
  // Read exactly: a double does not hold every 64-bit value.
  if (const OdUInt8* p = takeExact(kInt64, 8)) return valueAt<OdInt64>(p);
  // Reached for another stored kind or a failing read. The smaller integers pass through a double
  // without loss.
  return static_cast<OdInt64>(readNumber(kInt64));
}

OdString OdDbMemoryFiler::rdString() {
  // The count and the units in one step when they are all there.
  if (m_pos < m_size && m_bytes[m_pos] == kString && m_size - m_pos >= 5) {
    const OdUInt32 n = valueAt<OdUInt32>(m_bytes + m_pos + 1);
    // Dividing the bytes left avoids an overflow of n * 2. "AB" takes 1 + 4 + 4 = 9 bytes, so with
    // 9 left, a count of 2 passes; a count of 3 goes to the general read, which fails.
    if (n <= (m_size - m_pos - 5) / 2) {
      OdString text;
      if (n) std::memcpy(text.getBufferSetLength(static_cast<int>(n)), m_bytes + m_pos + 5, n * 2u);
      m_pos += 5 + n * 2u;
      return text;
    }
  }
  return keepingPosition(m_pos, [&] {
    beginRead(kString);
    OdUInt32 n;
    take(&n, 4);
    // Tested before the string is made, so that a damaged count cannot ask for gigabytes.
    if (n > (m_size - m_pos) / 2) fail(eEndOfFile, "Filer string longer than its data");
    std::u16string text(n, u'\0');
    take(text.data(), n * 2u);
    return OdString(std::u16string_view(text));
  });
}

void OdDbMemoryFiler::rdBytes(void* buffer, OdUInt32 numBytes) {
  keepingPosition(m_pos, [&] {
    beginRead(kBytes);
    OdUInt32 n;
    take(&n, 4);
    // The stored count must match exactly, before anything is copied, so the caller's buffer is
    // never overrun or left partly filled.
    if (n != numBytes) {
      char text[120];
      std::snprintf(text, sizeof text, "Filer byte block of %u bytes read as %u bytes", n, numBytes);
      fail(eWrongFieldType, text);
    }
    take(buffer, n);
  });
}

OdDbHandle OdDbMemoryFiler::rdDbHandle() {
  return keepingPosition(m_pos, [&] {
    beginRead(kHandle);
    OdUInt64 v;
    take(&v, 8);
    return OdDbHandle(v);
  });
}

OdDbObjectId OdDbMemoryFiler::readAnyId(FieldType wanted) {
  if (const OdUInt8* p = takeExact(wanted, 8)) {
    const OdUInt64 v = valueAt<OdUInt64>(p);
    // The value is the stub's address, meaningful only in this process while that stub exists.
    if (m_idStorage == kIdsAsIds) return readId(wanted, OdDbObjectId(reinterpret_cast<OdDbStub*>(static_cast<OdUIntPtr>(v))));
    // A zero handle is the null id and needs no database.
    if (v == 0) return readId(wanted, OdDbObjectId());
    if (m_database) return readId(wanted, m_database->getOdDbObjectId(OdDbHandle(v), true));
    // takeExact has already passed the tag and the 8 handle bytes, so the position goes back those
    // 9.
    m_pos -= 9;  // the general read fails with its message
  }
  return keepingPosition(m_pos, [&] {
    beginRead(wanted);
    OdUInt64 v;
    take(&v, 8);
    OdDbObjectId id;
    if (m_idStorage == kIdsAsIds) {
      id = OdDbObjectId(reinterpret_cast<OdDbStub*>(static_cast<OdUIntPtr>(v)));
    } else if (v != 0) {
      if (!m_database) fail(eNotInDatabase, "Filer reads handles without a database");
      id = m_database->getOdDbObjectId(OdDbHandle(v), true);
    }
    // The hook is told the kind asked for, which may differ from the kind stored.
    return readId(wanted, id);
  });
}

OdDbObjectId OdDbMemoryFiler::rdSoftOwnershipId() { return readAnyId(kSoftOwnershipId); }
OdDbObjectId OdDbMemoryFiler::rdHardOwnershipId() { return readAnyId(kHardOwnershipId); }
OdDbObjectId OdDbMemoryFiler::rdHardPointerId() { return readAnyId(kHardPointerId); }
OdDbObjectId OdDbMemoryFiler::rdSoftPointerId() { return readAnyId(kSoftPointerId); }

// Points, vectors and scales are in no convertible group, so a Vector3d read as a Point3d fails
// even when the filer is not strict.
void OdDbMemoryFiler::readDoubles(FieldType type, double* out, int n) {
  if (const OdUInt8* p = takeExact(type, sizeof(double) * n)) {
    std::memcpy(out, p, sizeof(double) * n);
    return;
  }
  keepingPosition(m_pos, [&] {
    beginRead(type);
    take(out, sizeof(double) * n);
  });
}

OdGePoint2d OdDbMemoryFiler::rdPoint2d() { double v[2]; readDoubles(kPoint2d, v, 2); return OdGePoint2d(v[0], v[1]); }
OdGePoint3d OdDbMemoryFiler::rdPoint3d() { double v[3]; readDoubles(kPoint3d, v, 3); return OdGePoint3d(v[0], v[1], v[2]); }
OdGeVector2d OdDbMemoryFiler::rdVector2d() { double v[2]; readDoubles(kVector2d, v, 2); return OdGeVector2d(v[0], v[1]); }
OdGeVector3d OdDbMemoryFiler::rdVector3d() { double v[3]; readDoubles(kVector3d, v, 3); return OdGeVector3d(v[0], v[1], v[2]); }
OdGeScale3d OdDbMemoryFiler::rdScale3d() { double v[3]; readDoubles(kScale3d, v, 3); return OdGeScale3d(v[0], v[1], v[2]); }

namespace {
// A field as it is stored: its tag, then the value's bytes.
template <class T>
struct Tagged {
  // One array for tag and value lets a single put store the field, with no padding between: an
  // Int32 takes 5 bytes.
  OdUInt8 bytes[1 + sizeof(T)];
  Tagged(OdDbMemoryFiler::FieldType type, const T& v) {
    bytes[0] = static_cast<OdUInt8>(type);
    std::memcpy(bytes + 1, &v, sizeof(T));
  }
};
}  // namespace

// The size stored follows from the value's static type, so an argument of another width changes
// the layout the readers expect; hence the casts to OdUInt32 for counts.
#define KITDB_PUT_FIELD(type, value)   \
  do {                                 \
    Tagged field(type, value);         \
    put(field.bytes, sizeof field.bytes); \
  } while (false)

void OdDbMemoryFiler::wrBool(bool value) { OdUInt8 b[2] = {kBool, static_cast<OdUInt8>(value ? 1 : 0)}; put(b, 2); }
void OdDbMemoryFiler::wrInt8(OdInt8 value) { OdUInt8 b[2] = {kInt8, static_cast<OdUInt8>(value)}; put(b, 2); }
void OdDbMemoryFiler::wrInt16(OdInt16 value) { KITDB_PUT_FIELD(kInt16, value); }
void OdDbMemoryFiler::wrInt32(OdInt32 value) { KITDB_PUT_FIELD(kInt32, value); }
void OdDbMemoryFiler::wrInt64(OdInt64 value) { KITDB_PUT_FIELD(kInt64, value); }
void OdDbMemoryFiler::wrDouble(double value) { KITDB_PUT_FIELD(kDouble, value); }
void OdDbMemoryFiler::wrDbHandle(const OdDbHandle& value) { KITDB_PUT_FIELD(kHandle, value.value()); }

void OdDbMemoryFiler::wrString(const OdString& value) {
  KITDB_PUT_FIELD(kString, static_cast<OdUInt32>(value.getLength()));
  // The count is in 16-bit units, the length here in bytes. No terminator is stored.
  put(value.c_str(), static_cast<std::size_t>(value.getLength()) * 2);
}

void OdDbMemoryFiler::wrBytes(const void* buffer, OdUInt32 numBytes) {
  KITDB_PUT_FIELD(kBytes, numBytes);
  // An empty block is just its tag and a zero count, and its buffer may be null.
  if (numBytes) put(buffer, numBytes);
}

void OdDbMemoryFiler::writeId(FieldType type, const OdDbObjectId& id) {
  OdUInt64 v = m_idStorage == kIdsAsIds ? static_cast<OdUInt64>(reinterpret_cast<OdUIntPtr>(id.stub()))
                                        : id.getHandle().value();
  KITDB_PUT_FIELD(type, v);
  // Called once the field is stored, with the id itself, so an override sees the object whichever
  // form was written.
  wroteId(type, id);
}

void OdDbMemoryFiler::wrSoftOwnershipId(const OdDbObjectId& value) { writeId(kSoftOwnershipId, value); }
void OdDbMemoryFiler::wrHardOwnershipId(const OdDbObjectId& value) { writeId(kHardOwnershipId, value); }
void OdDbMemoryFiler::wrHardPointerId(const OdDbObjectId& value) { writeId(kHardPointerId, value); }
void OdDbMemoryFiler::wrSoftPointerId(const OdDbObjectId& value) { writeId(kSoftPointerId, value); }

void OdDbMemoryFiler::writePair(FieldType type, double a, double b) {
  struct { double v[2]; } pair{{a, b}};
  KITDB_PUT_FIELD(type, pair);
}
void OdDbMemoryFiler::writeTriple(FieldType type, double a, double b, double c) {
  struct { double v[3]; } triple{{a, b, c}};
  KITDB_PUT_FIELD(type, triple);
}
#undef KITDB_PUT_FIELD
void OdDbMemoryFiler::wrPoint2d(const OdGePoint2d& v) { writePair(kPoint2d, v.x, v.y); }
void OdDbMemoryFiler::wrPoint3d(const OdGePoint3d& v) { writeTriple(kPoint3d, v.x, v.y, v.z); }
void OdDbMemoryFiler::wrVector2d(const OdGeVector2d& v) { writePair(kVector2d, v.x, v.y); }
void OdDbMemoryFiler::wrVector3d(const OdGeVector3d& v) { writeTriple(kVector3d, v.x, v.y, v.z); }
void OdDbMemoryFiler::wrScale3d(const OdGeScale3d& v) { writeTriple(kScale3d, v.sx, v.sy, v.sz); }

// The hooks do nothing here; a derived filer overrides them to replace ids as they are read or to
// note them as they are written.
OdDbObjectId OdDbMemoryFiler::readId(FieldType, const OdDbObjectId& stored) { return stored; }
void OdDbMemoryFiler::wroteId(FieldType, const OdDbObjectId&) {}

// ---- OdDbDeepCloneFiler ------------------------------------------------------------------------------

OdDbDeepCloneFiler::OdDbDeepCloneFiler() { setFilerType(OdDb::kDeepCloneFiler); }
OdDbDeepCloneFiler::~OdDbDeepCloneFiler() = default;

OdSmartPtr<OdDbDeepCloneFiler> OdDbDeepCloneFiler::createObject(OdDbIdMapping& idMap) {
  OdSmartPtr<OdDbDeepCloneFiler> filer = OdRxObjectImpl<OdDbDeepCloneFiler>::createObject();
  filer->setIdMapping(&idMap);
  filer->setDatabase(idMap.origDb());
  // These four contexts replace the filer type the constructor set; any other copy keeps
  // kDeepCloneFiler.
  if (idMap.deepCloneContext() == OdDb::kDcWblock || idMap.deepCloneContext() == OdDb::kDcWblkObjects ||
      idMap.deepCloneContext() == OdDb::kDcInsert || idMap.deepCloneContext() == OdDb::kDcInsertCopy)
    filer->setFilerType(OdDb::kWblockCloneFiler);
  return filer;
}

// Gives each owned id once, in the order first written. The place is kept between calls, so ids
// written after a false answer are still handed out by later calls.
bool OdDbDeepCloneFiler::getNextOwnedObject(OdDbObjectId& id) {
  if (m_nextOwned >= m_owned.size()) return false;
  id = m_owned[m_nextOwned++];
  return true;
}

void OdDbDeepCloneFiler::wroteId(FieldType type, const OdDbObjectId& id) {
  if (id.isNull()) return;
  // Soft pointers are in neither list. An object both owned and hard-pointed is in both, but only
  // once in each.
  if (type == kHardOwnershipId || type == kSoftOwnershipId) {
    if (!m_owned.contains(id)) m_owned.push_back(id);
  } else if (type == kHardPointerId) {
    if (!m_hardPointers.contains(id)) m_hardPointers.push_back(id);
  }
}
