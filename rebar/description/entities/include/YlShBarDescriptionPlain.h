// The plain description: only the texts of a bar description, built over a list of bar cuts (kept in the
// scheme list of the bar description). No bubble, attach segments or reference lines; one grip at its
// insertion point. Registered by the module, not exported; its record is the bar description's.
#pragma once

#include "YlShBarDescription.h"

class YlShBarDescriptionPlain : public YlShBarDescription {
  ODRX_DECLARE_MEMBERS(YlShBarDescriptionPlain);

public:
  YlShBarDescriptionPlain();
  ~YlShBarDescriptionPlain() override;

  // Only the bar description's explosion: the kit's own explode would come back here.
  OdResult subExplode(OdRxObjectPtrArray& entitySet) const override;
  // The description part's snap points only: no centre.
  OdResult subGetOsnapPoints(OdDb::OsnapMode mode, OdGsMarker marker, const OdGePoint3d& pickPoint,
                             const OdGePoint3d& lastPoint, const OdGeMatrix3d& viewXform,
                             OdGePoint3dArray& snapPoints, OdIntArray& geomIds) const override;
  // Grip 0 (the insertion point) moves the description; the stretch goes the same way.
  OdResult subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  OdResult subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  OdResult subGetGeomExtents(OdGeExtents3d&) const override { return eNotApplicable; }
  // A listed cut that goes is dropped; the description goes with the last one.
  void notifyErase(const OdDbObject* erased, bool erasing) override;
  Orva::ErrorStatus getDescString(Mobrel::TextSymbol, char16_t*&) override { return eNotApplicable; }
  void getCutViewId(OdDbObjectIdArray&) const override {}
  void getFormworkId(OdDbObjectId&) const override {}
  void getDescObjects(OdDbObjectIdArray& ids, bool flag) const override;
  Orva::ErrorStatus notifyBarCut() override;
  // No item number: -1.
  Orva::ErrorStatus getNumItem(OdInt32& item) const override;

  // The listed bar cuts.
  virtual void setDescObjects(const OdDbObjectIdArray& ids);
  // The mask's text over the listed cuts (a new C-heap text).
  virtual void makeListString(const char16_t* mask, char16_t*& text);

protected:
  // On the line through the insertion point along the first two texts.
  OdGePoint3d getStringInsertPoint(int index) const override;
  void drawItem(OdGiCommonDraw*, int&) override {}
  void drawLines(OdGiCommonDraw*, int&) override {}
  void getPoints(OdGePoint3dArray& points) const override;
};
typedef OdSmartPtr<YlShBarDescriptionPlain> YlShBarDescriptionPlainPtr;
