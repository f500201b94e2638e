// The kit's byte streams: OdStreamBuf (get and put bytes, seek, position, length, copy into another stream),
// OdMemoryStream (bytes in memory, grown a page at a time) and the file streams of the system services
// (OdRxSystemServices::createFile).
//
// A read never passes the end: a short getBytes or getByte throws OdError(eEndOfFile) and leaves the stream's
// position and the caller's buffer as they were. Seeking before the start or beyond the end throws the same.
#pragma once

#include "DbResultCodes.h"
#include "RxObject.h"

namespace OdDb {
enum FilerSeekType { kSeekFromStart = 0, kSeekFromCurrent = 1, kSeekFromEnd = 2 };
}

class ORVA_KIT_API OdStreamBuf : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdStreamBuf);

public:
  // The file behind the stream, empty for a stream in memory.
  virtual OdString fileName();
  virtual bool isEof();
  virtual OdUInt64 tell() = 0;
  virtual OdUInt64 length() = 0;
  // The new position.
  virtual OdUInt64 seek(OdInt64 offset, OdDb::FilerSeekType seekType) = 0;
  virtual OdUInt8 getByte();
  virtual void getBytes(void* buffer, OdUInt32 numBytes) = 0;
  virtual void putByte(OdUInt8 value);
  virtual void putBytes(const void* buffer, OdUInt32 numBytes) = 0;
  // Puts this stream's bytes from sourceStart up to sourceEnd into destination, at its position; with both 0,
  // from this stream's position to its end. This stream stands after the bytes copied.
  virtual void copyDataTo(OdStreamBuf* destination, OdUInt64 sourceStart = 0, OdUInt64 sourceEnd = 0);
  void rewind() { seek(0, OdDb::kSeekFromStart); }
};
typedef OdSmartPtr<OdStreamBuf> OdStreamBufPtr;

class OdMemoryStream;
typedef OdSmartPtr<OdMemoryStream> OdMemoryStreamPtr;

class ORVA_KIT_API OdMemoryStream : public OdStreamBuf {
  ODRX_DECLARE_MEMBERS(OdMemoryStream);

public:
  // An empty stream whose memory grows by pages of pageDataSize bytes.
  static OdMemoryStreamPtr createNew(OdUInt32 pageDataSize = 0x800);
  virtual OdUInt32 pageDataSize() const = 0;
  virtual void setPageDataSize(OdUInt32 pageDataSize) = 0;
  // Room for that many bytes without growing.
  virtual void reserve(OdUInt64 numBytes) = 0;
};
