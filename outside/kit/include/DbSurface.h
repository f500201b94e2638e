// Surfaces: open sheets of the modeling kernel (one or more faces that bound no volume), filed as the
// solids are. A revolved surface remembers how it was swept. NURBS surfaces are a run-time class only:
// drawings' NURBS surfaces stay proxies.
#pragma once

#include "DbRegion.h"
#include "Ge/GeVector3d.h"

class OdDb3dSolid;
class OdDbRevolveOptions;
class OdDbSweepOptions;
class OdStreamBuf;
class OdDbSurface;
typedef OdSmartPtr<OdDbSurface> OdDbSurfacePtr;

class ORVA_KIT_API OdDbSurface : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(OdDbSurface);

public:
  OdDbSurface();
  ~OdDbSurface() override;

  // The area of all faces.
  virtual OdResult getArea(double& area) const;
  // A solid of the surface made thick by the thickness along its normal (both sides: by the thickness
  // to each side); eInvalidInput for a thickness not above 0 or an empty surface. The surface stays.
  OdResult thicken(double thickness, bool bothSides, OdSmartPtr<OdDb3dSolid>& solid) const;
  // The union of this surface and the other one as a new surface (of the class OdDbSurface, with this
  // surface's properties); both stay as they are. eInvalidInput for an empty operand.
  OdResult booleanUnion(const OdDbSurface* other, OdDbSurfacePtr& newSurface) const;
  ODDB_MODELER_ENTITY_MEMBERS
};

class ORVA_KIT_API OdDbNurbSurface : public OdDbSurface {
  ODRX_DECLARE_MEMBERS(OdDbNurbSurface);

public:
  OdDbNurbSurface();
  ~OdDbNurbSurface() override;
};
typedef OdSmartPtr<OdDbNurbSurface> OdDbNurbSurfacePtr;

class ORVA_KIT_API OdDbRevolvedSurface : public OdDbSurface {
  ODRX_DECLARE_MEMBERS(OdDbRevolvedSurface);

public:
  OdDbRevolvedSurface();
  ~OdDbRevolvedSurface() override;

  // An open curve (a line, arc, elliptical arc, open polyline or spline) swept about the axis: turned
  // first by the start angle, then by the angle of revolution (radians, counter-clockwise seen from the
  // axis direction's tip; at most a full turn). The surface's normal is the curve's direction crossed
  // with the direction of the sweep. The curve stays as it is. eInvalidInput for an entity
  // that is no curve, a zero axis or angle; a draft or twist is not done (eNotImplementedYet);
  // associative surfaces are not kept (the flag is taken and ignored). A failure leaves the surface as
  // it was.
  OdResult createRevolvedSurface(const OdDbEntity* revolveEntity, const OdGePoint3d& axisPoint,
                                 const OdGeVector3d& axisDir, double revolveAngle, double startAngle,
                                 const OdDbRevolveOptions& options, bool associative = false);
  OdGePoint3d axisPnt() const;
  OdGeVector3d axisVec() const;
  double revolveAngle() const;
  double startAngle() const;

  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

private:
  struct Sweep {
    OdGePoint3d axisPoint;
    OdGeVector3d axisDir;
    double revolveAngle = 0.0, startAngle = 0.0;
  } m_sweep;
};
typedef OdSmartPtr<OdDbRevolvedSurface> OdDbRevolvedSurfacePtr;

class ORVA_KIT_API OdDbExtrudedSurface : public OdDbSurface {
  ODRX_DECLARE_MEMBERS(OdDbExtrudedSurface);

public:
  OdDbExtrudedSurface();
  ~OdDbExtrudedSurface() override;

  // A curve (open or closed) swept along the direction by its full length. The curve stays as it is.
  // eInvalidInput for an entity that is no curve or a zero or unbounded direction; a draft, twist or
  // scale in the options and a surface given as a stream are not done (eNotImplementedYet). A failure
  // leaves the surface as it was.
  OdResult createExtrudedSurface(const OdDbEntity* sweepEntity, const OdGeVector3d& directionVec,
                                 const OdDbSweepOptions& sweepOptions, OdStreamBuf* sat = nullptr);
  OdGeVector3d getSweepVec() const;
  double getHeight() const;

  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

private:
  OdGeVector3d m_sweepVec;
};
typedef OdSmartPtr<OdDbExtrudedSurface> OdDbExtrudedSurfacePtr;
