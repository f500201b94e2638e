// Helpers of the drawing-file readers and writers: bounded little-endian byte streams, text conversion.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "../rx/RxClassGroup.h"
#include "DbFile.h"
#include "OdError.h"
#include "OdString.h"

class OdDbObject;

namespace kitfile {

std::string utf8(const OdString& text);
OdString fromUtf8(std::string_view text);

// The code page a DXF text that is not UTF-8 is read in: 1252 unless a reader on this thread names its
// file's for the time of the read (files before AC1021 hold their texts in $DWGCODEPAGE).
class DxfCodePageScope {
public:
  explicit DxfCodePageScope(unsigned codePage);
  ~DxfCodePageScope();
  DxfCodePageScope(const DxfCodePageScope&) = delete;
  DxfCodePageScope& operator=(const DxfCodePageScope&) = delete;

private:
  unsigned m_previous;
};

// Appends little-endian values.
class ByteWriter {
public:
  std::vector<OdUInt8> out;
  void u8(OdUInt8 v) { out.push_back(v); }
  void u32(OdUInt32 v) { raw(&v, 4); }
  void u64(OdUInt64 v) { raw(&v, 8); }
  void i32(OdInt32 v) { raw(&v, 4); }
  void str(const OdString& s) {
    u32(static_cast<OdUInt32>(s.getLength()));
    raw(s.c_str(), static_cast<std::size_t>(s.getLength()) * 2);
  }
  void block(const std::vector<OdUInt8>& b) {
    u32(static_cast<OdUInt32>(b.size()));
    out.insert(out.end(), b.begin(), b.end());
  }
  void raw(const void* p, std::size_t n) {
    const OdUInt8* b = static_cast<const OdUInt8*>(p);
    out.insert(out.end(), b, b + n);
  }
};

// Reads little-endian values; any read past the end throws OdError(code). The bytes are a window onto
// `total` bytes of data: a reader that produces its data as it goes (an inflating one) moves the window on
// in `refill`.
class ByteReader {
public:
  // Lengths beyond this are read in steps of at least this size (see block).
  static constexpr std::size_t kStep = std::size_t(1) << 16;
  ByteReader(const OdUInt8* data, std::size_t size, OdResult code) : m_p(data), m_n(size), m_total(size), m_code(code) {}
  virtual ~ByteReader() = default;
  std::size_t remaining() const { return m_total - m_done - m_pos; }
  OdUInt8 u8() { return value<OdUInt8>(); }
  OdUInt32 u32() { return value<OdUInt32>(); }
  OdUInt64 u64() { return value<OdUInt64>(); }
  OdInt32 i32() { return value<OdInt32>(); }
  // A count of items each at least minSize bytes long, checked against what is left.
  OdUInt32 count(std::size_t minSize) {
    OdUInt32 n = u32();
    if (minSize && n > remaining() / minSize) fail("count larger than the data left");
    return n;
  }
  OdString str() {
    OdUInt32 n = count(2);
    OdString s;
    if (n <= kStep) {
      raw(s.getBufferSetLength(static_cast<int>(n)), static_cast<std::size_t>(n) * 2);  // kept whole, NULs too
      return s;
    }
    // Read in steps, so that a length the data does not hold allocates no more than what is there.
    std::u16string text;
    while (text.size() < n) {
      const std::size_t at = text.size(), k = std::min<std::size_t>(n - at, std::max<std::size_t>(kStep, at));
      text.resize(at + k);
      raw(text.data() + at, k * 2);
    }
    std::memcpy(s.getBufferSetLength(static_cast<int>(n)), text.data(), std::size_t(n) * 2);
    return s;
  }
  std::vector<OdUInt8> block() {
    std::vector<OdUInt8> b;
    block(b);
    return b;
  }
  // The next block where it lies in the window, when it lies there whole (most do): no copy, and valid
  // until the next read. Else null and nothing is read (block() then reads it, or fails).
  const OdUInt8* blockInPlace(std::size_t& n) {
    if (m_n - m_pos < 4 || remaining() < 4) return nullptr;
    OdUInt32 length;
    std::memcpy(&length, m_p + m_pos, 4);
    if (length > remaining() - 4 || length > m_n - m_pos - 4) return nullptr;
    const OdUInt8* at = m_p + m_pos + 4;
    m_pos += 4 + std::size_t(length);
    n = length;
    return at;
  }
  // The next block into a buffer the caller reuses. The body's length is what the header claims, and an
  // inflating reader learns what it really holds only as it goes: the buffer grows as the data comes, so
  // a length the file does not hold fails at its end having held at most twice the bytes there were.
  void block(std::vector<OdUInt8>& b) {
    const std::size_t n = count(1);
    b.clear();
    while (b.size() < n) {
      const std::size_t at = b.size(), k = std::min(n - at, std::max(kStep, at));
      b.resize(at + k);
      raw(b.data() + at, k);
    }
  }
  void raw(void* dst, std::size_t n) {
    if (n > remaining()) fail("data ends early");
    OdUInt8* d = static_cast<OdUInt8*>(dst);
    while (n) {
      if (m_pos == m_n) {
        m_done += m_n;
        m_pos = m_n = 0;
        refill();
      }
      std::size_t k = n < m_n - m_pos ? n : m_n - m_pos;
      std::memcpy(d, m_p + m_pos, k);
      d += k;
      m_pos += k;
      n -= k;
    }
  }
  [[noreturn]] void fail(const char* what) const;

private:
  // A number from the window in one step when it is there whole (most are), else through raw.
  template <class T>
  T value() {
    T v;
    if (m_n - m_pos >= sizeof v && remaining() >= sizeof v) {
      std::memcpy(&v, m_p + m_pos, sizeof v);
      m_pos += sizeof v;
    } else {
      raw(&v, sizeof v);
    }
    return v;
  }

protected:
  ByteReader(std::size_t total, OdResult code) : m_total(total), m_code(code) {}
  // Makes the next bytes the window (m_p, m_n), at least one; throws when there are none.
  virtual void refill() { fail("data ends early"); }
  const OdUInt8* m_p = nullptr;
  std::size_t m_n = 0;

private:
  std::size_t m_pos = 0;
  std::size_t m_done = 0;  // bytes before the window
  std::size_t m_total;
  OdResult m_code;
};

void warn(const OdDbFileReadOptions& options, const OdString& text);
// The line naming an object that could not be written, for the user to find and mend it: "Entity <handle>
// (<DXF name or class>) could not be written: <why>" ("Object" for one that is no entity).
OdString notWrittenText(const OdDbObject* o, const OdString& handle, const OdString& why);
// The warning of an entity type whose values of a DXF group were refused, the default kept in their place
// (or, for the few a reader puts right or leaves out, what became of them).
OdString refusedValueWarning(const OdString& type, int code);

// The container layout whose object records may carry proxy graphics (flag 2, a block after the stream).
// A drawing without any is written in the first layout (kOdDbFileFormat), which older readers open.
constexpr std::uint16_t kFormatWithGraphics = 2;

// A class of a plug-in, not one of the kit's own.
bool isCustomClass(const OdRxClass* c);
// The text of a DXF value: UTF-8, else code page 1252; "\U+XXXX" escapes decoded.
OdString dxfText(std::string_view value);
// Whether a group value reads as text, without making the text when it is plain ASCII.
bool dxfTextIs(std::string_view value, const OdString& text);
// Registers the run-time classes of the drawing-file code (proxies, DXF filers) once.
void ensureFileClasses();
// The Linux path of a Windows-form or Linux path.
std::string hostFilePath(const OdString& path);
// Names, as read warnings, each block definition that inserts itself (directly or through others): the
// drawing is kept as read, and a walk through its references never enters a block inside itself.
void reportBlockCycles(OdDbDatabase* database, const OdDbFileReadOptions& options);
}  // namespace kitfile

// Run-time members of a class of the drawing-file code; the classes register on first use.
#define KITFILE_DEFINE_MEMBERS(ClassName, ParentClass, DoCreate, DxfName) \
  KIT_DEFINE_DB_GROUP_MEMBERS(ClassName, ParentClass, kitfile::ensureFileClasses, DoCreate, DxfName)
