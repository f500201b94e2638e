// OdDbPolygonMesh: an M by N grid of vertices (a POLYLINE of flag 16), row by row: vertex i * N + j is
// row i, column j. Its vertices are OdDbPolygonMeshVertex objects (world positions), owned as the 2D
// polyline's are (DbVertex.h). A surface-fitted mesh (type 5, 6 or 8) is drawn through its control grid.
#pragma once

#include "Db2dPolyline.h"

namespace OdDb {
enum PolyMeshType { kSimpleMesh = 0, kQuadSurfaceMesh = 5, kCubicSurfaceMesh = 6, kBezierSurfaceMesh = 8 };
}  // namespace OdDb

class ORVA_KIT_API OdDbPolygonMeshVertex : public OdDbVertex {
  ODRX_DECLARE_MEMBERS(OdDbPolygonMeshVertex);

public:
  OdDbPolygonMeshVertex();
  ~OdDbPolygonMeshVertex() override;
  OdDb::Vertex3dType vertexType() const;
  void setVertexType(OdDb::Vertex3dType type);
  OdGePoint3d position() const;
  void setPosition(const OdGePoint3d& position);

  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

private:
  OdGePoint3d m_position;
  OdDb::Vertex3dType m_type = OdDb::k3dSimpleVertex;
};
typedef OdSmartPtr<OdDbPolygonMeshVertex> OdDbPolygonMeshVertexPtr;

class ORVA_KIT_API OdDbPolygonMesh : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(OdDbPolygonMesh);

public:
  OdDbPolygonMesh();
  ~OdDbPolygonMesh() override;

  OdDb::PolyMeshType polyMeshType() const;
  // Only the four kinds (else OdError(eInvalidInput)).
  void setPolyMeshType(OdDb::PolyMeshType type);
  OdInt16 mSize() const;
  void setMSize(OdInt16 size);
  OdInt16 nSize() const;
  void setNSize(OdInt16 size);
  bool isMClosed() const;
  void makeMClosed();
  void makeMOpen();
  bool isNClosed() const;
  void makeNClosed();
  void makeNOpen();
  OdInt16 mSurfaceDensity() const;
  void setMSurfaceDensity(OdInt16 density);
  OdInt16 nSurfaceDensity() const;
  void setNSurfaceDensity(OdInt16 density);

  OdDbObjectId appendVertex(OdDbPolygonMeshVertex* vertex);
  OdDbObjectIteratorPtr vertexIterator() const;
  // The positions in vertex order.
  OdGePoint3dArray positions() const;

  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
  // One 3D face per grid cell (closing rows and columns included).
  OdResult subExplode(OdRxObjectPtrArray& entitySet) const override;
  OdResult subGetGripPoints(OdGePoint3dArray& gripPoints) const override;
  OdResult subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
  OdResult subErase(bool erasing) override;

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

private:
  mutable OdDb2dPolyline::Vertices m_vertices;
  OdDb::PolyMeshType m_type = OdDb::kSimpleMesh;
  OdInt16 m_m = 0, m_n = 0, m_mDensity = 0, m_nDensity = 0;
  bool m_mClosed = false, m_nClosed = false;
};
typedef OdSmartPtr<OdDbPolygonMesh> OdDbPolygonMeshPtr;
