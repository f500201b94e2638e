// Ring and spring bar definitions. A ring keeps its circle as a few numbers (diameter, start angle, ring
// angle, two ring covers with their direction types) and lays its vertices every 10 degrees on each
// solve; a spring winds the circle up the Z axis in segments of their own pitch and height. Neither files
// its vertices. Lengths are in metres, angles in radians.
#pragma once

#include "YlRcBarDefinition.h"

class PVREOBAR_API YlRcBarDefinitionRing : public YlRcBarDefinition {
  ODRX_DECLARE_MEMBERS(YlRcBarDefinitionRing);

public:
  YLRC_KIT_HEAP_OPERATORS
  YlRcBarDefinitionRing();
  // The second cover direction type and the second ring cover come before the first ones.
  YlRcBarDefinitionRing(double ringDiameter, const OdGeMatrix3d& baseMatrix, double startAngle, double ringAngle,
                        TZBar::TzCoverDirType coverDirType2, TZBar::TzCoverDirType coverDirType1,
                        const YlRcBarAnchor* anchorStart, const YlRcBarAnchor* anchorEnd, double ringCover2,
                        double ringCover1, double barDiameter, const OdChar* material, double rounding,
                        const OdChar* nrItem, TypeShapeId typeShape, TZBar::TzOpenTypes closing, bool barToAxe,
                        TZBar::TzRoundTypes roundType, TZBar::TzRoundAnchorTypes roundAnchorType,
                        const OdChar* name, double under20, double over20);
  YlRcBarDefinitionRing(double ringDiameter, const OdGeMatrix3d& baseMatrix, double startAngle, double ringAngle,
                        TZBar::TzCoverDirType coverDirType2, TZBar::TzCoverDirType coverDirType1, double ringCover2,
                        double ringCover1, double barDiameter, const OdChar* material, const OdChar* nrItem,
                        TypeShapeId typeShape, TZBar::TzOpenTypes closing, const OdChar* name,
                        const TZDataBar* settings);
  YlRcBarDefinitionRing(double ringDiameter, const OdGeMatrix3d& baseMatrix, double startAngle, double ringAngle,
                        TZBar::TzCoverDirType coverDirType2, TZBar::TzCoverDirType coverDirType1,
                        const OdGeVector3d& coverVectorStart, const OdGeVector3d& coverVectorEnd, double ringCover2,
                        double ringCover1, double coverStart, double coverEnd, double barDiameter,
                        const OdChar* material, double rounding, const OdChar* nrItem, TypeShapeId typeShape,
                        TZBar::TzOpenTypes closing, bool barToAxe, TZBar::TzRoundTypes roundType,
                        const OdChar* name, double under20, double over20);
  YlRcBarDefinitionRing(double ringDiameter, const OdGeMatrix3d& baseMatrix, double startAngle, double ringAngle,
                        TZBar::TzCoverDirType coverDirType2, TZBar::TzCoverDirType coverDirType1,
                        const OdGeVector3d& coverVectorStart, const OdGeVector3d& coverVectorEnd, double ringCover2,
                        double ringCover1, double coverStart, double coverEnd, double barDiameter,
                        const OdChar* material, const OdChar* nrItem, TypeShapeId typeShape,
                        TZBar::TzOpenTypes closing, const OdChar* name, const TZDataBar* settings);
  // A copy under the mark (the next free one for none); the ring length and the grips are not copied.
  YlRcBarDefinitionRing(const YlRcBarDefinitionRing& source, const OdChar* nrItem,
                        const OdGePoint3dArray* points = nullptr, const OdArray<double>* values = nullptr,
                        const double* coverStart = nullptr, const double* coverEnd = nullptr);
  ~YlRcBarDefinitionRing() override;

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
  // Writes -1 to each given output and closes the bar (1).
  Orva::ErrorStatus testGeometry(int32_t* spanOut, int32_t* vertexOut) override;

protected:
  Orva::ErrorStatus editVerticesDragg(const OdGePoint3dArray* gripPoints, OdDbObjectId definitionId,
                                      TZBar::TzMakeTypes makeType, OdDbObjectId* newId,
                                      OdGeMatrix3d* matrix) override;
  Orva::ErrorStatus editVerticesDragg(const YlRcBarVertexArray* grips, OdDbObjectId definitionId,
                                      TZBar::TzMakeTypes makeType, OdDbObjectId* newId,
                                      OdGeMatrix3d* matrix) override;

public:
  // The start angle becomes the base matrix (a rotation about Z); a spring keeps its matrix.
  void normalizeDefinition(OdGeVector3d* unused) override;
  virtual Orva::ErrorStatus solveGrips();

  // All four outputs are required.
  void getRingCover(TZBar::TzCoverDirType* coverDirType1, TZBar::TzCoverDirType* coverDirType2, double* ringCover1,
                    double* ringCover2) const;
  void setRingCover(const TZBar::TzCoverDirType* coverDirType1, const TZBar::TzCoverDirType* coverDirType2,
                    const double* ringCover1, const double* ringCover2);
  double getRingDiameter() const { return ringDiameter; }
  // Values not above 0 are ignored.
  void setRingDiameter(double diameter);
  double getStartAngle() const { return startAngle; }
  double getRingAngle() const { return ringAngle; }
  void setBarStartAngle(double angle);
  void setBarAngle(double angle);
  // A new diameter from a grip drag: in place, or a copy under the next free mark (118).
  Orva::ErrorStatus editByGrips(TZBar::TzMakeTypes makeType, OdDbObjectId* newId, double newDiameter,
                                OdGeMatrix3d* matrix);
  using YlRcBarDefinition::isEqualTo;
  // Lengths, bar diameters and ring diameters each within 1e-10.
  bool isEqualTo(const YlRcBarDefinitionRing* other) const;
  Orva::ErrorStatus checkLengths();

protected:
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
typedef OdSmartPtr<YlRcBarDefinitionRing> YlRcBarDefinitionRingPtr;

class PVREOBAR_API YlRcBarDefinitionSpring : public YlRcBarDefinitionRing {
  ODRX_DECLARE_MEMBERS(YlRcBarDefinitionSpring);

public:
  YlRcBarDefinitionSpring();
  YlRcBarDefinitionSpring(const OdArray<double>* pitches, const OdArray<double>* dists, const OdGeMatrix3d& baseMatrix,
                          double ringDiameter, TZBar::TzCoverDirType coverDirType1,
                          const OdGeVector3d& coverVectorStart, const OdGeVector3d& coverVectorEnd, double ringCover1,
                          double coverStart, double coverEnd, double barDiameter, const OdChar* material,
                          double rounding, const OdChar* nrItem, TypeShapeId typeShape, TZBar::TzOpenTypes closing,
                          bool barToAxe, TZBar::TzRoundTypes roundType, const OdChar* name, double under20,
                          double over20);
  YlRcBarDefinitionSpring(const OdArray<double>* pitches, const OdArray<double>* dists, const OdGeMatrix3d& baseMatrix,
                          double ringDiameter, TZBar::TzCoverDirType coverDirType1,
                          const OdGeVector3d& coverVectorStart, const OdGeVector3d& coverVectorEnd, double ringCover1,
                          double coverStart, double coverEnd, double barDiameter, const OdChar* material,
                          const OdChar* nrItem, TypeShapeId typeShape, TZBar::TzOpenTypes closing,
                          const OdChar* name, const TZDataBar* settings);
  YlRcBarDefinitionSpring(const YlRcBarDefinitionSpring& source, const OdChar* nrItem,
                          const OdGePoint3dArray* points = nullptr, const OdArray<double>* values = nullptr,
                          const double* coverStart = nullptr, const double* coverEnd = nullptr);
  ~YlRcBarDefinitionSpring() override;

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  double getLength(bool rounded, bool withAnchors, bool oneSubItem, int32_t subItem) const override;
  Orva::ErrorStatus solveBar(bool checkLengths, bool quick) override;
  // Writes -1 to each given output and leaves the bar open (-2).
  Orva::ErrorStatus testGeometry(int32_t* spanOut, int32_t* vertexOut) override;

protected:
  Orva::ErrorStatus editVerticesDragg(const OdGePoint3dArray* gripPoints, OdDbObjectId definitionId,
                                      TZBar::TzMakeTypes makeType, OdDbObjectId* newId,
                                      OdGeMatrix3d* matrix) override;
  Orva::ErrorStatus editVerticesDragg(const YlRcBarVertexArray* grips, OdDbObjectId definitionId,
                                      TZBar::TzMakeTypes makeType, OdDbObjectId* newId,
                                      OdGeMatrix3d* matrix) override;

public:
  Orva::ErrorStatus solveGrips() override;
  // A new helix radius and height from a grip drag.
  virtual Orva::ErrorStatus editByGrips(TZBar::TzMakeTypes makeType, OdDbObjectId* newId, double radius,
                                        double height, OdGeMatrix3d* matrix);
  // Stores the matrix without the write check of the definition's own setter.
  virtual void setBaseMatrix(OdGeMatrix3d matrix);

  int32_t getPitchLen() const { return static_cast<int32_t>(pitches->size()); }
  int32_t getDistLen() const { return static_cast<int32_t>(dists->size()); }
  // 353 for an index outside the array.
  Orva::ErrorStatus getPitch(int32_t index, double& value) const;
  Orva::ErrorStatus getDist(int32_t index, double& value) const;
  // The index, or -1 for an index outside the array.
  int32_t setPitch(int32_t index, double value);
  int32_t setDist(int32_t index, double value);
  // -1 on an empty array; inserts before the index, or appends for an index outside the array.
  int32_t addPitch(int32_t index, double value);
  int32_t addDist(int32_t index, double value);
  OdArray<double> getPitchArray() const { return pitches ? *pitches : OdArray<double>(); }
  OdArray<double> getDistArray() const { return dists ? *dists : OdArray<double>(); }
  using YlRcBarDefinitionRing::isEqualTo;
  bool isEqualTo(const YlRcBarDefinitionSpring* other) const;

private:
  double getSpringHeight() const;
  void setSpringHeight(double height);

public:
  OdArray<double>* pitches = nullptr;
  OdArray<double>* dists = nullptr;
};
typedef OdSmartPtr<YlRcBarDefinitionSpring> YlRcBarDefinitionSpringPtr;
