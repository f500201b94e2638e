/*
 * Stores the text parts of a description, each with a kind, a shift vector and an angle, and files
 * them to and from a drawing. An array owns its parts and copies whatever is handed in, so no part
 * is shared between arrays. Both readers collect a record in locals and replace the members only
 * once it has been read whole. The order of the reads must match the order of the writes.
 */
#include "DescString.h"

#include <utility>

#include "DbFiler.h"
#include "DwgText.h"
#include "OdError.h"

namespace {

constexpr OdInt32 kRecordMark = 31;
constexpr OdInt32 kStringVersion = 3;
constexpr OdInt32 kArrayVersion = 1;

// Bytes between the filer's position and its end, or the most there could be when it cannot tell.
OdUInt64 bytesLeft(OdDbDwgFiler* filer) {
  // The position is put back, so the caller goes on reading where it was. A filer that throws on
  // tell or seek gives the largest value, which lets any count pass.
  try {
    const OdUInt64 here = filer->tell();
    filer->seek(0, OdDb::kSeekFromEnd);
    const OdUInt64 end = filer->tell();
    filer->seek(static_cast<OdInt64>(here), OdDb::kSeekFromStart);
    return end > here ? end - here : 0;
  } catch (const OdError&) {
    return ~OdUInt64(0);
  }
}

// The filer's status is set along with the return value, so a caller that looks at only one of
// them still sees the failure.
OdResult refuse(OdDbDwgFiler* filer) {
  filer->setFilerStatus(eInvalidInput);
  return eInvalidInput;
}

}  // namespace

DescString::DescString() = default;

DescString::DescString(const DescString& source) { assign(source); }

DescString::DescString(const char16_t* text, int32_t kind) : m_kind(kind) { setText(text); }

DescString::~DescString() = default;

void DescString::assign(const DescString& source) {
  if (&source == this) return;
  m_text = source.m_text;
  m_hasText = source.m_hasText;
  m_kind = source.m_kind;
  m_shiftVector = source.m_shiftVector;
  m_angle = source.m_angle;
}

void DescString::setText(const char16_t* text) {
  // A null text and an empty one both store an empty string; m_hasText tells them apart.
  m_hasText = text != nullptr;
  m_text = text ? std::u16string(text) : std::u16string();
}

OdResult DescString::dwgOutFields(OdDbDwgFiler* filer) const {
  filer->wrInt32(kRecordMark);
  filer->wrInt32(kStringVersion);
  filer->wrVector3d(m_shiftVector);
  const OdResult written = WriteDwgText(filer, getString());
  if (written != eOk) return written;
  filer->wrInt32(m_kind);
  filer->wrDouble(m_angle);
  return filer->filerStatus();
}

OdResult DescString::dwgInFields(OdDbDwgFiler* filer) {
  try {
    filer->rdInt32();  // the record mark is not compared
    const OdInt32 version = filer->rdInt32();
    const OdGeVector3d shift = filer->rdVector3d();
    char16_t* text = nullptr;
    const OdResult read = ReadDwgText(filer, &text);
    if (read != eOk) return read;
    // Frees the text that was read on every way out from here, a throwing read included. setText
    // keeps a copy, so the member does not depend on this buffer.
    std::unique_ptr<char16_t, void (*)(char16_t*)> owned(text, &FreeDwgText);
    const OdInt32 kind = filer->rdInt32();
    // Records of version 1 carry no angle: the item keeps its own.
    const double angle = version > 1 ? filer->rdDouble() : m_angle;
    if (filer->filerStatus() != eOk) return filer->filerStatus();
    setText(text);
    m_shiftVector = shift;
    m_kind = kind;
    m_angle = angle;
    return eOk;
  } catch (const OdError& e) {
    return e.code();
  }
}

DescStringArray::DescStringArray() = default;

DescStringArray::DescStringArray(const DescStringArray& source) { assign(source); }

DescStringArray::~DescStringArray() = default;

void DescStringArray::assign(const DescStringArray& source) {
  // Without this check removeAll would empty the source before it is copied.
  if (&source == this) return;
  removeAll();
  for (const auto& part : source.m_parts) appendCopy(*part);
  m_baseVector = source.m_baseVector;
}

OdGeVector3d DescStringArray::getShiftVectorAt(int index) const {
  if (index < 0 || index >= length()) return OdGeVector3d();
  return partAt(index).getShiftVector();
}

bool DescStringArray::setShiftVectorAt(int index, const OdGeVector3d& vector) {
  if (index < 0 || index >= length()) return false;
  partAt(index).setShiftVector(vector);
  return true;
}

void DescStringArray::appendCopy(const DescString& part) { m_parts.push_back(std::make_unique<DescString>(part)); }

// The index is not checked here or in removeAt: the caller must pass 0 to length() - 1.
void DescStringArray::setAt(int index, const DescString& part) { partAt(index).assign(part); }

bool DescStringArray::insertAt(int index, const DescString& part) {
  // An index equal to length() is allowed and appends.
  if (index < 0 || index > length()) return false;
  m_parts.insert(m_parts.begin() + index, std::make_unique<DescString>(part));
  return true;
}

void DescStringArray::removeAt(int index) { m_parts.erase(m_parts.begin() + index); }

void DescStringArray::removeAll() {
  while (!m_parts.empty()) removeAt(0);
}

OdResult DescStringArray::dwgOutFields(OdDbDwgFiler* filer) const {
  filer->wrInt32(kRecordMark);
  filer->wrInt32(kArrayVersion);
  filer->wrVector3d(m_baseVector);
  filer->wrInt32(length());
  for (const auto& part : m_parts) {
    const OdResult written = part->dwgOutFields(filer);
    if (written != eOk) return written;
  }
  return filer->filerStatus();
}

OdResult DescStringArray::dwgInFields(OdDbDwgFiler* filer) {
  try {
    filer->rdInt32();  // the record mark is not compared
    filer->rdInt32();  // version 1 is the only one
    const OdGeVector3d base = filer->rdVector3d();
    const OdInt32 count = filer->rdInt32();
    if (filer->filerStatus() != eOk) return filer->filerStatus();
    // Every part takes bytes of its own: a count beyond what is left is not this record.
    if (count < 0 || static_cast<OdUInt64>(count) > bytesLeft(filer)) return refuse(filer);
    std::vector<std::unique_ptr<DescString>> parts;
    // The check above has to come before reserve: a damaged count of 2000000000 with 300 bytes
    // left is refused instead of asking for that much memory.
    parts.reserve(static_cast<size_t>(count));
    for (OdInt32 i = 0; i < count; ++i) {
      auto part = std::make_unique<DescString>();
      // A part that fails ends the read; parts is dropped and the array keeps its old content.
      const OdResult read = part->dwgInFields(filer);
      if (read != eOk) return read;
      parts.push_back(std::move(part));
    }
    m_parts = std::move(parts);
    m_baseVector = base;
    return eOk;
  } catch (const OdError& e) {
    return e.code();
  }
}
