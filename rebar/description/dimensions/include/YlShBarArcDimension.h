// The row dimension of a row of bars fanning out from a centre, measured along an arc about it. So far
// its class, its record and the orientation its arc descriptions follow.
#pragma once

#include "YlShBarRowDimension.h"

class PVREODESCRIPTION_API YlShBarArcDimension : public YlShBarRowDimension {
  ODRX_DECLARE_MEMBERS(YlShBarArcDimension);

public:
  YlShBarArcDimension();
  ~YlShBarArcDimension() override;

  // Record: the row dimension's, Int32 31, Int32 3, the row centre, the stored cut radius, the sense.
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  // The centre, the arc's points on the first and last bar and halfway between them, the sense: always
  // true.
  bool getOrientationParams(const OdGePoint3d& point, OdGePoint3d& center, OdGePoint3d& first,
                            OdGePoint3d& middle, OdGePoint3d& last, bool& clockwise) const override;

  // Its own drawing and explode along the arc are not built yet: it draws nothing and is not exploded
  // (the row dimension's straight chain would not follow a fanned row).
  bool subWorldDraw(OdGiWorldDraw*) const override { return true; }
  OdResult subExplode(OdRxObjectPtrArray&) const override { return eNotApplicable; }

protected:
  // The radius of the dimension arc in drawing units.
  double getCutRadius() const;

  OdGePoint3d rowCenter;
  double radius = 0.0;
  bool clockwise = false;
};
typedef OdSmartPtr<YlShBarArcDimension> YlShBarArcDimensionPtr;
