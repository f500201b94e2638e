// Byte streams: the base operations, the memory stream and the file stream of the system services.
#include "OdStreamBuf.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "RxObjectImpl.h"
#include "RxSystemServices.h"
#include "win/file.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdStreamBuf, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdMemoryStream, OdStreamBuf)

namespace {

// Does not return, so callers can do their copying right after the check without an else branch.
[[noreturn]] void throwShortRead(OdUInt64 wanted, OdUInt64 position, OdUInt64 length) {
  throw OdError(eEndOfFile, OdString().format(u"End of file: %llu bytes wanted at offset %llu of %llu",
                                              static_cast<unsigned long long>(wanted),
                                              static_cast<unsigned long long>(position),
                                              static_cast<unsigned long long>(length)));
}

// The position a seek asks for, checked against the stream's length.
OdUInt64 seekTarget(OdInt64 offset, OdDb::FilerSeekType seekType, OdUInt64 position, OdUInt64 length) {
  // Any seek type other than start or current counts from the end, so such offsets are normally
  // zero or negative.
  OdInt64 base = seekType == OdDb::kSeekFromStart     ? 0
                 : seekType == OdDb::kSeekFromCurrent ? static_cast<OdInt64>(position)
                                                      : static_cast<OdInt64>(length);
  // The end itself is a valid target: with length 100 and position 40, an offset of 60 from the
  // current position gives 100 and passes, while 61 throws. A zero offset is not checked at all.
  if ((offset < 0 && base + offset < 0) || (offset > 0 && static_cast<OdUInt64>(base + offset) > length))
    throw OdError(eEndOfFile, OdString().format(u"Seek beyond the stream (offset %lld of %llu)",
                                                static_cast<long long>(base + offset),
                                                static_cast<unsigned long long>(length)));
  return static_cast<OdUInt64>(base + offset);
}

// Keeps m_pos at or below m_data.size(): seek refuses targets past the end and putBytes extends
// the data before it moves on. The unsigned subtraction in getBytes relies on this.
class MemoryStream : public OdMemoryStream {
  std::vector<OdUInt8> m_data;
  OdUInt64 m_pos = 0;
  // Growth step in bytes. It must not be zero, because putBytes divides by it; setPageDataSize
  // turns 0 into 1.
  OdUInt32 m_page = 0x800;

public:
  OdUInt64 tell() override { return m_pos; }
  OdUInt64 length() override { return m_data.size(); }
  OdUInt64 seek(OdInt64 offset, OdDb::FilerSeekType seekType) override {
    m_pos = seekTarget(offset, seekType, m_pos, m_data.size());
    return m_pos;
  }
  void getBytes(void* buffer, OdUInt32 numBytes) override {
    // Compared with what is left, so no sum can overflow. A failed read leaves both the position
    // and the caller's buffer as they were.
    if (numBytes > m_data.size() - m_pos) throwShortRead(numBytes, m_pos, m_data.size());
    // Skipped for zero bytes, since memcpy must not be given a null pointer even then, and an
    // empty vector may have one.
    if (numBytes) std::memcpy(buffer, m_data.data() + m_pos, numBytes);
    m_pos += numBytes;
  }
  void putBytes(const void* buffer, OdUInt32 numBytes) override {
    const OdUInt64 end = m_pos + numBytes;
    if (end > m_data.size()) {
      // With 2048-byte pages and a capacity of 2048, an end of 2049 asks for max(2049, 4096) and
      // reserves 4096; an end of 5000 is rounded up to three pages, 6144.
      if (end > m_data.capacity()) {
        // Grown in whole pages, at least doubling, so that writing a stream piece by piece costs its
        // length rather than its square; short of memory for the double, just what is needed.
        auto pagesFor = [this](OdUInt64 n) { return (n + m_page - 1) / m_page * m_page; };
        try {
          m_data.reserve(pagesFor(std::max<OdUInt64>(end, 2 * m_data.capacity())));
        } catch (const std::bad_alloc&) {
          try {
            m_data.reserve(pagesFor(end));
          } catch (const std::bad_alloc&) {
            throw OdError(eOutOfMemory);
          }
        }
      }
      // The size changes only after the reserve has succeeded, so running out of memory there
      // leaves data and position untouched. Writing inside the existing data overwrites it and
      // skips this step.
      m_data.resize(end);
    }
    if (numBytes) std::memcpy(m_data.data() + m_pos, buffer, numBytes);
    m_pos = end;
  }
  OdUInt32 pageDataSize() const override { return m_page; }
  void setPageDataSize(OdUInt32 pageDataSize) override { m_page = pageDataSize ? pageDataSize : 1; }
  // Changes capacity only; length and position stay. The catch is wider than bad_alloc because
  // vector::reserve throws length_error for a size beyond its maximum.
  void reserve(OdUInt64 numBytes) override {
    try {
      m_data.reserve(numBytes);
    } catch (const std::exception&) {
      throw OdError(eOutOfMemory);
    }
  }
};

// A file opened through the file layer; the handle closes with the stream.
class FileStream : public OdStreamBuf {
  HANDLE m_file = INVALID_HANDLE_VALUE;
  OdString m_name;

  // Moves the file pointer and returns where it ended up, so a distance of zero from FILE_CURRENT
  // just reads the position.
  OdUInt64 pointer(OdInt64 distance, DWORD method) {
    LARGE_INTEGER d{}, now{};
    d.QuadPart = distance;
    if (!SetFilePointerEx(m_file, d, &now, method)) throw OdError(eCantOpenFile, m_name);
    return static_cast<OdUInt64>(now.QuadPart);
  }

public:
  // From here on the stream owns the handle and its destructor closes it. An earlier handle is not
  // closed, so this is called once, on a new stream.
  void attach(HANDLE file, const OdString& name) {
    m_file = file;
    m_name = name;
  }
  ~FileStream() override {
    if (m_file != INVALID_HANDLE_VALUE) CloseHandle(m_file);
  }
  OdString fileName() override { return m_name; }
  OdUInt64 tell() override { return pointer(0, FILE_CURRENT); }
  OdUInt64 length() override {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(m_file, &size)) throw OdError(eCantOpenFile, m_name);
    return static_cast<OdUInt64>(size.QuadPart);
  }
  OdUInt64 seek(OdInt64 offset, OdDb::FilerSeekType seekType) override {
    // seekTarget has already resolved the seek type into an absolute offset, hence FILE_BEGIN
    // whatever the caller asked for.
    return pointer(static_cast<OdInt64>(seekTarget(offset, seekType, tell(), length())), FILE_BEGIN);
  }
  void getBytes(void* buffer, OdUInt32 numBytes) override {
    const OdUInt64 at = tell(), size = length();
    // The file pointer may lie past the end if the file was shortened elsewhere. At offset 120 of
    // 100 bytes, min gives 100 - 100 = 0 instead of a wrapped huge number, so a non-empty read
    // throws.
    if (numBytes > size - std::min(at, size)) throwShortRead(numBytes, at, size);
    DWORD read = 0;
    if (!ReadFile(m_file, buffer, numBytes, &read, nullptr) || read != numBytes) {
      // Put back to the start of the read, so a failed or partial read does not move the stream.
      pointer(static_cast<OdInt64>(at), FILE_BEGIN);
      throwShortRead(numBytes, at, size);
    }
  }
  void putBytes(const void* buffer, OdUInt32 numBytes) override {
    DWORD written = 0;
    // A partial write counts as a failure, even when WriteFile itself reports success.
    if (!WriteFile(m_file, buffer, numBytes, &written, nullptr) || written != numBytes)
      throw OdError(eCantOpenFile, OdString(u"Cannot write to ") + m_name);
  }
};

// The mode says what others are denied, the flags say what they are allowed, so each case is the
// inverse: denying write leaves FILE_SHARE_READ.
DWORD shareFlags(Oda::FileShareMode mode) {
  switch (mode) {
    case Oda::kShareDenyReadWrite: return 0;
    case Oda::kShareDenyWrite: return FILE_SHARE_READ;
    case Oda::kShareDenyRead: return FILE_SHARE_WRITE;
    default: return FILE_SHARE_READ | FILE_SHARE_WRITE;
  }
}

}  // namespace

OdString OdStreamBuf::fileName() { return OdString(); }

bool OdStreamBuf::isEof() { return tell() >= length(); }

// At the end of the stream this throws through getBytes instead of returning a marker; loops test
// isEof() first.
OdUInt8 OdStreamBuf::getByte() {
  OdUInt8 value = 0;
  getBytes(&value, 1);
  return value;
}

void OdStreamBuf::putByte(OdUInt8 value) { putBytes(&value, 1); }

// A range of 0 to 0 means from the current position to the end. The source is left positioned at
// sourceEnd, and the bytes go to wherever the destination stands.
void OdStreamBuf::copyDataTo(OdStreamBuf* destination, OdUInt64 sourceStart, OdUInt64 sourceEnd) {
  if (!destination) throw OdError(eNullObjectPointer);
  if (sourceStart == 0 && sourceEnd == 0) {
    sourceStart = tell();
    sourceEnd = length();
  }
  // Checked before anything is moved, so a bad range writes nothing to the destination.
  if (sourceEnd < sourceStart || sourceEnd > length()) throwShortRead(sourceEnd - sourceStart, sourceStart, length());
  seek(static_cast<OdInt64>(sourceStart), OdDb::kSeekFromStart);
  // At most 64 KiB is held at a time: 150000 bytes go as 65536, 65536 and 18928. The buffer is
  // empty only for an empty range, and then the loop does not run.
  std::vector<OdUInt8> chunk(static_cast<size_t>(std::min<OdUInt64>(sourceEnd - sourceStart, 1u << 16)));
  for (OdUInt64 left = sourceEnd - sourceStart; left > 0;) {
    const OdUInt32 n = static_cast<OdUInt32>(std::min<OdUInt64>(left, chunk.size()));
    getBytes(chunk.data(), n);
    destination->putBytes(chunk.data(), n);
    left -= n;
  }
}

OdMemoryStreamPtr OdMemoryStream::createNew(OdUInt32 pageDataSize) {
  OdSmartPtr<OdMemoryStream> stream = OdRxObjectImpl<MemoryStream, OdMemoryStream>::createObject();
  stream->setPageDataSize(pageDataSize);
  return stream;
}

OdStreamBufPtr OdRxSystemServices::createFile(const OdString& fileName, Oda::FileAccessMode accessMode,
                                              Oda::FileShareMode shareMode,
                                              Oda::FileCreationDisposition creationDisposition) {
  // Access mode and disposition are handed over by a plain cast, so their enumerators must have
  // the values CreateFileW expects; only the share mode is translated.
  HANDLE file = CreateFileW(fileName.c_str(), static_cast<DWORD>(accessMode), shareFlags(shareMode), nullptr,
                            static_cast<DWORD>(creationDisposition), FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw OdError_CantOpenFile(fileName);
  auto* stream = new OdRxObjectImpl<FileStream>;
  stream->attach(file, fileName);
  return OdStreamBufPtr(static_cast<OdStreamBuf*>(stream), kOdRxObjAttach);
}
