// The row dimensions: a dimension chain along a row of bars in a cut view, with descriptions of its own.
// This is what the descriptions ask of them: the class tree, the record, the lists of descriptions and
// schemes, and the mode in which a dimension renews its descriptions at the heights they had.
#pragma once

#include "DescString.h"
#include "Ge/GePoint3dArray.h"
#include "Ge/GeVector3dArray.h"
#include "PvReoDescriptionApi.h"
#include "YlRcCutEntity.h"
#include "YlRcEntity.h"

class OdGiTextStyle;

// The projection of `vector` onto `direction`; the vector itself when the direction has no length.
PVREODESCRIPTION_API OdGeVector3d ProjectVectorOnDirection(const OdGeVector3d& vector, const OdGeVector3d& direction);

// The abstract base of the dimensions.
class PVREODESCRIPTION_API YlShDimension : public YlShEntity {
  ODRX_DECLARE_MEMBERS(YlShDimension);

protected:
  YlShDimension();

public:
  ~YlShDimension() override;
};
typedef OdSmartPtr<YlShDimension> YlShDimensionPtr;

class PVREODESCRIPTION_API YlShBarRowDimension : public YlShDimension {
  ODRX_DECLARE_MEMBERS(YlShBarRowDimension);

public:
  YlShBarRowDimension();
  ~YlShBarRowDimension() override;

  // The descriptions the dimension owns, each with its ordinal.
  virtual void appendDescId(const OdDbObjectId& id, OdInt32 order);
  void getDescIdArray(OdDbObjectIdArray& ids) const;
  // Appended at the end of `ids`, which is not emptied first.
  void getDescObjects(OdDbObjectIdArray& ids) const;
  void getSchemeIdArray(OdDbObjectIdArray& ids) const;
  bool isDescIn(const OdDbObjectId& id) const;
  // The direction of the extension lines.
  OdGeVector3d getExtLineVec() const;
  // Whether one of the dimension's schemes or bar cuts is among `ids`.
  bool isSchemeOrBCutInSs(const OdDbObjectIdArray& ids) const;
  // The kind of the descriptions the dimension places.
  OdInt32 getDescType() const;
  // The dimension text over bars first to last for one of its line descriptions, with its style, layer
  // and distance from the dimension line: 353 when the description is not the dimension's.
  virtual Orva::ErrorStatus getDimTextParams(const OdDbObjectId& description, OdInt32 first, OdInt32 last,
                                             const OdGiTextStyle*& style, OdDbObjectId& layer, char16_t* text,
                                             double& height) const;
  // The arc of an arc dimension: its centre, where it meets the first and the last bar, its point halfway
  // between them and its sense. A straight dimension has none: false.
  virtual bool getOrientationParams(const OdGePoint3d& point, OdGePoint3d& center, OdGePoint3d& first,
                                    OdGePoint3d& middle, OdGePoint3d& last, bool& clockwise) const;
  void setSchemeIds(const OdDbObjectIdArray& ids);
  // The ends of the part of the dimension line over the bars firstBar to lastBar; false when they are
  // not given, as long as the dimension line is not laid out.
  virtual bool getLineLimits(OdGePoint3d& start, OdGePoint3d& end, OdInt32 firstBar, OdInt32 lastBar) const;
  // For a row measured together with its identical rows: their number and "x" into text ("3x"); false,
  // nothing written, otherwise.
  virtual bool getCountPrefix(char16_t* text) const;
  // Drops the rows that no longer open and keeps one cut per bar row reference.
  void addIdenticalRowsPub();

  // Mask codes for the dimension as a whole: 1 the mark of its first bar cut, every other code that cut's
  // answer; 4 when its bars are no longer valid.
  Orva::ErrorStatus getDescString(Mobrel::TextSymbol code, char16_t*& text) override;
  // For the bars first to last, moved onto segment ends: 9 their number, 3 the spacing, 4 bars per metre
  // (storage values, "%f" or "%f - %f"); other codes as above. 147 when the dimension has no segments.
  // Clears notFormatted; the unit arguments are left as they are.
  virtual Orva::ErrorStatus getDescString(Mobrel::TextSymbol code, const OdDbObjectId& description, int first,
                                          int last, char16_t*& text, int* unitDigit, int* unitKind, int* precision,
                                          bool* notFormatted, bool perSegment);

  // While a dimension renews its descriptions, their settings give them the heights remembered here
  // (the inner texts' and the outer texts') instead of the settings' own.
  static void setRescaling(bool on, double innerHeight = 0.0, double outerHeight = 0.0);
  static bool rescaling();
  static double rescalingInnerHeight();
  static double rescalingOuterHeight();

  // Record: the base part, Int32 31, Int32 12 and every filed member; versions 9 to 12 are read.
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  OdResult grDwgInFields(OdDbDwgFiler*) override { return eOk; }
  void grDwgOutFields(OdDbDwgFiler*) const override {}

  // Not drawn, edited or notified yet: these answer as an entity that has nothing to show.
  YLRC_ENTITY_SHAPE_DEFAULTS
  OdResult ifcOutFields(IFCFiler*) const override { return eNotImplementedYet; }
  OdResult ifcInFields(IFCFiler*) override { return eNotImplementedYet; }
  void notifyChange(const OdDbObject*, const OdArray<void*>*) override {}
  void notifyErase(const OdDbObject*, bool) override {}

  struct SubDimAnchor {
    OdInt32 barIndex = 0;
    bool atBar = false;
    bool withPrevious = false;  // not filed
  };

protected:
  // 0 when the dimensioned bars can be described; 21 none, 88 the cut or its reference gone (eraseDimension
  // then set), 147 a row of at most one bar, 5 another failure to open.
  Orva::ErrorStatus barCutIsValid(bool& eraseDimension) const;
  // The bar indices where the spacing changes, first and last kept bar included; empty for fewer than
  // two placed bars.
  bool calculateSegments(OdArray<OdInt32>& segments) const;
  virtual Orva::ErrorStatus getNumBarsBeside(const OdDbObjectId& description, int first, int last, char16_t* text);
  virtual Orva::ErrorStatus getDistAmongBars(const OdDbObjectId& description, int first, int last, char16_t* text,
                                             bool perSegment);
  virtual Orva::ErrorStatus getNumBarsInM(const OdDbObjectId& description, int first, int last, char16_t* text,
                                          bool perSegment);

  OdInt32 outerMark = 0;
  OdInt32 innerMark = 0;
  double markSize = 0.0;
  OdInt32 descType = 0;
  OdInt32 dimTextStyle = 0;
  bool descDimParallel = false;
  bool dimDirection = false;
  OdInt32 ratedDist = 0;
  bool dimAllBars = false;
  OdDbObjectIdArray barIds;
  bool isARow = false;
  bool isRegular = false;
  OdInt32 firstDescribedBar = 0;
  OdInt32 lastDescribedBar = 0;
  OdDbObjectIdArray descIds;
  OdDbObjectIdArray schemeIds;
  OdArray<OdInt32> descOrder;
  DescStringArray strings;
  OdGePoint3dArray insertPoints;
  bool reservedFlag1 = false;
  bool reservedFlag2 = false;
  OdGeVector3dArray segmentVecs;
  OdGeVector3d extLineVec;
  double extLineRatio = 0.0;
  OdGeVector3d realDirVec;
  OdGeVector3dArray barExtentVecs;
  OdGeVector3d reservedVec;
  OdGeVector3dArray textVecs;
  OdGeVector3dArray textOffsets;
  OdDbObjectId textStyleId;
  OdGeVector3d firstBounceVec;
  OdGeVector3d lastBounceVec;
  OdArray<OdInt32> outerIndices;
  OdArray<OdInt32> exceptIndices;
  OdGeVector3dArray reservedVecs;
  double metricFactor = 1.0;
  double textAngle = 0.0;
  bool suppressFirst = false;
  bool suppressLast = false;
  double textHeight = 0.0;
  double widthFactor = 0.0;
  bool textAbove = false;
  double textShift = 0.0;
  double extLineLen = 0.0;
  double overLen = 0.0;
  double minBounce = 0.0;
  OdUInt16 textColor = 0;
  OdUInt16 dimLineColor = 0;
  OdUInt16 markColor = 0;
  OdUInt16 extLineColor = 0;
  OdArray<SubDimAnchor> subDimAnchors;
  bool descWholeDimension = false;
  bool dimFirstAndLast = false;
  bool dimFirstAndLastDist = false;
  bool isStraightArc = false;
  bool extLinesAlways = false;
};
typedef OdSmartPtr<YlShBarRowDimension> YlShBarRowDimensionPtr;
