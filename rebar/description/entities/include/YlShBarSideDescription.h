// The side description: a bar description that marks a span of bars with a bracket. Two side lines run
// from the bubble to the side points, a leg from each side point back towards the bars; the outer texts
// stand under the bubble. Registered by the module, not exported.
#pragma once

#include "YlShBarDescription.h"

class YlShBarSideDescription : public YlShBarDescription {
  ODRX_DECLARE_MEMBERS(YlShBarSideDescription);

public:
  YlShBarSideDescription();
  // The side points are insertPoint + side vectors; the legs run from them along the first leg vector's
  // direction, as long as each leg vector.
  YlShBarSideDescription(const OdGePoint3d& insertPoint, const OdGeVector3d& side1, const OdGeVector3d& leg1,
                         const OdGeVector3d& side2, const OdGeVector3d& leg2);
  ~YlShBarSideDescription() override;

  // Record: the bar description's, Int32 31, Int32 2, the side and leg vectors, the two leg lengths.
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
  OdResult subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;

  // Moves the bubble while the side points and the leg ends stay; within half a bubble of a side point
  // only the part along the legs is taken. Always true.
  bool setInsertPointKeepSides(const OdGePoint3d& point);
  OdGeVector3d getLegDir() const { return m_legDir; }
  void setLegLength1(double length);
  void setLegLength2(double length);
  // The row dimension's names for the two leg lengths.
  void setFirstLineLength(double length) { setLegLength1(length); }
  void setSecondLineLength(double length) { setLegLength2(length); }

protected:
  void drawLines(OdGiCommonDraw* draw, int& marker) override;
  void getPoints(OdGePoint3dArray& points) const override;
  void calculateOuterStrings(const OdGePoint3d& insert, const OdGiTextStyle& outerStyle, OdDbObjectId object,
                             StoreGeomAndText& store, OdGeExtents3d& extents, double attachAngle,
                             double outerTextHeight, bool refresh) override;

private:
  OdGePoint3d legEnd1() const { return m_insertPoint + m_sideVec1 + m_legDir * m_legLength1; }
  OdGePoint3d legEnd2() const { return m_insertPoint + m_sideVec2 + m_legDir * m_legLength2; }

  OdGeVector3d m_sideVec1;
  OdGeVector3d m_sideVec2;
  OdGeVector3d m_legDir;
  double m_legLength1 = 0.0;
  double m_legLength2 = 0.0;
};
typedef OdSmartPtr<YlShBarSideDescription> YlShBarSideDescriptionPtr;
