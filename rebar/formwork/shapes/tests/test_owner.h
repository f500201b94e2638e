// An owner entity that files shapes the way the formwork owners do; built into the shape tests and into
// the test plug-in that brings the shapes into the host program.
#pragma once

#include <optional>
#include <utility>

#include "DbDatabase.h"
#include "YlRcEntity.h"

// Keeps shapes and files them as count, then per shape its class name and its block.
class TestShapeOwner : public YlRcEntity {
  ODRX_DECLARE_MEMBERS(TestShapeOwner);

 public:
  bool subWorldDraw(OdGiWorldDraw*) const override { return true; }
  void subViewportDraw(OdGiViewportDraw*) const override {}
  OdResult audit(OdDbAuditInfo*) override { return eOk; }
  void subList() const override {}
  void saveAs(OdGiWorldDraw*, int) const override {}
  OdResult subTransformBy(const OdGeMatrix3d&) override { return eOk; }
  OdResult subExplode(OdRxObjectPtrArray&) const override { return eNotApplicable; }
  OdResult subGetOsnapPoints(OdDb::OsnapMode, OdGsMarker, const OdGePoint3d&, const OdGePoint3d&, const OdGeMatrix3d&,
                             OdGePoint3dArray&, OdIntArray&) const override {
    return eOk;
  }
  OdResult subGetGripPoints(OdGePoint3dArray&) const override { return eOk; }
  OdResult subMoveGripPointsAt(const OdIntArray&, const OdGeVector3d&) override { return eOk; }
  OdResult subGetStretchPoints(OdGePoint3dArray&) const override { return eOk; }
  OdResult subMoveStretchPointsAt(const OdIntArray&, const OdGeVector3d&) override { return eOk; }
  OdResult subGetGeomExtents(OdGeExtents3d&) const override { return eInvalidExtents; }
  OdResult ifcOutFields(IFCFiler*) const override { return eNotImplementedYet; }
  OdResult ifcInFields(IFCFiler*) override { return eNotImplementedYet; }
  void notifyChange(const OdDbObject*, const OdArray<void*>*) override {}
  void notifyErase(const OdDbObject*, bool) override {}
  void subClose() override { OdDbEntity::subClose(); }
  OdResult subErase(bool erasing) override { return OdDbEntity::subErase(erasing); }
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override { return YlRcEntity::dxfInFields(filer); }
  void dxfOutFields(OdDbDxfFiler* filer) const override { YlRcEntity::dxfOutFields(filer); }

  OdArray<YlShEntityPtr> shapes;
  // When set, every arc is filed with these angles in place of its own (a damaged drawing).
  std::optional<std::pair<double, double>> arcAnglesOnFile;
};
typedef OdSmartPtr<TestShapeOwner> TestShapeOwnerPtr;

// The test owner, the six shapes and the string array, in the formwork plug-in's order (the owners first),
// and out again in the same order.
void registerShapeClasses();
void unregisterShapeClasses();

// A drawing whose model space holds an owner with one arc filed with the given angles, and a line.
OdDbDatabasePtr drawingWithArcAngles(double start, double end);
