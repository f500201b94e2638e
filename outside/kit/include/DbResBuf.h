// Result buffers: linked chains of typed values under DXF group codes (xdata, xrecords, selection
// filters, command arguments). The value kind of a buffer follows from its group code (OdDxfCode::_getType).
#pragma once

#include "DbCmColor.h"
#include "DbObjectId.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector2d.h"
#include "RxObject.h"

class OdDbDwgFiler;
class OdDbSelectionSet;

namespace OdDxfCode {
enum Type {
  Unknown = 0, Name, String, Bool, Integer8, Integer16, Integer32, Double, Angle, Point, BinaryChunk,
  LayerName, Handle, ObjectId, SoftPointerId, HardPointerId, SoftOwnershipId, HardOwnershipId, Integer64,
};
ORVA_KIT_API Type _getType(int groupCode);
}  // namespace OdDxfCode

// Type codes of the command-line interface that buffers also carry.
namespace OdResBufType {
enum { kRtNone = 5000, kRtReal = 5001, kRtPoint = 5002, kRtShort = 5003, kRtAngle = 5004, kRtString = 5005,
       kRtEntName = 5006, kRtPickSet = 5007, kRtOrient = 5008, kRt3dPoint = 5009, kRtLong = 5010,
       kRtVoid = 5014, kRtListBeg = 5016, kRtListEnd = 5017, kRtDote = 5018, kRtNil = 5019, kRtT = 5021,
       kRtColor = 5022, kRtResBuf = 5023 };
}

class OdResBuf;
typedef OdSmartPtr<OdResBuf> OdResBufPtr;

class ORVA_KIT_API OdResBuf : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdResBuf);

public:
  OdResBuf();
  ~OdResBuf() override;
  static OdResBufPtr newRb(int restype = OdResBufType::kRtNone);
  static OdResBufPtr newRb(int restype, const OdString& value);
  static OdResBufPtr newRb(int restype, OdInt32 value);
  static OdResBufPtr newRb(int restype, double value);
  static OdResBufPtr newRb(int restype, const OdGePoint3d& value);
  static OdResBufPtr newRb(int restype, const OdDbObjectId& value);

  int restype() const { return m_type; }
  void setRestype(int restype);

  OdResBufPtr next() const { return m_next; }
  // Answers the buffer that was next before.
  OdResBufPtr setNext(OdResBuf* next);
  // Inserts after this one; answers the inserted one.
  OdResBufPtr insert(OdResBuf* rb);
  OdResBufPtr last() const;

  // Getters throw OdError_InvalidResBuf when the buffer holds another kind of value.
  const OdString& getString() const;
  void setString(const OdString& value);
  bool getBool() const;
  void setBool(bool value);
  OdInt8 getInt8() const;
  void setInt8(OdInt8 value);
  OdInt16 getInt16() const;
  void setInt16(OdInt16 value);
  OdInt32 getInt32() const;
  void setInt32(OdInt32 value);
  OdInt64 getInt64() const;
  void setInt64(OdInt64 value);
  double getDouble() const;
  void setDouble(double value);
  const OdGePoint3d& getPoint3d() const;
  void setPoint3d(const OdGePoint3d& value);
  // A point's other forms, held as the point (z 0 for the 2D ones).
  OdGePoint2d getPoint2d() const;
  void setPoint2d(const OdGePoint2d& value);
  OdGeVector2d getVector2d() const;
  void setVector2d(const OdGeVector2d& value);
  OdGeVector3d getVector3d() const;
  void setVector3d(const OdGeVector3d& value);
  // A buffer of type kRtPickSet holds the selection set itself (referenced); one of type kRtResBuf holds
  // another chain (its head, referenced).
  OdDbSelectionSet* getPickSet() const;
  void setPickSet(OdDbSelectionSet* value);
  OdResBuf* getResBuf() const;
  void setResBuf(OdResBuf* value);
  const OdArray<OdUInt8>& getBinaryChunk() const;
  void setBinaryChunk(const OdArray<OdUInt8>& value);
  OdDbHandle getHandle() const;
  void setHandle(const OdDbHandle& value);
  // The id; a buffer that holds a handle is resolved in the given database.
  OdDbObjectId getObjectId(OdDbDatabase* database = nullptr) const;
  void setObjectId(const OdDbObjectId& value);
  OdCmColor getColor() const;
  void setColor(const OdCmColor& value);

  void copyFrom(const OdRxObject* source) override;  // type and value, not the link

  // Typed filing of a whole chain (used for xdata and xrecords): count, then each buffer.
  static void dwgOutChain(OdDbDwgFiler* filer, const OdResBuf* head);
  static OdResBufPtr dwgInChain(OdDbDwgFiler* filer);
  // A deep copy of a chain.
  static OdResBufPtr copyChain(const OdResBuf* head);
  // Same types and values, buffer for buffer.
  static bool chainsEqual(const OdResBuf* a, const OdResBuf* b);

private:
  enum class Kind { kNone, kString, kBool, kInt, kDouble, kPoint, kBinary, kHandle, kId, kColor, kResBuf };
  static Kind kindOf(int restype);
  void check(Kind kind) const;
  void assignValue(const OdResBuf& source);  // type and value, not the link
  static OdResBufPtr dwgInChain(OdDbDwgFiler* filer, int depth);

  int m_type = OdResBufType::kRtNone;
  OdString m_string;
  OdInt64 m_int = 0;
  double m_double = 0.0;
  OdGePoint3d m_point;
  OdArray<OdUInt8> m_binary;
  OdDbObjectId m_id;
  OdDbHandle m_handle;
  OdCmColor m_color;
  OdRxObjectPtr m_object;  // the selection set or the nested chain
  OdResBufPtr m_next;
};
