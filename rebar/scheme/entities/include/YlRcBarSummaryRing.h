// The scheme of a ring bar: the ring as three arcs with the hooks of its ends, the texts of the overlap (or
// gap) between its ends, of one full turn and of its diameter, and a diameter line with two arrowheads.
#pragma once

#include "YlRcBarSummary.h"

class PVREOBARSUMMARY_API YlRcBarSummaryRing : public YlRcBarSummary {
  ODRX_DECLARE_MEMBERS(YlRcBarSummaryRing);

public:
  // For a filer: the axes zero, the diameter left to the reader.
  YlRcBarSummaryRing();
  // The scheme command's (the arguments of the scheme's): the axes along the reading direction, diameter 1.
  YlRcBarSummaryRing(const void* settings, const void* lineSettings, const void* placing, const OdGeMatrix3d& def2Scheme,
                     const OdDbObjectId& textStyleId, const OdDbObjectId& markLinetypeId,
                     const OdDbObjectId& obliqueTextStyleId, const OdDbObjectId& obliqueLinetypeId);
  // A working scheme of the definition: the axes X and Y, diameter 1.
  explicit YlRcBarSummaryRing(const OdDbObjectId& definitionId);

  // Rebuilds what is invalid, then draws the texts, the diameter line, the bubble and the ring (marker
  // 10000) in the traits' colour and line weight.
  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
  // Record: the scheme's, then the centre, the diameter and the two axes.
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  // DXF: the scheme's part out; nothing read.
  OdResult dxfInFields(OdDbDxfFiler* filer) override { return YlRcBarSummary::dxfInFields(filer); }
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  // The planar part: the scheme's transform, then the centre, the diameter and the axes (kept unit).
  OdResult subTransformBy(const OdGeMatrix3d& matrix) override;
  // The ring, its texts, the diameter line and its arrowheads, the bubble.
  OdResult subExplode(OdRxObjectPtrArray& entities) const override;
  // The bubble's grips, the centre, one per text; they move as the scheme's do (the centre moves the whole).
  OdResult subGetGripPoints(OdGePoint3dArray& points) const override;

  Orva::ErrorStatus createScheme() override;
  Orva::ErrorStatus createSchemeEx() override;
  // The centre as a vector.
  void getHeadVector(OdGeVector3d& vector) const override;
  // The origin of the placing, for either end.
  void getHeadPosition(OdGePoint3d& point, bool first) const override;
  void computeExtents(const OdGeVector3d& dirX, const OdGeVector3d& dirY, OdGePoint2d& size, OdGeVector3d& corner,
                      OdGePoint3d& start, bool withoutTexts) const override;
  // Exactly the ring definition class.
  bool isDefinitionSuitable(const OdRxClass* cls) const override;
  void setRingCenter(const OdGePoint3d& centre);

protected:
  void cleanUp() override;
  void addStartAnchor(YlRcBarAnchor hook, OdArray<double>& lengths, bool mirrored) override;
  void addEndAnchor(YlRcBarAnchor hook, OdArray<double>& lengths, bool mirrored) override;
  void transform2Scheme() override;
  // The diameter line with its arrowheads, then the texts (markers 10001 + i).
  void worldDrawSummary(OdGiWorldDraw* worldDraw) const override;

  OdGeVector3d firstAxis;   // the ring's X in the drawing: the diameter line lies along it
  OdGeVector3d secondAxis;  // the ring's Y
  OdGePoint3d ringCenter;
  double ringDiameter = 1.0;  // drawn, after the unit factor and the placing's scale

private:
  // Fills the outline of the definition at the ring diameter; the hooks at the scale.
  void buildOutline(double startAngle, double ringAngle, const YlRcBarAnchor (&hooks)[2], OdArray<double>& values);
  void addAnchor(YlRcBarAnchor hook, OdArray<double>& values, bool mirrored, bool atStart);
  // Transient: the scale the hooks are built at (the vertices' own, the placing's scale not yet applied).
  double anchorScale = 1.0;
};
typedef OdSmartPtr<YlRcBarSummaryRing> YlRcBarSummaryRingPtr;
