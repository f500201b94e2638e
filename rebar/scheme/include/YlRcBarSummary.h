// The bar scheme: the bent shape of one mark drawn flat in the drawing, with a length text beside every
// segment, radius or mandrel marks at its arcs and bends, the projections of its sloped segments and a mark
// bubble. It stands for a set of placed bar references (single bars and rows) of its definition and is
// built from that definition again whenever something marked it invalid.
#pragma once

#include <cstddef>
#include <cstdint>

#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint2d.h"
#include "Ge/GePoint3dArray.h"
#include "Ge/GeVector3dArray.h"
#include "GiTextStyle.h"
#include "OdArray.h"
#include "PvReoBarSummaryApi.h"
#include "YlRcBarDefinition.h"
#include "YlRcEntity.h"

class OdDbDeepCloneFiler;
class OdDbIdMapping;
class OdDbPolyline;
class TZDataItemingBar;
class UnitsAndInputs;
struct SumOpenParam;
class YlShBarDescription;
class freeLenData;
struct ObliqueSegmentData;
struct ObliqueTextRecord;
struct arcDiamData;
struct arcRoundData;

// Characters of the fixed mask fields, terminator included.
constexpr int kSchemeMaskChars = 200;

class PVREOBARSUMMARY_API YlRcBarSummary : public YlRcEntity {
  ODRX_DECLARE_MEMBERS(YlRcBarSummary);

public:
  // What a scheme asks to be rebuilt (invalidFlags).
  static constexpr OdUInt32 kInvalidTexts = 1;     // the masks or the definition changed
  static constexpr OdUInt32 kInvalidGeometry = 2;  // the definition, its base matrix or the placing changed
  static constexpr OdUInt32 kInvalidOblique = 4;   // oblique directions were edited
  static constexpr OdUInt32 kInvalidReplaced = 8;  // the definition was erased and replaced
  // Bit of schemeType: a text met a segment of zero length (the scheme commands refuse such a scheme).
  static constexpr OdUInt32 kZeroSegment = 0x20;
  // Vertex kinds (vertexFlags): the kind of the segment that starts at the vertex.
  static constexpr OdInt32 kStraight = 1, kArc = 2, kBend = 4, kHookLeg = 8, kHookBend = 16, kLast = 32;

  // An empty scheme for a filer or a clone to fill.
  YlRcBarSummary();
  // A new scheme of the scheme command: its look from the settings (a SchemeSettings) and the oblique
  // settings (a SchemeLineSettings), its definition, cut and references from the placing (a
  // SchemePlacement), placed by def2Scheme; everything is built on its first draw.
  YlRcBarSummary(const void* settings, const void* lineSettings, const void* placing, const OdGeMatrix3d& def2Scheme,
                 const OdDbObjectId& textStyleId, const OdDbObjectId& markLinetypeId,
                 const OdDbObjectId& obliqueTextStyleId, const OdDbObjectId& obliqueLinetypeId);
  // A working scheme of a definition outside any drawing: the outline of a free-length mark.
  explicit YlRcBarSummary(const OdDbObjectId& definitionId);
  ~YlRcBarSummary() override;

  static void* operator new(size_t size);
  static void operator delete(void* pointer) noexcept;
  static void operator delete[](void* pointer) noexcept;

  // ---- the kit's and the base classes' operations
  // Rebuilds what is invalid, then draws the texts, marks, bubble and the wide bar (marker 10000).
  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
  void subViewportDraw(OdGiViewportDraw*) const override {}
  // A scheme written in a step lays out its bubble there, in its colour and for its mark (`layOutBubble`);
  // the close that ends a file read is no such write (the drawing is half read, and another is current).
  void subClose() override;
  OdResult subErase(bool erasing) override { return OdDbEntity::subErase(erasing); }
  OdResult audit(OdDbAuditInfo* info) override { return OdDbEntity::audit(info); }
  // Record: the entity part, Int32 1, Int32 minor version (12 written), then every persisted member.
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  // Nothing of this level goes to DXF or comes from it.
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  // The copy goes into a block table record only, once per id map, and joins its definition.
  OdDbObjectPtr subDeepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const override;
  // Item, name, diameter and length of the definition.
  void subList() const override;
  // Proxy graphics: the outline as lines and arcs, the texts and marks, the bubble.
  void saveAs(OdGiWorldDraw* worldDraw, int version) const override;
  // The planar part of the matrix: the placing, sizes, text offsets and oblique directions follow it.
  OdResult subTransformBy(const OdGeMatrix3d& matrix) override;
  // The wide bar, the texts, the marks, the oblique lines and the bubble as plain entities.
  OdResult subExplode(OdRxObjectPtrArray& entities) const override;
  // End points (vertices, oblique corners) and mid points (segments, arcs, oblique legs).
  OdResult subGetOsnapPoints(OdDb::OsnapMode mode, OdGsMarker marker, const OdGePoint3d& pick,
                             const OdGePoint3d& last, const OdGeMatrix3d& view, OdGePoint3dArray& points,
                             OdIntArray& geomIds) const override;
  // The bubble's grips, the centre of the bar and one grip per text.
  OdResult subGetGripPoints(OdGePoint3dArray& points) const override;
  OdResult subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  OdResult subGetStretchPoints(OdGePoint3dArray&) const override { return eOk; }
  OdResult subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  // The extents of what the scheme draws as it stands (outline, texts, marks, oblique lines, bubble), so
  // that picks, zoom and plot find it; eInvalidExtents when it draws nothing. Nothing is rebuilt. The
  // commands that place a scheme measure it by computeExtents.
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
  OdResult ifcOutFields(IFCFiler*) const override { return eOk; }
  OdResult ifcInFields(IFCFiler*) override { return eOk; }
  // The definition tells of a change: code 1 it was transformed (data[1] a matrix), 2 its geometry moved by
  // a vector (data[1]); both rebuild the scheme, which stays where it is.
  void notifyChange(const OdDbObject* changed, const OdArray<void*>* data) override;
  // A bar description naming the scheme tells it when it is erased or brought back: the scheme keeps no
  // list of its descriptions, and its definition and references reach it by their own ways.
  void notifyErase(const OdDbObject* erased, bool erasing) override;

  // ---- the scheme's own operations, in slot order
  // Moves the scheme in the drawing plane.
  virtual void setOffset(const OdGeVector3d& offset);
  // Builds the whole scheme from its definition (or the temporary one): the fill's result, or the open
  // status of the definition.
  virtual Orva::ErrorStatus createScheme();
  // The outline only, without texts, marks, obliques or opening, for a freshly made scheme.
  virtual Orva::ErrorStatus createSchemeEx();
  virtual void getHeadVector(OdGeVector3d& vector) const;
  // The first vertex, or the last; unchanged without vertices.
  virtual void getHeadPosition(OdGePoint3d& point, bool first) const;
  // The head base point the build keeps (a copy).
  OdGePoint3d getHeadPosBase() const { return headBasePoint; }
  // The box of the vertices, the oblique corners and (unless withoutTexts) the texts along dirX and dirY:
  // its size widened by the text height on both sides along dirX, its corner, and start, the corner of the
  // vertices' box alone.
  virtual void computeExtents(const OdGeVector3d& dirX, const OdGeVector3d& dirY, OdGePoint2d& size,
                              OdGeVector3d& corner, OdGePoint3d& start, bool withoutTexts) const;
  // A row the scheme stands for was exploded into bars: the row leaves the set and those of bars that place
  // the scheme's definition join it (told to the scheme reactors). True when the row was in the set.
  virtual bool rowExploded(const OdDbObjectId& row, const OdArray<OdDbObjectId>& bars);
  // Follows the references to another definition when all of them went there, else drops those that did.
  virtual void referenceModify();
  // The wide bar as a polyline entity; the vertices appended to a polyline.
  virtual void explodePline(OdRxObjectPtrArray& entities) const;
  virtual void explodePline(OdSmartPtr<OdDbPolyline>& polyline) const;
  // Registers the scheme with its definition (the second scheme of a definition is an extended one), or
  // takes it off (the next scheme becomes the main one); 21 without an object id, else the open status.
  virtual OdResult appendToDefinition(bool checkWrite);
  virtual OdResult removeFromDefinition() const;
  // The settings records of the scheme dialogs (SchemeSettings, SchemeLineSettings): read with the bits of
  // the fields that differ from what the record held, applied but for the fields whose bit is set.
  virtual void getSchParams(void* settings) const;
  virtual void getSchObliqueParams(void* lineSettings) const;
  virtual void setSchParams(const void* settings);
  virtual void setSchObliqueParams(const void* lineSettings);
  // The lazy rebuild, at the start of every draw.
  virtual void upgradeInvalidParts();
  // Once the drawing it was read into is whole and the working one, and its elements are listed: what was
  // filed invalid rebuilt and the bubble laid out, so that no later draw, save or picture writes them.
  void settleRead();
  // Whether that rebuild moves the scheme to another definition (it then writes both definitions' lists).
  virtual bool rebuildRelinks() const;
  // Its last step: the geometry and texts that invalidFlags names, rebuilt from the definition, and the
  // flags cleared (a save draws a copy so rebuilt).
  void rebuildInvalidParts();
  // The planar part of an edit matrix, applied when the scheme follows its references.
  virtual void setYlRcEditMat(const OdGeMatrix3d& matrix);
  // A transform of the bar editing: the bubble stays where it is.
  virtual Orva::ErrorStatus transformByYlRcEdit(const OdGeMatrix3d& matrix);
  // A definition class this scheme can show.
  virtual bool isDefinitionSuitable(const OdRxClass* cls) const;
  // The definition was erased: true when a definition of its mark that lists the scheme takes its place.
  virtual bool defWasErased(YlRcBarDefinition* definition);
  // The description or row dimension a scheme at a cut belongs to: none for this class.
  virtual void setDescId(const OdDbObjectId& id);
  virtual OdDbObjectId getDescId() const;
  // The references, formworks and bar cut take their copies' ids where the map holds them.
  virtual void xlateCopyAll(const OdDbIdMapping& idMap);
  // The index of the definition segment the picked piece of the outline belongs to (a bend counts with the
  // segment before it, a hook with its end segment); -1 for a pick away from the scheme.
  virtual int getDefSegment(const OdGePoint3d& pick, int unused) const;
  // Where a scheme at a cut finds its place before every rebuild; nothing for a plain scheme.
  virtual void placeByCut() {}

  // ---- the edits of the scheme commands, by the markers the scheme draws with (text i 10001 + i, oblique
  // line k 10001 + texts + k)
  // The markers of the segment texts.
  void getMarkersInterval(int& first, int& last) const;
  // Toggles the hidden bit of the texts of those markers; others are passed over.
  void setSegErased(const OdArray<int>& markers);
  void setSegErasedAll(bool erased);
  // Whether hidden texts are drawn all the same.
  void setDrawAllSeg(bool all);
  // The oblique line of a text or line marker: its index, first and last point and its segment's direction.
  bool getObliqueFromMarker(int marker, int& line, OdGePoint3d& start, OdGePoint3d& end,
                            OdGeVector3d& direction) const;
  // The projection direction of one line's segment (normalised), or of every segment (re-evaluated against
  // its segment on the next build); both rebuild the scheme.
  bool setObliqueParam(int line, const OdGeVector3d& direction);
  void setObliqueAll(const OdGeVector3d& direction);
  // Takes one oblique line away with its two texts (the texts after them move down); false always.
  bool removeObliqueData(int line);
  void removeObliqueAll();
  // The opening of a closed stirrup at the main vertex nearest the pick: the counts of main vertices before
  // and after it, each at least 1 with three main vertices or more.
  void getOpenIndex(const OdGePoint3d& pick, int& before, int& after);

protected:
  // The direction texts read along by default: the current UCS's X when it lies in the world's XY plane.
  static OdGeVector3d ucsReadingDirection();
  // Empties the built geometry and texts; what the user edited (text offsets and flags, stroke lengths,
  // oblique directions) stays for the next build.
  virtual void cleanUp();
  // Asks for the memory a rebuild reads and writes, all at once: among many schemes, a scheme's lists
  // are rarely still in the cache when it is built again, and fetched one by one they cost more than
  // the build's arithmetic. The heads first (the scheme and the first line of each list, which waits on
  // nothing but the scheme), then, once those are in, every line of the lists and what they point to.
  void prefetchWorkingHeads() const;
  void prefetchWorkingState() const;
  virtual void addStartAnchor(YlRcBarAnchor hook, OdArray<double>& lengths, bool mirrored);
  virtual void addEndAnchor(YlRcBarAnchor hook, OdArray<double>& lengths, bool mirrored);
  // The segment, arc, bend, radius, diameter and hook texts of the built outline.
  virtual void computeDescription(bool roundArcs, bool bends, const OdArray<double>& lengths,
                                  const OdArray<double>& arcRadii, const OdArray<double>& bendRadii, double rounding);
  virtual void computeDescriptionArc(const OdGePoint3d& p1, const OdGePoint3d& p2, double bulge, double radius,
                                     const char16_t* text, int arcIndex);
  // The vertices through def2Scheme into the drawing; a mirroring matrix turns every bulge.
  virtual void transform2Scheme();
  // Every arc of the definition before it is converted; nothing here.
  virtual void fillFromDefArc(const OdGePoint3d& start, const OdGePoint3d& middle, const OdGePoint3d& end);
  // The texts (markers 10001 + i), the radius strokes, the oblique lines and the mandrel marks.
  virtual void worldDrawSummary(OdGiWorldDraw* worldDraw) const;
  // The definition's vertices and segment lengths; averaged over the items of a free-length mark, whose
  // length ranges are kept too.
  virtual void averageFreeItem(YlRcBarDefinition* definition, YlRcBarVertexArray& vertices,
                               OdArray<double>& lengths);
  // The mandrel-diameter mark of one arc; the caller's, null when none can be made.
  virtual arcDiamData* getArcDiamDesc(const OdGePoint3d& p1, const OdGePoint3d& p2, double bulge,
                                      double drawnDiameter, const OdGePoint2d& textSize, double gap,
                                      OdGePoint3d& textPosition, OdGeVector3d& textDirection, int arcIndex);

public:
  // ---- accessors other plug-ins use
  // The kind in the low four bits (1 a scheme of placed references, 2 a working scheme) and kZeroSegment.
  OdUInt32 getSchemeType() const;
  void appendSchemeType(unsigned long bits);
  void removeSchemeType(unsigned long bits);
  bool getExtended() const;
  void setExtended(bool extended);
  // Whether the bubble is shown: the extended or the main switch, as the scheme is.
  bool drawBubble() const;
  OdDbObjectId getBarDefId() const;
  void setBarDefId(OdDbObjectId id);
  YlShBarDescription* getBubblePtr() const;
  YlRcBarDefinition* getTempDef() const;
  // A definition the builds use in place of the scheme's own (not owned); a new one asks for a rebuild.
  void setTempDef(YlRcBarDefinition* definition);
  // Builds the scheme again, from the temporary definition when there is one.
  void applyTempDef();
  // True when the definition is missing or erased; a definition that does not open gives false, one that
  // opens is judged by the bar count (0 ends the scheme, as does an extended scheme left without
  // references); allElements: no elements were chosen for counting.
  bool shouldBeErased(bool& allElements) const;
  // The bar references, formwork elements and element layers the scheme counts; setting keeps the valid
  // ids.
  void getRfrSet(OdArray<OdDbObjectId>& ids) const;
  void setRfrSet(const OdArray<OdDbObjectId>& ids);
  void getFormSet(OdArray<OdDbObjectId>& ids) const;
  void setFormSet(const OdArray<OdDbObjectId>& ids);
  void getLayerIds(OdArray<OdDbObjectId>& ids) const;
  void setLayerIds(const OdArray<OdDbObjectId>& ids);
  // One reference erased: true when the scheme stood for it.
  bool removeRfrErased(const OdDbObjectId& id);
  // References were erased (the set, or the one id) with candidates to take their place: 1 when a main
  // scheme is left without references.
  int rfrWasErased(const OdDbObjectId& erased, const OdArray<OdDbObjectId>& erasedSet,
                   const OdArray<OdDbObjectId>& candidates);
  // The bar cut the scheme was made from; null for a scheme of a mark as a whole.
  OdDbObjectId getBarCutId() const;
  void setBarCutId(const OdDbObjectId& id);
  // The matrix from definition coordinates into the drawing.
  void getDef2Scheme(OdGeMatrix3d& matrix) const;
  // The text styles of the segment and of the oblique texts (both rebuilt), the oblique linetype.
  void setTStyle(const OdDbObjectId& id);
  OdDbObjectId getTStyle() const;
  void setObliqueTStyle(const OdDbObjectId& id);
  void setObliqueLType(const OdDbObjectId& id);
  // ORs the bits into what must be rebuilt.
  void setInvalidFlag(OdUInt32 flags);
  void setInvalidFlagNoAssert(OdUInt32 flags);
  void nullInvalidFlag();
  OdUInt32 getInvalidFlags() const;
  // A pending matrix of a definition move (kept until the scheme follows its references).
  void setDef2Def(const OdGeMatrix3d& matrix);
  // Every operation that changes persisted settings files the scheme as the current minor version.
  void updateVersionMinor();
  OdInt32 getVersionMinor() const;
  // The placing turned into the view (0 the definition lies in it, 1 upright to it, 2 oblique), then flat.
  void computeTransMatrix(int viewKind);
  // The direction the scheme runs along: the reading direction for shape 37, else the placing's X (or Y).
  void getSchemeDir(OdGeVector3d& direction) const;
  // The placing taken from the definition's base matrix, its third row (0, 0, 1, z).
  void setDef2SchemeFromDef();
  // The text and the oblique text style made from their ids, sizes and width factors.
  void initAcGiTextStyle();
  // The opening of a closed bar (SumOpenParam).
  void getOpenParameters(SumOpenParam* record) const;
  void setOpenParameters(const SumOpenParam* record);
  // The mask in use (the extended one on an extended scheme) and its expanded text (out: 200 characters).
  const char16_t* getCurrentMask() const;
  bool setCurrentMask(const char16_t* mask);
  bool setCurrentMaskAndInvalidate(const char16_t* mask);
  void getMaskString(char16_t* out) const;

  // ---- the bubble
  // A new bubble of the definition's mark with the description line, laid out beside the scheme clear of
  // its texts; size gets its width and height. 9 when it cannot be made.
  Orva::ErrorStatus addBubble(const void* settings, TZDataItemingBar* itemSettings, double angle, OdGePoint2d& size,
                              const OdDbObjectId& thirdLayer, const OdDbObjectId& mainLayer,
                              const OdDbObjectId& fourthLayer);
  // The scheme owns the bubble from now on (it takes over the caller's reference); one it held goes.
  void setBubble(YlShBarDescription* bubble);
  Orva::ErrorStatus setBubbleOffset(const OdGeVector3d& offset);
  bool bubbleInsertPoint(OdGePoint3d& point) const;
  // Widens the box (corner, size along dirX and dirY) by the bubble's box.
  void bubbleExtents(const OdGeVector3d& dirX, const OdGeVector3d& dirY, const OdGePoint2d& bubbleSize,
                     OdGeVector3d& corner, OdGePoint2d& size) const;
  // The bubble's item settings exchanged with the editor (the bits of the fields that differ; the fields
  // not kept).
  void getDescParams(TZDataItemingBar* data, OdUInt32& varies) const;
  void setDescParams(TZDataItemingBar* data, OdUInt32 keep);
  // Lays the bubble out beside the box of that size at base, along dirX or beside it along dirY.
  void bubblePosition(const OdGePoint2d& extents, const OdGePoint3d& base, const OdGeVector3d& dirX,
                      const OdGeVector3d& dirY, double angle, bool along);
  // Whether the bubble covers a corner of a text.
  bool bubbleInText() const;
  void worldDrawBubble(OdGiWorldDraw* worldDraw) const;
  void saveAsBubble(OdGiWorldDraw* worldDraw, int version) const;
  void getGripPointsBubble(OdGePoint3dArray& points) const;
  void moveGripPointsAtBubble(const OdIntArray& indices, const OdGeVector3d& offset);

  // ---- mask codes and bar counts
  // The bar count of the mark over the counted elements, with each element's multiplier and bars.
  double getCountDef(OdArray<double>& multipliers, OdArray<int>& counts, bool& allElements) const;
  // The formwork elements whose bars are counted; false when none were chosen for the document.
  bool getSelectedOrAllElems(OdArray<OdDbObjectId>& elements) const;

protected:
  void replaceMaskT(const char16_t* source, char16_t* destination, double total, const OdArray<double>& multipliers,
                    const OdArray<int>& counts) const;
  void replaceMaskT(const char16_t* source, char16_t* destination, double total) const;
  void replaceMaskN(const char16_t* source, char16_t* destination) const;
  void replaceMaskU(const char16_t* source, char16_t* destination, const OdArray<double>& multipliers,
                    const OdArray<int>& counts) const;
  void replaceMaskE(const char16_t* source, char16_t* destination, const OdArray<double>& multipliers,
                    const OdArray<int>& counts) const;
  void replaceMaskL(const char16_t* source, char16_t* destination) const;
  void explodeText(OdRxObjectPtrArray& entities) const;
  void explodeArcRound(OdRxObjectPtrArray& entities) const;
  void explodeBubble(OdRxObjectPtrArray& entities) const;
  // A copy appended to the block table record `owner`, filed through a deep-clone filer (left for the
  // caller to walk what it owns) and recorded in the map; null when the map holds this object already or the
  // owner is no block table record.
  OdSmartPtr<YlRcBarSummary> cloneIntoBlock(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary,
                                            OdSmartPtr<OdDbDeepCloneFiler>& filer) const;
  // A hook's three points (on the bar, the bend's end, the leg's end) put on at the start or the end, with
  // the bend's bulge and the leg's length.
  void insertStartHook(const OdGePoint3dArray& points, double bendBulge, double length, OdArray<double>& lengths);
  void appendEndHook(const OdGePoint3dArray& points, double bendBulge, double length, OdArray<double>& lengths);
  // Before a draw: the text styles made and what is invalid rebuilt (not while the extents are measured:
  // a query changes nothing); false when nothing is drawn (the scheme erased, its definition switched
  // invisible).
  bool prepareDraw() const;
  // One grip per text, where it is drawn.
  void appendTextGrips(OdGePoint3dArray& points) const;
  // Whether the bubble is drawn: there is one, its definition is there and it is switched on.
  bool bubbleShown() const;
  // The bubble in the scheme's colour, reading its mark.
  void tieBubble() const;
  // The bubble tied, laid out as a draw lays it out; the second leaves one that cannot be laid out now to
  // its draw.
  void layOutBubble();
  void tryLayOutBubble();
  // The direction record of an oblique line's segment; null when either is missing.
  ObliqueSegmentData* obliqueRecordOfLine(int line) const;

  // ---- the build (createScheme, in its order)
  // A plain scheme of a mark of one length reads the definition's own solved vertices (SolvedVertices),
  // which it only reads: copying them would cost about what reading them does. Null for any other, whose
  // fill copies them.
  const YlRcBarVertexArray* ownSolvedVertices(YlRcBarDefinition& definition, OdArray<double>& lengths) const;
  // read: the definition's own solved vertices (ownSolvedVertices) when the caller read them, with their
  // lengths; without them the fill copies the vertices.
  Orva::ErrorStatus fillFromDef(YlRcBarDefinition* definition, YlRcBarAnchor (&hooks)[2], OdArray<double>& lengths,
                                OdArray<double>& arcRadii, OdArray<double>& bendRadii, OdArray<double>& bendAngles,
                                const YlRcBarVertexArray* read = nullptr);
  void averageFreeItemEx(YlRcBarDefinition* definition, YlRcBarVertexArray& vertices, OdArray<double>& lengths) const;
  void makeFreeLenData(YlRcBarDefinition& definition);
  void setDef2SchemeAs2D();
  void changeDef2Scheme();
  void setBarDefIdProtect(const OdDbObjectId& id);
  // A rounded bend at every inner vertex outside the arcs; fixedBends, when given, are the spatial
  // variant's records. Nothing unless the lists agree with the vertices.
  void computeRound(bool bends, OdArray<double>& lengths, const OdArray<double>& bendRadii,
                    const OdArray<double>& bendAngles, const double& rounding, const OdArray<void*>* fixedBends);
  void linearPosition(const OdGePoint3d& p1, const OdGePoint3d& p2, const char16_t* text, const OdGeVector3d* side);
  void arcPosition(const OdGePoint3d& p1, const OdGePoint3d& p2, double bulge, double radius, const char16_t* text,
                   bool inside);
  // With cos(2 atan(bulge)), the cosine of half the arc's angle, as the caller worked it out already.
  void arcPosition(const OdGePoint3d& p1, const OdGePoint3d& p2, double bulge, double radius, const char16_t* text,
                   bool inside, double halfAngleCosine);
  // Places the radius text at the base towards the tip; the text's size as measured for it.
  OdGePoint2d radiusPosition(const OdGePoint3d& tip, const OdGePoint3d& base, const OdGePoint3d& other,
                             const char16_t* text);
  void arcRoundPrepare(bool roundArcs);
  void restoreSegParam();
  void obliquePrepare();
  void roundSegLength(const double& step, double& value) const;
  double barDiamDraw(UnitsAndInputs& units) const;
  // The text's width and height in the segment text style.
  OdGePoint2d measureText(const char16_t* text, bool raw = true) const;
  // Appends one text with the segment text colour and style; nothing when no copy can be made.
  void appendText(const char16_t* text, const OdGePoint3d& position, const OdGeVector3d& direction);

  // ---- persisted (the reader lists them all)
  double textGap = 0.0;
  double textHeight = 0.0;
  double textWidthFactor = 0.0;
  double obliqueTextGap = 0.0;
  double obliqueTextHeight = 0.0;
  double obliqueWidthFactor = 1.0;
  double minDiameter = 0.0;
  OdInt32 creationFlag = 0;
  double barDiameter = 0.0;
  double openStartAngle;
  char16_t mask[kSchemeMaskChars] = {};
  char16_t maskEx[kSchemeMaskChars] = {};
  char16_t radiusMask[kSchemeMaskChars] = {};
  OdInt16 textColour = 0;
  OdInt16 obliqueTextColour = 256;
  OdInt16 obliqueLineColour = 256;
  OdInt32 obliqueLineWeight = -1;
  OdUInt32 invalidFlags = 0;
  // Set while subGetGeomExtents draws the scheme as it stands.
  mutable bool measuringExtents = false;
  // Read from a file and not closed since: that close lays nothing out.
  bool justRead = false;
  OdUInt32 schemeType = 1;
  bool hasStartAnchor = false;
  bool hasEndAnchor = false;
  bool drawDiameter = false;
  bool describeArcs = false;
  bool describeOblique = false;
  bool extended = false;
  bool open = false;
  bool drawAllSegments = true;
  OdArray<OdDbObjectId> references;
  OdArray<OdDbObjectId> formworkIds;
  OdDbObjectId definitionId;
  OdDbObjectId barCutId;
  OdDbObjectId markLinetypeId;
  OdDbObjectId textStyleId;
  OdDbObjectId obliqueTextStyleId;
  OdDbObjectId obliqueLinetypeId;
  YlShBarDescription* bubble = nullptr;  // owned, never in the database
  OdGePoint3dArray vertices;
  OdGePoint3dArray textPositions;
  OdGeVector3dArray textDirections;
  OdArray<double> bulges;
  OdArray<OdInt32> vertexFlags;
  OdArray<OdInt32> textFlags;  // bit 1: erased by the user
  OdArray<char16_t*> texts;    // new[] copies, owned
  OdArray<OdGeMatrix3d*> textOffsets;  // owned
  OdArray<arcRoundData*> arcMarks;     // owned; an entry may be null
  OdArray<arcRoundData*> bendMarks;    // owned; an entry may be null
  OdArray<ObliqueSegmentData*> obliqueDirections;  // owned, one per segment
  OdArray<ObliqueTextRecord*> obliqueLines;        // owned; their texts come first
  OdGeMatrix3d def2Scheme;
  OdGeVector3d readingDirection;
  OdGePoint3d reservedPoint;
  OdGeMatrix3d definitionBase;
  freeLenData* freeLengthData = nullptr;  // owned, not filed
  bool fromBaseDefinition = false;
  double openEndAngle;
  bool bubbleMain = true;
  bool bubbleEx = true;
  OdInt32 arcDescriptionType = 0;
  OdArray<arcDiamData*> arcDiameterMarks;  // owned
  OdInt32 openStartCount = 0;
  OdInt32 openEndCount = 0;
  char16_t diameterMask[kSchemeMaskChars] = {};
  OdArray<OdDbObjectId> elementLayerIds;
  OdInt32 ringDimensionType = 0;
  OdInt32 versionMinor;

  // ---- derived and working members, not filed
  OdGiTextStyle textStyle;
  OdGiTextStyle obliqueTextStyle;
  OdArray<OdInt32> textColours;
  OdArray<const OdGiTextStyle*> textStyles;  // &textStyle or &obliqueTextStyle
  OdGeMatrix3d* def2Def = nullptr;           // owned
  bool endTurn = false;
  YlRcBarDefinition* tempDefinition = nullptr;  // the caller's
  bool inEditTransform = false;
  OdInt32 windingSense = 2;  // 0 clockwise, 1 counter-clockwise, 2 undetermined
  OdGeMatrix3d* editMatrix = nullptr;  // owned
  bool openStartAbsolute = false;
  bool openEndAbsolute = false;
  double baseDefinitionLength = 0.0;
  OdGePoint3d headBasePoint;

private:
  friend struct SchemeLevel;
  void releaseOwned();
  // The definition all the references went to when the scheme follows them there, else null; moved gets
  // the references placing another definition, kept whether the scheme keeps them listed all the same.
  OdDbObjectId followedDefinition(OdArray<OdDbObjectId>& moved, bool& kept) const;
};
typedef OdSmartPtr<YlRcBarSummary> YlRcBarSummaryPtr;
