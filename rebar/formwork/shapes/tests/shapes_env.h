// The kit started once per test program with PvReoBase.orx loaded through the dynamic linker and the
// shape classes registered as the formwork plug-in registers them; an owner entity that files shapes the
// way the formwork owners do.
#pragma once

#include <gtest/gtest.h>

#include "DbDatabase.h"
#include "DbMemoryFiler.h"
#include "TZStringArray.h"
#include "YlShArc.h"
#include "YlShCircle.h"
#include "YlShEllipse.h"
#include "YlShLine.h"
#include "YlShPoint.h"
#include "YlShPolyline.h"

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
};
typedef OdSmartPtr<TestShapeOwner> TestShapeOwnerPtr;

class ShapesEnvironment : public ::testing::Environment {
 public:
  void SetUp() override;
  void TearDown() override;
};

// A strict memory filer of the given type.
OdDbMemoryFilerPtr newFiler(OdDb::FilerType type = OdDb::kFileFiler);
// Rewinds a written filer for reading.
void rewind(OdDbMemoryFiler* f);
// Writes the shape's block and reads it into a new default instance of its class.
YlShEntityPtr blockRoundTrip(const YlShEntity* shape, OdResult* status = nullptr);
// A block of the shape with its class version (third Int32 after the graphic block) replaced.
std::vector<OdUInt8> blockWithVersion(const YlShEntity* shape, OdInt32 marker, OdInt32 version);

// Gtest printers and comparisons.
::testing::AssertionResult near3(const OdGePoint3d& a, const OdGePoint3d& b, double tol = 1e-9);
::testing::AssertionResult near3(const OdGeVector3d& a, const OdGeVector3d& b, double tol = 1e-9);
