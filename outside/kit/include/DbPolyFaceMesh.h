// OdDbPolyFaceMesh: a mesh of vertices and the faces between them (a POLYLINE of flag 64). Its vertex
// objects are OdDbPolyFaceMeshVertex (world positions) and OdDbFaceRecord (up to four vertex numbers
// counted from 1; 0 an unused corner, a negative number hides the edge that starts at that corner); both
// are owned as the 2D polyline's vertices are (DbVertex.h), vertices first, then the faces.
#pragma once

#include "Db2dPolyline.h"

class ORVA_KIT_API OdDbPolyFaceMeshVertex : public OdDbVertex {
  ODRX_DECLARE_MEMBERS(OdDbPolyFaceMeshVertex);

public:
  OdDbPolyFaceMeshVertex();
  ~OdDbPolyFaceMeshVertex() override;
  OdGePoint3d position() const;
  void setPosition(const OdGePoint3d& position);

  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

private:
  OdGePoint3d m_position;
};
typedef OdSmartPtr<OdDbPolyFaceMeshVertex> OdDbPolyFaceMeshVertexPtr;

class ORVA_KIT_API OdDbFaceRecord : public OdDbVertex {
  ODRX_DECLARE_MEMBERS(OdDbFaceRecord);

public:
  OdDbFaceRecord();
  ~OdDbFaceRecord() override;
  // Corners 0 .. 3 (else eInvalidIndex); the number as stored, without the hidden-edge sign.
  OdResult getVertexAt(OdUInt16 corner, OdInt16& vertexNumber) const;
  OdResult setVertexAt(OdUInt16 corner, OdInt16 vertexNumber);
  OdResult isEdgeVisibleAt(OdUInt16 corner, bool& visible) const;
  OdResult makeEdgeVisibleAt(OdUInt16 corner);
  OdResult makeEdgeInvisibleAt(OdUInt16 corner);

  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

private:
  OdInt16 m_corners[4] = {0, 0, 0, 0};  // signed as the format keeps them
};
typedef OdSmartPtr<OdDbFaceRecord> OdDbFaceRecordPtr;

class ORVA_KIT_API OdDbPolyFaceMesh : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(OdDbPolyFaceMesh);

public:
  OdDbPolyFaceMesh();
  ~OdDbPolyFaceMesh() override;

  OdInt16 numVertices() const;
  OdInt16 numFaces() const;
  // Take the vertex or face (new, not in a database); answer its id (null outside a database).
  OdDbObjectId appendVertex(OdDbPolyFaceMeshVertex* vertex);
  OdDbObjectId appendFaceRecord(OdDbFaceRecord* face);
  // The vertices, then the face records.
  OdDbObjectIteratorPtr vertexIterator() const;

  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
  // One 3D face per face record, with its hidden edges.
  OdResult subExplode(OdRxObjectPtrArray& entitySet) const override;
  OdResult subGetGripPoints(OdGePoint3dArray& gripPoints) const override;
  OdResult subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
  OdResult subErase(bool erasing) override;

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

  // The positions and the faces (corner numbers from 1, signed), as the drawing and explode read them.
  void getShape(OdGePoint3dArray& positions, OdArray<OdInt16>& corners) const;

private:
  mutable OdDb2dPolyline::Vertices m_vertices, m_faces;
};
typedef OdSmartPtr<OdDbPolyFaceMesh> OdDbPolyFaceMeshPtr;
