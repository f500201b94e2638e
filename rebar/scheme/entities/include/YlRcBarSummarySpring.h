// The scheme of a spring bar: the spring seen from the side, a wave along its axis in up to three sections
// of their own pitch, with aligned dimensions of its diameter, length, section lengths and pitches whose
// numbers are the scheme's texts. The ring's centre is the foot of the axis, its first axis the direction
// across the spring and its second the direction along it; the outline is computed whenever it is drawn.
#pragma once

#include "DbAlignedDimension.h"
#include "YlRcBarSummaryRing.h"

struct PitchDimension;

class PVREOBARSUMMARY_API YlRcBarSummarySpring : public YlRcBarSummaryRing {
  ODRX_DECLARE_MEMBERS(YlRcBarSummarySpring);

public:
  // For a filer: the axes zero, the diameter left to the reader.
  YlRcBarSummarySpring();
  // The scheme command's: the axes along the reading direction and across it, diameter 1.
  YlRcBarSummarySpring(const void* settings, const void* lineSettings, const void* placing,
                       const OdGeMatrix3d& def2Scheme, const OdDbObjectId& textStyleId,
                       const OdDbObjectId& markLinetypeId, const OdDbObjectId& obliqueTextStyleId,
                       const OdDbObjectId& obliqueLinetypeId);
  // A working scheme of the definition: the axes X and Y, diameter 1.
  explicit YlRcBarSummarySpring(const OdDbObjectId& definitionId);
  ~YlRcBarSummarySpring() override;

  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
  // Record: the ring's, then length and pitch of sections 0 to 2, the count of dimensions and each one.
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override { return YlRcBarSummaryRing::dxfInFields(filer); }
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  void saveAs(OdGiWorldDraw* worldDraw, int version) const override;
  OdResult subTransformBy(const OdGeMatrix3d& matrix) override;
  // The side view, one aligned dimension per shown record, the bubble.
  OdResult subExplode(OdRxObjectPtrArray& entities) const override;
  // The bubble's grips, the centre, then per record its dimension-line point and its text.
  OdResult subGetGripPoints(OdGePoint3dArray& points) const override;
  OdResult subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;

  Orva::ErrorStatus createScheme() override;
  // Every section of the definition (not cut to three) at its own units; no texts, no records.
  Orva::ErrorStatus createSchemeEx() override;
  void computeExtents(const OdGeVector3d& dirX, const OdGeVector3d& dirY, OdGePoint2d& size, OdGeVector3d& corner,
                      OdGePoint3d& start, bool withoutTexts) const override;
  // The side view at 32 points a turn, as stored (no unit factor).
  void explodePline(OdSmartPtr<OdDbPolyline>& polyline) const override;
  // Exactly the spring definition class.
  bool isDefinitionSuitable(const OdRxClass* cls) const override;

  const OdArray<double>& sectionLengths() const { return lengths; }
  const OdArray<double>& sectionPitches() const { return pitches; }
  const OdArray<PitchDimension*>& dimensions() const { return records; }

protected:
  // A new polyline of the side view at the unit factor, by layer and of the bar's width.
  void explodePline(OdRxObjectPtrArray& entities) const override;
  void cleanUp() override;
  void transform2Scheme() override;
  void worldDrawSummary(OdGiWorldDraw* worldDraw) const override;

private:
  // The template dimension in the scheme's look: the drawing's dimension style, the scheme's layer and
  // text, the arrow block "_Open30", the concrete settings' arrow size and overrun when there are some.
  void setUpTemplate() const;
  void freeRecords();
  bool textShown(unsigned i) const;

  OdArray<double> pitches;
  OdArray<double> lengths;
  OdArray<PitchDimension*> records;  // owned, never null; record i belongs to text i
  mutable OdDbAlignedDimensionPtr templateDimension;
};
typedef OdSmartPtr<YlRcBarSummarySpring> YlRcBarSummarySpringPtr;
