// The scheme of one bar definition drawn into a rectangle of another entity (a bar table's shape cell):
// collected from the definition, fitted into the rectangle with its texts, hooks and marks, and drawn or
// emitted as plain primitives. It lives for one call of a drawing export; what must outlive the call (the
// texts the user moved, how a closed stirrup is opened) is the caller's cell data stream.
//
// Cell data, in filer primitives: Int8 marker 1, Int8 version 2, Bool open the stirrup, Bool open at the
// start, Bool the angle is a direction, Double opening angle, Int32 n, n Point2d text positions as
// fractions of the two axes (a spring: two points per dimension, its line point and its text point).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DbAlignedDimension.h"
#include "DbObjectId.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GePoint3dArray.h"
#include "Ge/GeVector3d.h"
#include "Ge/GeVector3dArray.h"
#include "GiTextStyle.h"
#include "OdArray.h"
#include "PvReoBarSummaryApi.h"

class OdDbDwgFiler;
class OdGeCircArc3d;
class OdGiWorldDraw;
class UnitsAndInputs;
class YlRcBarAnchor;
class freeLenData;
struct ObliqueSegmentData;
struct ObliqueTextRecord;
struct PitchDimension;
struct SpatialArcData;
struct arcRoundData;

class PVREOBARSUMMARY_API SchemeSketch {
public:
  // Status of a call: drawn with the cell data as they were, drawn with the cell data written, no room,
  // nothing drawn because the data or the geometry failed.
  enum Status : int32_t { kDrawn = 0, kDataWritten = 1, kNoRoom = 2, kFailed = 3 };
  // Answers of readCellData besides 0.
  enum : int32_t { kNoReference = 5, kOldFormat = 6 };
  enum Kind : int32_t { kOrdinary = 0, kRing = 1, kSpring = 2, kSpatial = 3 };

  SchemeSketch(const OdDbObjectId& barDefinition, const OdGePoint3d& origin, const OdGeVector3d& xAxis,
               const OdGeVector3d& yAxis, double textHeight, bool layFlat);
  ~SchemeSketch();
  SchemeSketch(const SchemeSketch&) = delete;
  SchemeSketch& operator=(const SchemeSketch&) = delete;

  void setFreeLabelStyle(int32_t style) { freeLabelStyle = style; }
  void setLineColor(uint16_t colour) { lineColor = colour; }
  void setTextColor(uint16_t colour) { textColor = colour; }
  void setTextLineWeight(int32_t weight) { textLineWeight = weight; }
  void setLineLineWeight(int32_t weight) { lineLineWeight = weight; }
  void setObliqueSettings(double height, uint16_t textColour, const OdDbObjectId& textStyleId, int32_t lineWeight,
                          const OdDbObjectId& linetype, uint16_t lineColour);
  void setTextStyle(const OdDbObjectId& styleId, double widthFactor);
  void setObliqueTextStyle(const OdDbObjectId& styleId, double widthFactor);

  void readBarFlags();
  // 0 with the stream after its header; 5 a new stream of a closed bar that has no placed bar to open it
  // by (nothing written); 6 an old or cut-short header.
  int32_t readCellData(OdDbDwgFiler* cellData);
  void syncTextPositions(OdDbDwgFiler* cellData);
  bool storedCountDiffers(OdDbDwgFiler* cellData);
  void writeTextPositions(OdDbDwgFiler* cellData);
  void readTextPositions(OdDbDwgFiler* cellData);

  int32_t collectGeometry(YlRcBarAnchor (&anchors)[2], double& barDiameter, OdArray<double>& segmentLengths,
                          OdArray<double>& radii);
  void buildFreeLengthTable(class YlRcBarDefinition& definition);

  void prepare();
  void placeSegmentTexts();
  void placeLineText(const OdGePoint3d& p1, const OdGePoint3d& p2, const OdGePoint2d& size, OdGePoint3d& position,
                     OdGeVector3d& direction, const OdGeVector3d* outside, bool& flipped) const;
  void placeArcText(const OdGePoint3d& p1, const OdGePoint3d& p2, double bulge, const OdGePoint2d& size,
                    OdGePoint3d& position, OdGeVector3d& direction, bool& flipped, bool inside) const;
  void addHooks(YlRcBarAnchor (&anchors)[2], double barDiameter);
  void addRadiusTexts(const OdArray<double>& radii);
  void placeRadiusText(const OdGePoint3d& centre, const OdGePoint3d& a, const OdGePoint3d& b,
                       const OdGePoint2d& size, OdGePoint3d& position, OdGeVector3d& direction,
                       int32_t& flags) const;
  void measureExtents(OdGePoint2d& lineSize, OdGePoint3d& lineMin, OdGePoint2d& totalSize,
                      OdGePoint3d& totalMin) const;
  void applyTransform(const OdGeMatrix3d& m);
  // The box of the line and its texts scaled by s about the line's corner, the texts moved off each other;
  // the moves by text when asked.
  OdGeExtents3d fittedBox(double s, const OdGePoint3d& lineMin, const OdGePoint2d& lineSize,
                          std::vector<OdGeVector3d>* shifts) const;

  void draw(OdGiWorldDraw* worldDraw);
  void saveAs(OdGiWorldDraw* worldDraw);
  void drawTexts(OdGiWorldDraw* worldDraw) const;
  void drawMarks(OdGiWorldDraw* worldDraw) const;
  void drawRingDiameter(OdGiWorldDraw* worldDraw) const;
  void drawSpringDimensions(OdGiWorldDraw* worldDraw) const;
  void setupDimension();

  // What the tests and the exports read back.
  int32_t getStatus() const { return status; }
  int32_t getKind() const { return kind; }
  const OdGePoint3dArray& getPoints() const { return points; }
  const OdArray<double>& getBulges() const { return bulges; }
  const OdArray<int32_t>& getVertexKinds() const { return vertexKinds; }
  const OdArray<char16_t*>& getTexts() const { return texts; }
  const OdGePoint3dArray& getTextPositions() const { return textPositions; }
  const OdGeVector3dArray& getTextDirections() const { return textDirections; }
  unsigned radiusMarkCount() const { return radiusMarks.size(); }
  unsigned springDimensionCount() const { return springDimensions.size(); }
  double getGap() const { return gap; }
  bool isOpenStirrup() const { return openStirrup; }

private:
  OdGePoint2d measure(const char16_t* text) const;
  void appendText(const char16_t* text, const OdGiTextStyle* style, int32_t colour);
  // The value as a dimension text in the scheme's style; 9 when it cannot be copied.
  int32_t appendLengthText(class UnitsAndInputs& units, double value);
  OdGePoint2d fraction(const OdGePoint3d& p) const;
  OdGePoint3d fromFraction(const OdGePoint2d& f) const;
  void clearAll();
  int32_t collectRing(class YlRcBarDefinitionRing& ring, double unit, double barDiameter);
  int32_t collectSpatial(class YlRcBarDefinition& definition, double unit, OdArray<double>& segmentLengths,
                         OdArray<double>& radii);
  int32_t collectOrdinary(class YlRcBarDefinition& definition, double unit, OdArray<double>& segmentLengths,
                          OdArray<double>& radii);
  double springDistance(unsigned i) const;
  double springPitch(unsigned i) const;

  // Members in the order of the sketch's layout.
  int32_t status = 0;
  int32_t kind = 0;
  double gap = 0.0;
  double textHeight = 0.0;
  double obliqueTextHeight = 0.0;
  int32_t textLineWeight = -1;
  int32_t lineLineWeight = -1;
  int32_t obliqueLineWeight = -1;
  uint16_t textColor = 0;
  uint16_t lineColor = 0;
  uint16_t obliqueLineColor = 0;
  uint16_t obliqueTextColor = 0;
  OdGePoint3d origin;
  OdGeVector3d xUnit, yUnit;
  OdGeVector3d xAxis, yAxis;
  OdGePoint3dArray points;
  OdGeVector3dArray textDirections;
  OdArray<double> bulges;
  OdArray<int32_t> vertexKinds;
  OdArray<int32_t> textFlags;
  OdGiTextStyle textStyle;
  OdGiTextStyle obliqueTextStyle;
  OdDbObjectId barDefinition;
  OdArray<char16_t*> texts;
  OdArray<const OdGiTextStyle*> textStyles;
  OdArray<int32_t> textColors;
  OdGePoint3dArray textPositions;
  OdDbObjectId textStyleId;
  OdDbObjectId obliqueLinetype;
  OdDbObjectId obliqueTextStyleId;
  double diameter = 0.006;
  bool barToAxis = true;
  double openingAngle = 0.5235987755983;
  bool openStirrup = false;
  bool angleIsDirection = false;
  bool openAtStart = true;
  OdArray<ObliqueSegmentData*> obliqueFlags;
  OdArray<ObliqueTextRecord*> obliqueMarks;
  OdArray<arcRoundData*> radiusMarks;
  double ringDiameter = 0.0;
  double ringAngle = 0.0;
  OdGePoint3d ringCentre;
  OdArray<OdGeCircArc3d*> spatialArcs;
  OdArray<SpatialArcData*> projectedArcs;
  OdArray<double> springDistances, springPitches;
  OdArray<PitchDimension*> springDimensions;
  OdDbAlignedDimensionPtr scratchDimension;
  bool newCellData = false;
  int32_t freeLabelStyle = 0;
  int32_t turning = 2;
  bool closedBar = false;
  bool flipStartHook = false, flipEndHook = false;
  bool countOverwritten = false;
  bool layFlat = false;
  bool viewMirrored = false;
  freeLenData* freeLengthTable = nullptr;
  // The sizes of the texts measured in the scheme's text style, by text: a text is measured for its place,
  // for the extents and again for the fit, always in the same style.
  mutable std::map<std::u16string, OdGePoint2d> measuredSizes;
  // The units of the call, bound to the base plug-in once for all the texts of the sketch.
  mutable std::unique_ptr<UnitsAndInputs> boundUnits;
  UnitsAndInputs& units() const;
};

// Whether the definition is a free-length item; false when it does not open.
PVREOBARSUMMARY_API bool isFreeLengthDefinition(const OdDbObjectId& barDefinition);
// Takes the cells' watch of the placed bars off its drawing; the module calls it when it stops.
PVREOBARSUMMARY_API void StopWatchingPlacedBars();
