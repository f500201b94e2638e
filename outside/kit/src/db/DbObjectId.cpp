/*
 * Converts handles to and from hexadecimal text, and lets an id answer for its object and open it.
 * An id wraps a stub pointer, so its queries test for null before reading the stub. The open calls
 * share OdDbObjectAccess::open and differ in how they report failure: by result, by null pointer
 * or by a throw.
 */
#include "DbInternal.h"

// ---- OdDbHandle ---------------------------------------------------------------------------------------

namespace {
OdUInt64 parseHex(const std::u16string& text) {
  // Sixteen digits fill 64 bits. Empty, longer or non-hexadecimal text gives 0, the same as the
  // text "0".
  if (text.empty() || text.size() > 16) return 0;
  OdUInt64 v = 0;
  for (char16_t c : text) {
    int d;
    if (c >= u'0' && c <= u'9') d = c - u'0';
    else if (c >= u'a' && c <= u'f') d = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F') d = c - u'A' + 10;
    else return 0;
    // For "1F" this gives 1, then 1 * 16 + 15 = 31.
    v = (v << 4) | static_cast<OdUInt64>(d);
  }
  return v;
}
}  // namespace

OdDbHandle::OdDbHandle(const OdString& hexText) : m_value(parseHex(hexText.str())) {}
OdDbHandle::OdDbHandle(const char* hexText) : m_value(parseHex(OdString(hexText).str())) {}

void OdDbHandle::getIntoAsciiBuffer(OdChar* buffer) const {
  static const char16_t digits[] = u"0123456789ABCDEF";
  OdChar tmp[17];
  int n = 0;
  OdUInt64 v = m_value;
  // Digits come out lowest first and are reversed below. The loop runs at least once, so zero
  // prints as "0". The caller's buffer needs room for 17 characters.
  do {
    tmp[n++] = digits[v & 0xF];
    v >>= 4;
  } while (v);
  for (int i = 0; i < n; ++i) buffer[i] = tmp[n - 1 - i];
  buffer[n] = 0;
}

OdString OdDbHandle::ascii() const {
  OdChar buffer[17];
  getIntoAsciiBuffer(buffer);
  return OdString(buffer);
}

// ---- OdDbObjectId -------------------------------------------------------------------------------------

const OdDbObjectId OdDbObjectId::kNull;

bool OdDbObjectId::isValid() const { return m_id && m_id->database && m_id->object; }
bool OdDbObjectId::isErased() const { return m_id && m_id->erased; }

bool OdDbObjectId::isEffectivelyErased() const {
  OdDbStub* s = m_id;
  // Climbs from owner to owner. The limit of 256 ends the walk if owners form a ring.
  for (int depth = 0; s && depth < 256; ++depth) {
    if (s->erased) return true;
    if (!s->object) return false;
    s = s->object->ownerId().stub();
  }
  return false;
}

OdDbHandle OdDbObjectId::getHandle() const { return m_id ? m_id->handle : OdDbHandle(); }
OdDbDatabase* OdDbObjectId::database() const { return m_id ? m_id->database : nullptr; }

bool OdDbObjectId::operator<(const OdDbObjectId& id) const {
  // Null sorts before any other id, and two nulls are equal.
  if (!m_id || !id.m_id) return m_id == nullptr && id.m_id != nullptr;
  if (m_id->database != id.m_id->database) return m_id->database < id.m_id->database;
  return m_id->handle < id.m_id->handle;
}

OdResult OdDbObjectId::openObject(OdDbObjectPtr& object, OdDb::OpenMode mode, bool openErasedOne) const {
  // Open leaves the pointer alone on failure, so it is emptied first.
  object.release();
  return OdDbObjectAccess::open(m_id, mode, openErasedOne, object);
}

OdDbObjectPtr OdDbObjectId::openObject(OdDb::OpenMode mode, bool openErasedOne) const {
  OdDbObjectPtr object;
  OdDbObjectAccess::open(m_id, mode, openErasedOne, object);
  return object;
}

OdDbObjectPtr OdDbObjectId::safeOpenObject(OdDb::OpenMode mode, bool openErasedOne) const {
  OdDbObjectPtr object;
  OdResult res = OdDbObjectAccess::open(m_id, mode, openErasedOne, object);
  if (res != eOk) throw OdError(res);
  return object;
}
