// OdDbPoint: a point entity with its normal, thickness and the rotation of its x axis in its plane.
#pragma once

#include "DbEntity.h"

// Keeps a point as four values and overrides the entity hooks that transform, measure, edit, snap
// to, draw and file it. Grip and stretch editing each work as a pair: one call lists points, the
// other moves those picked by index. The DWG and DXF pairs carry the same state out and back in.
class ORVA_KIT_API OdDbPoint : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(OdDbPoint);

public:
  OdDbPoint();
  ~OdDbPoint() override;

  OdGePoint3d position() const;
  void setPosition(const OdGePoint3d& position);
  OdGeVector3d normal() const;
  void setNormal(const OdGeVector3d& normal);
  double thickness() const;
  void setThickness(double thickness);
  double ecsRotation() const;
  void setEcsRotation(double rotation);

  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
  OdResult subGetGripPoints(OdGePoint3dArray& gripPoints) const override;
  // The indices count into the array subGetGripPoints fills, so a change to the points listed
  // there must be matched here.
  OdResult subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  OdResult subGetStretchPoints(OdGePoint3dArray& stretchPoints) const override;
  OdResult subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  OdResult subGetOsnapPoints(OdDb::OsnapMode mode, OdGsMarker marker, const OdGePoint3d& pick, const OdGePoint3d& last,
                             const OdGeMatrix3d& view, OdGePoint3dArray& points, OdIntArray& geomIds) const override;
  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  // The DWG stream has no group codes, so the order of writing must match the order dwgInFields
  // reads.
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

private:
  OdGePoint3d m_position;
  // Unit Z by default, which puts a new point's plane parallel to world XY.
  OdGeVector3d m_normal = OdGeVector3d(0.0, 0.0, 1.0);
  double m_thickness = 0.0;
  // Has meaning only together with m_normal, which fixes the plane the angle is measured in.
  double m_ecsRotation = 0.0;
};
typedef OdSmartPtr<OdDbPoint> OdDbPointPtr;
