// OdDbFace: a three- or four-sided plane face in space (3DFACE). Corners are world points 0 .. 3, edge i
// runs from corner i to corner (i + 1) % 4; a triangle repeats its third corner as the fourth. Each edge
// can be made invisible (hidden edges of a mesh built from faces).
#pragma once

#include "DbEntity.h"

class ORVA_KIT_API OdDbFace : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(OdDbFace);

public:
  OdDbFace();
  ~OdDbFace() override;

  // An index outside 0 .. 3 gives eInvalidIndex and changes nothing.
  OdResult getVertexAt(OdUInt16 index, OdGePoint3d& point) const;
  OdResult setVertexAt(OdUInt16 index, const OdGePoint3d& point);
  OdResult isEdgeVisibleAt(OdUInt16 index, bool& visible) const;
  OdResult makeEdgeVisibleAt(OdUInt16 index);
  OdResult makeEdgeInvisibleAt(OdUInt16 index);

  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
  // The visible edges as lines.
  OdResult subExplode(OdRxObjectPtrArray& entitySet) const override;
  OdResult subGetGripPoints(OdGePoint3dArray& gripPoints) const override;
  OdResult subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  OdResult subGetStretchPoints(OdGePoint3dArray& stretchPoints) const override;
  OdResult subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

private:
  OdGePoint3d m_points[4];
  OdUInt16 m_invisible = 0;  // bit i: edge i hidden (group 70 of the format)
};
typedef OdSmartPtr<OdDbFace> OdDbFacePtr;
