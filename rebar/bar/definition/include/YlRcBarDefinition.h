// The bar definition: one bar mark of a drawing with its axis, diameter, steel, anchors, covers and
// rounding, filed under its mark in the bar dictionary. Lengths are in metres.
#pragma once

#include <cstdint>
#include <memory>

#include "DbObjectId.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePlane.h"
#include "ObjectRevision.h"
#include "PvReoBarApi.h"
#include "YlRcBarVertex.h"
#include "YlRcKitHeap.h"
#include "YlRcEntity.h"

class TZDataBar;
class YlRcDraw;
class YlRcFormworkCut;
class OdGiWorldDraw;
class OdGiViewportDraw;

namespace TZBar {
typedef int32_t TzOpenTypes;       // -2 open, -1 undecided, 0 closed at a vertex, 1 closed with an overlap
typedef int32_t TzBarLengthTest;   // bit 1 total length, bit 2 segments
typedef int32_t TzRoundTypes;      // -1 nearest when fractional, 1 up, other values nearest
typedef int32_t TzRoundAnchorTypes;  // bit 1 share in whole steps, bit 2 start anchor takes the larger share
typedef int32_t TzMakeTypes;         // -1 a temporary object, 0 in place when all bars are selected, 1 a new mark
typedef int32_t TzCoverDirType;      // ring cover: -1 inside the picked circle, 1 outside, 0 diameter entered
typedef int32_t TzDivideStatus;      // bits of a division: 1, 2, 64 first piece; 4, 8, 128 second; -1 impossible
}  // namespace TZBar
typedef int32_t TypeShapeId;

class PVREOBAR_API YlRcBarAnchor {
public:
  YlRcBarAnchor();
  YlRcBarAnchor(const OdGeVector3d& direction, int32_t type, double bendDiameter, double bendAngle,
                double straightLength, double straightLengthDiam);
  // The requested lengths become the straight ones; the missing one is derived through the diameter.
  void pairLengths(double barDiameter);

  int32_t type = 0;
  double bendDiameter = 0.0;
  double bendAngle = 0.0;
  OdGeVector3d direction;
  double straightLength = 0.0;
  double straightLengthDiam = 0.0;
  double length = 0.0;
  double givenLength = -1.0;
  double givenLengthDiam = -1.0;

  // Two missing anchors (type 0) are alike whatever else they hold; otherwise type, bend diameter and
  // bend angle must agree, and each comparison adds its own direction and straight-length tests.
  bool isEqualTo(const YlRcBarAnchor& other) const;    // codirectional, same straight length
  bool isKindredTo(const YlRcBarAnchor& other) const;  // parallel either way
  bool isLikeTo(const YlRcBarAnchor& other) const;     // same straight length, any direction
  bool hasEqualStraightLength(const YlRcBarAnchor& other) const;
};

class YlRcBarDefinition;
typedef OdSmartPtr<YlRcBarDefinition> YlRcBarDefinitionPtr;

class PVREOBAR_API YlRcBarDefinition : public YlRcObject {
  ODRX_DECLARE_MEMBERS(YlRcBarDefinition);

public:
  YLRC_KIT_HEAP_OPERATORS
  static const OdChar* m_barDefDictName;      // "YLRC_BAR_DICT"
  static const OdChar* m_barYardDefDictName;  // "YLRC_YARD_DICT"
  static OdRxClass* m_SummaryClass;           // the scheme class, found by name

  YlRcBarDefinition();
  YlRcBarDefinition(const YlRcBarVertexArray* vertices, const OdGeMatrix3d& baseMatrix, const OdGePoint3d& spacePoint,
                    const OdGeVector3d& coverVectorStart, const OdGeVector3d& coverVectorEnd,
                    const YlRcBarAnchor* anchorStart, const YlRcBarAnchor* anchorEnd, double coverStart,
                    double coverEnd, double diameter, const OdChar* material, double roundTotal, double roundLine,
                    double roundArc, const OdChar* nrItem, TypeShapeId typeShape, TZBar::TzOpenTypes closeStatus,
                    bool barToAxe, TZBar::TzRoundTypes roundType, TZBar::TzRoundAnchorTypes roundAnchorType,
                    const OdChar* name, double under20, double over20);
  YlRcBarDefinition(const YlRcBarVertexArray* vertices, const OdGeMatrix3d& baseMatrix, const OdGePoint3d& spacePoint,
                    const OdGeVector3d& coverVectorStart, const OdGeVector3d& coverVectorEnd,
                    const YlRcBarAnchor* anchorStart, const YlRcBarAnchor* anchorEnd, double coverStart,
                    double coverEnd, double diameter, const OdChar* material, const OdChar* nrItem,
                    TypeShapeId typeShape, TZBar::TzOpenTypes closeStatus, const OdChar* name,
                    const TZDataBar& settings);
  // A copy under a new mark (the next free one when none is given), optionally with new points, offset
  // distances and covers. Throws YlRcException 15003 when a point or distance list has the wrong length.
  YlRcBarDefinition(const YlRcBarDefinition& source, const OdChar* nrItem = nullptr,
                    const OdGePoint3dArray* points = nullptr, const OdArray<double>* offsetDistances = nullptr,
                    const double* coverStart = nullptr, const double* coverEnd = nullptr);
  YlRcBarDefinition(const YlRcBarDefinition& source, const OdChar* nrItem, const YlRcBarVertexArray* vertices);
  // The definition of sub-item `subItem` of a free-length mark (YlRcException 15005, 15006).
  YlRcBarDefinition(const YlRcBarDefinition& source, int32_t subItem);
  ~YlRcBarDefinition() override;


  // ---- object overrides
  OdResult subOpen(OdDb::OpenMode mode) override;
  void subClose() override;
  OdResult subErase(bool erasing) override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  OdResult ifcOutFields(IFCFiler* filer) const override;
  OdResult ifcInFields(IFCFiler* filer) override;
  void notifyChange(const OdDbObject* changed, const OdArray<void*>* data) override;
  void notifyErase(const OdDbObject* erased, bool erasing) override;

  // ---- virtual operations of the definition family, in slot order
  virtual Orva::ErrorStatus getVertices(const YlRcBarVertexArray** vertices, OdGeVector3d* coverVectorStart,
                                        OdGeVector3d* coverVectorEnd, double* coverStart, double* coverEnd,
                                        TZBar::TzOpenTypes* closeStatus);
  virtual Orva::ErrorStatus getVertices(YlRcBarVertexArray& vertices, OdGeVector3d* coverVectorStart,
                                        OdGeVector3d* coverVectorEnd, double* coverStart, double* coverEnd,
                                        TZBar::TzOpenTypes* closeStatus);
  virtual Orva::ErrorStatus getGrips(const YlRcBarVertexArray** vertices, OdGeVector3d* coverVectorStart,
                                     OdGeVector3d* coverVectorEnd, double* coverStart, double* coverEnd,
                                     TZBar::TzOpenTypes* closeStatus);
  virtual Orva::ErrorStatus getGrips(YlRcBarVertexArray& vertices, OdGeVector3d* coverVectorStart,
                                     OdGeVector3d* coverVectorEnd, double* coverStart, double* coverEnd,
                                     TZBar::TzOpenTypes* closeStatus);
  virtual void notifyAppend(const OdDbObject* object);
  virtual void appendFormworkCut(OdDbObjectId id);
  virtual void removeFormworkCut(OdDbObjectId id);
  virtual Orva::ErrorStatus getFormworkCut(OdArray<OdDbObjectId>* ids);
  virtual Orva::ErrorStatus getFormworkCut(int32_t index, OdDbObjectId* id);
  // Forgets every formwork cut, before the definition is erased (write open required).
  void releaseFormworkCut();
  virtual void setName(const OdChar* name);
  virtual TZBar::TzOpenTypes getCloseStatus() const;
  virtual double getOpenAngle(int32_t index) const;
  virtual double getBarDiameter() const;
  virtual const OdChar* getBarMaterial() const;
  virtual const OdChar* getBarMaterialName() const;
  virtual void getNrItem(int32_t* number) const;
  virtual const OdChar* getNrItem() const;
  // Copies at most 19 characters and the terminator.
  virtual void getNrItem(OdChar* buffer) const;
  virtual int32_t getNrItemInt() const;
  virtual double getSegLength(OdGeCircArc3d arc) const;
  virtual double getSegLength(int32_t segment, bool rounded, int32_t subItem) const;
  virtual int32_t getSegNr() const;
  virtual double getLength(bool rounded, bool withAnchors, bool oneSubItem, int32_t subItem) const;
  virtual const OdChar* getNameFirst();
  virtual const OdChar* getNameSecond();
  virtual void setBarViewCut(const OdChar* text);
  virtual void setBarViewPlane(const OdChar* text);
  virtual void getCover(OdGeVector3d* coverVectorStart, OdGeVector3d* coverVectorEnd, double* coverStart,
                        double* coverEnd) const;
  virtual bool isFreeLengthItem() const;
  virtual void setFreeLengthItem(bool flag);
  virtual void setBarFreeLengthItem(bool flag);
  virtual void cancelFreeLengthItem();
  virtual bool getVertexArray(OdGePoint3dArray& points, int32_t subItem, bool solved) const;
  virtual TZBar::TzBarLengthTest setBarLengthTest(TZBar::TzBarLengthTest test) const;
  virtual Orva::ErrorStatus getSegPoints(int32_t segment, OdGePoint3dArray& points) const;
  virtual Orva::ErrorStatus appendBarSummary(OdDbObjectId id);
  virtual Orva::ErrorStatus removeBarSummary(OdDbObjectId id);
  virtual const OdArray<OdDbObjectId>* getBarSummary() const;
  virtual void getBarRounding(double& total, double& line, double& arc) const;
  virtual void getFillet(OdArray<double>& fillets) const;
  virtual void getBarRoundingType(TZBar::TzRoundTypes& type, TZBar::TzRoundAnchorTypes& anchorType) const;
  virtual void set2DVisibilityFlag(bool flag);
  virtual OdDb::Visibility get2DVisibility() const;
  virtual Orva::ErrorStatus isThisSegConst(int32_t segment) const;
  virtual void setYardDef(Orva::ErrorStatus status);
  virtual Orva::ErrorStatus abnormalizeDefinition(const OdGeVector3d* shift);
  virtual bool getCountOverwrite() const;
  virtual void setCountOverwrite(bool flag);
  virtual double getUnder20() const;
  virtual double getOver20() const;
  virtual void getTangentAt(OdGeVector3d& tangent, int32_t subItem) const;
  virtual Orva::ErrorStatus solveBar(bool checkLengths, bool roundOnly);
  virtual Orva::ErrorStatus roundBar(bool skipAnchors);
  virtual Orva::ErrorStatus testGeometry(int32_t* spanOut, int32_t* vertexOut);
  virtual void normalizeDefinition(OdGeVector3d* shiftOut);

  // ---- slots whose behaviour comes with later parts of the plug-in; until then they answer 3.
  // The text of a description code.
  virtual Orva::ErrorStatus getDescString(Mobrel::TextSymbol code, char16_t*& text);
  // Gives this mark the bar numbers the formworks keep for the other definition (0 where none is kept).
  virtual void copyOverwrite(const OdDbObjectId& other);
  // New vertex positions from a grip drag: opens the definition for write around editVerticesDragg.
  Orva::ErrorStatus editVertices(const OdGePoint3dArray* points, OdDbObjectId referenceId,
                                 TZBar::TzMakeTypes makeType, OdDbObjectId* idOut, OdGeMatrix3d* matrixOut);
  Orva::ErrorStatus editVertices(const YlRcBarVertexArray* vertices, OdDbObjectId referenceId,
                                 TZBar::TzMakeTypes makeType, OdDbObjectId* idOut, OdGeMatrix3d* matrixOut);
  // Division at one point and at two points.
  virtual TZBar::TzDivideStatus divideDefinition(OdGePoint3d nearPoint, int32_t firstMark, int32_t secondMark,
                                                 OdGeMatrix3d& firstMatrix, OdGeMatrix3d& secondMatrix,
                                                 OdDbObjectId* firstId, OdDbObjectId* secondId, bool asYard,
                                                 int32_t vertexIndex);
  virtual TZBar::TzDivideStatus divideDefinition(OdGePoint3d firstPoint, OdGePoint3d secondPoint, int32_t firstMark,
                                                 int32_t secondMark, OdGeMatrix3d& firstMatrix,
                                                 OdGeMatrix3d& secondMatrix, OdDbObjectId* firstId,
                                                 OdDbObjectId* secondId, bool unused, bool keepShape,
                                                 int32_t firstVertexIndex, int32_t secondVertexIndex,
                                                 OdGeVector3d& firstShift, OdGeVector3d& secondShift);
  // Connecting two marks is not supported: always -1.
  virtual TZBar::TzDivideStatus connectDefinition(YlRcBarDefinitionPtr other);
  // The point of the bar nearest to the given one, over all segments (-1) or the one starting at the vertex.
  OdGePoint3d getDividePoint(int32_t vertexIndex, const OdGePoint3d& nearPoint, int32_t* segmentOut) const;
  // Cuts the bar in two where it comes nearest to the line and files each piece as a definition (kind 1
  // new, 2 an equal one existed; reversed: that one runs the other way). 20 without vertices, 5 when a
  // piece would be too short; when a piece cannot be stored, its status, and the other is not kept.
  Orva::ErrorStatus breakAtPoint(const OdGePoint3d& cutPoint, const OdGeVector3d& cutDirection, OdDbObjectId& firstId,
                                 int32_t& firstKind, bool& firstReversed, OdDbObjectId& secondId,
                                 int32_t& secondKind, bool& secondReversed) const;

protected:
  virtual Orva::ErrorStatus editVerticesDragg(const OdGePoint3dArray* points, OdDbObjectId referenceId,
                                              TZBar::TzMakeTypes makeType, OdDbObjectId* idOut,
                                              OdGeMatrix3d* matrixOut);
  virtual Orva::ErrorStatus editVerticesDragg(const YlRcBarVertexArray* vertices, OdDbObjectId referenceId,
                                              TZBar::TzMakeTypes makeType, OdDbObjectId* idOut,
                                              OdGeMatrix3d* matrixOut);

public:
  // The stamp of the definition's state (ObjectRevision.h).
  uint64_t revision() const { return m_revision.value(); }

  // ---- plain accessors
  const OdChar* getName() const { return name; }
  bool isThisBarTemp() const;
  TZBar::TzOpenTypes getBarClosing() const { return closeStatus; }
  void setBarClosing(TZBar::TzOpenTypes kind);
  TypeShapeId getTypeShape() const { return typeShape; }
  void setTypeShape(TypeShapeId type);
  bool isBarToAxe() const { return barToAxe; }
  void setCoverStart(double value);
  void setCoverEnd(double value);
  void setCoverVectorStart(const OdGeVector3d& value);
  void setCoverVectorEnd(const OdGeVector3d& value);
  void getAnchors(YlRcBarAnchor out[2]) const;
  void setAnchorsSimple(const YlRcBarAnchor in[2]);
  void setAnchorStart(const YlRcBarAnchor& anchor);
  void setAnchorEnd(const YlRcBarAnchor& anchor);
  void getAnchorsDiameters(double out[2]) const;
  const OdChar* getBarViewCut() const { return barViewCut; }
  const OdChar* getBarViewPlane() const { return barViewPlane; }
  OdGePoint3d getBarInsertPoint() const { return barInsertPoint; }
  void setBarInsertPoint(const OdGePoint3d& point) { barInsertPoint = point; }
  OdGePoint3d getSpacePoint() const { return spacePoint; }
  void setSpacePoint(const OdGePoint3d& point);
  OdGeMatrix3d getBaseMatrix() const { return baseMatrix; }
  void setBaseMatrix(const OdGeMatrix3d& matrix);
  const OdArray<YlRcDistVector*>* getDistVec() const { return distVec; }
  // The number of vertices; 0 for a definition without vertices.
  int32_t getVertNr() const;
  const OdGeVector3d& getRoundingShift() const { return roundingShift; }
  const OdArray<double>& getSegLengths() const { return segLengths; }
  int16_t getObjVersion() const { return objVersion; }
  void setIdSummary(const OdArray<OdDbObjectId>& ids);
  void emptyIdSummary();

  // ---- solving
  void checkEqualVertices();
  void setTempClose(int32_t vertexCount);
  TZBar::TzOpenTypes getTempCloseStatus() const { return tempCloseStatus; }
  Orva::ErrorStatus checkSegments(bool solved, int32_t& vertexOut, int32_t& segmentOut) const;
  double getMinSegLen() const;
  bool setAnchorVec(YlRcBarDefinition* other) const;
  bool setAnchorOneVec(YlRcBarDefinition* other, int32_t endVertex, int32_t nextVertex) const;
  static YlRcBarVertexArray* CheckVertices(YlRcBarVertexArray* vertices);
  void setBarVertex(const YlRcBarVertexArray& vertices);
  bool isClosedBarWrapped() const;
  // The pieces of a divided bar: arrays the caller owns, null when an arc cannot be cut.
  YlRcBarVertexArray* solveSecond(int32_t startVertex, const OdGePoint3d& cut1, const OdGePoint3d& cut2,
                                  int32_t endSegment, const OdGeCircArc3d& arc1, const OdGeCircArc3d& arc2,
                                  bool keepShape, int32_t startSegment, OdGeVector3d& shift) const;
  YlRcBarVertexArray* solveOpenFirst(int32_t startVertex, const OdGePoint3d& cut1, const OdGePoint3d& cut2,
                                     int32_t endSegment, const OdGeCircArc3d& arc1, const OdGeCircArc3d& arc2) const;

  // ---- lengths
  void setLengthArr();
  Orva::ErrorStatus getSegTangentAt(OdGePoint3d& point, OdGeVector3d& tangent, int32_t segment, double t,
                                    bool solved) const;
  // The foot of the perpendicular from the point onto the first segment (its arc when vertex 0 starts
  // one), in the XY plane of the solved points, and the segment's direction there pointing to the nearer
  // end; both flat. 145 with fewer than two vertices, 5 for a degenerate segment.
  Orva::ErrorStatus intersectPerpWith(const OdGePoint3d& point, OdGePoint3d& foot, OdGeVector3d& direction) const;
  int32_t getNrIsolines() const;

  // ---- rounding
  void solveBarAnchors();

  // ---- free-length records
  void setFreeItem(int32_t subItem);
  void emptyBarDistVec();
  void copyBarDistVec(const OdArray<YlRcDistVector*>* source);
  void appendDistVec(YlRcDistVector* record);
  // Reverses the order of the distance vectors (a row that runs the other way); write open required.
  void reverseDistVec();
  // The sub-items of a row's bars: displacements onto boundaries (format 0) or guide curves, and the
  // merging of equal sub-items with the bars renumbered (353 for a plain mark).
  virtual Orva::ErrorStatus compareFreeItems(OdArray<int32_t>& first, OdArray<int32_t>& second, const OdChar* text,
                                             OdDbObjectId* newId, OdGeMatrix3d* matrix,
                                             OdArray<OdGeVector3d>* offsets);
  virtual Orva::ErrorStatus makeSubItem(OdArray<void*> boundaries, OdArray<int32_t> kinds, OdGeMatrix3d matrix,
                                        int32_t& subItem, const OdGeMatrix3d* extra);
  virtual Orva::ErrorStatus makeSubItemNew(OdArray<void*> boundaries, OdArray<int32_t> kinds, OdGeMatrix3d matrix,
                                           int32_t& subItem, const OdGeMatrix3d* extra);
  virtual void removeAllSubItem();

  // ---- free-length marks: free segments, sub-item names and counts
  // Copies the free flags of the source's vertices; 12 when they would open a closed bar, 5 for none.
  virtual Orva::ErrorStatus setFreeSegments(const YlRcBarVertexArray& source);
  virtual int32_t getNrFreeSeg() const;  // -1 without vertices
  // Displaced in some sub-item.
  virtual bool isFreeSeg(int32_t segment) const;
  // A group number per segment; segments that vary alike share one, constant ones have 0.
  virtual Orva::ErrorStatus markFreeSegments(OdArray<int32_t>& marks);
  // 118 when a second definition now exists (its id comes back), 365 for a mark that already is one.
  virtual Orva::ErrorStatus makeFreeLengthItem(int32_t delimiter, int32_t naming, const OdChar* mark,
                                               OdDbObjectId* idOut, bool keep);
  virtual int32_t getNrFreeItems(int32_t& delimiter, int32_t& naming) const;  // -1 for a plain mark
  virtual int32_t getNrSubIncl(int32_t subItem) const;                        // bars of a sub-item, or -1
  virtual void createDistVecArray(const OdArray<YlRcDistVector*>* source);
  // "1", "2"... or a, b, ... z, aa, ab ... as spreadsheet columns; the buffer takes at least 16 characters.
  virtual void getSubItemName(int32_t subItem, OdChar* buffer) const;
  virtual OdChar getSubItemDelim(int32_t index) const;
  // Makes sub-item 0 the base geometry with its first vertex at the origin; offset is the shift applied.
  void normalizeBarDistVec(OdGeVector3d& offset);
  // One ObliqueSegmentData per segment, owned by the caller; 4 for base, ring and spatial definitions.
  virtual Orva::ErrorStatus markObliqueSegments(const OdGeVector3d& direction, bool clearFirst, bool clearLast,
                                                OdArray<void*>& records);


protected:
  // The mean length of the mark's bars placed in rows; -1 without sub-items.
  double getLengthForFreeLen() const;

public:
  // ---- bar counts: the mark's bars in its formwork cuts, each cut's bars times its formwork's count (once
  // with code 11). With the count overwritten, a formwork keeping a positive number for the mark gives that
  // number times its count instead of its cuts. Given formworks (may be null) limit the count to them.
  // 5 without formwork cuts and no overwrite; the output is then left as it was.
  Orva::ErrorStatus getNumBars(Mobrel::TextSymbol code, double& count, const OdArray<OdDbObjectId>* formworks) const;
  // The count from the cuts alone, whether overwritten or not.
  Orva::ErrorStatus getNumBarsNormal(Mobrel::TextSymbol code, double& count,
                                     const OdArray<OdDbObjectId>* formworks) const;

protected:
  // The count written with "%f"; nothing is written on failure.
  Orva::ErrorStatus getNumBars(Mobrel::TextSymbol code, char16_t* text, const OdArray<OdDbObjectId>* formworks) const;
  Orva::ErrorStatus getNumBarsOverwrite(Mobrel::TextSymbol code, double& count,
                                        const OdArray<OdDbObjectId>* formworks) const;
  Orva::ErrorStatus getNumBarsInFormworkCut(Mobrel::TextSymbol code, const OdDbObjectId& cutId, double& count,
                                            const OdArray<OdDbObjectId>* formworks) const;
  Orva::ErrorStatus getNumBarsInFormworkCut(Mobrel::TextSymbol code, const YlRcFormworkCut* cut, double& count,
                                            const OdArray<OdDbObjectId>* formworks) const;

public:

  // ---- mark
  // Changes the texts only: 353 for no text, 5 for one longer than 19 characters.
  Orva::ErrorStatus setNrItemSimple(const OdChar* text);

  // ---- the shape code kept in `name` ("code;suffix"; a pair of "TT2" bars keeps ";first,second"). Texts
  // returned are new copies that the caller frees with delete[].
  OdChar* getShapeCode() const;
  bool getNameSuffix(OdChar*& suffix) const;
  // Both marks of the suffix "%d,%d", only when both are positive.
  bool getPairedMarks(int32_t& first, int32_t& second) const;
  // 0 no code (or "TT2" without its marks), 1 another code, 2 "TT3" or "TT4", 3 "TT2" with its marks.
  int32_t getPairKind() const;
  // 21 without a name.
  Orva::ErrorStatus getCodedShapeType(TypeShapeId* type) const;
  // The paired marks of the suffix, or without a suffix the mark (twice for shape types 26 and 27).
  bool getPairedMarkText(OdChar*& text) const;

protected:
  void writeDwg(OdDbDwgFiler* filer, bool withVertices) const;
  OdResult readDwg(OdDbDwgFiler* filer, bool withVertices);
  void writeDxf(OdDbDxfFiler* filer, bool withVertices) const;
  OdResult readDxf(OdDbDxfFiler* filer, bool withVertices);

  void initDefaults();
  void initFromValues(const YlRcBarVertexArray* vertices, const OdGeMatrix3d& baseMatrix, const OdGePoint3d& space,
                      const YlRcBarAnchor* anchorStart, const YlRcBarAnchor* anchorEnd, double diameter,
                      const OdChar* material, const OdChar* nrItem, const OdChar* name);
  void copyFromSource(const YlRcBarDefinition& source);
  void setNextFreeMark();
  double measureArc(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c) const;
  // The entered length of the segment that starts at vertex c (-1 when no segment starts there).
  double measureSegmentAt(int32_t c) const;
  YlRcBarDefinition* subItemCopy(int32_t subItem) const;

public:
  double extraLengthRounding = 0.0;
  YlRcBarVertexArray* vertices = nullptr;
  double barDiameter = 0.0;
  OdChar* barMaterial = nullptr;
  OdChar* barMaterialName = nullptr;
  YlRcBarAnchor anchors[2];
  TZBar::TzOpenTypes closeStatus = -1;
  TZBar::TzOpenTypes tempCloseStatus = -1;
  bool barToAxe = true;
  double rounding[3] = {0.0, 0.0, 0.0};
  OdChar* nrItem = nullptr;
  OdChar* oldNrItem = nullptr;
  OdChar* name = nullptr;
  OdChar* nameSplit = nullptr;
  OdGeVector3d coverVectorStart;
  OdGeVector3d coverVectorEnd;
  double coverStart = 0.0;
  double coverEnd = 0.0;
  TZBar::TzRoundTypes roundType = -1;
  TZBar::TzRoundAnchorTypes roundAnchorType = 0;
  int32_t nrIsolines = 4;
  OdArray<OdDbObjectId>* formworkCutIds = nullptr;
  OdArray<OdDbObjectId>* barSummaryIds = nullptr;
  double under20 = -1.0;
  double over20 = -1.0;
  OdGeVector3d roundingShift;
  OdChar* barViewCut = nullptr;
  OdChar* barViewPlane = nullptr;
  OdGePoint3d barInsertPoint;
  bool barFreeLengthItem = false;
  bool freeLengthItem = false;
  int32_t subItemDelimiter = 0;
  int32_t subItemNaming = 0;
  mutable TZBar::TzBarLengthTest barLengthTest = 7;
  OdDbObjectId reservedId;
  TypeShapeId typeShape = 0;
  OdArray<double> segLengths;
  OdArray<YlRcDistVector*>* distVec = nullptr;
  OdGeMatrix3d baseMatrix;
  OdGePoint3d spacePoint;
  bool visibility2D = true;
  bool countOverwrite = false;
  int16_t objVersion = 8;

public:
  // ---- equal and kindred shapes. Nothing is written into either definition.
  using YlRcObject::isEqualTo;
  // The same bar; on true the matrix (identity otherwise) carries this placement onto the other's.
  virtual bool isEqualTo(const YlRcBarDefinition* other, OdGeMatrix3d* matrix) const;
  // Same diameter, bends and fillets, and bending angles within 5 degrees; lengths may differ.
  virtual bool isKindredTo(const YlRcBarDefinition* other, bool checkAnchors) const;
  // The straight-bar half of isEqualTo, after diameter, vertex count and length agreed.
  virtual bool isEqualToOneSeg(const YlRcBarDefinition* other, OdGeMatrix3d* matrix) const;

  // ---- position against planes, in drawing units relative to the definition
  // The bar lies at least partly between the planes, each widened by half the bar diameter; the
  // direction points from the first plane towards the second.
  virtual bool isBarBetween(OdGePlane first, OdGePlane second, OdGeVector3d direction) const;
  // A plane bar whose plane is parallel to the given one.
  bool isBarParallelWith(OdGePlane plane) const;
  // The legs after the first bend and before the last, not normalised; false below two vertices.
  bool getSpaceVector(OdGeVector3d& start, OdGeVector3d& end) const;

protected:
  bool isBarBetweenNorm(OdGePlane first, OdGePlane second, OdGeVector3d direction) const;
  // ---- marks and the bar dictionary. A mark text holds at most 19 characters (5 when longer); a mark
  // output receives at most 19 characters and the terminator.
public:
  virtual Orva::ErrorStatus appendToDatabase(OdChar* markOut, OdDbObjectId* idOut, OdGeMatrix3d* matrixOut,
                                             OdGeVector3d* shiftOut, bool checkMark);
  Orva::ErrorStatus testBarDefinition(OdChar* markOut, OdDbObjectId* idOut, OdGeMatrix3d* matrixOut, bool checkMark);
  virtual Orva::ErrorStatus searchBarShapeInDb(OdChar* markOut, OdDbObjectId* idOut, OdGeMatrix3d* matrixOut);
  virtual Orva::ErrorStatus searchFreeBarShapeInDb(OdChar* markOut, OdDbObjectId* idOut, OdGeMatrix3d* matrixOut,
                                                   bool* reversed);
  virtual Orva::ErrorStatus setNrItem(const OdChar* mark, bool fromTemporary);
  virtual Orva::ErrorStatus setTempToItem(const OdChar* mark);
  virtual Orva::ErrorStatus changeItemDefinition(const OdChar* oldMark, const OdChar* newMark);
  Orva::ErrorStatus appendItemDefinition(const OdChar* mark);
  Orva::ErrorStatus removeItemDefinition(const OdChar* mark);
  void makeIdNumbers();
  virtual void removeBar(bool force);
  // Appends the ids of the references of this mark listed by its formwork cuts (not cleared first; a
  // reference held by two cuts comes twice).
  virtual void getRefIdArray(OdArray<OdDbObjectId>& ids);
  // Re-solves and tells the formwork cuts; 353 for a declined solve warning or no formwork cut.
  Orva::ErrorStatus updateFormCuts();

  // ---- property changes. Each setter tries the change on a working copy first and applies it only when
  // the copy passes the admission test (0, a solve warning when accepted, 31 for the temporary mark "0").
  // The outputs name the stored mark that an equal shape matches.
  virtual Orva::ErrorStatus setBarFillet(OdArray<double> fillets, bool acceptWarnings, OdChar* markOut,
                                         OdDbObjectId* idOut, OdGeMatrix3d* matrixOut);
  virtual Orva::ErrorStatus setCloseStatus(TZBar::TzOpenTypes kind, bool acceptWarnings, OdChar* markOut,
                                           OdDbObjectId* idOut, OdGeMatrix3d* matrixOut);
  virtual Orva::ErrorStatus setAnchors(const YlRcBarAnchor* pair, bool acceptWarnings, OdChar* markOut,
                                       OdDbObjectId* idOut, OdGeMatrix3d* matrixOut);
  virtual Orva::ErrorStatus setCover(const OdGeVector3d* startVector, const OdGeVector3d* endVector,
                                     const double* start, const double* end, bool acceptWarnings, OdChar* markOut,
                                     OdDbObjectId* idOut, OdGeMatrix3d* matrixOut);
  virtual Orva::ErrorStatus setBarMaterial(const OdChar* material, bool acceptWarnings, OdChar* markOut,
                                           OdDbObjectId* idOut, OdGeMatrix3d* matrixOut);
  virtual Orva::ErrorStatus setBarMaterialName(const OdChar* materialName, bool acceptWarnings, OdChar* markOut,
                                               OdDbObjectId* idOut, OdGeMatrix3d* matrixOut);
  virtual Orva::ErrorStatus setBarDiameter(double diameter, bool acceptWarnings, OdChar* markOut,
                                           OdDbObjectId* idOut, OdGeMatrix3d* matrixOut);
  virtual Orva::ErrorStatus setBarToAxe(bool toAxis, bool acceptWarnings, OdChar* markOut, OdDbObjectId* idOut,
                                        OdGeMatrix3d* matrixOut);
  virtual Orva::ErrorStatus setBarRounding(const double* total, const double* line, const double* arc,
                                           bool acceptWarnings, OdChar* markOut, OdDbObjectId* idOut,
                                           OdGeMatrix3d* matrixOut);
  virtual Orva::ErrorStatus setBarRoundingType(TZBar::TzRoundTypes type, TZBar::TzRoundAnchorTypes anchorType,
                                               OdChar* markOut, OdDbObjectId* idOut, OdGeMatrix3d* matrixOut);
  Orva::ErrorStatus setBarFilletPrivate(OdArray<double> fillets, OdChar* markOut, OdDbObjectId* idOut,
                                        OdGeMatrix3d* matrixOut);
  Orva::ErrorStatus setCloseStatusPrivate(TZBar::TzOpenTypes kind, OdChar* markOut, OdDbObjectId* idOut,
                                          OdGeMatrix3d* matrixOut);
  Orva::ErrorStatus setAnchorsPrivate(const YlRcBarAnchor* pair, OdChar* markOut, OdDbObjectId* idOut,
                                      OdGeMatrix3d* matrixOut);
  Orva::ErrorStatus setCoverPrivate(const OdGeVector3d* startVector, const OdGeVector3d* endVector,
                                    const double* start, const double* end, OdChar* markOut, OdDbObjectId* idOut,
                                    OdGeMatrix3d* matrixOut);
  Orva::ErrorStatus setBarMaterialPrivate(const OdChar* material, OdChar* markOut, OdDbObjectId* idOut,
                                          OdGeMatrix3d* matrixOut);
  Orva::ErrorStatus setBarMaterialNamePrivate(const OdChar* materialName, OdChar* markOut, OdDbObjectId* idOut,
                                              OdGeMatrix3d* matrixOut);
  Orva::ErrorStatus setBarDiameterPrivate(double diameter, OdChar* markOut, OdDbObjectId* idOut,
                                          OdGeMatrix3d* matrixOut);
  Orva::ErrorStatus setBarToAxePrivate(bool toAxis, OdChar* markOut, OdDbObjectId* idOut, OdGeMatrix3d* matrixOut);
  Orva::ErrorStatus setBarRoundingPrivate(const double* total, const double* line, const double* arc,
                                          OdChar* markOut, OdDbObjectId* idOut, OdGeMatrix3d* matrixOut);
  virtual Orva::ErrorStatus setOpenAngle(int32_t vertex, double angle, OdChar* markOut, OdDbObjectId* idOut,
                                         OdGeMatrix3d* matrixOut);
  virtual Orva::ErrorStatus resolveDefinition(OdChar* markOut, OdDbObjectId* idOut, OdGeMatrix3d* matrixOut,
                                              const OdDbObject* changed);
  // 0 to go on; the bits (1 for 354, 2 for 355, 4 for 356) remember the warnings accepted.
  virtual Orva::ErrorStatus askUser(Orva::ErrorStatus status, int32_t& answered);
  virtual Orva::ErrorStatus changeDefinition(const TZBar::TzOpenTypes* closing, const YlRcBarAnchor* anchors,
                                             const OdGeVector3d* coverVectorStart,
                                             const OdGeVector3d* coverVectorEnd, const double* coverStart,
                                             const double* coverEnd, const OdChar* material,
                                             const OdChar* materialName, const double* diameter,
                                             const bool* toAxis, const double* roundTotal, const double* roundLine,
                                             const double* roundArc, const OdArray<double>* fillets,
                                             OdChar* markOut, OdDbObjectId* idOut, OdGeMatrix3d* matrixOut);
  // 1 accepted, 0 declined, -1 for a status that is no solve warning.
  static int32_t defPrompt(YlRcBarDefinition* definition, Orva::ErrorStatus status, bool offerRemoval);
  // Every bar of this mark is selected (a selected bar cut stands for its bar) or is the edited bar, the
  // id, which always counts as selected. True for a mark without bars.
  bool isAllRefInCurSSet(OdDbObjectId id);
  virtual void setTransformMatrix(const OdGePoint3d& origin, const OdGeVector3d& xAxis, const OdGeVector3d& yAxis,
                                  const OdGeVector3d& zAxis, double scale, OdGeMatrix3d& matrix);
  // Moves each free vertex (and the vertices after it) onto a curve, along the line from the vertex before.
  virtual Orva::ErrorStatus changeBarGeometry(const OdGePoint3d& origin, const OdGeVector3d& xAxis,
                                              const OdGeVector3d& yAxis, const OdGeVector3d& zAxis, double scale,
                                              const OdArray<OdDbObjectId>& curves);
  virtual Orva::ErrorStatus changeBarGeometry(const OdGePoint3d& origin, const OdGeVector3d& xAxis,
                                              const OdGeVector3d& yAxis, const OdGeVector3d& zAxis, double scale,
                                              const OdArray<OdGeLineSeg3d*>& segments);
  // ---- drawing (a bar is drawn by its definition for every entity that places it)
public:
  // The bar at a placement: insertion point, axes (normalised here), a marker counter the caller owns
  // (each segment takes the next value), the sub-item of a free-length mark (-1 none) and a scale.
  // 353 without vertices.
  virtual Orva::ErrorStatus barDraw(OdGiWorldDraw* context, OdGePoint3d point, OdGeVector3d xAxis,
                                    OdGeVector3d yAxis, OdGeVector3d zAxis, int* counter, int subItem,
                                    double scale);
  virtual Orva::ErrorStatus barDraw(OdGiViewportDraw* context, OdGePoint3d point, OdGeVector3d xAxis,
                                    OdGeVector3d yAxis, OdGeVector3d zAxis, int* counter, int subItem,
                                    double scale);
  // The mark on the command line.
  virtual void listBar() const;
  // Shows or hides the mark's bar cuts in the cut views of its formworks; only a change counts.
  virtual void set2DVisibility(OdDb::Visibility visibility);

protected:
  Orva::ErrorStatus barDraw(YlRcDraw* draw, OdGePoint3d point, OdGeVector3d xAxis, OdGeVector3d yAxis,
                            OdGeVector3d zAxis, int* counter, int subItem, double scale);
  Orva::ErrorStatus barDraw(YlRcDraw* draw, int* counter, OdGeMatrix3d* placement, int subItem);
  Orva::ErrorStatus barDrawRow(YlRcDraw* draw, OdGeMatrix3d* placement, OdGeVector3d viewDirection,
                               bool generalView, int* counter, int subItem, bool plainView, double scale);
  virtual Orva::ErrorStatus drawPlainView(YlRcDraw* draw, OdGeMatrix3d* placement, OdGeVector3d viewDirection,
                                          bool generalView, int* counter);
  virtual Orva::ErrorStatus drawHideOrShadeView(YlRcDraw* draw, OdGeMatrix3d* placement, int* counter);
  // The octagon approximating the bar's section seen along the axis at a corner vertex.
  void drawCornerMark(YlRcDraw* draw, const OdGeMatrix3d& placement, int vertex, double radius) const;
  // The bar cuts of this mark among the bar cuts of the cut views, shown or hidden.
  void setBarCutsVisibility(const OdArray<OdDbObjectId>& cutViewIds, OdDb::Visibility visibility) const;

private:
  ObjectRevision m_revision;
  // The last rounding of a plain definition in a drawing with all it was worked out from and all it left:
  // handing the vertices out rounds afresh only when any of it differs (YlRcBarDefinitionRound.cpp).
  struct KeptRounding;
  struct KeptRoundingDrop {
    void operator()(KeptRounding* kept) const;
  };
  std::unique_ptr<KeptRounding, KeptRoundingDrop> m_keptRounding;
  // The rounding getVertices asks for (solveBar(false, true)), skipped while the kept one still stands.
  void roundUnlessKept();
};

// Asks about a solve warning: 1 keep, 0 declined (a given definition is then removed), -1 no warning.
PVREOBAR_API int32_t AskSolveWarning(YlRcBarDefinition* definition, Orva::ErrorStatus status);
