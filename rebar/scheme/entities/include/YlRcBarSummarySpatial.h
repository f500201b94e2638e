// The scheme of a spatial bar: a parallel projection of the bar onto the drawing plane, seen from an azimuth
// and an elevation in the coordinate system of the first placed bar. Straight runs are polylines, every arc
// of the definition a projected (elliptic) arc record, the bends rounded from the projection's fillets.
#pragma once

#include "Ge/GeMatrix3d.h"
#include "YlRcBarSummary.h"

class OdGeCircArc3d;
struct SpatialArcData;

class PVREOBARSUMMARY_API YlRcBarSummarySpatial : public YlRcBarSummary {
  ODRX_DECLARE_MEMBERS(YlRcBarSummarySpatial);

public:
  // The view of 330 degrees azimuth and 30 degrees elevation.
  static constexpr double kDefaultAzimuth = 5.759586531581;
  static constexpr double kDefaultElevation = 0.5235987755983;
  // The parameter bits of the view angles where the edited schemes differ.
  static constexpr uint32_t kDiffAzimuth = 0x100;
  static constexpr uint32_t kDiffElevation = 0x200;

  YlRcBarSummarySpatial();
  // A working scheme of the definition.
  explicit YlRcBarSummarySpatial(const OdDbObjectId& definitionId);
  // The scheme command's: the scheme's arguments, then the view angles of the settings and the view from the
  // first placed bar; the placing is not kept (shape 37 is turned so that its Y shows upright).
  YlRcBarSummarySpatial(const void* settings, const void* lineSettings, const void* placing,
                        const OdGeMatrix3d& def2Scheme, const OdDbObjectId& textStyleId,
                        const OdDbObjectId& markLinetypeId, const OdDbObjectId& obliqueTextStyleId,
                        const OdDbObjectId& obliqueLinetypeId);
  ~YlRcBarSummarySpatial() override;

  // The texts, the bubble, then the straight runs between arcs (marker 10000) and the arcs, at the bar's width.
  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
  // Record: the scheme's, then the count and 72 bytes of each projected arc, the two angles and the view
  // matrix (origin and axes). A count below 0 or beyond the record is refused (431), the scheme unchanged.
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler*) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  void saveAs(OdGiWorldDraw* worldDraw, int version) const override;
  OdResult subTransformBy(const OdGeMatrix3d& matrix) override;
  // One polyline of the outline (32 segments per arc), the texts, the arc marks and the bubble.
  OdResult subExplode(OdRxObjectPtrArray& entities) const override;
  void setOffset(const OdGeVector3d& offset) override;
  Orva::ErrorStatus createScheme() override;
  Orva::ErrorStatus createSchemeEx() override;
  void explodePline(OdRxObjectPtrArray& entities) const override;
  void explodePline(OdSmartPtr<OdDbPolyline>& polyline) const override;
  // The scheme's settings, with the view angles (their bits where the schemes differ).
  void getSchParams(void* settings) const override;
  void getSchObliqueParams(void* lineSettings) const override;
  void setSchParams(const void* settings) override;
  void setSchObliqueParams(const void* lineSettings) override;
  // Exactly the spatial definition class.
  bool isDefinitionSuitable(const OdRxClass* cls) const override;
  // A side elevation: azimuth 90 or 270 degrees and elevation 0 (each within 1e-6).
  virtual bool isPlanarView() const;

  double getAzimuth() const { return azimuth; }
  double getElevation() const { return elevation; }

protected:
  void cleanUp() override;
  // The arc's text placed on its projected arc.
  void computeDescriptionArc(const OdGePoint3d& p1, const OdGePoint3d& p2, double bulge, double radius,
                             const char16_t* text, int arcIndex) override;
  void transform2Scheme() override;
  // Every arc of the definition kept as a 3D arc until the projection.
  void fillFromDefArc(const OdGePoint3d& start, const OdGePoint3d& middle, const OdGePoint3d& end) override;
  // The mandrel mark on the projected arc of that index; null without one.
  arcDiamData* getArcDiamDesc(const OdGePoint3d& p1, const OdGePoint3d& p2, double bulge, double drawnDiameter,
                              const OdGePoint2d& textSize, double gap, OdGePoint3d& textPosition,
                              OdGeVector3d& textDirection, int arcIndex) override;

  OdArray<SpatialArcData*> arcs;  // owned: one per arc vertex (kind 2), in vertex order
  double azimuth = kDefaultAzimuth;
  double elevation = kDefaultElevation;
  OdGeMatrix3d viewMatrix;  // the definition into the first placed bar's coordinate system

private:
  void releaseArcs();
  // Vertex points, arcs at 32 segments, into the polyline.
  void walkOutline(OdDbPolyline* polyline) const;
  OdArray<OdGeCircArc3d*> pendingArcs;  // owned: the 3D arcs of a build until they are projected
};
typedef OdSmartPtr<YlRcBarSummarySpatial> YlRcBarSummarySpatialPtr;
