// In-memory DWG filers. Every field is stored with a tag of its type, so a reader can tell exactly what
// was written: in strict mode a field read as another type is an error (eWrongFieldType), otherwise
// numbers convert between the integer, real and bool kinds and ids between the id kinds. Reads never
// pass the end of the data: they fail with eEndOfFile. A failed read sets the filer status and throws
// OdError with the same code; the data stays as it was.
//
// Ids are kept as the ids themselves (valid within the process) or, with kIdsAsHandles, as handles that
// reading resolves in the filer's database.
#pragma once

#include <vector>

#include "DbFiler.h"

class ORVA_KIT_API OdDbMemoryFiler : public OdDbDwgFiler {
  ODRX_DECLARE_MEMBERS(OdDbMemoryFiler);

public:
  enum IdStorage { kIdsAsIds = 0, kIdsAsHandles = 1 };
  enum FieldType : OdUInt8 {
    kNoField = 0, kBool = 1, kInt8, kInt16, kInt32, kInt64, kDouble, kString, kBytes, kHandle,
    kSoftOwnershipId, kHardOwnershipId, kHardPointerId, kSoftPointerId, kPoint2d, kPoint3d, kVector2d,
    kVector3d, kScale3d,
  };

  OdDbMemoryFiler();
  ~OdDbMemoryFiler() override;

  OdDb::FilerType filerType() const override { return m_type; }
  void setFilerType(OdDb::FilerType type) { m_type = type; }
  OdDbDatabase* database() const override { return m_database; }
  void setDatabase(OdDbDatabase* database) { m_database = database; }
  bool isStrict() const { return m_strict; }
  void setStrict(bool strict) { m_strict = strict; }
  IdStorage idStorage() const { return m_idStorage; }
  void setIdStorage(IdStorage storage) { m_idStorage = storage; }

  // The tagged image; setData replaces it and rewinds.
  const std::vector<OdUInt8>& data() const;
  void setData(const std::vector<OdUInt8>& data);
  void setData(const OdUInt8* data, OdUInt64 length);
  // Exchanges the image with `data` (no copy) and rewinds; the status returns to eOk. A reader of many
  // images swaps each in and back out.
  void swapData(std::vector<OdUInt8>& data);
  // Reads the `length` bytes at `data` in place (no copy) and rewinds: they must stay as they are while
  // the filer reads them. Asking for the image or writing makes them the filer's own first.
  void setView(const OdUInt8* data, std::size_t length);
  OdUInt64 length() const { return m_size; }
  bool atEnd() const { return m_pos >= m_size; }
  // Empties the filer and rewinds; the status returns to eOk.
  void reset();
  // The type of the next field, kNoField at the end.
  FieldType nextFieldType() const;

  bool rdBool() override;
  OdInt8 rdInt8() override;
  OdInt16 rdInt16() override;
  OdInt32 rdInt32() override;
  OdInt64 rdInt64() override;
  double rdDouble() override;
  OdString rdString() override;
  void rdBytes(void* buffer, OdUInt32 numBytes) override;
  OdDbHandle rdDbHandle() override;
  OdDbObjectId rdSoftOwnershipId() override;
  OdDbObjectId rdHardOwnershipId() override;
  OdDbObjectId rdHardPointerId() override;
  OdDbObjectId rdSoftPointerId() override;
  OdGePoint2d rdPoint2d() override;
  OdGePoint3d rdPoint3d() override;
  OdGeVector2d rdVector2d() override;
  OdGeVector3d rdVector3d() override;
  OdGeScale3d rdScale3d() override;

  void wrBool(bool value) override;
  void wrInt8(OdInt8 value) override;
  void wrInt16(OdInt16 value) override;
  void wrInt32(OdInt32 value) override;
  void wrInt64(OdInt64 value) override;
  void wrDouble(double value) override;
  void wrString(const OdString& value) override;
  void wrBytes(const void* buffer, OdUInt32 numBytes) override;
  void wrDbHandle(const OdDbHandle& value) override;
  void wrSoftOwnershipId(const OdDbObjectId& value) override;
  void wrHardOwnershipId(const OdDbObjectId& value) override;
  void wrHardPointerId(const OdDbObjectId& value) override;
  void wrSoftPointerId(const OdDbObjectId& value) override;
  void wrPoint2d(const OdGePoint2d& value) override;
  void wrPoint3d(const OdGePoint3d& value) override;
  void wrVector2d(const OdGeVector2d& value) override;
  void wrVector3d(const OdGeVector3d& value) override;
  void wrScale3d(const OdGeScale3d& value) override;

  // Byte offset in the image. Seeking outside the image throws eInvalidInput.
  OdUInt64 tell() const override { return m_pos; }
  void seek(OdInt64 offset, OdDb::FilerSeekType seekType) override;

  static const char* fieldTypeName(FieldType type);

protected:
  // Hooks of the clone and translation filers: what an id becomes on its way in and out.
  virtual OdDbObjectId readId(FieldType type, const OdDbObjectId& stored);
  virtual void wroteId(FieldType type, const OdDbObjectId& id);

private:
  void fail(OdResult code, const char* what);
  // The n value bytes of the next field when it is stored as `type` and whole, stepped over; else null and
  // nothing moves (the general read then converts, or fails with its message).
  const OdUInt8* takeExact(FieldType type, std::size_t n) {
    if (m_pos >= m_size || m_bytes[m_pos] != type || n >= m_size - m_pos) return nullptr;
    const OdUInt8* p = m_bytes + m_pos + 1;
    m_pos += n + 1;
    return p;
  }
  void put(const void* bytes, std::size_t n);
  void take(void* bytes, std::size_t n);
  FieldType beginRead(FieldType wanted);
  double readNumber(FieldType wanted);
  OdDbObjectId readAnyId(FieldType wanted);
  void writeId(FieldType type, const OdDbObjectId& id);
  void writeTriple(FieldType type, double a, double b, double c);
  void writePair(FieldType type, double a, double b);
  void readDoubles(FieldType type, double* out, int n);

  // The image the reads see: m_data's bytes, or those of a view (setView) until the filer owns them.
  void own();
  void sync() {
    m_bytes = m_data.data();
    m_size = m_data.size();
    m_viewing = false;
  }

  std::vector<OdUInt8> m_data;
  const OdUInt8* m_bytes = nullptr;
  std::size_t m_size = 0;
  bool m_viewing = false;
  std::size_t m_pos = 0;
  OdDb::FilerType m_type = OdDb::kCopyFiler;
  OdDbDatabase* m_database = nullptr;
  bool m_strict = false;
  IdStorage m_idStorage = kIdsAsIds;
};
typedef OdSmartPtr<OdDbMemoryFiler> OdDbMemoryFilerPtr;

// The filer of a deep clone or wblock clone: a memory filer that also remembers the objects the filed
// object owns (hard and soft ownership ids written), in order, so the clone can take them along.
class ORVA_KIT_API OdDbDeepCloneFiler : public OdDbMemoryFiler {
  ODRX_DECLARE_MEMBERS(OdDbDeepCloneFiler);

public:
  OdDbDeepCloneFiler();
  ~OdDbDeepCloneFiler() override;
  static OdSmartPtr<OdDbDeepCloneFiler> createObject(OdDbIdMapping& idMap);

  OdDbIdMapping* idMapping() const override { return m_idMap; }
  void setIdMapping(OdDbIdMapping* idMap) { m_idMap = idMap; }
  // The next owned object not yet handed out; false when there is none.
  bool getNextOwnedObject(OdDbObjectId& id);
  bool moreOwnedObjects() const { return m_nextOwned < m_owned.size(); }
  // The hard pointers written (a wblock clone takes those along too).
  const OdDbObjectIdArray& hardPointers() const { return m_hardPointers; }

protected:
  void wroteId(FieldType type, const OdDbObjectId& id) override;

private:
  OdDbIdMapping* m_idMap = nullptr;
  OdDbObjectIdArray m_owned;
  OdDbObjectIdArray m_hardPointers;
  unsigned int m_nextOwned = 0;
};
typedef OdSmartPtr<OdDbDeepCloneFiler> OdDbDeepCloneFilerPtr;
