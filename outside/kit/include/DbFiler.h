// Filers: the streams through which database objects file their state. OdDbDwgFiler is the typed binary
// protocol of dwgInFields/dwgOutFields (files, undo, copies, deep clone, id translation all use it);
// OdDbDxfFiler is the protocol of dxfInFields/dxfOutFields, group code by group code.
#pragma once

#include "DbEnums.h"
#include "DbObjectId.h"
#include "Ge/GePoint2d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeScale3d.h"
#include "Ge/GeVector2d.h"
#include "Ge/GeVector3d.h"
#include "OdStreamBuf.h"
#include "RxObject.h"

class OdDbDatabase;
class OdDbIdMapping;

class ORVA_KIT_API OdDbFiler : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdDbFiler);

public:
  OdDbFiler();
  ~OdDbFiler() override;

  virtual OdDb::FilerType filerType() const = 0;
  // eOk until a read or write fails; then the failure, until resetFilerStatus.
  virtual OdResult filerStatus() const;
  virtual void setFilerStatus(OdResult status);
  virtual void resetFilerStatus();
  // The database whose ids the filer reads and writes (may be null).
  virtual OdDbDatabase* database() const;
  virtual OdDb::DwgVersion dwgVersion(OdDb::MaintReleaseVer* maintVer = nullptr) const;

protected:
  OdResult m_status = eOk;
};
typedef OdSmartPtr<OdDbFiler> OdDbFilerPtr;

class ORVA_KIT_API OdDbDwgFiler : public OdDbFiler {
  ODRX_DECLARE_MEMBERS(OdDbDwgFiler);

public:
  virtual bool rdBool() = 0;
  virtual OdInt8 rdInt8() = 0;
  virtual OdInt16 rdInt16() = 0;
  virtual OdInt32 rdInt32() = 0;
  virtual OdInt64 rdInt64() = 0;
  virtual double rdDouble() = 0;
  virtual OdString rdString() = 0;
  // Exactly numBytes; a block of another length is an error.
  virtual void rdBytes(void* buffer, OdUInt32 numBytes) = 0;
  virtual OdDbHandle rdDbHandle() = 0;
  virtual OdDbObjectId rdSoftOwnershipId() = 0;
  virtual OdDbObjectId rdHardOwnershipId() = 0;
  virtual OdDbObjectId rdHardPointerId() = 0;
  virtual OdDbObjectId rdSoftPointerId() = 0;
  virtual OdGePoint2d rdPoint2d() = 0;
  virtual OdGePoint3d rdPoint3d() = 0;
  virtual OdGeVector2d rdVector2d() = 0;
  virtual OdGeVector3d rdVector3d() = 0;
  virtual OdGeScale3d rdScale3d() = 0;

  virtual void wrBool(bool value) = 0;
  virtual void wrInt8(OdInt8 value) = 0;
  virtual void wrInt16(OdInt16 value) = 0;
  virtual void wrInt32(OdInt32 value) = 0;
  virtual void wrInt64(OdInt64 value) = 0;
  virtual void wrDouble(double value) = 0;
  virtual void wrString(const OdString& value) = 0;
  virtual void wrBytes(const void* buffer, OdUInt32 numBytes) = 0;
  virtual void wrDbHandle(const OdDbHandle& value) = 0;
  virtual void wrSoftOwnershipId(const OdDbObjectId& value) = 0;
  virtual void wrHardOwnershipId(const OdDbObjectId& value) = 0;
  virtual void wrHardPointerId(const OdDbObjectId& value) = 0;
  virtual void wrSoftPointerId(const OdDbObjectId& value) = 0;
  virtual void wrPoint2d(const OdGePoint2d& value) = 0;
  virtual void wrPoint3d(const OdGePoint3d& value) = 0;
  virtual void wrVector2d(const OdGeVector2d& value) = 0;
  virtual void wrVector3d(const OdGeVector3d& value) = 0;
  virtual void wrScale3d(const OdGeScale3d& value) = 0;

  // Position in the filer's stream (in the filer's own units).
  virtual OdUInt64 tell() const = 0;
  virtual void seek(OdInt64 offset, OdDb::FilerSeekType seekType) = 0;
  void rewind() { seek(0, OdDb::kSeekFromStart); }

  // Clone filers: the id mapping of the clone operation (null for other filers).
  virtual OdDbIdMapping* idMapping() const;
};
typedef OdSmartPtr<OdDbDwgFiler> OdDbDwgFilerPtr;

// The DXF protocol. Readers walk group by group (nextItem answers the group code of the next value, -1
// at the end); writers write one group code with its value.
class ORVA_KIT_API OdDbDxfFiler : public OdDbFiler {
  ODRX_DECLARE_MEMBERS(OdDbDxfFiler);

public:
  virtual int nextItem() = 0;
  virtual bool atEOF() = 0;
  virtual bool atEndOfObject() = 0;
  // True (and the marker consumed) when the next group is the subclass marker of that name.
  virtual bool atSubclassData(const OdString& subClassName) = 0;
  virtual void pushBackItem() = 0;
  virtual OdString rdString() = 0;
  virtual bool rdBool() = 0;
  virtual OdInt8 rdInt8() = 0;
  virtual OdInt16 rdInt16() = 0;
  virtual OdInt32 rdInt32() = 0;
  virtual OdInt64 rdInt64() = 0;
  virtual double rdDouble() = 0;
  virtual double rdAngle() { return rdDouble(); }
  virtual void rdPoint2d(OdGePoint2d& value) = 0;
  virtual void rdPoint3d(OdGePoint3d& value) = 0;
  virtual void rdVector2d(OdGeVector2d& value) = 0;
  virtual void rdVector3d(OdGeVector3d& value) = 0;
  virtual void rdScale3d(OdGeScale3d& value) = 0;
  virtual OdDbObjectId rdObjectId() = 0;
  virtual OdDbHandle rdHandle() = 0;

  virtual void wrSubclassMarker(const OdString& subClassName) = 0;
  virtual void wrString(int groupCode, const OdString& value) = 0;
  virtual void wrName(int groupCode, const OdString& value) { wrString(groupCode, value); }
  virtual void wrBool(int groupCode, bool value) = 0;
  virtual void wrInt8(int groupCode, OdInt8 value) = 0;
  virtual void wrInt16(int groupCode, OdInt16 value) = 0;
  virtual void wrInt32(int groupCode, OdInt32 value) = 0;
  virtual void wrInt64(int groupCode, OdInt64 value) = 0;
  virtual void wrDouble(int groupCode, double value, int precision = -1) = 0;
  virtual void wrAngle(int groupCode, double value, int precision = -1) { wrDouble(groupCode, value, precision); }
  virtual void wrPoint2d(int groupCode, const OdGePoint2d& value, int precision = -1) = 0;
  virtual void wrPoint3d(int groupCode, const OdGePoint3d& value, int precision = -1) = 0;
  virtual void wrVector2d(int groupCode, const OdGeVector2d& value, int precision = -1) = 0;
  virtual void wrVector3d(int groupCode, const OdGeVector3d& value, int precision = -1) = 0;
  virtual void wrScale3d(int groupCode, const OdGeScale3d& value, int precision = -1) = 0;
  virtual void wrObjectId(int groupCode, const OdDbObjectId& value) = 0;
  virtual void wrHandle(int groupCode, const OdDbHandle& value) = 0;
  virtual void wrBinaryChunk(int groupCode, const OdUInt8* buffer, OdUInt32 numBytes) = 0;

  // Only what differs from the defaults is written in this mode.
  virtual bool includesDefaultValues() const { return true; }
  virtual int precision() const { return 16; }
};
typedef OdSmartPtr<OdDbDxfFiler> OdDbDxfFilerPtr;
