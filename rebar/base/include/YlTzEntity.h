// Roots of every rebar drawing object: YlTzEntity (graphic) and YlTzObject (non-graphic), with the level
// header every class level files (Int32 31, Int32 level version) and the id-array filing helpers.
#pragma once

#include <cstdint>

#include "DbEntity.h"
#include "DbFiler.h"
#include "DbDxfFiler.h"
#include "OdArray.h"
#include "PvReoBaseApi.h"

class OdGiWorldDraw;
class OdGiViewportDraw;

// Argument type of the IFC filing operations; carries no data.
class PVREOBASE_API IFCFiler {
public:
  IFCFiler();
  virtual ~IFCFiler();
};

namespace Mobrel {
// Description-mask codes; their values belong to the classes that answer getDescString.
enum TextSymbol : int32_t {};
// The characters (terminator included) a caller's buffer for one description value holds.
constexpr int kDescTextSize = 256;
}  // namespace Mobrel

namespace Orva {
typedef int32_t ErrorStatus;
}

// Marker that opens every class level of a rebar object.
constexpr OdInt32 kYlLevelMarker = 31;

class PVREOBASE_API YlTzEntity : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(YlTzEntity);

protected:
  YlTzEntity();

public:
  ~YlTzEntity() override;

  virtual OdResult ifcOutFields(IFCFiler* filer) const = 0;
  virtual OdResult ifcInFields(IFCFiler* filer) = 0;
  virtual void notifyChange(const OdDbObject* changed, const OdArray<void*>* data) = 0;
  virtual void notifyErase(const OdDbObject* erased, bool flag) = 0;
  // 3 (not implemented) unless a class answers the code; text untouched then.
  virtual Orva::ErrorStatus getDescString(Mobrel::TextSymbol code, char16_t*& text);
  virtual Orva::ErrorStatus getData(const OdDbObject* object, OdArray<void*>* data);

  // Abstract again so that every concrete rebar entity implements them.
  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override = 0;
  void subViewportDraw(OdGiViewportDraw* viewportDraw) const override = 0;
  OdResult audit(OdDbAuditInfo* auditInfo) override = 0;
  OdResult dwgInFields(OdDbDwgFiler* filer) override = 0;
  void dwgOutFields(OdDbDwgFiler* filer) const override = 0;
  OdResult dxfInFields(OdDbDxfFiler* filer) override = 0;
  void dxfOutFields(OdDbDxfFiler* filer) const override = 0;
  void subList() const override = 0;
  void saveAs(OdGiWorldDraw* worldDraw, int saveType) const override = 0;
  OdResult subTransformBy(const OdGeMatrix3d& xform) override = 0;
  OdResult subExplode(OdRxObjectPtrArray& entitySet) const override = 0;
  OdResult subGetOsnapPoints(OdDb::OsnapMode osnapMode, OdGsMarker gsSelectionMark, const OdGePoint3d& pickPoint,
                             const OdGePoint3d& lastPoint, const OdGeMatrix3d& xWorldToEye,
                             OdGePoint3dArray& snapPoints, OdIntArray& geomIds) const override = 0;
  OdResult subGetGripPoints(OdGePoint3dArray& gripPoints) const override = 0;
  OdResult subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override = 0;
  OdResult subGetStretchPoints(OdGePoint3dArray& stretchPoints) const override = 0;
  OdResult subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override = 0;
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override = 0;

  // Id arrays: Int32 count, then the ids with the writer of the kind (0 hard pointer, 1 soft pointer,
  // 2 hard ownership, 3 soft ownership). The array is the caller's, on the heap; it may be null.
  static OdResult writePtr(const OdArray<OdDbObjectId>* ids, OdDbDwgFiler* filer, int kind);
  // A count of 0 empties an existing array (a null one stays null). A negative count, or one the stream
  // cannot supply, is refused with an error and leaves the caller's array as it was.
  static OdResult readPtr(OdArray<OdDbObjectId>*& ids, OdDbDwgFiler* filer, int kind);
  static OdResult writePtr(const OdArray<OdDbObjectId>* ids, OdDbDxfFiler* filer, int kind);
  static OdResult readPtr(OdArray<OdDbObjectId>*& ids, OdDbDxfFiler* filer, int kind);
  static void writeBuffer(OdDbDxfFiler* filer, const void* data, unsigned size);
  static OdUInt32 readBuffer(OdDbDxfFiler* filer, void*& data);
};
typedef OdSmartPtr<YlTzEntity> YlTzEntityPtr;

class PVREOBASE_API YlTzObject : public OdDbObject {
  ODRX_DECLARE_MEMBERS(YlTzObject);

protected:
  YlTzObject();

public:
  ~YlTzObject() override;

  virtual OdResult ifcOutFields(IFCFiler* filer) const = 0;
  virtual OdResult ifcInFields(IFCFiler* filer) = 0;
  virtual void notifyChange(const OdDbObject* changed, const OdArray<void*>* data) = 0;
  virtual void notifyErase(const OdDbObject* erased, bool flag) = 0;
  virtual Orva::ErrorStatus getData(const OdDbObject* object, OdArray<void*>* data);

  OdResult dwgInFields(OdDbDwgFiler* filer) override = 0;
  void dwgOutFields(OdDbDwgFiler* filer) const override = 0;
  OdResult dxfInFields(OdDbDxfFiler* filer) override = 0;
  void dxfOutFields(OdDbDxfFiler* filer) const override = 0;

  OdResult writePtr(const OdArray<OdDbObjectId>* ids, OdDbDwgFiler* filer, int kind) const;
  OdResult readPtr(OdArray<OdDbObjectId>*& ids, OdDbDwgFiler* filer, int kind);
  OdResult writePtr(const OdArray<OdDbObjectId>* ids, OdDbDxfFiler* filer, int kind) const;
  OdResult readPtr(OdArray<OdDbObjectId>*& ids, OdDbDxfFiler* filer, int kind);
  void writeBuffer(OdDbDxfFiler* filer, const void* data, unsigned size) const;
  OdUInt32 readBuffer(OdDbDxfFiler* filer, void*& data);
};
typedef OdSmartPtr<YlTzObject> YlTzObjectPtr;
