// A concrete description for tests and the record's fuzz target: nothing drawn, the described objects
// are what the leaders lead to. Include it in one source of a program: it defines the class's members.
#pragma once

#include "YlShDescription.h"

class TestDescription : public YlShDescription {
  ODRX_DECLARE_MEMBERS(TestDescription);

public:
  bool subWorldDraw(OdGiWorldDraw*) const override { return true; }
  void subViewportDraw(OdGiViewportDraw*) const override {}
  OdResult audit(OdDbAuditInfo* info) override { return YlShDescription::audit(info); }
  void subList() const override { YlShDescription::subList(); }
  void saveAs(OdGiWorldDraw*, int) const override {}
  OdResult subExplode(OdRxObjectPtrArray&) const override { return eNotApplicable; }
  OdResult subGetGripPoints(OdGePoint3dArray&) const override { return eOk; }
  OdResult subMoveGripPointsAt(const OdIntArray&, const OdGeVector3d&) override { return eOk; }
  OdResult subGetStretchPoints(OdGePoint3dArray&) const override { return eOk; }
  OdResult subMoveStretchPointsAt(const OdIntArray&, const OdGeVector3d&) override { return eOk; }
  OdResult subGetGeomExtents(OdGeExtents3d&) const override { return eInvalidExtents; }
  OdResult ifcOutFields(IFCFiler*) const override { return eNotImplementedYet; }
  OdResult ifcInFields(IFCFiler*) override { return eNotImplementedYet; }
  void notifyChange(const OdDbObject*, const OdArray<void*>*) override {}
  void notifyErase(const OdDbObject*, bool) override {}
  using YlShDescription::makeTextStyle;
  using YlShDescription::readSettings;
  void getDescObjects(OdDbObjectIdArray& ids, bool) const override { refLineNodes().getDescObjects(ids); }
  void getBarNumbers(OdArray<OdInt32>& numbers) const override { refLineNodes().getBarNumbers(numbers); }
  void getSecondPoint(const OdGePoint3d&, OdGePoint3d& out) const override { out = insertPoint(); }
  void getLastRefLinePoint(const OdGePoint3d& from, OdGePoint3d& out, int) const override { out = from; }
  // A text stands one unit above its point in the store.
  OdGePoint3d getStringInsertPoint(int index) const override {
    OdGePoint3d p;
    return attachLines().pointAt(index, p) + OdGeVector3d::kYAxis;
  }
  OdResult grDwgInFields(OdDbDwgFiler* filer) override { return YlShEntity::grDwgInFields(filer); }
  void grDwgOutFields(OdDbDwgFiler* filer) const override { YlShEntity::grDwgOutFields(filer); }

  // Not filed: when set, the object files a level of that newer version, one double after its strings.
  OdInt32 newerLevel = 0;
  void dwgOutFields(OdDbDwgFiler* filer) const override {
    if (!newerLevel) return YlShDescription::dwgOutFields(filer);
    OdDbEntity::dwgOutFields(filer);
    m_strings.dwgOutFields(filer);
    filer->wrInt32(31);
    filer->wrInt32(newerLevel);
    filer->wrDouble(42.0);
  }
};
typedef OdSmartPtr<TestDescription> TestDescriptionPtr;

ODRX_DXF_DEFINE_MEMBERS(TestDescription, YlShDescription, DBOBJECT_CONSTR, 1, 0, 1, u"TESTDESCRIPTION",
                        u"TestDescription | Description: test")

