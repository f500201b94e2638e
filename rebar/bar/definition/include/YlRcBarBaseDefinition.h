// The base definition of a running-metre mark: it keeps the yard definitions of the mark with a bar
// count for each, and a coefficient applied to the running length. It has no geometry of its own.
#pragma once

#include "YlRcBarDefinition.h"

// One yard definition of a base definition with its bar count.
struct YlRcDefToYard {
  int32_t count = 0;
  OdDbObjectId yardId;
};

class PVREOBAR_API YlRcBarBaseDefinition : public YlRcBarDefinition {
  ODRX_DECLARE_MEMBERS(YlRcBarBaseDefinition);

public:
  YlRcBarBaseDefinition();
  YlRcBarBaseDefinition(const YlRcBarBaseDefinition& source);
  // Diameter, steel and name of the definition; the given mark or the next free one. The other
  // arguments are not used.
  YlRcBarBaseDefinition(const YlRcBarDefinition& source, const OdChar* nrItem, const void* = nullptr,
                        const void* = nullptr, const void* = nullptr, const void* = nullptr);
  // Of the full constructors' arguments only diameter, steel text ("grade,name"), mark and name count.
  YlRcBarBaseDefinition(const YlRcBarVertexArray* vertices, const OdGeMatrix3d& baseMatrix,
                        const OdGePoint3d& spacePoint, const OdGeVector3d& coverVectorStart,
                        const OdGeVector3d& coverVectorEnd, const YlRcBarAnchor* anchorStart,
                        const YlRcBarAnchor* anchorEnd, double coverStart, double coverEnd, double diameter,
                        const OdChar* material, double roundTotal, double roundLine, double roundArc,
                        const OdChar* nrItem, TypeShapeId typeShape, TZBar::TzOpenTypes closeStatus, bool barToAxe,
                        TZBar::TzRoundTypes roundType, TZBar::TzRoundAnchorTypes roundAnchorType,
                        const OdChar* name, double under20, double over20);
  YlRcBarBaseDefinition(const YlRcBarVertexArray* vertices, const OdGeMatrix3d& baseMatrix,
                        const OdGePoint3d& spacePoint, const OdGeVector3d& coverVectorStart,
                        const OdGeVector3d& coverVectorEnd, const YlRcBarAnchor* anchorStart,
                        const YlRcBarAnchor* anchorEnd, double coverStart, double coverEnd, double diameter,
                        const OdChar* material, const OdChar* nrItem, TypeShapeId typeShape,
                        TZBar::TzOpenTypes closeStatus, const OdChar* name, const TZDataBar& settings);
  // A base whose one member is the definition: a base definition itself, or a new yard copy of a plain
  // one stored with the matrix; the id comes back as the member's. YlRcException 15007 when the id does
  // not open as a definition.
  YlRcBarBaseDefinition(const OdChar* nrItem, OdDbObjectId& definitionId, int32_t count, double koef,
                        OdGeMatrix3d* matrix);
  ~YlRcBarBaseDefinition() override;

  OdResult subErase(bool erasing) override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  bool isEqualTo(const YlRcBarDefinition* other, OdGeMatrix3d* matrix) const override;
  double getLength(bool rounded, bool withAnchors, bool oneSubItem, int32_t subItem) const override;
  Orva::ErrorStatus getDescString(Mobrel::TextSymbol code, char16_t*& text) override;
  Orva::ErrorStatus setBarDiameter(double diameter, bool acceptWarnings, OdChar* markOut, OdDbObjectId* idOut,
                                   OdGeMatrix3d* matrixOut) override;
  void setYardDef(Orva::ErrorStatus status) override;
  Orva::ErrorStatus solveBar(bool checkLengths, bool roundOnly) override;
  Orva::ErrorStatus testGeometry(int32_t* spanOut, int32_t* vertexOut) override;
  Orva::ErrorStatus searchBarShapeInDb(OdChar* markOut, OdDbObjectId* idOut, OdGeMatrix3d* matrixOut) override;
  void normalizeDefinition(OdGeVector3d* shiftOut) override;

  virtual double getBaseKoef() const;
  virtual void setBaseKoef(double koef);
  // The filed entries; none while the two lists are out of step.
  virtual OdArray<YlRcDefToYard> getDefArray() const;
  // The listed ids, the first of repeated ones, each with its filed count (0 beyond the counts). Counts
  // nothing and files nothing, so a read-only open will do.
  OdArray<YlRcDefToYard> getMembers() const;
  virtual Orva::ErrorStatus addDefIntoYard(OdDbObjectId& definitionId, int32_t count, OdGeMatrix3d* matrix);
  virtual Orva::ErrorStatus addYardDef(OdDbObject* yardDefinition, int32_t count);
  virtual Orva::ErrorStatus addYardDef(OdDbObjectId yardId, int32_t count);
  virtual bool removeDefFromYard(OdDbObjectId yardId);
  virtual double getLength(const OdArray<OdDbObjectId>& formworkIds, bool rounded, bool withAnchors, bool oneSubItem,
                           int32_t subItem) const;
  virtual Orva::ErrorStatus removeYardDef(OdDbObjectId yardId, int32_t count);
  // The erase of one bar of the yard: as removeYardDef by 1, but the yard stays while other live bars name it.
  // A null bar is the bar a division of the yard takes to its pieces, which still names the yard.
  Orva::ErrorStatus removeYardBar(OdDbObjectId yardId, OdDbObjectId bar);
  virtual Orva::ErrorStatus getDescString(const OdArray<OdDbObjectId>& formworkIds, Mobrel::TextSymbol code,
                                          char16_t*& text);

  // Only bars on the given layers count (an empty list admits every layer).
  double getLength(const OdArray<OdDbObjectId>& formworkIds, const OdArray<OdDbObjectId>& layerIds) const;
  // As that, and the members' bars in no cut besides, once each: a schedule of the whole drawing counts them.
  double lengthWithBarsInNoCut(const OdArray<OdDbObjectId>& formworkIds, const OdArray<OdDbObjectId>& layerIds) const;
  // Lists the yard definitions of this base that bars in the formworks place, without counts. Needs a
  // write open, as the recount does: a length query only works out the members and counts it needs.
  void checkFwCutArray(const OdArray<OdDbObjectId>& formworkIds);
  // Counts the bars of every member again (its placed bars, in a cut or in none; one that does not open 0),
  // dropping the later copies of a repeated id. Writes (and so needs a write open) only on a change.
  void checkBarBaseDef(const OdArray<OdDbObjectId>* layerIds);
  const OdArray<OdDbObjectId>* getBarBaseIdArray() const { return barBaseIdArray; }
  void appendYardDefId(OdDbObjectId yardId);
  // Grows whenever some base may list a yard it did not list before (a yard counted in or appended, a
  // record read, as undo and redo do): a yard whose search found no base searches again after it.
  static uint64_t listsRevision();

protected:
  struct PlacedBar;
  struct PlacedBars;
  // The listed members, each once (the first of repeated ones), then those the formworks' bars place under
  // this base that the list lacks.
  OdArray<OdDbObjectId> membersIn(const OdArray<OdDbObjectId>& formworkIds, PlacedBars& placed) const;
  // The yard definitions of this base that bars in the formworks place and `listed` lacks, each once.
  OdArray<OdDbObjectId> foundMembers(const OdArray<OdDbObjectId>& formworkIds, PlacedBars& placed,
                                     const OdArray<OdDbObjectId>& listed) const;
  static OdArray<int16_t> barCounts(const OdArray<OdDbObjectId>& ids);
  const OdArray<OdDbObjectId>& modelSpaceFormworks(PlacedBars& placed) const;
  OdArray<YlRcDefToYard> defArrayInDrawing() const;
  double lengthOver(const OdArray<OdDbObjectId>& members, const OdArray<OdDbObjectId>& formworkIds,
                    PlacedBars& placed, const OdArray<OdDbObjectId>* layerIds, bool rounded, bool withAnchors,
                    bool secondTry, bool inNoCut = false) const;
  void countMember(OdDbObjectId yardId, int32_t count);
  void createLists();

  int16_t baseVersion = 0;
  double baseKoef = 1.0;
  OdArray<OdDbObjectId>* barBaseIdArray = nullptr;
  OdArray<int16_t>* barBaseCountArray = nullptr;
};
typedef OdSmartPtr<YlRcBarBaseDefinition> YlRcBarBaseDefinitionPtr;
