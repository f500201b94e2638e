// OdDbLeader: a path of vertices (straight or splined) with an optional arrowhead at its first vertex,
// drawn by its dimension style, that may carry an annotation object (a text, a tolerance or a block
// reference; or a block record an automation client named).
#pragma once

#include "DbEntity.h"

class ORVA_KIT_API OdDbLeader : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(OdDbLeader);

public:
  // Group 73 of the format: what the annotation is.
  enum AnnoType { kMText = 0, kFcf = 1, kBlockRef = 2, kNoAnno = 3 };

  OdDbLeader();
  ~OdDbLeader() override;

  int numVertices() const;
  // An index outside the vertices throws OdError(eInvalidIndex).
  OdGePoint3d vertexAt(int index) const;
  // False (nothing changed) for an index outside the vertices or a point that is not finite.
  bool setVertexAt(int index, const OdGePoint3d& point);
  bool appendVertex(const OdGePoint3d& point);
  void removeLastVertex();

  OdGeVector3d normal() const;
  bool hasArrowHead() const;
  void enableArrowHead();
  void disableArrowHead();
  bool isSplined() const;
  void setToSplineLeader();
  void setToStraightLeader();

  OdDbObjectId dimensionStyle() const;
  void setDimensionStyle(const OdDbObjectId& dimStyleId);
  OdDbObjectId annotationObjId() const;
  AnnoType annoType() const;
  // The type follows the object: a block reference or record is kBlockRef, anything else kMText.
  void attachAnnotation(const OdDbObjectId& annoId);
  void detachAnnotation();

  // The X direction of the annotation (DXF 211).
  OdGeVector3d annotationXDir() const;
  // A hook line: a last stretch from the last vertex to the annotation (DXF 75), along the annotation's
  // X direction or against it (74).
  bool hasHookLine() const;
  bool isHookLineOnXDir() const;
  void setHookLine(bool hasHook, bool onXDir = true);
  // The arrow size: the style's DIMASZ times its DIMSCALE; 2.5 (the metric default) without a style.
  double dimasz() const;

  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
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
  // The path drawn: the vertices, or points along a curve through them for a splined leader.
  void path(OdGePoint3dArray& points) const;

  OdGePoint3dArray m_vertices;
  OdGeVector3d m_normal = OdGeVector3d(0.0, 0.0, 1.0);
  OdGeVector3d m_horizontal = OdGeVector3d(1.0, 0.0, 0.0);  // group 211
  OdGeVector3d m_blockOffset, m_annoOffset;                // groups 212, 213
  bool m_arrow = true, m_splined = false;
  bool m_hook = false, m_hookOnXDir = true;                 // groups 75, 74
  OdInt16 m_annoType = kNoAnno;
  double m_textHeight = 0.0, m_textWidth = 0.0;             // groups 40, 41
  OdDbObjectId m_dimStyle, m_annotation;
};
typedef OdSmartPtr<OdDbLeader> OdDbLeaderPtr;
