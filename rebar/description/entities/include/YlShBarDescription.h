// The description of bars: a bubble with the mark of the bars it describes, texts beside it and reference
// lines to the described bar cuts, row dimensions and schemes. So far it tells which objects it describes;
// it draws nothing yet and files the description part only.
#pragma once

#include "YlShDescription.h"

class PVREODESCRIPTION_API YlShBarDescription : public YlShDescription {
  ODRX_DECLARE_MEMBERS(YlShBarDescription);

public:
  YlShBarDescription();
  ~YlShBarDescription() override;

  // The objects the reference lines lead to, node by node.
  void getDescObjects(OdDbObjectIdArray& ids, bool flag) const override;

  bool subWorldDraw(OdGiWorldDraw*) const override { return true; }
  void subViewportDraw(OdGiViewportDraw*) const override {}
  OdResult audit(OdDbAuditInfo*) override { return eOk; }
  void subList() const override {}
  void saveAs(OdGiWorldDraw*, int) const override {}
  OdResult subExplode(OdRxObjectPtrArray&) const override { return eNotApplicable; }
  OdResult subGetOsnapPoints(OdDb::OsnapMode, OdGsMarker, const OdGePoint3d&, const OdGePoint3d&,
                             const OdGeMatrix3d&, OdGePoint3dArray&, OdIntArray&) const override {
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
  OdResult grDwgInFields(OdDbDwgFiler*) override { return eOk; }
  void grDwgOutFields(OdDbDwgFiler*) const override {}
};
typedef OdSmartPtr<YlShBarDescription> YlShBarDescriptionPtr;
