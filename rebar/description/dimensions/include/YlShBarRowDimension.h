// The row dimensions: a dimension chain along a row of bars in a cut view, with descriptions of its own.
// This is what the descriptions ask of them: the class tree, the record, the lists of descriptions and
// schemes, and the mode in which a dimension renews its descriptions at the heights they had.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DescString.h"
#include "Ge/GePoint3dArray.h"
#include "Ge/GeVector3dArray.h"
#include "PvReoDescriptionApi.h"
#include "YlRcCutEntity.h"
#include "YlRcEntity.h"
#include "Ge/GeDoubleArray.h"
#include "Ge/GeMatrix3d.h"
#include "GiTextStyle.h"
#include "ObjectRevision.h"

class OdGeCircArc3d;
class OdGiCommonDraw;
class OdGiTextStyle;
class TZDataBarDraw;
class TZDataItemingBar;
class TZDataItemingNet;
class YlRcBarCut;
class YlRcBarRowCut;
class YlRcBarDefinition;
class YlRcBarRowReference;
class OdDbPolyline;
class YlShBarRowDimension;
class PickfirstOrPreviousSelection;
struct RowBars;

namespace Mobrel {
// The symbol at a dimension point where the dimension line meets an extension line.
enum BoundaryMark : OdInt32 { NoMark = 0, HalfArrow = 1, OpenArrow = 2, FilledArrow = 3, Circle = 4, Dot = 5, Tick = 6 };
}  // namespace Mobrel

// The projection of `vector` onto `direction`; the vector itself when the direction has no length.
PVREODESCRIPTION_API OdGeVector3d ProjectVectorOnDirection(const OdGeVector3d& vector, const OdGeVector3d& direction);
// The vector turned by +90 degrees about the Z axis.
inline OdGeVector3d TurnLeftAboutZ(const OdGeVector3d& v) { return OdGeVector3d(-v.y, v.x, v.z); }

// The abstract base of the dimensions.
class PVREODESCRIPTION_API YlShDimension : public YlShEntity {
  ODRX_DECLARE_MEMBERS(YlShDimension);
  PVREODESCRIPTION_HEAP_OPERATORS();

protected:
  YlShDimension();

public:
  ~YlShDimension() override;

  // The number of fixed grips and of text grips.
  virtual void getNumGripPoints(OdInt32& fixed, OdInt32& texts) const = 0;
  // The limits of the extension-line vector: none here (both flags false, the vectors untouched).
  virtual void getExtLineVecLimits(bool& hasFirst, OdGeVector3d& first, bool& hasLast, OdGeVector3d& last) const;
};
typedef OdSmartPtr<YlShDimension> YlShDimensionPtr;

// The in-plane records: what a dimension of single cuts whose bars lie in the view plane measures across
// them. Filled by the in-plane calculation; here only their fields.
struct RowDimBarPoint {
  bool isBounce = false;
  bool isRowEnd = false;
  bool isSegmentEnd = false;
  bool isVisible = false;
  bool isExcept = false;
  OdInt32 barIndex = -1;
  OdGePoint3d barPosition;
  OdGePoint3d footPoint;
  OdGePoint3d segStart;
  OdGePoint3d segEnd;
  double segBulge = 0.0;
  OdGeVector3d barDir;
};

struct RowDimExtLineParam {
  OdInt32 inMark = 0;
  OdInt32 outMark = 0;
  OdGePoint3d footPoint;
  OdGeVector3d inMarkDir;
  OdGeVector3d outMarkDir;
  bool hasExtLine = false;
  OdGePoint3d extLineStart;
  OdGeVector3d extLineSpan;
  OdGePoint3d barExtremeA;
  OdGePoint3d barExtremeB;
};

struct RowDimTextParam {
  OdString text;  // empty: no text
  OdInt32 fromIndex = -1;
  OdInt32 toIndex = -1;
  OdGePoint3d position;
  OdGeVector3d direction;
  OdGePoint2d boxMin;
  OdGePoint2d boxMax;
};

struct RowDimLineParam {
  OdGePoint3d start;
  OdGePoint3d end;
};

struct RowDimTempParam {
  bool active = false;
  OdGePoint3d firstPoint;
  OdGePoint3d lastPoint;
  OdGeVector3d chainDir;
  OdGeVector3d measureDir;
  OdArray<RowDimBarPoint> points;
};

// A working walk over the bar placements of one dimension, for the text routines and the commands.
class PVREODESCRIPTION_API YlShBarRowDimensionIterator {
public:
  YlShBarRowDimensionIterator(YlShBarRowDimension* dimension, bool endsOnly);
  // To the first position where the placements jump and that is no segment break (or count - 2).
  void first();
  // One such position back; false at the first one.
  bool previous();
  // To the next gap; false, the cursor kept, at the last one.
  bool next();
  // Whether next / previous would fail; the cursor is kept.
  bool atLast() const;
  bool atFirst() const;
  // The bars of the current gap (inwards: without the end bars the placement kinds exclude); -1 and -1
  // without two placements.
  void currentRange(int& first, int& last, bool inwards) const;
  bool isEmpty() const;
  // To the gap of that ordinal; false when there is none.
  bool goTo(int ordinal);
  // Per position 1 when it is passed over (adjacent bars or a segment break), else 0.
  void markGaps();
  // The still open segment strictly around `bar` (any bar with a single segment) is taken: its ends come
  // out; false when it is used already or the bar lies on a boundary.
  bool claimSegment(OdInt32 bar, OdInt32& start, OdInt32& end);
  // Whether every segment is taken.
  bool isComplete() const;

  OdArray<OdInt32> placements;
  OdArray<OdInt32> gapKinds;
  OdArray<OdInt32> segments;
  OdArray<OdInt32> placementKinds;
  OdInt32 cursor = 0;
  OdInt32 step = 0;
  bool dimAllBars = false;

private:
  bool passOver(OdInt32 at) const;
};

// Sort orders: pairs of doubles by their first value (equal first values compare equal), and items that
// begin with an Int32 key followed by an object id by that key. For std::stable_sort use the Less forms.
struct ParamPair {
  double first = 0.0;
  double second = 0.0;
};
struct IndexedId {
  OdInt32 key = 0;
  OdDbObjectId id;
};
PVREODESCRIPTION_API OdInt32 CompareParamPairs(const ParamPair& a, const ParamPair& b);
PVREODESCRIPTION_API OdInt32 CompareIndexedIds(const IndexedId& a, const IndexedId& b);
// Stable: pairs of equal first values keep their order.
PVREODESCRIPTION_API void SortParamPairs(OdArray<ParamPair>& pairs);
// The extents of a bar definition's shape in its own coordinates, in drawing units: the box of its points
// (z 0); the origin for no definition.
PVREODESCRIPTION_API void BarVertexExtents(const YlRcBarDefinition* definition, OdGePoint3d& min, OdGePoint3d& max);

class PVREODESCRIPTION_API YlShBarRowDimension : public YlShDimension {
  ODRX_DECLARE_MEMBERS(YlShBarRowDimension);
  PVREODESCRIPTION_HEAP_OPERATORS();

public:
  // The kind of a segment boundary (getRType); 5 is not produced.
  enum RType : OdInt32 {
    kMissing = 0, kFirstGap = 1, kLast = 2, kWiderAfter = 3, kPlain = 4, kUnused = 5, kNextBar = 6,
    kBeforeLastPair = 7,
  };

  // Takes its look from the drawing's settings.
  YlShBarRowDimension();
  // Bound to the bars and rebuilt from them; the trailing integer is not used.
  YlShBarRowDimension(bool isARow, bool isRegular, const OdDbObjectIdArray& bars, OdInt32 firstBar, OdInt32 lastBar,
                      OdInt32 unused);
  ~YlShBarRowDimension() override;

  virtual void setDimBars(bool isARow, bool isRegular, const OdDbObjectIdArray& bars, OdInt32 firstBar,
                          OdInt32 lastBar, OdInt32 unused);

  // The descriptions the dimension owns, each with its ordinal.
  virtual void appendDescId(const OdDbObjectId& id, OdInt32 order);
  void getDescIdArray(OdDbObjectIdArray& ids) const;
  // Appended at the end of `ids`, which is not emptied first.
  void getDescObjects(OdDbObjectIdArray& ids) const;
  void getSchemeIdArray(OdDbObjectIdArray& ids) const;
  bool isDescIn(const OdDbObjectId& id) const;
  // The direction of the extension lines.
  OdGeVector3d getExtLineVec() const;
  // The vector from the bars to the dimension line.
  virtual OdGeVector3d getScaledExtLineVec() const;
  // The first dimensioned point, the origin when there is none.
  virtual OdGePoint3d getInsertPoint() const;
  // Whether one of the dimension's schemes or bar cuts is among `ids`.
  bool isSchemeOrBCutInSs(const OdDbObjectIdArray& ids) const;
  bool isSchemeOrBCutInSs(const PickfirstOrPreviousSelection& selection) const;
  // The kind of the descriptions the dimension places.
  OdInt32 getDescType() const;
  // The dimension text over bars first to last for one of its line descriptions, with its style, layer
  // and distance from the dimension line (`textShift`): 353 when the description is not the dimension's.
  virtual Orva::ErrorStatus getDimTextParams(const OdDbObjectId& description, OdInt32 first, OdInt32 last,
                                             const OdGiTextStyle*& style, OdDbObjectId& layer, char16_t* text,
                                             double& height) const;
  // The arc a dimension drawn as a straight arc lies on: its centre, its start, middle and end and whether
  // it runs clockwise. Any other straight dimension has none: false.
  virtual bool getOrientationParams(const OdGePoint3d& point, OdGePoint3d& center, OdGePoint3d& first,
                                    OdGePoint3d& middle, OdGePoint3d& last, bool& clockwise) const;
  void setSchemeIds(const OdDbObjectIdArray& ids);
  void appendSchemeId(const OdDbObjectId& id);
  void setDescribedBars(const OdDbObjectIdArray& ids);
  // The bars (bar cuts, row cuts) the dimension measures, in the order of its visibility states; appended
  // at the end of `ids`.
  void getDescribedBars(OdDbObjectIdArray& ids) const;
  // The ends of the part of the dimension line over the bars firstBar to lastBar (the whole line for an
  // empty range or one beyond the described bars); false only while the chain has no point.
  virtual bool getLineLimits(OdGePoint3d& start, OdGePoint3d& end, OdInt32 firstBar, OdInt32 lastBar) const;
  // For a row measured together with its identical rows: their number and "x" ("3x") into a buffer of
  // `capacity` characters; false, nothing written, otherwise.
  virtual bool getCountPrefix(char16_t* text, int capacity = Mobrel::kDescTextSize) const;
  // Gathers the identical rows of the cut view (addIdenticalRows).
  void addIdenticalRowsPub();

  // Mask codes for the dimension as a whole: 1 the item number of its first bar cut's definition, every
  // other code that cut's answer; 4 when its bars are no longer valid.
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

  // Settings: the drawing's defaults in, the dimension's look back out as the defaults.
  virtual void readSettings();
  void changeSettings() const;
  // The item settings of the first attached description that opens; false when none does.
  virtual bool getSettings(TZDataItemingBar& bar, TZDataItemingNet& net) const;

  // The look.
  virtual void setDimTextStyle(OdInt32 style);
  virtual void setInnerMark(OdInt32 mark);
  virtual void setOuterMark(OdInt32 mark);
  virtual void setMarkColor(OdInt32 color);
  virtual void setTextColor(OdInt32 color);
  virtual void setExtLineColor(OdInt32 color);
  virtual void setDimLineColor(OdInt32 color);
  virtual void setMarkSize(double size);
  virtual void setExtLineLen(double length);
  virtual void setMinBounce(double length);
  virtual void setOverLen(double length);
  virtual void setTextShift(double shift);
  virtual void setWidthFactor(double factor);
  virtual void setTextStyleId(const OdDbObjectId& id);
  virtual void setTextHeight(double height);
  virtual void setTextAbove(bool above);
  virtual void setIsStraightArc(bool straight);
  void setDimDirection(bool direction);
  void setSuppressFirst(bool suppress);
  void setSuppressLast(bool suppress);
  void setDescWholeDimension(bool whole);
  void setRatedDist(OdInt32 rated);
  // Stores only: no write check, no undo recording.
  void setIsRegular(bool regular);
  void setExtLinesAlways(bool always);
  void setDescDimParallel(bool parallel);

  OdInt32 getDimTextStyle() const;
  OdInt32 getDimStyle() const;
  bool getDimAllBars() const;
  bool getIsARow() const;
  // The accessors whose members carry the plain names take a "get".
  OdInt32 getFirstDescribedBar() const;
  OdInt32 getLastDescribedBar() const;
  double getTextAngle() const;
  OdInt32 getOuterMark() const;
  OdInt32 getInnerMark() const;
  double getMarkSize() const;
  OdInt32 getMarkColor() const;
  OdInt32 getTextColor() const;
  OdInt32 getDimLineColor() const;
  OdInt32 getExtLineColor() const;
  double getExtLineLen() const;
  double getMinBounce() const;
  double getOverLen() const;
  double getTextShift() const;
  double getTextHeight() const;
  double getWidthFactor() const;
  bool getTextAbove() const;
  OdDbObjectId pvReoGetTextStyleId() const;
  bool getExtLinesAlways() const;
  bool getDescDimParallel() const;
  bool dimDirectionBar() const;
  bool getIsRegular() const;
  OdInt32 getRatedDist() const;
  bool getSuppressFirst() const;
  bool getSuppressLast() const;
  bool schemeReclined() const;
  void getOuterIndices(OdArray<OdInt32>& indices) const;
  void getVisibilyArray(OdArray<OdInt32>& states) const;
  RowDimTempParam& DP_getDimTempPar();
  // A copy of the extension-line direction; no open check.
  OdGeVector3d DP_getExtLineVec() const;
  // Every insert point transformed by the matrix.
  void transInsertPoints(const OdGeMatrix3d& matrix);
  // Replace an id of `barIds` (`schemeIds`); true when one was replaced.
  bool changeDescriptionObjectId(const OdDbObjectId& oldId, const OdDbObjectId& newId);
  bool changeSummaryObjectId(const OdDbObjectId& oldId, const OdDbObjectId& newId);

  // Whether the dimension writes texts.
  virtual bool drawTextDim() const;

  // Geometry.
  // The described range's ends (endsOnly) or its segment list; counts, when given, gets the number of
  // segments appended.
  virtual void getSegments(OdArray<OdInt32>& segments, bool endsOnly, OdArray<OdInt32>* counts);
  virtual OdGeVector3d getDirVecSum();
  virtual OdGeVector3d getPositiveDirection() const;
  bool getThirdAxis(OdGeVector3d& direction) const;
  virtual void calculateAutoDimVector();

  // Editing.
  void getNumGripPoints(OdInt32& fixed, OdInt32& texts) const override;
  // Follows the measured cut that was transformed by `matrix`.
  virtual Orva::ErrorStatus transform(const OdGeMatrix3d& matrix, bool flag1, bool flag2);
  // Rebuilds the chain from the bars, rereading the settings first when asked; false when the segments
  // cannot be calculated.
  virtual bool reorganize(bool reread);
  // At the end of a command that changed it, open for write: the chain, its texts and draw vectors rebuilt
  // from the bars as a draw would rebuild them, so that the command's step files them and U takes them back.
  // A draw of the dimension open for read rebuilds only for itself.
  virtual void renewChain();
  // At the end of the command whose draw found its bars gone, open for write: the dimension goes with them.
  void eraseWhenBarsGone();
  // Fits the described range of a row to the group of bars that holds its first bar.
  virtual void recalcBounds();
  // The extension lines along `vector` (kept on their line), the dimension line at `ratio` from the bars.
  virtual void setExtLineVec(const OdGeVector3d& vector, double ratio);
  Orva::ErrorStatus initExtLineVec();
  Orva::ErrorStatus setExtLineVecRatio(const OdGePoint3d& point);

  // Drawing.
  // The mark of `kind` at `point`, pointing along `direction`, in `markColor` (which stays set). The
  // reversed second mark of an inner point adds no circle.
  void drawMark(OdGiCommonDraw* draw, const OdGePoint3d& point, const OdGeVector3d& direction, OdInt32 kind,
                bool secondMark) const;
  // Whether the dimension can be drawn: it has segments, calculates, and (unless dragged) rebuilds.
  bool prepareForDraw(bool dragging);
  // Per dimension point, appended: whether its extension line is drawn, where it starts, the vector to its
  // far end and the vector to the dimension line; the dimension arc in the arc form (full circles with
  // `fullCircle`).
  void getDimDrawParams(OdArray<bool>& drawn, OdGePoint3dArray& starts, OdGeVector3dArray& extVecs,
                        OdGeVector3dArray& dimVecs, OdGeCircArc3d& arc, bool fullCircle);
  // The dimension line's ends (its middle first with `withMiddle`), then the first and last extension-line
  // starts with `withExtStarts`, text points with `withTexts`. Always 0.
  virtual Orva::ErrorStatus getPoints(OdGePoint3dArray& points, bool withMiddle, bool withTexts,
                                      bool withExtStarts) const;

  // The texts again, for a dimension open for write; always 0.
  virtual Orva::ErrorStatus refreshTexts();
  // The angle of description texts placed on the dimension: along it (`descDimParallel`) or along its
  // bars. The range does not count.
  virtual double getDescTextAngle(int first, int last);
  double getDescTextAngle(bool parallel, int first, int last);
  // The first gap of `lines` strictly around `value`: its ends and index.
  bool fitBetweenLines(const OdArray<OdInt32>& lines, int value, int& lower, int& upper, int& index, int& unused) const;

  // Red entities in model space marking the bars first to last (or the whole dimension): a line or arc
  // with an arrowhead at each end; their ids appended. 147 when the chain has no point.
  virtual Orva::ErrorStatus getSubDimEnts(bool whole, int first, int last, OdDbObjectIdArray& ids);

  // ---- Descriptions along the chain, copying, rearranging
  // How a description placed on the dimension is attached to it.
  enum DescAttachType : OdInt32 {
    DescAttachDimLine = 0,
    DescAttachStraightArc = 1,
    DescAttachMiddle = 2,
    DescAttachSide = 3,
    DescAttachLine = 4,
    DescAttachCorner = 5,
    DescAttachEnd = 6,
  };
  // A new description of bars first to last in model space, placed from the attachment and recorded with
  // `order`; `descId` is what its attach line points to and comes back as the new id. 0, or the status of
  // the append (20) or of the dimension's open when it could not be recorded.
  virtual Orva::ErrorStatus autoPlaceOneDesc(OdInt32 first, OdInt32 last, const char16_t* outerMask1,
                                             const char16_t* outerMask2, bool fromStart, bool toEnd,
                                             OdDbObjectId& descId, const OdDbObjectId& layer1,
                                             const OdDbObjectId& layer2, const OdDbObjectId& layer3,
                                             const OdDbObjectId& layer4, OdInt32 order,
                                             const OdGeVector3d& descShiftVec, double perpVecRatio,
                                             const OdGeVector3d& shiftVec1, const OdGeVector3d& shiftVec2,
                                             bool sideLinesToPoints, const OdGePoint3d& sidePoint1,
                                             const OdGePoint3d& sidePoint2);
  // The type, point, extension vector and span a description of first to last is placed with; the outputs
  // other than onBar are left as they are when a bar cut or a bar placement is missing.
  virtual void descAttachment(DescAttachType& type, OdGePoint3d& point, OdGeVector3d& extVec, OdGeVector3d& spanVec,
                              OdInt32 first, OdInt32 last, bool fromStart, bool toEnd, bool& onBar);
  // Whether one description should describe the whole dimension.
  bool descWholeDim() const;
  // The start of the chain that ends at lastPoint.
  virtual void getFirstPoint(const OdGePoint3d& lastPoint, OdGePoint3d& firstPoint) const;
  // Where a description points at bar `index` (-1 the first, -2 the last bar of the row): the bar, or
  // between it and its neighbour for a sub-dimension anchor. False for single cuts or a missing placement.
  virtual bool getPointAtIndex(OdGePoint3d& point, const OdArray<OdInt32>& unused, OdInt32 index,
                               const OdGeMatrix3d& cutMatrix, const OdArray<const OdGeMatrix3d*>& barMatrices) const;
  // Per boundary: +1 when the gap after it is wider than the one before, -1 when narrower, else 0.
  virtual void getBarPlacements(const OdArray<OdInt32>& boundaries, OdArray<OdInt32>& marks) const;
  // Lists the dimension with each of its bar cuts.
  virtual void notifyObjects() const;
  // Copied only with one of its bar cuts or schemes, or when something else takes it along; its
  // descriptions (and schemes, except under YLRCCOPYALL) that are not selected come with it.
  OdDbObjectPtr subDeepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const override;
  // The ids of the copies that were cloned take the place of the sources' ids.
  virtual void xlateCopyAll(OdDbIdMapping& idMap);

  // Record: the base part, Int32 31, Int32 12 and every filed member; versions 9 to 12 are read.
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  OdResult grDwgInFields(OdDbDwgFiler*) override { return eOk; }
  void grDwgOutFields(OdDbDwgFiler*) const override {}

  // Draws through commonDraw.
  bool subWorldDraw(OdGiWorldDraw* draw) const override;
  void subViewportDraw(OdGiViewportDraw*) const override {}
  OdResult audit(OdDbAuditInfo* info) override;
  void subList() const override;
  void saveAs(OdGiWorldDraw* draw, int version) const override;
  // What the dimension draws as entities on its layer, then the pieces of its descriptions.
  OdResult subExplode(OdRxObjectPtrArray& entities) const override;
  OdResult subGetOsnapPoints(OdDb::OsnapMode mode, OdGsMarker, const OdGePoint3d&, const OdGePoint3d&,
                             const OdGeMatrix3d&, OdGePoint3dArray& points, OdIntArray&) const override;
  OdResult subGetGripPoints(OdGePoint3dArray& points) const override;
  OdResult subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  // A stretch does not reach the dimension, only its grips do.
  OdResult subGetStretchPoints(OdGePoint3dArray&) const override { return eNotApplicable; }
  OdResult subMoveStretchPointsAt(const OdIntArray&, const OdGeVector3d&) override { return eNotApplicable; }
  OdResult subTransformBy(const OdGeMatrix3d& matrix) override;
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
  OdResult ifcOutFields(IFCFiler*) const override { return eNotImplementedYet; }
  OdResult ifcInFields(IFCFiler*) override { return eNotImplementedYet; }

  // ---- Links to the bars, descriptions and schemes: identical rows, bar visibility, notifications ----
  // Hides bars by the dimensioning style (5 to 11).
  virtual void invisibleObjectsAuto();
  // The visibility with the inner bars of the segments hidden, into `list` and `visibilityArray`; no cut
  // changes.
  virtual Orva::ErrorStatus getArrayForInvisibleInnerBars(OdArray<OdInt32>& list);
  virtual Orva::ErrorStatus setInvisibleInnerBars();
  // Hides the range except the given bars (row mode by index, single mode by id).
  virtual Orva::ErrorStatus setInvisibleExcept(const OdDbObjectIdArray& keepIds, const OdArray<OdInt32>& keepIndices,
                                               bool keepInner);
  // Keeps the picked bar in the segment of the iterator that holds it; 4 when the pick is refused.
  virtual Orva::ErrorStatus setInvisibleExcept(const OdDbObjectId& bar, OdInt32 index,
                                               YlShBarRowDimensionIterator& iterator, bool keepInner);
  // A copy of the first row cut's bar visibility; 3 for single cuts.
  Orva::ErrorStatus getVisibilities(OdArray<OdInt32>& states) const;
  // The remembered visibility rebuilt from `states` (null: all shown); a missing entry counts as shown.
  void resetVisibilyArray(const OdArray<OdInt32>* states);
  OdResult subSetVisibility(OdDb::Visibility visibility, bool doSubents) override;
  // A bar cut, row reference, description or scheme that changed; data's first entry, when given, the
  // matrix it was transformed by (a row reference's: as its cut shows it, the second entry, when given,
  // the OdDbObjectIdArray of rows already moved with it, which takes those this dimension moves).
  void notifyChange(const OdDbObject* changed, const OdArray<void*>* data) override;
  void notifyErase(const OdDbObject* erased, bool erasing) override;
  void subClose() override;
  OdResult subErase(bool erasing) override;
  // What the first bar cut answers.
  virtual void getFormworkId(OdDbObjectId& id) const;
  virtual void getCutViewId(OdArray<OdDbObjectId>& ids) const;
  // ---- end of the links ----

  struct SubDimAnchor {
    OdInt32 barIndex = 0;
    bool atBar = false;
    bool withPrevious = false;  // not filed
  };

protected:
  struct Filed;
  void takeFiled(Filed& record) const;
  void putFiled(const Filed& record);
  // A copy of what is filed, to be put back; the arc form adds its own members.
  struct FiledCopy {
    FiledCopy();
    virtual ~FiledCopy();
    std::unique_ptr<Filed> row;
  };
  virtual std::unique_ptr<FiledCopy> copyFiled() const;
  virtual void restoreFiled(const FiledCopy& copy);
  // The row dimension's part of a copy.
  void copyRowFiled(FiledCopy& copy) const;
  // A draw, an explode or a grip, snap or extents query reckons the chain afresh from the bars for its own
  // use. Of a dimension open for read in a drawing, what is filed is put back as it was when it ends: the
  // file and the undo records change only in a command's step, where the dimension follows its bars open
  // for write. Open for write, or outside a drawing, the reckoning stays.
  class KeepFiledWhileRead {
  public:
    explicit KeepFiledWhileRead(const YlShBarRowDimension& dimension);
    ~KeepFiledWhileRead();
    KeepFiledWhileRead(const KeepFiledWhileRead&) = delete;
    KeepFiledWhileRead& operator=(const KeepFiledWhileRead&) = delete;
    // Whether what is filed is put back at the end.
    bool keeps() const { return m_copy != nullptr; }

  private:
    YlShBarRowDimension& m_dimension;
    std::unique_ptr<FiledCopy> m_copy;
  };

public:
  // While it stands, the identical rows gathered for the texts made of the dimension. Open for write they are
  // set. Open for read (a description's draw) they stand for the texts only and what is filed is put back at
  // the end; what differs from what the dimension files (its rows, cuts of its view that are gone) is noted,
  // unless `noting` is false, for the command's end to set in its step.
  class RowsForText {
  public:
    RowsForText(YlShBarRowDimension& dimension, bool noting);
    ~RowsForText();
    RowsForText(const RowsForText&) = delete;
    RowsForText& operator=(const RowsForText&) = delete;

  private:
    std::unique_ptr<KeepFiledWhileRead> m_keep;
  };

protected:
  // Description mask parts of the dimension texts.
  DescString* at(int index);
  void appendString(const DescString& part);
  bool InsertString(int index, const DescString& part);
  void setString(int index, const DescString& part);
  void removeString(int index);
  void removeAllStrings();
  int stringCount() const;

  void commonInit();
  void makeTextStyle();
  bool dimIsAlternating() const;
  bool drawStraightArc() const;
  bool includeBounces() const;
  bool appendBounces(bool force) const;
  bool includeFirstBounce() const;
  bool includeLastBounce() const;
  static void correctTextAngle(double& angle);
  void getTextShiftVectors(OdGeVector3d& shift, OdGeVector3d* far = nullptr, OdGeVector3d* half = nullptr) const;

  // 0 when the dimensioned bars can be described; 21 none, 88 the cut or its reference gone (eraseDimension
  // then set), 147 a row of at most one bar, 5 another failure to open.
  Orva::ErrorStatus barCutIsValid(bool& eraseDimension) const;
  // The bar indices where the spacing changes over the cut's own placements, first and last kept bar
  // included; empty for fewer than two placed bars. What the mask texts measure.
  bool calculateSegments(OdArray<OdInt32>& segments) const;
  virtual Orva::ErrorStatus getNumBarsBeside(const OdDbObjectId& description, int first, int last, char16_t* text);
  virtual Orva::ErrorStatus getDistAmongBars(const OdDbObjectId& description, int first, int last, char16_t* text,
                                             bool perSegment);
  virtual Orva::ErrorStatus getNumBarsInM(const OdDbObjectId& description, int first, int last, char16_t* text,
                                          bool perSegment);

  // Geometry.
  Orva::ErrorStatus calculate();
  // The first cut opened as the kind the dimension measures (a row cut for a row): calculate's own refusals.
  OdResult openMeasuredCut(OdDbObjectPtr& holder, const YlRcBarCut*& cut) const;
  OdResult measuredCutStatus() const;
  void getContainsB();
  virtual bool calculatePoints();
  void calculateRealDirVec();
  virtual bool calculateSegments(OdArray<OdInt32>& segments, OdGeDoubleArray* distances, bool withExtras,
                                 bool withAllBars);
  virtual bool calculateSegmentsRegular(OdArray<OdInt32>& segments, OdGeDoubleArray* distances);
  virtual bool calculateSegmentsRegularStraight(OdArray<OdInt32>& segments, OdGeDoubleArray* distances);
  virtual bool calculateSegmentsRegularArc(OdArray<OdInt32>& segments, OdGeDoubleArray* distances);
  // The arc form's walk about the arc through the first, middle and last dimension point; false, nothing
  // walked, with fewer than three points or no such arc.
  bool walkSegmentsOnArc(OdArray<OdInt32>& segments, OdGeDoubleArray* distances) const;
  OdGeVector3d calculateExtDir() const;
  OdGeVector3d calculateDirVector() const;
  Orva::ErrorStatus calculatePositiveDirection(const OdGePoint3d& min, const OdGePoint3d& max,
                                               OdGeVector3d& direction) const;
  double cutToMetric(double length) const;
  Orva::ErrorStatus calculateOneDist(OdUInt32 barIndex, double& distance);
  void getDistArray(const OdArray<OdInt32>& segments, const OdGeMatrix3d& cut,
                    const OdArray<const OdGeMatrix3d*>& placements, OdGeDoubleArray& distances) const;
  RType getRType(const OdArray<OdInt32>& segments, OdInt32 k, const OdGeMatrix3d* cut,
                 const OdArray<const OdGeMatrix3d*>* placements, bool flag) const;
  bool calcVecArray(OdGeVector3dArray& vectors, OdArray<OdInt32>& kinds);

  // Narrows the described range to the group of bars, placed as given, that holds its first bar; sets
  // steppedRow.
  void fitDescribedRange(const OdArray<const OdGeMatrix3d*>& placements);
  // Sub-dimensions, bounces and extremes.
  virtual void calculateSubdimensions(const OdArray<OdInt32>& segments, const TZDataBarDraw* settings, bool flag);
  void getBounces(const YlRcBarRowCut* row, const OdGeMatrix3d& cut);
  Orva::ErrorStatus calculateBarExtrems(OdGePoint3d& min, OdGePoint3d& max, OdInt32 barIndex) const;
  static Orva::ErrorStatus calculateBarExtrems(const YlRcBarDefinition* definition, OdGePoint3d& min,
                                               OdGePoint3d& max);
  Orva::ErrorStatus calculateBarExtrems(const YlRcBarCut* cut, OdGePoint3d& min, OdGePoint3d& max,
                                        OdInt32 barIndex) const;
  Orva::ErrorStatus getFreeLengthItemRowParams(const OdDbObjectId& id, const OdGeVector3d& vector,
                                               OdGePoint3d& firstMin, OdGePoint3d& firstMax, OdGePoint3d& lastMin,
                                               OdGePoint3d& lastMax) const;
  void getOuterMarkArray(OdArray<OdInt32>& marks);

  // ---- Descriptions along the chain, copying, rearranging
  // After a change: one description per described segment, kept, re-ranged or made anew, in chain order.
  void rearrangeDescriptions();
  // How far plain and middle bubbles stand off the dimension line, in stored text units.
  static double descriptionGap();

  // Drawing: texts, dimension line, extension lines and marks; with `explode` on the dimension's layer.
  virtual void commonDraw(OdGiCommonDraw* draw, bool explode);
  // What commonDraw reckons ahead of drawing: the chain rebuilt, then the draw parameters and the texts;
  // false when there is nothing to draw. With `regather` the identical rows of the view join the dimension
  // when it is open for write.
  bool reckonForDraw(OdArray<bool>& drawn, OdGePoint3dArray& starts, OdGeVector3dArray& extVecs,
                     OdGeVector3dArray& dimVecs, OdGeCircArc3d& arc, bool regather);
  void drawDimLines(OdGiCommonDraw* draw, const OdGePoint3dArray& starts, const OdGeVector3dArray& dimVecs);
  void drawDimLinesStraight(OdGiCommonDraw* draw, const OdGePoint3dArray& starts, const OdGeVector3dArray& dimVecs);
  void drawDimLinesArc(OdGiCommonDraw* draw, const OdGePoint3dArray& starts, const OdGeVector3dArray& dimVecs);
  // The segment with gaps for the texts in the line, measured from `base`.
  void drawDimLineSegment(const OdGePoint3d points[2], OdGiCommonDraw* draw, const OdGePoint3d& base);
  void drawExtLinesAndMarks(OdGiCommonDraw* draw, const OdGePoint3dArray& starts, const OdGeVector3dArray& dimVecs,
                            const OdGeVector3dArray& extVecs, const OdArray<bool>& drawn, const OdGeCircArc3d& arc);
  void drawExtLinesAndMarksStraight(OdGiCommonDraw* draw, const OdGePoint3dArray& starts,
                                    const OdGeVector3dArray& dimVecs, const OdGeVector3dArray& extVecs,
                                    const OdArray<bool>& drawn);
  void drawExtLinesAndMarksArc(OdGiCommonDraw* draw, const OdGePoint3dArray& starts, const OdGeVector3dArray& dimVecs,
                               const OdGeVector3dArray& extVecs, const OdArray<bool>& drawn, const OdGeCircArc3d& arc);

  // Marking a bar range.
  Orva::ErrorStatus getSubDimEntsStraight(bool whole, int first, int last, OdDbObjectIdArray& ids);
  Orva::ErrorStatus getSubDimEntsArc(bool whole, int first, int last, OdDbObjectIdArray& ids);
  // The chain positions of the range, and whether the first segment is passed over.
  void subDimRange(bool whole, int first, int last, unsigned count, bool straight, int& from, int& to,
                   bool& skipFirst) const;
  // The point onto the nearest segment boundary of the dimension line.
  void fitPointToSubDim(OdGePoint3d& point, const OdGePoint3dArray& starts, const OdGeVector3dArray& dimVecs,
                        bool skipFirst) const;
  OdDbObjectId createArrowSolid(const OdGePoint3d& tip, OdGeVector3d direction) const;
  OdDbObjectId appendMarkingLine(const OdGePoint3d& from, const OdGePoint3d& to) const;
  // In red into the model space; null when it cannot be appended.
  OdDbObjectId appendMarking(OdDbEntity* entity) const;

  // Texts.
  enum FindPoint : OdInt32 { kStart = 0, kMiddle = 1, kEnd = 2 };
  // Which side of the line each text goes: in a run of texts that do not fit their stretch, the first stays
  // and the following ones alternate.
  struct TextSides {
    bool prevText = false;
    bool prevTight = false;
    bool toggle = false;
    OdInt32 next(double stretch, double width);
  };
  virtual void calculateTextAngle();
  virtual bool calculateTexts(const OdArray<OdInt32>& segments, const OdGePoint3dArray& starts,
                              OdGeVector3dArray dimVecs, OdGeCircArc3d arc);
  bool calculateTextsAllBars(const OdArray<OdInt32>& segments, const OdGePoint3dArray& starts,
                             OdGeVector3dArray dimVecs, OdGeCircArc3d arc);
  bool calculateTextsSomeBars(const OdArray<OdInt32>& segments, const OdGePoint3dArray& starts,
                              OdGeVector3dArray dimVecs, OdGeCircArc3d arc);
  void drawTexts(OdGiCommonDraw* draw, const OdGePoint3dArray& starts, const OdGeVector3dArray& dimVecs);
  // Of two crossings with the arc, the one on it (or nearer to it) into `point`.
  bool selectTheRightPoint(double& angle, const OdGeCircArc3d& arc, const OdGeVector3d& reference, OdGePoint3d& point,
                           const OdGePoint3d& other, FindPoint which) const;
  OdGeVector3d calculateTextVecArc(const OdGeVector3d& along, const OdGePoint3dArray& starts,
                                   const OdGeVector3dArray& dimVecs, const OdGeCircArc3d& arc) const;
  // Where the line through `through` along the extension lines meets the arc; `fallback` when it misses.
  OdGePoint3d arcHit(const OdGePoint3d& through, const OdGeCircArc3d& arc, const OdGePoint3d& fallback,
                     FindPoint which) const;
  // The length along the arc of a stretch `along` after `carried`.
  double arcMeasure(const OdGePoint3d& start, const OdGeVector3d& carried, const OdGeVector3d& carry,
                    const OdGeVector3d& along, const OdGeCircArc3d& arc) const;
  void appendText(const std::u16string& text, double angle, const OdGeVector3d& at);
  // What the texts say: a single spacing or bounce of that real length; segment i of a stretch of that real
  // length (count and first bar kept from the text before when the anchors do not give them).
  std::u16string allBarsText(double length) const;
  std::u16string segmentText(unsigned i, bool carrying, double length, const OdArray<OdInt32>& segments,
                             OdInt32& count, OdInt32& first);
  void anchorCount(unsigned a, unsigned b, OdInt32& count, OdInt32& first) const;

  // Draw parameters.
  void getDimDrawParamsStraight(OdArray<bool>& drawn, OdGePoint3dArray& starts, OdGeVector3dArray& extVecs,
                                OdGeVector3dArray& dimVecs);
  void getDimDrawParamsArc(OdArray<bool>& drawn, OdGePoint3dArray& starts, OdGeVector3dArray& extVecs,
                           OdGeVector3dArray& dimVecs, OdGeCircArc3d& arc, bool fullCircle);
  // The near corner of the first, middle and last described bar, flat; false when the row cut does not
  // open. A dimension of single cuts leaves them as they are.
  bool calculateArcPoints(OdGePoint3d& first, OdGePoint3d& middle, OdGePoint3d& last) const;
  // The arc through the bars and the dimension arc (that arc moved to the dimension line).
  void calculateArc(OdGeCircArc3d& dimArc, OdGeCircArc3d* barArc = nullptr, OdGePoint3d* first = nullptr,
                    OdGePoint3d* middle = nullptr, OdGePoint3d* last = nullptr) const;
  void getLinePoints(OdGePoint3dArray& points, const OdGePoint3dArray& starts, const OdGeVector3dArray& dimVecs,
                     bool withMiddle, bool withExtStarts) const;
  void getLinePointsStraight(OdGePoint3dArray& points, const OdGePoint3dArray& starts,
                             const OdGeVector3dArray& dimVecs, bool withMiddle, bool withExtStarts) const;
  void getLinePointsArc(OdGePoint3dArray& points, const OdGePoint3dArray& starts, const OdGeVector3dArray& dimVecs,
                        bool withMiddle, bool withExtStarts) const;

  // Extension-line vector repair after reading and before drawing.
  void tameExtLineVector();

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
  OdGeVector3d extLineVec = OdGeVector3d::kXAxis;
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

  // Working members, rebuilt by the calculation.
  OdGiTextStyle textStyle;
  OdGeVector3dArray segmentTextVecs;
  OdGePoint3dArray dimPoints;
  // One state per bar of the described range, at firstDescribedBar + k.
  OdArray<OdInt32> visibilityArray;
  OdArray<OdInt32> textOtherSide;
  // Set while the dimension hides bars of its own cuts: the cuts' change notifications it causes are not
  // its to follow (it is open for write; the kit would not open it for them).
  bool hidingBars = false;
  // Set while the dimension erases or brings back its descriptions: one erased with it stays listed, so
  // that it comes back with it (OOPS).
  bool erasingDescriptions = false;
  bool lastBarIsLast = false;
  bool containsB = false;
  OdGePoint3d dimArcMidPoint;
  OdInt32 steppedRow = 0;
  RowDimTempParam dimTempPar;
  OdArray<RowDimExtLineParam> dpExtLineParams;
  OdArray<RowDimLineParam> dpDimLineParams;
  OdArray<RowDimTextParam> dpTextParams;
  OdInt32 dimDirType = 0;
  // The frames of the described bars as the row reference last solved them, kept with the stamps of the
  // reference and its definition they were read at: any change to either moves its stamp on.
  struct SolvedFrames {
    RevisionKey reference, definition;
    OdInt32 first = -1, last = -1;
    OdArray<OdGeMatrix3d> frames;
  };
  SolvedFrames solvedFrames;
  // The range fitted last, with what it was fitted from: the placements (identity for a missing one, told
  // by `present`) and the members the fitting reads.
  struct FittedRange {
    OdArray<OdGeMatrix3d> matrices;
    std::vector<bool> present;
    OdInt32 first = -1, last = -1, fittedFirst = -1, fittedLast = -1, stepped = 0;
    double tolerance = 0.0;  // the drawing's 1e-5, which follows the units
    bool regular = false, allBars = false, valid = false;
  };
  FittedRange fittedRange;
  // The frames of bars firstDescribedBar..last, solved again only when a stamp or the range differs.
  void solveFrames(const YlRcBarRowReference& reference, const YlRcBarDefinition& definition, OdInt32 last,
                   OdArray<OdGeMatrix3d>& frames);

  // ---- Links: identical rows, bar visibility, notifications ----
  // Adds the row cuts of the cut view that lie on the dimension's row bar by bar, then keeps one cut per
  // bar row reference. The view's cuts that are gone leave its list when the dimension is open for write;
  // open for read, the view is named in `viewWithGoneCuts` for its draw to note.
  void addIdenticalRows();
  // The rows addIdenticalRows sets, the view's gone cuts let go (or named) as there.
  OdDbObjectIdArray gatheredRows();
  OdDbObjectId viewWithGoneCuts;  // not filed
  bool isIdentical(OdGePoint3d a1, OdGePoint3d a2, OdGePoint3d b1, OdGePoint3d b2) const;
  // What a hide mode starts from: the segment list and, for a row, the first row cut open for write in
  // `holder` with its states.
  enum HideStart { kHideNothing, kHideSingle, kHideRow };
  HideStart beginHiding(OdArray<OdInt32>& segments, OdArray<OdInt32>& states, OdDbObjectPtr& holder);
  bool invisibleInnerBars();
  bool invisibleBarsBesidesOne(bool withEnds);
  bool invisibleBarsBesidesThree(bool withEnds);
  // One entry per bar slot of the row: 1 for a placed bar, 0 for an empty slot.
  void initVisArray(OdArray<OdInt32>& states, const YlRcBarRowCut* row) const;
  void rowStates(OdArray<OdInt32>& states, const YlRcBarRowCut* row) const;
  Orva::ErrorStatus initInvisibleArray(OdArray<OdInt32>& states) const;
  Orva::ErrorStatus initInvisibleArrayBars(OdArray<OdInt32>& states) const;
  void rearrangeVisibility(OdInt32 oldFirst, OdInt32 oldLast);
  void rearrangeVisibilityBars(OdInt32 oldFirst, OdInt32 oldLast);
  void mapVisibilityByChanges(OdArray<OdInt32>& states, OdInt32 oldFirst, OdInt32 oldLast);
  void showAllBars();
  void showBars(OdInt32 from, OdInt32 to);
  void showBarsOnErase();
  bool isBarVisible(OdInt32 index) const;
  // The inner-bars list of one row cut (the alternating correction when asked).
  void innerBarsList(const YlRcBarRowCut* row, const OdArray<OdInt32>& segments, bool alternating,
                     OdArray<OdInt32>& states) const;
  // Hangs the schemes at the shown bars through the scheme plug-in; false when it cannot be reached.
  bool hangSchemes(const OdArray<OdInt32>& states);
  void checkIdArray(const OdDbObject* changed);
  Orva::ErrorStatus notifyTransformBy(const OdGeMatrix3d& matrix);
  // How the descriptions follow the chain: turned as its axes turn under `matrix`, carried from `from` to
  // `to`.
  OdGeMatrix3d chainFollow(const OdGeMatrix3d& matrix, const OdGePoint3d& from, const OdGePoint3d& to);
  // The descriptions not in `selected` moved by `follow`; one marked cloned stays and loses the mark. With
  // `stopAtFailure` a description that does not open ends the walk with its status.
  OdResult followWithDescriptions(const OdGeMatrix3d& follow, const PickfirstOrPreviousSelection& selected, bool stopAtFailure);
  // ---- end of the links ----

  // ---- In-plane path: separate bar cuts seen with their whole shape ----
  bool inPlane() const { return !isARow && dimDirType == 2; }
  // One point record per described bar that opens as a cut, where the dimension line crosses it; then
  // the marks of DP_markSegmentEnds. Empty and inactive off the path or without insertion points.
  void DP_fillPoints();
  // The ends of the point records, the chain direction, and a segment end where the spacing changes.
  void DP_markSegmentEnds();
  // The extension-line and dimension-line records from the point records, then the texts.
  void DP_buildDrawRecords();
  void DP_calcText();
  // Centres the text between its two records, reading upright; false for unusable indices.
  bool DP_placeText(RowDimTextParam& text) const;
  // The records drawn; each leaves the context's colour as it found it.
  void DP_drawTexts(OdGiCommonDraw* draw) const;
  void DP_drawExtLines(OdGiCommonDraw* draw) const;
  void DP_drawDimLines(OdGiCommonDraw* draw) const;
  // The self-contained set: the same records from a cut matrix, bar placements (null: missing) and a
  // visibility list given as arguments.
  // The direction d of one extension line (away from the bar) and whether it is long enough to draw.
  bool DP_getExtLineDir(const RowDimExtLineParam& line, OdGeVector3d& dir) const;
  // The point records of the described bars from the given placements, the spacing breaks and the
  // bounce records at the ends.
  void DP_initDimPtsTempParam(const OdGeVector3d& toCutPoint, const OdGeMatrix3d& cut,
                              const OdArray<const OdGeMatrix3d*>& transforms, const OdArray<OdInt32>& visibility);
  // DP_reorganize, then the extension lines, texts and dimension-line pieces; an exception is shown.
  void DP_commonDraw(OdGiCommonDraw* draw);
  // The bounce vectors at the row's ends that the described range reaches, from the offsets of the first
  // and last bar along the row's polyline (null: none).
  void DP_getBounces(OdInt32 count, double first, double last, const OdDbPolyline* polyline, const OdGeMatrix3d& cut);
  // The extension-line records with their marks: bounces, the row's ends, the chosen inner bars.
  void DP_calcExtLine();
  // The range fitting of recalcBounds over the given placements, for a row; the cut matrix is not used.
  void DP_recalcBounds(const OdGeMatrix3d& cut, const OdArray<const OdGeMatrix3d*>& transforms);
  // The dimension-line pieces between the first and last point, with gaps where texts cross it.
  void DP_calcDimLine();

public:
  // Recomputes the whole calculated state and the in-plane records from the dimensioned cut; false when
  // there is no bar id or the first does not open.
  bool DP_reorganize();
public:
  // Ignores a zero or non-finite vector or ratio.
  void DP_setExtLineVec(const OdGeVector3d& vec, double ratio);
  // The extension-line vector across the bars named by indices; false (X axis, ratio 1) for an unusable
  // first index.
  bool DP_calcExtLineVec(const OdGeVector3d& vec, const OdGeMatrix3d& cut,
                         const OdArray<const OdGeMatrix3d*>& transforms, const OdArray<OdGeMatrix3d>& matrices,
                         const OdArray<OdInt32>& indices);

protected:
  // Appends the dimension points and visibility entries of the described bars.
  bool DP_calculatePoints(const OdGeVector3d& toCutPoint, const OdGeMatrix3d& cut,
                          const OdArray<const OdGeMatrix3d*>& transforms, const OdArray<OdInt32>& visibility);
  // The segment list over dimPoints (filled from the given placements when empty), emptied first with
  // the distances; with `withExcept` the except indices up to lastDescribedBar merged in. False when the
  // arc form has no arc to measure along.
  bool DP_calculateSegments(const OdGeVector3d& toCutPoint, const OdGeMatrix3d& cut,
                            const OdArray<const OdGeMatrix3d*>& transforms, const OdArray<OdInt32>& visibility,
                            OdArray<OdInt32>& segments, OdGeDoubleArray* distances, bool withExcept);
  bool DP_calculateSegmentsStraight(OdArray<OdInt32>& segments, OdGeDoubleArray* distances);
  // False with fewer than three dimension points or when they stand in a line.
  bool DP_calculateSegmentsArc(OdArray<OdInt32>& segments, OdGeDoubleArray* distances);
  // The sub-dimensions of calculateSubdimensions from the given cut matrix, placements (null: missing),
  // vector to the cut point and visibility, appended to the lists as they are.
  void DP_calculateSub(const OdArray<OdInt32>& segments, bool flag, const OdGeVector3d& toCutPoint,
                       const OdGeMatrix3d& cut, const OdArray<const OdGeMatrix3d*>& transforms,
                       const OdArray<OdInt32>& visibility);
  // The row form; false, nothing appended, when the first boundary bar has no placement.
  bool DP_calculateSubRow(const OdArray<OdInt32>& segments, bool flag, const OdGeVector3d& toCutPoint,
                          const RowBars& bars, const OdArray<OdInt32>& visibility);
  // Every bar between two boundaries a point; `prev` the point the first step starts from.
  void DP_calculateSubRowAllBars(const OdArray<OdInt32>& segments, bool flag, const RowBars& bars,
                                 const OdArray<OdInt32>& visibility, OdGePoint3d& prev);
  // Only the boundaries, at the bar or in the middle of a gap.
  void DP_calculateSubRowSomeBars(const OdArray<OdInt32>& segments, const RowBars& bars, OdGePoint3d& prev);
  // The single-cut form; a missing placement counts as the identity.
  void DP_calculateSubBars(const OdArray<OdInt32>& segments, const OdArray<const OdGeMatrix3d*>& transforms);

private:
  // The single-cut form over placements told per bar; a bar whose placement is not told is passed over.
  void subdimensionsOfCuts(const OdArray<OdInt32>& segments,
                           const std::function<bool(OdInt32, OdGeMatrix3d&)>& placementOf);
  // The bounce points at the ends of an all-bars chain, then the dimension direction from the first to
  // the last insert point.
  void finishSubdimensions();
  void rowBarExtremes(const RowBars& bars, OdInt32 b, OdGePoint3d& min, OdGePoint3d& max) const;
  // The bar shape's extents within one calculation of the sub-dimensions of a row.
  struct ShapeExtremes {
    bool perBar = true, known = false;
    OdGePoint3d min, max;
  };
  mutable ShapeExtremes shapeExtremesMemo;
  // The bar shape's points as stored, with the stamp of the definition they were solved from.
  struct StoredShape {
    RevisionKey definition;
    OdGePoint3dArray points;
  };
  mutable StoredShape storedShape;
  void shapeExtremes(OdInt32 b, OdGePoint3d& min, OdGePoint3d& max) const;

protected:
  // ---- end of the in-plane path ----

  friend class YlShBarRowDimensionIterator;
};
typedef OdSmartPtr<YlShBarRowDimension> YlShBarRowDimensionPtr;

