// The row dimension of a row of bars fanning out from a centre (radial bars seen in a cut), measured along
// an arc about that centre at the cut radius.
#pragma once

#include "YlShBarRowDimension.h"

class PVREODESCRIPTION_API YlShBarArcDimension : public YlShBarRowDimension {
  ODRX_DECLARE_MEMBERS(YlShBarArcDimension);
  PVREODESCRIPTION_HEAP_OPERATORS();

public:
  YlShBarArcDimension();
  YlShBarArcDimension(bool isRegular, const OdDbObjectIdArray& bars, int first, int last);
  ~YlShBarArcDimension() override;

  // Record: the row dimension's, Int32 31, Int32 3, the row centre, the stored cut radius, the sense.
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;

  // The radius of the dimension arc in drawing units; setting it carries the descriptions radially.
  void setCutRadius(double radius);
  // Stores the radius alone; no open check.
  void setRadius(double radius);
  // After an automatic creation: the arc through the middle of the first bar.
  void setRadiusAutoDesc();
  // On the circle of the stored radius: where the ray through the far end of `bar` meets it, and a point a
  // quarter turn on. False, outputs untouched, for a bar outside the described range or a miss.
  bool getDroopPoints(int bar, OdGePoint3d& p, OdGePoint3d& q) const;
  OdGeVector3d getPositiveDirection(const OdGeVector3d&) const { return OdGeVector3d::kXAxis; }

  // The centre, the points of the stored radius on the first and last bar and halfway, the sense.
  bool getOrientationParams(const OdGePoint3d& point, OdGePoint3d& center, OdGePoint3d& first,
                            OdGePoint3d& middle, OdGePoint3d& last, bool& clockwise) const override;
  bool reorganize(bool reread) override;
  void renewChain() override;

  bool subWorldDraw(OdGiWorldDraw* draw) const override;
  void subViewportDraw(OdGiViewportDraw*) const override {}
  void saveAs(OdGiWorldDraw* draw, int version) const override;
  OdResult subGetOsnapPoints(OdDb::OsnapMode mode, OdGsMarker marker, const OdGePoint3d& pick, const OdGePoint3d& last,
                             const OdGeMatrix3d& view, OdGePoint3dArray& points, OdIntArray& geomIds) const override;
  // Grip 0 the middle of the arc, 1 and 2 its ends (each sets the cut radius), 3 on the texts.
  OdResult subGetGripPoints(OdGePoint3dArray& points) const override;
  OdResult subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  // It follows its bars, not a transformation.
  OdResult subTransformBy(const OdGeMatrix3d&) override;
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;

  // The dimension arc between the sub-dimensions nearest bars a and b, red, with an arrow at each end.
  Orva::ErrorStatus getSubDimEnts(bool whole, int a, int b, OdDbObjectIdArray& ids) override;
  void descAttachment(DescAttachType& type, OdGePoint3d& point, OdGeVector3d& extVec, OdGeVector3d& spanVec,
                      OdInt32 first, OdInt32 last, bool fromStart, bool toEnd, bool& onBar) override;
  // An arc description outside the arc on the bisector of bars a and b.
  Orva::ErrorStatus autoPlaceOneDesc(OdInt32 first, OdInt32 last, const char16_t* outerMask1,
                                     const char16_t* outerMask2, bool fromStart, bool toEnd, OdDbObjectId& descId,
                                     const OdDbObjectId& layer1, const OdDbObjectId& layer2,
                                     const OdDbObjectId& layer3, const OdDbObjectId& layer4, OdInt32 order,
                                     const OdGeVector3d& descShiftVec, double perpVecRatio,
                                     const OdGeVector3d& shiftVec1, const OdGeVector3d& shiftVec2,
                                     bool sideLinesToPoints, const OdGePoint3d& sidePoint1,
                                     const OdGePoint3d& sidePoint2) override;

// The arc's own forms of these take other arguments; the row dimension's code keeps reaching its own.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
#endif
  // Grip and snap points: the middle of the arc (withMiddle), its ends, the text points (withTexts). 0 or 4.
  virtual Orva::ErrorStatus getPoints(OdGePoint3dArray& points, bool withMiddle, bool withTexts);
  // The text style and the cut scale; 353 without bars or when the first does not open as a bar cut.
  virtual Orva::ErrorStatus calculate();
  // The texts from the sub-dimensions; with `points` only their positions, appended.
  virtual bool calculateTexts(const OdArray<OdInt32>& segments, OdGePoint3dArray* points = nullptr);
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

protected:
  double getCutRadius() const;
  // The middle of the dimension arc between bars a and b; the origin when it cannot be found.
  OdGePoint3d getPointBetween(int a, int b) const;
  // The cut radius, two extension-line points per sub-dimension, whether they are drawn, the outer-mark flag
  // per sub-dimension, the unit tangent at the first bar and whether the row runs counter-clockwise.
  bool calculateParams(double& cutRadius, OdGePoint3dArray& extPoints, bool& drawn, OdArray<bool>& outer,
                       OdGeVector3d& tangent, bool& counterClockwise) const;
  static void GetArcStartTangent(const OdGePoint3d& first, const OdGePoint3d& second, const OdGePoint3d& center,
                                 OdGeVector3d& tangent, bool& counterClockwise);
  // Whether the bars follow each other counter-clockwise about the centre; kept when they cannot tell.
  bool isClockwise() const;
  // The angle from a to b about Z, signed by the sense of the row.
  double calculateAngle(const OdGeVector3d& a, const OdGeVector3d& b) const;
  Orva::ErrorStatus getThreePoints(OdGePoint3d& first, OdGePoint3d& middle, OdGePoint3d& last) const;

  bool calculatePoints() override;
  bool calculateSegments(OdArray<OdInt32>& segments, OdGeDoubleArray* distances, bool withExtras,
                         bool withAllBars) override;
  void calculateSubdimensions(const OdArray<OdInt32>& segments, const TZDataBarDraw* settings, bool flag) override;
  void commonDraw(OdGiCommonDraw* draw, bool explode) override;
  struct ArcFiledCopy;
  std::unique_ptr<FiledCopy> copyFiled() const override;
  void restoreFiled(const FiledCopy& copy) override;
  Orva::ErrorStatus getDistAmongBars(const OdDbObjectId& description, int first, int last, char16_t* text,
                                     bool perSegment) override;

  OdGePoint3d rowCenter;
  double radius = 0.0;
  mutable bool clockwise = false;

private:
  void arcInit();
};
typedef OdSmartPtr<YlShBarArcDimension> YlShBarArcDimensionPtr;
