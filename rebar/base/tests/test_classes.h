// Concrete test classes, one below each base class, each filing one own value after its level header.
#pragma once

#include "YlRcEntity.h"
#include "YlShDrawingSetting.h"

// Inert bodies for the entity virtuals, so that a class using them can be instantiated. Drawing
// returns true with no geometry sent, which also says that no viewport-dependent pass is needed.
// Transforms and grip or stretch moves report eOk but change nothing, while extents and explode
// report that there is nothing to give. The last four are declared only: their bodies come from
// TEST_DEFINE, and a class without them does not link.
#define TEST_ENTITY_OVERRIDES                                                                                  \
  bool subWorldDraw(OdGiWorldDraw*) const override { return true; }                                          \
  void subViewportDraw(OdGiViewportDraw*) const override {}                                                  \
  OdResult audit(OdDbAuditInfo*) override { return eOk; }                                                    \
  void subList() const override {}                                                                           \
  void saveAs(OdGiWorldDraw*, int) const override {}                                                         \
  OdResult subTransformBy(const OdGeMatrix3d&) override { return eOk; }                                      \
  OdResult subExplode(OdRxObjectPtrArray&) const override { return eNotApplicable; }                         \
  OdResult subGetOsnapPoints(OdDb::OsnapMode, OdGsMarker, const OdGePoint3d&, const OdGePoint3d&,            \
                             const OdGeMatrix3d&, OdGePoint3dArray&, OdIntArray&) const override {           \
    return eOk;                                                                                              \
  }                                                                                                          \
  OdResult subGetGripPoints(OdGePoint3dArray&) const override { return eOk; }                                \
  OdResult subMoveGripPointsAt(const OdIntArray&, const OdGeVector3d&) override { return eOk; }              \
  OdResult subGetStretchPoints(OdGePoint3dArray&) const override { return eOk; }                             \
  OdResult subMoveStretchPointsAt(const OdIntArray&, const OdGeVector3d&) override { return eOk; }           \
  OdResult subGetGeomExtents(OdGeExtents3d&) const override { return eInvalidExtents; }                      \
  OdResult ifcOutFields(IFCFiler*) const override { return eNotImplementedYet; }                             \
  OdResult ifcInFields(IFCFiler*) override { return eNotImplementedYet; }                                    \
  void notifyChange(const OdDbObject*, const OdArray<void*>*) override {}                                    \
  void notifyErase(const OdDbObject*, bool) override {}                                                      \
  OdResult dwgInFields(OdDbDwgFiler* filer) override;                                                        \
  void dwgOutFields(OdDbDwgFiler* filer) const override;                                                     \
  OdResult dxfInFields(OdDbDxfFiler* filer) override;                                                        \
  void dxfOutFields(OdDbDxfFiler* filer) const override;

// The set for classes that are not entities: the same IFC, notification and filing members,
// without drawing and geometry. The notifications are empty, so a change or erase of another
// object leaves a test object as it was.
#define TEST_OBJECT_OVERRIDES                                                                                  \
  OdResult ifcOutFields(IFCFiler*) const override { return eNotImplementedYet; }                             \
  OdResult ifcInFields(IFCFiler*) override { return eNotImplementedYet; }                                    \
  void notifyChange(const OdDbObject*, const OdArray<void*>*) override {}                                    \
  void notifyErase(const OdDbObject*, bool) override {}                                                      \
  OdResult dwgInFields(OdDbDwgFiler* filer) override;                                                        \
  void dwgOutFields(OdDbDwgFiler* filer) const override;                                                     \
  OdResult dxfInFields(OdDbDxfFiler* filer) override;                                                        \
  void dxfOutFields(OdDbDxfFiler* filer) const override;

// The value starts at 0, so a test should file some other number to tell a real read from an
// untouched object.
class TestTzEntity : public YlTzEntity {
  ODRX_DECLARE_MEMBERS(TestTzEntity);

public:
  TEST_ENTITY_OVERRIDES
  OdInt32 value = 0;
};
// The smart pointer counts references: the object lives as long as one of these holds it.
typedef OdSmartPtr<TestTzEntity> TestTzEntityPtr;

// Differs from the other two entities in closing and erasing, which it defines itself beside the
// shared set.
class TestRcEntity : public YlRcEntity {
  ODRX_DECLARE_MEMBERS(TestRcEntity);

public:
  TEST_ENTITY_OVERRIDES
  void subClose() override { OdDbEntity::subClose(); }
  // Like subClose above, goes straight to OdDbEntity, so any handling of its own in YlRcEntity is
  // bypassed.
  OdResult subErase(bool erasing) override { return OdDbEntity::subErase(erasing); }
  OdInt32 value = 0;
};
typedef OdSmartPtr<TestRcEntity> TestRcEntityPtr;

// Adds the second pair of DWG methods, the grDwg ones, to the shared set.
class TestShEntity : public YlShEntity {
  ODRX_DECLARE_MEMBERS(TestShEntity);

public:
  TEST_ENTITY_OVERRIDES
  OdResult grDwgInFields(OdDbDwgFiler* filer) override { return YlShEntity::grDwgInFields(filer); }
  // Forwards without adding value, so the number is carried by dwgOutFields and dwgInFields but
  // not by this pair.
  void grDwgOutFields(OdDbDwgFiler* filer) const override { YlShEntity::grDwgOutFields(filer); }
  OdInt32 value = 0;
};
typedef OdSmartPtr<TestShEntity> TestShEntityPtr;

// This class and the two after it have the same members and differ only in their base, so a
// difference in how they behave comes from the base class.
class TestTzObject : public YlTzObject {
  ODRX_DECLARE_MEMBERS(TestTzObject);

public:
  TEST_OBJECT_OVERRIDES
  OdInt32 value = 0;
};
typedef OdSmartPtr<TestTzObject> TestTzObjectPtr;

class TestRcObject : public YlRcObject {
  ODRX_DECLARE_MEMBERS(TestRcObject);

public:
  TEST_OBJECT_OVERRIDES
  OdInt32 value = 0;
};
typedef OdSmartPtr<TestRcObject> TestRcObjectPtr;

class TestShObject : public YlShObject {
  ODRX_DECLARE_MEMBERS(TestShObject);

public:
  TEST_OBJECT_OVERRIDES
  OdInt32 value = 0;
};
typedef OdSmartPtr<TestShObject> TestShObjectPtr;

// The hooks are empty, so calls the base makes to them have no effect here.
class TestTableBody : public YlShTableBody {
  ODRX_DECLARE_MEMBERS(TestTableBody);

public:
  TEST_OBJECT_OVERRIDES
  void bodyHook1(OdInt64) override {}
  void bodyHook2(OdInt64) override {}
  void bodyHook3(OdInt64, int) override {}
  // Sets m_value, which is inherited and separate from the value field below. Only value is
  // written by the code from TEST_DEFINE; filing m_value is left to the parent's methods.
  void setBodyValue(OdInt32 v) { m_value = v; }
  OdInt32 value = 0;
};
typedef OdSmartPtr<TestTableBody> TestTableBodyPtr;

// Never registered: for the registration errors.
class TestUnregistered : public YlTzObject {
  // Run-time class members are declared here as for the others, but registerTestClasses leaves
  // this class out, so its rxInit is not run there.
  ODRX_DECLARE_MEMBERS(TestUnregistered);

public:
  // The four filing methods are defined one by one in the source file, since TEST_DEFINE needs a
  // value field and this class has none.
  TEST_OBJECT_OVERRIDES
};

// Registers (true) or unregisters the test classes; the base classes must be registered.
void registerTestClasses(bool on);
// The level version the test classes write; tests raise it to write a "newer" object.
extern OdInt32 g_testLevelVersion;
// The newest level version the test classes read; a newer one is refused with 1.
constexpr OdInt32 kTestLevelVersion = 1;
