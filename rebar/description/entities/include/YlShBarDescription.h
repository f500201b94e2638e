// The description of bars: a bubble (a circle or a box) with up to two inner texts, normally the mark of
// the described bars, up to two outer texts beside it built from a description mask, an attach segment
// and reference lines to the described bar cuts, row dimensions and schemes. It keeps its look from the
// description settings.
#pragma once

#include "DbText.h"
#include "DbXrecord.h"
#include "Ge/GeExtents3d.h"
#include "DescriptionExports.h"
#include "YlShDescription.h"

class OdGiCommonDraw;
class TZDataItemingBar;
class YlShBarRowDimension;
class TZDataItemingNet;
struct FillMaskExchange;

PVREODESCRIPTION_API extern const int MAX_INNER_TEXTS;
PVREODESCRIPTION_API extern const int MAX_OUTER_TEXTS;

// While removing is suspended (SuspendRemoving, ResumeRemoving: DescriptionExports.h), descriptions keep
// the lines that lead to bars of another definition.
PVREODESCRIPTION_API bool RemovingSuspended();

// Drops the element counts kept from the last walk and stops watching their drawing: the module's unload.
void ForgetElementCounts();

// The colour index of a layer record; 256 (by layer) when it does not open.
PVREODESCRIPTION_API OdUInt16 LayerColorIndex(const OdDbObjectId& layer);

class PVREODESCRIPTION_API YlShBarDescription : public YlShDescription {
  ODRX_DECLARE_MEMBERS(YlShBarDescription);
  PVREODESCRIPTION_HEAP_OPERATORS();

public:
  enum BStyle : OdInt32 { kCircle = 0, kBox = 1 };
  enum MarkerType : OdInt32 { kNoMarker = 0, kBubble = 1, kInnerText = 2, kOuterText = 3, kBeyondTexts = 4 };

  YlShBarDescription();
  // One node of one line from `refPoint` to bar `marker` of `objectId`; "&I" inside, the given texts beside.
  YlShBarDescription(const OdGePoint3d& insertPoint, const OdGePoint3d& refPoint, OdInt32 marker,
                     const OdDbObjectId& objectId, const char16_t* upper = nullptr, const char16_t* lower = nullptr,
                     bool circular = true);
  // One node of a line per point, each to its marker's bar of `objectId`, which is also the described object.
  YlShBarDescription(const OdGePoint3d& insertPoint, const OdGePoint3dArray& points, const OdArray<OdInt32>& markers,
                     const OdDbObjectId& objectId, const char16_t* upper = nullptr, const char16_t* lower = nullptr,
                     bool circular = true);
  // A copy of the source's look and texts with only its reference line `lineIndex` (counted over nodes 0
  // and 1); no line when the index names none.
  YlShBarDescription(const YlShBarDescription& source, OdInt32 lineIndex);
  ~YlShBarDescription() override;

  // Record: the description level, Int32 31, Int32 7, then the fields of this level; versions 4 to 7 read.
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  OdResult grDwgInFields(OdDbDwgFiler*) override { return eOk; }
  void grDwgOutFields(OdDbDwgFiler*) const override {}
  OdResult ifcOutFields(IFCFiler*) const override { return eNotImplementedYet; }
  OdResult ifcInFields(IFCFiler*) override { return eNotImplementedYet; }
  OdResult audit(OdDbAuditInfo* info) override;
  void subList() const override;
  void saveAs(OdGiWorldDraw* wd, int) const override;

  // Drawing, explode, grips and stretch; the viewport draw adds nothing.
  bool subWorldDraw(OdGiWorldDraw* wd) const override;
  void subViewportDraw(OdGiViewportDraw*) const override {}
  OdResult subExplode(OdRxObjectPtrArray& entitySet) const override;
  OdResult subGetGripPoints(OdGePoint3dArray& points) const override;
  OdResult subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  OdResult subGetStretchPoints(OdGePoint3dArray& points) const override;
  // Only the insertion point stretches: 4 (not applicable) when the indices leave it out.
  OdResult subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
  OdResult subGetOsnapPoints(OdDb::OsnapMode mode, OdGsMarker marker, const OdGePoint3d& pickPoint,
                             const OdGePoint3d& lastPoint, const OdGeMatrix3d& viewXform,
                             OdGePoint3dArray& snapPoints, OdIntArray& geomIds) const override;
  // MOVE of a description without its cut slides it along its bar, or along a row dimension listing it.
  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
  // The size of the whole description, and its placing centred on a point.
  virtual void getDescExtents(double& width, double& height) const;
  virtual void centerOnPoint(const OdGePoint3d& point);
  // Lays out, then puts the first point of every line onto the outline of its bar.
  virtual void solveIntersections();
  virtual bool setLastPoint(const OdGePoint3d& point);
  // Described objects tell their changes and erasure; the description follows or goes with its last line.
  void notifyChange(const OdDbObject* changed, const OdArray<void*>* data) override;
  void notifyErase(const OdDbObject* erased, bool erasing) override;
  // Tells the schemes and the cuts and row dimensions it describes that it goes or comes back.
  OdResult subErase(bool erasing) override;
  // The cut plug-in rebuilt `object`, a cut of this description: the lines follow it. The layout is the
  // caller's (followBars), once all the described cuts have been followed.
  virtual void postActualize(const OdDbObject* object);
  // Lays the description, open for write, out for its described bars as they now stand, as its draw would. A
  // command that changed them calls it before it ends, so that its step holds the new layout: left to the next
  // draw, which records nothing, U would leave the edit's texts filed and REDO the old ones. A hidden
  // description keeps its layout, as it draws nothing.
  void followBars();
  // Registers the description with the bar cuts it describes; 4 when its one object is no bar cut.
  virtual Orva::ErrorStatus notifyBarCut();
  // Takes over the lines of another description; false when one of its cuts does not open for write.
  virtual bool importDescription(const YlShBarDescription& other);
  virtual void removeLinesOnClone(const OdDbObjectIdArray& ids);
  void xlateCopyAll(OdDbIdMapping& idMap) override;
  // The formwork of the first described object; null when that is no rebar entity.
  virtual void getFormworkId(OdDbObjectId& id) const;

  void getDescObjects(OdDbObjectIdArray& ids, bool flag) const override;
  void getBarNumbers(OdArray<OdInt32>& numbers) const override;
  void getSecondPoint(const OdGePoint3d& from, OdGePoint3d& out) const override;
  void getLastRefLinePoint(const OdGePoint3d& from, OdGePoint3d& out, int index) const override;
  virtual void getAttachPoints(OdGePoint3dArray& points) const;
  virtual OdInt32 numLines() const;

  // ---- look
  virtual BStyle getBubbleStyle() const;
  virtual void setBubbleStyle(BStyle style);
  // Lays out, then whether the outer texts went to the left.
  virtual bool wouldFlip() const;
  virtual double getRadius() const { return m_radius; }
  virtual bool getAutoMode() const { return m_autoMode; }
  virtual void setAutoMode(bool value) { m_autoMode = value; }
  virtual void setSuppressFlag(bool value);
  bool getSuppressFlag() const { return m_suppressFlag; }
  virtual void setIsCircular(bool value);
  bool isCircular() const { return m_isCircular; }
  bool fixedSize() const { return m_fixedSize; }
  double sizeFactor() const { return m_sizeFactor; }
  bool attachSide() const { return m_attachSide; }
  bool reservedFlag() const { return m_reservedFlag; }
  bool boxWidthAlongText() const { return m_boxWidthAlongText; }
  double halfBoxWidth() const { return m_halfBoxWidth; }
  OdDbObjectId innerTextStyle() const { return m_innerTextStyle; }
  OdGeVector3d innerTextSize() const { return m_innerTextSize; }
  double innerWidthFactor() const { return m_innerWidthFactor; }
  bool getIsDescPerPart() const;
  void setIsDescPerPart(bool value);
  virtual OdDbObjectId getDescObjectId() const;
  virtual void setDescObjectId(const OdDbObjectId& id);
  const OdDbObjectIdArray& schemeIds() const { return m_schemeIds; }
  void appendSchemeId(const OdDbObjectId& id);

  // ---- texts and masks
  int innerCount() const { return m_innerCount; }
  // The entity serving inner text `index`; null beyond them.
  const OdDbText* innerText(int index) const;
  // False when there are two already. The text entity at index innerCount is reused when there is one.
  virtual bool addInnerText(const char16_t* mask);
  virtual bool addOuterText(const char16_t* mask);
  // Drops every string; the inner text entities stay, each serving the inner text of its index.
  virtual void deleteTexts();
  // Replaces the outer texts; nothing when upper is null.
  virtual void setMaskStrings(const char16_t* upper, const char16_t* lower);
  // Upper and lower mask; empty when absent.
  void getMasks(OdString& upper, OdString& lower) const;
  // The outer masks joined by a backslash; 5, buffer untouched, when they do not fit with the terminator.
  int getDescriptionMask(char16_t* buffer, int size) const;
  void addShiftVec(int index, const OdGeVector3d& vector);
  virtual bool containsB() const;
  Orva::ErrorStatus getDescString(Mobrel::TextSymbol code, char16_t*& text) override;
  virtual Orva::ErrorStatus getNumItem(OdInt32& item) const;
  virtual MarkerType getMarkerType(OdInt32 marker) const;
  bool getRefLineFromMarker(OdInt32 marker, OdInt32& lineIndex) const;
  double getMaxTextHeight() const;

  // ---- quantities exchanged with the mask-filling dialog
  void getQuantities(bool onlyUnanswered, OdArray<FillMaskExchange>& records, const char16_t* mask) const;
  void setQuantities(const OdArray<FillMaskExchange>& records);
  bool compatibleDescriptions(const YlShBarDescription& other) const;

  // ---- settings
  virtual void getSettings(TZDataItemingBar& bar) const;
  virtual void getSettings(TZDataItemingBar& bar, TZDataItemingNet& mesh) const;
  virtual void setupDescription(const TZDataItemingBar& bar);
  virtual void readSettings();
  virtual void readSettings(const TZDataIteming& settings);
  virtual void readSettings(const TZDataItemingBar* bar, const TZDataItemingNet* mesh);
  virtual void readCurrentSettings(bool keepDirection);
  bool attachLenOfSettings(double& length) const override;
  virtual void setSummaryData(const TZDataItemingBar& bar, const char16_t* mask, const OdDbObjectId& objectId);

  // ---- layers: own, reference lines, first inner text, first outer text; a null id leaves its slot
  virtual void setLayers(const OdDbObjectId& own, const OdDbObjectId& refLines, const OdDbObjectId& innerText,
                         const OdDbObjectId& outerText);
  virtual void getLayers(OdDbObjectId& own, OdDbObjectId& refLines, OdDbObjectId& innerText,
                         OdDbObjectId& outerText) const;

  // ---- first and last bar of a range, kept as two group-60 items
  virtual void setFirstLastBar(OdInt32 first, OdInt32 last);
  virtual bool getFirstLastBar(OdInt32& first, OdInt32& last) const;

  // ---- layout
  // Lays the description out into `store`: texts built from the masks for the described object, the
  // bubble size, the attach segments and side, the outer texts' side.
  virtual void calculate(StoreGeomAndText& store, bool refresh);
  // The bubble's outline and the laid-out outer texts, as the last layout left them.
  OdResult getGeomExtents(OdGeExtents3d& extents, bool withReferenceLines) const;
  virtual CAttachParam getAttachParam() const;
  virtual double getHalfX() const { return m_radius; }
  virtual double getHalfY() const { return m_radius; }
  const YlTzTextStyle& innerTextStyleObj() const { return m_innerTextStyleObj; }

  // ---- links to the described bars
  // Slides the object end of the first line of `lines` by offset (see moveGripOnObject).
  void moveOnBar(OdIntArray lines, OdGeVector3d offset);

protected:
  // Drawing in the order of the selection markers: the bubble, the texts, the attach segments with
  // their reference lines. ownLayer: the pieces go on the entity's layer (explode), else on layerIds[0].
  virtual void commonDraw(OdGiCommonDraw* draw, bool ownLayer);
  virtual void drawItem(OdGiCommonDraw* draw, int& marker);
  virtual void drawStrings(OdGiCommonDraw* draw, int& marker);
  virtual void drawLines(OdGiCommonDraw* draw, int& marker);
  // Grips: the bubble (0 to 3), the centre (4), the outer texts' block and each outer text, the middle
  // of every reference line.
  virtual void getPoints(OdGePoint3dArray& points) const;
  // Resizes the bubble by a grip; the size stays fixed from then on. Answers 0.
  virtual int moveGripPointAt(int index, const OdGeVector3d& offset);
  // The grips of the laid-out outer texts: the middle of their box, then the middle of each. With
  // fromBoxCorner each text is measured whole and its middle taken from where its box starts.
  void appendOuterTextGrips(OdGePoint3dArray& points, bool keepBlanks, bool raw, bool fromBoxCorner = false) const;

  OdDbObjectId getFirstObjectId() const override;
  // The bars of the object's definition in every formwork cut of the object's element, single bars
  // and rows; 3 when the object has no formwork cut, 88 (after dropping the object) when it was erased.
  Orva::ErrorStatus getNumBarsInElement(OdDbObjectId object, int& count);
  bool getBarsAndDefinitions(OdDbObjectIdArray& cuts, OdDbObjectIdArray& definitions);
  // Once the described bars differ in definition, the lines to `object` go.
  void tameLines(const OdDbObjectId& object);
  void removeStrangeLines(const OdDbObjectIdArray& objects);
  // Lines to null or erased objects go, and the description with the last of them.
  void removeOrphanLines();
  // Slides the object end of line `line` (counted node by node) along its bar cut or row dimension;
  // the description moves with it. 5 when no line has that index.
  Orva::ErrorStatus moveGripOnObject(int line, const OdGeVector3d& offset);

  OdGePoint3d getStringInsertPoint(int index) const override;
  void commonInit() override;
  void makeTextStyle() override;
  void calculateEx(const OdGePoint3d& insert, const YlTzTextStyle& innerStyle, const YlTzTextStyle& outerStyle,
                   OdDbObjectId object, StoreGeomAndText& store, OdGeExtents3d& extents, bool refresh);
  virtual void calculateInnerStrings(const OdGePoint3d& insert, const OdGiTextStyle& innerStyle, OdDbObjectId object,
                                     StoreGeomAndText& store, OdGeExtents3d& extents, double outerTextHeight,
                                     bool refresh);
  virtual void calculateInnerExtents(const OdGeExtents3d& extents, double maxWidth);
  virtual void calculateAttachLines(const OdGePoint3d& insert, StoreGeomAndText& store, double& attachAngle,
                                    bool secondPass);
  virtual void calculateOuterStrings(const OdGePoint3d& insert, const OdGiTextStyle& outerStyle, OdDbObjectId object,
                                     StoreGeomAndText& store, OdGeExtents3d& extents, double attachAngle,
                                     double outerTextHeight, bool refresh);
  // A new C-heap text of the mask for the object; the plain description lists its schemes' cuts.
  virtual void makeString(const char16_t* mask, char16_t*& result, const OdDbObjectId& object, bool following);
  virtual void getInnerExtents(OdGeExtents3d& extents) const;

  // A layout of a resident description that is not open for write (grips, extents, an explode whose
  // upgrade was refused) changes what it files unrecorded: the next undo record would take the new state.
  // While a scope lives such a layout may run; at its end what the layout changed of the filed state is
  // put back. Nothing is kept for a description open for write or outside a database.
  class UnrecordedLayoutScope {
  public:
    explicit UnrecordedLayoutScope(const YlShBarDescription& description);
    ~UnrecordedLayoutScope();
    UnrecordedLayoutScope(const UnrecordedLayoutScope&) = delete;
    UnrecordedLayoutScope& operator=(const UnrecordedLayoutScope&) = delete;

  private:
    YlShBarDescription* m_description = nullptr;
    OdGeVector3d m_textDirection;
    double m_radius = 0.0;
    double m_halfBoxWidth = 0.0;
    bool m_attachSide = false;
    bool m_flipped = false;
    OdArray<OdDbText*> m_innerTexts;  // the filed ones; the layout works on copies
    OdGePoint3dArray m_segments;      // start and end of each
  };

private:
  // A private text entity (never in the database, filed inside the description), owned by the caller.
  static OdDbText* newInnerText();
  void clearInnerTexts();
  // The bubble size of a circle from the bar record.
  void takeCircleSize(const TZDataItemingBar& bar);
  OdDbObjectId describedObject() const;
  bool hasNodes() const;
  // The lines move with the changed row dimension over the description's bar range.
  void followDimension(const YlShBarRowDimension* dimension);

protected:
  OdInt32 m_bubbleStyle = 0;
  bool m_fixedSize = false;
  OdDbObjectId m_descObjectId;
  bool m_autoMode = false;
  OdInt32 m_innerCount = 0;
  OdArray<OdDbText*> m_innerTexts;
  bool m_attachSide = false;
  bool m_flipped = false;
  double m_sizeFactor = 0.0;
  YlTzTextStyle m_innerTextStyleObj;
  OdDbObjectId m_innerTextStyle;
  OdGeVector3d m_innerTextSize;
  double m_innerWidthFactor = 0.0;
  OdDbObjectId m_layerIds[4];
  OdDbXrecordPtr m_barRange;
  double m_radius = 0.0;
  bool m_isCircular = true;
  OdDbObjectIdArray m_schemeIds;
  bool m_suppressFlag = false;
  bool m_reservedFlag = false;
  bool m_boxWidthAlongText = false;
  double m_halfBoxWidth = 0.0;
  bool m_isDescPerPart = false;
  // The level version the last reading found (the current one for a new object): later levels depend on it.
  OdInt32 m_levelVersionRead = 7;
};
typedef OdSmartPtr<YlShBarDescription> YlShBarDescriptionPtr;
