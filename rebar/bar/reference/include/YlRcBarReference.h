// The bar reference: one bar of a definition placed in the drawing with its own frame, covers, phase and
// level, linked with the formwork cut it was placed in and the bar cuts that show it in cut views.
#pragma once

#include <cstdint>

#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePlane.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "PvReoBarApi.h"
#include "YlRcEntity.h"

class YlRcBarDefinition;
typedef OdArray<double> YlRcCoverArray;

class PVREOBAR_API YlRcBarReference : public YlRcEntity {
  ODRX_DECLARE_MEMBERS(YlRcBarReference);

public:
  YlRcBarReference();
  YlRcBarReference(const OdGePoint3d& insPoint, const OdGeVector3d& xDirection, const OdGeVector3d& yDirection,
                   const OdGeVector3d& normalHint, OdDbObjectId formworkCutId, OdDbObjectId barDefinitionId,
                   const YlRcCoverArray& covering, double tempScale);
  YlRcBarReference(const YlRcBarReference& source, double tempScale);
  // The single bar a row reference gives out for one of its bars.
  YlRcBarReference(const YlRcBarReference* rowReference, const OdGePoint3d& insPoint,
                   const OdGeVector3d& xDirection, const OdGeVector3d& yDirection, const OdGeVector3d& normalHint);
  YlRcBarReference(const YlRcBarReference& source, const OdGePoint3d& insPoint);
  YlRcBarReference(const YlRcBarReference& source, const OdGePoint3d& insPoint, OdDbObjectId barDefinitionId);
  YlRcBarReference(const YlRcBarReference& source, const OdGePoint3d& insPoint, const YlRcCoverArray& covering);
  ~YlRcBarReference() override;

  // ---- entity operations
  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
  void subViewportDraw(OdGiViewportDraw* viewportDraw) const override;
  void subClose() override;
  OdResult subErase(bool erasing) override;
  OdResult audit(OdDbAuditInfo* auditInfo) override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  void subList() const override;
  void saveAs(OdGiWorldDraw* worldDraw, int saveType) const override;
  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
  OdResult subExplode(OdRxObjectPtrArray& entitySet) const override;
  OdResult subGetOsnapPoints(OdDb::OsnapMode osnapMode, OdGsMarker gsSelectionMark, const OdGePoint3d& pickPoint,
                             const OdGePoint3d& lastPoint, const OdGeMatrix3d& viewXform, OdGePoint3dArray& snapPoints,
                             OdIntArray& geomIds) const override;
  OdResult subGetGripPoints(OdGePoint3dArray& gripPoints) const override;
  OdResult subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  OdResult subGetStretchPoints(OdGePoint3dArray& stretchPoints) const override;
  OdResult subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
  OdResult ifcOutFields(IFCFiler* filer) const override;
  OdResult ifcInFields(IFCFiler* filer) override;
  void notifyChange(const OdDbObject* changed, const OdArray<void*>* data) override;
  void notifyErase(const OdDbObject* erased, bool erasing) override;

  // ---- the reference's own virtual operations, in slot order
  virtual OdGePlane getRefPlane() const;
  virtual void setPhase(const OdChar* text);
  virtual void setLevel(const OdChar* text);
  virtual const OdChar* getPhase() const;
  virtual const OdChar* getLevel() const;
  virtual void setInsPoint(const OdGePoint3d& point);
  virtual OdGePoint3d getInsPoint(int32_t index) const;
  virtual OdGeVector3d getDirectionTo(const OdGeVector3d& vector, int32_t index) const;
  virtual int32_t getIndexSubDef(int32_t index) const;
  virtual void setInsAngle(double angle, bool apply);
  virtual void chgXmirror();
  virtual void chgYmirror();
  virtual OdGeVector3d getAxis(const OdGeVector3d& vector) const;
  virtual void getCoordSystem(OdGeVector3d& x, OdGeVector3d& y, OdGeVector3d& z, int32_t index) const;
  virtual void getCoordSystemCut(OdGeVector3d& x, OdGeVector3d& y, OdGeVector3d& z, bool& fromCut,
                                 int32_t index) const;
  virtual void setCoordSystem(const OdGeVector3d& x, const OdGeVector3d& y, const OdGeVector3d& z, bool reset);
  virtual OdDbObjectId getBarDefinitionId() const;
  virtual void setBarDefinitionId(OdDbObjectId id, bool notify);
  virtual void removeOldBarDefinitionId();
  virtual Orva::ErrorStatus appendFwCut(OdDbObjectId definitionId, OdDbObjectId formworkCutId);
  virtual OdDbObjectId getFormworkCutId() const;
  virtual void setFormworkCutId(OdDbObjectId id);
  virtual Orva::ErrorStatus removeBarCutId(OdDbObjectId id);
  virtual Orva::ErrorStatus appendBarCutId(const OdArray<OdDbObjectId>& ids, int32_t index);
  virtual Orva::ErrorStatus appendBarCutId(OdDbObjectId id);
  virtual bool appendBarCutIdSimple(OdDbObjectId id);
  virtual const OdArray<OdDbObjectId>& getBarCutArray() const;
  virtual YlRcCoverArray& getCovering();
  virtual void setCovering(const YlRcCoverArray& covering);
  virtual void insertAtCovering(uint32_t index, double value);
  virtual void appendCovering(double value);
  virtual void appendCovering(const YlRcCoverArray& values);
  virtual void removeCovering(bool atEnd);
  virtual void releaseCovering();
  virtual int32_t lengthCovering() const;
  // Entry i; an index outside the covering, or no covering, reads 0 (the write form then a scratch 0).
  virtual double operator[](int32_t i) const;
  virtual double& operator[](int32_t i);
  virtual int32_t getNrBar(bool flag) const;
  virtual double getCoverInPoint(const OdGePoint3d& point) const;
  virtual void setTempScale(double scale);
  virtual void setRowRefId(OdDbObjectId id);
  virtual OdDbObjectId getRowRefId() const;

  // ---- non-virtual members
  void emptyBarCutIdArr();
  int32_t getModifyFlag() const { return modifyFlag; }
  OdDbObjectId getOldBarDefinitionId() const;
  void setBarDefinitionIdNoNotify(OdDbObjectId id);

  // The bar's end points (axis points), index -1 for the whole bar; 353 when the definition has no
  // vertices, its open status when it does not open.
  virtual Orva::ErrorStatus getEndPoints(OdGePoint3dArray& points, bool axisPoints, int32_t index) const;
  // The placement: the world frame onto (insPoint, xAxis, yAxis, normal), scaled about insPoint by
  // tempScale when it is not 1.
  virtual OdGeMatrix3d getMatrix(int32_t index) const;

  // ---- stored fields
  int32_t version = 1;
  OdGePoint3d insPoint;
  OdGeVector3d xAxis = OdGeVector3d::kXAxis;
  OdGeVector3d yAxis = OdGeVector3d::kYAxis;
  OdGeVector3d normal = OdGeVector3d::kZAxis;
  int16_t extraFlag1 = 1;
  int16_t extraFlag2 = 1;
  OdDbObjectId barDefinitionId;
  OdDbObjectId formworkCutId;
  OdArray<OdDbObjectId>* barCutArray = nullptr;
  YlRcCoverArray* covering = nullptr;
  char16_t* phase = nullptr;
  char16_t* level = nullptr;
  // ---- transient fields
  OdGeVector3d baseNormal;
  double insAngle = 0.0;
  mutable bool anglePending = false;
  OdDbObjectId oldBarDefinitionId;
  OdDbObjectId rowRefId;
  double tempScale = 1.0;
  int32_t modifyFlag = 0;
  OdGeVector3d viewVector;
  YlRcBarDefinition* tempDefinition = nullptr;
  // Set by rows and jigs: skip the next bar-cut update; the jigs' drag mark. Never filed.
  uint8_t skipBarCutUpdate = 0;
  uint8_t dragMark = 0;

private:
  void freeFields();
  void copyStoredFields(const YlRcBarReference& source);
  void registerFormworkCut();
};
typedef OdSmartPtr<YlRcBarReference> YlRcBarReferencePtr;
