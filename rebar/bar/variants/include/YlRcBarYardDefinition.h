// Yard definitions: bar definitions that belong to a base definition, which counts their placed bars.
// They live in the yard dictionary; their mark, length text, diameter changes and listing come from the
// base. The ring and spring forms keep the ring members of their plain twins.
#pragma once

#include "YlRcBarDefinition.h"

class YlRcBarBaseDefinition;

class PVREOBAR_API YlRcBarYardDefinition : public YlRcBarDefinition {
  ODRX_DECLARE_MEMBERS(YlRcBarYardDefinition);

public:
  YlRcBarYardDefinition();
  YlRcBarYardDefinition(const YlRcBarVertexArray* vertices, const OdGeMatrix3d& baseMatrix,
                        const OdGePoint3d& spacePoint, const OdGeVector3d& coverVectorStart,
                        const OdGeVector3d& coverVectorEnd, const YlRcBarAnchor* anchorStart,
                        const YlRcBarAnchor* anchorEnd, double coverStart, double coverEnd, double diameter,
                        const OdChar* material, double roundTotal, double roundLine, double roundArc,
                        const OdChar* nrItem, TypeShapeId typeShape, TZBar::TzOpenTypes closeStatus, bool barToAxe,
                        TZBar::TzRoundTypes roundType, TZBar::TzRoundAnchorTypes roundAnchorType, const OdChar* name,
                        double under20, double over20);
  YlRcBarYardDefinition(const YlRcBarVertexArray* vertices, const OdGeMatrix3d& baseMatrix,
                        const OdGePoint3d& spacePoint, const OdGeVector3d& coverVectorStart,
                        const OdGeVector3d& coverVectorEnd, const YlRcBarAnchor* anchorStart,
                        const YlRcBarAnchor* anchorEnd, double coverStart, double coverEnd, double diameter,
                        const OdChar* material, const OdChar* nrItem, TypeShapeId typeShape,
                        TZBar::TzOpenTypes closeStatus, const OdChar* name, const TZDataBar& settings);
  YlRcBarYardDefinition(const YlRcBarDefinition& source, const OdChar* nrItem,
                        const OdGePoint3dArray* points = nullptr, const OdArray<double>* offsetDistances = nullptr,
                        const double* coverStart = nullptr, const double* coverEnd = nullptr);
  ~YlRcBarYardDefinition() override;

protected:
  YlRcBarYardDefinition(const YlRcBarDefinition& source, const OdChar* nrItem, const YlRcBarVertexArray* vertices);

public:
  OdResult subErase(bool erasing) override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  // A placed bar or a scheme of this definition erased or un-erased; an erased bar leaves its base's count.
  void notifyErase(const OdDbObject* object, bool erasing) override;
  // A placed bar appended: its base counts one more bar.
  void notifyAppend(const OdDbObject* object) override;
  void listBar() const override;
  Orva::ErrorStatus setBarDiameter(double diameter, bool acceptWarnings, OdChar* markOut, OdDbObjectId* idOut,
                                   OdGeMatrix3d* matrixOut) override;
  Orva::ErrorStatus getDescString(Mobrel::TextSymbol code, char16_t*& text) override;
  int32_t getNrItemInt() const override;
  // A yard definition is never matched against the stored shapes: 0.
  Orva::ErrorStatus searchBarShapeInDb(OdChar* markOut, OdDbObjectId* idOut, OdGeMatrix3d* matrixOut) override;
  // Both divisions: when a piece is stored or found equal, the divided bar's count is taken from this yard at
  // once, as the bar is to leave it for the pieces. The caller must then point that bar at a piece
  // (YlRcBarReference::setBarDefinitionId, which tells no yard); erasing the bar instead takes its 1 a
  // second time. With no piece left (-1, both refused) nothing is taken and the bar keeps this yard.
  TZBar::TzDivideStatus divideDefinition(OdGePoint3d nearPoint, int32_t firstMark, int32_t secondMark,
                                         OdGeMatrix3d& firstMatrix, OdGeMatrix3d& secondMatrix, OdDbObjectId* firstId,
                                         OdDbObjectId* secondId, bool asYard, int32_t vertexIndex) override;

  // Drops what a search for the base found: with the id taken away, the yard searches again.
  virtual void setBaseId(OdDbObjectId id) {
    baseId = id;
    m_baseSearched = false;
  }
  virtual OdDbObjectId getBaseId() const { return baseId; }
  using YlRcBarDefinition::divideDefinition;
  virtual TZBar::TzDivideStatus divideDefinition(OdGePoint3d firstPoint, OdGePoint3d secondPoint, int32_t firstMark,
                                                 int32_t secondMark, OdGeMatrix3d& firstMatrix,
                                                 OdGeMatrix3d& secondMatrix, OdDbObjectId* firstId,
                                                 OdDbObjectId* secondId, bool unused, bool keepShape,
                                                 int32_t firstVertexIndex, int32_t secondVertexIndex,
                                                 OdGeVector3d& shift);

  // The yard mark a new piece takes in place of the given one: the first free mark of the first gap of
  // the yard mark list, else the last yard mark + 1, 1 for an empty list, the given mark + 1 on failure.
  static int32_t freeYardMark(int32_t given);
  // The base definition this one belongs to. A definition whose record holds no base (a yard ring or
  // spring read back or copied) finds it among the base definitions of the bar dictionary, and keeps the
  // answer until a base may list a yard it did not (YlRcBarBaseDefinition::listsRevision) or the id is set.
  OdDbObjectId resolvedBaseId() const;

  int16_t levelVersion = 0;
  OdDbObjectId baseId;

private:
  mutable OdDbObjectId m_foundBaseId;
  mutable bool m_baseSearched = false;
  mutable uint64_t m_searchedAt = 0;  // the lists' revision the search saw
};
typedef OdSmartPtr<YlRcBarYardDefinition> YlRcBarYardDefinitionPtr;

// The ring as a yard definition: the ring's record without the yard level.
class PVREOBAR_API YlRcBarYardDefinitionRing : public YlRcBarYardDefinition {
  ODRX_DECLARE_MEMBERS(YlRcBarYardDefinitionRing);

public:
  YlRcBarYardDefinitionRing();
  YlRcBarYardDefinitionRing(double ringDiameter, const OdGeMatrix3d& baseMatrix, double startAngle, double ringAngle,
                            TZBar::TzCoverDirType coverDirType2, TZBar::TzCoverDirType coverDirType1,
                            const YlRcBarAnchor* anchorStart, const YlRcBarAnchor* anchorEnd, double ringCover2,
                            double ringCover1, double barDiameter, const OdChar* material, double rounding,
                            const OdChar* nrItem, TypeShapeId typeShape, TZBar::TzOpenTypes closing, bool barToAxe,
                            TZBar::TzRoundTypes roundType, TZBar::TzRoundAnchorTypes roundAnchorType,
                            const OdChar* name, double under20, double over20);
  YlRcBarYardDefinitionRing(double ringDiameter, const OdGeMatrix3d& baseMatrix, double startAngle, double ringAngle,
                            TZBar::TzCoverDirType coverDirType2, TZBar::TzCoverDirType coverDirType1,
                            const OdGeVector3d& coverVectorStart, const OdGeVector3d& coverVectorEnd,
                            double ringCover2, double ringCover1, double coverStart, double coverEnd,
                            double barDiameter, const OdChar* material, double rounding, const OdChar* nrItem,
                            TypeShapeId typeShape, TZBar::TzOpenTypes closing, bool barToAxe,
                            TZBar::TzRoundTypes roundType, const OdChar* name, double under20, double over20);
  YlRcBarYardDefinitionRing(const YlRcBarYardDefinitionRing& source, const OdChar* nrItem,
                            const OdGePoint3dArray* points = nullptr, const OdArray<double>* values = nullptr,
                            const double* coverStart = nullptr, const double* coverEnd = nullptr);
  ~YlRcBarYardDefinitionRing() override;

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  Orva::ErrorStatus getGrips(YlRcBarVertexArray& vertices, OdGeVector3d* coverVectorStart,
                             OdGeVector3d* coverVectorEnd, double* coverStart, double* coverEnd,
                             TZBar::TzOpenTypes* closing) override;
  Orva::ErrorStatus getGrips(const YlRcBarVertexArray** vertices, OdGeVector3d* coverVectorStart,
                             OdGeVector3d* coverVectorEnd, double* coverStart, double* coverEnd,
                             TZBar::TzOpenTypes* closing) override;
  double getLength(bool rounded, bool withAnchors, bool oneSubItem, int32_t subItem) const override;
  Orva::ErrorStatus solveBar(bool checkLengths, bool quick) override;
  Orva::ErrorStatus roundBar(bool unused) override;
  Orva::ErrorStatus testGeometry(int32_t* spanOut, int32_t* vertexOut) override;
  // Keeps the base matrix as it is.
  void normalizeDefinition(OdGeVector3d* unused) override;

  virtual Orva::ErrorStatus editVerticesDragg(const OdGePoint3dArray* gripPoints, TZBar::TzMakeTypes makeType,
                                              OdDbObjectId* newId, OdGeMatrix3d* matrix);
  virtual Orva::ErrorStatus editVerticesDragg(const YlRcBarVertexArray* grips, TZBar::TzMakeTypes makeType,
                                              OdDbObjectId* newId, OdGeMatrix3d* matrix);
  virtual Orva::ErrorStatus solveGrips();

  void getRingCover(TZBar::TzCoverDirType* coverDirType1, TZBar::TzCoverDirType* coverDirType2, double* ringCover1,
                    double* ringCover2) const;
  void setRingCover(const TZBar::TzCoverDirType* coverDirType1, const TZBar::TzCoverDirType* coverDirType2,
                    const double* ringCover1, const double* ringCover2);
  double getRingDiameter() const { return ringDiameter; }
  void setRingDiameter(double diameter);
  double getStartAngle() const { return startAngle; }
  double getRingAngle() const { return ringAngle; }
  Orva::ErrorStatus editByGrips(TZBar::TzMakeTypes makeType, OdDbObjectId* newId, double newDiameter,
                                OdGeMatrix3d* matrix);
  using YlRcBarDefinition::isEqualTo;
  bool isEqualTo(const YlRcBarYardDefinitionRing* other) const;
  Orva::ErrorStatus checkLengths();

protected:
  using YlRcBarDefinition::editVerticesDragg;
  Orva::ErrorStatus solveSurfPoints();

public:
  double ringDiameter = 0.0;
  TZBar::TzCoverDirType coverDirType1 = 0;
  TZBar::TzCoverDirType coverDirType2 = 0;
  double ringCover1 = 0.0;
  double ringCover2 = 0.0;
  double ringLength = 0.0;
  double startAngle = 0.0;
  double ringAngle = 0.0;
  YlRcBarVertexArray* grips = nullptr;
};
typedef OdSmartPtr<YlRcBarYardDefinitionRing> YlRcBarYardDefinitionRingPtr;

// The spring as a yard definition. Its run-time parent is the yard definition, not the yard ring.
class PVREOBAR_API YlRcBarYardDefinitionSpring : public YlRcBarYardDefinitionRing {
  ODRX_DECLARE_MEMBERS(YlRcBarYardDefinitionSpring);

public:
  YlRcBarYardDefinitionSpring();
  YlRcBarYardDefinitionSpring(const OdArray<double>* pitches, const OdArray<double>* dists,
                              const OdGeMatrix3d& baseMatrix, double ringDiameter,
                              TZBar::TzCoverDirType coverDirType1, const OdGeVector3d& coverVectorStart,
                              const OdGeVector3d& coverVectorEnd, double ringCover1, double coverStart,
                              double coverEnd, double barDiameter, const OdChar* material, double rounding,
                              const OdChar* nrItem, TypeShapeId typeShape, TZBar::TzOpenTypes closing, bool barToAxe,
                              TZBar::TzRoundTypes roundType, const OdChar* name, double under20, double over20);
  YlRcBarYardDefinitionSpring(const YlRcBarYardDefinitionSpring& source, const OdChar* nrItem,
                              const OdGePoint3dArray* points = nullptr, const OdArray<double>* values = nullptr,
                              const double* coverStart = nullptr, const double* coverEnd = nullptr);
  ~YlRcBarYardDefinitionSpring() override;

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  double getLength(bool rounded, bool withAnchors, bool oneSubItem, int32_t subItem) const override;
  Orva::ErrorStatus solveBar(bool checkLengths, bool quick) override;
  Orva::ErrorStatus testGeometry(int32_t* spanOut, int32_t* vertexOut) override;
  Orva::ErrorStatus editVerticesDragg(const OdGePoint3dArray* gripPoints, TZBar::TzMakeTypes makeType,
                                      OdDbObjectId* newId, OdGeMatrix3d* matrix) override;
  Orva::ErrorStatus editVerticesDragg(const YlRcBarVertexArray* grips, TZBar::TzMakeTypes makeType,
                                      OdDbObjectId* newId, OdGeMatrix3d* matrix) override;
  Orva::ErrorStatus solveGrips() override;
  virtual Orva::ErrorStatus editByGrips(TZBar::TzMakeTypes makeType, OdDbObjectId* newId, double radius,
                                        double height, OdGeMatrix3d* matrix);
  virtual void setBaseMatrix(OdGeMatrix3d matrix);

  int32_t getPitchLen() const { return static_cast<int32_t>(pitches->size()); }
  int32_t getDistLen() const { return static_cast<int32_t>(dists->size()); }
  Orva::ErrorStatus getPitch(int32_t index, double& value) const;
  Orva::ErrorStatus getDist(int32_t index, double& value) const;
  int32_t setPitch(int32_t index, double value);
  int32_t setDist(int32_t index, double value);
  int32_t addPitch(int32_t index, double value);
  int32_t addDist(int32_t index, double value);
  OdArray<double> getPitchArray() const { return pitches ? *pitches : OdArray<double>(); }
  OdArray<double> getDistArray() const { return dists ? *dists : OdArray<double>(); }
  using YlRcBarYardDefinitionRing::isEqualTo;
  bool isEqualTo(const YlRcBarYardDefinitionSpring* other) const;

private:
  double getSpringHeight() const;
  void setSpringHeight(double height);

public:
  OdArray<double>* pitches = nullptr;
  OdArray<double>* dists = nullptr;
};
typedef OdSmartPtr<YlRcBarYardDefinitionSpring> YlRcBarYardDefinitionSpringPtr;
