// The row reference: one bar definition placed many times along a path polyline that the row owns. The
// row keeps its spacings as groups of equal spaces, the offsets at both ends of the path, the orientation
// rule of its bars and per-bar sub-definition indices and offset vectors; every position, direction and
// frame is derived from these and the path each time it is asked for.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Db2dPolyline.h"
#include "Db3dPolyline.h"
#include "DbPolyline.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GePlane.h"
#include "YlRcBarReference.h"

struct CKladeniData;
struct FiledShape;
class OdDbSoftPointerId;

namespace TZBarRow {
// Row questions and their answers (getRowType).
enum TZTypeRow : int32_t {
  eRowTypeInvalid = -2,
  eRowTypeNone = -1,
  eRowPath = 0,
  eRowPathCurved = 1,
  eRowPathStraight = 2,
  eRowSpacing = 3,
  eRowSpacingEqual = 4,
  eRowSpacingVarious = 5,
  eRowTurn = 6,
  eRowTurnFixed = 7,
  eRowTurnAlong = 8,
  eRowAngle = 9,
  eRowAngleFree = 10,
  eRowAngleSet = 11,
  eRowDefinition = 12,
  eRowDefCommon = 13,
  eRowDefFreeLength = 14,
  eRowDefFreeLength3d = 15,
  eRowParallel = 16,
  eRowBarsParallel = 17,
  eRowBarsSkew = 18,
  eRowKind = 19,
  eRowKindAlong = 20,
  eRowKindFixed = 21,
  eRowKindCircle = 22,
  eRowKindFan = 23,
};
// How the bars of a row are seen in the current view.
enum TZTypeView : int32_t { eViewOther = -1, eViewEdgeOn = 1, eViewFaceOn = 2 };
}  // namespace TZBarRow

// Set while a row asks for its grip points to build its stretch points; every row constructor clears it.
PVREOBAR_API extern bool stretchInProgress;

class PVREOBAR_API YlRcBarRowReference : public YlRcBarReference {
  ODRX_DECLARE_MEMBERS(YlRcBarRowReference);

public:
  static constexpr int32_t kRowVersion = 4;
  // The most bars a row lays: its bars are counted, numbered and given selection markers in 32-bit
  // integers.
  static constexpr double kMostBars = 2147483647.0;
  // Whether the space groups (count, spacing pairs) lay no more bars than a row can hold.
  static bool holdsBars(const OdArray<double>& groups, double added = 0.0);
  // The same for an edit that would add `added` spaces: false tells the user why the row stays as it is.
  static bool editHoldsBars(const OdArray<double>& groups, double added);

  YlRcBarRowReference();
  YlRcBarRowReference(const YlRcBarReference& reference, const CKladeniData& laying, int16_t mirror,
                      const OdDbSoftPointerId& formworkCutId, uint8_t rowKind);
  YlRcBarRowReference(const YlRcBarRowReference& source, bool dropCuts, double scale);
  ~YlRcBarRowReference() override;

  // ---- record
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

  // ---- drawing, listing and extents of all bars
  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
  void subViewportDraw(OdGiViewportDraw* viewportDraw) const override;
  void saveAs(OdGiWorldDraw* worldDraw, int saveType) const override;
  void subList() const override;
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
  // The row becomes single bars (equal spaces, or no groups) or one row per spacing group, all appended
  // through its formwork cut before the row leaves it.
  OdResult subExplode(OdRxObjectPtrArray& entitySet) const override;
  // The bar count (2), the spacings (3) and the bars per unit length (4) of the row, at most
  // Mobrel::kDescTextSize characters; the mark's values come from the reference part.
  Orva::ErrorStatus getDescString(Mobrel::TextSymbol code, char16_t*& text) override;
  // The two corners of one bar's own extents, each carried by the bar's frame; an index past the bars
  // changes nothing.
  Orva::ErrorStatus getItemMinMax(OdGePoint3d& minPoint, OdGePoint3d& maxPoint, int bar);

  // ---- grips, stretch and transformation
  // In plan the ends and the middle of the path (a circular row: its centre and start), seen face-on the
  // grips of bar 0; none (3) in any other view.
  OdResult subGetGripPoints(OdGePoint3dArray& grips) const override;
  OdResult subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  OdResult subGetStretchPoints(OdGePoint3dArray& points) const override;
  OdResult subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  // Seen edge-on the stretch points start with the path's two ends (a circular row's centre and radius
  // point), the shown bar's vertices after them.
  bool stretchPointsStartWithPath() const { int unused = 0; return getTypeView(unused) == TZBarRow::eViewEdgeOn; }
  OdResult subTransformBy(const OdGeMatrix3d& m) override;
  Orva::ErrorStatus transformByMatrix(const OdGeMatrix3d& m, double scale) override;
  // The row transformed with its spacings multiplied by the matrix's scale (left alone within 1e-5 of 1).
  Orva::ErrorStatus transformByScale(const OdGeMatrix3d& m);

  // ---- operations of the reference that a row answers for all its bars
  OdGePoint3d getInsPoint(int32_t index) const override;
  int32_t getIndexSubDef(int32_t bar) const override;
  void getCoordSystem(OdGeVector3d& x, OdGeVector3d& y, OdGeVector3d& z, int32_t index) const override;
  int32_t getNrBar(bool countSkipped) const override;
  void setUcs(int32_t index) override;
  Orva::ErrorStatus getEndPoints(OdGePoint3dArray& points, bool flag, int32_t index) const override;
  Orva::ErrorStatus getMidPoints(OdGePoint3dArray& middles, int32_t index) const override;
  Orva::ErrorStatus getMidPoint(OdGePoint3d& middle, int32_t index) const override;
  Orva::ErrorStatus getMatrix(const YlRcBarDefinition* definition, int32_t index, OdGeMatrix3d& frame,
                              OdGePoint3d* origin = nullptr, OdGeVector3d* x = nullptr, OdGeVector3d* y = nullptr,
                              OdGeVector3d* z = nullptr) const override;
  Orva::ErrorStatus getMatrix(int32_t index, OdGeMatrix3d& frame, OdGePoint3d* origin = nullptr,
                              OdGeVector3d* x = nullptr, OdGeVector3d* y = nullptr,
                              OdGeVector3d* z = nullptr) const override;
  // The frames of bars first to last as getMatrix gives them one by one, the definition's centre found
  // once; a bar whose frame cannot be found gets the identity. The status of the first failure, else 0.
  Orva::ErrorStatus getMatrices(const YlRcBarDefinition* definition, int32_t first, int32_t last,
                                OdArray<OdGeMatrix3d>& frames) const;
  Orva::ErrorStatus getVectToCenter(OdGeVector3d& vector, int32_t index) const override;
  Orva::ErrorStatus getCenterPoint(const YlRcBarDefinition* definition, OdGePoint3d& centre,
                                   int32_t index) const override;
  Orva::ErrorStatus transformPoly(const OdGeMatrix3d& matrix, bool notify) override;

  // ---- the row's own virtual operations, in slot order
  virtual OdSmartPtr<OdDbPolyline> getPoly();
  virtual void setParamsFromRow(YlRcBarRowReference* source);
  virtual void appendBarRow(YlRcBarRowReference* source);
  virtual void reverseBarRow();
  virtual void moveInsPoint(const OdGePoint3d& point);
  virtual void setSkipBars(bool on, const double& distance);
  virtual Orva::ErrorStatus getSkipBars(OdArray<int>& skipped, OdArray<double>* distances);
  virtual bool getSkipBars(double& distance) const;
  virtual void setAngleInsert(const double& angle);
  virtual double getAngleInsert();
  virtual double getLength() const;
  virtual double getPrvOds(bool measured);
  virtual double getPosOds(bool measured);
  virtual void fillDistArray(OdArray<double>& spaces, OdArray<double>& perpendicularSpaces);
  virtual void fillDistArray(OdArray<double>& spaces, bool perpendicular);
  virtual void getIndDefArray(OdArray<int>& indices);
  virtual void setIndDefArray(const OdArray<int>& indices);
  virtual void appendIndDefArray(const OdArray<int>& indices);
  virtual void reverseIndDefArray();
  virtual void releaseIndDefArray();
  virtual void releaseOffsetArray();
  virtual Orva::ErrorStatus sortIndDefArray();
  virtual void setLength(const double& first, const double& last);
  virtual void setLength();
  virtual void setOdskok(const double& offset, bool atStart);
  virtual void scaleOdskok(const double& factor);
  virtual void releaseDist();
  virtual void appendDist(const OdArray<double>& values);
  virtual void appendDist(const double& count, const double& spacing);
  virtual void reverseDistArray();
  virtual Orva::ErrorStatus perpDistArray(const OdArray<double>& perpendicular, OdArray<double>& along,
                                          double& rest);
  virtual void modifyPoly(const OdGeVector3d& v);
  virtual void makeFreeBar(const OdArray<void*>& boundaries, const OdArray<int>& sides,
                           OdArray<OdDbObjectId>* barIds, int first, int extra, bool unused);
  virtual void makeFreeArcBar(const OdArray<void*>& boundaries, const OdArray<int>& sides,
                              OdArray<OdDbObjectId>* barIds);
  virtual Orva::ErrorStatus createPoly(const OdArray<OdGePoint3d>& points);
  virtual Orva::ErrorStatus createPoly(const OdArray<OdGePoint3d>& points, const OdArray<double>& bulges,
                                       const OdGeVector3d& referenceDirection, const OdGeVector3d& axis);
  virtual Orva::ErrorStatus createPoly(OdSmartPtr<OdDbPolyline> source, OdGeVector3d* referenceDirection,
                                       OdGeVector3d* axis);
  virtual Orva::ErrorStatus createPolyFromDef(OdSmartPtr<OdDbPolyline>& copy);
  virtual Orva::ErrorStatus appendPoly(OdSmartPtr<OdDbPolyline> other);
  virtual Orva::ErrorStatus appendPoly(const OdArray<OdGePoint3d>& points);
  virtual Orva::ErrorStatus reversePoly();
  virtual Orva::ErrorStatus cutAtFirstPoint();
  virtual Orva::ErrorStatus cutAtLastPoint();
  virtual Orva::ErrorStatus getVertices(int bar, OdArray<OdGePoint3d>& points, YlRcBarDefinition* definition) const;
  virtual Orva::ErrorStatus getPlanePoly(OdGePlane& plane);
  virtual Orva::ErrorStatus adjustStrightRow(const OdGePoint3d& first, const OdGePoint3d& second,
                                             const OdGeVector3d& firstDirection, const OdGeVector3d& secondDirection,
                                             bool flag);
  virtual bool breakRowRef(OdSmartPtr<OdDbPolyline> boundary, const OdGeVector3d& direction,
                           OdArray<OdDbObjectId>& ids, bool flag);
  virtual bool breakRowRef(const OdGePoint3d& first, const OdGePoint3d& second, const OdGeVector3d& direction,
                           const OdArray<OdGePoint3d>& points, OdDbObjectId& firstId, OdDbObjectId& secondId,
                           OdDbObjectId& thirdId, bool flag);
  virtual bool breakRowRef(const OdArray<OdGePoint3d>& points, const OdGeVector3d& direction,
                           OdDbObjectId& firstId, OdDbObjectId& secondId, OdDbObjectId& thirdId, bool flag);
  virtual TZBarRow::TZTypeRow getRowType(TZBarRow::TZTypeRow question) const;
  virtual Orva::ErrorStatus moveFirstGripPnt(const OdGeVector3d& move);
  virtual Orva::ErrorStatus moveLastGripPnt(const OdGeVector3d& move);
  virtual Orva::ErrorStatus moveGripPnt(const OdGeVector3d& move);
  virtual void setFirstNumber(const double& number);
  virtual void computeLength(double& pathLength) const;
  // The spacings divided by the ratio, each group keeping its length; 5 leaves the row as it was (a ratio
  // not above 0, or more bars than the row can hold).
  virtual Orva::ErrorStatus chgDistByDim(double ratio);
  virtual void corrInsPoint();
  virtual void createFanRow(const OdGePoint3d& centre, unsigned char kind);
  virtual Orva::ErrorStatus controlSubItem(OdDbObjectId& id);
  virtual Orva::ErrorStatus getMatrixAtPnt(const OdGePoint3d& point, OdGeMatrix3d& frame, OdGeVector3d* z);
  virtual Orva::ErrorStatus getMatrixAtDist(YlRcBarDefinition* definition, const double& distance,
                                            OdGeMatrix3d& frame, OdGePoint3d* origin, OdGeVector3d* x,
                                            OdGeVector3d* y, OdGeVector3d* z);
  virtual Orva::ErrorStatus drawDeriv(bool flag);
  virtual Orva::ErrorStatus movePoly(const OdGeVector3d& move, bool notify, bool unused);
  virtual Orva::ErrorStatus getTangVector(const OdGePoint3d& point, OdGeVector3d& tangent, double& unused);
  virtual Orva::ErrorStatus createInsArray(OdArray<OdGePoint3d>& points, OdArray<OdGeVector3d>& directions,
                                           bool startOnly) const;
  virtual Orva::ErrorStatus getEndPointsAtDist(const double& distance, OdArray<OdGePoint3d>& points, bool solved);
  virtual Orva::ErrorStatus getItemGeomExtents(OdGeExtents3d& extents, OdGeVector3d* direction, int index);
  virtual Orva::ErrorStatus changeDefAndForm(const OdDbObjectId& id, const OdGeMatrix3d& matrix);
  virtual void mirrorSubItem();
  virtual Orva::ErrorStatus newRefFromRow(const OdGePoint3d& point, const OdGeVector3d& x, const OdGeVector3d& y,
                                          const OdGeVector3d& z, int index, OdDbObjectId& id);
  virtual Orva::ErrorStatus getInsAngle(OdDb3dPolyline* path, const OdGePoint3d& point, double distance,
                                        OdGeVector3d& direction) const;
  virtual Orva::ErrorStatus getInsAngle(OdSmartPtr<OdDbPolyline> path, const OdGePoint3d& point, double distance,
                                        OdGeVector3d& direction, bool flag) const;
  virtual Orva::ErrorStatus getIntersWithPline(OdSmartPtr<OdDbPolyline> polyline, const OdArray<int>& sides,
                                               OdArray<void*>& points);
  virtual bool checkOrigShape(const OdDbObjectId& id);
  virtual Orva::ErrorStatus offsetPoly(const OdGeVector3d& move, bool flag1, bool flag2);

  // The row dimensions of the row's bar cuts follow a move of the row by the offset or the matrix.
  void adaptRowDescFromRef(const OdGeVector3d& offset);
  void adaptRowDescFromRef(const OdGeMatrix3d& m);

  // ---- spacing edits and measures
  Orva::ErrorStatus setOffsetAndDist(const double& first, const OdArray<int>& counts, const OdArray<double>& spacings,
                                     const double& last, int a, int b);
  Orva::ErrorStatus sortIndDefArrayBase(OdArray<int>& newIndexes, OdArray<int>& oldIndexes);
  // The number of spacing groups (the stored array holds pairs).
  uint32_t lengthVarDist() const;
  // True when the bars lie in the row's own plane (the first bar's Z along the path's normal): from bar
  // to bar there is no distance across their planes, only the one along the path.
  bool barsLieInRowPlane() const;

protected:
  // ---- spacing groups
  void appendDist(double value);
  void insertDistAt(uint32_t index, double count, double spacing);
  void removeDistAt(uint32_t index);
  void removeFirstDist();
  void removeLastDist();
  double& operator[](uint32_t index);
  const double& operator[](uint32_t index) const;
  using YlRcBarReference::operator[];
  void appendIndDefArray(int32_t index);
  void appendOffset(const OdGeVector3d& offset);
  uint32_t getVarRefVersion() const;
  void destroy();
  void destroyPoly();
  void destroyArray();
  static void freeVertPoly(OdArray<OdDbEntity*>& entities);
  // The end of a copy: the temporary scale (the insertion point and spacings scaled by it), no first
  // number, the current record version.
  void finishCopy(double scale);

  // ---- layout
  Orva::ErrorStatus getInsPointArray(OdArray<OdGePoint3d>& points, bool startOnly) const;
  Orva::ErrorStatus getInsAngleArray(OdArray<OdGeVector3d>& directions, bool startOnly, bool passOn) const;
  Orva::ErrorStatus getInsAtIndex(int index, OdGePoint3d& point, OdGeVector3d& direction) const;
  // The position s along the laying line and the bar's direction there (fixedDirection, when given).
  Orva::ErrorStatus insAtDistance(double s, const OdGeVector3d* fixedDirection, OdGePoint3d& point,
                                  OdGeVector3d& direction) const;
  // insAtDistance at each distance, walking the path once; a joint of two segments or a distance off the
  // path is left to insAtDistance itself.
  void insAtDistances(const OdArray<double>& distances, const OdGeVector3d* fixedDirection,
                      OdArray<OdGePoint3d>& points, OdArray<OdGeVector3d>& directions,
                      OdArray<Orva::ErrorStatus>& statuses) const;
  Orva::ErrorStatus getInsAtDist(const double& distance, OdGePoint3d& point, OdGeVector3d& direction) const;
  double getAngle(const OdGeVector3d& from, const OdGeVector3d& to, const OdGeVector3d& axis, int unused) const;
  Orva::ErrorStatus offsetPnts(OdArray<OdGePoint3d>& outline, const OdGePoint3d& position,
                               const OdGeMatrix3d& turn) const;
  double computeLength() const;
  double getDistSection(unsigned int segment) const;
  TZBarRow::TZTypeView getTypeView(int& index) const;

  // ---- frames
  Orva::ErrorStatus getDrawMatrices(OdArray<OdGeMatrix3d>& rotations) const;
  OdGeVector3d getDrawOffset() const;
  Orva::ErrorStatus getCenterCircPoly(OdGePoint3d& centre);
  Orva::ErrorStatus stretchPnts(OdArray<OdGePoint3d>& points) const;

  // ---- spacing
  Orva::ErrorStatus setLength(unsigned int& atEnd, const double& delta);
  Orva::ErrorStatus scaleDist(double& factor, bool check);
  Orva::ErrorStatus checkDistance(const double& spacing, int& asked, bool check);
  Orva::ErrorStatus projectDist(OdSmartPtr<OdDbPolyline> target, const OdGeVector3d& reach);
  double getDist3Pnt(OdSmartPtr<OdDbPolyline> path, unsigned int segment, const OdGePoint3d& point,
                     bool toEnd) const;

  // ---- single bars
  // Files an ordinary definition of bar `bar`'s shape under `markNumber` (0: the next free mark; -1 after
  // success); 353 when the user declined. `shift` takes the shape's first vertex.
  Orva::ErrorStatus newBarDef(int& markNumber, unsigned short bar, OdDbObjectId& newDefinition, int* c1, int* c2,
                              int* c3, OdGeMatrix3d& align, OdGeVector3d& shift, YlRcBarReference* reference);
  // Tells every scheme of the row's definition that the row was replaced by newIds; the definition's open
  // status when it does not open.
  Orva::ErrorStatus forBarSchema(const OdArray<OdDbObjectId>& newIds) const;

  // ---- path
  Orva::ErrorStatus createPolyFromTo(OdSmartPtr<OdDbPolyline>& source, double distance);
  Orva::ErrorStatus makeVertexPoly(const OdGePlane& plane, int vertex, const OdGeVector3d& normal,
                                   OdSmartPtr<OdDbPolyline>& polyline);

  // ---- grips
  Orva::ErrorStatus getGripPointsPlan(OdGePoint3dArray& grips) const;
  // Lengthen (change > 0) or shorten a straight row at its start or end; `moved` is how far the path end
  // has to move.
  Orva::ErrorStatus gripLengthStart(double change, double& moved);
  Orva::ErrorStatus gripLengthEnd(double change, double& moved);
  // The spaces laid anew over the row length, by the group shares of the last plan grip query.
  Orva::ErrorStatus setLengthStart(double newLength);
  Orva::ErrorStatus setLengthEnd(double newLength);
  // What follows a move or transformation of the row: its bar cuts and, when asked, its descriptions. A
  // row with edge polylines of its own transforms them itself and does nothing here.
  virtual void transformFollowers(const OdGeMatrix3d& m, bool descriptions);
  // The edge polylines of the given entries moved by the matrix (none: only the bar shapes rebuilt); a
  // row without edges has nothing to do.
  virtual void edgesFollow(const OdGeMatrix3d& move, const OdArray<int32_t>& entries);

  // ---- breaking: the place along the path, then the split (the new row and single bars are in the
  // drawing before this row changes; a failure takes them out again and leaves the row as it was)
  bool breakRowRef(const OdGeVector3d& direction, const OdGePoint3d& pathStart, const OdGePoint3d& breakPoint,
                   double breakDistance, OdDbObjectId& newRowId, OdDbObjectId& firstSingleId,
                   OdDbObjectId& lastSingleId, bool keepRows);
  Orva::ErrorStatus breakSegmentPoly(const OdArray<OdGePoint3d>& points, const OdGeVector3d& direction,
                                     const OdGePoint3d& pathStart, OdGePoint3d& breakPoint, double& breakDistance);
  void breakSegment(unsigned int segment, const OdGePoint3d& point, const OdGeVector3d& direction,
                    const OdGePlane& pathPlane, double pathLength, double& best);
  Orva::ErrorStatus breakEdgePoly(const OdGePoint3d& cutStart, const OdGePoint3d& cutEnd,
                                  const OdGeVector3d& direction, const OdGePoint3d& pathStart,
                                  const OdArray<OdGePoint3d>& edgePoints, OdGePoint3d& breakPoint,
                                  double& breakDistance);
  void breakAtDist(OdSmartPtr<OdDbPolyline> edge, const OdGePoint3d& cutStart, const OdGePoint3d& cutEnd,
                   const OdGeVector3d& direction, bool measured, double& best);
  Orva::ErrorStatus breakEdgePoly(OdSmartPtr<OdDbPolyline> cutter, const OdGeVector3d& direction,
                                  const OdGePoint3d& pathStart, OdGePoint3d& breakPoint, double& breakDistance);
  // New edge polylines through the bars' outline for the plane; they are in no drawing.
  Orva::ErrorStatus projectEdgePolys(const OdGePlane& plane, const OdGeVector3d& direction,
                                     OdArray<OdDbEntityPtr>& edges);
  // The path distance where the bar through the point at the distance along the edge meets the path.
  Orva::ErrorStatus getDistAtEdge(const OdDbCurve* edge, double edgeDistance, double& pathDistance);
  struct BreakRests;
  // Cuts the free polylines (the variable row's hook), then the path: this row keeps the part before
  // the point, the part after it comes out.
  Orva::ErrorStatus breakPolyline(const OdGePoint3d& breakPoint, OdSmartPtr<OdDbPolyline>& secondPath,
                                  BreakRests& rests);
  // A copy of this row of its own kind, without bar-cut links, for the part beyond a break.
  OdSmartPtr<YlRcBarRowReference> breakCopy() const;

  // ---- crossings of a boundary with the bars
  bool getIntersOnBarSegment(OdSmartPtr<OdDbPolyline> boundary, const OdGePoint3d& a, const OdGePoint3d& b,
                             const OdGeMatrix3d& barMatrix, OdGePoint3d& crossing);

public:
  // The grip points of the view for one bar; they come with the row's grips.
  virtual Orva::ErrorStatus getGripPointsView(OdGePoint3dArray& points, int index, bool flag) const;
  // The row follows a moved edge of its formwork cut.
  using YlRcBarReference::modifyEdgeCut;
  Orva::ErrorStatus modifyEdgeCut(const YlRcFormworkCut* cut, const OdGePoint3d& newStart, const OdGePoint3d& newEnd,
                                  const OdGePoint3d& oldStart, const OdGePoint3d& oldEnd) override;
  // ---- free polylines: the variable row's own; an ordinary row has none (empty lists, nothing stored
  // or cut, 0)
  virtual Orva::ErrorStatus appendFreePoly(const OdArray<OdDbEntity*>& polylines, const OdArray<int32_t>& kinds,
                                           bool threeD);
  virtual OdArray<OdDbEntity*> getPolyArray(OdArray<int32_t>& kinds, bool first);
  virtual Orva::ErrorStatus breakPolyline(const OdGePoint3d& breakPoint, OdSmartPtr<OdDbPolyline> path,
                                          OdArray<OdDbEntity*>& firstRests, OdArray<OdDbEntity*>& secondRests,
                                          OdArray<int32_t>& firstKinds, OdArray<int32_t>& secondKinds);

  // ---- stored fields
  int32_t rowVersion = kRowVersion;
  OdArray<double>* distArray = nullptr;
  double angleInsert = 0.0;
  double length = 0.0;
  double prvOdsBase = 0.0;
  double posOdsBase = 0.0;
  double prvOds = 0.0;
  double posOds = 0.0;
  double restStart = 0.0;
  double restEnd = 0.0;
  bool skipBars = false;
  double halfSkipDist = 0.0;
  OdGeVector3d rowAxis = OdGeVector3d::kZAxis;
  OdGeVector3d refDirection = OdGeVector3d::kXAxis;
  uint8_t rowKind = 0;
  OdGePoint3d fanCenter;
  OdArray<OdGeVector3d>* offsetArray = nullptr;
  double firstNumber = 0.0;
  OdArray<int32_t> indDefArray;
  OdSmartPtr<OdDbPolyline> poly;

private:
  // The bar counts (kept by the skip rule, all) last worked out, with the stamps of the row and its
  // definition they were worked out at.
  struct CountedBars {
    RevisionKey row, definition;
    int32_t kept = 0, all = 0;
  };
  mutable CountedBars countedBars;

  // The path's shape as last read: filed again while the path files as it did then.
  std::shared_ptr<const FiledShape> filedPath;

  // Which bars the skip rule keeps: bar 0 always, then each bar whose outline no longer crosses the
  // outline of the last bar kept. Without skipping every bar is kept.
  void keptBars(const OdArray<OdGePoint3d>& points, const OdArray<OdGeVector3d>& directions,
                OdArray<bool>& kept) const;
  // Every bar drawn through the definition, as the viewport drawing (true) or the proxy graphics.
  template <class Draw>
  void drawBars(Draw* draw, YlRcBarDefinition* definition, bool viewport) const;
  // Positions and directions of all bars in one walk along the path; false leaves them to the queries.
  bool fastInsArray(OdArray<OdGePoint3d>& points, OdArray<OdGeVector3d>& directions) const;
  // The space list: the groups expanded in order.
  void spaceList(OdArray<double>& spaces) const;
  // The distance along the path of every bar, summed space by space as the layout sums them, with the
  // groups and first offset they were summed from: per-bar questions read it instead of summing anew.
  struct BarDistances {
    OdArray<double> groups;
    double first = 0.0;
    bool made = false;
    std::vector<double> at;
  };
  mutable BarDistances barDistances;
  const std::vector<double>& distancesOfBars() const;
  // The reference's axes with its rotation angle applied.
  void referenceAxes(OdGeVector3d& x, OdGeVector3d& y, OdGeVector3d& z) const;
  void turnAxes(OdGeVector3d& x, OdGeVector3d& y, OdGeVector3d& z, double angle) const;
  // The path's start direction turned by a fixed insertion angle.
  Orva::ErrorStatus fixedStartDirection(OdGeVector3d& direction) const;
  // The turn angle of a bar at the position with the direction, by the row kind.
  double turnAngle(const OdGePoint3d& position, const OdGeVector3d& direction, bool withFanQuarter) const;
  // The frame at a position: the reference's axes turned, the centre and the offset applied.
  void frameAt(const OdGePoint3d& position, const OdGeVector3d& direction, const OdGePoint3d& centre,
               const OdGeVector3d* offset, bool scaleOrigin, OdGeMatrix3d& frame, OdGePoint3d* origin,
               OdGeVector3d* x, OdGeVector3d* y, OdGeVector3d* z, const OdGeVector3d* fanVector = nullptr) const;
  // The path as point and bulge lists (a closed path repeats its first vertex).
  void readPath(OdGePoint3dArray& points, OdGeDoubleArray& bulges) const;
  Orva::ErrorStatus shapeAtEnd(const OdArray<OdGePoint3d>& points, bool keepCurrent);
  // A row of a free-length definition made ordinary: the new definition when one was made, its alignment,
  // the insertion point by the shape's first vertex, the path by how far the bar centre moved from before.
  void adoptOrdinaryShape(const OdDbObjectId* newDefinition, const YlRcBarDefinition* edited,
                          const OdGeMatrix3d& base, const OdGeMatrix3d& align, const OdGeVector3d& shift,
                          const OdGePoint3d& before);
  // The per-bar offset in drawing units, or null.
  bool barOffset(int32_t index, OdGeVector3d& offset) const;
  // The grip edits' pieces: a path end moved, the radius of a circular path, the whole row moved.
  Orva::ErrorStatus movePathEnd(const OdGeVector3d& offset, bool atEnd);
  Orva::ErrorStatus gripLength(double change, double& moved, bool atEnd);
  Orva::ErrorStatus setLengthFrom(double newLength, bool fromEnd);
  Orva::ErrorStatus changeRadius(const OdGeVector3d& offset);
  // The edit of a path end or of a circular row's radius that plan point `point` asks for: the only grip
  // and stretch edits that can be refused; 0 for any other point. A free-length row's end is not stretched.
  Orva::ErrorStatus pathEndEdit(int point, const OdGeVector3d& offset, bool freeLength, bool stretch);
  // Those edits of all the points made one after the other, then taken back: the first refusal, else 0.
  Orva::ErrorStatus tryPathEnds(const OdIntArray& points, const OdGeVector3d& offset, bool freeLength, bool stretch);
  void moveWholeRow(const OdGeVector3d& v, bool withFanCentre);
  void setPathVertex(unsigned index, const OdGePoint3d& point);
  void transformRowGeometry(const OdGeMatrix3d& m);
  OdResult readRowLevel(OdDbDwgFiler* filer);
  void copyThroughFiler(const YlRcBarReference& source, bool asRow);
};
typedef OdSmartPtr<YlRcBarRowReference> YlRcBarRowReferencePtr;

// The vertices of one bar of a row: a free-length item's sub-definition for that bar, else the main shape.
PVREOBAR_API int32_t GetRowBarVertices(int32_t bar, OdArray<OdGePoint3d>& points, const OdArray<int32_t>& indices,
                                       YlRcBarDefinition* definition);
// A 2D polyline outside any database through the points; the caller owns it.
PVREOBAR_API OdDb2dPolyline* Make2dPolyline(OdDb::Poly2dType type, const OdArray<OdGePoint3d>& points,
                                            double elevation, bool closed);
