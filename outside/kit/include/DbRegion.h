// OdDbRegion: a bounded planar area (one or more faces of one plane, holes included), held as a B-rep
// of the kit's modeling kernel. Made from closed curves, by Booleans of regions, or as the section of
// a 3D solid.
#pragma once

#include <memory>

#include "DbEntity.h"

class OdGePoint2d;
class OdGeVector2d;

namespace OdDb {
enum BoolOperType { kBoolUnite = 0, kBoolIntersect = 1, kBoolSubtract = 2 };
}

namespace kitsolid {
struct Brep;
struct Access;
}  // namespace kitsolid

// The members every entity over the kernel answers alike (extents, placement, explode, drawing, grips,
// snaps, filing).
#define ODDB_MODELER_ENTITY_MEMBERS                                                                        \
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;                                   \
  OdResult subTransformBy(const OdGeMatrix3d& xform) override;                                          \
  OdResult subExplode(OdRxObjectPtrArray& entitySet) const override;                                    \
  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;                                           \
  OdResult subGetGripPoints(OdGePoint3dArray& gripPoints) const override;                               \
  OdResult subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;          \
  OdResult subGetStretchPoints(OdGePoint3dArray& stretchPoints) const override;                         \
  OdResult subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;      \
  OdResult subGetOsnapPoints(OdDb::OsnapMode osnapMode, OdGsMarker gsSelectionMark,                     \
                             const OdGePoint3d& pickPoint, const OdGePoint3d& lastPoint,                \
                             const OdGeMatrix3d& xWorldToEye, OdGePoint3dArray& snapPoints,             \
                             OdIntArray& geomIds) const override;                                       \
  OdResult dwgInFields(OdDbDwgFiler* filer) override;                                                   \
  void dwgOutFields(OdDbDwgFiler* filer) const override;                                                \
  OdResult dxfInFields(OdDbDxfFiler* filer) override;                                                   \
  void dxfOutFields(OdDbDxfFiler* filer) const override;                                                \
  /* True when the entity holds no shape. */                                                            \
  bool isNull() const;                                                                                  \
  /* The shape as a new body of the modelling kernel (a BODY* the caller deletes with the kernel's    */ \
  /* api_del_entity), its faces and edges carrying the attributes setBody gave them; null when empty. */ \
  void* body() const;                                                                                   \
  /* Takes a copy of a kernel BODY* and its face and edge attributes; eInvalidInput for a null or      */ \
  /* broken body (the entity stays as it was).                                                          */ \
  OdResult setBody(const void* modelerBody);                                                            \
                                                                                                        \
private:                                                                                                \
  std::unique_ptr<kitsolid::Brep> m_brep;                                                               \
  friend struct kitsolid::Access;                                                                       \
                                                                                                        \
public:

class ORVA_KIT_API OdDbRegion : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(OdDbRegion);

public:
  OdDbRegion();
  ~OdDbRegion() override;

  // Planar regions from closed curves and from chains of curves that meet end to end (lines, arcs,
  // circles, ellipses, polylines, splines), one region per loop; curves that close no loop are left
  // out. usedCurves gets the curves that went into a region. eInvalidInput for an entry that is not a
  // curve; no loop at all is no error (regions stays empty).
  static OdResult createFromCurves(const OdRxObjectPtrArray& curveSegments, OdRxObjectPtrArray& regions);
  static OdResult createFromCurves(const OdRxObjectPtrArray& curveSegments, OdRxObjectPtrArray& regions,
                                   OdRxObjectPtrArray& usedCurves);

  virtual OdResult getArea(double& area) const;
  // Area properties in a frame of the region's plane (origin, unit x and y axes at right angles), all in
  // the frame's 2D coordinates: the boundary's length, the area, the centroid, the second moments about
  // the frame's x and y axes and the product of inertia, the principal moments and axes about the
  // centroid, the radii of gyration (of the two moments) and the extents. eInvalidInput for an empty
  // region, axes that are no such frame or a frame off the region's plane.
  virtual OdResult getAreaProp(const OdGePoint3d& origin, const OdGeVector3d& xAxis, const OdGeVector3d& yAxis,
                               double& perimeter, double& area, OdGePoint2d& centroid, double momInertia[2],
                               double& prodInertia, double prinMoments[2], OdGeVector2d prinAxes[2],
                               double radiiGyration[2], OdGePoint2d& extentsLow, OdGePoint2d& extentsHigh) const;
  // The length of all boundary loops.
  virtual OdResult getPerimeter(double& perimeter) const;
  virtual OdResult getNormal(OdGeVector3d& normal) const;
  // Union, intersection or subtraction with a region of the same plane; on success the other region
  // is left empty. Regions of different planes answer eInvalidInput.
  virtual OdResult booleanOper(OdDb::BoolOperType operation, OdDbRegion* otherRegion);
  OdResult subGetPlane(OdGePlane& plane, OdDb::Planarity& planarity) const override;
  // Where the region's boundary loops meet the other entity; the loops are never extended (kExtendThis
  // and kExtendBoth extend only the other entity as far as it goes).
  OdResult subIntersectWith(const OdDbEntity* other, OdDb::Intersect intType, OdGePoint3dArray& points,
                            OdGsMarker thisGsMarker, OdGsMarker otherGsMarker) const override;

  ODDB_MODELER_ENTITY_MEMBERS
};
typedef OdSmartPtr<OdDbRegion> OdDbRegionPtr;
